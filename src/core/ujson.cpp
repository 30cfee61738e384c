#include "core/ujson.h"

#include "core/unumeros.h"
#include "core/utexto.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace ov {

namespace ujson {

// Where a text's literal goes: a string that grows, or room made beforehand.
struct TDestinoPonteiro {
    char* P;
    void append(const char* dados, size_t n) {
        std::memcpy(P, dados, n);
        P += n;
    }
    void push_back(char c) { *P++ = c; }
};

// The JSON string literal of texto, appended to saida. Broken UTF-8 becomes U+FFFD: one bad
// byte would make the JSON reader refuse the whole document the text goes into.
template <class TDestino>
void EscaparTextoJson(TDestino& saida, std::string_view texto) {
    static const char kHex[] = "0123456789abcdef";
    saida.push_back('"');
    size_t inicio = 0;  // start of the run of bytes copied as they are
    for (size_t i = 0; i < texto.size(); ++i) {
        // Eight plain bytes at a time (printable ASCII, no quote, no backslash).
        while (i + 8 <= texto.size()) {
            uint64_t w = 0;
            std::memcpy(&w, texto.data() + i, 8);
            constexpr uint64_t kUns = 0x0101010101010101ULL, kAltos = 0x8080808080808080ULL;
            const uint64_t aspas = w ^ (kUns * '"'), barras = w ^ (kUns * '\\');
            const uint64_t especiais =
                ((w - kUns * 0x20) | (aspas - kUns) | (barras - kUns) | w) & kAltos;
            // A byte below 0x20, a quote or a backslash sets its high bit in one of the
            // differences; one of 0x80 or more sets it in w itself. (A borrow can set the bit
            // of a plain byte too: that only sends it down the byte-by-byte way.)
            if (especiais) break;
            i += 8;
        }
        if (i >= texto.size()) break;
        const auto b = static_cast<unsigned char>(texto[i]);
        if (b >= 0x80) {
            bool valido = true;
            const size_t n = MedirCaractereUtf8(texto, i, valido);
            if (!valido) {
                saida.append(texto.data() + inicio, i - inicio);
                saida.append("\xEF\xBF\xBD", 3);
                inicio = i + n;
            }
            i += n - 1;
            continue;
        }
        if (b >= 0x20 && b != '"' && b != '\\') continue;
        saida.append(texto.data() + inicio, i - inicio);
        inicio = i + 1;
        switch (b) {
            case '"':
                saida.append("\\\"", 2);
                break;
            case '\\':
                saida.append("\\\\", 2);
                break;
            case '\b':
                saida.append("\\b", 2);
                break;
            case '\f':
                saida.append("\\f", 2);
                break;
            case '\n':
                saida.append("\\n", 2);
                break;
            case '\r':
                saida.append("\\r", 2);
                break;
            case '\t':
                saida.append("\\t", 2);
                break;
            default:
                saida.append("\\u00", 4);
                saida.push_back(kHex[b >> 4]);
                saida.push_back(kHex[b & 15]);
        }
    }
    saida.append(texto.data() + inicio, texto.size() - inicio);
    saida.push_back('"');
}

}  // namespace ujson

void AcrescentarTextoJson(std::string& saida, std::string_view texto) {
    ujson::EscaparTextoJson(saida, texto);
}

char* EscreverTextoJsonEm(char* destino, std::string_view texto) {
    ujson::TDestinoPonteiro saida{destino};
    ujson::EscaparTextoJson(saida, texto);
    return saida.P;
}

std::string FormatarTextoJson(std::string_view texto) {
    std::string saida;
    AcrescentarTextoJson(saida, texto);
    return saida;
}

namespace {

// Magnitudes from here on are written with an exponent, in the shortest form that reads back
// as exactly the same double ("1.8446744073709552e19"). Written plainly they would be integer
// literals of 16 digits or more, padded with zeros that stand for no digit, and from 2^64 on
// (or below -2^63) literals the JSON reader refuses, making the whole document unreadable.
// The start is where 15 significant digits round to 10^15, so that a text read back and
// written again is the same text.
constexpr double kInicioExpoenteJson = 999999999999999.5;

std::string FormaExpoenteJson(double valor) {
    char buf[40];
    const auto fim = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::scientific).ptr;
    std::string texto(buf, fim);
    const size_t mais = texto.find("e+");
    if (mais != std::string::npos) texto.erase(mais + 1, 1);
    return texto;
}

}  // namespace

char* EscreverNumeroJsonEm(char* destino, double valor) {
    auto copiar = [destino](std::string_view texto) {
        std::memcpy(destino, texto.data(), texto.size());
        return destino + texto.size();
    };
    if (!std::isfinite(valor)) return copiar("null");
    if (std::fabs(valor) >= kInicioExpoenteJson) return copiar(FormaExpoenteJson(valor));
    // A whole number (stock, counts) is its digits; -0 is 0, as the pattern writes it.
    if (valor == std::trunc(valor))
        return std::to_chars(destino, destino + kMaximoNumeroJson, static_cast<int64_t>(valor)).ptr;
    // A value on the grid of four decimals (a price, a cost, a weight) is written from its
    // ten-thousandths. Below 10^7 the 15 significant digits the pattern rounds from lie within
    // 10^-8 of the value, so a value within 10^-9 of the grid rounds to that very point: the
    // text is the pattern's.
    const double decimos = std::nearbyint(valor * 10000.0);
    if (std::fabs(valor) < 1e7 && decimos != 0 && std::fabs(valor - decimos / 10000.0) <= 1e-9) {
        int64_t n = static_cast<int64_t>(decimos);
        char* p = destino;
        if (n < 0) {
            *p++ = '-';
            n = -n;
        }
        p = std::to_chars(p, p + 24, n / 10000).ptr;
        int fracao = static_cast<int>(n % 10000);
        if (fracao != 0) {
            char digitos[4];
            for (int k = 3; k >= 0; --k, fracao /= 10)
                digitos[k] = static_cast<char>('0' + fracao % 10);
            int quantos = 4;
            while (digitos[quantos - 1] == '0')
                --quantos;
            *p++ = '.';
            std::memcpy(p, digitos, static_cast<size_t>(quantos));
            p += quantos;
        }
        return p;
    }
    return copiar(FormatarNumero(valor, "0.####", FormatoPonto));
}

std::string FormatarNumeroJson(double valor) {
    char texto[kMaximoNumeroJson];
    return std::string(texto, EscreverNumeroJsonEm(texto, valor));
}

std::string FormatarValorJson(double valor) {
    if (!std::isfinite(valor)) return "null";
    if (std::fabs(valor) >= kInicioExpoenteJson) return FormaExpoenteJson(valor);
    return FormatarNumero(valor, "0.00", FormatoPonto);
}

std::string FormatarNumeroJsonGeral(double valor) {
    if (!std::isfinite(valor)) return "null";
    return FormatarNumeroPonto(valor);
}

// ----- TObjetoJson -----

void TObjetoJson::EscreverEm(std::string& saida) const {
    saida.push_back('{');
    saida += FMembros;
    saida.push_back('}');
}

std::string TObjetoJson::Json() const {
    std::string saida;
    saida.reserve(FMembros.size() + 2);
    EscreverEm(saida);
    return saida;
}

TObjetoJson& TObjetoJson::Membro(std::string_view nome, std::string_view json) {
    if (!FMembros.empty()) FMembros.push_back(',');
    AcrescentarTextoJson(FMembros, nome);
    FMembros.push_back(':');
    FMembros += json;
    return *this;
}

TObjetoJson& TObjetoJson::Texto(std::string_view nome, std::string_view valor) {
    Membro(nome, {});
    AcrescentarTextoJson(FMembros, valor);
    return *this;
}
TObjetoJson& TObjetoJson::TextoOuNulo(std::string_view nome, std::string_view valor) {
    return valor.empty() ? Nulo(nome) : Texto(nome, valor);
}
TObjetoJson& TObjetoJson::Numero(std::string_view nome, double valor) {
    return Membro(nome, FormatarNumeroJson(valor));
}
TObjetoJson& TObjetoJson::Valor(std::string_view nome, double valor) {
    return Membro(nome, FormatarValorJson(valor));
}
TObjetoJson& TObjetoJson::Inteiro(std::string_view nome, int64_t valor) {
    return Membro(nome, std::to_string(valor));
}
TObjetoJson& TObjetoJson::Logico(std::string_view nome, bool valor) {
    return Membro(nome, FormatarLogicoJson(valor));
}
TObjetoJson& TObjetoJson::Nulo(std::string_view nome) {
    return Membro(nome, "null");
}
TObjetoJson& TObjetoJson::Objeto(std::string_view nome, const TObjetoJson& valor) {
    Membro(nome, {});
    valor.EscreverEm(FMembros);
    return *this;
}
TObjetoJson& TObjetoJson::Lista(std::string_view nome, const TListaJson& valor) {
    Membro(nome, {});
    valor.EscreverEm(FMembros);
    return *this;
}
TObjetoJson& TObjetoJson::Bruto(std::string_view nome, std::string_view json) {
    return Membro(nome, json);
}

// ----- TListaJson -----

void TListaJson::EscreverEm(std::string& saida) const {
    saida.push_back('[');
    saida += FElementos;
    saida.push_back(']');
}

std::string TListaJson::Json() const {
    std::string saida;
    saida.reserve(FElementos.size() + 2);
    EscreverEm(saida);
    return saida;
}

TListaJson& TListaJson::Elemento(std::string_view json) {
    if (!FElementos.empty()) FElementos.push_back(',');
    FElementos += json;
    return *this;
}

TListaJson& TListaJson::Texto(std::string_view valor) {
    Elemento({});
    AcrescentarTextoJson(FElementos, valor);
    return *this;
}
TListaJson& TListaJson::Numero(double valor) {
    return Elemento(FormatarNumeroJson(valor));
}
TListaJson& TListaJson::Valor(double valor) {
    return Elemento(FormatarValorJson(valor));
}
TListaJson& TListaJson::Inteiro(int64_t valor) {
    return Elemento(std::to_string(valor));
}
TListaJson& TListaJson::Logico(bool valor) {
    return Elemento(FormatarLogicoJson(valor));
}
TListaJson& TListaJson::Nulo() {
    return Elemento("null");
}
TListaJson& TListaJson::Objeto(const TObjetoJson& valor) {
    Elemento({});
    valor.EscreverEm(FElementos);
    return *this;
}
TListaJson& TListaJson::Lista(const TListaJson& valor) {
    Elemento({});
    valor.EscreverEm(FElementos);
    return *this;
}
TListaJson& TListaJson::Bruto(std::string_view json) {
    return Elemento(json);
}

// ----- reading -----

namespace {

simdjson::dom::parser& AnalisadorDoFio() {
    thread_local simdjson::dom::parser analisador;
    return analisador;
}

// Fixed documents whose elements stand in for missing ones; parsed once, never changed.
const simdjson::dom::document& DocumentoFixo(const char* texto) {
    struct TFixo {
        simdjson::dom::document Documento;
        explicit TFixo(const char* t) {
            simdjson::dom::parser analisador;
            TElementoJson raiz;
            if (analisador.parse_into_document(Documento, t, std::strlen(t)).get(raiz) !=
                simdjson::SUCCESS)
                std::abort();  // fixed texts: cannot fail
        }
    };
    if (texto[0] == '[') {
        static const TFixo lista("[]");
        return lista.Documento;
    }
    static const TFixo nulo("null");
    return nulo.Documento;
}

bool Membro(const TElementoJson& objeto, std::string_view nome, TElementoJson& valor) {
    simdjson::dom::object obj;
    if (objeto.get(obj) != simdjson::SUCCESS) return false;
    return obj.at_key(nome).get(valor) == simdjson::SUCCESS;
}

}  // namespace

bool TDocumentoJson::AnalisarNoLugar(const std::string& texto) {
    const bool folga = texto.capacity() - texto.size() >= simdjson::SIMDJSON_PADDING;
    TElementoJson raiz;
    FValido = AnalisadorDoFio()
                  .parse_into_document(FDocumento, texto.data(), texto.size(), !folga)
                  .get(raiz) == simdjson::SUCCESS;
    return FValido;
}

bool TDocumentoJson::Analisar(std::string_view texto) {
    TElementoJson raiz;
    // The parser copies the text into its own padded buffer, so any text may be given.
    FValido = AnalisadorDoFio()
                  .parse_into_document(FDocumento, texto.data(), texto.size(), true)
                  .get(raiz) == simdjson::SUCCESS;
    return FValido;
}

TElementoJson ElementoNuloJson() {
    return DocumentoFixo("null").root();
}

TElementoJson TDocumentoJson::Raiz() const {
    if (!FValido) return ElementoNuloJson();
    return FDocumento.root();
}

bool TDocumentoJson::EhObjeto() const {
    return FValido && Raiz().is_object();
}
bool TDocumentoJson::EhLista() const {
    return FValido && Raiz().is_array();
}

std::string TextoJson(const TElementoJson& valor) {
    std::string_view texto;
    if (valor.get(texto) != simdjson::SUCCESS) return {};
    return std::string(texto);
}

bool EhNumeroJson(const TElementoJson& valor) {
    return valor.is_number();
}

double NumeroJson(const TElementoJson& valor) {
    double numero = 0;
    if (valor.is_number() && valor.get(numero) == simdjson::SUCCESS) return numero;
    return 0;
}

std::string EscreverJson(const TElementoJson& valor) {
    return simdjson::minify(valor);
}

std::string LerTextoJson(const TElementoJson& objeto, std::string_view nome) {
    TElementoJson valor;
    return Membro(objeto, nome, valor) ? TextoJson(valor) : std::string();
}

double LerNumeroJson(const TElementoJson& objeto, std::string_view nome) {
    TElementoJson valor;
    return Membro(objeto, nome, valor) ? NumeroJson(valor) : 0;
}

double LerNumeroOuTextoJson(const TElementoJson& objeto, std::string_view nome) {
    TElementoJson valor;
    if (!Membro(objeto, nome, valor)) return 0;
    if (valor.is_number()) return NumeroJson(valor);
    std::string_view texto;
    double numero = 0;
    if (valor.get(texto) == simdjson::SUCCESS && LerNumeroTexto(texto, FormatoPonto, numero))
        return numero;
    return 0;
}

int64_t InteiroJson(const TElementoJson& valor, int64_t padrao) {
    int64_t inteiro = 0;
    if (valor.is_int64() && valor.get(inteiro) == simdjson::SUCCESS) return inteiro;
    if (valor.is_number()) return ArredondarInteiro(NumeroJson(valor));
    return padrao;
}

bool LogicoJson(const TElementoJson& valor, bool padrao) {
    bool logico = false;
    if (valor.get(logico) == simdjson::SUCCESS) return logico;
    return padrao;
}

int64_t LerInteiroJson(const TElementoJson& objeto, std::string_view nome, int64_t padrao) {
    TElementoJson valor;
    if (!Membro(objeto, nome, valor)) return padrao;
    return InteiroJson(valor, padrao);
}

bool LerLogicoJson(const TElementoJson& objeto, std::string_view nome, bool padrao) {
    TElementoJson valor;
    if (!Membro(objeto, nome, valor)) return padrao;
    return LogicoJson(valor, padrao);
}

bool LerObjetoJson(const TElementoJson& objeto, std::string_view nome, TElementoJson& saida) {
    TElementoJson valor;
    if (!Membro(objeto, nome, valor) || !valor.is_object()) {
        saida = ElementoNuloJson();
        return false;
    }
    saida = valor;
    return true;
}

bool LerListaJson(const TElementoJson& objeto, std::string_view nome, TListaElementosJson& saida) {
    TElementoJson valor;
    if (Membro(objeto, nome, valor) && valor.get(saida) == simdjson::SUCCESS) return true;
    if (DocumentoFixo("[]").root().get(saida) != simdjson::SUCCESS) saida = {};
    return false;
}

TElementoJson LerObjetoJson(const TElementoJson& objeto, std::string_view nome) {
    TElementoJson saida;
    LerObjetoJson(objeto, nome, saida);
    return saida;
}

TListaElementosJson LerListaJson(const TElementoJson& objeto, std::string_view nome) {
    TListaElementosJson saida;
    LerListaJson(objeto, nome, saida);
    return saida;
}

std::vector<TElementoJson> LerElementosJson(const TElementoJson& objeto, std::string_view nome) {
    std::vector<TElementoJson> elementos;
    TListaElementosJson lista;
    if (!LerListaJson(objeto, nome, lista)) return elementos;
    for (TElementoJson e : lista)
        elementos.push_back(e);
    return elementos;
}

bool TemMembroJson(const TElementoJson& objeto, std::string_view nome) {
    TElementoJson valor;
    return Membro(objeto, nome, valor);
}

bool MembroNuloJson(const TElementoJson& objeto, std::string_view nome) {
    TElementoJson valor;
    return Membro(objeto, nome, valor) && valor.is_null();
}

}  // namespace ov
