#pragma once

// What the customer data and its two lookups answer in demo mode (uclientes_demo.cpp): the
// sample shop's customers (core/ulojaexemplo.h).

#include "core/uclientes.h"

#include <string>
#include <utility>
#include <vector>

namespace ov {

// One page of a demo search's matches, as the register's search pages them: from position
// inicio on, at most kTamanhoPaginaBusca; temMais when more follow.
template <class T>
void PaginaDoExemplo(std::vector<T>&& todos, int inicio, std::vector<T>& lista, bool& temMais) {
    const size_t offset = inicio > 0 ? static_cast<size_t>(inicio) : 0;
    lista.clear();
    for (size_t i = offset; i < todos.size() && lista.size() < kTamanhoPaginaBusca; ++i)
        lista.push_back(std::move(todos[i]));
    temMais = offset + lista.size() < todos.size();
}

// The sample shop's customers that match the query as the real search matches them (a query
// of digits looks inside the CPF/CNPJ and the phone, any other the names), active first, then
// by name. What each has used of their credit is what their credit book leaves open.
TClis ClientesDemo(const std::string& consulta = {});
// Saves a customer, already checked and normalised, into the sample shop: a new one gets the
// next id and today's date, an edit keeps its id, date and credit used (an unknown id changes
// nothing).
void SalvarClienteDemo(TCli& cliente, bool novo);
// The address of any well-formed postcode.
void CepDemo(std::string& logradouro, std::string& bairro, std::string& cidade, std::string& uf);
// The company of any valid CNPJ.
TCnpjDados CnpjDemo();

}  // namespace ov
