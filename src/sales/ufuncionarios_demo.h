#pragma once

// The fixtures the staff data answers with in demo mode (ufuncionarios_demo.cpp).

#include "sales/ufuncionarios.h"

namespace ov {

// Five staff members: three with a login, the last one external and inactive.
TFuncs FuncionariosDemo();

}  // namespace ov
