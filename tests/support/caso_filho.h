// One disabled case of this very test program run in a child process, for a test that must kill
// a process or watch one end without ending itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

extern char** environ;

namespace ov::teste {

// Starts /proc/self/exe as programa running only the case caso (a DISABLED_ one), with this
// process's environment less the settings that would filter that case away or write over the
// parent's report (CI splits each program into parts), plus extras ("NOME=valor").
// manterAberto, when not -1, is a descriptor the child keeps across the exec. Returns the
// child's pid, or -1 when no child could start.
inline pid_t IniciarCasoFilho(const std::string& programa, const std::string& caso,
                              const std::vector<std::string>& extras, int manterAberto = -1) {
    // Everything the child needs is prepared before the fork: it only calls execve.
    std::vector<std::string> ambiente;
    for (char** e = environ; *e; ++e) {
        const std::string_view variavel(*e);
        if (variavel.starts_with("GTEST_TOTAL_SHARDS=") ||
            variavel.starts_with("GTEST_SHARD_INDEX=") ||
            variavel.starts_with("GTEST_SHARD_STATUS_FILE=") ||
            variavel.starts_with("GTEST_OUTPUT="))
            continue;
        ambiente.emplace_back(*e);
    }
    ambiente.insert(ambiente.end(), extras.begin(), extras.end());
    std::vector<char*> envp;
    for (std::string& e : ambiente)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string nome = programa;
    std::string filtro = "--gtest_filter=" + caso;
    std::string desativados = "--gtest_also_run_disabled_tests";
    char* argv[] = {nome.data(), filtro.data(), desativados.data(), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (manterAberto != -1) ::fcntl(manterAberto, F_SETFD, 0);
        ::execve("/proc/self/exe", argv, envp.data());
        ::_exit(127);
    }
    return pid;
}

}  // namespace ov::teste
