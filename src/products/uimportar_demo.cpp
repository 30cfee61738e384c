/*
 * Reads a product list as CSV, TXT or pipe-separated text on this computer, so the check and the
 * import work in demo mode without the site. LerLista rejects spreadsheets, decodes the text as
 * UTF-8 or Latin-1, picks the separator and the columns from the first line, and builds one
 * TLinhaLida per non-blank line. PrecoInvalido and Conta then sort the rows. ConferirArquivoDemo
 * only counts and labels the rows against the demo catalogue. ImportarArquivoDemo creates the new
 * categories first, keeps one row per code, then saves each product through SalvarProdutoDemo.
 */
#include "products/uimportar_demo.h"

#include "core/ubase64.h"
#include "core/ubusca.h"
#include "core/ulojaexemplo.h"
#include "core/unumeros.h"
#include "core/uprod_demo.h"
#include "core/utexto.h"
#include "products/uimportar.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

namespace ov {

namespace uimportar_demo {

struct TLinhaLida {
    std::string codigo;
    std::string nome;
    std::string categoria;
    std::string pai;          // the product a variation row belongs to
    double preco = -1;        // -1: not given
    std::string precoLido;    // the price column's text, when it is no amount
    bool temEstoque = false;  // the stock column gave a quantity
    double estoque = 0;
    int numero = 0;  // the row's line in the file, from 1
    bool ativo = true;
    // Counts the filled fields, 0 to 5; a row with code, name and price scores 3. The import keeps
    // the higher score among rows repeating a code.
    int Preenchidos() const {
        return !codigo.empty() + !nome.empty() + !categoria.empty() + (preco >= 0) + temEstoque;
    }
};

struct TArquivoLido {
    std::string formato;
    std::vector<TLinhaLida> linhas;
};

constexpr char kPlanilha[] =
    "No modo de demonstração só leio listas em texto (.csv ou .txt). Abra a planilha, salve como "
    "CSV e escolha o arquivo de novo.";
constexpr char kSemColunas[] =
    "Não reconheci as colunas deste arquivo: a primeira linha precisa dar o nome de cada coluna "
    "(descrição, código, preço). Se for outro formato, importe pelo site.";
constexpr char kSemLinhas[] = "O arquivo não tem nenhuma linha de produto.";

// One line split at the separator; a field between double quotes may hold it (and "" is a
// quote).
std::vector<std::string> Campos(const std::string& linha, char separador) {
    // Starts with one empty field, so an empty line gives one empty field and a trailing separator
    // adds an empty last one. Example with ';': a;"b;c";"x ""y""" gives a, b;c and x "y".
    std::vector<std::string> campos(1);
    bool aspas = false;
    for (size_t i = 0; i < linha.size(); ++i) {
        const char c = linha[i];
        if (aspas) {
            if (c == '"' && i + 1 < linha.size() && linha[i + 1] == '"') {
                campos.back() += '"';
                ++i;
            } else if (c == '"') {
                aspas = false;
            } else {
                campos.back() += c;
            }
        } else if (c == '"') {
            // A quote opens quoting anywhere in a field; text before and after it joins the same
            // field.
            aspas = true;
        } else if (c == separador) {
            campos.emplace_back();
        } else {
            campos.back() += c;
        }
    }
    // Trimmed after splitting, so spaces just inside the quotes are trimmed too.
    for (std::string& campo : campos)
        campo = std::string(Aparar(campo));
    return campos;
}

// "12,90", "12.90", "R$ 1.234,56"; -1 when it is no number.
double LerPreco(std::string texto) {
    std::string limpo;
    // Keeps digits, comma, dot and minus. "R$ 1.234,56" becomes "1.234,56"; since it holds a comma
    // its dots are dropped and the comma becomes a dot, giving 1234.56.
    for (char c : texto)
        if ((c >= '0' && c <= '9') || c == ',' || c == '.' || c == '-') limpo += c;
    if (limpo.empty()) return -1;
    if (limpo.find(',') != std::string::npos) {
        std::erase(limpo, '.');
        for (char& c : limpo)
            if (c == ',') c = '.';
    }
    char* fim = nullptr;
    const double valor = std::strtod(limpo.c_str(), &fim);
    // The whole text must parse and be non-negative: "-5,00" gives -5 and so -1, and "1-2" stops
    // at the minus and gives -1.
    return fim && *fim == '\0' && valor >= 0 ? valor : -1;
}

// A stock quantity: "10", "-2", "8,5", "1.234,5"; false when the text is no number.
bool LerQuantidade(std::string texto, double& quantidade) {
    std::string limpo;
    // Only spaces are removed, so "10 un" leaves "10un" and is not a quantity.
    for (char c : texto)
        if (c != ' ') limpo += c;
    if (limpo.empty()) return false;
    if (limpo.find(',') != std::string::npos) {
        std::erase(limpo, '.');
        for (char& c : limpo)
            if (c == ',') c = '.';
    }
    char* fim = nullptr;
    quantidade = std::strtod(limpo.c_str(), &fim);
    // Negative stock is accepted, but the value must pass ValorNoLimite.
    return fim && *fim == '\0' && ValorNoLimite(quantidade);
}

bool Inativo(std::string_view situacao) {
    // Compares the whole normalised text, so only a listed word such as "inativo" or "0" marks a
    // row inactive. An empty status stays active.
    const std::string s = NormalizarBusca(situacao);
    for (const char* palavra : {"inativo", "inativa", "i", "nao", "n", "0", "false", "excluido"})
        if (s == palavra) return true;
    return false;
}

// The column whose normalised name holds one of the words (the first such word wins).
int Coluna(const std::vector<std::string>& cabecalho, std::initializer_list<const char*> palavras,
           std::string_view sem = {}) {
    // The order of the words decides before the order of the columns. sem skips a column: "codigo
    // produto" holds "produto" but is not taken as the name because it holds "codigo".
    for (const char* palavra : palavras)
        for (size_t i = 0; i < cabecalho.size(); ++i)
            if (cabecalho[i].find(palavra) != std::string::npos &&
                (sem.empty() || cabecalho[i].find(sem) == std::string::npos))
                return static_cast<int>(i);
    return -1;
}

bool LerLista(const std::string& caminho, TArquivoLido& lido, std::string& erro) {
    std::string base64, bytes;
    if (!LerArquivoBase64(caminho, base64, erro)) return false;
    DecodificarBase64(base64, bytes);
    std::string extensao = std::filesystem::path(caminho).extension().string();
    for (char& c : extensao)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Spreadsheets are recognised by their extension or by their leading signature bytes, and are
    // refused.
    if (extensao == ".xls" || extensao == ".xlsx" || bytes.rfind("PK\x03\x04", 0) == 0 ||
        bytes.rfind("\xD0\xCF\x11\xE0", 0) == 0) {
        erro = kPlanilha;
        return false;
    }
    // UTF-8 (with or without its mark), else the Windows Latin-1 most shop systems write.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8.decode(QByteArray::fromStdString(bytes));
    // Any invalid UTF-8 sequence anywhere in the file makes the whole file read as Latin-1.
    if (utf8.hasError())
        texto = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Drops the byte-order mark that UTF-8 files may begin with.
    if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
    std::vector<std::string> linhas;
    // Lines blank after trimming are dropped, so they never become rows.
    for (const QString& linha : texto.split(QLatin1Char('\n'))) {
        std::string l = linha.toStdString();
        if (!Aparar(l).empty()) linhas.push_back(std::move(l));
    }
    if (linhas.empty()) {
        erro = kSemLinhas;
        return false;
    }
    // The separator is the candidate that appears most often in the first line; on a tie the
    // earlier one of ; tab | , wins. A line with none of them keeps ';'.
    char separador = ';';
    size_t maior = 0;
    for (char c : {';', '\t', '|', ','}) {
        const size_t n = static_cast<size_t>(std::count(linhas[0].begin(), linhas[0].end(), c));
        if (n > maior) {
            maior = n;
            separador = c;
        }
    }
    std::vector<std::string> cabecalho;
    for (const std::string& campo : Campos(linhas[0], separador))
        cabecalho.push_back(NormalizarBusca(campo));
    // The exclusions keep the name off a code column, the code off a parent-code column, and the
    // price off a cost column.
    int nome = Coluna(cabecalho, {"descricao", "nome", "produto"}, "codigo");
    int codigo = Coluna(cabecalho, {"sku", "ean", "gtin", "barras", "codigo", "cod"}, "pai");
    int preco = Coluna(cabecalho, {"preco venda", "venda", "preco", "valor"}, "custo");
    int categoria = Coluna(cabecalho, {"categoria", "departamento", "grupo", "secao"});
    int situacao = Coluna(cabecalho, {"situacao", "status", "ativo"});
    int pai = Coluna(cabecalho, {"pai"});
    // The stock on hand, not its minimum or maximum.
    int estoque = -1;
    // Takes the first column naming estoque or saldo that is neither a minimum nor a maximum.
    for (int i = 0; i < static_cast<int>(cabecalho.size()) && estoque < 0; ++i) {
        const std::string& nomeColuna = cabecalho[static_cast<size_t>(i)];
        if ((nomeColuna.find("estoque") != std::string::npos ||
             nomeColuna.find("saldo") != std::string::npos) &&
            nomeColuna.find("minimo") == std::string::npos &&
            nomeColuna.find("maximo") == std::string::npos)
            estoque = i;
    }
    size_t primeira = 1;
    // A pipe file with no name column is taken as header-less code|name|price, so its first line
    // is data too.
    if (separador == '|') {
        lido.formato = "txt-pipe";
        if (nome < 0) {  // the old system's TXT has no header: código|descrição|preço
            codigo = 0;
            nome = 1;
            preco = 2;
            categoria = situacao = pai = estoque = -1;
            primeira = 0;
        }
    } else if (nome < 0) {
        erro = kSemColunas;
        return false;
    } else if (pai >= 0 || Coluna(cabecalho, {"sku"}) >= 0) {
        lido.formato = "olist";
    } else if (Coluna(cabecalho, {"ean", "gtin", "barras"}) >= 0) {
        lido.formato = "mercado";
    } else {
        lido.formato = "lista";
    }
    // A missing column or a short row gives empty text.
    auto campo = [](const std::vector<std::string>& c, int i) {
        return i >= 0 && static_cast<size_t>(i) < c.size() ? c[static_cast<size_t>(i)]
                                                           : std::string();
    };
    for (size_t i = primeira; i < linhas.size(); ++i) {
        const std::vector<std::string> c = Campos(linhas[i], separador);
        TLinhaLida l;
        l.codigo = campo(c, codigo);
        l.nome = campo(c, nome);
        l.categoria = campo(c, categoria);
        l.pai = campo(c, pai);
        const std::string textoPreco = campo(c, preco);
        l.preco = LerPreco(textoPreco);
        // precoLido is kept only when the price text exists but is no amount. An empty price
        // leaves it empty, and PrecoComoLido shows it as "sem preço".
        if (l.preco < 0 && !textoPreco.empty()) l.precoLido = textoPreco;
        l.temEstoque = LerQuantidade(campo(c, estoque), l.estoque);
        // Counted from 1 over the kept lines, so with a header the first data row is 2.
        l.numero = static_cast<int>(i) + 1;
        l.ativo = !Inativo(campo(c, situacao));
        lido.linhas.push_back(std::move(l));
    }
    // A file holding only its header line gets the no-rows message.
    if (lido.linhas.empty()) {
        erro = kSemLinhas;
        return false;
    }
    return true;
}

// A product row whose price is no amount, or has none, is not imported: it would come in at
// R$ 0,00. A variation may leave its price to its product's.
bool PrecoInvalido(const TLinhaLida& l) {
    // A variation with an empty price passes and takes its product's price; price text that is no
    // amount fails for every row.
    return !l.nome.empty() && l.ativo && (!l.precoLido.empty() || (l.pai.empty() && l.preco < 0));
}

// Only named, active rows without a parent and with a valid price become products.
bool Conta(const TLinhaLida& l) {
    return !l.nome.empty() && l.ativo && l.pai.empty() && !PrecoInvalido(l);
}

// How a wrong price reads in the messages: its text, or that there was none.
std::string PrecoComoLido(const TLinhaLida& l) {
    return l.precoLido.empty() ? std::string("sem preço") : l.precoLido;
}

// The categories of the file the shop does not have yet, by their normalised names.
std::map<std::string, std::string> CategoriasNovas(const TArquivoLido& lido) {
    // Keyed by the normalised name, so "Bebidas" and "bebidas" are one category; emplace keeps the
    // first spelling met.
    std::set<std::string> existentes;
    for (const TCat& c : CategoriasDemo())
        existentes.insert(NormalizarBusca(c.nome));
    std::map<std::string, std::string> novas;
    for (const TLinhaLida& l : lido.linhas) {
        const std::string chave = NormalizarBusca(l.categoria);
        if (Conta(l) && !chave.empty() && !existentes.count(chave))
            novas.emplace(chave, l.categoria);
    }
    return novas;
}

}  // namespace uimportar_demo

bool ConferirArquivoDemo(const std::string& caminho, TImportInfo& info, std::string& erro) {
    using namespace uimportar_demo;
    TArquivoLido lido;
    if (!LerLista(caminho, lido, erro)) return false;
    info.formato = lido.formato;
    std::map<std::string, int> variacoes;
    // One snapshot of the demo catalogue is taken for every row's code lookup.
    const TProds catalogo = ProdutosBuscaDemo();
    for (const TLinhaLida& l : lido.linhas) {
        TLinhaImportada linha;
        linha.numero = l.numero;
        linha.codigo = l.codigo;
        linha.nome = l.nome;
        linha.preco = l.preco;
        linha.precoLido = l.precoLido;
        linha.temEstoque = l.temEstoque;
        linha.estoque = l.estoque;
        if (Conta(l)) {
            ++info.produtos;
            // A row without a code is always new.
            const bool existe = !l.codigo.empty() &&
                                std::any_of(catalogo.begin(), catalogo.end(), [&](const TProd& p) {
                                    return CodigoIgual(p.codigo, l.codigo);
                                });
            linha.destino =
                existe ? TDestinoLinhaImportada::Atualiza : TDestinoLinhaImportada::Novo;
        } else if (PrecoInvalido(l)) {
            info.precosInvalidos.push_back("linha " + std::to_string(l.numero) + " (" +
                                           PrecoComoLido(l) + ")");
            linha.destino = TDestinoLinhaImportada::PrecoErrado;
        } else if (!l.pai.empty() && !l.nome.empty() && l.ativo) {
            ++variacoes[l.pai];
            linha.destino = TDestinoLinhaImportada::Variacao;
        } else {
            ++info.ignorados;
            // Rows reaching here have no name or are inactive; any other leftover is marked
            // Inativo.
            linha.destino = l.nome.empty() ? TDestinoLinhaImportada::SemDescricao
                                           : TDestinoLinhaImportada::Inativo;
        }
        info.linhas.push_back(std::move(linha));
    }
    // Example: parent A with 2 rows and parent B with 1 gives comVariacao 2 and totalVariacoes 3.
    info.comVariacao = static_cast<int>(variacoes.size());
    for (const auto& [pai, n] : variacoes)
        info.totalVariacoes += n;
    info.categoriasNovas = static_cast<int>(CategoriasNovas(lido).size());
    return true;
}

bool ImportarArquivoDemo(const std::string& caminho, TImportResultado& resultado,
                         std::string& erro) {
    using namespace uimportar_demo;
    TArquivoLido lido;
    if (!LerLista(caminho, lido, erro)) return false;
    std::map<std::string, std::string> idsCategorias;
    // New categories are created before any product is saved, so their ids exist. The existing
    // ones are added after with emplace, which never replaces an entry.
    for (const auto& [chave, nome] : CategoriasNovas(lido)) {
        idsCategorias[chave] = CriarCategoriaDemo(nome);
        ++resultado.categoriasCriadas;
    }
    for (const TCat& c : CategoriasDemo())
        idsCategorias.emplace(NormalizarBusca(c.nome), c.id);
    // A code the file repeats keeps its most complete row.
    std::vector<TLinhaLida> escolhidas;
    std::map<std::string, size_t> porCodigo;
    for (const TLinhaLida& l : lido.linhas) {
        // The row is reported here and then skipped by Conta below.
        if (PrecoInvalido(l)) {
            if (!resultado.erros.empty()) resultado.erros += " | ";
            resultado.erros +=
                "Linha " + std::to_string(l.numero) + ", " + l.nome +
                (l.precoLido.empty() ? std::string(": sem preço")
                                     : ": o preço \"" + l.precoLido + "\" não é um valor");
        }
        if (!Conta(l)) continue;
        // Rows without a code are never merged; each one becomes a product.
        if (l.codigo.empty()) {
            escolhidas.push_back(l);
            continue;
        }
        // Duplicates are found by the normalised code. A later row replaces the kept one only when
        // it fills strictly more fields, e.g. 3 against 2; on a tie the first row stays.
        const auto [it, nova] = porCodigo.emplace(NormalizarBusca(l.codigo), escolhidas.size());
        if (nova) {
            escolhidas.push_back(l);
            continue;
        }
        ++resultado.duplicadosIgnorados;
        if (l.Preenchidos() > escolhidas[it->second].Preenchidos()) escolhidas[it->second] = l;
    }
    const TProds catalogo = ProdutosBuscaDemo();
    for (const TLinhaLida& l : escolhidas) {
        TProd produto;
        bool existe = false;
        // A match keeps the catalogue product's own code and its other fields; the row overwrites
        // only what it gives.
        for (const TProd& p : catalogo)
            if (!l.codigo.empty() && CodigoIgual(p.codigo, l.codigo)) {
                produto = p;
                existe = true;
                break;
            }
        produto.nome = l.nome;
        if (!existe) produto.codigo = l.codigo;
        // Price and stock change only when the row gave them. The stock is multiplied by 1000,
        // passed through Arredondar and divided back.
        if (l.preco >= 0) produto.preco = l.preco;
        if (l.temEstoque) produto.estoque = Arredondar(l.estoque * 1000) / 1000;
        // Only a category that exists or was just created is set; otherwise the product keeps its
        // own.
        if (const auto c = idsCategorias.find(NormalizarBusca(l.categoria));
            c != idsCategorias.end())
            produto.categoria_id = c->second;
        if (!existe) produto.validade = "";
        std::string semErro;
        // A save that fails adds to neither count and its message is not passed on.
        if (SalvarProdutoDemo(produto, !existe, true, semErro))
            ++(existe ? resultado.atualizados : resultado.criados);
    }
    return true;
}

}  // namespace ov
