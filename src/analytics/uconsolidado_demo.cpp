// The owner's shops of demo mode: the sample shop and two branches derived from it.

#include "analytics/uconsolidado_demo.h"

#include "core/uapi.h"
#include "core/ulojaexemplo.h"
#include "core/utexto.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string_view>

namespace ov {

namespace uconsolidado_demo {

struct TFilial {
    const char* nome;                       // "" for the sample shop itself (its own name)
    double fator;                           // its sales against the sample shop's, today
    double crescimento;                     // how much more fator is each 30 days
    int abertaHaDias;                       // 0: as old as the sample shop
    int atrasoMinutos;                      // its shifts open and close this much earlier
    std::array<const char*, 3> operadores;  // who works its tills, by the shop's staff order
};

constexpr std::array<TFilial, 3> kLojas = {{
    {"", 1, 0, 0, 0, {"", "", ""}},
    {"Bom Dia Jardim", 0.68, 0.05, 0, 6, {"Patrícia Lopes", "Thiago Ramos", "Sandra Vieira"}},
    {"Bom Dia Vila Guarani", 0.37, 0, 30, 12, {"Lucas Barbosa", "Camila Rocha", "Vera Prado"}},
}};

// One shop's shift with what it sold.
struct TTurnoLoja {
    TCaixaLoja caixa;
    int32_t pedidos = 0;
};

struct TLojaDemo {
    std::string id;
    std::string nome;
    std::vector<TTurnoLoja> turnos;  // oldest first
    TDiasVenda dias;                 // the sum of each day's shifts, oldest first
};

using TLojasDemo = std::vector<TLojaDemo>;

TDiasVenda Dias(const std::vector<TTurnoLoja>& turnos);

// What one shift of the sample shop sold: its sales not cancelled.
struct TVendidoTurno {
    double vendido = 0;
    int32_t pedidos = 0;
};

TLojasDemo MontarLojas(const TLojaExemplo& loja, TDateTime hoje) {
    // The sales grouped by shift in one pass, each sale's total worked out once.
    std::map<std::string_view, TVendidoTurno> porTurno;
    for (const TVendaExemplo& v : loja.vendas)
        if (!v.cancelada) {
            TVendidoTurno& t = porTurno[v.turno_id];
            t.vendido += v.Total();
            ++t.pedidos;
        }
    TLojasDemo lojas;
    for (size_t k = 0; k < kLojas.size(); ++k) {
        const TFilial& f = kLojas[k];
        TLojaDemo l;
        l.id = UuidExemplo("empresa|" + loja.cnpj + "|" + std::to_string(k));
        l.nome = *f.nome ? std::string(f.nome) : loja.nome;
        const double atraso = f.atrasoMinutos / 1440.0;
        // Two months of shifts, each shop at most all of them: room for them all at once.
        l.turnos.reserve(loja.turnos.size());
        for (const TTurnoExemplo& t : loja.turnos) {
            if (f.abertaHaDias > 0 && t.aberto_em < hoje - (f.abertaHaDias - 1)) continue;
            const auto achado = porTurno.find(t.id);
            const TVendidoTurno vendido =
                achado == porTurno.end() ? TVendidoTurno{} : achado->second;
            double quebra = 0;
            for (const TPagamentoExemplo& d : t.diferencas)
                quebra += d.valor;
            TTurnoLoja x;
            x.caixa.caixaNumero = t.caixa;
            x.caixa.abertoEm = t.aberto_em - atraso;
            x.caixa.aberto = t.Aberto();
            x.caixa.fechadoEm = t.Aberto() ? 0 : t.fechado_em - atraso;
            const double fator = f.fator * (1 + f.crescimento * (SoData(t.aberto_em) - hoje) / 30);
            x.caixa.valorVendido = ArredondarAoCentavo(vendido.vendido * fator);
            x.caixa.quebra = x.caixa.aberto ? 0 : ArredondarAoCentavo(quebra * fator);
            x.pedidos = static_cast<int32_t>(std::lround(vendido.pedidos * fator));
            if (k == 0) {
                x.caixa.vendedorNome = loja.NomePessoa(t.vendedor_id);
            } else {
                size_t indice = 0;
                while (indice < loja.equipe.size() && loja.equipe[indice].id != t.vendedor_id)
                    ++indice;
                x.caixa.vendedorNome = f.operadores[std::min(indice, f.operadores.size() - 1)];
            }
            l.turnos.push_back(std::move(x));
        }
        l.dias = Dias(l.turnos);
        lojas.push_back(std::move(l));
    }
    return lojas;
}

// The shops as the sample shop stands, worked out once per change of the shop (or of the
// day) and kept: every show of the consolidated page asks for them several times.
std::shared_ptr<const TLojasDemo> Lojas() {
    static TGuardadoExemplo<std::shared_ptr<const TLojasDemo>> guardado;
    const TDateTime hoje = ObterHojeServidor();
    std::shared_ptr<const TLojasDemo> lojas;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        lojas = guardado.Obter(loja, hoje, [](const TLojaExemplo& l, TDateTime dia) {
            return std::make_shared<const TLojasDemo>(MontarLojas(l, dia));
        });
    });
    return lojas;
}

// The shifts opened from de to ate, both days included.
std::vector<const TTurnoLoja*> Turnos(const TLojaDemo& loja, TDateTime de, TDateTime ate) {
    std::vector<const TTurnoLoja*> lista;
    for (const TTurnoLoja& t : loja.turnos)
        if (t.caixa.abertoEm >= SoData(de) && t.caixa.abertoEm < SoData(ate) + 1)
            lista.push_back(&t);
    return lista;
}

// The shop's days (the sum of each day's shifts), oldest first.
TDiasVenda Dias(const std::vector<TTurnoLoja>& turnos) {
    std::map<TDateTime, TDiaVenda> porDia;
    for (const TTurnoLoja& t : turnos) {
        TDiaVenda& d = porDia[SoData(t.caixa.abertoEm)];
        d.vendas += t.caixa.valorVendido;
        d.pedidos += t.pedidos;
    }
    TDiasVenda dias;
    for (auto& [dia, d] : porDia) {
        d.dia = FormatarDataIsoConsolidado(dia);
        d.vendas = ArredondarAoCentavo(d.vendas);
        dias.push_back(std::move(d));
    }
    return dias;
}

// The sum of the days from de to ate, both included.
TDiaVenda SomaDias(const TDiasVenda& dias, TDateTime de, TDateTime ate) {
    const std::string a = FormatarDataIsoConsolidado(de), b = FormatarDataIsoConsolidado(ate);
    TDiaVenda soma;
    for (const TDiaVenda& d : dias)
        if (d.dia >= a && d.dia <= b) {
            soma.vendas += d.vendas;
            soma.pedidos += d.pedidos;
        }
    soma.vendas = ArredondarAoCentavo(soma.vendas);
    return soma;
}

}  // namespace uconsolidado_demo

TLojasComp ResumoLojasDemo() {
    namespace d = uconsolidado_demo;
    const TDateTime hoje = ObterHojeServidor();
    TLojasComp lojas;
    for (const d::TLojaDemo& loja : *d::Lojas()) {
        const TDiasVenda& dias = loja.dias;
        TLojaComp l;
        l.empresaId = loja.id;
        l.nome = loja.nome;
        l.ehPropria = lojas.empty();
        l.vendas30 = d::SomaDias(dias, hoje - 29, hoje).vendas;
        l.vendasMesAnterior = d::SomaDias(dias, hoje - 59, hoje - 30).vendas;
        l.temVariacao = l.vendasMesAnterior > 0;
        if (l.temVariacao)
            l.variacaoPct = (l.vendas30 - l.vendasMesAnterior) / l.vendasMesAnterior * 100;
        lojas.push_back(std::move(l));
    }
    return lojas;
}

TLojasVenda PeriodoLojasDemo(TDateTime de, TDateTime ate) {
    namespace d = uconsolidado_demo;
    TLojasVenda lojas;
    for (const d::TLojaDemo& loja : *d::Lojas()) {
        const TDiaVenda soma = d::SomaDias(loja.dias, de, ate);
        lojas.push_back({loja.id, loja.nome, lojas.empty(), soma.vendas, soma.pedidos});
    }
    return lojas;
}

TCaixasLoja CaixasLojaDemo(const std::string& empresaId, TDateTime de, TDateTime ate) {
    namespace d = uconsolidado_demo;
    TCaixasLoja c;
    for (const d::TLojaDemo& loja : *d::Lojas()) {
        if (loja.id != empresaId) continue;
        c.carregado = true;
        for (const d::TTurnoLoja* t : d::Turnos(loja, de, ate)) {
            c.caixas.push_back(t->caixa);
            c.totalVendidoDia += t->caixa.valorVendido;
            if (t->caixa.aberto) {
                ++c.caixasAbertos;
            } else {
                ++c.caixasFechados;
                c.quebraDia += t->caixa.quebra;
            }
        }
        c.totalVendidoDia = ArredondarAoCentavo(c.totalVendidoDia);
        c.quebraDia = ArredondarAoCentavo(c.quebraDia);
    }
    return c;
}

TDiasVenda HistoricoLojaDemo(const std::string& empresaId) {
    namespace d = uconsolidado_demo;
    for (const d::TLojaDemo& loja : *d::Lojas())
        if (loja.id == empresaId) return loja.dias;
    return {};
}

}  // namespace ov
