#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ov::bench {

// A product as the backend's columns carry it, made up for benchmarks.
struct TProdutoGerado {
    std::string id;            // 36-character id
    std::string codigo;        // EAN-13 with a valid check digit, or a short own code
    std::string nome;          // realistic Portuguese name, with accents
    std::string categoria_id;  // one of a few dozen category ids, or empty
    std::string unidade_comercial;
    std::string ncm;
    double preco = 0;
    double custo = 0;
    double estoque = 0;
    bool vendido_por_peso = false;
};

// N products, always the same for the same semente.
std::vector<TProdutoGerado> GerarProdutos(size_t quantidade, uint32_t semente = 42);

// The same N products in a shop whose goods all carry barcodes: every code a 13-digit EAN
// starting "789" (the short own codes replaced by such EANs).
std::vector<TProdutoGerado> GerarProdutosComEan(size_t quantidade, uint32_t semente = 42);

// The products as a JSON array in the backend's column names and order.
std::string ProdutosParaJson(const std::vector<TProdutoGerado>& produtos);

// Short queries a cashier would type (one or two words, some without accents or with typos).
std::vector<std::string> GerarConsultas(size_t quantidade, uint32_t semente = 7);

// Memory of this process from /proc/self/status, in bytes: the peak resident set (VmHWM) and
// the resident set now (VmRSS).
struct TMemoriaProcesso {
    double Pico = 0;
    double Residente = 0;
};
TMemoriaProcesso LerMemoriaProcesso();

// What one run of this program in a new process printed on its standard output (its first
// line), the program started again with the given arguments; empty when it failed.
std::string RodarProcessoNovo(const std::vector<std::string>& argumentos);

// Writes bytes to caminho + ".tmp", fsyncs it, renames it over caminho and fsyncs the folder:
// the bare cost of replacing a file safely, to hold the store's own write against.
void GravarComFsync(const std::string& caminho, const std::string& bytes);

}  // namespace ov::bench
