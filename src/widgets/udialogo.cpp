/*
 * Builds a frameless modal dialog: a blue title strip with a closing "×", an optional message, one
 * label and field per caption, and a cancel and an OK button. The constructor lays these out top
 * to bottom, accumulating y, and fixes the dialog's size to the result. Keys reach AoTecla both
 * from the dialog and, through an event filter, from each field: Esc rejects, Enter moves to the
 * next field or accepts. Confirmar, PedirTexto, PedirSenha and PedirCampos build the dialog on the
 * stack, run it with exec and copy the fields' texts back only when it is accepted.
 */
#include "widgets/udialogo.h"

#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/umarcafoco.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>

#include <algorithm>
#include <memory>

namespace ov {

namespace {

// The content column is 392 wide at x = 24, leaving 24 on each side.
constexpr int kLargura = 440;

// A word wider than the message box (a file's path) would run past its edge: it may break after
// its separators. The other words wrap as they always do.
QString QuebrarPalavrasLongas(const QString& texto, const QFontMetrics& medida, int largura) {
    constexpr QChar kQuebra(0x200B);  // zero-width space: a break that draws nothing
    QString r;
    qsizetype inicio = 0;
    // Splits at each single space, so consecutive spaces give empty words and are kept; the last
    // word ends at the text's size, after which inicio passes it and the loop ends. An empty text
    // yields an empty result.
    while (inicio <= texto.size()) {
        qsizetype fim = texto.indexOf(QLatin1Char(' '), inicio);
        if (fim < 0) fim = texto.size();
        const QString palavra = texto.mid(inicio, fim - inicio);
        if (medida.horizontalAdvance(palavra) > largura) {
            for (const QChar c : palavra) {
                r += c;
                if (c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-') ||
                    c == QLatin1Char('_'))
                    r += kQuebra;
            }
        } else {
            r += palavra;
        }
        if (fim < texto.size()) r += QLatin1Char(' ');
        inicio = fim + 1;
    }
    return r;
}

// Masked fields show "*" for every character, whatever the platform's own mark is.
class TEstiloSenha : public QProxyStyle {
public:
    // Parented to the application object, so it dies with it; the QPointer then reads null and
    // EstiloSenha makes a new one.
    TEstiloSenha() { setParent(qApp); }
    int styleHint(StyleHint dica, const QStyleOption* opcao, const QWidget* widget,
                  QStyleHintReturn* retorno) const override {
        if (dica == QStyle::SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(dica, opcao, widget, retorno);
    }
};

// One style for every masked field, living as long as the application (a widget does not own
// its style).
QStyle* EstiloSenha() {
    static QPointer<TEstiloSenha> estilo;
    if (!estilo) estilo = new TEstiloSenha();
    return estilo;
}

}  // namespace

TFormDialogo::TFormDialogo(const QString& titulo, const std::vector<bool>& senhas,
                           const std::vector<QString>& valores, const std::vector<QString>& rotulos,
                           const QString& legendaCancelar, const QString& legendaOk,
                           const QString& mensagem)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
    setWindowTitle(titulo);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, CorRGB(paleta::FundoAzul));
    setPalette(pal);

    PainelExterno = new TPainel(this);
    PainelExterno->DefinirCor(CorRGB(paleta::FundoAzul));
    PainelInterno = new TPainel(PainelExterno);
    PainelInterno->DefinirCor(CorRGB(paleta::FundoAzul));

    Faixa = new TPainel(PainelInterno);
    Faixa->DefinirCor(CorRGB(paleta::Azul));
    Faixa->setGeometry(0, 0, kLargura, 56);
    Titulo = CriarTextoLivre(Faixa, QRect(24, 0, 356, 56), 18, true, Qt::white, false);
    Titulo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Titulo->setText(titulo);
    // At 392 with width 32 the "×" ends at 424, 16 from the right edge, and is vertically centred
    // in the 56-high strip.
    BotaoFechar = CriarBotao(Faixa, 392, 12, 32, 32, QStringLiteral("×"), QColor(92, 179, 230),
                             Qt::white, [this](TPainel*) { reject(); });
    BotaoFechar->setFont(FonteKit(20, 2));

    // The 56-high strip plus an 18 gap.
    int y = 74;
    if (!mensagem.isEmpty()) {
        Mensagem = CriarTextoLivre(PainelInterno, QRect(24, y, 392, 66), 16, false,
                                   CorRGB(paleta::Texto), false);
        Mensagem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Mensagem->setWordWrap(true);
        Mensagem->setText(QuebrarPalavrasLongas(mensagem, Mensagem->fontMetrics(), 392));
        // Three lines fit the box. A longer message (a refused change's notice names the file
        // it was kept in) grows the box rather than lose its end, as far as the screen allows.
        const int precisa = Mensagem->heightForWidth(Mensagem->width());
        if (precisa > Mensagem->height()) {
            int cabe = precisa;
            if (const QScreen* tela = QGuiApplication::primaryScreen())
                cabe = std::min(cabe, tela->availableGeometry().height() - 200);
            Mensagem->resize(Mensagem->width(), std::max(Mensagem->height(), cabe));
        }
        y += Mensagem->height() + 16;
    }
    // Each pair takes 78: label 20, gap 4, field 38, gap 16. valores and senhas may be shorter
    // than rotulos: the extra fields start empty and unmasked; surplus values are ignored.
    for (std::size_t i = 0; i < rotulos.size(); ++i) {
        QLabel* rotulo = CriarTextoLivre(PainelInterno, QRect(24, y, 392, 20), 14, true,
                                         CorRGB(paleta::Texto), false);
        rotulo->setText(rotulos[i]);
        Rotulos.push_back(rotulo);
        QLineEdit* campo = CriarCampo(PainelInterno, 24, y + 24, 392, false);
        if (i < valores.size()) campo->setText(valores[i]);
        if (i < senhas.size() && senhas[i]) {
            campo->setStyle(EstiloSenha());
            campo->setEchoMode(QLineEdit::Password);
        }
        // Lets Enter and Esc typed in a field reach AoTecla before the edit handles them.
        campo->installEventFilter(this);
        Campos.push_back(campo);
        y += 78;
    }
    if (!Campos.empty()) y += 6;

    // Only these two captions get the red style; any other cancel caption, such as a second
    // answer, is blue like OK.
    const bool cancelarVermelho =
        legendaCancelar == QLatin1String("Cancelar") || legendaCancelar == QLatin1String("Fechar");
    BotaoCancelar =
        CriarBotao(PainelInterno, 24, y, 186, 44, legendaCancelar,
                   cancelarVermelho ? CorRGB(paleta::FundoVermelho) : CorRGB(paleta::Azul),
                   cancelarVermelho ? CorRGB(paleta::Vermelho) : QColor(Qt::white),
                   [this](TPainel*) { reject(); });
    BotaoOk = CriarBotao(PainelInterno, 230, y, 186, 44, legendaOk, CorRGB(paleta::Azul), Qt::white,
                         [this](TPainel*) { accept(); });

    // The 44-high buttons plus a bottom margin of 24.
    const int altura = y + 68;
    setFixedSize(kLargura, altura);
    PainelExterno->setGeometry(0, 0, kLargura, altura);
    PainelInterno->setGeometry(0, 0, kLargura, altura);

    Posicionar();
    // Selecting the first field's text makes typing replace the initial value.
    if (QLineEdit* primeiro = PrimeiroCampo(this)) {
        primeiro->setFocus();
        primeiro->selectAll();
    }
}

// Created with new and without a parent, so the caller deletes it. With umCampo, texto labels the
// single field; otherwise it is the message.
TFormDialogo* TFormDialogo::CriarSimples(const QString& titulo, bool umCampo,
                                         const QString& legendaCancelar, const QString& legendaOk,
                                         const QString& valorInicial, const QString& texto) {
    if (umCampo)
        return new TFormDialogo(titulo, {}, {valorInicial}, {texto}, legendaCancelar, legendaOk,
                                QString());
    return new TFormDialogo(titulo, {}, {}, {}, legendaCancelar, legendaOk, texto);
}

// Centres on the active window when that is another visible window, else on the primary screen;
// with neither, base is empty and the clamp puts it at 0, 0. The clamp keeps the top-left corner
// from going negative.
void TFormDialogo::Posicionar() {
    QWidget* ativa = QApplication::activeWindow();
    QRect base;
    if (ativa && ativa != this && ativa->isVisible()) {
        base = ativa->frameGeometry();
    } else if (QScreen* tela = QGuiApplication::primaryScreen()) {
        base = tela->geometry();
    }
    int x = base.x() + (base.width() - width()) / 2;
    int y = base.y() + (base.height() - height()) / 2;
    move(std::max(0, x), std::max(0, y));
}

// Runs after QDialog's own show handling, on every show.
void TFormDialogo::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    DefinirRaio(PainelExterno, 16);
    DefinirRaio(PainelInterno, 16);
    ReaplicarEstilos(this);
    ArredondarJanela(this, 16);
    update();
}

// Returns true when the key was handled. With two fields, Enter in the first moves to the second;
// Enter in the second, or with the focus outside the fields, accepts.
bool TFormDialogo::AoTecla(int tecla) {
    if (tecla == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        QWidget* foco = focusWidget();
        for (std::size_t i = 0; i + 1 < Campos.size(); ++i) {
            if (Campos[i] == foco) {
                Campos[i + 1]->setFocus();
                return true;
            }
        }
        accept();
        return true;
    }
    return false;
}

void TFormDialogo::keyPressEvent(QKeyEvent* evento) {
    if (AoTecla(evento->key())) {
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool TFormDialogo::focusNextPrevChild(bool adiante) {
    // A question without fields opens with nothing focused (Enter answers it, Esc cancels), so
    // the kit's Tab, which goes on from the focused control, has nowhere to start: the first Tab
    // enters on the first answer (Shift+Tab on the last), with the ring, and Space presses it.
    // It goes on as from the title's "×", which stands first in reading order: a user who tabs
    // into a question wants an answer, and reaches the "×" only after them.
    QWidget* foco = focusWidget();
    if (!foco || foco == this) {
        if (QWidget* primeiro = ProximoNaLeitura(BotaoFechar, adiante)) {
            primeiro->setFocus(adiante ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return QDialog::focusNextPrevChild(adiante);
}

bool TFormDialogo::eventFilter(QObject* objeto, QEvent* evento) {
    // The fields' keys are seen here first, as the dialog previews every key.
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Any modifier other than the keypad's passes the key on unhandled, so Shift+Enter in a
        // field does not act, while the keypad's Enter, which carries KeypadModifier, does.
        if (tecla->modifiers() & ~(Qt::KeypadModifier)) return QDialog::eventFilter(objeto, evento);
        if (AoTecla(tecla->key())) return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

// Null for a null dialog or one without fields.
QLineEdit* PrimeiroCampo(const TFormDialogo* dialogo) {
    return dialogo && !dialogo->Campos.empty() ? dialogo->Campos.front() : nullptr;
}

namespace {

// True only when accepted; Esc, the "×" and the cancel button all reject.
bool Executar(TFormDialogo& dialogo) {
    return dialogo.exec() == QDialog::Accepted;
}

}  // namespace

// No fields, so nothing has the focus and Enter accepts.
bool Confirmar(const QString& titulo, const QString& mensagem, const QString& legendaOk,
               const QString& legendaCancelar) {
    TFormDialogo dialogo(titulo, {}, {}, {}, legendaCancelar, legendaOk, mensagem);
    return Executar(dialogo);
}

// texto is both the initial value and the result; it is left unchanged on cancel. Campos[0] exists
// because one caption is passed.
bool PedirTexto(const QString& titulo, const QString& rotulo, QString& texto) {
    TFormDialogo dialogo(titulo, {}, {texto}, {rotulo}, QStringLiteral("Cancelar"),
                         QStringLiteral("Salvar"), QString());
    if (!Executar(dialogo)) return false;
    texto = dialogo.Campos[0]->text();
    return true;
}

// The field starts empty and masked with "*".
bool PedirSenha(const QString& titulo, const QString& rotulo, const QString& legendaOk,
                QString& texto) {
    TFormDialogo dialogo(titulo, {true}, {}, {rotulo}, QStringLiteral("Cancelar"), legendaOk,
                         QString());
    if (!Executar(dialogo)) return false;
    texto = dialogo.Campos[0]->text();
    return true;
}

// Copies back only as many texts as both valores and the fields have; fields beyond valores start
// empty and their texts are not returned.
bool PedirCampos(const QString& titulo, const QString& legendaOk,
                 const std::vector<QString>& rotulos, std::vector<QString>& valores,
                 const std::vector<bool>& senhas) {
    TFormDialogo dialogo(titulo, senhas, valores, rotulos, QStringLiteral("Cancelar"), legendaOk,
                         QString());
    if (!Executar(dialogo)) return false;
    for (std::size_t i = 0; i < valores.size() && i < dialogo.Campos.size(); ++i)
        valores[i] = dialogo.Campos[i]->text();
    return true;
}

}  // namespace ov
