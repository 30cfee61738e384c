/*
 * Sends a sale's fiscal requests to the backend and turns the replies into a TResultadoNota, a
 * file path or a Portuguese error text. It also passes receipt bytes to a printer that the
 * application plugs in. Each server operation builds a small JSON body, posts it through
 * ChamarAcaoFiscal and parses the raw reply itself, so each one decides what a non-JSON or
 * non-object reply means. The two printer callbacks sit in globals under one mutex.
 * DefinirImpressoraCupom must run before ImprimirCupomFiscal can succeed, and readers call a copy
 * of a callback outside the lock.
 */
#include "fiscal/ufiscal.h"

#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/ujson.h"
#include "fiscal/ucupomfiscal.h"

#include <mutex>
#include <utility>

namespace ov {

namespace ufiscal {

// Timeout in milliseconds for every fiscal request, so 90 seconds.
constexpr int kTempoFiscalMs = 90000;
constexpr const char* kSemConexaoFiscal = "Sem conexão com o servidor. Tente de novo em instantes.";

// Guards both callbacks, so DefinirImpressoraCupom replaces the pair in one step.
std::mutex TravaImpressora;
// Empty until DefinirImpressoraCupom sets it, and an empty function means no printer.
TImprimirBrutoCupom ImprimirBruto;
TLarguraRoloCupom LarguraRolo;

// POST of the body to a fiscal site action; the reply comes back raw (each operation reads
// its own envelope). Without an access token a renewal is tried first, whatever its result;
// a 401 gets one renewal and one repeat.
bool ChamarAcaoFiscal(const std::string& caminho, const std::string& corpo, std::string& resposta,
                      std::string& erro, int& status) {
    // Reset first, so a false return always leaves an empty reply and status 0.
    resposta.clear();
    erro.clear();
    status = 0;
    GarantirTokenAcesso();  // whatever its result: the request says what the server thinks
    TRespostaHttp r = RequisitarSiteComRenovacao("POST", caminho, corpo, kTempoFiscalMs);
    // Only a missing answer fails here. Any HTTP status returns true with its body, and the caller
    // reads the envelope.
    if (!r.Respondeu) {
        erro = kSemConexaoFiscal;
        return false;
    }
    status = r.Status;
    resposta = std::move(r.Corpo);
    return true;
}

// Lenient Base64: characters outside the alphabet (padding, line breaks, anything) are
// skipped; a trailing group of fewer than 8 bits is dropped.
std::string DecodificarBase64Leniente(std::string_view texto) {
    std::string saida;
    saida.reserve(texto.size() / 4 * 3);
    uint32_t acumulado = 0;
    int bits = 0;
    for (char c : texto) {
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else
            continue;
        // At most 13 pending bits are ever read after a shift, so high bits lost when acumulado
        // overflows 32 bits never matter.
        acumulado = (acumulado << 6) | static_cast<uint32_t>(v);
        bits += 6;
        // A byte is emitted once 8 bits are pending. For example, values 19 then 16 give acumulado
        // 1232 with 12 bits, so 1232 >> 4 = 77 is output and 4 bits stay pending.
        if (bits >= 8) {
            bits -= 8;
            saida.push_back(static_cast<char>((acumulado >> bits) & 0xFF));
        }
    }
    return saida;
}

}  // namespace ufiscal

void LimparResultadoNota(TResultadoNota& resultado) {
    // Assigning a default-built value resets every field, Status back to "erro", without listing
    // them.
    resultado = TResultadoNota{};
}

void DefinirImpressoraCupom(TImprimirBrutoCupom imprimir, TLarguraRoloCupom largura) {
    std::lock_guard trava(ufiscal::TravaImpressora);
    ufiscal::ImprimirBruto = std::move(imprimir);
    ufiscal::LarguraRolo = std::move(largura);
}

int LarguraRoloCupom() {
    TLarguraRoloCupom largura;
    {
        std::lock_guard trava(ufiscal::TravaImpressora);
        largura = ufiscal::LarguraRolo;
    }
    // Called after the lock is released; with no width callback the answer is 0.
    return largura ? largura() : 0;
}

bool EmitirNotaFiscal(const std::string& vendaId, const std::string& modelo,
                      TResultadoNota& resultado) {
    // Cleared first so nothing from an earlier call survives a failure.
    LimparResultadoNota(resultado);
    const std::string corpo =
        TObjetoJson().Texto("pedidoId", vendaId).Texto("modelo", modelo).Json();
    std::string resposta, erro;
    int status = 0;
    if (!ufiscal::ChamarAcaoFiscal("/api/fiscal/emitir", corpo, resposta, erro, status)) {
        resultado.Mensagem = erro;
        return false;
    }
    TDocumentoJson doc;
    if (!doc.Analisar(resposta)) {
        resultado.Mensagem = "Falha na emissão (resposta inesperada do servidor).";
        return false;
    }
    if (!doc.EhObjeto()) {
        resultado.Mensagem = "Falha na emissão.";
        return false;
    }
    const TElementoJson raiz = doc.Raiz();
    resultado.Status = LerTextoJsonCupomFiscal(raiz, "nfceStatus");
    resultado.Mensagem = LerTextoJsonCupomFiscal(raiz, "mensagem");
    // The server's text may come as "mensagem" or, failing that, as "erro".
    if (resultado.Mensagem.empty()) resultado.Mensagem = LerTextoJsonCupomFiscal(raiz, "erro");
    resultado.Chave = LerTextoJsonCupomFiscal(raiz, "chaveAcesso");
    TElementoJson impressao;
    // An "nfcePrint" object, when present, is read into resultado by LerNfcePrint.
    if (LerObjetoJson(raiz, "nfcePrint", impressao)) LerNfcePrint(impressao, resultado);
    // Any other state, including the reset's "erro", is a failure even when other fields were
    // filled.
    const bool ok = resultado.Status == "autorizada" || resultado.Status == "contingencia";
    // A success keeps whatever text the server sent, possibly none, but a failure always ends with
    // a text.
    if (!ok && resultado.Mensagem.empty()) resultado.Mensagem = "A nota não foi emitida.";
    return ok;
}

bool BuscarCupomFiscal(const std::string& vendaId, TResultadoNota& resultado) {
    LimparResultadoNota(resultado);
    const std::string corpo = TObjetoJson().Texto("pedidoId", vendaId).Json();
    std::string resposta, erro;
    int status = 0;
    if (!ufiscal::ChamarAcaoFiscal("/api/fiscal/cupom", corpo, resposta, erro, status)) {
        resultado.Mensagem = erro;
        return false;
    }
    TDocumentoJson doc;
    // JSON that is no object says no more than text that is no JSON.
    if (!doc.Analisar(resposta) || !doc.EhObjeto()) {
        resultado.Mensagem = "Falha ao buscar o cupom fiscal.";
        return false;
    }
    const TElementoJson raiz = doc.Raiz();
    TElementoJson impressao;
    // Needs both "ok" true and an "nfcePrint" object. This reply carries no state, so Status is
    // set to the value EmitirNotaFiscal accepts.
    if (LerLogicoJson(raiz, "ok") && LerObjetoJson(raiz, "nfcePrint", impressao)) {
        resultado.Status = "autorizada";
        LerNfcePrint(impressao, resultado);
        return true;
    }
    resultado.Mensagem = LerTextoJsonCupomFiscal(raiz, "erro");
    if (resultado.Mensagem.empty())
        resultado.Mensagem = "Esta venda não tem cupom fiscal autorizado.";
    return false;
}

bool ImprimirCupomFiscal(const std::string& cupom, std::string& erro) {
    erro.clear();
    TImprimirBrutoCupom imprimir;
    {
        std::lock_guard trava(ufiscal::TravaImpressora);
        imprimir = ufiscal::ImprimirBruto;
    }
    if (!imprimir) {
        erro = kSemImpressoraCupom;
        return false;
    }
    return imprimir(cupom, erro);
}

std::string NomeArquivoPdfNota(std::string_view nome) {
    // Both separators are cut on every platform. For example, "a/b\Nota.PDF" keeps "Nota.PDF",
    // which gets no second extension, while "x.txt" becomes "x.txt.pdf".
    const size_t barra = nome.find_last_of("/\\");
    if (barra != std::string_view::npos) nome.remove_prefix(barra + 1);
    std::string limpo;
    for (char c : nome) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes 0 to 31 and 127 are dropped, but bytes from 128 up stay, so UTF-8 letters pass.
        if (b >= 32 && b != 127) limpo.push_back(c);
    }
    // Tested after cleaning, so a name made only of control characters also becomes "nota.pdf".
    if (limpo.empty() || limpo == "." || limpo == "..") return "nota.pdf";
    auto minuscula = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    std::string fim = limpo.size() >= 4 ? limpo.substr(limpo.size() - 4) : std::string();
    for (char& c : fim)
        c = minuscula(c);
    if (fim != ".pdf") limpo += ".pdf";
    return limpo;
}

bool BaixarPdfNotaPedido(const std::string& vendaId, std::string& caminho, std::string& erro) {
    caminho.clear();
    erro.clear();
    const std::string corpo = TObjetoJson().Texto("acao", "pdf").Texto("pedidoId", vendaId).Json();
    std::string resposta;
    int status = 0;
    // When there is no answer, erro already holds the connection text.
    if (!ufiscal::ChamarAcaoFiscal("/api/pdv/nota", corpo, resposta, erro, status)) return false;
    TDocumentoJson doc;
    if (!doc.Analisar(resposta) || !doc.EhObjeto()) {
        erro = "Resposta inesperada do servidor.";
        return false;
    }
    const TElementoJson raiz = doc.Raiz();
    if (!LerLogicoJson(raiz, "ok")) {
        erro = LerTextoJsonCupomFiscal(raiz, "erro");
        if (erro.empty()) erro = "Não consegui o PDF da nota.";
        return false;
    }
    const std::string pdf = LerTextoJsonCupomFiscal(raiz, "pdf");
    if (pdf.empty()) {
        erro = "Esta nota não tem PDF guardado.";
        return false;
    }
    const std::string nome = NomeArquivoPdfNota(LerTextoJsonCupomFiscal(raiz, "nome"));
    const std::string pasta = ObterPastaTemporaria();
    const std::string destino = pasta.empty() ? std::string() : pasta + nome;
    if (destino.empty() ||
        !GravarArquivoAtomico(destino, ufiscal::DecodificarBase64Leniente(pdf))) {
        erro = "Não consegui gravar o PDF neste computador.";
        return false;
    }
    // caminho is set only after the file has been written.
    caminho = destino;
    return true;
}

}  // namespace ov
