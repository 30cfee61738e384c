#pragma once

// The purchase and wallet timeline: a panel laid over the side form of the customers or the
// staff page that shows, newest first, a customer's orders and credit-book payments, or the
// sales put on a staff member's own account ("carteira"), under a summary card. It reads the
// backend's REST tables directly, page by page (by timestamp), and keeps nothing on disk.

#include "core/udatahora.h"
#include "widgets/upainel.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLabel;

namespace ov {

struct TCli;
struct TFunc;
class TDocumentoJson;
class TBotaoHover;
class TListView;

// One row of the timeline.
struct TEventoCli {
    std::string criadoEm;  // the row's criado_em as the backend sent it (the next-page cursor)
    TDateTime quando = 0;  // criado_em in local time
    std::string tipo;      // "compra", "cancelada", "pagamento", "carteira_paga", "carteira_aberta"
    std::string rotulo;    // first line after the date and time
    std::string detalhe;   // second line
    double valor = 0;
};
using TEventosCli = std::vector<TEventoCli>;

// The summary of a history.
struct TResumoLinha {
    int32_t compras = 0;  // orders not cancelled
    int32_t canceladas = 0;
    double soma = 0;  // total of the orders not cancelled
    TDateTime primeira = 0;
    TDateTime ultima = 0;
};

// Rows a page keeps (one more is asked of each table).
inline constexpr int kEventosPorPagina = 30;

// One REST GET: 401 renews the token and repeats once; the answer must be a JSON array.
bool BuscarHistoricoJson(const std::string& caminho, TDocumentoJson& lista, std::string& mensagem);
// One page of a customer's orders and payments (cursor empty for the first page); the events
// are appended. proximo is empty when there is no further page.
bool CarregarEventosCliente(const std::string& clienteId, const std::string& cursor,
                            TEventosCli& eventos, std::string& proximo, std::string& mensagem);
// One page of a staff member's wallet orders.
bool CarregarCarteiraFuncionario(const std::string& funcionarioId, const std::string& cursor,
                                 TEventosCli& eventos, std::string& proximo, std::string& mensagem);
bool ResumirComprasCliente(const std::string& clienteId, TResumoLinha& resumo,
                           std::string& mensagem);
bool ResumirCarteiraFuncionario(const std::string& funcionarioId, TResumoLinha& resumo,
                                std::string& mensagem);

// "#,##0.###" with "." between thousands and "," as decimal separator: 1.5 gives 1,5.
std::string FormatarQuantidade(double valor);
// A cursor for "&criado_em=lt.": percent-encoded ("+" gives %2B, ":" gives %3A).
std::string CodificarCursor(const std::string& cursor);
// The payment form as the timeline names it ("Caderneta" is "Fiado", cards by their type).
std::string NomearForma(const std::string& forma, const std::string& tipoCartao);

class TPainelLinhaCli : public TPainel {
    Q_OBJECT
public:
    explicit TPainelLinhaCli(QWidget* dono = nullptr);

    void AbrirCliente(const TCli& cliente);
    void AbrirFuncionario(const TFunc& funcionario);
    // Hides the panel ("Voltar" does it too).
    void Fechar();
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
