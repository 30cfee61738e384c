#include "purchasing/ufinanceiro_demo.h"

#include "core/uapi.h"

#include <algorithm>

namespace ov {

namespace ufinanceiro_demo {

struct TLojaFinanceiro {
    bool Semeada = false;
    TContas Contas;
    // The number of the next new entry: never reused, so an id named once never names a
    // second entry after a deletion.
    int Proximo = 0;
};

TLojaFinanceiro& LojaFinanceiro() {
    static TLojaFinanceiro loja;
    return loja;
}

std::string DiaFinanceiro(int deslocamento) {
    return FormatarDataHora(ObterHojeServidor() + deslocamento, "yyyy-mm-dd");
}

void SemearFinanceiro() {
    TLojaFinanceiro& loja = LojaFinanceiro();
    if (loja.Semeada) return;
    loja = TLojaFinanceiro{};
    loja.Semeada = true;
    const struct {
        const char* Tipo;
        const char* Descricao;
        const char* Fornecedor;
        int Dias;
        double Valor;
        bool Pago, Recorrente;
    } sementes[] = {
        {"pagar", "Aluguel da loja", "", 3, 3500, false, true},
        {"pagar", "Compra de hortifrúti", "Hortifruti Boa Safra", -5, 1840.5, false, false},
        {"pagar", "Energia elétrica", "", 8, 612.37, false, true},
        {"pagar", "Ovos e laticínios", "Distribuidora Central", -12, 980, true, false},
        {"pagar", "Internet", "", 12, 129.9, false, true},
        {"receber", "Encomenda do restaurante", "", 2, 6500, false, false},
        {"receber", "Venda a prazo - Mercadinho", "", -8, 450, true, false},
        {"receber", "Cesta de fim de ano", "", 10, 1200, false, false},
    };
    for (const auto& s : sementes) {
        TConta c;
        c.id = "demo" + std::to_string(loja.Proximo++);
        c.tipo = s.Tipo;
        c.descricao = s.Descricao;
        c.fornecedorNome = s.Fornecedor;
        if (!c.fornecedorNome.empty()) c.fornecedorId = c.fornecedorNome[0] == 'H' ? "f1" : "f2";
        c.vencimento = DiaFinanceiro(s.Dias);
        c.valor = s.Valor;
        c.pago = s.Pago;
        c.recorrente = s.Recorrente;
        loja.Contas.push_back(std::move(c));
    }
}

}  // namespace ufinanceiro_demo

void ListarFinanceiroDemo(TContas& contas, TFornecedoresMini& fornecedores,
                          TPrevisaoDias& previsao) {
    using namespace ufinanceiro_demo;
    SemearFinanceiro();
    contas = LojaFinanceiro().Contas;
    fornecedores = {{"f1", "Hortifruti Boa Safra"}, {"f2", "Distribuidora Central"}};
    previsao = {{DiaFinanceiro(5), 2380.4, 14}, {DiaFinanceiro(6), 1725.9, 11}, {"", 640, 3}};
}

void CriarContaDemo(const std::string& tipo, const std::string& descricao,
                    const std::string& vencimento, double valor, bool recorrente) {
    using namespace ufinanceiro_demo;
    SemearFinanceiro();
    TConta c;
    c.id = "demo" + std::to_string(LojaFinanceiro().Proximo++);
    c.tipo = tipo;
    c.descricao = descricao;
    c.vencimento = vencimento;
    c.valor = valor;
    c.recorrente = recorrente;
    LojaFinanceiro().Contas.push_back(std::move(c));
}

void MarcarContaRecorrenteDemo(const std::string& id, bool liga) {
    using namespace ufinanceiro_demo;
    SemearFinanceiro();
    for (TConta& c : LojaFinanceiro().Contas)
        if (c.id == id) c.recorrente = liga;
}

void MarcarContaPagaDemo(const std::string& id, bool pago) {
    using namespace ufinanceiro_demo;
    SemearFinanceiro();
    for (TConta& c : LojaFinanceiro().Contas)
        if (c.id == id) c.pago = pago;
}

void ExcluirContaDemo(const std::string& id) {
    using namespace ufinanceiro_demo;
    SemearFinanceiro();
    TContas& contas = LojaFinanceiro().Contas;
    const auto it =
        std::find_if(contas.begin(), contas.end(), [&](const TConta& c) { return c.id == id; });
    if (it != contas.end()) contas.erase(it);
}

void DescartarDemoFinanceiro() {
    ufinanceiro_demo::LojaFinanceiro() = ufinanceiro_demo::TLojaFinanceiro{};
}

}  // namespace ov
