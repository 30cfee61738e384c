#include "purchasing/ulistacomprapg.h"

#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/uatualiza.h"
#include "core/uconfig.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "widgets/ucalendario.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/uiconesvg.h"
#include "widgets/ulistamod.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"
#include "widgets/upintores.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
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
    constexpr unsigned kCinzaDura = 0x555555;
    constexpr unsigned kVermelhoDura = 0xE7000B;
    cor = kCinzaDura;
    if (!item.TemEstoque) return "—";
    if (item.Estoque <= 0) {
        cor = kVermelhoDura;
        return "zerado";
    }
    if (item.PorDia <= 0) return "—";
    const double d = item.Estoque / item.PorDia;
    if (d < 1) {
        cor = kVermelhoDura;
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

constexpr unsigned kAzulLc = 0x2E9CDB;
constexpr unsigned kCinzaLc = 0x555555;
constexpr unsigned kVermelhoLc = 0xE7000B;
constexpr unsigned kVerdeAvisoLc = 0x15803D;
constexpr unsigned kFundoLateralLc = 0xDCEAF6;
constexpr const char* kFalhaDownload =
    "Não consegui baixar a lista. Confira a internet e tente de novo.";
constexpr const char* kSemQuantidade = "Nenhum produto com quantidade nesse fornecedor.";

// The wait cursor for as long as one server call runs.
class TAmpulhetaLc {
public:
    TAmpulhetaLc() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TAmpulhetaLc() { QApplication::restoreOverrideCursor(); }
    TAmpulhetaLc(const TAmpulhetaLc&) = delete;
    TAmpulhetaLc& operator=(const TAmpulhetaLc&) = delete;
};

void PintarRotuloLc(QLabel* r, unsigned cor) {
    QPalette pal = r->palette();
    pal.setColor(QPalette::WindowText, CorRGB(cor));
    r->setPalette(pal);
}

// A label of the page: transparent, the kit's face, pixel size tamanho, as high as the text.
QLabel* CriarRotuloListaCompra(QWidget* pai, int esquerda, unsigned cor, bool negrito, int tamanho,
                               int largura, int topo, const QString& texto = {}) {
    auto* r = new QLabel(texto, pai);
    r->setFont(FonteKit(tamanho, negrito ? 2 : 0));
    r->setAttribute(Qt::WA_TranslucentBackground, true);
    PintarRotuloLc(r, cor);
    r->setGeometry(esquerda, topo, largura, tamanho + 8);
    return r;
}

TPainel* CriarPaginaLateral(QWidget* corpo) {
    auto* p = new TPainel(corpo);
    p->DefinirCor(CorRGB(kFundoLateralLc));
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
    const QColor azul = CorRGB(kAzulLc);
    Barra = new TPainel(this);
    Barra->DefinirCor(Qt::white);
    RotuloTitulo = CriarRotuloListaCompra(Barra, 32, 0x000000, true, 26, 400, 22,
                                          QStringLiteral("Lista de compra"));
    RotuloSubtitulo = CriarRotuloListaCompra(
        Barra, 32, kCinzaLc, false, 14, 500, 60,
        QStringLiteral("Comprado este mês: ") + ParaQString(FormatarReais(0)));
    BotaoIniciar = CriarBotao(Barra, 0, 28, 190, 44, QStringLiteral("+  Iniciar compra"), azul,
                              Qt::white, [this](TPainel*) { AbrirFornecedores(false); });
    BotaoBaixar = CriarBotao(Barra, 0, 28, 230, 44, QStringLiteral("Baixar lista para compra"),
                             azul, Qt::white, [this](TPainel*) { BaixarListaImpressa(); });
    BotaoSugestao = CriarBotao(Barra, 0, 28, 220, 44, QStringLiteral("Sugestão de compra"), azul,
                               Qt::white, [this](TPainel*) { CalcularSugestao(); });
    CampoFiltro = CriarCampo(Barra, MargemListaCompra, 92, 400, false);
    DefinirCorEdit(CampoFiltro, CorRGB(0xE6F1FA));
    AjustarFonteCampo(CampoFiltro, 14);
    CampoFiltro->parentWidget()->hide();
    QObject::connect(CampoFiltro, &QLineEdit::textChanged, this, [this] {
        FiltrarCompras();
        Vista->DefinirRolagem(0);
        Vista->update();
    });
    CampoBusca = CriarCampo(Barra, MargemListaCompra, 120, 600, false);
    DefinirCorEdit(CampoBusca, CorRGB(0xE6F1FA));
    AjustarFonteCampo(CampoBusca, 15);
    CampoBusca->parentWidget()->hide();
    Cabecalho = new TQuadroListaCompra(Barra);
    Cabecalho->AoPintar = [this](QPainter& p) { PintarCabecalho(p); };
    Cabecalho->AoClicar = [this](QPoint p) { CliqueCabecalho(p); };
    Cabecalho->AoMover = [this](QPoint p) { MoverCabecalho(p); };
    Cabecalho->hide();
    RotuloAviso = CriarRotuloListaCompra(Barra, MargemListaCompra, kVermelhoLc, true, 13, 800, 0);

    Vista = new TVistaCompra(this);
    Vista->Pagina = this;

    BarraInferior = new TPainel(this);
    BarraInferior->DefinirCor(Qt::white);
    BarraInferior->hide();
    Rodape = new TQuadroListaCompra(BarraInferior);
    Rodape->AoPintar = [this](QPainter& p) { PintarRodape(p); };
    BotaoDesistir = CriarBotao(BarraInferior, 0, 17, 130, 44, QStringLiteral("Desistir"), azul,
                               Qt::white, [this](TPainel*) { DesistirDaCompra(); });
    BotaoFinalizar = CriarBotao(BarraInferior, 0, 17, 200, 44, QStringLiteral("Finalizar compra"),
                                azul, Qt::white, [this](TPainel*) { AbrirPagamento(); });

    CampoEdicao = CriarCampo(Vista, 0, 0, 100, false);
    DefinirCorEdit(CampoEdicao, Qt::white);
    CampoEdicao->setFont(FonteKit(14, 2));
    CampoEdicao->setAlignment(Qt::AlignCenter);
    CampoEdicao->parentWidget()->hide();

    ListaResultados = new TListView(this);
    ListaResultados->AlturaCabecalho = 0;
    ListaResultados->AlturaLinha = 58;
    ListaResultados->setFont(FonteKit(14));
    ListaResultados->PermiteMarcar = false;
    ListaResultados->Columns.Add()->SetWidth(600);
    ListaResultados->OnClick = [this](TCustomListView* l) { EscolherProduto(l->ItemIndex()); };
    ListaResultados->hide();

    TimerBusca = new QTimer(this);
    TimerBusca->setInterval(250);
    TimerBusca->setSingleShot(true);
    QObject::connect(TimerBusca, &QTimer::timeout, this, [this] { PesquisarProdutos(); });
}

void TPaginaListaCompra::MontarPainelLateral() {
    using namespace ulistacomprapg;
    const QColor azul = CorRGB(kAzulLc);
    Painel = new TPainelLateral(this, 460);
    Painel->AoMudar = [this](TPainelLateral*) { Distribuir(); };
    QWidget* corpo = Painel->Corpo;

    PaginaFornecedores = CriarPaginaLateral(corpo);
    CampoBuscaFornecedor = CriarCampo(PaginaFornecedores, 24, 20, 412, false);
    BotaoCadastrarFornecedor =
        CriarBotao(PaginaFornecedores, 24, 70, 412, 44,
                   QStringLiteral("+  Cadastrar fornecedor novo"), azul, Qt::white, nullptr);
    ListaFornecedores = new TListView(PaginaFornecedores);
    ListaFornecedores->setGeometry(24, 126, 412, 300);
    ListaFornecedores->AlturaCabecalho = 0;
    ListaFornecedores->AlturaLinha = 56;
    ListaFornecedores->PermiteMarcar = false;
    ListaFornecedores->Columns.Add()->SetWidth(400);
    BotaoSemFornecedor =
        CriarBotao(PaginaFornecedores, 24, 440, 412, 40, QStringLiteral("Comprar sem fornecedor"),
                   CorRGB(kFundoLateralLc), CorRGB(kCinzaLc), nullptr);

    PaginaNovoFornecedor = CriarPaginaLateral(corpo);
    CriarRotulo(PaginaNovoFornecedor, 24, 16, 300, QStringLiteral("CNPJ ou CPF"));
    DicaCnpj = CriarRotuloListaCompra(PaginaNovoFornecedor, 140, kCinzaLc, false, 12, 280, 17);
    CampoCnpj = CriarCampo(PaginaNovoFornecedor, 24, 38, 412, false);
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
        CriarRotuloListaCompra(PaginaNovoFornecedor, 24, kVermelhoLc, true, 13, 412, 346);
    ErroFornecedor->setWordWrap(true);
    ErroFornecedor->resize(412, 36);
    BotaoVoltarFornecedor = CriarBotao(PaginaNovoFornecedor, 24, 392, 130, 44,
                                       QStringLiteral("Voltar"), azul, Qt::white, nullptr);
    BotaoCadastrarEUsar = CriarBotao(PaginaNovoFornecedor, 166, 392, 270, 44,
                                     QStringLiteral("Cadastrar e usar"), azul, Qt::white, nullptr);

    PaginaEmbalagens = CriarPaginaLateral(corpo);
    CartoesEmbalagem = new TQuadroListaCompra(PaginaEmbalagens);
    BotaoNovaEmbalagem = CriarBotao(PaginaEmbalagens, 24, 0, 412, 44,
                                    QStringLiteral("+  Nova embalagem (caixa, meia caixa, saco…)"),
                                    azul, Qt::white, nullptr);
    PainelNovaEmbalagem = new TPainel(PaginaEmbalagens);
    PainelNovaEmbalagem->DefinirCor(Qt::white);
    PainelNovaEmbalagem->hide();
    TituloNovaEmbalagem = CriarRotuloListaCompra(PainelNovaEmbalagem, 16, 0x000000, true, 14, 380,
                                                 12, QStringLiteral("Nova embalagem"));
    ChipsEmbalagem = new TQuadroListaCompra(PainelNovaEmbalagem);
    ChipsEmbalagem->setGeometry(16, 40, 380, 76);
    RotuloConteudoEmbalagem =
        CriarRotulo(PainelNovaEmbalagem, 16, 122, 380, QStringLiteral("Quanto vem nela (kg)"));
    CampoConteudoEmbalagem = CriarCampo(PainelNovaEmbalagem, 16, 144, 380, true);
    ErroEmbalagem =
        CriarRotuloListaCompra(PainelNovaEmbalagem, 16, kVermelhoLc, true, 13, 380, 188);
    BotaoUsarEmbalagem = CriarBotao(PainelNovaEmbalagem, 16, 210, 380, 44,
                                    QStringLiteral("Usar \"Caixa\""), azul, Qt::white, nullptr);

    PaginaPagamento = CriarPaginaLateral(corpo);
    CartoesPagamento = new TQuadroListaCompra(PaginaPagamento);
    CartoesPagamento->setGeometry(0, 0, 460, 300);
    RotuloVencimento = CriarRotulo(PaginaPagamento, 24, 300, 412, QStringLiteral("Vence em"));
    CampoVencimento = new TCampoData(this, PaginaPagamento, 24, 322);
    NotaPagamento = CriarRotuloListaCompra(
        PaginaPagamento, 24, kCinzaLc, false, 13, 412, 370,
        QStringLiteral("Vira uma conta a pagar desse fornecedor. Quando pagar, marque como paga "
                       "em Contas a pagar."));
    NotaPagamento->setWordWrap(true);
    NotaPagamento->resize(412, 40);
    ErroPagamento = CriarRotuloListaCompra(PaginaPagamento, 24, kVermelhoLc, true, 13, 412, 414);
    ErroPagamento->setWordWrap(true);
    BotaoVoltarPagamento = CriarBotao(PaginaPagamento, 24, 470, 130, 44, QStringLiteral("Voltar"),
                                      azul, Qt::white, [this](TPainel*) { Painel->Fechar(); });
    BotaoConfirmarPagamento =
        CriarBotao(PaginaPagamento, 166, 470, 270, 44, QStringLiteral("Finalizar compra"), azul,
                   Qt::white, nullptr);

    PaginaLinhaDoTempo = CriarPaginaLateral(corpo);
    QuadroLinhaDoTempo = new TQuadroListaCompra(PaginaLinhaDoTempo);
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
    PintarRotuloLc(RotuloAviso, erro ? kVermelhoLc : kVerdeAvisoLc);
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
    const int A = width() - (aberto ? Painel->Largura : 0);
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
        BotaoIniciar->setGeometry(M + L - 190, 28, 190, 44);
        BotaoSugestao->setGeometry(M + L - 420, 28, 220, 44);
        BotaoBaixar->setGeometry(M + L - 610, 28, 180, 44);
        for (QWidget* w :
             {static_cast<QWidget*>(RotuloTitulo), static_cast<QWidget*>(RotuloSubtitulo),
              static_cast<QWidget*>(BotaoIniciar), static_cast<QWidget*>(BotaoSugestao),
              static_cast<QWidget*>(BotaoBaixar)})
            w->show();
        Cabecalho->hide();
        anelBusca->hide();
        if (FFiltroVisivel) {
            PosicionarCampo(CampoFiltro, M, 96, std::min(L, 520), 38);
            anelFiltro->show();
            T = 150;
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
    }
    Cabecalho->update();
    Rodape->update();
    Vista->update();
}

// --- the history

void TPaginaListaCompra::CarregarCompras() {
    MostrarAviso("", false);
    {
        ulistacomprapg::TAmpulhetaLc ampulheta;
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
        ulistacomprapg::TAmpulhetaLc ampulheta;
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
                AtualizarItem(indice, std::max(0.0, Compra.Itens[indice].Quantidade - 1));
            break;
        case kZonaMais:
            if (linhaValida) AtualizarItem(indice, Compra.Itens[indice].Quantidade + 1);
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
    const QColor cinza = CorRGB(kCinzaLc);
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
                           atual ? CorRGB(kAzulLc) : QColor(Qt::white),
                           atual ? QColor(Qt::white) : CorRGB(0x333333), clNone, 14,
                           atual ? clNone : CorRGB(0xBFDCF0));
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
        p.setPen(CorRGB(kAzulLc));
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

void TPaginaListaCompra::PintarRodape(QPainter& p) {
    using namespace ulistacomprapg;
    p.save();
    p.setPen(CorRGB(0xCCE3F3));
    p.drawLine(0, 0, Rodape->width() - 1, 0);
    p.restore();
    const int n = static_cast<int>(Compra.Itens.size());
    std::string texto = n == 1 ? std::string("1 produto") : std::to_string(n) + " produtos";
    if (CompraAberta()) {
        const auto semValor = std::count_if(Compra.Itens.begin(), Compra.Itens.end(),
                                            [](const TItemCompra& i) { return i.Preco <= 0; });
        if (semValor > 0) texto += " · " + std::to_string(semValor) + " sem valor";
    }
    UsarFonte(p, 13, 0, CorRGB(kCinzaLc));
    EscreverTextoAlinhado(p, {MargemListaCompra, 10, MargemListaCompra + 400, 28},
                          ParaQString(texto), TAlinhamento::Esquerda, false);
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
        TAmpulhetaLc ampulheta;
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
        ulistacomprapg::TAmpulhetaLc ampulheta;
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
        ulistacomprapg::TAmpulhetaLc ampulheta;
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
    const char* v = std::getenv("OV_DEMO_SUG");
    if (Modo == 2 && v && std::string_view(v) == "iniciar") IniciarCompraDoGrupo(0);
}

void TPaginaListaCompra::ExecutarDemoLista() {
    if (!Carregado) CarregarCompras();
    const auto aberta = std::find_if(Compras.begin(), Compras.end(),
                                     [](const TCompraResumo& c) { return c.Status == "aberta"; });
    if (aberta == Compras.end()) return;
    AbrirCompra(aberta->Id);
    if (Modo != 1) return;
    const char* cena = std::getenv("OV_DEMO_LC");
    if (cena) ExecutarCenaDemoLista(cena);
}

// --- purchase editing and the supplier flows: their behaviour comes with purchase editing,
// supplier choice and finalising; until then these controls do nothing.

void TPaginaListaCompra::AbrirFornecedores(bool) {}
void TPaginaListaCompra::DesistirDaCompra() {}
void TPaginaListaCompra::AbrirPagamento() {}
void TPaginaListaCompra::EditarNoLugar(int, int) {}
void TPaginaListaCompra::TirarItem(int) {}
void TPaginaListaCompra::AtualizarItem(int, double) {}
void TPaginaListaCompra::AbrirLinhaDoTempo(int) {}
void TPaginaListaCompra::EscolherProduto(int) {}
void TPaginaListaCompra::PesquisarProdutos() {}
void TPaginaListaCompra::AplicarEdicao(int, int, const std::string&) {}
void TPaginaListaCompra::ExecutarCenaDemoLista(const std::string&) {}

}  // namespace ov
