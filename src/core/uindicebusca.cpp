#include "core/uindicebusca.h"

#include "core/ucadastrolocal.h"
#include "core/utrabalho.h"

#include <algorithm>
#include <exception>
#include <ostream>
#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ov {

void TIndiceBusca::Limpar() {
    std::string().swap(FTextos);
    std::vector<uint32_t>(1, 0).swap(FInicios);
    std::vector<uint64_t>().swap(FLetras);
    std::vector<TParte>().swap(FPartes);
}

void TIndiceBusca::Esvaziar() {
    FTextos.clear();
    FInicios.assign(1, 0);
    FLetras.clear();
}

void TIndiceBusca::Reservar(size_t registros, size_t bytes) {
    FInicios.reserve(registros + 1);
    FLetras.reserve(registros);
    FTextos.reserve(bytes);
}

void TIndiceBusca::Acrescentar(std::string_view texto) {
    AcrescentarCom([texto](std::string& s) { s += texto; });
}

void TIndiceBusca::AcrescentarBloco(std::string_view textos, const std::vector<size_t>& fins,
                                    const std::vector<uint64_t>& letras) {
    const size_t base = FTextos.size();
    Posicao(base + textos.size());
    FTextos += textos;
    for (const size_t fim : fins)
        FInicios.push_back(Posicao(base + fim));
    FLetras.insert(FLetras.end(), letras.begin(), letras.end());
}

void TIndiceBusca::Trocar(size_t i, std::string_view texto) {
    const size_t antes = FInicios[i + 1] - FInicios[i] - 1;
    Posicao(FTextos.size() - antes + texto.size());
    FTextos.replace(FInicios[i], antes, texto);
    FLetras[i] = LetrasBusca(texto);
    const size_t depois = texto.size();
    if (depois == antes) return;
    for (size_t k = i + 1; k < FInicios.size(); ++k)
        FInicios[k] = static_cast<uint32_t>(FInicios[k] + depois - antes);
}

void TIndiceBusca::Apagar(size_t i) {
    const size_t tamanho = FInicios[i + 1] - FInicios[i];
    FTextos.erase(FInicios[i], tamanho);
    FInicios.erase(FInicios.begin() + static_cast<std::ptrdiff_t>(i));
    FLetras.erase(FLetras.begin() + static_cast<std::ptrdiff_t>(i));
    for (size_t k = i; k < FInicios.size(); ++k)
        FInicios[k] = static_cast<uint32_t>(FInicios[k] - tamanho);
}

uint32_t TIndiceBusca::Posicao(size_t posicao) {
    if (posicao >= kMaximoBuffer) throw std::length_error("textos de busca longos demais");
    return static_cast<uint32_t>(posicao);
}

size_t TIndiceBusca::RegistroEm(size_t posicao) const {
    const auto depois = std::upper_bound(FInicios.begin(), FInicios.end(), posicao);
    return static_cast<size_t>(depois - FInicios.begin()) - 1;
}

bool operator==(const TIndiceBusca& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < b.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

std::ostream& operator<<(std::ostream& saida, const TIndiceBusca& indice) {
    saida << '{';
    for (size_t i = 0; i < indice.size(); ++i)
        saida << (i ? ", \"" : "\"") << indice[i] << '"';
    return saida << '}';
}

namespace indice_busca {

namespace {

// Below this many records a scan takes less than starting a thread.
constexpr size_t kMinimoPorParte = 8192;
constexpr size_t kMaximoPartes = 4;

size_t QuantasPartes(size_t quantidade) {
    const size_t nucleos = NucleosDisponiveis();
    return std::max<size_t>(1, std::min({nucleos, kMaximoPartes, quantidade / kMinimoPorParte}));
}

}  // namespace

void Montar(TIndiceBusca& indice, size_t quantidade,
            const std::function<void(size_t, std::string&)>& escrever) {
    const size_t partes = QuantasPartes(quantidade);
    // Part 0 is written straight into the index; the others into the index's kept parts,
    // then appended. Both keep their memory from one fill to the next.
    if (indice.FPartes.size() < partes - 1) indice.FPartes.resize(partes - 1);
    auto parte = [&](size_t k) {
        const size_t primeiro = quantidade * k / partes, fim = quantidade * (k + 1) / partes;
        if (k == 0) {
            // The buffer takes most of the index's memory: on a first fill it is made in large
            // pages, so that it does not stop at every small page.
            const bool novo = indice.FTextos.capacity() < quantidade * 48;
            indice.FTextos.reserve(quantidade * 48);
            if (novo)
                cadastro::UsarPaginasGrandes(indice.FTextos.data(), indice.FTextos.capacity());
            indice.FInicios.reserve(quantidade + 1);
            indice.FLetras.reserve(quantidade);
            for (size_t i = primeiro; i < fim; ++i)
                indice.AcrescentarCom([&escrever, i](std::string& saida) { escrever(i, saida); });
            return;
        }
        TIndiceBusca::TParte& p = indice.FPartes[k - 1];
        std::string& t = p.Textos;
        t.clear();
        p.Fins.clear();
        p.Letras.clear();
        t.reserve((fim - primeiro) * 48);
        p.Fins.reserve(fim - primeiro);
        p.Letras.reserve(fim - primeiro);
        for (size_t i = primeiro; i < fim; ++i) {
            const size_t inicio = t.size();
            escrever(i, t);
            p.Letras.push_back(LetrasBusca(std::string_view(t).substr(inicio)));
            t.push_back('\n');
            p.Fins.push_back(t.size());
        }
    };
    RodarEmPartes(partes, parte);
    size_t total = indice.FTextos.size();
    for (size_t k = 1; k < partes; ++k)
        total += indice.FPartes[k - 1].Textos.size();
    indice.Reservar(quantidade, total);
    for (size_t k = 1; k < partes; ++k) {
        const TIndiceBusca::TParte& p = indice.FPartes[k - 1];
        indice.AcrescentarBloco(p.Textos, p.Fins, p.Letras);
    }
    // A store's index is made last in its load, once the load's own buffers (the parsers',
    // the batches') were given back: the memory they took goes back to the system rather than
    // staying with the program beside the list.
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

std::vector<size_t> EmPartes(
    size_t quantidade, const std::function<void(size_t, size_t, std::vector<size_t>&)>& parte) {
    const size_t partes = QuantasPartes(quantidade);
    if (partes == 1) {
        std::vector<size_t> achados;
        parte(0, quantidade, achados);
        return achados;
    }
    std::vector<std::vector<size_t>> achados(partes);
    RodarEmPartes(partes, [&](size_t k) {
        parte(quantidade * k / partes, quantidade * (k + 1) / partes, achados[k]);
    });
    size_t total = 0;
    for (const auto& a : achados)
        total += a.size();
    std::vector<size_t> junto;
    junto.reserve(total);
    for (const auto& a : achados)
        junto.insert(junto.end(), a.begin(), a.end());
    return junto;
}

}  // namespace indice_busca

}  // namespace ov
