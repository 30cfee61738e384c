#pragma once

// The opening window: while the start-up goes on behind it, a borderless window over the
// primary screen's work area plays a short animation (the logo grows in, its check mark is
// drawn, a ring pulses out, the name slides up) for 3000 ms, fades out in 450 ms and goes
// away. It runs on a 15 ms timer of the user-interface thread and never waits: each frame is
// computed from the time elapsed, so frames are skipped, not slowed, while start-up blocks.
//
// "--demo-abertura=<ms>" freezes one frame of the animation: the window shows it and stays.
//
// It covers the screen while the program starts: the user's close of it is the close of the
// program, whenever it comes (before the main window opens or after, within a request's wait
// or not; see widgets/uesperarede.h).

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QPointF>
#include <QWidget>

#include <string_view>
#include <vector>

class QPainter;
class QTimer;

namespace ov {

// ----- timing, pure -----

// The CSS cubic-bezier timing function with control points (x1, y1) and (x2, y2): 0 for
// t <= 0, 1 for t >= 1; in between, the curve parameter s with x(s) = t is found by 30
// bisection steps and y(s) is returned (which may leave [0, 1] for overshooting curves).
double CurvaBezier(double x1, double y1, double x2, double y2, double t);
// (tempo - inicio) / duracao, clamped to [0, 1].
double ProgressoFase(double tempo, double inicio, double duracao);
// Each of red, green and blue as a + fracao * (b - a), rounded (halves to even).
QColor MisturarCor(const QColor& a, const QColor& b, double fracao);

// Everything that moves, at tempo milliseconds since the start.
struct TQuadroAbertura {
    double Escala = 0;         // the logo's scale k (overshoots past 1 before settling)
    double Opacidade = 0;      // the logo's opacity a
    bool Anel = false;         // the pulse ring is drawn (1250 <= tempo < 2350)
    double EscalaAnel = 0;     // the ring's scale r
    double OpacidadeAnel = 0;  // the ring's opacity
    double Visto = 0;          // length of the check mark drawn, in logo units (max 18.08)
    double Textos = 0;         // the texts' progress v (opacity, and the 10-pixel slide)
};
TQuadroAbertura CalcularQuadroAbertura(double tempo);

// The check mark's path, in logo units from the white square's top-left corner, cut after
// comprimento units: (11, 17) to (15.5, 21.5) to (23, 12.5). Empty when comprimento <= 0.05.
std::vector<QPointF> TracarVisto(double comprimento);

// What the timer does at tempo milliseconds.
enum class TAcaoAbertura {
    Parar,     // frozen: the timer stops, the frame and the window stay
    Desenhar,  // draw the frame of tempo
    Esmaecer,  // hold the frame of 3000 ms and set the window's opacity to Alfa / 255
    Fechar,    // hide the window and release it
};
struct TPassoAbertura {
    TAcaoAbertura Acao = TAcaoAbertura::Desenhar;
    int Alfa = 255;
};
TPassoAbertura CalcularPassoAbertura(qint64 tempo, int congelarEm);

// Where things go in a window of largura x altura, with the measured text heights.
struct TLayoutAbertura {
    int Cx = 0;           // horizontal centre
    int Topo = 0;         // top of the block (logo, title, subtitle)
    int CentroLogoY = 0;  // the logo's centre is (Cx, CentroLogoY)
};
TLayoutAbertura CalcularLayoutAbertura(int largura, int altura, int alturaTitulo,
                                       int alturaSubtitulo);
// Extra spacing between the subtitle's characters so that it spans the title's width; 0 when
// negative or with fewer than 2 characters.
double CalcularEspacoLetras(int larguraTitulo, int larguraSubtitulo, int caracteres);

// The background's radial gradient at the coarse-grid cell (coluna, linha), every cell
// standing for 8 x 8 pixels of a largura x altura window.
QColor CorFundoAbertura(int coluna, int linha, int largura, int altura);

// Draws the image at (x, y) with an opacity: nothing at <= 0.004, plainly at >= 0.996, else
// blended with a constant alpha of round(opacidade * 255).
void DesenharComOpacidade(QPainter& p, int x, int y, double opacidade, const QImage& imagem);

// ----- the window -----

class TFormAbertura : public QWidget {
    Q_OBJECT
public:
    // congelarEm: -1 animates; 0 or more freezes that millisecond.
    explicit TFormAbertura(int congelarEm);
    ~TFormAbertura() override;

    // Builds the frame of tempo milliseconds in Quadro() (not shown until painted).
    void DesenharQuadro(int tempo);
    // One timer step at tempo milliseconds since the start (the timer passes the real time).
    void Avancar(qint64 tempo);

    const QImage& Quadro() const { return quadro; }
    const QImage& Fundo() const { return fundo; }
    int CongelarEm() const { return congelarEm; }
    bool Animando() const;
    int LarguraTitulo() const { return larguraTitulo; }
    int LarguraSubtitulo() const { return larguraSubtitulo; }
    double EspacoLetras() const { return espacoLetras; }
    TLayoutAbertura Layout() const;

    // The texts and the face they are set in.
    static const QString& Titulo();
    static const QString& Subtitulo();
    static QFont FonteAbertura(int pixels);

protected:
    void paintEvent(QPaintEvent* evento) override;
    // Closing it is closing the program, at any moment of the start (FecharPrograma).
    void closeEvent(QCloseEvent* evento) override;

private:
    void MontarFundo();
    void MedirTextos();
    void AoTimerAbertura();

    QImage fundo;
    QImage quadro;
    QTimer* timer = nullptr;
    QElapsedTimer inicio;
    int congelarEm = -1;
    int larguraTitulo = 0;
    int alturaTitulo = 0;
    int larguraSubtitulo = 0;
    int alturaSubtitulo = 0;
    double espacoLetras = 0;
    bool esmaecendo = false;
};

// Creates the opening window over the primary screen's work area, shows it with its first
// frame (max(congelarEm, 0)) painted at once and returns at once. The window releases itself
// 3450 ms later; a frozen one stays until the program deletes it or ends.
TFormAbertura* MostrarAbertura(int congelarEm = -1);

}  // namespace ov
