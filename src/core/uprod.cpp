#include "uprod.h"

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

void Membro(std::string& s, const char* nome) {
    s += '"';
    s += nome;
    s += "\":";
}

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
    return std::string("/rest/v1/produtos?select=") + kColunasProduto + "&empresa_id=eq." +
           empresaCodificada + "&order=nome.asc&limit=1000&offset=" + std::to_string(offset);
}

TCadastroProdutos& CadastroProdutos() {
    static TCadastroProdutos cadastro;
    return cadastro;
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

#include "utexto.h"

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
        "Arroz Agulhinha a Granel", "Feijão Carioca a Granel", "Açúcar Refinado 1kg",
        "Café Torrado e Moído 500g", "Óleo de Soja 900ml",       "Macarrão Espaguete 500g",
        "Farinha de Trigo 1kg",      "Sal Refinado 1kg",          "Leite em Pó Integral 400g",
        "Molho de Tomate 340g",      "Biscoito Cream Cracker 200g", "Achocolatado em Pó 400g"};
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

    const std::string_view q = cadastro::Aparar(texto);
    const bool soAguardando = FiltroAguardandoAprovacao;
    std::vector<size_t> achados = cadastro.BuscarIndices(
        q, [soAguardando](const TProd& p) { return !soAguardando || p.aguardando_aprovacao; });
    if (!q.empty()) {
        const TProds& registros = cadastro.Registros();
        std::stable_partition(achados.begin(), achados.end(), [&](size_t i) {
            return CodigoIgual(registros[i].codigo, q);
        });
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
    const std::string_view c = cadastro::Aparar(codigo);
    if (c.empty()) return false;
    TCadastroProdutos& cadastro = CadastroProdutos();
    if (!cadastro.GarantirLocal()) return false;
    const std::string d = SoDigitosSemZeros(c);
    const bool porDigitos = d.size() >= 6;
    for (const TProd& p : cadastro.Registros()) {
        if (IguaisSemCaixa(cadastro::Aparar(p.codigo), c) ||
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
    if (!cadastro::LerListaJsonTexto(resposta, [&](const TElementoJson& el) {
            if (lista.size() < 300) lista.push_back(LerProdutoJson(el));
        })) {
        lista.clear();
        erro = "Resposta inesperada do servidor.";
        return false;
    }
    return true;
}

}  // namespace ov
