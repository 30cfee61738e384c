#pragma once

// The add-on groups of a product ("complementos"), a panel laid over the product form. Until
// its editor is built it shows its title; it starts hidden.

#include "widgets/upainel.h"

#include <functional>
#include <string>
#include <vector>

namespace ov {

inline constexpr const char* kSemInternetComplementos =
    "Sem internet: os complementos só podem ser lidos e salvos com internet.";

// One POST of corpo to "/api/pdv/complementos" (45000 ms, one renewal and repeat after a 401,
// the site envelope); on success resposta is the whole reply text.
bool ChamarAcaoComplementos(const std::string& corpo, std::string& resposta, std::string& erro);

// One add-on groups request off the interface thread (run through TVagaTrabalho).
struct TTrabComp {
    std::string Corpo, Resposta, Erro;
    int Tipo = 0;
    bool Ok = false;
    void Executar();
};

// The add-on groups option: a command-line parameter "--complementos" or
// "--demo-ficha-complementos" (any case) turns it on. The second form reads the given list.
bool TemOpcaoComplementos();
bool TemOpcaoComplementos(const std::vector<std::string>& parametros);

class TPainelComplementos : public TPainel {
    Q_OBJECT
public:
    explicit TPainelComplementos(QWidget* pai);
    // Hides the panel; AoFechar runs after it hid itself.
    void Fechar();
    std::function<void()> AoFechar;
};

}  // namespace ov
