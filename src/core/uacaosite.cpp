#include "core/uacaosite.h"

#include "core/uapi.h"

namespace ov {

bool ConferirEnvelopeSite(std::string_view corpo, int status, TDocumentoJson& objeto,
                          std::string& erro) {
    objeto = TDocumentoJson{};
    erro.clear();
    TDocumentoJson doc;
    if (!doc.Analisar(corpo)) {
        erro = "Resposta inesperada do servidor (" + std::to_string(status) + ").";
        return false;
    }
    if (!doc.EhObjeto()) {
        erro = "Resposta inesperada do servidor.";
        return false;
    }
    // Only the JSON true counts: a "true" text or a 1 is a broken reply, not a success.
    if (LerLogicoJson(doc.Raiz(), "ok", false)) {
        objeto = std::move(doc);
        return true;
    }
    erro = LerTextoJson(doc.Raiz(), "erro");
    if (erro.empty()) erro = "O servidor recusou (" + std::to_string(status) + ").";
    return false;
}

bool ChamarAcaoSite(const std::string& metodo, const std::string& caminho, const std::string& corpo,
                    int tempoMs, const std::string& textoSemResposta, TDocumentoJson& objeto,
                    std::string& erro, int* status) {
    objeto = TDocumentoJson{};
    erro.clear();
    if (status) *status = 0;
    const TRespostaHttp r = RequisitarSiteComRenovacao(metodo, caminho, corpo, tempoMs);
    if (!r.Respondeu) {
        // A server that answered what the client does not take is named, as ConferirResposta
        // names it.
        erro = RespostaNaoAceita(r);
        if (erro.empty()) erro = textoSemResposta.empty() ? r.Erro : textoSemResposta;
        return false;
    }
    if (status) *status = r.Status;
    return ConferirEnvelopeSite(r.Corpo, r.Status, objeto, erro);
}

}  // namespace ov
