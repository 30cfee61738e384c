/*
 * Shows the iFood part of the Food page while the shop is not connected there. The constructor
 * builds every control on a hidden white panel. Atualizar picks the visible parts from the page's
 * flags, and Arrumar places them for a content width. The two button actions call the server
 * synchronously under the wait cursor, then report through the callbacks; on failures and on the
 * waiting answer they call Mudou so the page lays itself out again. TPassosConexao paints the
 * three steps, marking the first Feitos as done.
 */
#include "food/uconexaoifood.h"

#include "core/utexto.h"
#include "food/ucontrolesfood.h"
#include "food/ufoodextra.h"
#include "food/uifood.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace ov {

// The three numbered steps of the connect card; the first Feitos are drawn done.
class TPassosConexao : public QWidget {
public:
    explicit TPassosConexao(QWidget* pai) : QWidget(pai) {}
    // Atualizar sets this to 0 on the connect card and 2 while the store waits for authorisation;
    // each step with an index below it gets a green check and softer text.
    int Feitos = 0;
    static constexpr const char* kTextos[3] = {
        "Cole o ID da loja e clique em Conectar. Ele fica no Portal do Parceiro do iFood › "
        "Perfil da loja.",
        "A gente manda o pedido de autorização para o iFood (em até 1 dia útil).",
        "Você clica em Autorizar no Portal do Parceiro › Integrações › orvalis. Pronto: pedidos e "
        "cardápio aqui."};

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        for (int i = 0; i < 3; ++i) {
            // Each step takes a 48 px row: the 28 px circle plus 20 px of gap, which is why
            // Arrumar gives this widget 3 * 48.
            const int y = i * 48;
            const bool feito = i < Feitos;
            p.setPen(Qt::NoPen);
            p.setBrush(feito ? CorRGB(paleta::VerdeDestaque) : CorRGB(paleta::Azul));
            p.drawEllipse(QRectF(0, y, 28, 28));
            UsarFonte(p, 14, 2, Qt::white);
            p.drawText(QRect(0, y, 28, 28), Qt::AlignCenter,
                       feito ? QStringLiteral("✓") : QString::number(i + 1));
            // The step's text stands centred on its circle (a text of more lines from the
            // circle's top).
            UsarFonte(p, 13, 0, feito ? CorRGB(paleta::TextoSuave) : CorRGB(paleta::Texto));
            const QString texto = QString::fromUtf8(kTextos[i]);
            const int bandeiras = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
            // The height is measured in the same box the text is drawn in (width - 40 wide, 44
            // high), so a one-line text about 18 px tall starts at y + 5 and a taller one at y.
            const int altura = p.fontMetrics()
                                   .boundingRect(QRect(0, 0, width() - 40, 44), bandeiras, texto)
                                   .height();
            p.drawText(QRect(40, y + std::max(0, (28 - altura) / 2), width() - 40, 44), bandeiras,
                       texto);
        }
    }
};

// The coordinates given here are provisional; Arrumar sets the final geometry. The QObject parent
// is the page, so this object is deleted with it.
TConexaoIfood::TConexaoIfood(QWidget* pagina) : QObject(pagina), FPagina(pagina) {
    PainelNaoConectado = CriarPainelFoodExtra(this, pagina, Qt::white);
    TituloNaoConectado =
        CriarRotuloFoodExtra(this, PainelNaoConectado, 32, 20, 600, 28, 20, true, Qt::black);
    TextoNaoConectado = CriarRotuloFoodExtra(this, PainelNaoConectado, 32, 56, 600, 44, 14, false,
                                             CorRGB(paleta::TextoSuave));
    BotaoAbrirTabela = BotaoFood(PainelNaoConectado, QStringLiteral("Abrir a Vovoru Ridi"), 200, 40,
                                 CorRGB(paleta::Azul), Qt::white, 15, [this](TPainel*) {
                                     if (AoAbrirTabela) AoAbrirTabela();
                                 });
    // Pink is the connect colour; Atualizar turns the card amber while the authorisation is
    // pending and back to pink otherwise.
    CartaoConexao = CriarPainelFoodExtra(this, PainelNaoConectado, QColor(255, 241, 241));
    TituloConexao = CriarRotuloFoodExtra(this, CartaoConexao, 24, 20, 560, 28, 20, true, Qt::black);
    TextoConexao = CriarRotuloFoodExtra(this, CartaoConexao, 24, 54, 560, 40, 14, false,
                                        CorRGB(paleta::Texto));
    RotuloCodigo = CriarRotulo(CartaoConexao, 24, 100, 400,
                               QStringLiteral("Código da loja no iFood (ID da loja)"));
    CampoCodigo = CriarCampo(CartaoConexao, 24, 124, 300, false);
    DefinirDica(CampoCodigo, QStringLiteral("ex: 12345678-aaaa-bbbb-cccc-1234567890ab"));
    connect(CampoCodigo, &QLineEdit::returnPressed, this, [this] { Conectar(); });
    BotaoConectar =
        BotaoFood(CartaoConexao, QStringLiteral("Conectar"), 140, 38, CorRGB(paleta::Azul),
                  Qt::white, 15, [this](TPainel*) { Conectar(); });
    BotaoConferir =
        BotaoFood(CartaoConexao, QStringLiteral("Já autorizei, conferir"), 220, 40,
                  CorRGB(paleta::Azul), Qt::white, 15, [this](TPainel*) { ConferirAutorizacao(); });
    // Created at y 0; Arrumar moves it under the buttons and hides it while its text is empty.
    MensagemConexao = CriarRotuloFoodExtra(this, CartaoConexao, 24, 0, 560, 40, 13, true,
                                           CorRGB(paleta::Vermelho));
    Passos = new TPassosConexao(CartaoConexao);

    PainelNaoConectado->hide();
}

void TConexaoIfood::Mudou() {
    if (AoMudar) AoMudar();
}

void TConexaoIfood::ArredondarCantos() {
    DefinirRaio(BotaoAbrirTabela, 20);
    DefinirRaio(CartaoConexao, 16);
    DefinirRaio(BotaoConectar, 19);
    DefinirRaio(BotaoConferir, 20);
}

void TConexaoIfood::Atualizar(bool conectado, bool conectado99, bool podeConfigurar,
                              bool esperando) {
    // Example: not connected and not allowed to configure gives the plain text, while waiting
    // always gives the card whatever podeConfigurar says.
    const bool cartao = esperando || (!conectado && podeConfigurar);
    CartaoConexao->setVisible(cartao);
    TituloNaoConectado->setVisible(!cartao);
    TextoNaoConectado->setVisible(!cartao);
    BotaoAbrirTabela->setVisible(conectado99);
    if (!cartao) {
        TituloNaoConectado->setText(QStringLiteral("iFood não conectado"));
        TextoNaoConectado->setText(
            QStringLiteral("Esta loja ainda não está ligada ao iFood. Quem conecta é o dono ou o "
                           "gerente, aqui mesmo no menu Food."));
        return;
    }
    if (esperando) {
        CartaoConexao->DefinirCor(QColor(255, 246, 224));
        TituloConexao->setText(QStringLiteral("Falta autorizar no iFood"));
        TextoConexao->setText(QStringLiteral(
            "O código da loja já está salvo. Falta a loja clicar em Autorizar no orvalis, lá no "
            "Portal do Parceiro do iFood. Sem isso, o iFood não deixa ver o cardápio nem receber "
            "os pedidos."));
        Passos->Feitos = 2;
    } else {
        CartaoConexao->DefinirCor(QColor(255, 241, 241));
        TituloConexao->setText(QStringLiteral("Conectar o iFood"));
        TextoConexao->setText(
            QStringLiteral("Ligue a loja ao iFood: os pedidos entram aqui sozinhos e o cardápio, "
                           "os preços e a loja ficam neste menu."));
        Passos->Feitos = 0;
    }
    RotuloCodigo->setVisible(!esperando);
    // The field's parent widget is hidden, so whatever holds the field goes with it.
    CampoCodigo->parentWidget()->setVisible(!esperando);
    BotaoConectar->setVisible(!esperando);
    BotaoConferir->setVisible(esperando);
    Passos->update();
}

// --- connecting --------------------------------------------------------------------------------

void TConexaoIfood::Conectar() {
    // A blank code, after trimming, only shows the red hint; no request is made.
    const std::string codigo(Aparar(ParaUtf8(CampoCodigo->text())));
    if (codigo.empty()) {
        CorTextoFood(MensagemConexao, CorRGB(paleta::Vermelho));
        MensagemConexao->setText(QStringLiteral("Cole o código da loja (ID da loja no iFood)."));
        Mudou();
        return;
    }
    BotaoConectar->DefinirLegenda(QStringLiteral("Conectando…"));
    MensagemConexao->clear();
    Mudou();
    // Forces the "Conectando…" caption onto the screen before the blocking call, since events are
    // not processed during it.
    FPagina->repaint();
    bool ok = false, autorizado = false;
    std::string aviso, erro;
    {
        // The wait cursor lives only for this block, so it is gone before the result is shown.
        TCursorEspera espera;
        ok = ConectarLojaIfood(codigo, autorizado, aviso, erro);
    }
    BotaoConectar->DefinirLegenda(QStringLiteral("Conectar"));
    if (!ok) {
        CorTextoFood(MensagemConexao, CorRGB(paleta::Vermelho));
        MensagemConexao->setText(ParaQString(erro));
        Mudou();
        return;
    }
    // On success the code field is emptied and the server's notice is shown in blue; the page
    // hears of it through AoConectar, not Mudou.
    CampoCodigo->clear();
    CorTextoFood(MensagemConexao, CorRGB(paleta::Azul));
    MensagemConexao->setText(ParaQString(aviso));
    if (AoConectar) AoConectar(autorizado);
}

void TConexaoIfood::ConferirAutorizacao() {
    BotaoConferir->DefinirLegenda(QStringLiteral("Conferindo…"));
    FPagina->repaint();
    bool ok = false, conectado = false, podeEditar = false, tabela = false;
    {
        TCursorEspera espera;
        ok = LerResumoIfood(conectado, podeEditar, tabela);
    }
    BotaoConferir->DefinirLegenda(QStringLiteral("Já autorizei, conferir"));
    // Set before branching because both messages that can follow are errors.
    CorTextoFood(MensagemConexao, CorRGB(paleta::Vermelho));
    if (!ok) {
        MensagemConexao->setText(
            QStringLiteral("Não consegui falar com o servidor. Tente de novo."));
        Mudou();
        return;
    }
    // AoConferir answers true while the store still waits. When it is unset or answers false, the
    // message is cleared and AoAutorizado runs.
    if (AoConferir && AoConferir(conectado)) {
        MensagemConexao->setText(
            QStringLiteral("O iFood ainda não mostra a autorização. Ela pode levar alguns minutos "
                           "depois do clique em Autorizar."));
        Mudou();
        return;
    }
    MensagemConexao->clear();
    if (AoAutorizado) AoAutorizado();
}

void TConexaoIfood::Arrumar(int c, bool esperando) {
    // The card's width is clamped to 200..640; for example, c = 900 gives 640, with 592 inside the
    // 24 px margins.
    const int l = std::min(std::max(c, 200), 640);
    if (CartaoConexao->isVisibleTo(PainelNaoConectado)) {
        const int interna = l - 48;
        TituloConexao->setGeometry(24, 20, interna, 28);
        // A label that does not support height-for-width returns a value of 0 or less, so 40 is
        // used instead.
        int alturaTexto = TextoConexao->heightForWidth(interna);
        if (alturaTexto <= 0) alturaTexto = 40;
        TextoConexao->setGeometry(24, 54, interna, alturaTexto);
        int y = 54 + alturaTexto + 14;
        if (esperando) {
            BotaoConferir->setGeometry(24, y, 220, 40);
            y += 52;
        } else {
            RotuloCodigo->setGeometry(24, y, interna, 18);
            y += 24;
            // The field spans 24..l-174 and the button spans l-164..l-24, leaving a 10 px gap and
            // the card's 24 px right margin.
            PosicionarCampoFood(CampoCodigo, 24, y, l - 198);
            BotaoConectar->setGeometry(l - 164, y, 140, 38);
            y += 50;
        }
        const bool mensagem = !MensagemConexao->text().isEmpty();
        MensagemConexao->setVisible(mensagem);
        if (mensagem) {
            MensagemConexao->setGeometry(24, y, interna, 40);
            y += 44;
        }
        Passos->setGeometry(24, y, interna, 3 * 48);
        // The card ends 4 px below the steps. Its height is the sum of every row placed above, so
        // a shown message makes it 44 px taller.
        y += 3 * 48 + 4;
        CartaoConexao->setGeometry(32, 20, l, y);
        // The price table's button sits 20 px under the card, which itself starts at y 20.
        BotaoAbrirTabela->setGeometry(32, 20 + y + 20, 200, 40);
    } else {
        // The plain text may grow wider than the card, up to 760.
        const int largura = std::min(std::max(c, 200), 760);
        TituloNaoConectado->setGeometry(32, 20, largura, 28);
        // Two lines at the usual widths; more beside the settings drawer.
        const int alturaTexto = std::max(44, TextoNaoConectado->heightForWidth(largura));
        TextoNaoConectado->setGeometry(32, 56, largura, alturaTexto);
        BotaoAbrirTabela->setGeometry(32, 56 + alturaTexto + 12, 200, 40);
    }
}

}  // namespace ov
