/*
 * Loads the shop's sales from the backend's REST interface, or a fixed sample set in demo mode,
 * and turns each JSON row into a TVenda with display texts. CarregarVendas asks for one date range
 * page by page and appends every page to the caller's list. CarregarVenda asks for one sale by id.
 * Both go through LerVendaJson, so the list and the detail read the same columns and labels.
 * ContaComoVenda and NomearCanalVenda work from a loaded sale: the first says whether it counts,
 * the second which channel name to show.
 */
#include "core/uvendas.h"

#include "core/uapi.h"
#include "core/utexto.h"

#include <algorithm>
#include <cctype>

namespace ov {

// Checked on each load: while true, both loaders return sample sales and send nothing. It is
// atomic, so it may be switched from a thread other than the loader's.
std::atomic<bool> DemoVendas{false};

namespace {

// Rows per request. With kMaximoVendas, a range stops after 10 pages (at most 5000 sales), even
// when more exist.
constexpr int kPaginaVendas = 500;
constexpr int kMaximoVendas = 5000;

// The select list of every request. vendedores(nome) and pedido_itens(...) bring related rows
// embedded, which LerVendaJson reads back as the object "vendedores" and the list "pedido_itens".
const std::string kColunasVenda =
    "id,criado_em,total,subtotal,desconto_pct,forma_pagamento,status,canal,origem,cliente_nome,"
    "observacao,valor_recebido,troco,nfce_status,motivo_cancelamento,entrega_endereco,"
    "vendedores(nome),pedido_itens(nome,preco,quantidade)";

// An unknown status is shown as it came, so a new backend value still has a text.
std::string LegendaStatusVenda(const std::string& status) {
    if (status == "concluido") return "Concluída";
    if (status == "cancelado") return "Cancelada";
    if (status == "pendente") return "Pendente";
    if (status == "aceito") return "Aceito";
    if (status == "saiu") return "Saiu p/ entrega";
    return status;
}

// An unknown or empty NFC-e status gives no text at all.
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
    v.id_curto = v.id.substr(0, 8);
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
    // The flags come from the raw status, not from the label, so ContaComoVenda does not depend on
    // the wording.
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
    // vendas is appended to, never cleared, so pages pile up. quantas counts only this reply's
    // rows, which is how the caller sees a short page.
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

// Lowers each byte through the C tolower. The cast to unsigned char keeps bytes of UTF-8
// characters from reaching it as negative values.
std::string AsciiMinusculo(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// ----- Demo data -----

void AcrescentarItensDemo(TVenda& v) {
    // Three fixed lines: 27.90 + 2 × 8.49 + 18.90 = 63.78, the subtotal every sample sale carries.
    v.itens = {{"Arroz tipo 1 5kg", 1, 27.90},
               {"Feijão carioca 1kg", 2, 8.49},
               {"Café torrado 500g", 1, 18.90}};
}

TVendas VendasDemo(TDateTime inicio) {
    static const char* kFormas[] = {"Dinheiro", "Pix", "Cartão de débito"};
    static const char* kClientes[] = {"", "Ana Souza",    "", "Carlos Lima", "", "Beatriz Rocha",
                                      "", "Daniel Alves", ""};
    const TDateTime dia = SoData(inicio);
    TVendas vendas;
    for (int i = 0; i < 9; ++i) {
        TVenda v;
        v.id = "d3m0v3nd4-0000-4000-8000-00000000000" + std::to_string(i + 1);
        v.id_curto = v.id.substr(0, 8);
        v.cliente_nome = kClientes[i];
        v.forma_pagamento = kFormas[i % 3];
        v.vendedor_nome = i % 2 ? "Marcos" : "Juliana";
        // Hour 8 + i and minute 5 + 3i of the start day: i = 0 gives 08:05, and i = 8 gives 16:29.
        v.criado_em = dia + (8 + i) / 24.0 + (5 + 3 * i) / 1440.0;
        AcrescentarItensDemo(v);
        v.subtotal = 27.90 + 2 * 8.49 + 18.90;
        v.total = v.subtotal;
        // i = 0, 3 and 6 are the Dinheiro sales (kFormas[i % 3]). 70 received gives 6.22 of
        // change.
        if (i % 3 == 0) {  // cash, with change
            v.valor_recebido = 70;
            v.troco = v.valor_recebido - v.total;
        }
        v.status_texto = "Concluída";
        if (i == 2) v.nfce_texto = "NFC-e autorizada";
        if (i == 3) v.canal = "ifood";
        if (i == 5) v.canal = "whatsapp";
        if (i == 6) v.origem = "catalogo";
        if (i == 7) v.canal = "99";
        if (i == 4) {
            v.status_texto = "Cancelada";
            v.cancelado = true;
            v.motivo_cancelamento = "Cliente desistiu da compra";
        }
        vendas.push_back(std::move(v));
    }
    // Newest first, as the backend lists them.
    return TVendas(vendas.rbegin(), vendas.rend());
}

TVenda VendaDemo(const std::string& id) {
    TVenda v;
    v.id = id;
    v.id_curto = id.substr(0, 8);
    v.cliente_nome = "Maria Oliveira";
    v.forma_pagamento = "Caderneta";
    v.vendedor_nome = "Juliana";
    v.status_texto = "Concluída";
    v.criado_em = ObterHojeServidor() - 12 + 15.5 / 24.0;
    AcrescentarItensDemo(v);
    v.subtotal = 27.90 + 2 * 8.49 + 18.90;
    v.total = v.subtotal;
    return v;
}

}  // namespace

// The range is half-open: from inicio up to, but not including, fim, newest first, with manual
// entries left out. Both outputs are cleared first. When a later page fails, the pages already
// read stay in vendas and erro holds the reason.
bool CarregarVendas(TDateTime inicio, TDateTime fim, TVendas& vendas, std::string& erro) {
    vendas.clear();
    erro.clear();
    if (DemoVendas.load()) {
        vendas = VendasDemo(inicio);
        return true;
    }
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
        // A page shorter than 500 is the last: 1200 sales take pages of 500, 500 and 200. Exactly
        // 1000 sales take a third request that comes back empty (0 ≠ 500).
        if (quantas != static_cast<size_t>(kPaginaVendas) || offset >= kMaximoVendas) return true;
    }
}

// The query matches both id and the shop's empresa_id, so a sale of another shop comes back as an
// empty list and therefore as not found.
bool CarregarVenda(const std::string& id, TVenda& venda, std::string& erro) {
    venda = TVenda{};
    erro.clear();
    if (DemoVendas.load() || EmModoDemo()) {
        venda = VendaDemo(id);
        return true;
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
    if (doc.Analisar(r.Corpo) && doc.Raiz().get(lista) == simdjson::SUCCESS) {
        // Only the first row is read. An empty array, or a reply that is not an array, ends in the
        // not-found error rather than an unexpected-reply one.
        for (TElementoJson primeira : lista) {
            venda = LerVendaJson(primeira);
            return true;
        }
    }
    erro = "Venda não encontrada.";
    return false;
}

// Cancelled and pending sales are left out. Every other status counts, including accepted and out
// for delivery.
bool ContaComoVenda(const TVenda& venda) {
    return !venda.cancelado && !venda.pendente;
}

// The channel is lowered before matching, so IFOOD gives iFood. An empty channel falls back to the
// origin: catalogo gives Catálogo, and anything else gives Balcão.
std::string NomearCanalVenda(const TVenda& venda) {
    const std::string c = AsciiMinusculo(std::string(Aparar(venda.canal)));
    if (c.empty())
        return AsciiMinusculo(std::string(Aparar(venda.origem))) == "catalogo" ? "Catálogo"
                                                                               : "Balcão";
    if (c == "ifood") return "iFood";
    if (c == "99compras" || c == "99") return "99";
    if (c == "whatsapp") return "WhatsApp";
    if (c == "keeta") return "Keeta";
    if (c == "tiktok") return "TikTok";
    // First character in upper case and at most 40 more; never cut inside a UTF-8 character.
    size_t fim = std::min<size_t>(c.size(), 41);
    // A byte of the form 10xxxxxx continues a UTF-8 character, so the cut steps back until it
    // falls before a character's first byte. fim > 1 keeps at least the first byte, which exists
    // because c is not empty here.
    while (fim > 1 && fim < c.size() && (static_cast<unsigned char>(c[fim]) & 0xC0) == 0x80)
        --fim;
    std::string nome = c.substr(0, fim);
    nome[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(nome[0])));
    return nome;
}

}  // namespace ov
