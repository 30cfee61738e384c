#pragma once

// The reservations of demo mode.

#include "food/ureservas.h"

namespace ov {

// Five reservations of the given day, from 19:00 to 21:00, every state the page shows.
TReservas ReservasDemo(TDateTime dia);

}  // namespace ov
