/*
 * Turns the replies of the statistics action into the TEstat, TMovDia and TFormasMes records. Each
 * Carregar function first resets its output and its error text. It then either fills the record
 * from the demo fixtures, or sends one JSON body with an "acao" member through
 * ChamarAcaoEstatisticas and copies the reply's members with the Ler... readers. The dashboard
 * goes through LerPainelEstatisticas and then ArrumarEstatisticas, and the demo path runs that
 * same tidying step, so callers get one shape either way. From reading through sorting,
 * produtosCategoria must stay parallel to categorias.
 */
#include "analytics/uestat.h"

#include "analytics/ucontagemjson.h"
#include "analytics/uestat_demo.h"
#include "core/uacaosite.h"
#include "core/uapi.h"
#include "core/unumeros.h"

#include <algorithm>

namespace ov {

namespace uestat {

// Every request of this file passes this path, this timeout in milliseconds and this offline
// message unchanged to ChamarAcaoSite.
const std::string kCaminho = "/api/pdv/estatisticas";
constexpr int kTempoMs = 60000;
const std::string kSemInternet = "Sem internet. As estatísticas só funcionam com internet.";

// Builds one profit row per list element, in list order. The quantity stays the text the reply
// sent, so ArrumarEstatisticas can later switch its decimal mark; the money figures are read as
// numbers.
std::vector<TLinhaLucro> LerLinhasLucro(const TListaElementosJson& lista) {
    std::vector<TLinhaLucro> linhas;
    linhas.reserve(lista.size());
    for (TElementoJson e : lista) {
        TLinhaLucro l;
        l.nome = LerTextoJson(e, "nome");
        l.quantidade = LerTextoJson(e, "quantidade");
        l.receita = LerNumeroJson(e, "receita");
        l.custo = LerNumeroJson(e, "custo");
        l.lucro = LerNumeroJson(e, "lucro");
        l.temCusto = LerLogicoJson(e, "temCusto", false);
        linhas.push_back(std::move(l));
    }
    return linhas;
}

// The product rows come from the period's "produtos" list, read through the out-parameter form of
// LerListaJson and then LerLinhasLucro.
TLucroPer LerLucroPeriodo(const TElementoJson& objeto) {
    TLucroPer p;
    p.receita = LerNumeroJson(objeto, "receita");
    p.custoTotal = LerNumeroJson(objeto, "custoTotal");
    p.lucro = LerNumeroJson(objeto, "lucro");
    p.itensSemCusto = LerNumeroJson(objeto, "itensSemCusto");
    p.itensSemCustoTxt = LerTextoJson(objeto, "itensSemCustoTxt");
    TListaElementosJson lista;
    LerListaJson(objeto, "produtos", lista);
    p.produtos = LerLinhasLucro(lista);
    return p;
}

// Same pattern as LerLinhasLucro, for the commissions table: the percentage and the order count
// are kept as the texts sent, and only total and comissao are numbers.
TLinhasCom LerLinhasComissao(const TListaElementosJson& lista) {
    TLinhasCom linhas;
    linhas.reserve(lista.size());
    for (TElementoJson e : lista) {
        TLinhaCom l;
        l.nome = LerTextoJson(e, "nome");
        l.comissaoPct = LerTextoJson(e, "comissaoPct");
        l.pedidos = LerTextoJson(e, "pedidos");
        l.total = LerNumeroJson(e, "total");
        l.comissao = LerNumeroJson(e, "comissao");
        linhas.push_back(std::move(l));
    }
    return linhas;
}

}  // namespace uestat

// vendedoresPorProduto is filled by push_back, so it relies on e starting cleared, as
// CarregarEstatisticas ensures. The other fields are assigned outright, and produtosCategoria is
// cleared below.
void LerPainelEstatisticas(const TElementoJson& painel, TEstat& e) {
    using namespace uestat;
    const TElementoJson cartoes = LerObjetoJson(painel, "cartoes");
    e.totalHoje = LerNumeroJson(cartoes, "totalHoje");
    e.pedidosHoje = LerContagemJson(cartoes, "pedidosHoje");
    e.totalMes = LerNumeroJson(cartoes, "totalMes");
    e.pedidosMes = LerContagemJson(cartoes, "pedidosMes");
    e.ticketMedioMes = LerNumeroJson(cartoes, "ticketMedioMes");
    e.pedidosTotal = LerContagemJson(cartoes, "pedidosTotal");

    const TElementoJson catalogo = LerObjetoJson(painel, "catalogo");
    e.pendentes = LerContagemJson(catalogo, "pendentes");
    e.mesQtd = LerContagemJson(catalogo, "mesQtd");
    e.mesTotal = LerNumeroJson(catalogo, "mesTotal");
    e.geralQtd = LerContagemJson(catalogo, "geralQtd");
    e.geralTotal = LerNumeroJson(catalogo, "geralTotal");
    e.cancelados = LerContagemJson(catalogo, "cancelados");

    e.dias7 = LerBarrasEst(LerListaJson(painel, "dias7"));
    e.meses6 = LerBarrasEst(LerListaJson(painel, "meses6"));
    e.clienteDoMes = LerNomeTotal(LerObjetoJson(painel, "clienteDoMes"));
    e.clienteDoAno = LerNomeTotal(LerObjetoJson(painel, "clienteDoAno"));
    e.melhorPagador = LerNomeTotal(LerObjetoJson(painel, "melhorPagador"), "disponivel");
    e.topClientes = LerLinhasQT(LerListaJson(painel, "topClientes"), "pedidos");
    e.vendedorDoMes = LerNomeTotal(LerObjetoJson(painel, "vendedorDoMes"));
    e.vendedorDoAno = LerNomeTotal(LerObjetoJson(painel, "vendedorDoAno"));
    e.melhorVendedorGeral = LerNomeTotal(LerObjetoJson(painel, "melhorVendedorGeral"));

    const TElementoJson maisVendidos = LerObjetoJson(painel, "maisVendidos");
    const TElementoJson categorias = LerObjetoJson(painel, "categorias");
    const TElementoJson lucro = LerObjetoJson(painel, "lucro");
    // Index p walks kChavesPeriodoEstat, so p 1 reads the "month" member of maisVendidos,
    // categorias and lucro alike, and the arrays of e stay aligned by period.
    for (int p = 0; p < kPeriodosEstat; ++p) {
        const char* chave = kChavesPeriodoEstat[p];
        e.maisVendidos[p] = LerLinhasQT(LerListaJson(maisVendidos, chave), "quantidade");
        const TListaElementosJson cats = LerListaJson(categorias, chave);
        e.categorias[p] = LerLinhasQT(cats, "quantidade");
        // One entry per category row, also for a row without "produtos".
        e.produtosCategoria[p].clear();
        // Both lists come from the same cats array, so produtosCategoria[p] ends with exactly
        // categorias[p].size() entries. ArrumarEstatisticas relies on that when it reorders them
        // together.
        e.produtosCategoria[p].reserve(e.categorias[p].size());
        for (TElementoJson linha : cats)
            e.produtosCategoria[p].push_back(
                LerLinhasQT(LerListaJson(linha, "produtos"), "quantidade"));
        TElementoJson periodo;
        // e.lucro[p] is replaced only when LerObjetoJson reports the period found; otherwise it
        // keeps its cleared value.
        if (LerObjetoJson(lucro, chave, periodo)) e.lucro[p] = LerLucroPeriodo(periodo);
    }

    e.produtos = LerLinhasQT(LerListaJson(painel, "produtos"), "x");

    simdjson::dom::object porProduto;
    // Each member maps a product id to an array of seller rows. Members whose value is not an
    // array are skipped, and the rest keep the object's member order.
    if (LerObjetoJson(painel, "vendedoresPorProduto").get(porProduto) == simdjson::SUCCESS) {
        for (auto membro : porProduto) {
            TListaElementosJson linhas;
            if (membro.value.get(linhas) != simdjson::SUCCESS) continue;
            TVendProd v;
            v.produto = std::string(membro.key);
            v.linhas = LerLinhasQT(linhas, "quantidade");
            e.vendedoresPorProduto.push_back(std::move(v));
        }
    }

    const TElementoJson comissoes = LerObjetoJson(painel, "comissoes");
    // Commissions use their own three period keys, so e.comissoes has no year entry.
    for (int p = 0; p < kPeriodosComissao; ++p)
        e.comissoes[p] = LerLinhasComissao(LerListaJson(comissoes, kChavesPeriodoComissao[p]));
}

// Only the body differs between the three requests of this file.
bool ChamarAcaoEstatisticas(const std::string& corpo, TDocumentoJson& resposta, std::string& erro) {
    return ChamarAcaoSite("POST", uestat::kCaminho, corpo, uestat::kTempoMs, uestat::kSemInternet,
                          resposta, erro);
}

bool CarregarEstatisticas(TEstat& e, std::string& erro) {
    // Resetting first means that a failed request leaves an empty dashboard, and that a success
    // leaves erro empty.
    e = TEstat{};
    erro.clear();
    if (EmModoDemo()) {
        PreencherEstatisticasDemo(e);
        // Demo data is tidied by the same step as a live reply. The demo writes quantities with a
        // dot and lists categories in the shop's order, and ArrumarEstatisticas changes both.
        ArrumarEstatisticas(e);
        return true;
    }
    TDocumentoJson resposta;
    if (!ChamarAcaoEstatisticas(TObjetoJson().Texto("acao", "carregar").Json(), resposta, erro))
        return false;
    TElementoJson painel;
    // A reply that passes the envelope check but lacks a "painel" object gets its own message
    // rather than an empty dashboard.
    if (!LerObjetoJson(resposta.Raiz(), "painel", painel)) {
        erro = "Resposta inesperada do servidor.";
        return false;
    }
    LerPainelEstatisticas(painel, e);
    ArrumarEstatisticas(e);
    return true;
}

// Unlike the dashboard, the movement does not pass through ArrumarEstatisticas: its quantities are
// numbers, not texts.
bool CarregarMovimentoDia(const std::string& dia, TMovDia& m, std::string& erro) {
    m = TMovDia{};
    erro.clear();
    if (EmModoDemo()) {
        m = MovimentoDiaDemo(dia);
        return true;
    }
    TDocumentoJson resposta;
    if (!ChamarAcaoEstatisticas(TObjetoJson().Texto("acao", "movimento").Texto("dia", dia).Json(),
                                resposta, erro))
        return false;
    const TElementoJson raiz = resposta.Raiz();
    // Read with true as its fallback, the same value the demo always sets.
    m.entradaLigada = LerLogicoJson(raiz, "entradaLigada", true);
    const TListaElementosJson linhas = LerListaJson(raiz, "linhas");
    m.linhas.reserve(linhas.size());
    for (TElementoJson e : linhas) {
        TMovLinha l;
        l.nome = LerTextoJson(e, "nome");
        l.entrou = LerNumeroJson(e, "entrou");
        l.saiu = LerNumeroJson(e, "saiu");
        l.estoque = LerNumeroJson(e, "estoque");
        m.linhas.push_back(std::move(l));
    }
    return true;
}

bool CarregarFormasMes(const std::string& mes, TFormasMes& f, std::string& erro) {
    f = TFormasMes{};
    erro.clear();
    if (EmModoDemo()) {
        f = FormasMesDemo(mes);
        return true;
    }
    TDocumentoJson resposta;
    if (!ChamarAcaoEstatisticas(TObjetoJson().Texto("acao", "formas").Texto("mes", mes).Json(),
                                resposta, erro))
        return false;
    const TElementoJson raiz = resposta.Raiz();
    f.total = LerNumeroJson(raiz, "total");
    for (TElementoJson e : LerListaJson(raiz, "formas")) {
        TFormaLin l;
        l.forma = LerTextoJson(e, "forma");
        l.qtd = LerContagemJson(e, "qtd");
        l.total = LerNumeroJson(e, "total");
        f.formas.push_back(std::move(l));
    }
    // The forms are read first because each day's valores follows the order of f.formas. Under
    // forms "Dinheiro" then "Pix", a day whose valores holds only "Pix": 12 becomes [0, 12].
    for (TElementoJson e : LerListaJson(raiz, "dias")) {
        TFormaDia d;
        d.dia = LerTextoJson(e, "dia");
        // One value per form, by the form's name; a missing name (or no "valores" object)
        // counts 0.
        const TElementoJson valores = LerObjetoJson(e, "valores");
        d.valores.reserve(f.formas.size());
        for (const TFormaLin& forma : f.formas)
            d.valores.push_back(LerNumeroJson(valores, forma.forma));
        f.dias.push_back(std::move(d));
    }
    return true;
}

// Any value that is not an object gives tem false. The page can then tell an absent highlight from
// one with an empty name or a zero total.
TNomeTotal LerNomeTotal(const TElementoJson& objeto, std::string_view membroTotal) {
    TNomeTotal n;
    if (!objeto.is_object()) return n;
    n.tem = true;
    n.nome = LerTextoJson(objeto, "nome");
    n.total = LerNumeroJson(objeto, membroTotal);
    return n;
}

TBarrasEst LerBarrasEst(const TListaElementosJson& lista) {
    TBarrasEst barras;
    barras.reserve(lista.size());
    for (TElementoJson e : lista) {
        TBarraEst b;
        b.label = LerTextoJson(e, "label");
        b.total = LerNumeroJson(e, "total");
        b.isToday = LerLogicoJson(e, "isToday", false);
        barras.push_back(std::move(b));
    }
    return barras;
}

// Shared by every ranking list. The caller names the quantity member, and the id prefers
// produtoId, falling back to id when that text is empty, so product rows and person rows fill the
// same field.
TLinhasQT LerLinhasQT(const TListaElementosJson& lista, std::string_view membroQtd) {
    TLinhasQT linhas;
    linhas.reserve(lista.size());
    for (TElementoJson e : lista) {
        TLinhaQT l;
        l.id = LerTextoJson(e, "produtoId");
        if (l.id.empty()) l.id = LerTextoJson(e, "id");
        l.nome = LerTextoJson(e, "nome");
        l.qtd = LerTextoJson(e, membroQtd);
        l.total = LerNumeroJson(e, "total");
        linhas.push_back(std::move(l));
    }
    return linhas;
}

// Used by the demo to write quantities in the dot form that QuantidadeComVirgula then parses.
std::string FormatarQuantidadeEstatisticas(double valor) {
    return FormatarNumero(valor, "0.###", FormatoPonto);
}

std::string QuantidadeComVirgula(const std::string& texto) {
    double valor = 0;
    // A text that does not parse as a dot-decimal number is returned unchanged, so quantities that
    // are not numbers pass through.
    if (!LerNumeroTexto(texto, FormatoPonto, valor)) return texto;
    return FormatarNumero(valor, "#,##0.###", FormatoVirgula);
}

// Only maisVendidos, categorias, the categories' product lists and the profit rows get a decimal
// comma. topClientes, produtos and vendedoresPorProduto keep their texts as read.
void ArrumarEstatisticas(TEstat& e) {
    auto virgulas = [](TLinhasQT& linhas) {
        for (TLinhaQT& l : linhas)
            l.qtd = QuantidadeComVirgula(l.qtd);
    };
    for (int p = 0; p < kPeriodosEstat; ++p) {
        virgulas(e.maisVendidos[p]);
        // The category that sells most first, each with its own products.
        TLinhasQT& cats = e.categorias[p];
        std::vector<TLinhasQT>& produtos = e.produtosCategoria[p];
        // Matching the sizes before the sort keeps every produtos[i] below valid for each
        // category. Extra product lists are dropped, and missing ones become empty.
        produtos.resize(cats.size());
        std::vector<size_t> ordem(cats.size());
        for (size_t i = 0; i < ordem.size(); ++i)
            ordem[i] = i;
        // Sorts indices rather than rows, so both parallel arrays follow one permutation.
        // stable_sort keeps equal totals in their read order: totals 5, 9, 5 give ordem 1, 0, 2.
        std::stable_sort(ordem.begin(), ordem.end(),
                         [&](size_t a, size_t b) { return cats[a].total > cats[b].total; });
        TLinhasQT catsOrdenadas;
        std::vector<TLinhasQT> produtosOrdenados;
        for (size_t i : ordem) {
            catsOrdenadas.push_back(std::move(cats[i]));
            produtosOrdenados.push_back(std::move(produtos[i]));
        }
        cats = std::move(catsOrdenadas);
        produtos = std::move(produtosOrdenados);
        virgulas(cats);
        for (TLinhasQT& lista : produtos)
            virgulas(lista);
        // Profit rows keep the order they were read in; only their quantity text changes.
        for (TLinhaLucro& l : e.lucro[p].produtos)
            l.quantidade = QuantidadeComVirgula(l.quantidade);
    }
}

}  // namespace ov
