/*
 * Builds and runs two full-body views over the body widget of a customer's ledger: the list of
 * payments made, and the form that charges the open purchases by Pix or boleto. Reiniciar binds a
 * person and clears the previous one's charge state; the open and generate methods then load or
 * create data through blocking server calls under the wait cursor, painting a "loading" state
 * first. Gerado (0 none, 1 Pix, 2 boleto), PessoaAberta and InfoCobrancaCarregada are shared by
 * every action and gate it, and FSobe carries how far the summary let the fields rise from Dispor
 * into DisporResultadoCobranca. AbrirLink, Copiar, ComprasDaBaixa and AoFecharComCobranca are
 * replaceable callables the class calls instead of acting directly.
 */
#include "sales/ucadernetacobranca.h"

#include "core/uapi.h"
#include "core/udatahora.h"
#include "core/unumeros.h"
#include "sales/ucadernetacomum.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"
#include "widgets/umascara.h"
#include "widgets/upaleta.h"

#include <QByteArray>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace ov {

namespace ucadernetacobranca {

// The charge's result in its full arrangement ends 588 px down the body; a shorter body takes
// the compact one (the code's buttons beside the QR).
constexpr int kAlturaResultadoInteiro = 600;
// The charge's summary: three lines at most.
constexpr int kAlturaResumo = 62;
// The payments' amount column at its widest.
constexpr int kLarguraValor = 110;

// "1 compra" or "<n> compras".
QString TextoQuantas(int32_t n) {
    // Zero also takes the plural: 0 gives "0 compras", 1 gives "1 compra", 3 gives "3 compras".
    return n == 1 ? QStringLiteral("1 compra") : QString::number(n) + QStringLiteral(" compras");
}

}  // namespace ucadernetacobranca

TVistasCobrancaCaderneta::TVistasCobrancaCaderneta(QObject* dono, QWidget* corpo)
    : QObject(dono), FCorpo(corpo) {
    // Both panels must exist before anything calls Dispor or an open method, since those touch
    // their children without checks.
    MontarPagamentos();
    MontarCobranca();
    // Defaults that can be swapped out; the copy reads the clipboard back and reports false when
    // the text did not stick, so CopiarCodigo can tell the user to copy by hand.
    AbrirLink = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    Copiar = [](const QString& texto) {
        QClipboard* area = QGuiApplication::clipboard();
        if (!area) return false;
        area->setText(texto);
        return area->text() == texto;
    };
}

// Clears the generated Pix or boleto and the loaded charge info so nothing of the previous person
// can be shown, copied or sent for the new one.
void TVistasCobrancaCaderneta::Reiniciar(const TDevedor& pessoa) {
    PainelPagamentos->hide();
    PainelCobranca->hide();
    FocoPagamentos.Esquecer();
    FocoCobranca.Esquecer();
    InfoCobrancaCarregada = false;
    InfoCobranca = TCobrancaInfo{};
    Gerado = 0;
    Pix = TPixGerado{};
    Boleto = TBoletoGerado{};
    Pessoa = pessoa;
    PessoaAberta = true;
}

void TVistasCobrancaCaderneta::Fechar() {
    PainelPagamentos->hide();
    PainelCobranca->hide();
    FocoPagamentos.Esquecer();
    FocoCobranca.Esquecer();
    PessoaAberta = false;
}

void TVistasCobrancaCaderneta::Dispor() {
    // Called both on resize and whenever the summary text changes, because the summary's height
    // decides where the fields below it stand.
    const int w = FCorpo->width(), h = FCorpo->height();
    PainelPagamentos->setGeometry(0, 0, w, h);
    // The payments' view follows the drawer, which grows while it shows on a wide window.
    const int largura = std::max(412, w - 48);
    TituloPagamentos->setGeometry(24, 60, largura, 24);
    CartaoPago->setGeometry(24, 92, largura, 86);
    // The card's three lines keep their own top and height and only follow the card's width, with
    // 16 px of padding each side.
    for (QLabel* l : {LegendaPago, ValorPago, StatusPago})
        l->setGeometry(16, l->y(), largura - 32, l->height());
    // The list starts at 188 and stops 54 px above the bottom, 8 px above the note; a 500-px body
    // gives a 258-px list, and a very short body gives zero rather than a negative height.
    ListaPagamentos->setGeometry(24, 188, largura, std::max(0, h - 242));
    NotaPagamentos->setGeometry(24, h - 46, largura, 34);
    AjustarColunasPagamentos();
    PainelCobranca->setGeometry(0, 0, w, h);
    // The summary takes up to three lines; the fields below keep 10 px under what it shows.
    const int resumo = ResumoCobranca->text().isEmpty()
                           ? 0
                           : ResumoCobranca->heightForWidth(ResumoCobranca->width());
    // An empty summary counts as one line of 18 px: 62 - 6 - 18 moves the fields up 38 px. A
    // three-line summary of about 56 px gives 0; anything taller is clamped at 0 rather than
    // pushing the fields down.
    FSobe = std::max(0, ucadernetacobranca::kAlturaResumo - 6 - std::max(resumo, 18));
    RotuloValorPix->move(24, 160 - FSobe);
    // The field is moved through its parent, the ring drawn around the edit; moving the edit alone
    // would leave the ring behind.
    CampoPix->parentWidget()->move(24, 180 - FSobe);
    BotaoGerarPix->move(24, 232 - FSobe);
    BotaoGerarBoleto->move(234, 232 - FSobe);
    MensagemCobranca->move(24, 284 - FSobe);
    DisporResultadoCobranca();
}

// Called after every refill and every Dispor, since both the texts and the width change.
void TVistasCobrancaCaderneta::AjustarColunasPagamentos() {
    // The amount is no wider than the amounts listed need; the payment's line takes the rest.
    ListaPagamentos->Columns[1]->Regra.Minima =
        std::min(ucadernetacobranca::kLarguraValor, ListaPagamentos->LarguraTextos(1));
    ListaPagamentos->AjustarColunas(ListaPagamentos->LarguraConteudo());
}

void TVistasCobrancaCaderneta::MontarPagamentos() {
    PainelPagamentos = new TPainel(FCorpo);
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
    // No header row: each row carries its own caption and subtitle, and AlturaLinha leaves room
    // for both lines.
    ListaPagamentos->AlturaCabecalho = 0;
    ListaPagamentos->AlturaLinha = 56;
    ListaPagamentos->PermiteMarcar = false;
    // The payment's line is free text (who received, the purchase, a note): it takes the
    // spare width and may be shortened; the amount keeps its width.
    ListaPagamentos->Columns.Adicionar(
        {{"Pagamento", 282, TAlinhamento::Esquerda, 1},
         {"Valor", ucadernetacobranca::kLarguraValor, TAlinhamento::Direita}});
    NotaPagamentos = CriarTextoLivre(PainelPagamentos, 12, false, CorRGB(0x777777), false);
    NotaPagamentos->setWordWrap(true);
    NotaPagamentos->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    NotaPagamentos->setText(
        QStringLiteral("Cada pagamento do fiado: quando, como e quem recebeu. "
                       "Pix e boleto pagos no banco entram sozinhos."));
    PainelPagamentos->hide();
}

void TVistasCobrancaCaderneta::MontarCobranca() {
    PainelCobranca = new TPainel(FCorpo);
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
    // The money mask owns the field's text formatting; the key filter below limits which
    // characters reach it.
    new TMascarador(this, tmMoeda, CampoPix);
    caderneta::FiltrarTeclasValor(CampoPix);
    // Every action button of this view shares size, colours and font; the callable is moved into
    // the click handler so each button keeps its own action.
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
    // Only shown for a boleto; its place is moved by DisporResultadoCobranca together with the
    // rest of the result.
    BotaoAbrirBoleto = botao(24, 380, QStringLiteral("Abrir boleto"), [this] { AbrirBoleto(); });
    CampoCodigo = CriarCampo(PainelCobranca, 24, 494, 412, false);
    CampoCodigo->setReadOnly(true);
    // The code is longer than the field: it shows shortened in its middle, both ends whole
    // and short of the round end (the edit ends 12 px in; 12 more clear the curve of the 19-px
    // radius); clicked into, it is whole to select, and "Copiar código" copies it whole.
    CampoCodigo->setTextMargins(0, 0, 12, 0);
    EncurtarNoMeioSemFoco(CampoCodigo);
    BotaoCopiar = botao(24, 544, QStringLiteral("Copiar código"), [this] { CopiarCodigo(); });
    BotaoZap = botao(234, 544, QStringLiteral("Enviar no WhatsApp"), [this] { EnviarWhatsApp(); });
    // The result's parts start hidden so an opened charge shows only the summary, the value field
    // and the two buttons until something is generated.
    EsconderResultadoCobranca();
    PainelCobranca->hide();
}

void TVistasCobrancaCaderneta::DisporResultadoCobranca() {
    // Below 600 px of body the full arrangement would run past the bottom, so the compact one is
    // used.
    const bool curta = FCorpo->height() < ucadernetacobranca::kAlturaResultadoInteiro;
    QWidget* anelCodigo = CampoCodigo->parentWidget();
    const int sobe = FSobe;
    BotaoAbrirBoleto->move(24, 380 - sobe);
    // Gerado 2 is a boleto: no QR, so its line spans the full 412 px.
    if (Gerado == 2) {
        // The slip: its line, "Abrir boleto", then the link and its buttons.
        TextoResultado->setGeometry(24, 330 - sobe, 412, 44);
        // The compact boleto pulls the link up 62 px, from 494 to 432, and its buttons follow it.
        anelCodigo->move(24, (curta ? 432 : 494) - sobe);
        BotaoCopiar->move(24, (curta ? 482 : 544) - sobe);
        BotaoZap->move(234, (curta ? 482 : 544) - sobe);
        return;
    }
    // The Pix: the QR with its lines at its right, the code below; short, the code's buttons
    // stand under the lines, beside the QR. Without a picture (none came, or it did not read)
    // the lines take its place and the code with its buttons follows them, at any height.
    ImagemQr->setGeometry(24, 324 - sobe, 160, 160);
    // Depends on MostrarPixGerado having already shown or hidden the picture, so this layout must
    // run after that decision.
    if (ImagemQr->isHidden()) {
        TextoResultado->setGeometry(24, 330 - sobe, 412, 58);
        anelCodigo->move(24, 394 - sobe);
        BotaoCopiar->move(24, 444 - sobe);
        BotaoZap->move(234, 444 - sobe);
        return;
    }
    // Beside the 160-px QR the lines get the remaining 240 px from x 196; in the compact form they
    // stop at 58 px so the copy button fits under them at 392 and the send button under it at 440.
    TextoResultado->setGeometry(196, 330 - sobe, 240, curta ? 58 : 150);
    anelCodigo->move(24, 494 - sobe);
    BotaoCopiar->move(curta ? 234 : 24, (curta ? 392 : 544) - sobe);
    BotaoZap->move(234, (curta ? 440 : 544) - sobe);
}

bool TVistasCobrancaCaderneta::CarregarPagamentos(std::string& erro) {
    // Cleared before the call so a failure leaves no payments and marks the info as not loaded,
    // which blocks GerarPix, GerarBoleto and EnviarWhatsApp.
    InfoCobrancaCarregada = false;
    Pagamentos.clear();
    TPagamentos pagamentos;
    TCobrancaInfo info;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        // The wait cursor only lives for the server call; the scope ends before the list is
        // filled.
        ok = CarregarCobranca(Pessoa.id, pagamentos, info, erro);
    }
    if (!ok) return false;
    Pagamentos = std::move(pagamentos);
    InfoCobranca = std::move(info);
    InfoCobrancaCarregada = true;
    // Dates are day numbers with the time as the fraction, so truncating compares calendar days
    // against the server's today, not the computer's.
    const double hoje = std::trunc(ObterHojeServidor());
    ListaPagamentos->Items.BeginUpdate();
    ListaPagamentos->Items.Clear();
    for (const TPagamento& p : Pagamentos) {
        QString quando;
        // Written as !(x > 0) so a zero, negative or NaN date shows a dash instead of a bogus
        // date.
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
        // The caption reads like "Hoje · 14:05 · Pix" or "12/03/2024 · 09:30 · Dinheiro".
        item->Caption = quando + QStringLiteral(" · ") + ParaQString(p.forma);
        item->Subtitulo = partes.isEmpty() ? QStringLiteral("Pagamento do fiado")
                                           : partes.join(QStringLiteral(" · "));
        item->SubItems << QStringLiteral("+ R$ ") + ParaQString(FormatarMoeda(p.valor));
        // Only the amount column is drawn green, with a leading "+".
        item->ColunaCor = 1;
        item->CorTexto = CorRGB(paleta::Verde);
    }
    ListaPagamentos->Items.EndUpdate();
    AjustarColunasPagamentos();
    ValorPago->setText(caderneta::ReaisCaderneta(InfoCobranca.pago));
    const size_t n = Pagamentos.size();
    // What remains comes from the person as loaded at Reiniciar, not from this load, e.g. "Resta
    // R$ 30,00  ·  2 pagamentos".
    StatusPago->setText(QStringLiteral("Resta ") + caderneta::ReaisCaderneta(Pessoa.total) +
                        QStringLiteral("  ·  ") +
                        (n == 0   ? QStringLiteral("nenhum pagamento ainda")
                         : n == 1 ? QStringLiteral("1 pagamento")
                                  : QString::number(n) + QStringLiteral(" pagamentos")));
    return true;
}

void TVistasCobrancaCaderneta::AbrirPagamentos() {
    if (!PessoaAberta) return;
    // Placeholders first: the view is shown and repainted before the blocking load, so the user
    // sees "Carregando…" instead of a frozen previous person.
    ValorPago->setText(QStringLiteral("…"));
    StatusPago->setText(QStringLiteral("Carregando…"));
    DefinirCorTexto(StatusPago, CorRGB(paleta::TextoLegenda));
    ListaPagamentos->Items.Clear();
    Dispor();
    TituloPagamentos->setText(QStringLiteral("Pagamentos de ") + ParaQString(Pessoa.nome));
    const bool comFoco = FocoPagamentos.Tomar(PainelPagamentos);
    PainelPagamentos->show();
    PainelPagamentos->raise();
    // Focus only moves to the back button when Tomar reports it took focus from where it was, so
    // closing can give it back there.
    if (comFoco) BotaoVoltarPagamentos->setFocus(Qt::OtherFocusReason);
    // repaint, not update: the paint must happen now, because the load that follows blocks the
    // event loop.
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

void TVistasCobrancaCaderneta::FecharPagamentos() {
    // Asked before hiding, since hiding the panel moves focus away and the answer would be lost.
    const bool comFoco = TFocoDaVista::Soltar(PainelPagamentos);
    PainelPagamentos->hide();
    FocoPagamentos.Devolver(comFoco);
}

void TVistasCobrancaCaderneta::MostrarMensagemCobranca(const QString& texto, bool erro) {
    DefinirCorTexto(MensagemCobranca, CorRGB(erro ? paleta::Vermelho : paleta::Verde));
    MensagemCobranca->setText(texto);
}

void TVistasCobrancaCaderneta::EsconderResultadoCobranca() {
    ImagemQr->hide();
    ImagemQr->clear();
    TextoResultado->hide();
    BotaoAbrirBoleto->hide();
    CampoCodigo->parentWidget()->hide();
    BotaoCopiar->hide();
    BotaoZap->hide();
}

// Gathers the purchases a new charge may cover: those from ComprasDaBaixa minus any already in a
// pending Pix or boleto. With saldos 10, 20 and 30 where the 20 is already charged, it returns two
// ids and soma 40.
std::vector<std::string> TVistasCobrancaCaderneta::ComprasDaCobranca(double& soma) const {
    soma = 0;
    std::vector<std::string> ids;
    // Without a source of purchases there is nothing to charge, and callers report "Nada em
    // aberto".
    if (!ComprasDaBaixa) return ids;
    double saldo = 0;
    for (const TCompra& c : ComprasDaBaixa(saldo)) {
        // Before the info is loaded nothing is excluded; the generate methods refuse to run until
        // it is.
        if (InfoCobrancaCarregada &&
            std::find(InfoCobranca.comCobranca.begin(), InfoCobranca.comCobranca.end(), c.id) !=
                InfoCobranca.comCobranca.end())
            continue;
        ids.push_back(c.id);
        soma += c.saldo;
    }
    return ids;
}

void TVistasCobrancaCaderneta::AbrirCobranca() {
    if (!PessoaAberta) return;
    Dispor();
    Gerado = 0;
    EsconderResultadoCobranca();
    // The summary is set to a placeholder before Dispor so the fields are placed for one line
    // while loading.
    ResumoCobranca->setText(QStringLiteral("Carregando…"));
    MensagemCobranca->clear();
    CampoPix->clear();
    const bool comFoco = FocoCobranca.Tomar(PainelCobranca);
    PainelCobranca->show();
    PainelCobranca->raise();
    // Until the field shows what can be charged (or a load that failed leaves it there).
    if (comFoco) BotaoVoltarCobranca->setFocus(Qt::OtherFocusReason);
    PainelCobranca->repaint();
    std::string erro;
    // On failure the summary is emptied and the layout redone, so the fields rise to their highest
    // and the error shows under the buttons.
    if (!CarregarPagamentos(erro)) {
        ResumoCobranca->clear();
        Dispor();
        MostrarMensagemCobranca(QStringLiteral("Não consegui abrir: ") + ParaQString(erro), true);
        return;
    }
    double soma = 0;
    const size_t n = ComprasDaCobranca(soma).size();
    // w counts purchases already waiting on a Pix or boleto; it decides between "nothing to
    // charge" and "everything is already charged".
    const size_t w = InfoCobranca.comCobranca.size();
    QString resumo;
    // For example two purchases totalling 30,00 with one left out read "2 compras · falta R$
    // 30,00. 1 compra já tem Pix/boleto esperando e ficou de fora." followed by the
    // automatic-settlement note.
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
    // Only one missing requirement is named: the account first, and the person's document only
    // once the account is connected.
    if (!InfoCobranca.temAsaas)
        resumo += QStringLiteral(
            "\r\nA loja ainda não conectou a conta Asaas (no site: "
            "Configurações > Recebimentos).");
    else if (!InfoCobranca.cpfOk)
        resumo += QStringLiteral("\r\nFalta o CPF/CNPJ de ") + ParaQString(Pessoa.nome) +
                  QStringLiteral(" (abra a ficha em Clientes).");
    ResumoCobranca->setText(resumo);
    // Laid out again because the summary's real height is only known now.
    Dispor();
    // Prefilled with the full open amount; the user may lower it to charge a part.
    if (n > 0) CampoPix->setText(ParaQString(FormatarMoeda(soma)));
    CampoPix->setFocus();
}

void TVistasCobrancaCaderneta::FecharCobranca() {
    const bool comFoco = TFocoDaVista::Soltar(PainelCobranca);
    PainelCobranca->hide();
    // AoFecharComCobranca may open the person again, and Reiniciar forgets FocoCobranca, so the
    // focus is kept in a copy before the callback.
    TFocoDaVista foco = FocoCobranca;  // the person opened again below forgets it
    // The callback runs only when a Pix or boleto was generated during this visit and a person is
    // still bound.
    if (Gerado != 0 && PessoaAberta && AoFecharComCobranca) AoFecharComCobranca();
    foco.Devolver(comFoco);
}

void TVistasCobrancaCaderneta::MostrarPixGerado() {
    // Set first so DisporResultadoCobranca lays out the Pix arrangement and CopiarCodigo words its
    // message for a Pix.
    Gerado = 1;
    ImagemQr->clear();
    ImagemQr->hide();
    std::string base64 = Pix.qrCodeBase64;
    const size_t virgula = base64.find(',');
    // Drops any prefix up to the first comma, so both a bare base64 text and one with a data
    // header are read.
    if (virgula != std::string::npos) base64.erase(0, virgula + 1);
    if (!base64.empty()) {
        // Decoding aborts on any invalid character, giving an empty result instead of a partial
        // image.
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
    // Run after the picture was shown or hidden, because the layout chooses the arrangement by
    // whether it is hidden.
    DisporResultadoCobranca();
    TextoResultado->setText(QStringLiteral("Pix de R$ ") + ParaQString(FormatarMoeda(Pix.valor)) +
                            QStringLiteral("\r\n") + ucadernetacobranca::TextoQuantas(Pix.quantas) +
                            QStringLiteral("\r\nVale até ") + ParaQString(Pix.vencimento));
    TextoResultado->show();
    CampoCodigo->setText(ParaQString(Pix.copiaECola));
    // Starting at position 0 keeps the beginning of the code visible when the field is not
    // shortened.
    CampoCodigo->setCursorPosition(0);
    CampoCodigo->parentWidget()->show();
    BotaoCopiar->DefinirLegenda(QStringLiteral("Copiar código"));
    BotaoCopiar->show();
    BotaoZap->show();
    MostrarMensagemCobranca(QStringLiteral("Pix gerado. Copie o código e mande pro cliente: quando "
                                           "ele pagar, a baixa é automática."),
                            false);
}

void TVistasCobrancaCaderneta::GerarPix() {
    if (!PessoaAberta || !InfoCobrancaCarregada) return;
    double valor = 0;
    // LerNumero must succeed and the value be above zero; zero, negatives and NaN all get the
    // example message.
    if (!LerNumero(ParaUtf8(CampoPix->text()), valor) || !(valor > 0)) {
        MostrarMensagemCobranca(QStringLiteral("Digite o valor do Pix, por exemplo 50,00."), true);
        return;
    }
    double soma = 0;
    // The amount typed may be lower than the open total; the ids still list every purchase the
    // charge is meant for.
    const std::vector<std::string> ids = ComprasDaCobranca(soma);
    if (ids.empty()) {
        MostrarMensagemCobranca(QStringLiteral("Nada em aberto para cobrar."), true);
        return;
    }
    MostrarMensagemCobranca(QStringLiteral("Gerando o Pix…"), false);
    // The previous result is hidden before the call so a failure never leaves an old code on
    // screen beside the new error.
    EsconderResultadoCobranca();
    PainelCobranca->repaint();
    std::string erro;
    // When PixDoExemplo answers true its result is used and the server is not called; a non-empty
    // error from it is shown as an error and nothing is kept.
    if (TPixGerado exemplo; PixDoExemplo(valor, static_cast<int32_t>(ids.size()), exemplo, erro)) {
        if (!erro.empty()) {
            MostrarMensagemCobranca(ParaQString(erro), true);
            return;
        }
        Pix = std::move(exemplo);
        MostrarPixGerado();
        return;
    }
    TPixGerado pix;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = GerarPixCaderneta(Pessoa.id, ids, valor, pix, erro);
    }
    // On failure Pix keeps its previous value but Gerado is not changed here, while the result
    // stays hidden.
    if (!ok) {
        MostrarMensagemCobranca(ParaQString(erro), true);
        return;
    }
    Pix = std::move(pix);
    MostrarPixGerado();
}

void TVistasCobrancaCaderneta::GerarBoleto() {
    if (!PessoaAberta || !InfoCobrancaCarregada) return;
    double soma = 0;
    const std::vector<std::string> ids = ComprasDaCobranca(soma);
    if (ids.empty()) {
        MostrarMensagemCobranca(QStringLiteral("Nada em aberto para cobrar."), true);
        return;
    }
    // A non-empty answer from CobrancaSemEnvio stops the boleto and is shown as a plain notice,
    // not in red.
    if (const std::string semEnvio = CobrancaSemEnvio(); !semEnvio.empty()) {
        MostrarMensagemCobranca(ParaQString(semEnvio), false);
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
        // The boleto always covers every listed purchase in full; no amount is read from the
        // field.
        ok = GerarBoletoCaderneta(Pessoa.id, ids, 5, boleto, erro);
    }
    if (!ok) {
        MostrarMensagemCobranca(ParaQString(erro), true);
        return;
    }
    Boleto = std::move(boleto);
    // Set before the layout so DisporResultadoCobranca takes the boleto arrangement.
    Gerado = 2;
    DisporResultadoCobranca();
    TextoResultado->setText(QStringLiteral("Boleto de R$ ") +
                            ParaQString(FormatarMoeda(Boleto.valor)) + QStringLiteral(" · ") +
                            ucadernetacobranca::TextoQuantas(Boleto.quantas) +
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
    // The new boleto opens in the browser at once, through the same address check as the button.
    AbrirLinkBoleto(Boleto.url);
}

void TVistasCobrancaCaderneta::AbrirLinkBoleto(const std::string& url) {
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
    // The opener's own failure is not reported; only the address check speaks to the user.
    if (AbrirLink) AbrirLink(endereco);
}

void TVistasCobrancaCaderneta::AbrirBoleto() {
    if (Gerado == 2 && !Boleto.url.empty()) AbrirLinkBoleto(Boleto.url);
}

void TVistasCobrancaCaderneta::CopiarCodigo() {
    const QString texto = CampoCodigo->text();
    // Nothing to copy before a Pix or boleto was generated.
    if (texto.isEmpty()) return;
    if (!Copiar || !Copiar(texto)) {
        MostrarMensagemCobranca(
            QStringLiteral("Não consegui copiar. Selecione o código e copie com Ctrl+C."), true);
        return;
    }
    // Gerado 1 names the Pix code; any other value words it as the boleto link.
    MostrarMensagemCobranca(
        Gerado == 1 ? QStringLiteral("Código do Pix copiado. Cole no WhatsApp do cliente.")
                    : QStringLiteral("Link do boleto copiado. Cole no WhatsApp do cliente."),
        false);
}

void TVistasCobrancaCaderneta::EnviarWhatsApp() {
    // Needs a generated charge, loaded info and a bound person; otherwise the click does nothing.
    if (Gerado == 0 || !InfoCobrancaCarregada || !PessoaAberta) return;
    if (const std::string semEnvio = CobrancaSemEnvio(); !semEnvio.empty()) {
        MostrarMensagemCobranca(ParaQString(semEnvio), false);
        return;
    }
    MostrarMensagemCobranca(QStringLiteral("Enviando…"), false);
    // Painted now because the send below blocks the event loop.
    MensagemCobranca->repaint();
    const std::string nome = Pessoa.nome;
    const std::string loja = EmpresaNome();
    // One purchase reads "a compra", three read "as 3 compras".
    auto frase = [](int32_t n) {
        return n == 1 ? std::string("a compra") : "as " + std::to_string(n) + " compras";
    };
    std::vector<std::string> textos;
    // A Pix goes as two messages, the greeting and then the code alone, so the customer can copy
    // the code by itself; a boleto goes as one message ending with its link.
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
    // Success names the person as loaded at Reiniciar; failure shows the server's error text in
    // red.
    if (ok)
        MostrarMensagemCobranca((Gerado == 1 ? QStringLiteral("Pix") : QStringLiteral("Boleto")) +
                                    QStringLiteral(" enviado pro WhatsApp de ") +
                                    ParaQString(nome) + QStringLiteral("."),
                                false);
    else
        MostrarMensagemCobranca(ParaQString(erro), true);
}

}  // namespace ov
