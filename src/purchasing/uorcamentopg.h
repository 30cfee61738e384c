#pragma once

// The "Orçamentos" page: the shop's price offers to customers. A searchable list with three
// cards; a quote's detail in the side panel (print through the browser, send by WhatsApp,
// cancel); and the "Novo orçamento" editor in the same panel, which picks a registered customer
// from suggestions or takes a typed name, steps quantities on a paged product list and saves.
// Numbers, totals and expiry come from the server; the page computes the cards, the validity
// texts and the editor's running total.
//
// Beside its side panel the list keeps customer, state and total and lets the other columns leave.
// The editor keeps three products in view in a short drawer: the note leaves its own row for the
// one of the discount and the validity.

#include "core/uclientes.h"
#include "core/uprod.h"
#include "purchasing/uorcamento.h"
#include "widgets/upagina.h"

#include <QColor>
#include <QString>
#include <QUrl>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QTimer;

namespace ov {

class TBotaoHover;
class TBotaoNovo;
class TCabecalhoPagina;
class TEsqueletoPeriodo;
class TFaixaCartoes;
class TListView;
class TPainel;
class TPainelLateral;

// "dd/mm/yyyy", or "—" for no date.
QString FormatarDataBr(TDateTime data);
// "Vencido", "vence hoje", "vence amanhã", "vence em Nd" against the server's today.
QString TextoValidade(const TOrcamento& orcamento, TDateTime hoje);
// A whole number when within 0.0005 of one, else up to three decimals with a comma.
QString FormatarQuantidade(double x);
// "%.4d".
QString TextoNumeroOrcamento(int numero);
// Indexes of the quotes the search text shows, in server order.
std::vector<int> FiltrarOrcamentos(const TOrcamentos& orcamentos, const QString& busca);
// The "Cliente" cell's second line: "N item(ns)", " · " + the first line, ", ..." for more.
QString SegundaLinhaOrcamento(const TOrcamento& orcamento);
// The detail's totals line.
QString TotaisOrcamento(const TOrcamento& orcamento);

// The cards over all quotes: open ones, their value (summed in whole cents), expired ones.
struct TCartoesOrcamento {
    int Abertos = 0;
    double ValorAberto = 0;
    int Vencidos = 0;
};
TCartoesOrcamento ContarOrcamentos(const TOrcamentos& orcamentos);

// The editor's running summary for the chosen products and the discount field's text; the
// discount is held to 0..100 %.
QString ResumoOrcamento(const TProds& escolhidos, const std::vector<int>& quantidades,
                        const QString& desconto);

class TPaginaOrcamentos : public TPagina {
    Q_OBJECT
public:
    explicit TPaginaOrcamentos(QWidget* pai = nullptr);

    void Ativar() override;
    void Recarregar() override { Carregar(); }
    bool FecharPainel() override;
    void Reajustar() override { Dispor(); }
    void MostrarCenaDemo(int cena) override;

    void Carregar();
    void Preencher();
    void AtualizarTotais();
    void MostrarOrcamento(int indice);
    void MostrarMensagem(const QString& texto, bool erro);
    void ImprimirOrcamento();
    void MandarZap();
    void CancelarSelecionado();
    void Dispor();

    // Editor.
    void NovoOrcamento();
    void SalvarOrcamento();
    void BuscarClientesEditor();
    void EscolherCliente(int linha);
    void BuscarProdutosEditor(bool proxima);
    void DefinirQuantidade(int linha, int quantidade);
    void AtualizarResumo();

    // Replaceable by tests: the confirmation dialog and the file opener.
    std::function<bool(const QString& titulo, const QString& mensagem, const QString& ok,
                       const QString& cancelar)>
        Perguntar;
    std::function<bool(const QUrl&)> AbrirArquivo;

    // State.
    TOrcamentos Orcamentos;
    std::vector<int> Visiveis;
    int Selecionado = -1;
    bool Ativada = false;
    bool Carregada = false;
    std::string ClienteIdEscolhido;
    bool Preenchendo = false;
    TClis ClientesAchados;
    TProds ProdutosAchados;
    bool TemMaisProdutos = false;
    std::string TextoBuscaProduto;
    TProds Escolhidos;
    std::vector<int> Quantidades;

    // Controls (read by tests).
    TPainel* Cabecalho = nullptr;
    QLabel* RotuloTitulo = nullptr;
    QLabel* RotuloSubtitulo = nullptr;
    // The title, with "Novo orçamento" at the end of the search row as its action.
    TCabecalhoPagina* Titulos = nullptr;
    QLineEdit* CampoBusca = nullptr;
    TBotaoNovo* BotaoNovo = nullptr;
    QLabel* RotuloMensagem = nullptr;
    TFaixaCartoes* Faixa = nullptr;
    std::array<TPainel*, 3> Cartoes{};
    std::array<QLabel*, 3> TitulosCartao{};
    std::array<QLabel*, 3> ValoresCartao{};
    TListView* Lista = nullptr;
    TPainelLateral* Painel = nullptr;
    // The dated-list skeleton: the room beside the drawer, the cards folding before the list
    // loses its rows.
    TEsqueletoPeriodo* Esqueleto = nullptr;
    // Detail.
    TPainel* Detalhe = nullptr;
    TPainel* CaixaInfo = nullptr;
    std::array<QLabel*, 4> LinhasInfo{};
    TListView* ListaItens = nullptr;
    QLabel* RotuloTotais = nullptr;
    QLabel* RotuloObs = nullptr;
    TBotaoHover* BotaoImprimir = nullptr;
    TBotaoHover* BotaoZap = nullptr;
    TBotaoHover* BotaoCancelar = nullptr;
    QLabel* MensagemDetalhe = nullptr;
    // Editor.
    TPainel* Editor = nullptr;
    QLineEdit* CampoCliente = nullptr;
    QLineEdit* CampoDocumento = nullptr;
    QLineEdit* CampoProduto = nullptr;
    TListView* ListaProdutos = nullptr;
    QLineEdit* CampoDesconto = nullptr;
    QLineEdit* CampoValidade = nullptr;
    QLineEdit* CampoObs = nullptr;
    QLabel* RotuloResumo = nullptr;
    QLabel* MensagemEditor = nullptr;
    TBotaoHover* BotaoSalvar = nullptr;
    TListView* Sugestoes = nullptr;
    QTimer* TimerCliente = nullptr;
    QTimer* TimerProduto = nullptr;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MontarCabecalho();
    void MontarDetalhe();
    void MontarEditor();
    void DisporDetalhe(int altura);
    void DisporEditor(int altura);

    struct TPosicoesEditor {
        QLabel* Desconto = nullptr;
        QLabel* Validade = nullptr;
        QLabel* Obs = nullptr;
    } FRotulosEditor;
};

}  // namespace ov
