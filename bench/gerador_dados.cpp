/*
 * Generates a seeded synthetic catalogue of products and a list of search queries, writes the
 * products as a JSON array, and provides the benchmarks' process helpers. The helpers read peak
 * and resident memory from /proc/self/status, run this same executable again while capturing the
 * first line of its output, and write a file through a temporary with fsync and rename. Each
 * generator call owns one mt19937, so equal seeds and counts give equal output. The order of draws
 * inside the loops fixes every later value, so adding or moving a draw changes all the products
 * after it.
 */
#include "gerador_dados.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

namespace ov::bench {

namespace {

const char* const kTipos[] = {
    "Arroz",   "Feijão",    "Açúcar",   "Café",       "Leite",     "Pão",      "Queijo",
    "Presunto", "Biscoito", "Macarrão", "Óleo",       "Farinha",   "Sabão",    "Detergente",
    "Refrigerante", "Suco", "Água Mineral", "Cerveja", "Iogurte",  "Manteiga", "Margarina",
    "Chocolate", "Bolacha", "Sal",      "Vinagre",    "Molho de Tomate", "Sardinha", "Atum",
    "Requeijão", "Linguiça", "Frango",  "Carne Moída", "Picanha",  "Alcatra",  "Banana",
    "Maçã",     "Tomate",   "Cebola",   "Batata",     "Alho",      "Mamão",    "Laranja",
    "Sabonete", "Shampoo",  "Papel Higiênico", "Esponja", "Amaciante", "Desinfetante",
    "Pão de Queijo", "Bolo", "Coxinha", "Pastel", "Sonho", "Rosca", "Broa de Milho"};

const char* const kVariantes[] = {
    "Tipo 1", "Integral", "Desnatado", "Integral Zero", "Tradicional", "Light", "Diet",
    "Extra Forte", "Caseiro", "Temperado", "Francês", "de Forma", "Parboilizado", "Carioca",
    "Preto", "Cristal", "Refinado", "Torrado e Moído", "Morango", "Baunilha", "Limão",
    "Laranja", "Uva", "Coco", "Chocolate", "Sem Lactose", "Mussarela", "Prato", "Coalho"};

const char* const kMarcas[] = {
    "Tio João", "Camil", "União", "Pilão", "Itambé", "Piracanjuba", "Seara", "Sadia",
    "Perdigão", "Vigor", "Nestlé", "Garoto", "Marilan", "Renata", "Liza", "Soya", "Ypê",
    "Omo", "Guaraná Antarctica", "Del Valle", "Crystal", "Skol", "Danone", "Qualy", "Dona Benta",
    "Qualitá", "Da Casa", "Padaria Central", "Hortifruti Bom Preço", "Granja São José"};

// The empty last entry leaves the name without a size: 1 draw in 16.
const char* const kTamanhos[] = {"1kg", "5kg", "500g", "250g", "200g", "1L", "2L", "350ml",
                                 "600ml", "90g", "400g", "170g", "12un", "30un", "100g", ""};

// UN fills five of the nine slots, so it comes out 5/9 of the time. KG comes out 1/9 of the time,
// and it alone marks a product as sold by weight.
const char* const kUnidades[] = {"UN", "UN", "UN", "UN", "KG", "UN", "CX", "PCT", "L"};

const char* const kNcms[] = {"10063021", "07133319", "17019900", "09012100", "04012010",
                             "19052090", "04061010", "21069090", "34011190", "22021000"};

// Draws a uniform index from 0 to N − 1, with N taken from the array's type.
template <size_t N>
const char* Sortear(const char* const (&lista)[N], std::mt19937& gerador) {
    return lista[std::uniform_int_distribution<size_t>(0, N - 1)(gerador)];
}

// The code is "789", then nine random digits, then a check digit. The twelve digits are weighted
// 1, 3, 1, 3… from the left, and the check is (10 − sum % 10) % 10. For 789000000000 the sum is 7
// + 24 + 9 = 40, so the check is 0.
std::string Ean13(std::mt19937& gerador) {
    std::string d = "789";
    for (int i = 0; i < 9; ++i) d += static_cast<char>('0' + gerador() % 10);
    int soma = 0;
    for (int i = 0; i < 12; ++i) soma += (d[i] - '0') * (i % 2 ? 3 : 1);
    d += static_cast<char>('0' + (10 - soma % 10) % 10);
    return d;
}

// Gives 32 hex digits with hyphens before positions 8, 12, 16 and 20, an 8-4-4-4-12 string of 36
// characters.
std::string Id(std::mt19937& gerador) {
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) s += '-';
        s += hex[gerador() % 16];
    }
    return s;
}

// Rounds to cents by adding half a cent and truncating, which rounds up only for positive values:
// 3.456 becomes 345.6 + 0.5, truncated to 346, which is 3.46.
double Centavos(double valor) { return static_cast<long long>(valor * 100 + 0.5) / 100.0; }

// Escapes only the double quote and the backslash. Every other byte, accented UTF-8 included, is
// copied as is. The generated texts hold no control characters.
void EscreverTexto(std::string& saida, const std::string& texto) {
    saida += '"';
    for (char c : texto) {
        if (c == '"' || c == '\\') saida += '\\';
        saida += c;
    }
    saida += '"';
}

// Always prints two decimals, so a whole stock of 42 is written as 42.00.
void EscreverNumero(std::string& saida, double valor) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", valor);
    saida += buf;
}

}  // namespace

// The 40 category ids are drawn before any product. In each product the condition's draw comes
// before the draws inside Ean13, so 8 in 10 codes are EANs and the rest are numbers from 1 to
// 99999. One product in six has no category, one in five has no NCM, and the cost is 40–80% of the
// price.
std::vector<TProdutoGerado> GerarProdutos(size_t quantidade, uint32_t semente) {
    std::mt19937 gerador(semente);
    std::vector<std::string> categorias;
    for (int i = 0; i < 40; ++i) categorias.push_back(Id(gerador));
    std::vector<TProdutoGerado> produtos;
    produtos.reserve(quantidade);
    for (size_t i = 0; i < quantidade; ++i) {
        TProdutoGerado p;
        p.id = Id(gerador);
        p.nome = std::string(Sortear(kTipos, gerador)) + " " + Sortear(kVariantes, gerador) + " " +
                 Sortear(kMarcas, gerador);
        if (const char* t = Sortear(kTamanhos, gerador); *t) p.nome += std::string(" ") + t;
        p.codigo = gerador() % 10 < 8 ? Ean13(gerador) : std::to_string(1 + gerador() % 99999);
        p.categoria_id = gerador() % 6 ? categorias[gerador() % categorias.size()] : "";
        p.unidade_comercial = Sortear(kUnidades, gerador);
        p.vendido_por_peso = p.unidade_comercial == "KG";
        p.ncm = gerador() % 5 ? Sortear(kNcms, gerador) : "";
        p.preco = Centavos(std::uniform_real_distribution<double>(0.99, 249.9)(gerador));
        p.custo = Centavos(p.preco * std::uniform_real_distribution<double>(0.4, 0.8)(gerador));
        p.estoque = static_cast<double>(gerador() % 500);
        produtos.push_back(std::move(p));
    }
    return produtos;
}

// Runs GerarProdutos with the same seed, so the list matches it except for the codes. The short
// codes have at most five digits and are never 13 long, so after the loop every code is a 13-digit
// EAN starting "789". A second generator at semente + 1 draws the new codes.
std::vector<TProdutoGerado> GerarProdutosComEan(size_t quantidade, uint32_t semente) {
    std::vector<TProdutoGerado> produtos = GerarProdutos(quantidade, semente);
    std::mt19937 gerador(semente + 1);
    for (TProdutoGerado& p : produtos)
        if (p.codigo.size() != 13) p.codigo = Ean13(gerador);
    return produtos;
}

// Writes one object per product, with ",\n" between objects. Every member is always present, and
// categoria_id is written as null when it is empty.
std::string ProdutosParaJson(const std::vector<TProdutoGerado>& produtos) {
    std::string s = "[";
    for (size_t i = 0; i < produtos.size(); ++i) {
        const TProdutoGerado& p = produtos[i];
        if (i) s += ",\n";
        s += "{\"id\":";
        EscreverTexto(s, p.id);
        s += ",\"codigo\":";
        EscreverTexto(s, p.codigo);
        s += ",\"nome\":";
        EscreverTexto(s, p.nome);
        s += ",\"categoria_id\":";
        if (p.categoria_id.empty()) s += "null"; else EscreverTexto(s, p.categoria_id);
        s += ",\"unidade_comercial\":";
        EscreverTexto(s, p.unidade_comercial);
        s += ",\"ncm\":";
        EscreverTexto(s, p.ncm);
        s += ",\"preco\":";
        EscreverNumero(s, p.preco);
        s += ",\"custo\":";
        EscreverNumero(s, p.custo);
        s += ",\"estoque\":";
        EscreverNumero(s, p.estoque);
        s += ",\"vendido_por_peso\":";
        s += p.vendido_por_peso ? "true" : "false";
        s += "}";
    }
    s += "]";
    return s;
}

// Each query is a uniform pick from 20 lowercase texts without accents, so a match depends on the
// store normalising its search texts.
std::vector<std::string> GerarConsultas(size_t quantidade, uint32_t semente) {
    static const char* const consultas[] = {
        "arroz", "feijao preto", "cafe pilao", "leite integral", "pao frances", "queijo mussarela",
        "acucar", "refri", "agua", "cerveja skol", "biscoito", "macarao", "detergente ype",
        "frango", "banana", "sabao omo", "oleo soya", "pao de queijo", "bolo", "chocolate garoto"};
    std::mt19937 gerador(semente);
    std::vector<std::string> r;
    for (size_t i = 0; i < quantidade; ++i) r.push_back(Sortear(consultas, gerador));
    return r;
}

// The VmHWM and VmRSS lines hold kB. atof starts right after the six-character prefix, skips the
// spaces, and the value is multiplied by 1024 to give bytes. A line that is missing leaves its
// field as TMemoriaProcesso starts it.
TMemoriaProcesso LerMemoriaProcesso() {
    TMemoriaProcesso m;
    std::ifstream status("/proc/self/status");
    std::string linha;
    while (std::getline(status, linha)) {
        const auto valor = [&linha] { return std::atof(linha.c_str() + 6) * 1024; };
        if (linha.rfind("VmHWM:", 0) == 0) m.Pico = valor();
        if (linha.rfind("VmRSS:", 0) == 0) m.Residente = valor();
    }
    return m;
}

extern "C" char** environ;

// Runs this program again through /proc/self/exe with the given arguments. It returns the child's
// first output line, or an empty string when the pipe or the spawn fails or the child exits
// abnormally or with a nonzero status.
std::string RodarProcessoNovo(const std::vector<std::string>& argumentos) {
    std::vector<std::string> todos{"/proc/self/exe"};
    todos.insert(todos.end(), argumentos.begin(), argumentos.end());
    std::vector<char*> argv;
    for (std::string& a : todos) argv.push_back(a.data());
    argv.push_back(nullptr);
    int tubo[2];
    if (::pipe(tubo) != 0) return {};
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    // The child gets the pipe's write end as its stdout and does not keep the read end.
    posix_spawn_file_actions_adddup2(&acoes, tubo[1], 1);
    posix_spawn_file_actions_addclose(&acoes, tubo[0]);
    pid_t filho = 0;
    // Passing environ gives the child the same environment, so it resolves the same data folder.
    const int r = posix_spawn(&filho, "/proc/self/exe", &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    ::close(tubo[1]);
    std::string saida;
    if (r == 0) {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(tubo[0], buf, sizeof buf)) > 0) saida.append(buf, static_cast<size_t>(n));
        int estado = 0;
        ::waitpid(filho, &estado, 0);
        if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) saida.clear();
    }
    ::close(tubo[0]);
    const size_t fim = saida.find('\n');
    if (fim != std::string::npos) saida.resize(fim);
    return saida;
}

// Writes to caminho + ".tmp", fsyncs and closes it, renames it over the target, then fsyncs the
// folder so the rename lasts. Any failure before the folder step aborts.
void GravarComFsync(const std::string& caminho, const std::string& bytes) {
    const std::string temporario = caminho + ".tmp";
    const int fd = ::open(temporario.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) std::abort();
    size_t feito = 0;
    while (feito < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + feito, bytes.size() - feito);
        if (n <= 0) std::abort();
        feito += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) std::abort();
    if (::rename(temporario.c_str(), caminho.c_str()) != 0) std::abort();
    // rfind plus 1 keeps the trailing '/'. With no '/' in the path, npos + 1 wraps to 0, the
    // folder is empty, open fails, and the folder fsync is skipped.
    const std::string pasta = caminho.substr(0, caminho.rfind('/') + 1);
    const int dir = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace ov::bench
