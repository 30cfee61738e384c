#pragma once

// The credit book ("caderneta") client: who owes the shop (customers and staff), their
// purchases on credit, the payments received, manual entries, and the charges sent to a
// customer (Pix, bank slip, WhatsApp). Everything goes through the site's JSON actions; nothing
// is queued for later, so writes need the network.

#include "core/udatahora.h"
#include "core/ujson.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace ov {

// One credit account.
struct TDevedor {
    std::string id;    // the customer's or staff member's id
    std::string tipo;  // "cliente" or "funcionario"
    std::string nome;
    std::string contato;
    std::string funcao;  // staff only
    double total = 0;    // open balance; in the paid-off list, what was bought on credit
    double limite = 0;
    int32_t qtdPedidos = 0;
    TDateTime maisAntigo = 0;       // oldest open purchase; in the paid-off list, the last purchase
    bool quitado = false;           // read from the paid-off list
    TDateTime ultimoPagamento = 0;  // paid-off list only
};
using TDevedores = std::vector<TDevedor>;

// One purchase made on credit.
struct TCompra {
    std::string id;
    std::string codigo;  // the sale's number
    std::string forma;
    TDateTime criadoEm = 0;
    double total = 0;
    double pago = 0;
    double saldo = 0;
    TDateTime pagoEm = 0;
    // One line per payment received for it: "↳ 09/11/2026 10:12 · Pix · R$ 500,00".
    std::string recebimentos;
};
using TCompras = std::vector<TCompra>;

// One payment received.
struct TPagamento {
    TDateTime quando = 0;
    double valor = 0;
    std::string forma;
    std::string quem;    // who received it
    std::string compra;  // the purchase it paid, as the server labels it
    std::string obs;
};
using TPagamentos = std::vector<TPagamento>;

// The charging context of one customer.
struct TCobrancaInfo {
    double pago = 0;
    bool temAsaas = false;  // the shop's payment account is connected (needed for Pix and slip)
    bool cpfOk = false;     // the customer has the document a bank slip needs
    std::string contato;
    std::vector<std::string> comCobranca;  // purchase ids with a Pix or slip waiting
};

struct TPixGerado {
    double valor = 0;
    int32_t quantas = 0;  // purchases covered
    std::string qrCodeBase64;
    std::string copiaECola;
    std::string vencimento;
};

struct TBoletoGerado {
    std::string url;
    std::string vencimento;
    double valor = 0;
    int32_t quantas = 0;
};

// The envelope routines of this client: GET (30 s) or POST of a JSON body (45 s) to a site
// path, the reply object on success. status, when given, receives the status of the answer
// (0 when nothing answered).
bool ConsultarAcaoCaderneta(const std::string& caminho, TDocumentoJson& objeto, std::string& erro);
bool ChamarAcaoCaderneta(const std::string& caminho, const std::string& corpo,
                         TDocumentoJson& objeto, std::string& erro, int* status = nullptr);

bool CarregarDevedores(TDevedores& devedores, std::string& erro);
bool CarregarQuitados(TDevedores& quitados, std::string& erro);
// The open purchases of an account, or all of them (paid ones included) with todas.
bool CarregarComprasDevedor(const std::string& id, const std::string& tipo, bool todas,
                            TCompras& compras, std::string& erro);
// A manual debit on the account. status, when given, receives the answer's status (0 when
// nothing answered: the entry may still have been recorded when the request went out).
bool LancarNaCaderneta(const std::string& tipo, const std::string& id, double valor,
                       const std::string& descricao, std::string& erro, int* status = nullptr);
// A payment received for the given purchases; aplicado is what the server applied. status as
// for LancarNaCaderneta.
bool ReceberNaCaderneta(const std::string& tipo, const std::string& id,
                        const std::vector<std::string>& pedidoIds, double valor,
                        const std::string& forma, const std::string& observacao, double& aplicado,
                        std::string& erro, int* status = nullptr);
bool CarregarCobranca(const std::string& clienteId, TPagamentos& pagamentos, TCobrancaInfo& info,
                      std::string& erro);
bool GerarPixCaderneta(const std::string& clienteId, const std::vector<std::string>& pedidoIds,
                       double valor, TPixGerado& pix, std::string& erro);
bool GerarBoletoCaderneta(const std::string& clienteId, const std::vector<std::string>& pedidoIds,
                          int dias, TBoletoGerado& boleto, std::string& erro);
// In demo mode, where nothing is charged, fills in the sample Pix of that amount for that many
// purchases the page shows in place of one (plainly not a charge anybody could pay) and returns
// true, with erro set instead when no Pix carries that amount; false otherwise, when a Pix is
// asked of the server (GerarPixCaderneta).
bool PixDoExemplo(double valor, int32_t quantas, TPixGerado& pix, std::string& erro);
// Empty when a bank slip or a WhatsApp message really goes out; in demo mode, where nothing is
// charged, the notice the page shows instead of making one.
std::string CobrancaSemEnvio();
// Has the backend send the given texts to the customer over the shop's WhatsApp.
bool EnviarCobrancaWhatsApp(const std::string& clienteId, const std::vector<std::string>& textos,
                            std::string& erro);

// Body helpers: an amount with exactly two decimals and a dot (12.50, -3.00), and a list of
// texts as a JSON array of strings ("[]" when empty).
std::string FormatarNumeroJsonCaderneta(double valor);
std::string ListaTextosJson(const std::vector<std::string>& textos);

}  // namespace ov
