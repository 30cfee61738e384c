// The credit book of demo mode: six open accounts, three settled ones, their purchases and
// the payments of one customer.

#include "core/ucaderneta_demo.h"

#include "core/uapi.h"

namespace ov {

TDevedores DevedoresDemo() {
    const TDateTime agora = ObterAgoraServidor();
    return {
        {"d3m0-cli-1", "cliente", "Ana Souza", "11987654321", "", 186.40, 500, 4, agora - 18, false,
         0},
        {"d3m0-cli-2", "cliente", "Carlos Lima", "11976543210", "", 92.15, 300, 2, agora - 9, false,
         0},
        {"d3m0-cli-3", "cliente", "Beatriz Rocha", "11965432109", "", 412.80, 600, 7, agora - 33,
         false, 0},
        {"d3m0-cli-4", "cliente", "Daniel Alves", "11954321098", "", 37.50, 200, 1, agora - 3,
         false, 0},
        {"d3m0-func-1", "funcionario", "Marcos Pereira", "11943210987", "Repositor", 64.90, 250, 3,
         agora - 12, false, 0},
        {"d3m0-func-2", "funcionario", "Juliana Costa", "11932109876", "Operadora de caixa", 28.00,
         250, 1, agora - 5, false, 0},
    };
}

TDevedores QuitadosDemo() {
    const TDateTime agora = ObterAgoraServidor();
    return {
        {"q-d3m0-cli-5", "cliente", "Fernanda Dias", "11921098765", "", 245.30, 400, 5, agora - 20,
         true, agora - 6},
        {"q-d3m0-cli-6", "cliente", "Gustavo Nunes", "11910987654", "", 88.00, 300, 2, agora - 15,
         true, agora - 2},
        {"q-d3m0-func-3", "funcionario", "Paulo Ramos", "11909876543", "Entregador", 52.40, 250, 2,
         agora - 11, true, agora - 1},
    };
}

TCompras ComprasDemo(const std::string& id, bool todas) {
    const TDateTime agora = ObterAgoraServidor();
    TCompras abertas = {
        {"d3m0-compra-1", "1042", "Caderneta", agora - 18, 84.90, 0, 84.90, 0, ""},
        {"d3m0-compra-2", "1077", "Caderneta", agora - 11, 63.35, 0, 63.35, 0, ""},
        {"d3m0-compra-3", "1103", "Caderneta", agora - 4, 38.15, 0, 38.15, 0, ""},
    };
    TCompras pagas = {
        {"d3m0-compra-4", "0981", "Caderneta", agora - 40, 120.00, 120.00, 0, agora - 30,
         LinhaRecebimento(agora - 35, "Dinheiro", 50.00) + "\n" +
             LinhaRecebimento(agora - 30, "Pix (cobrança do sistema)", 70.00)},
        {"d3m0-compra-5", "1008", "Caderneta", agora - 28, 45.60, 45.60, 0, agora - 21,
         LinhaRecebimento(agora - 21, "Cartão de débito", 45.60)},
    };
    if (!id.empty() && id[0] == 'q') return pagas;
    if (todas) abertas.insert(abertas.end(), pagas.begin(), pagas.end());
    return abertas;
}

void CobrancaDemo(TPagamentos& pagamentos, TCobrancaInfo& info) {
    const TDateTime agora = ObterAgoraServidor();
    pagamentos = {{agora - 1, 50.00, "Pix", "Juliana", "Venda 1042", ""},
                  {agora - 6, 35.00, "Dinheiro", "Marcos", "Venda 0981", "Pagou no balcão"}};
    info = TCobrancaInfo{};
    info.pago = 85.00;
    info.temAsaas = true;
    info.cpfOk = true;
}

TPixGerado PixDemo() {
    TPixGerado pix;
    pix.valor = 450;
    pix.quantas = 1;
    pix.vencimento = "31/12/2026";
    pix.copiaECola =
        "00020126360014br.gov.bcb.pix0114EXEMPLO-ORVALIS5204000053039865406450.005802BR5912LOJA "
        "EXEMPLO6009SAO PAULO62140510DEMONAOPAG6304ABCD";
    return pix;
}

std::string AvisoCobrancaDemo() {
    return "No modo de exemplo nenhuma cobrança sai de verdade.";
}

}  // namespace ov
