/*
 * Connects the point of sale to the site's caderneta API. It loads open and settled accounts, a
 * customer's purchases and billing data, posts charges and receipts, and requests Pix, boleto and
 * WhatsApp billing. Reads go through ConsultarAcaoCaderneta (GET) and writes through
 * ChamarAcaoCaderneta (POST); both call ChamarAcaoSite, and the returned JSON document is read
 * field by field into the structs. The loaders, LancarNaCaderneta and ReceberNaCaderneta first
 * reset their outputs. In demo mode they then fill those outputs from the demo module and send
 * nothing. Every call reports success as a bool and puts the message in erro.
 */
#include "core/ucaderneta.h"

#include "core/ucaderneta_demo.h"

#include "core/uacaosite.h"
#include "core/uapi.h"
#include "core/uavisossite.h"
#include "core/unumeros.h"

#include <algorithm>
#include <limits>

namespace ov {

namespace {

// The billing actions all post to kCaminhoCobranca and are told apart only by the "acao" member of
// the body.
const std::string kCaminhoCaderneta = "/api/pdv/caderneta";
const std::string kCaminhoAcao = "/api/pdv/caderneta/acao";
const std::string kCaminhoCobranca = "/api/pdv/caderneta/cobranca";

// Saturates instead of wrapping: 3000000000 becomes 2147483647 and -5000000000 becomes INT32_MIN.
int32_t Inteiro32Caderneta(int64_t valor) {
    return static_cast<int32_t>(std::clamp<int64_t>(valor, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Dates arrive as text and are parsed as UTC date-times.
TDateTime LerDataJson(const TElementoJson& o, std::string_view nome) {
    return LerDataHoraUtc(LerTextoJson(o, nome));
}

// Runs f on every element of the member's array that is an object. The server sends objects;
// anything else would only make a blank row, so it is left out.
template <typename F>
void ParaCadaObjeto(const TElementoJson& o, std::string_view nome, F f) {
    TListaElementosJson lista;
    // When LerListaJson reports failure, f is never called, so the caller's output stays as it was
    // before the call.
    if (!LerListaJson(o, nome, lista)) return;
    for (TElementoJson e : lista)
        if (e.is_object()) f(e);
}

// The quitado flag decides which date ends up in maisAntigo. Settled rows store "ultimaCompra"
// there, and open rows store "maisAntigo". Only settled rows also get ultimoPagamento.
TDevedor LerDevedorJson(const TElementoJson& o, bool quitado) {
    TDevedor d;
    d.id = LerTextoJson(o, "id");
    d.tipo = LerTextoJson(o, "tipo");
    d.nome = LerTextoJson(o, "nome");
    d.contato = LerTextoJson(o, "contato");
    d.funcao = LerTextoJson(o, "funcao");
    d.total = LerNumeroJson(o, "total");
    d.limite = LerNumeroJson(o, "limite");
    // Keeps an oversized count from the server from wrapping into a negative number.
    d.qtdPedidos = Inteiro32Caderneta(LerInteiroJson(o, "qtdPedidos"));
    d.maisAntigo = LerDataJson(o, quitado ? "ultimaCompra" : "maisAntigo");
    d.quitado = quitado;
    if (quitado) d.ultimoPagamento = LerDataJson(o, "ultimoPagamento");
    return d;
}

TCompra LerCompraJson(const TElementoJson& o) {
    TCompra c;
    c.id = LerTextoJson(o, "id");
    c.codigo = LerTextoJson(o, "codigo");
    c.forma = LerTextoJson(o, "forma");
    c.criadoEm = LerDataJson(o, "criadoEm");
    c.total = LerNumeroJson(o, "total");
    c.pago = LerNumeroJson(o, "pago");
    c.saldo = LerNumeroJson(o, "saldo");
    c.pagoEm = LerDataJson(o, "pagoEm");
    // Every receipt object becomes one LinhaRecebimento line, in array order. The lines are joined
    // with newlines, and there is no newline before the first one.
    ParaCadaObjeto(o, "recebimentos", [&](const TElementoJson& r) {
        if (!c.recebimentos.empty()) c.recebimentos += "\n";
        c.recebimentos += LinhaRecebimento(LerDataJson(r, "quando"), LerTextoJson(r, "forma"),
                                           LerNumeroJson(r, "valor"));
    });
    return c;
}

bool CarregarContas(const std::string& caminho, const char* membro, bool quitado, TDevedores& saida,
                    std::string& erro) {
    // The output is cleared first, so a failed request returns false with an empty list. The
    // failure text in erro comes from ConsultarAcaoCaderneta.
    saida.clear();
    TDocumentoJson doc;
    if (!ConsultarAcaoCaderneta(caminho, doc, erro)) return false;
    ParaCadaObjeto(doc.Raiz(), membro,
                   [&](const TElementoJson& e) { saida.push_back(LerDevedorJson(e, quitado)); });
    return true;
}

}  // namespace

// forma is taken by value, so removing the marker leaves the caller's string unchanged. Example:
// quando 0, forma "Pix (cobrança do sistema)" and valor 1234.5 give "↳ Pix · R$ " followed by
// 1234.5 formatted with "#,##0.00".
std::string LinhaRecebimento(TDateTime quando, std::string forma, double valor) {
    std::string linha = "↳ ";
    // A quando of zero or less means no timestamp, so the date part and its separator are left
    // out.
    if (quando > 0) linha += FormatarDataHora(quando, "dd/mm/yyyy hh:nn") + " · ";
    static const std::string kMarca = " (cobrança do sistema)";
    const size_t p = forma.find(kMarca);
    // Only the first occurrence of the marker is removed.
    if (p != std::string::npos) forma.erase(p, kMarca.size());
    linha += forma;
    linha += " · R$ ";
    linha += FormatarNumero(valor, "#,##0.00", FormatoVirgula);
    return linha;
}

// The result is inserted with Bruto, as a raw number rather than a quoted string.
std::string FormatarNumeroJsonCaderneta(double valor) {
    return FormatarValorJson(valor);
}

// Builds the JSON array of strings that the bodies embed raw for pedidoIds and textos.
std::string ListaTextosJson(const std::vector<std::string>& textos) {
    TListaJson lista;
    for (const std::string& t : textos)
        lista.Texto(t);
    return lista.Json();
}

bool ConsultarAcaoCaderneta(const std::string& caminho, TDocumentoJson& objeto, std::string& erro) {
    // A read has an empty body and a 30000 timeout argument, and it does not ask for the status
    // code.
    return ChamarAcaoSite("GET", caminho, "", 30000, "", objeto, erro);
}

bool ChamarAcaoCaderneta(const std::string& caminho, const std::string& corpo,
                         TDocumentoJson& objeto, std::string& erro, int* status) {
    // A write uses a 45000 timeout argument and forwards the optional status pointer to the
    // caller.
    return ChamarAcaoSite("POST", caminho, corpo, 45000, "", objeto, erro, status);
}

bool CarregarDevedores(TDevedores& devedores, std::string& erro) {
    devedores.clear();
    erro.clear();
    // Demo data replaces the request entirely, so demo mode never fails.
    if (EmModoDemo()) {
        devedores = DevedoresDemo();
        return true;
    }
    return CarregarContas(kCaminhoCaderneta, "devedores", false, devedores, erro);
}

bool CarregarQuitados(TDevedores& quitados, std::string& erro) {
    quitados.clear();
    erro.clear();
    if (EmModoDemo()) {
        quitados = QuitadosDemo();
        return true;
    }
    // The quitados=1 query switches the response to the "quitados" array, which is then read with
    // settled-row dates.
    return CarregarContas(kCaminhoCaderneta + "?quitados=1", "quitados", true, quitados, erro);
}

bool CarregarComprasDevedor(const std::string& id, const std::string& tipo, bool todas,
                            TCompras& compras, std::string& erro) {
    compras.clear();
    erro.clear();
    if (EmModoDemo()) {
        compras = ComprasDemo(id, todas);
        return true;
    }
    // id and tipo are URL-encoded so that characters like & or = cannot break the query string.
    // todas adds a third flag.
    std::string caminho =
        kCaminhoCaderneta + "?id=" + CodificarUrl(id) + "&tipo=" + CodificarUrl(tipo);
    if (todas) caminho += "&todas=1";
    TDocumentoJson doc;
    if (!ConsultarAcaoCaderneta(caminho, doc, erro)) return false;
    ParaCadaObjeto(doc.Raiz(), "compras",
                   [&](const TElementoJson& e) { compras.push_back(LerCompraJson(e)); });
    return true;
}

bool LancarNaCaderneta(const std::string& tipo, const std::string& id, double valor,
                       const std::string& descricao, std::string& erro, int* status) {
    erro.clear();
    // status is zeroed up front, so a demo call or a request that never gets a reply leaves 0
    // behind.
    if (status) *status = 0;
    // In demo mode the charge is accepted without being recorded anywhere.
    if (EmModoDemo()) return true;
    const std::string corpo = TObjetoJson()
                                  .Texto("acao", "lancar")
                                  .Texto("tipo", tipo)
                                  .Texto("id", id)
                                  .Bruto("valor", FormatarNumeroJsonCaderneta(valor))
                                  .Texto("descricao", descricao)
                                  .Json();
    TDocumentoJson doc;
    return ChamarAcaoCaderneta(kCaminhoAcao, corpo, doc, erro, status);
}

bool ReceberNaCaderneta(const std::string& tipo, const std::string& id,
                        const std::vector<std::string>& pedidoIds, double valor,
                        const std::string& forma, const std::string& observacao, double& aplicado,
                        std::string& erro, int* status) {
    // aplicado starts at 0, so every failure path reports nothing applied.
    aplicado = 0;
    erro.clear();
    if (status) *status = 0;
    if (EmModoDemo()) {
        // ReceberDemo signals failure only through erro, and success means erro is still empty.
        aplicado = ReceberDemo(id, pedidoIds, valor, forma, observacao, erro);
        if (erro.empty()) AvisarMudancaParaAvisos();
        return erro.empty();
    }
    const std::string corpo = TObjetoJson()
                                  .Texto("acao", "receber")
                                  .Texto("tipo", tipo)
                                  .Texto("id", id)
                                  .Bruto("pedidoIds", ListaTextosJson(pedidoIds))
                                  .Bruto("valor", FormatarNumeroJsonCaderneta(valor))
                                  .Texto("forma", forma)
                                  .Texto("observacao", observacao)
                                  .Json();
    TDocumentoJson doc;
    if (!ChamarAcaoCaderneta(kCaminhoAcao, corpo, doc, erro, status)) return false;
    // The server reports the amount it actually applied, which can differ from the requested
    // valor.
    aplicado = LerNumeroJson(doc.Raiz(), "aplicado");
    // Notifies only after a successful receipt, the same rule the demo branch follows.
    AvisarMudancaParaAvisos();
    return true;
}

bool CarregarCobranca(const std::string& clienteId, TPagamentos& pagamentos, TCobrancaInfo& info,
                      std::string& erro) {
    pagamentos.clear();
    // info is reset to its defaults, so a failure leaves no flags or ids from an earlier customer.
    info = TCobrancaInfo{};
    erro.clear();
    if (EmModoDemo()) {
        CobrancaDemo(clienteId, pagamentos, info);
        return true;
    }
    const std::string corpo =
        TObjetoJson().Texto("acao", "pagamentos").Texto("clienteId", clienteId).Json();
    TDocumentoJson doc;
    if (!ChamarAcaoCaderneta(kCaminhoCobranca, corpo, doc, erro)) return false;
    const TElementoJson r = doc.Raiz();
    info.pago = LerNumeroJson(r, "pago");
    info.temAsaas = LerLogicoJson(r, "temAsaas", false);
    info.cpfOk = LerLogicoJson(r, "cpfOk", false);
    info.contato = LerTextoJson(r, "contato");
    // Collects the ids of purchases whose "cobranca" flag is true. A missing flag counts as false.
    ParaCadaObjeto(r, "compras", [&](const TElementoJson& c) {
        if (LerLogicoJson(c, "cobranca", false)) info.comCobranca.push_back(LerTextoJson(c, "id"));
    });
    ParaCadaObjeto(r, "pagamentos", [&](const TElementoJson& p) {
        // The initializer is positional: when, amount, method, who, purchase, note.
        pagamentos.push_back({LerDataJson(p, "quando"), LerNumeroJson(p, "valor"),
                              LerTextoJson(p, "forma"), LerTextoJson(p, "quem"),
                              LerTextoJson(p, "compra"), LerTextoJson(p, "obs")});
    });
    return true;
}

bool GerarPixCaderneta(const std::string& clienteId, const std::vector<std::string>& pedidoIds,
                       double valor, TPixGerado& pix, std::string& erro) {
    // There is no demo branch here, so the request always goes to the server. Demo Pix codes come
    // from PixDoExemplo instead.
    pix = TPixGerado{};
    erro.clear();
    const std::string corpo = TObjetoJson()
                                  .Texto("acao", "pix")
                                  .Texto("clienteId", clienteId)
                                  .Bruto("pedidoIds", ListaTextosJson(pedidoIds))
                                  .Bruto("valor", FormatarNumeroJsonCaderneta(valor))
                                  .Json();
    TDocumentoJson doc;
    if (!ChamarAcaoCaderneta(kCaminhoCobranca, corpo, doc, erro)) return false;
    const TElementoJson r = doc.Raiz();
    pix.valor = LerNumeroJson(r, "valor");
    // "quantas" defaults to 1 when the server leaves it out.
    pix.quantas = Inteiro32Caderneta(LerInteiroJson(r, "quantas", 1));
    pix.qrCodeBase64 = LerTextoJson(r, "qrCodeBase64");
    pix.copiaECola = LerTextoJson(r, "copiaECola");
    pix.vencimento = LerTextoJson(r, "vencimento");
    // An HTTP success without a copy-and-paste code still counts as a failure, even though the
    // other fields of pix are already filled.
    if (pix.copiaECola.empty()) {
        erro = "O banco não devolveu o código do Pix. Tente de novo.";
        return false;
    }
    return true;
}

bool GerarBoletoCaderneta(const std::string& clienteId, const std::vector<std::string>& pedidoIds,
                          int dias, TBoletoGerado& boleto, std::string& erro) {
    boleto = TBoletoGerado{};
    erro.clear();
    const std::string corpo = TObjetoJson()
                                  .Texto("acao", "boleto")
                                  .Texto("clienteId", clienteId)
                                  .Bruto("pedidoIds", ListaTextosJson(pedidoIds))
                                  .Inteiro("dias", dias)
                                  .Json();
    TDocumentoJson doc;
    if (!ChamarAcaoCaderneta(kCaminhoCobranca, corpo, doc, erro)) return false;
    const TElementoJson r = doc.Raiz();
    boleto.url = LerTextoJson(r, "url");
    boleto.vencimento = LerTextoJson(r, "vencimento");
    boleto.valor = LerNumeroJson(r, "valor");
    boleto.quantas = Inteiro32Caderneta(LerInteiroJson(r, "quantas", 1));
    // Without a link the boleto cannot be opened, so a successful reply with an empty url is
    // reported as a failure.
    if (boleto.url.empty()) {
        erro = "O banco não devolveu o link do boleto. Tente de novo.";
        return false;
    }
    return true;
}

// Returns false outside demo mode without touching pix. Callers can use that result to fall back
// to GerarPixCaderneta.
bool PixDoExemplo(double valor, int32_t quantas, TPixGerado& pix, std::string& erro) {
    erro.clear();
    if (!EmModoDemo()) return false;
    PixDemo(valor, quantas, pix, erro);
    return true;
}

// Outside demo mode this returns an empty string.
std::string CobrancaSemEnvio() {
    return EmModoDemo() ? AvisoCobrancaDemo() : std::string();
}

// There is no demo branch and no status pointer. The texts go to the server as one array in the
// given order.
bool EnviarCobrancaWhatsApp(const std::string& clienteId, const std::vector<std::string>& textos,
                            std::string& erro) {
    erro.clear();
    const std::string corpo = TObjetoJson()
                                  .Texto("acao", "zap")
                                  .Texto("clienteId", clienteId)
                                  .Bruto("textos", ListaTextosJson(textos))
                                  .Json();
    TDocumentoJson doc;
    return ChamarAcaoCaderneta(kCaminhoCobranca, corpo, doc, erro);
}

}  // namespace ov
