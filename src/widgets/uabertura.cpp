/*
 * Runs a full-screen splash window that draws a logo animation and then fades out and deletes
 * itself. A timer fires every 15 ms and hands the elapsed time to Avancar, which asks
 * CalcularPassoAbertura what to do. While drawing, DesenharQuadro copies the cached gradient
 * background into the frame image. It then paints the ring, the logo with its check mark and the
 * texts, each as a transparent layer placed with its own opacity, and paintEvent only copies that
 * frame to the screen. A non-negative congelarEm draws the frame at that time and stops the timer
 * on its first tick.
 */
#include "widgets/uabertura.h"

#include "widgets/udesenho.h"
#include "widgets/uesperarede.h"
#include "widgets/upaleta.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ov {

namespace {

constexpr int kIntervaloMs = 15;
constexpr int kFimAnimacaoMs = 3000;
constexpr int kFimEsmaecerMs = 3450;
constexpr int kCaixaLogo = 240;

const QColor kCorSubtitulo = CorRGB(0xD9EDF8);

// The check mark, in units of a 34-unit square.
const QPointF kVisto[3] = {{11, 17}, {15.5, 21.5}, {23, 12.5}};
// The summed length of the check mark's two legs (about 6.36 + 11.72 units), so a length at or
// past it draws the whole mark.
constexpr double kVistoMaximo = 18.08;

double Distancia(const QPointF& a, const QPointF& b) {
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

int Arredondar(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// A transparent layer of the logo box.
QImage NovaCamada(int largura, int altura) {
    // Each layer starts transparent so it can be placed over the frame with one opacity for the
    // whole layer, and overlapping strokes inside it do not add up.
    QImage camada(largura, altura, QImage::Format_ARGB32_Premultiplied);
    camada.fill(Qt::transparent);
    return camada;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Timing

double CurvaBezier(double x1, double y1, double x2, double y2, double t) {
    // Treats the curve like a CSS cubic-bezier with end points (0,0) and (1,1). It assumes x grows
    // with s (x1 and x2 in 0..1), so bisection can find the s whose x equals t.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const auto bezier = [](double a, double b, double s) {
        const double u = 1 - s;
        return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
    };
    double s = t, baixo = 0, alto = 1;
    // After 30 halvings s is within about 1e-9 of the solution. The y controls may lie outside
    // 0..1, so the result can overshoot 1, as the logo's scale curve does.
    for (int i = 0; i < 30; ++i) {
        if (bezier(x1, x2, s) < t)
            baixo = s;
        else
            alto = s;
        s = (baixo + alto) / 2;
    }
    return bezier(y1, y2, s);
}

double ProgressoFase(double tempo, double inicio, double duracao) {
    // With no duration the phase is a step: done once tempo reaches inicio.
    if (duracao <= 0) return tempo >= inicio ? 1 : 0;
    return std::clamp((tempo - inicio) / duracao, 0.0, 1.0);
}

QColor MisturarCor(const QColor& a, const QColor& b, double fracao) {
    const auto canal = [fracao](int x, int y) {
        // Rounds each channel and keeps it in 0..255. For example, 0 toward 255 at fracao 0.25
        // gives 63.75, which becomes 64. The alpha of both colours is dropped.
        return std::clamp(Arredondar(x + fracao * (y - x)), 0, 255);
    };
    return QColor(canal(a.red(), b.red()), canal(a.green(), b.green()), canal(a.blue(), b.blue()));
}

TQuadroAbertura CalcularQuadroAbertura(double tempo) {
    TQuadroAbertura q;
    // The logo grows from 0.55 to full size between 150 and 850 ms, briefly passing 1 because the
    // curve's y2 is 1.2. Its opacity uses the same curve clamped to 1.
    const double e = CurvaBezier(0.2, 0.9, 0.3, 1.2, ProgressoFase(tempo, 150, 700));
    q.Escala = 0.55 + 0.45 * e;
    q.Opacidade = std::clamp(e, 0.0, 1.0);
    // The ring exists only from 1250 to 2350 ms. It widens to 1.45 times the logo while fading
    // from 0.9 times the logo's opacity to 0.
    if (tempo >= 1250 && tempo < 2350) {
        const double p = CurvaBezier(0.2, 0.7, 0.2, 1.0, ProgressoFase(tempo, 1250, 1100));
        q.Anel = true;
        q.EscalaAnel = (1 + 0.45 * p) * q.Escala;
        q.OpacidadeAnel = (1 - p) * 0.9 * q.Opacidade;
    }
    q.Visto =
        std::min(20 * CurvaBezier(0.4, 0, 0.2, 1, ProgressoFase(tempo, 750, 550)), kVistoMaximo);
    q.Textos = CurvaBezier(0.2, 0.8, 0.2, 1.0, ProgressoFase(tempo, 1200, 600));
    return q;
}

std::vector<QPointF> TracarVisto(double comprimento) {
    std::vector<QPointF> pontos;
    // Lengths this short draw nothing, and a single point would not form a path.
    if (comprimento <= 0.05) return pontos;
    pontos.push_back(kVisto[0]);
    double resta = comprimento;
    for (int i = 1; i < 3; ++i) {
        const double perna = Distancia(kVisto[i - 1], kVisto[i]);
        if (resta >= perna) {
            pontos.push_back(kVisto[i]);
            resta -= perna;
            continue;
        }
        // The leg where the length runs out is drawn partly, up to the fraction left. For example,
        // a length of 10 covers the first leg (6.36) and 3.64 / 11.72 of the second.
        const double f = resta / perna;
        pontos.push_back(kVisto[i - 1] + (kVisto[i] - kVisto[i - 1]) * f);
        break;
    }
    return pontos;
}

TPassoAbertura CalcularPassoAbertura(qint64 tempo, int congelarEm) {
    TPassoAbertura passo;
    // A frozen splash never fades or closes on its own.
    if (congelarEm >= 0) {
        passo.Acao = TAcaoAbertura::Parar;
    } else if (tempo < kFimAnimacaoMs) {
        passo.Acao = TAcaoAbertura::Desenhar;
    } else if (tempo < kFimEsmaecerMs) {
        passo.Acao = TAcaoAbertura::Esmaecer;
        // Alpha falls linearly over the 450 ms after the animation ends. At 3090 ms f is 0.8,
        // giving alpha 204.
        const double f =
            1 - static_cast<double>(tempo - kFimAnimacaoMs) / (kFimEsmaecerMs - kFimAnimacaoMs);
        passo.Alfa = std::clamp(Arredondar(f * 255), 0, 255);
    } else {
        passo.Acao = TAcaoAbertura::Fechar;
        passo.Alfa = 0;
    }
    return passo;
}

TLayoutAbertura CalcularLayoutAbertura(int largura, int altura, int alturaTitulo,
                                       int alturaSubtitulo) {
    TLayoutAbertura l;
    l.Cx = largura / 2;
    // 168 px of logo and spacing plus both text heights form the block that is centred. It is then
    // raised by 4% of the height. With height 768, title 40 and subtitle 17, the block is 225 and
    // Topo is 271 - 31 = 240.
    const int bloco = alturaTitulo + alturaSubtitulo + 168;
    l.Topo = (altura - bloco) / 2 - Arredondar(0.04 * altura);
    l.CentroLogoY = l.Topo + 64;
    return l;
}

double CalcularEspacoLetras(int larguraTitulo, int larguraSubtitulo, int caracteres) {
    if (caracteres < 2) return 0;
    // Spreads the width the subtitle lacks over the gaps between its letters, so both lines end up
    // about as wide. For example, 120 against 98 px over 18 letters gives 22 / 17 ≈ 1.29 px per
    // gap. A subtitle wider than the title gets no extra space.
    const double espaco = static_cast<double>(larguraTitulo - larguraSubtitulo) / (caracteres - 1);
    return espaco < 0 ? 0 : espaco;
}

QColor CorFundoAbertura(int coluna, int linha, int largura, int altura) {
    // Cell (coluna, linha) of the 8 px grid is measured from a centre at half the width and 38% of
    // the height. The distance is scaled by 1.2 times the width and 0.9 times the height, so the
    // blend is an ellipse.
    const double dx = (8.0 * coluna - 0.5 * largura) / (1.2 * largura);
    const double dy = (8.0 * linha - 0.38 * altura) / (0.9 * altura);
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d <= 0.55) return MisturarCor(CorRGB(0x3BAAE8), CorRGB(paleta::Azul), d / 0.55);
    return MisturarCor(CorRGB(paleta::Azul), CorRGB(0x2489C5), std::min((d - 0.55) / 0.45, 1.0));
}

void DesenharComOpacidade(QPainter& p, int x, int y, double opacidade, const QImage& imagem) {
    // The negated test also skips a NaN opacity.
    if (!(opacidade > 0.004)) return;
    const double anterior = p.opacity();
    // Opacity is rounded to steps of 1/255, and the painter's previous opacity is restored
    // afterwards.
    p.setOpacity(opacidade >= 0.996 ? 1.0 : Arredondar(opacidade * 255) / 255.0);
    p.drawImage(x, y, imagem);
    p.setOpacity(anterior);
}

// ---------------------------------------------------------------------------------------------
// The window

const QString& TFormAbertura::Titulo() {
    static const QString titulo = QStringLiteral("orvalis");
    return titulo;
}

const QString& TFormAbertura::Subtitulo() {
    static const QString subtitulo = QStringLiteral("GESTÃO EMPRESARIAL");
    return subtitulo;
}

QFont TFormAbertura::FonteAbertura(int pixels) {
    // The designed face where it is installed; otherwise the kit's face.
    static const QString face = [] {
        const QStringList familias = QFontDatabase::families();
        for (const char* nome : {"Segoe UI", "Tahoma"})
            if (familias.contains(QString::fromLatin1(nome), Qt::CaseInsensitive))
                return QString::fromLatin1(nome);
        return QString::fromLatin1(kFontePadrao);
    }();
    QFont f(face);
    f.setPixelSize(pixels);
    f.setBold(true);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

TFormAbertura::TFormAbertura(int congelarEm_)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      congelarEm(congelarEm_ < 0 ? -1 : congelarEm_) {
    // Closing the splash does not count toward Qt quitting after the last window. closeEvent calls
    // FecharPrograma itself.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Every frame covers the whole window: nothing is erased in between.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setWindowTitle(QStringLiteral("orvalis"));
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, CorRGB(paleta::Azul));
    setPalette(paleta);

    QRect area(0, 0, 1024, 768);
    // The window covers the primary screen's available area, or 1024 x 768 when there is no
    // screen.
    if (const QScreen* tela = QGuiApplication::primaryScreen()) area = tela->availableGeometry();
    setGeometry(area);

    // The background needs the geometry just set, and the layout used by the first frame needs the
    // measured text heights, so this order matters.
    MontarFundo();
    MedirTextos();
    inicio.start();
    timer = new QTimer(this);
    timer->setInterval(kIntervaloMs);
    connect(timer, &QTimer::timeout, this, &TFormAbertura::AoTimerAbertura);
    timer->start();
    DesenharQuadro(std::max(congelarEm, 0));
}

TFormAbertura::~TFormAbertura() = default;

bool TFormAbertura::Animando() const {
    return timer && timer->isActive();
}

TLayoutAbertura TFormAbertura::Layout() const {
    return CalcularLayoutAbertura(width(), height(), alturaTitulo, alturaSubtitulo);
}

void TFormAbertura::MontarFundo() {
    const int l = std::max(width(), 1), a = std::max(height(), 1);
    // The gradient is sampled once per 8 px cell and smoothly stretched, which is far cheaper than
    // computing every pixel. The +1 makes the stretched grid at least as large as the window
    // before it is cropped.
    const int colunas = l / 8 + 1, linhas = a / 8 + 1;
    QImage grade(colunas, linhas, QImage::Format_RGB32);
    for (int i = 0; i < linhas; ++i)
        for (int j = 0; j < colunas; ++j)
            grade.setPixelColor(j, i, CorFundoAbertura(j, i, l, a));
    const QImage esticada =
        grade.scaled(colunas * 8, linhas * 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    fundo = esticada.copy(0, 0, l, a).convertToFormat(QImage::Format_RGB32);
}

void TFormAbertura::MedirTextos() {
    const QFontMetrics titulo(FonteAbertura(30));
    const QFontMetrics subtitulo(FonteAbertura(13));
    larguraTitulo = titulo.horizontalAdvance(Titulo());
    alturaTitulo = titulo.height();
    larguraSubtitulo = subtitulo.horizontalAdvance(Subtitulo());
    alturaSubtitulo = subtitulo.height();
    espacoLetras =
        CalcularEspacoLetras(larguraTitulo, larguraSubtitulo, static_cast<int>(Subtitulo().size()));
}

void TFormAbertura::DesenharQuadro(int tempo) {
    // Every frame starts from a fresh copy of the background, so nothing from the previous frame
    // remains.
    quadro = fundo.copy();
    QPainter p(&quadro);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const TLayoutAbertura l = Layout();
    const TQuadroAbertura q = CalcularQuadroAbertura(tempo);
    const int caixaX = l.Cx - kCaixaLogo / 2, caixaY = l.CentroLogoY - kCaixaLogo / 2;
    const QPointF centro(kCaixaLogo / 2.0, kCaixaLogo / 2.0);

    if (q.Anel) {
        QImage camada = NovaCamada(kCaixaLogo, kCaixaLogo);
        QPainter c(&camada);
        c.setRenderHint(QPainter::Antialiasing);
        // At full scale the ring is 137 px with a 34.5 px radius. At its largest (1.45 times) it
        // is about 199 px, which still fits the 240 px box.
        const double lado = 137 * q.EscalaAnel;
        QPen caneta(Qt::white, 3 * q.EscalaAnel);
        c.setPen(caneta);
        c.setBrush(Qt::NoBrush);
        c.drawRoundedRect(QRectF(centro.x() - lado / 2, centro.y() - lado / 2, lado, lado),
                          34.5 * q.EscalaAnel, 34.5 * q.EscalaAnel);
        c.end();
        DesenharComOpacidade(p, caixaX, caixaY, q.OpacidadeAnel, camada);
    }

    if (q.Opacidade > 0) {
        QImage camada = NovaCamada(kCaixaLogo, kCaixaLogo);
        QPainter c(&camada);
        c.setRenderHint(QPainter::Antialiasing);
        // One check-mark unit: the 34-unit square becomes 128 px at full scale, and its corners
        // have a 9-unit radius.
        const double u = q.Escala * 64 / 17;
        const double lado = 34 * u;
        const QPointF canto(centro.x() - lado / 2, centro.y() - lado / 2);
        c.setPen(Qt::NoPen);
        c.setBrush(Qt::white);
        c.drawRoundedRect(QRectF(canto, QSizeF(lado, lado)), 9 * u, 9 * u);
        const std::vector<QPointF> visto = TracarVisto(q.Visto);
        if (visto.size() >= 2) {
            QPen caneta(CorRGB(paleta::Azul), std::max(3 * u, 1.0));
            caneta.setCapStyle(Qt::RoundCap);
            caneta.setJoinStyle(Qt::RoundJoin);
            c.setPen(caneta);
            c.setBrush(Qt::NoBrush);
            QPainterPath caminho(canto + visto[0] * u);
            for (size_t i = 1; i < visto.size(); ++i)
                caminho.lineTo(canto + visto[i] * u);
            c.drawPath(caminho);
        }
        c.end();
        DesenharComOpacidade(p, caixaX, caixaY, q.Opacidade, camada);
    }

    if (q.Textos > 0) {
        QImage camada = NovaCamada(larguraTitulo + 8, alturaTitulo + alturaSubtitulo + 6);
        QPainter c(&camada);
        c.setRenderHint(QPainter::TextAntialiasing);
        const QFont fonteTitulo = FonteAbertura(30);
        c.setFont(fonteTitulo);
        c.setPen(Qt::white);
        c.drawText(0, QFontMetrics(fonteTitulo).ascent(), Titulo());
        const QFont fonteSub = FonteAbertura(13);
        const QFontMetrics medidas(fonteSub);
        c.setFont(fonteSub);
        c.setPen(kCorSubtitulo);
        const int base = alturaTitulo + 4 + medidas.ascent();
        double x = 0;
        // Letters are drawn one by one so espacoLetras can be added after each. x stays
        // fractional, and only each letter's position is rounded.
        for (const QChar letra : Subtitulo()) {
            c.drawText(Arredondar(x), base, QString(letra));
            x += medidas.horizontalAdvance(letra) + espacoLetras;
        }
        c.end();
        const int textoX = l.Cx - larguraTitulo / 2;
        // The text layer rises 10 px into place as it fades in.
        const int textoY = l.Topo + 164 + Arredondar(10 * (1 - q.Textos));
        DesenharComOpacidade(p, textoX, textoY, q.Textos, camada);
    }
}

void TFormAbertura::Avancar(qint64 tempo) {
    const TPassoAbertura passo = CalcularPassoAbertura(tempo, congelarEm);
    switch (passo.Acao) {
        case TAcaoAbertura::Parar:
            timer->stop();
            break;
        case TAcaoAbertura::Desenhar:
            DesenharQuadro(static_cast<int>(tempo));
            update();
            break;
        case TAcaoAbertura::Esmaecer:
            // The last frame is drawn only once. During the fade only the window's opacity
            // changes.
            if (!esmaecendo) {
                esmaecendo = true;
                DesenharQuadro(kFimAnimacaoMs);
                update();
            }
            setWindowOpacity(passo.Alfa / 255.0);
            break;
        case TAcaoAbertura::Fechar:
            timer->stop();
            hide();
            // The window deletes itself, so the pointer MostrarAbertura returned must not be used
            // after the fade ends.
            deleteLater();
            break;
    }
}

void TFormAbertura::AoTimerAbertura() {
    Avancar(inicio.elapsed());
}

void TFormAbertura::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, quadro);
}

void TFormAbertura::closeEvent(QCloseEvent* evento) {
    QWidget::closeEvent(evento);
    FecharPrograma();
}

TFormAbertura* MostrarAbertura(int congelarEm) {
    auto* janela = new TFormAbertura(congelarEm);
    janela->show();
    // Paints the first frame at once instead of waiting for the event loop.
    janela->repaint();
    return janela;
}

}  // namespace ov
