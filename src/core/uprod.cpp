#include "core/uprod.h"

namespace ov {

namespace {

const char kColunasProduto[] =
    "id,codigo,nome,categoria_id,preco,preco_original,custo,estoque,unidade_comercial,ncm,"
    "vendido_por_peso,enviar_balanca,validade_dias,aguardando_aprovacao,validade,preco_no_caixa,"
    "visivel_catalogo";

int32_t TriEstado(const TElementoJson& objeto, std::string_view nome) {
    TElementoJson valor;
    if (!objeto.is_object() || objeto.at_key(nome).get(valor) != simdjson::SUCCESS ||
        !valor.is_bool())
        return -1;
    bool logico = false;
    if (valor.get_bool().get(logico) != simdjson::SUCCESS) return -1;
    return logico ? 1 : 0;
}

using cadastro::Membro;

}  // namespace

TProd LerProdutoJson(const TElementoJson& objeto) {
    TProd p;
    p.id = LerTextoJson(objeto, "id");
    p.codigo = LerTextoJson(objeto, "codigo");
    p.nome = LerTextoJson(objeto, "nome");
    p.categoria_id = LerTextoJson(objeto, "categoria_id");
    p.unidade_comercial = LerTextoJson(objeto, "unidade_comercial");
    if (p.unidade_comercial.empty()) p.unidade_comercial = "UN";
    p.ncm = LerTextoJson(objeto, "ncm");
    p.preco = LerNumeroJson(objeto, "preco");
    p.estoque = LerNumeroJson(objeto, "estoque");

    TElementoJson valor;
    const bool objetoOk = objeto.is_object();
    auto membro = [&](std::string_view nome) {
        return objetoOk && objeto.at_key(nome).get(valor) == simdjson::SUCCESS;
    };
    if (membro("custo") && EhNumeroJson(valor)) {
        p.custo = NumeroJson(valor);
        p.tem_custo = true;
    }
    p.vendido_por_peso = LerLogicoJson(objeto, "vendido_por_peso");
    p.enviar_balanca = LerLogicoJson(objeto, "enviar_balanca");
    p.aguardando_aprovacao = LerLogicoJson(objeto, "aguardando_aprovacao");
    p.validade_dias = static_cast<int32_t>(LerInteiroJson(objeto, "validade_dias"));
    if (!membro("validade"))
        p.validade = "?";
    else if (valor.is_string())
        p.validade = std::string(TextoJson(valor).substr(0, 10));
    else
        p.validade.clear();
    if (!membro("preco_original"))
        p.preco_original = -1;
    else if (EhNumeroJson(valor))
        p.preco_original = NumeroJson(valor);
    else
        p.preco_original = 0;
    p.preco_no_caixa = TriEstado(objeto, "preco_no_caixa");
    p.visivel_catalogo = TriEstado(objeto, "visivel_catalogo");
    return p;
}

void EscreverProdutoJson(const TProd& p, std::string& s) {
    s += '{';
    Membro(s, "id");
    s += FormatarTextoJson(p.id);
    s += ',';
    Membro(s, "codigo");
    s += FormatarTextoJson(p.codigo);
    s += ',';
    Membro(s, "nome");
    s += FormatarTextoJson(p.nome);
    s += ',';
    Membro(s, "categoria_id");
    s += p.categoria_id.empty() ? std::string("null") : FormatarTextoJson(p.categoria_id);
    s += ',';
    Membro(s, "preco");
    s += FormatarNumeroJson(p.preco);
    s += ',';
    Membro(s, "custo");
    s += p.tem_custo ? FormatarNumeroJson(p.custo) : std::string("null");
    s += ',';
    Membro(s, "estoque");
    s += FormatarNumeroJson(p.estoque);
    s += ',';
    Membro(s, "unidade_comercial");
    s += FormatarTextoJson(p.unidade_comercial);
    s += ',';
    Membro(s, "ncm");
    s += FormatarTextoJson(p.ncm);
    s += ',';
    Membro(s, "vendido_por_peso");
    s += FormatarLogicoJson(p.vendido_por_peso);
    s += ',';
    Membro(s, "enviar_balanca");
    s += FormatarLogicoJson(p.enviar_balanca);
    s += ',';
    Membro(s, "validade_dias");
    s += std::to_string(p.validade_dias);
    s += ',';
    Membro(s, "aguardando_aprovacao");
    s += FormatarLogicoJson(p.aguardando_aprovacao);
    if (p.validade != "?") {
        s += ',';
        Membro(s, "validade");
        s += p.validade.empty() ? std::string("null") : FormatarTextoJson(p.validade);
    }
    if (p.preco_no_caixa != -1) {
        s += ',';
        Membro(s, "preco_no_caixa");
        s += FormatarLogicoJson(p.preco_no_caixa == 1);
    }
    if (p.preco_original >= 0) {
        s += ',';
        Membro(s, "preco_original");
        s += p.preco_original > 0 ? FormatarNumeroJson(p.preco_original) : std::string("null");
    }
    s += '}';
}

std::string ProdutoParaJson(const TProd& produto) {
    std::string s;
    EscreverProdutoJson(produto, s);
    return s;
}

std::string TextoBuscaProduto(const TProd& produto) {
    return JuntarTextoBusca({produto.nome, produto.codigo});
}

std::string TTracosProduto::CaminhoPagina(const std::string& empresaCodificada, int offset) {
    return cadastro::CaminhoPagina("produtos", kColunasProduto, "nome.asc", empresaCodificada,
                                   offset);
}

TCadastroProdutos& CadastroProdutos() {
    static TCadastroProdutos cadastro;
    return cadastro;
}

void RegistrarAposEnvioProdutos() {
    RegistrarAposEnvio(TTracosProduto::Tabela, {{}, [] { AvisarProdutoMudou(); }});
}

std::string CaminhoProdutosLocal() {
    return CadastroProdutos().CaminhoLocal();
}

bool ProdutosCarregados() {
    return CadastroProdutos().NaMemoria();
}

TDateTime ProdutosCarregadosEm() {
    return CadastroProdutos().CarregadosEm();
}

bool CarregarProdutos(std::string& erro) {
    bool respondeu = true;
    if (CadastroProdutos().CarregarDoServidor(erro, respondeu)) return true;
    if (!respondeu && CarregarProdutosLocal()) {
        erro.clear();
        return true;
    }
    return false;
}

bool RecarregarProdutos(std::string& erro) {
    erro.clear();
    if (ModoDemo.load()) return true;
    return CarregarProdutos(erro);
}

bool CarregarProdutosLocal() {
    return CadastroProdutos().CarregarLocal();
}

void SalvarProdutosLocal() {
    CadastroProdutos().SalvarLocal();
}

bool ListarProdutos(TProds& lista) {
    lista.clear();
    TCadastroProdutos& cadastro = CadastroProdutos();
    if (!cadastro.GarantirLocal()) return false;
    lista = cadastro.Registros();
    return true;
}

void AtualizarProdutoLocal(const TProd& produto) {
    TCadastroProdutos& cadastro = CadastroProdutos();
    if (!cadastro.GarantirLocal()) return;
    cadastro.Atualizar(produto);
}

void RemoverProdutoLocal(const std::string& id) {
    CadastroProdutos().Remover(id);
}

int ContarPendentesFila() {
    return ContarItensFila();
}

}  // namespace ov

// =============================================================================================
// Search and the lists of the product page

#include "core/utexto.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

namespace ov {

bool FiltroAguardandoAprovacao = false;

namespace {

std::string DataDemo(int deslocamento) {
    return FormatarDataHora(ObterHojeServidor() + deslocamento, "yyyy-mm-dd");
}

TProd ProdutoDemo(std::string id, std::string codigo, std::string nome, double preco) {
    TProd p;
    p.id = std::move(id);
    p.codigo = std::move(codigo);
    p.nome = std::move(nome);
    p.preco = preco;
    return p;
}

// The twelve groceries of the demo search.
TProds ProdutosBuscaDemo() {
    static const char* const kNomes[12] = {
        "Arroz Agulhinha a Granel",    "Feijão Carioca a Granel",
        "Açúcar Refinado 1kg",         "Café Torrado e Moído 500g",
        "Óleo de Soja 900ml",          "Macarrão Espaguete 500g",
        "Farinha de Trigo 1kg",        "Sal Refinado 1kg",
        "Leite em Pó Integral 400g",   "Molho de Tomate 340g",
        "Biscoito Cream Cracker 200g", "Achocolatado em Pó 400g"};
    TProds lista;
    for (int i = 0; i < 12; ++i) {
        TProd p = ProdutoDemo("demo" + std::to_string(i), "78912340" + std::to_string(1000 + i),
                              kNomes[i], 3.49 + i * 1.25);
        p.categoria_id = "c2";
        p.ncm = "21069090";
        p.tem_custo = true;
        p.custo = std::nearbyint(p.preco * 60) / 100;
        p.estoque = i + 20;
        if (i < 2) {
            p.vendido_por_peso = true;
            p.enviar_balanca = true;
            p.unidade_comercial = "KG";
        }
        p.visivel_catalogo = 1;
        lista.push_back(std::move(p));
    }
    lista[3].estoque = 0;
    lista[6].estoque = -2;
    lista[9].estoque = 2;
    lista[11].aguardando_aprovacao = true;
    lista[4].preco_original = lista[4].preco + 2;
    for (int i : {7, 8, 10})
        lista[i].visivel_catalogo = 0;
    return lista;
}

// Two produce items, two dairy products: expired two days ago, today, in 2 and in 6 days.
TProds ProdutosVencimentoDemo() {
    TProds lista = {
        ProdutoDemo("demo-v1", "2101", "Alface Crespa", 3.99),
        ProdutoDemo("demo-v2", "2102", "Tomate Italiano", 8.49),
        ProdutoDemo("demo-v3", "7891000100103", "Iogurte Natural 170g", 2.79),
        ProdutoDemo("demo-v4", "7891000100104", "Queijo Minas Frescal 500g", 21.9),
    };
    const int deslocamentos[4] = {-2, 0, 2, 6};
    for (int i = 0; i < 4; ++i)
        lista[i].validade = DataDemo(deslocamentos[i]);
    lista[1].unidade_comercial = "KG";
    lista[1].vendido_por_peso = true;
    return lista;
}

TProds ProdutosSemNcmDemo() {
    TProds lista = {
        ProdutoDemo("demo-n1", "7896000200101", "Biscoito Maisena 400g", 5.49),
        ProdutoDemo("demo-n2", "7896000200102", "Farinha de Mandioca 1kg", 7.9),
        ProdutoDemo("demo-n3", "7896000200103", "Fermento em Pó 100g", 4.29),
    };
    lista[2].ncm = "00210030";
    return lista;
}

TProds EtiquetasDemo() {
    TProds lista = {
        ProdutoDemo("demo-e1", "2001", "Banana Prata", 6.99),
        ProdutoDemo("demo-e2", "2002", "Tomate Italiano", 8.49),
    };
    for (TProd& p : lista) {
        p.unidade_comercial = "KG";
        p.vendido_por_peso = true;
    }
    return lista;
}

bool IguaisSemCaixa(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

// Calls ler(element) for each element of a reply that is a JSON array; false when it is not.
template <class F>
bool LerListaResposta(std::string_view texto, F&& ler) {
    TDocumentoJson doc;
    TListaElementosJson lista;
    if (!doc.Analisar(texto) || !doc.EhLista() ||
        doc.Raiz().get_array().get(lista) != simdjson::SUCCESS)
        return false;
    for (TElementoJson el : lista)
        ler(el);
    return true;
}

// A part of a date read as a decimal number; 0 when it is not one.
int ParteData(std::string_view parte) {
    int valor = 0;
    for (char c : parte) {
        if (c < '0' || c > '9') return 0;
        valor = valor * 10 + (c - '0');
    }
    return valor;
}

}  // namespace

bool BuscarProdutos(const std::string& texto, int inicio, TProds& lista, bool& temMais,
                    std::string& erro) {
    lista.clear();
    temMais = false;
    erro.clear();
    if (ModoDemo.load()) {
        for (TProd& p : ProdutosBuscaDemo())
            if (!FiltroAguardandoAprovacao || p.aguardando_aprovacao) lista.push_back(p);
        return true;
    }
    TCadastroProdutos& cadastro = CadastroProdutos();
    const size_t primeiro = inicio > 0 ? static_cast<size_t>(inicio) : 0;
    if (cadastro.PrecisaRecarregar(texto, primeiro)) {
        if (!CarregarProdutos(erro) && !cadastro.NaMemoria()) return false;
    }

    const std::string_view q = Aparar(texto);
    const bool soAguardando = FiltroAguardandoAprovacao;
    std::vector<size_t> achados = cadastro.BuscarIndices(
        q, [soAguardando](const TProd& p) { return !soAguardando || p.aguardando_aprovacao; });
    if (!q.empty()) {
        const TProds& registros = cadastro.Registros();
        std::stable_partition(achados.begin(), achados.end(),
                              [&](size_t i) { return CodigoIgual(registros[i].codigo, q); });
    }
    cadastro.Paginar(achados, primeiro, lista, temMais);
    return true;
}

std::string SoDigitosSemZeros(std::string_view texto) {
    std::string digitos = SoDigitos(texto);
    const size_t primeiro = digitos.find_first_not_of('0');
    if (primeiro == std::string::npos) return digitos.empty() ? std::string() : std::string("0");
    return digitos.substr(primeiro);
}

bool BuscarProdutoPorCodigo(const std::string& codigo, TProd& produto) {
    produto = TProd();
    const std::string_view c = Aparar(codigo);
    if (c.empty()) return false;
    TCadastroProdutos& cadastro = CadastroProdutos();
    if (!cadastro.GarantirLocal()) return false;
    const std::string d = SoDigitosSemZeros(c);
    const bool porDigitos = d.size() >= 6;
    for (const TProd& p : cadastro.Registros()) {
        if (IguaisSemCaixa(Aparar(p.codigo), c) ||
            (porDigitos && SoDigitosSemZeros(p.codigo) == d)) {
            produto = p;
            return true;
        }
    }
    return false;
}

bool NcmValido(std::string_view ncm) {
    const std::string digitos = SoDigitos(ncm);
    if (digitos.size() != 8) return false;
    const int capitulo = (digitos[0] - '0') * 10 + (digitos[1] - '0');
    return capitulo >= 1 && capitulo <= 97;
}

int ListarProdutosSemNcm(TProds& lista) {
    lista.clear();
    if (ModoDemo.load()) {
        lista = ProdutosSemNcmDemo();
        return static_cast<int>(lista.size());
    }
    TCadastroProdutos& cadastro = CadastroProdutos();
    if (!cadastro.GarantirLocal()) return 0;
    for (const TProd& p : cadastro.Registros())
        if (!NcmValido(p.ncm)) lista.push_back(p);
    return static_cast<int>(lista.size());
}

bool CalcularDiasParaVencer(const TProd& produto, int& dias) {
    dias = 0;
    const std::string_view v = produto.validade;
    if (v.size() < 10 || v[4] != '-' || v[7] != '-') return false;
    const int ano = ParteData(v.substr(0, 4));
    const int mes = ParteData(v.substr(5, 2));
    const int dia = ParteData(v.substr(8, 2));
    if (ano < 2000 || mes < 1 || mes > 12 || dia < 1 || dia > 31) return false;
    TDateTime data = 0;
    if (!CodificarData(ano, mes, dia, data)) return false;
    dias = static_cast<int>(std::trunc(data) - std::trunc(ObterHojeServidor()));
    return true;
}

bool ListarProdutosAVencer(int dias, TProds& lista, int& aVencer, int& vencidos) {
    lista.clear();
    aVencer = 0;
    vencidos = 0;
    if (ModoDemo.load()) {
        lista = ProdutosVencimentoDemo();
        aVencer = 3;
        vencidos = 1;
        return true;
    }
    TCadastroProdutos& cadastro = CadastroProdutos();
    if (!cadastro.GarantirLocal()) return false;
    const TProds& registros = cadastro.Registros();
    // "validade|0000012": the index keeps products of one date in list order.
    std::vector<std::pair<std::string, int>> chaves;
    for (size_t i = 0; i < registros.size(); ++i) {
        int d = 0;
        if (!CalcularDiasParaVencer(registros[i], d) || d > dias) continue;
        char indice[32];
        std::snprintf(indice, sizeof indice, "|%07zu", i);
        chaves.emplace_back(registros[i].validade + indice, d);
    }
    std::sort(chaves.begin(), chaves.end());
    lista.reserve(chaves.size());
    for (const auto& [chave, d] : chaves) {
        const size_t i = std::stoul(chave.substr(chave.rfind('|') + 1));
        lista.push_back(registros[i]);
        (d >= 0 ? aVencer : vencidos)++;
    }
    return true;
}

int ContarAguardandoAprovacao() {
    if (ModoDemo.load()) return 1;
    TCadastroProdutos& cadastro = CadastroProdutos();
    if (!cadastro.GarantirLocal()) return 0;
    int n = 0;
    for (const TProd& p : cadastro.Registros())
        if (p.aguardando_aprovacao) ++n;
    return n;
}

bool CarregarEtiquetasPendentes(TProds& lista, std::string& erro) {
    lista.clear();
    erro.clear();
    if (ModoDemo.load()) {
        lista = EtiquetasDemo();
        return true;
    }
    const std::string caminho = std::string("/rest/v1/produtos?select=") + kColunasProduto +
                                "&empresa_id=eq." + CodificarUrl(EmpresaId()) +
                                "&etiqueta_pendente=eq.true&order=nome.asc&limit=300";
    std::string resposta;
    int status = 0;
    if (!ChamarApiComRenovacao("GET", caminho, {}, {}, resposta, status, erro)) return false;
    if (status != 200) {
        erro = TraduzirErroServidor(resposta, status);
        return false;
    }
    if (!LerListaResposta(resposta, [&](const TElementoJson& el) {
            if (lista.size() < 300) lista.push_back(LerProdutoJson(el));
        })) {
        lista.clear();
        erro = "Resposta inesperada do servidor.";
        return false;
    }
    return true;
}

}  // namespace ov

// =============================================================================================
// Product changes: save, deletion, approval, label marks, stock moves

#include "core/unumeros.h"

namespace ov {

bool ProdutoFicouNaFila = false;

namespace {

const char kSemInternetLista[] =
    "Sem internet e este computador ainda não guardou a lista de produtos.";

// The filter of one product of the signed-in company; both values encoded, so an id can
// never add conditions of its own to the query.
std::string FiltroProduto(const std::string& id) {
    return "/rest/v1/produtos?id=eq." + CodificarUrl(id) + "&empresa_id=eq." +
           CodificarUrl(EmpresaId());
}

// The answer of a read: status 200 and JSON. Otherwise false with the server's message, or
// with "Resposta inesperada do servidor." when it is not JSON.
bool LerRespostaLeitura(const std::string& resposta, int status, TDocumentoJson& doc,
                        std::string& erro) {
    if (status != 200) {
        erro = TraduzirErroServidor(resposta, status);
        return false;
    }
    if (!doc.Analisar(resposta)) {
        erro = "Resposta inesperada do servidor.";
        return false;
    }
    return true;
}

void AcrescentarMembro(std::string& corpo, std::string_view nome, std::string_view json) {
    if (!corpo.empty()) corpo += ',';
    corpo += '"';
    corpo += nome;
    corpo += "\":";
    corpo += json;
}

std::string TextoOuNuloJson(std::string_view texto) {
    return texto.empty() ? std::string("null") : FormatarTextoJson(texto);
}

// What a creation sends besides the members: new products start hidden from the online
// catalogue and with their price label pending.
std::string CaudaCriacao(const TProd& produto) {
    std::string cauda;
    AcrescentarMembro(cauda, "estoque", FormatarNumeroJson(produto.estoque));
    AcrescentarMembro(cauda, "empresa_id", FormatarTextoJson(EmpresaId()));
    AcrescentarMembro(cauda, "visivel_catalogo", "false");
    AcrescentarMembro(cauda, "etiqueta_pendente", "true");
    return cauda;
}

std::string Juntar(std::string a, std::string_view b) {
    if (!a.empty() && !b.empty()) a += ',';
    a += b;
    return a;
}

// The first product of the loaded list with that id.
size_t IndiceProduto(TCadastroProdutos& cadastro, const std::string& id) {
    const TProds& registros = cadastro.Registros();
    for (size_t i = 0; i < registros.size(); ++i)
        if (registros[i].id == id) return i;
    return std::string::npos;
}

// A top-level JSON number, or a string holding one with a dot.
bool LerNumeroResposta(const std::string& resposta, double& valor) {
    valor = 0;
    TDocumentoJson doc;
    if (!doc.Analisar(resposta)) return false;
    const TElementoJson raiz = doc.Raiz();
    if (EhNumeroJson(raiz))
        valor = NumeroJson(raiz);
    else if (!raiz.is_string() || !LerNumeroTexto(TextoJson(raiz), FormatoPonto, valor))
        return false;
    return std::isfinite(valor);
}

// A JSON array with at least one element.
bool ListaComElementos(const std::string& resposta) {
    size_t n = 0;
    return LerListaResposta(resposta, [&](const TElementoJson&) { ++n; }) && n > 0;
}

bool AlterarEtiquetaPendente(const std::string& id, bool pendente, std::string& erro) {
    erro.clear();
    if (ModoDemo.load()) return true;
    std::string resposta;
    int status = 0;
    const std::string corpo = TObjetoJson().Logico("etiqueta_pendente", pendente).Json();
    if (!ChamarApiComRenovacao("PATCH", FiltroProduto(id), corpo, "return=minimal", resposta,
                               status, erro))
        return false;
    if (status == 200 || status == 204) return true;
    erro = TraduzirErroServidor(resposta, status);
    return false;
}

}  // namespace

std::string MembrosProduto(const TProd& p) {
    std::string m;
    AcrescentarMembro(m, "codigo", TextoOuNuloJson(Aparar(p.codigo)));
    AcrescentarMembro(m, "nome", FormatarTextoJson(Aparar(p.nome)));
    AcrescentarMembro(m, "categoria_id", TextoOuNuloJson(p.categoria_id));
    AcrescentarMembro(m, "preco", FormatarNumeroJson(p.preco));
    if (p.preco_original >= 0)
        AcrescentarMembro(m, "preco_original",
                          p.preco_original > 0 ? FormatarNumeroJson(p.preco_original) : "null");
    AcrescentarMembro(m, "custo", p.tem_custo ? FormatarNumeroJson(p.custo) : "null");
    std::string unidade(Aparar(p.unidade_comercial));
    for (char& c : unidade)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    AcrescentarMembro(m, "unidade_comercial", FormatarTextoJson(unidade));
    AcrescentarMembro(m, "ncm", TextoOuNuloJson(Aparar(p.ncm)));
    AcrescentarMembro(m, "vendido_por_peso", FormatarLogicoJson(p.vendido_por_peso));
    AcrescentarMembro(m, "enviar_balanca", FormatarLogicoJson(p.enviar_balanca));
    if (p.validade != "?") AcrescentarMembro(m, "validade", TextoOuNuloJson(p.validade));
    if (p.preco_no_caixa != -1)
        AcrescentarMembro(m, "preco_no_caixa", FormatarLogicoJson(p.preco_no_caixa == 1));
    return m;
}

bool SalvarProduto(TProd& produto, bool novo, const TProd& original, std::string& erro) {
    ProdutoFicouNaFila = false;
    erro.clear();
    if (ModoDemo.load()) return true;

    const std::string codigo(Aparar(produto.codigo));
    const std::string nome(Aparar(produto.nome));
    if (nome.empty()) {
        erro = "Digite o nome do produto.";
        return false;
    }
    if (produto.preco < 0) {
        erro = "O preço não pode ser negativo.";
        return false;
    }

    TCadastroProdutos& cadastro = CadastroProdutos();
    if (!codigo.empty() && cadastro.GarantirLocal()) {
        for (const TProd& outro : cadastro.Registros()) {
            if (outro.id == produto.id || !IguaisSemCaixa(Aparar(outro.codigo), codigo))
                continue;
            if (cadastro.TemCriacaoNaFila(outro.id))
                erro = "O produto \"" + outro.nome + "\" (código " + codigo +
                       ") já foi salvo neste computador e ainda está subindo para o servidor. "
                       "Procure ele na lista.";
            else
                erro = "Já existe um produto com o código " + codigo + " (" + outro.nome +
                       "). Cada código precisa ser único: use outro ou deixe em branco.";
            return false;
        }
    }

    const std::string membros = MembrosProduto(produto);
    std::string resposta;
    int status = 0;

    if (novo) {
        if (cadastro.GarantirLocal()) {
            produto.id = NovoIdLocal();
            std::string corpo = Juntar(membros, CaudaCriacao(produto));
            AcrescentarMembro(corpo, "id", FormatarTextoJson(produto.id));
            cadastro.Enfileirar(produto.id, "POST", corpo);
            cadastro.Atualizar(produto);
            ProdutoFicouNaFila = true;
            return true;
        }
        const std::string corpo = "{" + Juntar(membros, CaudaCriacao(produto)) + "}";
        if (!ChamarApiComRenovacao("POST", "/rest/v1/produtos?select=id", corpo,
                                   "return=representation", resposta, status, erro)) {
            if (erro.empty()) erro = kSemInternetLista;
            return false;
        }
        if (status != 200 && status != 201) {
            erro = TraduzirErroServidor(resposta, status, codigo);
            return false;
        }
        std::string id;
        LerListaResposta(resposta, [&](const TElementoJson& el) {
            if (id.empty()) id = LerTextoJson(el, "id");
        });
        if (id.empty()) {
            erro = "Não consegui criar o produto.";
            return false;
        }
        produto.id = id;
        return true;
    }

    // An edit names its product by id: without one, the filter would be "id=eq." and the
    // change could reach no row, or the wrong ones.
    if (produto.id.empty()) {
        erro =
            "Este produto está sem identificação e não pode ser alterado. Feche a ficha e "
            "abra o produto de novo pela lista.";
        return false;
    }

    std::string extras;  // what this edit adds to the members
    const bool etiqueta = nome != original.nome || codigo != original.codigo ||
                          std::fabs(produto.preco - original.preco) > 0.0001;
    if (original.aguardando_aprovacao) {
        AcrescentarMembro(extras, "aguardando_aprovacao", "false");
        produto.aguardando_aprovacao = false;
    }

    auto enfileirar = [&]() {
        if (cadastro.TemCriacaoNaFila(produto.id)) {
            // Still a creation: the whole record goes again. The creation tail already marks
            // the label as pending, so the edit's own mark is not repeated.
            std::string corpo = Juntar(Juntar(membros, extras), CaudaCriacao(produto));
            AcrescentarMembro(corpo, "id", FormatarTextoJson(produto.id));
            cadastro.Enfileirar(produto.id, "POST", corpo);
        } else {
            std::string corpo = membros;
            if (etiqueta) AcrescentarMembro(corpo, "etiqueta_pendente", "true");
            cadastro.Enfileirar(produto.id, "PATCH", Juntar(corpo, extras));
        }
        cadastro.Atualizar(produto);
        ProdutoFicouNaFila = true;
        erro.clear();
        return true;
    };

    if (cadastro.GarantirLocal()) return enfileirar();

    std::string corpo = membros;
    if (etiqueta) AcrescentarMembro(corpo, "etiqueta_pendente", "true");
    corpo = "{" + Juntar(corpo, extras) + "}";
    if (!ChamarApiComRenovacao("PATCH", FiltroProduto(produto.id), corpo, "return=minimal",
                               resposta, status, erro)) {
        if (cadastro.GarantirLocal()) return enfileirar();
        return false;
    }
    if (status == 200 || status == 204) {
        // An older queued change of this product must not overwrite this one later.
        cadastro.TirarDaFila(produto.id);
        cadastro.Atualizar(produto);
        AvisarProdutoMudou();
        return true;
    }
    erro = TraduzirErroServidor(resposta, status, codigo);
    return false;
}

bool ExcluirProduto(const std::string& id, std::string& erro) {
    erro.clear();
    if (id.empty() || !PodeMexerNoCadastro()) {
        erro = "Sem permissão para excluir produto. Entre com a conta do dono ou do gerente.";
        return false;
    }
    if (ModoDemo.load()) {
        RemoverProdutoLocal(id);
        return true;
    }
    std::string resposta;
    int status = 0;
    if (!ChamarApiComRenovacao("DELETE", FiltroProduto(id), {}, "return=representation", resposta,
                               status, erro)) {
        erro = "Sem internet. Para excluir é preciso estar conectado.";
        return false;
    }
    if (status == 409) {
        erro =
            "Este produto já tem vendas, notas ou outros registros ligados a ele, então o "
            "sistema não deixa excluir. Deixe ele sem estoque, ou mude o nome para não usar "
            "mais.";
        return false;
    }
    if (status == 204 || (status == 200 && ListaComElementos(resposta))) {
        RemoverProdutoLocal(id);
        return true;
    }
    if (status == 200) {
        erro =
            "O servidor não excluiu o produto (ele pode já ter sido excluído, ou você não "
            "tem permissão).";
        return false;
    }
    erro = TraduzirErroServidor(resposta, status);
    return false;
}

bool AprovarProduto(const std::string& id, std::string& erro) {
    erro.clear();
    TCadastroProdutos& cadastro = CadastroProdutos();
    if (ModoDemo.load()) {
        const TProds& registros = cadastro.Registros();
        for (size_t i = 0; i < registros.size(); ++i)
            if (registros[i].id == id)
                cadastro.Alterar(i, [](TProd& p) { p.aguardando_aprovacao = false; });
        return true;
    }
    const char kSemInternet[] = "Sem internet. Para aprovar é preciso estar conectado.";
    std::string resposta;
    int status = 0;
    const std::string filtro =
        "id=eq." + CodificarUrl(id) + "&empresa_id=eq." + CodificarUrl(EmpresaId());
    if (!ChamarApiComRenovacao("GET", "/rest/v1/produtos?select=preco,nome&" + filtro, {}, {},
                               resposta, status, erro)) {
        erro = kSemInternet;
        return false;
    }
    TDocumentoJson doc;
    if (!LerRespostaLeitura(resposta, status, doc, erro)) return false;
    double preco = 0;
    std::string nome;
    TListaElementosJson lista;
    if (doc.EhLista() && doc.Raiz().get_array().get(lista) == simdjson::SUCCESS) {
        for (TElementoJson el : lista) {
            preco = LerNumeroJson(el, "preco");
            nome = LerTextoJson(el, "nome");
            break;
        }
    }
    if (!(preco > 0)) {
        erro = "\"" + (nome.empty() ? std::string("Esse produto") : nome) +
               "\" está sem preço. Defina o valor antes de aprovar: aprovado assim, ele iria "
               "para o caixa a R$ 0,00.";
        return false;
    }
    const std::string corpo = TObjetoJson()
                                  .Logico("aguardando_aprovacao", false)
                                  .Logico("etiqueta_pendente", true)
                                  .Json();
    if (!ChamarApiComRenovacao("PATCH", FiltroProduto(id), corpo, "return=minimal", resposta,
                               status, erro)) {
        erro = kSemInternet;
        return false;
    }
    if (status != 200 && status != 204) {
        erro = TraduzirErroServidor(resposta, status);
        return false;
    }
    if (cadastro.NaMemoria()) {
        const size_t i = IndiceProduto(cadastro, id);
        if (i != std::string::npos) {
            cadastro.Alterar(i, [](TProd& p) { p.aguardando_aprovacao = false; });
            cadastro.SalvarLocal();
        }
    }
    return true;
}

bool MarcarEtiquetaPendente(const std::string& id, std::string& erro) {
    return AlterarEtiquetaPendente(id, true, erro);
}

bool DesmarcarEtiquetaPendente(const std::string& id, std::string& erro) {
    return AlterarEtiquetaPendente(id, false, erro);
}

bool TemVariacoes(const std::string& produtoId, bool& tem, std::string& erro) {
    tem = false;
    erro.clear();
    if (ModoDemo.load()) return true;
    std::string resposta;
    int status = 0;
    if (!ChamarApiComRenovacao("GET",
                               "/rest/v1/produto_variacoes?select=id&produto_id=eq." +
                                   CodificarUrl(produtoId) + "&limit=1",
                               {}, {}, resposta, status, erro))
        return false;
    TDocumentoJson doc;
    if (!LerRespostaLeitura(resposta, status, doc, erro)) return false;
    tem = ListaComElementos(resposta);
    return true;
}

bool MexerEstoque(const std::string& produtoId, bool saida, double quantidade, double& novoEstoque,
                  std::string& erro) {
    novoEstoque = 0;
    erro.clear();
    if (!(quantidade > 0)) {
        erro = "Digite quanto chegou.";
        return false;
    }
    TCadastroProdutos& cadastro = CadastroProdutos();
    if (ModoDemo.load()) {
        double atual = 0;
        for (const TProd& p : cadastro.Registros())
            if (p.id == produtoId) atual = p.estoque;
        novoEstoque = saida ? atual - quantidade : atual + quantidade;
        return true;
    }
    const std::string caminho =
        std::string("/rest/v1/rpc/") + (saida ? "dar_saida_estoque" : "dar_entrada_estoque");
    const std::string corpo = TObjetoJson()
                                  .Texto("p_produto_id", produtoId)
                                  .Nulo("p_variacao_id")
                                  .Numero("p_quantidade", quantidade)
                                  .Json();
    std::string resposta;
    int status = 0;
    if (!ChamarApiComRenovacao("POST", caminho, corpo, {}, resposta, status, erro)) {
        erro = "Sem internet. O estoque só pode ser mexido com internet.";
        return false;
    }
    if (status != 200 && status != 201) {
        erro = TraduzirErroServidor(resposta, status);
        return false;
    }
    double valor = 0;
    if (!LerNumeroResposta(resposta, valor)) {
        erro = "Resposta inesperada do servidor.";
        return false;
    }
    novoEstoque = valor;
    if (cadastro.NaMemoria()) {
        const size_t i = IndiceProduto(cadastro, produtoId);
        if (i != std::string::npos) {
            cadastro.Alterar(i, [valor](TProd& p) { p.estoque = valor; });
            cadastro.SalvarLocal();
        }
    }
    return true;
}

bool DarEntradaEstoque(const std::string& produtoId, double quantidade, double& novoEstoque,
                       std::string& erro) {
    return MexerEstoque(produtoId, false, quantidade, novoEstoque, erro);
}

}  // namespace ov

// =============================================================================================
// Categories

namespace ov {

namespace {

std::string FiltroCategoria(const std::string& id) {
    return "/rest/v1/categorias?id=eq." + CodificarUrl(id) + "&empresa_id=eq." +
           CodificarUrl(EmpresaId()) + "&select=id";
}

}  // namespace

bool CarregarCategorias(TCats& lista, std::string& erro) {
    lista.clear();
    erro.clear();
    if (ModoDemo.load()) {
        lista = {{"c1", "Hortifrúti"}, {"c2", "Mercearia"}, {"c3", "Bebidas"}};
        return true;
    }
    std::string resposta;
    int status = 0;
    if (!ChamarApiComRenovacao("GET",
                               "/rest/v1/categorias?select=id,nome&empresa_id=eq." +
                                   CodificarUrl(EmpresaId()) + "&order=nome.asc&limit=1000",
                               {}, {}, resposta, status, erro))
        return false;
    if (status != 200) {
        erro = TraduzirErroServidor(resposta, status);
        return false;
    }
    if (!LerListaResposta(resposta, [&](const TElementoJson& el) {
            lista.push_back({LerTextoJson(el, "id"), LerTextoJson(el, "nome")});
        }))
        lista.clear();
    return true;
}

bool CriarCategoria(const std::string& nome, std::string& id, std::string& erro) {
    id.clear();
    erro.clear();
    const std::string corpo =
        TObjetoJson().Texto("empresa_id", EmpresaId()).Texto("nome", Aparar(nome)).Json();
    std::string resposta;
    int status = 0;
    if (!ChamarApiComRenovacao("POST", "/rest/v1/categorias?select=id", corpo,
                               "return=representation", resposta, status, erro))
        return false;
    if (status != 200 && status != 201) {
        erro = TraduzirErroServidor(resposta, status);
        return false;
    }
    LerListaResposta(resposta, [&](const TElementoJson& el) {
        if (id.empty()) id = LerTextoJson(el, "id");
    });
    if (id.empty()) {
        erro = "Não consegui criar a categoria.";
        return false;
    }
    return true;
}

bool RenomearCategoria(const std::string& id, const std::string& nome, std::string& erro) {
    erro.clear();
    if (ModoDemo.load()) return true;
    const std::string corpo = TObjetoJson().Texto("nome", Aparar(nome)).Json();
    std::string resposta;
    int status = 0;
    if (!ChamarApiComRenovacao("PATCH", FiltroCategoria(id), corpo, "return=representation",
                               resposta, status, erro)) {
        erro = "Sem internet.";
        return false;
    }
    if (status == 200 || status == 204) {
        if (ListaComElementos(resposta)) return true;
        erro = "Este login não pode mudar a categoria.";
        return false;
    }
    erro = TraduzirErroServidor(resposta, status);
    return false;
}

bool ExcluirCategoria(const std::string& id, std::string& erro) {
    erro.clear();
    if (ModoDemo.load()) return true;
    std::string resposta;
    int status = 0;
    if (!ChamarApiComRenovacao("DELETE", FiltroCategoria(id), {}, "return=representation", resposta,
                               status, erro)) {
        erro = "Sem internet.";
        return false;
    }
    if (status == 200 || status == 204) {
        if (ListaComElementos(resposta)) return true;
        erro = "Sem permissão pra excluir esta categoria.";
        return false;
    }
    erro = TraduzirErroServidor(resposta, status);
    return false;
}

}  // namespace ov
