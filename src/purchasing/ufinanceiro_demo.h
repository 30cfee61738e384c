#pragma once

// The payables client's answers in demo mode (ufinanceiro_demo.cpp), derived from the sample
// shop: its bills, its suppliers and the forecast of its card sales. An edit changes the shop
// for the rest of the run. None of these fails.

#include "purchasing/ufinanceiro.h"

namespace ov {

void ListarFinanceiroDemo(TContas& contas, TFornecedoresMini& fornecedores,
                          TPrevisaoDias& previsao);
void CriarContaDemo(const std::string& tipo, const std::string& descricao,
                    const std::string& vencimento, double valor, const std::string& fornecedorId,
                    bool recorrente);
void MarcarContaRecorrenteDemo(const std::string& id, bool liga);
void MarcarContaPagaDemo(const std::string& id, bool pago);
void ExcluirContaDemo(const std::string& id);

// Forgets the demo edits: the sample shop is built again (a new run, for tests).
void DescartarDemoFinanceiro();

}  // namespace ov
