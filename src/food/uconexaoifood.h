#pragma once

// What the Food page shows on iFood while the shop has no store there yet, or the platform has
// not authorised it: a plain "not connected" text for those who may not connect, else the
// connect card (the store code, "Conectar", three numbered steps), which turns into the
// authorise card ("Já autorizei, conferir") once the code is saved. Both calls run on the
// interface thread under the wait cursor.
//
// The connection state is the page's: it hands it to Atualizar and hears back through the
// callbacks.

#include <QObject>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

namespace ov {

class TBotaoHover;
class TPainel;
class TPassosConexao;

class TConexaoIfood : public QObject {
    Q_OBJECT
public:
    // Builds the panel on pagina, hidden.
    explicit TConexaoIfood(QWidget* pagina);

    // The card when the store waits for the authorisation or the user may connect it; the
    // price table's button while the shop is on 99Food.
    void Atualizar(bool conectado, bool conectado99, bool podeConfigurar, bool esperando);
    // The panel's controls for a content width c (the panel itself is the page's to place).
    void Arrumar(int c, bool esperando);
    void ArredondarCantos();

    void Conectar();
    void ConferirAutorizacao();

    // "Abrir a Vovoru Ridi".
    std::function<void()> AoAbrirTabela;
    // A message came or went: the page lays itself out again.
    std::function<void()> AoMudar;
    // The store code was saved (autorizado: the platform already allows the store).
    std::function<void(bool autorizado)> AoConectar;
    // The summary was read again: the page takes conectado and answers whether the store still
    // waits for the authorisation; when it does not, AoAutorizado follows.
    std::function<bool(bool conectado)> AoConferir;
    std::function<void()> AoAutorizado;

    TPainel* PainelNaoConectado = nullptr;
    QLabel* TituloNaoConectado = nullptr;
    QLabel* TextoNaoConectado = nullptr;
    TBotaoHover* BotaoAbrirTabela = nullptr;
    TPainel* CartaoConexao = nullptr;
    QLabel* TituloConexao = nullptr;
    QLabel* TextoConexao = nullptr;
    QLabel* RotuloCodigo = nullptr;
    QLineEdit* CampoCodigo = nullptr;
    TBotaoHover* BotaoConectar = nullptr;
    TBotaoHover* BotaoConferir = nullptr;
    QLabel* MensagemConexao = nullptr;
    TPassosConexao* Passos = nullptr;

private:
    void Mudou();

    QWidget* FPagina = nullptr;
};

}  // namespace ov
