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

// The products as a JSON array in the backend's column names and order.
std::string ProdutosParaJson(const std::vector<TProdutoGerado>& produtos);

// Short queries a cashier would type (one or two words, some without accents or with typos).
std::vector<std::string> GerarConsultas(size_t quantidade, uint32_t semente = 7);

}  // namespace ov::bench
