#pragma once

// The "Vendas" page: the shop's sales of a period (today, yesterday, 7 or 30 days, or two typed
// dates), narrowed to one channel, with three summary cards; a sale opens the side panel docked
// at the window's right edge (detail, items, total, non-fiscal receipt, NFC-e and NF-e). The
// page hosts the fiscal-notes sub-page, which covers it while shown.
//
// Beside its sale panel the page keeps the list's time, customer and total and lets the other
// columns leave. Where the panel covers the page the dates wrap and the channel combo takes a row
// of its own; when even that would take the list's rows the dates leave the header until the panel
// closes, the subtitle still saying the period. An empty period says so in the list's empty line
// when the notice beside the channel has no room for it whole.

#include "sales/uvendas.h"
#include "widgets/upagina.h"

#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class QLabel;

namespace ov {

class TAvisoAtencao;
class TBarraPeriodo;
class TBotaoHover;
class TCabecalhoPagina;
class TBotaoNota;
class TCampoData;
class TComboModerno;
class TEsqueletoPeriodo;
class TFaixaCartoes;
class TListView;
class TPainel;
class TPaginaNotas;
struct TResultadoNota;

// The fiscal calls the side panel makes; replaceable for tests.
struct TChamadasFiscaisVenda {
    std::function<bool(const std::string& id, const std::string& modelo, TResultadoNota&)> Emitir;
    std::function<bool(const std::string& id, TResultadoNota&)> BuscarCupom;
    std::function<bool(const std::string& cupom, std::string& erro)> ImprimirCupom;
    std::function<bool(const std::string& id, std::string& caminho, std::string& erro)> BaixarPdf;
};

class TPaginaVendas : public TPagina {
    Q_OBJECT
public:
    explicit TPaginaVendas(QWidget* pai = nullptr);
    ~TPaginaVendas() override;

    void Ativar() override;
    void Recarregar() override { AtualizarSozinho(); }
    void AtualizarSozinho();
    bool FecharPainel() override;
    // "Notas": closes the sale's panel and drops the list's selection with it.
    void FecharPainelDaVenda();
    void Reajustar() override;
    // 3: DemoSelecionarVenda; 33: DemoPeriodoComVendas; 183: DemoAbrirNotas.
    void MostrarCenaDemo(int cena) override;
    void DemoSelecionarVenda();
    void DemoAbrirNotas();
    // Before the day's first sale (at night, early in the morning) "Hoje" is empty: the scene
    // goes to the next pill that holds the shop's last sale ("Ontem", "7 dias", "30 dias").
    void DemoPeriodoComVendas();

    // The period: 0 "Hoje", 1 "Ontem", 2 "7 dias", 3 "30 dias", 4 typed dates.
    int Periodo = 0;
    TVendas TodasVendas;
    // The sales the channel lets through, in TodasVendas (which only a load replaces, and the
    // load filters again): the period's sales are not copied for a channel that takes them all.
    std::vector<const TVenda*> VendasFiltradas;
    // The rows' repeated texts, one string each, since the list's first row (AdicionarLinhas).
    std::unordered_map<std::string, QString> FTextosRepetidos;
    int LinhasMostradas = 0;
    TVenda VendaAberta;
    bool VendaSelecionada = false;
    int AlturaDetalhe = 156;

    // False when it stopped before laying the page out (a wrong typed period, a failed load).
    bool Carregar();
    void Dispor();
    void FiltrarCanal();
    void MudarCanal();
    void AdicionarLinhas(int de, int ate);
    void CompletarLista();
    void AtualizarResumo();
    void AbrirPainel();
    void AbrirLinha(int linha);

    // Side panel.
    void MostrarVenda(const TVenda& venda);
    void AtualizarBotoesFiscais();
    void MostrarAviso(const QString& texto, bool erro);
    void EmitirCupom();
    void EmitirNfe();
    void BaixarPdf();
    void ImprimirVenda();

    // The loaded interval, whole days, end exclusive.
    TDateTime Inicio() const { return FInicio; }
    TDateTime Fim() const { return FFim; }
    bool PrimeiraVez() const { return FPrimeiraVez; }
    bool PainelVisivel() const;

    // Replaceable for tests: the yes/no question (true for "Sim"), the opener of the NF-e PDF
    // and the fiscal calls.
    std::function<bool(QWidget* dono, const QString& titulo, const QString& texto)> Perguntar;
    std::function<bool(const std::string& caminho)> AbrirPdfNota;
    TChamadasFiscaisVenda Fiscal;

    // Controls, for the window and the tests.
    QLabel* LblTitulo = nullptr;
    QLabel* LblPeriodo = nullptr;
    TBarraPeriodo* Barra = nullptr;
    TCabecalhoPagina* Titulos = nullptr;
    TFaixaCartoes* Faixa = nullptr;
    // The room of header, cards and list (the cards fold on a short window).
    TEsqueletoPeriodo* Esqueleto = nullptr;
    TComboModerno* CbCanal = nullptr;
    TBotaoNota* BtnNotas = nullptr;
    QLabel* LblMensagem = nullptr;
    TAvisoAtencao* AvisoVazio = nullptr;
    TPainel* Cabecalho = nullptr;
    std::array<TPainel*, 3> Cartoes{};
    std::array<QLabel*, 3> CartaoRotulo{};
    std::array<QLabel*, 3> CartaoValor{};
    TListView* Lista = nullptr;
    TPaginaNotas* Notas = nullptr;
    QPointer<TPainel> Painel;
    TPainel* BarraPainel = nullptr;
    QWidget* LinhaBorda = nullptr;
    QLabel* LblTituloPainel = nullptr;
    TPainel* BtnFechar = nullptr;
    TPainel* CaixaDetalhe = nullptr;
    QWidget* IconeEstado = nullptr;
    QLabel* LblVendedor = nullptr;
    QLabel* LblDetalhe = nullptr;
    TListView* ListaItens = nullptr;
    QLabel* LblTotal = nullptr;
    QLabel* LblStatus = nullptr;
    TBotaoHover* BtnCupom = nullptr;
    TBotaoHover* BtnNfe = nullptr;
    TBotaoHover* BtnPdf = nullptr;
    TBotaoHover* BtnImprimir = nullptr;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    // The constructor's parts, in the order the widgets stack.
    void CriarCabecalho();
    void CriarLista();
    void CriarNotas();
    void CriarPainel();
    void DisporPainel();
    void LimparPainel();
    // The empty period's notice: beside the channel while it fits there whole, else in the
    // empty list's own line, where it has room.
    void MostrarAvisoVazio(const QString& texto);
    void ColocarAvisoVazio();
    QString FAvisoVazio;
    void PintarBotoesPeriodo();
    bool JaAutorizada() const;

    TDateTime FInicio = 0;
    TDateTime FFim = 0;
    bool FPrimeiraVez = false;
};

// A date typed as dd/mm/aaaa (the separators are not checked; years 2000..2100).
bool LerDataVendas(const QString& texto, TDateTime& data);
// The state icon of a sale as the side panel paints it (nothing for no sale).
void PintarIconeVenda(QPainter& p, int largura, int altura, const QColor& fundo,
                      const TVenda* venda);

}  // namespace ov
