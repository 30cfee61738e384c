#pragma once

// The "Reservas" page: the table reservations of one day at a time. The side panel shows one
// reservation (confirm, no-show, cancel, or seat the party at a table, which opens the table's
// bill) or the new-reservation form. Every request is synchronous and online only; every
// change reloads the day from the server.
//
// Beside its side panel the page keeps its list, or lets the panel cover its right part when that
// would leave it under its least width; the day's label narrows to leave the header's "+" its room.

#include "food/ureservas.h"
#include "widgets/upagina.h"

#include <QColor>
#include <QString>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QResizeEvent;

namespace ov {

class TBotaoHover;
class TCabecalhoPagina;
class TListView;
class TPainel;
class TPainelLateral;

// The day label: "Hoje, dd/mm", "Amanhã, dd/mm" or "<weekday>, dd/mm/yyyy".
QString TextoDiaReservas(TDateTime dia, TDateTime hoje);
// The summary over the day's reservations (only the open ones count).
QString ResumoReservas(const TReservas& reservas);
// The open reservations first, then the others, each part in the given order.
TReservas OrdenarReservas(const TReservas& reservas);
// The colour of a status in the list.
QColor CorSituacaoReserva(const std::string& status);
// "N pessoa" / "N pessoas".
QString TextoPessoasReserva(int pessoas);

// The checks of the new-reservation form, in order. True with the people count, the day and
// the hour rewritten "hh:mm"; false with the message to show.
struct TNovaReservaLida {
    int Pessoas = 0;
    TDateTime Dia = 0;
    std::string Hora;
};
bool ConferirNovaReserva(const QString& nome, const QString& pessoas, const QString& dia,
                         const QString& hora, TNovaReservaLida& lida, QString& erro);

class TPaginaReservas : public TPagina {
    Q_OBJECT
public:
    explicit TPaginaReservas(QWidget* pai = nullptr);

    void Ativar() override;
    bool FecharPainel() override;
    void Reajustar() override { DistribuirReservas(); }

    void MostrarDiaReservas();
    void MudarDia(TDateTime dia);
    void MostrarReserva(int indice);
    void MudarSituacaoReserva(const std::string& status);
    void EscolherMesa();
    void MontarMesas();
    void MarcarMesa(int numero);
    void AbrirMesaReserva();
    void NovaReserva();
    void SalvarReserva();
    void DistribuirReservas();
    void MostrarAvisoReservas(const QString& texto, bool erro);
    void MostrarAvisoLateralReservas(const QString& texto, bool erro);

    // State.
    TDateTime Dia = 0;
    TReservas Reservas;
    int Selecionada = -1;
    int MesaEscolhida = 0;
    int QtdMesas = 0;
    bool Ocupado = false;
    bool Montado = false;

    // Controls (read by tests).
    TPainel* Barra = nullptr;
    // The title with its summary, and "Nova reserva" right-aligned on the day row.
    TCabecalhoPagina* Cabecalho = nullptr;
    QLabel* RotuloTitulo = nullptr;
    QLabel* RotuloResumo = nullptr;
    TBotaoHover* BotaoDiaAnterior = nullptr;
    QLabel* RotuloDia = nullptr;
    TBotaoHover* BotaoProximoDia = nullptr;
    TBotaoHover* BotaoHoje = nullptr;
    TBotaoHover* BotaoNova = nullptr;
    QLabel* RotuloStatus = nullptr;
    TListView* Lista = nullptr;
    TPainelLateral* Painel = nullptr;
    // Detail.
    TPainel* PaginaDetalhe = nullptr;
    QLabel* RotuloNome = nullptr;
    QLabel* RotuloDetalhes = nullptr;
    QLabel* RotuloSituacao = nullptr;
    TBotaoHover* BotaoChegou = nullptr;
    TBotaoHover* BotaoConfirmar = nullptr;
    TBotaoHover* BotaoNaoVeio = nullptr;
    TBotaoHover* BotaoCancelar = nullptr;
    TPainel* EscolhaMesa = nullptr;
    std::vector<TBotaoHover*> BotoesMesas;
    TBotaoHover* BotaoAbrirMesa = nullptr;
    // Form.
    TPainel* PaginaForm = nullptr;
    QLineEdit* CampoNome = nullptr;
    QLineEdit* CampoTelefone = nullptr;
    QLineEdit* CampoPessoas = nullptr;
    QLineEdit* CampoDia = nullptr;
    QLineEdit* CampoHora = nullptr;
    QLineEdit* CampoObs = nullptr;
    TBotaoHover* BotaoSalvar = nullptr;
    QLabel* AvisoLateral = nullptr;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void MontarPaginaReservas();
    void MontarBarraReservas();
    void MontarListaReservas();
    void MontarDetalheReserva();
    void MontarFormReserva();
    void PintarBotaoAbrirMesa(bool escolhida);
};

}  // namespace ov
