/*
 * Talks to the CUPS scheduler to list printers, find the default, read a printer's state and send
 * raw print jobs, and keeps one shared printer backend behind a mutex. Destinations come from the
 * scheduler or from the name and URI pairs given to AcrescentarDestino. Listar puts the added
 * pairs after the scheduler's, and AcharDestino looks them up first. Each query or job opens its
 * own destination, connection and info through small holders whose destructors free them, so every
 * early return releases what was obtained.
 */
#include "platform/uimpressoras.h"

#include <cups/cups.h>

#include <cstring>
#include <mutex>

namespace ov {

namespace uimpressoras {

// Taken by both ImpressorasSistema and DefinirImpressorasSistema, so creating and replacing the
// backend never overlap.
std::mutex gTravaImpressoras;
// Null until first asked for or set.
std::shared_ptr<TImpressorasSistema> gImpressoras;

// Owns a destination from cupsGetNamedDest or cupsGetDestWithURI.
struct TDestinoCups {
    cups_dest_t* Destino = nullptr;
    ~TDestinoCups() {
        if (Destino) cupsFreeDests(1, Destino);
    }
};

// Closes the connection opened by cupsConnectDest when the holder leaves scope.
struct TConexaoCups {
    http_t* Http = nullptr;
    ~TConexaoCups() {
        if (Http) httpClose(Http);
    }
};

// Frees the capabilities from cupsCopyDestInfo; EnviarBruto needs them for every job call.
struct TInfoCups {
    cups_dinfo_t* Info = nullptr;
    ~TInfoCups() {
        if (Info) cupsFreeDestInfo(Info);
    }
};

}  // namespace uimpressoras

// A repeated name is kept as a second entry, but lookups stop at the first match. FPadrao takes
// the last name added with padrao set.
void TImpressorasCups::AcrescentarDestino(const std::string& nome, const std::string& uri,
                                          bool padrao) {
    FDestinos.emplace_back(nome, uri);
    if (padrao) FPadrao = nome;
}

std::vector<std::string> TImpressorasCups::Listar() {
    std::vector<std::string> nomes;
    cups_dest_t* destinos = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinos);
    for (int i = 0; i < n; ++i) {
        // Instances are skipped so each scheduler queue appears once, under its plain name. A name
        // present both in the scheduler and in FDestinos is listed twice.
        if (destinos[i].instance || !destinos[i].name) continue;
        nomes.emplace_back(destinos[i].name);
    }
    cupsFreeDests(n, destinos);
    for (const auto& [nome, uri] : FDestinos)
        nomes.push_back(nome);
    return nomes;
}

// An added default wins. Otherwise a null name asks the scheduler for its own default, and an
// empty string comes back when there is none.
std::string TImpressorasCups::Padrao() {
    if (!FPadrao.empty()) return FPadrao;
    uimpressoras::TDestinoCups padrao{cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr)};
    if (padrao.Destino && padrao.Destino->name) return padrao.Destino->name;
    return {};
}

namespace uimpressoras {

cups_dest_t* AcharDestino(const std::vector<std::pair<std::string, std::string>>& destinos,
                          const std::string& nome) {
    // An empty name finds nothing instead of reaching the scheduler lookup.
    if (nome.empty()) return nullptr;
    for (const auto& [n, uri] : destinos) {
        if (n != nome) continue;
        cups_dest_t* destino = cupsGetDestWithURI(n.c_str(), uri.c_str());
        // cupsConnectDest reaches a printer through this option, which only a scheduler's
        // destinations carry on their own.
        if (destino)
            destino->num_options = cupsAddOption("printer-uri-supported", uri.c_str(),
                                                 destino->num_options, &destino->options);
        return destino;
    }
    // Names not added by AcrescentarDestino are asked of the scheduler.
    return cupsGetNamedDest(CUPS_HTTP_DEFAULT, nome.c_str(), nullptr);
}

}  // namespace uimpressoras

// Encontrada turns true as soon as a destination exists, even if connecting or querying then
// fails. TemEstado turns true only when the reply carries at least one of the two attributes.
TEstadoImpressoraSistema TImpressorasCups::Estado(const std::string& nome) {
    TEstadoImpressoraSistema estado;
    uimpressoras::TDestinoCups destino{uimpressoras::AcharDestino(FDestinos, nome)};
    if (!destino.Destino) return estado;
    estado.Encontrada = true;

    // cupsConnectDest writes the resource path here, and the request below is sent to it.
    char recurso[1024] = {};
    uimpressoras::TConexaoCups conexao{cupsConnectDest(destino.Destino, CUPS_DEST_FLAGS_NONE,
                                                       TempoConexaoMs, nullptr, recurso,
                                                       sizeof recurso, nullptr, nullptr)};
    if (!conexao.Http) return estado;
    const char* uri = cupsGetOption("printer-uri-supported", destino.Destino->num_options,
                                    destino.Destino->options);
    if (!uri) return estado;

    static const char* const kAtributos[] = {"printer-state", "printer-state-reasons"};
    ipp_t* pedido = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                  kAtributos);
    ipp_t* resposta = cupsDoRequest(conexao.Http, pedido, recurso);
    if (!resposta) return estado;
    // Any status up to IPP_STATUS_OK_CONFLICTING counts as success. Worse statuses leave only
    // Encontrada set.
    if (ippGetStatusCode(resposta) <= IPP_STATUS_OK_CONFLICTING) {
        ipp_attribute_t* atributo = ippFindAttribute(resposta, "printer-state", IPP_TAG_ENUM);
        ipp_attribute_t* motivos =
            ippFindAttribute(resposta, "printer-state-reasons", IPP_TAG_KEYWORD);
        if (atributo || motivos) {
            estado.TemEstado = true;
            if (atributo) estado.Estado = ippGetInteger(atributo, 0);
            for (int i = 0, n = motivos ? ippGetCount(motivos) : 0; i < n; ++i)
                if (const char* m = ippGetString(motivos, i, nullptr))
                    estado.Motivos.emplace_back(m);
        }
    }
    // Only the reply is freed here, because cupsDoRequest frees the request itself.
    ippDelete(resposta);
    return estado;
}

// NaoAbriu when no destination, connection or info is got. Recusou when the job is not created.
// FalhaEnvio when any document step fails, after which the job is cancelled. Enviado otherwise.
TResultadoJobBruto TImpressorasCups::EnviarBruto(const std::string& nome, std::string_view bytes,
                                                 const std::string& titulo) {
    uimpressoras::TDestinoCups destino{uimpressoras::AcharDestino(FDestinos, nome)};
    if (!destino.Destino) return TResultadoJobBruto::NaoAbriu;
    char recurso[1024] = {};
    uimpressoras::TConexaoCups conexao{cupsConnectDest(destino.Destino, CUPS_DEST_FLAGS_NONE,
                                                       TempoConexaoMs, nullptr, recurso,
                                                       sizeof recurso, nullptr, nullptr)};
    if (!conexao.Http) return TResultadoJobBruto::NaoAbriu;
    uimpressoras::TInfoCups info{cupsCopyDestInfo(conexao.Http, destino.Destino)};
    if (!info.Info) return TResultadoJobBruto::NaoAbriu;

    int trabalho = 0;
    const ipp_status_t criado = cupsCreateDestJob(conexao.Http, destino.Destino, info.Info,
                                                  &trabalho, titulo.c_str(), 0, nullptr);
    if (criado > IPP_STATUS_OK_CONFLICTING || trabalho <= 0) return TResultadoJobBruto::Recusou;

    // Sent raw as the last document (final argument 1), so the job closes after it.
    bool ok =
        cupsStartDestDocument(conexao.Http, destino.Destino, info.Info, trabalho, titulo.c_str(),
                              CUPS_FORMAT_RAW, 0, nullptr, 1) == HTTP_STATUS_CONTINUE;
    // Empty bytes skip the write but the document is still finished.
    if (ok && !bytes.empty())
        ok = cupsWriteRequestData(conexao.Http, bytes.data(), bytes.size()) == HTTP_STATUS_CONTINUE;
    // The document is always finished, so a half-sent one does not hold the connection.
    const ipp_status_t fim = cupsFinishDestDocument(conexao.Http, destino.Destino, info.Info);
    ok = ok && fim <= IPP_STATUS_OK_CONFLICTING;
    if (!ok) {
        // Cancels the job so a failed one is not left in the queue.
        cupsCancelDestJob(conexao.Http, destino.Destino, trabalho);
        return TResultadoJobBruto::FalhaEnvio;
    }
    return TResultadoJobBruto::Enviado;
}

std::shared_ptr<TImpressorasSistema> ImpressorasSistema() {
    std::lock_guard<std::mutex> trava(uimpressoras::gTravaImpressoras);
    if (!uimpressoras::gImpressoras)
        uimpressoras::gImpressoras = std::make_shared<TImpressorasCups>();
    return uimpressoras::gImpressoras;
}

// Passing null makes the next ImpressorasSistema build a new TImpressorasCups, while holders of
// the old pointer keep it alive.
void DefinirImpressorasSistema(std::shared_ptr<TImpressorasSistema> impressoras) {
    std::lock_guard<std::mutex> trava(uimpressoras::gTravaImpressoras);
    uimpressoras::gImpressoras = std::move(impressoras);
}

}  // namespace ov
