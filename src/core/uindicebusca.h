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

// The records from primeiro to fim whose text holds necessario and that casa(i) accepts, in
// order; every record in the range when necessario is empty.
template <class F>
void Varrer(const TIndiceBusca& indice, std::string_view necessario, size_t primeiro, size_t fim,
            F&& casa, std::vector<size_t>& achados) {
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
        const size_t i =
            indice.RegistroEm(static_cast<size_t>(static_cast<const char*>(achou) - base));
        if (casa(i)) achados.push_back(i);
        pos = indice.Inicio(i + 1);
    }
}

// The first place of the buffer from posicao on, before limite, where the number numero (1 or
// more digits) starts a word (the text's start, or a byte other than 0-9 and a-z before it)
// and is not followed by another digit: the only places where a number word of the query can
// match (TConsultaBusca::NecessarioEhNumero); limite when there is none. limite is the start
// of a record's text (or the buffer's end). The bytes are walked once, many at a time, the
// places where the number's first digit starts a word picked out of each stretch at once:
// where most codes start with the number typed ("789"), a search for the number itself would
// land in nearly every code and have to start again after each.
size_t ProximoNumero(const TIndiceBusca& indice, std::string_view numero, size_t posicao,
                     size_t limite);

// The records from primeiro to fim whose text holds the number numero where ProximoNumero
// finds it, and that casa(i) accepts, in order.
template <class F>
void VarrerNumero(const TIndiceBusca& indice, std::string_view numero, size_t primeiro, size_t fim,
                  F&& casa, std::vector<size_t>& achados) {
    size_t pos = indice.Inicio(primeiro);
    const size_t limite = indice.Inicio(fim);
    while ((pos = ProximoNumero(indice, numero, pos, limite)) < limite) {
        const size_t i = indice.RegistroEm(pos);
        if (casa(i)) achados.push_back(i);
        pos = indice.Inicio(i + 1);
    }
}

// Varrer, or VarrerNumero when numero says necessario is a number word of the query.
template <class F>
void VarrerNecessario(const TIndiceBusca& indice, std::string_view necessario, bool numero,
                      size_t primeiro, size_t fim, F&& casa, std::vector<size_t>& achados) {
    if (numero && !necessario.empty())
        VarrerNumero(indice, necessario, primeiro, fim, casa, achados);
    else
        Varrer(indice, necessario, primeiro, fim, casa, achados);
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
    indice_busca::VarrerNecessario(
        indice, necessario, preparada.NecessarioEhNumero(), 0, indice.size(),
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
        indice_busca::VarrerNecessario(indice, necessarioAproximado,
                                       preparada.NecessarioAproximadoEhNumero(), 0, indice.size(),
                                       aproximada, achados);
        return achados;
    }
    achados = indice_busca::EmPartes(
        indice.size(), [&](size_t primeiro, size_t fim, std::vector<size_t>& saida) {
            indice_busca::Varrer(indice, {}, primeiro, fim, aproximada, saida);
        });
    return achados;
}

}  // namespace ov
