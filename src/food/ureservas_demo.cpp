// The reservations of demo mode, read from and written to the sample shop.

#include "food/ureservas_demo.h"

#include "core/ulojaexemplo.h"
#include "core/utexto.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace ov {

namespace ureservas_demo {

// The client's word for a status and the shop's: a party that came is "concluida" there.
std::string StatusDoCliente(const std::string& situacao) {
    return situacao == "concluida" ? std::string("chegou") : situacao;
}

std::string SituacaoDaLoja(const std::string& status) {
    return status == "chegou" ? std::string("concluida") : status;
}

// An id shaped like the backend's UUIDs, from what the reservation is (the same reservation
// made twice in a run gets a number of its own from the count).
std::string IdReserva(const std::string& semente, size_t contagem) {
    const size_t a = std::hash<std::string>{}(semente);
    const size_t b = std::hash<std::string>{}(semente + "#" + std::to_string(contagem));
    char texto[40];
    std::snprintf(texto, sizeof texto, "%08x-%04x-4%03x-%04x-%012llx",
                  static_cast<unsigned>(a & 0xFFFFFFFFu), static_cast<unsigned>((a >> 32) & 0xFFFF),
                  static_cast<unsigned>((a >> 48) & 0xFFF),
                  static_cast<unsigned>(0x8000 | (b & 0x3FFF)),
                  static_cast<unsigned long long>((b >> 14) & 0xFFFFFFFFFFFFull));
    return texto;
}

}  // namespace ureservas_demo

TReservas ReservasDemo(TDateTime dia) {
    using namespace ureservas_demo;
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
            x.Origem = r.situacao == "pendente" ? "whatsapp" : "balcao";
            x.Pessoas = r.pessoas;
            x.Quando = r.quando;
            lista.push_back(std::move(x));
        }
    });
    std::stable_sort(lista.begin(), lista.end(),
                     [](const TReserva& a, const TReserva& b) { return a.Quando < b.Quando; });
    return lista;
}

void CriarReservaDemo(const std::string& nome, const std::string& telefone, int pessoas,
                      const std::string& observacao, const std::string& hora, TDateTime dia) {
    int h = 0, m = 0;
    std::sscanf(hora.c_str(), "%d:%d", &h, &m);
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        TReservaExemplo r;
        r.nome = nome;
        r.telefone = SoDigitos(telefone);
        r.quando = SoData(dia) + (h * 60 + m) / 1440.0;
        r.pessoas = pessoas;
        r.situacao = "confirmada";
        r.obs = std::string(Aparar(observacao));
        r.id = ureservas_demo::IdReserva(nome + "|" + FormatarDataHora(r.quando, "yyyymmddhhnn"),
                                         loja.reservas.size());
        loja.reservas.push_back(std::move(r));
    });
}

bool AtualizarSituacaoReservaDemo(const std::string& id, const std::string& status) {
    bool achou = false;
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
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
                r.situacao = "concluida";
                r.mesa = std::to_string(mesa);
                achou = true;
            }
    });
    return achou;
}

}  // namespace ov
