#pragma once

// The payables client: the shop's entries to pay and to receive, the suppliers an entry may be
// linked to and the server's day-by-day forecast of money coming in from sales, through the
// site action "/api/pdv/financeiro". The server keeps the entries, makes the monthly copies of
// recurring ones and computes the forecast; nothing is cached between calls. In demo mode every
// routine answers from and changes the sample shop (ufinanceiro_demo.cpp) and sends nothing.
// Interface thread only; each routine returns true, or false with a Portuguese message.

#include <string>
#include <vector>

namespace ov {

struct TConta {
    std::string id;
    std::string tipo;  // "pagar" or "receber"
    std::string descricao;
    std::string fornecedorId;    // empty: none
    std::string fornecedorNome;  // empty: none
    std::string vencimento;      // "yyyy-mm-dd" (the first 10 characters sent); empty: none
    double valor = 0;
    bool pago = false;        // paid or received
    bool recorrente = false;  // reborn every month
    std::string serieId;      // the recurring series; kept, not shown
};
using TContas = std::vector<TConta>;

struct TFornecedorMini {
    std::string id;
    std::string nome;
};
using TFornecedoresMini = std::vector<TFornecedorMini>;

struct TPrevisaoDia {
    std::string dia;  // "yyyy-mm-dd"; empty for the bank slips without a day yet
    double valor = 0;
    int quantas = 0;  // sales behind it
};
using TPrevisaoDias = std::vector<TPrevisaoDia>;

// A failed call leaves all three lists empty.
bool ListarFinanceiro(TContas& contas, TFornecedoresMini& fornecedores, TPrevisaoDias& previsao,
                      std::string& erro);
// vencimento "yyyy-mm-dd" or empty; an empty fornecedorId means no supplier (both sent as null).
bool CriarConta(const std::string& tipo, const std::string& descricao,
                const std::string& vencimento, double valor, const std::string& fornecedorId,
                bool recorrente, std::string& erro);
bool MarcarContaRecorrente(const std::string& id, bool liga, std::string& erro);
bool MarcarContaPaga(const std::string& id, bool pago, std::string& erro);
bool ExcluirConta(const std::string& id, std::string& erro);

}  // namespace ov
