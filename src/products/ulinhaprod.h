#pragma once

// The product timeline: the history of one product's stock movements as the backend reports
// them (sales, cancelled sales, returns, goods entries, manual exits, its registration),
// newest first and read page by page from the site action "/api/pdv/produto-linha", online
// only; and TPainelLinhaProd, the panel the product form lays over itself to show it.

#include "core/udatahora.h"
#include "core/ujson.h"
#include "widgets/upainel.h"

#include <QColor>
#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;

namespace ov {

struct TProd;
class TBotaoHover;
class TListView;

inline constexpr const char* kSemInternetLinhaProd =
    "Sem internet. A linha do tempo só funciona com internet.";

// One event of the history.
struct TEventoProd {
    std::string chave;
    std::string tipo;  // venda, venda_cancelada, devolucao, entrada_nota, entrada_manual,
                       // saida_manual, cadastro; any other is shown as neutral
    std::string titulo;
    std::string detalhe;
    TDateTime quando = 0;   // local time; 0 when the reply's time could not be read
    double quantidade = 0;  // 0 when the reply has no number
};
using TEventosProd = std::vector<TEventoProd>;

// POSTs the body to the action (60000 ms, one renewal and repeat after a 401) and checks the
// site envelope; on success resposta holds the reply object.
bool ChamarAcaoLinhaProduto(const std::string& corpo, TDocumentoJson& resposta, std::string& erro);
// One page of the product's history: the first (empty cursor) or the one before the cursor.
// proximo is the next page's cursor, empty when there are no more. Demo mode: the product's
// history in the sample shop, no request.
bool CarregarLinhaProduto(const std::string& id, const std::string& cursor, TEventosProd& eventos,
                          std::string& erro, std::string& proximo);
// The body of a page's request: {"produtoId":id} and "antes" only with a cursor.
std::string CorpoLinhaProduto(const std::string& id, const std::string& cursor);
// A backend time (UTC, fraction and zone ignored) in local time, with the offset in force at
// that date; 0 when unreadable.
TDateTime LerDataHoraIso(std::string_view texto);
// "#,##0.###" with "." between thousands and "," before decimals: 1234.5 gives "1.234,5".
// (The customers' timeline has a routine of the same name: this one sits in its unit's
// namespace.)
namespace ulinhaprod {
std::string FormatarQuantidade(double valor);
}  // namespace ulinhaprod

// The grey line under an event's title: "Hoje", "Ontem" (by the server's today hoje) or the
// date, " · " and the time, then " · " and the detail when there is one. An event whose time
// could not be read shows only its detail.
QString DetalheEventoProd(const TEventoProd& evento, TDateTime hoje);
// The quantity cell of an event (sign and number; empty for "cadastro") and its colour.
QString QuantidadeEventoProd(const TEventoProd& evento);
QColor CorEventoProd(const std::string& tipo);

// The widest the form's drawer grows to on a wide window while the timeline shows.
inline constexpr int kLarguraMaximaLinhaProd = 800;

class TPainelLinhaProd : public TPainel {
    Q_OBJECT
public:
    explicit TPainelLinhaProd(QWidget* pai);

    // Shows the panel over its whole parent for the product and loads the first page.
    void Abrir(const TProd& produto);
    // The first page (false) or the next one (true); nothing while a load runs.
    void CarregarPagina(bool mais);
    // Places the footer and the list for the current height.
    void Reajustar();
    // The back button: hides the panel, then tells AoFechar.
    void Fechar();

    std::function<void()> AoFechar;
    // The page read (CarregarLinhaProduto); replaceable so tests can script it.
    std::function<bool(const std::string& id, const std::string& cursor, TEventosProd& eventos,
                       std::string& erro, std::string& proximo)>
        LerPagina;

    const std::string& ProdutoId() const { return FProdutoId; }
    const TEventosProd& Eventos() const { return FEventos; }
    const std::string& Cursor() const { return FCursor; }
    bool Ocupado() const { return FOcupado; }

    TBotaoHover* BotaoVoltar = nullptr;
    QLabel* RotuloTitulo = nullptr;
    QLabel* RotuloCodigo = nullptr;
    TPainel* CartaoEstoque = nullptr;
    QLabel* RotuloEstoque = nullptr;
    QLabel* ValorEstoque = nullptr;
    TListView* Lista = nullptr;
    QLabel* RotuloStatus = nullptr;
    QLabel* RotuloRodape = nullptr;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void MostrarStatus(const QString& texto, bool erro);
    void AoRolarLista();

    std::string FProdutoId;
    TEventosProd FEventos;
    std::string FCursor;
    bool FOcupado = false;
};

}  // namespace ov
