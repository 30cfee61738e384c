#include "unumeros.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace ov {

double Arredondar(double x) {
    // The default floating-point environment rounds to nearest, ties to even; nothing in the
    // program changes it.
    return std::nearbyint(x);
}

int64_t ArredondarInteiro(double x) {
    if (std::isnan(x)) return 0;
    const double r = Arredondar(x);
    // 2^63 is exactly representable; anything at or above it does not fit.
    if (r >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (r <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

namespace {

struct TPadrao {
    int MinInteiros = 0;
    bool Milhares = false;
    int MinDecimais = 0;
    int MaxDecimais = 0;
};

TPadrao LerPadrao(std::string_view padrao) {
    TPadrao p;
    const size_t ponto = padrao.find('.');
    const std::string_view inteira = padrao.substr(0, ponto);
    for (char c : inteira) {
        if (c == '0') ++p.MinInteiros;
        if (c == ',') p.Milhares = true;
    }
    if (ponto != std::string_view::npos) {
        for (char c : padrao.substr(ponto + 1)) {
            if (c == '0') {
                ++p.MinDecimais;
                ++p.MaxDecimais;
            } else if (c == '#') {
                ++p.MaxDecimais;
            }
        }
    }
    return p;
}

// Adds one unit in the last place of a string of decimal digits; true when it carried out of
// the first digit (the caller then puts a "1" in front).
bool SomarUm(std::string& digitos) {
    for (size_t i = digitos.size(); i-- > 0;) {
        if (digitos[i] == '9') {
            digitos[i] = '0';
        } else {
            ++digitos[i];
            return false;
        }
    }
    return true;
}

}  // namespace

std::string FormatarNumero(double x, std::string_view padrao, const TFormatoNumero& formato) {
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
    const TPadrao p = LerPadrao(padrao);
    const bool negativo = std::signbit(x);

    // 15 significant digits: d.dddddddddddddde+XX
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
    std::string digitos;
    const char* c = buf;
    for (; *c && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9') digitos.push_back(*c);
    const int expoente = *c == 'e' ? std::atoi(c + 1) : 0;

    // Plain decimal form: integer digits and fraction digits.
    std::string inteira, fracao;
    if (expoente >= 0) {
        const size_t n = static_cast<size_t>(expoente) + 1;
        if (n >= digitos.size()) {
            inteira = digitos + std::string(n - digitos.size(), '0');
        } else {
            inteira = digitos.substr(0, n);
            fracao = digitos.substr(n);
        }
    } else {
        inteira = "0";
        fracao = std::string(static_cast<size_t>(-expoente - 1), '0') + digitos;
    }

    // Round to the pattern's decimals, halves away from zero.
    const size_t maxDec = static_cast<size_t>(p.MaxDecimais);
    if (fracao.size() > maxDec) {
        const bool subir = fracao[maxDec] >= '5';
        fracao.resize(maxDec);
        if (subir) {
            std::string tudo = inteira + fracao;
            if (SomarUm(tudo)) tudo.insert(tudo.begin(), '1');
            inteira = tudo.substr(0, tudo.size() - maxDec);
            fracao = tudo.substr(tudo.size() - maxDec);
        }
    }
    while (fracao.size() > static_cast<size_t>(p.MinDecimais) && !fracao.empty() &&
           fracao.back() == '0')
        fracao.pop_back();
    while (fracao.size() < static_cast<size_t>(p.MinDecimais))
        fracao.push_back('0');

    size_t inicio = inteira.find_first_not_of('0');
    inteira = inicio == std::string::npos ? std::string() : inteira.substr(inicio);
    while (inteira.size() < static_cast<size_t>(p.MinInteiros))
        inteira.insert(0, "0");

    const bool zero = inteira.find_first_not_of('0') == std::string::npos &&
                      fracao.find_first_not_of('0') == std::string::npos;
    if (inteira.empty() && fracao.empty()) inteira = "0";

    std::string saida;
    if (negativo && !zero) saida.push_back('-');
    if (p.Milhares && formato.SeparadorMilhar) {
        for (size_t i = 0; i < inteira.size(); ++i) {
            if (i > 0 && (inteira.size() - i) % 3 == 0) saida.push_back(formato.SeparadorMilhar);
            saida.push_back(inteira[i]);
        }
    } else {
        saida += inteira;
    }
    if (!fracao.empty()) {
        saida.push_back(formato.SeparadorDecimal);
        saida += fracao;
    }
    return saida;
}

bool LerNumeroTexto(std::string_view texto, const TFormatoNumero& formato, double& valor) {
    valor = 0;
    auto branco = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!texto.empty() && branco(texto.front()))
        texto.remove_prefix(1);
    while (!texto.empty() && branco(texto.back()))
        texto.remove_suffix(1);

    // Rewritten into the one form from_chars reads, checking the shape on the way.
    std::string limpo;
    size_t i = 0;
    if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) {
        if (texto[i] == '-') limpo.push_back('-');
        ++i;
    }
    int digitos = 0;
    bool separador = false;
    for (; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c >= '0' && c <= '9') {
            limpo.push_back(c);
            ++digitos;
        } else if (c == formato.SeparadorDecimal && !separador) {
            limpo.push_back('.');
            separador = true;
        } else {
            break;
        }
    }
    if (digitos == 0) return false;
    if (i < texto.size() && (texto[i] == 'e' || texto[i] == 'E')) {
        limpo.push_back('e');
        ++i;
        if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) limpo.push_back(texto[i++]);
        int expDigitos = 0;
        for (; i < texto.size() && texto[i] >= '0' && texto[i] <= '9'; ++i) {
            limpo.push_back(texto[i]);
            ++expDigitos;
        }
        if (expDigitos == 0) return false;
    }
    if (i != texto.size()) return false;

    double lido = 0;
    const auto [fim, ec] = std::from_chars(limpo.data(), limpo.data() + limpo.size(), lido);
    if (ec != std::errc() || fim != limpo.data() + limpo.size() || !std::isfinite(lido))
        return false;
    valor = lido;
    return true;
}

}  // namespace ov
