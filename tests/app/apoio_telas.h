// What the tests that walk every screen share: the page rows as cases, a case name from a page
// or scene name, and the real main window on the demo fixtures, its timers stopped and the
// showcase's input dialogs opened without their modal loop.
#pragma once

#include "analytics/ucurvaabcpg.h"
#include "analytics/uestatpg.h"
#include "app/uplanoinicio.h"
#include "fiscal/uconfigfiscal.h"
#include "food/uconfigifood.h"
#include "food/uifood.h"
#include "products/uconfigbalanca.h"
#include "products/uconfigimpressora.h"
#include "sales/uconfigmaquininhas.h"
#include "shell/upaginas.h"
#include "shell/uprincipal.h"
#include "widgets/udialogo.h"
#include "widgets/upainellateral.h"

#include <QRect>
#include <QString>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ov::teste {

// A page row (Pagina >= 0) or a demo switch.
struct TAlvoTela {
    std::string Nome;
    int Pagina = -1;
    TChaveDemo Chave;
};

// Lets the window run until the page shown took the figures its show asked for on a worker (the
// statistics and ABC sheets), so that a walk of the page meets it as the user does once loaded
// and no late load closes a drawer under it. False when they did not come within 10 s.
inline bool EsperarCargasDaPagina(TFormPrincipal& janela, int indice) {
    return QTest::qWaitFor(
        [&] {
            if (auto* estat = dynamic_cast<TPaginaEstat*>(janela.Pagina(indice)))
                return !estat->Folha()->CarregandoAoFundo();
            if (auto* abc = dynamic_cast<TPaginaCurvaAbc*>(janela.Pagina(indice)))
                return !abc->Folha()->CarregandoAoFundo();
            return true;
        },
        10000);
}

// Every row of the page table that shows a page.
inline std::vector<TAlvoTela> AlvosDasPaginas() {
    std::vector<TAlvoTela> alvos;
    for (const TDescricaoPagina& d : TabelaPaginas())
        if (d.Destino == TDestino::Pagina && d.Indice >= 0) alvos.push_back({d.Nome, d.Indice, {}});
    return alvos;
}

// The case's name: the letters without their accents and the digits, other runs as one '_'.
inline std::string NomeDoCasoTela(const std::string& nome) {
    const QString decomposto =
        QString::fromStdString(nome).normalized(QString::NormalizationForm_D);
    std::string r;
    for (const QChar c : decomposto) {
        if (c.category() == QChar::Mark_NonSpacing) continue;
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
            r += static_cast<char>(u);
        else if (!r.empty() && r.back() != '_')
            r += '_';
    }
    while (!r.empty() && r.back() == '_')
        r.pop_back();
    return r;
}

// The main window on a screen of the given size, not yet shown. Each input dialog a scene
// opens goes to abrirDialogo, unshown; gavetas receives the drawers each page made for itself,
// before any of them docks to the window.
inline std::unique_ptr<TFormPrincipal> CriarJanelaDeTeste(
    const QRect& tela, const std::function<void(TFormDialogo*)>& abrirDialogo,
    std::vector<std::vector<TPainelLateral*>>& gavetas) {
    auto janela = std::make_unique<TFormPrincipal>(TFabricaPaginas{}, tela, tela);
    TFormPrincipal& j = *janela;
    j.DefinirEscolhas(EscolhasJanela(true));
    for (QTimer* timer : {j.TimerStatus(), j.TimerOcioso(), j.TimerMenuOpcional()})
        timer->stop();
    j.PedirCamposDemo = [abrirDialogo](const QString& titulo, const QString& ok,
                                       const std::vector<QString>& rotulos,
                                       const std::vector<bool>& senhas) {
        abrirDialogo(new TFormDialogo(titulo, senhas, std::vector<QString>(rotulos.size()), rotulos,
                                      QStringLiteral("Cancelar"), ok, QString()));
    };
    j.PedirTextoDemo = [abrirDialogo](const QString& titulo, const QString& rotulo) {
        abrirDialogo(TFormDialogo::CriarSimples(titulo, true, QStringLiteral("Cancelar"),
                                                QStringLiteral("OK"), QString(), rotulo));
    };
    gavetas.assign(kQtdPaginas, {});
    for (int i = 0; i < kQtdPaginas; ++i)
        if (QWidget* p = j.Pagina(i))
            for (TPainelLateral* g : p->findChildren<TPainelLateral*>())
                gavetas[static_cast<size_t>(i)].push_back(g);
    return janela;
}

// The settings page's cards, as the program registers them at start-up. A case that shows the
// page registers them and clears them when it ends: the page of a case run alone is then the
// page of a case run after one that started the program.
inline void RegistrarSecoesDoPrograma() {
    RegistrarSecaoImpressora();
    RegistrarSecaoBalanca();
    RegistrarSecaoIfood();
    RegistrarSecaoFiscal([] { return IfoodPodeEditar.load(); });
    RegistrarSecaoMaquininhas([] { return IfoodPodeEditar.load(); });
}

}  // namespace ov::teste
