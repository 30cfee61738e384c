// The Food page's menu editing: item and option switches, the in-place option price, the item
// and category editors of the drawer, the photo of an item and the results of those actions.
#include "core/uapi.h"
#include "core/ubase64.h"
#include "core/ujson.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "food/ucontrolesfood.h"
#include "food/ufoodextra.h"
#include "food/uifoodpg.h"
#include "widgets/ubarrarolagem.h"
#include "widgets/ucombo.h"
#include "widgets/uconferelayout.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/uescedicao.h"
#include "widgets/uinterruptor.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/upintores.h"

#include <QBuffer>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace ov {

namespace uifoodpg_edicao {

constexpr const char* kSemFotoEdicao = "Sem foto. O iFood mostra melhor o item com foto.";
constexpr const char* kFotoEnviadaEdicao = "Foto enviada ao iFood. Vai junto ao salvar.";
constexpr const char* kNotaCodigoEdicao =
    "O código PDV igual ao do produto é o que faz o pedido do iFood baixar o estoque daqui.";

// "0,00": the number as the shop types it.
QString TextoPrecoEdicao(double valor) {
    return ParaQString(FormatarNumero(valor, "0.00", FormatoVirgula));
}

std::string CortarCaracteres(const std::string& texto, int maximo) {
    return ParaUtf8(ParaQString(texto).left(maximo));
}

QString Aspas(const std::string& nome) {
    return QStringLiteral("“") + ParaQString(nome) + QStringLiteral("”");
}

// Enter saves, leaving the field saves while it is still shown (Esc: FEscPreco).
class TFiltroPrecoOpcao : public QObject {
public:
    TFiltroPrecoOpcao(QObject* dono, TPaginaIfood& pagina) : QObject(dono), FPagina(pagina) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                FPagina.SalvarPrecoOpcao();
                return true;
            }
        } else if (evento->type() == QEvent::FocusOut) {
            QWidget* campo = static_cast<QWidget*>(objeto);
            if (campo->parentWidget() && campo->parentWidget()->isVisible())
                FPagina.SalvarPrecoOpcao();
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    TPaginaIfood& FPagina;
};

}  // namespace uifoodpg_edicao

using namespace uifoodpg_edicao;

// --- pure helpers
// ---------------------------------------------------------------------------------

bool PrepararFotoIfood(const QString& arquivo, QImage& imagem, std::string& dataUri,
                       std::string& erro, size_t limite) {
    const std::string ilegivel = "Não consegui ler essa foto. Tente outra, em JPG ou PNG.";
    dataUri.clear();
    QImageReader leitor(arquivo);
    const QImage original = leitor.read();
    if (original.isNull() || original.width() <= 0 || original.height() <= 0) {
        erro = ilegivel;
        return false;
    }
    const double escala =
        std::min(1.0, 1200.0 / static_cast<double>(std::max(original.width(), original.height())));
    const int largura = std::max(1, static_cast<int>(std::lround(original.width() * escala)));
    const int altura = std::max(1, static_cast<int>(std::lround(original.height() * escala)));
    QImage quadro(largura, altura, QImage::Format_RGB888);
    quadro.fill(Qt::white);
    {
        QPainter p(&quadro);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRect(0, 0, largura, altura), original);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter escritor(&buffer, "jpeg");
    escritor.setQuality(86);
    if (!escritor.write(quadro)) {
        erro = ilegivel;
        return false;
    }
    std::string uri = "data:image/jpeg;base64,";
    uri += CodificarBase64(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    if (uri.size() > limite) {
        erro = "A foto ficou grande demais. Escolha uma menor.";
        return false;
    }
    imagem = quadro;
    dataUri = std::move(uri);
    return true;
}

std::vector<int> BuscarProdutosIfood(const TProdutosIf& produtos, std::string_view texto) {
    std::vector<int> r;
    const std::string chave = MontarChaveBusca(Aparar(texto));
    if (chave.size() <= 1) return r;
    for (size_t i = 0; i < produtos.size() && r.size() < 8; ++i) {
        const TProdutoIf& p = produtos[i];
        if (MontarChaveBusca(p.Nome).find(chave) != std::string::npos ||
            MontarChaveBusca(p.Codigo).find(chave) != std::string::npos)
            r.push_back(static_cast<int>(i));
    }
    return r;
}

bool LerPrecoOpcaoIfood(std::string_view texto, double& valor, std::string& erro) {
    if (!LerNumero(texto, valor)) {
        erro = "Preço inválido. Use só números, ex.: 12,90.";
        return false;
    }
    if (valor < 0) {
        erro = "Preço do complemento inválido.";
        return false;
    }
    return true;
}

// --- the product results ------------------------------------------------------------------------

TResultadosProdutoIf::TResultadosProdutoIf(QWidget* pai, TPaginaIfood& pagina)
    : QWidget(pai), FPagina(pagina) {
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void TResultadosProdutoIf::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const int w = width();
    p.setPen(CorRGB(paleta::LinhaAzul));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, height() - 1), 10, 10);
    const std::vector<int>& res = FPagina.ResultadosProduto;
    for (size_t i = 0; i < res.size(); ++i) {
        const int topo = 2 + static_cast<int>(i) * 44;
        if (topo >= height()) break;
        const int indice = res[i];
        if (indice < 0 || indice >= static_cast<int>(FPagina.Produtos.size())) continue;
        const TProdutoIf& prod = FPagina.Produtos[static_cast<size_t>(indice)];
        if (static_cast<int>(i) == LinhaSobre) {
            p.setPen(Qt::NoPen);
            p.setBrush(CorRGB(paleta::AzulPalido));
            p.drawRoundedRect(QRectF(2, topo, w - 4, 44), 8, 8);
        }
        UsarFonte(p, 14, 2, Qt::black);
        const QRect nome(12, topo + 3, 290 - 12, 22);
        p.drawText(
            nome, Qt::AlignLeft | Qt::AlignVCenter,
            p.fontMetrics().elidedText(ParaQString(prod.Nome), Qt::ElideRight, nome.width()));
        UsarFonte(p, 12, 0, CorRGB(paleta::TextoSuave));
        p.drawText(QRect(12, topo + 23, 290 - 12, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Código ") + ParaQString(prod.Codigo));
        UsarFonte(p, 14, 0, Qt::black);
        p.drawText(QRect(290, topo, std::min(118, w - 290 - 4), 44),
                   Qt::AlignRight | Qt::AlignVCenter,
                   prod.TemPrecoIfood ? ParaQString(FormatarReais(prod.PrecoIfood))
                                      : QStringLiteral("sem preço iFood"));
    }
}

void TResultadosProdutoIf::mousePressEvent(QMouseEvent* evento) {
    if (evento->button() != Qt::LeftButton) return;
    const int y = static_cast<int>(evento->position().y()) - 2;
    if (y < 0) return;
    FPagina.AoEscolherProduto(y / 44);
}

void TResultadosProdutoIf::mouseMoveEvent(QMouseEvent* evento) {
    const int y = static_cast<int>(evento->position().y()) - 2;
    int linha = y < 0 ? -1 : y / 44;
    if (linha >= static_cast<int>(FPagina.ResultadosProduto.size())) linha = -1;
    if (linha != LinhaSobre) {
        LinhaSobre = linha;
        update();
    }
}

void TResultadosProdutoIf::leaveEvent(QEvent*) {
    LinhaSobre = -1;
    update();
}

// --- building
// -------------------------------------------------------------------------------------

void TPaginaIfood::MontarEditores() {
    QWidget* corpo = Gaveta->Corpo;
    const QColor fundoCorpo = CorRGB(paleta::FundoAzul);
    // Item editor.
    RolagemItem = new QScrollArea(corpo);
    RolagemItem->setFrameShape(QFrame::NoFrame);
    RolagemItem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RolagemItem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // the kit's bar instead
    RolagemItem->setWidgetResizable(false);
    EditorItem = CriarPainelFoodExtra(this, corpo, fundoCorpo);
    RolagemItem->setWidget(EditorItem);
    BarraItem = new TBarraRolagem(corpo, RolagemItem);
    RotuloBuscaProduto = CriarRotulo(EditorItem, 24, 16, 412,
                                     QStringLiteral("Puxar de um produto do orvalis (opcional)"));
    CampoBuscaProduto = CriarCampo(EditorItem, 24, 40, 412, false);
    DefinirDicaBusca(CampoBuscaProduto, QStringLiteral("Digite o nome ou o código do produto"));
    connect(CampoBuscaProduto, &QLineEdit::textChanged, this, [this] { AoBuscarProduto(); });
    AjudaItem = CriarRotuloFoodExtra(this, EditorItem, 24, 12, 412, 66, 12, false,
                                     CorRGB(paleta::TextoSuave));
    AjudaItem->hide();
    CriarRotulo(EditorItem, 24, 92, 412, QStringLiteral("Nome do item"));
    CampoNomeItem = CriarCampo(EditorItem, 24, 114, 412, false);
    CampoNomeItem->setMaxLength(100);
    CriarRotulo(EditorItem, 24, 162, 412, QStringLiteral("Descrição (opcional)"));
    CampoDescricaoItem = CriarCampo(EditorItem, 24, 184, 412, false);
    CampoDescricaoItem->setMaxLength(500);
    CriarRotulo(EditorItem, 24, 232, 196, QStringLiteral("Código PDV"));
    CampoCodigoPdv = CriarCampo(EditorItem, 24, 254, 196, false);
    CriarRotulo(EditorItem, 236, 232, 200, QStringLiteral("Preço (da Vovoru Ridi)"));
    CampoPrecoItem = CriarCampo(EditorItem, 236, 254, 200, true);
    CampoPrecoItem->setReadOnly(true);
    CriarRotulo(EditorItem, 24, 302, 196, QStringLiteral("Preço riscado (opcional)"));
    CampoPrecoRiscado = CriarCampo(EditorItem, 24, 324, 196, true);
    CriarRotulo(EditorItem, 236, 302, 200, QStringLiteral("Categoria"));
    ComboCategoriaItem = new TComboModerno(EditorItem);
    ComboCategoriaItem->setGeometry(236, 324, 200, 38);
    ChaveItem = new TInterruptor(EditorItem);
    ChaveItem->setGeometry(24, 374, 412, 40);
    ChaveItem->DefinirTitulo(QStringLiteral("Disponível no iFood"));
    BotaoFoto = CriarBotao(EditorItem, 24, 431, 186, 38, QStringLiteral("Escolher foto…"),
                           CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { EscolherFoto(); });
    PreviaFoto = new QLabel(EditorItem);
    PreviaFoto->setGeometry(222, 424, 52, 52);
    PreviaFoto->setAlignment(Qt::AlignCenter);
    TextoFoto = CriarRotuloFoodExtra(this, EditorItem, 284, 424, 152, 52, 12, false,
                                     CorRGB(paleta::TextoSuave));
    NotaItem = CriarRotuloFoodExtra(this, EditorItem, 24, 484, 412, 36, 12, false,
                                    CorRGB(paleta::TextoSuave));
    BotaoSalvarItem =
        CriarBotao(EditorItem, 24, 528, 412, 44, QStringLiteral("Criar no iFood"),
                   CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { SalvarItem(); });
    BotaoSalvarItem->Tag = 22;
    ResultadosBusca = new TResultadosProdutoIf(EditorItem, *this);
    // A drop-down under the search field, over the fields below it.
    DeclararSobreposicao(ResultadosBusca);
    ResultadosBusca->hide();
    MostrarEditorItem(false);

    // Category editor.
    EditorCategoria = std::make_unique<TEditorCategoriaIfood>(this, corpo, *this);

    // The in-place option price, inside the list.
    EditorPreco = CriarCampo(Lista, 0, 0, 110, true);
    AjustarFonteCampo(EditorPreco, 15);
    EditorPreco->installEventFilter(new TFiltroPrecoOpcao(this, *this));
    // Esc gives the price up and leaves the page's drawer and the page as they are.
    FEscPreco = new TGuardaEscEdicao(this, {EditorPreco}, [this] { CancelarPrecoOpcao(); });
    EditorPreco->parentWidget()->hide();

    BotaoNovoItem->AoClicar = [this](TPainel*) { NovoItem(); };
    BotaoNovaCategoria->AoClicar = [this](TPainel*) { NovaCategoria(); };
    PerguntarFoto = [this] {
        return QFileDialog::getOpenFileName(
            this, QStringLiteral("Escolher a foto do item"), QString(),
            QStringLiteral("Fotos (*.jpg *.jpeg *.png);;Todos os arquivos (*)"));
    };
    EdicaoCardapio = true;
}

void TPaginaIfood::ArrumarEditores() {
    QWidget* corpo = Gaveta->Corpo;
    // The item's fields and its button take 580 px; a shorter body scrolls them.
    RolagemItem->setGeometry(0, 0, corpo->width(), corpo->height());
    EditorItem->setGeometry(0, 0, corpo->width(), std::max(corpo->height(), 580));
    BarraItem->setGeometry(corpo->width() - kLarguraBarraRolagem, 0, kLarguraBarraRolagem,
                           corpo->height());
    BarraItem->raise();
    EditorCategoria->Arrumar(corpo->width(), corpo->height());
    const int n = std::min(static_cast<int>(ResultadosProduto.size()), 5);
    ResultadosBusca->setGeometry(24, 80, 412, n * 44 + 4);
}

void TPaginaIfood::MostrarEditorItem(bool mostrar) {
    RolagemItem->setVisible(mostrar);
    BarraItem->setVisible(mostrar);
    EditorItem->setVisible(mostrar);
    if (mostrar) RolagemItem->ensureVisible(0, 0);
}

void TPaginaIfood::AbrirEditor(const QString& titulo, bool item) {
    PainelConfig->hide();
    MostrarEditorItem(item);
    EditorCategoria->Painel->setVisible(!item);
    Gaveta->Abrir(titulo);
    MensagemEditor->raise();
    Arrumar();
}

void TPaginaIfood::PreencherCategoriasEditor(int escolhida) {
    QStringList nomes;
    for (const TCategoriaIf& c : FCategorias)
        nomes << ParaQString(c.Nome);
    ComboCategoriaItem->Items.Assign(nomes);
    ComboCategoriaItem->DefinirIndice(escolhida);
}

// --- list clicks
// ------------------------------------------------------------------------------------

void TPaginaIfood::RemontarLista() {
    CancelarPrecoOpcao();
    Lista->MontarLinhas();
}

void TPaginaIfood::ClicarZona(int linha, int zona) {
    const std::vector<TLinhaIf>& linhas = Lista->Linhas();
    if (linha < 0 || linha >= static_cast<int>(linhas.size())) return;
    const TLinhaIf l = linhas[static_cast<size_t>(linha)];
    if (l.Categoria < 0 || l.Categoria >= static_cast<int>(FCategorias.size())) return;
    const TCategoriaIf& c = FCategorias[static_cast<size_t>(l.Categoria)];
    const bool temItem = l.Item >= 0 && l.Item < static_cast<int>(c.Itens.size());
    switch (zona) {
        case 2:
            if (temItem) MudarStatus(linha, false);
            return;
        case 3:
            if (temItem && PodeEditar()) EditarItem(l.Categoria, l.Item);
            return;
        case 4:
            NovoItem();
            if (EditorItem->isVisible()) ComboCategoriaItem->DefinirIndice(l.Categoria);
            return;
        case 5:
            EditarCategoria(l.Categoria);
            return;
        case 6: {
            if (!temItem) return;
            const std::string& id = c.Itens[static_cast<size_t>(l.Item)].Id;
            auto it = std::find(ItensAbertos.begin(), ItensAbertos.end(), id);
            if (it == ItensAbertos.end())
                ItensAbertos.push_back(id);
            else
                ItensAbertos.erase(it);
            RemontarLista();
            return;
        }
        case 7:
        case 9:
            if (!Ocupado()) AbrirEditorPreco(linha);
            return;
        case 8:
            MudarStatus(linha, true);
            return;
        default:
            return;
    }
}

void TPaginaIfood::MudarStatus(int linha, bool opcao) {
    if (Ocupado()) return;
    const TLinhaIf l = Lista->Linhas()[static_cast<size_t>(linha)];
    TItemIf* item = nullptr;
    TOpcaoIf* op = nullptr;
    if (l.Categoria < 0 || l.Categoria >= static_cast<int>(FCategorias.size())) return;
    TCategoriaIf& c = FCategorias[static_cast<size_t>(l.Categoria)];
    if (l.Item < 0 || l.Item >= static_cast<int>(c.Itens.size())) return;
    item = &c.Itens[static_cast<size_t>(l.Item)];
    if (opcao) {
        if (l.Grupo < 0 || l.Grupo >= static_cast<int>(item->Grupos.size())) return;
        TGrupoIf& g = item->Grupos[static_cast<size_t>(l.Grupo)];
        if (l.Opcao < 0 || l.Opcao >= static_cast<int>(g.Opcoes.size())) return;
        op = &g.Opcoes[static_cast<size_t>(l.Opcao)];
    }
    const bool disponivel = opcao ? op->Disponivel : item->Disponivel;
    const std::string status = disponivel ? "UNAVAILABLE" : "AVAILABLE";
    if (!IfoodEnviaAcoes()) {
        if (opcao) {
            op->Disponivel = !op->Disponivel;
        } else {
            item->Disponivel = !item->Disponivel;
            MostrarMensagem(
                Aspas(item->Nome) + (item->Disponivel
                                         ? QStringLiteral(" reativado no iFood em 0,4 s. (exemplo)")
                                         : QStringLiteral(" pausado no iFood em 0,4 s. (exemplo)")),
                false);
        }
        Lista->update();
        return;
    }
    const std::string id = opcao ? op->Id : item->Id;
    const std::string corpo = opcao ? R"({"acao":"opcao","optionId":)" + FormatarTextoJson(id) +
                                          R"(,"status":")" + status + "\"}"
                                    : R"({"acao":"status","itemId":)" + FormatarTextoJson(id) +
                                          R"(,"status":")" + status + "\"}";
    if (!IniciarTrabalho(opcao ? ttStatusOpcao : ttStatusItem, corpo, id + "|" + status)) return;
    FIdEmEnvio = id;
    MostrarMensagem(QStringLiteral("Enviando ao iFood…"), false);
    Lista->update();
}

// --- in-place option price
// ---------------------------------------------------------------------------

void TPaginaIfood::AbrirEditorPreco(int linha) {
    const TLinhaIf& l = Lista->Linhas()[static_cast<size_t>(linha)];
    if (l.Tipo != 3) return;
    const TItemIf& item =
        FCategorias[static_cast<size_t>(l.Categoria)].Itens[static_cast<size_t>(l.Item)];
    if (l.Grupo < 0 || l.Grupo >= static_cast<int>(item.Grupos.size())) return;
    const TGrupoIf& g = item.Grupos[static_cast<size_t>(l.Grupo)];
    if (l.Opcao < 0 || l.Opcao >= static_cast<int>(g.Opcoes.size())) return;
    const TOpcaoIf& op = g.Opcoes[static_cast<size_t>(l.Opcao)];
    LinhaEmEdicao = linha;
    OpcaoEmEdicao = op.Id;
    EditorPreco->setText(TextoPrecoEdicao(op.Preco));
    const TRetangulo r = Lista->RetanguloPreco(linha);
    QWidget* quadro = EditorPreco->parentWidget();
    quadro->setGeometry(r.Esquerda, r.Topo + (r.Altura() - 38) / 2, std::max(40, r.Largura()), 38);
    EditorPreco->setGeometry(12, EditorPreco->y(), std::max(16, r.Largura() - 24),
                             EditorPreco->height());
    quadro->show();
    quadro->raise();
    FEscPreco->Armar();
    EditorPreco->setFocus();
    EditorPreco->selectAll();
}

void TPaginaIfood::CancelarPrecoOpcao() {
    LinhaEmEdicao = -1;
    OpcaoEmEdicao.clear();
    if (FEscPreco) FEscPreco->Desarmar();
    if (EditorPreco) EditorPreco->parentWidget()->hide();
}

void TPaginaIfood::EsconderEditorPreco() {
    if (EditorPreco && EditorPreco->parentWidget()->isVisible()) CancelarPrecoOpcao();
}

void TPaginaIfood::SalvarPrecoOpcao() {
    const std::vector<TLinhaIf>& linhas = Lista->Linhas();
    if (LinhaEmEdicao < 0 || LinhaEmEdicao >= static_cast<int>(linhas.size())) return;
    const TLinhaIf l = linhas[static_cast<size_t>(LinhaEmEdicao)];
    const std::string idEsperado = OpcaoEmEdicao;
    CancelarPrecoOpcao();
    int c = -1, i = -1, g = -1, o = -1;
    // The row must still show the option the editor was opened on.
    if (idEsperado.empty() || !AcharOpcao(idEsperado, c, i, g, o) || c != l.Categoria ||
        i != l.Item || g != l.Grupo || o != l.Opcao)
        return;
    TOpcaoIf& op = FCategorias[static_cast<size_t>(c)]
                       .Itens[static_cast<size_t>(i)]
                       .Grupos[static_cast<size_t>(g)]
                       .Opcoes[static_cast<size_t>(o)];
    double valor = 0;
    std::string erro;
    if (!LerPrecoOpcaoIfood(ParaUtf8(EditorPreco->text()), valor, erro)) {
        MostrarMensagem(ParaQString(erro), true);
        return;
    }
    if (std::fabs(valor - op.Preco) < 0.005) return;
    if (Ocupado()) return;
    if (!IfoodEnviaAcoes()) {
        op.Preco = valor;
        MostrarMensagem(QStringLiteral("Preço de ") + Aspas(op.Nome) +
                            QStringLiteral(" alterado para ") + ParaQString(FormatarReais(valor)) +
                            QStringLiteral(" no iFood em 0,4 s. (exemplo)"),
                        false);
        Lista->update();
        return;
    }
    const std::string corpo = R"({"acao":"opcao","optionId":)" + FormatarTextoJson(op.Id) +
                              R"(,"valor":)" + FormatarValorJson(valor) + "}";
    if (!IniciarTrabalho(ttPrecoOpcao, corpo, op.Id + "|" + FormatarNumeroPonto(valor))) return;
    FIdEmEnvio = op.Id;
    MostrarMensagem(QStringLiteral("Enviando ao iFood…"), false);
    Lista->update();
}

// --- item editor
// ---------------------------------------------------------------------------------------

void TPaginaIfood::NovoItem() {
    if (FCategorias.empty()) {
        MostrarMensagem(QStringLiteral("Crie uma categoria primeiro."), true);
        return;
    }
    ItemEmEdicao.clear();
    CategoriaOriginal.clear();
    ImagemEnviada.clear();
    GruposProduto.clear();
    QtdGruposProduto = 0;
    ResultadosProduto.clear();
    RotuloBuscaProduto->show();
    CampoBuscaProduto->parentWidget()->show();
    AjudaItem->hide();
    {
        const QSignalBlocker bloqueio(CampoBuscaProduto);
        CampoBuscaProduto->clear();
    }
    ResultadosBusca->hide();
    for (QLineEdit* campo :
         {CampoNomeItem, CampoDescricaoItem, CampoCodigoPdv, CampoPrecoItem, CampoPrecoRiscado})
        campo->clear();
    PreencherCategoriasEditor(0);
    ChaveItem->DefinirLigado(true);
    PreviaFoto->clear();
    TextoFoto->setText(QString::fromUtf8(kSemFotoEdicao));
    NotaItem->setText(QString::fromUtf8(kNotaCodigoEdicao));
    BotaoSalvarItem->DefinirLegenda(QStringLiteral("Criar no iFood"));
    MostrarMensagemEditor(QString(), false);
    AbrirEditor(QStringLiteral("Novo item no iFood"), true);
    CampoBuscaProduto->setFocus();
}

void TPaginaIfood::EditarItem(int categoria, int indice) {
    const TCategoriaIf& c = FCategorias[static_cast<size_t>(categoria)];
    const TItemIf& item = c.Itens[static_cast<size_t>(indice)];
    ItemEmEdicao = item.Id;
    CategoriaOriginal = c.Id;
    ImagemEnviada.clear();
    GruposProduto.clear();
    QtdGruposProduto = 0;
    ResultadosProduto.clear();
    RotuloBuscaProduto->hide();
    CampoBuscaProduto->parentWidget()->hide();
    ResultadosBusca->hide();
    AjudaItem->setText(QStringLiteral(
        "Muda aqui o nome, a descrição, o código, a categoria, a foto e se está disponível. O "
        "preço muda na Vovoru Ridi. Complementos, horários e preço por canal ficam como estão "
        "no iFood."));
    AjudaItem->show();
    CampoNomeItem->setText(ParaQString(item.Nome));
    CampoDescricaoItem->setText(ParaQString(item.Descricao));
    CampoCodigoPdv->setText(ParaQString(item.CodigoExterno));
    CampoPrecoItem->setText(TextoPrecoEdicao(item.Preco));
    CampoPrecoRiscado->setText(item.PrecoOriginal > 0 ? TextoPrecoEdicao(item.PrecoOriginal)
                                                      : QString());
    PreencherCategoriasEditor(categoria);
    ChaveItem->DefinirLigado(item.Disponivel);
    PreviaFoto->clear();
    TextoFoto->setText(item.CaminhoImagem.empty()
                           ? QString::fromUtf8(kSemFotoEdicao)
                           : QStringLiteral("Já tem foto no iFood. Escolha outra para trocar."));
    const size_t n = item.Grupos.size();
    NotaItem->setText(n == 0   ? QStringLiteral("Sem complementos.")
                      : n == 1 ? QStringLiteral("1 grupo de complementos (fica como está; preço e "
                                                "pausa de cada complemento mudam direto na lista).")
                               : QString::number(n) +
                                     QStringLiteral(" grupos de complementos (ficam como estão; "
                                                    "preço e pausa de cada complemento mudam "
                                                    "direto na lista)."));
    BotaoSalvarItem->DefinirLegenda(QStringLiteral("Salvar no iFood"));
    MostrarMensagemEditor(QString(), false);
    AbrirEditor(QStringLiteral("Editar item do iFood"), true);
    CampoNomeItem->setFocus();
}

void TPaginaIfood::AoBuscarProduto() {
    ResultadosProduto = BuscarProdutosIfood(Produtos, ParaUtf8(CampoBuscaProduto->text()));
    ResultadosBusca->LinhaSobre = -1;
    ArrumarEditores();
    ResultadosBusca->setVisible(!ResultadosProduto.empty());
    if (!ResultadosProduto.empty()) ResultadosBusca->raise();
    ResultadosBusca->update();
}

void TPaginaIfood::AoEscolherProduto(int resultado) {
    if (resultado < 0 || resultado >= static_cast<int>(ResultadosProduto.size())) return;
    const int indice = ResultadosProduto[static_cast<size_t>(resultado)];
    if (indice < 0 || indice >= static_cast<int>(Produtos.size())) return;
    const TProdutoIf& p = Produtos[static_cast<size_t>(indice)];
    CampoNomeItem->setText(ParaQString(CortarCaracteres(p.Nome, 100)));
    CampoDescricaoItem->setText(ParaQString(CortarCaracteres(p.Descricao, 500)));
    CampoCodigoPdv->setText(ParaQString(p.Codigo.empty() ? p.Id : p.Codigo));
    if (p.TemPrecoIfood) CampoPrecoItem->setText(TextoPrecoEdicao(p.PrecoIfood));
    GruposProduto = p.GruposJson;
    QtdGruposProduto = p.QtdGrupos;
    NotaItem->setText(QtdGruposProduto <= 0 ? QString::fromUtf8(kNotaCodigoEdicao)
                      : QtdGruposProduto == 1
                          ? QStringLiteral("Vai com 1 grupo de complementos, puxado do produto.")
                          : QStringLiteral("Vai com %1 grupos de complementos, puxados do produto.")
                                .arg(QtdGruposProduto));
    {
        const QSignalBlocker bloqueio(CampoBuscaProduto);
        CampoBuscaProduto->clear();
    }
    ResultadosProduto.clear();
    ResultadosBusca->hide();
    CampoPrecoRiscado->setFocus();
}

void TPaginaIfood::EscolherFoto() {
    if (Ocupado()) return;
    const QString arquivo = PerguntarFoto ? PerguntarFoto() : QString();
    if (arquivo.isEmpty()) return;
    EnviarFoto(arquivo);
}

void TPaginaIfood::EnviarFoto(const QString& arquivo) {
    if (Ocupado()) return;
    QImage imagem;
    std::string uri, erro;
    if (!PrepararFotoIfood(arquivo, imagem, uri, erro)) {
        MostrarMensagemEditor(ParaQString(erro), true);
        return;
    }
    PreviaFoto->setPixmap(
        QPixmap::fromImage(imagem.scaled(52, 52, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    if (!IfoodEnviaAcoes()) {
        ImagemEnviada = "demo.jpg";
        TextoFoto->setText(QString::fromUtf8(kFotoEnviadaEdicao));
        return;
    }
    if (!IniciarTrabalho(ttFoto, R"({"acao":"foto","dataUri":)" + FormatarTextoJson(uri) + "}",
                         std::string()))
        return;
    TextoFoto->setText(QStringLiteral("Enviando a foto ao iFood…"));
    BotaoFoto->DefinirLegenda(QStringLiteral("Enviando…"));
}

void TPaginaIfood::SalvarItem() {
    if (Ocupado()) return;
    const auto erro = [this](const char* texto) {
        MostrarMensagemEditor(QString::fromUtf8(texto), true);
    };
    const std::string nome = LerTextoCampo(CampoNomeItem);
    const std::string descricao = LerTextoCampo(CampoDescricaoItem);
    const std::string codigo = LerTextoCampo(CampoCodigoPdv);
    if (nome.empty()) return erro("Informe o nome do item.");
    if (codigo.empty()) return erro("Informe o código PDV do item.");
    double preco = 0, riscado = 0;
    if (!LerNumero(ParaUtf8(CampoPrecoItem->text()), preco) || preco <= 0)
        return erro("Este produto está sem preço na Vovoru Ridi. Defina o preço lá primeiro.");
    if (!LerNumero(ParaUtf8(CampoPrecoRiscado->text()), riscado))
        return erro("Preço riscado inválido.");
    if (riscado > 0 && riscado < preco)
        return erro("O preço original (riscado) tem que ser maior ou igual ao preço de venda.");
    const std::string categoria = ObterIdCategoriaIf(FCategorias, ComboCategoriaItem->ItemIndex());
    if (categoria.empty()) return erro("Escolha a categoria do item.");
    const std::string status = ChaveItem->Ligado() ? "AVAILABLE" : "UNAVAILABLE";
    if (!IfoodEnviaAcoes()) {
        int c = -1, i = -1;
        if (!ItemEmEdicao.empty() && AcharItem(ItemEmEdicao, c, i)) {
            TItemIf& item = FCategorias[static_cast<size_t>(c)].Itens[static_cast<size_t>(i)];
            item.Nome = nome;
            item.Preco = preco;
            item.Disponivel = status == "AVAILABLE";
        }
        FecharGaveta();
        MostrarMensagem(Aspas(nome) + QStringLiteral(" salvo no iFood. (exemplo)"), false);
        RemontarLista();
        return;
    }
    std::string corpo = R"({"acao":"item_salvar","item":{"id":)" + FormatarTextoJson(ItemEmEdicao) +
                        R"(,"categoriaId":)" + FormatarTextoJson(categoria) + R"(,"nome":)" +
                        FormatarTextoJson(nome) + R"(,"descricao":)" +
                        FormatarTextoJson(descricao) + R"(,"codigoPdv":)" +
                        FormatarTextoJson(codigo) + R"(,"preco":)" + FormatarValorJson(preco);
    if (riscado > 0) corpo += R"(,"precoOriginal":)" + FormatarValorJson(riscado);
    corpo += R"(,"status":")" + status + "\"";
    if (!ImagemEnviada.empty()) corpo += R"(,"imagePath":)" + FormatarTextoJson(ImagemEnviada);
    corpo += "}";
    if (ItemEmEdicao.empty() && !GruposProduto.empty())
        corpo += R"(,"gruposDoProduto":)" + GruposProduto;
    corpo += "}";
    if (!IniciarTrabalho(ttItem, corpo, ItemEmEdicao)) return;
    BotaoSalvarItem->DefinirLegenda(QStringLiteral("Enviando ao iFood…"));
    MostrarMensagemEditor(QString(), false);
}

// --- category editor
// --------------------------------------------------------------------------------

void TPaginaIfood::NovaCategoria() {
    EditorCategoria->Nova(static_cast<int>(FCategorias.size()));
}

void TPaginaIfood::EditarCategoria(int categoria) {
    EditorCategoria->Editar(FCategorias[static_cast<size_t>(categoria)]);
}

void TPaginaIfood::GuardarCategoriaLocal(const std::string& id, const std::string& nome,
                                         bool disponivel) {
    auto it = std::find_if(FCategorias.begin(), FCategorias.end(),
                           [&id](const TCategoriaIf& c) { return !id.empty() && c.Id == id; });
    if (it == FCategorias.end()) {
        TCategoriaIf nova;
        nova.Id = "nova" + std::to_string(FCategorias.size() + 1);
        nova.Indice = static_cast<int>(FCategorias.size());
        FCategorias.push_back(nova);
        it = FCategorias.end() - 1;
    }
    it->Nome = nome;
    it->Disponivel = disponivel;
    FecharGaveta();
    MostrarMensagem(
        QStringLiteral("Categoria ") + Aspas(nome) + QStringLiteral(" salva no iFood. (exemplo)"),
        false);
    CancelarPrecoOpcao();
    Lista->CardapioLido();
    AtualizarContagem();
    AtualizarVazio();
}

void TPaginaIfood::CategoriaSalva(const std::string& idResposta, const std::string& nome,
                                  bool criada) {
    if (!idResposta.empty()) MarcarConferir(idResposta);
    FecharGaveta();
    MostrarMensagem(QStringLiteral("Categoria ") + Aspas(nome) +
                        (criada ? QStringLiteral(" criada no iFood.")
                                : QStringLiteral(" atualizada no iFood.")),
                    false);
    CarregarCardapio(true);
}

// --- results
// ------------------------------------------------------------------------------------------

void TPaginaIfood::TratarStatus(TTrabIfood& t) {
    if (!t.Ok) {
        MostrarMensagem(ParaQString(t.Erro), true);
        Lista->update();
        return;
    }
    const size_t barra = t.Extra.rfind('|');
    const std::string id = t.Extra.substr(0, barra);
    const bool disponivel = barra != std::string::npos && t.Extra.substr(barra + 1) == "AVAILABLE";
    const QString acao = disponivel ? QStringLiteral("reativado") : QStringLiteral("pausado");
    const std::string tempo = TextoTempoResposta(t.Resposta);
    int c = -1, i = -1, g = -1, o = -1;
    if (t.Tipo == ttStatusItem) {
        if (AcharItem(id, c, i)) {
            TItemIf& item = FCategorias[static_cast<size_t>(c)].Itens[static_cast<size_t>(i)];
            item.Disponivel = disponivel;
            MarcarConferir(FCategorias[static_cast<size_t>(c)].Id);
            MostrarMensagem(Aspas(item.Nome) + " " + acao + QStringLiteral(" no iFood em ") +
                                ParaQString(tempo) + ".",
                            false);
        }
    } else if (AcharOpcao(id, c, i, g, o)) {
        TOpcaoIf& op = FCategorias[static_cast<size_t>(c)]
                           .Itens[static_cast<size_t>(i)]
                           .Grupos[static_cast<size_t>(g)]
                           .Opcoes[static_cast<size_t>(o)];
        op.Disponivel = disponivel;
        MarcarConferir(FCategorias[static_cast<size_t>(c)].Id);
        MostrarMensagem(QStringLiteral("Complemento ") + Aspas(op.Nome) + " " + acao +
                            QStringLiteral(" em ") + ParaQString(tempo) + ".",
                        false);
    }
    Lista->update();
}

void TPaginaIfood::TratarPrecoOpcao(TTrabIfood& t) {
    // A refused price leaves the option's price as it was.
    if (!t.Ok) {
        MostrarMensagem(ParaQString(t.Erro), true);
        Lista->update();
        return;
    }
    const size_t barra = t.Extra.rfind('|');
    if (barra == std::string::npos) return;
    const std::string id = t.Extra.substr(0, barra);
    double valor = 0;
    if (!LerNumeroTexto(t.Extra.substr(barra + 1), FormatoPonto, valor)) return;
    int c = -1, i = -1, g = -1, o = -1;
    if (AcharOpcao(id, c, i, g, o)) {
        TOpcaoIf& op = FCategorias[static_cast<size_t>(c)]
                           .Itens[static_cast<size_t>(i)]
                           .Grupos[static_cast<size_t>(g)]
                           .Opcoes[static_cast<size_t>(o)];
        op.Preco = valor;
        MarcarConferir(FCategorias[static_cast<size_t>(c)].Id);
        MostrarMensagem(QStringLiteral("Preço do complemento ") + Aspas(op.Nome) +
                            QStringLiteral(" alterado para ") + ParaQString(FormatarReais(valor)) +
                            QStringLiteral(" no iFood em ") +
                            ParaQString(TextoTempoResposta(t.Resposta)) + ".",
                        false);
    }
    Lista->update();
}

void TPaginaIfood::TratarFoto(TTrabIfood& t) {
    BotaoFoto->DefinirLegenda(QStringLiteral("Escolher foto…"));
    if (!t.Ok) {
        TextoFoto->clear();
        PreviaFoto->clear();
        MostrarMensagemEditor(ParaQString(t.Erro), true);
        return;
    }
    ImagemEnviada.clear();
    TDocumentoJson documento;
    if (documento.Analisar(t.Resposta) && documento.EhObjeto())
        ImagemEnviada = LerTextoJsonIfood(documento.Raiz(), "imagePath");
    TextoFoto->setText(QString::fromUtf8(kFotoEnviadaEdicao));
    MostrarMensagemEditor(QString(), false);
}

void TPaginaIfood::TratarItem(TTrabIfood& t) {
    BotaoSalvarItem->DefinirLegenda(ItemEmEdicao.empty() ? QStringLiteral("Criar no iFood")
                                                         : QStringLiteral("Salvar no iFood"));
    if (!t.Ok) {
        MostrarMensagemEditor(ParaQString(t.Erro), true);
        return;
    }
    const int indice = ComboCategoriaItem->ItemIndex();
    const std::string categoria = ObterIdCategoriaIf(FCategorias, indice);
    if (!categoria.empty()) MarcarConferir(categoria);
    if (!CategoriaOriginal.empty()) MarcarConferir(CategoriaOriginal);
    const std::string nome = LerTextoCampo(CampoNomeItem);
    const std::string tempo = TextoTempoResposta(t.Resposta);
    FecharGaveta();
    if (t.Extra.empty()) {
        MostrarMensagem(
            Aspas(nome) + QStringLiteral(" criado no iFood em ") + ParaQString(tempo) + ".", false);
    } else {
        QString texto = Aspas(nome) + QStringLiteral(" atualizado");
        if (!CategoriaOriginal.empty() && categoria != CategoriaOriginal)
            texto += QStringLiteral(" e movido para a categoria ") +
                     Aspas(ParaUtf8(ComboCategoriaItem->ObterTexto()));
        MostrarMensagem(texto + QStringLiteral(" no iFood em ") + ParaQString(tempo) + ".", false);
    }
    CarregarCardapio(true);
}

}  // namespace ov
