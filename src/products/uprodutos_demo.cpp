#include "products/uprodutos_demo.h"

#include "core/uajustesdemo.h"
#include "core/uapi.h"

#include <QByteArray>

namespace ov {

bool CategoriasSoNaTela() {
    return EmModoDemo();
}

bool CategoriasSemEmpresa() {
    return !EmModoDemo() && EmpresaId().empty();
}

bool EstoqueSoNaTela() {
    return EmModoDemo();
}

bool PodeProcurarNaBaseGtin() {
    return !EmModoDemo() && !SemConexao.load() && !ModoSemInternet.load();
}

bool FotosSemServidor() {
    return EmModoDemo();
}

bool ContagemNcmImediata(int& completaveis) {
    if (!EmModoDemo()) return false;
    completaveis = 2;
    return true;
}

bool ConclusaoNcmImediata(std::string& aviso) {
    if (!EmModoDemo()) return false;
    aviso = "Exemplo: 2 NCM completados.";
    return true;
}

bool SemNcmDaDemonstracao(int& n, std::string& aviso) {
    if (!EmModoDemo()) return false;
    const QByteArray demoNcm =
        QByteArray::fromStdString(AjustesDemo().Ncm.value_or(std::string())).trimmed();
    bool ok = false;
    const int valor = demoNcm.toInt(&ok);
    if (!demoNcm.isEmpty() && ok) n = valor;
    aviso = AjustesDemo().Aviso.value_or(std::string());
    return true;
}

}  // namespace ov
