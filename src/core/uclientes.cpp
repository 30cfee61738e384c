/*
 * Keeps the shop's customer records: converts them to and from JSON, searches the cached list by
 * document or by words, and saves them, and also fills in an address from a postcode and a company
 * from a CNPJ. A save runs every check first and then takes one of three paths. In demo mode it
 * goes to the sample shop. When the registry is not in memory it calls the backend's REST endpoint
 * directly. Otherwise it is queued on the shared registry from CadastroClientes() and applied to
 * the cached copy at once. gClienteFicouNaFila records which of these paths the last save took,
 * for ClienteFicouNaFila.
 */
#include "core/uclientes.h"

#include "core/uclientes_demo.h"

#include "core/uacaosite.h"
#include "core/uavisossite.h"
#include "core/uconfig.h"
#include "core/unumeros.h"
#include "core/utexto.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>

namespace ov {

namespace {

// The same 18 columns, in the same order, as the names LerClienteJson reads by index, so a page
// row decodes member by member.
const char kColunasCliente[] =
    "id,nome,nome_fantasia,contato,email,cpf_cnpj,inscricao_estadual,cep,logradouro,numero,"
    "complemento,bairro,cidade,uf,limite_credito,credito_usado,ativo,criado_em";

// Reset at the start of every SalvarCliente and set only on the two queued paths, so it reflects
// the most recent save alone.
bool gClienteFicouNaFila = false;

using cadastro::Membro;

// null for a text that is empty once trimmed, else the trimmed text as a JSON string.
std::string TextoOuNuloJson(std::string_view texto) {
    const std::string_view t = Aparar(texto);
    // The trimmed view is what gets quoted, so "  Ana " is sent as "Ana" and "   " as null.
    return t.empty() ? std::string("null") : FormatarTextoJson(t);
}

// Upper-cases byte by byte through unsigned char, since std::toupper on a negative char is
// undefined; bytes of multibyte characters are handed over one at a time.
std::string Maiusculas(std::string texto) {
    for (char& c : texto)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return texto;
}

void Par(std::string& s, const char* nome, const std::string& valor) {
    // The comma goes in only when a member is already there, so the first member has none; callers
    // add the braces.
    if (!s.empty()) s += ',';
    Membro(s, nome);
    s += valor;
}

// The customer as it is sent and kept: texts trimmed, documents and phone as digits, state
// in upper case.
TCli Normalizar(const TCli& c) {
    // Applies the same clean-up CamposCliente sends, so the cached copy matches the row the
    // backend will store; id, limits and ativo are copied unchanged.
    TCli n = c;
    n.nome = CopiarAparado(c.nome);
    n.nome_fantasia = CopiarAparado(c.nome_fantasia);
    n.contato = SoDigitos(c.contato);
    n.email = CopiarAparado(c.email);
    n.cpf_cnpj = SoDocumento(c.cpf_cnpj);
    n.inscricao_estadual = CopiarAparado(c.inscricao_estadual);
    n.cep = SoDigitos(c.cep);
    n.logradouro = CopiarAparado(c.logradouro);
    n.numero = CopiarAparado(c.numero);
    n.complemento = CopiarAparado(c.complemento);
    n.bairro = CopiarAparado(c.bairro);
    n.cidade = CopiarAparado(c.cidade);
    n.uf = Maiusculas(CopiarAparado(c.uf));
    return n;
}

// The members of a save, without braces, in the backend's order.
std::string CamposCliente(const TCli& c) {
    std::string s;
    // The name is always a string and never null; SalvarCliente has already rejected one that is
    // empty after trimming.
    Par(s, "nome", FormatarTextoJson(Aparar(c.nome)));
    Par(s, "nome_fantasia", TextoOuNuloJson(c.nome_fantasia));
    // Only the digits are kept, so a phone typed as "(11) 9876-5432" goes as "1198765432", and one
    // with no digits goes as null.
    Par(s, "contato", TextoOuNuloJson(SoDigitos(c.contato)));
    Par(s, "email", TextoOuNuloJson(c.email));
    Par(s, "cpf_cnpj", TextoOuNuloJson(SoDocumento(c.cpf_cnpj)));
    Par(s, "inscricao_estadual", TextoOuNuloJson(c.inscricao_estadual));
    Par(s, "cep", TextoOuNuloJson(SoDigitos(c.cep)));
    Par(s, "logradouro", TextoOuNuloJson(c.logradouro));
    Par(s, "numero", TextoOuNuloJson(c.numero));
    Par(s, "complemento", TextoOuNuloJson(c.complemento));
    Par(s, "bairro", TextoOuNuloJson(c.bairro));
    Par(s, "cidade", TextoOuNuloJson(c.cidade));
    Par(s, "uf", TextoOuNuloJson(Maiusculas(std::string(c.uf))));
    // id, criado_em and credito_usado are not among the fields sent; empresa_id and id are
    // appended by the caller when needed.
    Par(s, "limite_credito", FormatarValorJson(c.limite_credito));
    Par(s, "ativo", FormatarLogicoJson(c.ativo));
    return s;
}

std::string MembroEmpresa() {
    // Starts with a comma so it can follow the last member of CamposCliente directly.
    return ",\"empresa_id\":" + FormatarTextoJson(EmpresaId());
}

std::string MembroId(const std::string& id) {
    return ",\"id\":" + FormatarTextoJson(id);
}

bool ReplicaDuplicada(const std::string& resposta) {
    std::string minusculas = resposta;
    for (char& c : minusculas)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A lower-cased "duplicate" anywhere in the reply, or PostgreSQL's unique-violation code
    // 23505, counts as a repeated document.
    return minusculas.find("duplicate") != std::string::npos ||
           resposta.find("23505") != std::string::npos;
}

// ----- postcode service: a client of its own, without the backend's credentials or cache

size_t ReceberCep(char* dados, size_t tamanho, size_t quantos, void* contexto) {
    auto* corpo = static_cast<std::string*>(contexto);
    // Returning anything other than n makes curl abort the transfer, so curl_easy_perform fails
    // and RequisitarCep returns false.
    const size_t n = tamanho * quantos;
    // An address reply is a few hundred bytes; anything huge is not this service.
    if (corpo->size() + n > 65536) return 0;
    corpo->append(dados, n);
    return n;
}

bool RequisitarCep(const std::string& url, std::string& corpo, long& status) {
    // Returns true whenever the transfer finished, whatever the HTTP status; BuscarCep checks the
    // status itself.
    corpo.clear();
    status = 0;
    if (EmModoDemo()) return false;
    IniciarClienteHttp();
    // The handle is cleaned up on every return path.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return false;
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    // Only http and https are accepted, and redirects are not followed, so a 3xx arrives as a
    // non-200 status and the lookup fails.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // Stops curl from using signals for its time-outs.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    // An empty string lets curl offer and decode every encoding it supports.
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, 5000L);
    // Read time-out: the answer stalls (less than a byte a second) for 6 seconds.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 6L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, ReceberCep);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &corpo);
    if (curl_easy_perform(h) != CURLE_OK) return false;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Record

TCli LerClienteJson(const TElementoJson& o) {
    // Indices 0 to 13 are texts, 14 and 15 numbers, 16 a logical and 17 a text; the reads below
    // depend on this order.
    static constexpr std::array<std::string_view, 18> kNomes = {
        "id",         "nome",     "nome_fantasia",      "contato",
        "email",      "cpf_cnpj", "inscricao_estadual", "cep",
        "logradouro", "numero",   "complemento",        "bairro",
        "cidade",     "uf",       "limite_credito",     "credito_usado",
        "ativo",      "criado_em"};
    const TMembrosJson<18> m(o, kNomes);
    TCli c;
    std::string* const textos[] = {&c.id,         &c.nome,     &c.nome_fantasia,      &c.contato,
                                   &c.email,      &c.cpf_cnpj, &c.inscricao_estadual, &c.cep,
                                   &c.logradouro, &c.numero,   &c.complemento,        &c.bairro,
                                   &c.cidade,     &c.uf};
    // Depends on textos listing the fields in the same order as the first 14 names.
    for (size_t i = 0; i < std::size(textos); ++i)
        *textos[i] = m.Texto(i);
    c.limite_credito = m.Numero(14);
    c.credito_usado = m.Numero(15);
    // A record with no ativo member reads as active.
    c.ativo = m.Logico(16, true);
    c.criado_em = m.Texto(17);
    return c;
}

// Writes every field, including id, criado_em and credito_usado, unlike the save body of
// CamposCliente.
void EscreverClienteJson(const TCli& c, std::string& s) {
    s += '{';
    // The member names are short words of the code (no escape needed).
    const std::pair<const char*, const std::string*> textos[] = {
        {"id", &c.id},
        {"criado_em", &c.criado_em},
        {"nome", &c.nome},
        {"nome_fantasia", &c.nome_fantasia},
        {"contato", &c.contato},
        {"email", &c.email},
        {"cpf_cnpj", &c.cpf_cnpj},
        {"inscricao_estadual", &c.inscricao_estadual},
        {"cep", &c.cep},
        {"logradouro", &c.logradouro},
        {"numero", &c.numero},
        {"complemento", &c.complemento},
        {"bairro", &c.bairro},
        {"cidade", &c.cidade},
        {"uf", &c.uf},
    };
    using E = cadastro::TEscritaRegistro;
    // The names, punctuation and literals take less than this; texts and numbers are added.
    size_t maximo = 400 + 2 * E::kMaximoNumero;
    // The writer receives an upper bound: the fixed allowance plus the worst-case escaped length
    // of each text.
    for (const auto& [nome, valor] : textos)
        maximo += E::MaximoTexto(*valor);
    E e(s, maximo);
    for (const auto& [nome, valor] : textos) {
        e.Literal("\"");
        e.Bruto(nome);
        e.Literal("\":");
        e.Texto(*valor);
        e.Literal(",");
    }
    e.Literal("\"limite_credito\":");
    e.Numero(c.limite_credito);
    e.Literal(",\"credito_usado\":");
    e.Numero(c.credito_usado);
    e.Literal(",\"ativo\":");
    e.Logico(c.ativo);
    e.Literal("}");
}

std::string ClienteParaJson(const TCli& cliente) {
    std::string s;
    EscreverClienteJson(cliente, s);
    return s;
}

std::string TextoBuscaCliente(const TCli& cliente) {
    return JuntarTextoBusca({cliente.nome, cliente.nome_fantasia});
}

std::string TTracosCliente::CaminhoPagina(const std::string& empresaCodificada, int offset) {
    // Active customers come first, then by name.
    return cadastro::CaminhoPagina("clientes", kColunasCliente, "ativo.desc,nome.asc",
                                   empresaCodificada, offset);
}

TCadastroClientes& CadastroClientes() {
    static TCadastroClientes cadastro;
    return cadastro;
}

void RegistrarAposEnvioClientes() {
    RegistrarAposEnvio(
        TTracosCliente::Tabela,
        {[](const TEnvioAceito& envio) {
             // Only an accepted queued creation (POST with 200 or 201) announces a new customer;
             // an accepted PATCH does nothing.
             if (envio.Metodo == "POST" && (envio.Status == 200 || envio.Status == 201))
                 AvisarClienteNovo(envio.Id);
         },
         {}});
}

// ---------------------------------------------------------------------------------------------
// Loading and searching

bool CasaDocumentoCliente(const TCli& cliente, const std::string& documento) {
    // A document with a letter has to match exactly. A digits-only query matches any part of the
    // stored document or of the phone's digits, so "9876" also finds a customer by phone.
    if (DocumentoTemLetra(documento)) return SoDocumento(cliente.cpf_cnpj) == documento;
    return cliente.cpf_cnpj.find(documento) != std::string::npos ||
           SoDigitos(cliente.contato).find(documento) != std::string::npos;
}

std::string DocumentoDaConsulta(std::string_view q) {
    size_t resto = 0;
    // Counts every character except the mask separators.
    for (char c : q)
        if (c != '.' && c != '-' && c != '/' && c != ' ') ++resto;
    std::string digitos = SoDigitos(q);
    // Every counted character is a digit: "123.456.789-09" has 11 counted and 11 digits, giving
    // "12345678909"; "ana 12" has 5 counted but only 2 digits, so it falls through.
    if (!digitos.empty() && resto == digitos.size()) return digitos;
    // A whole CNPJ with letters, masked or not; any other mix of letters and digits is words.
    std::string documento = SoDocumento(q);
    // Letters are allowed only in the first 12 places; the last two, the check digits, must be
    // digits.
    if (documento.size() == 14 && resto == 14 && DocumentoTemLetra(documento) &&
        !DocumentoTemLetra(std::string_view(documento).substr(12)))
        return documento;
    // Empty means the query is searched as words.
    return {};
}

bool BuscarClientes(const std::string& consulta, int inicio, TClis& lista, bool& temMais,
                    std::string& erro) {
    lista.clear();
    temMais = false;
    erro.clear();
    if (EmModoDemo()) {
        PaginaDoExemplo(ClientesDemo(consulta), inicio, lista, temMais);
        return true;
    }
    TCadastroClientes& cadastro = CadastroClientes();
    // A negative start is treated as 0.
    const size_t offset = inicio > 0 ? static_cast<size_t>(inicio) : 0;
    // Loads or refreshes the registry; Registros and Paginar below depend on it.
    if (!cadastro.PrepararBusca(consulta, offset, erro)) return false;

    const std::string_view q = Aparar(consulta);
    const std::string d = DocumentoDaConsulta(q);
    std::vector<size_t> achados;
    if (!d.empty()) {
        const TClis& clientes = cadastro.Registros();
        for (size_t i = 0; i < clientes.size(); ++i)
            if (CasaDocumentoCliente(clientes[i], d)) achados.push_back(i);
    } else {
        // Returns indices into Registros, the same thing the document loop collects.
        achados = cadastro.BuscarIndices(q);
    }
    cadastro.Paginar(achados, offset, lista, temMais);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Saving

bool ClienteFicouNaFila() {
    return gClienteFicouNaFila;
}

bool SalvarCliente(TCli& cliente, bool novo, std::string& erro) {
    erro.clear();
    gClienteFicouNaFila = false;
    TCadastroClientes& cadastro = CadastroClientes();

    // The checks run in this order and stop at the first failure, before the demo branch, so demo
    // saves are checked the same way.
    if (Aparar(cliente.nome).empty()) {
        erro = "Digite o nome do cliente.";
        return false;
    }
    const std::string documento = SoDocumento(cliente.cpf_cnpj);
    erro = ConferirTamanhoDocumento(documento);
    if (!erro.empty()) return false;
    // The check digits are checked here, where every caller passes: a new or changed document
    // must close them; the one the customer already had saves as before (registered before
    // the check, it is the backend's to keep).
    std::string anterior;
    // When the record is not cached, anterior stays empty and the document is checked as a new
    // one.
    if (!novo && cadastro.NaMemoria()) {
        for (const TCli& c : cadastro.Registros()) {
            if (c.id == cliente.id) {
                anterior = c.cpf_cnpj;
                break;
            }
        }
    }
    erro = ConferirDocumentoNovo(documento, anterior);
    if (!erro.empty()) return false;
    // Repeated documents are caught here only among cached records; otherwise ReplicaDuplicada
    // catches the backend's refusal.
    if (!documento.empty() && cadastro.NaMemoria()) {
        for (const TCli& outro : cadastro.Registros()) {
            if (outro.id != cliente.id && SoDocumento(outro.cpf_cnpj) == documento) {
                erro = "Já existe cliente com esse CPF/CNPJ (" + outro.nome +
                       "). Busque pelo documento.";
                return false;
            }
        }
    }
    // More than 13 digits counts as invalid.
    if (SoDigitos(cliente.contato).size() > 13) {
        erro = "Celular inválido.";
        return false;
    }
    if (!ConferirLimites({{"Limite de crédito", cliente.limite_credito},
                          {"Crédito usado", cliente.credito_usado}},
                         erro))
        return false;
    if (EmModoDemo()) {
        // Checked as any save; the sample shop keeps it for the rest of the run, nothing is sent.
        cliente = Normalizar(cliente);
        SalvarClienteDemo(cliente, novo);
        return true;
    }

    const std::string campos = CamposCliente(cliente);

    // Direct creation asks for the row back (select=id with return=representation) so the id the
    // backend assigned can be read.
    if (novo && !cadastro.NaMemoria()) {
        const TRespostaHttp r =
            ChamarApiComRenovacao("POST", "/rest/v1/clientes?select=id",
                                  "{" + campos + MembroEmpresa() + "}", "return=representation");
        if (!ConferirResposta(r, {200, 201}, erro)) {
            if (r.Respondeu && ReplicaDuplicada(r.Corpo))
                erro = "Já existe cliente com esse CPF/CNPJ. Busque pelo documento.";
            return false;
        }
        TDocumentoJson doc;
        TListaElementosJson linhas;
        if (doc.Analisar(r.Corpo) && doc.EhLista() &&
            doc.Raiz().get_array().get(linhas) == simdjson::SUCCESS && linhas.size() > 0)
            cliente.id = LerTextoJson(linhas.at(0).value_unsafe(), "id");
        // A reply with no readable first row leaves the id empty, and the save is reported as
        // failed even though the POST was accepted.
        if (cliente.id.empty()) {
            erro = "Não consegui criar o cliente.";
            return false;
        }
        AvisarClienteNovo(cliente.id);
        // Dropping the cached registry makes the next search reload it, including the new row.
        cadastro.Invalidar();
        return true;
    }

    if (novo) {
        // The local id goes into the queued body, so the backend row keeps the id the cache
        // already uses.
        cliente.id = NovoIdLocal();
        cadastro.Enfileirar(cliente.id, "POST", campos + MembroEmpresa() + MembroId(cliente.id));
        cadastro.Atualizar(Normalizar(cliente));
        gClienteFicouNaFila = true;
        return true;
    }

    if (!cadastro.NaMemoria() || cliente.id.empty()) {
        // Filtering by empresa_id as well keeps a PATCH confined to the current company's rows.
        const std::string caminho = "/rest/v1/clientes?id=eq." + CodificarUrl(cliente.id) +
                                    "&empresa_id=eq." + CodificarUrl(EmpresaId());
        const TRespostaHttp r =
            ChamarApiComRenovacao("PATCH", caminho, "{" + campos + "}", "return=minimal");
        if (!ConferirResposta(r, {200, 204}, erro)) {
            if (r.Respondeu && ReplicaDuplicada(r.Corpo))
                erro = "Já existe cliente com esse CPF/CNPJ.";
            return false;
        }
        // Takes the id out of the queue, since the PATCH just sent carries the current values.
        cadastro.TirarDaFila(cliente.id);
        cadastro.Invalidar();
        return true;
    }

    // A creation still waiting stays a creation, with the new values.
    if (cadastro.TemCriacaoNaFila(cliente.id))
        cadastro.Enfileirar(cliente.id, "POST", campos + MembroEmpresa() + MembroId(cliente.id));
    else
        cadastro.Enfileirar(cliente.id, "PATCH", campos);
    cadastro.Atualizar(Normalizar(cliente));
    gClienteFicouNaFila = true;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Postcode and CNPJ

bool BuscarCep(const std::string& cep, std::string& logradouro, std::string& bairro,
               std::string& cidade, std::string& uf) {
    // Cleared first, so every false return leaves the four outputs empty.
    logradouro.clear();
    bairro.clear();
    cidade.clear();
    uf.clear();
    const std::string digitos = SoDigitos(cep);
    // A postcode has 8 digits once the mask is removed; anything else is rejected before any
    // request.
    if (digitos.size() != 8) return false;
    if (EmModoDemo()) {
        CepDemo(logradouro, bairro, cidade, uf);
        return true;
    }
    const std::string base = ObterConfiguracao().UrlCep;
    if (base.empty()) return false;
    std::string corpo;
    long status = 0;
    if (!RequisitarCep(base + "/ws/" + digitos + "/json/", corpo, status) || status != 200)
        return false;
    TDocumentoJson doc;
    // An object with an "erro" member is how the service answers a postcode that does not exist.
    if (!doc.Analisar(corpo) || !doc.EhObjeto() || TemMembroJson(doc.Raiz(), "erro")) return false;
    const TElementoJson o = doc.Raiz();
    logradouro = LerTextoJson(o, "logradouro");
    bairro = LerTextoJson(o, "bairro");
    // The service names the city "localidade".
    cidade = LerTextoJson(o, "localidade");
    uf = LerTextoJson(o, "uf");
    // A reply with neither a street nor a city counts as not found.
    return !logradouro.empty() || !cidade.empty();
}

bool ConsultarCnpj(const std::string& cnpj, TCnpjDados& dados, std::string& erro) {
    dados = TCnpjDados{};
    erro.clear();
    // The check digits are verified locally, so an impossible CNPJ never reaches the server.
    if (!CnpjValido(cnpj)) {
        erro = "Esse CNPJ não existe: os dois últimos números não fecham com o resto.";
        return false;
    }
    if (EmModoDemo()) {
        dados = CnpjDemo();
        return true;
    }
    const std::string falhou = "Não consegui consultar o CNPJ agora. Preencha à mão.";
    const std::string corpo = TObjetoJson().Texto("cnpj", SoDocumento(cnpj)).Json();
    TDocumentoJson resposta;
    int status = 0;
    if (!ChamarAcaoSite("POST", "/api/pdv/cnpj", corpo, 22000,
                        "Sem internet para consultar o CNPJ. Preencha à mão.", resposta, erro,
                        &status)) {
        // An answer the envelope could only word generically (not JSON, not an object, no
        // message) becomes this form's invitation to type by hand; the server's own message
        // stays as it came.
        const std::string s = std::to_string(status);
        const bool generico =
            erro.empty() || erro == "Resposta inesperada do servidor (" + s + ")." ||
            erro == "Resposta inesperada do servidor." || erro == "O servidor recusou (" + s + ").";
        // Status 0 means no answer was received, so ChamarAcaoSite's offline message stays as it
        // is.
        if (status != 0 && generico) erro = falhou;
        return false;
    }
    TElementoJson d;
    // A reply without a "dados" object returns false with erro left empty.
    if (!LerObjetoJson(resposta.Raiz(), "dados", d)) return false;
    dados.nome = LerTextoJson(d, "nome");
    dados.fantasia = LerTextoJson(d, "fantasia");
    dados.situacao = LerTextoJson(d, "situacao");
    // An absent "ativa" member reads as active.
    dados.ativa = LerLogicoJson(d, "ativa", true);
    dados.cep = LerTextoJson(d, "cep");
    dados.logradouro = LerTextoJson(d, "logradouro");
    dados.numero = LerTextoJson(d, "numero");
    dados.complemento = LerTextoJson(d, "complemento");
    dados.bairro = LerTextoJson(d, "bairro");
    dados.cidade = LerTextoJson(d, "cidade");
    dados.uf = LerTextoJson(d, "uf");
    // A company with no name counts as not found.
    return !dados.nome.empty();
}

}  // namespace ov
