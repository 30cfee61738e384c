/*
 * Parses INI text into ordered sections, each an ordered list of key and value pairs, and rebuilds
 * text from them. Every look-up, read, write and delete finds sections and keys through AcharSecao
 * and IguaisSemCaixa, so spelling is kept but case is ignored. Carregar replaces all state; Texto
 * writes only sections and pairs, so comments and blank lines from loaded text are lost on a round
 * trip. The typed readers parse LerTexto's string and fall back to the caller's default.
 */
#include "platform/uini.h"

#include <algorithm>
#include <charconv>

namespace ov {

namespace {

// Only ASCII letters fold: adding 32 maps 'A'..'Z' to 'a'..'z', while bytes of 128 and above
// compare exactly, so UTF-8 accented letters of different case never match.
bool IguaisSemCaixa(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// Strips spaces, tabs and CR/LF from both ends, so CRLF files parse like LF ones; an all-blank
// string gives an empty view.
std::string_view Aparar(std::string_view s) {
    const char* brancos = " \t\r\n";
    size_t ini = s.find_first_not_of(brancos);
    if (ini == std::string_view::npos) return {};
    size_t fim = s.find_last_not_of(brancos);
    return s.substr(ini, fim - ini + 1);
}

}  // namespace

void TArquivoIni::Carregar(std::string_view texto) {
    FSecoes.clear();
    // A byte-order mark left by an editor must not become part of the first section name.
    if (texto.size() >= 3 && texto.substr(0, 3) == "\xEF\xBB\xBF") texto.remove_prefix(3);
    TSecao* atual = nullptr;
    size_t pos = 0;
    // Uses <= so a last line without a newline is read; text ending in '\n' makes one extra pass
    // at pos == size that yields an empty line and is skipped.
    while (pos <= texto.size()) {
        size_t fim = texto.find('\n', pos);
        if (fim == std::string_view::npos) fim = texto.size();
        std::string_view linha = Aparar(texto.substr(pos, fim - pos));
        pos = fim + 1;
        if (linha.empty() || linha[0] == ';' || linha[0] == '#') continue;
        // A repeated header, in any case, reopens the existing section, so its keys merge into the
        // first one.
        if (linha.front() == '[' && linha.back() == ']') {
            std::string_view nome = Aparar(linha.substr(1, linha.size() - 2));
            atual = AcharSecao(nome);
            if (!atual) {
                FSecoes.push_back(TSecao{std::string(nome), {}});
                // atual is reset after each push_back, so no pointer left stale by reallocation is
                // used.
                atual = &FSecoes.back();
            }
            continue;
        }
        size_t igual = linha.find('=');
        // Pairs before the first header have no section and are dropped, as are lines without '='.
        if (igual == std::string_view::npos || !atual) continue;
        std::string_view chave = Aparar(linha.substr(0, igual));
        std::string_view valor = Aparar(linha.substr(igual + 1));
        if (chave.empty()) continue;
        auto it = std::find_if(atual->Pares.begin(), atual->Pares.end(),
                               [&](const TPar& p) { return IguaisSemCaixa(p.Chave, chave); });
        if (it == atual->Pares.end())
            atual->Pares.push_back(TPar{std::string(chave), std::string(valor)});
        else
            it->Valor = std::string(valor);  // the last repetition wins
    }
}

std::string TArquivoIni::Texto() const {
    std::string saida;
    for (size_t i = 0; i < FSecoes.size(); ++i) {
        // Sections are separated by one blank line; the text always ends with a newline when any
        // section exists.
        if (i > 0) saida += "\n";
        saida += "[" + FSecoes[i].Nome + "]\n";
        for (const TPar& p : FSecoes[i].Pares)
            saida += p.Chave + "=" + p.Valor + "\n";
    }
    return saida;
}

const TArquivoIni::TSecao* TArquivoIni::AcharSecao(std::string_view nome) const {
    for (const TSecao& s : FSecoes)
        if (IguaisSemCaixa(s.Nome, nome)) return &s;
    return nullptr;
}

TArquivoIni::TSecao* TArquivoIni::AcharSecao(std::string_view nome) {
    for (TSecao& s : FSecoes)
        if (IguaisSemCaixa(s.Nome, nome)) return &s;
    return nullptr;
}

std::string TArquivoIni::LerTexto(std::string_view secao, std::string_view chave,
                                  std::string_view padrao) const {
    if (const TSecao* s = AcharSecao(secao))
        for (const TPar& p : s->Pares)
            if (IguaisSemCaixa(p.Chave, chave)) return p.Valor;
    return std::string(padrao);
}

bool TArquivoIni::TemChave(std::string_view secao, std::string_view chave) const {
    if (const TSecao* s = AcharSecao(secao))
        for (const TPar& p : s->Pares)
            if (IguaisSemCaixa(p.Chave, chave)) return true;
    return false;
}

long long TArquivoIni::LerInteiro(std::string_view secao, std::string_view chave,
                                  long long padrao) const {
    std::string v = LerTexto(secao, chave);
    if (v.empty()) return padrao;
    long long n = 0;
    const char* ini = v.data();
    // from_chars rejects a leading '+', so it is skipped by hand: "+42" gives 42.
    if (*ini == '+') ++ini;
    auto [fim, erro] = std::from_chars(ini, v.data() + v.size(), n);
    // Trailing text ("42abc") or a value beyond long long's range gives padrao, not a partial
    // number.
    if (erro != std::errc() || fim != v.data() + v.size()) return padrao;
    return n;
}

bool TArquivoIni::LerLogico(std::string_view secao, std::string_view chave, bool padrao) const {
    std::string v = LerTexto(secao, chave);
    if (v.empty()) return padrao;
    // Only these six spellings count; "yes" or "2" gives padrao.
    if (v == "1" || IguaisSemCaixa(v, "true") || IguaisSemCaixa(v, "sim")) return true;
    if (v == "0" || IguaisSemCaixa(v, "false") || IguaisSemCaixa(v, "nao")) return false;
    return padrao;
}

void TArquivoIni::GravarTexto(std::string_view secao, std::string_view chave,
                              std::string_view valor) {
    TSecao* s = AcharSecao(secao);
    if (!s) {
        FSecoes.push_back(TSecao{std::string(secao), {}});
        s = &FSecoes.back();
    }
    for (TPar& p : s->Pares)
        if (IguaisSemCaixa(p.Chave, chave)) {
            // The key keeps its first spelling; only the value changes.
            p.Valor = std::string(valor);
            return;
        }
    // New keys and sections go at the end, so Texto lists them after the loaded ones.
    s->Pares.push_back(TPar{std::string(chave), std::string(valor)});
}

void TArquivoIni::GravarInteiro(std::string_view secao, std::string_view chave, long long valor) {
    // Writes the decimal form that LerInteiro parses back unchanged.
    GravarTexto(secao, chave, std::to_string(valor));
}

void TArquivoIni::GravarLogico(std::string_view secao, std::string_view chave, bool valor) {
    GravarTexto(secao, chave, valor ? "1" : "0");
}

void TArquivoIni::ApagarChave(std::string_view secao, std::string_view chave) {
    if (TSecao* s = AcharSecao(secao))
        std::erase_if(s->Pares, [&](const TPar& p) { return IguaisSemCaixa(p.Chave, chave); });
}

void TArquivoIni::ApagarSecao(std::string_view secao) {
    std::erase_if(FSecoes, [&](const TSecao& s) { return IguaisSemCaixa(s.Nome, secao); });
}

std::vector<std::string> TArquivoIni::Secoes() const {
    std::vector<std::string> r;
    for (const TSecao& s : FSecoes)
        r.push_back(s.Nome);
    return r;
}

std::vector<std::string> TArquivoIni::Chaves(std::string_view secao) const {
    std::vector<std::string> r;
    if (const TSecao* s = AcharSecao(secao))
        for (const TPar& p : s->Pares)
            r.push_back(p.Chave);
    return r;
}

}  // namespace ov
