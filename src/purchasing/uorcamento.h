#pragma once

// The quotes client: list the shop's quotes, create one, cancel one, fetch a quote's printable
// page and ask the server to send a quote by WhatsApp, through the site action
// "/api/pdv/orcamento". The server numbers the quotes, computes totals and expiry, renders the
// page and sends the message. In demo mode every routine answers from and changes the sample
// shop's quotes (uorcamento_demo.cpp) and sends nothing. Interface thread only; each routine
// returns true, or false with a Portuguese message.

#include "core/udatahora.h"

#include <string>
#include <vector>

namespace ov {

struct TOrcItem {
    std::string produtoId;
    std::string nome;  // as quoted
    double preco = 0;  // unit price
    double quantidade = 0;
};
using TOrcItens = std::vector<TOrcItem>;

struct TOrcamento {
    std::string id;
    int numero = 0;         // the shop's quote number
    std::string clienteId;  // empty for a walk-in name
    std::string clienteNome;
    std::string clienteCpfCnpj;
    std::string clienteTelefone;
    std::string vendedorNome;
    std::string observacao;
    TOrcItens itens;
    double subtotal = 0;
    double descontoPct = 0;
    double total = 0;
    TDateTime criadoEm = 0;   // local time
    TDateTime validoAte = 0;  // last valid day
    bool expirado = false;
};
using TOrcamentos = std::vector<TOrcamento>;

// A failed call leaves the list empty.
bool ListarOrcamentos(TOrcamentos& orcamentos, std::string& erro);
// numero receives the number the new quote got (0 when the reply has none).
bool CriarOrcamento(const std::string& clienteId, const std::string& clienteNome,
                    const std::string& clienteCpfCnpj, double descontoPct, int diasValidade,
                    const std::string& observacao, const TOrcItens& itens, int& numero,
                    std::string& erro);
bool CancelarOrcamento(const std::string& id, std::string& erro);
// html is the printable page; a reply without one fails.
bool ObterPaginaOrcamento(const std::string& id, std::string& html, std::string& erro);
bool EnviarOrcamentoZap(const std::string& id, std::string& erro);

// A server date: "yyyy-mm-dd" as that midnight; with a time of day the UTC moment in this
// computer's local time. Anything that is no date gives 0.
TDateTime LerDataIsoOrcamento(const std::string& texto);

}  // namespace ov
