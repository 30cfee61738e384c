/*
 * Reads and writes single product columns (catalogue visibility, sale step, fiscal fields) and
 * duplicates a product together with its variations and add-on groups. It also reads a stored
 * price pair and the company's price-ending option. Each server call goes through
 * ChamarApiComRenovacao to the REST paths shown and is checked with ConferirResposta, which fills
 * a message for the caller on failure; in demo mode the calls that would reach the server return
 * early or use the demo routines. Writes to one product go through AtualizarCamposProduto, which
 * checks permission, filters by the company and announces the change. Duplication keeps the source
 * row's JSON text member by member, using the raw scanners below.
 */
#include "products/uprodextra.h"

#include "core/uapi.h"
#include "core/uavisossite.h"
#include "core/ulojaexemplo.h"
#include "core/unumeros.h"
#include "core/uprod.h"
#include "core/utexto.h"
#include "products/uprodextra_demo.h"

#include <algorithm>
#include <vector>

namespace ov {

namespace uprodextra {

// The texts handed back in mensagem, erro or aviso for the user to read.
constexpr const char* kSemPermissao =
    "Sem permissão para alterar o cadastro. Entre com a conta do dono ou do gerente.";
constexpr const char* kSemInternetAlteracao = "Sem internet. Esta alteração só vale com internet.";
constexpr const char* kNaoAchou =
    "O servidor não achou este produto (ele pode ter acabado de ser criado e ainda estar "
    "subindo). Tente de novo em instantes.";
constexpr const char* kRespostaInesperada = "Resposta inesperada do servidor.";
constexpr const char* kSemPermissaoDuplicar =
    "Sem permissão para duplicar. Entre com a conta do dono ou do gerente.";
constexpr const char* kSemInternetDuplicar =
    "Sem internet. Para duplicar é preciso estar conectado.";
constexpr const char* kAindaNaoChegouDuplicar =
    "Este produto ainda não chegou ao servidor. Espere um instante e tente de novo.";
constexpr const char* kNaoCriouCopia = "Não consegui criar a cópia.";
constexpr const char* kAvisoVariacoes = "As variações não foram copiadas (copie no site).";
constexpr const char* kAvisoComplementos =
    "Os complementos não foram todos copiados (copie no site).";
constexpr const char* kSufixoCopia = " (cópia)";
// Counted in characters, not bytes: the suffix's accented letter takes more than one byte in
// UTF-8.
constexpr size_t kCaracteresSufixo = 8;
// A copy's name stays within kMaximoNome characters: kCorteNome plus kCaracteresSufixo is exactly
// 60.
constexpr size_t kMaximoNome = 60;
constexpr size_t kCorteNome = 52;

// The source columns read for a duplicate. Each one is sent back in the new row as written, so a
// column added here is copied too.
constexpr const char* kColunasDuplicar =
    "nome,descricao,categoria_id,preco,preco_original,custo,estoque,icone,icone_2,icone_3,ncm,"
    "cfop,cfop_nfe,cest,unidade_comercial,origem_mercadoria,cst_csosn,pis_cofins_cst,"
    "cclass_trib,producao_propria,vendido_por_peso,enviar_balanca,sugestoes,destaque,"
    "validade_dias,validade";
// The columns the insert returns, read into the TProd that DuplicarProduto hands back.
constexpr const char* kColunasCopia =
    "id,codigo,nome,categoria_id,preco,custo,estoque,unidade_comercial,ncm,vendido_por_peso,"
    "enviar_balanca,validade_dias,aguardando_aprovacao,validade";

// Appended to product paths so that a read or write reaches only the current company's rows.
std::string FiltroEmpresa() {
    return "&empresa_id=eq." + CodificarUrl(EmpresaId());
}

// The top array of a reply (empty when the reply is no array).
TListaElementosJson ListaDe(const TDocumentoJson& documento) {
    TListaElementosJson lista;
    // get returns an error code, so a non-zero result means the root is not an array.
    if (documento.Raiz().get_array().get(lista)) return TListaElementosJson();
    return lista;
}

// The first element of a reply's top array; false when there is none.
bool PrimeiroDe(const TDocumentoJson& documento, TElementoJson& primeiro) {
    TListaElementosJson lista;
    if (documento.Raiz().get_array().get(lista) || lista.size() == 0) return false;
    return lista.at(0).get(primeiro) == simdjson::SUCCESS;
}

// ---------------------------------------------------------------------------------------------
// Members kept as written. A copy sends each member of the row it read exactly as the server
// wrote it (numbers are not formatted again), so the text of an already validated JSON value is
// taken apart by position.

bool EhEspacoJson(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

size_t PularEspacos(std::string_view t, size_t i) {
    while (i < t.size() && EhEspacoJson(t[i]))
        ++i;
    return i;
}

// The end of the string that starts at t[i] (the quote), just past its closing quote.
size_t FimTexto(std::string_view t, size_t i) {
    // The scan starts past the opening quote. A backslash skips the character after it, so an
    // escaped quote does not end the text; an unclosed text runs to the end of t.
    for (++i; i < t.size(); ++i) {
        if (t[i] == '\\')
            ++i;
        else if (t[i] == '"')
            return i + 1;
    }
    return t.size();
}

// The end of the value that starts at t[i].
size_t FimValor(std::string_view t, size_t i) {
    if (i >= t.size()) return t.size();
    if (t[i] == '"') return FimTexto(t, i);
    // Objects and arrays count their nesting and skip over texts, so brackets inside strings do
    // not count; e.g. [1,{"a":"]"}] ends after its last bracket. An unbalanced value runs to the
    // end of t.
    if (t[i] == '{' || t[i] == '[') {
        int nivel = 0;
        while (i < t.size()) {
            const char c = t[i];
            if (c == '"') {
                i = FimTexto(t, i);
                continue;
            }
            if (c == '{' || c == '[') ++nivel;
            if (c == '}' || c == ']') {
                --nivel;
                if (nivel == 0) return i + 1;
            }
            ++i;
        }
        return t.size();
    }
    // Numbers, true, false and null end at the next comma, closing bracket or space.
    while (i < t.size() && t[i] != ',' && t[i] != '}' && t[i] != ']' && !EhEspacoJson(t[i]))
        ++i;
    return i;
}

// The elements of a JSON array text, each as written.
std::vector<std::string_view> ElementosBrutos(std::string_view lista) {
    // The views point into lista and are valid only while that text lives; LerVariacoes copies
    // them into strings.
    std::vector<std::string_view> elementos;
    size_t i = PularEspacos(lista, 0);
    if (i >= lista.size() || lista[i] != '[') return elementos;
    i = PularEspacos(lista, i + 1);
    // The loop stops at the closing bracket, so an empty array yields no elements.
    while (i < lista.size() && lista[i] != ']') {
        const size_t fim = FimValor(lista, i);
        elementos.push_back(lista.substr(i, fim - i));
        i = PularEspacos(lista, fim);
        if (i < lista.size() && lista[i] == ',') i = PularEspacos(lista, i + 1);
    }
    return elementos;
}

struct TMembroBruto {
    std::string Nome;   // decoded
    std::string Chave;  // the name as written, quotes included
    std::string Valor;  // the value as written
};

// The members of a JSON object text, in order, each as written.
std::vector<TMembroBruto> MembrosBrutos(std::string_view objeto) {
    std::vector<TMembroBruto> membros;
    size_t i = PularEspacos(objeto, 0);
    if (i >= objeto.size() || objeto[i] != '{') return membros;
    i = PularEspacos(objeto, i + 1);
    // Each member starts with a quoted key; any other character, such as the closing brace, ends
    // the scan.
    while (i < objeto.size() && objeto[i] == '"') {
        TMembroBruto membro;
        const size_t fimChave = FimTexto(objeto, i);
        membro.Chave = std::string(objeto.substr(i, fimChave - i));
        TDocumentoJson nome;
        // The quoted key is parsed as a JSON text to get its decoded name, so escaped keys still
        // match in DefinirMembro. Chave keeps the original spelling for writing back.
        if (nome.Analisar(membro.Chave)) membro.Nome = TextoJson(nome.Raiz());
        i = PularEspacos(objeto, fimChave);
        if (i < objeto.size() && objeto[i] == ':') i = PularEspacos(objeto, i + 1);
        const size_t fim = FimValor(objeto, i);
        membro.Valor = std::string(objeto.substr(i, fim - i));
        membros.push_back(std::move(membro));
        i = PularEspacos(objeto, fim);
        if (i < objeto.size() && objeto[i] == ',') i = PularEspacos(objeto, i + 1);
    }
    return membros;
}

// Replaces the member's value, or appends the member when it is not there.
void DefinirMembro(std::vector<TMembroBruto>& membros, const std::string& nome, std::string valor) {
    // Matching is on the decoded name. An appended member gets its key from FormatarTextoJson, and
    // valor must already be JSON text (a quoted string, a number, true, false or null).
    for (TMembroBruto& m : membros) {
        if (m.Nome == nome) {
            m.Valor = std::move(valor);
            return;
        }
    }
    membros.push_back({nome, FormatarTextoJson(nome), std::move(valor)});
}

std::string EscreverMembros(const std::vector<TMembroBruto>& membros) {
    // Members are written in order with no spaces, e.g. {"nome":"A","estoque":0}.
    std::string saida = "{";
    for (size_t i = 0; i < membros.size(); ++i) {
        if (i > 0) saida += ',';
        saida += membros[i].Chave;
        saida += ':';
        saida += membros[i].Valor;
    }
    saida += '}';
    return saida;
}

// The variations read from the source: present only when the read answered 200 with a
// non-empty array; each kept as written.
std::vector<std::string> LerVariacoes(const std::string& idCodificado) {
    const TRespostaHttp resposta =
        ChamarApiComRenovacao("GET",
                              "/rest/v1/produto_variacoes?select=nome,preco,estoque,icone,"
                              "ordem&produto_id=eq." +
                                  idCodificado + "&order=ordem.asc");
    std::vector<std::string> variacoes;
    // A failed read also yields no variations, so the copy then goes on without them.
    if (!ConferirResposta(resposta)) return variacoes;
    TDocumentoJson documento;
    if (!documento.Analisar(resposta.Corpo) || !documento.EhLista()) return variacoes;
    // The raw text is split rather than the parsed document, so each variation's numbers go out
    // exactly as read.
    for (std::string_view elemento : ElementosBrutos(resposta.Corpo))
        variacoes.emplace_back(elemento);
    return variacoes;
}

// The variations of the copy, in one request; false when they were not copied.
bool CopiarVariacoes(const std::vector<std::string>& variacoes, const std::string& idNovo) {
    std::string corpo = "[";
    bool primeiro = true;
    for (const std::string& variacao : variacoes) {
        std::vector<TMembroBruto> membros = MembrosBrutos(variacao);
        // An element with no members and no brace is not an object and is left out; an empty
        // object {} is kept and gets only the new product id.
        if (membros.empty() && variacao.find('{') == std::string::npos) continue;  // no object
        // Every other member goes as read; only the owning product changes to the copy.
        DefinirMembro(membros, "produto_id", FormatarTextoJson(idNovo));
        if (!primeiro) corpo += ',';
        primeiro = false;
        corpo += EscreverMembros(membros);
    }
    corpo += ']';
    // One POST inserts the whole array, and 200, 201 or 204 count as success.
    const TRespostaHttp resposta =
        ChamarApiComRenovacao("POST", "/rest/v1/produto_variacoes", corpo, "return=minimal");
    return ConferirResposta(resposta, {200, 201, 204});
}

// The add-on groups of the source onto the copy; false when any group or its options failed.
bool CopiarComplementos(const std::string& idCodificado, const std::string& idNovo) {
    const TRespostaHttp resposta = ChamarApiComRenovacao(
        "GET",
        "/rest/v1/complemento_grupos?select=nome,tipo,min_escolhas,max_escolhas,ordem,"
        "complemento_opcoes(nome,preco,ordem)&produto_id=eq." +
            idCodificado + "&order=ordem.asc");
    // A failed or unreadable read counts as nothing to copy, so it adds no warning.
    if (!ConferirResposta(resposta)) return true;
    TDocumentoJson documento;
    if (!documento.Analisar(resposta.Corpo) || !documento.EhLista()) return true;

    const std::string empresa = EmpresaId();
    bool tudo = true;
    int64_t posicao = 0;
    for (const TElementoJson grupo : ListaDe(documento)) {
        // The group's place in the reply, used as ordem when the source row has none.
        const int64_t i = posicao++;
        TObjetoJson corpo;
        corpo.Texto("produto_id", idNovo)
            .Texto("empresa_id", empresa)
            .Texto("nome", LerTextoJson(grupo, "nome"))
            .Texto("tipo", LerTextoJson(grupo, "tipo"))
            .Inteiro("min_escolhas", LerInteiroJson(grupo, "min_escolhas", 0));
        TElementoJson maximo;
        // max_escolhas is sent as a number only when the source holds a number there; a missing or
        // null value is sent as null.
        if (grupo.is_object() && grupo["max_escolhas"].get(maximo) == simdjson::SUCCESS &&
            EhNumeroJson(maximo))
            corpo.Inteiro("max_escolhas", LerInteiroJson(grupo, "max_escolhas", 0));
        else
            corpo.Nulo("max_escolhas");
        corpo.Inteiro("ordem", LerInteiroJson(grupo, "ordem", i));

        // With return=representation and select=id the reply carries the new group's id, which its
        // options need.
        const TRespostaHttp criado = ChamarApiComRenovacao(
            "POST", "/rest/v1/complemento_grupos?select=id", corpo.Json(), "return=representation");
        std::string idGrupo;
        if (ConferirResposta(criado, {200, 201})) {
            TDocumentoJson linhas;
            TElementoJson primeiro, id;
            if (linhas.Analisar(criado.Corpo) && PrimeiroDe(linhas, primeiro) &&
                primeiro.is_object() && primeiro["id"].get(id) == simdjson::SUCCESS &&
                id.is_string())
                idGrupo = TextoJson(id);
        }
        // A group that was not created counts as a failure, and its options are skipped because
        // they have no group to point at.
        if (idGrupo.empty()) {
            tudo = false;
            continue;
        }

        TListaElementosJson opcoes;
        // A group without options is complete after its own insert.
        if (!LerListaJson(grupo, "complemento_opcoes", opcoes) || opcoes.size() == 0) continue;
        TListaJson lista;
        int64_t j = 0;
        // Unlike the variations, option prices are read as numbers and formatted again; ordem
        // falls back to the option's position in the reply.
        for (const TElementoJson opcao : opcoes) {
            lista.Objeto(TObjetoJson()
                             .Texto("grupo_id", idGrupo)
                             .Texto("empresa_id", empresa)
                             .Texto("nome", LerTextoJson(opcao, "nome"))
                             .Bruto("preco", FormatarNumeroJson(LerNumeroJson(opcao, "preco")))
                             .Inteiro("ordem", LerInteiroJson(opcao, "ordem", j)));
            ++j;
        }
        // All options of a group go in one request.
        const TRespostaHttp enviadas = ChamarApiComRenovacao("POST", "/rest/v1/complemento_opcoes",
                                                             lista.Json(), "return=minimal");
        if (!ConferirResposta(enviadas, {200, 201, 204})) tudo = false;
    }
    return tudo;
}

}  // namespace uprodextra

// Returns the trimmed text as a JSON string, or null when nothing is left; e.g. "  " gives null
// and " 123 " gives "123".
std::string TextoJsonOuNulo(std::string_view texto) {
    const std::string_view aparado = Aparar(texto);
    if (aparado.empty()) return "null";
    return FormatarTextoJson(aparado);
}

// Reads a column as text whatever its JSON type, so a code stored as a number or as a string reads
// the same: 5 gives "5". Null, a boolean, a missing member or a non-object gives an empty text.
std::string LerCampoTextoJson(const TElementoJson& objeto, std::string_view nome) {
    TElementoJson valor;
    if (!objeto.is_object() || objeto[nome].get(valor) != simdjson::SUCCESS) return {};
    if (valor.is_string()) return TextoJson(valor);
    if (valor.is_int64()) return std::to_string(valor.get_int64().value_unsafe());
    if (valor.is_uint64()) return std::to_string(valor.get_uint64().value_unsafe());
    if (valor.is_double()) return FormatarNumeroJsonGeral(valor.get_double().value_unsafe());
    return {};
}

std::string NomeDaCopia(std::string_view nome) {
    using namespace uprodextra;
    // Lengths in characters of the UTF-8 text.
    std::vector<size_t> inicios;
    // Records where each character starts. Each step is at least one byte, so an invalid sequence
    // cannot stall the loop.
    for (size_t i = 0; i < nome.size();) {
        inicios.push_back(i);
        bool valido = true;
        i += std::max<size_t>(1, MedirCaractereUtf8(nome, i, valido));
    }
    std::string_view base = nome;
    // The name is cut only when it plus the suffix would pass kMaximoNome. A 70-character name
    // keeps its first 52 characters and ends 60 long; a 52-character name is kept whole and also
    // ends 60 long.
    if (inicios.size() + kCaracteresSufixo > kMaximoNome && inicios.size() > kCorteNome)
        base = nome.substr(0, inicios[kCorteNome]);
    return std::string(base) + kSufixoCopia;
}

bool AtualizarCamposProduto(const std::string& id, const std::string& corpo,
                            std::string& mensagem) {
    using namespace uprodextra;
    mensagem.clear();
    // In demo mode nothing is written and the call succeeds.
    if (EmModoDemo()) return true;
    // An empty id, or a user not allowed to change the catalogue, gets the permission message
    // before any request is made.
    if (id.empty() || !PodeMexerNoCadastro()) {
        mensagem = kSemPermissao;
        return false;
    }
    // The PATCH is limited to this id and company; return=representation with select=id asks the
    // server to list the rows it changed.
    const TRespostaHttp resposta = ChamarApiComRenovacao(
        "PATCH", "/rest/v1/produtos?id=eq." + CodificarUrl(id) + FiltroEmpresa() + "&select=id",
        corpo, "return=representation");
    // Any status but 200 or 204 fails, with the message ConferirResposta fills in.
    if (!ConferirResposta(resposta, {200, 204}, mensagem, kSemInternetAlteracao)) return false;
    if (ConferirResposta(resposta, {200})) {
        // With a body: it names the row changed, and an empty one means none was.
        TDocumentoJson documento;
        TElementoJson primeiro;
        if (!documento.Analisar(resposta.Corpo) || !PrimeiroDe(documento, primeiro)) {
            mensagem = kNaoAchou;
            return false;
        }
    }
    // Reached only after the server accepted the write.
    AvisarProdutoMudou();
    return true;
}

bool CarregarProdExtra(const std::string& id, TProdExtra& extra, std::string& mensagem) {
    using namespace uprodextra;
    // The outputs are reset first, so a failure leaves defaults rather than a previous product's
    // values.
    extra = TProdExtra{};
    mensagem.clear();
    if (EmModoDemo()) {
        // Demo mode returns fixed fiscal values, with visibility and tax class taken from the demo
        // data for this id.
        extra.visivel_catalogo = VisivelCatalogoDemo(id);
        extra.cfop = "5102";
        extra.origem_mercadoria = "0";
        extra.cst_csosn = "102";
        extra.cclass_trib = ClasseTribExemplo(id);
        return true;
    }
    // An empty id fails with no message.
    if (id.empty()) return false;
    const TRespostaHttp resposta = ChamarApiComRenovacao(
        "GET",
        "/rest/v1/produtos?select=visivel_catalogo,passo_venda,cfop,cfop_nfe,cest,"
        "origem_mercadoria,cst_csosn,pis_cofins_cst,cclass_trib,producao_propria&id=eq." +
            CodificarUrl(id) + FiltroEmpresa());
    if (!ConferirResposta(resposta, {200}, mensagem, "Sem internet.")) return false;
    TDocumentoJson documento;
    if (!documento.Analisar(resposta.Corpo)) {
        mensagem = kRespostaInesperada;
        return false;
    }
    TElementoJson linha;
    // A 200 with an empty array means this company has no row with that id yet.
    if (!PrimeiroDe(documento, linha)) {
        mensagem = "Este produto ainda não chegou ao servidor.";
        return false;
    }
    // Booleans default to false when missing; passo_venda is read as a number.
    extra.visivel_catalogo = LerLogicoJson(linha, "visivel_catalogo", false);
    extra.passo_venda = LerNumeroJson(linha, "passo_venda");
    extra.cfop = LerCampoTextoJson(linha, "cfop");
    extra.cfop_nfe = LerCampoTextoJson(linha, "cfop_nfe");
    extra.cest = LerCampoTextoJson(linha, "cest");
    extra.origem_mercadoria = LerCampoTextoJson(linha, "origem_mercadoria");
    extra.cst_csosn = LerCampoTextoJson(linha, "cst_csosn");
    extra.pis_cofins_cst = LerCampoTextoJson(linha, "pis_cofins_cst");
    extra.cclass_trib = LerCampoTextoJson(linha, "cclass_trib");
    extra.producao_propria = LerLogicoJson(linha, "producao_propria", false);
    return true;
}

bool SalvarVisivelCatalogo(const std::string& id, bool visivel, std::string& mensagem) {
    if (EmModoDemo()) {
        mensagem.clear();
        // Demo mode keeps the visibility in the demo data so that the form shows it again.
        SalvarVisivelCatalogoDemo(id, visivel);
        return true;
    }
    return AtualizarCamposProduto(id, TObjetoJson().Logico("visivel_catalogo", visivel).Json(),
                                  mensagem);
}

bool SalvarPassoVenda(const std::string& id, double passo, std::string& mensagem) {
    mensagem.clear();
    if (EmModoDemo()) return true;
    // A value JSON cannot hold never reaches the body.
    if (!ConferirLimites({{"Passo de venda", passo}}, mensagem)) return false;
    TObjetoJson corpo;
    // A positive step is written as a bare number with a decimal point and up to three decimals;
    // zero or a negative step sets the column to null.
    if (passo > 0)
        corpo.Bruto("passo_venda", FormatarNumero(passo, "0.###", FormatoPonto));
    else
        corpo.Nulo("passo_venda");
    return AtualizarCamposProduto(id, corpo.Json(), mensagem);
}

bool SalvarFiscalProduto(const std::string& id, const TProdExtra& extra, std::string& mensagem) {
    mensagem.clear();
    // The origin goes as a bare number: only digits may be written that way.
    const std::string_view origem = Aparar(extra.origem_mercadoria);
    // An empty origin sets the column to null. A single digit goes unquoted, e.g. " 2 " gives 2,
    // while "12" or "a" is refused before any request.
    std::string origemJson = "null";
    if (!origem.empty()) {
        if (origem.size() > 1 || origem[0] < '0' || origem[0] > '9') {
            mensagem = "Origem da mercadoria inválida: use um dígito de 0 a 8.";
            return false;
        }
        origemJson = std::string(origem);
    }
    // Every fiscal column is sent, blank ones as null, so the save replaces all of them at once.
    std::string corpo = "{\"cfop\":" + TextoJsonOuNulo(extra.cfop) +
                        ",\"cfop_nfe\":" + TextoJsonOuNulo(extra.cfop_nfe) +
                        ",\"cest\":" + TextoJsonOuNulo(extra.cest) +
                        ",\"origem_mercadoria\":" + origemJson +
                        ",\"cst_csosn\":" + TextoJsonOuNulo(extra.cst_csosn) +
                        ",\"pis_cofins_cst\":" + TextoJsonOuNulo(extra.pis_cofins_cst) +
                        ",\"cclass_trib\":" + TextoJsonOuNulo(extra.cclass_trib) +
                        ",\"producao_propria\":" + FormatarLogicoJson(extra.producao_propria) + "}";
    return AtualizarCamposProduto(id, corpo, mensagem);
}

bool DuplicarProduto(const std::string& id, TProd& novo, std::string& aviso, std::string& erro) {
    using namespace uprodextra;
    // All outputs are reset: on failure novo is empty, and on success aviso stays empty unless a
    // later step sets it.
    aviso.clear();
    erro.clear();
    novo = TProd{};
    if (EmModoDemo()) return DuplicarProdutoDemo(id, novo, erro);
    if (id.empty() || !PodeMexerNoCadastro()) {
        erro = kSemPermissaoDuplicar;
        return false;
    }
    // Built by appending: GCC 12 warns falsely about a chain of + on a temporary string.
    const std::string idCodificado = CodificarUrl(id);
    std::string caminhoOrigem = "/rest/v1/produtos?select=";
    caminhoOrigem += kColunasDuplicar;
    caminhoOrigem += "&id=eq.";
    caminhoOrigem += idCodificado;
    caminhoOrigem += FiltroEmpresa();
    const TRespostaHttp origem = ChamarApiComRenovacao("GET", caminhoOrigem);
    // Any status but 200 fails, with the message ConferirResposta fills in.
    if (!ConferirResposta(origem, {200}, erro, kSemInternetDuplicar)) return false;
    // The variations are read before the source row is parsed. When there are none, the copy is
    // made without them and keeps the source's stock.
    const std::vector<std::string> variacoes = LerVariacoes(idCodificado);

    TDocumentoJson documento;
    if (!documento.Analisar(origem.Corpo)) {
        erro = kRespostaInesperada;
        return false;
    }
    // The raw rows come from the same body as the parsed document, so linhas[0] and primeira are
    // the same row.
    const std::vector<std::string_view> linhas = ElementosBrutos(origem.Corpo);
    // A 200 with an empty array means there is no row for this id in this company yet.
    if (!documento.EhLista() || linhas.empty()) {
        erro = kAindaNaoChegouDuplicar;
        return false;
    }
    TElementoJson primeira;
    if (!PrimeiroDe(documento, primeira) || !primeira.is_object()) {
        erro = kRespostaInesperada;
        return false;
    }

    // Every column read goes along as the server wrote it; only these change.
    std::vector<TMembroBruto> membros = MembrosBrutos(linhas[0]);
    // The new name is derived from the decoded source name, e.g. "Bolo" becomes "Bolo (cópia)".
    DefinirMembro(membros, "nome", FormatarTextoJson(NomeDaCopia(LerTextoJson(primeira, "nome"))));
    if (!variacoes.empty()) DefinirMembro(membros, "estoque", "0");  // stock is the variations'
    DefinirMembro(membros, "empresa_id", FormatarTextoJson(EmpresaId()));
    // The copy starts hidden from the catalogue and with its label marked pending.
    DefinirMembro(membros, "visivel_catalogo", "false");
    DefinirMembro(membros, "etiqueta_pendente", "true");

    std::string caminhoCopia = "/rest/v1/produtos?select=";
    caminhoCopia += kColunasCopia;
    // The insert with return=representation brings back the new row's kColunasCopia, which are
    // read into novo.
    const TRespostaHttp criado = ChamarApiComRenovacao(
        "POST", caminhoCopia, EscreverMembros(membros), "return=representation");
    if (!ConferirResposta(criado, {200, 201}, erro, kSemInternetDuplicar)) return false;
    TDocumentoJson copia;
    TElementoJson linhaCopia;
    if (copia.Analisar(criado.Corpo) && PrimeiroDe(copia, linhaCopia))
        novo = LerProdutoJson(linhaCopia);
    // Without an id in the reply the copy cannot be addressed, so the call fails and novo is
    // reset.
    if (novo.id.empty()) {
        novo = TProd{};
        erro = kNaoCriouCopia;
        return false;
    }
    // The local catalogue gets the copy before its variations and add-ons are copied.
    AtualizarProdutoLocal(novo);

    // From here the copy exists: what follows can only add a warning.
    if (!variacoes.empty() && !CopiarVariacoes(variacoes, novo.id)) aviso = kAvisoVariacoes;
    if (!CopiarComplementos(idCodificado, novo.id)) aviso = kAvisoComplementos;
    return true;
}

void CompletarPrecoOriginal(TProd& produto) {
    // Demo mode fills the prices from the demo data.
    if (EmModoDemo()) return CompletarPrecoOriginalDemo(produto);
    // Like every product read: the id encoded and only this company's row.
    const TRespostaHttp r = ChamarApiComRenovacao(
        "GET", "/rest/v1/produtos?id=eq." + CodificarUrl(produto.id) + "&empresa_id=eq." +
                   CodificarUrl(EmpresaId()) + "&select=preco,preco_original");
    TDocumentoJson doc;
    // Any failed step leaves the product unchanged.
    if (ConferirResposta(r) && doc.Analisar(r.Corpo) && doc.EhLista()) {
        TListaElementosJson lista;
        if (doc.Raiz().get(lista) == simdjson::SUCCESS) {
            for (TElementoJson el : lista) {
                // Only the first row is used. preco is replaced only by a non-null value in the
                // reply, while a null preco_original becomes 0.
                if (TemMembroJson(el, "preco") && !MembroNuloJson(el, "preco"))
                    produto.preco = LerNumeroJson(el, "preco");
                produto.preco_original =
                    MembroNuloJson(el, "preco_original") ? 0 : LerNumeroJson(el, "preco_original");
                break;
            }
        }
    }
}

bool LerPrecoTerminar9() {
    // Demo mode always answers true; outside it, any failure of the read answers false.
    if (EmModoDemo()) return true;
    bool terminar9 = false;
    const TRespostaHttp r = ChamarApiComRenovacao(
        "GET", "/rest/v1/empresas?select=preco_terminar_9&id=eq." + CodificarUrl(EmpresaId()));
    if (!ConferirResposta(r)) return false;
    TDocumentoJson doc;
    if (!doc.Analisar(r.Corpo)) return false;
    TListaElementosJson lista;
    if (doc.Raiz().get_array().get(lista)) return false;
    // Only the first row counts; an empty array or a row that is not an object leaves the answer
    // false.
    for (TElementoJson el : lista) {
        if (el.is_object()) terminar9 = LerLogicoJson(el, "preco_terminar_9", false);
        break;
    }
    return terminar9;
}

}  // namespace ov
