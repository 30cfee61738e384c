#include "core/uinicializacao.h"

#include "core/uarquivos.h"
#include "core/uprograma.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace ov {

namespace {

constexpr std::string_view kPrefixoAbertura = "--demo-abertura=";
constexpr int kAberturaPadrao = 3000;

TChaveDemo Cena(std::string_view nome, int cena) {
    TChaveDemo c;
    c.Nome = nome;
    c.Cena = cena;
    return c;
}

std::vector<TChaveDemo> MontarChaves() {
    std::vector<TChaveDemo> c;
    c.push_back(Cena("--demo", -1));
    TChaveDemo lista = Cena("--demo-lista", -1);
    lista.ListaCategorias = true;
    c.push_back(lista);
    const struct {
        std::string_view Nome;
        int Cena;
    } cenas[] = {
        {"--demo-vendas", 3},
        {"--demo-vendas-lista", 33},
        {"--demo-clientes", 1},
        {"--demo-clientes-lista", 11},
        {"--demo-cli-linha", 12},
        {"--demo-func-linha", 23},
        {"--demo-ncm", 106},
        {"--demo-reservas", 107},
        {"--demo-ifood", 109},
        {"--demo-ifood-item", 110},
        {"--demo-ifood-loja", 111},
        {"--demo-ifood-comp", 112},
        {"--demo-ifood-caneta", 113},
        {"--demo-tabela-food", 114},
        {"--demo-food-ligar", 150},
        {"--demo-food-99", 151},
        {"--demo-food-99-loja", 152},
        {"--demo-food-99-config", 156},
        {"--demo-food-conectar", 153},
        {"--demo-food-autorizar", 154},
        {"--demo-food-erro", 155},
        {"--demo-produto-preco", 115},
        {"--demo-produto-estoque", 116},
        {"--demo-ficha-promo", 117},
        {"--demo-ficha-complementos", 118},
        {"--demo-categorias", kCenaCategorias},
        {"--demo-ficha-baixo", 119},
        {"--demo-atualiza", 108},
        {"--demo-dialogo", 120},
        {"--demo-dialogo-campos", 121},
        {"--demo-func", 2},
        {"--demo-func-lista", 22},
        {"--demo-func-novo", 222},
        {"--demo-caixa", 4},
        {"--demo-caixa-lista", 44},
        {"--demo-cad", 5},
        {"--demo-cad-lista", 55},
        {"--demo-cad-pessoa", 56},
        {"--demo-cad-venda", 57},
        {"--demo-cad-pag", 58},
        {"--demo-cad-pix", 59},
        {"--demo-cad-quitados", 60},
        {"--demo-inicio", 161},
        {"--demo-inicio-pequena", 162},
        {"--demo-config", 6},
        {"--demo-config-ifood", 6},
        {"--demo-config-cartoes", 6},
        {"--demo-etiq", 77},
        {"--demo-estoque", 78},
        {"--demo-aprovar", 79},
        {"--demo-importar", 80},
        {"--demo-nota", 81},
        {"--demo-consolidado", 90},
        {"--demo-contas", 93},
        {"--demo-radar", 96},
        {"--demo-orc", 101},
        {"--demo-ficha", 102},
        {"--demo-linha", 103},
        {"--demo-fiscal", 104},
        {"--demo-vence", 105},
        {"--demo-orc-ver", 99},
        {"--demo-orc-novo", 100},
        {"--demo-radar-nota", 97},
        {"--demo-radar-saidas", 98},
        {"--demo-radar-imposto", 89},
        {"--demo-contas-receber", 94},
        {"--demo-contas-nova", 95},
        {"--demo-consolidado-loja", 91},
        {"--demo-consolidado-mes", 92},
        {"--demo-prod", 0},
    };
    for (const auto& e : cenas)
        c.push_back(Cena(e.Nome, e.Cena));
    c.push_back(Cena("--demo-aviso", 88));
    TChaveDemo semRede = Cena("--demo-semrede", 0);
    semRede.SemConexao = true;
    c.push_back(semRede);
    TChaveDemo subir = Cena("--demo-subir", 0);
    subir.EmpresaDemo = true;
    c.push_back(subir);
    const struct {
        std::string_view Nome;
        int Cena;
    } finais[] = {
        {"--demo-curva-abc", 130},      {"--demo-estatisticas", 132},
        {"--demo-lista-compra", 140},   {"--demo-lista-compra-aberta", 141},
        {"--demo-lista-sugestao", 142}, {"--demo-notas-lateral", 183},
    };
    for (const auto& e : finais)
        c.push_back(Cena(e.Nome, e.Cena));
    return c;
}

// ASCII letters only: the switches are ASCII, and other bytes must not turn into them.
std::string MinusculasInicio(std::string_view t) {
    std::string s(t);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string Demangle(const char* nome) {
    int estado = 0;
    std::unique_ptr<char, decltype(&std::free)> legivel(
        abi::__cxa_demangle(nome, nullptr, nullptr, &estado), std::free);
    return estado == 0 && legivel ? std::string(legivel.get()) : std::string(nome);
}

}  // namespace

const std::vector<TChaveDemo>& ChavesDemo() {
    static const std::vector<TChaveDemo> chaves = MontarChaves();
    return chaves;
}

std::optional<TChaveDemo> ProcurarChaveDemo(std::string_view parametro) {
    const std::string minusculo = MinusculasInicio(parametro);
    for (const TChaveDemo& c : ChavesDemo())
        if (c.Nome == minusculo) return c;
    return std::nullopt;
}

std::optional<int> LerAberturaDemo(std::string_view parametro) {
    if (parametro.substr(0, kPrefixoAbertura.size()) != kPrefixoAbertura) return std::nullopt;
    std::string_view numero = parametro.substr(kPrefixoAbertura.size(), 6);
    bool negativo = false;
    if (!numero.empty() && (numero.front() == '+' || numero.front() == '-')) {
        negativo = numero.front() == '-';
        numero.remove_prefix(1);
    }
    if (numero.empty()) return kAberturaPadrao;
    int valor = 0;
    for (char c : numero) {
        if (c < '0' || c > '9') return kAberturaPadrao;
        valor = valor * 10 + (c - '0');
    }
    return negativo ? -valor : valor;
}

TPlanoInicio PlanejarInicio(const std::vector<std::string>& parametros) {
    TPlanoInicio p;
    const bool semParametros = parametros.empty();
    p.GarantirInstancia = semParametros;
    p.ConcluirAtualizacao = semParametros;
    p.SincronizarAutoinicio = semParametros;
    p.MostrarAbertura = semParametros;
    p.RetomarSessao = semParametros;
    for (const std::string& parametro : parametros)
        if (const std::optional<int> ms = LerAberturaDemo(parametro))
            p.AberturasCongeladas.push_back(*ms);
    for (const std::string& parametro : parametros)
        if (const std::optional<TChaveDemo> chave = ProcurarChaveDemo(parametro))
            p.Demos.push_back(*chave);
    return p;
}

TDescricaoErro DescreverExcecao(std::exception_ptr excecao) {
    TDescricaoErro d;
    if (!excecao) return d;
    try {
        std::rethrow_exception(excecao);
    } catch (const std::exception& e) {
        d.Classe = Demangle(typeid(e).name());
        d.Mensagem = e.what();
    } catch (...) {
        const std::type_info* tipo = abi::__cxa_current_exception_type();
        d.Classe = tipo ? Demangle(tipo->name()) : "desconhecida";
        d.Mensagem = "Erro desconhecido.";
    }
    return d;
}

std::string LinhaErroFatal(TDateTime agoraLocal, const std::string& classe,
                           const std::string& mensagem) {
    return FormatarDataHora(agoraLocal, "dd/mm/yyyy hh:nn:ss") + "  " + classe + ": " + mensagem;
}

std::string GravarErroFatal(const std::string& classe, const std::string& mensagem) {
    const std::string texto = LinhaErroFatal(AgoraLocal(), classe, mensagem) + "\n";
    const std::string pasta = ObterPastaPrograma();
    if (!pasta.empty() && PastaGravavel(pasta) && GravarArquivoAtomico(pasta + "erro.txt", texto))
        return pasta + "erro.txt";
    try {
        const std::string dados = CaminhoNaPastaDados("erro.txt");
        if (GravarArquivoAtomico(dados, texto)) return dados;
    } catch (...) {
    }
    return {};
}

}  // namespace ov
