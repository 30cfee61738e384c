#include "core/utexto.h"

#include "core/unumeros.h"

#include <QString>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace ov {

namespace {

// Characters a to b (counted from 1) of d, as far as d goes.
std::string_view Trecho(std::string_view d, std::size_t a, std::size_t b) {
    if (a > d.size()) return {};
    return d.substr(a - 1, std::min(b, d.size()) - a + 1);
}

std::string Juntar(std::initializer_list<std::string_view> partes) {
    std::string r;
    for (auto p : partes)
        r += p;
    return r;
}

// The digits with "." every three.
std::string AgruparDigitos(std::string_view digitos) {
    std::string r;
    const std::size_t primeiro = digitos.size() % 3 == 0 ? 3 : digitos.size() % 3;
    r.append(digitos, 0, primeiro);
    for (std::size_t i = primeiro; i < digitos.size(); i += 3) {
        r += '.';
        r.append(digitos, i, 3);
    }
    return r;
}

// Room for the text of any 64-bit count of cents: 18 digits, 5 dots, "," and 2 digits.
constexpr std::size_t kTamanhoCentavos = 26;

// The amount of whole cents as "1.234,56" (without sign), written backwards so that it ends
// where fim points (at least kTamanhoCentavos after the buffer's start); returns its start.
char* EscreverCentavos(std::uint64_t centavos, char* fim) {
    char* p = fim;
    const unsigned resto = static_cast<unsigned>(centavos % 100);
    *--p = static_cast<char>('0' + resto % 10);
    *--p = static_cast<char>('0' + resto / 10);
    *--p = ',';
    std::uint64_t inteiro = centavos / 100;
    for (int grupo = 0;; ++grupo) {
        if (grupo == 3) {
            *--p = '.';
            grupo = 0;
        }
        *--p = static_cast<char>('0' + inteiro % 10);
        inteiro /= 10;
        if (inteiro == 0) return p;
    }
}

std::string TextoCentavos(std::uint64_t centavos) {
    char buf[kTamanhoCentavos];
    char* const fim = buf + sizeof buf;
    return std::string(EscreverCentavos(centavos, fim), fim);
}

// The cents of |valor| straight from the binary value, where that gives what the shortest
// decimal text gives: false when it cannot tell. That text s lies within half a unit in the
// last place of |valor|, and |valor| * 100 is computed within half a unit of its own, so s * 100
// and the product differ by less than 2^-51 of it. Unless the product stands that close to a
// half, s * 100 rounds to the same whole number (a tie, where halves to even matters, is
// always that close), so only amounts near half a cent take the text's way.
bool CentavosRapidos(double valor, std::uint64_t& centavos) {
    const double x = std::fabs(valor) * 100;
    // Up to 2^40 cents the margin stays under a 32nd of a cent; NaN fails the test too.
    if (!(x < 1099511627776.0)) return false;
    const double inteiro = std::floor(x);
    const double fracao = x - inteiro;  // exact below 2^52
    if (std::fabs(fracao - 0.5) <= x * 0x1p-45 + 0x1p-60) return false;
    centavos = static_cast<std::uint64_t>(inteiro) + (fracao > 0.5 ? 1 : 0);
    return true;
}

std::uint64_t CentavosAbsolutos(double valor) {
    // Amounts are counted by the thousand (a list's total, each of its rows): most of them
    // never need their text.
    if (std::uint64_t c = 0; CentavosRapidos(valor, c)) return c;
    const std::string d = DigitosDecimaisArredondados(valor, 2);
    // Amounts beyond what 64 bits hold never reach a screen; clamp rather than overflow.
    if (d.empty()) return 0;
    if (d.size() > 19 || (d.size() == 19 && d > "9200000000000000000"))
        return 9200000000000000000ULL;
    return std::stoull(d);
}

// From 2^53 on every double is a whole number: its cents are zero and its integer part is
// written exactly, digit by digit, instead of going through a 64-bit count of cents.
constexpr double kMoedaInteira = 9007199254740992.0;

// The money text of the value without a sign ("1.234,50"); negativo tells whether a "-"
// belongs in front. Empty for NaN and infinities.
std::string TextoMoedaSemSinal(double valor, bool& negativo) {
    negativo = false;
    if (!std::isfinite(valor)) return {};
    if (std::fabs(valor) >= kMoedaInteira) {
        char buf[400];  // the largest double has 309 digits
        const auto [fim, erro] =
            std::to_chars(buf, buf + sizeof buf, std::fabs(valor), std::chars_format::fixed, 0);
        if (erro != std::errc()) return {};
        negativo = valor < 0;
        return AgruparDigitos(std::string_view(buf, static_cast<std::size_t>(fim - buf))) + ",00";
    }
    const std::uint64_t c = CentavosAbsolutos(valor);
    negativo = valor < 0 && c > 0;
    return TextoCentavos(c);
}

}  // namespace

std::string SoDigitos(std::string_view texto) {
    std::string r;
    for (char c : texto)
        if (c >= '0' && c <= '9') r += c;
    return r;
}

std::string SoDocumento(std::string_view texto) {
    std::string r;
    for (char c : texto) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        const bool digito = c >= '0' && c <= '9';
        // Letters stand only in the twelve positions before the two check digits.
        if (digito || (c >= 'A' && c <= 'Z' && r.size() < 12)) r += c;
    }
    return r;
}

bool DocumentoTemLetra(std::string_view documento) {
    for (char c : documento)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

std::string FormatarCpfCnpj(std::string_view digitos) {
    const auto d = digitos.substr(0, 14);
    const auto n = d.size();
    if (DocumentoTemLetra(d) && n < 12) {
        // A letter makes it a CNPJ from the first character typed.
        if (n >= 9)
            return Juntar({Trecho(d, 1, 2), ".", Trecho(d, 3, 5), ".", Trecho(d, 6, 8), "/",
                           Trecho(d, 9, 12)});
        if (n >= 6) return Juntar({Trecho(d, 1, 2), ".", Trecho(d, 3, 5), ".", Trecho(d, 6, 8)});
        if (n >= 3) return Juntar({Trecho(d, 1, 2), ".", Trecho(d, 3, 5)});
        return std::string(d);
    }
    if (n >= 12)
        return Juntar({Trecho(d, 1, 2), ".", Trecho(d, 3, 5), ".", Trecho(d, 6, 8), "/",
                       Trecho(d, 9, 12), "-", Trecho(d, 13, 14)});
    if (n >= 10)
        return Juntar(
            {Trecho(d, 1, 3), ".", Trecho(d, 4, 6), ".", Trecho(d, 7, 9), "-", Trecho(d, 10, 11)});
    if (n >= 7) return Juntar({Trecho(d, 1, 3), ".", Trecho(d, 4, 6), ".", Trecho(d, 7, 9)});
    if (n >= 4) return Juntar({Trecho(d, 1, 3), ".", Trecho(d, 4, 6)});
    return std::string(d);
}

std::string FormatarTelefone(std::string_view digitos) {
    const auto d = digitos.substr(0, 11);
    const auto n = d.size();
    if (n == 11)
        return Juntar({"(", Trecho(d, 1, 2), ") ", Trecho(d, 3, 7), "-", Trecho(d, 8, 11)});
    if (n >= 8) return Juntar({"(", Trecho(d, 1, 2), ") ", Trecho(d, 3, 6), "-", Trecho(d, 7, 10)});
    if (n >= 3) return Juntar({"(", Trecho(d, 1, 2), ") ", Trecho(d, 3, 7)});
    if (n >= 1) return Juntar({"(", d});
    return {};
}

std::string FormatarCep(std::string_view digitos) {
    const auto d = digitos.substr(0, 8);
    if (d.size() >= 6) return Juntar({Trecho(d, 1, 5), "-", Trecho(d, 6, 8)});
    return std::string(d);
}

std::string FormatarDataDigitada(std::string_view digitos) {
    const auto d = digitos.substr(0, 8);
    const auto n = d.size();
    if (n >= 5) return Juntar({Trecho(d, 1, 2), "/", Trecho(d, 3, 4), "/", Trecho(d, 5, 8)});
    if (n >= 3) return Juntar({Trecho(d, 1, 2), "/", Trecho(d, 3, 4)});
    return std::string(d);
}

std::int64_t ArredondarCentavos(double valor) {
    const std::uint64_t c = CentavosAbsolutos(valor);
    return valor < 0 ? -static_cast<std::int64_t>(c) : static_cast<std::int64_t>(c);
}

double ArredondarAoCentavo(double valor) {
    if (!std::isfinite(valor)) return valor;
    return static_cast<double>(ArredondarCentavos(valor)) / 100;
}

std::string FormatarMoeda(double valor) {
    bool negativo = false;
    const std::string r = TextoMoedaSemSinal(valor, negativo);
    if (r.empty()) return "--";
    return negativo ? "-" + r : r;
}

void AcrescentarMoeda(double valor, std::string& destino) {
    if (std::isfinite(valor) && std::fabs(valor) < kMoedaInteira) {
        char buf[kTamanhoCentavos + 1];
        char* const fim = buf + sizeof buf;
        const std::uint64_t c = CentavosAbsolutos(valor);
        char* inicio = EscreverCentavos(c, fim);
        if (valor < 0 && c > 0) *--inicio = '-';
        destino.append(inicio, fim);
        return;
    }
    destino += FormatarMoeda(valor);  // "--", or all the digits of a whole number from 2^53 on
}

std::string FormatarReais(double valor) {
    bool negativo = false;
    const std::string r = TextoMoedaSemSinal(valor, negativo);
    if (r.empty()) return kReaisSemValor;
    return (negativo ? "-R$ " : "R$ ") + r;
}

std::string FormatarNumeroPonto(double valor) {
    if (valor == 0 || !std::isfinite(valor)) return "0";
    char buf[64];
    auto [fim, erro] = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::general, 15);
    if (erro != std::errc()) return "0";
    std::string r(buf, fim);
    // The general form keeps trailing zeros out already, except inside an exponent mantissa.
    const auto e = r.find('e');
    if (e != std::string::npos) {
        std::string mantissa = r.substr(0, e);
        if (mantissa.find('.') != std::string::npos) {
            while (!mantissa.empty() && mantissa.back() == '0')
                mantissa.pop_back();
            if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
        }
        r = mantissa + r.substr(e);
    }
    return r;
}

std::string_view Aparar(std::string_view texto) {
    while (!texto.empty() && EhBranco(texto.front()))
        texto.remove_prefix(1);
    while (!texto.empty() && EhBranco(texto.back()))
        texto.remove_suffix(1);
    return texto;
}

std::string CopiarAparado(std::string_view texto) {
    return std::string(Aparar(texto));
}

bool LerNumero(std::string_view texto, double& valor) {
    valor = 0;
    texto = Aparar(texto);
    if (texto.empty()) return true;

    std::string t(texto);
    if (t.find(',') != std::string::npos) {
        std::string sem;
        for (char c : t)
            if (c != '.') sem += c;
        sem[sem.find(',')] = '.';
        t = sem;
    }

    // A plain decimal number: [sign] digits [. digits] [e [sign] digits], at least one digit
    // in the mantissa. Anything else (a second comma, letters, "inf") is no number.
    std::size_t i = 0;
    const std::size_t n = t.size();
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    const std::size_t inicioNumero = t[0] == '+' ? 1 : 0;
    std::size_t digitosMantissa = 0;
    while (i < n && t[i] >= '0' && t[i] <= '9')
        ++i, ++digitosMantissa;
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && t[i] >= '0' && t[i] <= '9')
            ++i, ++digitosMantissa;
    }
    if (digitosMantissa == 0) return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t digitosExpoente = 0;
        while (i < n && t[i] >= '0' && t[i] <= '9')
            ++i, ++digitosExpoente;
        if (digitosExpoente == 0) return false;
    }
    if (i != n) return false;

    double lido = 0;
    auto [fim, erro] =
        std::from_chars(t.data() + inicioNumero, t.data() + n, lido, std::chars_format::general);
    if (erro != std::errc() || fim != t.data() + n || !ValorNoLimite(lido)) return false;
    valor = lido;
    return true;
}

std::size_t MedirCaractereUtf8(std::string_view texto, std::size_t i, bool& valido) {
    const auto b0 = static_cast<unsigned char>(texto[i]);
    valido = true;
    if (b0 < 0x80) return 1;
    // The length of the sequence and the range of its second byte, which rules out overlong
    // forms (E0, F0), surrogates (ED) and values beyond U+10FFFF (F4).
    std::size_t n = 0;
    unsigned char menor = 0x80, maior = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        if (b0 == 0xE0) menor = 0xA0;
        if (b0 == 0xED) maior = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        if (b0 == 0xF0) menor = 0x90;
        if (b0 == 0xF4) maior = 0x8F;
    } else {
        valido = false;  // a continuation byte, C0, C1 or F5 to FF
        return 1;
    }
    for (std::size_t k = 1; k < n; ++k) {
        if (i + k >= texto.size()) {
            valido = false;
            return k;
        }
        const auto b = static_cast<unsigned char>(texto[i + k]);
        if (b < (k == 1 ? menor : 0x80) || b > (k == 1 ? maior : 0xBF)) {
            valido = false;
            return k;
        }
    }
    return n;
}

bool Utf8Valido(std::string_view texto) {
    bool valido = true;
    for (std::size_t i = 0; i < texto.size() && valido;)
        i += MedirCaractereUtf8(texto, i, valido);
    return valido;
}

std::string CorrigirUtf8(std::string_view texto) {
    std::string r;
    r.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size();) {
        bool valido = true;
        const std::size_t n = MedirCaractereUtf8(texto, i, valido);
        if (valido)
            r.append(texto, i, n);
        else
            r += "\xEF\xBF\xBD";  // U+FFFD
        i += n;
    }
    return r;
}

std::string CortarUtf8(std::string_view texto, std::size_t maxBytes) {
    std::string r = Utf8Valido(texto) ? std::string(texto) : CorrigirUtf8(texto);
    if (r.size() <= maxBytes) return r;
    // Back from the cut to the first byte of the character it falls in (the text is valid,
    // so continuation bytes always follow a first byte).
    std::size_t fim = maxBytes;
    while (fim > 0 && (static_cast<unsigned char>(r[fim]) & 0xC0) == 0x80)
        --fim;
    r.resize(fim);
    return r;
}

std::string CapitalizarNome(std::string_view nome) {
    static const QString kMinusculas =
        QStringLiteral("|a|o|as|os|da|de|do|das|dos|e|em|na|no|nas|nos|com|para|por|");
    static const QString kMaiusculas =
        QStringLiteral("|me|epp|mei|sa|s/a|s.a|s.a.|ii|iii|iv|cnpj|cpf|");

    const QString texto = QString::fromUtf8(nome.data(), static_cast<qsizetype>(nome.size()));
    QString r;
    r.reserve(texto.size());
    int palavras = 0;
    qsizetype i = 0;
    while (i < texto.size()) {
        if (texto[i] == QLatin1Char(' ')) {
            r += texto[i++];
            continue;
        }
        qsizetype fim = i;
        while (fim < texto.size() && texto[fim] != QLatin1Char(' '))
            ++fim;
        const QString palavra = texto.mid(i, fim - i);
        i = fim;
        ++palavras;

        const QString minuscula = palavra.toLower();
        const QString chave = QLatin1Char('|') + minuscula + QLatin1Char('|');
        if (palavras > 1 && kMinusculas.contains(chave)) {
            r += minuscula;
        } else if (kMaiusculas.contains(chave)) {
            r += palavra.toUpper();
        } else {
            // The first character is one code point, which may take two UTF-16 units.
            qsizetype tamanho = 1;
            if (minuscula.size() > 1 && minuscula[0].isHighSurrogate() &&
                minuscula[1].isLowSurrogate())
                tamanho = 2;
            r += minuscula.left(tamanho).toUpper();
            r += minuscula.mid(tamanho);
        }
    }
    const QByteArray utf8 = r.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

namespace {

// A check digit: the weighted sum of the characters before it, modulo 11; below 2 gives 0.
// Each character is worth its code minus 48 (a digit its value, "A" 17, "Z" 42), the rule of
// the CNPJs with letters, which leaves the digit-only numbers as they always were.
int DigitoVerificador(const std::string& digitos, size_t quantos, const int* pesos) {
    int soma = 0;
    for (size_t i = 0; i < quantos; ++i)
        soma += (digitos[i] - '0') * pesos[i];
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

bool TodosIguais(const std::string& digitos) {
    return digitos.find_first_not_of(digitos[0]) == std::string::npos;
}

}  // namespace

bool CpfValido(std::string_view texto) {
    const std::string d = SoDocumento(texto);
    if (d.size() != 11 || DocumentoTemLetra(d) || TodosIguais(d)) return false;
    static const int pesos1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int pesos2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    return DigitoVerificador(d, 9, pesos1) == d[9] - '0' &&
           DigitoVerificador(d, 10, pesos2) == d[10] - '0';
}

std::string ConferirDocumentoNovo(std::string_view documento, std::string_view anterior) {
    const std::string d = SoDocumento(documento);
    if (d.empty() || d == SoDocumento(anterior)) return {};
    const char* sufixo = " não existe: os dois últimos números não fecham com o resto.";
    if (d.size() == 11 && !DocumentoTemLetra(d) && !CpfValido(d))
        return std::string("Esse CPF") + sufixo;
    if (d.size() == 14 && !CnpjValido(d)) return std::string("Esse CNPJ") + sufixo;
    return {};
}

std::string ConferirTamanhoDocumento(std::string_view documento) {
    const std::string d = SoDocumento(documento);
    if (d.empty() || d.size() == 14 || (d.size() == 11 && !DocumentoTemLetra(d))) return {};
    return "CPF/CNPJ incompleto: o CPF tem 11 números e o CNPJ 14.";
}

bool CnpjValido(std::string_view texto) {
    const std::string d = SoDocumento(texto);
    if (d.size() != 14 || TodosIguais(d)) return false;
    static const int pesos1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int pesos2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    return DigitoVerificador(d, 12, pesos1) == d[12] - '0' &&
           DigitoVerificador(d, 13, pesos2) == d[13] - '0';
}

}  // namespace ov
