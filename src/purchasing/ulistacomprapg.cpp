#include "purchasing/ulistacomprapg.h"

#include "core/uajustesdemo.h"
#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/uatualiza.h"
#include "core/uclientes.h"
#include "core/uconfig.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/ucalendario.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/udialogo.h"
#include "widgets/uiconesvg.h"
#include "widgets/ulistamod.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/upintores.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace ov {

namespace ulistacomprapg {

// Trimmed and in lower case, any alphabet.
QString MinusculasAparadas(const std::string& texto) {
    return ParaQString(Aparar(texto)).toLower();
}

}  // namespace ulistacomprapg

double CalcularQtdSugerida(const TItemSug& item, int dias) {
    double precisa = dias * item.PorDia;
    if (item.TemEstoque) precisa -= std::max(item.Estoque, 0.0);
    if (!(precisa > 0.0001)) return 0;
    // The small margin keeps an exact multiple from asking for one packaging more.
    const double embalagens =
        item.Conteudo > 1 ? precisa / item.Conteudo - 0.0001 : precisa - 0.0001;
    return std::max(1.0, std::ceil(embalagens));
}

std::string TextoDura(const TItemSug& item, unsigned& cor) {
    cor = paleta::TextoSuave;
    if (!item.TemEstoque) return "—";
    if (item.Estoque <= 0) {
        cor = paleta::Vermelho;
        return "zerado";
    }
    if (item.PorDia <= 0) return "—";
    const double d = item.Estoque / item.PorDia;
    if (d < 1) {
        cor = paleta::Vermelho;
        return "hoje";
    }
    if (d < 2) {
        cor = 0xFF8904;
        return "amanhã";
    }
    return std::to_string(static_cast<long long>(std::min(std::floor(d), 1e15))) + " dias";
}

std::string FormatarVendaDia(const TItemSug& item) {
    std::string unidade = ParaUtf8(ulistacomprapg::MinusculasAparadas(item.Unidade));
    if (unidade.empty()) unidade = item.PorPeso ? "kg" : "un";
    const std::string numero = item.PorDia >= 10
                                   ? std::to_string(ArredondarInteiro(item.PorDia))
                                   : FormatarNumero(item.PorDia, "0.#", FormatoVirgula);
    return numero + " " + unidade;
}

std::string AbreviarEmbalagem(const TItemSug& item) {
    const QString s = ulistacomprapg::MinusculasAparadas(item.EmbalagemNome);
    if (s.isEmpty()) {
        const QString u = ulistacomprapg::MinusculasAparadas(item.Unidade);
        return u.isEmpty() ? "un" : ParaUtf8(u);
    }
    struct TRegra {
        const char* Inicio;
        const char* Resultado;
    };
    static constexpr TRegra kRegras[] = {
        {"meia", "½ cx"}, {"caixa", "cx"},  {"saco", "sc"},   {"dúz", "dz"},    {"duz", "dz"},
        {"fardo", "fd"},  {"bande", "bdj"}, {"engra", "eng"}, {"pacot", "pct"},
    };
    for (const TRegra& r : kRegras)
        if (s.startsWith(QString::fromUtf8(r.Inicio))) return r.Resultado;
    return ParaUtf8(s.left(4));
}

std::string FormatarQuantidadeListaCompra(double quantidade) {
    const double inteiro = Arredondar(quantidade);
    if (std::fabs(quantidade - inteiro) < 0.0005)
        return std::to_string(ArredondarInteiro(quantidade));
    return FormatarNumero(quantidade, "0.###", FormatoVirgula);
}

double LerNumeroDigitado(const std::string& texto) {
    std::string s;
    for (char c : texto)
        if (!EhBranco(c)) s += c;
    if (s.empty()) return 0;
    if (s.find(',') != std::string::npos) {
        s.erase(std::remove(s.begin(), s.end(), '.'), s.end());
        s[s.find(',')] = '.';
    }
    double valor = 0;
    if (!LerNumeroTexto(s, FormatoPonto, valor)) return 0;
    // "1e999" and the like: nothing infinite reaches a quantity or a request.
    return std::isfinite(valor) ? valor : 0;
}

std::string FormatarDataCurta(TDateTime valor) {
    return valor > 0 ? FormatarDataHora(valor, "dd/mm/yy") : std::string();
}

std::string FormatarDataHoraCurta(TDateTime valor) {
    return valor > 0 ? FormatarDataHora(valor, "dd/mm hh:nn") : std::string();
}

std::string FormatarDiaMesIso(const std::string& texto) {
    if (texto.size() < 10) return "";
    return texto.substr(8, 2) + "/" + texto.substr(5, 2);
}

std::string IconeFormaPagamento(const std::string& forma) {
    if (forma == "dinheiro")
        return MontarRetanguloSvg(2, 6, 20, 12, 2) + MontarCirculoSvg(12, 12, 3);
    if (forma == "credito") return MontarRetanguloSvg(2, 5, 20, 14, 2) + "M2 10h20";
    if (forma == "debito") return MontarRetanguloSvg(2, 5, 20, 14, 2) + "M2 10h20M6 15h4";
    if (forma == "pix")
        return "M12 3l4 4-4 4-4-4zM12 13l4 4-4 4-4-4zM3 12l4-4 4 4-4 4zM17 12l4-4 4 4-4 4z";
    if (forma == "fiado")
        return "M4 4.5A2.5 2.5 0 0 1 6.5 2H20v18H6.5A2.5 2.5 0 0 0 4 22.5v-18zM4 19.5A2.5 2.5 0 0 "
               "1 "
               "6.5 17H20";
    return "";
}

int LarguraTextoUtf8(QPainter& p, const std::string& texto) {
    return LarguraTexto(p, ParaQString(texto));
}

}  // namespace ov

// =============================================================================================
// The page

namespace ov {

namespace ulistacomprapg {

constexpr unsigned kVerdeAvisoLc = 0x15803D;
// Narrower than this beside the open drawer, the page keeps its width under the drawer: the
// title and the header's buttons no longer fit.
constexpr int kLarguraMinima = 640;
constexpr const char* kFalhaDownload =
    "Não consegui baixar a lista. Confira a internet e tente de novo.";
constexpr const char* kSemQuantidade = "Nenhum produto com quantidade nesse fornecedor.";

// A label of the page: transparent, the kit's face, pixel size tamanho, as high as the text.
QLabel* CriarRotuloListaCompra(QWidget* pai, int esquerda, unsigned cor, bool negrito, int tamanho,
                               int largura, int topo, const QString& texto = {}) {
    QLabel* r = CriarTextoLivre(pai, QRect(esquerda, topo, largura, tamanho + 8), tamanho, negrito,
                                CorRGB(cor), false);
    r->setText(texto);
    return r;
}

TPainel* CriarPaginaLateral(QWidget* corpo) {
    auto* p = new TPainel(corpo);
    p->DefinirCor(CorRGB(paleta::FundoAzul));
    p->hide();
    return p;
}

// Places a field's frame; its edit keeps 12 px on either side.
void PosicionarCampo(QLineEdit* campo, int esquerda, int topo, int largura, int altura) {
    campo->parentWidget()->setGeometry(esquerda, topo, largura, altura);
    campo->setGeometry(12, (altura - 22) / 2, largura - 24, 22);
}

// Text with its top at y, cut to largura.
void EscreverNoTopo(QPainter& p, int x, int y, int largura, const std::string& texto,
                    bool cortar = true) {
    EscreverTextoAlinhado(p, {x, y, x + largura, y + AlturaTexto(p)}, ParaQString(texto),
                          TAlinhamento::Esquerda, cortar);
}

bool Dentro(const TRetangulo& r, QPoint p) {
    return p.x() >= r.Esquerda && p.x() < r.Direita && p.y() >= r.Topo && p.y() < r.Baixo;
}

}  // namespace ulistacomprapg

// --- pure rules of the page

double TotalCompradoNoMes(const TComprasResumo& compras, TDateTime hoje) {
    const TDataHoraCivil h = DecodificarDataHora(hoje);
    double soma = 0;
    for (const TCompraResumo& c : compras) {
        if (c.Status != "finalizada" || !(c.FinalizadaEm > 0)) continue;
        const TDataHoraCivil f = DecodificarDataHora(c.FinalizadaEm);
        if (f.Ano == h.Ano && f.Mes == h.Mes) soma += c.Total;
    }
    return static_cast<double>(ArredondarCentavos(soma)) / 100.0;
}

std::vector<int> FiltrarComprasPorFornecedor(const TComprasResumo& compras,
                                             const std::string& filtro) {
    const QString chave = ulistacomprapg::MinusculasAparadas(filtro);
    std::vector<int> r;
    for (std::size_t i = 0; i < compras.size(); ++i)
        if (chave.isEmpty() || ParaQString(compras[i].FornecedorNome).toLower().contains(chave))
            r.push_back(static_cast<int>(i));
    return r;
}

std::string RotuloDiasSugestao(int dias) {
    if (dias == 1) return "1 dia";
    if (dias == 7) return "1 semana";
    return std::to_string(dias) + " dias";
}

std::string MontarPedidoWhatsApp(const TGrupoSug& grupo, int dias, int hora, bool& algum) {
    const char* saudacao = hora < 12 ? "Bom dia!" : hora < 18 ? "Boa tarde!" : "Boa noite!";
    std::string texto = std::string(saudacao) + " Segue o pedido:\n";
    algum = false;
    for (const TItemSug& item : grupo.Itens) {
        if (!(CalcularQtdSugerida(item, dias) > 0) || !(item.Quantidade > 0)) continue;
        algum = true;
        texto += "\n• " + FormatarQuantidadeListaCompra(item.Quantidade) + " " +
                 AbreviarEmbalagem(item) + " " + item.Nome;
        if (!item.EmbalagemNome.empty()) texto += " (" + item.EmbalagemNome + ")";
    }
    texto += "\n\nObrigado!";
    return texto;
}

std::string TelefoneWhatsApp(const std::string& contato) {
    const std::string d = SoDigitos(contato);
    if (d.size() == 10 || d.size() == 11) return "55" + d;
    if ((d.size() == 12 || d.size() == 13) && d.starts_with("55")) return d;
    return "";
}

std::string EnderecoWhatsApp(const std::string& telefone, const std::string& texto) {
    return "https://wa.me/" + telefone + "?text=" + CodificarUrl(texto);
}

TGrupoSug GrupoParaCompra(const TGrupoSug& grupo, int dias) {
    TGrupoSug copia = grupo;
    copia.Itens.clear();
    for (const TItemSug& item : grupo.Itens)
        if (CalcularQtdSugerida(item, dias) > 0 && item.Quantidade > 0) copia.Itens.push_back(item);
    return copia;
}

// --- the painted box

TQuadroListaCompra::TQuadroListaCompra(QWidget* pai) : QWidget(pai) {
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setMouseTracking(true);
}

void TQuadroListaCompra::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (AoPintar) AoPintar(p);
}

void TQuadroListaCompra::mousePressEvent(QMouseEvent* evento) {
    if (evento->button() == Qt::LeftButton && AoClicar) AoClicar(evento->position().toPoint());
}

void TQuadroListaCompra::mouseMoveEvent(QMouseEvent* evento) {
    if (AoMover) AoMover(evento->position().toPoint());
}

// --- construction

TPaginaListaCompra::TPaginaListaCompra(QWidget* pai) : TPagina(pai) {
    DefinirTitulo(QStringLiteral("Lista compra"));
    AbrirEndereco = [](const QUrl& endereco) { return QDesktopServices::openUrl(endereco); };
    Perguntar = [](const QString& titulo, const QString& mensagem, const QString& ok,
                   const QString& cancelar) { return Confirmar(titulo, mensagem, ok, cancelar); };
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    EdicaoIndice = -1;
    MontarBarra();
    MontarPainelLateral();
}

TPaginaListaCompra::~TPaginaListaCompra() = default;

void TPaginaListaCompra::MontarBarra() {
    using namespace ulistacomprapg;
    const QColor azul = CorRGB(paleta::Azul);
    Barra = new TPainel(this);
    Barra->DefinirCor(Qt::white);
    RotuloTitulo = CriarRotuloListaCompra(Barra, 32, 0x000000, true, 26, 400, 22,
                                          QStringLiteral("Lista de compra"));
    RotuloSubtitulo = CriarRotuloListaCompra(
        Barra, 32, paleta::TextoSuave, false, 14, 500, 60,
        QStringLiteral("Comprado este mês: ") + ParaQString(FormatarReais(0)));
    BotaoIniciar = CriarBotao(Barra, 0, 28, 190, 44, QStringLiteral("+  Iniciar compra"), azul,
                              Qt::white, [this](TPainel*) { AbrirFornecedores(false); });
    BotaoBaixar = CriarBotao(Barra, 0, 28, 230, 44, QStringLiteral("Baixar lista para compra"),
                             azul, Qt::white, [this](TPainel*) { BaixarListaImpressa(); });
    BotaoSugestao = CriarBotao(Barra, 0, 28, 220, 44, QStringLiteral("Sugestão de compra"), azul,
                               Qt::white, [this](TPainel*) { CalcularSugestao(); });
    Titulos = new TCabecalhoPagina(this, RotuloTitulo, RotuloSubtitulo);
    Titulos->TopoAcoes = 28;
    Titulos->AlturaAcoes = 44;
    Titulos->TopoSegundaLinha = 92;
    Titulos->AdicionarBotao(BotaoBaixar, 180, 10);
    Titulos->AdicionarBotao(BotaoSugestao, 220, 10);
    Titulos->AdicionarBotao(BotaoIniciar, 190);
    CampoFiltro = CriarCampo(Barra, MargemListaCompra, 92, 400, false);
    DefinirCorEdit(CampoFiltro, CorRGB(paleta::AzulPalido));
    AjustarFonteCampo(CampoFiltro, 14);
    CampoFiltro->parentWidget()->hide();
    QObject::connect(CampoFiltro, &QLineEdit::textChanged, this, [this] {
        FiltrarCompras();
        Vista->DefinirRolagem(0);
        Vista->update();
    });
    CampoBusca = CriarCampo(Barra, MargemListaCompra, 120, 600, false);
    DefinirCorEdit(CampoBusca, CorRGB(paleta::AzulPalido));
    AjustarFonteCampo(CampoBusca, 15);
    CampoBusca->parentWidget()->hide();
    CampoBusca->installEventFilter(this);
    QObject::connect(CampoBusca, &QLineEdit::textChanged, this, [this] {
        if (Silenciar) return;
        TimerBusca->stop();
        if (!Aparar(LerTextoCampo(CampoBusca)).empty()) {
            TimerBusca->start();
        } else {
            ListaResultados->hide();
            Resultados.clear();
        }
    });
    Cabecalho = new TQuadroListaCompra(Barra);
    Cabecalho->AoPintar = [this](QPainter& p) { PintarCabecalho(p); };
    Cabecalho->AoClicar = [this](QPoint p) { CliqueCabecalho(p); };
    Cabecalho->AoMover = [this](QPoint p) { MoverCabecalho(p); };
    Cabecalho->hide();
    RotuloAviso =
        CriarRotuloListaCompra(Barra, MargemListaCompra, paleta::Vermelho, true, 13, 800, 0);

    Vista = new TVistaCompra(this);
    Vista->Pagina = this;

    BarraInferior = new TPainel(this);
    BarraInferior->DefinirCor(Qt::white);
    BarraInferior->hide();
    Rodape = new TQuadroListaCompra(BarraInferior);
    Rodape->AoPintar = [this](QPainter& p) { PintarRodape(p); };
    // The buttons sit on the footer they belong to, not beside the panel that paints it.
    BotaoDesistir = CriarBotao(Rodape, 0, 17, 130, 44, QStringLiteral("Desistir"), azul, Qt::white,
                               [this](TPainel*) { DesistirDaCompra(); });
    BotaoFinalizar = CriarBotao(Rodape, 0, 17, 200, 44, QStringLiteral("Finalizar compra"), azul,
                                Qt::white, [this](TPainel*) { AbrirPagamento(); });

    CampoEdicao = CriarCampo(Vista, 0, 0, 100, false);
    DefinirCorEdit(CampoEdicao, Qt::white);
    CampoEdicao->setFont(FonteKit(14, 2));
    CampoEdicao->setAlignment(Qt::AlignCenter);
    CampoEdicao->parentWidget()->hide();
    CampoEdicao->installEventFilter(this);

    ListaResultados = new TListView(this);
    ListaResultados->AlturaCabecalho = 0;
    ListaResultados->AlturaLinha = 58;
    ListaResultados->setFont(FonteKit(14));
    ListaResultados->PermiteMarcar = false;
    ListaResultados->Columns.Adicionar({{QString(), 600}});
    ListaResultados->OnClick = [this](TCustomListView* l) { EscolherProduto(l->ItemIndex()); };
    ListaResultados->hide();

    TimerBusca = new QTimer(this);
    TimerBusca->setInterval(250);
    TimerBusca->setSingleShot(true);
    QObject::connect(TimerBusca, &QTimer::timeout, this, [this] { PesquisarProdutos(); });
}

void TPaginaListaCompra::MontarPainelLateral() {
    using namespace ulistacomprapg;
    const QColor azul = CorRGB(paleta::Azul);
    Painel = new TPainelLateral(this, 460);
    Painel->AoMudar = [this](TPainelLateral*) { Distribuir(); };
    QWidget* corpo = Painel->Corpo;

    PaginaFornecedores = CriarPaginaLateral(corpo);
    CampoBuscaFornecedor = CriarCampo(PaginaFornecedores, 24, 20, 412, false);
    QObject::connect(CampoBuscaFornecedor, &QLineEdit::textChanged, this, [this] {
        if (!Silenciar) FiltrarFornecedores();
    });
    BotaoCadastrarFornecedor = CriarBotao(PaginaFornecedores, 24, 70, 412, 44,
                                          QStringLiteral("+  Cadastrar fornecedor novo"), azul,
                                          Qt::white, [this](TPainel*) { MostrarNovoFornecedor(); });
    ListaFornecedores = new TListView(PaginaFornecedores);
    ListaFornecedores->setGeometry(24, 126, 412, 300);
    ListaFornecedores->AlturaCabecalho = 0;
    ListaFornecedores->AlturaLinha = 56;
    ListaFornecedores->PermiteMarcar = false;
    ListaFornecedores->Columns.Adicionar({{QString(), 400}});
    ListaFornecedores->OnClick = [this](TCustomListView* l) {
        const int linha = l->ItemIndex();
        if (linha < 0 || linha >= static_cast<int>(FornecedoresFiltrados.size())) return;
        const TFornecedorC f = Fornecedores[static_cast<std::size_t>(
            FornecedoresFiltrados[static_cast<std::size_t>(linha)])];
        UsarFornecedor(f.Id, f.Nome);
    };
    BotaoSemFornecedor =
        CriarBotao(PaginaFornecedores, 24, 440, 412, 40, QStringLiteral("Comprar sem fornecedor"),
                   CorRGB(paleta::FundoAzul), CorRGB(paleta::TextoSuave),
                   [this](TPainel*) { UsarFornecedor("", ""); });

    PaginaNovoFornecedor = CriarPaginaLateral(corpo);
    CriarRotulo(PaginaNovoFornecedor, 24, 16, 300, QStringLiteral("CNPJ ou CPF"));
    DicaCnpj =
        CriarRotuloListaCompra(PaginaNovoFornecedor, 140, paleta::TextoSuave, false, 12, 280, 17);
    CampoCnpj = CriarCampo(PaginaNovoFornecedor, 24, 38, 412, false);
    QObject::connect(CampoCnpj, &QLineEdit::textChanged, this,
                     [this] { ConsultarCnpjFornecedor(); });
    CriarRotulo(PaginaNovoFornecedor, 24, 90, 412, QStringLiteral("Nome do fornecedor"));
    CampoNomeFornecedor = CriarCampo(PaginaNovoFornecedor, 24, 112, 412, false);
    CriarRotulo(PaginaNovoFornecedor, 24, 164, 412, QStringLiteral("Contato (opcional)"));
    CampoContato = CriarCampo(PaginaNovoFornecedor, 24, 186, 412, false);
    CriarRotulo(PaginaNovoFornecedor, 24, 238, 412, QStringLiteral("Endereço (opcional)"));
    CampoEndereco = CriarCampo(PaginaNovoFornecedor, 24, 260, 412, false);
    AvisoFornecedor =
        CriarRotuloListaCompra(PaginaNovoFornecedor, 24, 0xB45309, true, 13, 412, 308);
    AvisoFornecedor->setWordWrap(true);
    AvisoFornecedor->resize(412, 36);
    ErroFornecedor =
        CriarRotuloListaCompra(PaginaNovoFornecedor, 24, paleta::Vermelho, true, 13, 412, 346);
    ErroFornecedor->setWordWrap(true);
    ErroFornecedor->resize(412, 36);
    BotaoVoltarFornecedor =
        CriarBotao(PaginaNovoFornecedor, 24, 392, 130, 44, QStringLiteral("Voltar"), azul,
                   Qt::white, [this](TPainel*) { MostrarPaginaLateral(PaginaFornecedores); });
    BotaoCadastrarEUsar =
        CriarBotao(PaginaNovoFornecedor, 166, 392, 270, 44, QStringLiteral("Cadastrar e usar"),
                   azul, Qt::white, [this](TPainel*) { CadastrarFornecedor(); });

    PaginaEmbalagens = CriarPaginaLateral(corpo);
    CartoesEmbalagem = new TQuadroListaCompra(PaginaEmbalagens);
    CartoesEmbalagem->AoPintar = [this](QPainter& p) { PintarEmbalagens(p); };
    CartoesEmbalagem->AoClicar = [this](QPoint p) { CliqueEmbalagens(p); };
    CartoesEmbalagem->setCursor(Qt::PointingHandCursor);
    BotaoNovaEmbalagem = CriarBotao(PaginaEmbalagens, 24, 0, 412, 44,
                                    QStringLiteral("+  Nova embalagem (caixa, meia caixa, saco…)"),
                                    azul, Qt::white, [this](TPainel*) { MostrarNovaEmbalagem(); });
    PainelNovaEmbalagem = new TPainel(PaginaEmbalagens);
    PainelNovaEmbalagem->DefinirCor(Qt::white);
    PainelNovaEmbalagem->hide();
    TituloNovaEmbalagem = CriarRotuloListaCompra(PainelNovaEmbalagem, 16, 0x000000, true, 14, 380,
                                                 12, QStringLiteral("Nova embalagem"));
    ChipsEmbalagem = new TQuadroListaCompra(PainelNovaEmbalagem);
    ChipsEmbalagem->setGeometry(16, 40, 380, 76);
    ChipsEmbalagem->AoPintar = [this](QPainter& p) { PintarChipsEmbalagem(p); };
    ChipsEmbalagem->AoClicar = [this](QPoint p) { CliqueChipsEmbalagem(p); };
    ChipsEmbalagem->setCursor(Qt::PointingHandCursor);
    RotuloConteudoEmbalagem =
        CriarRotulo(PainelNovaEmbalagem, 16, 122, 380, QStringLiteral("Quanto vem nela (kg)"));
    CampoConteudoEmbalagem = CriarCampo(PainelNovaEmbalagem, 16, 144, 380, true);
    QObject::connect(CampoConteudoEmbalagem, &QLineEdit::textChanged, this, [this] {
        if (Silenciar) return;
        BotaoUsarEmbalagem->DefinirLegenda(ParaQString("Usar \"" + TextoUsarEmbalagem() + "\""));
        ErroEmbalagem->clear();
    });
    ErroEmbalagem =
        CriarRotuloListaCompra(PainelNovaEmbalagem, 16, paleta::Vermelho, true, 13, 380, 188);
    BotaoUsarEmbalagem =
        CriarBotao(PainelNovaEmbalagem, 16, 210, 380, 44, QStringLiteral("Usar \"Caixa\""), azul,
                   Qt::white, [this](TPainel*) { SalvarNovaEmbalagem(); });

    PaginaPagamento = CriarPaginaLateral(corpo);
    CartoesPagamento = new TQuadroListaCompra(PaginaPagamento);
    CartoesPagamento->setGeometry(0, 0, 460, 300);
    CartoesPagamento->AoPintar = [this](QPainter& p) { PintarPagamento(p); };
    CartoesPagamento->AoClicar = [this](QPoint p) { CliquePagamento(p); };
    CartoesPagamento->setCursor(Qt::PointingHandCursor);
    RotuloVencimento = CriarRotulo(PaginaPagamento, 24, 300, 412, QStringLiteral("Vence em"));
    CampoVencimento = new TCampoData(this, PaginaPagamento, 24, 322);
    NotaPagamento = CriarRotuloListaCompra(
        PaginaPagamento, 24, paleta::TextoSuave, false, 13, 412, 370,
        QStringLiteral("Vira uma conta a pagar desse fornecedor. Quando pagar, marque como paga "
                       "em Contas a pagar."));
    NotaPagamento->setWordWrap(true);
    NotaPagamento->resize(412, 40);
    ErroPagamento =
        CriarRotuloListaCompra(PaginaPagamento, 24, paleta::Vermelho, true, 13, 412, 414);
    ErroPagamento->setWordWrap(true);
    BotaoVoltarPagamento = CriarBotao(PaginaPagamento, 24, 470, 130, 44, QStringLiteral("Voltar"),
                                      azul, Qt::white, [this](TPainel*) { Painel->Fechar(); });
    BotaoConfirmarPagamento =
        CriarBotao(PaginaPagamento, 166, 470, 270, 44, QStringLiteral("Finalizar compra"), azul,
                   Qt::white, [this](TPainel*) { FinalizarCompra(); });

    PaginaLinhaDoTempo = CriarPaginaLateral(corpo);
    QuadroLinhaDoTempo = new TQuadroListaCompra(PaginaLinhaDoTempo);
    QuadroLinhaDoTempo->AoPintar = [this](QPainter& p) { PintarLinhaDoTempo(p); };
}

// --- page protocol

void TPaginaListaCompra::Ativar() {
    if (!Montado) {
        Montado = true;
        ReaplicarEstilos(this);
        DefinirDicaBusca(CampoFiltro, QStringLiteral("Filtrar por fornecedor"));
        DefinirDicaBusca(CampoBusca, QStringLiteral("Buscar produto pelo nome ou código"));
        DefinirDicaBusca(CampoBuscaFornecedor, QStringLiteral("Buscar fornecedor"));
        DefinirDica(CampoCnpj, QStringLiteral("Digite o CNPJ que o resto vem sozinho"));
        DefinirDica(CampoNomeFornecedor, QStringLiteral("Ex.: Box 12 da Ceasa, Distribuidora Sol"));
        DefinirDica(CampoContato, QStringLiteral("Telefone ou nome de quem atende"));
        Distribuir();
    }
    if (!Carregado) CarregarCompras();
}

bool TPaginaListaCompra::FecharPainel() {
    if (!ListaResultados->isHidden()) {
        ListaResultados->hide();
        return true;
    }
    if (EdicaoAberta()) {
        ConfirmarEdicao(false);
        return true;
    }
    return Painel->Fechar();
}

void TPaginaListaCompra::Reajustar() {
    if (Painel->EstaAberto()) Painel->Posicionar();
    Distribuir();
}

void TPaginaListaCompra::resizeEvent(QResizeEvent* evento) {
    TPagina::resizeEvent(evento);
    Distribuir();
}

void TPaginaListaCompra::MostrarCenaDemo(int cena) {
    if (cena == 141) ExecutarDemoLista();
    if (cena == 142) ExecutarDemoSugestao();
}

// --- messages and layout

void TPaginaListaCompra::MostrarAviso(const std::string& texto, bool erro) {
    using namespace ulistacomprapg;
    RotuloAviso->setText(ParaQString(texto));
    DefinirCorTexto(RotuloAviso, CorRGB(erro ? paleta::Vermelho : kVerdeAvisoLc));
    // Shown at once, before the slow call that usually follows.
    RotuloAviso->repaint();
}

void TPaginaListaCompra::MostrarPaginaLateral(QWidget* pagina) {
    for (QWidget* p :
         {static_cast<QWidget*>(PaginaFornecedores), static_cast<QWidget*>(PaginaNovoFornecedor),
          static_cast<QWidget*>(PaginaEmbalagens), static_cast<QWidget*>(PaginaPagamento),
          static_cast<QWidget*>(PaginaLinhaDoTempo)})
        p->setVisible(p == pagina);
    Distribuir();
}

void TPaginaListaCompra::Distribuir() {
    using namespace ulistacomprapg;
    if (!Vista || !Painel || width() < 600) return;
    const bool aberto = Painel->EstaAberto();
    const int A = LarguraAoLadoDaGaveta(width(), Painel, kLarguraMinima);
    const int H = height();
    LarguraListaCompra = std::min(A - 74, 1000);
    MargemListaCompra = 32 + (A - 74 - LarguraListaCompra) / 2;
    const int M = MargemListaCompra;
    const int L = LarguraListaCompra;
    const bool aberta = CompraAberta();
    int T = 108;
    int F = 0;
    QWidget* anelFiltro = CampoFiltro->parentWidget();
    QWidget* anelBusca = CampoBusca->parentWidget();
    if (Modo == 0) {
        RotuloTitulo->move(M, 22);
        RotuloSubtitulo->move(M, 60);
        // A second row of buttons pushes what lies under the header down by its height.
        const int linha = Titulos->Dispor(M, M + L) == TFormaCabecalho::SegundaLinha ? 56 : 0;
        T += linha;
        for (QWidget* w :
             {static_cast<QWidget*>(RotuloTitulo), static_cast<QWidget*>(RotuloSubtitulo),
              static_cast<QWidget*>(BotaoIniciar), static_cast<QWidget*>(BotaoSugestao),
              static_cast<QWidget*>(BotaoBaixar)})
            w->show();
        Cabecalho->hide();
        anelBusca->hide();
        if (FFiltroVisivel) {
            PosicionarCampo(CampoFiltro, M, 96 + linha, std::min(L, 520), 38);
            anelFiltro->show();
            T = 150 + linha;
        } else {
            anelFiltro->hide();
        }
    } else {
        for (QWidget* w :
             {static_cast<QWidget*>(RotuloTitulo), static_cast<QWidget*>(RotuloSubtitulo),
              static_cast<QWidget*>(BotaoIniciar), static_cast<QWidget*>(BotaoSugestao),
              static_cast<QWidget*>(BotaoBaixar), anelFiltro})
            w->hide();
        Cabecalho->setGeometry(M, 12, L, 112);
        Cabecalho->show();
        if (Modo == 2) {
            anelBusca->hide();
            T = 140;
        } else if (aberta) {
            PosicionarCampo(CampoBusca, M, 128, L, 42);
            anelBusca->show();
            T = 196;
        } else {
            anelBusca->hide();
            T = 150;
        }
        if (Modo == 1) F = 78;
    }
    RotuloAviso->setGeometry(M, T - 22, L, 20);
    Barra->setGeometry(0, 0, A, T);
    if (Modo == 1) {
        BarraInferior->setGeometry(0, H - F, A, F);
        Rodape->setGeometry(0, 0, A, F);
        BarraInferior->show();
        BotaoFinalizar->move(M + L - 200, 17);
        BotaoDesistir->move(M + L - 342, 17);
        BotaoFinalizar->setVisible(aberta);
        BotaoDesistir->setVisible(aberta);
    } else {
        BarraInferior->hide();
    }
    Vista->setGeometry(0, T, A, std::max(0, H - T - F));
    if (!ListaResultados->isHidden()) {
        const int linhas = ListaResultados->Items.Count();
        ListaResultados->setGeometry(M, T - 26, L,
                                     std::min(linhas * 58 + 4, std::max(120, H - T - 40)));
        ListaResultados->Columns[0]->SetWidth(L - 12);
        ListaResultados->raise();
    }
    if (aberto) {
        Painel->Posicionar();
        const int wc = Painel->Corpo->width();
        const int hc = Painel->Corpo->height();
        for (QWidget* p :
             {static_cast<QWidget*>(PaginaFornecedores),
              static_cast<QWidget*>(PaginaNovoFornecedor), static_cast<QWidget*>(PaginaEmbalagens),
              static_cast<QWidget*>(PaginaPagamento), static_cast<QWidget*>(PaginaLinhaDoTempo)})
            p->setGeometry(0, 0, wc, hc);
        if (hc > 300) {
            ListaFornecedores->setGeometry(24, 126, 412, hc - 196);
            ListaFornecedores->Columns[0]->SetWidth(400);
            BotaoSemFornecedor->setGeometry(24, hc - 60, 412, 40);
            QuadroLinhaDoTempo->setGeometry(0, 0, wc, hc);
        }
        if (!PaginaEmbalagens->isHidden()) DistribuirEmbalagens();
        if (!PaginaPagamento->isHidden()) DistribuirPagamento();
    }
    Cabecalho->update();
    Rodape->update();
    Vista->update();
}

// --- the history

void TPaginaListaCompra::CarregarCompras() {
    MostrarAviso("", false);
    {
        TCursorEspera ampulheta;
        TComprasResumo lidas;
        std::string erro;
        if (!ListarCompras(lidas, erro)) {
            MostrarAviso("Não consegui carregar as compras: " + erro, true);
            return;
        }
        Compras = std::move(lidas);
    }
    Carregado = true;
    RotuloSubtitulo->setText(
        QStringLiteral("Comprado este mês: ") +
        ParaQString(FormatarReais(TotalCompradoNoMes(Compras, ObterHojeServidor()))));
    FFiltroVisivel = Modo == 0 && Compras.size() >= 7;
    FiltrarCompras();
    Distribuir();
}

void TPaginaListaCompra::FiltrarCompras() {
    Filtradas = FiltrarComprasPorFornecedor(Compras, LerTextoCampo(CampoFiltro));
}

void TPaginaListaCompra::AbrirCompra(const std::string& id) {
    MostrarAviso("Abrindo a compra…", false);
    {
        TCursorEspera ampulheta;
        TCompraDetalhe lida;
        std::string erro;
        if (!CarregarCompra(id, lida, erro)) {
            MostrarAviso(erro, true);
            return;
        }
        Compra = std::move(lida);
    }
    MostrarAviso("", false);
    Modo = 1;
    Silenciar = true;
    CampoBusca->clear();
    Silenciar = false;
    ListaResultados->hide();
    Vista->DefinirRolagem(0);
    Distribuir();
    if (CompraAberta() && CampoBusca->isVisibleTo(this) && CampoBusca->isEnabled())
        CampoBusca->setFocus();
}

void TPaginaListaCompra::VoltarParaLista() {
    ConfirmarEdicao(true);
    TimerBusca->stop();
    Painel->Fechar();
    ListaResultados->hide();
    Modo = 0;
    Vista->DefinirRolagem(0);
    Distribuir();  // the history's layout also when the reload fails
    CarregarCompras();
}

void TPaginaListaCompra::TratarCliqueVista(int tipo, int indice) {
    if (EdicaoAberta()) ConfirmarEdicao(true);
    const int linhas = static_cast<int>(Compra.Itens.size());
    const bool linhaValida = Modo == 1 && indice >= 0 && indice < linhas;
    switch (tipo) {
        case kZonaCompraHistorico:
            if (Modo == 0 && indice >= 0 && indice < static_cast<int>(Compras.size()))
                AbrirCompra(Compras[indice].Id);
            break;
        case kZonaLinhaDoTempo:
            if (linhaValida) AbrirLinhaDoTempo(indice);
            break;
        case kZonaTirarItem:
            if (linhaValida) TirarItem(indice);
            break;
        case kZonaMenos:
            if (linhaValida)
                AtualizarItem(indice, SemMudancaCompra, SemMudancaCompra,
                              std::max(0.0, Compra.Itens[indice].Quantidade - 1));
            break;
        case kZonaMais:
            if (linhaValida)
                AtualizarItem(indice, SemMudancaCompra, SemMudancaCompra,
                              Compra.Itens[indice].Quantidade + 1);
            break;
        case kZonaQuantidade:
        case kZonaPreco:
        case kZonaConteudo:
            if (linhaValida) EditarNoLugar(tipo, indice);
            break;
        case kZonaSugMenos:
        case kZonaSugMais:
            AjustarQtdSugerida(tipo, indice);
            break;
        case kZonaWhatsApp:
            PedirPeloWhatsApp(indice);
            break;
        case kZonaIniciarGrupo:
            IniciarCompraDoGrupo(indice);
            break;
        default:
            break;
    }
}

bool TPaginaListaCompra::EdicaoAberta() const {
    return CampoEdicao && !CampoEdicao->parentWidget()->isHidden();
}

void TPaginaListaCompra::ConfirmarEdicao(bool aplicar) {
    if (!EdicaoAberta()) return;
    const int tipo = EdicaoTipo;
    const int indice = EdicaoIndice;
    const std::string texto = LerTextoCampo(CampoEdicao);
    CampoEdicao->parentWidget()->hide();
    EdicaoTipo = 0;
    EdicaoIndice = -1;
    if (aplicar) AplicarEdicao(tipo, indice, texto);
}

// --- header and footer

void TPaginaListaCompra::PintarCabecalho(QPainter& p) {
    using namespace ulistacomprapg;
    const int w = Cabecalho->width();
    const QColor cinza = CorRGB(paleta::TextoSuave);
    DesenharIconeSvg(p, 8, 14, 2.2, Qt::white, cinza, "M15 18l-6-6 6-6", 16);
    UsarFonte(p, 13, 2, cinza);
    const std::string voltar = "Lista de compra";
    EscreverNoTopo(p, 18, 4, w - 18, voltar, false);
    RetanguloVoltar = {0, 0, LarguraTextoUtf8(p, voltar) + 22, 28};
    RetanguloTrocar = {};
    if (Modo == 2) {
        UsarFonte(p, 24, 2, Qt::black);
        EscreverNoTopo(p, 0, 40, w - 440, "Sugestão de compra");
        UsarFonte(p, 13, 0, cinza);
        EscreverNoTopo(
            p, 0, 78, w - 440,
            "pelo que a loja vendeu nos últimos " + std::to_string(Sugestao.JanelaDias) + " dias");
        UsarFonte(p, 14, 2, Qt::black);
        int direita = w;
        for (int k = 3; k >= 0; --k) {
            const std::string rotulo = RotuloDiasSugestao(DiasOpcoes[k]);
            const int largura = LarguraTextoUtf8(p, rotulo) + 32;
            RetangulosDias[k] = {direita - largura, 48, direita, 88};
            direita -= largura + 8;
        }
        for (int k = 0; k < 4; ++k) {
            const bool atual = DiasOpcoes[k] == DiasSugestao;
            DesenharPilula(p, RetangulosDias[k], ParaQString(RotuloDiasSugestao(DiasOpcoes[k])),
                           atual ? CorRGB(paleta::Azul) : QColor(Qt::white),
                           atual ? QColor(Qt::white) : CorRGB(paleta::Texto), clNone, 14,
                           atual ? clNone : CorRGB(paleta::BordaAzul));
        }
        const int esquerda = RetangulosDias[0].Esquerda - 12;
        UsarFonte(p, 14, 0, cinza);
        EscreverTextoAlinhado(p, {esquerda - 136, 48, esquerda, 88}, QStringLiteral("Comprar para"),
                              TAlinhamento::Direita, false);
        return;
    }
    if (Modo != 1) return;
    const TCompraResumo& r = Compra.Resumo;
    UsarFonte(p, 12, 0, cinza);
    EscreverNoTopo(p, 0, 36, w, "Fornecedor");
    UsarFonte(p, 22, 2, Qt::black);
    const int larguraNome = std::min(LarguraTextoUtf8(p, r.FornecedorNome), w - 380);
    EscreverNoTopo(p, 0, 52, larguraNome, r.FornecedorNome);
    if (CompraAberta()) {
        QFont f = FonteKit(13, 2);
        f.setUnderline(true);
        p.setFont(f);
        p.setPen(CorRGB(paleta::Azul));
        const std::string trocar = "trocar";
        const int lt = LarguraTextoUtf8(p, trocar);
        EscreverNoTopo(p, larguraNome + 10, 60, lt + 2, trocar, false);
        RetanguloTrocar = {larguraNome + 6, 56, larguraNome + lt + 12, 84};
    }
    std::string quando = "Começou " + FormatarDataHoraCurta(r.CriadoEm);
    if (r.FinalizadaEm > 0) quando += " · finalizada " + FormatarDataHoraCurta(r.FinalizadaEm);
    UsarFonte(p, 12, 0, cinza);
    EscreverNoTopo(p, 0, 86, w - 300, quando);
    const int largura = DesenharSeloCompra(p, w, 58, 12, r);
    if (r.Status == "finalizada" && !r.Forma.empty()) {
        UsarFonte(p, 12, 2, CorRGB(kVerdeAvisoLc));
        const int lf = LarguraTextoUtf8(p, "Finalizada") + 22;
        const int direita = w - largura - 8;
        DesenharPilula(p, {direita - lf, 58, direita, 81}, QStringLiteral("Finalizada"),
                       CorRGB(0xDCFCE7), CorRGB(kVerdeAvisoLc), clNone, 12);
    }
}

void TPaginaListaCompra::MoverCabecalho(QPoint ponto) {
    using ulistacomprapg::Dentro;
    bool mao = Dentro(RetanguloVoltar, ponto) || Dentro(RetanguloTrocar, ponto);
    if (Modo == 2)
        for (const TRetangulo& r : RetangulosDias)
            mao = mao || Dentro(r, ponto);
    Cabecalho->setCursor(mao ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TPaginaListaCompra::CliqueCabecalho(QPoint ponto) {
    using ulistacomprapg::Dentro;
    if (Modo == 2)
        for (int k = 0; k < 4; ++k)
            if (Dentro(RetangulosDias[k], ponto)) {
                EscolherDiasSugestao(DiasOpcoes[k]);
                return;
            }
    // Only the back link leaves: a stray click must not throw the adjusted quantities away.
    if (Dentro(RetanguloVoltar, ponto)) {
        VoltarParaLista();
        return;
    }
    if (Modo == 1 && Dentro(RetanguloTrocar, ponto)) AbrirFornecedores(true);
}

std::string TPaginaListaCompra::TextoRodape() const {
    const int n = static_cast<int>(Compra.Itens.size());
    std::string texto = n == 1 ? std::string("1 produto") : std::to_string(n) + " produtos";
    if (CompraAberta()) {
        const auto semValor = std::count_if(Compra.Itens.begin(), Compra.Itens.end(),
                                            [](const TItemCompra& i) { return i.Preco <= 0; });
        if (semValor > 0) texto += " · " + std::to_string(semValor) + " sem valor";
    }
    return texto;
}

void TPaginaListaCompra::PintarRodape(QPainter& p) {
    using namespace ulistacomprapg;
    p.save();
    p.setPen(CorRGB(paleta::LinhaAzul));
    p.drawLine(0, 0, Rodape->width() - 1, 0);
    p.restore();
    UsarFonte(p, 13, 0, CorRGB(paleta::TextoSuave));
    EscreverTextoAlinhado(p, {MargemListaCompra, 10, MargemListaCompra + 400, 28},
                          ParaQString(TextoRodape()), TAlinhamento::Esquerda, false);
    UsarFonte(p, 26, 2, Qt::black);
    EscreverTextoAlinhado(p, {MargemListaCompra, 28, MargemListaCompra + 400, 66},
                          ParaQString(FormatarReais(Compra.Resumo.Total)), TAlinhamento::Esquerda,
                          false);
}

// --- the printed list

void TPaginaListaCompra::BaixarListaImpressa() {
    using namespace ulistacomprapg;
    MostrarAviso("Baixando a lista…", false);
    std::string caminho;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        const std::string site = ObterConfiguracao().UrlSite;
        std::string corpo;
        // Into memory first: a failed or partial download never touches the file there.
        ok = !EmModoDemo() && !site.empty() &&
             BaixarArquivo(site + "/listas/lista-de-compra-ceasa.pdf", corpo);
        if (ok) {
            const std::string pasta = ObterPastaTemporaria();
            caminho = pasta + "Lista de compra Ceasa.pdf";
            ok = !pasta.empty() && GravarArquivoAtomico(caminho, corpo);
        }
    }
    if (!ok) {
        MostrarAviso(kFalhaDownload, true);
        return;
    }
    if (!AbrirEndereco || !AbrirEndereco(QUrl::fromLocalFile(ParaQString(caminho)))) {
        MostrarAviso("Lista baixada, mas este computador não tem leitor de PDF: " + caminho, true);
        return;
    }
    MostrarAviso("", false);
}

// --- the restock suggestion

void TPaginaListaCompra::CalcularSugestao() {
    MostrarAviso("Calculando a sugestão…", false);
    {
        TCursorEspera ampulheta;
        TSugestao lida;
        std::string erro;
        if (!CarregarSugestao(lida, erro)) {
            MostrarAviso("Não consegui calcular a sugestão: " + erro, true);
            return;
        }
        Sugestao = std::move(lida);
    }
    MostrarAviso("", false);
    ConfirmarEdicao(true);
    TimerBusca->stop();
    Painel->Fechar();
    ListaResultados->hide();
    AplicarDiasSugestao();
    Modo = 2;
    Vista->DefinirRolagem(0);
    Distribuir();
}

void TPaginaListaCompra::AplicarDiasSugestao() {
    for (TGrupoSug& grupo : Sugestao.Grupos)
        for (TItemSug& item : grupo.Itens)
            item.Quantidade = CalcularQtdSugerida(item, DiasSugestao);
}

void TPaginaListaCompra::EscolherDiasSugestao(int dias) {
    DiasSugestao = dias;
    AplicarDiasSugestao();
    Vista->DefinirRolagem(0);
    Cabecalho->update();
    Vista->update();
}

void TPaginaListaCompra::AjustarQtdSugerida(int tipo, int indice) {
    if (indice < 0) return;
    const std::size_t g = static_cast<std::size_t>(indice / kFatorGrupoSug);
    const std::size_t i = static_cast<std::size_t>(indice % kFatorGrupoSug);
    if (g >= Sugestao.Grupos.size() || i >= Sugestao.Grupos[g].Itens.size()) return;
    double& q = Sugestao.Grupos[g].Itens[i].Quantidade;
    q = tipo == kZonaSugMais ? q + 1 : std::max(0.0, q - 1);
    Vista->update();
}

void TPaginaListaCompra::PedirPeloWhatsApp(int grupo) {
    if (grupo < 0 || grupo >= static_cast<int>(Sugestao.Grupos.size())) return;
    const TGrupoSug& g = Sugestao.Grupos[grupo];
    bool algum = false;
    const std::string texto = MontarPedidoWhatsApp(
        g, DiasSugestao, DecodificarDataHora(ObterAgoraServidor()).Hora, algum);
    if (!algum) {
        MostrarAviso(ulistacomprapg::kSemQuantidade, true);
        return;
    }
    QGuiApplication::clipboard()->setText(ParaQString(texto));
    const std::string endereco = EnderecoWhatsApp(TelefoneWhatsApp(g.Contato), texto);
    if (AbrirEndereco)
        AbrirEndereco(QUrl::fromEncoded(QByteArray::fromStdString(endereco), QUrl::StrictMode));
    MostrarAviso("Pedido copiado. Se o WhatsApp não abrir, é só colar na conversa do fornecedor.",
                 false);
}

void TPaginaListaCompra::IniciarCompraDoGrupo(int grupo) {
    if (grupo < 0 || grupo >= static_cast<int>(Sugestao.Grupos.size())) return;
    const TGrupoSug copia = GrupoParaCompra(Sugestao.Grupos[grupo], DiasSugestao);
    if (copia.Itens.empty()) {
        MostrarAviso(ulistacomprapg::kSemQuantidade, true);
        return;
    }
    MostrarAviso("Abrindo a compra…", false);
    std::string id;
    {
        TCursorEspera ampulheta;
        std::string erro;
        if (!IniciarCompraSugestao(copia, id, erro)) {
            MostrarAviso(erro, true);
            return;
        }
    }
    AbrirCompra(id);
}

// --- demo hooks

void TPaginaListaCompra::ExecutarDemoSugestao() {
    if (!Carregado) CarregarCompras();
    CalcularSugestao();
    if (Modo == 2 && AjustesDemo().Sugestao == "iniciar") IniciarCompraDoGrupo(0);
}

void TPaginaListaCompra::ExecutarDemoLista() {
    if (!Carregado) CarregarCompras();
    const auto aberta = std::find_if(Compras.begin(), Compras.end(),
                                     [](const TCompraResumo& c) { return c.Status == "aberta"; });
    if (aberta == Compras.end()) return;
    AbrirCompra(aberta->Id);
    if (Modo != 1) return;
    if (AjustesDemo().ListaCompra) ExecutarCenaDemoLista(*AjustesDemo().ListaCompra);
}

// --- supplier choice

namespace ulistacomprapg {

constexpr const char* kFiadoSemFornecedor =
    "Compra fiado precisa de fornecedor: volte e toque em trocar.";
constexpr unsigned kVerdeEscuroLc = 0x007A55;

void FocarSePuder(QWidget* w) {
    if (w->isVisible() && w->isEnabled()) w->setFocus();
}

// A card of the side panel: right and bottom exclusive, a 1 px border.
void CartaoLc(QPainter& p, const TRetangulo& r, int raio, const QColor& fundo,
              const QColor& borda) {
    DesenharRetanguloArredondado(p, {r.Esquerda, r.Topo, r.Direita - 1, r.Baixo - 1}, raio, fundo,
                                 borda, 1);
}

}  // namespace ulistacomprapg

void TPaginaListaCompra::AbrirFornecedores(bool trocar) {
    using namespace ulistacomprapg;
    {
        TCursorEspera ampulheta;
        TFornecedoresC lidos;
        std::string erro;
        if (!ListarFornecedoresCompra(lidos, erro)) {
            MostrarAviso("Não consegui carregar os fornecedores: " + erro, true);
            return;
        }
        Fornecedores = std::move(lidos);
    }
    TarefaLateral = trocar ? 2 : 1;
    Silenciar = true;
    CampoBuscaFornecedor->clear();
    Silenciar = false;
    FiltrarFornecedores();
    Painel->Abrir(trocar ? QStringLiteral("Trocar fornecedor")
                         : QStringLiteral("De quem você vai comprar?"));
    MostrarPaginaLateral(PaginaFornecedores);
    FocarSePuder(CampoBuscaFornecedor);
}

void TPaginaListaCompra::FiltrarFornecedores() {
    const QString chave = ulistacomprapg::MinusculasAparadas(LerTextoCampo(CampoBuscaFornecedor));
    FornecedoresFiltrados.clear();
    ListaFornecedores->Items.BeginUpdate();
    ListaFornecedores->Items.Clear();
    for (std::size_t i = 0; i < Fornecedores.size(); ++i) {
        const TFornecedorC& f = Fornecedores[i];
        if (!chave.isEmpty() && !ParaQString(f.Nome).toLower().contains(chave)) continue;
        FornecedoresFiltrados.push_back(static_cast<int>(i));
        std::string linha = f.Contato;
        if (!f.CpfCnpj.empty()) linha += (linha.empty() ? "" : " · ") + f.CpfCnpj;
        TListItem* item = ListaFornecedores->Items.Add();
        item->Caption = ParaQString(f.Nome);
        item->Subtitulo = linha.empty() ? QStringLiteral(" ") : ParaQString(linha);
    }
    if (FornecedoresFiltrados.empty()) {
        TListItem* item = ListaFornecedores->Items.Add();
        item->Caption = QStringLiteral("Nenhum fornecedor com esse nome.");
        item->Subtitulo = QStringLiteral(" ");
    }
    ListaFornecedores->Items.EndUpdate();
    ListaFornecedores->update();
}

void TPaginaListaCompra::UsarFornecedor(const std::string& id, const std::string& nome) {
    using namespace ulistacomprapg;
    // Copies: the caller may pass a member of a list this changes.
    const std::string fornecedorId = id;
    const std::string fornecedorNome = nome;
    Painel->Fechar();
    std::string erro;
    if (TarefaLateral != 2) {
        std::string compraId;
        bool ok = false;
        {
            TCursorEspera ampulheta;
            ok = IniciarCompra(fornecedorId, fornecedorNome, compraId, erro);
        }
        if (!ok) {
            MostrarAviso(erro, true);
            return;
        }
        AbrirCompra(compraId);
        return;
    }
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = TrocarFornecedorCompra(Compra.Resumo.Id, fornecedorId, fornecedorNome, erro);
    }
    if (!ok) {
        MostrarAviso(erro, true);
        return;
    }
    Compra.Resumo.FornecedorId = fornecedorId;
    Compra.Resumo.FornecedorNome =
        Aparar(fornecedorNome).empty() ? std::string("Sem fornecedor") : fornecedorNome;
    Cabecalho->update();
}

void TPaginaListaCompra::MostrarNovoFornecedor() {
    Silenciar = true;
    CampoCnpj->clear();
    CampoNomeFornecedor->setText(ParaQString(Aparar(LerTextoCampo(CampoBuscaFornecedor))));
    CampoContato->clear();
    CampoEndereco->clear();
    Silenciar = false;
    AvisoFornecedor->clear();
    ErroFornecedor->clear();
    DicaCnpj->clear();
    MostrarPaginaLateral(PaginaNovoFornecedor);
    ulistacomprapg::FocarSePuder(CampoCnpj);
}

void TPaginaListaCompra::ConsultarCnpjFornecedor() {
    using namespace ulistacomprapg;
    if (Silenciar || ConsultandoCnpj) return;
    const std::string texto = LerTextoCampo(CampoCnpj);
    if (SoDigitos(texto).size() != 14) return;
    ConsultandoCnpj = true;
    DicaCnpj->setText(QStringLiteral("(buscando na Receita…)"));
    AvisoFornecedor->clear();
    // The hint shows before the lookup blocks.
    PaginaNovoFornecedor->repaint();
    TCnpjDados dados;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = ConsultarCnpj(texto, dados, erro);
    }
    if (ok) {
        // What the user already typed stays.
        if (Aparar(LerTextoCampo(CampoNomeFornecedor)).empty())
            CampoNomeFornecedor->setText(ParaQString(
                CapitalizarNome(Aparar(dados.fantasia).empty() ? dados.nome : dados.fantasia)));
        if (Aparar(LerTextoCampo(CampoEndereco)).empty()) {
            std::string endereco = CapitalizarNome(dados.logradouro);
            if (!dados.numero.empty()) endereco += ", " + dados.numero;
            if (!dados.bairro.empty()) endereco += ", " + CapitalizarNome(dados.bairro);
            if (!dados.cidade.empty())
                endereco += ", " + CapitalizarNome(dados.cidade) + "/" + dados.uf;
            CampoEndereco->setText(ParaQString(endereco));
        }
        if (!dados.ativa)
            AvisoFornecedor->setText(
                ParaQString("Atenção: na Receita esta empresa está \"" + dados.situacao + "\"."));
    } else {
        AvisoFornecedor->setText(
            QStringLiteral("Não achei esse CNPJ na Receita. Pode preencher à mão."));
    }
    DicaCnpj->clear();
    ConsultandoCnpj = false;
}

void TPaginaListaCompra::CadastrarFornecedor() {
    ErroFornecedor->clear();
    const std::string nome = LerTextoCampo(CampoNomeFornecedor);
    if (Aparar(nome).empty()) {
        ErroFornecedor->setText(QStringLiteral("O nome do fornecedor é obrigatório."));
        return;
    }
    TFornecedorC novo;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = CriarFornecedorCompra(nome, LerTextoCampo(CampoCnpj), LerTextoCampo(CampoContato),
                                   LerTextoCampo(CampoEndereco), novo, erro);
    }
    if (!ok) {
        ErroFornecedor->setText(ParaQString(erro));
        return;
    }
    Fornecedores.push_back(novo);
    UsarFornecedor(novo.Id, novo.Nome);
}

// --- giving up and finalising

void TPaginaListaCompra::DesistirDaCompra() {
    if (!CompraAberta()) return;
    if (!Perguntar ||
        !Perguntar(QStringLiteral("Desistir da compra"),
                   QStringLiteral("Desistir dessa compra? Ela fica no histórico como cancelada."),
                   QStringLiteral("Desistir"), QStringLiteral("Continuar comprando")))
        return;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = FecharCompra(Compra.Resumo.Id, "cancelada", "", "", erro);
    }
    if (!ok) {
        MostrarAviso(erro, true);
        return;
    }
    VoltarParaLista();
}

void TPaginaListaCompra::AbrirPagamento() {
    ConfirmarEdicao(true);
    if (!CompraAberta()) return;
    if (Compra.Itens.empty()) {
        MostrarAviso("Ponha pelo menos um produto antes de finalizar.", true);
        return;
    }
    FormaEscolhida.clear();
    ErroPagamento->clear();
    CampoVencimento->DefinirData(ObterHojeServidor() + 7);
    TarefaLateral = 5;
    Painel->Abrir(QStringLiteral("Como foi paga?"));
    MostrarPaginaLateral(PaginaPagamento);
}

void TPaginaListaCompra::DistribuirPagamento() {
    using namespace ulistacomprapg;
    CartoesPagamento->setGeometry(0, 0, std::max(460, PaginaPagamento->width()), 310);
    const bool fiado = FormaEscolhida == "fiado";
    RotuloVencimento->setGeometry(24, 314, 412, 18);
    CampoVencimento->PainelCampo()->setGeometry(24, 336, 200, 38);
    CampoVencimento->Posicionar();
    NotaPagamento->setGeometry(24, 382, 412, 40);
    for (QWidget* w : {static_cast<QWidget*>(RotuloVencimento),
                       static_cast<QWidget*>(CampoVencimento->PainelCampo()),
                       static_cast<QWidget*>(NotaPagamento)})
        w->setVisible(fiado);
    const QString semFornecedor = QString::fromUtf8(kFiadoSemFornecedor);
    if (fiado && Compra.Resumo.FornecedorId.empty())
        ErroPagamento->setText(semFornecedor);
    else if (ErroPagamento->text() == semFornecedor)
        ErroPagamento->clear();
    const int b = fiado ? 430 : 310;
    ErroPagamento->setGeometry(24, b + 6, 412, 40);
    BotaoVoltarPagamento->setGeometry(24, b + 52, 130, 44);
    BotaoConfirmarPagamento->setGeometry(166, b + 52, 270, 44);
    CartoesPagamento->update();
}

namespace ulistacomprapg {

// The five method cards of the payment page, in FormasCompra's order.
std::vector<TPaginaListaCompra::TZonaQuadro> ZonasDosCartoesPagamento() {
    std::vector<TPaginaListaCompra::TZonaQuadro> zonas;
    for (int k = 0; k < 4; ++k) {
        const int x = k % 2 == 0 ? 24 : 235;
        const int y = k < 2 ? 58 : 152;
        zonas.push_back({{x, y, x + 201, y + 84}, 0, k});
    }
    zonas.push_back({{24, 246, 436, 302}, 0, 4});
    return zonas;
}

}  // namespace ulistacomprapg

void TPaginaListaCompra::PintarPagamento(QPainter& p) {
    using namespace ulistacomprapg;
    p.fillRect(CartoesPagamento->rect(), CorRGB(paleta::FundoAzul));
    p.setRenderHint(QPainter::Antialiasing, true);
    UsarFonte(p, 14, 0, CorRGB(paleta::TextoSuave));
    EscreverTextoAlinhado(p, {24, 16, 160, 38}, QStringLiteral("Total da compra"),
                          TAlinhamento::Esquerda, false);
    UsarFonte(p, 16, 2, Qt::black);
    const int x = LarguraTextoUtf8(p, "Total da compra ") + 22;
    EscreverTextoAlinhado(p, {x, 16, 436, 38}, ParaQString(FormatarReais(Compra.Resumo.Total)),
                          TAlinhamento::Esquerda, true);
    ZonasPagamento = ZonasDosCartoesPagamento();
    for (const TZonaQuadro& z : ZonasPagamento) {
        const std::string forma = FormasCompra[z.Indice];
        const bool escolhida = forma == FormaEscolhida;
        const TRetangulo& r = z.Retangulo;
        CartaoLc(p, r, 16, escolhida ? CorRGB(paleta::VerdeDestaque) : QColor(Qt::white),
                 escolhida ? CorRGB(paleta::VerdeDestaque) : CorRGB(paleta::LinhaAzul));
        const QColor corIcone = escolhida ? QColor(Qt::white) : CorRGB(kVerdeEscuroLc);
        const QColor corTexto = escolhida ? QColor(Qt::white) : QColor(Qt::black);
        const std::string nome = NomeFormaPagamento(forma);
        UsarFonte(p, 14, 2, corTexto);
        if (z.Indice < 4) {
            DesenharIconeSvg(p, (r.Esquerda + r.Direita) / 2, r.Topo + 30, 1.8, clNone, corIcone,
                             IconeFormaPagamento(forma), 28);
            UsarFonte(p, 14, 2, corTexto);
            EscreverTextoAlinhado(p, {r.Esquerda, r.Topo + 50, r.Direita, r.Topo + 74},
                                  ParaQString(nome), TAlinhamento::Centro, false);
        } else {
            const int largura = 36 + LarguraTextoUtf8(p, nome);
            const int esquerda = (r.Esquerda + r.Direita - largura) / 2;
            DesenharIconeSvg(p, esquerda + 14, (r.Topo + r.Baixo) / 2, 1.8, clNone, corIcone,
                             IconeFormaPagamento(forma), 28);
            UsarFonte(p, 14, 2, corTexto);
            EscreverTextoAlinhado(p, {esquerda + 36, r.Topo, r.Direita, r.Baixo}, ParaQString(nome),
                                  TAlinhamento::Esquerda, false);
        }
    }
}

void TPaginaListaCompra::CliquePagamento(QPoint ponto) {
    ZonasPagamento = ulistacomprapg::ZonasDosCartoesPagamento();
    for (const TZonaQuadro& z : ZonasPagamento)
        if (ulistacomprapg::Dentro(z.Retangulo, ponto)) {
            FormaEscolhida = FormasCompra[z.Indice];
            DistribuirPagamento();
            return;
        }
}

void TPaginaListaCompra::FinalizarCompra() {
    using namespace ulistacomprapg;
    ErroPagamento->clear();
    auto falhar = [this](const char* texto) { ErroPagamento->setText(QString::fromUtf8(texto)); };
    if (FormaEscolhida.empty()) return falhar("Escolha como a compra foi paga.");
    std::string vencimento;
    if (FormaEscolhida == "fiado") {
        if (Compra.Resumo.FornecedorId.empty()) return falhar(kFiadoSemFornecedor);
        double data = 0;
        if (!CampoVencimento->LerData(data)) return falhar("Fiado: escolha a data de vencimento.");
        if (std::floor(data) < std::floor(ObterHojeServidor()))
            return falhar("O vencimento não pode ser antes de hoje.");
        vencimento = FormatarDataHora(data, "yyyy-mm-dd");
    }
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = FecharCompra(Compra.Resumo.Id, "finalizada", FormaEscolhida, vencimento, erro);
    }
    if (!ok) {
        ErroPagamento->setText(ParaQString(erro));
        return;
    }
    Painel->Fechar();
    VoltarParaLista();
    MostrarAviso("Compra finalizada.", false);
}

// --- product search

void TPaginaListaCompra::PesquisarProdutos() {
    TimerBusca->stop();
    // A search left over from a purchase no longer shown has nothing to show.
    if (!CompraAberta()) return;
    const std::string termo(Aparar(LerTextoCampo(CampoBusca)));
    if (termo.empty()) return;
    TProdsBusca lidos;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = BuscarProdutosCompra(termo, lidos, erro);
    }
    if (!ok) {
        MostrarAviso(erro, true);
        return;
    }
    Resultados = std::move(lidos);
    if (std::string(Aparar(LerTextoCampo(CampoBusca))) != termo) {
        TimerBusca->start();
        return;
    }
    ListaResultados->Items.BeginUpdate();
    ListaResultados->Items.Clear();
    for (const TProdBusca& r : Resultados) {
        std::string titulo = r.Nome;
        if (!r.Codigo.empty()) titulo += "  ·  " + r.Codigo;
        std::string linha =
            r.Ultima.Tem ? "Última compra " + FormatarUltimaCompra(r.Ultima, r.Unidade) + " em " +
                               FormatarDataCurta(r.Ultima.Quando) + " · " + r.Ultima.Fornecedor
                         : std::string("Nunca comprado por aqui");
        for (std::size_t k = 0; k < r.Embalagens.size(); ++k)
            linha += (k == 0 ? " · " : ", ") + r.Embalagens[k].Nome;
        TListItem* item = ListaResultados->Items.Add();
        item->Caption = ParaQString(titulo);
        item->Subtitulo = ParaQString(linha);
    }
    if (Resultados.empty()) {
        TListItem* item = ListaResultados->Items.Add();
        item->Caption = QStringLiteral("Nenhum produto com esse nome.");
        item->Subtitulo = QStringLiteral(" ");
    }
    ListaResultados->Items.EndUpdate();
    ListaResultados->show();
    Distribuir();
}

void TPaginaListaCompra::EscolherProduto(int linha) {
    if (linha < 0 || linha >= static_cast<int>(Resultados.size())) return;
    ProdutoEscolhido = Resultados[static_cast<std::size_t>(linha)];
    Silenciar = true;
    CampoBusca->clear();
    Silenciar = false;
    ListaResultados->hide();
    AbrirEmbalagens(ProdutoEscolhido);
}

// --- packaging choice

void TPaginaListaCompra::AbrirEmbalagens(const TProdBusca& produto) {
    ProdutoEscolhido = TProdBusca(produto);
    TarefaLateral = 4;
    TipoNovaEmbalagem = 0;
    Silenciar = true;
    CampoConteudoEmbalagem->clear();
    Silenciar = false;
    ErroEmbalagem->clear();
    PainelNovaEmbalagem->setVisible(ProdutoEscolhido.Embalagens.empty());
    const std::string unidade = NormalizarUnidadeCompra(ProdutoEscolhido.Unidade);
    RotuloConteudoEmbalagem->setText(ParaQString("Quanto vem nela (" + unidade + ")"));
    DefinirDica(CampoConteudoEmbalagem,
                unidade == "kg" ? QStringLiteral("Ex.: 18") : QStringLiteral("Ex.: 12"));
    BotaoUsarEmbalagem->DefinirLegenda(ParaQString("Usar \"" + TextoUsarEmbalagem() + "\""));
    Painel->Abrir(ParaQString(ProdutoEscolhido.Nome));
    MostrarPaginaLateral(PaginaEmbalagens);
}

void TPaginaListaCompra::DistribuirEmbalagens() {
    const int n = static_cast<int>(ProdutoEscolhido.Embalagens.size());
    CartoesEmbalagem->setGeometry(0, 0, std::max(460, PaginaEmbalagens->width()), n * 74 + 114);
    if (!PainelNovaEmbalagem->isHidden()) {
        BotaoNovaEmbalagem->hide();
        PainelNovaEmbalagem->setGeometry(24, n * 74 + 120, 412, 270);
    } else {
        BotaoNovaEmbalagem->setGeometry(24, n * 74 + 120, 412, 44);
        BotaoNovaEmbalagem->show();
    }
    CartoesEmbalagem->update();
}

namespace ulistacomprapg {

// The cards of the packaging page: one per packaging (use, and its remove area), then loose.
std::vector<TPaginaListaCompra::TZonaQuadro> ZonasDosCartoesEmbalagem(int embalagens) {
    std::vector<TPaginaListaCompra::TZonaQuadro> zonas;
    for (int k = 0; k < embalagens; ++k) {
        const int y = 40 + k * 74;
        zonas.push_back({{24, y, 436 - 44, y + 64}, 1, k});
        zonas.push_back({{436 - 44, y, 436, y + 64}, 2, k});
    }
    const int y = 40 + embalagens * 74;
    zonas.push_back({{24, y, 436, y + 64}, 1, -1});
    return zonas;
}

// The chips of the packaging kinds, wrapped to the width.
std::vector<TPaginaListaCompra::TZonaQuadro> ZonasDosChips(int largura) {
    const QFontMetrics m(FonteKit(13, 2));
    std::vector<TPaginaListaCompra::TZonaQuadro> zonas;
    int x = 0;
    int y = 0;
    for (int k = 0; k < 7; ++k) {
        const int w = m.horizontalAdvance(QString::fromUtf8(TiposEmbalagem[k])) + 26;
        if (x > 0 && x + w > largura) {
            x = 0;
            y += 38;
        }
        zonas.push_back({{x, y, x + w, y + 32}, 0, k});
        x += w + 6;
    }
    return zonas;
}

}  // namespace ulistacomprapg

void TPaginaListaCompra::PintarEmbalagens(QPainter& p) {
    using namespace ulistacomprapg;
    p.fillRect(CartoesEmbalagem->rect(), CorRGB(paleta::FundoAzul));
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor cinza = CorRGB(paleta::TextoSuave);
    UsarFonte(p, 14, 0, cinza);
    EscreverTextoAlinhado(p, {24, 12, 436, 32}, QStringLiteral("Como você vai comprar?"),
                          TAlinhamento::Esquerda, true);
    const TEmbalagens& embalagens = ProdutoEscolhido.Embalagens;
    const int n = static_cast<int>(embalagens.size());
    const std::string unidade = NormalizarUnidadeCompra(ProdutoEscolhido.Unidade);
    auto cartao = [&](int y, const std::string& titulo, const std::string& linha, bool tirar) {
        CartaoLc(p, {24, y, 436, y + 64}, 14, Qt::white, CorRGB(paleta::LinhaAzul));
        UsarFonte(p, 15, 2, Qt::black);
        EscreverTextoAlinhado(p, {40, y + 10, 436 - 52, y + 30}, ParaQString(titulo),
                              TAlinhamento::Esquerda, true);
        UsarFonte(p, 12, 0, cinza);
        EscreverTextoAlinhado(p, {40, y + 34, 436 - 52, y + 52}, ParaQString(linha),
                              TAlinhamento::Esquerda, true);
        if (!tirar) return;
        p.save();
        p.setPen(CorRGB(paleta::LinhaAzul));
        p.drawLine(436 - 44, y + 1, 436 - 44, y + 62);
        p.restore();
        DesenharIconeSvg(p, 436 - 22, y + 32, 2.2, clNone, cinza, "M6 6l12 12M18 6 6 18", 14);
    };
    auto ultima = [&](const std::string& nome) {
        const TUltimaCompra u = UltimaCompraDaEmbalagem(ProdutoEscolhido, nome);
        const bool mesma = nome.empty()
                               ? u.Embalagem.empty()
                               : ParaQString(u.Embalagem).toLower() == ParaQString(nome).toLower();
        if (!u.Tem || !mesma) return std::string();
        return " · última " + FormatarReais(u.Preco) + " em " + FormatarDataCurta(u.Quando);
    };
    for (int k = 0; k < n; ++k) {
        const TEmbalagem& e = embalagens[static_cast<std::size_t>(k)];
        cartao(40 + k * 74, e.Nome,
               "Vem " + FormatarQuantidadeListaCompra(e.Conteudo) + " " + unidade + ultima(e.Nome),
               true);
    }
    cartao(40 + n * 74, "Avulso (por " + unidade + ")", "Comprar por " + unidade + ultima(""),
           false);
    ZonasEmbalagem = ZonasDosCartoesEmbalagem(n);
}

void TPaginaListaCompra::CliqueEmbalagens(QPoint ponto) {
    using namespace ulistacomprapg;
    ZonasEmbalagem = ZonasDosCartoesEmbalagem(static_cast<int>(ProdutoEscolhido.Embalagens.size()));
    const auto zona =
        std::find_if(ZonasEmbalagem.begin(), ZonasEmbalagem.end(),
                     [&](const TZonaQuadro& z) { return Dentro(z.Retangulo, ponto); });
    if (zona == ZonasEmbalagem.end()) return;
    const int indice = zona->Indice;
    TEmbalagens& embalagens = ProdutoEscolhido.Embalagens;
    if (zona->Tipo == 1) {
        const TEmbalagem escolhida =
            indice < 0 ? TEmbalagem{"", "", 1} : embalagens[static_cast<std::size_t>(indice)];
        AdicionarProduto(escolhida);
        return;
    }
    const TEmbalagem tirada = embalagens[static_cast<std::size_t>(indice)];
    if (!Perguntar ||
        !Perguntar(QStringLiteral("Tirar embalagem"),
                   ParaQString("Tirar \"" + tirada.Nome +
                               "\" das opções desse produto? As compras antigas continuam "
                               "iguais."),
                   QStringLiteral("Tirar"), QStringLiteral("Voltar")))
        return;
    embalagens.erase(embalagens.begin() + indice);
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = DesativarEmbalagem(tirada.Id, erro);
    }
    if (!ok) {
        // Refused: the packaging is still on the server, so it stays an option here too.
        embalagens.insert(embalagens.begin() + indice, tirada);
        ErroEmbalagem->setText(ParaQString(erro));
        PainelNovaEmbalagem->show();
    }
    DistribuirEmbalagens();
}

void TPaginaListaCompra::PintarChipsEmbalagem(QPainter& p) {
    using namespace ulistacomprapg;
    p.setRenderHint(QPainter::Antialiasing, true);
    ZonasChips = ZonasDosChips(ChipsEmbalagem->width());
    for (const TZonaQuadro& z : ZonasChips) {
        const bool escolhido = z.Indice == TipoNovaEmbalagem;
        DesenharPilula(p, z.Retangulo, QString::fromUtf8(TiposEmbalagem[z.Indice]),
                       escolhido ? CorRGB(paleta::AzulSelecao) : QColor(Qt::white),
                       escolhido ? CorRGB(paleta::Azul) : CorRGB(paleta::Texto), Qt::white, 13,
                       escolhido ? CorRGB(paleta::Azul) : CorRGB(paleta::LinhaAzul));
    }
}

void TPaginaListaCompra::CliqueChipsEmbalagem(QPoint ponto) {
    ZonasChips = ulistacomprapg::ZonasDosChips(ChipsEmbalagem->width());
    for (const TZonaQuadro& z : ZonasChips)
        if (ulistacomprapg::Dentro(z.Retangulo, ponto)) {
            TipoNovaEmbalagem = z.Indice;
            ChipsEmbalagem->update();
            BotaoUsarEmbalagem->DefinirLegenda(
                ParaQString("Usar \"" + TextoUsarEmbalagem() + "\""));
            return;
        }
}

void TPaginaListaCompra::MostrarNovaEmbalagem() {
    PainelNovaEmbalagem->show();
    DistribuirEmbalagens();
    ulistacomprapg::FocarSePuder(CampoConteudoEmbalagem);
}

std::string TPaginaListaCompra::TextoUsarEmbalagem() const {
    const int tipo = std::clamp(TipoNovaEmbalagem, 0, 6);
    const double c = LerNumeroDigitado(LerTextoCampo(CampoConteudoEmbalagem));
    std::string texto = TiposEmbalagem[tipo];
    if (c > 0)
        texto += " " + FormatarQuantidadeListaCompra(c) + " " +
                 NormalizarUnidadeCompra(ProdutoEscolhido.Unidade);
    return texto;
}

void TPaginaListaCompra::SalvarNovaEmbalagem() {
    const double c = LerNumeroDigitado(LerTextoCampo(CampoConteudoEmbalagem));
    if (!(c > 0)) {
        ErroEmbalagem->setText(QStringLiteral("Diga quanto vem na embalagem."));
        return;
    }
    TEmbalagem nova;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = CriarEmbalagem(ProdutoEscolhido.Id, TextoUsarEmbalagem(), c, nova, erro);
    }
    if (!ok) {
        ErroEmbalagem->setText(ParaQString(erro));
        return;
    }
    AdicionarProduto(nova);
}

// --- lines

void TPaginaListaCompra::AdicionarProduto(const TEmbalagem& embalagem) {
    const TEmbalagem e = embalagem;
    Painel->Fechar();
    if (!CompraAberta()) return;
    TItensCompra& itens = Compra.Itens;
    for (std::size_t i = 0; i < itens.size(); ++i)
        if (itens[i].ProdutoId == ProdutoEscolhido.Id && itens[i].EmbalagemNome == e.Nome) {
            AtualizarItem(static_cast<int>(i), SemMudancaCompra, SemMudancaCompra,
                          itens[i].Quantidade + 1);
            return;
        }
    std::string itemId;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = AdicionarItemCompra(Compra.Resumo.Id, ProdutoEscolhido, e, 1, 0, itemId, erro);
    }
    if (!ok) {
        MostrarAviso(erro, true);
        return;
    }
    TItemCompra item;
    item.Id = itemId;
    item.ProdutoId = ProdutoEscolhido.Id;
    item.Nome = ProdutoEscolhido.Nome;
    item.Unidade = ProdutoEscolhido.Unidade;
    item.EmbalagemId = e.Id;
    item.EmbalagemNome = e.Nome;
    item.Conteudo = !e.Id.empty() && e.Conteudo > 0 ? e.Conteudo : 1;
    item.Quantidade = 1;
    item.Preco = 0;
    item.Ultima = UltimaCompraDaEmbalagem(ProdutoEscolhido, e.Nome);
    itens.push_back(std::move(item));
    RecalcularTotal();
    Vista->repaint();
    EditarNoLugar(kZonaPreco, static_cast<int>(itens.size()) - 1);
}

void TPaginaListaCompra::EditarNoLugar(int tipo, int indice) {
    if (indice < 0 || indice >= static_cast<int>(Compra.Itens.size())) return;
    if (EdicaoAberta()) ConfirmarEdicao(true);
    TRetangulo r;
    if (!Vista->AcharZona(tipo, indice, r)) return;
    if (r.Topo < Vista->Rolagem() || r.Baixo > Vista->Rolagem() + Vista->height()) {
        Vista->DefinirRolagem(r.Topo - 80);
        Vista->repaint();
        if (!Vista->AcharZona(tipo, indice, r)) return;
    }
    if (indice >= static_cast<int>(Compra.Itens.size())) return;
    const TItemCompra& item = Compra.Itens[static_cast<std::size_t>(indice)];
    EdicaoTipo = tipo;
    EdicaoIndice = indice;
    QWidget* anel = CampoEdicao->parentWidget();
    const int largura = r.Direita - r.Esquerda;
    anel->setGeometry(r.Esquerda, r.Topo - Vista->Rolagem(), largura, 34);
    CampoEdicao->setGeometry(10, (34 - 22) / 2, std::max(0, largura - 20), 22);
    std::string texto;
    if (tipo == kZonaQuantidade)
        texto = FormatarQuantidadeListaCompra(item.Quantidade);
    else if (tipo == kZonaPreco)
        texto = item.Preco > 0 ? FormatarNumero(item.Preco, "0.00##", FormatoVirgula) : "";
    else
        texto = FormatarQuantidadeListaCompra(item.Conteudo);
    CampoEdicao->setText(ParaQString(texto));
    anel->show();
    anel->raise();
    if (CampoEdicao->isVisible() && CampoEdicao->isEnabled()) {
        CampoEdicao->setFocus();
        CampoEdicao->selectAll();
    }
}

void TPaginaListaCompra::AplicarEdicao(int tipo, int indice, const std::string& texto) {
    const double v = LerNumeroDigitado(texto);
    if (tipo == kZonaQuantidade)
        AtualizarItem(indice, SemMudancaCompra, SemMudancaCompra, v);
    else if (tipo == kZonaPreco)
        AtualizarItem(indice, SemMudancaCompra, v, SemMudancaCompra);
    else if (tipo == kZonaConteudo && v > 0)
        AtualizarItem(indice, v, SemMudancaCompra, SemMudancaCompra);
}

void TPaginaListaCompra::AtualizarItem(int indice, double conteudo, double preco,
                                       double quantidade) {
    if (!CompraAberta() || indice < 0 || indice >= static_cast<int>(Compra.Itens.size())) return;
    TItemCompra& item = Compra.Itens[static_cast<std::size_t>(indice)];
    double novaQtd = SemMudancaCompra;
    double novoPreco = SemMudancaCompra;
    double novoConteudo = SemMudancaCompra;
    if (quantidade != SemMudancaCompra && std::isfinite(quantidade)) {
        const double q = std::max(0.0, Arredondar(quantidade * 1000) / 1000);
        if (std::fabs(q - item.Quantidade) >= 0.0005) novaQtd = q;
    }
    if (preco != SemMudancaCompra && std::isfinite(preco)) {
        const double v = std::max(0.0, preco);
        if (std::fabs(v - item.Preco) >= 0.00005) novoPreco = v;
    }
    if (conteudo != SemMudancaCompra && std::isfinite(conteudo) && conteudo > 0 &&
        std::fabs(conteudo - item.Conteudo) >= 0.0005)
        novoConteudo = conteudo;
    if (novaQtd == SemMudancaCompra && novoPreco == SemMudancaCompra &&
        novoConteudo == SemMudancaCompra)
        return;
    const TItemCompra antes = item;
    if (novaQtd != SemMudancaCompra) item.Quantidade = novaQtd;
    if (novoPreco != SemMudancaCompra) item.Preco = novoPreco;
    if (novoConteudo != SemMudancaCompra) item.Conteudo = novoConteudo;
    RecalcularTotal();
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = AtualizarItemCompra(antes.Id, novaQtd, novoPreco, novoConteudo, erro);
    }
    if (ok) return;
    // The server keeps the old values: so does the screen, and a finalisation made from it.
    Compra.Itens[static_cast<std::size_t>(indice)] = antes;
    RecalcularTotal();
    MostrarAviso(erro, true);
}

void TPaginaListaCompra::TirarItem(int indice) {
    if (!CompraAberta() || indice < 0 || indice >= static_cast<int>(Compra.Itens.size())) return;
    const auto posicao = Compra.Itens.begin() + indice;
    const TItemCompra tirado = *posicao;
    Compra.Itens.erase(posicao);
    RecalcularTotal();
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = TirarItemCompra(tirado.Id, erro);
    }
    if (ok) return;
    Compra.Itens.insert(Compra.Itens.begin() + indice, tirado);
    RecalcularTotal();
    MostrarAviso(erro, true);
}

void TPaginaListaCompra::RecalcularTotal() {
    double soma = 0;
    for (const TItemCompra& i : Compra.Itens)
        soma += i.Quantidade * i.Preco;
    Compra.Resumo.Total = Arredondar(soma * 100) / 100;
    Compra.Resumo.QtdItens = static_cast<int>(Compra.Itens.size());
    Rodape->update();
    Vista->update();
}

// --- price timeline

void TPaginaListaCompra::AbrirLinhaDoTempo(int indice) {
    if (indice < 0 || indice >= static_cast<int>(Compra.Itens.size())) return;
    const TItemCompra item = Compra.Itens[static_cast<std::size_t>(indice)];
    if (item.ProdutoId.empty()) return;
    {
        TCursorEspera ampulheta;
        TPontosHist lidos;
        std::string erro;
        if (!HistoricoProdutoCompra(item.ProdutoId, lidos, erro)) {
            MostrarAviso(erro, true);
            return;
        }
        PontosHist = std::move(lidos);
    }
    TarefaLateral = 6;
    Painel->Abrir(ParaQString("Compras de " + item.Nome));
    MostrarPaginaLateral(PaginaLinhaDoTempo);
    QuadroLinhaDoTempo->update();
}

void TPaginaListaCompra::PintarLinhaDoTempo(QPainter& p) {
    using namespace ulistacomprapg;
    const int h = QuadroLinhaDoTempo->height();
    p.fillRect(QuadroLinhaDoTempo->rect(), CorRGB(paleta::FundoAzul));
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor cinza = CorRGB(paleta::TextoSuave);
    if (PontosHist.empty()) {
        UsarFonte(p, 14, 0, cinza);
        EscreverParagrafo(p, {24, 20, 436, 120},
                          QStringLiteral("Esse produto ainda não foi comprado por aqui. A primeira "
                                         "compra finalizada começa a linha do tempo."),
                          TAlinhamento::Esquerda);
        return;
    }
    const std::string u = NormalizarUnidadeCompra(PontosHist.front().Unidade);
    const std::size_t n = PontosHist.size();
    std::vector<double> unitarios(n);
    double menor = 0, maior = 0, soma = 0;
    int precificados = 0;
    for (std::size_t i = 0; i < n; ++i) {
        unitarios[i] = CalcularPrecoPorConteudo(PontosHist[i].Preco, PontosHist[i].Conteudo);
        const double v = unitarios[i];
        if (!(v > 0)) continue;
        menor = precificados == 0 ? v : std::min(menor, v);
        maior = precificados == 0 ? v : std::max(maior, v);
        soma += v;
        ++precificados;
    }
    const double media = precificados > 0 ? soma / precificados : 0;
    const double valores[3] = {menor, media, maior};
    for (int k = 0; k < 3; ++k) {
        const int x = 24 + k * 140;
        CartaoLc(p, {x, 16, x + 132, 76}, 14, Qt::white, CorRGB(paleta::LinhaAzul));
        UsarFonte(p, 12, 0, cinza);
        EscreverTextoAlinhado(p, {x + 12, 24, x + 128, 40},
                              ParaQString(std::string(RotulosFaixaPreco[k]) + " /" + u),
                              TAlinhamento::Esquerda, true);
        UsarFonte(p, 15, 2, Qt::black);
        EscreverTextoAlinhado(p, {x + 12, 42, x + 128, 66}, ParaQString(FormatarReais(valores[k])),
                              TAlinhamento::Esquerda, true);
    }
    int topo = 90;
    if (precificados > 1) {
        const double faixa = std::max(maior - menor, 0.0001);
        QPolygon linha;
        int k = 0;
        for (std::size_t i = n; i-- > 0;) {
            if (!(unitarios[i] > 0)) continue;
            const int x =
                30 + static_cast<int>(ArredondarInteiro(400.0 / std::max(precificados - 1, 1) * k));
            const int y =
                96 + static_cast<int>(ArredondarInteiro((1 - (unitarios[i] - menor) / faixa) * 58));
            linha << QPoint(x, y);
            ++k;
        }
        p.save();
        p.setPen(QPen(CorRGB(paleta::VerdeDestaque), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(linha);
        p.setPen(Qt::NoPen);
        p.setBrush(CorRGB(kVerdeEscuroLc));
        p.drawEllipse(QPointF(linha.back()), 4, 4);
        p.restore();
        topo = 174;
    }
    const int linhas = std::min(static_cast<int>(n), std::max(0, (h - 10 - topo) / 58));
    if (linhas <= 0) return;
    CartaoLc(p, {24, topo, 436, topo + linhas * 58}, 14, Qt::white, CorRGB(paleta::LinhaAzul));
    for (int i = 0; i < linhas; ++i) {
        const TPontoHist& ponto = PontosHist[static_cast<std::size_t>(i)];
        const int y = topo + i * 58;
        if (i > 0) {
            p.save();
            p.setPen(CorRGB(paleta::LinhaAzul));
            p.drawLine(25, y, 434, y);
            p.restore();
        }
        UsarFonte(p, 14, 2, Qt::black);
        EscreverTextoAlinhado(p, {40, y + 8, 250, y + 28}, ParaQString(ponto.Fornecedor),
                              TAlinhamento::Esquerda, true);
        UsarFonte(p, 12, 0, cinza);
        EscreverTextoAlinhado(p, {40, y + 30, 250, y + 48},
                              ParaQString(FormatarDataCurta(ponto.Quando) + " · " +
                                          FormatarQuantidadeListaCompra(ponto.Quantidade) + " × " +
                                          (ponto.Embalagem.empty() ? u : ponto.Embalagem)),
                              TAlinhamento::Esquerda, true);
        std::string preco = FormatarReais(ponto.Preco);
        if (!ponto.Embalagem.empty())
            preco += " · " + FormatarReais(unitarios[static_cast<std::size_t>(i)]) + "/" + u;
        UsarFonte(p, 14, 2, Qt::black);
        EscreverTextoAlinhado(p, {200, y + 8, 420, y + 28}, ParaQString(preco),
                              TAlinhamento::Direita, false);
        const std::size_t proximo = static_cast<std::size_t>(i) + 1;
        const double agora = unitarios[static_cast<std::size_t>(i)];
        if (proximo >= n || !(agora > 0) || !(unitarios[proximo] > 0) || !(ponto.Preco > 0))
            continue;
        const double mudanca = (agora - unitarios[proximo]) / unitarios[proximo] * 100;
        std::string texto;
        QColor cor = cinza;
        if (std::fabs(mudanca) < 0.5) {
            texto = "= última";
        } else {
            texto = (mudanca > 0 ? "▲ " : "▼ ") +
                    FormatarNumero(std::fabs(mudanca), "0.#", FormatoVirgula) + "%";
            cor = CorRGB(mudanca > 0 ? paleta::Vermelho : kVerdeEscuroLc);
        }
        UsarFonte(p, 12, 2, cor);
        EscreverTextoAlinhado(p, {250, y + 30, 420, y + 48}, ParaQString(texto),
                              TAlinhamento::Direita, false);
    }
}

// --- keys of the product search and of the in-place edit

bool TPaginaListaCompra::eventFilter(QObject* objeto, QEvent* evento) {
    const bool tecla = evento->type() == QEvent::KeyPress;
    const int codigo = tecla ? static_cast<QKeyEvent*>(evento)->key() : 0;
    const bool enter = codigo == Qt::Key_Return || codigo == Qt::Key_Enter;
    if (objeto == CampoBusca && tecla) {
        if (enter && !ListaResultados->isHidden() && !Resultados.empty()) {
            ListaResultados->SetItemIndex(0);
            EscolherProduto(0);
            return true;
        }
        if (codigo == Qt::Key_Escape) {
            CampoBusca->clear();
            ListaResultados->hide();
            return true;
        }
    }
    if (objeto == CampoEdicao) {
        if (tecla && enter) {
            ConfirmarEdicao(true);
            if (Vista->focusPolicy() != Qt::NoFocus) Vista->setFocus();
            return true;
        }
        if (tecla && codigo == Qt::Key_Escape) {
            ConfirmarEdicao(false);
            return true;
        }
        if (evento->type() == QEvent::FocusOut) ConfirmarEdicao(true);
    }
    return TPagina::eventFilter(objeto, evento);
}

// --- the demo scenes of an open purchase

void TPaginaListaCompra::ExecutarCenaDemoLista(const std::string& cena) {
    auto embalagens = [this] {
        TProdsBusca achados;
        std::string erro;
        if (BuscarProdutosCompra("manga", achados, erro) && !achados.empty())
            AbrirEmbalagens(achados.front());
        return Painel->EstaAberto() && TarefaLateral == 4;
    };
    if (cena == "forn") {
        AbrirFornecedores(true);
    } else if (cena == "cad") {
        AbrirFornecedores(false);
        if (Painel->EstaAberto()) MostrarNovoFornecedor();
    } else if (cena == "emb") {
        embalagens();
    } else if (cena == "nova") {
        if (embalagens()) {
            MostrarNovaEmbalagem();
            CampoConteudoEmbalagem->setText(QStringLiteral("18"));
        }
    } else if (cena == "pag") {
        AbrirPagamento();
    } else if (cena == "fiado") {
        AbrirPagamento();
        if (Painel->EstaAberto() && TarefaLateral == 5) {
            FormaEscolhida = "fiado";
            DistribuirPagamento();
        }
    } else if (cena == "hist") {
        AbrirLinhaDoTempo(0);
    } else if (cena == "busca") {
        CampoBusca->setText(QStringLiteral("manga"));
    }
}

}  // namespace ov
