#include "platform/uprotecao.h"

#include "platform/upastas.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ov {

namespace {

constexpr unsigned char kVersao = 1;
constexpr size_t kTamanhoChave = 32;
constexpr size_t kTamanhoNonce = 12;
constexpr size_t kTamanhoTag = 16;

using TChave = std::array<unsigned char, kTamanhoChave>;

bool LerChave(const std::string& caminho, TChave& chave) {
    int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ssize_t n = ::read(fd, chave.data(), chave.size());
    unsigned char extra;
    ssize_t m = ::read(fd, &extra, 1);
    ::close(fd);
    return n == static_cast<ssize_t>(chave.size()) && m == 0;
}

// The key of this user, made on first use. Two processes starting together must end with the
// same key: the new key is written to a private temporary file and linked into place, which
// fails when the other process got there first; then its key is read.
bool ObterChave(TChave& chave) {
    static std::mutex trava;
    std::lock_guard<std::mutex> guarda(trava);
    const std::string caminho = CaminhoChaveUsuario();
    if (LerChave(caminho, chave)) return true;
    if (::access(caminho.c_str(), F_OK) == 0) return false;  // there, but damaged: never replace
    if (!CriarPastasPrivadas(PastaConfiguracaoXdg() + "/Orvalis")) return false;
    if (RAND_bytes(chave.data(), static_cast<int>(chave.size())) != 1) return false;
    const std::string temporario = caminho + ".tmp" + std::to_string(::getpid());
    int fd = ::open(temporario.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool gravou = ::write(fd, chave.data(), chave.size()) == static_cast<ssize_t>(chave.size()) &&
                  ::fsync(fd) == 0;
    gravou = ::close(fd) == 0 && gravou;
    bool ligou = gravou && ::link(temporario.c_str(), caminho.c_str()) == 0;
    ::unlink(temporario.c_str());
    if (ligou) return true;
    return LerChave(caminho, chave);
}

struct TLiberarContexto {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using TContexto = std::unique_ptr<EVP_CIPHER_CTX, TLiberarContexto>;

}  // namespace

std::string CaminhoChaveUsuario() {
    return PastaConfiguracaoXdg() + "/Orvalis/chave-sessao";
}

bool ProtegerParaUsuario(std::string_view bytes, std::string& saida) {
    saida.clear();
    TChave chave{};
    if (!ObterChave(chave)) return false;
    unsigned char nonce[kTamanhoNonce];
    if (RAND_bytes(nonce, sizeof nonce) != 1) return false;
    TContexto ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, chave.data(), nonce) != 1)
        return false;
    std::string r;
    r.resize(1 + kTamanhoNonce + bytes.size() + kTamanhoTag);
    r[0] = static_cast<char>(kVersao);
    std::copy(nonce, nonce + kTamanhoNonce, r.begin() + 1);
    auto* cifra = reinterpret_cast<unsigned char*>(r.data() + 1 + kTamanhoNonce);
    int n = 0, fim = 0;
    if (!bytes.empty() && EVP_EncryptUpdate(ctx.get(), cifra, &n,
                                            reinterpret_cast<const unsigned char*>(bytes.data()),
                                            static_cast<int>(bytes.size())) != 1)
        return false;
    if (EVP_EncryptFinal_ex(ctx.get(), cifra + n, &fim) != 1) return false;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTamanhoTag, cifra + bytes.size()) !=
        1)
        return false;
    saida = std::move(r);
    return true;
}

bool DesprotegerParaUsuario(std::string_view protegido, std::string& saida) {
    saida.clear();
    if (protegido.size() < 1 + kTamanhoNonce + kTamanhoTag ||
        static_cast<unsigned char>(protegido[0]) != kVersao)
        return false;
    TChave chave{};
    if (!ObterChave(chave)) return false;
    const auto* nonce = reinterpret_cast<const unsigned char*>(protegido.data() + 1);
    const size_t tamanho = protegido.size() - 1 - kTamanhoNonce - kTamanhoTag;
    const auto* cifra = nonce + kTamanhoNonce;
    std::string tag(protegido.substr(protegido.size() - kTamanhoTag));
    TContexto ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, chave.data(), nonce) != 1)
        return false;
    std::string r(tamanho, '\0');
    int n = 0, fim = 0;
    if (tamanho > 0 && EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(r.data()), &n,
                                         cifra, static_cast<int>(tamanho)) != 1)
        return false;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTamanhoTag, tag.data()) != 1)
        return false;
    if (EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(r.data()) + n, &fim) != 1)
        return false;  // wrong key or damaged bytes
    saida = std::move(r);
    return true;
}

}  // namespace ov
