#include "food/utabelafood.h"

#include "food/uifood.h"

#include <algorithm>
#include <exception>

namespace ov {

bool ChamarAcaoTabelaFood(const std::string& corpo, std::string& resposta, std::string& erro) {
    return ChamarAcaoFood("/api/pdv/tabela-food", corpo, 60000, kSemInternetTabelaFood, resposta,
                          erro);
}

void TTrabFood::Executar() {
    Ok = true;
    try {
        for (const std::string& corpo : Corpos) {
            Resposta.clear();
            Erro.clear();
            Ok = ChamarAcaoTabelaFood(corpo, Resposta, Erro);
            if (!Ok) break;
        }
    } catch (const std::exception& e) {
        Ok = false;
        Erro = e.what();
    } catch (...) {
        Ok = false;
        Erro = "Erro inesperado.";
    }
}

TPainelTabelaFood::TPainelTabelaFood(QWidget* dono)
    : TFolhaGaveta(dono, 440, QStringLiteral("Tabela do Food")) {}

void TPainelTabelaFood::DefinirPlataforma(int plataforma) {
    FPlataforma = std::clamp(plataforma, 0, 2);
}

}  // namespace ov
