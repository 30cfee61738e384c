#pragma once

// How a typed query is compared with the text of a record wherever the program searches its
// local lists. Texts are UTF-8 byte strings. Every routine is a pure function of its arguments
// and may run on any thread.
//
// A normalised text holds only the bytes 32 to 126, has no blank at either end and no
// upper-case ASCII letter. A word is a maximal run of 0-9 and a-z in a normalised text.
// Record texts are normalised once by their owner (JuntarTextoBusca); the query is normalised
// by the matcher.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace ov {

// Folds the Portuguese accents of the 40 letters the search knows (á, Ã, ç, ...), turns every
// other byte outside 32..126 into a blank, trims blanks at both ends and lower-cases A-Z.
std::string NormalizarBusca(std::string_view texto);

// The normalised search text of a record made of several fields: the values that are not
// blank, joined in order with one blank, then normalised. Products pass their name, then code.
std::string JuntarTextoBusca(const std::vector<std::string>& valores);
// The same text appended to saida, made without copying the values first.
void AcrescentarTextoBusca(std::string& saida, std::initializer_list<std::string_view> valores);

// Replaces the contents of lista with the words of a normalised text, in order, duplicates kept.
void SepararPalavras(std::string_view texto, std::vector<std::string>& lista);

// True for a non-empty text made only of 0-9.
bool EhSoDigitos(std::string_view texto);

// Two product codes are the same: equal texts, or two all-digit codes that are equal once
// their leading zeros are gone when that leaves 11 digits or more (barcodes with or without
// leading zeros; short numbers only as written).
bool CodigoIgual(std::string_view a, std::string_view b);

// One query word against a record: a number matches a record word that starts with it and
// goes on with a non-digit (500 finds 500 and 500g, never 5000 or 1500) or an equal code;
// any other word matches anywhere in the record text, across word boundaries too.
bool PalavraCasa(std::string_view palavra, std::string_view texto,
                 const std::vector<std::string>& palavrasDoTexto);

// The plain match: every word of the query matches the record (normalised text). An empty
// query, or one of punctuation only, matches every record.
bool CasarBusca(std::string_view consulta, std::string_view texto);

// How many typing errors a query word may carry in the forgiving match: none with a digit or
// up to 4 characters, 1 for 5 to 7 characters, 2 from 8 on.
int LimiteEdicao(std::string_view palavra);

// The optimal-string-alignment distance of a and b (a swap of two neighbours costs one edit),
// or limite + 1 as soon as it is clear that it exceeds limite.
int DistanciaLimitada(std::string_view a, std::string_view b, int limite);

// The forgiving match, used when the plain one found nothing: a query word that does not
// match plainly may match a record word within its edit budget. An empty or punctuation-only
// query, or an empty record text, matches nothing.
bool CasarBuscaAproximada(std::string_view consulta, std::string_view texto);

// The set of word characters (0-9, a-z) a normalised text holds, one bit each, as
// TConsultaBusca::PodeCasarAproximada takes it.
uint64_t LetrasBusca(std::string_view texto);

// A query normalised and split once, to be matched against many records: Casa and
// CasaAproximada answer exactly as CasarBusca and CasarBuscaAproximada with the same query,
// without normalising it again for each record and without allocating. Preparar may be
// called again to reuse the object for another query.
class TConsultaBusca {
public:
    TConsultaBusca() = default;
    explicit TConsultaBusca(std::string_view consulta) { Preparar(consulta); }

    void Preparar(std::string_view consulta) { Preparar(consulta, true); }
    const std::string& Normalizada() const { return FNormalizada; }

    bool Casa(std::string_view texto) const;
    bool CasaAproximada(std::string_view texto) const;
    // False when a text with these characters (LetrasBusca) cannot pass CasaAproximada: some
    // word of the query lacks more of its characters there than its budget of errors (each
    // character a word lacks costs an edit of its own). A cheap test run before it.
    bool PodeCasarAproximada(uint64_t letrasDoTexto) const;

    // A text every record that Casa accepts holds (the longest such of the query's words), to
    // pick the candidates out of many texts at once; empty when the query has no words, and
    // then every text matches.
    std::string_view Necessario() const { return Parte(FNecessario); }
    // The same for CasaAproximada: the longest text of a word that must match as typed (one
    // without a budget of errors); empty when every word may carry errors.
    std::string_view NecessarioAproximado() const { return Parte(FNecessarioAproximado); }
    // Some word of the query has a budget of errors. Without one, CasaAproximada accepts only
    // texts that Casa accepts, so the forgiving pass can add nothing to a plain one.
    // Necessario (NecessarioAproximado) is a number that matches only as the start of a record
    // word not followed by another digit (one of fewer than 11 digits once its leading zeros
    // are gone): where it stands elsewhere in a text, it does not match there.
    bool NecessarioEhNumero() const { return FNecessarioNumero; }
    bool NecessarioAproximadoEhNumero() const { return FNecessarioAproximadoNumero; }
    bool TemOrcamento() const {
        for (const TPalavra& p : FPalavras)
            if (p.Limite >= 1) return true;
        return false;
    }

private:
    friend class TConsultaLembrada;
    // The bit masks serve only the forgiving pass; the plain match of one record skips them.
    void Preparar(std::string_view consulta, bool mascaras);

    struct TPalavra {
        uint32_t Inicio = 0;
        uint32_t Tamanho = 0;
        uint32_t Zeros = 0;  // leading zeros of an all-digit word
        bool Digitos = false;
        int Limite = 0;
        uint64_t Letras = 0;   // the characters of the word, one bit each
        int32_t Mascara = -1;  // index in FMascaras when the word may take the forgiving pass
    };
    // Per character, the positions where it occurs in a query word (bit i: character i).
    using TMascaras = std::array<uint64_t, 128>;
    std::string_view Texto(const TPalavra& p) const {
        return std::string_view(FNormalizada).substr(p.Inicio, p.Tamanho);
    }
    bool PalavraCasaEm(const TPalavra& p, std::string_view texto) const;

    // A part of FNormalizada (kept as a position, so that a copy of the object stays right).
    struct TParte {
        uint32_t Inicio = 0;
        uint32_t Tamanho = 0;
    };
    std::string_view Parte(TParte p) const {
        return std::string_view(FNormalizada).substr(p.Inicio, p.Tamanho);
    }

    std::string FNormalizada;
    TParte FNecessario;
    TParte FNecessarioAproximado;
    bool FNecessarioNumero = false;
    bool FNecessarioAproximadoNumero = false;
    std::vector<TPalavra> FPalavras;
    std::vector<TMascaras> FMascaras;
};

}  // namespace ov
