#pragma once

// The payables client's answers in demo mode (ufinanceiro_demo.cpp): an in-memory store of
// entries seeded on first use and kept for the run. None of these fails.

#include "purchasing/ufinanceiro.h"

namespace ov {

void ListarFinanceiroDemo(TContas& contas, TFornecedoresMini& fornecedores,
                          TPrevisaoDias& previsao);
void CriarContaDemo(const std::string& tipo, const std::string& descricao,
                    const std::string& vencimento, double valor, bool recorrente);
void MarcarContaRecorrenteDemo(const std::string& id, bool liga);
void MarcarContaPagaDemo(const std::string& id, bool pago);
void ExcluirContaDemo(const std::string& id);

// Forgets the store; the next call seeds it again (a new run, for tests).
void DescartarDemoFinanceiro();

}  // namespace ov
