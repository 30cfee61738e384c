#include "food/ureservas_demo.h"

namespace ov {

TReservas ReservasDemo(TDateTime dia) {
    struct TLinhaDemo {
        const char* Nome;
        const char* Telefone;
        const char* Observacao;
        const char* Status;
        const char* Origem;
    };
    const TLinhaDemo linhas[] = {
        {"Mariana Costa", "11987654321", "Aniversário, trazer vela", "confirmada", "balcao"},
        {"Rafael Souza", "11976543210", "", "pendente", "whatsapp"},
        {"Beatriz Lima", "", "Perto da janela", "confirmada", "balcao"},
        {"Carlos Pereira", "", "", "chegou", "balcao"},
        {"Juliana Alves", "", "", "nao_veio", "balcao"},
    };
    TReservas lista;
    const TDateTime base = SoData(dia);
    for (int i = 0; i < 5; ++i) {
        const TLinhaDemo& l = linhas[i];
        TReserva r;
        r.Id = "r" + std::to_string(i);
        r.Nome = l.Nome;
        r.Telefone = l.Telefone;
        r.Observacao = l.Observacao;
        r.Status = l.Status;
        r.Origem = l.Origem;
        r.Pessoas = 2 + i;
        r.Quando = base + (19.0 + 0.5 * i) / 24.0;
        lista.push_back(r);
    }
    return lista;
}

}  // namespace ov
