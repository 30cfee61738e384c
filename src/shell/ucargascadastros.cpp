#include "shell/ucargascadastros.h"

#include "core/uapi.h"
#include "core/uentregatrabalho.h"
#include "widgets/uesperarede.h"

#include <exception>
#include <string>

namespace ov {

namespace ucargascadastros {

template <class TCarga>
void IniciarCarga(TCarga& carga) {
    if (carga.EmAndamento() && carga.Empresa() == EmpresaId()) return;
    carga.Cancelar();
    carga.Iniciar();
}

template <class TCarga>
void ConferirCarga(TCarga& carga) {
    // A failed load leaves its store as it was: the page's next search loads again and shows
    // the reason there.
    bool ok = false;
    std::string erro;
    try {
        carga.Conferir(ok, erro);
    } catch (const std::exception&) {
        // The same for a worker that could not even start.
    }
}

}  // namespace ucargascadastros

TCargasCadastros::TCargasCadastros(QObject* pai)
    : QObject(pai),
      FProdutos(CadastroProdutos()),
      FClientes(CadastroClientes()),
      FFuncionarios(CadastroFuncionarios()) {
    EntregarNaInterface(FProdutos, this, [this] { Conferir(); });
    EntregarNaInterface(FClientes, this, [this] { Conferir(); });
    EntregarNaInterface(FFuncionarios, this, [this] { Conferir(); });
}

TCargasCadastros::~TCargasCadastros() {
    Cancelar();
}

void TCargasCadastros::Iniciar() {
    if (!CargasCadastrosNoServidor() || EmpresaId().empty()) return;
    ucargascadastros::IniciarCarga(FProdutos);
    ucargascadastros::IniciarCarga(FClientes);
    ucargascadastros::IniciarCarga(FFuncionarios);
}

void TCargasCadastros::Cancelar() {
    FProdutos.Cancelar();
    FClientes.Cancelar();
    FFuncionarios.Cancelar();
}

void TCargasCadastros::Conferir() {
    // A store changes under no page while that page's request waits: the load that ended
    // meanwhile is installed right after the wait.
    if (AdiarParaDepoisDaEspera(this, [this] { Conferir(); })) return;
    ucargascadastros::ConferirCarga(FProdutos);
    ucargascadastros::ConferirCarga(FClientes);
    ucargascadastros::ConferirCarga(FFuncionarios);
}

bool TCargasCadastros::EmAndamento() const {
    return FProdutos.EmAndamento() || FClientes.EmAndamento() || FFuncionarios.EmAndamento();
}

}  // namespace ov
