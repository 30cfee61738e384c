#pragma once

// The fixtures the customer data and its two lookups answer with in demo mode
// (uclientes_demo.cpp).

#include "core/uclientes.h"

#include <string>

namespace ov {

// Six customers, the last one inactive.
TClis ClientesDemo();
// The address of any well-formed postcode.
void CepDemo(std::string& logradouro, std::string& bairro, std::string& cidade, std::string& uf);
// The company of any valid CNPJ.
TCnpjDados CnpjDemo();

}  // namespace ov
