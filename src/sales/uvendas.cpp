/*
 * Reads the shop's sales from the REST interface, or from demo data in demo mode, and turns each
 * JSON row into a TVenda with display captions. CarregarVendas builds one query for a period and
 * pages through it by offset. CarregarVenda asks for a single id within the company. Both decode
 * rows through LerVendaJson, which also maps the raw status and NFC-e state to captions. The
 * remaining functions judge a loaded sale: whether it may issue a note, whether it counts in
 * totals, and what its channel is called.
 */
#include "sales/uvendas.h"

#include "sales/uvendas_demo.h"

#include "core/uapi.h"
#include "core/utexto.h"

#include <algorithm>
#include <cctype>

namespace ov {

namespace {

// Pages of 500 with a cap of 5000 means at most 10 requests per period.
constexpr int kPaginaVendas = 500;
constexpr int kMaximoVendas = 5000;

// The embedded vendedores(nome) and pedido_itens(...) bring the seller and the lines in the same
// reply as the sale.
const std::string kColunasVenda =
    "id,criado_em,total,subtotal,desconto_pct,forma_pagamento,status,canal,origem,cliente_nome,"
    "observacao,valor_recebido,troco,nfce_status,motivo_cancelamento,entrega_endereco,"
    "vendedores(nome),pedido_itens(nome,preco,quantidade)";

// An unknown status is shown as the raw text.
std::string LegendaStatusVenda(const std::string& status) {
    if (status == "concluido") return "Concluída";
    if (status == "cancelado") return "Cancelada";
    if (status == "pendente") return "Pendente";
    if (status == "aceito") return "Aceito";
    if (status == "saiu") return "Saiu p/ entrega";
    return status;
}

// An unknown or empty state gives an empty caption.
std::string LegendaNfce(const std::string& status) {
    if (status == "autorizada") return "NFC-e autorizada";
    if (status == "contingencia") return "NFC-e em contingência";
    if (status == "processando") return "NFC-e processando";
    if (status == "erro") return "NFC-e com erro";
    if (status == "cancelada") return "NFC-e cancelada";
    return {};
}

TVenda LerVendaJson(const TElementoJson& o) {
    TVenda v;
    v.id = LerTextoJson(o, "id");
    v.id_curto = CortarUtf8(v.id, 8);
    v.cliente_nome = LerTextoJson(o, "cliente_nome");
    v.forma_pagamento = LerTextoJson(o, "forma_pagamento");
    TElementoJson vendedor;
    LerObjetoJson(o, "vendedores", vendedor);
    v.vendedor_nome = LerTextoJson(vendedor, "nome");
    const std::string status = LerTextoJson(o, "status");
    v.status_texto = LegendaStatusVenda(status);
    v.canal = LerTextoJson(o, "canal");
    v.origem = LerTextoJson(o, "origem");
    v.observacao = LerTextoJson(o, "observacao");
    v.nfce_texto = LegendaNfce(LerTextoJson(o, "nfce_status"));
    v.motivo_cancelamento = LerTextoJson(o, "motivo_cancelamento");
    v.entrega_endereco = LerTextoJson(o, "entrega_endereco");
    v.criado_em = LerDataHoraUtc(LerTextoJson(o, "criado_em"));
    v.subtotal = LerNumeroJson(o, "subtotal");
    v.desconto_pct = LerNumeroJson(o, "desconto_pct");
    v.total = LerNumeroJson(o, "total");
    v.valor_recebido = LerNumeroJson(o, "valor_recebido");
    v.troco = LerNumeroJson(o, "troco");
    // The flags are set from the raw status, not from the caption.
    v.cancelado = status == "cancelado";
    v.pendente = status == "pendente";
    TListaElementosJson itens;
    if (LerListaJson(o, "pedido_itens", itens)) {
        for (TElementoJson e : itens) {
            // A line that is not an object keeps its place as an empty line.
            TItemVenda item;
            item.nome = LerTextoJson(e, "nome");
            item.quantidade = LerNumeroJson(e, "quantidade");
            item.preco = LerNumeroJson(e, "preco");
            v.itens.push_back(std::move(item));
        }
    }
    return v;
}

// Reads a list reply of the REST interface into sales; false when it is not a JSON array.
bool LerPaginaVendas(const std::string& resposta, TVendas& vendas, size_t& quantas) {
    // The page's sales are appended to vendas, not put in its place, so successive pages
    // accumulate; quantas counts only this page.
    quantas = 0;
    TDocumentoJson doc;
    if (!doc.Analisar(resposta) || !doc.EhLista()) return false;
    TListaElementosJson lista;
    if (doc.Raiz().get(lista) != simdjson::SUCCESS) return false;
    for (TElementoJson e : lista) {
        vendas.push_back(LerVendaJson(e));
        ++quantas;
    }
    return true;
}

std::string AsciiMinusculo(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

bool VendaEmiteNota(const TVenda& venda) {
    // The check ignores case, so an id such as "Demo-12" also gives no note.
    return !EmModoDemo() && AsciiMinusculo(venda.id).find("demo") == std::string::npos;
}

bool CarregarVendas(TDateTime inicio, TDateTime fim, TVendas& vendas, std::string& erro) {
    vendas.clear();
    erro.clear();
    if (EmModoDemo()) {
        vendas = VendasDemo(inicio, fim);
        return true;
    }
    // The period is half-open (gte start, lt end). Rows with lancamento_manual true are excluded,
    // and the order by criado_em keeps offset paging stable.
    const std::string base =
        "/rest/v1/pedidos?select=" + kColunasVenda + "&empresa_id=eq." + CodificarUrl(EmpresaId()) +
        "&and=(criado_em.gte." + FormatarDataHoraUtc(inicio) + ",criado_em.lt." +
        FormatarDataHoraUtc(fim) + ")" +
        "&or=(lancamento_manual.is.null,lancamento_manual.eq.false)" +
        "&order=criado_em.desc&limit=" + std::to_string(kPaginaVendas) + "&offset=";
    int offset = 0;
    for (;;) {
        const TRespostaHttp r = ChamarApiComRenovacao("GET", base + std::to_string(offset));
        if (!ConferirResposta(r, {200}, erro)) return false;
        size_t quantas = 0;
        if (!LerPaginaVendas(r.Corpo, vendas, quantas)) {
            erro = "Resposta inesperada do servidor.";
            return false;
        }
        offset += kPaginaVendas;
        // Loading stops at the first short page or at the cap. For example, 1200 sales come back
        // as 500, 500 and 200, and loading ends after the third request.
        if (quantas != static_cast<size_t>(kPaginaVendas) || offset >= kMaximoVendas) return true;
    }
}

bool CarregarVenda(const std::string& id, TVenda& venda, std::string& erro) {
    venda = TVenda{};
    erro.clear();
    if (EmModoDemo()) {
        if (VendaDemo(id, venda)) return true;
        erro = "Venda não encontrada.";
        return false;
    }
    // Without an id there is nothing to ask for; showing sample data here would pass it off as
    // a real sale.
    if (id.empty()) {
        erro = "Venda não encontrada.";
        return false;
    }
    const std::string caminho = "/rest/v1/pedidos?select=" + kColunasVenda + "&id=eq." +
                                CodificarUrl(id) + "&empresa_id=eq." + CodificarUrl(EmpresaId());
    const TRespostaHttp r = ChamarApiComRenovacao("GET", caminho);
    if (!ConferirResposta(r, {200}, erro)) return false;
    TDocumentoJson doc;
    TListaElementosJson lista;
    // Only the first row of the array is used; an empty array or an unreadable reply falls through
    // to "not found".
    if (doc.Analisar(r.Corpo) && doc.Raiz().get(lista) == simdjson::SUCCESS) {
        for (TElementoJson primeira : lista) {
            venda = LerVendaJson(primeira);
            return true;
        }
    }
    erro = "Venda não encontrada.";
    return false;
}

bool ContaComoVenda(const TVenda& venda) {
    return !venda.cancelado && !venda.pendente;
}

std::string NomearCanalVenda(const TVenda& venda) {
    // The channel is trimmed and lowercased before matching. An empty channel falls back to
    // origem, where only "catalogo" gives "Catálogo".
    const std::string c = AsciiMinusculo(std::string(Aparar(venda.canal)));
    if (c.empty())
        return AsciiMinusculo(std::string(Aparar(venda.origem))) == "catalogo" ? "Catálogo"
                                                                               : "Balcão";
    if (c == "ifood") return "iFood";
    if (c == "99compras" || c == "99") return "99";
    if (c == "whatsapp") return "WhatsApp";
    if (c == "keeta") return "Keeta";
    if (c == "tiktok") return "TikTok";
    // First character in upper case and at most 40 more bytes, never a piece of a character.
    std::string nome = CortarUtf8(c, 41);
    nome[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(nome[0])));
    return nome;
}

}  // namespace ov
