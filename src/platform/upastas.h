#pragma once

#include <string>

namespace ov {

// The user's home folder without a trailing slash: $HOME when it is an absolute path, else
// the home of the effective user in the password database; empty when neither gives one.
// Nothing falls back to a folder other users share.
std::string PastaPessoal();

// The user's base folders as the XDG rules give them, without a trailing slash: the variable's
// value when it is an absolute path, else PastaPessoal() followed by the default; empty when
// there is no home.
std::string PastaDadosXdg();         // $XDG_DATA_HOME, default ~/.local/share
std::string PastaConfiguracaoXdg();  // $XDG_CONFIG_HOME, default ~/.config

// The message for a program that cannot tell where the user's home is.
inline constexpr const char* kMsgSemPastaPessoal =
    "Não foi possível saber a pasta pessoal deste usuário (a variável HOME não está definida e "
    "o sistema não informa a pasta). Defina HOME e abra o programa de novo.";

// mkdir -p where every folder created gets mode 0700; folders that exist are left as they are.
// False with a Portuguese message in erro when a folder cannot be created.
bool CriarPastasFaltando(const std::string& caminho, std::string* erro = nullptr);

// A folder of the program's own (the data folder, the key's folder, their sub-folders): the
// missing parts are created as by CriarPastasFaltando, and the last one must be a real folder
// (not a symbolic link) owned by the effective user; a wider mode is narrowed to 0700. False
// with a Portuguese message in erro when it is anything else: then nothing may be put there.
bool CriarPastasPrivadas(const std::string& caminho, std::string* erro = nullptr);

// The program's temporary folder of this user, with a trailing "/": "orvalis-<uid>" in $TMPDIR
// (when it is an absolute path) or /tmp, made ready as by CriarPastasPrivadas, so what the
// program puts there (files for the browser or the PDF viewer, the single-instance socket when
// there is no run-time folder) cannot be swapped, read or blocked by another user. Empty with
// the reason in erro when it cannot be used.
std::string ObterPastaTemporaria(std::string* erro = nullptr);

// A short Portuguese description of an errno value, for messages about local files.
std::string DescreverErroArquivo(int codigo);

// Flushes a folder's entries to disk after a file was created, renamed or linked in it, so that
// a power cut cannot bring the old entry back or take the new one away. 0 when done, and also
// when this folder cannot be flushed at all (a file system that does not sync folders, a
// folder this user may write but not open): nothing more can be done there. Otherwise the
// errno value of the failure (a disk error, out of descriptors), for the caller's message.
int SincronizarPasta(const std::string& pasta);

// For tests: replaces the password-database look-up of PastaPessoal (nullptr restores it).
using TBuscaPastaPessoal = std::string (*)();
void DefinirBuscaPastaPessoal(TBuscaPastaPessoal busca);

// For tests: replaces the fsync of the folder's descriptor in SincronizarPasta (nullptr
// restores it); it answers as fsync does, 0 or -1 with errno set.
using TSincronizarDescritor = int (*)(int fd);
void DefinirSincronizacaoPasta(TSincronizarDescritor sincronizar);

}  // namespace ov
