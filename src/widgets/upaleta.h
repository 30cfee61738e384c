#pragma once

// The named colours the screens share, as RRGGBB numbers for CorRGB. A colour used by one
// control only stays in that control; a colour two units use lives here, so that the brand
// blue or the field tint is changed in one place.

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

}  // namespace ov::paleta
