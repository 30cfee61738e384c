/*
 * Turns a caught exception into a readable class name and message, and writes a timestamped
 * fatal-error line to "erro.txt", trying the program folder first and the data folder second.
 */
#include "core/uinicializacao.h"

#include "core/uarquivos.h"
#include "core/uprograma.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace ov {

namespace {

// Returns the demangled name only when __cxa_demangle reports status 0; otherwise the raw name.
// The unique_ptr frees the buffer that call allocates.
std::string Demangle(const char* nome) {
    int estado = 0;
    std::unique_ptr<char, decltype(&std::free)> legivel(
        abi::__cxa_demangle(nome, nullptr, nullptr, &estado), std::free);
    return estado == 0 && legivel ? std::string(legivel.get()) : std::string(nome);
}

}  // namespace

TDescricaoErro DescreverExcecao(std::exception_ptr excecao) {
    TDescricaoErro d;
    // A null exception_ptr gives an empty Classe and Mensagem.
    if (!excecao) return d;
    try {
        std::rethrow_exception(excecao);
    } catch (const std::exception& e) {
        d.Classe = Demangle(typeid(e).name());
        d.Mensagem = e.what();
    } catch (...) {
        // For a thrown value that is not a std::exception, the type comes from the exception now
        // being handled.
        const std::type_info* tipo = abi::__cxa_current_exception_type();
        d.Classe = tipo ? Demangle(tipo->name()) : "desconhecida";
        d.Mensagem = "Erro desconhecido.";
    }
    return d;
}

std::string LinhaErroFatal(TDateTime agoraLocal, const std::string& classe,
                           const std::string& mensagem) {
    return FormatarDataHora(agoraLocal, "dd/mm/yyyy hh:nn:ss") + "  " + classe + ": " + mensagem;
}

std::string GravarErroFatal(const std::string& classe, const std::string& mensagem) {
    const std::string texto = LinhaErroFatal(AgoraLocal(), classe, mensagem) + "\n";
    const std::string pasta = ObterPastaPrograma();
    if (!pasta.empty() && PastaGravavel(pasta) && GravarArquivoAtomico(pasta + "erro.txt", texto))
        return pasta + "erro.txt";
    // An exception while finding the data folder is swallowed, so failure shows only as the empty
    // return.
    try {
        const std::string dados = CaminhoNaPastaDados("erro.txt");
        if (GravarArquivoAtomico(dados, texto)) return dados;
    } catch (...) {
    }
    return {};
}

}  // namespace ov
