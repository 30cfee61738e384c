#pragma once

// The statistics page: one long hand-drawn sheet with the shop's sales figures, the month's
// takings per payment form, the day's stock movement and ten titled sections, a product
// choice floating over its section and a category drawer. The drawing pieces (section card,
// figure cards, table, pills, bars, arrow button) are shared with the ABC page; their
// geometry comes from the pure functions below, so it is tested without painting.

#include "analytics/uestat.h"
#include "core/udatahora.h"
#include "core/utrabalho.h"
#include "widgets/udesenho.h"
#include "widgets/upaginafolha.h"

#include <QColor>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class QPainter;
class QWidget;

namespace ov {

class TComboModerno;
class TPainel;
class TPainelLateral;

// Cells of a table: rows of texts, one per column.
using TGrade = std::vector<std::vector<QString>>;

// The content column of the sheet at width w: its left edge and width (at most 1036 wide).
inline constexpr int kLarguraConteudoEstat = 1036;
inline TAreaFolha AreaConteudoEstat(int larguraFolha) {
    return AreaConteudoFolha(larguraFolha, kLarguraConteudoEstat);
}

// Figure-card grid: the columns for n cards in that width, and card i's rectangle when cards
// are alturaCartao high (a card of the last column ends at x + largura).
int ColunasCartoesEstat(int largura, int n);
std::vector<TRetangulo> RetangulosCartoesEstat(int x, int largura, int y, int n, int alturaCartao);
// Height the grid takes (without the gap after it).
int AlturaGradeCartoesEstat(int n, int colunas, int alturaCartao);

// Column widths of a table from the natural widths (text + 32) and the available width.
std::vector<int> LargurasColunasEstat(const std::vector<int>& naturais, int largura);
// Height of a table with that many rows (130 when empty).
int AlturaTabelaEstat(int linhas);

// Bar chart: bar i's rectangle (top at baseline - height, bottom at baseline) and its slot.
struct TGeometriaBarra {
    TRetangulo Barra;
    int CentroSlot = 0;
};
std::vector<TGeometriaBarra> GeometriaBarrasEstat(int x, int largura, int y,
                                                  const TBarrasEst& barras);

// Pill width for a caption of that text width.
inline int LarguraPilulaEstat(int larguraTexto) {
    return larguraTexto + 34;
}

// Small routines of the pieces.
QColor CorDestaque();
QString TextoNomeTotal(const TNomeTotal& n);
// A quantity with a fraction as FormatarDecimal with up to 3 decimals; a whole quantity as
// its plain digits.
std::string FormatarQuantidadeMov(double valor);
// What came in or went out on a day, summed apart by measure: what is counted in units and
// what is weighed in kilograms never add up into one figure.
struct TSomaMov {
    double Unidades = 0;
    double Quilos = 0;
};
// The weighed products by name, as the catalogue says (1 weighed, 0 counted in units; a name
// missing, or given to products of both kinds, is not known).
using TPesoPorNome = std::unordered_map<std::string, bool>;
// Whether a movement row is weighed: as the catalogue says of its name; a product it does not
// know is weighed when one of its quantities has a fraction (units come whole).
bool LinhaMovPesada(const TMovLinha& linha, const TPesoPorNome& catalogo);
// The sums of entrou (or of saiu) over the rows, each by its measure, rounded to 3 decimals.
TSomaMov SomarMovimento(const std::vector<TMovLinha>& linhas, const TPesoPorNome& catalogo,
                        bool saida);
// "106 un · 0,776 kg"; a measure with nothing leaves the text, and with nothing at all it reads
// "0".
QString TextoSomaMov(const TSomaMov& soma);
// The day label of the movement block: "Hoje", "Ontem" or "dd/mm/yyyy".
QString RotuloDiaMov(TDateTime dia, TDateTime hoje);
// The caption of the movement list's pill for that many rows.
QString TextoVerMais(int linhas, bool verMais);
// "Maio de 2026" for a date in May 2026.
QString TextoMesAno(TDateTime data, bool minusculo = false);

// Round arrow button (nothing while measuring; no click target).
void DesenharBotaoSeta(QPainter& p, const TRetangulo& r, bool paraEsquerda, bool desabilitado);

class TFolhaCat;

// The sheet of the statistics page, with its state, loads and click targets.
class TFolhaEstat : public TFolhaPagina {
    Q_OBJECT
public:
    explicit TFolhaEstat(QWidget* pai = nullptr);
    ~TFolhaEstat() override;

    using TConteudo = std::function<void(QPainter&, int x, int w, int& y)>;

    // Drawing pieces (in content coordinates, advancing y).
    void DesenharSecao(QPainter& p, int x, int largura, int& y, const QString& titulo,
                       const TConteudo& conteudo);
    void DesenharCartoes(QPainter& p, int x, int largura, int& y, const QStringList& rotulos,
                         const QStringList& valores, const QStringList& notas,
                         const std::vector<bool>& destaques, bool compacto, bool comBorda);
    void DesenharTabela(QPainter& p, int x, int largura, int& y, const QStringList& cabecalhos,
                        const TGrade& celulas, int colunaDestaque, const QString& vazio);
    void DesenharPilulas(QPainter& p, int x, int& y, const QStringList& legendas, int selecionada,
                         int primeiroId);
    void DesenharBarras(QPainter& p, int x, int largura, int& y, const TBarrasEst& barras);
    void DesenharFormas(QPainter& p, int x, int& y, int largura);
    void DesenharMovimento(QPainter& p, int x, int& y, int largura);
    // The titled sections' contents, one painter each (x and w inside the section's card).
    void DesenharCatalogo(QPainter& p, int x, int w, int& y);
    void DesenharSeteDias(QPainter& p, int x, int w, int& y);
    void DesenharSeisMeses(QPainter& p, int x, int w, int& y);
    void DesenharClientes(QPainter& p, int x, int w, int& y);
    void DesenharVendedores(QPainter& p, int x, int w, int& y);
    void DesenharMaisVendidos(QPainter& p, int x, int w, int& y);
    void DesenharCategorias(QPainter& p, int x, int w, int& y);
    void DesenharLucro(QPainter& p, int x, int w, int& y);
    void DesenharVendedoresProduto(QPainter& p, int x, int w, int& y);
    void DesenharComissoes(QPainter& p, int x, int w, int& y);

    bool Carregado() const override { return carregado; }
    // Starts the figures' load (panel, the month's forms, the day's movement) on a worker unless
    // one is running; when it ends the page is laid out again, only if something on it changed.
    void CarregarAoFundo() override;
    // A load started by CarregarAoFundo has not been taken yet.
    bool CarregandoAoFundo() const override { return FCarga.EmAndamento(); }
    // Loads now under the wait cursor: the running load, or a new one, waited for and taken.
    void Carregar() override;
    void CarregarFormas();
    void CarregarMovimento();
    void DefinirDiaMovimento(TDateTime data);
    void AbrirCategoria(int indice);
    std::string ProdutoAtual() const;
    void Clicar(int id) { AoClicarAlvo(id); }
    void LinhaRankingPublica(QPainter& p, int x, int w, int y, int posicao, const TLinhaQT& l) {
        LinhaRanking(p, x, w, y, posicao, l);
    }

    // State (read by tests and by the drawer's sheet).
    TEstat estat;
    TMovDia movimento;
    TFormasMes formas;
    bool formasCarregadas = false;
    std::string erroFormas;
    TDateTime mesFormas = 0;
    int formaSelecionada = -1;
    bool carregado = false;
    bool movimentoCarregado = false;
    bool verMais = false;
    std::string erro;
    std::string erroMovimento;
    TDateTime diaMovimento = 0;
    int periodoMaisVendidos = 1;
    int periodoLucro = 1;
    int periodoComissoes = 0;
    int categoriaSelecionada = -1;
    QString nomeCategoria;
    TPainelLateral* painelCategoria = nullptr;
    TFolhaCat* folhaCategoria = nullptr;
    std::string produtoEscolhido;
    TPainel* painelProduto = nullptr;
    TComboModerno* comboProduto = nullptr;
    QWidget* ancoraCalendario = nullptr;
    TRetangulo retanguloProduto;
    TRetangulo retanguloData;
    // The measure of the movement's products, by name, as the catalogue knew them.
    TPesoPorNome pesoMovimento;

protected:
    void DesenharConteudo(QPainter& canvas, int largura, int& altura) override;
    void AoClicarAlvo(int id) override;
    // The arrows, the day's choice, the period pills, "Ver mais" and "Tentar de novo" are Tab
    // stops of their own; the rows (the payment forms, the categories) are walked with the
    // arrow keys over the sheet.
    bool AlvoEControle(int id) const override;
    void AoMudarRolagem() override;

private:
    // What one load read, off the interface thread: the month and day it asked for, and the
    // company it was for.
    struct TCargaEstat {
        bool ComPainel = false;
        TEstat Estat;
        std::string Erro;
        TDateTime Mes = 0;
        TFormasMes Formas;
        std::string ErroFormas;
        TDateTime Dia = 0;
        TMovDia Movimento;
        std::string ErroMovimento;
        std::string Empresa;
    };
    static TCargaEstat LerCarga(const std::stop_token& parar, TDateTime mes, TDateTime dia,
                                std::string empresa);
    // Takes a finished load: parts asked for another month, day or company are dropped.
    void AplicarCarga(TCargaEstat carga);
    void AoTerminarCarga();
    // The month's forms and the day's movement read again; true when the page shows something
    // else now.
    bool LerFormas();
    bool LerMovimento();
    bool AplicarFormas(TFormasMes novas, const std::string& msg);
    bool AplicarMovimento(TMovDia novo, const std::string& msg);
    // Which of the movement's products the catalogue weighs, asked when a movement comes in.
    void LerPesosMovimento();
    void AoEscolherProduto();
    // The parts of the takings block: the title with the month's arrows, the forms with their
    // total (false when there is none to list) and the chosen form's days.
    void DesenharCabecalhoFormas(QPainter& p, int x, int& y, int w);
    bool DesenharListaFormas(QPainter& p, int x, int& y, int w);
    void DesenharDiasForma(QPainter& p, int x, int& y, int w);
    // The parts of the movement block: the title with the day's pills, the notice that the
    // incoming record is off, the day's totals and the products' rows.
    void DesenharCabecalhoMovimento(QPainter& p, int x, int& y, int w, TDateTime dia,
                                    TDateTime hoje);
    void DesenharPilulaData(QPainter& p, const TRetangulo& pilula, const QString& data);
    void DesenharAvisoEntrada(QPainter& p, int x, int& y, int w);
    void DesenharTotaisMovimento(QPainter& p, int x, int& y, int w, const QString& rotuloDia);
    void DesenharLinhasMovimento(QPainter& p, int x, int& y, int w);
    // A block's failed load, wrapped in red (nothing when texto is empty).
    void DesenharErroBloco(QPainter& p, int x, int& y, int w, const std::string& texto);
    // The day's and month's figure cards, then the takings and movement blocks.
    void DesenharResumo(QPainter& p, int x, int w, int& y);
    void DesenharBlocoCartao(QPainter& p, int esquerda, int largura, int& y, bool formasBloco);
    void LinhaRanking(QPainter& p, int x, int w, int y, int posicao, const TLinhaQT& linha);

    // A click target of a section: recorded by the section's measuring run (FAlvosAoMedir),
    // not again by its painting run (FSemAlvos).
    void RegistrarAlvo(const TRetangulo& r, int id);
    bool FAlvosAoMedir = false;
    bool FSemAlvos = false;
    // Natural column widths of each table of the current layout, by its top-left corner.
    std::map<std::pair<int, int>, std::vector<int>> FLargurasTabelas;

    // What the measuring pass of the layout found for each block and section, in page order:
    // the height of its content and (sections) its click targets. The painting passes of that
    // layout take them instead of measuring every block and section again.
    struct TMedidaBloco {
        int Altura = 0;
        std::vector<TAlvo> Alvos;
    };
    enum class TUsoMedidas { Nenhum, Gravar, Usar };
    // The next block's or section's measure in a painting pass of the measured layout; null
    // outside one (or past the measures recorded).
    const TMedidaBloco* MedidaGuardada();
    std::vector<TMedidaBloco> FMedidas;
    int FLarguraMedidas = -1;  // the width of a complete measuring pass; -1 for none
    TUsoMedidas FUsoMedidas = TUsoMedidas::Nenhum;
    std::size_t FIndiceMedida = 0;
    TMedidaBloco* FGravandoAlvos = nullptr;  // the section whose targets are being recorded

    TTrabalho<TCargaEstat> FCarga;  // last: joined before the fields above go
};

// The drawer's sheet: the best sellers of the selected category.
class TFolhaCat : public TFolha {
    Q_OBJECT
public:
    TFolhaCat(TFolhaEstat* pagina, QWidget* pai = nullptr);

protected:
    void DesenharConteudo(QPainter& canvas, int largura, int& altura) override;

private:
    TFolhaEstat* FPagina;
};

// The page the main window hosts: the sheet filling it, under the page protocol; its drawer
// is the category's.
class TPaginaEstat : public TPaginaFolha {
    Q_OBJECT
public:
    explicit TPaginaEstat(QWidget* pai = nullptr);

    TFolhaEstat* Folha() const { return FFolha; }

private:
    TFolhaEstat* FFolha;
};

}  // namespace ov
