/*
 * Builds the demo answers of the fiscal-notes client from the sample shop, which is read through
 * LerLojaExemplo and changed through AlterarLojaExemplo. Each sale carries its own NFC-e number in
 * nfce and the number of the NF-e that grouped it in nfe, with nfe_em; zero means none. The
 * history reads those fields, and the list of pending orders skips any sale with either one set.
 * Issuing writes nfe and nfe_em, so a grouped sale leaves the pending list and joins the history
 * as part of one NF-e row. NotaDaVenda and ChaveNotaExemplo turn one sale into a note row and its
 * access key.
 */
#include "fiscal/unotas_demo.h"

#include "core/uapi.h"
#include "core/utexto.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace ov {

namespace unotas_demo {

// The first NF-e number of the shop's grouped notes.
constexpr int kPrimeiraNfe = 1043;

// A sale with an empty customer id has no customer; any other id is left to loja.Cliente, and
// callers fill customer fields only when the result is not null.
const TCli* ClienteDaVenda(const TLojaExemplo& loja, const TVendaExemplo& v) {
    return v.cliente_id.empty() ? nullptr : loja.Cliente(v.cliente_id);
}

// The name comes from NomePessoa even when no record is found; e-mail, phone and the WhatsApp flag
// are set only for a found customer, so an anonymous sale keeps the note's defaults.
void PreencherCliente(const TLojaExemplo& loja, const TVendaExemplo& v, TNotaHist& n) {
    n.cliente = loja.NomePessoa(v.cliente_id);
    if (const TCli* c = ClienteDaVenda(loja, v)) {
        n.cliEmail = c->email;
        // An empty contato gives an empty cliFone, which the drawer shows as a customer without a
        // phone.
        n.cliFone = c->contato.empty() ? std::string() : FormatarTelefone(c->contato);
        // A mobile number (DDD, then 9 and eight digits) can receive it by WhatsApp.
        n.temZap = c->contato.size() == 11 && c->contato[2] == '9';
    }
}

// The note of one sale: its NFC-e, or the NF-e that grouped it (the group's first sale).
TNotaHist NotaDaVenda(const TLojaExemplo& loja, const TVendaExemplo& v, int modelo) {
    // Model 55 picks the sale's NF-e fields (nfe, nfe_em); any other model picks its NFC-e fields
    // (nfce, quando).
    const bool nfe = modelo == 55;
    TNotaHist n;
    n.chave = ChaveNotaExemplo(loja, v, modelo);
    // The key doubles as the note's id, which the page uses to find the open note again after a
    // reload.
    n.id = n.chave;
    n.numero = std::to_string(nfe ? v.nfe : v.nfce);
    n.status = "autorizada";
    n.serie = "1";
    n.modelo = modelo;
    n.criadoEm = nfe ? v.nfe_em : v.quando;
    // For an NF-e this is only the first sale's total; HistoricoNotasDemo adds each later sale of
    // the group.
    n.total = v.Total();
    PreencherCliente(loja, v, n);
    return n;
}

}  // namespace unotas_demo

std::string ChaveNotaExemplo(const TLojaExemplo& loja, const TVendaExemplo& venda, int modelo) {
    const bool nfe = modelo == 55;
    // The year and month in the key are those of the chosen model's issue date.
    const TDataHoraCivil e = DecodificarDataHora(nfe ? venda.nfe_em : venda.quando);
    // The random code of the key comes from the sale's id (a UUID's first eight hex digits).
    const unsigned long codigo =
        std::strtoul(venda.id.substr(0, 8).c_str(), nullptr, 16) % 100000000ul;
    char chave[48];
    // In order: the fixed prefix, two-digit year and month, the CNPJ as stored, the two-digit
    // model, series 1 in three digits, a nine-digit number (57 becomes 000000057), a 1 and the
    // eight-digit code; %08lu holds because codigo was taken modulo 100000000.
    std::snprintf(chave, sizeof chave, "35%02d%02d%s%02d%03d%09d1%08lu", e.Ano % 100, e.Mes,
                  loja.cnpj.c_str(), modelo, 1, nfe ? venda.nfe : venda.nfce, codigo);
    std::string completa = chave;
    // The check digit is computed over the text built so far and appended last; with a 14-digit
    // CNPJ that text is 43 characters and the key 44.
    completa.push_back(DigitoChaveAcesso(completa));
    return completa;
}

TNotasHist HistoricoNotasDemo(const TLojaExemplo& loja, TDateTime primeiroDia,
                              TDateTime ultimoDia) {
    using namespace unotas_demo;
    // Both bounds are day starts; fim is the day after ultimoDia, so the half-open range [inicio,
    // fim) takes all of the last day.
    const TDateTime inicio = SoData(primeiroDia), fim = SoData(ultimoDia) + 1;
    TNotasHist notas;
    // Several sales share one NF-e number, and this map makes them one row.
    std::map<int, size_t> grupos;  // NF-e number -> its note in the list
    for (const TVendaExemplo& v : loja.vendas) {
        // A sale can add two rows, its NFC-e filtered by the sale's time and its NF-e filtered by
        // the NF-e's issue time; they are tested apart, so either one can fall in the period
        // without the other.
        if (v.nfce != 0 && v.quando >= inicio && v.quando < fim)
            notas.push_back(NotaDaVenda(loja, v, 65));
        if (v.nfe == 0 || v.nfe_em < inicio || v.nfe_em >= fim) continue;
        const auto grupo = grupos.find(v.nfe);
        if (grupo == grupos.end()) {
            // The first sale of a group within the period makes the row; the index is recorded
            // before push_back, so it points at that row.
            grupos[v.nfe] = notas.size();
            notas.push_back(NotaDaVenda(loja, v, 55));
            continue;
        }
        TNotaHist& n = notas[grupo->second];
        // Each later sale of the same NF-e counts one more order on the group's row.
        ++n.pedidos;
        // Summed in whole cents and divided back, so 10.10 + 20.20 gives exactly 30.30 instead of
        // building up float error over many sales.
        n.total = static_cast<double>(ArredondarCentavos(n.total) + ArredondarCentavos(v.Total())) /
                  100.0;
    }
    // Newest first; stable_sort keeps rows with equal times in the order the sales loop produced
    // them.
    std::stable_sort(notas.begin(), notas.end(), [](const TNotaHist& a, const TNotaHist& b) {
        return a.criadoEm > b.criadoEm;
    });
    return notas;
}

TNotasHist HistoricoNotasDemo(TDateTime primeiroDia, TDateTime ultimoDia) {
    TNotasHist notas;
    // The shop is read inside the callback, and the result is moved into notas before the callback
    // returns.
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        notas = HistoricoNotasDemo(loja, primeiroDia, ultimoDia);
    });
    return notas;
}

TPedsNota PedidosNotaDemo(const std::string& clienteId, std::string& faltando) {
    TPedsNota pedidos;
    // Cleared first, so an unknown customer returns no orders and an empty faltando.
    faltando.clear();
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        const TCli* cliente = loja.Cliente(clienteId);
        if (!cliente) return;
        std::vector<std::string> falta;
        if (cliente->cpf_cnpj.empty()) falta.push_back("CPF/CNPJ");
        if (cliente->cep.empty()) falta.push_back("CEP");
        if (cliente->logradouro.empty()) falta.push_back("endereço");
        // The missing fields are joined with commas: a record lacking CPF/CNPJ and CEP gives
        // "CPF/CNPJ, CEP".
        for (const std::string& f : falta)
            faltando += (faltando.empty() ? "" : ", ") + f;
        // What the credit book has paid off of each purchase on credit.
        std::map<const TVendaExemplo*, bool> quitadas;
        // When a sale has several debt entries, the last one's state wins because later entries
        // overwrite the map.
        for (const TLojaExemplo::TDividaExemplo& d : loja.Caderneta(clienteId))
            quitadas[d.venda] = d.pago_em != 0;
        // Only sales from the last 30 days, counted back from the server's today, are offered.
        const TDateTime desde = ObterHojeServidor() - 30;
        for (const TVendaExemplo& v : loja.vendas) {
            // Only the customer's uncancelled sales with neither an NFC-e nor an NF-e can be
            // grouped.
            if (v.cliente_id != clienteId || v.cancelada || v.nfce != 0 || v.nfe != 0 ||
                v.quando < desde)
                continue;
            TPedNota p;
            p.id = v.id;
            p.numero = std::atoi(v.numero.c_str());
            for (const TItemExemplo& i : v.itens)
                if (!i.cancelado) ++p.qtdItens;
            p.criadoEm = v.quando;
            p.total = v.Total();
            p.formaPagamento = v.FormaPrincipal();
            const auto divida = quitadas.find(&v);
            // A sale with no debt entry counts as paid; one with a debt is paid only once its
            // pago_em is set.
            p.pago = divida == quitadas.end() || divida->second;
            pedidos.push_back(std::move(p));
        }
    });
    return pedidos;
}

bool EmitirNfeAgrupadaDemo(const std::vector<std::string>& pedidoIds, std::string& numero,
                           std::string& erro) {
    bool emitida = false;
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        // The next number is one past the highest nfe of any sale, and never below kPrimeiraNfe:
        // with sales up to 1050 it is 1051, and with none grouped yet it is 1043.
        int proxima = unotas_demo::kPrimeiraNfe;
        for (const TVendaExemplo& v : loja.vendas)
            proxima = std::max(proxima, v.nfe + 1);
        const TDateTime agora = ObterAgoraServidor();
        // Every eligible chosen sale gets the same number and time, which makes them one NF-e;
        // chosen ids that are cancelled or already have a note are skipped without a message.
        for (TVendaExemplo& v : loja.vendas) {
            if (v.cancelada || v.nfce != 0 || v.nfe != 0 ||
                std::find(pedidoIds.begin(), pedidoIds.end(), v.id) == pedidoIds.end())
                continue;
            v.nfe = proxima;
            v.nfe_em = agora;
            emitida = true;
        }
        // numero is written only when at least one sale was grouped.
        if (emitida) numero = std::to_string(proxima);
    });
    // erro is set after the callback has run, from the flag the callback left.
    if (!emitida) erro = "Nenhum dos pedidos está sem nota.";
    return emitida;
}

}  // namespace ov
