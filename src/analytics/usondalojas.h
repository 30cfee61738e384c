#pragma once

// The shops' status poll: with a summary of the shops, the notes radar's menu entry shows,
// and the consolidated view's for more than one shop.

namespace ov {

// Registers the poll with the window's status polls (widgets/usondas.h).
void RegistrarSondaLojas();

}  // namespace ov
