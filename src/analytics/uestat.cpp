#include "analytics/uestat.h"

#include "analytics/ucontagemjson.h"
#include "analytics/uestat_demo.h"
#include "core/uacaosite.h"
#include "core/uapi.h"
#include "core/unumeros.h"

namespace ov {

namespace uestat {

const std::string kCaminho = "/api/pdv/estatisticas";
constexpr int kTempoMs = 60000;
const std::string kSemInternet = "Sem internet. As estatísticas só funcionam com internet.";

std::vector<TLinhaLucro> LerLinhasLucro(const TListaElementosJson& lista) {
    std::vector<TLinhaLucro> linhas;
    linhas.reserve(lista.size());
    for (TElementoJson e : lista) {
        TLinhaLucro l;
        l.nome = LerTextoJsonEstatisticas(e, "nome");
        l.quantidade = LerTextoJsonEstatisticas(e, "quantidade");
        l.receita = LerNumeroJsonEstatisticas(e, "receita");
        l.custo = LerNumeroJsonEstatisticas(e, "custo");
        l.lucro = LerNumeroJsonEstatisticas(e, "lucro");
        l.temCusto = LerLogicoJson(e, "temCusto", false);
        linhas.push_back(std::move(l));
    }
    return linhas;
}

TLucroPer LerLucroPeriodo(const TElementoJson& objeto) {
    TLucroPer p;
    p.receita = LerNumeroJsonEstatisticas(objeto, "receita");
    p.custoTotal = LerNumeroJsonEstatisticas(objeto, "custoTotal");
    p.lucro = LerNumeroJsonEstatisticas(objeto, "lucro");
    p.itensSemCusto = LerNumeroJsonEstatisticas(objeto, "itensSemCusto");
    p.itensSemCustoTxt = LerTextoJsonEstatisticas(objeto, "itensSemCustoTxt");
    TListaElementosJson lista;
    LerListaJsonEstatisticas(objeto, "produtos", lista);
    p.produtos = LerLinhasLucro(lista);
    return p;
}

TLinhasCom LerLinhasComissao(const TListaElementosJson& lista) {
    TLinhasCom linhas;
    linhas.reserve(lista.size());
    for (TElementoJson e : lista) {
        TLinhaCom l;
        l.nome = LerTextoJsonEstatisticas(e, "nome");
        l.comissaoPct = LerTextoJsonEstatisticas(e, "comissaoPct");
        l.pedidos = LerTextoJsonEstatisticas(e, "pedidos");
        l.total = LerNumeroJsonEstatisticas(e, "total");
        l.comissao = LerNumeroJsonEstatisticas(e, "comissao");
        linhas.push_back(std::move(l));
    }
    return linhas;
}

// The array that an object member names, or an empty one.
TListaElementosJson ListaDe(const TElementoJson& objeto, std::string_view nome) {
    TListaElementosJson lista;
    LerListaJsonEstatisticas(objeto, nome, lista);
    return lista;
}

TElementoJson ObjetoDe(const TElementoJson& objeto, std::string_view nome) {
    TElementoJson saida;
    LerObjetoJsonEstatisticas(objeto, nome, saida);
    return saida;
}

}  // namespace uestat

void LerPainelEstatisticas(const TElementoJson& painel, TEstat& e) {
    using namespace uestat;
    const TElementoJson cartoes = ObjetoDe(painel, "cartoes");
    e.totalHoje = LerNumeroJsonEstatisticas(cartoes, "totalHoje");
    e.pedidosHoje = LerContagemJson(cartoes, "pedidosHoje");
    e.totalMes = LerNumeroJsonEstatisticas(cartoes, "totalMes");
    e.pedidosMes = LerContagemJson(cartoes, "pedidosMes");
    e.ticketMedioMes = LerNumeroJsonEstatisticas(cartoes, "ticketMedioMes");
    e.pedidosTotal = LerContagemJson(cartoes, "pedidosTotal");

    const TElementoJson catalogo = ObjetoDe(painel, "catalogo");
    e.pendentes = LerContagemJson(catalogo, "pendentes");
    e.mesQtd = LerContagemJson(catalogo, "mesQtd");
    e.mesTotal = LerNumeroJsonEstatisticas(catalogo, "mesTotal");
    e.geralQtd = LerContagemJson(catalogo, "geralQtd");
    e.geralTotal = LerNumeroJsonEstatisticas(catalogo, "geralTotal");
    e.cancelados = LerContagemJson(catalogo, "cancelados");

    e.dias7 = LerBarrasEst(ListaDe(painel, "dias7"));
    e.meses6 = LerBarrasEst(ListaDe(painel, "meses6"));
    e.clienteDoMes = LerNomeTotal(ObjetoDe(painel, "clienteDoMes"));
    e.clienteDoAno = LerNomeTotal(ObjetoDe(painel, "clienteDoAno"));
    e.melhorPagador = LerNomeTotal(ObjetoDe(painel, "melhorPagador"), "disponivel");
    e.topClientes = LerLinhasQT(ListaDe(painel, "topClientes"), "pedidos");
    e.vendedorDoMes = LerNomeTotal(ObjetoDe(painel, "vendedorDoMes"));
    e.vendedorDoAno = LerNomeTotal(ObjetoDe(painel, "vendedorDoAno"));
    e.melhorVendedorGeral = LerNomeTotal(ObjetoDe(painel, "melhorVendedorGeral"));

    const TElementoJson maisVendidos = ObjetoDe(painel, "maisVendidos");
    const TElementoJson categorias = ObjetoDe(painel, "categorias");
    const TElementoJson lucro = ObjetoDe(painel, "lucro");
    for (int p = 0; p < kPeriodosEstat; ++p) {
        const char* chave = kChavesPeriodoEstat[p];
        e.maisVendidos[p] = LerLinhasQT(ListaDe(maisVendidos, chave), "quantidade");
        const TListaElementosJson cats = ListaDe(categorias, chave);
        e.categorias[p] = LerLinhasQT(cats, "quantidade");
        // One entry per category row, also for a row without "produtos".
        e.produtosCategoria[p].clear();
        e.produtosCategoria[p].reserve(e.categorias[p].size());
        for (TElementoJson linha : cats)
            e.produtosCategoria[p].push_back(LerLinhasQT(ListaDe(linha, "produtos"), "quantidade"));
        TElementoJson periodo;
        if (LerObjetoJsonEstatisticas(lucro, chave, periodo)) e.lucro[p] = LerLucroPeriodo(periodo);
    }

    e.produtos = LerLinhasQT(ListaDe(painel, "produtos"), "x");

    simdjson::dom::object porProduto;
    if (ObjetoDe(painel, "vendedoresPorProduto").get(porProduto) == simdjson::SUCCESS) {
        for (auto membro : porProduto) {
            TListaElementosJson linhas;
            if (membro.value.get(linhas) != simdjson::SUCCESS) continue;
            TVendProd v;
            v.produto = std::string(membro.key);
            v.linhas = LerLinhasQT(linhas, "quantidade");
            e.vendedoresPorProduto.push_back(std::move(v));
        }
    }

    const TElementoJson comissoes = ObjetoDe(painel, "comissoes");
    for (int p = 0; p < kPeriodosComissao; ++p)
        e.comissoes[p] = LerLinhasComissao(ListaDe(comissoes, kChavesPeriodoComissao[p]));
}

bool ChamarAcaoEstatisticas(const std::string& corpo, TDocumentoJson& resposta, std::string& erro) {
    return ChamarAcaoSite("POST", uestat::kCaminho, corpo, uestat::kTempoMs, uestat::kSemInternet,
                          resposta, erro);
}

bool CarregarEstatisticas(TEstat& e, std::string& erro) {
    e = TEstat{};
    erro.clear();
    if (EmModoDemo()) {
        PreencherEstatisticasDemo(e);
        return true;
    }
    TDocumentoJson resposta;
    if (!ChamarAcaoEstatisticas(TObjetoJson().Texto("acao", "carregar").Json(), resposta, erro))
        return false;
    TElementoJson painel;
    if (!LerObjetoJsonEstatisticas(resposta.Raiz(), "painel", painel)) {
        erro = "Resposta inesperada do servidor.";
        return false;
    }
    LerPainelEstatisticas(painel, e);
    return true;
}

bool CarregarMovimentoDia(const std::string& dia, TMovDia& m, std::string& erro) {
    m = TMovDia{};
    erro.clear();
    if (EmModoDemo()) {
        m = MovimentoDiaDemo();
        return true;
    }
    TDocumentoJson resposta;
    if (!ChamarAcaoEstatisticas(TObjetoJson().Texto("acao", "movimento").Texto("dia", dia).Json(),
                                resposta, erro))
        return false;
    const TElementoJson raiz = resposta.Raiz();
    m.entradaLigada = LerLogicoJson(raiz, "entradaLigada", true);
    const TListaElementosJson linhas = uestat::ListaDe(raiz, "linhas");
    m.linhas.reserve(linhas.size());
    for (TElementoJson e : linhas) {
        TMovLinha l;
        l.nome = LerTextoJsonEstatisticas(e, "nome");
        l.entrou = LerNumeroJsonEstatisticas(e, "entrou");
        l.saiu = LerNumeroJsonEstatisticas(e, "saiu");
        l.estoque = LerNumeroJsonEstatisticas(e, "estoque");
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
    f.total = LerNumeroJsonEstatisticas(raiz, "total");
    for (TElementoJson e : uestat::ListaDe(raiz, "formas")) {
        TFormaLin l;
        l.forma = LerTextoJsonEstatisticas(e, "forma");
        l.qtd = LerContagemJson(e, "qtd");
        l.total = LerNumeroJsonEstatisticas(e, "total");
        f.formas.push_back(std::move(l));
    }
    for (TElementoJson e : uestat::ListaDe(raiz, "dias")) {
        TFormaDia d;
        d.dia = LerTextoJsonEstatisticas(e, "dia");
        // One value per form, by the form's name; a missing name (or no "valores" object)
        // counts 0.
        const TElementoJson valores = uestat::ObjetoDe(e, "valores");
        d.valores.reserve(f.formas.size());
        for (const TFormaLin& forma : f.formas)
            d.valores.push_back(LerNumeroJsonEstatisticas(valores, forma.forma));
        f.dias.push_back(std::move(d));
    }
    return true;
}

double LerNumeroJsonEstatisticas(const TElementoJson& objeto, std::string_view nome) {
    return LerNumeroJson(objeto, nome);
}

std::string LerTextoJsonEstatisticas(const TElementoJson& objeto, std::string_view nome) {
    return LerTextoJson(objeto, nome);
}

bool LerObjetoJsonEstatisticas(const TElementoJson& objeto, std::string_view nome,
                               TElementoJson& saida) {
    return LerObjetoJson(objeto, nome, saida);
}

bool LerListaJsonEstatisticas(const TElementoJson& objeto, std::string_view nome,
                              TListaElementosJson& saida) {
    return LerListaJson(objeto, nome, saida);
}

TNomeTotal LerNomeTotal(const TElementoJson& objeto, std::string_view membroTotal) {
    TNomeTotal n;
    if (!objeto.is_object()) return n;
    n.tem = true;
    n.nome = LerTextoJsonEstatisticas(objeto, "nome");
    n.total = LerNumeroJsonEstatisticas(objeto, membroTotal);
    return n;
}

TBarrasEst LerBarrasEst(const TListaElementosJson& lista) {
    TBarrasEst barras;
    barras.reserve(lista.size());
    for (TElementoJson e : lista) {
        TBarraEst b;
        b.label = LerTextoJsonEstatisticas(e, "label");
        b.total = LerNumeroJsonEstatisticas(e, "total");
        b.isToday = LerLogicoJson(e, "isToday", false);
        barras.push_back(std::move(b));
    }
    return barras;
}

TLinhasQT LerLinhasQT(const TListaElementosJson& lista, std::string_view membroQtd) {
    TLinhasQT linhas;
    linhas.reserve(lista.size());
    for (TElementoJson e : lista) {
        TLinhaQT l;
        l.id = LerTextoJsonEstatisticas(e, "produtoId");
        if (l.id.empty()) l.id = LerTextoJsonEstatisticas(e, "id");
        l.nome = LerTextoJsonEstatisticas(e, "nome");
        l.qtd = LerTextoJsonEstatisticas(e, membroQtd);
        l.total = LerNumeroJsonEstatisticas(e, "total");
        linhas.push_back(std::move(l));
    }
    return linhas;
}

std::string FormatarQuantidadeEstatisticas(double valor) {
    return FormatarNumero(valor, "0.###", FormatoPonto);
}

}  // namespace ov
