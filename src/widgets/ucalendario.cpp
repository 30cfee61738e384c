/*
 * Converts between day counts (days since kDiaZero, 30/12/1899, with any time fraction dropped)
 * and dates, reads and writes dd/mm/yyyy text, works out the preset periods, and builds a date
 * field whose button opens a month pop-up. TCampoData owns a rounded frame holding a QLineEdit and
 * a TBotaoCalendario. Typing is re-masked through AoMudarTexto, and Enter calls AoMudar. Alt+Down
 * or a click on the button calls MostrarCalendario, which opens a TCalendarioPop through
 * AbrirCalendario; the chosen day comes back to AoEscolherData through a QPointer guard. The
 * pop-up's TQuadroCalendario passes painting and pointer events to the pop-up, which holds the
 * shown month, the chosen day and the zone under the pointer; "today" comes from HojeCalendario,
 * whose source can be replaced under a mutex.
 */
#include "widgets/ucalendario.h"

#include "core/udatahora.h"
#include "core/utexto.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/umarcafoco.h"
#include "widgets/upainel.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QDate>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>
#include <mutex>
#include <utility>

namespace ov {

namespace {

// AbrirCalendario compares the given date against this day count: any earlier value, including 0
// when nothing was read, opens the pop-up on today instead.
constexpr double kPrimeiroDia2000 = 36526;  // 01/01/2000
// CalcularPosicaoCalendario uses this size to keep the pop-up on screen; the inner view is 2 px
// smaller each way, so a 1 px border of the window palette shows round it.
constexpr int kLarguraPop = 300;
constexpr int kAlturaPop = 352;

// Day 0 of every count here; day 1 is 31/12/1899.
const QDate kDiaZero(1899, 12, 30);

// The floor drops the time of day, so 36526.75 gives the same date as 36526, and -0.5 gives day
// -1.
QDate ParaData(double dia) {
    return kDiaZero.addDays(static_cast<qint64>(std::floor(dia)));
}

double DeData(const QDate& d) {
    return static_cast<double>(kDiaZero.daysTo(d));
}

// Function-local statics are built on first use, so the lock and the source exist before any
// caller reaches them.
std::mutex& TravaHoje() {
    static std::mutex trava;
    return trava;
}

std::function<double()>& FonteHoje() {
    static std::function<double()> fonte;
    return fonte;
}

// A run of characters read as a number the way the field reads them: digits with an optional
// sign; anything else reads 0.
int LerInteiro(const QString& trecho) {
    // toInt must succeed and every character must be a digit or a sign, so a run like "ab" reads
    // 0, which the date checks then reject.
    bool ok = false;
    const int v = trecho.toInt(&ok, 10);
    if (!ok) return 0;
    for (QChar c : trecho)
        if (!(c.isDigit() || c == u'-' || c == u'+')) return 0;
    return v;
}

// Indexed by month - 1 when the pop-up paints its title.
const char* const kMeses[12] = {"Janeiro",  "Fevereiro", "Março",    "Abril",
                                "Maio",     "Junho",     "Julho",    "Agosto",
                                "Setembro", "Outubro",   "Novembro", "Dezembro"};
// Sunday first, matching the Sunday-start grid of PrimeiroDiaGrade.
const char* const kSemana[7] = {"D", "S", "T", "Q", "Q", "S", "S"};

// Text with its top-left corner at (x, y).
void EscreverEm(QPainter& p, int x, int y, const QString& texto) {
    // The 10000 px wide box keeps the text on one line without clipping; its height comes from the
    // painter's font.
    p.drawText(QRect(x, y, 10000, AlturaTexto(p)),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, texto);
}

}  // namespace

// An empty function brings back the system date in HojeCalendario.
void DefinirFonteHoje(std::function<double()> fonte) {
    std::lock_guard<std::mutex> g(TravaHoje());
    FonteHoje() = std::move(fonte);
}

// The source is copied under the lock and called outside it, so a source that itself calls
// DefinirFonteHoje cannot deadlock; its result is floored to a whole day.
double HojeCalendario() {
    std::function<double()> fonte;
    {
        std::lock_guard<std::mutex> g(TravaHoje());
        fonte = FonteHoje();
    }
    if (fonte) return std::floor(fonte());
    return DeData(QDate::currentDate());
}

bool LerTextoData(const QString& texto, double& data) {
    // Only characters 0-1, 3-4 and 6-9 are read as day, month and year; for "25/12/2024" that is
    // 25, 12 and 2024, and the characters at 2 and 5 take no part.
    if (texto.size() != 10) return false;
    const int dia = LerInteiro(texto.mid(0, 2));
    const int mes = LerInteiro(texto.mid(3, 2));
    const int ano = LerInteiro(texto.mid(6, 4));
    // Years outside 2000-2100 are refused, and QDate::isValid refuses combinations such as 31/02.
    if (ano < 2000 || ano > 2100) return false;
    if (!QDate::isValid(ano, mes, dia)) return false;
    data = DeData(QDate(ano, mes, dia));
    return true;
}

// Every period ends exclusively at fim, with d = SoData(hoje): 0 is [d, d+1), 1 is the day before,
// 2 the last 7 days including today, and any other value the last 30.
void LimitesPeriodoPadrao(int periodo, double hoje, double& inicio, double& fim) {
    const double d = SoData(hoje);
    switch (periodo) {
        case 0:
            inicio = d;
            fim = d + 1;
            break;
        case 1:
            inicio = d - 1;
            fim = d;
            break;
        case 2:
            inicio = d - 6;
            fim = d + 1;
            break;
        default:
            inicio = d - 29;
            fim = d + 1;
            break;
    }
}

// Returns an empty string on success and a message for the user otherwise, leaving inicio and fim
// untouched on failure.
QString ValidarPeriodoDigitado(const QString& de, const QString& ate, double& inicio, double& fim) {
    double d1 = 0, d2 = 0;
    if (!LerTextoData(de, d1) || !LerTextoData(ate, d2))
        return QStringLiteral("Digite as duas datas no formato dd/mm/aaaa.");
    if (d1 > d2) return QStringLiteral("A data final não pode ser antes da inicial.");
    // From 01/01/2024 to 01/01/2025 the difference is 366 (2024 is a leap year) and passes; to
    // 02/01/2025 it is 367 and is refused.
    if (std::lround(d2 - d1) > 366) return QStringLiteral("Escolha no máximo um ano por busca.");
    inicio = d1;
    // One past the last day, so the typed end date is included.
    fim = d2 + 1;
    return {};
}

QString TextoPeriodo(double inicio, double fim) {
    // A one-day period shows a single date; a longer one shows "dd/mm a dd/mm/yyyy" with fim - 1
    // as its last day, e.g. [10/03, 17/03) reads "10/03 a 16/03/yyyy".
    if (std::lround(fim - inicio) != 1)
        return QString::fromStdString(FormatarDataHora(inicio, "dd/mm")) + QStringLiteral(" a ") +
               QString::fromStdString(FormatarDataHora(fim - 1, "dd/mm/yyyy"));
    return QString::fromStdString(FormatarDataHora(inicio, "dd/mm/yyyy"));
}

QString FormatarTextoData(double data) {
    // In Qt's format MM is the month, as opposed to the lowercase mm used by FormatarDataHora
    // above.
    return ParaData(data).toString(QStringLiteral("dd/MM/yyyy"));
}

QString FormatarDataEmDigitacao(const QString& texto) {
    // The text is reduced to its digits and re-masked, so a paste with other separators comes out
    // in the field's own form.
    return ParaQString(FormatarDataDigitada(SoDigitos(ParaUtf8(texto))));
}

// ---------------------------------------------------------------------------------------------
// TCampoData

TCampoData::TCampoData(QObject* dono, QWidget* pai, int esquerda, int topo,
                       std::function<void(TCampoData*)> aoMudar)
    : QObject(dono), AoMudar(std::move(aoMudar)) {
    // A field's frame: the focus ring goes round the rounded field, as on the other fields,
    // not tight round the edit inside it.
    FPainel = new TAnelCampo(pai);
    FPainel->DefinirCor(CorRGB(paleta::AzulPalido));
    // The field is a fixed 150x38; a radius of 19, half its height, rounds its ends fully.
    FPainel->setGeometry(esquerda, topo, 150, 38);
    DefinirRaio(FPainel, 19);

    FEdicao = new QLineEdit(FPainel);
    FEdicao->setFrame(false);
    FEdicao->setText(QString());
    QPalette paleta = FEdicao->palette();
    paleta.setColor(QPalette::Base, CorRGB(paleta::AzulPalido));
    FEdicao->setPalette(paleta);
    FEdicao->setFont(FonteKit(16));
    // Ten characters hold exactly dd/mm/yyyy.
    FEdicao->setMaxLength(10);

    FBotao = new TBotaoCalendario(this, FPainel);
    LigarAnelFoco(FEdicao);

    connect(FEdicao, &QLineEdit::textChanged, this, [this] { AoMudarTexto(); });
    // Raw addresses are kept for eventFilter, which must recognise the objects while they are
    // being destroyed.
    FObjetoEdicao = FEdicao.data();
    FObjetoPainel = FPainel.data();
    FEdicao->installEventFilter(this);
    FPainel->installEventFilter(this);
    // Lays out the edit and button once before any Resize event arrives.
    Posicionar();
}

TCampoData::~TCampoData() {
    // The frame goes with the field when the field goes first.
    if (FEdicao) FEdicao->removeEventFilter(this);
    if (FPainel) {
        FPainel->removeEventFilter(this);
        // Deleting the frame also deletes the edit and the button, which are its children.
        delete FPainel.data();
    }
}

QWidget* TCampoData::BotaoCalendario() const {
    return FBotao;
}

void TCampoData::Posicionar() {
    if (!FPainel) return;
    const int w = FPainel->width();
    // The edit runs from x=12 to 34 px short of the right edge, where the 26 px button stands; at
    // w=150 the edit is 104 wide and the button starts at 116.
    if (FEdicao) FEdicao->setGeometry(12, 9, std::max(0, w - 46), 22);
    if (FBotao) FBotao->setGeometry(w - 34, 6, 26, 26);
}

bool TCampoData::LerData(double& data) const {
    return FEdicao && LerTextoData(FEdicao->text(), data);
}

void TCampoData::DefinirData(double data) {
    if (FEdicao) FEdicao->setText(FormatarTextoData(data));
}

void TCampoData::AoMudarTexto() {
    // FFormatando stops the textChanged raised by setText below from re-entering; TGuarda clears
    // it on every exit from the function.
    if (FFormatando || !FEdicao) return;
    const QString atual = FEdicao->text();
    const QString novo = FormatarDataEmDigitacao(atual);
    if (novo == atual) return;
    struct TGuarda {
        bool& f;
        ~TGuarda() { f = false; }
    } guarda{FFormatando};
    FFormatando = true;
    FEdicao->setText(novo);
    // Keeps typing at the end of the re-masked text.
    FEdicao->setCursorPosition(static_cast<int>(novo.size()));
}

bool TCampoData::eventFilter(QObject* objeto, QEvent* evento) {
    // Compared by address only: events also arrive while the frame and the edit are being
    // destroyed, when they are no longer of their own class.
    if (objeto == FObjetoPainel && evento->type() == QEvent::Resize) {
        Posicionar();
    } else if (objeto == FObjetoEdicao && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Returning true stops Enter at the edit once AoMudar has run.
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            if (AoMudar) AoMudar(this);
            return true;
        }
        if (tecla->key() == Qt::Key_Down && (tecla->modifiers() & Qt::AltModifier)) {
            MostrarCalendario();
            return true;
        }
    }
    return QObject::eventFilter(objeto, evento);
}

void TCampoData::MostrarCalendario() {
    double data = 0;
    // A text that does not read as a date opens the pop-up on today.
    if (!LerData(data)) data = HojeCalendario();
    // The callback may run after the field is gone; the QPointer makes it do nothing then.
    QPointer<TCampoData> eu(this);
    AbrirCalendario(
        FPainel,
        [eu](double dia) {
            if (eu) eu->AoEscolherData(dia);
        },
        data);
}

void TCampoData::AoEscolherData(double data) {
    // The text set here is already in mask form, so AoMudarTexto leaves it as it is before AoMudar
    // is told.
    DefinirData(data);
    if (AoMudar) AoMudar(this);
}

// ---------------------------------------------------------------------------------------------
// TBotaoCalendario

TBotaoCalendario::TBotaoCalendario(TCampoData* campo, QWidget* pai) : QWidget(pai), FCampo(campo) {
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Escolher no calendário (ou digite a data)"));
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    DeclararParadaTab(this);
}

void TBotaoCalendario::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The highlight lives on the field and is set by enterEvent and leaveEvent below.
    const bool realce = FCampo && FCampo->FBotaoRealcado;
    p.fillRect(rect(), CorRGB(realce ? paleta::AzulSelecao : paleta::AzulPalido));

    // Centres a 16x16 icon: on a 26x26 button b and c are both 5.
    const int b = (width() - 16) / 2;
    const int c = (height() - 16) / 2;
    const QColor azul = CorRGB(paleta::Azul);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(azul, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    // The calendar body starts 2 px below the top, the line at c+7 marks its header, the two short
    // strokes are its rings, and the two squares are days.
    p.drawRoundedRect(RetanguloGdi(TRetangulo{b, c + 2, b + 16, c + 16}, 2), 1, 1);
    p.drawLine(QPointF(b, c + 7), QPointF(b + 16, c + 7));
    p.drawLine(QPointF(b + 4, c), QPointF(b + 4, c + 4));
    p.drawLine(QPointF(b + 12, c), QPointF(b + 12, c + 4));
    p.fillRect(QRect(b + 4, c + 10, 3, 3), azul);
    p.fillRect(QRect(b + 9, c + 10, 3, 3), azul);
}

void TBotaoCalendario::mousePressEvent(QMouseEvent* evento) {
    if (evento->button() == Qt::LeftButton) FPressionado = true;
    QWidget::mousePressEvent(evento);
}

void TBotaoCalendario::mouseReleaseEvent(QMouseEvent* evento) {
    // A click needs a left press on the button and a left release inside it; a press that is
    // dragged out and released does nothing.
    const bool clicou = FPressionado && evento->button() == Qt::LeftButton &&
                        rect().contains(evento->position().toPoint());
    if (evento->button() == Qt::LeftButton) FPressionado = false;
    QWidget::mouseReleaseEvent(evento);
    // The pop-up opens only after the base handler has finished with the release.
    if (clicou && FCampo) FCampo->MostrarCalendario();
}

void TBotaoCalendario::keyPressEvent(QKeyEvent* evento) {
    // Keys that are not click keys, or a button without its field, go to the base handler.
    if (!TeclaDeClique(evento) || !FCampo) {
        QWidget::keyPressEvent(evento);
        return;
    }
    evento->accept();
    FCampo->MostrarCalendario();
}

void TBotaoCalendario::enterEvent(QEnterEvent* evento) {
    if (FCampo) FCampo->FBotaoRealcado = true;
    update();
    QWidget::enterEvent(evento);
}

void TBotaoCalendario::leaveEvent(QEvent* evento) {
    if (FCampo) FCampo->FBotaoRealcado = false;
    update();
    QWidget::leaveEvent(evento);
}

// ---------------------------------------------------------------------------------------------
// TCalendarioPop

namespace {

// The month view: paints and hands the pointer to its pop-up.
class TQuadroCalendario : public QWidget {
public:
    TQuadroCalendario(TCalendarioPop* pop) : QWidget(pop), FPop(pop) {
        // Mouse tracking delivers moves with no button held, which the hover highlight needs.
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent, true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        FPop->PintarQuadro(p);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const QPoint pt = e->position().toPoint();
        FPop->MoverPara(pt.x(), pt.y());
    }
    void leaveEvent(QEvent*) override { FPop->SairDoQuadro(); }
    // A choice is made on release, by the zone under the release point.
    void mouseReleaseEvent(QMouseEvent* e) override {
        const QPoint pt = e->position().toPoint();
        FPop->SoltarEm(pt.x(), pt.y());
    }

private:
    TCalendarioPop* FPop;
};

}  // namespace

TCalendarioPop::TCalendarioPop(QWidget* pai)
    : QWidget(pai, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint) {
    // Closing the pop-up, by a choice, Escape or a click outside the popup, also frees it.
    setAttribute(Qt::WA_DeleteOnClose, true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, CorRGB(0xC8DCE8));
    setPalette(paleta);
    setFixedSize(kLarguraPop, kAlturaPop);
    FQuadro = new TQuadroCalendario(this);
    FQuadro->setGeometry(1, 1, 298, 350);
    // Opens on today until AbrirCalendario sets the date it was given.
    DefinirData(HojeCalendario());
}

void TCalendarioPop::DefinirData(double data) {
    // Both values are whole days, so PintarQuadro can compare grid days to them with ==.
    FDataEscolhida = std::floor(data);
    const QDate d = ParaData(data);
    FMesMostrado = DeData(QDate(d.year(), d.month(), 1));
    if (FQuadro) FQuadro->update();
}

void TCalendarioPop::MudarMes(int meses) {
    // FMesMostrado is always a first of the month, so adding months never lands on a clamped
    // end-of-month day.
    FMesMostrado = DeData(ParaData(FMesMostrado).addMonths(meses));
    FQuadro->update();
}

double TCalendarioPop::PrimeiroDiaGrade(double mes) {
    // Day 1 (31/12/1899) was a Sunday.
    const auto dia = static_cast<long long>(std::floor(mes));
    // The double modulo keeps the weekday within 0-6 for negative days. For 01/01/2000 (36526),
    // 36525 % 7 is 6, a Saturday, so the grid starts at 36520.
    const long long semana = ((dia - 1) % 7 + 7) % 7;  // 0 = Sunday
    return static_cast<double>(dia - semana);
}

// Coordinates are in the month view. The grid is 7 columns of 40 px from x=10 and 6 rows of 38 px
// from y=82, ending at 290 and 310; point (95, 130) falls in row 1, column 2, cell 9.
int TCalendarioPop::ZonaEm(int x, int y, int& celula) {
    celula = -1;
    if (y >= 8 && y <= 44) {
        if (x >= 10 && x <= 54) return zcMesAnterior;
        if (x >= 244 && x <= 288) return zcMesSeguinte;
        return zcNenhuma;
    }
    if (y >= 82 && y < 310 && x >= 10 && x < 290) {
        celula = (y - 82) / 38 * 7 + (x - 10) / 40;
        return zcDia;
    }
    if (y >= 316 && y <= 346) return zcHoje;
    return zcNenhuma;
}

QRect TCalendarioPop::RetanguloCelula(int celula) {
    // The reverse of ZonaEm's cell arithmetic: cell 9 is the rectangle at (90, 120).
    return QRect(10 + 40 * (celula % 7), 82 + 38 * (celula / 7), 40, 38);
}

void TCalendarioPop::MoverPara(int x, int y) {
    int celula = -1;
    const int zona = ZonaEm(x, y, celula);
    // Repaints only when the zone or the cell under the pointer changes.
    if (zona == FZonaSobMouse && celula == FDiaSobMouse) return;
    FZonaSobMouse = zona;
    FDiaSobMouse = celula;
    FQuadro->update();
}

void TCalendarioPop::SairDoQuadro() {
    FZonaSobMouse = zcNenhuma;
    FDiaSobMouse = -1;
    FQuadro->update();
}

void TCalendarioPop::SoltarEm(int x, int y) {
    int celula = -1;
    switch (ZonaEm(x, y, celula)) {
        case zcMesAnterior:
            MudarMes(-1);
            break;
        case zcMesSeguinte:
            MudarMes(1);
            break;
        case zcDia:
            // The cell index counts days from the grid's first Sunday, so cell 9 is that day plus
            // 9.
            Escolher(PrimeiroDiaGrade() + celula);
            break;
        case zcHoje:
            Escolher(HojeCalendario());
            break;
        default:
            break;
    }
}

void TCalendarioPop::Escolher(double data) {
    // The callback is taken first: it is called at most once, whatever it does.
    auto aviso = std::move(AoEscolherDia);
    AoEscolherDia = nullptr;
    close();
    // The choice is reported floored to a whole day after the pop-up has closed.
    if (aviso) aviso(std::floor(data));
}

void TCalendarioPop::keyPressEvent(QKeyEvent* evento) {
    // Escape closes without calling AoEscolherDia; Left and Right step through months as the
    // arrows do.
    switch (evento->key()) {
        case Qt::Key_Escape:
            evento->accept();
            close();
            return;
        case Qt::Key_Left:
            evento->accept();
            MudarMes(-1);
            return;
        case Qt::Key_Right:
            evento->accept();
            MudarMes(1);
            return;
        default:
            QWidget::keyPressEvent(evento);
    }
}

void TCalendarioPop::PintarQuadro(QPainter& p) {
    const int wq = FQuadro->width();
    const QColor azul = CorRGB(paleta::Azul);
    const QColor azulClaro = CorRGB(paleta::AzulSelecao);
    p.fillRect(FQuadro->rect(), Qt::white);
    p.setRenderHint(QPainter::Antialiasing, true);

    // Title.
    const QDate mes = ParaData(FMesMostrado);
    UsarFonte(p, 18, 2, Qt::black);
    const QString titulo = QString::fromUtf8(kMeses[mes.month() - 1]) + QLatin1Char(' ') +
                           QStringLiteral("%1").arg(mes.year(), 4, 10, QLatin1Char('0'));
    EscreverEm(p, (wq - LarguraTexto(p, titulo)) / 2, 26 - AlturaTexto(p) / 2, titulo);

    // Month arrows.
    for (int lado = 0; lado < 2; ++lado) {
        const int x = lado == 0 ? 32 : wq - 32;
        const int y = 26;
        // s flips the chevron so the left arrow points left and the right one points right.
        const int s = lado == 0 ? 1 : -1;
        if (FZonaSobMouse == (lado == 0 ? zcMesAnterior : zcMesSeguinte)) {
            p.setPen(Qt::NoPen);
            p.setBrush(azulClaro);
            p.drawRoundedRect(QRectF(x - 22, y - 18, 44, 36), 7, 7);
        }
        p.setPen(QPen(azul, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        const QPointF seta[3] = {QPointF(x + 3 * s, y - 7), QPointF(x - 3 * s, y),
                                 QPointF(x + 3 * s, y + 7)};
        p.drawPolyline(seta, 3);
    }

    // Weekday heads.
    UsarFonte(p, 13, 2, CorRGB(0x7A93A6));
    for (int i = 0; i < 7; ++i) {
        const QString t = QString::fromLatin1(kSemana[i]);
        EscreverEm(p, 10 + 40 * i + (40 - LarguraTexto(p, t)) / 2, 56, t);
    }

    // Days.
    const double primeiro = PrimeiroDiaGrade();
    const double hoje = HojeCalendario();
    // 42 cells, six weeks, hold any month whatever weekday it starts on.
    for (int i = 0; i < 42; ++i) {
        const double dia = primeiro + i;
        const QDate d = ParaData(dia);
        const QRect cel = RetanguloCelula(i);
        const int x = cel.left();
        const int topo = cel.top();
        const QRectF circulo(x + 3, topo + 2, 34, 34);
        bool negrito = false;
        // Days of the neighbouring months are greyed.
        QColor corTexto = d.month() == mes.month() ? QColor(Qt::black) : CorRGB(0xB4C3CF);
        // The chosen day's filled circle takes the place of the hover fill and of today's ring.
        if (dia == FDataEscolhida) {
            p.setPen(Qt::NoPen);
            p.setBrush(azul);
            p.drawEllipse(circulo);
            corTexto = Qt::white;
            negrito = true;
        } else {
            if (FZonaSobMouse == zcDia && FDiaSobMouse == i) {
                p.setPen(Qt::NoPen);
                p.setBrush(azulClaro);
                p.drawEllipse(circulo);
            }
            if (dia == hoje) {
                p.setPen(QPen(azul, 2));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(RetanguloGdi(TRetangulo{x + 4, topo + 3, x + 36, topo + 35}, 2));
                negrito = true;
            }
        }
        UsarFonte(p, 15, negrito ? 2 : 0, corTexto);
        p.drawText(cel, Qt::AlignCenter | Qt::TextSingleLine, QString::number(d.day()));
    }

    // "Hoje".
    if (FZonaSobMouse == zcHoje) {
        p.setPen(Qt::NoPen);
        p.setBrush(azulClaro);
        p.drawRoundedRect(QRectF(106, 318, 88, 26), 6, 6);
    }
    UsarFonte(p, 14, 2, azul);
    const QString hojeTexto = QStringLiteral("Hoje");
    EscreverEm(p, (wq - LarguraTexto(p, hojeTexto)) / 2, 331 - AlturaTexto(p) / 2, hojeTexto);
}

QPoint CalcularPosicaoCalendario(const QPoint& abaixo, const QPoint& acima,
                                 const QRect& areaTrabalho) {
    QPoint p = abaixo;
    const int baixoArea = areaTrabalho.y() + areaTrabalho.height();
    const int direitaArea = areaTrabalho.x() + areaTrabalho.width();
    // The pop-up goes above the control when it would pass the bottom of the area: with the bottom
    // at 1080 and abaixo at y=800, 800+352 overflows.
    if (baixoArea < p.y() + kAlturaPop) p = acima;
    // A pop-up that would pass the right edge is moved left so it ends there.
    if (direitaArea < p.x() + kLarguraPop) p.setX(direitaArea - kLarguraPop);
    return p;
}

TCalendarioPop* AbrirCalendario(QWidget* controle, std::function<void(double)> aoEscolherDia,
                                double data) {
    // Parented to the control's window, though the Popup flag makes it a window of its own.
    auto* pop = new TCalendarioPop(controle ? controle->window() : nullptr);
    pop->AoEscolherDia = std::move(aoEscolherDia);
    if (data < kPrimeiroDia2000) data = HojeCalendario();
    pop->DefinirData(data);

    if (controle) {
        const QPoint abaixo = controle->mapToGlobal(QPoint(0, controle->height() + 4));
        // 356 is the pop-up's height plus the same 4 px gap used below.
        const QPoint acima = controle->mapToGlobal(QPoint(0, -356));
        QScreen* tela = QGuiApplication::screenAt(abaixo);
        if (!tela) tela = controle->screen();
        // Without a screen a 10000x10000 area is used, so the pop-up stays at abaixo.
        const QRect area = tela ? tela->availableGeometry() : QRect(abaixo, QSize(10000, 10000));
        pop->move(CalcularPosicaoCalendario(abaixo, acima, area));
    }
    pop->show();
    ArredondarJanela(pop, 12);
    return pop;
}

}  // namespace ov
