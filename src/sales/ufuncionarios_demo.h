#pragma once

// What the staff data answers in demo mode (ufuncionarios_demo.cpp): the sample shop's staff
// (core/ulojaexemplo.h).

#include "sales/ufuncionarios.h"

#include <string>

namespace ov {

// The sample shop's staff whose name or role match the query as the real search matches them,
// active first, then by name. What each has used of the wallet is what their credit book
// leaves open.
TFuncs FuncionariosDemo(const std::string& consulta = {});
// Keeps the edit of a staff member (the members an edit sends) in the sample shop; an unknown
// id changes nothing.
void SalvarFuncionarioDemo(const TFunc& funcionario);
// Adds a staff member to the sample shop with the next id and today's date; the roles that get
// a login on the terminals get one.
void CriarFuncionarioDemo(const TFunc& funcionario);

}  // namespace ov
