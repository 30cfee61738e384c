#include "fiscal/unotas_demo.h"

#include "core/uapi.h"

namespace ov {

TNotasHist HistoricoNotasDemo() {
    const TDateTime agora = ObterAgoraServidor();
    TNotasHist notas(3);

    TNotaHist& a = notas[0];
    a.id = "demo-nota-1";
    a.numero = "1042";
    a.status = "autorizada";
    a.cliente = "Mercearia Boa Vista Ltda";
    a.serie = "1";
    a.chave = "35250312345678000190550010000010421000010420";
    a.cliEmail = "compras@boavista.com.br";
    a.cliFone = "(11) 98765-4321";
    a.emailPara = a.cliEmail;
    a.emailEm = agora - 1;
    a.temZap = true;
    a.modelo = 55;
    a.pedidos = 4;
    a.criadoEm = agora - 1;
    a.total = 1284.9;

    TNotaHist& b = notas[1];
    b.id = "demo-nota-2";
    b.numero = "1041";
    b.status = "autorizada";
    b.cliente = "Padaria Santa Clara";
    b.serie = "1";
    b.chave = "35250312345678000190550010000010411000010417";
    b.modelo = 55;
    b.pedidos = 2;
    b.criadoEm = agora - 3;
    b.total = 356.4;

    TNotaHist& c = notas[2];
    c.id = "demo-nota-3";
    c.status = "erro";
    c.cliente = "Restaurante Sabor da Serra";
    c.erro = "Rejeição 209: IE do destinatário inválida.";
    c.serie = "1";
    c.modelo = 55;
    c.pedidos = 3;
    c.criadoEm = agora - 5;
    c.total = 712.35;
    return notas;
}

TPedsNota PedidosNotaDemo() {
    const TDateTime agora = ObterAgoraServidor();
    TPedsNota pedidos;
    for (int i = 0; i < 3; ++i) {
        TPedNota p;
        p.id = "demo-pedido-" + std::to_string(300 + i);
        p.numero = 300 + i;
        p.qtdItens = 5 + i;
        p.criadoEm = agora - i;
        p.total = 120.5 * (i + 1);
        p.formaPagamento = "Fiado";
        p.pago = false;
        pedidos.push_back(std::move(p));
    }
    return pedidos;
}

}  // namespace ov
