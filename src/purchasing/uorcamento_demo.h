#pragma once

// The quotes client's answers in demo mode (uorcamento_demo.cpp), derived from the sample
// shop's quotes; creating or cancelling one changes the shop for the rest of the run. None of
// these fails.

#include "purchasing/uorcamento.h"

namespace ov {

void ListarOrcamentosDemo(TOrcamentos& orcamentos);
// Returns the new quote's number.
int CriarOrcamentoDemo(const std::string& clienteId, const std::string& clienteNome,
                       const std::string& clienteCpfCnpj, double descontoPct, int diasValidade,
                       const std::string& observacao, const TOrcItens& itens);
void CancelarOrcamentoDemo(const std::string& id);
// The printable page of a quote: its customer, lines and totals; empty for an unknown id.
std::string PaginaOrcamentoDemo(const std::string& id);

// Forgets the demo edits: the sample shop is built again (a new run, for tests).
void DescartarDemoOrcamentos();

}  // namespace ov
