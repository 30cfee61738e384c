#include "core/uavisossite.h"

#include "core/uapi.h"
#include "core/udatahora.h"
#include "core/utrabalho.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>

namespace ov {

namespace uavisossite {

// Every notifier job is kept here until it has finished and been joined, so none outlives the
// program's exit: EncerrarClienteHttp, in the program's ordered shutdown, aborts their
// transfers and joins them. The list itself is never destroyed, so the process's exit has
// nothing left to do here.
class TFiosAvisos {
public:
    bool Iniciar(std::function<void()> tarefa) {
        std::lock_guard<std::mutex> trava(FTrava);
        ColherTerminados();
        if (ClienteHttpEncerrando()) return false;
        TTrabalho<void>& fio = FFios.emplace_back();
        fio.Iniciar([tarefa = std::move(tarefa)] {
            try {
                tarefa();
            } catch (...) {
                // A notice that fails is not reported.
            }
        });
        if (fio.Pronto()) {
            // Over already, or no thread could be started: then Pegar throws and the notice
            // is dropped.
            try {
                fio.Pegar();
            } catch (...) {
                FFios.pop_back();
                return false;
            }
        }
        return true;
    }

    size_t Contar() {
        std::lock_guard<std::mutex> trava(FTrava);
        size_t n = 0;
        for (const TTrabalho<void>& f : FFios)
            if (f.EmAndamento() && !f.Pronto()) ++n;
        return n;
    }

    void AguardarTodos() {
        std::list<TTrabalho<void>> fios;
        {
            std::lock_guard<std::mutex> trava(FTrava);
            fios.swap(FFios);
        }
        for (TTrabalho<void>& f : fios)
            f.Descartar();
    }

private:
    void ColherTerminados() {
        for (auto it = FFios.begin(); it != FFios.end();) {
            if (!it->EmAndamento() || it->Pronto())
                it = FFios.erase(it);  // joins it
            else
                ++it;
        }
    }

    std::mutex FTrava;
    std::list<TTrabalho<void>> FFios;
};

TFiosAvisos& FiosAvisos() {
    static TFiosAvisos& fios = *new TFiosAvisos;
    return fios;
}

std::atomic<bool> gAvisoProdutoRodando{false};
std::atomic<int64_t> gUltimoAvisoProdutoEm{0};

// Tells the site that the product catalogue changed.
struct TFioAvisoSite {
    static void Executar() {
        RequisitarSite("POST", "/api/pdv/produto-mudou", "{}", 6000);
        gAvisoProdutoRodando.store(false);
    }
};

// Tells the site about a customer just created on the server.
struct TFioClienteNovo {
    static void Executar(const std::string& id) {
        const std::string corpo = TObjetoJson().Texto("acesso_id", id).Json();
        RequisitarSiteComRenovacao("POST", "/api/pdv/cliente", corpo, 15000);
    }
};

}  // namespace uavisossite

std::function<int64_t()> RelogioAvisosMs = TiquesMs;

void AvisarProdutoMudou() {
    if (EmpresaId().empty() || ModoSemInternet.load() || EmModoDemo() ||
        uavisossite::gAvisoProdutoRodando.load())
        return;
    const int64_t agora = RelogioAvisosMs();
    const int64_t ultimo = uavisossite::gUltimoAvisoProdutoEm.load();
    if (ultimo != 0 && agora - ultimo < 1000) return;
    bool livre = false;
    if (!uavisossite::gAvisoProdutoRodando.compare_exchange_strong(livre, true)) return;
    uavisossite::gUltimoAvisoProdutoEm.store(agora);
    if (!uavisossite::FiosAvisos().Iniciar(uavisossite::TFioAvisoSite::Executar))
        uavisossite::gAvisoProdutoRodando.store(false);
}

void AvisarClienteNovo(const std::string& id) {
    if (id.empty() || EmpresaId().empty() || ModoSemInternet.load() || EmModoDemo()) return;
    uavisossite::FiosAvisos().Iniciar([id] { uavisossite::TFioClienteNovo::Executar(id); });
}

void EsquecerUltimoAvisoProduto() {
    uavisossite::gUltimoAvisoProdutoEm.store(0);
}

bool AvisoProdutoRodando() {
    return uavisossite::gAvisoProdutoRodando.load();
}
size_t ContarAvisosEmAndamento() {
    return uavisossite::FiosAvisos().Contar();
}
void AguardarAvisos() {
    uavisossite::FiosAvisos().AguardarTodos();
}

void EncerrarAvisos() {
    uavisossite::FiosAvisos().AguardarTodos();
}

namespace uavisossite {
std::atomic<uint64_t> MudancasAvisos{0};
}  // namespace uavisossite

void AvisarMudancaParaAvisos() {
    ++uavisossite::MudancasAvisos;
}

uint64_t MudancasParaAvisos() {
    return uavisossite::MudancasAvisos.load();
}

}  // namespace ov
