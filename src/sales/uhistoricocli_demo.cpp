#include "sales/uhistoricocli_demo.h"

#include "core/uapi.h"

namespace ov {

namespace uhistoricocli_demo {

const char* const kItensDemo[] = {
    "2x Pão francês, 1x Leite integral 1 L", "1x Café torrado 500 g",
    "3x Refrigerante 2 L, 1x Salgadinho",    "1,5x Queijo muçarela, 1x Presunto",
    "6x Cerveja lata, 1x Carvão 3 kg",       "1x Arroz 5 kg, 1x Feijão 1 kg",
};
const char* const kFormasDemo[] = {"Pix", "Fiado", "Dinheiro", "Débito"};

}  // namespace uhistoricocli_demo

using namespace uhistoricocli_demo;

TEventosCli EventosDemoCliente() {
    const TDateTime agora = ObterAgoraServidor();
    TEventosCli eventos;
    for (int i = 0; i < 9; ++i) {
        TEventoCli ev;
        ev.quando = agora - 0.1 - 1.7 * i;
        ev.criadoEm = FormatarDataHoraUtc(ev.quando);
        ev.valor = 18.5 + 13.37 * i;
        ev.tipo = i == 5 ? "cancelada" : "compra";
        ev.rotulo = kFormasDemo[i % 4];
        ev.detalhe = kItensDemo[i % 6];
        if (i == 3) {
            ev.tipo = "pagamento";
            ev.rotulo = "Pagou o fiado · Pix";
            ev.valor = 120;
            ev.detalhe = "Abatimento da caderneta";
        }
        eventos.push_back(std::move(ev));
    }
    return eventos;
}

TEventosCli EventosDemoCarteira() {
    const TDateTime agora = ObterAgoraServidor();
    TEventosCli eventos;
    for (int i = 0; i < 9; ++i) {
        TEventoCli ev;
        ev.quando = agora - 0.1 - 1.7 * i;
        ev.criadoEm = FormatarDataHoraUtc(ev.quando);
        ev.valor = 18.5 + 13.37 * i;
        ev.rotulo = "Caixa 1 · Marcos";
        ev.detalhe = kItensDemo[i % 6];
        if (i == 6) {
            ev.tipo = "cancelada";
        } else if (i < 4) {
            ev.tipo = "carteira_aberta";
        } else {
            ev.tipo = "carteira_paga";
            ev.detalhe =
                "Pago em " + FormatarDataHora(ev.quando + 3, "dd/mm/yyyy") + " · " + ev.detalhe;
        }
        eventos.push_back(std::move(ev));
    }
    return eventos;
}

TResumoLinha ResumoDemoCliente() {
    const TDateTime agora = ObterAgoraServidor();
    return TResumoLinha{47, 1, 3874.35, agora - 96, agora - 0.1};
}

TResumoLinha ResumoDemoCarteira() {
    const TDateTime agora = ObterAgoraServidor();
    return TResumoLinha{23, 0, 612.4, agora - 60, agora - 0.1};
}

}  // namespace ov
