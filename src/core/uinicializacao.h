#pragma once

// The pure decisions of the program's start: which guards run, which demo scenes the command
// line asks for, how far the opening window is frozen, and the last-resort "erro.txt" line.
// main() and the application controller act on them.

#include "core/udatahora.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ov {

// The scene of the categories showcase ("--demo-categorias"): a number no other scene uses.
inline constexpr int kCenaCategorias = 170;
// The shop name shown in demo mode.
inline constexpr const char* kEmpresaNomeDemo = "Mercearia Boa Vista";

// One demo switch of the command line.
struct TChaveDemo {
    std::string_view Nome;         // "--demo-vendas"
    int Cena = -1;                 // scene to open; -1: none (the start page)
    bool ListaCategorias = false;  // open the product form's category list instead of a scene
    bool SemConexao = false;       // mark the connection as lost first ("--demo-semrede")
    bool EmpresaDemo = false;      // company id "demo" first ("--demo-subir")
};

// Every demo switch, in the order they are documented.
const std::vector<TChaveDemo>& ChavesDemo();

// The switch a parameter names, compared in lower case ("--DEMO" is "--demo"); none when it
// names none.
std::optional<TChaveDemo> ProcurarChaveDemo(std::string_view parametro);

// The frozen moment of the opening window a parameter asks for: "--demo-abertura=" in exactly
// this case, followed by a number made of the (up to 6) characters after the "=", or 3000 when
// they are not one. None for any other parameter.
std::optional<int> LerAberturaDemo(std::string_view parametro);

// What the start does for a command line (parametros without the program name).
struct TPlanoInicio {
    // Only a start without any parameter takes the single-instance lock, finishes a downloaded
    // update, keeps the start-with-the-session entry, plays the opening and resumes the saved
    // session.
    bool GarantirInstancia = false;
    bool ConcluirAtualizacao = false;
    bool SincronizarAutoinicio = false;
    bool MostrarAbertura = false;
    bool RetomarSessao = false;
    std::vector<int> AberturasCongeladas;  // MostrarAbertura(ms) for each, in order
    std::vector<TChaveDemo> Demos;         // the demo switches, in order (repeats kept)
    bool ModoDemo() const { return !Demos.empty(); }
};
TPlanoInicio PlanejarInicio(const std::vector<std::string>& parametros);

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
