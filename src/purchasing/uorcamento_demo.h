#pragma once

// The quotes client's answers in demo mode (uorcamento_demo.cpp): an in-memory store of quotes
// seeded on first use and kept for the run. None of these fails.

#include "purchasing/uorcamento.h"

namespace ov {

// The fixed page every quote shows in demo mode.
inline constexpr const char* kPaginaOrcamentoDemo =
    "<html><body><h2>Orçamento de exemplo</h2></body></html>";

void ListarOrcamentosDemo(TOrcamentos& orcamentos);
// Returns the new quote's number.
int CriarOrcamentoDemo(const std::string& clienteId, const std::string& clienteNome,
                       const std::string& clienteCpfCnpj, double descontoPct, int diasValidade,
                       const std::string& observacao, const TOrcItens& itens);
void CancelarOrcamentoDemo(const std::string& id);

// Forgets the store; the next call seeds it again (a new run, for tests).
void DescartarDemoOrcamentos();

}  // namespace ov
