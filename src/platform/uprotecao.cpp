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

enum class TEstadoArquivoChave {
    Boa,          // a regular file of this user, mode 0600 or narrower, 32 bytes: read
    Ausente,      // nothing at the name
    Imprestavel,  // anything else there: never read, replaced by a new key
    Falhou,       // it could not be looked at now (out of descriptors, an I/O error): left alone
};

// Reads the key only when nobody else could have read or planted it: no link is followed, and
// the file must be this user's own, private and of the key's exact size. A FIFO or a device at
// the name is only opened without waiting, then refused.
TEstadoArquivoChave LerChave(const std::string& caminho, TChave& chave) {
    int fd = ::open(caminho.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int codigo = errno;
        if (codigo == ENOENT) return TEstadoArquivoChave::Ausente;
        struct stat st {};
        const bool haAlgo = ::lstat(caminho.c_str(), &st) == 0;
        if (haAlgo && (codigo == ELOOP || codigo == EACCES || codigo == EPERM || codigo == ENXIO))
            return TEstadoArquivoChave::Imprestavel;
        return TEstadoArquivoChave::Falhou;
    }
    TEstadoArquivoChave estado = TEstadoArquivoChave::Imprestavel;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        estado = TEstadoArquivoChave::Falhou;
    } else if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0 &&
               st.st_size == static_cast<off_t>(chave.size())) {
        ssize_t n;
        do {
            n = ::read(fd, chave.data(), chave.size());
        } while (n < 0 && errno == EINTR);
        unsigned char extra;
        ssize_t m;
        do {
            m = ::read(fd, &extra, 1);
        } while (m < 0 && errno == EINTR);
        if (n < 0 || m < 0)
            estado = TEstadoArquivoChave::Falhou;
        else if (n == static_cast<ssize_t>(chave.size()) && m == 0)
            estado = TEstadoArquivoChave::Boa;
    }
    ::close(fd);
    return estado;
}

// Writes a new random key to a private temporary file of the key's folder and puts it in
// place: linked when no key is there, which fails when another process got there first (then
// its key is read), or renamed over whatever unusable file is there.
bool GravarChaveNova(const std::string& caminho, bool substituir, TChave& chave) {
    if (RAND_bytes(chave.data(), static_cast<int>(chave.size())) != 1) return false;
    const std::string temporario = caminho + ".tmp" + std::to_string(::getpid());
    ::unlink(temporario.c_str());  // a leftover of a crash: the folder is this user's own
    int fd = ::open(temporario.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool gravou = ::write(fd, chave.data(), chave.size()) == static_cast<ssize_t>(chave.size()) &&
                  ::fsync(fd) == 0;
    gravou = ::close(fd) == 0 && gravou;
    bool colocou = false;
    if (gravou && substituir) {
        colocou = ::rename(temporario.c_str(), caminho.c_str()) == 0;
    } else if (gravou) {
        colocou = ::link(temporario.c_str(), caminho.c_str()) == 0;
    }
    ::unlink(temporario.c_str());
    if (!colocou) return LerChave(caminho, chave) == TEstadoArquivoChave::Boa;
    // The new name must reach the disk before anything is sealed with the key, or a power cut
    // could take the key away and leave the saved session sealed with it. When it cannot, the
    // key goes again: the next use makes and flushes a new one, and nothing sealed with this
    // one is kept meanwhile.
    if (SincronizarPasta(caminho.substr(0, caminho.rfind('/'))) != 0) {
        ::unlink(caminho.c_str());
        return false;
    }
    // What is on disk now is the key: read back, so two processes replacing it together end
    // with the same one.
    return LerChave(caminho, chave) == TEstadoArquivoChave::Boa;
}

// The key of this user, made on first use. A key file that is damaged (wrong size, not a
// regular file) or that others could have read or planted (a link, someone else's file, group
// or other bits) is never read: a new key replaces it, and whatever the old one sealed simply
// does not open any more (the saved session reads as none and the next sign-in saves anew).
bool ObterChave(TChave& chave) {
    static std::mutex trava;
    std::lock_guard<std::mutex> guarda(trava);
    const std::string base = PastaConfiguracaoXdg();
    if (base.empty()) return false;
    // The folder must be this user's own before anything in it is trusted.
    if (!CriarPastasPrivadas(base + "/Orvalis")) return false;
    const std::string caminho = CaminhoChaveUsuario();
    switch (LerChave(caminho, chave)) {
        case TEstadoArquivoChave::Boa:
            return true;
        case TEstadoArquivoChave::Falhou:
            return false;
        case TEstadoArquivoChave::Ausente:
            return GravarChaveNova(caminho, false, chave);
        case TEstadoArquivoChave::Imprestavel:
            break;
    }
    return GravarChaveNova(caminho, true, chave);
}

struct TLiberarContexto {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using TContexto = std::unique_ptr<EVP_CIPHER_CTX, TLiberarContexto>;

}  // namespace

std::string CaminhoChaveUsuario() {
    const std::string base = PastaConfiguracaoXdg();
    if (base.empty()) return {};
    return base + "/Orvalis/chave-sessao";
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
