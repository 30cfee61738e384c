#pragma once

// The "Consolidado" page: the owner of several joined shops compares them. For a chosen period
// it lists each shop's orders and sales with the group's totals; beside that, each shop's last
// 30 days against the 30 before. A shop of the first list opens its cash shifts in the side
// panel; a shop of the comparison its last four months with a projection of the current one,
// a verdict and a bar chart. The figures come from the client; the page computes the period
// bounds, the totals, the month grouping, the projection, the best and worst month and the
// verdict - all in the pure functions below, tested without widgets.
//
// Beside a covering side panel the page shows only the list the panel came from (the shops' for
// their sessions, the comparison for its months) across the part that shows; both come back when it
// closes. The dates wrap there, or leave the header while even that would take the list's rows, the
// subtitle still saying the period.

#include "analytics/uconsolidado.h"
#include "core/udatahora.h"
#include "widgets/udesenho.h"
#include "widgets/upagina.h"

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QLineEdit;

namespace ov {

class TAvisoAtencao;
class TBarraPeriodo;
class TBotaoHover;
class TCabecalhoPagina;
class TEsqueletoPeriodo;
class TFaixaCartoes;
class TListView;
class TPainel;
class TPainelLateral;

// One calendar month of one shop.
struct TMesVenda {
    std::string chave;    // "yyyy-mm"
    QString rotulo;       // "março 2026"
    QString abreviacao;   // "mar"
    double vendas = 0;    // sum of the history days of the month
    double projecao = 0;  // projected total of the current month; 0 otherwise
    int32_t pedidos = 0;
    int32_t diasNoMes = 0;
    int32_t diasContados = 0;  // current month: today's day - 1; others: diasNoMes
    bool atual = false;
    bool incompleto = false;  // a past month the shop did not use from its start
    bool temProjecao = false;
};
using TMesesVenda = std::array<TMesVenda, 4>;  // 0 = three months back ... 3 = the current one

// "+12,3%" / "-4,0%".
QString FormatarVariacao(double x);
// "950" below 1 000, else "12,3 mil".
QString FormatarMilhar(double x);
// A date typed as exactly dd/mm/aaaa, year 2000..2100.
bool LerDataConsolidado(const QString& texto, TDateTime& data);
// A transparent label in the program's standard face.
QLabel* CriarRotuloConsolidado(QWidget* pai, int esquerda, int topo, int largura, int tamanho,
                               bool negrito, const QColor& cor);

// The four months of a shop from its history days and the server's today ("yyyy-mm-dd").
TMesesVenda MontarMeses(const TDiasVenda& dias, const std::string& hoje);

// The verdict over the months: the best and worst past month (-1 for none), the card's text
// and the current month's situation.
struct TVereditoMeses {
    int melhorMes = -1;
    int piorMes = -1;
    QString texto;
    QString veredito;
};
TVereditoMeses CalcularVeredito(const TMesesVenda& meses);

// One row of the month list (current month first: linha 0 is index 3).
struct TLinhaMes {
    QString mes;
    QString vendas;
    QString variacao;
    bool variacaoNegativa = false;
    QString situacao;
};
TLinhaMes LinhaMesConsolidado(const TMesesVenda& meses, int indice, const TVereditoMeses& v);
// The oldest month the list shows: the first with a sale (the months before the shop's first
// sale are no months of 0,00), the current month at the latest.
int PrimeiroMesListado(const TMesesVenda& meses);

// The five lines of the cash view's card.
std::array<QString, 5> LinhasCartaoCaixas(const std::string& nome, const QString& status,
                                          const TCaixasLoja& caixas);
// One row of the cash list; umDia: the period is at most one day long.
struct TLinhaCaixa {
    QString operador;
    QString horario;
    QString vendido;
    QString quebra;
    bool quebraVermelha = false;
};
TLinhaCaixa LinhaCaixaConsolidado(const TCaixaLoja& caixa, bool umDia);

// Column widths of a list of that width: the first takes what the fixed ones leave (minus 4);
// below 114 px left, the fixed ones share width - 114 in proportion and the first gets 110.
std::vector<int> LargurasColunasConsolidado(int largura, const std::vector<int>& fixas);
// The bold size, from 32 down to 16 in steps of 2, whose text fits largura - 4; else 14.
int TamanhoValorConsolidado(const QString& texto, int largura);

// Where the page's parts go at client width W (the side panel's width already taken off).
struct TLayoutConsolidado {
    int xDatas = 0;  // left of "De"
    std::array<TRetangulo, 3> cartoes{};
    int larguraEsquerda = 0;  // the shop list's column
    int larguraDireita = 0;   // the comparison's column
    int esquerdaDireita = 0;  // left of the comparison's column
};
TLayoutConsolidado CalcularLayoutConsolidado(int W);

class TGraficoMeses;

class TPaginaConsolidado : public TPagina {
    Q_OBJECT
public:
    explicit TPaginaConsolidado(QWidget* pai = nullptr);

    void Ativar() override;
    void Recarregar() override;
    bool FecharPainel() override;
    void Reajustar() override;
    // 1: the first shop's shifts (DemoAbrirCaixas); 2: the second shop's history; 3: the
    // shops' sales (DemoPeriodoComVendas).
    void MostrarCenaDemo(int cena) override;
    // Before the day's first sale "Hoje" has no order in any shop: the scene goes to the next
    // pill that holds the shops' last sales.
    void DemoPeriodoComVendas();
    // Opens the first shop's shifts; before the day's first shift opens "Hoje" has none, and
    // the scene goes to the next pill that holds the shop's last shift.
    void DemoAbrirCaixas();

    // Loads the chosen period (chips and "Buscar" set periodo first).
    void Carregar();
    void EscolherPeriodo(int indice);
    void Buscar();
    void AbrirCaixasLoja(int linha);
    void AbrirHistoricoLoja(int linha);

    // State.
    int periodo = 0;
    TDateTime inicio = 0;
    TDateTime fim = 0;
    bool estilizado = false;
    bool carregado = false;
    TLojasVenda lojasPeriodo;
    TLojasComp lojasComparativo;
    TMesesVenda meses{};
    int melhorMes = -1;
    int piorMes = -1;

    // Controls (read by tests).
    TPainel* Cabecalho = nullptr;
    QLabel* RotuloTitulo = nullptr;
    QLabel* RotuloStatus = nullptr;
    // The title with the row of dates as its actions.
    TCabecalhoPagina* Titulos = nullptr;
    TBarraPeriodo* Barra = nullptr;
    TFaixaCartoes* Faixa = nullptr;
    // The room of header, cards and lists (the cards fold on a short window).
    TEsqueletoPeriodo* Esqueleto = nullptr;
    QLabel* RotuloErro = nullptr;
    TAvisoAtencao* Atencao = nullptr;
    std::array<TPainel*, 3> Cartoes{};
    std::array<QLabel*, 3> LegendasCartao{};
    std::array<QLabel*, 3> ValoresCartao{};
    QLabel* TituloLojas = nullptr;
    QLabel* DicaLojas = nullptr;
    QLabel* TituloComparativo = nullptr;
    QLabel* DicaComparativo = nullptr;
    TListView* ListaLojas = nullptr;
    TListView* ListaComparativo = nullptr;
    TPainelLateral* Painel = nullptr;
    TPainel* VistaCaixas = nullptr;
    TPainel* CartaoCaixas = nullptr;
    std::array<QLabel*, 5> LinhasCaixas{};
    QLabel* TituloCaixas = nullptr;
    TListView* ListaCaixas = nullptr;
    TPainel* VistaHistorico = nullptr;
    TPainel* CartaoHistorico = nullptr;
    QLabel* TextoHistorico = nullptr;
    TGraficoMeses* Grafico = nullptr;
    QLabel* TituloMeses = nullptr;
    QLabel* NotaMeses = nullptr;  // what the current month's variation compares
    TListView* ListaMeses = nullptr;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    // The constructor's parts, in the order the widgets stack.
    void CriarCabecalho();
    void CriarListas();
    void CriarVistaCaixas();
    void CriarVistaHistorico();
    void PintarChips();
    void AjustarValores();
    void PreencherListas(double& vendas, int64_t& pedidos);

    bool FAcabouDeCarregar = false;
    int FPeriodoMostrado = 0;  // the period whose figures are on screen
};

// The month chart of the history view.
class TGraficoMeses : public QWidget {
    Q_OBJECT
public:
    explicit TGraficoMeses(const TPaginaConsolidado* pagina, QWidget* pai = nullptr);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    const TPaginaConsolidado* FPagina;
};

}  // namespace ov
