#include "sales/ucadernetapg.h"

#include "core/uapi.h"
#include "core/ubusca.h"
#include "core/udatahora.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "sales/ucadernetacobranca.h"
#include "sales/ucadernetacomum.h"
#include "sales/ucadernetaescolha.h"
#include "sales/ucadernetalancamento.h"
#include "sales/ucadernetapessoa.h"
#include "sales/ucadernetavenda.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"
#include "widgets/umarcafoco.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <optional>

namespace ov {

namespace ucadernetapg {

constexpr int kAlturaTopo = 226;
// What the header's second row of actions (the search and "+" under the title) adds to the top.
constexpr int kAlturaSegundaLinha = 46;
// Every view of the drawer (the person, a sale, the payments, a charge, the picker) shares
// this width, on any window: moving between them never moves the drawer's edge.
constexpr int kLarguraPainel = 460;
// Narrower than this beside the open drawer, the page keeps its width under the drawer: the
// search on its own row, the tabs at their captions' widths and the list's name, count and
// balance no longer fit.
constexpr int kLarguraMinima = 480;
// The tabs' places at the page's full width.
constexpr int kEsquerdaAba[4] = {32, 130, 238, 376};
constexpr int kLarguraAba[4] = {90, 100, 130, 130};
// A row of tabs, and what the band of the cards takes of the top (cards and the gap below).
constexpr int kLinhaAbas = 46;
constexpr int kFaixaCartoes = 86;
// The message line's band under the tabs (its 20 px and the gap to the list).
constexpr int kFaixaMensagem = 24;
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

}  // namespace ucadernetapg

// ---- the page --------------------------------------------------------------------------------

TPaginaCaderneta::TPaginaCaderneta(QWidget* pai) : TPagina(pai) {
    DefinirTitulo(QStringLiteral("Caderneta"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    MontarTopo();
    MontarLista();
    Painel = new TPainelLateral(this, ucadernetapg::kLarguraPainel);
    Painel->AoMudar = [this](TPainelLateral*) { Reajustar(); };
    MontarVistas();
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
    for (int i = 0; i < 4; ++i) {
        auto* aba = new TBotaoHover(AreaTopo);
        aba->DefinirLegenda(QString::fromUtf8(kAbas[i]));
        aba->setFont(FonteKit(15, 2));
        aba->setCursor(Qt::PointingHandCursor);
        aba->setGeometry(ucadernetapg::kEsquerdaAba[i], 72, ucadernetapg::kLarguraAba[i], 38);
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
    // Beside an open drawer that covers the page, the search narrows so that "+" keeps its
    // place by it.
    Titulos->AdicionarAcao({.Controle = CampoBusca->parentWidget(),
                            .Largura = 280,
                            .LarguraCompacta = 200,
                            .DefinirCompacto =
                                [this](bool compacto) {
                                    CampoBusca->setGeometry(12, 9, (compacto ? 200 : 280) - 24, 22);
                                },
                            .Espaco = 14});
    Titulos->AdicionarAcao({.Controle = BotaoNovo, .Largura = 38, .Espaco = 12});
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
    PintarAbas();
}

void TPaginaCaderneta::MontarLista() {
    ListaDevedores = new TListView(this);
    ListaDevedores->setFont(FonteKit(15));
    ListaDevedores->AlturaCabecalho = 50;
    ListaDevedores->EstiloCartao = true;
    ListaDevedores->RealceNoCartao = true;
    ListaDevedores->PermiteMarcar = false;
    // Too narrow for every minimum (the page beside the drawer at its least), "Tipo" leaves
    // first: the amounts and the dates keep their widths.
    // Narrower still (beside the drawer on a small window), the limit and the date leave too:
    // the name, the count and the balance stay.
    ListaDevedores->Columns.Adicionar({{"Nome", 190, TAlinhamento::Esquerda, 70},
                                       {"Tipo", 90, TAlinhamento::Esquerda, 30, 1},
                                       {"Qtd", 60, TAlinhamento::Direita},
                                       {"Mais antiga", 110, TAlinhamento::Esquerda, 0, 3},
                                       {"Limite", 80, TAlinhamento::Direita, 0, 2},
                                       {"Em aberto", 95, TAlinhamento::Direita}});
    ListaDevedores->OnCustomDrawItem = [this](TCustomListView*, TListItem* item, int, bool&,
                                              QColor& cor) {
        const auto i = static_cast<size_t>(item->Tag);
        if (i >= Mostrados.size()) return;
        const TDevedor& d = Mostrados[i];
        // Over the limit is a debt's alarm; on the paid list the total is what was bought.
        if (!d.quitado && d.limite > 0 && d.total > d.limite) cor = CorRGB(paleta::Vermelho);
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
}

// The views on the panel's body, in the order they stack: the person view at the bottom, then
// the sale, the settlement dialog, the picker, and the payments and the charge.
void TPaginaCaderneta::MontarVistas() {
    TPainel* corpo = Painel->Corpo;
    VistaPessoa = new TVistaPessoaCaderneta(corpo);
    VistaPessoa->AoClicarCompra = [this](int indice) {
        if (Lancamento->Modo == 0) AbrirVenda(indice);
    };
    VistaPessoa->AoAbrirLancamento = [this](int modo) { AbrirLancamento(modo); };
    VistaPessoa->AoAbrirCobranca = [this] { Cobranca->AbrirCobranca(); };
    VistaPessoa->AoAbrirPagamentos = [this] { Cobranca->AbrirPagamentos(); };
    VistaVenda = new TVistaVendaCaderneta(corpo);
    VistaVenda->AoFechar = [this] { FecharVenda(); };
    Lancamento = new TLancamentoCaderneta(corpo);
    Lancamento->ComprasDaBaixa = [this](double& soma) { return VistaPessoa->ComprasDaBaixa(soma); };
    Lancamento->AoAvisar = [this](const QString& mensagem) {
        VistaPessoa->MostrarAviso(1, mensagem);
    };
    Lancamento->AoLancar = [this](const QString& mensagem) { ReabrirPessoa(mensagem); };
    Escolha = new TEscolhaPessoaCaderneta(corpo);
    Escolha->AoEscolher = [this](const TDevedor& pessoa) { EscolherPessoa(pessoa); };
    Cobranca = new TVistasCobrancaCaderneta(this, corpo);
    Cobranca->ComprasDaBaixa = [this](double& soma) { return VistaPessoa->ComprasDaBaixa(soma); };
    Cobranca->AoFecharComCobranca = [this] {
        if (VistaPessoa->PessoaAberta) AbrirPessoa(TDevedor(VistaPessoa->Pessoa));
    };
    for (QWidget* vista :
         {static_cast<QWidget*>(VistaVenda), static_cast<QWidget*>(Lancamento),
          static_cast<QWidget*>(Escolha), static_cast<QWidget*>(Cobranca->PainelPagamentos),
          static_cast<QWidget*>(Cobranca->PainelCobranca)})
        vista->installEventFilter(this);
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
    // The quiet reload (each minute, on each activation of the program) refills the list under
    // the user's eyes: the person last opened stays the selected row and the list where it was
    // scrolled, or the user would find it back at its top with nothing marked.
    const int rolagem = ListaDevedores->Rolagem();
    const TListItem* item = ListaDevedores->GetSelected();
    const auto k = item ? static_cast<size_t>(item->Tag) : Mostrados.size();
    const std::optional<TDevedor> marcada =
        k < Mostrados.size() ? std::optional<TDevedor>(Mostrados[k]) : std::nullopt;
    const QPointer<QWidget> foco = QApplication::focusWidget();
    RecarregarDevedores();
    if (marcada) MarcarLinhaDaPessoa(*marcada);
    ListaDevedores->DefinirRolagem(rolagem);
    // A control the refill hid and showed again (the notice) lost the focus to the next one.
    if (foco && QApplication::focusWidget() != foco && foco->isVisible() && foco->isEnabled())
        foco->setFocus(Qt::OtherFocusReason);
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
    DefinirMensagem({});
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
        DefinirMensagem(QStringLiteral("Não consegui carregar a caderneta: ") + ParaQString(erro));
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
            DefinirMensagem(QStringLiteral("Não consegui carregar quem já pagou: ") +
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
    if (Painel && Painel->EstaAberto() && VistaPessoa && VistaPessoa->PessoaAberta)
        MarcarLinhaDaPessoa(VistaPessoa->Pessoa);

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
    if (!ListaDevedores || !Painel || !VistaPessoa) return;
    AreaTopo->setGeometry(0, 0, width(), ucadernetapg::kAlturaTopo);
    if (width() < 700) return;
    const bool aberto = Painel->EstaAberto();
    const int W = LarguraAoLadoDaGaveta(width(), Painel, ucadernetapg::kLarguraMinima);
    const int cw = W - 64;

    // Too narrow for the search beside the title, the header puts it on a row of its own and
    // everything below moves down by that row.
    const bool segunda = Titulos->Dispor(32, LarguraDescoberta(width(), Painel) - 32) ==
                         TFormaCabecalho::SegundaLinha;
    if (segunda) {
        // On a row of its own the search starts under the title and takes the row up to "+".
        QWidget* anel = CampoBusca->parentWidget();
        const int largura = std::max(200, BotaoNovo->x() - 14 - 32);
        anel->setGeometry(BotaoNovo->x() - 14 - largura, anel->y(), largura, anel->height());
        CampoBusca->setGeometry(12, 9, largura - 24, 22);
    }
    const int linha = segunda ? ucadernetapg::kAlturaSegundaLinha : 0;
    // The tabs' rows below the first, and the cards' band when the cards leave.
    const int abas = linha + DisporAbas(72 + linha, W - 32);
    const int lc = (cw - 32) / 3;
    const bool cartoes = CartoesCabem(lc - 32);
    // Without the cards an empty message line leaves no blank band above the list.
    const int semMensagem =
        !cartoes && RotuloMensagem->text().isEmpty() ? ucadernetapg::kFaixaMensagem : 0;
    const int alturaTopo = ucadernetapg::kAlturaTopo + abas -
                           (cartoes ? 0 : ucadernetapg::kFaixaCartoes) - semMensagem;
    AreaTopo->setGeometry(0, 0, width(), alturaTopo);
    RotuloMensagem->setGeometry(32, alturaTopo - 22, cw, 20);
    RotuloMensagem->setVisible(semMensagem == 0);

    for (int i = 0; i < 3; ++i) {
        const int esquerda = 32 + i * (lc + 16);
        const int largura = i == 2 ? cw + 32 - esquerda : lc;
        Cartoes[i]->setVisible(cartoes);
        Cartoes[i]->setGeometry(esquerda, 118 + abas, largura, 84);
        TitulosCartao[i]->setGeometry(16, 13, largura - 32, 20);
        ValoresCartao[i]->setGeometry(16, 33, largura - 32, 40);
    }
    AjustarValoresCartoes();

    const int topo = alturaTopo + 4;
    ListaDevedores->setGeometry(32, topo, cw, std::max(0, height() - topo - 24));
    // Near its minimum "Tipo" would shorten "Funcionário" while the name, whose texts are
    // short, has room to spare: the list gives it that room (AjustarColunas).
    ListaDevedores->AjustarColunas(cw - 4);

    if (aberto) Painel->Posicionar();
    if (Painel->Corpo->height() > 420) {
        VistaPessoa->Dispor();
        DisporVistas();
    }
    if (Estilizada) {
        for (TPainel* c : Cartoes)
            DefinirRaio(c, 14);
        for (TBotaoHover* a : Abas)
            DefinirRaio(a, 19);
        if (QWidget* anel = CampoBusca->parentWidget()) DefinirRaio(anel, anel->height() / 2);
        if (aberto) Painel->raise();
    }
}

int TPaginaCaderneta::DisporAbas(int topo, int direita) {
    if (ucadernetapg::kEsquerdaAba[3] + ucadernetapg::kLarguraAba[3] <= direita) {
        for (int i = 0; i < 4; ++i)
            Abas[i]->setGeometry(ucadernetapg::kEsquerdaAba[i], topo, ucadernetapg::kLarguraAba[i],
                                 38);
        return 0;
    }
    const QFontMetrics fm(Abas[0]->font());
    // Narrower margins (down to 10) before a tab leaves the row.
    int legendas = 0;
    for (const TBotaoHover* aba : Abas)
        legendas += fm.horizontalAdvance(aba->Legenda());
    const int folga = direita - 32 - legendas - 3 * 8;
    const int margem = std::clamp(folga / 8, 10, 16);
    int x = 32, y = topo;
    for (TBotaoHover* aba : Abas) {
        const int largura = fm.horizontalAdvance(aba->Legenda()) + 2 * margem;
        if (x > 32 && x + largura > direita) {
            x = 32;
            y += ucadernetapg::kLinhaAbas;
        }
        aba->setGeometry(x, y, largura, 38);
        x += largura + 8;
    }
    return y - topo;
}

bool TPaginaCaderneta::CartoesCabem(int larguraLegenda) const {
    static const char* const kLegendas[] = {"Pessoas devendo",  "Acima do limite",
                                            "Total em aberto",  "Já pagaram tudo",
                                            "Compras no fiado", "Comprado no fiado"};
    const QFontMetrics fm(TitulosCartao[0]->font());
    return std::all_of(std::begin(kLegendas), std::end(kLegendas), [&](const char* legenda) {
        return fm.horizontalAdvance(QString::fromUtf8(legenda)) <= larguraLegenda;
    });
}

void TPaginaCaderneta::DefinirMensagem(const QString& texto) {
    const bool mudaFaixa = texto.isEmpty() != RotuloMensagem->text().isEmpty();
    RotuloMensagem->setText(texto);
    if (mudaFaixa) Reajustar();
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
    Lancamento->Fechar();
    VistaVenda->Fechar();
    Escolha->Fechar();
    Cobranca->Reiniciar(pessoa);
    VistaPessoa->Mostrar(pessoa);
    MarcarLinhaDaPessoa(pessoa);
    Painel->Abrir(ParaQString(pessoa.nome));
    std::string erro;
    if (!VistaPessoa->CarregarCompras(erro))
        DefinirMensagem(QStringLiteral("Não consegui carregar as compras: ") + ParaQString(erro));
}

// However the drawer opened (a click, another page, the picker, a settlement), its person's row
// is the selected one; a person the list does not show leaves none selected.
void TPaginaCaderneta::MarcarLinhaDaPessoa(const TDevedor& pessoa) {
    int linha = -1;
    for (int i = 0; i < ListaDevedores->Items.Count(); ++i) {
        const auto k = static_cast<size_t>(ListaDevedores->Items[i]->Tag);
        if (k < Mostrados.size() && Mostrados[k].id == pessoa.id &&
            Mostrados[k].tipo == pessoa.tipo) {
            linha = i;
            break;
        }
    }
    const bool antes = FPreenchendo;
    FPreenchendo = true;  // selecting here opens nothing
    ListaDevedores->SetItemIndex(linha);
    FPreenchendo = antes;
}

// ---- the sale behind a purchase --------------------------------------------------------------

void TPaginaCaderneta::AbrirVenda(int indice) {
    const TCompras& compras = VistaPessoa->Compras;
    if (indice < 0 || indice >= static_cast<int>(compras.size())) return;
    DisporVistas();
    VistaVenda->Abrir(indice, compras[static_cast<size_t>(indice)], VistaPessoa->Pessoa.nome);
}

void TPaginaCaderneta::FecharVenda() {
    VistaVenda->Fechar();
    // Back by the keyboard the purchase stays the current row, for the arrow keys to go on
    // from; a pointer user finds the list as it was before the click.
    if (!MarcaFocoPeloTeclado() || !VistaPessoa->ListaCompras->hasFocus())
        VistaPessoa->LimparSelecao();
}

// ---- the settlement and entry dialog --------------------------------------------------------

void TPaginaCaderneta::AbrirLancamento(int modo) {
    if (!VistaPessoa->PessoaAberta) return;
    Lancamento->Abrir(modo, VistaPessoa->Pessoa);
}

void TPaginaCaderneta::ReabrirPessoa(const QString& mensagem) {
    TDevedor pessoa = VistaPessoa->Pessoa;
    Lancamento->Fechar();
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
    VistaPessoa->MostrarAviso(0, mensagem);
}

// ---- the person picker -----------------------------------------------------------------------

void TPaginaCaderneta::AbrirEscolhaPessoa() {
    // The "+" (or whatever held the focus outside the drawer) gets the focus back when the
    // picker's drawer closes, also when the drawer was open already on a person.
    QWidget* foco = QApplication::focusWidget();
    const bool abriuDeFora = foco && Painel->EstaAberto() && !Painel->isAncestorOf(foco);
    VistaPessoa->PessoaAberta = false;
    Lancamento->Fechar();
    VistaVenda->Fechar();
    Cobranca->Fechar();
    Painel->Abrir(QStringLiteral("Lançar na caderneta"));
    if (abriuDeFora) DefinirAbridorGaveta(Painel, foco);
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
    // Chosen by the keyboard: the focus leaves the picker for the entry, whose closing gives it
    // to the entry's button, as if the entry had been opened there.
    const bool comFoco = TFocoDaVista::Soltar(Escolha);
    Escolha->hide();
    AbrirPessoa(pessoa);
    AbrirLancamento(2);
    if (comFoco && Lancamento->isVisible()) Lancamento->DefinirAbridor(VistaPessoa->BotaoVale);
}

// ---- the views over the panel's body ---------------------------------------------------------

void TPaginaCaderneta::AtualizarVistaPessoa() {
    if (!VistaPessoa || !Cobranca) return;
    const bool coberta = !VistaVenda->isHidden() || !Escolha->isHidden() ||
                         !Cobranca->PainelPagamentos->isHidden() ||
                         !Cobranca->PainelCobranca->isHidden();
    VistaPessoa->setVisible(!coberta);
    VistaPessoa->MostrarCompras(Lancamento->isHidden());
}

bool TPaginaCaderneta::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::ShowToParent || tipo == QEvent::HideToParent) AtualizarVistaPessoa();
    return TPagina::eventFilter(objeto, evento);
}

void TPaginaCaderneta::DisporVistas() {
    if (!Cobranca) return;
    TPainel* corpo = Painel->Corpo;
    const int w = corpo->width(), h = corpo->height();
    VistaVenda->Dispor(w, h);
    Lancamento->Dispor(w, h);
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
    if (ListaDevedores->Items.Count() == 0) return;
    ListaDevedores->SetItemIndex(0);
    DefinirAbridorGaveta(Painel, ListaDevedores);
}

void TPaginaCaderneta::DemoPasso(int passo) {
    if (passo == 5) {
        Aba = 3;
        PreencherLista();
    }
    if (Mostrados.empty()) return;
    AbrirPessoa(TDevedor(Mostrados[0]));
    // Opened by code, not from the list: closing it still gives the focus to the list's row.
    DefinirAbridorGaveta(Painel, ListaDevedores);
    switch (passo) {
        case 1:
            VistaPessoa->MarcarTudo();
            break;
        case 2:
            // As if opened from its row: the way back gives the focus to the purchase.
            VistaPessoa->ListaCompras->SetItemIndex(0);
            AbrirVenda(0);
            VistaVenda->DefinirAbridor(VistaPessoa->ListaCompras);
            VistaVenda->BotaoVoltarVenda->setFocus(Qt::OtherFocusReason);
            break;
        case 3:
            // As if opened from its button: the way back gives the focus to it.
            Cobranca->AbrirPagamentos();
            Cobranca->FocoPagamentos.DefinirAbridor(VistaPessoa->BotaoPagamentos);
            Cobranca->BotaoVoltarPagamentos->setFocus(Qt::OtherFocusReason);
            break;
        case 4:
            Cobranca->AbrirCobranca();
            Cobranca->FocoCobranca.DefinirAbridor(VistaPessoa->BotaoPix);
            // The client answers with its sample, without any request: nothing is charged.
            if (!Cobranca->PainelCobranca->isHidden()) Cobranca->GerarPix();
            break;
        default:
            break;
    }
}

}  // namespace ov
