#pragma once

// The shopping-list page: the history of purchases, one purchase with its lines and the
// restock suggestion. Its side-panel sheets (suppliers, packaging, payment, price timeline) are
// classes of their own that keep their controls and state; the page opens them and hears what
// they chose. The rules its screens share are in ulistacompra_regras.h.

#include "purchasing/ucompras.h"
#include "purchasing/ulistacompra_regras.h"
#include "purchasing/uvistacompra.h"
#include "widgets/udesenho.h"
#include "widgets/upagina.h"

#include <QPoint>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPainter;
class QTimer;
class QUrl;

namespace ov {

class TBotaoHover;
class TCabecalhoPagina;
class TFolhaEmbalagemLc;
class TFolhaFornecedorLc;
class TFolhaHistoricoPrecoLc;
class TFolhaPagamentoLc;
class TListView;
class TPainel;
class TPainelLateral;

// ---------------------------------------------------------------------------------------------
// The shopping-list page (page 15): the purchases in progress and the history with what was
// bought this month, one purchase with its lines, and the restock suggestion by supplier with
// its WhatsApp order. Every server call runs on the interface thread under the wait cursor.
class TPaginaListaCompra : public TPagina, public TDonoVistaCompra {
    Q_OBJECT
public:
    explicit TPaginaListaCompra(QWidget* pai = nullptr);
    ~TPaginaListaCompra() override;

    // --- page protocol
    void Ativar() override;
    void Recarregar() override { CarregarCompras(); }
    bool FecharPainel() override;
    void Reajustar() override;
    void AbrirSugestao() { CalcularSugestao(); }
    // 141 the open purchase, 142 the suggestion.
    void MostrarCenaDemo(int cena) override;

    // --- the view's calls
    void TratarCliqueVista(int tipo, int indice) override;
    bool EdicaoAberta() const override;
    void ConfirmarEdicao(bool aplicar) override;

    // --- state besides the view's (TEstadoListaCompra)
    TProdsBusca Resultados;
    int TarefaLateral = 0;  // 1 new purchase's supplier, 2 change supplier, 4 packaging,
                            // 5 payment, 6 price timeline
    TRetangulo RetanguloVoltar;
    TRetangulo RetanguloTrocar;
    TRetangulo RetangulosDias[4];
    int EdicaoTipo = 0;
    int EdicaoIndice = -1;
    bool Carregado = false;
    bool Montado = false;
    bool Silenciar = false;

    // Opens an address with the desktop (QDesktopServices); replaceable in tests.
    std::function<bool(const QUrl&)> AbrirEndereco;

    // --- operations
    void MostrarAviso(const std::string& texto, bool erro);
    void MostrarPaginaLateral(QWidget* pagina);
    void Distribuir();
    void CarregarCompras();
    void FiltrarCompras();
    void AbrirCompra(const std::string& id);
    void VoltarParaLista();
    void BaixarListaImpressa();
    void PintarCabecalho(QPainter& p);
    void CliqueCabecalho(QPoint ponto);
    void MoverCabecalho(QPoint ponto);
    void PintarRodape(QPainter& p);
    // The footer's count: "2 produtos · 1 sem valor" while the purchase is open.
    std::string TextoRodape() const;

    // --- the restock suggestion
    void CalcularSugestao();
    void AplicarDiasSugestao();
    void EscolherDiasSugestao(int dias);
    void AjustarQtdSugerida(int tipo, int indice);
    void PedirPeloWhatsApp(int grupo);
    void IniciarCompraDoGrupo(int grupo);

    // --- demo hooks
    void ExecutarDemoSugestao();
    void ExecutarDemoLista();

    // --- supplier choice, giving up and finalising
    void AbrirFornecedores(bool trocar);
    // Starts a purchase with that supplier (empty id: none) or, when the panel was changing
    // the supplier, gives the open purchase that supplier.
    void UsarFornecedor(const std::string& id, const std::string& nome);
    void DesistirDaCompra();
    void AbrirPagamento();

    // --- purchase editing
    void PesquisarProdutos();
    void EscolherProduto(int linha);
    void AbrirEmbalagens(const TProdBusca& produto);
    // Adds the product in that packaging to the open purchase (one more of a line it has).
    void AdicionarProduto(const TProdBusca& produto, const TEmbalagem& embalagem);
    void EditarNoLugar(int tipo, int indice);
    // Each value SemMudancaCompra or the new one. A change the server refuses is undone.
    void AtualizarItem(int indice, double conteudo, double preco, double quantidade);
    void TirarItem(int indice);
    void RecalcularTotal();
    void AbrirLinhaDoTempo(int indice);
    // Applies a committed in-place edit of a line (kind 6 quantity, 7 price, 8 content).
    void AplicarEdicao(int tipo, int indice, const std::string& texto);
    // The scene OV_DEMO_LC names, played on the open purchase.
    void ExecutarCenaDemoLista(const std::string& cena);

    // Asks a yes/no question (Confirmar); replaceable in tests.
    std::function<bool(const QString& titulo, const QString& mensagem, const QString& ok,
                       const QString& cancelar)>
        Perguntar;

    // --- controls
    TPainel* Barra = nullptr;
    QLabel* RotuloTitulo = nullptr;
    QLabel* RotuloSubtitulo = nullptr;
    TBotaoHover* BotaoIniciar = nullptr;
    TBotaoHover* BotaoBaixar = nullptr;
    // Title, subtitle and the three buttons; the buttons go compact, then below the subtitle.
    TCabecalhoPagina* Titulos = nullptr;
    TBotaoHover* BotaoSugestao = nullptr;
    QLineEdit* CampoFiltro = nullptr;
    QLineEdit* CampoBusca = nullptr;
    TQuadroListaCompra* Cabecalho = nullptr;
    QLabel* RotuloAviso = nullptr;
    TVistaCompra* Vista = nullptr;
    TPainel* BarraInferior = nullptr;
    TQuadroListaCompra* Rodape = nullptr;
    TBotaoHover* BotaoDesistir = nullptr;
    TBotaoHover* BotaoFinalizar = nullptr;
    QLineEdit* CampoEdicao = nullptr;
    TListView* ListaResultados = nullptr;
    QTimer* TimerBusca = nullptr;

    TPainelLateral* Painel = nullptr;
    // The side panel's sheets.
    TFolhaFornecedorLc* FolhaFornecedor = nullptr;
    TFolhaEmbalagemLc* FolhaEmbalagem = nullptr;
    TFolhaPagamentoLc* FolhaPagamento = nullptr;
    TFolhaHistoricoPrecoLc* FolhaLinhaDoTempo = nullptr;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MontarBarra();
    void MontarPainelLateral();
    bool FFiltroVisivel = false;
};

}  // namespace ov
