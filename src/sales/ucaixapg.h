#pragma once

// The "Caixa" page: the shop's cash-register sessions (shifts) opened in a period (today,
// yesterday, 7 or 30 days, or two typed dates) with three summary cards and a red panel about
// operators whose average ticket is falling. A shift opens in a right-hand drawer with its
// detail sheet and two buttons that produce its cash report as a PDF or on the printer.
//
// Beside its drawer the page keeps the list's session, operator and total and lets the other
// columns leave. Where the drawer covers the page the dates wrap, or leave the header while even
// that would take the list's rows, the subtitle still saying the period. An empty period speaks in
// the status strip; the falling-ticket alerts show only while the list keeps its three rows
// (TEsqueletoPeriodo::CabeAntesDaLista).

#include "core/ucaixa.h"
#include "sales/ucaixadet.h"
#include "widgets/upagina.h"

#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QLabel;

namespace ov {

class TAvisoAtencao;
class TBarraPeriodo;
class TBotaoHover;
class TCabecalhoPagina;
class TCampoData;
class TEsqueletoPeriodo;
class TFaixaCartoes;
class TListView;
class TPainel;
class TPainelLateral;

class TPaginaCaixa : public TPagina {
    Q_OBJECT
public:
    explicit TPaginaCaixa(QWidget* pai = nullptr);
    ~TPaginaCaixa() override;

    void Ativar() override;
    void Recarregar() override { AtualizarSozinho(); }
    void AtualizarSozinho();
    bool FecharPainel() override;
    void Reajustar() override;
    // 88: DemoMostrarVazio; 44: DemoPeriodoComTurnos; any other scene: DemoAbrirSegundo
    // (which shows the last 7 days when the period has fewer than two shifts).
    void MostrarCenaDemo(int cena) override;
    void DemoMostrarVazio();
    void DemoAbrirSegundo();
    // Before the day's first shift opens "Hoje" lists none: the scene goes to the next pill
    // that holds the shop's last shift ("Ontem", "7 dias", "30 dias").
    void DemoPeriodoComTurnos();

    void Carregar();
    void AtualizarResumo();
    // Reads the cash alerts (at most once per kIntervaloAlertasMs) into their panel; true when
    // it read them. The caller lays the page out.
    bool LerAlertas();
    void AbrirTurno(const TTurno& turno);
    void AbrirRelatorioPdf(const TTurno& turno);
    void ImprimirRelatorio();

    // The period: 0 "Hoje", 1 "Ontem", 2 "7 dias", 3 "30 dias", 4 typed dates.
    int Periodo = 0;
    TTurnos Turnos;  // row i is Turnos[i]
    TTurno TurnoAtual;
    bool TemTurnoAtual = false;
    bool Carregado = false;
    bool Estilizado = false;
    // The alerts panel's height, from its wrapped lines at the last layout.
    int AlturaAlertas = 82;

    // The loaded interval, whole days, end exclusive.
    TDateTime Inicio() const { return FInicio; }
    TDateTime Fim() const { return FFim; }

    // A steady clock in milliseconds for the alerts' 10-minute spacing; replaceable for tests.
    std::function<int64_t()> RelogioMs;

    // Controls, for the window and the tests.
    TPainel* Cabecalho = nullptr;
    QLabel* LblTitulo = nullptr;
    QLabel* LblPeriodo = nullptr;
    TBarraPeriodo* Barra = nullptr;
    TCabecalhoPagina* Titulos = nullptr;
    TFaixaCartoes* Faixa = nullptr;
    // The room of header, cards, alerts and list (the cards fold on a short window).
    TEsqueletoPeriodo* Esqueleto = nullptr;
    QLabel* LblMensagem = nullptr;
    TAvisoAtencao* Aviso = nullptr;
    std::array<TPainel*, 3> Cartoes{};
    std::array<QLabel*, 3> CartaoRotulo{};
    std::array<QLabel*, 3> CartaoValor{};
    TPainel* PainelAlertas = nullptr;
    QLabel* LblAlertaTitulo = nullptr;
    QLabel* LblAlertaTexto = nullptr;
    QLabel* LblAlertaDica = nullptr;
    TListView* Lista = nullptr;
    QPointer<TPainelLateral> Gaveta;
    TPainel* BarraGaveta = nullptr;
    TBotaoHover* BtnPdf = nullptr;
    TBotaoHover* BtnImprimir = nullptr;
    TFolhaCaixa* Folha = nullptr;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    // The constructor's parts, in the order the widgets stack.
    void CriarCabecalho();
    void CriarPainelAlertas();
    void CriarLista();
    void CriarGaveta();
    void PintarBotoesPeriodo();
    void MostrarAviso(const QString& texto);
    void AbrirLinha(int linha);

    TDateTime FInicio = 0;
    TDateTime FFim = 0;
    bool FTemBuscaAlertas = false;
    bool FComAlertas = false;  // the last answer had alerts (the panel shows where it fits)
    bool FRecarregando = false;  // the quiet reload marks the row it had again: nothing opens
    int64_t FUltimaBuscaAlertasMs = 0;
};

// A date typed as dd/mm/aaaa: exactly 10 characters, day, month and year at their places (the
// separators are not looked at; what is not a number reads as 0), year 2000..2100, a real
// date.
bool LerDataCaixaPg(const QString& texto, TDateTime& data);
// The line of one alert as the panel shows it.
QString TextoAlertaCaixa(const TCxAlerta& alerta);

}  // namespace ov
