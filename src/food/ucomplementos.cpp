#include "food/ucomplementos.h"

#include "core/uprograma.h"
#include "food/uifood.h"
#include "widgets/udesenho.h"

#include <QString>

#include <exception>

namespace ov {

bool ChamarAcaoComplementos(const std::string& corpo, std::string& resposta, std::string& erro) {
    return ChamarAcaoFood("/api/pdv/complementos", corpo, 45000, kSemInternetComplementos, resposta,
                          erro);
}

void TTrabComp::Executar() {
    Ok = false;
    Resposta.clear();
    Erro.clear();
    try {
        Ok = ChamarAcaoComplementos(Corpo, Resposta, Erro);
    } catch (const std::exception& e) {
        Ok = false;
        Erro = e.what();
    } catch (...) {
        Ok = false;
        Erro = "Erro inesperado.";
    }
}

bool TemOpcaoComplementos(const std::vector<std::string>& parametros) {
    for (const std::string& parametro : parametros) {
        const QString p = QString::fromStdString(parametro).toLower();
        if (p == QLatin1String("--complementos") || p == QLatin1String("--demo-ficha-complementos"))
            return true;
    }
    return false;
}

bool TemOpcaoComplementos() {
    return TemOpcaoComplementos(ObterParametrosPrograma());
}

TPainelComplementos::TPainelComplementos(QWidget* pai) : TPainel(pai) {
    DefinirCor(CorRGB(0xF4F8FB));
    DefinirLegenda(QStringLiteral("Complementos"));
    setFont(FonteKit(16, 2));
    DefinirCorFonte(QColor(51, 51, 51));
    hide();
}

void TPainelComplementos::Fechar() {
    if (isHidden()) return;
    hide();
    if (AoFechar) AoFechar();
}

}  // namespace ov
