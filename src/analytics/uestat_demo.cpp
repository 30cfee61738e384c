// The statistics of demo mode, computed from the sample shop's sales.

#include "analytics/uestat_demo.h"

#include "core/uapi.h"
#include "core/ulojaexemplo.h"
#include "core/unumeros.h"
#include "core/utexto.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>

namespace ov {

namespace uestat_demo {

using TVendas = std::vector<const TVendaExemplo*>;

// The sales of [inicio, fim) that count: a cancelled sale sold nothing.
TVendas Validas(const TLojaExemplo& loja, TDateTime inicio, TDateTime fim) {
    // Filters what loja.VendasEntre returns for the range down to the sales that are not
    // cancelled. Cancelled items inside a kept sale are left for the callers to skip.
    TVendas lista;
    for (const TVendaExemplo* v : loja.VendasEntre(inicio, fim))
        if (!v->cancelada) lista.push_back(v);
    return lista;
}

double Soma(const TVendas& vendas) {
    double soma = 0;
    for (const TVendaExemplo* v : vendas)
        soma += v->Total();
    // Rounds once, after adding every sale's total, not sale by sale.
    return ArredondarAoCentavo(soma);
}

// The start of each period of the rankings: today, the month, the year, all the sales.
std::array<TDateTime, kPeriodosEstat> InicioPeriodos(TDateTime hoje) {
    // The month and year starts are coded from the civil date of hoje, and 0 as the start of "all"
    // takes every sale. The array order matches kChavesPeriodoEstat.
    const TDataHoraCivil h = DecodificarDataHora(hoje);
    TDateTime mes = hoje, ano = hoje;
    CodificarData(h.Ano, h.Mes, 1, mes);
    CodificarData(h.Ano, 1, 1, ano);
    return {hoje, mes, ano, 0};
}

// What one product (or one person) sold in a set of sales.
struct TSoma {
    std::string id;
    std::string nome;
    double quantidade = 0;
    double total = 0;
    // Counts item lines in PorProduto and sales in PorPessoa; for people, quantidade stays 0.
    int32_t vendas = 0;
};

// Highest total first; equal totals by name, so the order never depends on the map.
std::vector<TSoma> Ordenar(std::map<std::string, TSoma> porId) {
    std::vector<TSoma> lista;
    for (auto& [id, s] : porId) {
        // Rounding happens before sorting, so two sums that differ by less than a cent tie and
        // fall back to name order. Scaling by 1000 around Arredondar keeps three decimals in the
        // quantity.
        s.total = ArredondarAoCentavo(s.total);
        s.quantidade = Arredondar(s.quantidade * 1000) / 1000;
        lista.push_back(std::move(s));
    }
    std::sort(lista.begin(), lista.end(), [](const TSoma& a, const TSoma& b) {
        if (a.total != b.total) return a.total > b.total;
        return a.nome < b.nome;
    });
    return lista;
}

// The items sold, per product; only the products passing filtro (all when empty).
std::vector<TSoma> PorProduto(const TVendas& vendas,
                              const std::function<bool(const TVendaExemplo&)>& filtro = {}) {
    std::map<std::string, TSoma> porId;
    for (const TVendaExemplo* v : vendas) {
        if (filtro && !filtro(*v)) continue;
        for (const TItemExemplo& i : v->itens) {
            if (i.cancelado) continue;
            // One entry per product id. The name comes from the last item read, and vendas grows
            // by one per item line, not per sale.
            TSoma& s = porId[i.produto_id];
            s.id = i.produto_id;
            s.nome = i.nome;
            s.quantidade += i.quantidade;
            s.total += i.Total();
            s.vendas += 1;
        }
    }
    return Ordenar(std::move(porId));
}

// The sales per buyer (customers only: a staff wallet is no customer) or per seller.
std::vector<TSoma> PorPessoa(const TLojaExemplo& loja, const TVendas& vendas, bool vendedor) {
    std::map<std::string, TSoma> porId;
    for (const TVendaExemplo* v : vendas) {
        const std::string& id = vendedor ? v->vendedor_id : v->cliente_id;
        // A sale without a person is skipped. A buyer must also be known to loja.Cliente, while a
        // seller id is taken as it is.
        if (id.empty() || (!vendedor && !loja.Cliente(id))) continue;
        TSoma& s = porId[id];
        s.id = id;
        s.nome = loja.NomePessoa(id);
        s.total += v->Total();
        s.vendas += 1;
    }
    return Ordenar(std::move(porId));
}

TLinhaQT Linha(const TSoma& s) {
    // The quantity goes out in dot form, like a server reply, for ArrumarEstatisticas to rewrite.
    return {s.id, s.nome, FormatarQuantidadeEstatisticas(s.quantidade), s.total};
}

TNomeTotal Primeiro(const std::vector<TSoma>& lista) {
    // The lists come from Ordenar, so the front has the highest total; an empty list gives tem
    // false.
    if (lista.empty()) return {};
    return {true, lista.front().nome, lista.front().total};
}

void Categorias(const TLojaExemplo& loja, const std::vector<TSoma>& produtos, TLinhasQT& categorias,
                std::vector<TLinhasQT>& porCategoria) {
    // Walks the shop's categories in their own order, taking each product of the sorted list whose
    // catalogue entry names that category. Products unknown to the catalogue fall into no
    // category.
    for (const TCat& c : loja.categorias) {
        TLinhasQT daCategoria;
        double quantidade = 0, total = 0;
        for (const TSoma& s : produtos) {
            const TProd* p = loja.Produto(s.id);
            if (!p || p->categoria_id != c.id) continue;
            quantidade += s.quantidade;
            total += s.total;
            daCategoria.push_back(Linha(s));
        }
        // A category that sold nothing adds neither a row nor a product list, which keeps
        // categorias and porCategoria the same length.
        if (daCategoria.empty()) continue;
        // The category row sums the already rounded product figures and rounds again. Its quantity
        // text uses the same dot form as the product rows.
        categorias.push_back({c.id, c.nome,
                              FormatarQuantidadeEstatisticas(Arredondar(quantidade * 1000) / 1000),
                              ArredondarAoCentavo(total)});
        porCategoria.push_back(std::move(daCategoria));
    }
}

TLucroPer Lucro(const TLojaExemplo& loja, const std::vector<TSoma>& produtos) {
    TLucroPer p;
    for (const TSoma& s : produtos) {
        const TProd* prod = loja.Produto(s.id);
        TLinhaLucro l;
        l.nome = s.nome;
        l.quantidade = FormatarQuantidadeEstatisticas(s.quantidade);
        l.receita = s.total;
        l.temCusto = prod && prod->tem_custo;
        // Cost is quantity times unit cost: 2 units sold for 50 at a unit cost of 12.5 give custo
        // 25 and lucro 25. Without a cost, both stay 0 and the line counts toward itensSemCusto.
        l.custo = l.temCusto ? ArredondarAoCentavo(s.quantidade * prod->custo) : 0;
        l.lucro = l.temCusto ? ArredondarAoCentavo(l.receita - l.custo) : 0;
        p.receita += l.receita;
        p.custoTotal += l.custo;
        p.lucro += l.lucro;
        if (!l.temCusto) p.itensSemCusto += 1;
        p.produtos.push_back(std::move(l));
    }
    p.receita = ArredondarAoCentavo(p.receita);
    p.custoTotal = ArredondarAoCentavo(p.custoTotal);
    p.lucro = ArredondarAoCentavo(p.lucro);
    // Only a count of exactly one takes the singular text; zero and every other count use the
    // plural.
    p.itensSemCustoTxt = p.itensSemCusto == 1 ? "1 produto sem custo cadastrado"
                                              : FormatarQuantidadeEstatisticas(p.itensSemCusto) +
                                                    " produtos sem custo cadastrado";
    return p;
}

TLinhasCom Comissoes(const TLojaExemplo& loja, const TVendas& vendas) {
    TLinhasCom linhas;
    for (const TSoma& s : PorPessoa(loja, vendas, true)) {
        const TEquipeExemplo* m = loja.Membro(s.id);
        // A seller who is not a team member gets 0%. A total of 200 at 5% gives comissao 10, and
        // the percentage text is written with a decimal comma.
        const double pct = m ? m->comissao_pct : 0;
        TLinhaCom l;
        l.nome = s.nome;
        l.comissaoPct = FormatarNumero(pct, "0.#", FormatoVirgula) + "%";
        l.pedidos = std::to_string(s.vendas);
        l.total = s.total;
        l.comissao = ArredondarAoCentavo(s.total * pct / 100);
        linhas.push_back(std::move(l));
    }
    return linhas;
}

// "yyyy-mm-dd" or "yyyy-mm" (day 1) as a date; false for anything else.
bool LerDia(const std::string& texto, TDateTime& dia) {
    int ano = 0, mes = 0, d = 1;
    // sscanf stops at the first mismatch, so a year-month text reads two fields and takes day 1.
    // Fewer than two fields fail, and trailing characters are not checked. CodificarData decides
    // whether the numbers make a real date.
    const int lidos = std::sscanf(texto.c_str(), "%4d-%2d-%2d", &ano, &mes, &d);
    if (lidos < 2) return false;
    return CodificarData(ano, mes, lidos == 3 ? d : 1, dia);
}

// The payment forms in the order the month's table lists them.
constexpr std::array<const char*, 5> kFormas = {"Dinheiro", "Pix", "Cartão de débito",
                                                "Cartão de crédito", "Caderneta"};

}  // namespace uestat_demo

void PreencherEstatisticasDemo(TEstat& e) {
    namespace d = uestat_demo;
    // Clears e itself instead of relying on the caller, since the fields below are appended to.
    e = TEstat{};
    const TDateTime hoje = ObterHojeServidor();
    // Ranges are half-open, so fim, one day after hoje, makes every range include today's sales.
    const TDateTime fim = hoje + 1;
    const auto inicios = d::InicioPeriodos(hoje);
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        const d::TVendas doDia = d::Validas(loja, hoje, fim);
        const d::TVendas doMes = d::Validas(loja, inicios[1], fim);
        const d::TVendas doAno = d::Validas(loja, inicios[2], fim);
        const d::TVendas todas = d::Validas(loja, 0, fim);
        e.totalHoje = d::Soma(doDia);
        e.pedidosHoje = static_cast<int32_t>(doDia.size());
        e.totalMes = d::Soma(doMes);
        e.pedidosMes = static_cast<int32_t>(doMes.size());
        // A month without sales gives a ticket of 0 instead of a division by zero.
        e.ticketMedioMes = e.pedidosMes > 0 ? e.totalMes / e.pedidosMes : 0;
        e.pedidosTotal = static_cast<int32_t>(todas.size());

        // The online catalogue's orders; the shop has none waiting to be accepted.
        auto doCatalogo = [](const d::TVendas& vendas) {
            d::TVendas lista;
            for (const TVendaExemplo* v : vendas)
                if (v->origem == "catalogo") lista.push_back(v);
            return lista;
        };
        const d::TVendas catalogoMes = doCatalogo(doMes);
        const d::TVendas catalogoGeral = doCatalogo(todas);
        e.mesQtd = static_cast<int32_t>(catalogoMes.size());
        e.mesTotal = d::Soma(catalogoMes);
        e.geralQtd = static_cast<int32_t>(catalogoGeral.size());
        e.geralTotal = d::Soma(catalogoGeral);
        // Cancelled catalogue orders are counted over every sale the shop has, with no date limit,
        // unlike the month and overall figures above.
        for (const TVendaExemplo& v : loja.vendas)
            if (v.cancelada && v.origem == "catalogo") e.cancelados += 1;

        constexpr std::array<const char*, 7> kDias = {"Seg", "Ter", "Qua", "Qui",
                                                      "Sex", "Sáb", "Dom"};
        // Runs from six days ago to today, so the bars read oldest first and only the last has
        // isToday set. A dayOfWeek of 1 picks the name at index 0.
        for (int i = 6; i >= 0; --i) {
            const TDateTime dia = hoje - i;
            const int semana = ParaQDate(dia).dayOfWeek();  // 1 Monday .. 7 Sunday
            e.dias7.push_back({kDias[static_cast<size_t>(semana - 1)],
                               d::Soma(d::Validas(loja, dia, dia + 1)), i == 0});
        }
        constexpr std::array<const char*, 12> kMeses = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                                        "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
        const TDataHoraCivil h = DecodificarDataHora(hoje);
        for (int i = 5; i >= 0; --i) {
            // Steps back across the year boundary: at month 3, i = 5 gives month -2, which becomes
            // month 10 of the previous year.
            int ano = h.Ano, mes = h.Mes - i;
            if (mes < 1) {
                mes += 12;
                --ano;
            }
            TDateTime de = 0, ate = 0;
            CodificarData(ano, mes, 1, de);
            ate = de + DiasNoMes(ano, mes);
            e.meses6.push_back({kMeses[static_cast<size_t>(mes - 1)],
                                d::Soma(d::Validas(loja, de, std::min(ate, fim))), i == 0});
        }

        const std::vector<d::TSoma> clientesMes = d::PorPessoa(loja, doMes, false);
        e.clienteDoMes = d::Primeiro(clientesMes);
        e.clienteDoAno = d::Primeiro(d::PorPessoa(loja, doAno, false));
        // The table of the best customers counts everything they ever bought ("Total gasto
        // (geral)"), not the month the cards above speak of.
        const std::vector<d::TSoma> clientesGeral = d::PorPessoa(loja, todas, false);
        // At most five customers are listed. The quantity text holds their number of sales, the
        // member a live reply reads as "pedidos".
        for (size_t i = 0; i < clientesGeral.size() && i < 5; ++i) {
            const d::TSoma& s = clientesGeral[i];
            e.topClientes.push_back({s.id, s.nome, std::to_string(s.vendas), s.total});
        }
        // The best payer: of the customers who buy on the credit book, the one with the most
        // of their limit still free.
        for (const TCli& c : loja.clientes) {
            // Inactive customers and those without a credit limit are left out. The first eligible
            // customer is taken, and a later one replaces it only with strictly more free limit,
            // so ties keep the earlier one. A limit of 500 with a saldo of 120 leaves 380.
            if (!c.ativo || c.limite_credito <= 0) continue;
            const double livre = ArredondarAoCentavo(c.limite_credito - loja.SaldoCaderneta(c.id));
            if (!e.melhorPagador.tem || livre > e.melhorPagador.total)
                e.melhorPagador = {true, c.nome, livre};
        }
        e.vendedorDoMes = d::Primeiro(d::PorPessoa(loja, doMes, true));
        e.vendedorDoAno = d::Primeiro(d::PorPessoa(loja, doAno, true));
        e.melhorVendedorGeral = d::Primeiro(d::PorPessoa(loja, todas, true));

        const std::array<const d::TVendas*, kPeriodosEstat> periodos = {&doDia, &doMes, &doAno,
                                                                        &todas};
        for (int p = 0; p < kPeriodosEstat; ++p) {
            const std::vector<d::TSoma> produtos = d::PorProduto(*periodos[p]);
            // maisVendidos keeps the ten highest totals, while categories and profit use every
            // product of the period.
            for (size_t i = 0; i < produtos.size() && i < 10; ++i)
                e.maisVendidos[p].push_back(d::Linha(produtos[i]));
            d::Categorias(loja, produtos, e.categorias[p], e.produtosCategoria[p]);
            e.lucro[p] = d::Lucro(loja, produtos);
        }

        // Every product ever sold, and who sold how much of it.
        for (const d::TSoma& s : d::PorProduto(todas)) {
            e.produtos.push_back(d::Linha(s));
            TVendProd v;
            v.produto = s.id;
            // Scans every sale again for each product. An empty vendedor_id forms its own group
            // here, unlike in PorPessoa, which skips it.
            std::map<std::string, d::TSoma> porVendedor;
            for (const TVendaExemplo* venda : todas)
                for (const TItemExemplo& i : venda->itens) {
                    if (i.cancelado || i.produto_id != s.id) continue;
                    d::TSoma& x = porVendedor[venda->vendedor_id];
                    x.id = venda->vendedor_id;
                    x.nome = loja.NomePessoa(venda->vendedor_id);
                    x.quantidade += i.quantidade;
                    x.total += i.Total();
                }
            for (const d::TSoma& x : d::Ordenar(std::move(porVendedor)))
                v.linhas.push_back(d::Linha(x));
            e.vendedoresPorProduto.push_back(std::move(v));
        }

        // The commission periods are day, month and all, in the order of kChavesPeriodoComissao.
        const std::array<const d::TVendas*, kPeriodosComissao> comissao = {&doDia, &doMes, &todas};
        for (int p = 0; p < kPeriodosComissao; ++p)
            e.comissoes[p] = d::Comissoes(loja, *comissao[p]);
    });
}

TMovDia MovimentoDiaDemo(const std::string& dia) {
    TMovDia m;
    // A day that LerDia rejects gives no rows, yet entradaLigada is still true.
    m.entradaLigada = true;
    TDateTime inicio = 0;
    if (!uestat_demo::LerDia(dia, inicio)) return m;
    const TDateTime fim = inicio + 1;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        struct TMov {
            double entrou = 0, saiu = 0, depois = 0;  // depois: the net change after the day
        };
        std::map<std::string, TMov> porProduto;
        // Only events from the day's start on matter. Those inside the day fill entrou and saiu;
        // those after it build depois, the change needed to step back from the current stock.
        for (const TVendaExemplo& v : loja.vendas) {
            if (v.cancelada || v.quando < inicio) continue;
            for (const TItemExemplo& i : v.itens) {
                if (i.cancelado) continue;
                TMov& x = porProduto[i.produto_id];
                if (v.quando < fim)
                    x.saiu += i.quantidade;
                else
                    x.depois -= i.quantidade;
            }
        }
        for (const TCompraExemplo& c : loja.compras) {
            // A purchase with entrada 0 is skipped, like one entered before the day.
            if (c.entrada == 0 || c.entrada < inicio) continue;
            for (const TItemCompraExemplo& i : c.itens) {
                TMov& x = porProduto[i.produto_id];
                if (c.entrada < fim)
                    x.entrou += i.Unidades();
                else
                    x.depois += i.Unidades();
            }
        }
        for (const TMovEstoqueExemplo& e : loja.movimentos_estoque) {
            if (e.quando < inicio) continue;
            TMov& x = porProduto[e.produto_id];
            // After the day, a movement adds its signed quantity to depois. Inside the day, a
            // positive quantity is an entry and a negative one adds its magnitude to saiu.
            if (e.quando >= fim)
                x.depois += e.quantidade;
            else if (e.quantidade > 0)
                x.entrou += e.quantidade;
            else
                x.saiu -= e.quantidade;
        }
        for (const TProd& p : loja.produtos) {
            auto achou = porProduto.find(p.id);
            if (achou == porProduto.end()) continue;
            const TMov& x = achou->second;
            // A product that only moved after the day is not listed, and ids missing from
            // loja.produtos are never shown.
            if (x.entrou == 0 && x.saiu == 0) continue;
            TMovLinha l;
            l.nome = p.nome;
            l.entrou = Arredondar(x.entrou * 1000) / 1000;
            l.saiu = Arredondar(x.saiu * 1000) / 1000;
            // Today's stock is the catalogue's; a past day's is it less what changed since.
            l.estoque = Arredondar((p.estoque - x.depois) * 1000) / 1000;
            m.linhas.push_back(std::move(l));
        }
    });
    // Most sold first; the name key gives ties a fixed order.
    std::stable_sort(m.linhas.begin(), m.linhas.end(), [](const TMovLinha& a, const TMovLinha& b) {
        if (a.saiu != b.saiu) return a.saiu > b.saiu;
        return a.nome < b.nome;
    });
    return m;
}

TFormasMes FormasMesDemo(const std::string& mes) {
    namespace d = uestat_demo;
    TFormasMes f;
    TDateTime inicio = 0;
    if (!d::LerDia(mes, inicio)) return f;
    const TDataHoraCivil c = DecodificarDataHora(inicio);
    // Only the days up to today: the month's days still to come sold nothing yet.
    const TDateTime fim = std::min(inicio + DiasNoMes(c.Ano, c.Mes), ObterHojeServidor() + 1);
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        const d::TVendas vendas = d::Validas(loja, inicio, fim);
        std::array<TFormaLin, d::kFormas.size()> formas;
        std::map<int, std::array<double, d::kFormas.size()>> porDia;
        for (const TVendaExemplo* v : vendas) {
            // Days are counted from the month's start, and the map keeps them ascending. A day
            // without sales gets no row.
            const int dia = static_cast<int>(SoData(v->quando) - inicio);
            auto& valores = porDia[dia];
            for (size_t j = 0; j < d::kFormas.size(); ++j) {
                // A sale split across forms adds to each form it used, so one sale can raise the
                // qtd of two forms.
                const double parte = v->PagoCom(d::kFormas[j]);
                if (parte <= 0) continue;
                formas[j].qtd += 1;
                formas[j].total += parte;
                valores[j] += parte;
            }
        }
        // The forms the month used; each day lists its value of each of them.
        std::vector<size_t> usadas;
        // Unused forms are dropped, and usadas fixes the column order of every day's valores.
        for (size_t j = 0; j < d::kFormas.size(); ++j) {
            if (formas[j].qtd == 0) continue;
            usadas.push_back(j);
            formas[j].forma = d::kFormas[j];
        }
        for (const auto& [dia, valores] : porDia) {
            TFormaDia linha;
            linha.dia = FormatarDataHora(inicio + dia, "yyyy-mm-dd");
            for (size_t j : usadas) {
                linha.valores.push_back(ArredondarAoCentavo(valores[j]));
            }
            f.dias.push_back(std::move(linha));
        }
        // A form's total is the sum of its days, the month's the sum of its forms.
        for (size_t k = 0; k < usadas.size(); ++k) {
            // The form total is rebuilt from the rounded day values, so each column adds up to
            // what the table shows. k indexes valores because valores follows usadas.
            TFormaLin l = formas[usadas[k]];
            l.total = 0;
            for (const TFormaDia& linha : f.dias)
                l.total += linha.valores[k];
            l.total = ArredondarAoCentavo(l.total);
            f.total += l.total;
            f.formas.push_back(std::move(l));
        }
        f.total = ArredondarAoCentavo(f.total);
    });
    return f;
}

}  // namespace ov
