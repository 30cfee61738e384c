#pragma once

// The shopping-list page and the small rules its screens share: how many packagings the
// restock suggestion buys, the badge of how long the stock lasts, the per-day sales text, the
// packaging abbreviations, the number and date texts of the list, the payment-method icons and
// the one text measure every centring of these screens uses. The rules keep no state.

#include "purchasing/ucompras.h"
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

// Packagings to buy so that the stock lasts dias days: a whole number, at least 1 when
// anything is needed, 0 when the stock (when known) already covers it.
double CalcularQtdSugerida(const TItemSug& item, int dias);

// How long the stock lasts ("zerado", "hoje", "amanhã", "5 dias", "—") and the RRGGBB colour
// to draw it in.
std::string TextoDura(const TItemSug& item, unsigned& cor);

// The per-day sales with its unit: "12 kg", "2,2 un".
std::string FormatarVendaDia(const TItemSug& item);

// The short packaging word ("cx", "½ cx", "sc", "dz"...), or the unit when bought loose.
std::string AbreviarEmbalagem(const TItemSug& item);

// A quantity of the list: plain digits when within 0.0005 of a whole number, else up to three
// decimals with a decimal comma.
std::string FormatarQuantidadeListaCompra(double quantidade);

// A number typed by a person: blanks ignored, "1.234,56" and "12.5" both understood; a text
// that is no finite number reads 0.
double LerNumeroDigitado(const std::string& texto);

// "dd/mm/yy" and "dd/mm hh:nn"; empty for 0 or less.
std::string FormatarDataCurta(TDateTime valor);
std::string FormatarDataHoraCurta(TDateTime valor);
// "yyyy-mm-dd" as "dd/mm"; empty for a text shorter than 10 characters.
std::string FormatarDiaMesIso(const std::string& texto);

// The 24 x 24 line icon of a payment method for DesenharIconeSvg; empty when unknown.
std::string IconeFormaPagamento(const std::string& forma);

// The width of a UTF-8 text in the painter's current font.
int LarguraTextoUtf8(QPainter& p, const std::string& texto);

// ---------------------------------------------------------------------------------------------
// The page's fixed data and its pure rules

// The day chips of the suggestion.
inline constexpr int DiasOpcoes[4] = {1, 2, 3, 7};
// The packaging kinds offered for a new packaging, the payment methods of a purchase and the
// price-band captions of a product's price timeline.
inline constexpr const char* TiposEmbalagem[7] = {"Caixa",   "Meia caixa", "Saco",  "Engradado",
                                                  "Bandeja", "Fardo",      "Pacote"};
inline constexpr const char* FormasCompra[5] = {"dinheiro", "credito", "debito", "pix", "fiado"};
inline constexpr const char* RotulosFaixaPreco[3] = {"Menor", "Média", "Maior"};

// What was bought this month: the finalised purchases whose finalisation falls in the month of
// hoje (the server's today), summed and rounded to cents.
double TotalCompradoNoMes(const TComprasResumo& compras, TDateTime hoje);
// Positions of the purchases whose supplier name holds the filter (trimmed, any case).
std::vector<int> FiltrarComprasPorFornecedor(const TComprasResumo& compras,
                                             const std::string& filtro);
// The day chip's caption: "1 dia", "2 dias", "1 semana".
std::string RotuloDiasSugestao(int dias);
// The WhatsApp order of a group: the shown lines (the rule gives them something for dias)
// with a quantity above 0. algum is false when no line qualifies.
std::string MontarPedidoWhatsApp(const TGrupoSug& grupo, int dias, int hora, bool& algum);
// The phone of a contact for WhatsApp: 10 or 11 digits get Brazil's "55" in front; 12 or 13
// digits are kept when they start with "55"; anything else gives no phone.
std::string TelefoneWhatsApp(const std::string& contato);
// The click-to-chat address, fully encoded.
std::string EnderecoWhatsApp(const std::string& telefone, const std::string& texto);
// The group with only its shown lines whose quantity is above 0.
TGrupoSug GrupoParaCompra(const TGrupoSug& grupo, int dias);

// A box its owner paints and answers clicks and moves on (the page's header and footer, the
// side panel's cards).
class TQuadroListaCompra : public QWidget {
public:
    explicit TQuadroListaCompra(QWidget* pai);
    std::function<void(QPainter&)> AoPintar;
    std::function<void(QPoint)> AoClicar;
    std::function<void(QPoint)> AoMover;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
};

class TBotaoHover;
class TCabecalhoPagina;
class TCampoData;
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
    TProdBusca ProdutoEscolhido;
    TFornecedoresC Fornecedores;
    std::vector<int> FornecedoresFiltrados;
    int TarefaLateral = 0;  // 1 new purchase's supplier, 2 change supplier, 4 packaging,
                            // 5 payment, 6 price timeline
    std::string FormaEscolhida;
    int TipoNovaEmbalagem = 0;
    TPontosHist PontosHist;
    TRetangulo RetanguloVoltar;
    TRetangulo RetanguloTrocar;
    TRetangulo RetangulosDias[4];
    int EdicaoTipo = 0;
    int EdicaoIndice = -1;
    bool Carregado = false;
    bool Montado = false;
    bool ConsultandoCnpj = false;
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
    void FiltrarFornecedores();
    // Starts a purchase with that supplier (empty id: none) or, when the panel was changing
    // the supplier, gives the open purchase that supplier.
    void UsarFornecedor(const std::string& id, const std::string& nome);
    void MostrarNovoFornecedor();
    void ConsultarCnpjFornecedor();
    void CadastrarFornecedor();
    void DesistirDaCompra();
    void AbrirPagamento();
    void DistribuirPagamento();
    void PintarPagamento(QPainter& p);
    void CliquePagamento(QPoint ponto);
    void FinalizarCompra();

    // --- purchase editing
    void PesquisarProdutos();
    void EscolherProduto(int linha);
    void AbrirEmbalagens(const TProdBusca& produto);
    void DistribuirEmbalagens();
    void PintarEmbalagens(QPainter& p);
    void CliqueEmbalagens(QPoint ponto);
    void PintarChipsEmbalagem(QPainter& p);
    void CliqueChipsEmbalagem(QPoint ponto);
    void MostrarNovaEmbalagem();
    std::string TextoUsarEmbalagem() const;
    void SalvarNovaEmbalagem();
    void AdicionarProduto(const TEmbalagem& embalagem);
    void EditarNoLugar(int tipo, int indice);
    // Each value SemMudancaCompra or the new one. A change the server refuses is undone.
    void AtualizarItem(int indice, double conteudo, double preco, double quantidade);
    void TirarItem(int indice);
    void RecalcularTotal();
    void AbrirLinhaDoTempo(int indice);
    void PintarLinhaDoTempo(QPainter& p);
    // Applies a committed in-place edit of a line (kind 6 quantity, 7 price, 8 content).
    void AplicarEdicao(int tipo, int indice, const std::string& texto);
    // The scene OV_DEMO_LC names, played on the open purchase.
    void ExecutarCenaDemoLista(const std::string& cena);

    // A clickable area of a painted box: the packaging cards (kind 1 use, 2 remove; index into
    // the chosen product's packagings, -1 loose), the chips and the payment cards (kind 0).
    struct TZonaQuadro {
        TRetangulo Retangulo;
        int Tipo = 0;
        int Indice = -1;
    };
    std::vector<TZonaQuadro> ZonasEmbalagem;
    std::vector<TZonaQuadro> ZonasChips;
    std::vector<TZonaQuadro> ZonasPagamento;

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
    TPainel* PaginaFornecedores = nullptr;
    QLineEdit* CampoBuscaFornecedor = nullptr;
    TBotaoHover* BotaoCadastrarFornecedor = nullptr;
    TListView* ListaFornecedores = nullptr;
    TBotaoHover* BotaoSemFornecedor = nullptr;
    TPainel* PaginaNovoFornecedor = nullptr;
    QLabel* DicaCnpj = nullptr;
    QLineEdit* CampoCnpj = nullptr;
    QLineEdit* CampoNomeFornecedor = nullptr;
    QLineEdit* CampoContato = nullptr;
    QLineEdit* CampoEndereco = nullptr;
    QLabel* AvisoFornecedor = nullptr;
    QLabel* ErroFornecedor = nullptr;
    TBotaoHover* BotaoVoltarFornecedor = nullptr;
    TBotaoHover* BotaoCadastrarEUsar = nullptr;
    TPainel* PaginaEmbalagens = nullptr;
    TQuadroListaCompra* CartoesEmbalagem = nullptr;
    TBotaoHover* BotaoNovaEmbalagem = nullptr;
    TPainel* PainelNovaEmbalagem = nullptr;
    QLabel* TituloNovaEmbalagem = nullptr;
    TQuadroListaCompra* ChipsEmbalagem = nullptr;
    QLabel* RotuloConteudoEmbalagem = nullptr;
    QLineEdit* CampoConteudoEmbalagem = nullptr;
    QLabel* ErroEmbalagem = nullptr;
    TBotaoHover* BotaoUsarEmbalagem = nullptr;
    TPainel* PaginaPagamento = nullptr;
    TQuadroListaCompra* CartoesPagamento = nullptr;
    QLabel* RotuloVencimento = nullptr;
    TCampoData* CampoVencimento = nullptr;
    QLabel* NotaPagamento = nullptr;
    QLabel* ErroPagamento = nullptr;
    TBotaoHover* BotaoVoltarPagamento = nullptr;
    TBotaoHover* BotaoConfirmarPagamento = nullptr;
    TPainel* PaginaLinhaDoTempo = nullptr;
    TQuadroListaCompra* QuadroLinhaDoTempo = nullptr;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MontarBarra();
    void MontarPainelLateral();
    bool FFiltroVisivel = false;
};

}  // namespace ov
