#include "core/ucadastrolocal.h"

#include <algorithm>
#include <atomic>
#include <exception>

namespace ov::cadastro {

std::string CaminhoPagina(const char* tabela, const char* colunas, const char* ordem,
                          const std::string& empresaCodificada, int offset) {
    return std::string("/rest/v1/") + tabela + "?select=" + colunas + "&empresa_id=eq." +
           empresaCodificada + "&order=" + ordem +
           "&limit=" + std::to_string(kTamanhoPaginaCadastro) + "&offset=" + std::to_string(offset);
}

void MembrosTexto(std::string& s,
                  std::span<const std::pair<const char*, const std::string*>> textos) {
    for (const auto& [nome, valor] : textos) {
        Membro(s, nome);
        AcrescentarTextoJson(s, *valor);
        s += ',';
    }
}

namespace {

inline bool EspacoJson(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Elements of a batch are parsed together, about this many bytes at a time (they stay in
// the processor's cache while the parser builds their tree and the records are read).
constexpr size_t kBytesPorLote = 64 * 1024;
constexpr size_t kMaximoFiosLeitura = 4;

}  // namespace

std::string MontarListaJson(size_t quantidade,
                            const std::function<void(size_t, std::string&)>& escrever) {
    // Parts of this many elements or more are written on threads of their own.
    constexpr size_t kMinimoPorParte = 8192;
    const size_t nucleos = std::max<size_t>(1, std::thread::hardware_concurrency());
    const size_t partes =
        std::max<size_t>(1, std::min({nucleos, kMaximoFiosLeitura, quantidade / kMinimoPorParte}));
    if (partes == 1) {
        std::string texto;
        texto.reserve(quantidade * 320 + 2);
        texto += '[';
        for (size_t i = 0; i < quantidade; ++i) {
            if (i) texto += ',';
            escrever(i, texto);
        }
        texto += ']';
        return texto;
    }
    std::vector<std::string> pedacos(partes);
    std::vector<std::exception_ptr> erros(partes);
    auto parte = [&](size_t k) {
        try {
            const size_t primeiro = quantidade * k / partes, fim = quantidade * (k + 1) / partes;
            std::string& t = pedacos[k];
            t.reserve((fim - primeiro) * 320);
            for (size_t i = primeiro; i < fim; ++i) {
                if (i) t += ',';
                escrever(i, t);
            }
        } catch (...) {
            erros[k] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> fios;
        for (size_t k = 1; k < partes; ++k)
            fios.emplace_back(parte, k);
        parte(0);
    }
    for (const std::exception_ptr& e : erros)
        if (e) std::rethrow_exception(e);
    size_t total = 2;
    for (const std::string& t : pedacos)
        total += t.size();
    std::string texto;
    texto.reserve(total);
    texto += '[';
    for (std::string& t : pedacos) {
        texto += t;
        std::string().swap(t);
    }
    texto += ']';
    return texto;
}

bool SepararElementosLista(std::string_view texto, std::vector<TPedacoJson>& elementos) {
    elementos.clear();
    const size_t n = texto.size();
    size_t i = 0;
    while (i < n && EspacoJson(texto[i]))
        ++i;
    if (i == n || texto[i] != '[') return false;
    ++i;
    while (i < n && EspacoJson(texto[i]))
        ++i;
    if (i < n && texto[i] == ']') {
        ++i;
    } else {
        // One element after another: each runs from its first byte to the comma or the
        // closing bracket found outside strings and outside nested brackets.
        for (;;) {
            while (i < n && EspacoJson(texto[i]))
                ++i;
            if (i == n || texto[i] == ',' || texto[i] == ']') return false;
            const size_t inicio = i;
            int profundidade = 0;
            bool fechou = false, seguinte = false;
            while (i < n) {
                const char c = texto[i];
                if (c == '"') {
                    // To the closing quote, over escaped characters (strings are short: a
                    // plain loop beats a search call per string).
                    ++i;
                    while (i < n && texto[i] != '"') {
                        if (texto[i] == '\\') ++i;
                        ++i;
                    }
                    if (i >= n) return false;
                    ++i;
                    continue;
                }
                if (c == '{' || c == '[') {
                    ++profundidade;
                } else if (c == '}' || c == ']') {
                    if (profundidade == 0) {
                        if (c == '}') return false;
                        fechou = true;
                        break;
                    }
                    --profundidade;
                } else if (c == ',' && profundidade == 0) {
                    seguinte = true;
                    break;
                }
                ++i;
            }
            if (!fechou && !seguinte) return false;
            elementos.push_back({inicio, i});
            ++i;
            if (fechou) break;
        }
    }
    while (i < n && EspacoJson(texto[i]))
        ++i;
    return i == n;
}

bool LerElementosEmLotes(std::string_view texto, const std::vector<TPedacoJson>& elementos,
                         const std::function<void(size_t, const TElementoJson&)>& ler) {
    // Batches of consecutive elements, each parsed as an array of its own: the text from
    // its first element's start to its last one's end (the commas between them included)
    // in brackets. Every batch valid is the same as the whole array valid.
    std::vector<size_t> lotes;  // the first element of each batch, then the end
    for (size_t i = 0; i < elementos.size();) {
        lotes.push_back(i);
        const size_t inicio = elementos[i].Inicio;
        while (i < elementos.size() &&
               (elementos[i].Fim - inicio < kBytesPorLote || lotes.back() == i))
            ++i;
    }
    lotes.push_back(elementos.size());
    const size_t quantosLotes = lotes.size() - 1;
    if (quantosLotes == 0) return true;

    std::atomic<size_t> proximo{0};
    std::atomic<bool> falhou{false};
    std::vector<std::exception_ptr> erros;
    auto trabalhar = [&](std::exception_ptr& erro) {
        try {
            simdjson::dom::parser analisador;
            std::string pedaco;
            for (;;) {
                if (falhou.load(std::memory_order_relaxed)) return;
                const size_t lote = proximo.fetch_add(1);
                if (lote >= quantosLotes) return;
                const size_t primeiro = lotes[lote], fim = lotes[lote + 1];
                const size_t de = elementos[primeiro].Inicio, ate = elementos[fim - 1].Fim;
                pedaco.clear();
                pedaco.reserve(ate - de + 2 + simdjson::SIMDJSON_PADDING);
                pedaco += '[';
                pedaco.append(texto.data() + de, ate - de);
                pedaco += ']';
                simdjson::dom::element raiz;
                simdjson::dom::array lista;
                if (analisador.parse(pedaco.data(), pedaco.size(), false).get(raiz) !=
                        simdjson::SUCCESS ||
                    raiz.get_array().get(lista) != simdjson::SUCCESS ||
                    lista.size() != fim - primeiro) {
                    falhou = true;
                    return;
                }
                size_t i = primeiro;
                for (TElementoJson el : lista)
                    ler(i++, el);
            }
        } catch (...) {
            erro = std::current_exception();
            falhou = true;
        }
    };
    const size_t fios = std::min({kMaximoFiosLeitura, quantosLotes,
                                  std::max<size_t>(1, std::thread::hardware_concurrency())});
    erros.resize(fios);
    {
        std::vector<std::jthread> ajudantes;
        ajudantes.reserve(fios - 1);
        for (size_t k = 1; k < fios; ++k)
            ajudantes.emplace_back([&trabalhar, &erros, k] { trabalhar(erros[k]); });
        trabalhar(erros[0]);
    }
    for (const std::exception_ptr& e : erros)
        if (e) std::rethrow_exception(e);
    return !falhou;
}

}  // namespace ov::cadastro
