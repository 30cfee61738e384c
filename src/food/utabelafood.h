#pragma once

// The delivery price table, a side sheet of the product page that the Food page opens too.
// Until its list is built it is a drawer with its title; the platform it shows is kept.

#include "widgets/ufolhalateral.h"

#include <string>
#include <vector>

class QWidget;

namespace ov {

inline constexpr const char* kSemInternetTabelaFood =
    "Sem internet. A Vovoru Ridi só funciona com internet.";

// One POST of corpo to "/api/pdv/tabela-food" (60000 ms, one renewal and repeat after a 401,
// the site envelope); on success resposta is the whole reply text.
bool ChamarAcaoTabelaFood(const std::string& corpo, std::string& resposta, std::string& erro);

// The price table's requests off the interface thread (run through TVagaTrabalho): the bodies
// are sent in order and the first failure stops the run, so Resposta holds the last successful
// reply and Erro the failure's text. No bodies: Ok.
struct TTrabFood {
    std::vector<std::string> Corpos;
    std::string Resposta, Erro, Extra;
    int Tipo = 0;
    bool Ok = false;
    void Executar();
};

class TPainelTabelaFood : public TFolhaGaveta {
public:
    // The drawer is 440 wide, a child of dono (the main window).
    explicit TPainelTabelaFood(QWidget* dono);

    // 0 both platforms, 1 iFood, 2 99Food.
    int Plataforma() const { return FPlataforma; }
    void DefinirPlataforma(int plataforma);

private:
    int FPlataforma = 0;
};

}  // namespace ov
