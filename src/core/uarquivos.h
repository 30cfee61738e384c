#pragma once

// The data folder and whole-file helpers every local file of the program goes through.

#include <cstddef>
#include <string>
#include <string_view>

namespace ov {

// The per-user data folder ($XDG_DATA_HOME/Orvalis, by default ~/.local/share/Orvalis), with a
// trailing slash. Created (mode 0700, with any missing parent) on every call: nothing is
// cached, so a folder deleted while the program runs comes back at the next use.
std::string ObterPastaDados();

// The whole file as bytes; empty when it does not exist or cannot be read. folga: room kept
// free past the end of the buffer (for a parser that reads past the text, without a copy).
std::string LerArquivoTexto(const std::string& caminho, size_t folga = 0);

// Replaces the file by rename: writes caminho + ".tmp" (replacing a leftover), flushes it to
// disk, renames it over caminho and flushes the folder. The old file stays whole until the
// rename, so a reader or a crash sees either the old or the new content. New files get mode
// 0600. Returns false with a Portuguese message in erro when any step fails; the temporary
// file is then removed and the old file is untouched.
bool GravarArquivoAtomico(const std::string& caminho, std::string_view bytes,
                          std::string* erro = nullptr);

// A new random id for a record created on this computer: 36 lower-case characters,
// 8-4-4-4-12 hexadecimal digits, no braces.
std::string NovoIdLocal();

// A short Portuguese description of an errno value, for messages about local files.
std::string DescreverErroArquivo(int codigo);

}  // namespace ov
