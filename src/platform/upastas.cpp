/*
 * Finds the user's home and XDG base folders, creates folders with owner-only access, describes
 * errno values in Portuguese and flushes a folder's entries to disk. PastaPessoal uses an absolute
 * $HOME first, then the test hook or the password database, and PastaXdg builds on it.
 * CriarPastasPrivadas first runs CriarPastasFaltando, then checks the owner and narrows the mode
 * through one descriptor, and ObterPastaTemporaria builds on that. Two atomic function pointers
 * let tests replace the password look-up and the folder fsync, and nullptr in either restores the
 * system call.
 */
#include "platform/upastas.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ov {

// Helpers private to this unit, named after it so that units compiled together never clash.
namespace upastas {

// Asks the password database for the effective user's entry with the reentrant call, using a
// buffer sized by sysconf or 16384 bytes when sysconf gives no limit. On ERANGE the buffer doubles
// and the look-up repeats while it is under 1 MiB: a 16384-byte start doubles six times to
// 1048576, and a further ERANGE then gives an empty string. Any other error, a missing entry or a
// null pw_dir also gives an empty string.
std::string HomeDoSistema() {
    long tamanho = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> memoria(tamanho > 0 ? static_cast<size_t>(tamanho) : 16384);
    for (;;) {
        passwd entrada{};
        passwd* achado = nullptr;
        const int r = ::getpwuid_r(::geteuid(), &entrada, memoria.data(), memoria.size(), &achado);
        if (r == ERANGE && memoria.size() < (1u << 20)) {
            memoria.resize(memoria.size() * 2);
            continue;
        }
        if (r != 0 || !achado || !achado->pw_dir) return {};
        return achado->pw_dir;
    }
}

// Set by the Definir functions and read with load() at each use, so a change takes effect on the
// next call.
std::atomic<TBuscaPastaPessoal> gBuscaPastaPessoal{nullptr};
std::atomic<TSincronizarDescritor> gSincronizarPasta{nullptr};

// Drops trailing slashes but keeps a lone root: "/a/b//" becomes "/a/b", and "///" becomes "/".
std::string SemBarraFinal(std::string caminho) {
    while (caminho.size() > 1 && caminho.back() == '/')
        caminho.pop_back();
    return caminho;
}

// The variable is used only when it is set and starts with '/', and a relative or empty value
// counts as unset. Otherwise the default is appended to the home, so home "/home/u" with
// "/.config" gives "/home/u/.config".
std::string PastaXdg(const char* variavel, const char* padraoNoHome) {
    if (const char* v = std::getenv(variavel); v && *v == '/') return SemBarraFinal(v);
    const std::string home = PastaPessoal();
    if (home.empty()) return {};
    return SemBarraFinal(home + padraoNoHome);
}

// Fills erro only when the caller passed one, and always answers false so that failure paths can
// return its result directly.
bool Falhar(std::string* erro, std::string mensagem) {
    if (erro) *erro = std::move(mensagem);
    return false;
}

}  // namespace upastas

std::string PastaPessoal() {
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h == '/') {
        home = h;
    } else {
        // When the test hook is set, it replaces the password-database look-up entirely.
        const TBuscaPastaPessoal busca = upastas::gBuscaPastaPessoal.load();
        home = busca ? busca() : upastas::HomeDoSistema();
    }
    // A relative home would put the files wherever the program happens to start.
    if (home.empty() || home.front() != '/') return {};
    return upastas::SemBarraFinal(home);
}

void DefinirBuscaPastaPessoal(TBuscaPastaPessoal busca) {
    upastas::gBuscaPastaPessoal.store(busca);
}

std::string PastaDadosXdg() {
    return upastas::PastaXdg("XDG_DATA_HOME", "/.local/share");
}

std::string PastaConfiguracaoXdg() {
    return upastas::PastaXdg("XDG_CONFIG_HOME", "/.config");
}

// Maps the errno values that local file writes most often meet to phrases that end the messages
// built below. Any other value falls to "erro " followed by its number.
std::string DescreverErroArquivo(int codigo) {
    switch (codigo) {
        case ENOSPC:
        case EDQUOT:
            return "o disco está cheio";
        case EACCES:
        case EPERM:
            return "sem permissão de escrita";
        case EROFS:
            return "o disco está protegido contra escrita";
        case ENOENT:
            return "a pasta não existe";
        case EIO:
            return "erro de leitura ou escrita no disco";
        case EISDIR:
            return "o caminho é uma pasta";
        case EFBIG:
            return "o arquivo passou do tamanho que o sistema permite";
        default:
            return "erro " + std::to_string(codigo);
    }
}

int SincronizarPasta(const std::string& pasta) {
    // Opens the folder itself so its descriptor can be fsynced. A folder this user cannot open
    // (EACCES or EPERM) counts as done and gives 0, while any other open failure returns its
    // errno.
    const int fd = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int codigo = errno;
        return codigo == EACCES || codigo == EPERM ? 0 : codigo;
    }
    const TSincronizarDescritor sincronizar = upastas::gSincronizarPasta.load();
    int codigo = 0;
    // Retries on EINTR. errno is read right after the failed call, before close can change it.
    while ((sincronizar ? sincronizar(fd) : ::fsync(fd)) != 0) {
        if (errno == EINTR) continue;
        // EINVAL: this file system does not sync folders; the rename stands as it can.
        if (errno != EINVAL) codigo = errno;
        break;
    }
    ::close(fd);
    return codigo;
}

void DefinirSincronizacaoPasta(TSincronizarDescritor sincronizar) {
    upastas::gSincronizarPasta.store(sincronizar);
}

bool CriarPastasFaltando(const std::string& caminho, std::string* erro) {
    // Only absolute paths are accepted, so each prefix built below starts at the root.
    if (caminho.empty() || caminho.front() != '/')
        return upastas::Falhar(
            erro, "Não foi possível criar a pasta " + caminho + ": o caminho não é absoluto.");
    // Stops at each '/' after the first character and at the end of the string, and creates that
    // prefix: "/a/b" tries mkdir on "/a" and then on "/a/b". EEXIST is not a failure, so existing
    // folders are left alone, and a doubled or trailing slash only repeats a prefix.
    for (size_t pos = 1; pos <= caminho.size(); ++pos) {
        if (pos != caminho.size() && caminho[pos] != '/') continue;
        const std::string parcial = caminho.substr(0, pos);
        if (::mkdir(parcial.c_str(), 0700) != 0 && errno != EEXIST)
            return upastas::Falhar(erro, "Não foi possível criar a pasta " + parcial + ": " +
                                             DescreverErroArquivo(errno) + ".");
    }
    return true;
}

bool CriarPastasPrivadas(const std::string& caminho, std::string* erro) {
    if (!CriarPastasFaltando(caminho, erro)) return false;
    // The trailing slashes are removed so that O_NOFOLLOW and lstat below apply to the last
    // folder's own name.
    const std::string pasta = upastas::SemBarraFinal(caminho);
    // Checked and narrowed through one descriptor opened without following a link, so what is
    // checked is what gets narrowed.
    const int fd = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int codigo = errno;
        struct stat st {};
        // Out of descriptors is no fault of the folder: a folder that lstat already shows as a
        // private one of ours is still ours (the file opened in it will then fail with the
        // same reason, which its own message tells).
        if ((codigo == EMFILE || codigo == ENFILE) && ::lstat(pasta.c_str(), &st) == 0 &&
            S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0)
            return true;
        // ELOOP is how O_NOFOLLOW reports a link at the last name, and the lstat check also
        // catches a link that was reported with another error.
        if (codigo == ELOOP || (::lstat(pasta.c_str(), &st) == 0 && S_ISLNK(st.st_mode)))
            return upastas::Falhar(erro, "A pasta " + pasta +
                                             " é um link simbólico: por segurança, o programa "
                                             "só usa uma pasta comum deste usuário.");
        if (codigo == ENOTDIR)
            return upastas::Falhar(erro, "O caminho " + pasta + " não é uma pasta.");
        return upastas::Falhar(erro, "Não foi possível abrir a pasta " + pasta + ": " +
                                         DescreverErroArquivo(codigo) + ".");
    }
    struct stat st {};
    bool ok = true;
    // Owner and mode both come from the opened descriptor. Group and other bits are cleared only
    // when one of them is set, and the owner bits are kept, so mode 0755 becomes 0700.
    if (::fstat(fd, &st) != 0) {
        ok = upastas::Falhar(erro, "Não foi possível abrir a pasta " + pasta + ": " +
                                       DescreverErroArquivo(errno) + ".");
    } else if (st.st_uid != ::geteuid()) {
        ok = upastas::Falhar(erro, "A pasta " + pasta +
                                       " pertence a outro usuário: por segurança, o programa "
                                       "não a usa.");
    } else if ((st.st_mode & 077) != 0 && ::fchmod(fd, st.st_mode & 0700) != 0) {
        ok = upastas::Falhar(erro, "Não foi possível proteger a pasta " + pasta + ": " +
                                       DescreverErroArquivo(errno) + ".");
    }
    ::close(fd);
    return ok;
}

std::string ObterPastaTemporaria(std::string* erro) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string base =
        upastas::SemBarraFinal(tmp && tmp[0] == '/' ? std::string(tmp) : std::string("/tmp"));
    // For a TMPDIR of "/" the base is dropped, so the name is "/orvalis-1000" and not
    // "//orvalis-1000". Each effective uid gets its own folder.
    const std::string pasta = (base == "/" ? "" : base) + "/orvalis-" + std::to_string(::geteuid());
    if (!CriarPastasPrivadas(pasta, erro)) return {};
    // On success erro is cleared, so a caller that reuses one string sees no stale reason.
    if (erro) erro->clear();
    return pasta + "/";
}

}  // namespace ov
