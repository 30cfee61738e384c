#include "products/ulinhaprod_demo.h"

#include "core/uapi.h"
#include "core/udatahora.h"

namespace ov {

namespace ulinhaprod_demo {

struct TEventoDemo {
    const char* Tipo;
    const char* Titulo;
    const char* Detalhe;
    double Quantidade;
};

// The demo's history: one of each kind, the newest first.
constexpr TEventoDemo kEventosDemo[] = {
    {"venda", "Venda no caixa", "Caixa 1 · Ana", 3},
    {"venda", "Venda no caixa", "Caixa 2 · Bruno", 1.5},
    {"entrada_nota", "Entrada por nota", "NF 12345 · Distribuidora Central", 40},
    {"venda_cancelada", "Venda cancelada", "Caixa 1 · devolvido ao estoque", 2},
    {"devolucao", "Devolução de cliente", "Troca no balcão", 1},
    {"venda", "Venda no caixa", "Caixa 1 · Ana", 12},
    {"entrada_manual", "Entrada de estoque", "Ajuste na mão", 25},
    {"cadastro", "Produto cadastrado", "", 0},
};

}  // namespace ulinhaprod_demo

bool LinhaProdutoDemo(TEventosProd& eventos) {
    if (!EmModoDemo()) return false;
    const TDateTime agora = ObterAgoraServidor();
    int i = 0;
    for (const ulinhaprod_demo::TEventoDemo& d : ulinhaprod_demo::kEventosDemo) {
        TEventoProd e;
        e.chave = "d" + std::to_string(i + 1);
        e.tipo = d.Tipo;
        e.titulo = d.Titulo;
        e.detalhe = d.Detalhe;
        e.quando = agora - 0.37 * i;
        e.quantidade = d.Quantidade;
        eventos.push_back(std::move(e));
        ++i;
    }
    return true;
}

}  // namespace ov
