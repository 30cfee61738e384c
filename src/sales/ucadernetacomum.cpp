/*
 * Shared helpers for the credit book's views. It has a key filter for amount fields, a focus
 * keeper that takes focus off what opened a view and gives it back on close, and texts for money,
 * dates and day counts. It also reads typed dates and draws an icon button, which its factory
 * makes. TFocoDaVista keeps the opener between Tomar and Devolver, and Soltar only clears focus
 * inside the view.
 */
#include "sales/ucadernetacomum.h"

#include "core/uapi.h"
#include "core/unumeros.h"
#include "widgets/udesenho.h"
#include "widgets/uiconesvg.h"
#include "widgets/upainel.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPainter>

#include <cmath>

namespace ov {

namespace ucadernetacomum {

class TFiltroTeclasValor : public QObject {
public:
    explicit TFiltroTeclasValor(QObject* dono) : QObject(dono) {}

protected:
    // Only key presses are filtered, and returning true swallows the key. Copy, paste, cut,
    // backspace, tab and keys with no text (arrows, Delete) pass. A press whose text holds
    // anything but digits, comma or point is dropped, so "a" is eaten and "5" passes.
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) return QObject::eventFilter(objeto, evento);
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->matches(QKeySequence::Copy) || tecla->matches(QKeySequence::Paste) ||
            tecla->matches(QKeySequence::Cut))
            return false;
        const int k = tecla->key();
        if (k == Qt::Key_Backspace || k == Qt::Key_Tab || k == Qt::Key_Backtab) return false;
        const QString texto = tecla->text();
        if (texto.isEmpty()) return false;
        for (QChar c : texto)
            if (!c.isDigit() && c != QLatin1Char(',') && c != QLatin1Char('.')) return true;
        return false;
    }
};

// A settlement or an entry whose request went out without an answer may have been recorded
// all the same: the error says so, so that nobody sends it twice unnoticed. Nothing went out

}  // namespace ucadernetacomum

// Only focus held outside the view but under its parent counts, such as the purchases' button. No
// focus, or focus already inside the view, returns false and leaves the stored opener as it was.
bool TFocoDaVista::Tomar(QWidget* vista) {
    QWidget* foco = QApplication::focusWidget();
    QWidget* pai = vista->parentWidget();
    if (!foco || vista->isAncestorOf(foco) || !pai || !pai->isAncestorOf(foco)) return false;
    FAbridor = foco;
    // Let go first: Qt would pass the focus of what the page hides along its own chain, as if by
    // Tab, and the mark would show after a click.
    foco->clearFocus();
    return true;
}

bool TFocoDaVista::Soltar(QWidget* vista) {
    QWidget* foco = QApplication::focusWidget();
    if (!foco || !vista->isAncestorOf(foco)) return false;
    foco->clearFocus();  // as on opening: not along Qt's chain to the page
    return true;
}

// The opener is cleared before anything else, so a second call does nothing. Focus goes back only
// when asked and when the opener still exists, is visible and is enabled.
void TFocoDaVista::Devolver(bool comFoco) {
    QPointer<QWidget> abridor = FAbridor;
    FAbridor = nullptr;
    if (comFoco && abridor && abridor->isVisible() && abridor->isEnabled())
        abridor->setFocus(Qt::OtherFocusReason);
}

namespace caderneta {

QString ReaisCaderneta(double v) {
    return QStringLiteral("R$ ") + ParaQString(FormatarMoeda(v));
}

QString DiaCaderneta(TDateTime d) {
    return ParaQString(FormatarDataHora(d, "dd/mm/yyyy"));
}

// Whole days between the server's today and d, both truncated so the time of day doesn't count. A
// future d gives a negative number, which TextoHaDias shows as "hoje".
int DiasDesde(TDateTime d) {
    return static_cast<int>(std::trunc(ObterHojeServidor()) - std::trunc(d));
}

QString TextoHaDias(int dias) {
    if (dias <= 0) return QStringLiteral("hoje");
    if (dias == 1) return QStringLiteral("há 1 dia");
    return QStringLiteral("há %1 dias").arg(dias);
}

bool EmAberto(const TCompra& c) {
    return c.saldo > kAberto;
}

void FiltrarTeclasValor(QLineEdit* campo) {
    campo->installEventFilter(new ucadernetacomum::TFiltroTeclasValor(campo));
}

}  // namespace caderneta

// Keeps digits only, so "05/03/24" and "050324" read alike. Six digits take a year in the 2000s
// (24 gives 2024) and eight a four-digit year. Any other count, or a date CodificarData refuses,
// gives false and leaves data untouched.
bool LerDataDigitada(const QString& texto, double& data) {
    QString d;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
    int dia = 0, mes = 0, ano = 0;
    if (d.size() == 6) {
        dia = d.mid(0, 2).toInt();
        mes = d.mid(2, 2).toInt();
        ano = 2000 + d.mid(4, 2).toInt();
    } else if (d.size() == 8) {
        dia = d.mid(0, 2).toInt();
        mes = d.mid(2, 2).toInt();
        ano = d.mid(4, 4).toInt();
    } else {
        return false;
    }
    TDateTime r = 0;
    if (!CodificarData(ano, mes, dia, r)) return false;
    data = r;
    return true;
}

// ---- TBotaoIcone ---------------------------------------------------------------------------

TBotaoIcone::TBotaoIcone(QWidget* pai) : TBotaoHover(pai) {}

void TBotaoIcone::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PintarFundoArredondado(p, *this, Cor());
    p.setFont(font());
    const int w = LarguraTexto(p, Legenda());
    // The caption's width plus 25 pixels for the icon is centred. On the 132 wide button with a 60
    // wide caption, x0 is (132-85)/2 = 23, so the icon sits at 32 and the text at 48.
    const int x0 = (width() - (w + 25)) / 2;
    const int y = height() / 2;
    DesenharIconeSvg(p, x0 + 9, y, 2.2, Cor(), CorFonte(), Caminho, 18);
    p.setFont(font());
    p.setPen(CorFonte());
    p.setBrush(Qt::NoBrush);
    const int ah = AlturaTexto(p);
    p.drawText(QRect(x0 + 25, y - ah / 2, w + 4, ah),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Legenda());
}

// Makes a blue 132 by 40 button with a white caption and radius 20. aoClicar is moved in, and
// caminho is the icon path paintEvent draws.
TBotaoIcone* CriarBotaoIcone(QWidget* pai, const QString& legenda,
                             std::function<void(TPainel*)> aoClicar, const std::string& caminho) {
    auto* b = new TBotaoIcone(pai);
    b->DefinirCor(CorRGB(paleta::Azul));
    b->setGeometry(0, 0, 132, 40);
    b->DefinirLegenda(legenda);
    b->setFont(FonteKit(14, 2));
    b->DefinirCorFonte(Qt::white);
    b->setCursor(Qt::PointingHandCursor);
    b->Caminho = caminho;
    b->AoClicar = std::move(aoClicar);
    DefinirRaio(b, 20);
    return b;
}

}  // namespace ov
