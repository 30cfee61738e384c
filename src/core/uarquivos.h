#pragma once

// The data folder and whole-file helpers every local file of the program goes through.

#include "platform/upastas.h"  // DescreverErroArquivo

#include <cstddef>
#include <string>
#include <string_view>

namespace ov {

// The per-user data folder ($XDG_DATA_HOME/Orvalis, by default ~/.local/share/Orvalis), with a
// trailing slash. Made ready on every call (CriarPastasPrivadas: created with mode 0700 and any
// missing parent, an existing one of this user narrowed to 0700): nothing is cached, so a
// folder deleted while the program runs comes back at the next use. Empty, with the Portuguese
// reason in erro, when there is no home folder or the folder is not this user's own (a link,
// someone else's): nothing is then read or written anywhere else.
std::string ObterPastaDados(std::string* erro = nullptr);

// The data folder + nome; empty when the data folder cannot be used (see ObterPastaDados), so
// that an empty path reads as a missing file and GravarArquivoAtomico refuses it with the
// folder's reason.
std::string CaminhoNaPastaDados(std::string_view nome);

// A sub-folder of the data folder (nome without slashes), made ready the same way, with a
// trailing slash; empty with the reason in erro when it cannot be used.
std::string ObterSubpastaDados(std::string_view nome, std::string* erro = nullptr);

// The whole file as bytes; empty when it does not exist or cannot be read. folga: room kept
// free past the end of the buffer (for a parser that reads past the text, without a copy).
std::string LerArquivoTexto(const std::string& caminho, size_t folga = 0);

// Replaces the file by rename: writes caminho + ".tmp", flushes it to disk, renames it over
// caminho and flushes the folder. The old file stays whole until the rename, so a reader or a
// crash sees either the old or the new content. New files get mode 0600. The temporary file is
// always a new one (never through a link planted at its name); a leftover of an interrupted
// write is removed first when it is a regular file of this user, and anything else there makes
// the write fail. A path that is not absolute (the data folder could not be used) is refused
// with the data folder's reason. Returns false with a Portuguese message in erro when any step
// fails; the temporary file is then removed and the old file is untouched.
bool GravarArquivoAtomico(const std::string& caminho, std::string_view bytes,
                          std::string* erro = nullptr);

// A new random id for a record created on this computer: 36 lower-case characters,
// 8-4-4-4-12 hexadecimal digits, no braces.
std::string NovoIdLocal();

}  // namespace ov
