#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ov {

// A small INI document: sections and keys keep their order and spelling, look-ups ignore
// ASCII case as the INI files this program shares with its settings pages always did.
// Only text goes in and out; reading and writing the file is the caller's business, so the
// caller can use its atomic writer.
class TArquivoIni {
public:
    TArquivoIni() = default;
    explicit TArquivoIni(std::string_view texto) { Carregar(texto); }

    void Carregar(std::string_view texto);
    std::string Texto() const;

    std::string LerTexto(std::string_view secao, std::string_view chave,
                         std::string_view padrao = {}) const;
    long long LerInteiro(std::string_view secao, std::string_view chave, long long padrao) const;
    bool LerLogico(std::string_view secao, std::string_view chave, bool padrao) const;
    bool TemChave(std::string_view secao, std::string_view chave) const;

    void GravarTexto(std::string_view secao, std::string_view chave, std::string_view valor);
    void GravarInteiro(std::string_view secao, std::string_view chave, long long valor);
    void GravarLogico(std::string_view secao, std::string_view chave, bool valor);
    void ApagarChave(std::string_view secao, std::string_view chave);
    void ApagarSecao(std::string_view secao);

    std::vector<std::string> Secoes() const;
    std::vector<std::string> Chaves(std::string_view secao) const;

private:
    struct TPar {
        std::string Chave;
        std::string Valor;
    };
    struct TSecao {
        std::string Nome;
        std::vector<TPar> Pares;
    };
    const TSecao* AcharSecao(std::string_view nome) const;
    TSecao* AcharSecao(std::string_view nome);
    std::vector<TSecao> FSecoes;
};

}  // namespace ov
