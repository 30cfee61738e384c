#pragma once

// The order settings of one delivery channel: a switch that makes the backend accept the
// channel's orders by itself (they go straight to the printer) and, on the 99 card, the time
// after which the backend tells 99 an accepted order is ready. Reads and writes go to
// "/api/pdv/ifood" on the card's own job slot (results by the job's end event); the switch follows
// the server (a refused change is undone, a refused ready time is read again).

#include "core/uvagatrabalho.h"
#include "food/ufoodextra.h"
#include "widgets/upainel.h"

#include <functional>
#include <string>

class QLabel;

namespace ov {

class TBotaoHover;
class TInterruptor;

class TCartaoAceite : public TPainel {
    Q_OBJECT
public:
    // canal: empty for iFood, "99" for 99Food; fixed for the card's life.
    TCartaoAceite(QWidget* pai, const std::string& canal);
    ~TCartaoAceite() override;

    // Lays the card out for a width (the Food page gives 412). Its height follows the line
    // under the switch, which takes room only while it has a text.
    void Reajustar(int largura);
    // Called after the card's height changed by itself (that line came or went).
    std::function<void()> AoMudarAltura;
    // Reads the channel's settings (nothing while a job runs).
    void Atualizar();
    // The user's choices (the switch and the five buttons call them).
    void MudarAceite();
    void EscolherProntoAuto(int minutos);
    // The job's end event: hands a finished job to its handler.
    void AoVerificarTrabalho();

    const std::string& Canal() const { return FCanal; }
    bool Ocupado() const { return FTrabalho.Ocupada(); }
    int ProntoMinutos = 0;  // 0 = off
    bool Preenchendo = false;

    QLabel* Titulo = nullptr;
    TInterruptor* Chave = nullptr;
    QLabel* Informacao = nullptr;
    QLabel* Resultado = nullptr;
    QLabel* RotuloPronto = nullptr;     // 99 only
    TBotaoHover* BotoesPronto[5] = {};  // 99 only
    QLabel* Explicacao = nullptr;       // 99 only

    // Values of the five ready-time buttons.
    static constexpr int kValoresPronto[5] = {0, 5, 10, 15, 20};
    // The room the line under the switch takes while it shows.
    static constexpr int kAlturaInformacao = 32;

private:
    void Iniciar(int tipo, const std::string& corpo);
    void AtualizarPronto();
    void DefinirChave(bool ligado);
    void DefinirInformacao(const QString& texto);
    void MostrarResultado(const QString& texto, bool erro);
    void Tratar(TTrabSite& trabalho);

    std::string FCanal;
    TVagaTrabalho<TTrabSite> FTrabalho;
};

}  // namespace ov
