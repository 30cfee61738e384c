#include "sales/ucadernetapg.h"

#include "core/uapi.h"
#include "core/ubusca.h"
#include "core/udatahora.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "sales/ucaixarel.h"
#include "widgets/ucalendario.h"
#include "widgets/ucartaoaviso.h"
#include "widgets/udesenho.h"
#include "widgets/uiconesvg.h"
#include "widgets/ulistamod.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ov {

namespace ucadernetapg {

constexpr unsigned kVerde = 0x0A8A3C;
constexpr unsigned kCinza = 0x666666;
constexpr unsigned kCinzaEscuro = 0x333333;
constexpr int kAlturaTopo = 226;
constexpr int kLarguraPainel = 460;
// A balance counts as open above this many reais.
constexpr double kAberto = 0.004;

// The wait cursor for as long as one server call runs.
class TAmpulhetaCaderneta {
public:
    TAmpulhetaCaderneta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TAmpulhetaCaderneta() { QApplication::restoreOverrideCursor(); }
    TAmpulhetaCaderneta(const TAmpulhetaCaderneta&) = delete;
    TAmpulhetaCaderneta& operator=(const TAmpulhetaCaderneta&) = delete;
};

QLabel* RotuloCaderneta(QWidget* pai, int px, bool negrito, unsigned cor) {
    auto* r = new QLabel(pai);
    r->setFont(FonteKit(px, negrito ? 2 : 0));
    QPalette pal = r->palette();
    pal.setColor(QPalette::WindowText, CorRGB(cor));
    r->setPalette(pal);
    return r;
}

void CorRotuloCaderneta(QLabel* r, unsigned cor) {
    QPalette pal = r->palette();
    pal.setColor(QPalette::WindowText, CorRGB(cor));
    r->setPalette(pal);
}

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
    titulo = RotuloCaderneta(cartao, 13, true, kCinza);
    titulo->setAlignment(Qt::AlignCenter);
    valor = RotuloCaderneta(cartao, 32, true, 0x000000);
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
}

TPaginaCaderneta::~TPaginaCaderneta() = default;

void TPaginaCaderneta::MontarTopo() {
    AreaTopo = new TPainel(this);
    AreaTopo->DefinirCor(Qt::white);
    AreaTopo->setGeometry(0, 0, std::max(width(), 700), ucadernetapg::kAlturaTopo);

    RotuloTitulo = ucadernetapg::RotuloCaderneta(AreaTopo, 26, true, 0x000000);
    RotuloTitulo->setText(QStringLiteral("Caderneta"));
    RotuloTitulo->setGeometry(32, 22, 240, 36);
    RotuloContagem = ucadernetapg::RotuloCaderneta(AreaTopo, 15, false, ucadernetapg::kCinza);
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
                       [this](TPainel*) { AbrirSeletorPessoa(); });

    CampoBusca = CriarCampo(AreaTopo, 336, 20, 280, false);
    if (auto* anel = qobject_cast<TPainel*>(CampoBusca->parentWidget())) {
        anel->DefinirCor(CorRGB(paleta::AzulPalido));
        DefinirRaio(anel, 19);
    }
    DefinirCorEdit(CampoBusca, CorRGB(paleta::AzulPalido));
    AjustarFonteCampo(CampoBusca, 14);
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
    RotuloMensagem = ucadernetapg::RotuloCaderneta(AreaTopo, 14, true, paleta::Vermelho);
    RotuloMensagem->setGeometry(32, 204, 636, 20);

    ListaDevedores = new TListView(this);
    ListaDevedores->setFont(FonteKit(15));
    ListaDevedores->AlturaCabecalho = 50;
    ListaDevedores->EstiloCartao = true;
    ListaDevedores->RealceNoCartao = true;
    ListaDevedores->PermiteMarcar = false;
    struct TColuna {
        const char* titulo;
        bool direita;
        int largura;
    };
    for (const TColuna& c : {TColuna{"Nome", false, 190}, TColuna{"Tipo", false, 90},
                             TColuna{"Qtd", true, 60}, TColuna{"Mais antiga", false, 90},
                             TColuna{"Limite", true, 80}, TColuna{"Em aberto", true, 95}}) {
        TListColumn* col = ListaDevedores->Columns.Add();
        col->Caption = QString::fromUtf8(c.titulo);
        col->Alignment = c.direita ? TAlinhamento::Direita : TAlinhamento::Esquerda;
        col->SetWidth(c.largura);
    }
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

    CartaoPessoa = new TPainel(corpo);
    CartaoPessoa->DefinirCor(CorRGB(paleta::AzulPalido));
    CartaoPessoa->Tag = 14;
    CartaoPessoa->setGeometry(24, 16, 412, 148);
    for (int i = 0; i < 6; ++i) {
        LinhasPessoa[i] =
            ucadernetapg::RotuloCaderneta(CartaoPessoa, 14, i == 5, ucadernetapg::kCinzaEscuro);
        LinhasPessoa[i]->setGeometry(16, 10 + 22 * i, 380, 20);
    }

    TituloCompras = ucadernetapg::RotuloCaderneta(corpo, 14, true, ucadernetapg::kCinzaEscuro);
    TituloCompras->setText(QStringLiteral("Compras (em aberto e pagas)"));
    TituloCompras->setGeometry(24, 180, 260, 20);

    DataDe = new TCampoData(this, corpo, 24, 204, [this](TCampoData*) { MarcarPorData(); });
    DataDe->PainelCampo()->resize(122, DataDe->PainelCampo()->height());
    DataDe->Posicionar();
    DefinirDica(DataDe->Edicao(), QStringLiteral("Início"));
    RotuloAte = ucadernetapg::RotuloCaderneta(corpo, 13, true, ucadernetapg::kCinzaEscuro);
    RotuloAte->setText(QStringLiteral("até"));
    RotuloAte->setGeometry(151, 214, 26, 18);
    DataAte = new TCampoData(this, corpo, 176, 204, [this](TCampoData*) { MarcarPorData(); });
    DataAte->PainelCampo()->resize(122, DataAte->PainelCampo()->height());
    DataAte->Posicionar();
    DefinirDica(DataAte->Edicao(), QStringLiteral("Fim"));
    BotaoMarcarTudo =
        CriarBotao(corpo, 302, 204, 134, 38, QStringLiteral("Marcar tudo"), CorRGB(paleta::Azul),
                   Qt::white, [this](TPainel*) { MarcarTudo(); });
    BotaoMarcarTudo->setFont(FonteKit(13, 2));

    ListaCompras = new TListView(corpo);
    ListaCompras->setFont(FonteKit(14));
    ListaCompras->Moldura = true;
    ListaCompras->AlturaLinha = 52;
    ListaCompras->ColunaMarca = 0;
    ListaCompras->ColunaPrincipal = 1;
    ListaCompras->LinhasComQuebra = true;
    struct TColuna {
        const char* titulo;
        bool direita;
        int largura;
    };
    for (const TColuna& c : {TColuna{"", false, 40}, TColuna{"Compra", false, 224},
                             TColuna{"Total", true, 72}, TColuna{"Saldo", true, 76}}) {
        TListColumn* col = ListaCompras->Columns.Add();
        col->Caption = QString::fromUtf8(c.titulo);
        col->Alignment = c.direita ? TAlinhamento::Direita : TAlinhamento::Esquerda;
        col->SetWidth(c.largura);
    }
    ListaCompras->setGeometry(24, 252, 412, 250);
    ListaCompras->AoMudarMarcas = [this](TCustomListView*) { AtualizarMarcadas(); };
    ListaCompras->OnSelectItem = [this](TCustomListView*, TListItem* item, bool selecionado) {
        if (FPreenchendo || !selecionado || !item || ModoDialogo != 0) return;
        AbrirVenda(item->GetIndex());
    };

    RotuloDica = ucadernetapg::RotuloCaderneta(corpo, 12, false, ucadernetapg::kCinza);
    RotuloDica->setWordWrap(true);
    RotuloDica->setGeometry(24, 470, 412, 34);
    RotuloDica->setText(
        QStringLiteral("Marque na caixinha as compras que vão ter baixa; sem marcar nenhuma, vale "
                       "para todas. Clique na compra para ver os itens."));
    Aviso = new TCartaoAviso(corpo);
    Aviso->setGeometry(24, 470, 412, 62);
    Aviso->DefinirCorEntorno(corpo->Cor());
    Aviso->hide();

    BotaoBaixa = CriarBotaoIcone(
        corpo, QStringLiteral("Baixa"), [this](TPainel*) { AbrirDialogo(1); },
        ucadernetapg::CaminhoBaixa());
    BotaoVale = CriarBotaoIcone(
        corpo, QStringLiteral("Vale"), [this](TPainel*) { AbrirDialogo(2); },
        ucadernetapg::kCaminhoVale);
    BotaoPix = CriarBotaoIcone(
        corpo, QStringLiteral("Pix"), [this](TPainel*) { AbrirCobranca(); },
        ucadernetapg::kCaminhoPix);
    BotaoPdf = CriarBotaoIcone(
        corpo, QStringLiteral("PDF"), [this](TPainel*) { ExtratoEmPdf(); },
        ucadernetapg::kCaminhoPdf);
    BotaoImprimir = CriarBotaoIcone(
        corpo, QStringLiteral("Imprimir"), [this](TPainel*) { ImprimirExtrato(); },
        ucadernetapg::CaminhoImprimir());
    BotaoPagamentos = CriarBotaoIcone(
        corpo, QStringLiteral("Pagamentos"), [this](TPainel*) { AbrirPagamentos(); },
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
    TituloVenda = ucadernetapg::RotuloCaderneta(PainelVenda, 18, true, 0x000000);
    TituloVenda->setGeometry(24, 64, 412, 26);
    for (int i = 0; i < 3; ++i) {
        LinhasVenda[i] =
            ucadernetapg::RotuloCaderneta(PainelVenda, 14, false, ucadernetapg::kCinzaEscuro);
        LinhasVenda[i]->setGeometry(24, 96 + 22 * i, 412, 20);
    }
    ListaItensVenda = new TListView(PainelVenda);
    ListaItensVenda->setFont(FonteKit(14));
    ListaItensVenda->Moldura = true;
    ListaItensVenda->PermiteMarcar = false;
    struct TColuna {
        const char* titulo;
        bool direita;
        int largura;
    };
    for (const TColuna& c : {TColuna{"Produto", false, 186}, TColuna{"Qtd", true, 60},
                             TColuna{"Preço", true, 78}, TColuna{"Total", true, 84}}) {
        TListColumn* col = ListaItensVenda->Columns.Add();
        col->Caption = QString::fromUtf8(c.titulo);
        col->Alignment = c.direita ? TAlinhamento::Direita : TAlinhamento::Esquerda;
        col->SetWidth(c.largura);
    }
    TotalVenda = ucadernetapg::RotuloCaderneta(PainelVenda, 18, true, 0x000000);
    TotalVenda->setAlignment(Qt::AlignCenter);
    BotaoPdfVenda =
        CriarBotao(PainelVenda, 24, 424, 202, 44, QStringLiteral("Baixar PDF"),
                   CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { BaixarPdfVenda(); });
    BotaoPdfVenda->setFont(FonteKit(15, 2));
    BotaoImprimirVenda =
        CriarBotao(PainelVenda, 234, 424, 202, 44, QStringLiteral("Imprimir…"),
                   CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { ImprimirVenda(); });
    BotaoImprimirVenda->setFont(FonteKit(15, 2));
    MensagemVenda =
        ucadernetapg::RotuloCaderneta(PainelVenda, 13, true, ucadernetapg::kCinzaEscuro);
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
        ucadernetapg::TAmpulhetaCaderneta ampulheta;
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
        ucadernetapg::TAmpulhetaCaderneta ampulheta;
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
        ucadernetapg::CorRotuloCaderneta(ValoresCartao[1], 0x000000);
        TitulosCartao[2]->setText(QStringLiteral("Comprado no fiado"));
    } else {
        TitulosCartao[1]->setText(QStringLiteral("Acima do limite"));
        ValoresCartao[1]->setText(QString::number(acima));
        ucadernetapg::CorRotuloCaderneta(ValoresCartao[1],
                                         acima >= 1 ? paleta::Vermelho : 0x000000);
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
    const int W = width() - (aberto ? Painel->Largura : 0);
    const int cw = W - 64;

    static const int kEsquerda[4] = {32, 130, 238, 376};
    static const int kLargura[4] = {90, 100, 130, 130};
    for (int i = 0; i < 4; ++i)
        Abas[i]->setGeometry(kEsquerda[i], 72, kLargura[i], 38);
    if (QWidget* anel = CampoBusca->parentWidget()) anel->setGeometry(W - 364, 20, 280, 38);
    BotaoNovo->setGeometry(W - 70, 20, 38, 38);
    RotuloMensagem->setGeometry(32, 204, cw, 20);

    const int lc = (cw - 32) / 3;
    for (int i = 0; i < 3; ++i) {
        const int esquerda = 32 + i * (lc + 16);
        const int largura = i == 2 ? cw + 32 - esquerda : lc;
        Cartoes[i]->setGeometry(esquerda, 118, largura, 84);
        TitulosCartao[i]->setGeometry(16, 13, largura - 32, 20);
        ValoresCartao[i]->setGeometry(16, 33, largura - 32, 40);
    }
    AjustarValoresCartoes();

    const int topo = ucadernetapg::kAlturaTopo + 4;
    ListaDevedores->setGeometry(32, topo, cw, std::max(0, height() - topo - 24));
    const int sobra = std::max(0, cw - 605 - 4);
    const int nome = 190 + sobra * 70 / 100;
    ListaDevedores->Columns[0]->SetWidth(nome);
    ListaDevedores->Columns[1]->SetWidth(90 + sobra - (nome - 190));
    ListaDevedores->Columns[2]->SetWidth(60);
    ListaDevedores->Columns[3]->SetWidth(90);
    ListaDevedores->Columns[4]->SetWidth(80);
    ListaDevedores->Columns[5]->SetWidth(95);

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

void TPaginaCaderneta::DisporPainel() {
    const int bh = Painel->Corpo->height();
    ListaCompras->setGeometry(24, 252, 412, std::max(0, bh - 448));
    RotuloDica->setGeometry(24, bh - 186, 412, 34);
    Aviso->setGeometry(24, bh - 188, 412, 62);
    ArrumarBotoes();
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
        ucadernetapg::CorRotuloCaderneta(LinhasPessoa[5], ucadernetapg::kVerde);
    } else {
        LinhasPessoa[3]->setText(QStringLiteral("Compras em aberto: ") +
                                 QString::number(pessoa.qtdPedidos));
        LinhasPessoa[4]->setText(
            QStringLiteral("Mais antiga: ") + ucadernetapg::DiaCaderneta(pessoa.maisAntigo) +
            QStringLiteral("  (") + QString::number(ucadernetapg::DiasDesde(pessoa.maisAntigo)) +
            QStringLiteral(" dias)"));
        LinhasPessoa[5]->setText(QStringLiteral("Em aberto: ") +
                                 ucadernetapg::ReaisCaderneta(pessoa.total));
        ucadernetapg::CorRotuloCaderneta(
            LinhasPessoa[5],
            pessoa.limite > 0 && pessoa.total > pessoa.limite ? paleta::Vermelho : 0x000000);
    }

    ModoDialogo = 0;
    PainelVenda->hide();
    VendaCarregada = false;
    CompraAberta = -1;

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
        ucadernetapg::TAmpulhetaCaderneta ampulheta;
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

    const bool algumaAberta = ContarEmAberto() > 0;
    ListaCompras->Columns[0]->SetWidth(algumaAberta ? 40 : 4);
    ListaCompras->Columns[1]->SetWidth(algumaAberta ? 224 : 260);
    ListaCompras->Columns[2]->SetWidth(72);
    ListaCompras->Columns[3]->SetWidth(76);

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
                item->CorTexto = CorRGB(ucadernetapg::kVerde);
            }
        } else {
            item->Travado = true;
            item->Subtitulo = QStringLiteral("PAGA");
            if (c.pagoEm > 0)
                item->Subtitulo += QStringLiteral(" em ") + ucadernetapg::DiaCaderneta(c.pagoEm);
            item->SubItems << ParaQString(FormatarMoeda(c.total)) << QStringLiteral("pago");
            item->ColunaCor = 3;
            item->CorTexto = CorRGB(ucadernetapg::kVerde);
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
        ucadernetapg::CorRotuloCaderneta(RotuloDica, ucadernetapg::kCinza);
        RotuloDica->setText(
            QStringLiteral("Marque na caixinha ou por data as compras da baixa; sem marcar, vale "
                           "para todas. Clique na compra para ver os itens."));
    } else {
        RotuloDica->setFont(FonteKit(12, 2));
        ucadernetapg::CorRotuloCaderneta(RotuloDica, paleta::Azul);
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
    ucadernetapg::CorRotuloCaderneta(MensagemVenda, cor);
    MensagemVenda->setText(texto);
}

void TPaginaCaderneta::AbrirVenda(int indice) {
    if (indice < 0 || indice >= static_cast<int>(Compras.size())) return;
    const TCompra compra = Compras[static_cast<size_t>(indice)];
    const int h = std::max(Painel->Corpo->height(), 560);
    PainelVenda->setGeometry(0, 0, Painel->Corpo->width(), h);
    ListaItensVenda->setGeometry(24, 172, 412, std::max(0, h - 352));
    TotalVenda->setGeometry(24, h - 172, 412, 26);
    BotaoPdfVenda->setGeometry(24, h - 136, 202, 44);
    BotaoImprimirVenda->setGeometry(234, h - 136, 202, 44);
    MensagemVenda->setGeometry(24, h - 84, 412, 44);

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
        ucadernetapg::TAmpulhetaCaderneta ampulheta;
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
    MostrarMensagemVenda(QStringLiteral("Preparando o PDF…"), ucadernetapg::kCinzaEscuro);
    MensagemVenda->repaint();
    std::string erro;
    bool ok = false;
    {
        ucadernetapg::TAmpulhetaCaderneta ampulheta;
        ok = AbrirPdfComprovante(Venda, Pessoa.nome, erro);
    }
    if (ok)
        MostrarMensagemVenda(
            QStringLiteral("PDF aberto: dá pra salvar ou imprimir pelo leitor de PDF."),
            ucadernetapg::kVerde);
    else
        MostrarMensagemVenda(ParaQString(erro), paleta::Vermelho);
}

void TPaginaCaderneta::ImprimirVenda() {
    if (!VendaCarregada) return;
    std::string erro;
    bool ok = false;
    {
        ucadernetapg::TAmpulhetaCaderneta ampulheta;
        ok = ImprimirComprovante(Venda, Pessoa.nome, erro);
    }
    if (ok)
        MostrarMensagemVenda(QStringLiteral("Venda enviada para a impressora."),
                             ucadernetapg::kVerde);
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
        ucadernetapg::TAmpulhetaCaderneta ampulheta;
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
        ucadernetapg::TAmpulhetaCaderneta ampulheta;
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
        ucadernetapg::TAmpulhetaCaderneta ampulheta;
        ok = ::ov::ImprimirExtrato(Pessoa, ComprasEmAberto(), erro);
    }
    if (ok)
        MostrarAviso(0, QStringLiteral("Extrato enviado para a impressora."));
    else if (!erro.empty())
        MostrarAviso(1, ParaQString(erro));
}

// ---- the settlement, entry and charge views --------------------------------------------------

void TPaginaCaderneta::AbrirDialogo(int modo) {
    if (!PessoaAberta) return;
    (void)modo;  // the settle and entry dialogs plug in here
}

void TPaginaCaderneta::AbrirPagamentos() {
    if (!PessoaAberta) return;  // the payments view plugs in here
}

void TPaginaCaderneta::AbrirCobranca() {
    if (!PessoaAberta) return;  // the charge view plugs in here
}

void TPaginaCaderneta::AbrirSeletorPessoa() {
    // The person picker of the manual entry plugs in here.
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
            break;
        default:
            break;
    }
}

}  // namespace ov
