#include "widgets/uiconesvg.h"

#include "core/unumeros.h"
#include "core/utexto.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <unordered_map>

namespace ov {

double EscalaIcone = kEscalaIconePadrao;

QPoint PontoIcone(double x, double y, int cx, int cy, double escala) {
    // A path number far outside any icon ("M99999999999 0") is held at a distance that still
    // fits the painter's integer coordinates; NaN counts as 0.
    static constexpr int64_t kLimite = 1 << 24;
    auto deslocamento = [](double v) {
        return static_cast<int>(std::clamp<int64_t>(ArredondarInteiro(v), -kLimite, kLimite));
    };
    return QPoint(cx * 10 + deslocamento((x - 12) * escala),
                  cy * 10 + deslocamento((y - 12) * escala));
}

namespace {

struct TPontoR {
    double x = 0;
    double y = 0;
};

bool EhSeparador(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',';
}
bool EhLetra(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool EhDigito(char c) {
    return c >= '0' && c <= '9';
}

class TAnalisador {
public:
    TAnalisador(std::string_view caminho, int cx, int cy, double escala)
        : s(caminho), cx(cx), cy(cy), escala(escala) {}

    std::vector<TTraco> Tracar();

private:
    void PularSeparadores() {
        while (pos < s.size() && EhSeparador(s[pos]))
            ++pos;
    }

    // The length of the number at position i: an optional sign, digits and at most one dot
    // (a second dot starts the next number, so ".5.5" is two numbers), no exponent. 0 when
    // there is no digit.
    std::size_t MedirNumero(std::size_t i) const {
        const std::size_t ini = i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        bool digito = false, ponto = false;
        while (i < s.size()) {
            if (EhDigito(s[i])) {
                digito = true;
            } else if (s[i] == '.' && !ponto) {
                ponto = true;
            } else {
                break;
            }
            ++i;
        }
        return digito ? i - ini : 0;
    }

    bool HaNumero() const {
        std::size_t i = pos;
        while (i < s.size() && EhSeparador(s[i]))
            ++i;
        return MedirNumero(i) > 0;
    }

    // The next number; 0 without consuming anything when there is none.
    double Numero() {
        const std::size_t antes = pos;
        PularSeparadores();
        const std::size_t n = MedirNumero(pos);
        if (n == 0) {
            pos = antes;
            return 0;
        }
        std::size_t ini = pos;
        if (s[ini] == '+') ++ini;
        double v = 0;
        const auto [fim, erro] = std::from_chars(s.data() + ini, s.data() + pos + n, v);
        pos += n;
        return erro == std::errc() && fim == s.data() + pos ? v : 0;
    }

    void Adicionar(const TPontoR& p) { buffer.push_back(PontoIcone(p.x, p.y, cx, cy, escala)); }

    void FecharTraco() {
        if (buffer.size() >= 2) {
            tracos.push_back(buffer);
        } else if (buffer.size() == 1) {
            tracos.push_back({buffer[0], buffer[0] + QPoint(1, 0)});
        }
        buffer.clear();
    }

    void LinhaPara(const TPontoR& p) {
        Adicionar(p);
        atual = p;
    }

    void CurvaCubica(const TPontoR& p1, const TPontoR& p2, const TPontoR& p3) {
        const TPontoR p0 = atual;
        for (int i = 1; i <= 16; ++i) {
            const double t = i / 16.0, u = 1 - t;
            const double a = u * u * u, b = 3 * t * u * u, c = 3 * t * t * u, d = t * t * t;
            Adicionar({a * p0.x + b * p1.x + c * p2.x + d * p3.x,
                       a * p0.y + b * p1.y + c * p2.y + d * p3.y});
        }
        ultimoControle = p2;
        curvaAnterior = true;
        atual = p3;
    }

    void Arco(double rx, double ry, double rotacao, bool grande, bool horario, const TPontoR& fim);

    std::string_view s;
    int cx, cy;
    double escala;
    std::size_t pos = 0;
    std::vector<TTraco> tracos;
    TTraco buffer;
    TPontoR atual, inicio, ultimoControle;
    bool curvaAnterior = false;
};

void TAnalisador::Arco(double rx, double ry, double rotacao, bool grande, bool horario,
                       const TPontoR& fim) {
    const double x1 = atual.x, y1 = atual.y, x2 = fim.x, y2 = fim.y;
    // A zero or unreadable radius (NaN, infinite) draws a straight line, as a zero radius does.
    if (rx == 0 || ry == 0 || !std::isfinite(rx) || !std::isfinite(ry) || !std::isfinite(rotacao)) {
        Adicionar(fim);
        return;
    }
    constexpr double kPi = 3.14159265358979323846;
    const double phi = rotacao * kPi / 180;
    const double cp = std::cos(phi), sp = std::sin(phi);
    const double dx = (x1 - x2) / 2, dy = (y1 - y2) / 2;
    const double x1l = cp * dx + sp * dy;
    const double y1l = -sp * dx + cp * dy;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    const double lambda = x1l * x1l / (rx * rx) + y1l * y1l / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1l * y1l - ry * ry * x1l * x1l;
    const double den = rx * rx * y1l * y1l + ry * ry * x1l * x1l;
    double k = (den == 0 || num < 0) ? 0 : std::sqrt(num / den);
    if (grande == horario) k = -k;
    const double cxl = k * rx * y1l / ry;
    const double cyl = -k * ry * x1l / rx;
    const double ccx = cp * cxl - sp * cyl + (x1 + x2) / 2;
    const double ccy = sp * cxl + cp * cyl + (y1 + y2) / 2;
    const double theta1 = std::atan2((y1l - cyl) / ry, (x1l - cxl) / rx);
    double delta = std::atan2((-y1l - cyl) / ry, (-x1l - cxl) / rx) - theta1;
    if (horario && delta < 0) delta += 2 * kPi;
    if (!horario && delta > 0) delta -= 2 * kPi;
    // At most 7.5 degrees a segment, never fewer than 4; the small allowance keeps an arc of
    // exactly 30 degrees at 4 segments despite rounding in the angle.
    if (!std::isfinite(delta) || !std::isfinite(ccx) || !std::isfinite(ccy)) {
        Adicionar(fim);
        return;
    }
    const int n = std::max(4, static_cast<int>(std::ceil(std::fabs(delta) / (kPi / 24) - 1e-9)));
    for (int i = 1; i <= n; ++i) {
        const double theta = theta1 + delta * i / n;
        Adicionar({ccx + rx * cp * std::cos(theta) - ry * sp * std::sin(theta),
                   ccy + rx * sp * std::cos(theta) + ry * cp * std::sin(theta)});
    }
}

std::vector<TTraco> TAnalisador::Tracar() {
    // The command a number without a letter repeats: at first a move, after a move a line,
    // nothing after a close.
    char repetir = 'M';
    while (true) {
        PularSeparadores();
        if (pos >= s.size()) break;
        const std::size_t antes = pos;
        char cmd;
        if (EhLetra(s[pos])) {
            cmd = s[pos++];
        } else if (repetir != 0 && HaNumero()) {
            cmd = repetir;
        } else {
            ++pos;  // a stray character: skipped, so bad input never loops
            continue;
        }
        if (cmd != 'C' && cmd != 'c' && cmd != 'S' && cmd != 's') curvaAnterior = false;
        const bool rel = cmd >= 'a' && cmd <= 'z';
        const double ox = rel ? atual.x : 0, oy = rel ? atual.y : 0;
        switch (cmd) {
            case 'M':
            case 'm': {
                const double x = Numero(), y = Numero();
                FecharTraco();
                atual = inicio = {ox + x, oy + y};
                Adicionar(atual);
                repetir = rel ? 'l' : 'L';
                break;
            }
            case 'L':
            case 'l': {
                const double x = Numero(), y = Numero();
                LinhaPara({ox + x, oy + y});
                repetir = cmd;
                break;
            }
            case 'H':
            case 'h':
                LinhaPara({ox + Numero(), atual.y});
                repetir = cmd;
                break;
            case 'V':
            case 'v':
                LinhaPara({atual.x, oy + Numero()});
                repetir = cmd;
                break;
            case 'C':
            case 'c': {
                const double x1 = Numero(), y1 = Numero(), x2 = Numero(), y2 = Numero();
                const double x = Numero(), y = Numero();
                CurvaCubica({ox + x1, oy + y1}, {ox + x2, oy + y2}, {ox + x, oy + y});
                repetir = cmd;
                break;
            }
            case 'S':
            case 's': {
                const double x2 = Numero(), y2 = Numero(), x = Numero(), y = Numero();
                const TPontoR p1 = curvaAnterior ? TPontoR{2 * atual.x - ultimoControle.x,
                                                           2 * atual.y - ultimoControle.y}
                                                 : atual;
                CurvaCubica(p1, {ox + x2, oy + y2}, {ox + x, oy + y});
                repetir = cmd;
                break;
            }
            case 'A':
            case 'a': {
                const double rx = Numero(), ry = Numero(), rot = Numero();
                const bool grande = Numero() != 0, horario = Numero() != 0;
                const double x = Numero(), y = Numero();
                const TPontoR fim{ox + x, oy + y};
                Arco(rx, ry, rot, grande, horario, fim);
                atual = fim;
                repetir = cmd;
                break;
            }
            case 'Z':
            case 'z':
                Adicionar(inicio);
                FecharTraco();
                atual = inicio;
                Adicionar(inicio);
                repetir = 0;
                break;
            default:
                // Commands the icons do not use (Q, T, ...) are skipped with their numbers;
                // the current point stays where it was.
                while (pos < s.size() && !EhLetra(s[pos]))
                    ++pos;
                repetir = 0;
                break;
        }
        if (pos == antes) ++pos;
    }
    FecharTraco();
    return std::move(tracos);
}

// Puts EscalaIcone back however the drawing ends.
class TGuardaEscala {
public:
    TGuardaEscala() : FAnterior(EscalaIcone) {}
    ~TGuardaEscala() { EscalaIcone = FAnterior; }
    TGuardaEscala(const TGuardaEscala&) = delete;
    TGuardaEscala& operator=(const TGuardaEscala&) = delete;

private:
    double FAnterior;
};

// The pen's width in tenths of a pixel for an icon of tamanho pixels.
double LarguraCanetaIcone(int tamanho, double espessura) {
    return std::max(1.0, std::nearbyint(tamanho * 10.0 / 24.0 * espessura));
}

}  // namespace

std::vector<TTraco> TracarCaminhoSvg(std::string_view caminho, int cx, int cy, double escala) {
    return TAnalisador(caminho, cx, cy, escala).Tracar();
}

void DesenharCaminhoSvg(QPainter& p, int cx, int cy, std::string_view caminho) {
    for (const TTraco& t : TracarCaminhoSvg(caminho, cx, cy, EscalaIcone))
        p.drawPolyline(t.data(), static_cast<int>(t.size()));
}

void DesenharIconeSvgDireto(QPainter& p, int x, int y, double espessura, const QColor& fundo,
                            const QColor& caneta, std::string_view caminho, int tamanho) {
    if (tamanho < 4) return;
    TGuardaEscala guarda;
    if (fundo.isValid())
        p.fillRect(QRect(x - tamanho / 2, y - tamanho / 2, tamanho, tamanho), fundo);
    EscalaIcone = tamanho * 10.0 / 24.0;

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // Device points are tenths of a pixel. The icons were designed on bitmaps of four times
    // the size, where a point lit the quarter-pixel right and below it; the shift of one
    // eighth of a pixel keeps the strokes where they were designed.
    p.translate(0.125, 0.125);
    p.scale(0.1, 0.1);
    QPen pen(caneta);
    pen.setWidthF(LarguraCanetaIcone(tamanho, espessura));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    DesenharCaminhoSvg(p, x, y, caminho);
    p.restore();
}

namespace uiconesvg {

// One icon as drawn: what decides its pixels. The colours are whole (an opaque square).
struct TChaveIcone {
    std::string Caminho;
    int Tamanho = 0;
    double Espessura = 0;
    QRgb Fundo = 0;
    QRgb Caneta = 0;
    int Razao = 1;  // device pixels per pixel
    bool operator==(const TChaveIcone&) const = default;
};

struct THashChaveIcone {
    std::size_t operator()(const TChaveIcone& c) const noexcept {
        std::size_t h = std::hash<std::string>()(c.Caminho);
        for (const std::size_t v :
             {std::hash<int>()(c.Tamanho), std::hash<double>()(c.Espessura),
              std::hash<QRgb>()(c.Fundo), std::hash<QRgb>()(c.Caneta), std::hash<int>()(c.Razao)})
            h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        return h;
    }
};

// What the first drawing of an icon left: its square's image, or none when its strokes reach
// past the square (those keep being drawn in place, where the ink outside lands too).
struct TIconeGuardado {
    QImage Imagem;
};

// The icons kept, per thread (painting off the interface thread keeps its own). A page shows
// a few dozen; past the limit they are all dropped and drawn again as they come.
constexpr std::size_t kMaximoIcones = 512;
thread_local std::unordered_map<TChaveIcone, TIconeGuardado, THashChaveIcone> iconesGuardados;

// Whether the stroked ink of the path stays inside its tamanho x tamanho square: every point
// with half the pen round it (the round caps and joins), and a thirty-second of a pixel for
// the stroker's curves.
bool TracoCabeNoQuadrado(std::string_view caminho, int tamanho, double espessura) {
    const int centro = tamanho / 2;
    const double margem = LarguraCanetaIcone(tamanho, espessura) / 20.0 + 1.0 / 32;
    for (const TTraco& t : TracarCaminhoSvg(caminho, centro, centro, tamanho * 10.0 / 24.0))
        for (const QPoint& ponto : t) {
            const double x = ponto.x() / 10.0 + 0.125, y = ponto.y() / 10.0 + 0.125;
            if (x - margem < 0 || y - margem < 0 || x + margem > tamanho || y + margem > tamanho)
                return false;
        }
    return true;
}

// The device pixels per pixel of a painter whose drawing an image of the icon's square
// reproduces exactly, or 0: a raster painter at a whole ratio, moved by whole pixels only, with
// nothing that blends the image unlike the strokes (opacity, another composition) and no clip
// that cuts into the square (a clip round a whole area of icons, as the start page's tiles,
// leaves every pixel of them as it is).
int RazaoParaImagem(QPainter& p, const QRect& quadrado) {
    if (!p.paintEngine() || p.paintEngine()->type() != QPaintEngine::Raster) return 0;
    if (p.opacity() != 1.0 || p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return 0;
    if (p.hasClipping()) {
        const QRegion recorte = p.clipRegion();
        if (recorte.rectCount() != 1 || !recorte.boundingRect().contains(quadrado)) return 0;
    }
    const QTransform& m = p.worldTransform();
    if (m.type() > QTransform::TxTranslate || m.dx() != std::floor(m.dx()) ||
        m.dy() != std::floor(m.dy()))
        return 0;
    const qreal razao = p.device() ? p.device()->devicePixelRatio() : 1.0;
    if (razao < 1 || razao > 8 || razao != std::floor(razao)) return 0;
    return static_cast<int>(razao);
}

}  // namespace uiconesvg

void DesenharIconeSvg(QPainter& p, int x, int y, double espessura, const QColor& fundo,
                      const QColor& caneta, std::string_view caminho, int tamanho) {
    using namespace uiconesvg;
    if (tamanho < 4) return;
    // The same icon at the same size and colours is the same square of pixels: drawn once into
    // an image, then copied. Stroking it again on every paint cost a button most of its paint.
    // Only an opaque square is kept (a see-through one blends with what lies behind it).
    const QRect quadrado(x - tamanho / 2, y - tamanho / 2, tamanho, tamanho);
    const int razao = fundo.isValid() && fundo.alpha() == 255 ? RazaoParaImagem(p, quadrado) : 0;
    if (razao == 0) {
        DesenharIconeSvgDireto(p, x, y, espessura, fundo, caneta, caminho, tamanho);
        return;
    }
    TChaveIcone chave{std::string(caminho), tamanho, espessura, fundo.rgba(), caneta.rgba(), razao};
    auto i = iconesGuardados.find(chave);
    if (i == iconesGuardados.end()) {
        if (iconesGuardados.size() >= kMaximoIcones) iconesGuardados.clear();
        TIconeGuardado novo;
        if (TracoCabeNoQuadrado(caminho, tamanho, espessura)) {
            novo.Imagem =
                QImage(tamanho * razao, tamanho * razao, QImage::Format_ARGB32_Premultiplied);
            novo.Imagem.setDevicePixelRatio(razao);
            QPainter q(&novo.Imagem);
            DesenharIconeSvgDireto(q, tamanho / 2, tamanho / 2, espessura, fundo, caneta, caminho,
                                   tamanho);
        }
        i = iconesGuardados.emplace(std::move(chave), std::move(novo)).first;
    }
    if (i->second.Imagem.isNull()) {
        DesenharIconeSvgDireto(p, x, y, espessura, fundo, caneta, caminho, tamanho);
        return;
    }
    p.drawImage(quadrado.topLeft(), i->second.Imagem);
}

std::size_t QtdIconesGuardados() {
    std::size_t n = 0;
    for (const auto& [chave, icone] : uiconesvg::iconesGuardados)
        if (!icone.Imagem.isNull()) ++n;
    return n;
}

std::string NumeroCaminho(double valor) {
    return FormatarNumeroPonto(valor);
}

std::string MontarCirculoSvg(double cx, double cy, double r) {
    return MontarElipseSvg(cx, cy, r, r);
}

std::string MontarElipseSvg(double cx, double cy, double rx, double ry) {
    const std::string a = NumeroCaminho(rx) + " " + NumeroCaminho(ry) + " 0 1 0 ";
    return "M" + NumeroCaminho(cx - rx) + " " + NumeroCaminho(cy) + "a" + a +
           NumeroCaminho(2 * rx) + " 0a" + a + NumeroCaminho(-2 * rx) + " 0z";
}

std::string MontarRetanguloSvg(double x, double y, double w, double h, double r) {
    const std::string R = NumeroCaminho(r), mR = NumeroCaminho(-r);
    const std::string a = "a" + R + " " + R + " 0 0 1 ";
    return "M" + NumeroCaminho(x + r) + " " + NumeroCaminho(y) + "H" + NumeroCaminho(x + w - r) +
           a + R + " " + R + "V" + NumeroCaminho(y + h - r) + a + mR + " " + R + "H" +
           NumeroCaminho(x + r) + a + mR + " " + mR + "V" + NumeroCaminho(y + r) + a + R + " " +
           mR + "z";
}

}  // namespace ov
