#pragma once

// The start-up plan: what the start does for a command line and an environment. Which guards
// run, which demo scenes the switches ask for, how far the opening window is frozen, and the
// demo settings (the OV_DEMO_ variables and the switches that change a page) - each read here
// once; main() hands the settings down (DefinirAjustesDemo) before any window opens, and the
// application controller opens the scenes.

#include "core/uajustesdemo.h"
#include "shell/uescolhasjanela.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ov {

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
    TAjustesDemo AjustesDemo;              // handed down before any window opens
    // OV_DEMO_HORA ("hh:mm"): the demo's clock starts at that minute of today (FixarHoraServidor
    // before any scene opens), so tools and tests see the same showcase at any real hour. Unset
    // or unreadable: none, and ErroHoraDemo says why when it was unreadable.
    std::optional<int> MinutoDemo;
    std::string ErroHoraDemo;
    bool ModoDemo() const { return !Demos.empty(); }
};
// How the main window starts after a sign-in (demo false) or a demo switch (demo true): a
// sign-in shows the start page, starts the update checker and the command poller and returns
// to the start page after ten idle minutes; the demo shows the product page with its search in
// focus (the switch's scene follows), starts no service and stays on the scene.
TEscolhasJanela EscolhasJanela(bool demo);

// "hh:mm" (or "h:mm") from 00:00 to 23:59 as the minute of the day; none for anything else.
std::optional<int> LerHoraDemo(std::string_view texto);

// lerVariavel reads one environment variable (nullptr when unset); std::getenv by default.
using TLerVariavel = std::function<const char*(const char*)>;
TPlanoInicio PlanejarInicio(const std::vector<std::string>& parametros,
                            const TLerVariavel& lerVariavel = {});

}  // namespace ov
