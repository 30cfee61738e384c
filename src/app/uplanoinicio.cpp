/*
 * Turns a command line and an environment reader into a TPlanoInicio in one pass. An empty command
 * line switches on the start-up guards. Each parameter is checked against the opening-freeze
 * prefix and against the demo-switch table, and every OV_DEMO_ variable is copied into the demo
 * settings through a member-pointer table. The switch table is built on first use and kept for the
 * program's life, so TChaveDemo::Nome views can point at its string literals. Nothing here opens a
 * window or changes global state; the caller acts on the returned plan.
 */
#include "app/uplanoinicio.h"

#include "core/uinicializacao.h"

#include <cstdlib>

namespace ov {

namespace uplanoinicio {

// Matched case-sensitively at the very start of a parameter, unlike the demo switches, which are
// lowered first.
constexpr std::string_view kPrefixoAbertura = "--demo-abertura=";
// The frozen moment used when the text after the "=" is empty, is only a sign, or holds a
// non-digit.
constexpr int kAberturaPadrao = 3000;

// Builds a switch with every flag off; callers set the one flag a special switch needs.
TChaveDemo Cena(std::string_view nome, int cena) {
    TChaveDemo c;
    c.Nome = nome;
    c.Cena = cena;
    return c;
}

// This order is the order ChavesDemo lists. ProcurarChaveDemo takes the first equal name, so a
// name listed twice would only ever give its first entry.
std::vector<TChaveDemo> MontarChaves() {
    std::vector<TChaveDemo> c;
    // "--demo" opens no scene (-1), only the demo's start.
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
        {"--demo-config-ifood", 171},
        {"--demo-config-cartoes", 172},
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
    // Nome keeps viewing the string literal, whose storage lasts the whole program, so the copied
    // views stay valid.
    for (const auto& e : cenas)
        c.push_back(Cena(e.Nome, e.Cena));
    c.push_back(Cena("--demo-aviso", 88));
    // Scene 0 plus a flag: the flag, not the scene, is what sets this switch apart from
    // "--demo-prod".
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
    // Works byte by byte, so UTF-8 multibyte sequences pass untouched, since none of their bytes
    // lie in 'A'..'Z'.
    std::string s(t);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The OV_DEMO_ variables and the settings they fill.
struct TVariavelDemo {
    const char* Nome;
    // A pointer to the member the variable fills, so one loop in PlanejarInicio serves every
    // variable.
    std::optional<std::string> TAjustesDemo::*Campo;
};
constexpr TVariavelDemo kVariaveisDemo[] = {
    {"OV_DEMO_VENDA", &TAjustesDemo::Venda},    {"OV_DEMO_ROLAR", &TAjustesDemo::Rolar},
    {"OV_DEMO_VER", &TAjustesDemo::Ver},        {"OV_DEMO_AVISOS", &TAjustesDemo::Avisos},
    {"OV_DEMO_FILA", &TAjustesDemo::Fila},      {"OV_DEMO_FIM", &TAjustesDemo::Fim},
    {"OV_DEMO_AVISO", &TAjustesDemo::Aviso},    {"OV_DEMO_AVISO_FICHA", &TAjustesDemo::AvisoFicha},
    {"OV_DEMO_NCM", &TAjustesDemo::Ncm},        {"OV_DEMO_SUG", &TAjustesDemo::Sugestao},
    {"OV_DEMO_LC", &TAjustesDemo::ListaCompra},
};

// A switch that changes a page is on when any parameter contains it, in any case.
bool ContemChave(const std::vector<std::string>& parametros, std::string_view chave) {
    // A substring test, so a parameter that merely contains the switch (for instance with text
    // after it) also counts, unlike ProcurarChaveDemo's whole-name match.
    for (const std::string& parametro : parametros)
        if (MinusculasInicio(parametro).find(chave) != std::string::npos) return true;
    return false;
}

}  // namespace uplanoinicio

const std::vector<TChaveDemo>& ChavesDemo() {
    // Built once, on the first call; a function-local static is initialised under the language's
    // thread-safe guarantee.
    static const std::vector<TChaveDemo> chaves = uplanoinicio::MontarChaves();
    return chaves;
}

std::optional<TChaveDemo> ProcurarChaveDemo(std::string_view parametro) {
    // Lowered first, so "--Demo-Vendas" matches "--demo-vendas"; the table's names are already
    // lower case.
    const std::string minusculo = uplanoinicio::MinusculasInicio(parametro);
    for (const TChaveDemo& c : ChavesDemo())
        if (c.Nome == minusculo) return c;
    return std::nullopt;
}

std::optional<int> LerAberturaDemo(std::string_view parametro) {
    using uplanoinicio::kAberturaPadrao;
    using uplanoinicio::kPrefixoAbertura;
    // A parameter shorter than the prefix yields a shorter substring, which fails the comparison
    // instead of reading past the end.
    if (parametro.substr(0, kPrefixoAbertura.size()) != kPrefixoAbertura) return std::nullopt;
    // At most six characters, sign included: "--demo-abertura=-12345" gives -12345, while
    // "--demo-abertura=1234567" reads only "123456".
    std::string_view numero = parametro.substr(kPrefixoAbertura.size(), 6);
    bool negativo = false;
    if (!numero.empty() && (numero.front() == '+' || numero.front() == '-')) {
        negativo = numero.front() == '-';
        numero.remove_prefix(1);
    }
    // "--demo-abertura=" and "--demo-abertura=-" both give 3000.
    if (numero.empty()) return kAberturaPadrao;
    int valor = 0;
    for (char c : numero) {
        // Any non-digit rejects the whole number: "--demo-abertura=12a" gives 3000, not 12. At
        // most six digits stay below 1000000, so valor cannot overflow an int.
        if (c < '0' || c > '9') return kAberturaPadrao;
        valor = valor * 10 + (c - '0');
    }
    return negativo ? -valor : valor;
}

std::optional<int> LerHoraDemo(std::string_view texto) {
    const size_t dois = texto.find(':');
    // The colon must be the first or second character and be followed by exactly two characters:
    // "9:05" and "09:05" pass; "9:5", "123:00" and "09:05:00" fail.
    if (dois == std::string_view::npos || dois < 1 || dois > 2 || texto.size() != dois + 3)
        return std::nullopt;
    int partes[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        // Pass 0 reads the hours before the colon, pass 1 the minutes after it.
        const std::string_view digitos = k == 0 ? texto.substr(0, dois) : texto.substr(dois + 1);
        for (char c : digitos) {
            if (c < '0' || c > '9') return std::nullopt;
            partes[k] = partes[k] * 10 + (c - '0');
        }
    }
    // "09:05" gives 9*60+5 = 545; "24:00" and "12:60" give none.
    if (partes[0] > 23 || partes[1] > 59) return std::nullopt;
    return partes[0] * 60 + partes[1];
}

TEscolhasJanela EscolhasJanela(bool demo) {
    TEscolhasJanela e;
    // A sign-in keeps TEscolhasJanela's defaults unchanged.
    if (!demo) return e;
    e.PaginaInicial = pgProdutos;
    e.FocoNaBusca = true;
    e.IniciarServicos = false;
    e.VoltaAoInicio = false;
    return e;
}

TPlanoInicio PlanejarInicio(const std::vector<std::string>& parametros,
                            const TLerVariavel& lerVariavel) {
    using namespace uplanoinicio;
    TPlanoInicio p;
    // Any parameter at all, demo switch or not, turns every guard off.
    const bool semParametros = parametros.empty();
    p.GarantirInstancia = semParametros;
    p.ConcluirAtualizacao = semParametros;
    p.SincronizarAutoinicio = semParametros;
    p.MostrarAbertura = semParametros;
    p.RetomarSessao = semParametros;
    // Repeats are kept: two freeze parameters give two openings, in the order given.
    for (const std::string& parametro : parametros)
        if (const std::optional<int> ms = LerAberturaDemo(parametro))
            p.AberturasCongeladas.push_back(*ms);
    // Parameters that name no switch are skipped without a word.
    for (const std::string& parametro : parametros)
        if (const std::optional<TChaveDemo> chave = ProcurarChaveDemo(parametro))
            p.Demos.push_back(*chave);
    // The environment is read here only (tests hand their own reader).
    const auto ler = [&lerVariavel](const char* nome) {
        // An empty std::function means no reader was handed in, so the process environment is
        // read.
        return lerVariavel ? lerVariavel(nome) : std::getenv(nome);
    };
    // An unset variable (null) leaves its setting as nullopt; a set one is copied as its text, so
    // readers can tell a set variable from an unset one.
    for (const TVariavelDemo& v : kVariaveisDemo)
        if (const char* valor = ler(v.Nome)) p.AjustesDemo.*v.Campo = std::string(valor);
    const char* hora = ler("OV_DEMO_HORA");
    if (hora) {
        p.MinutoDemo = LerHoraDemo(hora);
        // An unreadable hour leaves MinutoDemo empty and only fills ErroHoraDemo; the plan is
        // still returned, and the caller decides how to show the message.
        if (!p.MinutoDemo)
            p.ErroHoraDemo = "OV_DEMO_HORA: use hh:mm, de 00:00 a 23:59 (recebido \"" +
                             std::string(hora) + "\"); a demonstração segue na hora do relógio.";
    }
    // These three use ContemChave's looser substring match, so they also turn on from a parameter
    // that only contains the switch.
    p.AjustesDemo.ConfigIfood = ContemChave(parametros, "--demo-config-ifood");
    p.AjustesDemo.ConfigCartoes = ContemChave(parametros, "--demo-config-cartoes");
    p.AjustesDemo.ConfigAvisos = ContemChave(parametros, "--demo-avisos");
    // The product form's add-on groups follow this scene's switch written whole, in any case.
    for (const std::string& parametro : parametros)
        if (MinusculasInicio(parametro) == "--demo-ficha-complementos")
            p.AjustesDemo.FichaComplementos = true;
    return p;
}

}  // namespace ov
