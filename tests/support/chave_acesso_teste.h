#pragma once

// An NF-e or NFC-e access key checked field by field against the note it stands for, so that a
// key laid out wrong (year and month swapped, another CNPJ, the series where the number goes)
// fails and names the field. The check digit is for a table worked out by hand, not here.

#include "core/udatahora.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace ov::teste {

// The key of the sample shop's notes (state 35, São Paulo; emission kind 1, normal): the
// year's last two digits and the month of the emission, the issuer's CNPJ, the model (55 or
// 65), the series and the number.
inline testing::AssertionResult ChaveDaNota(const std::string& chave, TDateTime emissao,
                                            const std::string& cnpj, int modelo, int serie,
                                            int numero) {
    if (chave.size() != 44 || chave.find_first_not_of("0123456789") != std::string::npos)
        return testing::AssertionFailure() << "a chave " << chave << " não tem 44 dígitos";
    const TDataHoraCivil e = DecodificarDataHora(emissao);
    char aamm[8], mod[8], ser[8], num[16];
    std::snprintf(aamm, sizeof aamm, "%02d%02d", e.Ano % 100, e.Mes);
    std::snprintf(mod, sizeof mod, "%02d", modelo);
    std::snprintf(ser, sizeof ser, "%03d", serie);
    std::snprintf(num, sizeof num, "%09d", numero);
    const struct {
        const char* Nome;
        size_t Inicio, Tamanho;
        std::string Esperado;
    } campos[] = {{"UF", 0, 2, "35"},
                  {"AAMM da emissão", 2, 4, aamm},
                  {"CNPJ", 6, 14, cnpj},
                  {"modelo", 20, 2, mod},
                  {"série", 22, 3, ser},
                  {"número", 25, 9, num},
                  {"tipo de emissão", 34, 1, "1"}};
    std::string erros;
    for (const auto& c : campos) {
        const std::string lido = chave.substr(c.Inicio, c.Tamanho);
        if (lido != c.Esperado)
            erros += std::string(" ") + c.Nome + " " + lido + " em vez de " + c.Esperado + ";";
    }
    if (erros.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "chave " << chave << ":" << erros;
}

}  // namespace ov::teste
