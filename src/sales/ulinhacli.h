#pragma once

// The purchase and wallet timeline: a panel laid over the side form of the customers or the
// staff page that shows, newest first, a customer's orders and credit-book payments, or the
// sales put on a staff member's own account ("carteira"), under a summary card. The history
// comes from its client (sales/uhistoricocli.h), page by page as the list scrolls.

#include "sales/uhistoricocli.h"
#include "widgets/upainel.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLabel;

namespace ov {

struct TCli;
struct TFunc;
class TBotaoHover;
class TListView;

class TPainelLinhaCli : public TPainel {
    Q_OBJECT
public:
    explicit TPainelLinhaCli(QWidget* dono = nullptr);

    void AbrirCliente(const TCli& cliente);
    void AbrirFuncionario(const TFunc& funcionario);
    // Hides the panel ("Voltar" does it too).
    void Fechar();
    // The control "Voltar" gives the focus back to, for a timeline code opened (a demo scene)
    // rather than the keyboard from the form.
    void DefinirAbridor(QWidget* controle) { FAbridor = controle; }
    // Fired when the panel opens and when it closes, so that its owner hides the form it
    // covers and shows it again.
    std::function<void(bool aberto)> AoMudar;
    // Loads the first page, or the next one (ignored while a load runs).
    void Carregar(bool proximaPagina);
    void MostrarResumo();
    void MostrarMensagem(const QString& texto, bool erro);

    // What the panel shows (tests and the owner page).
    bool ModoCarteira() const { return FCarteira; }
    const TEventosCli& Eventos() const { return FEventos; }
    const std::string& Cursor() const { return FCursor; }
    TBotaoHover* BotaoVoltar() const { return FBotaoVoltar; }
    QLabel* RotuloNome() const { return FNome; }
    QLabel* RotuloDocumento() const { return FDocumento; }
    TPainel* Cartao() const { return FCartao; }
    QLabel* CartaoLegenda() const { return FCartaoLegenda; }
    QLabel* CartaoValor() const { return FCartaoValor; }
    QLabel* CartaoLinha2() const { return FCartaoLinha2; }
    TListView* Lista() const { return FLista; }
    QLabel* Mensagem() const { return FMensagem; }
    QLabel* Nota() const { return FNota; }

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void Abrir();
    void Reajustar();
    // The value column fitted to the values listed, the items' column taking the rest.
    void AjustarColunasLista();
    void MostrarEventos(size_t desde);
    void AoRolarLista();

    bool FCarteira = false;
    std::string FId;
    TEventosCli FEventos;
    std::string FCursor;
    bool FCarregando = false;
    double FCarteiraUsado = 0;
    double FLimiteCarteira = 0;

    TBotaoHover* FBotaoVoltar = nullptr;
    // The control of the drawer that had the keyboard focus when the timeline opened over the
    // form ("Linha do tempo"): "Voltar" hands the focus back to it.
    QPointer<QWidget> FAbridor;
    QLabel* FNome = nullptr;
    QLabel* FDocumento = nullptr;
    TPainel* FCartao = nullptr;
    QLabel* FCartaoLegenda = nullptr;
    QLabel* FCartaoValor = nullptr;
    QLabel* FCartaoLinha2 = nullptr;
    TListView* FLista = nullptr;
    QLabel* FMensagem = nullptr;
    QLabel* FNota = nullptr;
};

}  // namespace ov
