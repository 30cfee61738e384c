// The settings client in demo mode: nothing is sent, the action says so, and the settings cards
// show their samples.

#include "fiscal/uconfiguracoes.h"

#include "core/uapi.h"
#include "core/udatahora.h"
#include "core/ulojaexemplo.h"

#include <algorithm>

namespace ov {

bool ConfiguracoesEnviam() {
    return !EmModoDemo();
}

std::string ConfiguracoesSemEnvio() {
    return EmModoDemo() ? std::string(kDemoConfiguracoes) : std::string();
}

bool ResumoFiscalDeExemplo(TFiscalResumo& resumo) {
    if (!EmModoDemo()) return false;
    resumo = TFiscalResumo{};
    resumo.temCertificado = true;
    resumo.certificadoExpiraEm = FormatarDataHora(ObterHojeServidor() + 270, "yyyy-mm-dd");
    resumo.ambiente = "producao";
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        resumo.cscConfigurado = std::any_of(loja.vendas.begin(), loja.vendas.end(),
                                            [](const TVendaExemplo& v) { return v.nfce != 0; });
    });
    return true;
}

}  // namespace ov
