/*
 * Runs the shopping-list page in three modes kept in Modo: 0 is the history of purchases, 1 is one
 * purchase with its lines, and 2 is the restock suggestion. The constructor builds the top bar,
 * the painted header and footer, the purchase view, the product-search and in-place edit fields,
 * and the side panel's four sheets, whose callbacks bring choices back to the page. Each change of
 * mode or content ends in Distribuir, which places the bar, view, footer, results list and open
 * sheet within the width left beside the drawer. Server calls run under a wait cursor, and
 * MostrarAviso reports progress and errors on one line. Line updates and removals change the
 * screen first and put the old line back when the server refuses.
 */
#include "purchasing/ulistacomprapg.h"

#include "purchasing/ulistacompra_embalagem.h"
#include "purchasing/ulistacompra_fornecedor.h"
#include "purchasing/ulistacompra_historico.h"
#include "purchasing/ulistacompra_pagamento.h"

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

// The colour of messages that are not errors and of the "Finalizada" pill.
constexpr unsigned kVerdeAvisoLc = 0x15803D;
// Narrower than this beside the open drawer, the page keeps its width under the drawer: the
// title and the header's buttons no longer fit.
constexpr int kLarguraMinima = 480;
// Shown for any failure, whether the download failed or the file could not be written.
constexpr const char* kFalhaDownload =
    "Não consegui baixar a lista. Confira a internet e tente de novo.";
constexpr const char* kSemQuantidade = "Nenhum produto com quantidade nesse fornecedor.";

}  // namespace ulistacomprapg

// --- construction

TPaginaListaCompra::TPaginaListaCompra(QWidget* pai) : TPagina(pai) {
    DefinirTitulo(QStringLiteral("Lista compra"));
    // AbrirEndereco and Perguntar can be replaced. Every caller checks them for null, treating an
    // unset Perguntar as "no" and an unset AbrirEndereco as a failed open.
    AbrirEndereco = [](const QUrl& endereco) { return QDesktopServices::openUrl(endereco); };
    Perguntar = [](const QString& titulo, const QString& mensagem, const QString& ok,
                   const QString& cancelar) { return Confirmar(titulo, mensagem, ok, cancelar); };
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    // -1 means no line is being edited.
    EdicaoIndice = -1;
    // The bar is built first because it creates Vista, the fields and the footer that the panel's
    // callbacks and Distribuir use.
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
    // Starts at zero until CarregarCompras sets the month's total.
    RotuloSubtitulo = CriarRotuloListaCompra(
        Barra, 32, paleta::TextoSuave, false, 14, 500, 60,
        QStringLiteral("Comprado este mês: ") + ParaQString(FormatarReais(0)));
    // Created at x 0; Titulos->Dispor places the three buttons when the page is laid out.
    BotaoIniciar = CriarBotao(Barra, 0, 28, 190, 44, QStringLiteral("+  Iniciar compra"), azul,
                              Qt::white, [this](TPainel*) { AbrirFornecedores(false); });
    BotaoBaixar = CriarBotao(Barra, 0, 28, 230, 44, QStringLiteral("Baixar lista para compra"),
                             azul, Qt::white, [this](TPainel*) { BaixarListaImpressa(); });
    BotaoSugestao = CriarBotao(Barra, 0, 28, 220, 44, QStringLiteral("Sugestão de compra"), azul,
                               Qt::white, [this](TPainel*) { CalcularSugestao(); });
    Titulos = new TCabecalhoPagina(this, RotuloTitulo, RotuloSubtitulo);
    // These match the buttons' top and height and the second row, so a header that wraps puts its
    // buttons at 92.
    Titulos->TopoAcoes = 28;
    Titulos->AlturaAcoes = 44;
    Titulos->TopoSegundaLinha = 92;
    Titulos->AdicionarBotao(BotaoBaixar, 180, 10);
    Titulos->AdicionarBotao(BotaoSugestao, 220, 10);
    Titulos->AdicionarBotao(BotaoIniciar, 190);
    // Hidden until the history has at least 7 purchases (see CarregarCompras).
    CampoFiltro = CriarCampo(Barra, MargemListaCompra, 92, 400, false);
    DefinirCorEdit(CampoFiltro, CorRGB(paleta::AzulPalido));
    AjustarFonteCampo(CampoFiltro, 14);
    CampoFiltro->parentWidget()->hide();
    // Each keystroke refilters and scrolls back to the top, because the shown positions change.
    QObject::connect(CampoFiltro, &QLineEdit::textChanged, this, [this] {
        FiltrarCompras();
        Vista->DefinirRolagem(0);
        Vista->update();
    });
    CampoBusca = CriarCampo(Barra, MargemListaCompra, 120, 600, false);
    DefinirCorEdit(CampoBusca, CorRGB(paleta::AzulPalido));
    AjustarFonteCampo(CampoBusca, 15);
    CampoBusca->parentWidget()->hide();
    // Enter and Escape in this field are handled in eventFilter.
    CampoBusca->installEventFilter(this);
    QObject::connect(CampoBusca, &QLineEdit::textChanged, this, [this] {
        // Silenciar lets the page clear the field without starting or cancelling a search. Each
        // keystroke restarts the 250 ms single-shot timer, so the search only runs after a pause
        // in typing.
        if (Silenciar) return;
        TimerBusca->stop();
        if (!Aparar(LerTextoCampo(CampoBusca)).empty()) {
            TimerBusca->start();
        } else {
            // An emptied field hides the list and drops the old results, so Enter cannot pick a
            // stale row.
            ListaResultados->hide();
            Resultados.clear();
        }
    });
    Cabecalho = new TQuadroListaCompra(Barra);
    Cabecalho->AoPintar = [this](QPainter& p) { PintarCabecalho(p); };
    Cabecalho->AoClicar = [this](QPoint p) { CliqueCabecalho(p); };
    Cabecalho->AoMover = [this](QPoint p) { MoverCabecalho(p); };
    Cabecalho->hide();
    // Starts empty; Distribuir places it in the 22 px just above the view.
    RotuloAviso =
        CriarRotuloListaCompra(Barra, MargemListaCompra, paleta::Vermelho, true, 13, 800, 0);

    Vista = new TVistaCompra(this);
    Vista->Pagina = this;

    // The footer is shown only in purchase mode.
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

    // The edit lives on the view, so its geometry is in view coordinates. Its visible frame is
    // what EdicaoAberta tests.
    CampoEdicao = CriarCampo(Vista, 0, 0, 100, false);
    DefinirCorEdit(CampoEdicao, Qt::white);
    CampoEdicao->setFont(FonteKit(14, 2));
    CampoEdicao->setAlignment(Qt::AlignCenter);
    CampoEdicao->parentWidget()->hide();
    CampoEdicao->installEventFilter(this);

    ListaResultados = new TListView(this);
    ListaResultados->AlturaCabecalho = 0;
    // The row height of 58 matches the 58 px per row that Distribuir uses to size the list.
    ListaResultados->AlturaLinha = 58;
    ListaResultados->setFont(FonteKit(14));
    ListaResultados->PermiteMarcar = false;
    ListaResultados->Columns.Adicionar({{QString(), 600}});
    // A click picks the product by row; the placeholder row of an empty search falls outside
    // Resultados and is ignored.
    ListaResultados->OnClick = [this](TCustomListView* l) { EscolherProduto(l->ItemIndex()); };
    ListaResultados->hide();

    TimerBusca = new QTimer(this);
    TimerBusca->setInterval(250);
    TimerBusca->setSingleShot(true);
    QObject::connect(TimerBusca, &QTimer::timeout, this, [this] { PesquisarProdutos(); });
}

void TPaginaListaCompra::MontarPainelLateral() {
    Painel = new TPainelLateral(this, 460);
    // Opening or closing the drawer re-lays the page, since the width beside it changes.
    Painel->AoMudar = [this](TPainelLateral*) { Distribuir(); };
    QWidget* corpo = Painel->Corpo;

    FolhaFornecedor = new TFolhaFornecedorLc(this, corpo);
    // Whether this starts a purchase or changes its supplier is decided by TarefaLateral in
    // UsarFornecedor.
    FolhaFornecedor->AoUsar = [this](const std::string& id, const std::string& nome) {
        UsarFornecedor(id, nome);
    };
    FolhaFornecedor->AoMostrar = [this](QWidget* pagina) { MostrarPaginaLateral(pagina); };

    FolhaEmbalagem = new TFolhaEmbalagemLc(this, corpo);
    FolhaEmbalagem->AoEscolher = [this](const TProdBusca& produto, const TEmbalagem& embalagem) {
        AdicionarProduto(produto, embalagem);
    };
    FolhaEmbalagem->Perguntar = [this](const QString& titulo, const QString& mensagem,
                                       const QString& ok, const QString& cancelar) {
        // The sheet's questions go through the page's Perguntar; an unset one answers "no".
        return Perguntar && Perguntar(titulo, mensagem, ok, cancelar);
    };

    // The sheet reads the open purchase from the page itself.
    FolhaPagamento = new TFolhaPagamentoLc(this, corpo, *this);
    FolhaPagamento->AoVoltar = [this] { Painel->Fechar(); };
    FolhaPagamento->AoFinalizar = [this] {
        Painel->Fechar();
        // The message comes after VoltarParaLista: the reload it runs clears the message line
        // first and would wipe an earlier one.
        VoltarParaLista();
        MostrarAviso("Compra finalizada.", false);
    };

    FolhaLinhaDoTempo = new TFolhaHistoricoPrecoLc(this, corpo);
}

// --- page protocol

void TPaginaListaCompra::Ativar() {
    // Set-up runs on the first activation only. The history loads until one load succeeds, because
    // Carregado is set only on success, so a failed load is retried on the next activation.
    if (!Montado) {
        Montado = true;
        ReaplicarEstilos(this);
        DefinirDicaBusca(CampoFiltro, QStringLiteral("Filtrar por fornecedor"));
        DefinirDicaBusca(CampoBusca, QStringLiteral("Buscar produto pelo nome ou código"));
        FolhaFornecedor->DefinirDicas();
        Distribuir();
    }
    if (!Carregado) CarregarCompras();
}

bool TPaginaListaCompra::FecharPainel() {
    // Closes one layer per call: the results list first, then the in-place edit (discarding what
    // was typed), then the drawer. The result says whether anything was closed.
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
    // The drawer is placed first so Distribuir measures the width beside its new position.
    if (Painel->EstaAberto()) Painel->Posicionar();
    Distribuir();
}

void TPaginaListaCompra::resizeEvent(QResizeEvent* evento) {
    TPagina::resizeEvent(evento);
    Distribuir();
}

void TPaginaListaCompra::MostrarCenaDemo(int cena) {
    // Any other scene number does nothing.
    if (cena == 141) ExecutarDemoLista();
    if (cena == 142) ExecutarDemoSugestao();
}

// --- messages and layout

void TPaginaListaCompra::MostrarAviso(const std::string& texto, bool erro) {
    using namespace ulistacomprapg;
    // Clearing a line that shows nothing changes nothing on screen: it is painted with the
    // rest, not at once, which in the middle of a show (every reload clears it first) would
    // paint the whole window before the page has its rows.
    const bool nadaMuda = texto.empty() && RotuloAviso->text().isEmpty();
    RotuloAviso->setText(ParaQString(texto));
    // Errors are drawn in red; everything else in the green of kVerdeAvisoLc.
    DefinirCorTexto(RotuloAviso, CorRGB(erro ? paleta::Vermelho : kVerdeAvisoLc));
    // Shown at once, before the slow call that usually follows.
    if (nadaMuda)
        RotuloAviso->update();
    else
        RotuloAviso->repaint();
}

void TPaginaListaCompra::MostrarPaginaLateral(QWidget* pagina) {
    // Only the given sheet stays visible. A widget that is not one of the five sheets hides them
    // all.
    for (QWidget* p : {static_cast<QWidget*>(FolhaFornecedor->PaginaFornecedores),
                       static_cast<QWidget*>(FolhaFornecedor->PaginaNovoFornecedor),
                       static_cast<QWidget*>(FolhaEmbalagem->PaginaEmbalagens),
                       static_cast<QWidget*>(FolhaPagamento->PaginaPagamento),
                       static_cast<QWidget*>(FolhaLinhaDoTempo->PaginaLinhaDoTempo)})
        p->setVisible(p == pagina);
    Distribuir();
}

void TPaginaListaCompra::Distribuir() {
    using namespace ulistacomprapg;
    // Nothing is laid out before the view and panel exist, or while the page is under 600 px wide;
    // the previous layout then stays.
    if (!Vista || !Painel || width() < 600) return;
    const bool aberto = Painel->EstaAberto();
    // A is the width left beside the drawer, or the whole width when the page is too narrow to
    // share it.
    const int A = LarguraAoLadoDaGaveta(width(), Painel, kLarguraMinima);
    const int H = height();
    // The content is at most 1000 px wide and centred. For A 1200, L is 1000 and M is 32 + 126/2 =
    // 95; for A 800, L is 726 and M is 32.
    LarguraListaCompra = std::min(A - 74, 1000);
    MargemListaCompra = 32 + (A - 74 - LarguraListaCompra) / 2;
    const int M = MargemListaCompra;
    const int L = LarguraListaCompra;
    const bool aberta = CompraAberta();
    // T ends as the bar's height, which is where the view starts; F is the footer's height.
    int T = 108;
    int F = 0;
    QWidget* anelFiltro = CampoFiltro->parentWidget();
    QWidget* anelBusca = CampoBusca->parentWidget();
    if (Modo == 0) {
        RotuloTitulo->move(M, 22);
        // Beside the drawer the page may be narrower than the line's usual 500 px.
        RotuloSubtitulo->setGeometry(M, 60, std::min(500, L), RotuloSubtitulo->height());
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
        // The filter row moves the view down to 150, plus the second button row when there is one.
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
        // A purchase on a page too short for three of its lines below the usual header (the
        // last one's texts at least, its bottom margin may stay under the footer): the header
        // closes up (no "Fornecedor" caption, the state pill beside the name) and so do the
        // lines (MedidasLinhaCompra).
        const int linhas = std::min<int>(3, static_cast<int>(Compra.Itens.size()));
        LinhasCompactas =
            Modo == 1 && linhas > 0 &&
            H - (aberta ? 196 : 150) - 78 < 4 + linhas * MedidasLinhaCompra(false).Altura - 8;
        // Closing up shrinks the header from 112 to 76 px and moves the search field and the view
        // up by the same 36 px.
        const int descida = LinhasCompactas ? 36 : 0;
        Cabecalho->setGeometry(M, 12, L, 112 - descida);
        Cabecalho->show();
        if (Modo == 2) {
            anelBusca->hide();
            // The suggestion has no search field, only the header.
            T = 140;
        } else if (aberta) {
            PosicionarCampo(CampoBusca, M, 128 - descida, L, 42);
            anelBusca->show();
            T = 196 - descida;
        } else {
            anelBusca->hide();
            T = 150 - descida;
        }
        // The footer, 78 px high, exists only in purchase mode.
        if (Modo == 1) F = 78;
    }
    RotuloAviso->setGeometry(M, T - 22, L, 20);
    Barra->setGeometry(0, 0, A, T);
    if (Modo == 1) {
        BarraInferior->setGeometry(0, H - F, A, F);
        Rodape->setGeometry(0, 0, A, F);
        BarraInferior->show();
        // Finalizar ends at the content's right edge. Desistir sits 12 px to its left, its 130 px
        // ending at M + L - 212. Both hide for a closed purchase, leaving the count and total.
        BotaoFinalizar->move(M + L - 200, 17);
        BotaoDesistir->move(M + L - 342, 17);
        BotaoFinalizar->setVisible(aberta);
        BotaoDesistir->setVisible(aberta);
    } else {
        BarraInferior->hide();
    }
    // The view fills what the bar and footer leave, and never gets a negative height.
    Vista->setGeometry(0, T, A, std::max(0, H - T - F));
    // The results list overlaps the top of the view from T - 26. Its height is 58 px per row plus
    // 4, capped at max(120, H - T - 40): 3 results take 178 px. It is raised so it stays above the
    // view.
    if (!ListaResultados->isHidden()) {
        const int linhas = ListaResultados->Items.Count();
        ListaResultados->setGeometry(M, T - 26, L,
                                     std::min(linhas * 58 + 4, std::max(120, H - T - 40)));
        ListaResultados->Columns[0]->SetWidth(L - 12);
        ListaResultados->raise();
    }
    // Sheets are laid out only while the drawer is open; each one gets the body's size.
    if (aberto) {
        Painel->Posicionar();
        const int wc = Painel->Corpo->width();
        const int hc = Painel->Corpo->height();
        FolhaFornecedor->Distribuir(wc, hc);
        FolhaEmbalagem->Distribuir(wc, hc);
        FolhaPagamento->Distribuir(wc, hc);
        FolhaLinhaDoTempo->Distribuir(wc, hc);
    }
    Cabecalho->update();
    Rodape->update();
    Vista->update();
}

// --- the history

void TPaginaListaCompra::CarregarCompras() {
    // The line is cleared first. On failure Compras keeps the previous list and Carregado stays
    // unchanged.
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
    // Filtradas holds positions into Compras, not copies.
    Filtradas = FiltrarComprasPorFornecedor(Compras, LerTextoCampo(CampoFiltro));
}

void TPaginaListaCompra::AbrirCompra(const std::string& id) {
    MostrarAviso("Abrindo a compra…", false);
    {
        TCursorEspera ampulheta;
        TCompraDetalhe lida;
        std::string erro;
        // On failure the page keeps its mode and its current purchase and shows the error.
        if (!CarregarCompra(id, lida, erro)) {
            MostrarAviso(erro, true);
            return;
        }
        Compra = std::move(lida);
    }
    MostrarAviso("", false);
    Modo = 1;
    // Silenciar keeps this clear from touching the search timer and the results.
    Silenciar = true;
    CampoBusca->clear();
    Silenciar = false;
    ListaResultados->hide();
    Vista->DefinirRolagem(0);
    Distribuir();
    // Only an open purchase shows the search field, so a closed one leaves focus where it is.
    if (CompraAberta() && CampoBusca->isVisibleTo(this) && CampoBusca->isEnabled())
        CampoBusca->setFocus();
}

void TPaginaListaCompra::VoltarParaLista() {
    // A pending edit is saved and a pending search cancelled before the purchase leaves the
    // screen.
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
    // An open edit is applied first, so its value reaches the server before the click's own
    // change.
    if (EdicaoAberta()) ConfirmarEdicao(true);
    const int linhas = static_cast<int>(Compra.Itens.size());
    // Line zones only count in purchase mode, with an index inside Compra.Itens.
    const bool linhaValida = Modo == 1 && indice >= 0 && indice < linhas;
    switch (tipo) {
        case kZonaCompraHistorico:
            // For the history, indice is a position in Compras.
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
            // Suggestion zones carry a combined group and item index, which AjustarQtdSugerida
            // splits.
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
    // Null while the bar is still being built; an edit is open exactly while its frame is shown.
    return CampoEdicao && !CampoEdicao->parentWidget()->isHidden();
}

void TPaginaListaCompra::ConfirmarEdicao(bool aplicar) {
    if (!EdicaoAberta()) return;
    // The type, line and text are copied and the edit closed before anything is applied.
    // AplicarEdicao then works on those copies, and any call that arrives while it runs finds no
    // open edit.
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
    // Each paint rebuilds the hit rectangles that MoverCabecalho and CliqueCabecalho test, so
    // clicks always match what was drawn last.
    DesenharIconeSvg(p, 8, 14, 2.2, Qt::white, cinza, "M15 18l-6-6 6-6", 16);
    UsarFonte(p, 13, 2, cinza);
    const std::string voltar = "Lista de compra";
    EscreverNoTopo(p, 18, 4, w - 18, voltar, false);
    // The back link covers the arrow and the text: text width plus 22, 28 px high.
    RetanguloVoltar = {0, 0, LarguraTextoUtf8(p, voltar) + 22, 28};
    // Cleared on every paint; it only regains an area when an open purchase draws its "trocar"
    // link.
    RetanguloTrocar = {};
    if (Modo == 2) {
        UsarFonte(p, 24, 2, Qt::black);
        // The title keeps 440 px on the right free for the day chips.
        EscreverNoTopo(p, 0, 40, w - 440, "Sugestão de compra");
        UsarFonte(p, 13, 0, cinza);
        EscreverNoTopo(
            p, 0, 78, w - 440,
            "pelo que a loja vendeu nos últimos " + std::to_string(Sugestao.JanelaDias) + " dias");
        UsarFonte(p, 14, 2, Qt::black);
        int direita = w;
        // The chips are laid out right to left from the header's right edge, each one its text
        // plus 32 px wide, with 8 px between them. The next loop then draws them left to right.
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
        // The caption is right-aligned in a 136 px box ending 12 px left of the first chip.
        const int esquerda = RetangulosDias[0].Esquerda - 12;
        UsarFonte(p, 14, 0, cinza);
        EscreverTextoAlinhado(p, {esquerda - 136, 48, esquerda, 88}, QStringLiteral("Comprar para"),
                              TAlinhamento::Direita, false);
        return;
    }
    if (Modo != 1) return;
    const TCompraResumo& r = Compra.Resumo;
    // Closed up (LinhasCompactas), the caption leaves and what follows moves up by its line.
    const int subida = LinhasCompactas ? 22 : 0;
    if (!LinhasCompactas) {
        UsarFonte(p, 12, 0, cinza);
        EscreverNoTopo(p, 0, 36, w, "Fornecedor");
    }
    UsarFonte(p, 22, 2, Qt::black);
    // The name is cut to leave 380 px for the seal and the link, and "trocar" follows it 10 px
    // later.
    const int larguraNome = std::min(LarguraTextoUtf8(p, r.FornecedorNome), w - 380);
    EscreverNoTopo(p, 0, 52 - subida, larguraNome, r.FornecedorNome);
    if (CompraAberta()) {
        QFont f = FonteKit(13, 2);
        f.setUnderline(true);
        p.setFont(f);
        p.setPen(CorRGB(paleta::Azul));
        const std::string trocar = "trocar";
        const int lt = LarguraTextoUtf8(p, trocar);
        EscreverNoTopo(p, larguraNome + 10, 60 - subida, lt + 2, trocar, false);
        // The link's hit area reaches 4 px beyond its text on each side.
        RetanguloTrocar = {larguraNome + 6, 56 - subida, larguraNome + lt + 12, 84 - subida};
    }
    std::string quando = "Começou " + FormatarDataHoraCurta(r.CriadoEm);
    if (r.FinalizadaEm > 0) quando += " · finalizada " + FormatarDataHoraCurta(r.FinalizadaEm);
    UsarFonte(p, 12, 0, cinza);
    EscreverNoTopo(p, 0, 86 - subida - (LinhasCompactas ? 4 : 0), w - 300, quando);
    const int topoSelo = 58 - subida;
    // DesenharSeloCompra returns its width; the "Finalizada" pill is drawn 8 px to its left, and
    // only for a finalised purchase that has a payment method.
    const int largura = DesenharSeloCompra(p, w, topoSelo, 12, r);
    if (r.Status == "finalizada" && !r.Forma.empty()) {
        UsarFonte(p, 12, 2, CorRGB(kVerdeAvisoLc));
        const int lf = LarguraTextoUtf8(p, "Finalizada") + 22;
        const int direita = w - largura - 8;
        DesenharPilula(p, {direita - lf, topoSelo, direita, topoSelo + 23},
                       QStringLiteral("Finalizada"), CorRGB(0xDCFCE7), CorRGB(kVerdeAvisoLc),
                       clNone, 12);
    }
}

void TPaginaListaCompra::MoverCabecalho(QPoint ponto) {
    using ulistacomprapg::Dentro;
    bool mao = Dentro(RetanguloVoltar, ponto) || Dentro(RetanguloTrocar, ponto);
    // The chip rectangles only count in suggestion mode; in other modes they keep what the last
    // suggestion paint left.
    if (Modo == 2)
        for (const TRetangulo& r : RetangulosDias)
            mao = mao || Dentro(r, ponto);
    Cabecalho->setCursor(mao ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TPaginaListaCompra::CliqueCabecalho(QPoint ponto) {
    using ulistacomprapg::Dentro;
    // In suggestion mode the chips are tested first.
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
    // The link only counts for a purchase; elsewhere its rectangle is empty and never matches.
    if (Modo == 1 && Dentro(RetanguloTrocar, ponto)) AbrirFornecedores(true);
}

std::string TPaginaListaCompra::TextoRodape() const {
    const int n = static_cast<int>(Compra.Itens.size());
    std::string texto = n == 1 ? std::string("1 produto") : std::to_string(n) + " produtos";
    if (CompraAberta()) {
        // Lines with a price of 0 or less are counted, and only while the purchase is open.
        const auto semValor = std::count_if(Compra.Itens.begin(), Compra.Itens.end(),
                                            [](const TItemCompra& i) { return i.Preco <= 0; });
        if (semValor > 0) texto += " · " + std::to_string(semValor) + " sem valor";
    }
    return texto;
}

void TPaginaListaCompra::PintarRodape(QPainter& p) {
    using namespace ulistacomprapg;
    // The border pen is set inside save/restore so it does not leak into the texts.
    p.save();
    p.setPen(CorRGB(paleta::LinhaAzul));
    p.drawLine(0, 0, Rodape->width() - 1, 0);
    p.restore();
    UsarFonte(p, 13, 0, CorRGB(paleta::TextoSuave));
    // Both texts sit in a 400 px box at the content margin: the count at the top, the total below
    // it.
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
        std::string corpo;
        // Into memory first: a failed or partial download never touches the file there.
        ok = BaixarListaCompraImpressa(corpo);
        if (ok) {
            const std::string pasta = ObterPastaTemporaria();
            // The same file name in the temporary folder is overwritten by each download. An empty
            // folder counts as a failure.
            caminho = pasta + "Lista de compra Ceasa.pdf";
            ok = !pasta.empty() && GravarArquivoAtomico(caminho, corpo);
        }
    }
    if (!ok) {
        MostrarAviso(kFalhaDownload, true);
        return;
    }
    // An unset AbrirEndereco is reported like a missing PDF reader, with the path so the file can
    // still be found.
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
        // The suggestion loads before the current screen is left, so a failure leaves everything
        // as it was.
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
    // Quantities are recomputed for the current DiasSugestao, replacing any earlier hand
    // adjustments.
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
    // Changing the days recomputes every line, discarding +/- adjustments.
    DiasSugestao = dias;
    AplicarDiasSugestao();
    Vista->DefinirRolagem(0);
    Cabecalho->update();
    Vista->update();
}

void TPaginaListaCompra::AjustarQtdSugerida(int tipo, int indice) {
    if (indice < 0) return;
    // The view encodes a line as group * kFatorGrupoSug + item. An index outside the suggestion is
    // ignored.
    const std::size_t g = static_cast<std::size_t>(indice / kFatorGrupoSug);
    const std::size_t i = static_cast<std::size_t>(indice % kFatorGrupoSug);
    if (g >= Sugestao.Grupos.size() || i >= Sugestao.Grupos[g].Itens.size()) return;
    double& q = Sugestao.Grupos[g].Itens[i].Quantidade;
    // Minus stops at 0; plus adds one packaging.
    q = tipo == kZonaSugMais ? q + 1 : std::max(0.0, q - 1);
    Vista->update();
}

void TPaginaListaCompra::PedirPeloWhatsApp(int grupo) {
    if (grupo < 0 || grupo >= static_cast<int>(Sugestao.Grupos.size())) return;
    const TGrupoSug& g = Sugestao.Grupos[grupo];
    if (g.FornecedorId.empty()) return;  // no supplier to send the order to
    bool algum = false;
    const std::string texto = MontarPedidoWhatsApp(
        g, DiasSugestao, DecodificarDataHora(ObterAgoraServidor()).Hora, algum);
    if (!algum) {
        MostrarAviso(ulistacomprapg::kSemQuantidade, true);
        return;
    }
    // The order is copied before the address opens, so it can be pasted when WhatsApp does not
    // open. The message is shown whatever AbrirEndereco returns.
    QGuiApplication::clipboard()->setText(ParaQString(texto));
    const std::string endereco = EnderecoWhatsApp(TelefoneWhatsApp(g.Contato), texto);
    if (AbrirEndereco)
        AbrirEndereco(QUrl::fromEncoded(QByteArray::fromStdString(endereco), QUrl::StrictMode));
    MostrarAviso("Pedido copiado. Se o WhatsApp não abrir, é só colar na conversa do fornecedor.",
                 false);
}

void TPaginaListaCompra::IniciarCompraDoGrupo(int grupo) {
    if (grupo < 0 || grupo >= static_cast<int>(Sugestao.Grupos.size())) return;
    // Only the lines that MontarPedidoWhatsApp would send go to the new purchase.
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
    // The purchase the server created is opened in purchase mode.
    AbrirCompra(id);
}

// --- demo hooks

void TPaginaListaCompra::ExecutarDemoSugestao() {
    if (!Carregado) CarregarCompras();
    CalcularSugestao();
    // Modo is not 2 when the suggestion failed to load.
    if (Modo != 2 || AjustesDemo().Sugestao != "iniciar") return;
    // The first supplier with something to buy for the days shown: the sales of the hour may
    // leave the first group's lines at nothing for those days.
    for (int g = 0; g < static_cast<int>(Sugestao.Grupos.size()); ++g)
        if (!GrupoParaCompra(Sugestao.Grupos[g], DiasSugestao).Itens.empty()) {
            IniciarCompraDoGrupo(g);
            return;
        }
    // With no group that qualifies, group 0 still goes through IniciarCompraDoGrupo, which shows
    // kSemQuantidade when the suggestion has any group and returns quietly when it has none.
    IniciarCompraDoGrupo(0);
}

void TPaginaListaCompra::ExecutarDemoLista() {
    if (!Carregado) CarregarCompras();
    // The first open purchase in the history's order.
    const auto aberta = std::find_if(Compras.begin(), Compras.end(),
                                     [](const TCompraResumo& c) { return c.Status == "aberta"; });
    if (aberta == Compras.end()) return;
    AbrirCompra(aberta->Id);
    if (Modo != 1) return;
    // The scene only runs when the purchase did open and a scene is set.
    if (AjustesDemo().ListaCompra) ExecutarCenaDemoLista(*AjustesDemo().ListaCompra);
}

// --- supplier choice

void TPaginaListaCompra::AbrirFornecedores(bool trocar) {
    std::string erro;
    // Suppliers load before the drawer opens, so a failure leaves the drawer closed.
    if (!FolhaFornecedor->Carregar(erro)) {
        MostrarAviso("Não consegui carregar os fornecedores: " + erro, true);
        return;
    }
    // TarefaLateral tells UsarFornecedor what to do with the choice: 2 changes the supplier, and 1
    // (like any value but 2) starts a purchase.
    TarefaLateral = trocar ? 2 : 1;
    Painel->Abrir(trocar ? QStringLiteral("Trocar fornecedor")
                         : QStringLiteral("De quem você vai comprar?"));
    MostrarPaginaLateral(FolhaFornecedor->PaginaFornecedores);
    ulistacomprapg::FocarSePuder(FolhaFornecedor->CampoBuscaFornecedor);
}

void TPaginaListaCompra::UsarFornecedor(const std::string& id, const std::string& nome) {
    using namespace ulistacomprapg;
    // Copies: the caller may pass a member of a list this changes.
    const std::string fornecedorId = id;
    const std::string fornecedorNome = nome;
    // The drawer closes before the server call, so an error shows on the page.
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
    // The local summary changes only after the server accepted. A blank name shows as "Sem
    // fornecedor".
    Compra.Resumo.FornecedorId = fornecedorId;
    Compra.Resumo.FornecedorNome =
        Aparar(fornecedorNome).empty() ? std::string("Sem fornecedor") : fornecedorNome;
    Cabecalho->update();
}

// --- giving up and finalising

void TPaginaListaCompra::DesistirDaCompra() {
    if (!CompraAberta()) return;
    // Cancelling needs a yes; an unset Perguntar cancels nothing.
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
    // The reloaded history then lists the purchase as cancelled.
    VoltarParaLista();
}

void TPaginaListaCompra::AbrirPagamento() {
    // A pending edit is saved first, so the payment sheet and the server see the last typed value.
    ConfirmarEdicao(true);
    if (!CompraAberta()) return;
    if (Compra.Itens.empty()) {
        MostrarAviso("Ponha pelo menos um produto antes de finalizar.", true);
        return;
    }
    // The sheet is reset before it is shown. TarefaLateral 5 is what the "fiado" demo scene
    // checks.
    FolhaPagamento->Preparar();
    TarefaLateral = 5;
    Painel->Abrir(QStringLiteral("Como foi paga?"));
    MostrarPaginaLateral(FolhaPagamento->PaginaPagamento);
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
    // When the field changed during the request, the new results are kept but not shown, and the
    // search restarts for the new text.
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
        // The product's packagings follow the last-purchase text: the first after " · ", the rest
        // separated by commas.
        for (std::size_t k = 0; k < r.Embalagens.size(); ++k)
            linha += (k == 0 ? " · " : ", ") + r.Embalagens[k].Nome;
        TListItem* item = ListaResultados->Items.Add();
        item->Caption = ParaQString(titulo);
        item->Subtitulo = ParaQString(linha);
    }
    if (Resultados.empty()) {
        // One placeholder row, which EscolherProduto ignores because it lies outside Resultados.
        TListItem* item = ListaResultados->Items.Add();
        item->Caption = QStringLiteral("Nenhum produto com esse nome.");
        item->Subtitulo = QStringLiteral(" ");
    }
    ListaResultados->Items.EndUpdate();
    ListaResultados->show();
    // Distribuir sizes the list to its rows and raises it above the view.
    Distribuir();
}

void TPaginaListaCompra::EscolherProduto(int linha) {
    if (linha < 0 || linha >= static_cast<int>(Resultados.size())) return;
    const TProdBusca produto = Resultados[static_cast<std::size_t>(linha)];
    // Silenciar keeps this clear from dropping Resultados through textChanged.
    Silenciar = true;
    CampoBusca->clear();
    Silenciar = false;
    ListaResultados->hide();
    AbrirEmbalagens(produto);
}

// --- packaging choice

void TPaginaListaCompra::AbrirEmbalagens(const TProdBusca& produto) {
    FolhaEmbalagem->Preparar(produto);
    TarefaLateral = 4;
    // The drawer's title comes from the product the sheet kept.
    Painel->Abrir(ParaQString(FolhaEmbalagem->ProdutoEscolhido.Nome));
    MostrarPaginaLateral(FolhaEmbalagem->PaginaEmbalagens);
}

// --- lines

void TPaginaListaCompra::AdicionarProduto(const TProdBusca& produto, const TEmbalagem& embalagem) {
    // Copies, as in UsarFornecedor, since the references may point into the sheet's data.
    const TProdBusca escolhido = produto;
    const TEmbalagem e = embalagem;
    Painel->Fechar();
    if (!CompraAberta()) return;
    TItensCompra& itens = Compra.Itens;
    // The same product with the same packaging name adds 1 to the existing line instead of making
    // a second one.
    for (std::size_t i = 0; i < itens.size(); ++i)
        if (itens[i].ProdutoId == escolhido.Id && itens[i].EmbalagemNome == e.Nome) {
            AtualizarItem(static_cast<int>(i), SemMudancaCompra, SemMudancaCompra,
                          itens[i].Quantidade + 1);
            return;
        }
    std::string itemId;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        // The server line starts at quantity 1 and price 0; the price is typed next.
        ok = AdicionarItemCompra(Compra.Resumo.Id, escolhido, e, 1, 0, itemId, erro);
    }
    if (!ok) {
        MostrarAviso(erro, true);
        return;
    }
    TItemCompra item;
    item.Id = itemId;
    item.ProdutoId = escolhido.Id;
    item.Nome = escolhido.Nome;
    item.Unidade = escolhido.Unidade;
    item.EmbalagemId = e.Id;
    item.EmbalagemNome = e.Nome;
    // A loose line, or a packaging without a positive content, counts as 1 per unit.
    item.Conteudo = !e.Id.empty() && e.Conteudo > 0 ? e.Conteudo : 1;
    item.Quantidade = 1;
    item.Preco = 0;
    item.Ultima = UltimaCompraDaEmbalagem(escolhido, e.Nome);
    itens.push_back(std::move(item));
    RecalcularTotal();
    // Painted at once so AcharZona can find the new line's price zone for the edit that follows.
    Vista->repaint();
    EditarNoLugar(kZonaPreco, static_cast<int>(itens.size()) - 1);
}

void TPaginaListaCompra::EditarNoLugar(int tipo, int indice) {
    if (indice < 0 || indice >= static_cast<int>(Compra.Itens.size())) return;
    if (EdicaoAberta()) ConfirmarEdicao(true);
    TRetangulo r;
    if (!Vista->AcharZona(tipo, indice, r)) return;
    // A zone outside the visible part is scrolled to 80 px below the top, and searched for again
    // after the repaint.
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
    // The 34 px frame sits over the zone, moved from content to view coordinates by the scroll.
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
        // Everything is selected so typing replaces the old value.
        CampoEdicao->setFocus();
        CampoEdicao->selectAll();
    }
}

void TPaginaListaCompra::AplicarEdicao(int tipo, int indice, const std::string& texto) {
    // Text that is no number reads 0, which sets a quantity or price of 0. A content is only
    // changed by a positive value.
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
    // SemMudancaCompra marks a field as unchanged, both here and in the request.
    double novaQtd = SemMudancaCompra;
    double novoPreco = SemMudancaCompra;
    double novoConteudo = SemMudancaCompra;
    if (quantidade != SemMudancaCompra && std::isfinite(quantidade)) {
        // Quantities are kept to thousandths and never negative: 2.34567 becomes 2.346. A
        // difference under 0.0005 counts as no change.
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
    // When nothing changed, no request is sent.
    if (novaQtd == SemMudancaCompra && novoPreco == SemMudancaCompra &&
        novoConteudo == SemMudancaCompra)
        return;
    // The line before the change is kept so a refusal can restore it.
    const TItemCompra antes = item;
    if (novaQtd != SemMudancaCompra) item.Quantidade = novaQtd;
    if (novoPreco != SemMudancaCompra) item.Preco = novoPreco;
    if (novoConteudo != SemMudancaCompra) item.Conteudo = novoConteudo;
    RecalcularTotal();
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        // Only the changed fields carry values; the rest go as SemMudancaCompra.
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
    // The line leaves the screen before the request. A refusal puts it back at the same position.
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
    // The total is rounded to the cent, and the item count is kept in step with the lines.
    Compra.Resumo.Total = ArredondarAoCentavo(soma);
    Compra.Resumo.QtdItens = static_cast<int>(Compra.Itens.size());
    Rodape->update();
    Vista->update();
}

// --- price timeline

void TPaginaListaCompra::AbrirLinhaDoTempo(int indice) {
    if (indice < 0 || indice >= static_cast<int>(Compra.Itens.size())) return;
    const TItemCompra item = Compra.Itens[static_cast<std::size_t>(indice)];
    // A line without a product has no timeline to show.
    if (item.ProdutoId.empty()) return;
    std::string erro;
    if (!FolhaLinhaDoTempo->Carregar(item.ProdutoId, erro)) {
        MostrarAviso(erro, true);
        return;
    }
    TarefaLateral = 6;
    Painel->Abrir(ParaQString("Compras de " + item.Nome));
    MostrarPaginaLateral(FolhaLinhaDoTempo->PaginaLinhaDoTempo);
    FolhaLinhaDoTempo->QuadroLinhaDoTempo->update();
}

// --- keys of the product search and of the in-place edit

bool TPaginaListaCompra::eventFilter(QObject* objeto, QEvent* evento) {
    const bool tecla = evento->type() == QEvent::KeyPress;
    // Events that are not key presses get code 0, which matches no key below.
    const int codigo = tecla ? static_cast<QKeyEvent*>(evento)->key() : 0;
    const bool enter = codigo == Qt::Key_Return || codigo == Qt::Key_Enter;
    if (objeto == CampoBusca && tecla) {
        // Enter picks the first result, and only while the list shows real results.
        if (enter && !ListaResultados->isHidden() && !Resultados.empty()) {
            ListaResultados->SetItemIndex(0);
            EscolherProduto(0);
            return true;
        }
        if (codigo == Qt::Key_Escape) {
            // The clear also empties Resultados through textChanged.
            CampoBusca->clear();
            ListaResultados->hide();
            return true;
        }
    }
    if (objeto == CampoEdicao) {
        if (tecla && enter) {
            ConfirmarEdicao(true);
            // Focus moves to the view so the closed edit does not keep it.
            if (Vista->focusPolicy() != Qt::NoFocus) Vista->setFocus();
            return true;
        }
        if (tecla && codigo == Qt::Key_Escape) {
            ConfirmarEdicao(false);
            return true;
        }
        // Leaving the field saves what was typed.
        if (evento->type() == QEvent::FocusOut) ConfirmarEdicao(true);
    }
    return TPagina::eventFilter(objeto, evento);
}

// --- the demo scenes of an open purchase

void TPaginaListaCompra::ExecutarCenaDemoLista(const std::string& cena) {
    // Searches "banana" and opens the packaging sheet for the first match. The result says whether
    // the drawer ended up open on that sheet (task 4).
    auto embalagens = [this] {
        TProdsBusca achados;
        std::string erro;
        if (BuscarProdutosCompra("banana", achados, erro) && !achados.empty())
            AbrirEmbalagens(achados.front());
        return Painel->EstaAberto() && TarefaLateral == 4;
    };
    if (cena == "forn") {
        AbrirFornecedores(true);
    } else if (cena == "cad") {
        AbrirFornecedores(false);
        if (Painel->EstaAberto()) FolhaFornecedor->MostrarNovoFornecedor();
    } else if (cena == "emb") {
        embalagens();
    } else if (cena == "nova") {
        if (embalagens()) {
            FolhaEmbalagem->MostrarNovaEmbalagem();
            FolhaEmbalagem->CampoConteudoEmbalagem->setText(QStringLiteral("18"));
        }
    } else if (cena == "pag") {
        AbrirPagamento();
    } else if (cena == "fiado") {
        AbrirPagamento();
        if (Painel->EstaAberto() && TarefaLateral == 5) {
            // The method is set directly and the sheet laid out again, so the due date shows as it
            // does for credit.
            FolhaPagamento->FormaEscolhida = "fiado";
            FolhaPagamento->DistribuirPagamento();
        }
    } else if (cena == "hist") {
        AbrirLinhaDoTempo(0);
    } else if (cena == "busca") {
        CampoBusca->setText(QStringLiteral("banana"));
    }
}

}  // namespace ov
