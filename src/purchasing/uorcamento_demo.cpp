#include "purchasing/uorcamento_demo.h"

#include "core/uapi.h"
#include "core/unumeros.h"

#include <algorithm>

namespace ov {

namespace uorcamento_demo {

struct TLojaOrcamentos {
    bool Semeada = false;
    TOrcamentos Orcamentos;
    // The index of the next new quote: its id is "demo" + index and its number index + 13.
    // Never reused, so a cancel never lets a later quote take an id or number already given.
    int Proximo = 0;
};

TLojaOrcamentos& LojaOrcamentos() {
    static TLojaOrcamentos loja;
    return loja;
}

double CentavosOrcamento(double valor) {
    return Arredondar(valor * 100) / 100;
}

double SubtotalOrcamento(const TOrcItens& itens) {
    double soma = 0;
    for (const TOrcItem& i : itens)
        soma += i.preco * i.quantidade;
    return soma;
}

void SemearOrcamentos() {
    TLojaOrcamentos& loja = LojaOrcamentos();
    if (loja.Semeada) return;
    loja = TLojaOrcamentos{};
    loja.Semeada = true;
    const TDateTime hoje = ObterHojeServidor();
    const TOrcItens itens = {
        {"p1", "Arroz tipo 1 5 kg", 27.9, 4},
        {"p2", "Feijão carioca 1 kg", 8.49, 6},
        {"p3", "Queijo muçarela", 42.9, 1.25},
    };
    const struct {
        int Numero;
        const char* Nome;
        const char* Documento;
        int Validade;
    } sementes[] = {
        {12, "Restaurante Sabor Caseiro", "12.345.678/0001-95", 2},
        {11, "Maria Aparecida Souza", "529.982.247-25", 4},
        {10, "Padaria Pão Quente", "11.222.333/0001-81", 1},
        {9, "José Carlos Lima", "", -2},
    };
    for (const auto& s : sementes) {
        TOrcamento o;
        o.id = "demo" + std::to_string(loja.Proximo++);
        o.numero = s.Numero;
        o.clienteNome = s.Nome;
        o.clienteCpfCnpj = s.Documento;
        o.clienteTelefone = "(11) 98765-4321";
        o.vendedorNome = "Ana";
        o.observacao = "Entrega combinada para sexta de manhã.";
        o.itens = itens;
        o.subtotal = CentavosOrcamento(SubtotalOrcamento(itens));
        o.total = o.subtotal;
        o.criadoEm = hoje - 3 + 10.0 / 24;
        o.validoAte = hoje + s.Validade;
        o.expirado = s.Validade < 0;
        loja.Orcamentos.push_back(std::move(o));
    }
}

}  // namespace uorcamento_demo

void ListarOrcamentosDemo(TOrcamentos& orcamentos) {
    using namespace uorcamento_demo;
    SemearOrcamentos();
    orcamentos = LojaOrcamentos().Orcamentos;
}

int CriarOrcamentoDemo(const std::string& clienteId, const std::string& clienteNome,
                       const std::string& clienteCpfCnpj, double descontoPct, int diasValidade,
                       const std::string& observacao, const TOrcItens& itens) {
    using namespace uorcamento_demo;
    SemearOrcamentos();
    TLojaOrcamentos& loja = LojaOrcamentos();
    TOrcamento o;
    const int indice = loja.Proximo++;
    o.id = "demo" + std::to_string(indice);
    o.numero = indice + 13;
    o.clienteId = clienteId;
    o.clienteNome = clienteNome;
    o.clienteCpfCnpj = clienteCpfCnpj;
    o.observacao = observacao;
    o.itens = itens;
    o.subtotal = SubtotalOrcamento(itens);
    o.descontoPct = descontoPct;
    o.total = CentavosOrcamento(o.subtotal * (1 - descontoPct / 100));
    o.criadoEm = ObterAgoraServidor();
    o.validoAte = ObterHojeServidor() + diasValidade;
    loja.Orcamentos.push_back(std::move(o));
    return indice + 13;
}

void CancelarOrcamentoDemo(const std::string& id) {
    using namespace uorcamento_demo;
    SemearOrcamentos();
    TOrcamentos& lista = LojaOrcamentos().Orcamentos;
    const auto it =
        std::find_if(lista.begin(), lista.end(), [&](const TOrcamento& o) { return o.id == id; });
    if (it != lista.end()) lista.erase(it);
}

void DescartarDemoOrcamentos() {
    uorcamento_demo::LojaOrcamentos() = uorcamento_demo::TLojaOrcamentos{};
}

}  // namespace ov
