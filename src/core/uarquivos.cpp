#include "core/uarquivos.h"

#include "platform/upastas.h"

#include <QUuid>

#include <array>
#include <cerrno>
#include <functional>
#include <mutex>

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

}  // namespace uarquivos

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
        default:
            return "erro " + std::to_string(codigo);
    }
}

std::string ObterPastaDados() {
    const std::string pasta = PastaDadosXdg() + "/Orvalis";
    CriarPastasPrivadas(pasta);
    return pasta + "/";
}

std::string LerArquivoTexto(const std::string& caminho, size_t folga) {
    std::string conteudo;
    int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return conteudo;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        conteudo.reserve(static_cast<size_t>(st.st_size) + folga);
    char bloco[65536];
    for (;;) {
        ssize_t n = ::read(fd, bloco, sizeof bloco);
        if (n < 0) {
            if (errno == EINTR) continue;
            conteudo.clear();
            break;
        }
        if (n == 0) break;
        conteudo.append(bloco, static_cast<size_t>(n));
    }
    ::close(fd);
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

    int fd = ::open(temporario.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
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
    // The rename itself must reach the disk, or a power cut can bring the old file back.
    int pasta = ::open(uarquivos::Pasta(caminho).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (pasta >= 0) {
        ::fsync(pasta);
        ::close(pasta);
    }
    if (erro) erro->clear();
    return true;
}

std::string NovoIdLocal() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().toStdString();
}

}  // namespace ov
