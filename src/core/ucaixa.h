#pragma once

// The cash-register sessions (shifts) of the shop's terminals, with what each one sold per
// payment form, and the cash movements of one session. Sessions are only read here: the
// terminals open and close them.

#include "core/udatahora.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace ov {

// The sales of a session under one payment form.
struct TFormaSoma {
    std::string forma;
    double total = 0;
    int32_t quantidade = 0;
};

// One line of the closing summary: expected, counted and difference of one payment form.
struct TLinhaFech {
    std::string forma;
    double esperado = 0;
    double informado = 0;
    double diferenca = 0;
};

struct TTurno {
    std::string id;
    std::string vendedor_id;
    std::string vendedor_nome;
    std::string caixa_numero;
    TDateTime aberto_em = 0;   // local
    TDateTime fechado_em = 0;  // local; 0 while open
    bool aberto = false;       // no closing time yet
    double valor_abertura = 0;
    double valor_fechamento_informado = 0;
    double valor_fechamento_esperado = 0;
    bool tem_informado = false;  // the counted amount came as a JSON number
    int32_t qtd_vendas = 0;
    double total_vendas = 0;
    std::vector<TFormaSoma> formas;  // in the order the forms first appear
    std::vector<TLinhaFech> linhas;
    int32_t qtd_canceladas = 0;
    double valor_canceladas = 0;
};
using TTurnos = std::vector<TTurno>;

// A cash movement: "sangria", "reforco", "despesa" or whatever the terminal wrote.
struct TMovCaixa {
    std::string tipo;
    std::string motivo;
    double valor = 0;
    TDateTime criado_em = 0;  // local
};
using TMovs = std::vector<TMovCaixa>;

// The sessions opened in [inicio, fim) (local), newest opening first, at most 2000, with the
// checkout sales of the period counted for the session of their operator (a sale up to one
// minute after the closing still counts). On failure what was read so far stays in turnos.
bool CarregarTurnos(TDateTime inicio, TDateTime fim, TTurnos& turnos, std::string& erro);
// Counted minus expected, to the cent as every amount is rounded (the difference's shortest
// decimal text, halves to even: 1,015 gives 1,02); 0 when nothing was counted.
double CalcularDiferencaTurno(const TTurno& turno);
// The movements of one session, oldest first, at most 500.
bool CarregarMovimentosCaixa(const std::string& sessaoId, TMovs& movs, std::string& erro);

}  // namespace ov
