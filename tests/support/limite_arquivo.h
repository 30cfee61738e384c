// A write the disk refuses, for any user: a child process whose files cannot grow past a
// limit (RLIMIT_FSIZE). Root writes into read-only folders, so a permission never shows a
// failed write when the tests run as root (as CI does); a size limit holds for everyone.
#pragma once

#include <csignal>
#include <functional>
#include <optional>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ov::teste {

// Runs acao in a forked child in which no file can grow past limite bytes: a write past it
// fails with EFBIG (SIGXFSZ is ignored there, so it does not end the child). What acao returns
// comes back as text; nothing when the child could not run or did not end normally. The child
// shares nothing with this process afterwards: what acao changes in memory stays there, what
// it writes on disk is what the parent then checks. acao must not wait for other threads of
// this process (they do not exist in the child).
inline std::optional<std::string> NoFilhoComLimiteDeArquivo(
    size_t limite, const std::function<std::string()>& acao) {
    int canal[2];
    if (::pipe(canal) != 0) return std::nullopt;
    const pid_t filho = ::fork();
    if (filho < 0) {
        ::close(canal[0]);
        ::close(canal[1]);
        return std::nullopt;
    }
    if (filho == 0) {
        ::close(canal[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit atual{};
        ::getrlimit(RLIMIT_FSIZE, &atual);
        rlimit novo{static_cast<rlim_t>(limite), atual.rlim_max};
        if (::setrlimit(RLIMIT_FSIZE, &novo) != 0) ::_exit(2);
        std::string saida;
        try {
            saida = acao();
        } catch (...) {
            ::_exit(3);
        }
        // A pipe is no file: the limit does not apply to it.
        for (size_t feito = 0; feito < saida.size();) {
            const ssize_t n = ::write(canal[1], saida.data() + feito, saida.size() - feito);
            if (n <= 0) ::_exit(4);
            feito += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(canal[1]);
    std::string saida;
    char bloco[4096];
    for (;;) {
        const ssize_t n = ::read(canal[0], bloco, sizeof bloco);
        if (n > 0) {
            saida.append(bloco, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    ::close(canal[0]);
    int estado = 0;
    while (::waitpid(filho, &estado, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) return std::nullopt;
    return saida;
}

}  // namespace ov::teste
