#pragma once

// The demo showcase's settings. The start-up plan (src/app) reads them once, from the
// environment's OV_DEMO_ variables and the demo switches of the command line, and hands them
// down here before any window opens; pages and the main window only read them. Tests set
// their own with AlterarAjustesDemo.
//
// A variable is kept as the environment gave it (nullopt when unset): each reader still
// interprets its own, as it always did.

#include <functional>
#include <optional>
#include <string>

namespace ov {

struct TAjustesDemo {
    std::optional<std::string> Venda;        // OV_DEMO_VENDA: the sales row the scene opens
    std::optional<std::string> Rolar;        // OV_DEMO_ROLAR: how far a scene's sheet scrolls
    std::optional<std::string> Ver;          // OV_DEMO_VER: the ABC curve shows classes B and C
    std::optional<std::string> Avisos;       // OV_DEMO_AVISOS: "1" opens the notices drawer
    std::optional<std::string> Fila;         // OV_DEMO_FILA: the queue count the top bar shows
    std::optional<std::string> Fim;          // OV_DEMO_FIM: the settings page scrolled down
    std::optional<std::string> Aviso;        // OV_DEMO_AVISO: the product page's pill
    std::optional<std::string> AvisoFicha;   // OV_DEMO_AVISO_FICHA: the product form's pill
    std::optional<std::string> Ncm;          // OV_DEMO_NCM: the count of products without NCM
    std::optional<std::string> Sugestao;     // OV_DEMO_SUG: "iniciar" starts the suggestion
    std::optional<std::string> ListaCompra;  // OV_DEMO_LC: the open purchase's scene
    // Switches that change a page beyond the scene they open.
    bool ConfigIfood = false;    // "--demo-config-ifood": the Food sections may be edited
    bool ConfigCartoes = false;  // "--demo-config-cartoes": the card sections with samples
    bool ConfigAvisos = false;   // "--demo-avisos": the settings' result cards
    // "--demo-ficha-complementos": the product form offers the add-on groups.
    bool FichaComplementos = false;
};

// The settings in force (all empty at start).
const TAjustesDemo& AjustesDemo();
// Replaces them (the start-up plan; tests).
void DefinirAjustesDemo(TAjustesDemo ajustes);
// Changes some of them in place.
void AlterarAjustesDemo(const std::function<void(TAjustesDemo&)>& alteracao);

}  // namespace ov
