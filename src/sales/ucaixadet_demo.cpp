#include "sales/ucaixadet_demo.h"

#include "core/uapi.h"

namespace ov {

TCxDet DemoDetalheCaixa() {
    const TDateTime hoje = ObterHojeServidor();
    const double hora = 1.0 / 24, minuto = hora / 60;
    TCxDet d;
    d.vendedorNome = "Marina Souza";
    d.caixaNumero = "2";
    d.abertoEm = hoje + 8 * hora;
    d.fechadoEm = hoje + 16 * hora + 30 * minuto;
    d.aberto = false;
    d.temEsperado = true;
    d.temInformado = true;
    d.valorAbertura = 150;
    d.esperado = 1840.50;
    d.informado = 1832.30;
    d.qtdVendas = 51;
    d.valorVendas = 2986.40;
    d.itensCanceladosQtd = 2;
    d.itensCanceladosValor = 17.48;
    d.vendasCanceladasQtd = 2;
    d.vendasCanceladasValor = 64.70;
    d.pctCancelamento = 2.7;
    d.totalSangrias = 600;
    d.totalReforcos = 100;
    d.totalDinheiro = 1290.50;
    d.totalCartaoDebito = 712.30;
    d.totalCartaoCredito = 498.60;
    d.totalPix = 485;
    d.linhasFechamento = {
        {"Dinheiro", 840.50, 832.30, -8.20}, {"Cartão", 1210.90, 1210.90, 0}, {"Pix", 485, 485, 0}};
    TCxVendaCanc concluida;
    concluida.tipo = "concluida";
    concluida.quando = hoje + 10 * hora + 12 * minuto;
    concluida.canceladaEm = hoje + 10 * hora + 20 * minuto;
    concluida.valor = 42.90;
    concluida.motivo = "Cliente desistiu da compra";
    concluida.formaPagamento = "Cartao";
    concluida.itens = {{"Café torrado 500 g", 1, 24.90}, {"Pão de forma", 2, 9}};
    TCxVendaCanc carrinho;
    carrinho.tipo = "carrinho";
    carrinho.quando = hoje + 14 * hora + 5 * minuto;
    carrinho.valor = 21.80;
    carrinho.resumoItens = "3 itens";
    d.vendas = {concluida, carrinho};
    TCxItemCanc queijo;
    queijo.quando = hoje + 11 * hora + 41 * minuto;
    queijo.produto = "Queijo muçarela";
    queijo.temQuantidade = true;
    queijo.quantidade = 0.352;
    queijo.valor = 12.49;
    TCxItemCanc refri;
    refri.quando = hoje + 15 * hora + 3 * minuto;
    refri.produto = "Refrigerante lata";
    refri.temQuantidade = true;
    refri.quantidade = 1;
    refri.valor = 4.99;
    d.itens = {queijo, refri};
    return d;
}

TCxAlertas DemoAlertasCaixa() {
    TCxAlerta a;
    a.vendedorNome = "Rafael Lima";
    a.caixa = "1";
    a.ticketAntes = 48.20;
    a.ticketAgora = 36.63;
    a.cartaoTicketAntes = 61.40;
    a.cartaoTicketAgora = 42.98;
    a.quedaTicketPct = 24;
    a.quedaCartaoPct = 30;
    return {a};
}

bool ResponderDetalheCaixaDemo(TCxDet& detalhe) {
    if (!EmModoDemo()) return false;
    detalhe = DemoDetalheCaixa();
    return true;
}

bool ResponderAlertasCaixaDemo(TCxAlertas& alertas) {
    if (!EmModoDemo()) return false;
    alertas = DemoAlertasCaixa();
    return true;
}

bool ResponderMovimentosDetalheDemo(TMovs& movs) {
    if (!EmModoDemo()) return false;
    movs.clear();
    return true;
}

}  // namespace ov
