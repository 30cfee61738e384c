/*
 * Pure routines for the product form: expiry dates between the typed "dd/mm/aaaa" and the stored
 * "yyyy-mm-dd", prices and margins from cost, the money and date masks, label copies, key filters,
 * and the mapping between the sale-step combo and its quantities. Money is worked in whole cents
 * through ArredondarCentavos.
 */
#include "products/urotinasficha.h"

#include "core/unumeros.h"
#include "core/uprod.h"
#include "core/utexto.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace ov {

namespace urotinasficha {

// The whole number in the characters [inicio, inicio + n) of texto; false when any is no digit.
bool LerTrechoDigitos(std::string_view texto, size_t inicio, size_t n, int& valor) {
    // The caller must keep inicio + n within texto, since nothing here checks it. LerDataValidade
    // does this by requiring exactly 10 characters first.
    valor = 0;
    for (size_t i = inicio; i < inicio + n; ++i) {
        const char c = texto[i];
        if (c < '0' || c > '9') return false;
        valor = valor * 10 + (c - '0');
    }
    return true;
}

std::string SoDigitosFicha(std::string_view texto) {
    std::string d;
    for (char c : texto)
        if (c >= '0' && c <= '9') d += c;
    return d;
}

}  // namespace urotinasficha

std::string FormatarDataValidade(const std::string& data) {
    TProd p;
    p.validade = data;
    int dias = 0;
    // The size check keeps the substrings in range. Day comes from positions 8-9, month from 5-6
    // and the year from 0-3.
    if (data.size() != 10 || !CalcularDiasParaVencer(p, dias)) return {};
    return data.substr(8, 2) + "/" + data.substr(5, 2) + "/" + data.substr(0, 4);
}

bool LerDataValidade(std::string_view texto, std::string& data) {
    data.clear();
    if (texto.size() != 10) return false;
    int dia = 0, mes = 0, ano = 0;
    if (!urotinasficha::LerTrechoDigitos(texto, 0, 2, dia) ||
        !urotinasficha::LerTrechoDigitos(texto, 3, 2, mes) ||
        !urotinasficha::LerTrechoDigitos(texto, 6, 4, ano))
        return false;
    if (ano < 2000 || ano > 2100 || mes < 1 || mes > 12 || dia < 1 || dia > 31) return false;
    // The range test alone still lets through days such as 31 in a 30-day month. QDate::isValid
    // rejects those, as well as 29 February outside leap years.
    if (!QDate::isValid(ano, mes, dia)) return false;
    data = std::string(texto.substr(6, 4)) + "-" + std::string(texto.substr(3, 2)) + "-" +
           std::string(texto.substr(0, 2));
    return true;
}

double TerminarEm9(double valor) {
    const int64_t c = ArredondarCentavos(valor);
    // Integer division drops the last cent digit. 1234 cents gives 123 × 10 + 9 = 1239, that is
    // 12.39.
    return static_cast<double>((c / 10) * 10 + 9) / 100;
}

double CalcularPreco(double margem, double custo, bool terminar9) {
    // For margin 25 and cost 10: 1.25 × 10 = 12.5, which gives 1250 cents, that is 12.50, or 12.59
    // with terminar9.
    const double x = (margem / 100 + 1) * custo;
    if (terminar9) return TerminarEm9(x);
    return static_cast<double>(ArredondarCentavos(x)) / 100;
}

std::string TextoMargem(std::string_view custo, std::string_view preco) {
    double c = 0, p = 0;
    if (!LerNumero(custo, c) || !LerNumero(preco, p) || c <= 0 || p <= 0) return {};
    // For cost 10 and price 12.5: (1.25 - 1) × 100 = 25, written "25,0".
    return FormatarNumero((p / c - 1) * 100, "0.0", FormatoVirgula);
}

std::string MascararDinheiro(std::string_view texto) {
    std::string d = urotinasficha::SoDigitosFicha(texto);
    size_t zeros = 0;
    // The loop stops before the last digit, so "000" keeps one "0" and yields zero money. Only
    // text without any digit gives empty.
    while (zeros + 1 < d.size() && d[zeros] == '0')
        ++zeros;
    d.erase(0, zeros);
    if (d.empty()) return {};
    // Twelve digits cap the value at 999999999999 cents, well inside int64_t.
    d.resize(std::min<size_t>(d.size(), 12));
    int64_t centavos = 0;
    for (char c : d)
        centavos = centavos * 10 + (c - '0');
    return FormatarMoeda(static_cast<double>(centavos) / 100);
}

std::string MascararValidade(std::string_view texto) {
    return FormatarDataDigitada(urotinasficha::SoDigitosFicha(texto));
}

int LerCopiasEtiqueta(std::string_view texto) {
    const std::string t(Aparar(texto));
    // Empty text gives 1. More than 9 characters gives 99 without reading them, and that limit
    // also keeps n inside int.
    if (t.empty() || t.size() > 9) return t.empty() ? 1 : 99;
    int n = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return 1;
        n = n * 10 + (c - '0');
    }
    return std::clamp(n, 1, 99);
}

bool TeclaDigitoAceita(char32_t c) {
    return (c >= U'0' && c <= U'9') || c == 8 || c == 3 || c == 22 || c == 24;
}

bool TeclaNumeroAceita(char32_t c) {
    return TeclaDigitoAceita(c) || c == U',' || c == U'.';
}

namespace urotinasficha {
constexpr double kPassosVenda[kQtdPassosVenda] = {0, 0.1, 0.2, 0.25, 1.0};
}  // namespace urotinasficha

double ValorDoPassoVenda(int item) {
    // An item outside the range reads as 0, the same as item 0.
    return item >= 0 && item < kQtdPassosVenda ? urotinasficha::kPassosVenda[item] : 0;
}

int ItemDoPassoVenda(double passo) {
    for (int i = 0; i < kQtdPassosVenda; ++i)
        if (std::fabs(urotinasficha::kPassosVenda[i] - passo) < 0.0005) return i;
    return 0;
}

}  // namespace ov
