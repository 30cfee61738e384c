#pragma once

// The "Loja" tab of the Food page: the store's name, address and state per operation, pauses
// (create and reopen) and the week's opening hours. The platform takes a while to show a
// change, so the tab keeps its own recent changes visible for two minutes against older
// answers of the automatic refresh (every 30 seconds while the tab shows, and twice more soon
// after a change).
//
// The tab owns its state and its controls, which stand on the page (a scroll box below the
// header); the page runs the jobs (the store refresh on its own slot, every change on the
// main one) and hands each result of the tab's kinds back to Tratar.

#include "core/udatahora.h"
#include "food/uifood.h"
#include "food/uregrasifood.h"

#include <QObject>
#include <QString>
#include <QWidget>

#include <array>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QScrollArea;
class QTimer;

namespace ov {

class TBarraRolagem;
class TBotaoHover;
class TComboModerno;
class TPainel;

// What the store tab asks of the page that hosts it.
class IHospedeLojaIfood {
public:
    // Starts a job (ttLoja on the store's slot, the others on the main one); false, with
    // nothing started, when that slot is busy or nothing is sent (demo).
    virtual bool IniciarTrabalho(int tipo, const std::string& corpo, const std::string& extra) = 0;
    // The main slot is busy: says so on the tab's message line.
    virtual bool Ocupado() = 0;
    virtual bool TrabalhoLojaOcupado() const = 0;
    virtual void MostrarMensagem(const QString& texto, bool erro) = 0;
    virtual TDateTime AgoraServidor() const = 0;
    // The tab is on screen (the automatic refresh runs only then).
    virtual bool LojaEmVista() const = 0;
    // The user may change the store (the hours card shows).
    virtual bool PodeEditarLoja() const = 0;

protected:
    ~IHospedeLojaIfood() = default;
};

class TAbaLojaIfood;

// The status drawing of the store card: a pill per operation with its title, then one line per
// validation.
class TAreaStatusLoja : public QWidget {
public:
    TAreaStatusLoja(QWidget* pai, const TAbaLojaIfood& aba) : QWidget(pai), FAba(aba) {}

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    const TAbaLojaIfood& FAba;
};

class TAbaLojaIfood : public QObject {
    Q_OBJECT
public:
    // Builds the controls on pagina, hidden.
    TAbaLojaIfood(IHospedeLojaIfood& hospede, QWidget* pagina);

    void Mostrar(bool mostrar);
    // The tab has the page's width and the height of its cards; the scroll box around it has
    // the room below the header.
    void Arrumar(int largura);
    void ArredondarCantos();
    // The 30-second refresh runs while the tab shows.
    void LigarAtualizacao(bool ligar);
    void Parar();
    // A finished job of the tab's kinds (ttLoja, ttPausar, ttReabrir, ttHorarios).
    void Tratar(TTrabIfood& trabalho);

    // --- state
    TLojaIf Loja;
    bool LojaCarregada = false;
    std::vector<TPausaIf> PausasProprias;
    std::vector<TDateTime> VencimentosPausas;
    std::vector<TPausaRemovida> PausasRemovidas;
    TDateTime HorariosAte = 0;
    bool HorariosAlterados = false;
    bool PreenchendoHorarios = false;
    int Rechecagens = 0;

    void MostrarLoja();
    void PreencherHorarios();
    void AoMudarHorario();
    void ConsultarLoja();
    void AtualizarLoja();
    void AoTimerLoja();
    void AoRechecarLoja();
    void PausarLoja();
    void ReabrirLoja(int linha);
    void SalvarHorarios();

    // --- controls
    QScrollArea* RolagemLoja = nullptr;  // the tab scrolls when the window is short
    TBarraRolagem* BarraLoja = nullptr;
    TPainel* AbaLoja = nullptr;
    QLabel* MensagemLoja = nullptr;
    TPainel* CartaoLoja = nullptr;
    QLabel* TituloLoja = nullptr;
    QLabel* SubtituloLoja = nullptr;
    TBotaoHover* BotaoAtualizarLoja = nullptr;
    TAreaStatusLoja* AreaStatus = nullptr;
    QLabel* NotaLoja = nullptr;
    TPainel* CartaoPausa = nullptr;
    QLabel* LinhasPausa[3] = {};
    TBotaoHover* BotoesReabrir[3] = {};
    QLabel* RotuloDuracao = nullptr;
    TComboModerno* ComboDuracao = nullptr;
    QLabel* RotuloMotivo = nullptr;
    QLineEdit* CampoMotivo = nullptr;
    TBotaoHover* BotaoPausar = nullptr;
    TPainel* CartaoHorarios = nullptr;
    QLabel* RotulosDia[7] = {};
    QLineEdit* CamposDia[7] = {};
    TBotaoHover* BotaoSalvarHorarios = nullptr;
    QTimer* TimerLoja = nullptr;
    QTimer* TimerRecheque = nullptr;

private:
    void Montar(QWidget* pagina);
    void ArmarRecheque();
    void TratarLoja(TTrabIfood& trabalho);
    void TratarPausar(TTrabIfood& trabalho);
    void TratarReabrir(TTrabIfood& trabalho);
    void TratarHorarios(TTrabIfood& trabalho);
    void DefinirCorSalvarHorarios();
    std::array<std::string, 7> TextosDias() const;

    IHospedeLojaIfood& FHospede;
    std::vector<TTurnoIf> FTurnosEmEnvio;  // the week being saved
};

}  // namespace ov
