/*
 * Keeps the last answer of each cacheable GET as a file in the data folder's copias subfolder,
 * named by the MD5 hex of company, request kind and path joined with "|". A write replaces the
 * file whole and is followed by a pruning pass that removes the oldest file once more than
 * kMaximoCopias remain. Reads cap the size they accept. The functions that take no company fill in
 * EmpresaId and call the ones that take a company.
 */
#include "core/ucopias.h"

#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/ufila.h"
#include "core/usessaolocal.h"

#include <openssl/evp.h>

#include <string_view>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ov {

namespace ucopias {

constexpr size_t kMaiorCopia = 4194304;
// A copy is read back with a margin over what is ever written; more is not ours.
constexpr size_t kLimiteLeituraCopia = kMaiorCopia + 64 * 1024;
constexpr size_t kMaximoCopias = 300;

// Hex of the MD5 digest, computed through OpenSSL's EVP interface; empty when the digest fails.
std::string Md5Hex(std::string_view texto) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    if (EVP_Digest(texto.data(), texto.size(), digest, &tamanho, EVP_md5(), nullptr) != 1)
        return {};
    return BytesParaHex(std::string_view(reinterpret_cast<const char*>(digest), tamanho));
}

}  // namespace ucopias

bool DeveGuardarCopiaDaEmpresa(const std::string& empresa, const std::string& metodo,
                               const std::string& caminho) {
    return metodo == "GET" && !empresa.empty() &&
           caminho.find("limit=1000&offset") == std::string::npos &&
           caminho.find("/auth/") == std::string::npos;
}

std::string NomeArquivoCopiaDaEmpresa(const std::string& empresa, const std::string& tipo,
                                      const std::string& caminho) {
    const std::string pasta = PastaCopias();
    if (pasta.empty()) return {};  // no usable folder: no copy, never a path elsewhere
    // The company is part of the hashed text, so the same path under two companies lands in two
    // different files.
    return pasta + ucopias::Md5Hex(empresa + "|" + tipo + "|" + caminho) + ".json";
}

bool DeveGuardarCopia(const std::string& metodo, const std::string& caminho) {
    return DeveGuardarCopiaDaEmpresa(EmpresaId(), metodo, caminho);
}

std::string PastaCopias() {
    return ObterSubpastaDados("copias");
}

std::string NomeArquivoCopia(const std::string& tipo, const std::string& caminho) {
    return NomeArquivoCopiaDaEmpresa(EmpresaId(), tipo, caminho);
}

void GravarCopia(const std::string& arquivo, const std::string& corpo) {
    if (arquivo.empty() || corpo.empty() || corpo.size() > ucopias::kMaiorCopia) return;
    // Replaced by rename, so a request on another thread reading this copy sees either the
    // old answer or the new one, never half of one.
    if (GravarArquivoAtomico(arquivo, corpo)) PodarCopias();
}

bool LerCopia(const std::string& arquivo, std::string& corpo) {
    // The read is capped at the write limit plus a margin, and an empty result counts as no copy.
    corpo = LerArquivoTexto(arquivo, ucopias::kLimiteLeituraCopia);
    return !corpo.empty();
}

void PodarCopias() {
    const std::string pasta = PastaCopias();
    if (pasta.empty()) return;
    DIR* dir = ::opendir(pasta.c_str());
    if (!dir) return;
    // One pass over the folder counts the regular .json files and finds the one with the oldest
    // modification time, comparing seconds first and then nanoseconds. Each write adds at most one
    // file, so removing at most one per write keeps the count near 300: 301 files leave 300.
    size_t contagem = 0;
    std::string maisAntigo;
    timespec menor{};
    while (dirent* e = ::readdir(dir)) {
        const std::string_view nome = e->d_name;
        if (nome.size() < 5 || nome.substr(nome.size() - 5) != ".json") continue;
        struct stat st {};
        // A name that stat cannot read, or that is not a regular file, is neither counted nor
        // deleted.
        if (::stat((pasta + e->d_name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        ++contagem;
        const timespec m = st.st_mtim;
        if (maisAntigo.empty() || m.tv_sec < menor.tv_sec ||
            (m.tv_sec == menor.tv_sec && m.tv_nsec < menor.tv_nsec)) {
            maisAntigo = e->d_name;
            menor = m;
        }
    }
    ::closedir(dir);
    if (contagem > ucopias::kMaximoCopias) ::unlink((pasta + maisAntigo).c_str());
}

}  // namespace ov
