#pragma once

// What the program's start shares with the rest: the demo showcase's fixed names, and the
// last-resort "erro.txt" line. The start-up plan itself (guards, demo switches, the frozen
// opening, the demo settings) is app/uplanoinicio.h.

#include "core/udatahora.h"

#include <exception>
#include <string>

namespace ov {

// The scene of the categories showcase ("--demo-categorias"): a number no other scene uses.
inline constexpr int kCenaCategorias = 170;
// The shop name shown in demo mode.
inline constexpr const char* kEmpresaNomeDemo = "Mercadinho Bom Dia";

// An exception's class name (demangled: "std::runtime_error") and message.
struct TDescricaoErro {
    std::string Classe;
    std::string Mensagem;
};
TDescricaoErro DescreverExcecao(std::exception_ptr excecao);

// The line of "erro.txt": "dd/mm/yyyy hh:nn:ss" (local time), two blanks, the class name,
// ": " and the message.
std::string LinhaErroFatal(TDateTime agoraLocal, const std::string& classe,
                           const std::string& mensagem);

// Writes the line (with a line break) as "erro.txt" beside the executable, replacing any
// earlier file, or in the data folder when the executable's folder cannot be written. Returns
// the file written; empty when neither could be (nothing else is reported).
std::string GravarErroFatal(const std::string& classe, const std::string& mensagem);

}  // namespace ov
