#pragma once

// The status polls of the food folder: the reservations' tables (the "Reservas" entry shows
// for a shop with tables) and the link with the delivery platforms (the "Food" entry shows
// for a shop connected, with the Food price table or allowed to set the link up; the Food
// page learns the connection).

namespace ov {

// Registers both with the window's status polls (widgets/usondas.h).
void RegistrarSondasFood();

}  // namespace ov
