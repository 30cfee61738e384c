/*
 * Formats an edit box's text by mask kind and keeps a QLineEdit formatted while it changes.
 * FormatarMascara takes the digits of the text and hands them to the core formatters; any kind not
 * matched by a case is formatted as a date. TMascarador listens to both textChanged and
 * textEdited. Reformatar writes the formatted text back under the FFormatando guard, so the
 * textChanged its own setText raises does nothing. Only user edits go on to AoMudar.
 */
#include "widgets/umascara.h"

#include "core/utexto.h"
#include "widgets/udesenho.h"

#include <QLineEdit>

#include <charconv>

namespace ov {

namespace {

// Digits typed into a money field are cents entering from the right: "1234" is 12,34.
std::string FormatarMoedaDigitada(std::string digitos) {
    // Leading zeros are dropped but one digit is kept: "0005" becomes "5", and "00" becomes "0",
    // which formats as zero.
    while (digitos.size() >= 2 && digitos.front() == '0')
        digitos.erase(0, 1);
    // A field with no digits left stays empty instead of showing zero.
    if (digitos.empty()) return {};
    // At most 12 digits are kept, the rightmost dropped, so the cents fit in int64_t and stay
    // exact as a double.
    digitos.resize(std::min<std::size_t>(digitos.size(), 12));
    std::int64_t centavos = 0;
    const auto [fim, erro] =
        std::from_chars(digitos.data(), digitos.data() + digitos.size(), centavos);
    if (erro != std::errc() || fim != digitos.data() + digitos.size()) centavos = 0;
    // For "1234", centavos is 1234 and the value passed on is 12.34.
    return FormatarMoeda(static_cast<double>(centavos) / 100.0);
}

}  // namespace

QString FormatarMascara(int tipo, const QString& texto) {
    const std::string digitos = SoDigitos(ParaUtf8(texto));
    switch (tipo) {
        case tmCpfCnpj:
            // CPF/CNPJ goes through SoDocumento on the raw text instead of the digits-only string
            // used by the other kinds.
            return ParaQString(FormatarCpfCnpj(SoDocumento(ParaUtf8(texto))));
        case tmTelefone:
            return ParaQString(FormatarTelefone(digitos));
        case tmCep:
            return ParaQString(FormatarCep(digitos));
        case tmMoeda:
            return ParaQString(FormatarMoedaDigitada(digitos));
        default:
            return ParaQString(FormatarDataDigitada(digitos));
    }
}

TMascarador::TMascarador(QObject* dono, int tipo, QLineEdit* edit)
    : QObject(dono), FEdit(edit), FTipo(tipo) {
    // Without an edit nothing is connected, and Reformatar returns at once because FEdit is null.
    if (!edit) return;
    // textChanged comes for every change, textEdited only for the user's; the user's
    // change is reformatted before AoMudar sees it, whichever of the two arrives first.
    connect(edit, &QLineEdit::textChanged, this, &TMascarador::AoMudarTexto);
    connect(edit, &QLineEdit::textEdited, this, &TMascarador::AoEditarTexto);
}

void TMascarador::Reformatar() {
    // setText emits textChanged before it returns, which calls back into this method; the flag
    // stops that nested call.
    if (FFormatando || !FEdit) return;
    const QString formatado = FormatarMascara(FTipo, FEdit->text());
    // Text that is already formatted is left alone, so the caret is not moved while the user types
    // in the middle.
    if (formatado == FEdit->text()) return;
    FFormatando = true;
    // The guard clears the flag when the scope ends on any path, including a throw from a handler
    // connected to setText.
    struct TLimpar {
        bool& f;
        ~TLimpar() { f = false; }
    } limpar{FFormatando};
    FEdit->setText(formatado);
    FEdit->setCursorPosition(static_cast<int>(formatado.size()));
}

void TMascarador::AoMudarTexto() {
    Reformatar();
}

void TMascarador::AoEditarTexto() {
    // Reformatar runs first even when textChanged has already formatted the text, so AoMudar
    // always sees the formatted text.
    if (FFormatando || !FEdit) return;
    Reformatar();
    if (AoMudar) AoMudar(FEdit);
}

}  // namespace ov
