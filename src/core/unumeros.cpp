#include "core/unumeros.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

bool ValorNoLimite(double valor) {
    // NaN fails the comparison, infinities are beyond the limit.
    return std::fabs(valor) < kLimiteValor;
}

bool ConferirLimites(std::initializer_list<TCampoNumero> campos, std::string& erro) {
    for (const TCampoNumero& c : campos) {
        if (ValorNoLimite(c.Valor)) continue;
        erro = std::string(c.Nome) + ": valor fora do limite (até 999.999.999.999,99).";
        return false;
    }
    return true;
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

// The decimal digits of |x|: the value is 0.D[0..N) * 10^E10.
struct TDigitosDecimais {
    char D[40];
    int N = 0;
    int E10 = 1;
};

// The shortest digits that read back as the same double: the number as it was typed or
// received (1.015), not the binary value's expansion (1.01499999999999990230037...).
TDigitosDecimais DigitosCurtos(double x) {
    TDigitosDecimais t;
    char buf[48];
    const auto fim =
        std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific).ptr;
    const char* c = buf;
    for (; c < fim && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9') t.D[t.N++] = *c;
    int expoente = 0;
    if (c < fim) std::from_chars(c + (c[1] == '+' ? 2 : 1), fim, expoente);
    t.E10 = expoente + 1;
    while (t.N > 0 && t.D[t.N - 1] == '0')  // zero itself is "0e+00"
        --t.N;
    return t;
}

// Rounds the digits to casas decimals, halves to even.
void ArredondarDigitos(TDigitosDecimais& t, int casas) {
    const int k = t.E10 + casas;  // digits kept
    if (k >= t.N) return;
    if (k < 0) {
        t.N = 0;
        return;
    }
    bool depois = false;  // anything after the first dropped digit
    for (int i = k + 1; i < t.N && !depois; ++i)
        depois = t.D[i] != '0';
    const char primeiro = t.D[k];
    const bool impar = k > 0 && (t.D[k - 1] - '0') % 2 == 1;
    const bool subir = primeiro > '5' || (primeiro == '5' && (depois || impar));
    t.N = k;
    if (!subir) return;
    int i = t.N - 1;
    while (i >= 0 && t.D[i] == '9')
        t.D[i--] = '0';
    if (i >= 0) {
        ++t.D[i];
    } else {
        std::memmove(t.D + 1, t.D, static_cast<size_t>(t.N));
        t.D[0] = '1';
        ++t.N;
        ++t.E10;
    }
}

}  // namespace

std::string FormatarNumero(double x, std::string_view padrao, const TFormatoNumero& formato) {
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
    const TPadrao p = LerPadrao(padrao);

    TDigitosDecimais t = DigitosCurtos(x);
    ArredondarDigitos(t, p.MaxDecimais);
    const char* d = t.D;
    const int n = t.N;
    const int e10 = t.E10;
    auto digito = [&](int posicao) { return posicao >= 0 && posicao < n ? d[posicao] : '0'; };

    // Integer digits without leading zeros, then at least the pattern's minimum.
    int primeiro = 0;
    while (primeiro < e10 && digito(primeiro) == '0')
        ++primeiro;
    const int inteiros = std::max(e10 - primeiro, 0);
    const int largura = std::max(inteiros, p.MinInteiros);
    // Fraction digits, trailing zeros cut down to the pattern's minimum.
    int decimais = p.MaxDecimais;
    while (decimais > p.MinDecimais && digito(e10 + decimais - 1) == '0')
        --decimais;

    bool zero = true;
    for (int i = 0; i < n && zero; ++i)
        zero = d[i] == '0' || i >= e10 + decimais;

    std::string saida;
    saida.reserve(static_cast<size_t>(largura + largura / 3 + decimais + 3));
    if (std::signbit(x) && !zero) saida.push_back('-');
    const bool milhares = p.Milhares && formato.SeparadorMilhar;
    for (int i = 0; i < largura; ++i) {
        if (milhares && i > 0 && (largura - i) % 3 == 0) saida.push_back(formato.SeparadorMilhar);
        saida.push_back(digito(e10 - largura + i));
    }
    if (decimais > 0) {
        saida.push_back(formato.SeparadorDecimal);
        for (int i = 0; i < decimais; ++i)
            saida.push_back(digito(e10 + i));
    }
    if (saida.empty()) saida.push_back('0');  // a pattern without digits, such as "#"
    return saida;
}

std::string DigitosDecimaisArredondados(double valor, int casas) {
    if (!std::isfinite(valor)) return {};
    if (std::fabs(valor) >= 9007199254740992.0) {
        // From 2^53 on a double is a whole number: its own exact digits, then the zeros.
        char buf[400];  // the largest double has 309 digits
        const auto [fim, erro] =
            std::to_chars(buf, buf + sizeof buf, std::fabs(valor), std::chars_format::fixed, 0);
        if (erro != std::errc()) return {};
        return std::string(buf, fim) + std::string(static_cast<size_t>(std::max(casas, 0)), '0');
    }
    TDigitosDecimais t = DigitosCurtos(valor);
    ArredondarDigitos(t, casas);
    const int total = t.E10 + casas;  // digits of the whole number |valor| * 10^casas
    std::string r;
    for (int i = 0; i < total; ++i)
        if (!r.empty() || (i < t.N && t.D[i] != '0')) r.push_back(i < t.N ? t.D[i] : '0');
    return r.empty() ? "0" : r;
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
