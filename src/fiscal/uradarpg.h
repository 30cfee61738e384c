#pragma once

// The "Radar de notas" page: the fiscal documents the backend collected from the tax
// authority for the shop. Tabs "Entradas" (issued against the shop's CNPJ), "Saídas" (issued
// by the shop) and "Imposto" (the month's Simples Nacional estimate). The document tabs offer
// a period, a list with totals and a side panel with one document, from which its DANFE opens
// in the browser or its XML is saved where the user chooses.
//
// Beside its note drawer the list keeps issuer, state and value; where the drawer covers the page
// the tabs and dates wrap, and on a short window the dates leave the header while it covers the
// page, the bar's period line standing for them. On a page too short for the tax tab's parts and
// three months the tab closes up instead of losing a part (TVistaImposto::Dispor). The empty state
// speaks in a label of its own. The list's thousands of rows repeat their names, CNPJs, days and
// amounts: each distinct text is made once and shared by every row that shows it.

#include "fiscal/uradar.h"
#include "widgets/udesenho.h"
#include "widgets/upagina.h"
#include "widgets/upainel.h"

#include <QColor>
#include <QString>
#include <QUrl>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;

namespace ov {

namespace uradarpg {
class TTextosListaRadar;
}

class TBarraPeriodo;
class TEsqueletoPeriodo;
class TBotaoHover;
class TComboModerno;
class TCabecalhoPagina;
class TFaixaCartoes;
class TListView;
class TPainelLateral;

// "NF-e", "NFC-e", "CT-e", "CF-e"; "—" below 1; else "Mod. " + n.
QString TextoModelo(int32_t modelo);
// "Autorizada", "Cancelada", "Denegada", else "—".
QString TextoSituacao(int32_t status);
// A date typed as exactly dd/mm/aaaa, year 2000..2100.
bool LerDataRadar(const QString& texto, TDateTime& data);
// A transparent label in the program's standard face, 22 px high.
QLabel* CriarRotuloRadar(QWidget* pai, int esquerda, int topo, int largura, int tamanho,
                         bool negrito, const QColor& cor);
// A rate given as a fraction as per cent with two decimals and a comma: 0.0534 gives "5,34%".
QString FormatarPercentual(double fracao);

// The period of a preset (0 "Hoje", 1 "7 dias", 2 "30 dias", anything else "Este mês") around
// the server's today: first and last day, both inclusive.
void LimitesPeriodoRadar(int periodo, TDateTime hoje, TDateTime& inicio, TDateTime& fim);
// The typed period: empty when it is accepted (inicio and fim set, both inclusive), else the
// message.
QString ValidarPeriodoRadar(const QString& de, const QString& ate, TDateTime& inicio,
                            TDateTime& fim);

// The list's totals: notes, the total of those not cancelled or denied, and those.
struct TTotaisRadar {
    int Notas = 0;
    double Total = 0;
    int Canceladas = 0;
};
TTotaisRadar SomarNotasRadar(const TNotasRadar& notas);

// File names made from a key the server sent: only its letters and digits go in.
std::string NomeArquivoDanfe(const std::string& chave);  // "danfe-" + up to 44 + ".html"
QString NomeArquivoXml(const std::string& chave);        // "nota-" + key + ".xml"

// The texts of the tax tab for an estimate.
struct TTextosImposto {
    std::array<QString, 4> Verde;
    QString Receita, ComoFoi, Faixa, Nominal, Aliquota;
    QString Nota;
};
TTextosImposto MontarTextosImposto(const TImpostoRadar& imposto);
// The month column of a table row.
QString TextoMesImposto(const TLinhaImposto& linha);

// The annex kept in radar.ini (section imposto, key anexo): 1 when missing, unreadable or out
// of 1..5. Writing is best effort: false when the file could not be written.
int LerAnexoRadar();
bool GravarAnexoRadar(int anexo);

// The tax tab's view.
class TVistaImposto : public TPainel {
    Q_OBJECT
public:
    explicit TVistaImposto(QWidget* pai = nullptr);

    void CalcularImposto();
    // Lays the view out for a usable width W, from topo down to alturaPagina; on a page too
    // short for its parts and the table's three rows they close up (Compacta).
    void Dispor(int W, int alturaPagina, int topo = 64);
    bool Compacta() const { return FCompacta; }
    void AplicarRaios();

    int anexo = 1;
    TImpostoRadar imposto;

    QLabel* RotuloAtividade = nullptr;
    TComboModerno* ComboAnexo = nullptr;
    TPainel* CartaoVerde = nullptr;
    std::array<QLabel*, 4> LinhasVerde{};
    std::array<TPainel*, 3> Cartoes{};
    std::array<QLabel*, 3> TitulosCartao{};
    std::array<QLabel*, 3> ValoresCartao{};
    std::array<QLabel*, 3> SegundasCartao{};
    QLabel* RotuloNota = nullptr;
    TListView* Tabela = nullptr;

private:
    void AoMudarAnexo();
    // The note under the cards, in that colour.
    void DefinirNota(const QString& texto, const QColor& cor);

    // The last layout's arguments (the estimate lays the view out again), and its form.
    int FLargura = 0;
    int FAlturaPagina = 0;
    int FTopo = 0;
    bool FCompacta = false;
};

class TPaginaRadar : public TPagina {
    Q_OBJECT
public:
    explicit TPaginaRadar(QWidget* pai = nullptr);
    ~TPaginaRadar() override;

    void Ativar() override;
    bool FecharPainel() override;
    void Reajustar() override;
    void MostrarCenaDemo(int cena) override;

    void Pesquisar();
    void EscolherAba(int indice);
    void EscolherPeriodo(int indice);
    void Buscar();
    void MostrarNota(int indice);
    void AbrirDanfe();
    void SalvarXml();
    void MostrarAviso(const QString& texto, bool erro);
    // Fills the list, the status line and the cards from notas.
    void PreencherNotas();

    // Opens a file with the desktop (the browser for the DANFE); tests put their own.
    std::function<bool(const QUrl&)> AbrirArquivo;
    // Asks where to save the XML (title, proposed name); empty when cancelled.
    std::function<QString(const QString& titulo, const QString& proposto)> EscolherArquivoXml;

    // State.
    int aba = 0;
    int periodo = 3;
    TDateTime inicio = 0;
    TDateTime fim = 0;
    int selecionada = -1;
    bool estilizado = false;
    bool pesquisou = false;
    // The search runs inside the page's show: the page is not on screen yet (see MostrarAviso).
    bool FBuscaNaMostra = false;
    TNotasRadar notas;

    // Controls (read by tests).
    TPainel* Cabecalho = nullptr;
    QLabel* RotuloTitulo = nullptr;
    QLabel* RotuloStatus = nullptr;
    std::array<TBotaoHover*, 3> Abas{};
    // The title with the three tabs as its actions.
    TCabecalhoPagina* Titulos = nullptr;
    TBarraPeriodo* Barra = nullptr;
    TFaixaCartoes* Faixa = nullptr;
    // The room of header, cards and list (the cards fold on a short window).
    TEsqueletoPeriodo* Esqueleto = nullptr;
    QLabel* RotuloMensagem = nullptr;
    std::array<TPainel*, 3> Cartoes{};
    std::array<QLabel*, 3> LegendasCartao{};
    std::array<QLabel*, 3> ValoresCartao{};
    QLabel* RotuloInfo = nullptr;
    TListView* Lista = nullptr;
    QLabel* RotuloVazio = nullptr;
    TPainelLateral* Painel = nullptr;
    TPainel* CartaoNota = nullptr;
    std::array<QLabel*, 5> LinhasNota{};
    TBotaoHover* BotaoDanfe = nullptr;
    TBotaoHover* BotaoXml = nullptr;
    QLabel* RotuloDica = nullptr;
    QLabel* RotuloNotaPainel = nullptr;
    TVistaImposto* Imposto = nullptr;

private:
    // The constructor's parts, one per area of the page.
    void CriarDialogos();
    void CriarCabecalho();
    void CriarBarraPeriodo();
    void CriarCartoes();
    void CriarLista();
    void CriarPainelNota();
    void PintarAbasEChips();
    void MostrarVistasDaAba();
    void MostrarCartoesELista();
    void AjustarValores();

    bool FVazioVisivel = false;   // the empty-state label's own visibility on the document tabs
    bool FListaSemLugar = false;  // not even that left the list room for a row
    // A short page's rows: one line each, the document left to the drawer.
    bool FLinhasCompactas = false;
    QString SubtituloNota(const TNotaRadar& nota) const;
    void AplicarSubtitulos();
    // The list's shared texts, found again by the next filling.
    std::unique_ptr<uradarpg::TTextosListaRadar> FTextos;
};

}  // namespace ov
