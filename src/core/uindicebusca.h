#pragma once

// The search texts of a store's records, kept one after the other in one buffer (each text
// followed by a line break, which no normalised text holds), and the scan of a query over
// them. A query word is looked for in the whole buffer at once, and only the records it lands
// in are matched in full; a long list is split into parts matched on several threads, whose
// findings are put together in list order, so the answer is the one a plain loop over the
// records gives.

#include "core/ubusca.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace ov {

class TIndiceBusca;

namespace indice_busca {
void Montar(TIndiceBusca& indice, size_t quantidade,
            const std::function<void(size_t, std::string&)>& escrever);
}  // namespace indice_busca

class TIndiceBusca {
public:
    TIndiceBusca() { FInicios.push_back(0); }

    size_t size() const { return FInicios.size() - 1; }
    bool empty() const { return size() == 0; }
    // The search text of record i.
    std::string_view operator[](size_t i) const {
        return std::string_view(FTextos).substr(FInicios[i], FInicios[i + 1] - FInicios[i] - 1);
    }

    // Empties it and gives its memory back.
    void Limpar();
    // Empties it and keeps its memory for the next fill, which then finds it in place.
    void Esvaziar();
    void Reservar(size_t registros, size_t bytes);
    // Appends the text that escrever(std::string&) appends to the buffer.
    template <class F>
    void AcrescentarCom(F&& escrever) {
        const size_t inicio = FTextos.size();
        escrever(FTextos);
        if (FTextos.size() >= kMaximoBuffer) {
            FTextos.resize(inicio);
            Posicao(kMaximoBuffer);  // refuses it; the index stays as it was
        }
        FLetras.push_back(LetrasBusca(std::string_view(FTextos).substr(inicio)));
        FTextos.push_back('\n');
        FInicios.push_back(static_cast<uint32_t>(FTextos.size()));
    }
    void Acrescentar(std::string_view texto);
    // Replaces the text of record i.
    void Trocar(size_t i, std::string_view texto);
    // Removes record i's text (those after it move up by one).
    void Apagar(size_t i);

    // The buffer, and where record i's text starts in it (i == size(): the end).
    const std::string& Buffer() const { return FTextos; }
    size_t Inicio(size_t i) const { return FInicios[i]; }
    // The characters of record i's text (LetrasBusca).
    uint64_t Letras(size_t i) const { return FLetras[i]; }
    // The record whose text (or line break) holds the byte at posicao.
    size_t RegistroEm(size_t posicao) const;

    friend bool operator==(const TIndiceBusca& a, const std::vector<std::string>& b);
    friend std::ostream& operator<<(std::ostream& saida, const TIndiceBusca& indice);

private:
    friend void indice_busca::Montar(TIndiceBusca&, size_t,
                                     const std::function<void(size_t, std::string&)>&);
    std::string FTextos;
    // A position in the buffer as it is kept: in 32 bits, which spares 4 bytes a record; a
    // buffer of 4 GiB or more is refused (std::length_error).
    static uint32_t Posicao(size_t posicao);
    static constexpr size_t kMaximoBuffer = UINT32_MAX;

    std::vector<uint32_t> FInicios;  // size() + 1 positions: each text's start, then the end
    std::vector<uint64_t> FLetras;   // size() sets of characters, one per text
};

namespace indice_busca {

// Fills an empty index with the texts of quantidade records, escrever(i, saida) appending
// record i's text (the same text each time it is called for a record: it is called twice):
// in parts on several threads when there are many, each text written straight into its place
// in the index's buffer.
void Montar(TIndiceBusca& indice, size_t quantidade,
            const std::function<void(size_t, std::string&)>& escrever);

// Calls parte(primeiro, fim, achados) over consecutive ranges that cover [0, quantidade) -
// on several threads when the list is long - and joins what each found in range order. An
// exception of a part is thrown again here, after every part ended.
std::vector<size_t> EmPartes(
    size_t quantidade, const std::function<void(size_t, size_t, std::vector<size_t>&)>& parte);

// The records from primeiro to fim whose text holds necessario at a place that serve(position
// in the buffer) lets through, and that casa(i) accepts, in order; every record in the range
// when necessario is empty. A place turned down costs no look-up of its record, and the search
// goes on from retomar(position), which is past it: where the next place that can serve may
// stand.
template <class P, class R, class F>
void VarrerOnde(const TIndiceBusca& indice, std::string_view necessario, size_t primeiro,
                size_t fim, P&& serve, R&& retomar, F&& casa, std::vector<size_t>& achados) {
    if (necessario.empty()) {
        for (size_t i = primeiro; i < fim; ++i)
            if (casa(i)) achados.push_back(i);
        return;
    }
    const char* base = indice.Buffer().data();
    size_t pos = indice.Inicio(primeiro);
    const size_t limite = indice.Inicio(fim);
    while (pos < limite) {
        const void* achou = memmem(base + pos, limite - pos, necessario.data(), necessario.size());
        if (!achou) break;
        const size_t onde = static_cast<size_t>(static_cast<const char*>(achou) - base);
        if (!serve(onde)) {
            pos = retomar(onde);
            continue;
        }
        const size_t i = indice.RegistroEm(onde);
        if (casa(i)) achados.push_back(i);
        pos = indice.Inicio(i + 1);
    }
}

// The same for every place necessario stands.
template <class F>
void Varrer(const TIndiceBusca& indice, std::string_view necessario, size_t primeiro, size_t fim,
            F&& casa, std::vector<size_t>& achados) {
    VarrerOnde(
        indice, necessario, primeiro, fim, [](size_t) { return true; },
        [](size_t onde) { return onde + 1; }, casa, achados);
}

// Whether the number found at posicao of the buffer starts a word (the text's start, or a byte
// other than 0-9 and a-z before it) and is not followed by a digit: the only places where a
// number word of the query can match (TConsultaBusca::NecessarioEhNumero).
inline bool NumeroComecaPalavra(const TIndiceBusca& indice, size_t posicao, size_t tamanho) {
    const std::string& b = indice.Buffer();
    auto dePalavra = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); };
    if (posicao > 0 && dePalavra(b[posicao - 1])) return false;
    // A text always ends with its line break, so the byte after a number is there.
    const char depois = b[posicao + tamanho];
    return depois < '0' || depois > '9';
}

// Where the look for a number word goes on once the place at posicao was turned down: past
// the run of digits it stands in. Every place of the number inside that run has a digit
// before it, so none of them starts a word; and the run ends at a byte that is no digit (a
// text always ends with its line break), where no number stands either. Without this, a
// number that begins most codes ("789") would be looked for again at nearly every byte of
// every code.
inline size_t DepoisDosDigitos(const TIndiceBusca& indice, size_t posicao) {
    const std::string& b = indice.Buffer();
    size_t i = posicao + 1;
    while (i < b.size() && b[i] >= '0' && b[i] <= '9')
        ++i;
    return i;
}

}  // namespace indice_busca

// The records matching the query and accepted by aceitar(i), in list order: the plain match,
// and when that found nothing and the query is not empty, the forgiving one. aceitar is
// called from several threads at once: it must only read.
template <class F>
std::vector<size_t> BuscarNoIndice(const TIndiceBusca& indice, std::string_view consulta,
                                   F&& aceitar) {
    const TConsultaBusca preparada(consulta);
    // The plain pass looks for one of the query's words in the whole buffer at once, which is
    // quicker than starting threads; so is the forgiving pass when some word must be there as
    // typed. The forgiving pass over every text is split across threads.
    std::vector<size_t> achados;
    const std::string_view necessario =
        consulta.empty() ? std::string_view() : preparada.Necessario();
    const bool numero = preparada.NecessarioEhNumero();
    indice_busca::VarrerOnde(
        indice, necessario, 0, indice.size(),
        [&](size_t onde) {
            return !numero || indice_busca::NumeroComecaPalavra(indice, onde, necessario.size());
        },
        [&](size_t onde) { return indice_busca::DepoisDosDigitos(indice, onde); },
        [&](size_t i) { return aceitar(i) && (consulta.empty() || preparada.Casa(indice[i])); },
        achados);
    // A query with no room for errors (a number, a code typed in part, short words) finds in
    // the forgiving pass only what the plain one found: nothing, so no second scan.
    if (!achados.empty() || consulta.empty() || !preparada.TemOrcamento()) return achados;
    auto aproximada = [&](size_t i) {
        return preparada.PodeCasarAproximada(indice.Letras(i)) && aceitar(i) &&
               preparada.CasaAproximada(indice[i]);
    };
    const std::string_view necessarioAproximado = preparada.NecessarioAproximado();
    if (!necessarioAproximado.empty()) {
        const bool numeroAproximado = preparada.NecessarioAproximadoEhNumero();
        indice_busca::VarrerOnde(
            indice, necessarioAproximado, 0, indice.size(),
            [&](size_t onde) {
                return !numeroAproximado ||
                       indice_busca::NumeroComecaPalavra(indice, onde, necessarioAproximado.size());
            },
            [&](size_t onde) { return indice_busca::DepoisDosDigitos(indice, onde); }, aproximada,
            achados);
        return achados;
    }
    achados = indice_busca::EmPartes(
        indice.size(), [&](size_t primeiro, size_t fim, std::vector<size_t>& saida) {
            indice_busca::Varrer(indice, {}, primeiro, fim, aproximada, saida);
        });
    return achados;
}

}  // namespace ov
