#pragma once

// The purchase and wallet history the timeline shows: a customer's orders and credit-book
// payments, or the sales put on a staff member's own account ("carteira"), newest first, read
// from the backend's REST tables page by page (by timestamp), and their summary. Nothing is
// kept on disk. In demo mode the samples of uhistoricocli_demo.cpp answer and nothing is sent.

#include "core/udatahora.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ov {

class TDocumentoJson;

// One row of the timeline.
struct TEventoCli {
    std::string criadoEm;  // the row's criado_em as the backend sent it (the next-page cursor)
    TDateTime quando = 0;  // criado_em in local time
    std::string tipo;      // "compra", "cancelada", "pagamento", "carteira_paga", "carteira_aberta"
    std::string rotulo;    // first line after the date and time
    std::string detalhe;   // second line
    double valor = 0;
};
using TEventosCli = std::vector<TEventoCli>;

// The summary of a history.
struct TResumoLinha {
    int32_t compras = 0;  // orders not cancelled
    int32_t canceladas = 0;
    double soma = 0;  // total of the orders not cancelled
    TDateTime primeira = 0;
    TDateTime ultima = 0;
};

// Rows a page keeps (one more is asked of each table).
inline constexpr int kEventosPorPagina = 30;

// One REST GET: 401 renews the token and repeats once; the answer must be a JSON array.
bool BuscarHistoricoJson(const std::string& caminho, TDocumentoJson& lista, std::string& mensagem);
// One page of a customer's orders and payments (cursor empty for the first page); the events
// are appended. proximo is empty when there is no further page.
bool CarregarEventosCliente(const std::string& clienteId, const std::string& cursor,
                            TEventosCli& eventos, std::string& proximo, std::string& mensagem);
// One page of a staff member's wallet orders.
bool CarregarCarteiraFuncionario(const std::string& funcionarioId, const std::string& cursor,
                                 TEventosCli& eventos, std::string& proximo, std::string& mensagem);
bool ResumirComprasCliente(const std::string& clienteId, TResumoLinha& resumo,
                           std::string& mensagem);
bool ResumirCarteiraFuncionario(const std::string& funcionarioId, TResumoLinha& resumo,
                                std::string& mensagem);

// "#,##0.###" with "." between thousands and "," as decimal separator: 1.5 gives 1,5.
std::string FormatarQuantidade(double valor);
// A cursor for "&criado_em=lt.": percent-encoded ("+" gives %2B, ":" gives %3A).
std::string CodificarCursor(const std::string& cursor);
// The payment form as the timeline names it ("Caderneta" is "Fiado", cards by their type).
std::string NomearForma(const std::string& forma, const std::string& tipoCartao);

}  // namespace ov
