/*
 * Builds a frameless sign-in window: a blue background maximised to the work area, two tinted
 * layers offset behind a white card, and on the card a logo, a name picture, two input fields, an
 * eye toggle, an Entrar button and a message line. Enter in a field or a click on the button
 * reaches Entrar, which checks the fields, shows a message, calls EntrarComLogin and hands the
 * result to AplicarResultado; EntrarSemInternet takes that same last step. AplicarResultado shows
 * a failure's message in the error colour, or on success clears the password and calls OnEntrou.
 * FEntrando keeps a second attempt from starting while one runs, and a scoped guard puts the
 * button back afterwards.
 */
#include "shell/ulogincad.h"

#include "core/ulogin.h"
#include "widgets/ubarrajanela.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/umarcafoco.h"
#include "widgets/upainel.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ov {

namespace {

constexpr int kLarguraJanela = 440;
constexpr int kAlturaJanela = 590;
constexpr int kLarguraCartao = 400;
constexpr int kAlturaCartao = 520;
// The card's top never goes above this: in the restored 590-high window (590 - 520) / 2 = 35, so
// the card sits at 46 instead.
constexpr int kTopoMinimoCartao = 46;

// The button's colour while an attempt is running, in place of the usual blue.
const QColor kAzulEntrando = CorRGB(0x96CDED);

// Empty until DefinirPastaFigurasLogin sets it; PastaFigurasLogin then falls back to the
// executable's folder.
QString gPastaFiguras;

// Masked fields show "*" for every character, whatever the platform's own mark is.
class TEstiloSenhaLogin : public QProxyStyle {
public:
    // Parented to the application object, so it is deleted with it and not with any field that
    // uses it.
    TEstiloSenhaLogin() { setParent(qApp); }
    int styleHint(StyleHint dica, const QStyleOption* opcao, const QWidget* widget,
                  QStyleHintReturn* retorno) const override {
        // Qt asks this hint for the character a masked line edit echoes; every other hint goes to
        // the base style.
        if (dica == QStyle::SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(dica, opcao, widget, retorno);
    }
};

// One style for the window's masked field, living as long as the application: a widget does
// not own its style, and a style going with the field would go before the field is done with
// it.
QStyle* EstiloSenhaLogin() {
    // The QPointer turns null if the style is ever deleted, so a later call builds a new one
    // instead of returning a dangling pointer.
    static QPointer<TEstiloSenhaLogin> estilo;
    if (!estilo) estilo = new TEstiloSenhaLogin();
    return estilo;
}

// A box that its owner paints and that answers a click of the left button, and, as a Tab stop,
// Space and Enter while it has the keyboard focus.
class TCaixaPintura : public QWidget {
public:
    explicit TCaixaPintura(QWidget* pai) : QWidget(pai) { DeclararParadaTab(this); }

    std::function<void(QPainter&)> AoPintar;
    std::function<void()> AoClicar;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (AoPintar) AoPintar(p);
    }
    void mousePressEvent(QMouseEvent* evento) override {
        // Only a left press is remembered, so a release counts as a click only when press and
        // release both came from the left button.
        if (evento->button() == Qt::LeftButton) FPressionado = true;
    }
    void mouseReleaseEvent(QMouseEvent* evento) override {
        // Releasing outside the box cancels the click, which lets the user drag off to back out.
        const bool clicou = FPressionado && evento->button() == Qt::LeftButton &&
                            rect().contains(evento->position().toPoint());
        FPressionado = false;
        if (clicou && AoClicar) AoClicar();
    }
    void keyPressEvent(QKeyEvent* evento) override {
        // Keys that are not a click, or any key without a handler, go on to QWidget so they reach
        // the parent as usual.
        if (hasFocus() && AoClicar && TeclaDeClique(evento)) {
            evento->accept();
            AoClicar();
            return;
        }
        QWidget::keyPressEvent(evento);
    }

private:
    bool FPressionado = false;
};

// The picture of a file, or a null image when it is missing or unreadable.
QImage LerFigura(const QString& nome) {
    QImage figura;
    // The name is resolved against PastaFigurasLogin; a missing file or a failed load both leave
    // the image null.
    const QString caminho = QDir(PastaFigurasLogin()).filePath(nome);
    if (QFile::exists(caminho)) figura.load(caminho);
    return figura;
}

// The picture fitted into the label's box, keeping its proportions; centred by the label.
void MostrarFigura(QLabel* imagem, const QImage& figura) {
    if (figura.isNull()) return;
    // Only pictures larger than the label are scaled, and only down: a 160 x 120 picture in an 80
    // x 80 label becomes 80 x 60, while a 60 x 60 one keeps its size.
    const QImage cabe =
        (figura.width() > imagem->width() || figura.height() > imagem->height())
            ? figura.scaled(imagem->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : figura;
    imagem->setPixmap(QPixmap::fromImage(cabe));
}

// Our own stand-ins when the pictures are not beside the executable: a blue rounded square
// with a white check mark, and the product's name in blue.
QImage DesenharLogoPadrao(int largura, int altura) {
    QImage figura(largura, altura, QImage::Format_ARGB32_Premultiplied);
    figura.fill(Qt::transparent);
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The square takes 80% of the shorter side, centred: for 80 x 80 it is 64 pixels at (8, 8),
    // with corner radius 15.36 and a check stroke 6.4 pixels wide.
    const qreal lado = std::min(largura, altura) * 0.8;
    const QRectF caixa((largura - lado) / 2, (altura - lado) / 2, lado, lado);
    p.setPen(Qt::NoPen);
    p.setBrush(CorRGB(paleta::Azul));
    p.drawRoundedRect(caixa, lado * 0.24, lado * 0.24);
    QPen tinta(Qt::white, lado * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(tinta);
    p.setBrush(Qt::NoBrush);
    // The check mark's three points, as fractions of the square's side from its top-left corner.
    const QPointF visto[] = {
        {caixa.left() + lado * 0.28, caixa.top() + lado * 0.52},
        {caixa.left() + lado * 0.44, caixa.top() + lado * 0.68},
        {caixa.left() + lado * 0.74, caixa.top() + lado * 0.34},
    };
    p.drawPolyline(visto, 3);
    return figura;
}

QImage DesenharNomePadrao(int largura, int altura) {
    QImage figura(largura, altura, QImage::Format_ARGB32_Premultiplied);
    figura.fill(Qt::transparent);
    QPainter p(&figura);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // The type size follows the picture's height less 4, never below 1: a 24-pixel picture gets
    // size 20.
    p.setFont(FonteKit(std::max(1, altura - 4), 2));
    p.setPen(CorRGB(paleta::Azul));
    p.drawText(QRect(0, 0, largura, altura), Qt::AlignCenter | Qt::TextSingleLine,
               QStringLiteral("Orvalis"));
    return figura;
}

}  // namespace

QString PastaFigurasLogin() {
    return gPastaFiguras.isEmpty() ? QCoreApplication::applicationDirPath() : gPastaFiguras;
}

void DefinirPastaFigurasLogin(const QString& pasta) {
    gPastaFiguras = pasta;
}

// Paints the toggle in a box of the given size: the background, two lids as parabolas meeting at
// the corners of the eye, a round pupil, and a slash while the password is shown.
void DesenharOlhoSenha(QPainter& p, int largura, int altura, bool visivel) {
    p.save();
    p.fillRect(QRect(0, 0, largura, altura), CorRGB(paleta::AzulPalido));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(visivel ? CorRGB(paleta::Azul) : CorRGB(paleta::TextoInativo), 2, Qt::SolidLine,
                  Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const int cx = largura / 2, cy = altura / 2;
    const int a = largura / 4, b = altura * 6 / 40;
    // Rounding halves to even, as the lids were designed.
    QPointF cima[21], baixo[21];
    for (int i = 0; i <= 20; ++i) {
        // t runs from -1 to 1 in steps of 0.1; for a 40 x 40 box cx = cy = 20, a = 10 and b = 6,
        // so x runs 10..30 and the lids open to 6 pixels above and below the centre at t = 0 and
        // meet at t = ±1.
        const double t = (i - 10) / 10.0;
        const double x = cx + std::nearbyint(t * a);
        const double dy = std::nearbyint((1 - t * t) * b);
        cima[i] = QPointF(x, cy - dy);
        baixo[i] = QPointF(x, cy + dy);
    }
    p.drawPolyline(cima, 21);
    p.drawPolyline(baixo, 21);
    // The pupil fills the GDI rectangle (cx - 3, cy - 3) to (cx + 4, cy + 4) with its pen
    // inside.
    p.drawEllipse(RetanguloGdi(TRetangulo{cx - 3, cy - 3, cx + 4, cy + 4}, 2));
    if (visivel) p.drawLine(QPointF(cx - 9, cy + 8), QPointF(cx + 10, cy - 8));
    p.restore();
}

// ---- TFormLoginCad ---------------------------------------------------------------------------

TFormLoginCad::TFormLoginCad(QWidget* dono) : QWidget(dono, Qt::Window | Qt::FramelessWindowHint) {
    // Centres the restored 440 x 590 geometry on the primary screen before maximising, so
    // restoring brings the window back there.
    setWindowTitle(QStringLiteral("Orvalis"));
    setFont(FonteKit(13));
    resize(kLarguraJanela, kAlturaJanela);
    if (QScreen* tela = QGuiApplication::primaryScreen()) {
        const QRect g = tela->geometry();
        move(g.x() + (g.width() - kLarguraJanela) / 2, g.y() + (g.height() - kAlturaJanela) / 2);
    }

    // The two layers first, so that the card lies over them.
    FSombraLogin1 = new TPainel(this);
    FSombraLogin1->DefinirCor(QColor(45, 152, 213));
    FSombraLogin2 = new TPainel(this);
    FSombraLogin2->DefinirCor(QColor(43, 146, 205));
    FCartaoLogin = new TPainel(this);
    FCartaoLogin->DefinirCor(Qt::white);
    FCartaoLogin->resize(kLarguraCartao, kAlturaCartao);

    // Presses on the window background, the card and both layers are registered with the bar, so
    // the window can be dragged from any of them.
    FBarraLogin = new TBarraJanela(this, false, this);
    FBarraLogin->RegistrarArrasto(this);
    FBarraLogin->RegistrarArrasto(FCartaoLogin);
    FBarraLogin->RegistrarArrasto(FSombraLogin1);
    FBarraLogin->RegistrarArrasto(FSombraLogin2);
    // The blue background fills the work area; 440 x 590 is the restored size.
    FBarraLogin->AlternarMaximizar();
    // Places the card for the size set so far; resizeEvent places it again whenever the size
    // changes.
    PosicionarCartao();

    FLogoLogin = new QLabel(FCartaoLogin);
    // Both pictures are centred on the 400-wide card: (400 - 80) / 2 = 160 for the logo and (400 -
    // 170) / 2 = 115 for the name.
    FLogoLogin->setGeometry(160, 32, 80, 80);
    FNomeLogin = new QLabel(FCartaoLogin);
    FNomeLogin->setGeometry(115, 126, 170, 24);
    for (QLabel* imagem : {FLogoLogin, FNomeLogin}) {
        imagem->setAlignment(Qt::AlignCenter);
        imagem->setAttribute(Qt::WA_TranslucentBackground, true);
    }
    // Must follow the setGeometry calls, because MostrarFigura fits each picture into its label's
    // current size.
    CarregarFiguras();

    CriarRotuloLogin(0, 156, 400, 20, Qt::AlignHCenter, CorRGB(paleta::TextoLegenda), false, 14,
                     QStringLiteral("Escritório"));
    CriarRotuloLogin(32, 200, 336, 20, Qt::AlignLeft, CorRGB(paleta::Texto), true, 14,
                     QStringLiteral("CPF ou e-mail"));
    CriarRotuloLogin(32, 288, 336, 20, Qt::AlignLeft, CorRGB(paleta::Texto), true, 14,
                     QStringLiteral("Senha"));
    // Kept so the message can change later; 56 pixels leave room for more than one line, and it
    // starts with the hint in the grey CorAviso.
    FMensagemLogin = CriarRotuloLogin(32, 456, 336, 56, Qt::AlignHCenter, CorAviso(), false, 12,
                                      QStringLiteral("Use o mesmo login do seu sistema."));

    FCampoLogin = CriarCampoLogin(224, QStringLiteral("CPF ou nome@sualoja.com.br"));
    FCampoSenha = CriarCampoLogin(312, QStringLiteral("Senha"));
    // The style goes on before the echo mode, so masking already uses '*'.
    FCampoSenha->setStyle(EstiloSenhaLogin());
    FCampoSenha->setEchoMode(QLineEdit::Password);
    // Narrowed from 304 so the field ends at 16 + 262 = 278 in its panel, leaving 288..328 free
    // for the eye.
    FCampoSenha->resize(262, FCampoSenha->height());

    // Its parent is the field's rounded panel, so the 288, 4 geometry is in panel coordinates.
    auto* olho = new TCaixaPintura(FCampoSenha->parentWidget());
    olho->setGeometry(288, 4, 40, 40);
    olho->setCursor(Qt::PointingHandCursor);
    olho->AoPintar = [this](QPainter& p) { DesenharOlho(p); };
    olho->AoClicar = [this] { AlternarSenhaVisivel(); };
    FOlhoSenha = olho;

    FBotaoEntrar = new TPainel(FCartaoLogin);
    FBotaoEntrar->setGeometry(32, 384, 336, 52);
    FBotaoEntrar->setFont(FonteKit(18, 2));
    FBotaoEntrar->DefinirCorFonte(Qt::white);
    FBotaoEntrar->setCursor(Qt::PointingHandCursor);
    AplicarRaio(FBotaoEntrar, 12);
    MostrarBotao(false);
    // A click while an attempt is running is ignored; Entrar checks FEntrando as well.
    FBotaoEntrar->AoClicar = [this](TPainel*) {
        if (!FEntrando) Entrar();
    };

    AplicarRaio(FCartaoLogin, 16);
    // Ellipses of 48 and 44 pixels at the corners.
    AplicarRaio(FSombraLogin1, 24);
    AplicarRaio(FSombraLogin2, 22);

    // With a remembered login, the caret starts in the password field; otherwise in the login
    // field.
    FCampoLogin->setText(ParaQString(LerUltimoLogin()));
    if (!FCampoLogin->text().isEmpty())
        FCampoSenha->setFocus();
    else
        FCampoLogin->setFocus();
}

QColor TFormLoginCad::CorErro() {
    return CorRGB(paleta::Vermelho);
}

QColor TFormLoginCad::CorAviso() {
    return QColor(128, 128, 128);
}

QLabel* TFormLoginCad::CriarRotuloLogin(int esquerda, int topo, int largura, int altura,
                                        Qt::Alignment alinhamento, const QColor& cor, bool negrito,
                                        int tamanho, const QString& texto) {
    QLabel* rotulo = CriarTextoLivre(FCartaoLogin, QRect(esquerda, topo, largura, altura), tamanho,
                                     negrito, cor);
    // AlignTop is always added, so a text shorter than its box starts at the box's top.
    rotulo->setAlignment(alinhamento | Qt::AlignTop);
    rotulo->setText(texto);
    return rotulo;
}

QLineEdit* TFormLoginCad::CriarCampoLogin(int topo, const QString& dica) {
    auto* painel = new TPainel(FCartaoLogin);
    painel->setGeometry(32, topo, 336, 48);
    painel->DefinirCor(CorRGB(paleta::AzulPalido));
    AplicarRaio(painel, 12);

    auto* edit = new QLineEdit(painel);
    edit->setFrame(false);
    edit->setGeometry(16, 14, 304, 22);
    edit->setTextMargins(0, 0, 0, 0);
    QFont fonte = FonteKit(16);
    edit->setFont(fonte);
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, CorRGB(paleta::AzulPalido));
    pal.setColor(QPalette::Window, CorRGB(paleta::AzulPalido));
    pal.setColor(QPalette::Text, Qt::black);
    edit->setPalette(pal);
    // Qt keeps the placeholder while the empty field has the focus.
    edit->setPlaceholderText(dica);
    // The form filters the field's keys so that eventFilter can take Return and Enter before the
    // line edit does.
    edit->installEventFilter(this);
    return edit;
}

void TFormLoginCad::CarregarFiguras() {
    MostrarFigura(FLogoLogin, LerFigura(QStringLiteral("logo-login.png")));
    // The seasonal picture is loaded into a throwaway label; only when that succeeds is the logo
    // box enlarged to 90 x 105 and the picture fitted into it. A null picture leaves the earlier
    // pixmap in place.
    if (EpocaDeNatal()) {
        QLabel prova;
        if (CarregarImagemRecurso(&prova, QStringLiteral("NATAL_LOGIN"))) {
            FLogoLogin->setGeometry(160, 10, 90, 105);
            MostrarFigura(FLogoLogin, prova.pixmap().toImage());
        }
    }
    if (FLogoLogin->pixmap().isNull())
        FLogoLogin->setPixmap(QPixmap::fromImage(DesenharLogoPadrao(80, 80)));

    MostrarFigura(FNomeLogin, LerFigura(QStringLiteral("nome-login.png")));
    if (FNomeLogin->pixmap().isNull())
        FNomeLogin->setPixmap(QPixmap::fromImage(DesenharNomePadrao(170, 24)));
}

void TFormLoginCad::PosicionarCartao() {
    if (!FCartaoLogin) return;
    const int x = (width() - kLarguraCartao) / 2;
    // On a maximised 1040-high window the card's top is (1040 - 520) / 2 = 260. The layers are
    // inset 14 and 28 pixels on each side (372 + 28 = 400, 344 + 56 = 400) and reach 14 and 16
    // pixels below the card's bottom, showing as stacked bands beneath it.
    const int y = std::max(kTopoMinimoCartao, (height() - kAlturaCartao) / 2);
    FCartaoLogin->move(x, y);
    FSombraLogin1->setGeometry(x + 14, y + 18, 372, 516);
    FSombraLogin2->setGeometry(x + 28, y + 28, 344, 508);
}

void TFormLoginCad::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), CorRGB(paleta::Azul));
}

void TFormLoginCad::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    PosicionarCartao();
}

bool TFormLoginCad::eventFilter(QObject* objeto, QEvent* evento) {
    // Only KeyPress on the two fields is examined; every other event takes QWidget's path.
    if (evento->type() == QEvent::KeyPress && (objeto == FCampoLogin || objeto == FCampoSenha)) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            AoTeclarCampo(static_cast<QLineEdit*>(objeto));
            // Returning true keeps the line edit from handling the key itself.
            return true;  // swallowed
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void TFormLoginCad::AoTeclarCampo(QLineEdit* campo) {
    // Enter in the login field with an empty password only moves the caret; in every other case it
    // starts an attempt unless one is running.
    if (campo == FCampoLogin && FCampoSenha->text().isEmpty()) {
        FCampoSenha->setFocus();
        return;
    }
    if (!FEntrando) Entrar();
}

void TFormLoginCad::AlternarSenhaVisivel() {
    FSenhaVisivel = !FSenhaVisivel;
    // Focus goes back to the field, so typing continues right after a click on the eye.
    FCampoSenha->setEchoMode(FSenhaVisivel ? QLineEdit::Normal : QLineEdit::Password);
    FOlhoSenha->update();
    FCampoSenha->setFocus();
}

void TFormLoginCad::DesenharOlho(QPainter& p) {
    DesenharOlhoSenha(p, FOlhoSenha->width(), FOlhoSenha->height(), FSenhaVisivel);
}

void TFormLoginCad::MostrarMensagem(const QString& texto, bool erro) {
    QPalette pal = FMensagemLogin->palette();
    // The colour goes through the label's palette, so the text shows in red for errors and in grey
    // otherwise.
    pal.setColor(QPalette::WindowText, erro ? CorErro() : CorAviso());
    FMensagemLogin->setPalette(pal);
    FMensagemLogin->setText(texto);
    // What is already on screen must show before the requests block the thread.
    if (isVisible()) repaint();
}

void TFormLoginCad::MostrarBotao(bool entrando) {
    FBotaoEntrar->DefinirLegenda(entrando ? QString::fromUtf8(kMsgEntrando)
                                          : QStringLiteral("Entrar"));
    FBotaoEntrar->DefinirCor(entrando ? kAzulEntrando : CorRGB(paleta::Azul));
}

void TFormLoginCad::Entrar() {
    // Guards against re-entry, since Entrar is reached from the button, the fields' Enter and
    // AoTeclarCampo.
    if (FEntrando) return;
    FEntrando = true;
    MostrarBotao(true);
    // The button comes back whatever happens below, even if OnEntrou throws; the window may
    // have gone meanwhile.
    struct TRestaurar {
        QPointer<TFormLoginCad> Janela;
        // Runs on every exit from Entrar, including the early return for missing data and the
        // normal end after AplicarResultado.
        ~TRestaurar() {
            if (!Janela) return;
            Janela->FEntrando = false;
            Janela->MostrarBotao(false);
        }
    } restaurar{this};

    const std::string login = ParaUtf8(FCampoLogin->text());
    const std::string senha = ParaUtf8(FCampoSenha->text());
    // Nothing is sent when data is missing; the message shows in the error colour and the guard
    // restores the button.
    if (FaltamDadosLogin(login, senha)) {
        MostrarMensagem(QString::fromUtf8(kMsgDigiteLoginSenha), true);
        return;
    }
    // Shown before the call so the line reads "Entrando" while EntrarComLogin runs;
    // MostrarMensagem repaints at once for that reason.
    MostrarMensagem(QString::fromUtf8(kMsgEntrando), false);
    AplicarResultado(EntrarComLogin(login, senha));
}

bool TFormLoginCad::EntrarSemInternet(const QString& login) {
    // Uses the login it is given with the password currently typed in the field.
    return AplicarResultado(ov::EntrarSemInternet(ParaUtf8(login), ParaUtf8(FCampoSenha->text())));
}

bool TFormLoginCad::AplicarResultado(const TResultadoLogin& resultado) {
    // On failure the password stays in the field and the result's message shows in red; the caller
    // gets false.
    if (!resultado.Entrou()) {
        MostrarMensagem(ParaQString(resultado.Mensagem), true);
        return false;
    }
    // Online the line keeps "Entrando…"; offline it says so.
    if (!resultado.Mensagem.empty()) MostrarMensagem(ParaQString(resultado.Mensagem), false);
    // The password is cleared before OnEntrou runs, so it does not stay in the field after a
    // successful sign-in.
    FCampoSenha->clear();
    if (OnEntrou) OnEntrou(this);
    return true;
}

}  // namespace ov
