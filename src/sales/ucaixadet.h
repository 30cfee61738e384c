#pragma once

// One cash-register session in depth, and the operators whose average ticket is falling.
//
// CarregarDetalheCaixa reads a session's totals, closing lines, cancelled or abandoned sales
// and the items taken out of carts from the site; BuscarAlertasCaixa reads the falling-ticket
// alerts. Neither keeps anything locally: without an answer there is no data. TFolhaCaixa is
// the sheet of the cash page's drawer that loads one session and draws it in two tabs.

#include "core/ucaixa.h"
#include "core/udatahora.h"
#include "core/ujson.h"
#include "widgets/ufolha.h"

#include <QColor>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

class QPaintEvent;
class QPainter;

namespace ov {

// The closing of one payment form: expected, counted and their difference to the cent.
struct TCxLinhaFech {
    std::string forma;  // "Cartao" is kept as "Cartão"
    double esperado = 0;
    double informado = 0;
    double diferenca = 0;  // informado - esperado, rounded to cents (halves to even)
};

// An item of a cancelled sale.
struct TCxItemVenda {
    std::string nome;
    double quantidade = 0;
    double preco = 0;
};

// A cancelled or abandoned sale: "concluida" (closed and cancelled later), "abortada" (cart
// emptied item by item) or "carrinho" (left before closing).
struct TCxVendaCanc {
    std::string tipo;
    TDateTime quando = 0;       // local
    TDateTime canceladaEm = 0;  // local
    double valor = 0;
    std::string motivo;
    std::string formaPagamento;
    std::string resumoItens;
    std::vector<TCxItemVenda> itens;
};

// An item taken out of a cart.
struct TCxItemCanc {
    TDateTime quando = 0;  // local
    std::string produto;
    bool temQuantidade = false;  // the quantity came as a JSON number
    double quantidade = 0;
    double valor = 0;
};

struct TCxDet {
    std::string vendedorNome;
    std::string caixaNumero;
    TDateTime abertoEm = 0;   // local
    TDateTime fechadoEm = 0;  // local; 0 while open
    bool aberto = true;       // no closing time
    bool temEsperado = false;
    bool temInformado = false;
    double valorAbertura = 0;
    double esperado = 0;
    double informado = 0;
    int32_t qtdVendas = 0;
    double valorVendas = 0;
    int32_t itensCanceladosQtd = 0;
    int32_t vendasCanceladasQtd = 0;
    double itensCanceladosValor = 0;
    double vendasCanceladasValor = 0;
    double pctCancelamento = 0;
    double totalSangrias = 0;
    double totalReforcos = 0;
    double totalDespesas = 0;
    double totalEstornos = 0;
    double totalDinheiro = 0;
    double totalCartaoDebito = 0;  // debit plus card without kind
    double totalCartaoCredito = 0;
    double totalPix = 0;
    double totalVoucher = 0;
    double totalBoleto = 0;
    double totalCaderneta = 0;
    double totalCarteira = 0;
    std::vector<TCxLinhaFech> linhasFechamento;
    std::vector<TCxVendaCanc> vendas;
    std::vector<TCxItemCanc> itens;
};

// An operator whose average ticket fell (last 7 days against the 30 before, as the server
// compares them).
struct TCxAlerta {
    std::string vendedorNome;
    std::string caixa;
    double ticketAntes = 0;
    double ticketAgora = 0;
    double cartaoTicketAntes = 0;
    double cartaoTicketAgora = 0;
    int32_t quedaTicketPct = 0;
    int32_t quedaCartaoPct = 0;
};
using TCxAlertas = std::vector<TCxAlerta>;

inline constexpr int kTempoDetalheCaixaMs = 60000;
inline constexpr int kTempoAlertasCaixaMs = 30000;
inline constexpr const char* kSemInternetDetalheCaixa =
    "Sem internet. O detalhe do caixa só abre com internet.";

// The request body of the detail: {"sessaoId":"<id>"} with the id escaped.
std::string MontarCorpoDetalheCaixa(const std::string& sessaoId);
// Fills the detail from a reply object (members read leniently: numbers only as JSON numbers,
// texts only as JSON strings; a missing "caixa" leaves an open, empty session).
void LerDetalheCaixaJson(const TElementoJson& resposta, TCxDet& detalhe);
// The alerts of a reply object: every object element of "alertas", in order.
void LerAlertasCaixaJson(const TElementoJson& resposta, TCxAlertas& alertas);

// Reads one session's detail. In demo mode the sample shift's, worked out from its sales and
// movements ("Caixa não encontrado." for an id the sample has not). Failure: false and the
// Portuguese message.
bool CarregarDetalheCaixa(const std::string& sessaoId, TCxDet& detalhe, std::string& mensagem);
// Reads the falling-ticket alerts; false on any failure (there is no message).
bool BuscarAlertasCaixa(TCxAlertas& alertas);
// The cash movements of a session for the sheet (CarregarMovimentosCaixa); in demo mode the
// sample shift's withdrawals, top-ups and expenses.
bool CarregarMovimentosDetalhe(const std::string& sessaoId, TMovs& movs, std::string& erro);

// Texts of the sheet.
// "dd/mm/yyyy, hh:nn"; "—" when t is not above 0.
std::string FormatarDataHoraOuTraco(TDateTime t);
// "hh:nn"; empty when t is not above 0.
std::string FormatarHoraFolhaCaixa(TDateTime t);
// The money text; "—" for 0.004 or less (negative amounts too).
std::string FormatarValorOuTraco(double v);
// n + " · " + money; "—" when n is below 1.
std::string FormatarQtdValor(int64_t n, double v);

// The sheet of one session in the cash page's drawer: tab "Caixa" (expected, counted,
// difference, facts, payment forms, withdrawals and cancellations, closing per form, cash
// movements) and tab "Vendas e cancelamentos" (cancelled sales with their items and items
// taken out of carts). Click target 1 is the first tab, 2 the second.
class TFolhaCaixa : public TFolha {
    Q_OBJECT
public:
    explicit TFolhaCaixa(QWidget* pai = nullptr);

    // Loads the session (only its id is used) and shows it from the first tab. Blocks while
    // the requests run, after a repaint that shows "Buscando…".
    void AbrirSessao(const TTurno& turno);
    // Draws the whole content at that width and gives its height.
    void PintarConteudo(QPainter& canvas, int largura, int& altura);
    void ClicarAlvo(int id);

    // Drawing pieces, each at left x and running top y, for width w; y moves past what they
    // drew.
    void DesenharLinhaCartoes(QPainter& p, int x, int& y, int w, const QStringList& rotulos,
                              const QStringList& valores, const QStringList& notas,
                              const std::vector<QColor>& cores);
    void DesenharTabelaTitulada(QPainter& p, int x, int& y, int w, const QString& titulo,
                                const QStringList& rotulos, const QStringList& valores,
                                const std::vector<QColor>& cores);
    void DesenharCabecalhoSecao(QPainter& p, int x, int& y, int w, const QString& titulo,
                                const QString& resumo);

    int Aba = 0;     // 0 "Caixa", 1 "Vendas e cancelamentos"
    int Estado = 0;  // 0 loading, 1 loaded, 2 failed
    std::string Mensagem;
    TCxDet Detalhe;
    TMovs Movimentos;

protected:
    void DesenharConteudo(QPainter& canvas, int largura, int& altura) override;
    void AoClicarAlvo(int id) override;
    // The two tabs are Tab stops of their own.
    bool AlvoEControle(int id) const override;
    // Over the sheet's image: a line of text the bottom edge cuts shows only its background.
    void paintEvent(QPaintEvent* evento) override;

private:
    // A line of text as painted: its box (content coordinates, from its top edge), the bottom
    // of its text and the background under it.
    struct TLinhaTexto {
        int Esquerda, Topo, Direita, FimTexto;
        QColor Fundo;
    };
    std::vector<TLinhaTexto> FLinhas;
    // Records a line of text while painting (not while measuring).
    void MarcarLinha(int esquerda, int topo, int direita, int fimTexto, const QColor& fundo);

    // Where a tab's sections draw: the painter, left x, width and the running top.
    struct TCursorFolha;
    // Counts and sums of the cancellations the second tab lists.
    struct TSomasCancelamento;

    void DesenharAbaCaixa(QPainter& p, int x, int& y, int w);
    void DesenharAbaVendas(QPainter& p, int x, int& y, int w);

    // Tab "Caixa", one painter per block, top to bottom.
    void DesenharConferencia(TCursorFolha& c);
    void DesenharTabelaSessao(TCursorFolha& c);
    void DesenharTabelaFormas(TCursorFolha& c);
    void DesenharTabelaMovimentosCancelamentos(TCursorFolha& c);
    void DesenharFechamentoPorForma(TCursorFolha& c);
    void DesenharMovimentacoes(TCursorFolha& c);

    // Tab "Vendas e cancelamentos", one painter per block, top to bottom.
    void DesenharCartoesCancelamentos(TCursorFolha& c, const TSomasCancelamento& s);
    void DesenharVendasCanceladas(TCursorFolha& c, const TSomasCancelamento& s);
    void DesenharVendaCancelada(TCursorFolha& c, const TCxVendaCanc& v);
    void DesenharItensCancelados(TCursorFolha& c, const TSomasCancelamento& s);
    void DesenharItemCancelado(TCursorFolha& c, const TCxItemCanc& i);
};

}  // namespace ov
