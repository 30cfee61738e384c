#pragma once

// The shop's sales as the point-of-sale terminals wrote them (table "pedidos"), read for the
// sales history: all sales of a period and one sale with its lines. This program only reads
// them. Captions of status, NFC-e state and channel are made here so every page shows the same.

#include "core/udatahora.h"

#include <atomic>
#include <string>
#include <vector>

namespace ov {

struct TItemVenda {
    std::string nome;
    double quantidade = 0;
    double preco = 0;  // unit price
};

struct TVenda {
    std::string id;
    std::string id_curto;  // the first 8 characters of id
    std::string cliente_nome;
    std::string forma_pagamento;  // as the terminal wrote it
    std::string vendedor_nome;
    std::string status_texto;  // "Concluída", "Cancelada", ... or the raw status
    std::string canal;
    std::string origem;
    std::string observacao;
    std::string nfce_texto;  // "NFC-e autorizada", ... or empty
    std::string motivo_cancelamento;
    std::string entrega_endereco;
    TDateTime criado_em = 0;  // local
    double subtotal = 0;
    double desconto_pct = 0;
    double total = 0;
    double valor_recebido = 0;
    double troco = 0;
    bool cancelado = false;
    bool pendente = false;
    std::vector<TItemVenda> itens;
};
using TVendas = std::vector<TVenda>;

// The sales created in [inicio, fim) (local date-times), newest first, without the ones entered
// by hand; at most 5000. On failure the sales of the pages read before stay in vendas.
bool CarregarVendas(TDateTime inicio, TDateTime fim, TVendas& vendas, std::string& erro);
// One sale with its lines; "Venda não encontrada." when the shop has no sale with that id.
bool CarregarVenda(const std::string& id, TVenda& venda, std::string& erro);

// Whether fiscal notes can be issued for the sale at all: never for a sample sale (its id says
// "demo") nor for any sale of demo mode.
bool VendaEmiteNota(const TVenda& venda);
// Whether the sale counts in totals: neither cancelled nor pending.
bool ContaComoVenda(const TVenda& venda);
// The display name of the sale's channel ("Balcão", "Catálogo", "iFood", ...).
std::string NomearCanalVenda(const TVenda& venda);

}  // namespace ov
