// The sign-in window driven by the keyboard against the backend stand-in.
#include "shell/ulogincad.h"

#include "backend_teste.h"
#include "core/uarquivos.h"
#include "core/ulogin.h"
#include "core/usessaolocal.h"
#include "platform/uprotecao.h"
#include "widgets/ubarrajanela.h"
#include "widgets/uesperarede.h"
#include "widgets/upainel.h"

#include <QDate>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_ulogincad {

using namespace ov;
using namespace ov::teste;

const std::string kCpf = "/rest/v1/rpc/email_por_cpf";
const std::string kSenha = "/auth/v1/token?grant_type=password";
const std::string kEmpresas = "/rest/v1/usuarios_empresa";
// The user id holds a space, a slash and an accented letter, so the first test can check how it is
// encoded in the company query: "u 1/á" becomes "u%201%2F%C3%A1", with á sent as its two UTF-8
// bytes.
const char* kRespostaSenha =
    R"({"access_token":"acesso-1","refresh_token":"r1","user":{"id":"u 1/á","email":"x"}})";

// The colour a ready Entrar button must report through Cor() and must also show in painted pixels.
const QColor kAzul = CorRGB(0x2E9CDB);

// Builds the QString from UTF-8, so messages with accents or "…" compare equal to what the window
// shows.
QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The colour the label paints its text with, which is how the window marks a message as a warning
// or an error.
QColor CorTexto(const QLabel* rotulo) {
    return rotulo->palette().color(QPalette::WindowText);
}

// Whether some pixel of the picture is close to the colour (text is anti-aliased).
bool TemCor(const QImage& figura, const QColor& cor) {
    // Scans rows then columns and stops at the first match. An empty picture returns false.
    for (int y = 0; y < figura.height(); ++y)
        for (int x = 0; x < figura.width(); ++x) {
            const QColor c = figura.pixelColor(x, y);
            // A pixel matches when each channel differs by less than 24: for example, (180,40,30)
            // matches (200,30,30) because the differences are 20, 10 and 0.
            if (std::abs(c.red() - cor.red()) < 24 && std::abs(c.green() - cor.green()) < 24 &&
                std::abs(c.blue() - cor.blue()) < 24)
                return true;
        }
    return false;
}

class JanelaLogin : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        // Outside the Christmas season unless a test says otherwise; no pictures on disk.
        DefinirRelogioHoje([] { return QDate(2026, 3, 10); });
        // The folder is held in Figuras for the whole test, so a picture saved into it is found
        // when the window is built.
        Figuras = std::make_unique<TPastaTemporaria>();
        DefinirPastaFigurasLogin(QString::fromStdString(Figuras->Caminho()));
    }

    // Undoes SetUp in roughly reverse order. The window is destroyed before the picture folder and
    // the clock are cleared and before the base teardown runs.
    void TearDown() override {
        DesligarEsperaRede();
        Janela.reset();
        DefinirPastaFigurasLogin(QString());
        DefinirRelogioHoje(nullptr);
        TTesteBackend::TearDown();
    }

    void Abrir() {
        Janela = std::make_unique<TFormLoginCad>();
        // Runs while the sign-in is still under way. It checks that the sender is this window and
        // that the button still reads "Entrando…", then counts one entry.
        Janela->OnEntrou = [this](TFormLoginCad* quem) {
            EXPECT_EQ(quem, Janela.get());
            // Still inside the sign-in: the button says so until it ends.
            EXPECT_TRUE(quem->Entrando());
            EXPECT_EQ(quem->BotaoEntrar()->Legenda(), Q("Entrando…"));
            ++Entradas;
        };
        Janela->show();
        // Waits until the window is exposed, so focus checks and grab() work on a shown window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Janela.get()));
    }

    void Digitar(const QString& login, const QString& senha) {
        // Key events append to whatever the field already holds, which is why callers clear fields
        // between rounds.
        QTest::keyClicks(Janela->CampoLogin(), login);
        QTest::keyClicks(Janela->CampoSenha(), senha);
    }

    // Three answers for a CPF sign-in, in the order they are asked: the e-mail for the digits, the
    // tokens, and the company list with role "dono". Its nome_fantasia is what EmpresaNome() later
    // returns.
    void ResponderDono() {
        Api->Responder("POST", kCpf, 200, R"("dona@loja.com.br")");
        Api->Responder("POST", "/auth/v1/token", 200, kRespostaSenha);
        Api->Responder("GET", kEmpresas, 200,
                       R"([{"papel":"dono","empresa_id":"emp-1","empresas":{"nome":"Mercado",)"
                       R"("nome_fantasia":"Mercado Bom Preço"}}])");
    }

    // The state every finished attempt must leave, whether it succeeded, was refused or was cut
    // off.
    void ConferirBotaoPronto() {
        EXPECT_FALSE(Janela->Entrando());
        EXPECT_EQ(Janela->BotaoEntrar()->Legenda(), Q("Entrar"));
        EXPECT_EQ(Janela->BotaoEntrar()->Cor(), kAzul);
    }

    std::unique_ptr<TPastaTemporaria> Figuras;
    std::unique_ptr<TFormLoginCad> Janela;
    int Entradas = 0;
};

TEST_F(JanelaLogin, CpfSignInFromTheKeyboard) {
    ResponderDono();
    Abrir();
    EXPECT_EQ(Janela->focusWidget(), Janela->CampoLogin());
    QTest::keyClicks(Janela->CampoLogin(), QStringLiteral("123.456.789-01"));
    // Enter in the login field with no password only moves on.
    QTest::keyClick(Janela->CampoLogin(), Qt::Key_Return);
    EXPECT_EQ(Janela->focusWidget(), Janela->CampoSenha());
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
    EXPECT_EQ(Janela->CampoLogin()->text(), QStringLiteral("123.456.789-01"));

    QTest::keyClicks(Janela->CampoSenha(), QStringLiteral("segredo"));
    QTest::keyClick(Janela->CampoSenha(), Qt::Key_Return);

    // Everything has already finished when keyClick returns: one entry, password cleared, and the
    // message left in the warning colour.
    EXPECT_EQ(Entradas, 1);
    EXPECT_EQ(Janela->CampoSenha()->text(), QString());
    EXPECT_EQ(Janela->MensagemLogin()->text(), Q("Entrando…"));
    EXPECT_EQ(CorTexto(Janela->MensagemLogin()), TFormLoginCad::CorAviso());
    ConferirBotaoPronto();

    const auto reqs = Api->Requisicoes();
    ASSERT_EQ(reqs.size(), 3u);
    EXPECT_EQ(reqs[0].Caminho, kCpf);
    // Only the digits of "123.456.789-01" are sent: "12345678901".
    EXPECT_EQ(reqs[0].Corpo, R"({"p_digitos":"12345678901"})");
    EXPECT_EQ(reqs[1].Caminho, kSenha);
    EXPECT_EQ(reqs[1].Corpo, R"({"email":"dona@loja.com.br","password":"segredo"})");
    // The user id goes into the query encoded.
    EXPECT_EQ(reqs[2].Caminho,
              "/rest/v1/usuarios_empresa?select=papel,empresa_id,empresas(nome,nome_fantasia)"
              "&user_id=eq.u%201%2F%C3%A1");
    EXPECT_EQ(EmpresaNome(), "Mercado Bom Preço");
    EXPECT_EQ(TokenAcesso(), "acesso-1");
    // The last login is kept as typed, punctuation included.
    EXPECT_EQ(LerUltimoLogin(), "123.456.789-01");

    // The password is in no file of the data folder.
    for (const auto& e : std::filesystem::recursive_directory_iterator(PastaDados())) {
        // Reads every regular file under the data folder, at any depth, and fails naming the file
        // that holds the password text.
        if (!e.is_regular_file()) continue;
        EXPECT_EQ(LerArquivoTexto(e.path().string()).find("segredo"), std::string::npos)
            << e.path();
    }

    // The next start has the login and waits for the password.
    Janela.reset();
    // A fresh window fills the login from the saved value and puts focus on the password field.
    Abrir();
    EXPECT_EQ(Janela->CampoLogin()->text(), QStringLiteral("123.456.789-01"));
    EXPECT_EQ(Janela->focusWidget(), Janela->CampoSenha());
}

// The window lives while the sign-in waits on a server that never ends its answer: what is
// typed meanwhile is dropped, and a close cuts the request off (no offline sign-in follows)
// and then closes the window.
TEST_F(JanelaLogin, ClosingWhileTheSignInWaitsCutsItOffAndCloses) {
    // Turned on here and turned off again in TearDown.
    LigarEsperaRede();
    Abrir();
    // QPointer turns null if the window is deleted, so the queued lambda then does nothing.
    QPointer<TFormLoginCad> janela = Janela.get();
    // When the token request arrives, queues on the application's event loop an attempt to type
    // into the login field and a close, then answers with Gotejando.
    Api->ResponderCom("POST", "/auth/v1/token", [janela](const TRequisicaoRecebida&) {
        QMetaObject::invokeMethod(
            qApp,
            [janela] {
                if (!janela) return;
                QTest::keyClicks(janela->CampoLogin(), QStringLiteral("outro"));
                janela->close();
            },
            Qt::QueuedConnection);
        return Gotejando(std::chrono::milliseconds(100));
    });
    // A matching session is saved, so an offline sign-in would be possible; ModoSemInternet
    // staying false shows the close did not fall back to it.
    SalvarSessaoLocal("dona@loja.com.br", "segredo");
    Digitar(QStringLiteral("dona@loja.com.br"), QStringLiteral("segredo"));
    QTest::keyClick(Janela->CampoSenha(), Qt::Key_Return);

    EXPECT_EQ(Entradas, 0);
    EXPECT_EQ(Janela->MensagemLogin()->text(), Q("Entrada cancelada."));
    // The "outro" typed while waiting did not reach the field.
    EXPECT_EQ(Janela->CampoLogin()->text(), QStringLiteral("dona@loja.com.br"));
    EXPECT_FALSE(ModoSemInternet);
    ConferirBotaoPronto();
    // The window disappears only some time after the cut-off, so this waits up to 5000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Janela->isVisible(); }, 5000));
    // Only the token request was made: an e-mail login skips the CPF lookup.
    EXPECT_EQ(Api->ContarRequisicoes(), 1u);
}

TEST_F(JanelaLogin, RefusalShowsItsRedMessageAndRestoresTheButton) {
    Api->Responder("POST", "/auth/v1/token", 400, R"({"error":"invalid_grant"})");
    Abrir();
    // The body below shows the login sent with surrounding spaces removed and its capitals kept,
    // while the field itself is left untouched.
    Digitar(QStringLiteral("  Dona@Loja.com.br "), QStringLiteral("errada"));
    // The keypad Enter key starts a sign-in just as Return does.
    QTest::keyClick(Janela->CampoSenha(), Qt::Key_Enter);

    EXPECT_EQ(Entradas, 0);
    EXPECT_EQ(Janela->MensagemLogin()->text(), Q("CPF/e-mail ou senha incorretos."));
    EXPECT_EQ(CorTexto(Janela->MensagemLogin()), TFormLoginCad::CorErro());
    ConferirBotaoPronto();
    // The window stays as typed, tokens empty.
    EXPECT_EQ(Janela->CampoSenha()->text(), QStringLiteral("errada"));
    EXPECT_EQ(Janela->CampoLogin()->text(), QStringLiteral("  Dona@Loja.com.br "));
    EXPECT_EQ(TokenAcesso(), "");
    const auto reqs = Api->Requisicoes();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].Corpo, R"({"email":"Dona@Loja.com.br","password":"errada"})");

    // Painted: red text on the message line, the button blue again.
    const QImage figura = Janela->grab().toImage();
    // The label's geometry is relative to the card, so adding the card's position gives window
    // coordinates in the grabbed picture.
    const QRect linha =
        Janela->MensagemLogin()->geometry().translated(Janela->CartaoLogin()->pos());
    EXPECT_TRUE(TemCor(figura.copy(linha), TFormLoginCad::CorErro()));
    // A pixel inside the button, taken as an offset from the card's corner.
    const QPoint botao = Janela->CartaoLogin()->pos() + QPoint(32 + 8, 384 + 26);
    EXPECT_EQ(figura.pixelColor(botao), kAzul);

    // A click on the button tries again.
    QTest::mouseClick(Janela->BotaoEntrar(), Qt::LeftButton, {}, QPoint(168, 26));
    EXPECT_EQ(Api->ContarRequisicoes(), 2u);
    EXPECT_EQ(Entradas, 0);
}

TEST_F(JanelaLogin, LocalRefusalsSendNothing) {
    // A CPF with only ten digits, punctuated or not, is refused before any request is made. A
    // login of only spaces counts as empty.
    struct Caso {
        const char* Login;
        const char* Senha;
        const char* Mensagem;
    } const casos[] = {
        {"123.456.789-0", "segredo", "CPF ou senha incorretos."},
        {"1234567890", "segredo", "CPF ou senha incorretos."},
        {"   ", "segredo", "Digite o login e a senha."},
    };
    Abrir();
    for (const Caso& c : casos) {
        // Failures are labelled with the login of the case that failed.
        SCOPED_TRACE(c.Login);
        Janela->CampoLogin()->clear();
        Janela->CampoSenha()->clear();
        Digitar(Q(c.Login), Q(c.Senha));
        QTest::keyClick(Janela->CampoSenha(), Qt::Key_Return);
        EXPECT_EQ(Janela->MensagemLogin()->text(), Q(c.Mensagem));
        EXPECT_EQ(CorTexto(Janela->MensagemLogin()), TFormLoginCad::CorErro());
        ConferirBotaoPronto();
    }
    // Enter in the login field with a password signs in (and is refused here too).
    Janela->CampoLogin()->clear();
    QTest::keyClicks(Janela->CampoLogin(), QStringLiteral("123.456.789-0"));
    // The message is cleared first, so the check below proves this Enter set it again.
    Janela->MensagemLogin()->clear();
    // The password field still holds "segredo" from the last case, so Enter here attempts a
    // sign-in instead of moving focus.
    QTest::keyClick(Janela->CampoLogin(), Qt::Key_Return);
    EXPECT_EQ(Janela->MensagemLogin()->text(), Q("CPF ou senha incorretos."));
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
    EXPECT_EQ(Entradas, 0);
}

TEST_F(JanelaLogin, OfflineSignInWithTheSavedSession) {
    // An earlier online sign-in saved the session; now the backend's port is closed.
    ResponderDono();
    ASSERT_TRUE(EntrarComLogin("dona@loja.com.br", "segredo").Entrou());
    ZerarSessao();
    Api->Parar();

    Abrir();
    EXPECT_EQ(Janela->CampoLogin()->text(), QStringLiteral("dona@loja.com.br"));
    EXPECT_EQ(Janela->focusWidget(), Janela->CampoSenha());

    QTest::keyClicks(Janela->CampoSenha(), QStringLiteral("outra"));
    QTest::keyClick(Janela->CampoSenha(), Qt::Key_Return);
    EXPECT_EQ(Entradas, 0);
    // The saved session opens only with the password that created it.
    EXPECT_EQ(Janela->MensagemLogin()->text(), Q(kMsgLoginNaoConfere));
    EXPECT_EQ(CorTexto(Janela->MensagemLogin()), TFormLoginCad::CorErro());
    ConferirBotaoPronto();

    Janela->CampoSenha()->clear();
    QTest::keyClicks(Janela->CampoSenha(), QStringLiteral("segredo"));
    QTest::keyClick(Janela->CampoSenha(), Qt::Key_Return);
    EXPECT_EQ(Entradas, 1);
    EXPECT_EQ(Janela->MensagemLogin()->text(), Q("Entrando sem internet…"));
    EXPECT_EQ(CorTexto(Janela->MensagemLogin()), TFormLoginCad::CorAviso());
    EXPECT_EQ(Janela->CampoSenha()->text(), QString());
    ConferirBotaoPronto();
    // Offline mode sets both flags, leaves no access token, and takes the company id "emp-1" from
    // the saved session.
    EXPECT_TRUE(ModoSemInternet.load());
    EXPECT_TRUE(SemConexao.load());
    EXPECT_EQ(TokenAcesso(), "");
    EXPECT_EQ(EmpresaId(), "emp-1");
}

TEST_F(JanelaLogin, ASavedSignInThatThisAccountCannotOpenSaysSoInThisComputersWords) {
    ResponderDono();
    ASSERT_TRUE(EntrarComLogin("dona@loja.com.br", "segredo").Entrou());
    ZerarSessao();
    Api->Parar();
    // The saved file copied from another user account: the key that sealed it is not here.
    ASSERT_TRUE(std::filesystem::remove(CaminhoChaveUsuario()));

    Abrir();
    QTest::keyClicks(Janela->CampoSenha(), QStringLiteral("segredo"));
    QTest::keyClick(Janela->CampoSenha(), Qt::Key_Return);
    EXPECT_EQ(Entradas, 0);
    EXPECT_EQ(Janela->MensagemLogin()->text(),
              Q("Sem conexão com o servidor e o login guardado não abre nesta conta do "
                "computador. Entre uma vez com internet."));
    EXPECT_EQ(CorTexto(Janela->MensagemLogin()), TFormLoginCad::CorErro());
}

TEST_F(JanelaLogin, OfflineSignInAlone) {
    Abrir();
    // Nothing saved on this computer yet.
    QTest::keyClicks(Janela->CampoSenha(), QStringLiteral("segredo"));
    // Called directly with nothing saved, it refuses without sending anything.
    EXPECT_FALSE(Janela->EntrarSemInternet(QStringLiteral("dona@loja.com.br")));
    EXPECT_EQ(Janela->MensagemLogin()->text(), Q(kMsgSemLoginGuardado));
    EXPECT_EQ(Entradas, 0);
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

TEST_F(JanelaLogin, RenderedWindow) {
    Abrir();
    const TPainel* cartao = Janela->CartaoLogin();
    EXPECT_EQ(cartao->size(), QSize(400, 520));
    // The card is centred horizontally: a window 1000 wide puts it at x = (1000 − 400) / 2 = 300.
    EXPECT_EQ(cartao->x(), (Janela->width() - 400) / 2);
    EXPECT_GE(cartao->y(), 46);
    EXPECT_EQ(Janela->windowTitle(), QStringLiteral("Orvalis"));
    EXPECT_TRUE(Janela->BarraLogin()->Maximizado);
    // The restore size stored while the window is maximized.
    EXPECT_EQ(Janela->BarraLogin()->LimitesSalvos.Largura(), 440);
    EXPECT_EQ(Janela->BarraLogin()->LimitesSalvos.Altura(), 590);
    EXPECT_EQ(Janela->CampoLogin()->placeholderText().left(7), QStringLiteral("CPF ou "));
    EXPECT_EQ(Janela->CampoSenha()->placeholderText(), QStringLiteral("Senha"));
    EXPECT_EQ(Janela->CampoSenha()->width(), 262);

    const QPoint c = cartao->pos();
    QImage figura = Janela->grab().toImage();
    EXPECT_EQ(figura.pixelColor(c + QPoint(0, 0)), kAzul);  // the card's round corner
    EXPECT_EQ(figura.pixelColor(c + QPoint(10, 190)), QColor(Qt::white));
    EXPECT_EQ(figura.pixelColor(c + QPoint(38, 248)), CorRGB(0xE6F1FA));  // login field
    EXPECT_EQ(figura.pixelColor(c + QPoint(200, 526)), QColor(43, 146, 205));
    EXPECT_EQ(figura.pixelColor(c + QPoint(376, 522)), QColor(45, 152, 213));
    // The eye: a grey upper lid, blue once the password shows.
    const QPoint olho = Janela->OlhoSenha()->mapTo(Janela.get(), QPoint(20, 13));
    EXPECT_EQ(figura.pixelColor(olho), QColor(153, 153, 153));
    EXPECT_EQ(figura.pixelColor(olho + QPoint(0, 7)), CorRGB(0xE6F1FA));  // inside the pupil

    // Each click toggles whether the password shows and hands focus back to the password field;
    // the second click hides it again.
    QTest::mouseClick(Janela->OlhoSenha(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(Janela->SenhaVisivel());
    EXPECT_EQ(Janela->CampoSenha()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(Janela->focusWidget(), Janela->CampoSenha());
    figura = Janela->grab().toImage();
    EXPECT_EQ(figura.pixelColor(olho), kAzul);
    QTest::mouseClick(Janela->OlhoSenha(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(Janela->CampoSenha()->echoMode(), QLineEdit::Password);
}

TEST_F(JanelaLogin, PicturesBesideTheProgramOrOurOwn) {
    QImage vermelho(40, 40, QImage::Format_RGB32);
    vermelho.fill(QColor(200, 0, 0));
    // A 40×40 red picture saved as logo-login.png in the picture folder replaces the logo.
    ASSERT_TRUE(vermelho.save(QDir(QString::fromStdString(Figuras->Caminho()))
                                  .filePath(QStringLiteral("logo-login.png"))));
    Abrir();
    const QImage logo = Janela->LogoLogin()->pixmap().toImage();
    EXPECT_EQ(logo.pixelColor(20, 20), QColor(200, 0, 0));
    // The 80-wide box at x 160 is centred in the 400-wide card: 160 + 80 / 2 = 200.
    EXPECT_EQ(Janela->LogoLogin()->geometry(), QRect(160, 32, 80, 80));
    // No name picture: our own is drawn.
    EXPECT_FALSE(Janela->NomeLogin()->pixmap().isNull());

    // In the Christmas season the seasonal logo takes a taller box.
    Janela.reset();
    DefinirRelogioHoje([] { return QDate(2026, 12, 20); });
    Abrir();
    // The seasonal box is 90×105 and higher up. The checks below show the picture fits inside it
    // and is not the red file.
    EXPECT_EQ(Janela->LogoLogin()->geometry(), QRect(160, 10, 90, 105));
    const QImage natal = Janela->LogoLogin()->pixmap().toImage();
    ASSERT_FALSE(natal.isNull());
    EXPECT_LE(natal.width(), 90);
    EXPECT_LE(natal.height(), 105);
    EXPECT_NE(natal.pixelColor(natal.width() / 2, natal.height() / 2), QColor(200, 0, 0));
}

}  // namespace teste_ulogincad
