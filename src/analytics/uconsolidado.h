#pragma once

// The consolidated view's client: the owner's shops joined into one group on the site, compared
// through four actions on "/api/pdv/consolidado" - the 30-day summary ("resumo"), the sales of
// a period ("periodo"), one shop's cash shifts ("caixas") and its daily history ("historico").
// The backend computes every figure. Besides the consolidated page, the main window's menu
// probe calls CarregarResumoLojas and shows "Consolidado" only for more than one shop. Every
// call blocks its caller (at most 60 s per request); in demo mode none makes a request.

#include "core/udatahora.h"
#include "core/ujson.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ov {

// One shop in the 30-day comparison.
struct TLojaComp {
    std::string empresaId;
    std::string nome;        // "Loja" when the reply has none
    bool ehPropria = false;  // the signed-in user's shop
    double vendas30 = 0;
    double vendasMesAnterior = 0;  // the 30 days before those
    double variacaoPct = 0;        // as the server computed it; 0 without a number
    bool temVariacao = false;      // the reply's variacaoPct is a JSON number
};
using TLojasComp = std::vector<TLojaComp>;

// One shop's sales in a chosen period.
struct TLojaVenda {
    std::string empresaId;
    std::string nome;  // "Loja" when absent
    bool ehPropria = false;
    double vendas = 0;
    int32_t pedidos = 0;
};
using TLojasVenda = std::vector<TLojaVenda>;

// One cash-register shift of a shop.
struct TCaixaLoja {
    std::string vendedorNome;  // "—" when absent
    std::string caixaNumero;   // a number becomes its text; empty when absent or null
    TDateTime abertoEm = 0;    // local time
    TDateTime fechadoEm = 0;   // local time; 0 while open
    bool aberto = false;       // fechadoEm absent or null
    double valorVendido = 0;
    double quebra = 0;  // the shift's cash difference: negative short, positive over
};

// A shop's cash summary for a period.
struct TCaixasLoja {
    bool carregado = false;  // the reply held a "loja" object
    double totalVendidoDia = 0;
    double quebraDia = 0;  // summed difference of the closed shifts
    int32_t caixasFechados = 0;
    int32_t caixasAbertos = 0;
    std::vector<TCaixaLoja> caixas;
};

// One day of a shop's history.
struct TDiaVenda {
    std::string dia;  // "yyyy-mm-dd" exactly as sent
    double vendas = 0;
    int32_t pedidos = 0;
};
using TDiasVenda = std::vector<TDiaVenda>;

// The site action: POST of corpo to "/api/pdv/consolidado", 60000 ms, one renewal and repeat
// after a 401, the envelope check. True only for an object with "ok" true, then in resposta.
bool ChamarAcaoConsolidado(const std::string& corpo, TDocumentoJson& resposta, std::string& erro);

// Every loader empties its output first, fills erro only on failure and is true when the
// server answered "ok" true (a reply without the expected members is an empty success).
bool CarregarResumoLojas(TLojasComp& lojas, std::string& erro);
// de and ate: the first and the last day, both inclusive.
bool CarregarPeriodoLojas(TDateTime de, TDateTime ate, TLojasVenda& lojas, std::string& erro);
bool CarregarCaixasLoja(const std::string& empresaId, TDateTime de, TDateTime ate,
                        TCaixasLoja& caixas, std::string& erro);
// hoje: the server clock's date as "yyyy-mm-dd", set before any request (demo too); the
// reply's "hoje" replaces it only when it is a real yyyy-mm-dd date.
bool CarregarHistoricoLoja(const std::string& empresaId, TDiasVenda& dias, std::string& hoje,
                           std::string& erro);

// A backend UTC text "yyyy-mm-ddThh:nn:ss" as local time, with the offset in force at that
// date (LerDataHoraUtc); shorter texts or no real date give 0.
TDateTime LerDataIsoLocalConsolidado(std::string_view texto);
// The member when it is a JSON number, else 0.
// "yyyy-mm-dd".
std::string FormatarDataIsoConsolidado(TDateTime data);

}  // namespace ov
