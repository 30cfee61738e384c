// The customers of demo mode, read from and saved into the sample shop, and the answers of the
// postcode and company lookups.

#include "core/uclientes_demo.h"

#include "core/uapi.h"
#include "core/ulojaexemplo.h"
#include "core/utexto.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace uclientes_demo {

// The next free "cli-NN".
std::string ProximoId(const TClis& clientes) {
    // Scans every id that starts with "cli-" and keeps the largest number atoi reads after the
    // prefix, where an unreadable tail counts as 0. The next number is padded to two digits: with
    // no such ids the result is "cli-01", a largest of 7 gives "cli-08" and a largest of 12 gives
    // "cli-13".
    int maior = 0;
    for (const TCli& c : clientes)
        if (c.id.rfind("cli-", 0) == 0) maior = std::max(maior, std::atoi(c.id.c_str() + 4));
    const std::string numero = std::to_string(maior + 1);
    return (numero.size() < 2 ? "cli-0" : "cli-") + numero;
}

}  // namespace uclientes_demo

TClis ClientesDemo(const std::string& consulta) {
    const std::string_view q = Aparar(consulta);
    // A non-empty documento makes this a search on the CPF/CNPJ and the phone; when it is empty,
    // the trimmed query is matched against the names.
    const std::string documento = DocumentoDaConsulta(q);
    TClis lista;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        for (const TCli& c : loja.clientes) {
            const bool casa = !documento.empty() ? CasaDocumentoCliente(c, documento)
                                                 : CasaBuscaExemplo(q, {c.nome, c.nome_fantasia});
            if (!casa) continue;
            lista.push_back(c);
            // Credit used is not the stored field but the open balance of the customer's credit
            // book in the shop.
            lista.back().credito_usado = loja.SaldoCaderneta(c.id);
        }
    });
    // The sort is stable: active customers come before inactive ones, then names in byte order,
    // and equal names keep the shop's order.
    std::stable_sort(lista.begin(), lista.end(), [](const TCli& a, const TCli& b) {
        if (a.ativo != b.ativo) return a.ativo;
        return a.nome < b.nome;
    });
    return lista;
}

void SalvarClienteDemo(TCli& cliente, bool novo) {
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        if (!novo) {
            // As on the server, an edit of an id the shop does not know changes nothing.
            for (TCli& c : loja.clientes) {
                if (c.id != cliente.id) continue;
                // The caller's record takes the stored date and credit used before it replaces the
                // stored record, so an edit never changes them and the caller sees the kept
                // values.
                cliente.criado_em = c.criado_em;
                cliente.credito_usado = c.credito_usado;
                c = cliente;
            }
            return;
        }
        // A new customer's id, date and credit used are set here, whatever the caller passed in.
        cliente.id = uclientes_demo::ProximoId(loja.clientes);
        cliente.criado_em = FormatarDataHoraUtc(ObterAgoraServidor());
        cliente.credito_usado = 0;
        loja.clientes.push_back(cliente);
    });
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
