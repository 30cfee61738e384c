#include "sales/ucadernetapg.h"

#include "core/uapi.h"
#include "core/ubusca.h"
#include "core/udatahora.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "sales/ucadernetacobranca.h"
#include "sales/ucadernetaescolha.h"
#include "sales/ucadernetavenda.h"
#include "sales/ucaixarel.h"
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

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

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
            data = d.ultimoPagamento > 0 ? caderneta::DiaCaderneta(d.ultimoPagamento)
                                         : QStringLiteral("—");
        else
            data = caderneta::DiaCaderneta(d.maisAntigo);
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

}  // namespace ucadernetapg

// ---- the page --------------------------------------------------------------------------------

TPaginaCaderneta::TPaginaCaderneta(QWidget* pai) : TPagina(pai) {
    DefinirTitulo(QStringLiteral("Caderneta"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    MontarTopo();
    MontarPainel();
    VistaVenda = new TVistaVendaCaderneta(Painel->Corpo);
    VistaVenda->AoFechar = [this] { FecharVenda(); };
    MontarDialogo();
    Escolha = new TEscolhaPessoaCaderneta(Painel->Corpo);
    Escolha->AoEscolher = [this](const TDevedor& pessoa) { EscolherPessoa(pessoa); };
    Cobranca = new TVistasCobrancaCaderneta(this, Painel->Corpo);
    Cobranca->ComprasDaBaixa = [this](double& soma) { return ComprasDaBaixa(soma); };
    Cobranca->AoFecharComCobranca = [this] {
        if (PessoaAberta) AbrirPessoa(TDevedor(Pessoa));
    };
    for (QWidget* vista :
         {static_cast<QWidget*>(VistaVenda), static_cast<QWidget*>(PainelDialogo),
          static_cast<QWidget*>(Escolha), static_cast<QWidget*>(Cobranca->PainelPagamentos),
          static_cast<QWidget*>(Cobranca->PainelCobranca)})
        vista->installEventFilter(this);
    Painel->Corpo->installEventFilter(this);
    AtualizarVistaPessoa();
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
        secao, QStringLiteral("Pix"), [this](TPainel*) { Cobranca->AbrirCobranca(); },
        ucadernetapg::kCaminhoPix);
    BotaoPdf = CriarBotaoIcone(
        secao, QStringLiteral("PDF"), [this](TPainel*) { ExtratoEmPdf(); },
        ucadernetapg::kCaminhoPdf);
    BotaoImprimir = CriarBotaoIcone(
        secao, QStringLiteral("Imprimir"), [this](TPainel*) { ImprimirExtrato(); },
        ucadernetapg::CaminhoImprimir());
    BotaoPagamentos = CriarBotaoIcone(
        secao, QStringLiteral("Pagamentos"), [this](TPainel*) { Cobranca->AbrirPagamentos(); },
        ucadernetapg::kCaminhoPagamentos);
    ArrumarBotoes();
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
    ValoresCartao[2]->setText(caderneta::ReaisCaderneta(soma));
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
                             (pessoa.limite > 0 ? caderneta::ReaisCaderneta(pessoa.limite)
                                                : QStringLiteral("sem limite cadastrado")));
    if (pessoa.quitado) {
        LinhasPessoa[3]->setText(QStringLiteral("Compras no fiado: ") +
                                 QString::number(pessoa.qtdPedidos) + QStringLiteral("  ·  ") +
                                 caderneta::ReaisCaderneta(pessoa.total));
        LinhasPessoa[4]->setText(QStringLiteral("Quitou em: ") +
                                 (pessoa.ultimoPagamento > 0
                                      ? caderneta::DiaCaderneta(pessoa.ultimoPagamento)
                                      : QStringLiteral("—")));
        LinhasPessoa[5]->setText(QStringLiteral("Em aberto: R$ 0,00 — tudo pago"));
        DefinirCorTexto(LinhasPessoa[5], CorRGB(paleta::Verde));
    } else {
        LinhasPessoa[3]->setText(QStringLiteral("Compras em aberto: ") +
                                 QString::number(pessoa.qtdPedidos));
        LinhasPessoa[4]->setText(
            QStringLiteral("Mais antiga: ") + caderneta::DiaCaderneta(pessoa.maisAntigo) +
            QStringLiteral("  (") + QString::number(caderneta::DiasDesde(pessoa.maisAntigo)) +
            QStringLiteral(" dias)"));
        LinhasPessoa[5]->setText(QStringLiteral("Em aberto: ") +
                                 caderneta::ReaisCaderneta(pessoa.total));
        DefinirCorTexto(LinhasPessoa[5],
                        CorRGB(pessoa.limite > 0 && pessoa.total > pessoa.limite ? paleta::Vermelho
                                                                                 : 0x000000));
    }

    FecharLancamento();
    VistaVenda->Fechar();
    Escolha->Fechar();
    Cobranca->Reiniciar(pessoa);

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
        if (caderneta::EmAberto(c)) Compras.push_back(c);
    for (auto it = recebidas.rbegin(); it != recebidas.rend(); ++it)
        if (!caderneta::EmAberto(*it)) Compras.push_back(*it);

    AjustarColunasCompras();

    FPreenchendo = true;
    ListaCompras->Items.BeginUpdate();
    for (const TCompra& c : Compras) {
        TListItem* item = ListaCompras->Items.Add();
        item->SubItems << ParaQString(FormatarDataHora(c.criadoEm, "dd/mm/yyyy hh:nn")) +
                              QStringLiteral("  ·  #") + ParaQString(CortarCaracteres(c.codigo, 8));
        item->DefinirLinhasExtras(ParaQString(c.recebimentos));
        if (caderneta::EmAberto(c)) {
            item->Subtitulo =
                c.pago > caderneta::kAberto
                    ? QStringLiteral("já pagou R$ ") + ParaQString(FormatarMoeda(c.pago))
                    : QStringLiteral("há ") + QString::number(caderneta::DiasDesde(c.criadoEm)) +
                          QStringLiteral(" dias · sem pagamento");
            item->SubItems << ParaQString(FormatarMoeda(c.total))
                           << ParaQString(FormatarMoeda(c.saldo));
            if (c.pago > caderneta::kAberto) {
                item->ColunaCor = 3;
                item->CorTexto = CorRGB(paleta::Verde);
            }
        } else {
            item->Travado = true;
            item->Subtitulo = QStringLiteral("PAGA");
            if (c.pagoEm > 0)
                item->Subtitulo += QStringLiteral(" em ") + caderneta::DiaCaderneta(c.pagoEm);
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
    return static_cast<int>(std::count_if(Compras.begin(), Compras.end(), caderneta::EmAberto));
}

TCompras TPaginaCaderneta::ComprasEmAberto() const {
    TCompras r;
    for (const TCompra& c : Compras)
        if (caderneta::EmAberto(c)) r.push_back(c);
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
                            caderneta::ReaisCaderneta(soma) + QStringLiteral(" para dar baixa"));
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
        const bool marcar = caderneta::EmAberto(c) && dia >= diaDe && dia <= diaAte;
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

// ---- the sale behind a purchase --------------------------------------------------------------

void TPaginaCaderneta::AbrirVenda(int indice) {
    if (indice < 0 || indice >= static_cast<int>(Compras.size())) return;
    DisporVistas();
    VistaVenda->Abrir(indice, Compras[static_cast<size_t>(indice)], Pessoa.nome);
}

void TPaginaCaderneta::FecharVenda() {
    VistaVenda->Fechar();
    FPreenchendo = true;
    ListaCompras->SetItemIndex(-1);
    FPreenchendo = false;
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
    caderneta::FiltrarTeclasValor(CampoValor);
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
        if (!caderneta::EmAberto(c)) continue;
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
    if (valor > soma + caderneta::kAberto) {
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

void TPaginaCaderneta::AbrirEscolhaPessoa() {
    PessoaAberta = false;
    FecharLancamento();
    VistaVenda->Fechar();
    Cobranca->Fechar();
    Painel->Abrir(QStringLiteral("Lançar na caderneta"));
    DisporVistas();
    Escolha->Abrir();
}

void TPaginaCaderneta::EscolherPessoa(const TDevedor& escolhida) {
    TDevedor pessoa = escolhida;
    pessoa.qtdPedidos = 0;
    pessoa.maisAntigo = ObterAgoraServidor();
    for (const TDevedor& d : Devedores)
        if (d.id == pessoa.id && d.tipo == pessoa.tipo) {
            pessoa = d;
            break;
        }
    Escolha->hide();
    AbrirPessoa(pessoa);
    AbrirLancamento(2);
}

// ---- the views over the panel's body ---------------------------------------------------------

void TPaginaCaderneta::AtualizarVistaPessoa() {
    if (!VistaPessoa || !Cobranca) return;
    const bool coberta = !VistaVenda->isHidden() || !Escolha->isHidden() ||
                         !Cobranca->PainelPagamentos->isHidden() ||
                         !Cobranca->PainelCobranca->isHidden();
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
    if (!Cobranca) return;
    TPainel* corpo = Painel->Corpo;
    const int w = corpo->width(), h = corpo->height();
    VistaVenda->Dispor(w, h);
    PainelDialogo->setGeometry(0, 176, w, std::max(0, h - 176));
    Escolha->Dispor(w, h);
    Cobranca->Dispor();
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
            Cobranca->AbrirPagamentos();
            break;
        case 4:
            Cobranca->AbrirCobranca();
            // The client answers with its sample, without any request: nothing is charged.
            if (!Cobranca->PainelCobranca->isHidden()) Cobranca->GerarPix();
            break;
        default:
            break;
    }
}

}  // namespace ov
