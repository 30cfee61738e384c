#pragma once

// Date entry of the pages: TCampoData, a rounded field in which a date is typed as dd/mm/aaaa
// with the slashes put in automatically, with a calendar button; and TCalendarioPop, the month
// pop-up that AbrirCalendario opens under a control.
//
// Dates are day counts as the rest of the program keeps them (days since 30/12/1899, whole
// days for dates). "Today" is the backend's day: the application hands the calendar its clock
// through DefinirFonteHoje; until it does, the computer's date is used.

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace ov {

class TPainel;

// Where "today" comes from. An empty function goes back to the computer's date.
void DefinirFonteHoje(std::function<double()> fonte);
// Today, as a whole day.
double HojeCalendario();

// Reads a date typed as dd/mm/aaaa: exactly 10 characters; characters 1-2, 4-5 and 7-10 read
// as numbers (anything else reads 0; the separators are not checked); the year must lie in
// 2000..2100 and the three must form a real date. On success data is that day.
bool LerTextoData(const QString& texto, double& data);

// The periods the pages with period chips share, as first day and the day after the last one.
// A preset around today: 0 "Hoje", 1 "Ontem", 2 "7 dias", anything else "30 dias".
void LimitesPeriodoPadrao(int periodo, double hoje, double& inicio, double& fim);
// Two typed dates (LerTextoData): empty when accepted (inicio and fim set), else the message.
QString ValidarPeriodoDigitado(const QString& de, const QString& ate, double& inicio, double& fim);
// "dd/mm a dd/mm/yyyy", or "dd/mm/yyyy" for one day.
QString TextoPeriodo(double inicio, double fim);
// A day as dd/mm/aaaa.
QString FormatarTextoData(double data);
// The text the typing formatter makes of what the field holds: its first 8 digits with the
// slashes after the day and the month as far as the digits go.
QString FormatarDataEmDigitacao(const QString& texto);

class TBotaoCalendario;

// The date field. It owns no widget itself: the frame is a child of the page's parent and goes
// with it, or with this object, whichever goes first.
class TCampoData : public QObject {
    Q_OBJECT
public:
    TCampoData(QObject* dono, QWidget* pai, int esquerda, int topo,
               std::function<void(TCampoData*)> aoMudar = {});
    ~TCampoData() override;

    QLineEdit* Edicao() const { return FEdicao; }
    // The rounded frame; pages move and resize the field through it.
    TPainel* PainelCampo() const { return FPainel; }
    QWidget* BotaoCalendario() const;
    bool BotaoRealcado() const { return FBotaoRealcado; }

    // Enter pressed in the field, or a date picked in the calendar.
    std::function<void(TCampoData*)> AoMudar;

    bool LerData(double& data) const;
    // Shows the day; AoMudar is not fired.
    void DefinirData(double data);

    // Opens the calendar on the typed date, or on today when the text is no date.
    void MostrarCalendario();
    // Places the edit and the button inside the frame.
    void Posicionar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    friend class TBotaoCalendario;
    void AoMudarTexto();
    void AoEscolherData(double data);

    QPointer<TPainel> FPainel;
    QPointer<QLineEdit> FEdicao;
    QPointer<TBotaoCalendario> FBotao;
    const QObject* FObjetoPainel = nullptr;
    const QObject* FObjetoEdicao = nullptr;
    bool FFormatando = false;
    bool FBotaoRealcado = false;
};

// The button at the right of the date field: a calendar glyph on the field's colour.
class TBotaoCalendario : public QWidget {
    Q_OBJECT
public:
    TBotaoCalendario(TCampoData* campo, QWidget* pai);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    // Space or Enter, while it has the keyboard focus, opens the month as a click does.
    void keyPressEvent(QKeyEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    QPointer<TCampoData> FCampo;
    bool FPressionado = false;
};

// Zones of the month view.
enum TZonaCalendario : int {
    zcNenhuma = 0,
    zcMesAnterior = 1,
    zcMesSeguinte = 2,
    zcDia = 3,
    zcHoje = 4,
};

// The month pop-up. It closes when a day is picked, on Esc, or when the user clicks elsewhere,
// and then deletes itself.
class TCalendarioPop : public QWidget {
    Q_OBJECT
public:
    explicit TCalendarioPop(QWidget* pai = nullptr);

    QWidget* Quadro() const { return FQuadro; }
    // The first day of the month shown.
    double MesMostrado() const { return FMesMostrado; }
    // The day marked as chosen.
    double DataEscolhida() const { return FDataEscolhida; }
    int ZonaSobMouse() const { return FZonaSobMouse; }
    int DiaSobMouse() const { return FDiaSobMouse; }

    // Called once with the picked day.
    std::function<void(double)> AoEscolherDia;

    // Shows the month of the date with that day chosen.
    void DefinirData(double data);
    void MudarMes(int meses);

    // The Sunday on or before a day: the first cell of its month's grid.
    static double PrimeiroDiaGrade(double mes);
    double PrimeiroDiaGrade() const { return PrimeiroDiaGrade(FMesMostrado); }
    // The zone at a point of the month view; celula gets the grid cell (0..41) of zone 3,
    // -1 otherwise.
    static int ZonaEm(int x, int y, int& celula);
    // The rectangle of a grid cell in the month view.
    static QRect RetanguloCelula(int celula);

    // What the pop-up does when a button is released at a point of the month view.
    void SoltarEm(int x, int y);
    void MoverPara(int x, int y);
    void SairDoQuadro();
    void PintarQuadro(QPainter& p);

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void Escolher(double data);

    QWidget* FQuadro = nullptr;
    double FMesMostrado = 0;
    double FDataEscolhida = 0;
    int FZonaSobMouse = zcNenhuma;
    int FDiaSobMouse = -1;
};

// Where the 300 x 352 pop-up goes: below (the control's point (0, height + 4) on the screen)
// unless the work area ends above its bottom, then above (the point (0, -356)); moved left to
// end at the work area's right edge when it would pass it.
QPoint CalcularPosicaoCalendario(const QPoint& abaixo, const QPoint& acima,
                                 const QRect& areaTrabalho);

// Opens the month pop-up under the control on the date (a date before 1 January 2000 opens on
// today). The pop-up deletes itself when it closes.
TCalendarioPop* AbrirCalendario(QWidget* controle, std::function<void(double)> aoEscolherDia,
                                double data);

}  // namespace ov
