#include "core/uarquivos.h"

#include "platform/uleiturabloqueante.h"
#include "platform/upastas.h"

#include <QUuid>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ov {

// Helpers private to this unit, named after it so that units compiled together never clash.
namespace uarquivos {

std::string Pasta(const std::string& caminho) {
    size_t barra = caminho.rfind('/');
    if (barra == std::string::npos) return ".";
    if (barra == 0) return "/";
    return caminho.substr(0, barra);
}

// Writers of the same file from several threads share the ".tmp" name; one lock per stripe
// of paths keeps them from interleaving inside it.
std::mutex& TravaDoCaminho(const std::string& caminho) {
    static std::array<std::mutex, 32> travas;
    return travas[std::hash<std::string>{}(caminho) % travas.size()];
}

bool GravarTudo(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t resta = bytes.size();
    while (resta > 0) {
        ssize_t n = ::write(fd, p, resta);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        resta -= static_cast<size_t>(n);
    }
    return true;
}

// Clears the temporary name of a write: a regular file of this user left by an interrupted
// write is removed; anything else there (a link, a folder, someone else's file) is not ours to
// remove or to write through, and fails the write.
bool LiberarTemporario(const std::string& temporario, const std::string& caminho,
                       std::string* erro) {
    struct stat st {};
    if (::lstat(temporario.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
    } else if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
        if (::unlink(temporario.c_str()) == 0 || errno == ENOENT) return true;
    } else if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
    } else {
        if (erro)
            *erro = "Não foi possível criar o arquivo " + caminho + ": já existe " + temporario +
                    ", que não é um arquivo comum deste usuário.";
        return false;
    }
    if (erro)
        *erro = "Não foi possível criar o arquivo " + caminho + ": " + DescreverErroArquivo(errno) +
                ".";
    return false;
}

}  // namespace uarquivos

std::string ObterPastaDados(std::string* erro) {
    const std::string base = PastaDadosXdg();
    if (base.empty()) {
        if (erro) *erro = kMsgSemPastaPessoal;
        return {};
    }
    const std::string pasta = base + "/Orvalis";
    if (!CriarPastasPrivadas(pasta, erro)) return {};
    if (erro) erro->clear();
    return pasta + "/";
}

std::string CaminhoNaPastaDados(std::string_view nome) {
    const std::string pasta = ObterPastaDados();
    if (pasta.empty()) return {};
    return pasta + std::string(nome);
}

std::string ObterSubpastaDados(std::string_view nome, std::string* erro) {
    const std::string dados = ObterPastaDados(erro);
    if (dados.empty()) return {};
    const std::string pasta = dados + std::string(nome);
    if (!CriarPastasPrivadas(pasta, erro)) return {};
    return pasta + "/";
}

namespace uarquivos {

// The reason for a failed open or read, in the words a user of the program understands.
std::string MotivoLeitura(int codigo) {
    switch (codigo) {
        case EACCES:
        case EPERM:
            return "sem permissão de leitura";
        case EMFILE:
        case ENFILE:
            return "o programa está com arquivos abertos demais";
        case ENOMEM:
            return "falta memória";
        default:
            return DescreverErroArquivo(codigo);
    }
}

std::string TamanhoLegivel(size_t bytes) {
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KB";
    return std::to_string(bytes) + " bytes";
}

TLeitura FalhaLeitura(const std::string& caminho, TResultadoLeitura resultado, int codigo,
                      std::string motivo) {
    TLeitura l;
    l.Resultado = resultado;
    l.Codigo = codigo;
    l.Motivo = std::move(motivo);
    l.Erro = "Não foi possível ler o arquivo " + caminho + ": " + l.Motivo + ".";
    return l;
}

TLeitura FalhaDoSistema(const std::string& caminho, int codigo) {
    TResultadoLeitura resultado = TResultadoLeitura::Falhou;
    if (codigo == EACCES || codigo == EPERM) resultado = TResultadoLeitura::SemPermissao;
    return FalhaLeitura(caminho, resultado, codigo, MotivoLeitura(codigo));
}

TLeitura NaoComum(const std::string& caminho, mode_t modo, int codigo) {
    return FalhaLeitura(caminho, TResultadoLeitura::NaoComum, codigo,
                        S_ISDIR(modo) ? "o caminho é uma pasta" : "não é um arquivo comum");
}

TLeitura Grande(const std::string& caminho, size_t limite) {
    return FalhaLeitura(caminho, TResultadoLeitura::Grande, EFBIG,
                        "o arquivo é grande demais (mais de " + TamanhoLegivel(limite) + ")");
}

}  // namespace uarquivos

TArquivoLeitura::~TArquivoLeitura() {
    if (FDescritor >= 0) ::close(FDescritor);
}

TLeitura TArquivoLeitura::Abrir(const std::string& caminho, size_t limite) {
    if (MostrandoPagina()) AvisarLeituraBloqueante("a cópia local \"" + caminho + "\"");
    if (FDescritor >= 0) ::close(FDescritor);
    FDescritor = -1;
    FCaminho = caminho;
    FLimite = limite;
    FTamanho = 0;
    FLido = 0;
    // Our files live in the data folder: an empty path (no usable data folder) is no file, and
    // a relative one is never looked up in whatever folder the program was started from.
    if (caminho.empty()) return {TResultadoLeitura::Ausente, ENOENT, {}, {}};
    if (caminho.front() != '/')
        return uarquivos::FalhaLeitura(caminho, TResultadoLeitura::Falhou, EINVAL,
                                       "o caminho não está na pasta de dados");
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever. A
    // regular file ignores it.
    const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        const int codigo = errno;
        if (codigo == ENOENT) return {TResultadoLeitura::Ausente, codigo, {}, {}};
        // O_NOFOLLOW refuses a symbolic link with ELOOP (it may point at /dev/zero).
        if (codigo == ELOOP) return uarquivos::NaoComum(caminho, S_IFLNK, codigo);
        // A folder opens for reading; a device or socket may fail on its own terms.
        if (codigo == ENXIO || codigo == ENODEV || codigo == EISDIR)
            return uarquivos::NaoComum(caminho, codigo == EISDIR ? S_IFDIR : 0, codigo);
        return uarquivos::FalhaDoSistema(caminho, codigo);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int codigo = errno;
        ::close(fd);
        return uarquivos::FalhaDoSistema(caminho, codigo);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return uarquivos::NaoComum(caminho, st.st_mode, 0);
    }
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > limite) {
        ::close(fd);
        return uarquivos::Grande(caminho, limite);
    }
    FDescritor = fd;
    FTamanho = static_cast<size_t>(st.st_size);
    return {};
}

TLeitura TArquivoLeitura::Ler(char* destino, size_t n, size_t& lidos) {
    lidos = 0;
    // At most limite + 1 bytes in all: one byte past the limit is enough to know it is too
    // large.
    const size_t falta = FLimite + 1 - FLido;
    for (;;) {
        const ssize_t r = ::read(FDescritor, destino, std::min(n, falta));
        if (r < 0) {
            if (errno == EINTR) continue;
            return uarquivos::FalhaDoSistema(FCaminho, errno);
        }
        lidos = static_cast<size_t>(r);
        break;
    }
    FLido += lidos;
    if (FLido > FLimite) return uarquivos::Grande(FCaminho, FLimite);
    return {};
}

bool TArquivoLeitura::LerEm(size_t posicao, char* destino, size_t n) const {
    while (n > 0) {
        const ssize_t r = ::pread(FDescritor, destino, n, static_cast<off_t>(posicao));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        destino += r;
        posicao += static_cast<size_t>(r);
        n -= static_cast<size_t>(r);
    }
    return true;
}

TLeitura LerArquivoLimitado(const std::string& caminho, size_t limite, std::string& conteudo,
                            size_t folga) {
    conteudo.clear();
    TArquivoLeitura arquivo;
    if (TLeitura aberto = arquivo.Abrir(caminho, limite); !aberto.Lido()) return aberto;
    try {
        conteudo.reserve(arquivo.Tamanho() + folga);
    } catch (const std::bad_alloc&) {
        return uarquivos::FalhaDoSistema(caminho, ENOMEM);
    }
    char bloco[65536];
    for (;;) {
        size_t n = 0;
        TLeitura leitura = arquivo.Ler(bloco, sizeof bloco, n);
        if (!leitura.Lido()) {
            conteudo.clear();
            return leitura;
        }
        if (n == 0) break;
        try {
            conteudo.append(bloco, n);
        } catch (const std::bad_alloc&) {
            conteudo.clear();
            return uarquivos::FalhaDoSistema(caminho, ENOMEM);
        }
    }
    return {};
}

std::string LerArquivoTexto(const std::string& caminho, size_t limite) {
    std::string conteudo;
    LerArquivoLimitado(caminho, limite, conteudo);
    return conteudo;
}

bool GravarArquivoAtomico(const std::string& caminho, std::string_view bytes, std::string* erro) {
    std::lock_guard<std::mutex> trava(uarquivos::TravaDoCaminho(caminho));
    const std::string temporario = caminho + ".tmp";
    auto falhar = [&](const char* etapa, int codigo, bool apagarTemporario) {
        if (apagarTemporario) ::unlink(temporario.c_str());
        if (erro)
            *erro = std::string("Não foi possível ") + etapa + " o arquivo " + caminho + ": " +
                    DescreverErroArquivo(codigo) + ".";
        return false;
    };

    if (caminho.empty() || caminho.front() != '/') {
        // Only an unusable data folder gives a path like this: say why it cannot be used.
        std::string motivo;
        if (ObterPastaDados(&motivo).empty() && !motivo.empty()) {
            if (erro) *erro = motivo;
            return false;
        }
        if (erro)
            *erro = "Não foi possível criar o arquivo " + caminho + ": o caminho não é absoluto.";
        return false;
    }
    if (!uarquivos::LiberarTemporario(temporario, caminho, erro)) return false;
    // Always a new file of this user: a link planted at the name is never followed.
    int fd = ::open(temporario.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return falhar("criar", errno, false);
    if (!uarquivos::GravarTudo(fd, bytes)) {
        int codigo = errno;
        ::close(fd);
        return falhar("gravar", codigo, true);
    }
    if (::fsync(fd) != 0) {
        int codigo = errno;
        ::close(fd);
        return falhar("gravar", codigo, true);
    }
    if (::close(fd) != 0) return falhar("gravar", errno, true);
    if (::rename(temporario.c_str(), caminho.c_str()) != 0)
        return falhar("substituir", errno, true);
    // The rename itself must reach the disk, or a power cut can bring the old file back: until
    // it does, the write has not succeeded (the caller keeps what it wrote and tries again).
    if (const int codigo = SincronizarPasta(uarquivos::Pasta(caminho)); codigo != 0)
        return falhar("gravar", codigo, false);
    if (erro) erro->clear();
    return true;
}

std::string NovoIdLocal() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().toStdString();
}

}  // namespace ov
