#pragma once

// The customer register: the record, the company's customers in memory with their search
// texts and their copy in "clientes-<empresa>.json" (on the shared local-store template), the
// paged search and the save through the offline write queue. Also the two lookups that help
// fill a customer form: the address of a postcode and a company's registry data by its CNPJ.
// Every routine runs on the user-interface thread.

#include "core/ucadastrolocal.h"

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace ov {

// One customer, fields named after the columns of the backend's "clientes".
struct TCli {
    std::string id;  // server id, or NovoIdLocal for a customer created on this computer
    std::string nome;
    std::string nome_fantasia;
    std::string contato;  // mobile phone, digits only when saved
    std::string email;
    std::string cpf_cnpj;  // 11 (CPF) or 14 (CNPJ) digits when saved
    std::string inscricao_estadual;
    std::string cep;  // digits only when saved
    std::string logradouro;
    std::string numero;
    std::string complemento;
    std::string bairro;
    std::string cidade;
    std::string uf;  // upper case when saved
    double limite_credito = 0;
    double credito_usado = 0;  // kept by the backend, never sent
    bool ativo = true;
    std::string criado_em;  // as the server sent it
};
using TClis = std::vector<TCli>;

// The registry data of a company found by its CNPJ.
struct TCnpjDados {
    std::string nome;
    std::string fantasia;
    std::string situacao;
    std::string cep;
    std::string logradouro;
    std::string numero;
    std::string complemento;
    std::string bairro;
    std::string cidade;
    std::string uf;
    bool ativa = false;
};

// A customer from a server row or an element of the copy file (missing texts read empty,
// numbers 0, "ativo" true).
TCli LerClienteJson(const TElementoJson& objeto);
// The customer as the copy file holds it.
std::string ClienteParaJson(const TCli& cliente);
void EscreverClienteJson(const TCli& cliente, std::string& saida);
// JuntarTextoBusca of nome and nome_fantasia.
std::string TextoBuscaCliente(const TCli& cliente);

struct TTracosCliente {
    using TRegistro = TCli;
    static constexpr const char* Prefixo = "clientes-";
    static constexpr const char* Tabela = "clientes";
    static std::string CaminhoPagina(const std::string& empresaCodificada, int offset);
    static TCli Ler(const TElementoJson& objeto) { return LerClienteJson(objeto); }
    static void Escrever(const TCli& c, std::string& saida) { EscreverClienteJson(c, saida); }
    static std::string TextoBusca(const TCli& c) { return TextoBuscaCliente(c); }
    static void AcrescentarBusca(const TCli& c, std::string& saida) {
        AcrescentarTextoBusca(saida, {c.nome, c.nome_fantasia});
    }
    static const std::string& Id(const TCli& c) { return c.id; }
};
using TCadastroClientes = TCadastroLocal<TTracosCliente>;

// The store itself (one for the process).
TCadastroClientes& CadastroClientes();
// At start-up: a customer the offline queue created on the server (answer 200 or 201) is
// announced to the site (AvisarClienteNovo), as a direct creation is.
void RegistrarAposEnvioClientes();

// One page of at most 50 customers matching the query, from the 0-based offset inicio; temMais
// when more matched. The list is loaded first when it is not loaded, or when an empty
// first-page search finds it older than 10 minutes. A query made only of digits and the
// separators ". - /" and blanks is a document query: its digits are looked for inside the
// CPF/CNPJ and inside the digits of the phone. So is a whole CNPJ with letters, masked or not
// ("12.ABC.345/01DE-35"): it finds the customer with that CNPJ. Any other query matches the
// names, with a forgiving second pass when nothing matched. True when a list was searched;
// erro may then still say why the server could not be read.
bool BuscarClientes(const std::string& consulta, int inicio, TClis& lista, bool& temMais,
                    std::string& erro);
// What a (trimmed) document query looks for: its digits when it holds only digits and the
// separators ". - /" and blanks; the CNPJ in upper case (SoDocumento) when it is a whole CNPJ
// with letters and those separators; empty when it is a word query.
std::string DocumentoDaConsulta(std::string_view consulta);
// Whether the customer matches a document query: a CNPJ with letters is the customer's CNPJ;
// digits are inside the customer's CPF/CNPJ or phone.
bool CasaDocumentoCliente(const TCli& cliente, const std::string& documento);

// Validates and saves a customer: a CPF/CNPJ of 11 or 14 characters whose check digits close
// (ConferirDocumentoNovo: one the customer already had in the list saves as before). Once the
// list is in memory, every save goes through the
// offline write queue and into the list at once (a new customer gets a local id); before
// that, it goes straight to the server. novo: the customer is new.
bool SalvarCliente(TCli& cliente, bool novo, std::string& erro);
// The last SalvarCliente left the change in the queue instead of sending it.
bool ClienteFicouNaFila();

// The street, neighbourhood, city and state of a postcode (8 digits, any punctuation), from the
// public postcode service (ObterConfiguracao().UrlCep), without the session's credentials and
// also while offline. False, with no message, on anything but a usable answer.
bool BuscarCep(const std::string& cep, std::string& logradouro, std::string& bairro,
               std::string& cidade, std::string& uf);

// A company's registry data by its CNPJ (any punctuation), through the site action
// "/api/pdv/cnpj". A CNPJ whose check digits do not close is refused before any request.
bool ConsultarCnpj(const std::string& cnpj, TCnpjDados& dados, std::string& erro);

}  // namespace ov
