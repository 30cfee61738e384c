/*
 * Polls the backend table of support commands for the pending rows of this company and device,
 * answers each row with a PATCH and raises an atomic restart flag that PegarPedidoReiniciar reads
 * and clears in one step. The device id sits behind a mutex because IniciarConfComandos sets it
 * while each poll reads it on the poller's thread. The program's single poller lives in a holder
 * that is never freed: IniciarConfComandos starts it once, PararConfComandos asks it to stop, and
 * EncerrarConfComandos stops and joins it, which also allows a later start.
 */
#include "core/ucomandos.h"

#include "core/uapi.h"
#include "core/ujson.h"

#include <memory>
#include <mutex>

namespace ov {

namespace {

std::atomic<bool> gPedidoReiniciar{false};
std::mutex gTravaId;
std::string gIdAparelho;

// The result of the PATCH is not looked at, so a row left pending is read and answered again on a
// later poll.
void Responder(const std::string& id, const char* corpo) {
    ChamarApi("PATCH", "/rest/v1/suporte_comandos?id=eq." + CodificarUrl(id), corpo,
              "return=minimal");
}

}  // namespace

bool ComandoAceito(const std::string& tipo) {
    return tipo == "reiniciar_app" || tipo == "forcar_atualizacao" || tipo == "recarregar";
}

void DefinirIdAparelhoComandos(const std::string& idAparelho) {
    std::lock_guard<std::mutex> trava(gTravaId);
    gIdAparelho = idAparelho;
}

std::string ObterIdAparelhoComandos() {
    std::lock_guard<std::mutex> trava(gTravaId);
    return gIdAparelho;
}

bool PegarPedidoReiniciar() {
    return gPedidoReiniciar.exchange(false);
}

void ConferirComandos() {
    // Any exception ends this poll without a word, and the next cycle tries again.
    try {
        const TSessao sessao = LerSessao();
        const std::string aparelho = ObterIdAparelhoComandos();
        if (sessao.TokenAcesso.empty() || sessao.EmpresaId.empty() || aparelho.empty()) return;
        // The device id comes from a file anyone can edit: encoded, it stays one value.
        const std::string caminho = "/rest/v1/suporte_comandos?select=id,tipo&empresa_id=eq." +
                                    CodificarUrl(sessao.EmpresaId) + "&aparelho_id=eq." +
                                    CodificarUrl(aparelho) +
                                    "&status=eq.pendente&order=criado_em&limit=1000&offset=0";
        const TRespostaHttp r = ChamarApi("GET", caminho);
        if (!ConferirResposta(r)) return;
        TDocumentoJson doc;
        TListaElementosJson lista;
        // A body that does not parse, or whose root is not read as an array, ends the poll with
        // nothing answered.
        if (!doc.Analisar(r.Corpo) || doc.Raiz().get_array().get(lista)) return;
        for (const TElementoJson item : lista) {
            if (!item.is_object()) continue;
            const std::string id = LerTextoJson(item, "id");
            if (id.empty()) continue;
            if (ComandoAceito(LerTextoJson(item, "tipo"))) {
                // The row is answered before the flag is raised, so its PATCH has been made by the
                // time the main window can take the restart.
                Responder(id, kCorpoComandoAceito);
                gPedidoReiniciar.store(true);
            } else {
                Responder(id, kCorpoComandoRecusado);
            }
        }
    } catch (...) {
    }
}

// =============================================================================================
// TConfComandos

TConfComandos::TConfComandos() = default;

TConfComandos::TConfComandos(std::chrono::milliseconds intervalo) : FIntervalo(intervalo) {}

TConfComandos::~TConfComandos() {
    Parar();
}

void TConfComandos::Iniciar() {
    // Each cycle adds one to FCiclos after the poll, whatever the poll did; the stop token is not
    // looked at inside the poll.
    FFio.Iniciar(FIntervalo, [this](std::stop_token) {
        ConferirComandos();
        FCiclos.fetch_add(1);
    });
}

void TConfComandos::PedirParada() {
    FFio.PedirParada();
}

void TConfComandos::Parar() {
    FFio.Parar();
}

// =============================================================================================
// The program's poller

namespace {

// Never destroyed: the program's ordered shutdown stops the poller (EncerrarConfComandos).
struct TConfComandosGlobal {
    std::mutex Trava;
    std::unique_ptr<TConfComandos> Fio;
    void Encerrar() {
        std::unique_ptr<TConfComandos> f;
        {
            std::lock_guard<std::mutex> trava(Trava);
            // The poller is moved out under the lock and stopped outside it, so the join never
            // holds Trava while PararConfComandos waits for it.
            f = std::move(Fio);
        }
        if (f) f->Parar();
    }
};

TConfComandosGlobal& ConfComandosGlobal() {
    static TConfComandosGlobal& global = *new TConfComandosGlobal;
    return global;
}

std::atomic<bool> gConfComandosIniciado{false};

}  // namespace

void IniciarConfComandos(const std::string& idAparelho) {
    DefinirIdAparelhoComandos(idAparelho);
    // exchange does the check and the mark in one step, so two racing calls cannot both create a
    // poller.
    if (gConfComandosIniciado.exchange(true)) return;
    TConfComandosGlobal& g = ConfComandosGlobal();
    std::lock_guard<std::mutex> trava(g.Trava);
    g.Fio = std::make_unique<TConfComandos>();
    g.Fio->Iniciar();
}

void PararConfComandos() {
    TConfComandosGlobal& g = ConfComandosGlobal();
    std::lock_guard<std::mutex> trava(g.Trava);
    if (g.Fio) g.Fio->PedirParada();
}

void EncerrarConfComandos() {
    ConfComandosGlobal().Encerrar();
    gConfComandosIniciado.store(false);
}

}  // namespace ov
