/*
 * Creates and edits one iFood item in the drawer. The fields live on a panel inside a scroll area,
 * and the save button sits outside it. NovoItem and EditarItem fill the fields and ask the host to
 * open the drawer. When a new item is created, typing in the search fills ResultadosProduto with
 * indices into the host's products. TResultadosProdutoIf paints those results, and Arrumar pushes
 * the fields below down to make room. Choosing a result copies the product's name, code, price and
 * option groups. Photos go through a ttFoto job and items through a ttItem job, both on the host's
 * slot. TratarFoto and TratarItem handle the answers.
 */
#include "food/ueditoritemifood.h"

#include "core/ujson.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "food/ucontrolesfood.h"
#include "food/ufoodextra.h"
#include "food/uregrasifood.h"
#include "widgets/ubarrarolagem.h"
#include "widgets/ucombo.h"
#include "widgets/uconferelayout.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/uinterruptor.h"
#include "widgets/upainel.h"
#include "widgets/upaleta.h"
#include "widgets/upintores.h"

#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QSignalBlocker>

#include <algorithm>

namespace ov {

namespace ueditoritemifood {

// The item's fields, from the product search to the note under the photo.
constexpr int kAlturaCamposItem = 524;
// The product results stand under the search field, and the form makes room for them: nothing
// the user may still fill in lies under them.
constexpr int kTopoResultados = 80;

constexpr const char* kSemFotoItem = "Sem foto. O iFood mostra melhor o item com foto.";
constexpr const char* kFotoEnviadaItem = "Foto enviada ao iFood. Vai junto ao salvar.";
constexpr const char* kNotaCodigoItem =
    "O código PDV igual ao do produto é o que faz o pedido do iFood baixar o estoque daqui.";

// "0,00": the number as the shop types it.
QString TextoPrecoItem(double valor) {
    // 12.5 becomes "12,50", the same form the shop types.
    return ParaQString(FormatarNumero(valor, "0.00", FormatoVirgula));
}

std::string CortarCaracteresItem(const std::string& texto, int maximo) {
    // Cuts by QString characters, not UTF-8 bytes, so an accented letter is not split. The limits
    // used (100 and 500) match the fields' maximum lengths.
    return ParaUtf8(ParaQString(texto).left(maximo));
}

}  // namespace ueditoritemifood

using namespace ueditoritemifood;

// --- the product results ------------------------------------------------------------------------

TResultadosProdutoIf::TResultadosProdutoIf(QWidget* pai, TEditorItemIfood& editor)
    : QWidget(pai), FEditor(editor) {
    // Mouse tracking delivers moves without a pressed button, which the hover highlight needs.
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
    const std::vector<int>& res = FEditor.ResultadosProduto;
    const TProdutosIf& produtos = FEditor.Hospede().ProdutosDaLoja();
    for (size_t i = 0; i < res.size(); ++i) {
        // Rows are 44 px tall, starting 2 px inside the border. The third row (i = 2) starts at
        // 90.
        const int topo = 2 + static_cast<int>(i) * 44;
        // The widget's height, which Arrumar caps at five rows, decides how many rows are painted.
        if (topo >= height()) break;
        const int indice = res[i];
        // Indices outside the current product list are skipped instead of read.
        if (indice < 0 || indice >= static_cast<int>(produtos.size())) continue;
        const TProdutoIf& prod = produtos[static_cast<size_t>(indice)];
        if (static_cast<int>(i) == LinhaSobre) {
            p.setPen(Qt::NoPen);
            p.setBrush(CorRGB(paleta::AzulPalido));
            p.drawRoundedRect(QRectF(2, topo, w - 4, 44), 8, 8);
        }
        UsarFonte(p, 14, 2, Qt::black);
        // The name and code use the column from 12 to 290. The price uses the rest, at most 118
        // px, and keeps a 12 px right margin.
        const QRect nome(12, topo + 3, 290 - 12, 22);
        p.drawText(
            nome, Qt::AlignLeft | Qt::AlignVCenter,
            p.fontMetrics().elidedText(ParaQString(prod.Nome), Qt::ElideRight, nome.width()));
        UsarFonte(p, 12, 0, CorRGB(paleta::TextoSuave));
        p.drawText(QRect(12, topo + 23, 290 - 12, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Código ") + ParaQString(prod.Codigo));
        // The price keeps the inner margin the name has on the left.
        UsarFonte(p, 14, 0, Qt::black);
        p.drawText(QRect(290, topo, std::min(118, w - 290 - 12), 44),
                   Qt::AlignRight | Qt::AlignVCenter,
                   prod.TemPrecoIfood ? ParaQString(FormatarReais(prod.PrecoIfood))
                                      : QStringLiteral("sem preço iFood"));
    }
}

void TResultadosProdutoIf::mousePressEvent(QMouseEvent* evento) {
    if (evento->button() != Qt::LeftButton) return;
    // Subtracting the 2 px top inset turns y into a row: a click at y 100 gives 98 / 44 = 2, the
    // third result. AoEscolherProduto checks the range.
    const int y = static_cast<int>(evento->position().y()) - 2;
    if (y < 0) return;
    FEditor.AoEscolherProduto(y / 44);
}

void TResultadosProdutoIf::mouseMoveEvent(QMouseEvent* evento) {
    const int y = static_cast<int>(evento->position().y()) - 2;
    int linha = y < 0 ? -1 : y / 44;
    // Below the last result there is no row to highlight, so nothing is highlighted.
    if (linha >= static_cast<int>(FEditor.ResultadosProduto.size())) linha = -1;
    if (linha != LinhaSobre) {
        LinhaSobre = linha;
        update();
    }
}

void TResultadosProdutoIf::leaveEvent(QEvent*) {
    LinhaSobre = -1;
    update();
}

// --- building -----------------------------------------------------------------------------------

TEditorItemIfood::TEditorItemIfood(QWidget* dono, QWidget* corpo, IHospedeEditorItemIfood& hospede)
    : FHospede(hospede) {
    // The vertical bar is the kit's TBarraRolagem, not Qt's. The widget is not resizable, so
    // Arrumar sets the panel's size itself.
    RolagemItem = new QScrollArea(corpo);
    RolagemItem->setFrameShape(QFrame::NoFrame);
    RolagemItem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RolagemItem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // the kit's bar instead
    RolagemItem->setWidgetResizable(false);
    Painel = CriarPainelFoodExtra(dono, corpo, CorRGB(paleta::FundoAzul));
    RolagemItem->setWidget(Painel);
    BarraItem = new TBarraRolagem(corpo, RolagemItem);
    MontarBusca(dono);
    MontarCampos();
    MontarFoto(dono);
    ResultadosBusca = new TResultadosProdutoIf(Painel, *this);
    ResultadosBusca->hide();
    // The fields under the search, which move down to make room for its results.
    for (QObject* filho : Painel->children()) {
        auto* controle = qobject_cast<QWidget*>(filho);
        if (controle && controle != ResultadosBusca && controle->y() >= kTopoResultados)
            FCamposAbaixo.push_back({controle, controle->y()});
    }
    // Hidden until the host opens the drawer on the item editor.
    Mostrar(false);
    // The file dialog is kept in a member, so another way of picking a file can be put in its
    // place.
    PerguntarFoto = [dono] {
        return QFileDialog::getOpenFileName(
            dono, QStringLiteral("Escolher a foto do item"), QString(),
            QStringLiteral("Fotos (*.jpg *.jpeg *.png);;Todos os arquivos (*)"));
    };
}

// The search of a shop product to pull the fields from, and the help that replaces it when an
// existing item is edited.
void TEditorItemIfood::MontarBusca(QObject* dono) {
    // The search label and field lie above 80, so they never move when results appear.
    RotuloBuscaProduto = CriarRotulo(Painel, 24, 16, 412,
                                     QStringLiteral("Puxar de um produto do orvalis (opcional)"));
    CampoBuscaProduto = CriarCampo(Painel, 24, 40, 412, false);
    DefinirDicaBusca(CampoBuscaProduto, QStringLiteral("Digite o nome ou o código do produto"));
    // Searches again on every change of the text. The connection's context is dono.
    QObject::connect(CampoBuscaProduto, &QLineEdit::textChanged, dono,
                     [this] { AoBuscarProduto(); });
    // The help text takes the search's place (12 to 78) when an existing item is edited.
    AjudaItem =
        CriarRotuloFoodExtra(dono, Painel, 24, 12, 412, 66, 12, false, CorRGB(paleta::TextoSuave));
    AjudaItem->hide();
}

// Name, description, code, prices, category and availability.
void TEditorItemIfood::MontarCampos() {
    CriarRotulo(Painel, 24, 92, 412, QStringLiteral("Nome do item"));
    CampoNomeItem = CriarCampo(Painel, 24, 114, 412, false);
    CampoNomeItem->setMaxLength(100);
    CriarRotulo(Painel, 24, 162, 412, QStringLiteral("Descrição (opcional)"));
    CampoDescricaoItem = CriarCampo(Painel, 24, 184, 412, false);
    CampoDescricaoItem->setMaxLength(500);
    CriarRotulo(Painel, 24, 232, 196, QStringLiteral("Código PDV"));
    CampoCodigoPdv = CriarCampo(Painel, 24, 254, 196, false);
    CriarRotulo(Painel, 236, 232, 200, QStringLiteral("Preço (da Vovoru Ridi)"));
    CampoPrecoItem = CriarCampo(Painel, 236, 254, 200, true);
    // The price cannot be typed. A new item gets a price only by choosing a product that has an
    // iFood price.
    CampoPrecoItem->setReadOnly(true);
    CriarRotulo(Painel, 24, 302, 196, QStringLiteral("Preço riscado (opcional)"));
    CampoPrecoRiscado = CriarCampo(Painel, 24, 324, 196, true);
    CriarRotulo(Painel, 236, 302, 200, QStringLiteral("Categoria"));
    ComboCategoriaItem = new TComboModerno(Painel);
    ComboCategoriaItem->setGeometry(236, 324, 200, 38);
    ChaveItem = new TInterruptor(Painel);
    ChaveItem->setGeometry(24, 374, 412, 40);
    ChaveItem->DefinirTitulo(QStringLiteral("Disponível no iFood"));
}

// The photo with its preview, the note and "Criar no iFood".
void TEditorItemIfood::MontarFoto(QObject* dono) {
    // The photo row spans 424 to 476 and the note 484 to 520. That is why the fields take 524 px.
    BotaoFoto = CriarBotao(Painel, 24, 431, 186, 38, QStringLiteral("Escolher foto…"),
                           CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { EscolherFoto(); });
    PreviaFoto = new QLabel(Painel);
    PreviaFoto->setGeometry(222, 424, 52, 52);
    PreviaFoto->setAlignment(Qt::AlignCenter);
    TextoFoto = CriarRotuloFoodExtra(dono, Painel, 284, 424, 152, 52, 12, false,
                                     CorRGB(paleta::TextoSuave));
    TextoFoto->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    NotaItem =
        CriarRotuloFoodExtra(dono, Painel, 24, 484, 412, 36, 12, false, CorRGB(paleta::TextoSuave));
    // A child of the drawer's body, not of the scrolling fields: on a short body it stays in
    // view below them.
    BotaoSalvarItem =
        CriarBotao(RolagemItem->parentWidget(), 24, 528, 412, 44, QStringLiteral("Criar no iFood"),
                   CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { SalvarItem(); });
    BotaoSalvarItem->Tag = 22;
}

void TEditorItemIfood::Arrumar(int largura, int altura) {
    FLargura = largura;
    FAltura = altura;
    // The product results push the fields under them down by their height.
    const int n = std::min(static_cast<int>(ResultadosProduto.size()), 5);
    const int recuo = n > 0 ? n * 44 + 4 : 0;
    ResultadosBusca->setGeometry(24, kTopoResultados, 412, std::max(recuo, 4));
    // This runs before the width check, so the fields are placed correctly even before the first
    // layout.
    for (const auto& [controle, topo] : FCamposAbaixo)
        controle->move(controle->x(), topo + recuo);
    if (largura <= 0) return;  // not laid out yet
    // The item's fields take 524 px, then the button. On a body shorter than that the fields
    // scroll above the button, which stays in view at the bottom of the room (the page's
    // message line, while it has something to say, lies under that room).
    const int campos = kAlturaCamposItem + recuo;
    // "Short" means the body cannot hold the fields plus 56 px for the button and its gaps. For
    // 500 px with no results: 500 < 580, the scroll area gets 500 − 60 = 440 and the button sits
    // at 448. For 700 px the scroll area takes everything and the button sits at 528.
    const bool curto = altura < campos + 56;
    const int alturaRolagem = curto ? std::max(0, altura - 8 - 44 - 8) : altura;
    RolagemItem->setGeometry(0, 0, largura, alturaRolagem);
    // The panel is at least as tall as the fields, so the scroll area has something to scroll when
    // it is short.
    Painel->setGeometry(0, 0, largura, std::max(alturaRolagem, campos));
    BarraItem->setGeometry(largura - kLarguraBarraRolagem, 0, kLarguraBarraRolagem, alturaRolagem);
    BarraItem->raise();
    BotaoSalvarItem->setGeometry(24, curto ? alturaRolagem + 8 : campos + 4, 412, 44);
    BotaoSalvarItem->raise();
}

// The photo's note stands level with the button, after the preview, or where the preview
// would stand while there is none.
void TEditorItemIfood::ArrumarTextoFoto() {
    // Without a preview the text starts at 222, in the preview's slot. With one it starts at 284.
    // Either way it ends at 436, the right edge of the 412 px column.
    const int x = PreviaFoto->pixmap().isNull() ? 222 : 284;
    TextoFoto->setGeometry(x, TextoFoto->y(), 436 - x, 52);
}

void TEditorItemIfood::ArrumarResultados() {
    // Lays out again at the last size Arrumar was given.
    Arrumar(FLargura, FAltura);
}

void TEditorItemIfood::EsquecerResultados() {
    ResultadosProduto.clear();
    ResultadosBusca->hide();
    ArrumarResultados();
}

void TEditorItemIfood::Mostrar(bool mostrar) {
    RolagemItem->setVisible(mostrar);
    BarraItem->setVisible(mostrar);
    BotaoSalvarItem->setVisible(mostrar);
    Painel->setVisible(mostrar);
    // Each opening starts at the top of the fields.
    if (mostrar) RolagemItem->ensureVisible(0, 0);
}

bool TEditorItemIfood::Visivel() const {
    return Painel->isVisible();
}

void TEditorItemIfood::PreencherCategorias(int escolhida) {
    QStringList nomes;
    for (const TCategoriaIf& c : FHospede.Categorias())
        nomes << ParaQString(c.Nome);
    // The combo lists the host's categories in their order, so its index can later be turned back
    // into an id by ObterIdCategoriaIf.
    ComboCategoriaItem->Items.Assign(nomes);
    ComboCategoriaItem->DefinirIndice(escolhida);
}

// --- editing ------------------------------------------------------------------------------------

void TEditorItemIfood::NovoItem() {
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
        // The blocker keeps this clear from firing a search.
        const QSignalBlocker bloqueio(CampoBuscaProduto);
        CampoBuscaProduto->clear();
    }
    ResultadosBusca->hide();
    ArrumarResultados();
    // The price is cleared too, and the field is read-only. Saving therefore fails on price until
    // a product with an iFood price is chosen.
    for (QLineEdit* campo :
         {CampoNomeItem, CampoDescricaoItem, CampoCodigoPdv, CampoPrecoItem, CampoPrecoRiscado})
        campo->clear();
    PreencherCategorias(0);
    ChaveItem->DefinirLigado(true);
    PreviaFoto->clear();
    TextoFoto->setText(QString::fromUtf8(kSemFotoItem));
    ArrumarTextoFoto();
    NotaItem->setText(QString::fromUtf8(kNotaCodigoItem));
    BotaoSalvarItem->DefinirLegenda(QStringLiteral("Criar no iFood"));
    FHospede.MostrarMensagemEditor(QString(), false);
    FHospede.AbrirEditorItem(QStringLiteral("Novo item no iFood"));
    CampoBuscaProduto->setFocus();
}

void TEditorItemIfood::EditarItem(int categoria, int indice) {
    // categoria and indice must be in range. They index the host's lists directly.
    const TCategoriaIf& c = FHospede.Categorias()[static_cast<size_t>(categoria)];
    const TItemIf& item = c.Itens[static_cast<size_t>(indice)];
    ItemEmEdicao = item.Id;
    CategoriaOriginal = c.Id;
    ImagemEnviada.clear();
    GruposProduto.clear();
    QtdGruposProduto = 0;
    ResultadosProduto.clear();
    // An existing item cannot pull from a product. GruposProduto stays empty, so a save sends no
    // groups and the item's groups on iFood stay as they are.
    RotuloBuscaProduto->hide();
    CampoBuscaProduto->parentWidget()->hide();
    ResultadosBusca->hide();
    ArrumarResultados();
    AjudaItem->setText(QStringLiteral(
        "Muda aqui o nome, a descrição, o código, a categoria, a foto e se está disponível. O "
        "preço muda na Vovoru Ridi. Complementos, horários e preço por canal ficam como estão "
        "no iFood."));
    AjudaItem->show();
    CampoNomeItem->setText(ParaQString(item.Nome));
    CampoDescricaoItem->setText(ParaQString(item.Descricao));
    CampoCodigoPdv->setText(ParaQString(item.CodigoExterno));
    CampoPrecoItem->setText(TextoPrecoItem(item.Preco));
    CampoPrecoRiscado->setText(item.PrecoOriginal > 0 ? TextoPrecoItem(item.PrecoOriginal)
                                                      : QString());
    // The combo starts on the item's category. CategoriaOriginal keeps its id so TratarItem can
    // tell whether the item was moved.
    PreencherCategorias(categoria);
    ChaveItem->DefinirLigado(item.Disponivel);
    PreviaFoto->clear();
    TextoFoto->setText(item.CaminhoImagem.empty()
                           ? QString::fromUtf8(kSemFotoItem)
                           : QStringLiteral("Já tem foto no iFood. Escolha outra para trocar."));
    ArrumarTextoFoto();
    const size_t n = item.Grupos.size();
    NotaItem->setText(n == 0   ? QStringLiteral("Sem complementos.")
                      : n == 1 ? QStringLiteral("1 grupo de complementos (fica como está; preço e "
                                                "pausa de cada complemento mudam direto na lista).")
                               : QString::number(n) +
                                     QStringLiteral(" grupos de complementos (ficam como estão; "
                                                    "preço e pausa de cada complemento mudam "
                                                    "direto na lista)."));
    BotaoSalvarItem->DefinirLegenda(QStringLiteral("Salvar no iFood"));
    FHospede.MostrarMensagemEditor(QString(), false);
    FHospede.AbrirEditorItem(QStringLiteral("Editar item do iFood"));
    CampoNomeItem->setFocus();
}

void TEditorItemIfood::AoBuscarProduto() {
    ResultadosProduto =
        BuscarProdutosIfood(FHospede.ProdutosDaLoja(), ParaUtf8(CampoBuscaProduto->text()));
    // The rows change with the results, so an old highlight index could point at a different
    // product.
    ResultadosBusca->LinhaSobre = -1;
    ArrumarResultados();
    ResultadosBusca->setVisible(!ResultadosProduto.empty());
    // Raised so the list covers the fields it overlaps.
    if (!ResultadosProduto.empty()) ResultadosBusca->raise();
    ResultadosBusca->update();
}

void TEditorItemIfood::AoEscolherProduto(int resultado) {
    // Both the row and the product index are checked, since the product list may have changed
    // since the search.
    if (resultado < 0 || resultado >= static_cast<int>(ResultadosProduto.size())) return;
    const int indice = ResultadosProduto[static_cast<size_t>(resultado)];
    if (indice < 0 || indice >= static_cast<int>(FHospede.ProdutosDaLoja().size())) return;
    const TProdutoIf& p = FHospede.ProdutosDaLoja()[static_cast<size_t>(indice)];
    CampoNomeItem->setText(ParaQString(CortarCaracteresItem(p.Nome, 100)));
    CampoDescricaoItem->setText(ParaQString(CortarCaracteresItem(p.Descricao, 500)));
    // Without a product code, the product's id becomes the item's code.
    CampoCodigoPdv->setText(ParaQString(p.Codigo.empty() ? p.Id : p.Codigo));
    // A product without an iFood price leaves the price field as it was.
    if (p.TemPrecoIfood) CampoPrecoItem->setText(TextoPrecoItem(p.PrecoIfood));
    GruposProduto = p.GruposJson;
    QtdGruposProduto = p.QtdGrupos;
    NotaItem->setText(QtdGruposProduto <= 0 ? QString::fromUtf8(kNotaCodigoItem)
                      : QtdGruposProduto == 1
                          ? QStringLiteral("Vai com 1 grupo de complementos, puxado do produto.")
                          : QStringLiteral("Vai com %1 grupos de complementos, puxados do produto.")
                                .arg(QtdGruposProduto));
    {
        // Clears the search without starting a new search.
        const QSignalBlocker bloqueio(CampoBuscaProduto);
        CampoBuscaProduto->clear();
    }
    ResultadosProduto.clear();
    ResultadosBusca->hide();
    ArrumarResultados();
    // Name, description, code and price are already filled, so focus moves to the struck-through
    // price.
    CampoPrecoRiscado->setFocus();
}

void TEditorItemIfood::EscolherFoto() {
    if (FHospede.Ocupado()) return;
    // An empty name from the picker, such as a cancelled dialog, does nothing.
    const QString arquivo = PerguntarFoto ? PerguntarFoto() : QString();
    if (arquivo.isEmpty()) return;
    EnviarFoto(arquivo);
}

void TEditorItemIfood::EnviarFoto(const QString& arquivo) {
    if (FHospede.Ocupado()) return;
    QImage imagem;
    std::string uri, erro;
    // Errors in preparing the file are shown in the editor, and the current photo state stays as
    // it was.
    if (!PrepararFotoIfood(arquivo, imagem, uri, erro)) {
        FHospede.MostrarMensagemEditor(ParaQString(erro), true);
        return;
    }
    PreviaFoto->setPixmap(
        QPixmap::fromImage(imagem.scaled(52, 52, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    ArrumarTextoFoto();
    if (!IfoodEnviaAcoes()) {
        // In the demo a placeholder path stands in for the upload, so a local save still counts as
        // having a photo.
        ImagemEnviada = "demo.jpg";
        TextoFoto->setText(QString::fromUtf8(kFotoEnviadaItem));
        return;
    }
    // The data URI goes with an empty extra. If the job does not start, the preview stays but the
    // text is not changed.
    if (!FHospede.IniciarTrabalho(
            ttFoto, R"({"acao":"foto","dataUri":)" + FormatarTextoJson(uri) + "}", std::string()))
        return;
    TextoFoto->setText(QStringLiteral("Enviando a foto ao iFood…"));
    BotaoFoto->DefinirLegenda(QStringLiteral("Enviando…"));
}

void TEditorItemIfood::SalvarItem() {
    if (FHospede.Ocupado()) return;
    const auto erro = [this](const char* texto) {
        FHospede.MostrarMensagemEditor(QString::fromUtf8(texto), true);
    };
    const std::string nome = LerTextoCampo(CampoNomeItem);
    const std::string descricao = LerTextoCampo(CampoDescricaoItem);
    const std::string codigo = LerTextoCampo(CampoCodigoPdv);
    // Checks run in this order: name, code, price, struck-through price, category. The first
    // failure is the one shown.
    if (nome.empty()) return erro("Informe o nome do item.");
    if (codigo.empty()) return erro("Informe o código PDV do item.");
    double preco = 0, riscado = 0;
    if (!LerNumero(ParaUtf8(CampoPrecoItem->text()), preco) || preco <= 0)
        return erro("Este produto está sem preço na Vovoru Ridi. Defina o preço lá primeiro.");
    if (!LerNumero(ParaUtf8(CampoPrecoRiscado->text()), riscado))
        return erro("Preço riscado inválido.");
    // A struck-through price must be at least the sale price when given. With a price of 20, 18 is
    // refused and 25 is accepted. Zero leaves it out of the body.
    if (riscado > 0 && riscado < preco)
        return erro("O preço original (riscado) tem que ser maior ou igual ao preço de venda.");
    const std::string categoria =
        ObterIdCategoriaIf(FHospede.Categorias(), ComboCategoriaItem->ItemIndex());
    if (categoria.empty()) return erro("Escolha a categoria do item.");
    const std::string status = ChaveItem->Ligado() ? "AVAILABLE" : "UNAVAILABLE";
    if (!IfoodEnviaAcoes()) {
        FHospede.GuardarItemLocal(ItemEmEdicao, nome, preco, status == "AVAILABLE");
        return;
    }
    // Builds {"acao":"item_salvar","item":{...}} and closes the item object before the optional
    // "gruposDoProduto". That value is appended as it is, so it must already be JSON text.
    std::string corpo = R"({"acao":"item_salvar","item":{"id":)" + FormatarTextoJson(ItemEmEdicao) +
                        R"(,"categoriaId":)" + FormatarTextoJson(categoria) + R"(,"nome":)" +
                        FormatarTextoJson(nome) + R"(,"descricao":)" +
                        FormatarTextoJson(descricao) + R"(,"codigoPdv":)" +
                        FormatarTextoJson(codigo) + R"(,"preco":)" + FormatarValorJson(preco);
    if (riscado > 0) corpo += R"(,"precoOriginal":)" + FormatarValorJson(riscado);
    corpo += R"(,"status":")" + status + "\"";
    if (!ImagemEnviada.empty()) corpo += R"(,"imagePath":)" + FormatarTextoJson(ImagemEnviada);
    corpo += "}";
    // Option groups go only with a new item that was pulled from a product.
    if (ItemEmEdicao.empty() && !GruposProduto.empty())
        corpo += R"(,"gruposDoProduto":)" + GruposProduto;
    corpo += "}";
    // The job's extra is the item's id, and an empty one tells TratarItem that the item was
    // created.
    if (!FHospede.IniciarTrabalho(ttItem, corpo, ItemEmEdicao)) return;
    BotaoSalvarItem->DefinirLegenda(QStringLiteral("Enviando ao iFood…"));
    FHospede.MostrarMensagemEditor(QString(), false);
}

void TEditorItemIfood::TratarFoto(TTrabIfood& t) {
    // The caption goes back first, whatever the answer, so the button never stays on "Enviando…".
    BotaoFoto->DefinirLegenda(QStringLiteral("Escolher foto…"));
    if (!t.Ok) {
        TextoFoto->clear();
        PreviaFoto->clear();
        ArrumarTextoFoto();
        FHospede.MostrarMensagemEditor(ParaQString(t.Erro), true);
        return;
    }
    // Cleared before reading, so a reply without "imagePath" leaves no path at all instead of an
    // older one.
    ImagemEnviada.clear();
    TDocumentoJson documento;
    if (documento.Analisar(t.Resposta) && documento.EhObjeto())
        ImagemEnviada = LerTextoJsonIfood(documento.Raiz(), "imagePath");
    TextoFoto->setText(QString::fromUtf8(kFotoEnviadaItem));
    FHospede.MostrarMensagemEditor(QString(), false);
}

void TEditorItemIfood::TratarItem(TTrabIfood& t) {
    // The caption goes back to match the mode: create for a new item, save for an edited one.
    BotaoSalvarItem->DefinirLegenda(ItemEmEdicao.empty() ? QStringLiteral("Criar no iFood")
                                                         : QStringLiteral("Salvar no iFood"));
    if (!t.Ok) {
        FHospede.MostrarMensagemEditor(ParaQString(t.Erro), true);
        return;
    }
    const int indice = ComboCategoriaItem->ItemIndex();
    const std::string categoria = ObterIdCategoriaIf(FHospede.Categorias(), indice);
    // Holds the chosen category and, for an edited item, its original one, so the host receives
    // both categories involved.
    std::vector<std::string> categorias;
    if (!categoria.empty()) categorias.push_back(categoria);
    if (!CategoriaOriginal.empty()) categorias.push_back(CategoriaOriginal);
    const std::string nome = LerTextoCampo(CampoNomeItem);
    const std::string tempo = TextoTempoResposta(t.Resposta);
    if (t.Extra.empty()) {
        FHospede.ItemSalvo(categorias, AspasFood(nome) + QStringLiteral(" criado no iFood em ") +
                                           ParaQString(tempo) + ".");
        return;
    }
    QString texto = AspasFood(nome) + QStringLiteral(" atualizado");
    // "Moved" is reported only when an edited item's category id differs from the one it had. The
    // new name is taken from the combo's text.
    if (!CategoriaOriginal.empty() && categoria != CategoriaOriginal)
        texto += QStringLiteral(" e movido para a categoria ") +
                 AspasFood(ParaUtf8(ComboCategoriaItem->ObterTexto()));
    FHospede.ItemSalvo(categorias,
                       texto + QStringLiteral(" no iFood em ") + ParaQString(tempo) + ".");
}

}  // namespace ov
