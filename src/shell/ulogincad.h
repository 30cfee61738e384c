#pragma once

// The sign-in window: the shop's owner or manager types a CPF or an e-mail and the password.
// It is the program's main form: shown when no saved session could be resumed and again after
// every sign-out, hidden while the main window is up.
//
// The requests, refusals, the offline fall-back and the saved login are the business of
// ulogin (EntrarComLogin); this window collects the two texts, says "Entrando…", shows the
// message it gets back (red for a refusal, grey otherwise) and fires OnEntrou after a
// successful sign-in, online or offline. The requests run on the user-interface thread; the
// window repaints itself before they start (no nested event loop).
//
// A borderless blue window maximised into the monitor's work area (440 x 590 restored) with a
// white card of 400 x 520 in the middle over two coloured layers.

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPainter;

namespace ov {

class TBarraJanela;
class TPainel;
struct TResultadoLogin;

// The folder of the pictures "logo-login.png" and "nome-login.png": the executable's folder,
// or another one a test sets (an empty text goes back to the executable's folder).
QString PastaFigurasLogin();
void DefinirPastaFigurasLogin(const QString& pasta);

// The eye of the password field on a box of largura x altura: the pale field colour, then two
// lids, the pupil and, while the password is shown in clear, a slash; blue while shown, grey
// otherwise.
void DesenharOlhoSenha(QPainter& p, int largura, int altura, bool visivel);

class TFormLoginCad : public QWidget {
    Q_OBJECT
public:
    // Builds the window (hidden) with the last login typed and the focus where the user types
    // next.
    explicit TFormLoginCad(QWidget* dono = nullptr);

    // After a successful sign-in; the application opens the main window here.
    std::function<void(TFormLoginCad*)> OnEntrou;

    // The online sign-in with the texts of the two fields; run by the button and by Enter.
    // Falls back to the offline sign-in when the backend does not answer. Does nothing while a
    // sign-in runs.
    void Entrar();
    // The offline sign-in alone, against the saved session, with the password field's text.
    bool EntrarSemInternet(const QString& login);
    // The message line: red ($E7000B) for an error, grey otherwise; repainted at once.
    void MostrarMensagem(const QString& texto, bool erro);
    // Shows the password in clear or masks it again; the focus goes to the password.
    void AlternarSenhaVisivel();
    // Paints the eye (see DesenharOlhoSenha) on the eye's box.
    void DesenharOlho(QPainter& p);

    bool Entrando() const { return FEntrando; }
    bool SenhaVisivel() const { return FSenhaVisivel; }

    TBarraJanela* BarraLogin() const { return FBarraLogin; }
    TPainel* CartaoLogin() const { return FCartaoLogin; }
    TPainel* SombraLogin1() const { return FSombraLogin1; }
    TPainel* SombraLogin2() const { return FSombraLogin2; }
    QLabel* LogoLogin() const { return FLogoLogin; }
    QLabel* NomeLogin() const { return FNomeLogin; }
    QLineEdit* CampoLogin() const { return FCampoLogin; }
    QLineEdit* CampoSenha() const { return FCampoSenha; }
    TPainel* BotaoEntrar() const { return FBotaoEntrar; }
    QLabel* MensagemLogin() const { return FMensagemLogin; }
    QWidget* OlhoSenha() const { return FOlhoSenha; }

    // The colours of the message line.
    static QColor CorErro();
    static QColor CorAviso();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QLabel* CriarRotuloLogin(int esquerda, int topo, int largura, int altura,
                             Qt::Alignment alinhamento, const QColor& cor, bool negrito,
                             int tamanho, const QString& texto);
    QLineEdit* CriarCampoLogin(int topo, const QString& dica);
    void CarregarFiguras();
    void PosicionarCartao();
    void AoTeclarCampo(QLineEdit* campo);
    // Shows the outcome of a sign-in; after a success empties the password and fires OnEntrou.
    bool AplicarResultado(const TResultadoLogin& resultado);
    void MostrarBotao(bool entrando);

    TBarraJanela* FBarraLogin = nullptr;
    TPainel* FCartaoLogin = nullptr;
    TPainel* FSombraLogin1 = nullptr;
    TPainel* FSombraLogin2 = nullptr;
    QLabel* FLogoLogin = nullptr;
    QLabel* FNomeLogin = nullptr;
    QLineEdit* FCampoLogin = nullptr;
    QLineEdit* FCampoSenha = nullptr;
    TPainel* FBotaoEntrar = nullptr;
    QLabel* FMensagemLogin = nullptr;
    bool FEntrando = false;
    QWidget* FOlhoSenha = nullptr;
    bool FSenhaVisivel = false;
};

}  // namespace ov
