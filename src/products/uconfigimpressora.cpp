/*
 * Builds and runs the label printer card. The constructor creates the controls, starts a
 * background read of the printer list and state, and sets up a four-second timer that rereads only
 * the state while the card is visible. Reads run in FLeitura. When one ends, AoTerminarLeitura
 * applies it and then starts any read asked for in the meantime, so no second read is started
 * while one is running. Each combo and check box handler does nothing while FPreenchendo is set;
 * otherwise it writes the new setting and stores it at once. Reajustar lays the card out for width
 * c, with 540 as the wide threshold, and ArrumarDica keeps the hint card from showing over a
 * result card.
 */
#include "products/uconfigimpressora.h"

#include "core/uajustesdemo.h"
#include "core/uentregatrabalho.h"
#include "core/uprod.h"
#include "products/uetiqueta.h"
#include "products/uimpressao.h"
#include "widgets/ucartaoaviso.h"
#include "widgets/ucombo.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/umarcar.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace ov {

void RegistrarSecaoImpressora() {
    // Order 10 puts this card on the settings page; the factory builds a new section for the
    // parent and title it is given.
    RegistrarSecaoConfig({10, QStringLiteral("Impressora de etiquetas"),
                          [](QWidget* pai, const QString& titulo) -> TSecaoConfig* {
                              return new TSecaoImpressora(pai, titulo);
                          }});
}

// Example: c = 600 gives test 250, list min(298, 200) = 200, left (600 - 250 - 200 - 12) / 2 = 69,
// list left 331. c = 400 gives test 232, list min(116, 200) = 116, left (400 - 232 - 116 - 12) / 2
// = 20, so once the list drops below 200 the pair fills the card with a 20 px margin on each side.
TBotoesImpressoraGeo GeometriaBotoesImpressora(int c) {
    TBotoesImpressoraGeo g;
    g.LarguraTeste = c >= 540 ? 250 : 232;
    g.LarguraLista = std::min(c - 40 - g.LarguraTeste - 12, 200);
    g.EsquerdaTeste = (c - g.LarguraTeste - g.LarguraLista - 12) / 2;
    g.EsquerdaLista = g.EsquerdaTeste + g.LarguraTeste + 12;
    return g;
}

TSecaoImpressora::TSecaoImpressora(QWidget* pai, const QString& titulo)
    : TSecaoConfig(pai, titulo, CorRGB(paleta::AzulSelecao)) {
    CarregarImpressora();
    CriarControles();
    // The timer is started only in Ativar, and each tick reads only the state (comLista false),
    // skipping the read entirely while the card is hidden.
    FTimerSituacao = new QTimer(this);
    FTimerSituacao->setInterval(4000);
    connect(FTimerSituacao, &QTimer::timeout, this, [this] {
        if (isVisible()) LerImpressorasAoFundo(false);
    });
    // Ties FLeitura to AoTerminarLeitura before the first read is started below.
    EntregarNaInterface(FLeitura, this, [this] { AoTerminarLeitura(); });
    // The first read starts with the window, so that the first show usually finds it done.
    LerImpressorasAoFundo(true);
}

TSecaoImpressora::~TSecaoImpressora() = default;

void TSecaoImpressora::CriarControles() {
    // Created with empty text; Reajustar picks the long or short description once the width is
    // known.
    FDescImpressora = NovaDescricao(QString(), 44, 28);
    FPonto = new TPontoSituacao(this, false);
    FPonto->setGeometry(20, 81, 14, 14);
    FSituacao = NovoTexto(15, true, Qt::black);
    CriarRotulo(this, 20, 128, 200, QStringLiteral("Impressora"));
    FComboImpressora = NovoCombo(150, {QStringLiteral("Padrão do sistema")});
    FComboImpressora->AoMudar = [this](TComboModerno* c) {
        if (FPreenchendo) return;
        TConfigImpressora cfg = LerConfigImpressora();
        const int i = c->ItemIndex();
        // Index 0 is "Padrão do sistema" and stores an empty name; index i otherwise maps to
        // FNomesImpressoras[i - 1]. For example, i = 2 picks the second name, and an index past
        // the list also falls back to the empty name.
        cfg.Impressora = i > 0 && i - 1 < static_cast<int>(FNomesImpressoras.size())
                             ? FNomesImpressoras[static_cast<size_t>(i - 1)]
                             : std::string();
        DefinirConfigImpressora(cfg);
        SalvarImpressora();
        // An old result belongs to the previous printer, so it is hidden, and the new printer's
        // state is read on the spot.
        FCartaoImpressora->Esconder();
        AtualizarSituacaoImpressora();
    };
    CriarRotulo(this, 20, 204, 200, QStringLiteral("Tipo de etiqueta"));
    FComboModo = NovoCombo(
        226, {QStringLiteral("Térmica comum (rolo de cupom)"),
              QStringLiteral("Argox ou Elgin (PPLA)"), QStringLiteral("Zebra ou Elgin (EPL)"),
              QStringLiteral("Argox · gancho 110x35 (rasgo central)")});
    FComboModo->AoMudar = [this](TComboModerno* c) {
        // The index is cast straight to TModoEtiqueta, so the four items must stay in that enum's
        // order; any index outside 0..3 is ignored.
        if (FPreenchendo || c->ItemIndex() < 0 || c->ItemIndex() > 3) return;
        TConfigImpressora cfg = LerConfigImpressora();
        cfg.Modo = static_cast<TModoEtiqueta>(c->ItemIndex());
        DefinirConfigImpressora(cfg);
        SalvarImpressora();
        FCartaoImpressora->Esconder();
        // The roll width row only makes sense for the plain thermal mode, so it is shown or hidden
        // to match.
        AjustarLargura();
    };
    FRotuloRolo =
        CriarRotulo(this, 20, 280, 300, QStringLiteral("Largura do rolo (térmica comum)"));
    FComboRolo = NovoCombo(302, {QStringLiteral("58 mm"), QStringLiteral("80 mm")});
    FComboRolo->AoMudar = [this](TComboModerno* c) {
        if (FPreenchendo) return;
        TConfigImpressora cfg = LerConfigImpressora();
        // Only index 1 means 80 mm; anything else, including no selection, stores 58.
        cfg.LarguraRolo = c->ItemIndex() == 1 ? 80 : 58;
        DefinirConfigImpressora(cfg);
        SalvarImpressora();
    };
    FBotaoTeste = NovoBotao(20, 364, 232, 48, QStringLiteral("Imprimir etiqueta de teste"),
                            [this] { ImprimirEtiquetaTeste(); });
    FBotaoLista = NovoBotao(264, 364, 96, 48, QStringLiteral("Atualizar lista"),
                            [this] { AtualizarLista(); });
    // On the card itself, as the scale's check box.
    FCaixaCelular = NovaCaixa(this, QStringLiteral("Imprimir as etiquetas do celular"));
    FCaixaCelular->setGeometry(20, 438, 320, 24);
    FCaixaCelular->AoClicar = [this](TCheckBox* c) {
        // Stored through its own setter, not in TConfigImpressora, and not followed by
        // SalvarImpressora.
        if (!FPreenchendo) DefinirImprimirDoCelular(c->Checked());
    };
    FCartaoImpressora = NovoCartao(480, 60);
    FCartaoDica = NovoCartao(546, 50);
    // The fixed note keeps its place and size at the card's foot (the card keeps its height).
    FCartaoDica->DefinirAjusteAosTextos(false);
    // Lets the hint re-check its visibility whenever the result card shows, hides or resizes.
    FCartaoImpressora->installEventFilter(this);
    FCartaoDica->Mostrar(
        tcCompacto, QString(),
        // The printing system names its no-driver choice itself (CUPS: make "Raw", model
        // "Raw Queue"): the hint quotes it as the user will find it there.
        QStringLiteral("Cada computador guarda a sua impressora. Argox: modo PPLA · Zebra: modo "
                       "EPL. USB sem driver: instale no computador como \"Raw Queue\" (fila "
                       "sem driver)."));
}

void TSecaoImpressora::Ativar() {
    // FPreenchendo stops the check box handler from writing the loaded value straight back.
    FPreenchendo = true;
    MarcarSemAviso(FCaixaCelular, ImprimirDoCelularLigado());
    FPreenchendo = false;
    // The printers as the last read found them; the printing system can take long to answer
    // (network printers), so it is asked again in the background.
    MostrarListaImpressoras();
    LerImpressorasAoFundo(true);
    FComboModo->DefinirIndice(ModoEtiquetaConfigurado());
    FComboRolo->DefinirIndice(LarguraRoloConfigurada() == 80 ? 1 : 0);
    AjustarLargura();
    FCartaoImpressora->Esconder();
    // The showcase's result card says what a test print would: it waits for the state read.
    FAvisoDemoTeste = AjustesDemo().ConfigAvisos;
    FTimerSituacao->start();
}

void TSecaoImpressora::Reajustar(int c, int d) {
    TSecaoConfig::Reajustar(c, d);
    // The long description only where it fits on its one line.
    const QString descLonga = QStringLiteral(
        "Escolha a impressora deste computador para imprimir as etiquetas de preço.");
    // The long text is used only on a wide card and only when it fits in width d, the same width
    // the combos get.
    FDescImpressora->setText(
        c >= 540 && FDescImpressora->fontMetrics().horizontalAdvance(descLonga) <= d
            ? descLonga
            : QStringLiteral("Escolha a impressora das etiquetas de preço."));
    // A wide card shows the state on one 24 px line; a narrow one wraps it into 40 px,
    // top-aligned. Both are 44 px from the left and leave 32 px on the right.
    if (c >= 540) {
        FSituacao->setWordWrap(false);
        FSituacao->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        FSituacao->setGeometry(44, 76, c - 76, 24);
    } else {
        FSituacao->setWordWrap(true);
        FSituacao->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        FSituacao->setGeometry(44, 76, c - 76, 40);
    }
    for (TComboModerno* cb : {FComboImpressora, FComboModo, FComboRolo})
        cb->resize(d, 38);
    const TBotoesImpressoraGeo g = GeometriaBotoesImpressora(c);
    FBotaoTeste->setGeometry(g.EsquerdaTeste, 364, g.LarguraTeste, 48);
    FBotaoLista->setGeometry(g.EsquerdaLista, 364, g.LarguraLista, 48);
    FCaixaCelular->resize(d, 24);
    FCartaoImpressora->resize(d, 60);
    // Besides placing the hint, this may move it, so ArrumarDica runs again afterwards.
    FCartaoDica->setGeometry(20, TopoNoPe(546, 50, 480), d, 50);
    ArrumarDica();
}

// The hint rises into view on a short page; there, while a result shows in its room, the result
// alone shows.
void TSecaoImpressora::ArrumarDica() {
    // The hint shows when there is no result, or when its top is at least 7 px below the result's
    // bottom. Example: a result at y 480 with height 60 has bottom() 539, so a hint at 546 still
    // shows, while a hint raised on a short page does not.
    FCartaoDica->setVisible(FCartaoImpressora->isHidden() ||
                            FCartaoDica->y() >= FCartaoImpressora->geometry().bottom() + 7);
}

bool TSecaoImpressora::eventFilter(QObject* alvo, QEvent* evento) {
    if (alvo == FCartaoImpressora &&
        (evento->type() == QEvent::ShowToParent || evento->type() == QEvent::HideToParent ||
         evento->type() == QEvent::Resize))
        ArrumarDica();
    // Always passes the event on; the filter only watches events and never consumes them.
    return TSecaoConfig::eventFilter(alvo, evento);
}

void TSecaoImpressora::AplicarRaios() {
    TSecaoConfig::AplicarRaios();
    // Half of the 14 px dot makes it round; the combos get half their height, making them pills.
    AplicarRaio(FPonto, 7);
    for (QWidget* w : std::initializer_list<QWidget*>{FComboImpressora, FComboModo, FComboRolo})
        AplicarRaio(w, w->height() / 2);
}

void TSecaoImpressora::MostrarListaImpressoras() {
    FPreenchendo = true;
    QStringList itens{QStringLiteral("Padrão do sistema")};
    // Stays 0 ("Padrão do sistema") when nothing is configured or no name matches. The match
    // ignores case, and if several names match, the last one wins.
    int indice = 0;
    const QString atual = ParaQString(ImpressoraConfigurada());
    for (size_t i = 0; i < FNomesImpressoras.size(); ++i) {
        itens << ParaQString(FNomesImpressoras[i]);
        if (!atual.isEmpty() &&
            ParaQString(FNomesImpressoras[i]).compare(atual, Qt::CaseInsensitive) == 0)
            indice = static_cast<int>(i) + 1;
    }
    // The items are replaced only when the text differs, so a timer read that finds the same
    // printers leaves the combo untouched.
    if (FComboImpressora->Items.Textos() != itens) FComboImpressora->Items.Assign(itens);
    FComboImpressora->DefinirIndice(indice);
    FPreenchendo = false;
}

void TSecaoImpressora::LerImpressorasAoFundo(bool comLista) {
    // Only one read runs at a time. A request made meanwhile is noted, with the list flag ORed, so
    // a pending list request is not lost when a state-only request follows it.
    if (FLeitura.EmAndamento()) {
        FRelerPedido = true;
        FRelerComLista = FRelerComLista || comLista;
        return;
    }
    // The worker lambda uses only its captured copies and free functions, never the section's
    // members. The generation copy later tells whether a newer on-the-spot state has replaced this
    // read's state.
    FLeitura.Iniciar([comLista, geracao = FGeracaoSituacao] {
        TLeituraImpressoras leitura;
        leitura.ComLista = comLista;
        leitura.Geracao = geracao;
        if (comLista) ListarImpressoras(leitura.Nomes);
        SituacaoImpressora(leitura.Pronta, leitura.Mensagem);
        return leitura;
    });
}

void TSecaoImpressora::AoTerminarLeitura() {
    if (!FLeitura.Pronto()) return;
    try {
        // Pegar and AplicarLeitura both run inside the try, so a failure in either leaves the card
        // as it was.
        AplicarLeitura(FLeitura.Pegar());
    } catch (const std::exception& e) {
        // The card keeps what it showed; the next read tries again.
        qWarning("Falha ao ler as impressoras: %s", e.what());
    }
    // The flags are cleared before the restart, so a request made inside LerImpressorasAoFundo is
    // recorded fresh.
    if (FRelerPedido) {
        const bool comLista = FRelerComLista;
        FRelerPedido = false;
        FRelerComLista = false;
        LerImpressorasAoFundo(comLista);
    }
    // Runs after any follow-up read has started, so a waiting test can still see LendoImpressoras
    // as true.
    if (AoLerImpressoras) AoLerImpressoras();
}

void TSecaoImpressora::AplicarLeitura(const TLeituraImpressoras& leitura) {
    // A state-only read leaves the kept list and the combo as they were.
    if (leitura.ComLista) {
        FNomesImpressoras = leitura.Nomes;
        MostrarListaImpressoras();
    }
    // A state read on the spot since (another printer chosen, a test print) is newer.
    if (leitura.Geracao == FGeracaoSituacao) MostrarSituacao(leitura.Pronta, leitura.Mensagem);
    // The showcase result uses this read's state even when its generation is out of date.
    if (FAvisoDemoTeste) {
        FAvisoDemoTeste = false;
        MostrarResultadoTeste(leitura.Pronta, leitura.Mensagem);
    }
    // A state-only read leaves FAvisarLista waiting for a read that carried the list.
    if (FAvisarLista && leitura.ComLista) {
        FAvisarLista = false;
        const size_t n = FNomesImpressoras.size();
        FCartaoImpressora->Mostrar(
            tcInformacao, QStringLiteral("Lista atualizada"),
            n == 1 ? QStringLiteral("1 impressora encontrada neste computador.")
                   : QString::number(n) +
                         QStringLiteral(" impressoras encontradas neste computador."));
    }
}

void TSecaoImpressora::MostrarSituacao(bool pronta, const std::string& mensagem) {
    FSituacao->setText(ParaQString(mensagem));
    // "Sent" no longer holds once the printer is gone or stopped.
    if (!pronta && FCartaoImpressora->isVisible() &&
        FCartaoImpressora->TituloCartao() == TextoTesteEnviado())
        FCartaoImpressora->Esconder();
    // Until the first state arrives, the dot keeps the yellow it started with (kAmareloConfig).
    FCorPonto = pronta ? CorRGB(paleta::VerdeDestaque) : CorRGB(paleta::Vermelho);
    FPonto->DefinirCor(FCorPonto);
}

void TSecaoImpressora::AtualizarSituacaoImpressora() {
    bool pronta = false;
    std::string mensagem;
    // Reads the state synchronously, on the caller's thread, unlike the background reads.
    SituacaoImpressora(pronta, mensagem);
    // Raising the generation marks every background read already under way as out of date for the
    // state line.
    ++FGeracaoSituacao;
    MostrarSituacao(pronta, mensagem);
}

void TSecaoImpressora::AjustarLargura() {
    const bool termica = ModoEtiquetaConfigurado() == meTermica;
    FRotuloRolo->setVisible(termica);
    FComboRolo->setVisible(termica);
}

void TSecaoImpressora::ImprimirEtiquetaTeste() {
    std::string erro;
    bool ok = false;
    const TModoEtiqueta modo = ModoEtiquetaConfigurado();
    if (modo == meTermica) {
        ok = ImprimirTeste(erro);
    } else {
        // Non-thermal modes send a raw label built from a sample product in the chosen label
        // language.
        TProd p;
        p.codigo = "123456";
        p.nome = "TESTE ORVALIS";
        p.unidade_comercial = "UN";
        p.preco = 9.99;
        ok = ImprimirBruto(MontarEtiqueta(p, 1, modo), erro);
    }
    // The state is shown before the result: MostrarSituacao hides a "sent" card when the printer
    // is not ready, so the reverse order could hide the success card just put up.
    AtualizarSituacaoImpressora();
    MostrarResultadoTeste(ok, erro);
}

QString TSecaoImpressora::TextoTesteEnviado() {
    return QStringLiteral("Etiqueta de teste enviada");
}

void TSecaoImpressora::MostrarResultadoTeste(bool ok, const std::string& erro) {
    if (ok)
        FCartaoImpressora->Mostrar(
            tcSucesso, TextoTesteEnviado(),
            QStringLiteral("Não saiu? Confira o tipo de etiqueta e o papel."));
    else
        FCartaoImpressora->Mostrar(tcErro, QStringLiteral("A impressora não imprimiu"),
                                   ParaQString(erro));
}

void TSecaoImpressora::AtualizarLista() {
    // The count shows when the read ends; the list on screen stays usable meanwhile.
    FAvisarLista = true;
    LerImpressorasAoFundo(true);
}

}  // namespace ov
