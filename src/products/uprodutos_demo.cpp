#include "products/uprodutos_demo.h"

#include "core/uajustesdemo.h"
#include "core/uapi.h"
#include "core/ulojaexemplo.h"
#include "core/uprod.h"
#include "core/utexto.h"

#include <QByteArray>

namespace ov {

namespace uprodutos_demo {

// What the barcode base completes: a product without NCM whose code is a barcode gets the NCM
// of the first other product whose name starts with the same word (a hand-typed invalid NCM
// is left for the user to fix).
std::string NcmCompletavel(const TLojaExemplo& loja, const TProd& p) {
    if (!Aparar(p.ncm).empty() || SoDigitos(p.codigo).size() < 8) return {};
    const std::string_view nome = p.nome;
    const std::string_view palavra = nome.substr(0, nome.find(' '));
    for (const TProd& outro : loja.produtos) {
        if (outro.id == p.id || !NcmValido(outro.ncm)) continue;
        const std::string_view n = outro.nome;
        if (n.substr(0, n.find(' ')) == palavra) return outro.ncm;
    }
    return {};
}

}  // namespace uprodutos_demo

// Demo changes of the categories go through the client, which keeps them in the sample shop.
bool CategoriasSoNaTela() {
    return false;
}

bool CategoriasSemEmpresa() {
    return !EmModoDemo() && EmpresaId().empty();
}

// Demo moves go through the client, which keeps them in the sample shop.
bool EstoqueSoNaTela() {
    return false;
}

bool PodeProcurarNaBaseGtin() {
    return !EmModoDemo() && !SemConexao.load() && !ModoSemInternet.load();
}

bool FotosSemServidor() {
    return EmModoDemo();
}

bool ContagemNcmImediata(int& completaveis) {
    if (!EmModoDemo()) return false;
    completaveis = 0;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        for (const TProd& p : loja.produtos)
            if (!uprodutos_demo::NcmCompletavel(loja, p).empty()) ++completaveis;
    });
    return true;
}

bool ConclusaoNcmImediata(std::string& aviso) {
    if (!EmModoDemo()) return false;
    int completados = 0;
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        for (TProd& p : loja.produtos) {
            std::string ncm = uprodutos_demo::NcmCompletavel(loja, p);
            if (ncm.empty()) continue;
            p.ncm = std::move(ncm);
            ++completados;
        }
    });
    aviso = "Exemplo: " + std::to_string(completados) + " NCM completados.";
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
