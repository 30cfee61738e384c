#include "sales/ucadernetapg.h"

#include "core/uapi.h"
#include "core/ubusca.h"
#include "core/uclientes.h"
#include "core/udatahora.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "sales/ucaixarel.h"
#include "sales/ufuncionarios.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/ucalendario.h"
#include "widgets/ucartaoaviso.h"
#include "widgets/ucombo.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/uiconesvg.h"
#include "widgets/ulistamod.h"
#include "widgets/umascara.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace ov {

namespace ucadernetapg {

constexpr int kAlturaTopo = 226;
// What the header's second row of actions (the search and "+" under the title) adds to the top.
constexpr int kAlturaSegundaLinha = 46;
constexpr int kLarguraPainel = 460;
// Narrower than this beside the open drawer, the page keeps its width under the drawer: the
// search, the tabs and the cards no longer fit side by side.
constexpr int kLarguraMinima = 640;
// The charge's result in its full arrangement ends 588 px down the body; a shorter body takes
// the compact one (the code's buttons beside the QR).
constexpr int kAlturaResultadoInteiro = 600;
// A balance counts as open above this many reais.
constexpr double kAberto = 0.004;

QString ReaisCaderneta(double v) {
    return QStringLiteral("R$ ") + ParaQString(FormatarMoeda(v));
}

QString DiaCaderneta(TDateTime d) {
    return ParaQString(FormatarDataHora(d, "dd/mm/yyyy"));
}

int DiasDesde(TDateTime d) {
    return static_cast<int>(std::trunc(ObterHojeServidor()) - std::trunc(d));
}

bool EmAberto(const TCompra& c) {
    return c.saldo > kAberto;
}

// The summary card: a pale-blue panel with a centred caption and a centred value.
TPainel* CriarCartaoResumo(QWidget* pai, QLabel*& titulo, QLabel*& valor) {
    auto* cartao = new TPainel(pai);
    cartao->DefinirCor(CorRGB(paleta::AzulPalido));
    cartao->Tag = 14;
    titulo = CriarTextoLivre(cartao, 13, true, CorRGB(paleta::TextoLegenda), false);
    titulo->setAlignment(Qt::AlignCenter);
    valor = CriarTextoLivre(cartao, 32, true, CorRGB(0x000000), false);
    valor->setAlignment(Qt::AlignCenter);
    return cartao;
}

// What a search and a refill need of a loaded list, made once per load: the normalised name
// of each row and the texts of its cells.
void PrepararLinhasCaderneta(const TDevedores& lista, std::vector<std::string>& nomes,
                             std::vector<TLinhaCaderneta>& celulas) {
    nomes.clear();
    celulas.clear();
    nomes.reserve(lista.size());
    celulas.reserve(lista.size());
    for (const TDevedor& d : lista) {
        nomes.push_back(JuntarTextoBusca({d.nome}));
        QString data;
        if (d.quitado)
            data = d.ultimoPagamento > 0 ? DiaCaderneta(d.ultimoPagamento) : QStringLiteral("—");
        else
            data = DiaCaderneta(d.maisAntigo);
        celulas.push_back(TLinhaCaderneta{
            ParaQString(d.nome),
            {d.tipo == "funcionario" ? QStringLiteral("Funcionário") : QStringLiteral("Cliente"),
             QString::number(d.qtdPedidos), data,
             d.limite > 0 ? ParaQString(FormatarMoeda(d.limite)) : QStringLiteral("—"),
             ParaQString(FormatarMoeda(d.total))}});
    }
}

// The icon paths of the panel's buttons.
std::string CaminhoBaixa() {
    return MontarCirculoSvg(12, 12, 9) + "M8 12l3 3 5-6";
}
std::string CaminhoImprimir() {
    return "M6 9V3h12v6M6 18H4a2 2 0 0 1-2-2v-5a2 2 0 0 1 2-2h16a2 2 0 0 1 2 2v5a2 2 0 0 1-2 "
           "2h-2" +
           MontarRetanguloSvg(6, 14, 12, 7, 0);
}
constexpr const char* kCaminhoVale = "M12 5v14M5 12h14";
constexpr const char* kCaminhoPix =
    "M12 3l4 4-4 4-4-4zM12 13l4 4-4 4-4-4zM3 12l4-4 4 4-4 4zM13 12l4-4 4 4-4 4z";
constexpr const char* kCaminhoPdf =
    "M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8zM14 3v5h5M9 13h6M9 17h4";
constexpr const char* kCaminhoPagamentos = "M3 12a9 9 0 1 0 3-6.7L3 8M3 3v5h5M12 7v5l3 2";

// The money fields take digits, the two separators, Backspace and the clipboard keys; any
// other key that would type something is dropped. Keys that type nothing (arrows, Tab) pass.
class TFiltroTeclasValor : public QObject {
public:
    explicit TFiltroTeclasValor(QObject* dono) : QObject(dono) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) return QObject::eventFilter(objeto, evento);
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->matches(QKeySequence::Copy) || tecla->matches(QKeySequence::Paste) ||
            tecla->matches(QKeySequence::Cut))
            return false;
        const int k = tecla->key();
        if (k == Qt::Key_Backspace || k == Qt::Key_Tab || k == Qt::Key_Backtab) return false;
        const QString texto = tecla->text();
        if (texto.isEmpty()) return false;
        for (QChar c : texto)
            if (!c.isDigit() && c != QLatin1Char(',') && c != QLatin1Char('.')) return true;
        return false;
    }
};

// A settlement or an entry whose request went out without an answer may have been recorded
// all the same: the error says so, so that nobody sends it twice unnoticed. Nothing went out
// when working offline, without an address, or when no connection was made.
QString TextoFalhaEnvio(const std::string& erro, int status) {
    QString texto = ParaQString(erro);
    if (status != 0 || erro.empty()) return texto;
    for (const char* semEnvio : {"Modo sem internet.", "EDemo:", "EInvalidAddress:",
                                 "EHostNotFound:", "EConnectionFailed:"})
        if (erro.rfind(semEnvio, 0) == 0) return texto;
    return texto + QStringLiteral(" Pode ter entrado: confira as compras antes de tentar de novo.");
}

// "1 compra" or "<n> compras".
QString TextoQuantas(int32_t n) {
    return n == 1 ? QStringLiteral("1 compra") : QString::number(n) + QStringLiteral(" compras");
}

// The sample Pix of the demo: plainly not a charge anybody could pay.
constexpr const char* kVencimentoExemplo = "31/12/2026";
constexpr const char* kPixExemplo =
    "00020126360014br.gov.bcb.pix0114EXEMPLO-ORVALIS5204000053039865406450.005802BR5912LOJA "
    "EXEMPLO6009SAO PAULO62140510DEMONAOPAG6304ABCD";
const QString kSemCobrancaNoExemplo =
    QStringLiteral("No modo de exemplo nenhuma cobrança sai de verdade.");

}  // namespace ucadernetapg

bool LerDataDigitada(const QString& texto, double& data) {
    QString d;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
    int dia = 0, mes = 0, ano = 0;
    if (d.size() == 6) {
        dia = d.mid(0, 2).toInt();
        mes = d.mid(2, 2).toInt();
        ano = 2000 + d.mid(4, 2).toInt();
    } else if (d.size() == 8) {
        dia = d.mid(0, 2).toInt();
        mes = d.mid(2, 2).toInt();
        ano = d.mid(4, 4).toInt();
    } else {
        return false;
    }
    TDateTime r = 0;
    if (!CodificarData(ano, mes, dia, r)) return false;
    data = r;
    return true;
}

// ---- TBotaoIcone ---------------------------------------------------------------------------

TBotaoIcone::TBotaoIcone(QWidget* pai) : TBotaoHover(pai) {}

void TBotaoIcone::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PintarFundoArredondado(p, *this, Cor());
    p.setFont(font());
    const int w = LarguraTexto(p, Legenda());
    const int x0 = (width() - (w + 25)) / 2;
    const int y = height() / 2;
    DesenharIconeSvg(p, x0 + 9, y, 2.2, Cor(), CorFonte(), Caminho, 18);
    p.setFont(font());
    p.setPen(CorFonte());
    p.setBrush(Qt::NoBrush);
    const int ah = AlturaTexto(p);
    p.drawText(QRect(x0 + 25, y - ah / 2, w + 4, ah),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Legenda());
}

TBotaoIcone* CriarBotaoIcone(QWidget* pai, const QString& legenda,
                             std::function<void(TPainel*)> aoClicar, const std::string& caminho) {
    auto* b = new TBotaoIcone(pai);
    b->DefinirCor(CorRGB(paleta::Azul));
    b->setGeometry(0, 0, 132, 40);
    b->DefinirLegenda(legenda);
    b->setFont(FonteKit(14, 2));
    b->DefinirCorFonte(Qt::white);
    b->setCursor(Qt::PointingHandCursor);
    b->Caminho = caminho;
    b->AoClicar = std::move(aoClicar);
    DefinirRaio(b, 20);
    return b;
}

// ---- the page --------------------------------------------------------------------------------

TPaginaCaderneta::TPaginaCaderneta(QWidget* pai) : TPagina(pai) {
    DefinirTitulo(QStringLiteral("Caderneta"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    MontarTopo();
    MontarPainel();
    MontarVenda();
    MontarDialogo();
    MontarEscolha();
    MontarPagamentos();
    MontarCobranca();
    for (QWidget* vista :
         {static_cast<QWidget*>(PainelVenda), static_cast<QWidget*>(PainelDialogo),
          static_cast<QWidget*>(PainelEscolha), static_cast<QWidget*>(PainelPagamentos),
          static_cast<QWidget*>(PainelCobranca)})
        vista->installEventFilter(this);
    Painel->Corpo->installEventFilter(this);
    AtualizarVistaPessoa();
    AbrirLink = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    Copiar = [](const QString& texto) {
        QClipboard* area = QGuiApplication::clipboard();
        if (!area) return false;
        area->setText(texto);
        return area->text() == texto;
    };
}

TPaginaCaderneta::~TPaginaCaderneta() = default;

void TPaginaCaderneta::MontarTopo() {
    AreaTopo = new TPainel(this);
    AreaTopo->DefinirCor(Qt::white);
    AreaTopo->setGeometry(0, 0, std::max(width(), 700), ucadernetapg::kAlturaTopo);

    RotuloTitulo = CriarTextoLivre(AreaTopo, 26, true, CorRGB(0x000000), false);
    RotuloTitulo->setText(QStringLiteral("Caderneta"));
    RotuloTitulo->setGeometry(32, 22, 240, 36);
    RotuloContagem = CriarTextoLivre(AreaTopo, 15, false, CorRGB(paleta::TextoLegenda), false);
    RotuloContagem->setGeometry(190, 30, 260, 20);

    static const char* const kAbas[4] = {"Todos", "Clientes", "Funcionários", "Já pagaram"};
    static const int kEsquerda[4] = {32, 130, 238, 376};
    static const int kLargura[4] = {90, 100, 130, 130};
    for (int i = 0; i < 4; ++i) {
        auto* aba = new TBotaoHover(AreaTopo);
        aba->DefinirLegenda(QString::fromUtf8(kAbas[i]));
        aba->setFont(FonteKit(15, 2));
        aba->setCursor(Qt::PointingHandCursor);
        aba->setGeometry(kEsquerda[i], 72, kLargura[i], 38);
        DefinirRaio(aba, 19);
        aba->AoClicar = [this, i](TPainel*) { AoClicarAba(i); };
        Abas[i] = aba;
    }

    BotaoNovo =
        CriarBotaoNovo(AreaTopo, 630, 20, 38, QStringLiteral("Lançar na caderneta (vale, débito)"),
                       [this](TPainel*) { AbrirEscolhaPessoa(); });

    CampoBusca = CriarCampo(AreaTopo, 336, 20, 280, false);
    if (auto* anel = qobject_cast<TPainel*>(CampoBusca->parentWidget())) {
        anel->DefinirCor(CorRGB(paleta::AzulPalido));
        DefinirRaio(anel, 19);
    }
    DefinirCorEdit(CampoBusca, CorRGB(paleta::AzulPalido));
    AjustarFonteCampo(CampoBusca, 14);
    // The title and the count keep their places; the search and "+" are the header's actions.
    Titulos = new TCabecalhoPagina(this, RotuloTitulo, RotuloContagem);
    Titulos->TopoSegundaLinha = 72;
    Titulos->AdicionarAcao({CampoBusca->parentWidget(), 280, 0, {}, 14});
    Titulos->AdicionarAcao({BotaoNovo, 38, 0, {}, 12});
    QObject::connect(CampoBusca, &QLineEdit::textChanged, this, [this] {
        // Typing never asks the server: a failed load of the paid list is tried again on the
        // next tab click or reload.
        if (FPreenchendo) return;
        Preencher(false);
    });

    for (int i = 0; i < 3; ++i)
        Cartoes[i] = ucadernetapg::CriarCartaoResumo(AreaTopo, TitulosCartao[i], ValoresCartao[i]);

    // The message line sits in the band between the cards and the list, so that it never
    // hides a card's caption.
    RotuloMensagem = CriarTextoLivre(AreaTopo, 14, true, CorRGB(paleta::Vermelho), false);
    RotuloMensagem->setGeometry(32, 204, 636, 20);

    ListaDevedores = new TListView(this);
    ListaDevedores->setFont(FonteKit(15));
    ListaDevedores->AlturaCabecalho = 50;
    ListaDevedores->EstiloCartao = true;
    ListaDevedores->RealceNoCartao = true;
    ListaDevedores->PermiteMarcar = false;
    // Too narrow for every minimum (the page beside the drawer at its least), "Tipo" leaves
    // first: the amounts and the dates keep their widths.
    ListaDevedores->Columns.Adicionar({{"Nome", 190, TAlinhamento::Esquerda, 70},
                                       {"Tipo", 90, TAlinhamento::Esquerda, 30, 1},
                                       {"Qtd", 60, TAlinhamento::Direita},
                                       {"Mais antiga", 110},
                                       {"Limite", 80, TAlinhamento::Direita},
                                       {"Em aberto", 95, TAlinhamento::Direita}});
    ListaDevedores->OnCustomDrawItem = [this](TCustomListView*, TListItem* item, int, bool&,
                                              QColor& cor) {
        const auto i = static_cast<size_t>(item->Tag);
        if (i >= Mostrados.size()) return;
        const TDevedor& d = Mostrados[i];
        if (d.limite > 0 && d.total > d.limite) cor = CorRGB(paleta::Vermelho);
    };
    ListaDevedores->OnSelectItem = [this](TCustomListView*, TListItem* item, bool selecionado) {
        if (FPreenchendo || !selecionado || !item) return;
        const auto i = static_cast<size_t>(item->Tag);
        if (i < Mostrados.size()) AbrirPessoa(TDevedor(Mostrados[i]));
    };
    ListaDevedores->OnClick = [this](TCustomListView* l) {
        const int linha = l->ItemIndex();
        if (linha < 0 || linha >= static_cast<int>(Mostrados.size())) return;
        if (!Painel->EstaAberto()) AbrirPessoa(TDevedor(Mostrados[static_cast<size_t>(linha)]));
    };
    PintarAbas();
}

void TPaginaCaderneta::MontarPainel() {
    Painel = new TPainelLateral(this, ucadernetapg::kLarguraPainel);
    Painel->AoMudar = [this](TPainelLateral*) { Reajustar(); };
    TPainel* corpo = Painel->Corpo;
    VistaPessoa = new QWidget(corpo);
    VistaPessoa->setGeometry(corpo->rect());
    QWidget* const secao = SecaoCompras = new QWidget(VistaPessoa);
    SecaoCompras->setGeometry(VistaPessoa->rect());

    // Made after the section, so that it stays on top of the section's (transparent) box.
    CartaoPessoa = new TPainel(VistaPessoa);
    CartaoPessoa->DefinirCor(CorRGB(paleta::AzulPalido));
    CartaoPessoa->Tag = 14;
    CartaoPessoa->setGeometry(24, 16, 412, 148);
    for (int i = 0; i < 6; ++i) {
        LinhasPessoa[i] = CriarTextoLivre(CartaoPessoa, 14, i == 5, CorRGB(paleta::Texto), false);
        LinhasPessoa[i]->setGeometry(16, 10 + 22 * i, 380, 20);
    }

    TituloCompras = CriarTextoLivre(secao, 14, true, CorRGB(paleta::Texto), false);
    TituloCompras->setText(QStringLiteral("Compras (em aberto e pagas)"));
    TituloCompras->setGeometry(24, 180, 260, 20);

    DataDe = new TCampoData(this, secao, 24, 204, [this](TCampoData*) { MarcarPorData(); });
    DataDe->PainelCampo()->resize(122, DataDe->PainelCampo()->height());
    DataDe->Posicionar();
    DefinirDica(DataDe->Edicao(), QStringLiteral("Início"));
    RotuloAte = CriarTextoLivre(secao, 13, true, CorRGB(paleta::Texto), false);
    RotuloAte->setText(QStringLiteral("até"));
    RotuloAte->setGeometry(151, 214, 26, 18);
    DataAte = new TCampoData(this, secao, 176, 204, [this](TCampoData*) { MarcarPorData(); });
    DataAte->PainelCampo()->resize(122, DataAte->PainelCampo()->height());
    DataAte->Posicionar();
    DefinirDica(DataAte->Edicao(), QStringLiteral("Fim"));
    BotaoMarcarTudo =
        CriarBotao(secao, 302, 204, 134, 38, QStringLiteral("Marcar tudo"), CorRGB(paleta::Azul),
                   Qt::white, [this](TPainel*) { MarcarTudo(); });
    BotaoMarcarTudo->setFont(FonteKit(13, 2));

    ListaCompras = new TListView(secao);
    ListaCompras->setFont(FonteKit(14));
    ListaCompras->Moldura = true;
    ListaCompras->AlturaLinha = 52;
    ListaCompras->ColunaMarca = 0;
    ListaCompras->ColunaPrincipal = 1;
    ListaCompras->LinhasComQuebra = true;
    // The marks, the purchase's free text (it takes what the amounts leave), and two amounts
    // of fixed width. The marks column is as wide as its boxes only while a purchase can be
    // marked (AjustarColunasCompras).
    ListaCompras->Columns.Adicionar({{"", 40},
                                     {"Compra", 224, TAlinhamento::Esquerda, 1, 0, 160},
                                     {"Total", 72, TAlinhamento::Direita},
                                     {"Saldo", 76, TAlinhamento::Direita}});
    ListaCompras->setGeometry(24, 252, 412, 250);
    ListaCompras->AoMudarMarcas = [this](TCustomListView*) { AtualizarMarcadas(); };
    ListaCompras->OnSelectItem = [this](TCustomListView*, TListItem* item, bool selecionado) {
        if (FPreenchendo || !selecionado || !item || ModoDialogo != 0) return;
        AbrirVenda(item->GetIndex());
    };

    RotuloDica = CriarTextoLivre(secao, 12, false, CorRGB(paleta::TextoLegenda), false);
    RotuloDica->setWordWrap(true);
    RotuloDica->setGeometry(24, 470, 412, 34);
    RotuloDica->setText(
        QStringLiteral("Marque na caixinha as compras que vão ter baixa; sem marcar nenhuma, vale "
                       "para todas. Clique na compra para ver os itens."));
    Aviso = new TCartaoAviso(secao);
    Aviso->setGeometry(24, 470, 412, 62);
    Aviso->DefinirCorEntorno(corpo->Cor());
    Aviso->hide();

    BotaoBaixa = CriarBotaoIcone(
        secao, QStringLiteral("Baixa"), [this](TPainel*) { AbrirLancamento(1); },
        ucadernetapg::CaminhoBaixa());
    BotaoVale = CriarBotaoIcone(
        secao, QStringLiteral("Vale"), [this](TPainel*) { AbrirLancamento(2); },
        ucadernetapg::kCaminhoVale);
    BotaoPix = CriarBotaoIcone(
        secao, QStringLiteral("Pix"), [this](TPainel*) { AbrirCobranca(); },
        ucadernetapg::kCaminhoPix);
    BotaoPdf = CriarBotaoIcone(
        secao, QStringLiteral("PDF"), [this](TPainel*) { ExtratoEmPdf(); },
        ucadernetapg::kCaminhoPdf);
    BotaoImprimir = CriarBotaoIcone(
        secao, QStringLiteral("Imprimir"), [this](TPainel*) { ImprimirExtrato(); },
        ucadernetapg::CaminhoImprimir());
    BotaoPagamentos = CriarBotaoIcone(
        secao, QStringLiteral("Pagamentos"), [this](TPainel*) { AbrirPagamentos(); },
        ucadernetapg::kCaminhoPagamentos);
    ArrumarBotoes();
}

void TPaginaCaderneta::MontarVenda() {
    PainelVenda = new TPainel(Painel->Corpo);
    PainelVenda->DefinirCor(CorRGB(paleta::FundoAzul));
    BotaoVoltarVenda =
        CriarBotao(PainelVenda, 24, 14, 190, 36, QStringLiteral("‹  Voltar às compras"),
                   CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { FecharVenda(); });
    BotaoVoltarVenda->setFont(FonteKit(14, 2));
    TituloVenda = CriarTextoLivre(PainelVenda, 18, true, CorRGB(0x000000), false);
    TituloVenda->setGeometry(24, 64, 412, 26);
    for (int i = 0; i < 3; ++i) {
        LinhasVenda[i] = CriarTextoLivre(PainelVenda, 14, false, CorRGB(paleta::Texto), false);
        LinhasVenda[i]->setGeometry(24, 96 + 22 * i, 412, 20);
    }
    ListaItensVenda = new TListView(PainelVenda);
    ListaItensVenda->setFont(FonteKit(14));
    ListaItensVenda->Moldura = true;
    ListaItensVenda->PermiteMarcar = false;
    ListaItensVenda->Columns.Adicionar({{"Produto", 186},
                                        {"Qtd", 60, TAlinhamento::Direita},
                                        {"Preço", 78, TAlinhamento::Direita},
                                        {"Total", 84, TAlinhamento::Direita}});
    TotalVenda = CriarTextoLivre(PainelVenda, 18, true, CorRGB(0x000000), false);
    TotalVenda->setAlignment(Qt::AlignCenter);
    BotaoPdfVenda =
        CriarBotao(PainelVenda, 24, 424, 202, 44, QStringLiteral("Baixar PDF"),
                   CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { BaixarPdfVenda(); });
    BotaoPdfVenda->setFont(FonteKit(15, 2));
    BotaoImprimirVenda =
        CriarBotao(PainelVenda, 234, 424, 202, 44, QStringLiteral("Imprimir…"),
                   CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { ImprimirVenda(); });
    BotaoImprimirVenda->setFont(FonteKit(15, 2));
    MensagemVenda = CriarTextoLivre(PainelVenda, 13, true, CorRGB(paleta::Texto), false);
    MensagemVenda->setWordWrap(true);
    PainelVenda->hide();
}

void TPaginaCaderneta::PintarAbas() {
    for (int i = 0; i < 4; ++i) {
        const bool atual = i == Aba;
        Abas[i]->DefinirCor(CorRGB(atual ? paleta::Azul : paleta::AzulPalido));
        Abas[i]->CorNormal = Abas[i]->Cor();
        Abas[i]->DefinirCorFonte(atual ? QColor(Qt::white) : CorRGB(paleta::Azul));
        Abas[i]->update();
    }
}

// ---- page protocol ---------------------------------------------------------------------------

void TPaginaCaderneta::Ativar() {
    if (!Estilizada) {
        Estilizada = true;
        DefinirDicaBusca(CampoBusca, QStringLiteral("Buscar pelo nome"));
        ReaplicarEstilos(this);
        Reajustar();
    }
    if (!Carregada) RecarregarDevedores();
}

void TPaginaCaderneta::AtualizarSozinho() {
    if (!isVisible() || !Carregada || Painel->EstaAberto()) return;
    RecarregarDevedores();
}

bool TPaginaCaderneta::FecharPainel() {
    return Painel->Fechar();
}

void TPaginaCaderneta::resizeEvent(QResizeEvent* evento) {
    TPagina::resizeEvent(evento);
    Reajustar();
}

void TPaginaCaderneta::RecarregarDevedores() {
    Painel->Fechar();
    RotuloMensagem->clear();
    std::string erro;
    bool ok = false;
    TDevedores devedores;
    {
        TCursorEspera ampulheta;
        ok = CarregarDevedores(devedores, erro);
    }
    if (!ok) {
        // The rows on screen stay until the next refill.
        Devedores.clear();
        ucadernetapg::PrepararLinhasCaderneta(Devedores, FNomesDevedores, FCelulasDevedores);
        RotuloMensagem->setText(QStringLiteral("Não consegui carregar a caderneta: ") +
                                ParaQString(erro));
        return;
    }
    MostrarDevedores(std::move(devedores));
}

void TPaginaCaderneta::MostrarDevedores(TDevedores devedores) {
    Devedores = std::move(devedores);
    ucadernetapg::PrepararLinhasCaderneta(Devedores, FNomesDevedores, FCelulasDevedores);
    Carregada = true;
    QuitadosCarregados = false;
    PreencherLista();
}

bool TPaginaCaderneta::CarregarListaQuitados(std::string& erro) {
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = CarregarQuitados(Quitados, erro);
    }
    if (!ok) Quitados.clear();
    QuitadosCarregados = ok;
    ucadernetapg::PrepararLinhasCaderneta(Quitados, FNomesQuitados, FCelulasQuitados);
    return ok;
}

void TPaginaCaderneta::AoClicarAba(int aba) {
    Aba = std::clamp(aba, 0, 3);
    PreencherLista();
}

void TPaginaCaderneta::PreencherLista() {
    Preencher(true);
}

void TPaginaCaderneta::Preencher(bool carregarQuitados) {
    if (carregarQuitados && Aba == 3 && !QuitadosCarregados) {
        std::string erro;
        if (!CarregarListaQuitados(erro))
            RotuloMensagem->setText(QStringLiteral("Não consegui carregar quem já pagou: ") +
                                    ParaQString(erro));
    }
    const bool pagos = Aba == 3;
    const TDevedores& fonte = pagos ? Quitados : Devedores;
    const std::vector<std::string>& nomes = pagos ? FNomesQuitados : FNomesDevedores;
    const std::vector<TLinhaCaderneta>& linhas = pagos ? FCelulasQuitados : FCelulasDevedores;

    ListaDevedores->Columns[2]->Caption = QStringLiteral("Qtd");
    ListaDevedores->Columns[3]->Caption =
        pagos ? QStringLiteral("Quitou em") : QStringLiteral("Mais antiga");
    ListaDevedores->Columns[5]->Caption =
        pagos ? QStringLiteral("No fiado") : QStringLiteral("Em aberto");
    PintarAbas();

    const std::string consulta = ParaUtf8(CampoBusca->text().trimmed());
    const TConsultaBusca busca(consulta);
    auto passaAba = [&](const TDevedor& d) {
        if (Aba == 1) return d.tipo == "cliente";
        if (Aba == 2) return d.tipo == "funcionario";
        return true;
    };
    // The rows of the source that show, in source order.
    std::vector<size_t> origem;
    for (size_t i = 0; i < fonte.size(); ++i)
        if (passaAba(fonte[i]) && (consulta.empty() || busca.Casa(nomes[i]))) origem.push_back(i);
    if (origem.empty() && !consulta.empty())
        for (size_t i = 0; i < fonte.size(); ++i)
            if (passaAba(fonte[i]) && busca.CasaAproximada(nomes[i])) origem.push_back(i);
    Mostrados.clear();
    Mostrados.reserve(origem.size());
    for (size_t i : origem)
        Mostrados.push_back(fonte[i]);

    FPreenchendo = true;
    ListaDevedores->Items.BeginUpdate();
    ListaDevedores->Items.Clear();
    for (size_t i = 0; i < Mostrados.size(); ++i) {
        TListItem* item = ListaDevedores->Items.Add();
        item->Tag = static_cast<qintptr>(i);
        const TLinhaCaderneta& linha = linhas[origem[i]];
        item->Caption = linha.Nome;
        item->SubItems = linha.Celulas;
    }
    ListaDevedores->Items.EndUpdate();
    FPreenchendo = false;

    if (!Mostrados.empty())
        RotuloContagem->setText(QString::number(Mostrados.size()) + QStringLiteral(" pessoa(s)"));
    else
        RotuloContagem->setText(pagos ? QStringLiteral("ninguém quitou ainda")
                                      : QStringLiteral("ninguém devendo"));
    AtualizarResumo();
}

void TPaginaCaderneta::AtualizarResumo() {
    const bool pagos = Aba == 3;
    int acima = 0, compras = 0;
    double soma = 0;
    for (const TDevedor& d : Mostrados) {
        if (d.limite > 0 && d.total > d.limite) ++acima;
        compras += d.qtdPedidos;
        soma += d.total;
    }
    const int n = static_cast<int>(Mostrados.size());
    TitulosCartao[0]->setText(pagos ? QStringLiteral("Já pagaram tudo")
                                    : QStringLiteral("Pessoas devendo"));
    ValoresCartao[0]->setText(QString::number(n));
    if (pagos) {
        TitulosCartao[1]->setText(QStringLiteral("Compras no fiado"));
        ValoresCartao[1]->setText(QString::number(compras));
        DefinirCorTexto(ValoresCartao[1], CorRGB(0x000000));
        TitulosCartao[2]->setText(QStringLiteral("Comprado no fiado"));
    } else {
        TitulosCartao[1]->setText(QStringLiteral("Acima do limite"));
        ValoresCartao[1]->setText(QString::number(acima));
        DefinirCorTexto(ValoresCartao[1], CorRGB(acima >= 1 ? paleta::Vermelho : 0x000000));
        TitulosCartao[2]->setText(QStringLiteral("Total em aberto"));
    }
    ValoresCartao[2]->setText(ucadernetapg::ReaisCaderneta(soma));
    AjustarValoresCartoes();
}

void TPaginaCaderneta::AjustarValoresCartoes() {
    for (QLabel* v : ValoresCartao) {
        int px = 32;
        while (px > 14) {
            if (QFontMetrics(FonteKit(px, 2)).horizontalAdvance(v->text()) <= v->width() - 4) break;
            px -= 2;
        }
        v->setFont(FonteKit(std::max(px, 14), 2));
    }
}

void TPaginaCaderneta::Reajustar() {
    if (!ListaDevedores || !Painel) return;
    AreaTopo->setGeometry(0, 0, width(), ucadernetapg::kAlturaTopo);
    if (width() < 700) return;
    const bool aberto = Painel->EstaAberto();
    const int W = LarguraAoLadoDaGaveta(width(), Painel, ucadernetapg::kLarguraMinima);
    const int cw = W - 64;

    // Too narrow for the search beside the title, the header puts it on a row of its own and
    // everything below moves down by that row.
    const bool segunda = Titulos->Dispor(32, W - 32) == TFormaCabecalho::SegundaLinha;
    const int linha = segunda ? ucadernetapg::kAlturaSegundaLinha : 0;
    const int alturaTopo = ucadernetapg::kAlturaTopo + linha;
    AreaTopo->setGeometry(0, 0, width(), alturaTopo);

    static const int kEsquerda[4] = {32, 130, 238, 376};
    static const int kLargura[4] = {90, 100, 130, 130};
    for (int i = 0; i < 4; ++i)
        Abas[i]->setGeometry(kEsquerda[i], 72 + linha, kLargura[i], 38);
    RotuloMensagem->setGeometry(32, 204 + linha, cw, 20);

    const int lc = (cw - 32) / 3;
    for (int i = 0; i < 3; ++i) {
        const int esquerda = 32 + i * (lc + 16);
        const int largura = i == 2 ? cw + 32 - esquerda : lc;
        Cartoes[i]->setGeometry(esquerda, 118 + linha, largura, 84);
        TitulosCartao[i]->setGeometry(16, 13, largura - 32, 20);
        ValoresCartao[i]->setGeometry(16, 33, largura - 32, 40);
    }
    AjustarValoresCartoes();

    const int topo = alturaTopo + 4;
    ListaDevedores->setGeometry(32, topo, cw, std::max(0, height() - topo - 24));
    ListaDevedores->AjustarColunas(cw - 4);

    if (aberto) Painel->Posicionar();
    if (Painel->Corpo->height() > 420) DisporPainel();
    if (Estilizada) {
        for (TPainel* c : Cartoes)
            DefinirRaio(c, 14);
        for (TBotaoHover* a : Abas)
            DefinirRaio(a, 19);
        if (QWidget* anel = CampoBusca->parentWidget()) DefinirRaio(anel, anel->height() / 2);
        if (aberto) Painel->raise();
    }
}

void TPaginaCaderneta::AjustarColunasCompras() {
    // Without an open purchase there is nothing to mark: the marks column keeps only its edge.
    ListaCompras->Columns[0]->Regra.Minima = ContarEmAberto() > 0 ? 40 : 4;
    ListaCompras->AjustarColunas(ListaCompras->width());
}

void TPaginaCaderneta::DisporPainel() {
    const int bh = Painel->Corpo->height();
    ListaCompras->setGeometry(24, 252, 412, std::max(0, bh - 448));
    AjustarColunasCompras();
    RotuloDica->setGeometry(24, bh - 186, 412, 34);
    Aviso->setGeometry(24, bh - 188, 412, 62);
    ArrumarBotoes();
    DisporVistas();
}

void TPaginaCaderneta::ArrumarBotoes() {
    std::vector<TBotaoIcone*> visiveis;
    for (TBotaoIcone* b :
         {BotaoBaixa, BotaoVale, BotaoPix, BotaoPdf, BotaoImprimir, BotaoPagamentos})
        if (!b->isHidden()) visiveis.push_back(b);
    if (visiveis.empty()) return;
    const int n = static_cast<int>(visiveis.size());
    const int colunas = n <= 4 ? 2 : 3;
    const int largura = (412 - (colunas - 1) * 8) / colunas;
    const int linhas = (n + colunas - 1) / colunas;
    const int bh = Painel->Corpo->height();
    const int inicio = bh > 420 ? bh - linhas * 50 - 14 : 550;
    for (int i = 0; i < n; ++i) {
        const int c = i % colunas, l = i / colunas;
        visiveis[static_cast<size_t>(i)]->setGeometry(24 + c * (largura + 8), inicio + l * 50,
                                                      largura, 40);
    }
}

// ---- opening people --------------------------------------------------------------------------

bool TPaginaCaderneta::AbrirPessoaPorId(const std::string& id, const std::string& tipo) {
    Ativar();
    for (const TDevedor& d : Devedores)
        if (d.id == id && d.tipo == tipo) {
            const TDevedor pessoa = d;
            if (Aba == 3) {
                Aba = 0;
                PreencherLista();
            }
            AbrirPessoa(pessoa);
            return true;
        }
    if (!QuitadosCarregados) {
        std::string erro;
        CarregarListaQuitados(erro);  // a failure only means the person is not found
    }
    for (const TDevedor& d : Quitados)
        if (d.id == id && d.tipo == tipo) {
            const TDevedor pessoa = d;
            Aba = 3;
            PreencherLista();
            AbrirPessoa(pessoa);
            return true;
        }
    return false;
}

void TPaginaCaderneta::AbrirPessoa(const TDevedor& p) {
    const TDevedor pessoa = p;  // p may live in a list this opening refills
    const bool funcionario = pessoa.tipo == "funcionario";
    QString l1 = funcionario ? QStringLiteral("Funcionário") : QStringLiteral("Cliente");
    if (funcionario && !pessoa.funcao.empty())
        l1 += QStringLiteral(" · ") + ParaQString(pessoa.funcao);
    LinhasPessoa[0]->setText(l1);
    const std::string digitos = SoDigitos(pessoa.contato);
    LinhasPessoa[1]->setText(
        QStringLiteral("Celular: ") +
        (digitos.empty() ? QStringLiteral("—") : ParaQString(FormatarTelefone(digitos))));
    LinhasPessoa[2]->setText(QStringLiteral("Limite: ") +
                             (pessoa.limite > 0 ? ucadernetapg::ReaisCaderneta(pessoa.limite)
                                                : QStringLiteral("sem limite cadastrado")));
    if (pessoa.quitado) {
        LinhasPessoa[3]->setText(QStringLiteral("Compras no fiado: ") +
                                 QString::number(pessoa.qtdPedidos) + QStringLiteral("  ·  ") +
                                 ucadernetapg::ReaisCaderneta(pessoa.total));
        LinhasPessoa[4]->setText(QStringLiteral("Quitou em: ") +
                                 (pessoa.ultimoPagamento > 0
                                      ? ucadernetapg::DiaCaderneta(pessoa.ultimoPagamento)
                                      : QStringLiteral("—")));
        LinhasPessoa[5]->setText(QStringLiteral("Em aberto: R$ 0,00 — tudo pago"));
        DefinirCorTexto(LinhasPessoa[5], CorRGB(paleta::Verde));
    } else {
        LinhasPessoa[3]->setText(QStringLiteral("Compras em aberto: ") +
                                 QString::number(pessoa.qtdPedidos));
        LinhasPessoa[4]->setText(
            QStringLiteral("Mais antiga: ") + ucadernetapg::DiaCaderneta(pessoa.maisAntigo) +
            QStringLiteral("  (") + QString::number(ucadernetapg::DiasDesde(pessoa.maisAntigo)) +
            QStringLiteral(" dias)"));
        LinhasPessoa[5]->setText(QStringLiteral("Em aberto: ") +
                                 ucadernetapg::ReaisCaderneta(pessoa.total));
        DefinirCorTexto(LinhasPessoa[5],
                        CorRGB(pessoa.limite > 0 && pessoa.total > pessoa.limite ? paleta::Vermelho
                                                                                 : 0x000000));
    }

    FecharLancamento();
    PainelVenda->hide();
    VendaCarregada = false;
    CompraAberta = -1;
    PainelEscolha->hide();
    TimerEscolha->stop();
    PainelPagamentos->hide();
    PainelCobranca->hide();
    InfoCobrancaCarregada = false;
    InfoCobranca = TCobrancaInfo{};
    Gerado = 0;
    Pix = TPixGerado{};
    Boleto = TBoletoGerado{};

    BotaoPix->setVisible(!funcionario);
    BotaoPagamentos->setVisible(!funcionario);
    ArrumarBotoes();
    MostrarAviso(0, QString());

    Pessoa = pessoa;
    PessoaAberta = true;
    Painel->Abrir(ParaQString(pessoa.nome));

    FPreenchendo = true;
    ListaCompras->DesmarcarTodos();
    ListaCompras->Items.Clear();
    FPreenchendo = false;
    Compras.clear();
    DataDe->Edicao()->clear();
    DataAte->Edicao()->clear();
    AtualizarMarcadas();

    TCompras recebidas;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = CarregarComprasDevedor(pessoa.id, pessoa.tipo, true, recebidas, erro);
    }
    if (!ok) {
        RotuloMensagem->setText(QStringLiteral("Não consegui carregar as compras: ") +
                                ParaQString(erro));
        return;
    }
    for (const TCompra& c : recebidas)
        if (ucadernetapg::EmAberto(c)) Compras.push_back(c);
    for (auto it = recebidas.rbegin(); it != recebidas.rend(); ++it)
        if (!ucadernetapg::EmAberto(*it)) Compras.push_back(*it);

    AjustarColunasCompras();

    FPreenchendo = true;
    ListaCompras->Items.BeginUpdate();
    for (const TCompra& c : Compras) {
        TListItem* item = ListaCompras->Items.Add();
        item->SubItems << ParaQString(FormatarDataHora(c.criadoEm, "dd/mm/yyyy hh:nn")) +
                              QStringLiteral("  ·  #") + ParaQString(CortarCaracteres(c.codigo, 8));
        item->DefinirLinhasExtras(ParaQString(c.recebimentos));
        if (ucadernetapg::EmAberto(c)) {
            item->Subtitulo =
                c.pago > ucadernetapg::kAberto
                    ? QStringLiteral("já pagou R$ ") + ParaQString(FormatarMoeda(c.pago))
                    : QStringLiteral("há ") + QString::number(ucadernetapg::DiasDesde(c.criadoEm)) +
                          QStringLiteral(" dias · sem pagamento");
            item->SubItems << ParaQString(FormatarMoeda(c.total))
                           << ParaQString(FormatarMoeda(c.saldo));
            if (c.pago > ucadernetapg::kAberto) {
                item->ColunaCor = 3;
                item->CorTexto = CorRGB(paleta::Verde);
            }
        } else {
            item->Travado = true;
            item->Subtitulo = QStringLiteral("PAGA");
            if (c.pagoEm > 0)
                item->Subtitulo += QStringLiteral(" em ") + ucadernetapg::DiaCaderneta(c.pagoEm);
            item->SubItems << ParaQString(FormatarMoeda(c.total)) << QStringLiteral("pago");
            item->ColunaCor = 3;
            item->CorTexto = CorRGB(paleta::Verde);
        }
    }
    ListaCompras->Items.EndUpdate();
    FPreenchendo = false;
}

// ---- marks -----------------------------------------------------------------------------------

int TPaginaCaderneta::ContarEmAberto() const {
    return static_cast<int>(std::count_if(Compras.begin(), Compras.end(), ucadernetapg::EmAberto));
}

TCompras TPaginaCaderneta::ComprasEmAberto() const {
    TCompras r;
    for (const TCompra& c : Compras)
        if (ucadernetapg::EmAberto(c)) r.push_back(c);
    return r;
}

void TPaginaCaderneta::AtualizarMarcadas() {
    Aviso->Esconder();
    RotuloDica->show();
    int n = 0;
    double soma = 0;
    for (int i = 0; i < ListaCompras->Items.Count() && i < static_cast<int>(Compras.size()); ++i)
        if (ListaCompras->EstaMarcado(i)) {
            ++n;
            soma += Compras[static_cast<size_t>(i)].saldo;
        }
    BotaoMarcarTudo->DefinirLegenda(n > 0 && n == ContarEmAberto()
                                        ? QStringLiteral("Desmarcar tudo")
                                        : QStringLiteral("Marcar tudo"));
    if (n == 0) {
        RotuloDica->setFont(FonteKit(12));
        DefinirCorTexto(RotuloDica, CorRGB(paleta::TextoLegenda));
        RotuloDica->setText(
            QStringLiteral("Marque na caixinha ou por data as compras da baixa; sem marcar, vale "
                           "para todas. Clique na compra para ver os itens."));
    } else {
        RotuloDica->setFont(FonteKit(12, 2));
        DefinirCorTexto(RotuloDica, CorRGB(paleta::Azul));
        RotuloDica->setText(QString::number(n) + QStringLiteral(" compra(s) marcada(s)  ·  ") +
                            ucadernetapg::ReaisCaderneta(soma) + QStringLiteral(" para dar baixa"));
    }
}

void TPaginaCaderneta::MarcarTudo() {
    const int abertas = ContarEmAberto();
    if (abertas == 0) return;
    FPreenchendo = true;
    if (ListaCompras->ContarMarcados() == abertas) {
        ListaCompras->DesmarcarTodos();
    } else {
        for (int i = 0; i < ListaCompras->Items.Count(); ++i)
            if (!ListaCompras->Items[i]->Travado) ListaCompras->Marcar(i, true);
    }
    FPreenchendo = false;
    AtualizarMarcadas();
}

void TPaginaCaderneta::MarcarPorData() {
    if (Compras.empty()) return;
    double de = 0, ate = 0;
    const QString textoDe = DataDe->Edicao()->text().trimmed();
    if (!textoDe.isEmpty() && !LerDataDigitada(textoDe, de)) {
        MostrarAviso(1, QStringLiteral("A data \"de\" não é válida. Use dd/mm/aaaa."));
        return;
    }
    const QString textoAte = DataAte->Edicao()->text().trimmed();
    if (textoAte.isEmpty())
        ate = ObterHojeServidor();
    else if (!LerDataDigitada(textoAte, ate)) {
        MostrarAviso(1, QStringLiteral("A data \"até\" não é válida. Use dd/mm/aaaa."));
        return;
    }
    const double diaDe = std::trunc(de), diaAte = std::trunc(ate);
    if (diaAte < diaDe) {
        MostrarAviso(1, QStringLiteral("A data \"até\" não pode ser antes da \"de\"."));
        return;
    }
    int marcadas = 0;
    for (int i = 0; i < ListaCompras->Items.Count() && i < static_cast<int>(Compras.size()); ++i) {
        const TCompra& c = Compras[static_cast<size_t>(i)];
        const double dia = std::trunc(c.criadoEm);
        const bool marcar = ucadernetapg::EmAberto(c) && dia >= diaDe && dia <= diaAte;
        ListaCompras->Marcar(i, marcar);
        if (marcar) ++marcadas;
    }
    AtualizarMarcadas();
    if (marcadas == 0) MostrarAviso(1, QStringLiteral("Nenhuma compra em aberto nesse período."));
}

void TPaginaCaderneta::MostrarAviso(int tipo, const QString& mensagem) {
    if (mensagem.isEmpty()) {
        Aviso->Esconder();
        RotuloDica->show();
        return;
    }
    QString titulo, texto = mensagem;
    // Positions count characters, not bytes nor UTF-16 units: "Lançado: " has its ": " at
    // character 8.
    const QList<uint> letras = mensagem.toUcs4();
    qsizetype p = -1;
    for (qsizetype i = 0; i + 1 < letras.size() && i <= 28; ++i)
        if (letras[i] == ':' && letras[i + 1] == ' ') {
            p = i;
            break;
        }
    if (tipo == 0 && p >= 0) {
        titulo = QString::fromUcs4(reinterpret_cast<const char32_t*>(letras.constData()), p);
        texto = QString::fromUcs4(reinterpret_cast<const char32_t*>(letras.constData()) + p + 2,
                                  letras.size() - p - 2);
    } else {
        titulo = tipo == 0   ? QStringLiteral("Pronto")
                 : tipo == 1 ? QStringLiteral("Atenção")
                             : QStringLiteral("Aguarde");
    }
    RotuloDica->hide();
    Aviso->Mostrar(tipo, titulo, texto);
    Aviso->raise();
}

// ---- the sale behind a purchase --------------------------------------------------------------

void TPaginaCaderneta::MostrarMensagemVenda(const QString& texto, unsigned cor) {
    DefinirCorTexto(MensagemVenda, CorRGB(cor));
    MensagemVenda->setText(texto);
}

void TPaginaCaderneta::AbrirVenda(int indice) {
    if (indice < 0 || indice >= static_cast<int>(Compras.size())) return;
    const TCompra compra = Compras[static_cast<size_t>(indice)];
    DisporVistas();

    CompraAberta = indice;
    TituloVenda->setText(QStringLiteral("Venda ") + ParaQString(compra.codigo).toUpper());
    LinhasVenda[0]->setText(QStringLiteral("Carregando…"));
    LinhasVenda[1]->clear();
    LinhasVenda[2]->clear();
    TotalVenda->clear();
    MensagemVenda->clear();
    ListaItensVenda->Items.Clear();
    VendaCarregada = false;
    PainelVenda->show();
    PainelVenda->raise();
    PainelVenda->repaint();

    TVenda venda;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = CarregarVenda(compra.id, venda, erro);
    }
    if (!ok) {
        LinhasVenda[0]->clear();
        MostrarMensagemVenda(QStringLiteral("Não consegui abrir a venda: ") + ParaQString(erro),
                             paleta::Vermelho);
        return;
    }
    Venda = std::move(venda);
    VendaCarregada = true;
    LinhasVenda[0]->setText(QStringLiteral("Data: ") +
                            ParaQString(FormatarDataHora(Venda.criado_em, "dd/mm/yyyy hh:nn")));
    QString l2 =
        QStringLiteral("Pagamento: ") +
        (Venda.forma_pagamento.empty() ? QStringLiteral("—") : ParaQString(Venda.forma_pagamento));
    if (!Venda.vendedor_nome.empty())
        l2 += QStringLiteral("   ·   Atendido por: ") + ParaQString(Venda.vendedor_nome);
    LinhasVenda[1]->setText(l2);
    QString l3;
    if (ucadernetapg::EmAberto(compra)) {
        l3 = QStringLiteral("Em aberto: ") + ucadernetapg::ReaisCaderneta(compra.saldo);
        if (compra.pago > 0)
            l3 += QStringLiteral("   ·   Pago: ") + ucadernetapg::ReaisCaderneta(compra.pago);
    } else {
        l3 = QStringLiteral("PAGA");
        if (compra.pagoEm > 0)
            l3 += QStringLiteral(" em ") + ucadernetapg::DiaCaderneta(compra.pagoEm);
        if (!compra.recebimentos.empty()) {
            QString r = ParaQString(compra.recebimentos);
            r.remove(QStringLiteral("↳ "));
            r.replace(QLatin1Char('\n'), QStringLiteral("  ·  "));
            l3 += QStringLiteral("   ·   ") + r;
        }
    }
    LinhasVenda[2]->setText(l3);
    ListaItensVenda->Items.BeginUpdate();
    for (const TItemVenda& it : Venda.itens) {
        TListItem* item = ListaItensVenda->Items.Add();
        item->Caption = ParaQString(it.nome);
        item->SubItems << ParaQString(FormatarNumero(it.quantidade, "0.###", FormatoVirgula))
                       << ParaQString(FormatarMoeda(it.preco))
                       << ParaQString(FormatarMoeda(it.preco * it.quantidade));
    }
    ListaItensVenda->Items.EndUpdate();
    TotalVenda->setText(QStringLiteral("Total: ") + ucadernetapg::ReaisCaderneta(Venda.total));
}

void TPaginaCaderneta::FecharVenda() {
    PainelVenda->hide();
    VendaCarregada = false;
    CompraAberta = -1;
    FPreenchendo = true;
    ListaCompras->SetItemIndex(-1);
    FPreenchendo = false;
}

void TPaginaCaderneta::BaixarPdfVenda() {
    if (!VendaCarregada) return;
    MostrarMensagemVenda(QStringLiteral("Preparando o PDF…"), paleta::Texto);
    MensagemVenda->repaint();
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = AbrirPdfComprovante(Venda, Pessoa.nome, erro);
    }
    if (ok)
        MostrarMensagemVenda(
            QStringLiteral("PDF aberto: dá pra salvar ou imprimir pelo leitor de PDF."),
            paleta::Verde);
    else
        MostrarMensagemVenda(ParaQString(erro), paleta::Vermelho);
}

void TPaginaCaderneta::ImprimirVenda() {
    if (!VendaCarregada) return;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = ImprimirComprovante(Venda, Pessoa.nome, erro);
    }
    if (ok)
        MostrarMensagemVenda(QStringLiteral("Venda enviada para a impressora."), paleta::Verde);
    else if (!erro.empty())
        MostrarMensagemVenda(ParaQString(erro), paleta::Vermelho);
}

// ---- the statement ---------------------------------------------------------------------------

void TPaginaCaderneta::ExtratoEmPdf() {
    if (!PessoaAberta) return;
    MostrarAviso(2, QStringLiteral("Preparando o extrato…"));
    Aviso->repaint();
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = AbrirPdfExtrato(Pessoa, ComprasEmAberto(), erro);
    }
    if (ok) {
        MostrarAviso(0, QStringLiteral("PDF aberto. Escolha a impressora no leitor de PDF."));
        return;
    }
    if (erro.find("leitor de PDF") == std::string::npos) {
        MostrarAviso(1, ParaQString(erro));
        return;
    }
    // No program opens PDFs here: the statement goes to the printer instead.
    MostrarAviso(2, ParaQString(erro) + QStringLiteral(" Abrindo a impressão do sistema…"));
    Aviso->repaint();
    erro.clear();
    {
        TCursorEspera ampulheta;
        ok = ::ov::ImprimirExtrato(Pessoa, ComprasEmAberto(), erro);
    }
    if (ok)
        MostrarAviso(0, QStringLiteral("Extrato enviado para a impressora."));
    else if (!erro.empty())
        MostrarAviso(1, ParaQString(erro));
    else
        MostrarAviso(0, QString());
}

void TPaginaCaderneta::ImprimirExtrato() {
    if (!PessoaAberta) return;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = ::ov::ImprimirExtrato(Pessoa, ComprasEmAberto(), erro);
    }
    if (ok)
        MostrarAviso(0, QStringLiteral("Extrato enviado para a impressora."));
    else if (!erro.empty())
        MostrarAviso(1, ParaQString(erro));
}

// ---- the settlement and entry dialog --------------------------------------------------------

void TPaginaCaderneta::MontarDialogo() {
    TPainel* corpo = Painel->Corpo;
    PainelDialogo = new TPainel(corpo);
    PainelDialogo->DefinirCor(CorRGB(paleta::FundoAzul));
    PainelDialogo->setGeometry(0, 176, ucadernetapg::kLarguraPainel, 400);

    TituloDialogo = CriarTextoLivre(PainelDialogo, 18, true, CorRGB(0x000000), false);
    TituloDialogo->setGeometry(24, 0, 412, 28);
    SubtituloDialogo = CriarTextoLivre(PainelDialogo, 13, false, CorRGB(paleta::Texto), false);
    SubtituloDialogo->setWordWrap(true);
    SubtituloDialogo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SubtituloDialogo->setGeometry(24, 34, 412, 40);
    RotuloValor = CriarRotulo(PainelDialogo, 24, 86, 412, QString());
    CampoValor = CriarCampo(PainelDialogo, 24, 106, 412, true);
    new TMascarador(this, tmMoeda, CampoValor);
    CampoValor->installEventFilter(new ucadernetapg::TFiltroTeclasValor(CampoValor));
    RotuloSegundo = CriarRotulo(PainelDialogo, 24, 162, 412, QString());
    CampoDescricao = CriarCampo(PainelDialogo, 24, 182, 412, false);
    ComboForma = new TComboModerno(PainelDialogo);
    ComboForma->setGeometry(24, 182, 412, 38);
    DefinirRaio(ComboForma, 19);
    ComboForma->Items.Assign(
        {QStringLiteral("Dinheiro"), QStringLiteral("Pix"), QStringLiteral("Cartão de débito"),
         QStringLiteral("Cartão de crédito"), QStringLiteral("Transferência")});
    ComboForma->DefinirIndice(0);
    ErroDialogo = CriarTextoLivre(PainelDialogo, 13, true, CorRGB(paleta::Vermelho), false);
    ErroDialogo->setWordWrap(true);
    ErroDialogo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ErroDialogo->setGeometry(24, 236, 412, 40);
    BotaoConfirmar = CriarBotao(PainelDialogo, 24, 290, 202, 44, QString(), CorRGB(paleta::Azul),
                                Qt::white, [this](TPainel*) { ConfirmarLancamento(); });
    BotaoCancelar =
        CriarBotao(PainelDialogo, 234, 290, 202, 44, QStringLiteral("Cancelar"),
                   CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { FecharLancamento(); });
    PainelDialogo->hide();
}

void TPaginaCaderneta::MostrarErroDialogo(const QString& texto, unsigned cor) {
    DefinirCorTexto(ErroDialogo, CorRGB(cor));
    ErroDialogo->setText(texto);
}

TCompras TPaginaCaderneta::ComprasDaBaixa(double& soma) const {
    TCompras marcadas, abertas;
    for (size_t i = 0; i < Compras.size(); ++i) {
        const TCompra& c = Compras[i];
        if (!ucadernetapg::EmAberto(c)) continue;
        abertas.push_back(c);
        if (ListaCompras->EstaMarcado(static_cast<int>(i))) marcadas.push_back(c);
    }
    TCompras r = marcadas.empty() ? std::move(abertas) : std::move(marcadas);
    soma = 0;
    for (const TCompra& c : r)
        soma += c.saldo;
    return r;
}

void TPaginaCaderneta::AbrirLancamento(int modo) {
    if (!PessoaAberta || (modo != 1 && modo != 2)) return;
    ErroDialogo->clear();
    const bool funcionario = Pessoa.tipo == "funcionario";
    if (modo == 1) {
        double soma = 0;
        const TCompras cobertas = ComprasDaBaixa(soma);
        if (cobertas.empty()) {
            MostrarAviso(1, QStringLiteral("Nada em aberto para dar baixa."));
            return;
        }
        TituloDialogo->setText(QStringLiteral("Dar baixa"));
        SubtituloDialogo->setText(
            QString::number(cobertas.size()) + QStringLiteral(" compra(s) · saldo R$ ") +
            ParaQString(FormatarMoeda(soma)) + QStringLiteral(".") +
            (funcionario ? QStringLiteral(" O vale é quitado por inteiro.")
                         : QStringLiteral(" Pode receber só uma parte: entra da compra mais "
                                          "antiga para a mais nova.")));
        RotuloValor->setText(QStringLiteral("Valor recebido (R$)"));
        CampoValor->setText(ParaQString(FormatarMoeda(soma)));
        CampoValor->setReadOnly(funcionario);
        RotuloSegundo->setText(QStringLiteral("Forma de pagamento"));
        RotuloSegundo->setVisible(!funcionario);
        ComboForma->setVisible(!funcionario);
        CampoDescricao->parentWidget()->hide();
        BotaoConfirmar->DefinirLegenda(QStringLiteral("Confirmar baixa"));
    } else {
        const QString nome = ParaQString(Pessoa.nome);
        TituloDialogo->setText(funcionario ? QStringLiteral("Lançar vale")
                                           : QStringLiteral("Lançar débito no fiado"));
        SubtituloDialogo->setText(
            nome + (funcionario ? QStringLiteral(": o valor entra na carteira dele.")
                                : QStringLiteral(": o valor entra na caderneta dele.")));
        RotuloValor->setText(QStringLiteral("Valor (R$)"));
        CampoValor->setReadOnly(false);
        CampoValor->clear();
        RotuloSegundo->setText(
            funcionario ? QStringLiteral("Descrição (obrigatória: ex. adiantamento, vale gasolina)")
                        : QStringLiteral("Descrição (opcional)"));
        RotuloSegundo->show();
        ComboForma->hide();
        CampoDescricao->clear();
        CampoDescricao->parentWidget()->show();
        BotaoConfirmar->DefinirLegenda(QStringLiteral("Lançar"));
    }
    ModoDialogo = modo;
    DisporVistas();
    PainelDialogo->show();
    PainelDialogo->raise();
    CampoValor->setFocus();
}

void TPaginaCaderneta::FecharLancamento() {
    ModoDialogo = 0;
    PainelDialogo->hide();
}

void TPaginaCaderneta::ConfirmarLancamento() {
    if (ModoDialogo == 0 || !PessoaAberta) return;
    double valor = 0;
    if (!LerNumero(ParaUtf8(CampoValor->text()), valor) || !(valor > 0)) {
        MostrarErroDialogo(QStringLiteral("Digite o valor, por exemplo 50,00."), paleta::Vermelho);
        return;
    }
    const bool funcionario = Pessoa.tipo == "funcionario";
    const QString nome = ParaQString(Pessoa.nome);
    std::string erro;
    int status = 0;
    if (ModoDialogo == 2) {
        const std::string descricao = ParaUtf8(CampoDescricao->text().trimmed());
        if (funcionario && descricao.empty()) {
            MostrarErroDialogo(
                QStringLiteral("Descreva o vale (ex.: adiantamento, vale gasolina)."),
                paleta::Vermelho);
            return;
        }
        MostrarErroDialogo(QStringLiteral("Lançando…"), paleta::Texto);
        ErroDialogo->repaint();
        bool ok = false;
        {
            TCursorEspera ampulheta;
            ok = LancarNaCaderneta(Pessoa.tipo, Pessoa.id, valor, descricao, erro, &status);
        }
        if (ok) {
            ReabrirPessoa(QStringLiteral("Lançado: R$ ") + ParaQString(FormatarMoeda(valor)) +
                          QStringLiteral(" para ") + nome + QStringLiteral("."));
            return;
        }
        MostrarErroDialogo(
            QStringLiteral("Não lançou: ") + ucadernetapg::TextoFalhaEnvio(erro, status),
            paleta::Vermelho);
        return;
    }
    double soma = 0;
    const TCompras cobertas = ComprasDaBaixa(soma);
    if (cobertas.empty()) {
        MostrarErroDialogo(QStringLiteral("Nada em aberto para dar baixa."), paleta::Vermelho);
        return;
    }
    if (funcionario) valor = soma;
    if (valor > soma + ucadernetapg::kAberto) {
        MostrarErroDialogo(QStringLiteral("O valor passa do saldo (R$ ") +
                               ParaQString(FormatarMoeda(soma)) + QStringLiteral(")."),
                           paleta::Vermelho);
        return;
    }
    MostrarErroDialogo(QStringLiteral("Registrando a baixa…"), paleta::Texto);
    ErroDialogo->repaint();
    std::vector<std::string> ids;
    for (const TCompra& c : cobertas)
        ids.push_back(c.id);
    // A staff settlement sends no payment form: the combo box is hidden for staff, and its
    // caption is what the server maps.
    const std::string forma = ParaUtf8(ComboForma->ObterTexto());
    double aplicado = 0;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = ReceberNaCaderneta(Pessoa.tipo, Pessoa.id, ids, valor, forma, "", aplicado, erro,
                                &status);
    }
    if (ok) {
        ReabrirPessoa(QStringLiteral("Baixa registrada: R$ ") +
                      ParaQString(FormatarMoeda(aplicado)) + QStringLiteral(" de ") + nome +
                      QStringLiteral("."));
        return;
    }
    MostrarErroDialogo(
        QStringLiteral("Não deu baixa: ") + ucadernetapg::TextoFalhaEnvio(erro, status),
        paleta::Vermelho);
}

void TPaginaCaderneta::ReabrirPessoa(const QString& mensagem) {
    TDevedor pessoa = Pessoa;
    FecharLancamento();
    TDevedores novos;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = CarregarDevedores(novos, erro);
    }
    if (ok) MostrarDevedores(std::move(novos));  // a failure is not reported
    bool achou = false;
    for (const TDevedor& d : Devedores)
        if (d.id == pessoa.id && d.tipo == pessoa.tipo) {
            pessoa = d;
            achou = true;
            break;
        }
    if (!achou) {
        // Not among the debtors any more: the person paid everything.
        pessoa.total = 0;
        pessoa.qtdPedidos = 0;
    }
    AbrirPessoa(pessoa);
    MostrarAviso(0, mensagem);
}

// ---- the person picker -----------------------------------------------------------------------

void TPaginaCaderneta::MontarEscolha() {
    TPainel* corpo = Painel->Corpo;
    PainelEscolha = new TPainel(corpo);
    PainelEscolha->DefinirCor(CorRGB(paleta::FundoAzul));
    CriarRotulo(PainelEscolha, 24, 16, 412, QStringLiteral("Para quem? (cliente ou funcionário)"));
    CampoEscolha = CriarCampo(PainelEscolha, 24, 36, 412, false);
    AjudaEscolha = CriarTextoLivre(PainelEscolha, 12, false, CorRGB(paleta::TextoLegenda), false);
    AjudaEscolha->setWordWrap(true);
    AjudaEscolha->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    AjudaEscolha->setGeometry(24, 84, 412, 34);
    AjudaEscolha->setText(
        QStringLiteral("Digite o nome e clique na pessoa. Cliente: débito no "
                       "fiado. Funcionário: vale."));
    ListaEscolha = new TListView(PainelEscolha);
    ListaEscolha->setFont(FonteKit(15));
    ListaEscolha->Moldura = true;
    ListaEscolha->PermiteMarcar = false;
    ListaEscolha->Columns.Adicionar({{"Nome", 290}, {"Tipo", 110}});
    ListaEscolha->OnClick = [this](TCustomListView* l) { EscolherPessoa(l->ItemIndex()); };

    TimerEscolha = new QTimer(this);
    TimerEscolha->setSingleShot(true);
    TimerEscolha->setInterval(300);
    QObject::connect(TimerEscolha, &QTimer::timeout, this, [this] { BuscarPessoas(); });
    QObject::connect(CampoEscolha, &QLineEdit::textChanged, this, [this] {
        if (!FPreenchendo) TimerEscolha->start();
    });
    PainelEscolha->hide();
}

void TPaginaCaderneta::AbrirEscolhaPessoa() {
    PessoaAberta = false;
    FecharLancamento();
    PainelVenda->hide();
    VendaCarregada = false;
    PainelPagamentos->hide();
    PainelCobranca->hide();
    FPreenchendo = true;
    CampoEscolha->clear();
    FPreenchendo = false;
    TimerEscolha->stop();
    ListaEscolha->Items.Clear();
    Escolhas.clear();
    Painel->Abrir(QStringLiteral("Lançar na caderneta"));
    DisporVistas();
    PainelEscolha->show();
    PainelEscolha->raise();
    CampoEscolha->setFocus();
}

void TPaginaCaderneta::BuscarPessoas() {
    TimerEscolha->stop();
    const std::string consulta = ParaUtf8(CampoEscolha->text().trimmed());
    ListaEscolha->Items.Clear();
    Escolhas.clear();
    if (!consulta.empty()) {
        TCursorEspera ampulheta;
        TClis clientes;
        bool temMais = false;
        std::string erro;
        if (BuscarClientes(consulta, 0, clientes, temMais, erro))
            for (const TCli& c : clientes) {
                if (!c.ativo) continue;
                TDevedor d;
                d.tipo = "cliente";
                d.id = c.id;
                d.nome = c.nome;
                d.contato = c.contato;
                d.limite = c.limite_credito;
                d.total = c.credito_usado;
                Escolhas.push_back(std::move(d));
            }
        TFuncs funcionarios;
        if (BuscarFuncionarios(consulta, 0, funcionarios, temMais, erro))
            for (const TFunc& f : funcionarios) {
                if (!f.ativo) continue;
                TDevedor d;
                d.tipo = "funcionario";
                d.id = f.id;
                d.nome = f.nome;
                d.contato = f.contato;
                d.funcao = f.funcao;
                d.limite = f.limite_carteira;
                d.total = f.carteira_usado;
                Escolhas.push_back(std::move(d));
            }
    }
    ListaEscolha->Items.BeginUpdate();
    for (const TDevedor& d : Escolhas) {
        TListItem* item = ListaEscolha->Items.Add();
        item->Caption = ParaQString(d.nome);
        item->SubItems << (d.tipo == "funcionario" ? QStringLiteral("Funcionário")
                                                   : QStringLiteral("Cliente"));
    }
    ListaEscolha->Items.EndUpdate();
}

void TPaginaCaderneta::EscolherPessoa(int linha) {
    if (linha < 0 || linha >= static_cast<int>(Escolhas.size())) return;
    TDevedor pessoa = Escolhas[static_cast<size_t>(linha)];
    pessoa.qtdPedidos = 0;
    pessoa.maisAntigo = ObterAgoraServidor();
    for (const TDevedor& d : Devedores)
        if (d.id == pessoa.id && d.tipo == pessoa.tipo) {
            pessoa = d;
            break;
        }
    PainelEscolha->hide();
    AbrirPessoa(pessoa);
    AbrirLancamento(2);
}

// ---- payments and charges --------------------------------------------------------------------

void TPaginaCaderneta::MontarPagamentos() {
    PainelPagamentos = new TPainel(Painel->Corpo);
    PainelPagamentos->DefinirCor(CorRGB(paleta::FundoAzul));
    BotaoVoltarPagamentos =
        CriarBotao(PainelPagamentos, 24, 14, 190, 36, QStringLiteral("‹  Voltar às compras"),
                   CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { FecharPagamentos(); });
    BotaoVoltarPagamentos->setFont(FonteKit(14, 2));
    TituloPagamentos = CriarTextoLivre(PainelPagamentos, 17, true, CorRGB(0x000000), false);
    TituloPagamentos->setGeometry(24, 60, 412, 24);
    CartaoPago = new TPainel(PainelPagamentos);
    CartaoPago->DefinirCor(CorRGB(paleta::AzulPalido));
    CartaoPago->Tag = 14;
    CartaoPago->setGeometry(24, 92, 412, 86);
    LegendaPago = CriarTextoLivre(CartaoPago, 13, true, CorRGB(paleta::TextoLegenda), false);
    LegendaPago->setText(QStringLiteral("JÁ PAGOU"));
    LegendaPago->setGeometry(16, 10, 380, 18);
    ValorPago = CriarTextoLivre(CartaoPago, 24, true, CorRGB(paleta::Verde), false);
    ValorPago->setGeometry(16, 28, 380, 30);
    StatusPago = CriarTextoLivre(CartaoPago, 12, false, CorRGB(paleta::TextoLegenda), false);
    StatusPago->setGeometry(16, 60, 380, 18);
    ListaPagamentos = new TListView(PainelPagamentos);
    ListaPagamentos->setFont(FonteKit(14));
    ListaPagamentos->Moldura = true;
    ListaPagamentos->AlturaCabecalho = 0;
    ListaPagamentos->AlturaLinha = 56;
    ListaPagamentos->PermiteMarcar = false;
    // The payment's line is free text (who received, the purchase, a note): it takes the
    // spare width and may be shortened; the amount keeps its width.
    ListaPagamentos->Columns.Adicionar(
        {{"Pagamento", 282, TAlinhamento::Esquerda, 1}, {"Valor", 110, TAlinhamento::Direita}});
    NotaPagamentos = CriarTextoLivre(PainelPagamentos, 12, false, CorRGB(0x777777), false);
    NotaPagamentos->setWordWrap(true);
    NotaPagamentos->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    NotaPagamentos->setText(
        QStringLiteral("Cada pagamento do fiado: quando, como e quem recebeu. "
                       "Pix e boleto pagos no banco entram sozinhos."));
    PainelPagamentos->hide();
}

void TPaginaCaderneta::MontarCobranca() {
    PainelCobranca = new TPainel(Painel->Corpo);
    PainelCobranca->DefinirCor(CorRGB(paleta::FundoAzul));
    BotaoVoltarCobranca =
        CriarBotao(PainelCobranca, 24, 14, 190, 36, QStringLiteral("‹  Voltar às compras"),
                   CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { FecharCobranca(); });
    BotaoVoltarCobranca->setFont(FonteKit(14, 2));
    TituloCobranca = CriarTextoLivre(PainelCobranca, 18, true, CorRGB(0x000000), false);
    TituloCobranca->setText(QStringLiteral("Cobrar por Pix ou boleto"));
    TituloCobranca->setGeometry(24, 64, 412, 26);
    ResumoCobranca = CriarTextoLivre(PainelCobranca, 13, false, CorRGB(paleta::Texto), false);
    ResumoCobranca->setWordWrap(true);
    ResumoCobranca->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ResumoCobranca->setGeometry(24, 94, 412, 62);
    RotuloValorPix = CriarRotulo(PainelCobranca, 24, 160, 412, QStringLiteral("Valor do Pix (R$)"));
    CampoPix = CriarCampo(PainelCobranca, 24, 180, 412, true);
    new TMascarador(this, tmMoeda, CampoPix);
    CampoPix->installEventFilter(new ucadernetapg::TFiltroTeclasValor(CampoPix));
    auto botao = [this](int x, int y, const QString& legenda, std::function<void()> f) {
        TBotaoHover* b = CriarBotao(PainelCobranca, x, y, 202, 44, legenda, CorRGB(paleta::Azul),
                                    Qt::white, [f = std::move(f)](TPainel*) { f(); });
        b->setFont(FonteKit(15, 2));
        return b;
    };
    BotaoGerarPix = botao(24, 232, QStringLiteral("Gerar Pix"), [this] { GerarPix(); });
    BotaoGerarBoleto = botao(234, 232, QStringLiteral("Gerar boleto"), [this] { GerarBoleto(); });
    MensagemCobranca = CriarTextoLivre(PainelCobranca, 13, true, CorRGB(paleta::Verde), false);
    MensagemCobranca->setWordWrap(true);
    MensagemCobranca->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MensagemCobranca->setGeometry(24, 284, 412, 36);
    ImagemQr = new QLabel(PainelCobranca);
    ImagemQr->setAlignment(Qt::AlignCenter);
    ImagemQr->setGeometry(24, 324, 160, 160);
    TextoResultado = CriarTextoLivre(PainelCobranca, 14, true, CorRGB(0x000000), false);
    TextoResultado->setWordWrap(true);
    TextoResultado->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    BotaoAbrirBoleto = botao(24, 380, QStringLiteral("Abrir boleto"), [this] { AbrirBoleto(); });
    CampoCodigo = CriarCampo(PainelCobranca, 24, 494, 412, false);
    CampoCodigo->setReadOnly(true);
    BotaoCopiar = botao(24, 544, QStringLiteral("Copiar código"), [this] { CopiarCodigo(); });
    BotaoZap = botao(234, 544, QStringLiteral("Enviar no WhatsApp"), [this] { EnviarWhatsApp(); });
    EsconderResultadoCobranca();
    PainelCobranca->hide();
}

void TPaginaCaderneta::AtualizarVistaPessoa() {
    if (!VistaPessoa || !PainelCobranca) return;
    const bool coberta = !PainelVenda->isHidden() || !PainelEscolha->isHidden() ||
                         !PainelPagamentos->isHidden() || !PainelCobranca->isHidden();
    VistaPessoa->setVisible(!coberta);
    SecaoCompras->setVisible(PainelDialogo->isHidden());
}

bool TPaginaCaderneta::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (Painel && objeto == Painel->Corpo) {
        if (tipo == QEvent::Resize && VistaPessoa) {
            VistaPessoa->setGeometry(Painel->Corpo->rect());
            SecaoCompras->setGeometry(VistaPessoa->rect());
        }
    } else if (tipo == QEvent::ShowToParent || tipo == QEvent::HideToParent) {
        AtualizarVistaPessoa();
    }
    return TPagina::eventFilter(objeto, evento);
}

void TPaginaCaderneta::DisporVistas() {
    if (!PainelCobranca) return;
    TPainel* corpo = Painel->Corpo;
    const int w = corpo->width(), h = corpo->height();
    // The sale view fits the body, whatever its height: its list gives way first.
    PainelVenda->setGeometry(0, 0, w, h);
    ListaItensVenda->setGeometry(24, 172, 412, std::max(0, h - 352));
    TotalVenda->setGeometry(24, h - 172, 412, 26);
    BotaoPdfVenda->setGeometry(24, h - 136, 202, 44);
    BotaoImprimirVenda->setGeometry(234, h - 136, 202, 44);
    MensagemVenda->setGeometry(24, h - 84, 412, 44);
    PainelDialogo->setGeometry(0, 176, w, std::max(0, h - 176));
    PainelEscolha->setGeometry(0, 0, w, h);
    ListaEscolha->setGeometry(24, 124, 412, std::max(0, h - 148));
    PainelPagamentos->setGeometry(0, 0, w, h);
    ListaPagamentos->setGeometry(24, 188, 412, std::max(0, h - 242));
    NotaPagamentos->setGeometry(24, h - 46, 412, 34);
    // The list keeps 20 px for its scroll bar.
    ListaPagamentos->AjustarColunas(ListaPagamentos->width() - 20);
    PainelCobranca->setGeometry(0, 0, w, h);
    DisporResultadoCobranca();
}

void TPaginaCaderneta::DisporResultadoCobranca() {
    const bool curta = Painel->Corpo->height() < ucadernetapg::kAlturaResultadoInteiro;
    QWidget* anelCodigo = CampoCodigo->parentWidget();
    BotaoAbrirBoleto->move(24, 380);
    if (Gerado == 2) {
        // The slip: its line, "Abrir boleto", then the link and its buttons.
        TextoResultado->setGeometry(24, 330, 412, 44);
        anelCodigo->move(24, curta ? 432 : 494);
        BotaoCopiar->move(24, curta ? 482 : 544);
        BotaoZap->move(234, curta ? 482 : 544);
        return;
    }
    // The Pix: the QR with its lines at its right, the code below; short, the code's buttons
    // stand under the lines, beside the QR.
    ImagemQr->setGeometry(24, 324, 160, 160);
    TextoResultado->setGeometry(196, 330, 240, curta ? 58 : 150);
    anelCodigo->move(24, 494);
    BotaoCopiar->move(curta ? 234 : 24, curta ? 392 : 544);
    BotaoZap->move(234, curta ? 440 : 544);
}

bool TPaginaCaderneta::CarregarPagamentos(std::string& erro) {
    InfoCobrancaCarregada = false;
    Pagamentos.clear();
    TPagamentos pagamentos;
    TCobrancaInfo info;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = CarregarCobranca(Pessoa.id, pagamentos, info, erro);
    }
    if (!ok) return false;
    Pagamentos = std::move(pagamentos);
    InfoCobranca = std::move(info);
    InfoCobrancaCarregada = true;
    const double hoje = std::trunc(ObterHojeServidor());
    ListaPagamentos->Items.BeginUpdate();
    ListaPagamentos->Items.Clear();
    for (const TPagamento& p : Pagamentos) {
        QString quando;
        if (!(p.quando > 0))
            quando = QStringLiteral("—");
        else if (std::trunc(p.quando) == hoje)
            quando = QStringLiteral("Hoje · ") + ParaQString(FormatarDataHora(p.quando, "hh:nn"));
        else if (std::trunc(p.quando) == hoje - 1)
            quando = QStringLiteral("Ontem · ") + ParaQString(FormatarDataHora(p.quando, "hh:nn"));
        else
            quando = ParaQString(FormatarDataHora(p.quando, "dd/mm/yyyy · hh:nn"));
        QStringList partes;
        if (!p.quem.empty()) partes << QStringLiteral("Recebido por ") + ParaQString(p.quem);
        if (!p.compra.empty()) partes << QStringLiteral("compra ") + ParaQString(p.compra);
        if (!p.obs.empty()) partes << ParaQString(p.obs);
        TListItem* item = ListaPagamentos->Items.Add();
        item->Caption = quando + QStringLiteral(" · ") + ParaQString(p.forma);
        item->Subtitulo = partes.isEmpty() ? QStringLiteral("Pagamento do fiado")
                                           : partes.join(QStringLiteral(" · "));
        item->SubItems << QStringLiteral("+ R$ ") + ParaQString(FormatarMoeda(p.valor));
        item->ColunaCor = 1;
        item->CorTexto = CorRGB(paleta::Verde);
    }
    ListaPagamentos->Items.EndUpdate();
    ValorPago->setText(ucadernetapg::ReaisCaderneta(InfoCobranca.pago));
    const size_t n = Pagamentos.size();
    StatusPago->setText(QStringLiteral("Resta ") + ucadernetapg::ReaisCaderneta(Pessoa.total) +
                        QStringLiteral("  ·  ") +
                        (n == 0   ? QStringLiteral("nenhum pagamento ainda")
                         : n == 1 ? QStringLiteral("1 pagamento")
                                  : QString::number(n) + QStringLiteral(" pagamentos")));
    return true;
}

void TPaginaCaderneta::AbrirPagamentos() {
    if (!PessoaAberta) return;
    ValorPago->setText(QStringLiteral("…"));
    StatusPago->setText(QStringLiteral("Carregando…"));
    DefinirCorTexto(StatusPago, CorRGB(paleta::TextoLegenda));
    ListaPagamentos->Items.Clear();
    DisporVistas();
    TituloPagamentos->setText(QStringLiteral("Pagamentos de ") + ParaQString(Pessoa.nome));
    PainelPagamentos->show();
    PainelPagamentos->raise();
    PainelPagamentos->repaint();
    std::string erro;
    if (CarregarPagamentos(erro)) {
        DefinirCorTexto(StatusPago, CorRGB(paleta::TextoLegenda));
        return;
    }
    ValorPago->setText(QStringLiteral("—"));
    DefinirCorTexto(StatusPago, CorRGB(paleta::Vermelho));
    StatusPago->setText(QStringLiteral("Não consegui carregar: ") + ParaQString(erro));
}

void TPaginaCaderneta::FecharPagamentos() {
    PainelPagamentos->hide();
}

void TPaginaCaderneta::MostrarMensagemCobranca(const QString& texto, bool erro) {
    DefinirCorTexto(MensagemCobranca, CorRGB(erro ? paleta::Vermelho : paleta::Verde));
    MensagemCobranca->setText(texto);
}

void TPaginaCaderneta::EsconderResultadoCobranca() {
    ImagemQr->hide();
    ImagemQr->clear();
    TextoResultado->hide();
    BotaoAbrirBoleto->hide();
    CampoCodigo->parentWidget()->hide();
    BotaoCopiar->hide();
    BotaoZap->hide();
}

std::vector<std::string> TPaginaCaderneta::ComprasDaCobranca(double& soma) const {
    soma = 0;
    std::vector<std::string> ids;
    const bool algumaMarcada = [&] {
        for (size_t i = 0; i < Compras.size(); ++i)
            if (ucadernetapg::EmAberto(Compras[i]) &&
                ListaCompras->EstaMarcado(static_cast<int>(i)))
                return true;
        return false;
    }();
    for (size_t i = 0; i < Compras.size(); ++i) {
        const TCompra& c = Compras[i];
        if (!ucadernetapg::EmAberto(c)) continue;
        if (algumaMarcada && !ListaCompras->EstaMarcado(static_cast<int>(i))) continue;
        if (InfoCobrancaCarregada &&
            std::find(InfoCobranca.comCobranca.begin(), InfoCobranca.comCobranca.end(), c.id) !=
                InfoCobranca.comCobranca.end())
            continue;
        ids.push_back(c.id);
        soma += c.saldo;
    }
    return ids;
}

void TPaginaCaderneta::AbrirCobranca() {
    if (!PessoaAberta) return;
    DisporVistas();
    Gerado = 0;
    EsconderResultadoCobranca();
    ResumoCobranca->setText(QStringLiteral("Carregando…"));
    MensagemCobranca->clear();
    CampoPix->clear();
    PainelCobranca->show();
    PainelCobranca->raise();
    PainelCobranca->repaint();
    std::string erro;
    if (!CarregarPagamentos(erro)) {
        ResumoCobranca->clear();
        MostrarMensagemCobranca(QStringLiteral("Não consegui abrir: ") + ParaQString(erro), true);
        return;
    }
    double soma = 0;
    const size_t n = ComprasDaCobranca(soma).size();
    const size_t w = InfoCobranca.comCobranca.size();
    QString resumo;
    if (n > 0) {
        resumo =
            QString::number(n) + (n == 1 ? QStringLiteral(" compra") : QStringLiteral(" compras")) +
            QStringLiteral(" · falta R$ ") + ParaQString(FormatarMoeda(soma)) + QStringLiteral(".");
        if (w > 0)
            resumo +=
                QStringLiteral(" ") + QString::number(w) +
                (w == 1 ? QStringLiteral(" compra já tem") : QStringLiteral(" compras já têm")) +
                QStringLiteral(" Pix/boleto esperando e ficou de fora.");
        resumo += QStringLiteral(
            " Quando o cliente pagar, a baixa é automática. Pix de uma parte "
            "abate uma compra só.");
    } else if (w == 0) {
        resumo = QStringLiteral("Nada em aberto para cobrar.");
    } else {
        resumo = QStringLiteral(
            "As compras marcadas já têm Pix ou boleto esperando o cliente "
            "pagar. Quando ele pagar, a baixa é automática.");
    }
    if (!InfoCobranca.temAsaas)
        resumo += QStringLiteral(
            "\r\nA loja ainda não conectou a conta Asaas (no site: "
            "Configurações > Recebimentos).");
    else if (!InfoCobranca.cpfOk)
        resumo += QStringLiteral("\r\nFalta o CPF/CNPJ de ") + ParaQString(Pessoa.nome) +
                  QStringLiteral(" (abra a ficha em Clientes).");
    ResumoCobranca->setText(resumo);
    if (n > 0) CampoPix->setText(ParaQString(FormatarMoeda(soma)));
    CampoPix->setFocus();
}

void TPaginaCaderneta::FecharCobranca() {
    PainelCobranca->hide();
    if (Gerado != 0 && PessoaAberta) AbrirPessoa(TDevedor(Pessoa));
}

void TPaginaCaderneta::MostrarPixGerado() {
    Gerado = 1;
    ImagemQr->clear();
    ImagemQr->hide();
    std::string base64 = Pix.qrCodeBase64;
    const size_t virgula = base64.find(',');
    if (virgula != std::string::npos) base64.erase(0, virgula + 1);
    if (!base64.empty()) {
        const auto decodificado = QByteArray::fromBase64Encoding(
            QByteArray::fromStdString(base64), QByteArray::AbortOnBase64DecodingErrors);
        QImage imagem;
        // A QR that does not read as PNG is left out; the code and the buttons still show.
        if (decodificado && imagem.loadFromData(*decodificado, "PNG")) {
            ImagemQr->setPixmap(QPixmap::fromImage(
                imagem.scaled(160, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            ImagemQr->show();
        }
    }
    DisporResultadoCobranca();
    TextoResultado->setText(QStringLiteral("Pix de R$ ") + ParaQString(FormatarMoeda(Pix.valor)) +
                            QStringLiteral("\r\n") + ucadernetapg::TextoQuantas(Pix.quantas) +
                            QStringLiteral("\r\nVale até ") + ParaQString(Pix.vencimento));
    TextoResultado->show();
    CampoCodigo->setText(ParaQString(Pix.copiaECola));
    CampoCodigo->setCursorPosition(0);
    CampoCodigo->parentWidget()->show();
    BotaoCopiar->DefinirLegenda(QStringLiteral("Copiar código"));
    BotaoCopiar->show();
    BotaoZap->show();
    MostrarMensagemCobranca(QStringLiteral("Pix gerado. Copie o código e mande pro cliente: quando "
                                           "ele pagar, a baixa é automática."),
                            false);
}

void TPaginaCaderneta::MostrarPixExemplo() {
    Pix = TPixGerado{};
    Pix.valor = 450;
    Pix.quantas = 1;
    Pix.vencimento = ucadernetapg::kVencimentoExemplo;
    Pix.copiaECola = ucadernetapg::kPixExemplo;
    MostrarPixGerado();
}

void TPaginaCaderneta::GerarPix() {
    if (!PessoaAberta || !InfoCobrancaCarregada) return;
    double valor = 0;
    if (!LerNumero(ParaUtf8(CampoPix->text()), valor) || !(valor > 0)) {
        MostrarMensagemCobranca(QStringLiteral("Digite o valor do Pix, por exemplo 50,00."), true);
        return;
    }
    double soma = 0;
    const std::vector<std::string> ids = ComprasDaCobranca(soma);
    if (ids.empty()) {
        MostrarMensagemCobranca(QStringLiteral("Nada em aberto para cobrar."), true);
        return;
    }
    MostrarMensagemCobranca(QStringLiteral("Gerando o Pix…"), false);
    EsconderResultadoCobranca();
    PainelCobranca->repaint();
    if (EmModoDemo()) {
        // Nothing is charged in demo mode: the sample stands in for the answer.
        MostrarPixExemplo();
        return;
    }
    TPixGerado pix;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = GerarPixCaderneta(Pessoa.id, ids, valor, pix, erro);
    }
    if (!ok) {
        MostrarMensagemCobranca(ParaQString(erro), true);
        return;
    }
    Pix = std::move(pix);
    MostrarPixGerado();
}

void TPaginaCaderneta::GerarBoleto() {
    if (!PessoaAberta || !InfoCobrancaCarregada) return;
    double soma = 0;
    const std::vector<std::string> ids = ComprasDaCobranca(soma);
    if (ids.empty()) {
        MostrarMensagemCobranca(QStringLiteral("Nada em aberto para cobrar."), true);
        return;
    }
    if (EmModoDemo()) {
        MostrarMensagemCobranca(ucadernetapg::kSemCobrancaNoExemplo, false);
        return;
    }
    MostrarMensagemCobranca(QStringLiteral("Gerando o boleto…"), false);
    EsconderResultadoCobranca();
    PainelCobranca->repaint();
    TBoletoGerado boleto;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = GerarBoletoCaderneta(Pessoa.id, ids, 5, boleto, erro);
    }
    if (!ok) {
        MostrarMensagemCobranca(ParaQString(erro), true);
        return;
    }
    Boleto = std::move(boleto);
    Gerado = 2;
    DisporResultadoCobranca();
    TextoResultado->setText(QStringLiteral("Boleto de R$ ") +
                            ParaQString(FormatarMoeda(Boleto.valor)) + QStringLiteral(" · ") +
                            ucadernetapg::TextoQuantas(Boleto.quantas) +
                            QStringLiteral(" · vence ") + ParaQString(Boleto.vencimento));
    TextoResultado->show();
    BotaoAbrirBoleto->show();
    CampoCodigo->setText(ParaQString(Boleto.url));
    CampoCodigo->setCursorPosition(0);
    CampoCodigo->parentWidget()->show();
    BotaoCopiar->DefinirLegenda(QStringLiteral("Copiar link"));
    BotaoCopiar->show();
    BotaoZap->show();
    MostrarMensagemCobranca(
        QStringLiteral("Boleto gerado. Quando o cliente pagar, a baixa é automática."), false);
    AbrirLinkBoleto(Boleto.url);
}

void TPaginaCaderneta::AbrirLinkBoleto(const std::string& url) {
    // The server's text only ever reaches the browser as a web address; never a shell.
    const QUrl endereco(ParaQString(url), QUrl::StrictMode);
    const QString esquema = endereco.scheme().toLower();
    if (!endereco.isValid() ||
        (esquema != QStringLiteral("http") && esquema != QStringLiteral("https")) ||
        endereco.host().isEmpty()) {
        MostrarMensagemCobranca(QStringLiteral("Este link do boleto não é um endereço de internet "
                                               "(http ou https): não abri."),
                                true);
        return;
    }
    if (AbrirLink) AbrirLink(endereco);
}

void TPaginaCaderneta::AbrirBoleto() {
    if (Gerado == 2 && !Boleto.url.empty()) AbrirLinkBoleto(Boleto.url);
}

void TPaginaCaderneta::CopiarCodigo() {
    const QString texto = CampoCodigo->text();
    if (texto.isEmpty()) return;
    if (!Copiar || !Copiar(texto)) {
        MostrarMensagemCobranca(
            QStringLiteral("Não consegui copiar. Selecione o código e copie com Ctrl+C."), true);
        return;
    }
    MostrarMensagemCobranca(
        Gerado == 1 ? QStringLiteral("Código do Pix copiado. Cole no WhatsApp do cliente.")
                    : QStringLiteral("Link do boleto copiado. Cole no WhatsApp do cliente."),
        false);
}

void TPaginaCaderneta::EnviarWhatsApp() {
    if (Gerado == 0 || !InfoCobrancaCarregada || !PessoaAberta) return;
    if (EmModoDemo()) {
        MostrarMensagemCobranca(ucadernetapg::kSemCobrancaNoExemplo, false);
        return;
    }
    MostrarMensagemCobranca(QStringLiteral("Enviando…"), false);
    MensagemCobranca->repaint();
    const std::string nome = Pessoa.nome;
    const std::string loja = EmpresaNome();
    auto frase = [](int32_t n) {
        return n == 1 ? std::string("a compra") : "as " + std::to_string(n) + " compras";
    };
    std::vector<std::string> textos;
    if (Gerado == 1) {
        textos.push_back("Oi " + nome + "! Segue o Pix pra acertar " + frase(Pix.quantas) +
                         " da caderneta na " + loja + ": R$ " + FormatarMoeda(Pix.valor) +
                         ". O código vem na próxima mensagem, é só copiar e pagar no app do "
                         "banco. Vale até " +
                         Pix.vencimento + ".");
        textos.push_back(Pix.copiaECola);
    } else {
        textos.push_back("Oi " + nome + "! Segue o boleto pra acertar " + frase(Boleto.quantas) +
                         " da caderneta na " + loja + ": R$ " + FormatarMoeda(Boleto.valor) +
                         ", vence em " + Boleto.vencimento + ". " + Boleto.url);
    }
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = EnviarCobrancaWhatsApp(Pessoa.id, textos, erro);
    }
    if (ok)
        MostrarMensagemCobranca((Gerado == 1 ? QStringLiteral("Pix") : QStringLiteral("Boleto")) +
                                    QStringLiteral(" enviado pro WhatsApp de ") +
                                    ParaQString(nome) + QStringLiteral("."),
                                false);
    else
        MostrarMensagemCobranca(ParaQString(erro), true);
}

// ---- demo ------------------------------------------------------------------------------------

void TPaginaCaderneta::MostrarCenaDemo(int cena) {
    if (cena >= 1 && cena <= 4)
        DemoPasso(cena);
    else if (cena == 60)
        DemoPasso(5);
    else
        DemoSelecionarPessoa();
}

void TPaginaCaderneta::DemoSelecionarPessoa() {
    if (ListaDevedores->Items.Count() > 0) ListaDevedores->SetItemIndex(0);
}

void TPaginaCaderneta::DemoPasso(int passo) {
    if (passo == 5) {
        Aba = 3;
        PreencherLista();
    }
    if (Mostrados.empty()) return;
    AbrirPessoa(TDevedor(Mostrados[0]));
    switch (passo) {
        case 1:
            MarcarTudo();
            break;
        case 2:
            AbrirVenda(0);
            break;
        case 3:
            AbrirPagamentos();
            break;
        case 4:
            AbrirCobranca();
            // A sample in place, without any request: nothing is charged in the demo.
            if (!PainelCobranca->isHidden()) MostrarPixExemplo();
            break;
        default:
            break;
    }
}

}  // namespace ov
