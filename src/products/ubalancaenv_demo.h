#pragma once

// The scale client's answers in demo mode, from the sample shop's catalogue.

#include <string>

namespace ov {

// The number of products the scale file would hold: those sent to the scale.
int LinhasBalancaDemo();
// When the scale file was last sent (the opening of the shop's latest shift, "dd/mm/yyyy
// hh:nn") and how many scale products changed since (their price label is pending).
void EstadoBalancaDemo(std::string& ultimoEnvio, int& aguardando);

}  // namespace ov
