// The customers of demo mode, and the answers of the postcode and company lookups.

#include "core/uclientes_demo.h"

namespace ov {

namespace uclientes_demo {

TCli ClienteFixo(const char* id, const char* nome, const char* fantasia, const char* contato,
                 const char* documento, const char* cidade, double limite, double usado,
                 bool ativo) {
    TCli c;
    c.id = id;
    c.nome = nome;
    c.nome_fantasia = fantasia;
    c.contato = contato;
    c.cpf_cnpj = documento;
    c.cidade = cidade;
    c.uf = "SP";
    c.limite_credito = limite;
    c.credito_usado = usado;
    c.ativo = ativo;
    c.criado_em = "2026-01-05T13:00:00+00:00";
    return c;
}

}  // namespace uclientes_demo

TClis ClientesDemo() {
    return {
        uclientes_demo::ClienteFixo("demo-cli-1", "Ana Paula Ribeiro", "", "11987654321",
                                    "52998224725", "São Paulo", 300, 120.5, true),
        uclientes_demo::ClienteFixo("demo-cli-2", "Carlos Eduardo Lima", "", "11976543210",
                                    "15350946056", "Campinas", 200, 245.9, true),
        uclientes_demo::ClienteFixo("demo-cli-3", "Mercearia Boa Vista Ltda",
                                    "Mercadinho Boa Vista", "1134567890", "11222333000181",
                                    "São Paulo", 1500, 380, true),
        uclientes_demo::ClienteFixo("demo-cli-4", "Juliana Souza Martins", "", "11965432109", "",
                                    "Santo André", 0, 0, true),
        uclientes_demo::ClienteFixo("demo-cli-5", "Padaria Pão Quente ME", "Pão Quente",
                                    "1145678901", "45723174000110", "Osasco", 800, 0, true),
        uclientes_demo::ClienteFixo("demo-cli-6", "Roberto Alves Pereira", "", "11954321098", "",
                                    "Guarulhos", 100, 0, false),
    };
}

void CepDemo(std::string& logradouro, std::string& bairro, std::string& cidade, std::string& uf) {
    logradouro = "Avenida Paulista";
    bairro = "Bela Vista";
    cidade = "São Paulo";
    uf = "SP";
}

TCnpjDados CnpjDemo() {
    TCnpjDados dados;
    dados.nome = "Comercial Exemplo de Alimentos Ltda";
    dados.fantasia = "Mercado Exemplo";
    dados.situacao = "ATIVA";
    dados.cep = "01310100";
    dados.logradouro = "Avenida Paulista";
    dados.numero = "1000";
    dados.complemento = "Loja 2";
    dados.bairro = "Bela Vista";
    dados.cidade = "São Paulo";
    dados.uf = "SP";
    dados.ativa = true;
    return dados;
}

}  // namespace ov
