#pragma once

#include "shell/upaginas.h"

namespace ov {

// What the window does differently for the way it was entered (a sign-in, or the demo
// showcase). The start-up plan decides it (EscolhasJanela, app/uplanoinicio.h) and hands it to
// the window before AoEntrar: the window never asks which mode it is in. The defaults are a
// sign-in's.
struct TEscolhasJanela {
    int PaginaInicial = pgInicio;  // the page AoEntrar shows
    bool FocoNaBusca = false;      // the product search takes the focus then
    bool IniciarServicos = true;   // AoEntrar starts the update checker and the command poller
    bool VoltaAoInicio = true;     // ten idle minutes lead back to the start page
};

}  // namespace ov
