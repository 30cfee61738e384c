// The reservations of demo mode, read from and written to the sample shop.

#include "food/ureservas_demo.h"

#include "core/ulojaexemplo.h"
#include "core/utexto.h"

#include <algorithm>
#include <cstdio>

namespace ov {

namespace ureservas_demo {

// The client's word for a status and the shop's: a party that came is "concluida" there.
std::string StatusDoCliente(const std::string& situacao) {
    return situacao == "concluida" ? std::string("chegou") : situacao;
}

// The inverse of StatusDoCliente: "chegou" is stored as "concluida", so a status written and read
// back comes out unchanged.
std::string SituacaoDaLoja(const std::string& status) {
    return status == "chegou" ? std::string("concluida") : status;
}

}  // namespace ureservas_demo

TReservas ReservasDemo(TDateTime dia) {
    using namespace ureservas_demo;
    // The window is [start of day, start of next day) in TDateTime days. A reservation at 23:59 is
    // included; one at the next midnight is not.
    const TDateTime inicio = SoData(dia);
    TReservas lista;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        for (const TReservaExemplo& r : loja.reservas) {
            if (r.quando < inicio || r.quando >= inicio + 1) continue;
            TReserva x;
            x.Id = r.id;
            x.Nome = r.nome;
            x.Telefone = r.telefone;
            x.Observacao = r.obs;
            x.Status = StatusDoCliente(r.situacao);
            // A sample reservation without an origin reads as made at the counter.
            x.Origem = r.origem.empty() ? "balcao" : r.origem;
            x.Pessoas = r.pessoas;
            x.Quando = r.quando;
            lista.push_back(std::move(x));
        }
    });
    // A stable sort keeps the shop's own order among reservations at the same time.
    std::stable_sort(lista.begin(), lista.end(),
                     [](const TReserva& a, const TReserva& b) { return a.Quando < b.Quando; });
    return lista;
}

void CriarReservaDemo(const std::string& nome, const std::string& telefone, int pessoas,
                      const std::string& observacao, const std::string& hora, TDateTime dia) {
    int h = 0, m = 0;
    // If hora does not parse, h and m stay 0 and the reservation falls at midnight.
    std::sscanf(hora.c_str(), "%d:%d", &h, &m);
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        TReservaExemplo r;
        r.nome = nome;
        r.telefone = SoDigitos(telefone);
        // The time becomes a fraction of a day: "20:30" gives (20*60+30)/1440 = 1230/1440.
        r.quando = SoData(dia) + (h * 60 + m) / 1440.0;
        r.pessoas = pessoas;
        r.situacao = "confirmada";
        r.obs = std::string(Aparar(observacao));
        // The count keeps apart the same reservation made twice.
        r.id = UuidExemplo("reserva|" + nome + "|" + FormatarDataHora(r.quando, "yyyymmddhhnn") +
                             "|" + std::to_string(loja.reservas.size()));
        loja.reservas.push_back(std::move(r));
    });
}

bool AtualizarSituacaoReservaDemo(const std::string& id, const std::string& status) {
    bool achou = false;
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        // Every reservation with the id is changed, and the result says whether any matched.
        for (TReservaExemplo& r : loja.reservas)
            if (r.id == id) {
                r.situacao = ureservas_demo::SituacaoDaLoja(status);
                achou = true;
            }
    });
    return achou;
}

bool SentarReservaDemo(const std::string& id, int mesa) {
    bool achou = false;
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        for (TReservaExemplo& r : loja.reservas)
            if (r.id == id) {
                // Seating writes the shop's word directly and stores the table number as text.
                r.situacao = "concluida";
                r.mesa = std::to_string(mesa);
                achou = true;
            }
    });
    return achou;
}

}  // namespace ov
