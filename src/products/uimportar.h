#pragma once

// The product-file import client: it reads the chosen spreadsheet or text export, sends it
// whole (base64) to the site's import action and reads the counts back. The server recognises
// the format and does the import; only demo mode parses the file here.

#include "core/ujson.h"

#include <QString>

#include <cstddef>
#include <string>
#include <vector>

namespace ov {

// The largest file sent (before base64).
inline constexpr size_t kLimiteArquivoImportacao = 20971520;

// One row of the file as the check read it, and what the import does with it.
enum class TDestinoLinhaImportada {
    Novo,          // a product is created
    Atualiza,      // the product with its code is updated
    Variacao,      // an option of the product it names
    Inativo,       // left out
    SemDescricao,  // left out
    PrecoErrado,   // left out: its price is no amount ("abc", "-5,00") or it has none
};

struct TLinhaImportada {
    int numero = 0;  // the row's line in the file, from 1
    std::string codigo;
    std::string nome;
    double preco = -1;        // -1: no amount
    std::string precoLido;    // the price column's text when it is no amount
    bool temEstoque = false;  // the stock column gave a quantity
    double estoque = 0;
    TDestinoLinhaImportada destino = TDestinoLinhaImportada::Novo;
};

// What the check found.
struct TImportInfo {
    std::string formato;
    int produtos = 0;
    int comVariacao = 0;
    int totalVariacoes = 0;
    int ignorados = 0;
    int categoriasNovas = 0;
    // The rows whose price is no amount ("abc", "-5,00") or that have none, as "linha 4 (abc)"
    // or "linha 5 (sem preço)": they are not imported. Only a check that reads the file here (demo
    // mode) fills it.
    std::vector<std::string> precosInvalidos;
    // Every row read, in the file's order. Only a check that reads the file here (demo mode)
    // fills it; the server answers with the counts alone.
    std::vector<TLinhaImportada> linhas;
};

// What the import did.
struct TImportResultado {
    int criados = 0;
    int atualizados = 0;
    int categoriasCriadas = 0;
    int duplicadosIgnorados = 0;
    std::string erros;  // the server's warnings joined with " | "; empty when none
};

// The format code as the user reads it; an unknown code is shown as sent.
QString NomeFormato(const std::string& formato);

// Reads a regular file (at most the limit; a special or growing file never hangs nor fills
// the memory) and encodes it in standard base64. False with the Portuguese reason.
bool LerArquivoBase64(const std::string& caminho, std::string& base64, std::string& erro);
// The same reading for every file sent whole to a site action: at most limite bytes, a larger
// file gives textoGrande; the other texts are those of LerArquivoBase64.
bool LerArquivoBase64Limitado(const std::string& caminho, size_t limite,
                              const std::string& textoGrande, std::string& base64,
                              std::string& erro);

// Reads the file again and sends it with this action ("conferir" or "importar"); true when
// the reply's "ok" is true (the reply is then in resposta).
bool ChamarAcaoImportacao(const std::string& acao, const std::string& caminho,
                          TDocumentoJson& resposta, std::string& erro);

// The two actions; in demo mode the file is read here and nothing is sent
// (products/uimportar_demo.h).
bool ConferirArquivo(const std::string& caminho, TImportInfo& info, std::string& erro);
bool ImportarArquivo(const std::string& caminho, TImportResultado& resultado, std::string& erro);

}  // namespace ov
