// The notices of the demo: the showcase's list stands for the site's and is never fetched. Each
// notice is what the backend would compose from the sample shop as it stands (edits of the run
// included): the credit book's purchases open for more than a month, the bills due today, the
// products the purchase suggestion lists, this month's supplier notes the radar lists and the
// sales cancelled today. A notice with nothing to say is left out, as the site leaves it out.

#include "shell/uavisos.h"

#include "core/uapi.h"
#include "core/udatahora.h"
#include "core/ulojaexemplo.h"
#include "core/utexto.h"
#include "purchasing/ucompras.h"
#include "purchasing/ulistacompra_regras.h"

#include <set>

namespace ov {

namespace uavisos_demo {

// How old an open purchase on the credit book is before the notice names it.
constexpr int kDiasFiadoAntigo = 30;

// "1 venda" / "3 vendas".
std::string Contar(size_t n, const char* um, const char* varios) {
    return std::to_string(n) + " " + (n == 1 ? um : varios);
}

// A list of names in Portuguese: "a", "a e b", "a, b e c".
std::string Enumerar(const std::vector<std::string>& nomes) {
    std::string texto;
    for (size_t i = 0; i < nomes.size(); ++i) {
        if (i > 0) texto += i + 1 == nomes.size() ? " e " : ", ";
        texto += nomes[i];
    }
    return texto;
}

void Fiado(const TLojaExemplo& loja, TDateTime hoje, TAvisos& avisos) {
    double valor = 0;
    size_t pessoas = 0;
    std::string nome;
    TDateTime desde = 0;
    for (const TCli& c : loja.clientes) {
        bool deve = false;
        for (const TLojaExemplo::TDividaExemplo& d : loja.Caderneta(c.id)) {
            if (d.Saldo() < 0.005 || SoData(d.venda->quando) >= hoje - kDiasFiadoAntigo) continue;
            valor += d.Saldo();
            if (!deve || d.venda->quando < desde) desde = d.venda->quando;
            deve = true;
        }
        if (!deve) continue;
        ++pessoas;
        nome = c.nome;
    }
    if (pessoas == 0) return;
    const std::string detalhe =
        pessoas == 1 ? nome + " tem compra em aberto desde " + FormatarDataHora(desde, "dd/mm")
                     : std::to_string(pessoas) + " clientes têm compras em aberto há mais de " +
                           std::to_string(kDiasFiadoAntigo) + " dias";
    avisos.push_back({"fiado", "Fiado há mais de 30 dias", detalhe, FormatarReais(valor), "laranja",
                      "Ver caderneta", "caderneta", static_cast<int64_t>(pessoas)});
}

void Contas(const TLojaExemplo& loja, TDateTime hoje, TAvisos& avisos) {
    double valor = 0;
    std::vector<std::string> nomes;
    for (const TContaExemplo& b : loja.contas) {
        if (b.paga_em != 0 || b.tipo == "receber" || SoData(b.vencimento) != hoje) continue;
        valor += b.valor;
        nomes.push_back(b.descricao);
    }
    if (nomes.empty()) return;
    avisos.push_back({"contas", "Contas vencendo hoje", Enumerar(nomes), FormatarReais(valor),
                      "vermelho", "Ver contas", "contas", static_cast<int64_t>(nomes.size())});
}

// What the suggestion lists when it opens: the products to buy for its first days.
void Acabando(TAvisos& avisos) {
    TSugestao sugestao;
    std::string erro;
    if (!CarregarSugestao(sugestao, erro)) return;
    size_t produtos = 0;
    for (const TGrupoSug& g : sugestao.Grupos)
        for (const TItemSug& i : g.Itens)
            if (CalcularQtdSugerida(i, kDiasSugestaoInicial) > 0) ++produtos;
    if (produtos == 0) return;
    const std::string dias = std::to_string(kDiasSugestaoInicial) + " dias de vendas";
    avisos.push_back({"acabando", "Acabando",
                      produtos == 1 ? "1 produto não chega a " + dias
                                    : std::to_string(produtos) + " produtos não chegam a " + dias,
                      std::to_string(produtos), "azul", "Sugestão de compra", "sugestao",
                      static_cast<int64_t>(produtos)});
}

// The notes the radar opens on: this month's, from the first day to today.
void Notas(const TLojaExemplo& loja, TDateTime hoje, TAvisos& avisos) {
    const TDataHoraCivil h = DecodificarDataHora(hoje);
    TDateTime inicio = hoje;
    CodificarData(h.Ano, h.Mes, 1, inicio);
    double valor = 0;
    size_t notas = 0;
    for (const TCompraExemplo& c : loja.compras) {
        if (c.chave.empty() || c.emitida < inicio || c.emitida >= hoje + 1) continue;
        valor += c.Total();
        ++notas;
    }
    if (notas == 0) return;
    avisos.push_back(
        {"notas", "Notas chegando",
         Contar(notas, "nota emitida", "notas emitidas") + " para o seu CNPJ neste mês",
         FormatarReais(valor), "roxo", "Ver notas", "radar", static_cast<int64_t>(notas)});
}

void Canceladas(const TLojaExemplo& loja, TDateTime hoje, TAvisos& avisos) {
    double valor = 0;
    size_t vendas = 0;
    std::set<std::string> motivos;
    for (const TVendaExemplo& v : loja.vendas) {
        if (!v.cancelada || SoData(v.cancelada_em) != hoje) continue;
        valor += v.Total();
        ++vendas;
        motivos.insert(v.motivo_cancelamento);
    }
    if (vendas == 0) return;
    const std::string detalhe =
        vendas == 1 && !motivos.begin()->empty()
            ? "1 venda: " + *motivos.begin()
            : Contar(vendas, "venda", "vendas") + " · confira quem cancelou e por quê";
    avisos.push_back({"cancelados", "Vendas canceladas hoje", detalhe, FormatarReais(valor),
                      "cinza", "Ver vendas", "vendas", static_cast<int64_t>(vendas)});
}

}  // namespace uavisos_demo

TAvisos AvisosDemo() {
    namespace d = uavisos_demo;
    TAvisos avisos;
    const TDateTime hoje = ObterHojeServidor();
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        d::Fiado(loja, hoje, avisos);
        d::Contas(loja, hoje, avisos);
    });
    // The suggestion reads the shop itself (with the shopping list's purchase in place).
    d::Acabando(avisos);
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        d::Notas(loja, hoje, avisos);
        d::Canceladas(loja, hoje, avisos);
    });
    return avisos;
}

bool AvisosDeExemplo(TAvisos& avisos) {
    if (!EmModoDemo()) return false;
    avisos = AvisosDemo();
    return true;
}

}  // namespace ov
