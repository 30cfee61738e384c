#pragma once

// The owner's shops compared over the last 30 days: the "resumo" action of the consolidated
// view. The main window asks it to decide whether the notes radar and the consolidated view
// belong in the side menu; the consolidated page shows the same list.

#include <string>
#include <vector>

namespace ov {

// One shop of the 30-day comparison.
struct TLojaComp {
    std::string empresaId;
    std::string nome;  // "Loja" when the reply has none
    bool ehPropria = false;
    double vendas30 = 0;
    double vendasMesAnterior = 0;
    double variacaoPct = 0;    // as the server computed it; 0 without a number
    bool temVariacao = false;  // the reply's variacaoPct is a JSON number
};
using TLojasComp = std::vector<TLojaComp>;

// The message when the site does not answer.
inline constexpr const char* kSemInternetConsolidado =
    "Sem internet. O consolidado só funciona com internet.";

// POST "/api/pdv/consolidado" {"acao":"resumo","caixas":false} (60000 ms, one renewal and
// repeat after a 401, the site envelope). True with one entry per shop, in reply order (an
// answer without the list gives none); false with the Portuguese message otherwise. In demo
// mode three sample shops, at once and without a request.
bool CarregarResumoLojas(TLojasComp& lojas, std::string& erro);

}  // namespace ov
