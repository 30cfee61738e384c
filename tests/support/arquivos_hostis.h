#pragma once

// Broken and hostile things put where one of our files should be, for the tests of every
// reader: each reader must refuse them with its message, promptly, and leave them as they are.

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace ov::teste {

struct TArquivoHostil {
    const char* Nome;
    // Permission bits do not stop root: such a case is skipped when the tests run as root.
    bool SoSemRoot = false;
    // The good file's bytes stay at the path and come back whole with Consertar.
    bool GuardaConteudo = false;
    // What the reader's message must say.
    std::string Motivo;
    // Turns the good file at caminho into the hostile thing (limite: the reader's limit).
    std::function<void(const std::string& caminho, size_t limite)> Estragar;
    // The hostile thing is still there, untouched.
    std::function<bool(const std::string& caminho, size_t limite)> Continua;
    // Puts the good file back (GuardaConteudo) or leaves nothing at the path.
    std::function<void(const std::string& caminho, size_t tamanhoOriginal)> Consertar;
};

inline std::vector<TArquivoHostil> ArquivosHostis() {
    namespace fs = std::filesystem;
    auto tirar = [](const std::string& caminho) {
        std::error_code ec;
        fs::remove_all(caminho, ec);
    };
    auto tipo = [](const std::string& caminho) {
        std::error_code ec;
        return fs::symlink_status(caminho, ec).type();
    };
    return {
        {"unreadable by permission", true, true, "sem permissão de leitura",
         [](const std::string& c, size_t) { ::chmod(c.c_str(), 0); },
         [](const std::string& c, size_t) {
             struct stat st {};
             return ::lstat(c.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0777) == 0;
         },
         [](const std::string& c, size_t) { ::chmod(c.c_str(), 0600); }},
        {"a folder at the path", false, false, "o caminho é uma pasta",
         [tirar](const std::string& c, size_t) {
             tirar(c);
             fs::create_directories(c + "/dentro");
         },
         [tipo](const std::string& c, size_t) {
             return tipo(c) == fs::file_type::directory && fs::exists(c + "/dentro");
         },
         [tirar](const std::string& c, size_t) { tirar(c); }},
        {"a FIFO at the path", false, false, "não é um arquivo comum",
         [tirar](const std::string& c, size_t) {
             tirar(c);
             ::mkfifo(c.c_str(), 0600);
         },
         [tipo](const std::string& c, size_t) { return tipo(c) == fs::file_type::fifo; },
         [tirar](const std::string& c, size_t) { tirar(c); }},
        {"a symbolic link to /dev/zero", false, false, "não é um arquivo comum",
         [tirar](const std::string& c, size_t) {
             tirar(c);
             fs::create_symlink("/dev/zero", c);
         },
         [tipo](const std::string& c, size_t) {
             return tipo(c) == fs::file_type::symlink && fs::read_symlink(c) == "/dev/zero";
         },
         [tirar](const std::string& c, size_t) { tirar(c); }},
        // Sparse: one byte over the limit costs no disk.
        {"one byte over the limit", false, true, "grande demais",
         [](const std::string& c, size_t limite) {
             (void)::truncate(c.c_str(), static_cast<off_t>(limite + 1));
         },
         [](const std::string& c, size_t limite) {
             struct stat st {};
             return ::lstat(c.c_str(), &st) == 0 && static_cast<size_t>(st.st_size) == limite + 1;
         },
         [](const std::string& c, size_t tamanho) {
             (void)::truncate(c.c_str(), static_cast<off_t>(tamanho));
         }},
    };
}

}  // namespace ov::teste
