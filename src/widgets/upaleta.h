#pragma once

// The colour roles the screens share, as RRGGBB numbers for CorRGB. Pages and controls name a
// role, never its number, so that the brand blue or the field tint is changed in one place; a
// colour that one control alone uses stays in that control. tests/widgets reads src/ and fails
// when a file other than this one writes the number of a role.

namespace ov::paleta {

// The brand blue: window and top bar, main buttons, focus and highlights.
inline constexpr unsigned Azul = 0x2E9CDB;
// Pale blue: edit fields, hover of rows and menu entries, the footer strip, info notices.
inline constexpr unsigned AzulPalido = 0xE6F1FA;
// Selected rows and days, the pressed pale button, the notice card's surround.
inline constexpr unsigned AzulSelecao = 0xC6DFF3;
// Light blue borders of cards, lists and pop-ups.
inline constexpr unsigned BordaAzul = 0xBFDCF0;
// Background of pages, dialogs and side drawers.
inline constexpr unsigned FundoAzul = 0xDCEAF6;
// Alerts: closing, deleting, refusals, the notices badge.
inline constexpr unsigned Vermelho = 0xE7000B;
inline constexpr unsigned Branco = 0xFFFFFF;

// Rules between rows and under list headers, borders of group boxes.
inline constexpr unsigned LinhaAzul = 0xCCE3F3;
// Scroll-bar thumbs and drag handles at rest.
inline constexpr unsigned BarraRolagem = 0x7CC3E9;

// Body text: names, values, dark titles of cards.
inline constexpr unsigned Texto = 0x333333;
// Muted text: secondary lines, hints, the glyphs of pale buttons.
inline constexpr unsigned TextoSuave = 0x555555;
// Captions, counts and notes under fields.
inline constexpr unsigned TextoLegenda = 0x666666;
// Inactive rows and settled entries.
inline constexpr unsigned TextoInativo = 0x999999;

// Success: confirmations, positive figures, "ok" statuses.
inline constexpr unsigned Verde = 0x0A8A3C;
// Background of success pills and notes.
inline constexpr unsigned FundoVerde = 0xE3F6EC;
// Done and go: finished steps, the switch turned on, the update button.
inline constexpr unsigned VerdeDestaque = 0x00BC7D;
// Strong green: gains and positive differences in reports and charts, the green action
// buttons, the success icon of notices.
inline constexpr unsigned VerdeForte = 0x1A9C56;
// Dark green: text of the "open", "active" and "in stock" pills on pale green.
inline constexpr unsigned VerdeEscuro = 0x126B3C;
// Strong red: losses and negative differences in reports and charts, screen error notices.
inline constexpr unsigned VermelhoForte = 0xDC2626;
// Dark red: text of the "closed", "cancelled" and "missing" pills on pale red.
inline constexpr unsigned VermelhoEscuro = 0xC8102E;
// Background of alert pills and of the buttons that delete or cancel.
inline constexpr unsigned FundoVermelho = 0xFFE2E2;
// Warnings that ask for a check: text, and the pill or note behind it.
inline constexpr unsigned Aviso = 0x7A5A00;
inline constexpr unsigned FundoAviso = 0xFFF4D6;

}  // namespace ov::paleta
