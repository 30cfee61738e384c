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
    void Reservar(size_t registros, size_t bytes);
    // Appends the text that escrever(std::string&) appends to the buffer.
    template <class F>
    void AcrescentarCom(F&& escrever) {
        const size_t inicio = FTextos.size();
        escrever(FTextos);
        FLetras.push_back(LetrasBusca(std::string_view(FTextos).substr(inicio)));
        FTextos.push_back('\n');
        FInicios.push_back(FTextos.size());
    }
    void Acrescentar(std::string_view texto);
    // Appends many texts made elsewhere: textos holds them each followed by a line break, fins
    // the position after each one's line break, letras each one's LetrasBusca.
    void AcrescentarBloco(std::string_view textos, const std::vector<size_t>& fins,
                          const std::vector<uint64_t>& letras);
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
    std::string FTextos;
    std::vector<size_t> FInicios;   // size() + 1 positions: each text's start, then the end
    std::vector<uint64_t> FLetras;  // size() sets of characters, one per text
};

namespace indice_busca {

// Fills an empty index with the texts of quantidade records, escrever(i, saida) appending
// record i's text: in parts on several threads when there are many.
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
    indice_busca::Varrer(
        indice, consulta.empty() ? std::string_view() : preparada.Necessario(), 0, indice.size(),
        [&](size_t i) { return aceitar(i) && (consulta.empty() || preparada.Casa(indice[i])); },
        achados);
    if (!achados.empty() || consulta.empty()) return achados;
    auto aproximada = [&](size_t i) {
        return preparada.PodeCasarAproximada(indice.Letras(i)) && aceitar(i) &&
               preparada.CasaAproximada(indice[i]);
    };
    const std::string_view necessario = preparada.NecessarioAproximado();
    if (!necessario.empty()) {
        indice_busca::Varrer(indice, necessario, 0, indice.size(), aproximada, achados);
        return achados;
    }
    achados = indice_busca::EmPartes(
        indice.size(), [&](size_t primeiro, size_t fim, std::vector<size_t>& saida) {
            indice_busca::Varrer(indice, {}, primeiro, fim, aproximada, saida);
        });
    return achados;
}

}  // namespace ov
