#pragma once

#include <simdjson.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ov {

// ---------------------------------------------------------------------------------------------
// Writing. Bodies and local files are built as text, members in the order they are added; the
// backend and the stored files rely on that order and on these number texts.

// The text as a JSON string literal, quotes included: quote, backslash and control characters
// escaped; UTF-8 passes unchanged, and a broken part of it becomes U+FFFD (the JSON reader
// refuses a whole document over one bad byte).
std::string FormatarTextoJson(std::string_view texto);
// The same literal appended to saida.
void AcrescentarTextoJson(std::string& saida, std::string_view texto);
// The same literal written at destino, which has room for 6 bytes per byte of texto and 2
// more; returns the end of what was written.
char* EscreverTextoJsonEm(char* destino, std::string_view texto);
// The longest text FormatarNumeroJson gives.
inline constexpr size_t kMaximoNumeroJson = 40;
// FormatarNumeroJson written at destino (room for kMaximoNumeroJson bytes); returns the end.
char* EscreverNumeroJsonEm(char* destino, double valor);
// A number as "0.####" with a dot: 2.5 -> 2.5, 3 -> 3, 1.23456 -> 1.2346. NaN and infinities,
// which JSON cannot hold, give null. From 10^15 in magnitude on (what rounds to it in 15
// digits), the shortest text with an exponent that reads back as the same double: 2^64 ->
// 1.8446744073709552e19 (an integer literal of that size is refused by the JSON reader).
// Every text written reads back, and a value read back writes the same text again.
std::string FormatarNumeroJson(double valor);
// An amount with exactly two decimals and a dot: 12.5 -> 12.50. NaN and infinities give null;
// from 10^15 in magnitude on, the exponent form of FormatarNumeroJson.
std::string FormatarValorJson(double valor);
// A number in general format with up to 15 significant digits and a dot, no trailing zeros:
// 1840.5 -> 1840.5, 6500 -> 6500, 0.125 -> 0.125, 1e20 -> 1e+20. NaN and infinities give null
// (callers that must never send them refuse such a value before building the body).
std::string FormatarNumeroJsonGeral(double valor);
inline std::string FormatarLogicoJson(bool valor) {
    return valor ? "true" : "false";
}

class TListaJson;

// A JSON object built member by member:
//   TObjetoJson().Texto("nome", nome).Numero("preco", preco).Logico("ativo", true).Json()
// gives {"nome":"...","preco":2.5,"ativo":true}. Names are escaped like texts.
class TObjetoJson {
public:
    TObjetoJson& Texto(std::string_view nome, std::string_view valor);
    // null when the text is empty, else the string.
    TObjetoJson& TextoOuNulo(std::string_view nome, std::string_view valor);
    TObjetoJson& Numero(std::string_view nome, double valor);  // FormatarNumeroJson
    TObjetoJson& Valor(std::string_view nome, double valor);   // FormatarValorJson
    TObjetoJson& Inteiro(std::string_view nome, int64_t valor);
    TObjetoJson& Logico(std::string_view nome, bool valor);
    TObjetoJson& Nulo(std::string_view nome);
    TObjetoJson& Objeto(std::string_view nome, const TObjetoJson& valor);
    TObjetoJson& Lista(std::string_view nome, const TListaJson& valor);
    // A value already written as JSON text (e.g. a member kept from a reply), put in unchanged.
    TObjetoJson& Bruto(std::string_view nome, std::string_view json);

    bool Vazio() const { return FMembros.empty(); }
    std::string Json() const;
    // Appends the object's text to saida (no copy of the object in between).
    void EscreverEm(std::string& saida) const;

private:
    TObjetoJson& Membro(std::string_view nome, std::string_view json);
    std::string FMembros;
};

// A JSON array built element by element, with the same value kinds.
class TListaJson {
public:
    TListaJson& Texto(std::string_view valor);
    TListaJson& Numero(double valor);
    TListaJson& Valor(double valor);
    TListaJson& Inteiro(int64_t valor);
    TListaJson& Logico(bool valor);
    TListaJson& Nulo();
    TListaJson& Objeto(const TObjetoJson& valor);
    TListaJson& Lista(const TListaJson& valor);
    TListaJson& Bruto(std::string_view json);

    bool Vazio() const { return FElementos.empty(); }
    std::string Json() const;
    void EscreverEm(std::string& saida) const;

private:
    TListaJson& Elemento(std::string_view json);
    std::string FElementos;
};

// ---------------------------------------------------------------------------------------------
// Reading, over the simdjson DOM. A parsed reply is kept in a TDocumentoJson; its elements are
// valid while the document lives and is not parsed again. The parser behind it is one per
// thread, so documents may be read on any thread.

using TElementoJson = simdjson::dom::element;
using TListaElementosJson = simdjson::dom::array;

class TDocumentoJson {
public:
    TDocumentoJson() = default;
    // Parses the text; false when it is not JSON. Any JSON value is a document, also a bare
    // string, number, boolean or null at the top.
    bool Analisar(std::string_view texto);
    // The same, parsing in place without copying when the string's buffer already holds
    // SIMDJSON_PADDING bytes beyond its end (its capacity): big local files are read that way.
    bool AnalisarNoLugar(const std::string& texto);
    bool Valido() const { return FValido; }
    // The top value; a null element (ElementoNuloJson) when the document is not valid.
    TElementoJson Raiz() const;
    bool EhObjeto() const;
    bool EhLista() const;

    TDocumentoJson(TDocumentoJson&&) = default;
    TDocumentoJson& operator=(TDocumentoJson&&) = default;

private:
    simdjson::dom::document FDocumento;
    bool FValido = false;
};

// Lenient member readers: each takes an element that should be an object and a member name.
// A missing member, a mistyped one, or an element that is no object reads as the default.

// The member's string; empty when missing or not a JSON string (numbers, booleans, null).
std::string LerTextoJson(const TElementoJson& objeto, std::string_view nome);
// The member's number (integer or floating); 0 when missing or not a JSON number.
double LerNumeroJson(const TElementoJson& objeto, std::string_view nome);
// A JSON number, or a JSON string holding a number with a dot ("12.50"); else 0.
double LerNumeroOuTextoJson(const TElementoJson& objeto, std::string_view nome);
// A JSON number as a whole number (a fraction is rounded, halves to even); else padrao.
int64_t LerInteiroJson(const TElementoJson& objeto, std::string_view nome, int64_t padrao = 0);
// The member when it is the JSON true or false; else padrao.
bool LerLogicoJson(const TElementoJson& objeto, std::string_view nome, bool padrao = false);
// The member when it is an object; otherwise false and saida becomes a null element, on which
// every reader gives its default (so nested members can be read without checks).
bool LerObjetoJson(const TElementoJson& objeto, std::string_view nome, TElementoJson& saida);
// The member when it is an array; otherwise false and saida becomes an empty array.
bool LerListaJson(const TElementoJson& objeto, std::string_view nome, TListaElementosJson& saida);
// The same two, giving back the member (or the null element, the empty array).
TElementoJson LerObjetoJson(const TElementoJson& objeto, std::string_view nome);
TListaElementosJson LerListaJson(const TElementoJson& objeto, std::string_view nome);
// The elements of an array member, in order; none when it is missing or no array.
std::vector<TElementoJson> LerElementosJson(const TElementoJson& objeto, std::string_view nome);
// True when the member is present, whatever its value (null included).
bool TemMembroJson(const TElementoJson& objeto, std::string_view nome);
// True when the member is present and null.
bool MembroNuloJson(const TElementoJson& objeto, std::string_view nome);

// A JSON null that lives for the whole process: the safe stand-in for a missing element. (A
// default-constructed TElementoJson belongs to no document and must not be read.)
TElementoJson ElementoNuloJson();

// Readers of a value itself (an array element, a top-level scalar), with the same leniency.
std::string TextoJson(const TElementoJson& valor);
double NumeroJson(const TElementoJson& valor);
bool EhNumeroJson(const TElementoJson& valor);
// As LerInteiroJson and LerLogicoJson, for a value in hand.
int64_t InteiroJson(const TElementoJson& valor, int64_t padrao = 0);
bool LogicoJson(const TElementoJson& valor, bool padrao = false);

// The members of one object named in nomes, found in one pass over the object (each
// LerXxxJson above looks its member up on its own). Each is taken at its first occurrence, as
// those readers take it, so both read the same record; an element that is no object has none.
// The readers below answer as LerTextoJson, LerNumeroJson, LerInteiroJson and LerLogicoJson
// with the same name.
template <size_t N>
class TMembrosJson {
public:
    TMembrosJson(const TElementoJson& objeto, const std::array<std::string_view, N>& nomes) {
        static_assert(N <= 64);
        simdjson::dom::object obj;
        if (objeto.get(obj) != simdjson::SUCCESS) return;
        size_t proximo = 0;  // members usually come in the order of the names
        for (const simdjson::dom::key_value_pair campo : obj) {
            size_t k = proximo;
            size_t volta = 0;
            while (volta < N && nomes[k] != campo.key) {
                k = k + 1 == N ? 0 : k + 1;
                ++volta;
            }
            if (volta == N) continue;
            proximo = k + 1 == N ? 0 : k + 1;
            const uint64_t bit = uint64_t{1} << k;
            if (FPresentes & bit) continue;
            FPresentes |= bit;
            FValores[k] = campo.value;
        }
    }

    bool Tem(size_t i) const { return (FPresentes >> i) & 1; }
    // The member's value; only when Tem(i).
    const TElementoJson& Valor(size_t i) const { return FValores[i]; }
    std::string Texto(size_t i) const { return Tem(i) ? TextoJson(FValores[i]) : std::string(); }
    // The same without a copy: the bytes of the parsed document, valid while it lives.
    std::string_view VistaTexto(size_t i) const {
        std::string_view texto;
        if (!Tem(i) || FValores[i].get(texto) != simdjson::SUCCESS) return {};
        return texto;
    }
    double Numero(size_t i) const { return Tem(i) ? NumeroJson(FValores[i]) : 0; }
    int64_t Inteiro(size_t i, int64_t padrao = 0) const {
        return Tem(i) ? InteiroJson(FValores[i], padrao) : padrao;
    }
    bool Logico(size_t i, bool padrao = false) const {
        return Tem(i) ? LogicoJson(FValores[i], padrao) : padrao;
    }

private:
    uint64_t FPresentes = 0;
    std::array<TElementoJson, N> FValores{};
};
// The value written back as compact JSON text (to keep a member unchanged).
std::string EscreverJson(const TElementoJson& valor);

}  // namespace ov
