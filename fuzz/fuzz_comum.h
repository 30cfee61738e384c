#pragma once

// What every fuzz target shares: reporting a broken property so that libFuzzer keeps the
// input, and taking typed values from the front of the input.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace fuzz_comum {

// A property the code promises does not hold: the input is kept as a crash.
[[noreturn]] inline void Falhar(const char* propriedade, std::string_view detalhe = {}) {
    std::fprintf(stderr, "propriedade quebrada: %s [%.*s]\n", propriedade,
                 static_cast<int>(detalhe.size()), detalhe.data());
    std::abort();
}

// Takes sizeof(T) bytes from the front of the input (zeros when it is shorter).
template <class T>
T Tirar(const uint8_t*& dados, size_t& tamanho) {
    T valor{};
    const size_t n = tamanho < sizeof(T) ? tamanho : sizeof(T);
    std::memcpy(&valor, dados, n);
    dados += n;
    tamanho -= n;
    return valor;
}

inline std::string_view Texto(const uint8_t* dados, size_t tamanho) {
    return {reinterpret_cast<const char*>(dados), tamanho};
}

}  // namespace fuzz_comum
