#include "purchasing/ufinanceiro_demo.h"

#include "core/uapi.h"
#include "core/ulojaexemplo.h"
#include "core/utexto.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>

namespace ov {

namespace ufinanceiro_demo {

// When money from a card sale reaches the shop: a credit card about 30 days after the sale,
// a debit card the next day.
constexpr int kDiasCredito = 30;
constexpr int kDiasDebito = 1;

std::string Dia(TDateTime data) {
    return data == 0 ? std::string() : FormatarDataHora(data, "yyyy-mm-dd");
}

TDateTime LerDia(const std::string& texto) {
    TDateTime data = 0;
    if (texto.size() < 10) return 0;
    const int ano = std::atoi(texto.substr(0, 4).c_str()),
              mes = std::atoi(texto.substr(5, 2).c_str()),
              dia = std::atoi(texto.substr(8, 2).c_str());
    return CodificarData(ano, mes, dia, data) ? data : 0;
}

TConta Conta(const TLojaExemplo& loja, const TContaExemplo& b) {
    TConta c;
    c.id = b.id;
    c.tipo = b.tipo.empty() ? "pagar" : b.tipo;
    c.descricao = b.descricao;
    if (const TFornecedorExemplo* f = loja.Fornecedor(b.fornecedor_id)) {
        c.fornecedorId = f->id;
        c.fornecedorNome = f->nome;
    }
    c.vencimento = Dia(b.vencimento);
    c.valor = b.valor;
    c.pago = b.paga_em != 0;
    c.recorrente = b.recorrente;
    return c;
}

// The card sales still to reach the shop, by the day they will.
TPrevisaoDias Previsao(const TLojaExemplo& loja, TDateTime hoje) {
    std::map<TDateTime, TPrevisaoDia> dias;
    for (const TVendaExemplo& v : loja.vendas) {
        if (v.cancelada) continue;
        for (const auto& [forma, prazo] : {std::pair{"Cartão de crédito", kDiasCredito},
                                           std::pair{"Cartão de débito", kDiasDebito}}) {
            const double valor = v.PagoCom(forma);
            const TDateTime cai = SoData(v.quando) + prazo;
            if (valor <= 0 || cai < hoje) continue;
            TPrevisaoDia& d = dias[cai];
            d.dia = Dia(cai);
            d.valor = static_cast<double>(ArredondarCentavos(d.valor) + ArredondarCentavos(valor)) /
                      100.0;
            ++d.quantas;
        }
    }
    TPrevisaoDias previsao;
    for (auto& [dia, d] : dias)
        previsao.push_back(std::move(d));
    return previsao;
}

// The forecast walks every sale of the shop and every show of the payables asks for it: it is
// worked out again only for another version of the shop or another day. Called inside
// LerLojaExemplo, so that the version is the one of the shop read.
TPrevisaoDias PrevisaoGuardada(const TLojaExemplo& loja, TDateTime hoje) {
    static TGuardadoExemplo<TPrevisaoDias> guardada;
    return guardada.Obter(loja, hoje, Previsao);
}

TContaExemplo* AcharConta(TLojaExemplo& loja, const std::string& id) {
    for (TContaExemplo& b : loja.contas)
        if (b.id == id) return &b;
    return nullptr;
}

}  // namespace ufinanceiro_demo

void ListarFinanceiroDemo(TContas& contas, TFornecedoresMini& fornecedores,
                          TPrevisaoDias& previsao) {
    using namespace ufinanceiro_demo;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        for (const TContaExemplo& b : loja.contas)
            contas.push_back(Conta(loja, b));
        // By due date, as the server sends them, bills the run added included.
        std::stable_sort(contas.begin(), contas.end(), [](const TConta& a, const TConta& b) {
            return a.vencimento < b.vencimento;
        });
        for (const TFornecedorExemplo& f : loja.fornecedores)
            fornecedores.push_back({f.id, f.nome});
        previsao = PrevisaoGuardada(loja, ObterHojeServidor());
    });
}

void CriarContaDemo(const std::string& tipo, const std::string& descricao,
                    const std::string& vencimento, double valor, const std::string& fornecedorId,
                    bool recorrente) {
    using namespace ufinanceiro_demo;
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        // A count that only grows in the run: an id given once is never given again, even
        // after the bill it named was deleted.
        static std::atomic<long> criadas{0};
        TContaExemplo b;
        b.id = UuidExemplo("conta|" + std::to_string(++criadas) + "|" +
                           std::to_string(ObterAgoraServidor()));
        b.tipo = tipo;
        b.descricao = descricao;
        if (loja.Fornecedor(fornecedorId)) b.fornecedor_id = fornecedorId;
        b.categoria = b.fornecedor_id.empty() ? "Outros" : "Fornecedores";
        b.vencimento = LerDia(vencimento);
        b.valor = valor;
        b.recorrente = recorrente;
        loja.contas.push_back(std::move(b));
    });
}

void MarcarContaRecorrenteDemo(const std::string& id, bool liga) {
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        if (TContaExemplo* b = ufinanceiro_demo::AcharConta(loja, id)) b->recorrente = liga;
    });
}

void MarcarContaPagaDemo(const std::string& id, bool pago) {
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        if (TContaExemplo* b = ufinanceiro_demo::AcharConta(loja, id))
            b->paga_em = pago ? ObterAgoraServidor() : 0;
    });
}

void ExcluirContaDemo(const std::string& id) {
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        std::erase_if(loja.contas, [&](const TContaExemplo& b) { return b.id == id; });
    });
}

void DescartarDemoFinanceiro() {
    ReiniciarLojaExemplo();
}

}  // namespace ov
