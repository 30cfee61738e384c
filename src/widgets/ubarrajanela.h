#pragma once

// The title bar of borderless windows: the minimise, maximise/restore and close buttons on the
// window's own blue bar, dragging the window by the bar's surfaces, maximising into the
// monitor's work area (the task bar stays visible) and keeping the window on screen. Also the
// Christmas-season test and the loader of pictures kept as program resources, with which the
// sign-in and main windows swap their logo for a seasonal one.

#include "widgets/udesenho.h"
#include "widgets/upainel.h"

#include <QDate>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>

class QLabel;
class QWidget;

namespace ov {

class TBotaoJanela;

class TBarraJanela : public QObject {
    Q_OBJECT
public:
    // Button kinds, kept in each button's Tag.
    enum TTipoBotao { tbMinimizar = 0, tbMaximizar = 1, tbFechar = 2 };

    // The buttons go on barra; the object belongs to the form.
    TBarraJanela(QWidget* form, bool comMaximizar, QWidget* barra);
    // The buttons go with the object: they call back into it.
    ~TBarraJanela() override;

    QWidget* Form() const { return FForm; }
    QWidget* Barra() const { return FBarra; }
    int Contagem() const { return FContagem; }
    TPainel* Botao(int i) const;

    bool Maximizado = false;
    TRetangulo LimitesSalvos;  // the form's bounds before maximising
    int TopoBotoes = 4;

    // The work area of the form's monitor. By default the available geometry of the screen
    // the form is on; replaceable (tests, several monitors with special rules).
    std::function<QRect(QWidget* form)> ObterAreaTrabalho;

    // The width the caller keeps free at the right of the bar.
    int LarguraBotoes() const { return FContagem * 46 + 6; }
    void DefinirTopoBotoes(int y);
    void Posicionar();
    void AlternarMaximizar();
    // Maximised: the form follows its work area; otherwise a form whose bottom went below the
    // work area comes back up (and is cut to the work area's height when taller).
    void ManterNaTela();
    // Labels (pictures too), panels and windows become drag surfaces: pressing the left button
    // drags the window, a double click maximises or restores. Other controls are left alone.
    void RegistrarArrasto(QWidget* controle);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    friend class TBotaoJanela;
    void AoClicarBotao(int tipo);
    void AoArrastar(QWidget* superficie, const QPointF& global);

    QWidget* FForm;
    QPointer<QWidget> FBarra;
    // The buttons sit on the bar, which may go before or after this object.
    QPointer<TPainel> FBotoes[3];
    int FContagem = 0;
    bool FComMaximizar = false;
    // A drag moved by hand when the window system does not move windows itself.
    QWidget* FSuperficieArrasto = nullptr;
    QPoint FInicioArrasto;
    QPoint FPosicaoInicial;
};

// "Today" for the seasonal pictures. Until the application wires the server clock it is the
// computer's date; DefinirRelogioHoje(nullptr) goes back to that.
using TRelogioHoje = std::function<QDate()>;
void DefinirRelogioHoje(TRelogioHoje relogio);
QDate ObterHojeRelogio();

// From 16 November to 6 January, both ends included.
bool EpocaDeNatal(const QDate& data);
bool EpocaDeNatal();

// Puts the PNG picture kept under the resource name (":/recursos/<nome>.png") on the label.
// False, with the label's picture unchanged, when the resource is missing or unreadable.
bool CarregarImagemRecurso(QLabel* imagem, const QString& nome);

}  // namespace ov
