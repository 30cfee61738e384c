#pragma once

// The delivery price table ("Vovoru Ridi"): a price list used only on iFood and 99Food. It
// previews every catalogue item's price on each platform (the normal price plus the platform's
// percentage, or the item's fixed price), saves the settings and fixes or frees an item's
// prices. A side sheet of the product page that the Food page opens; its requests run one at a
// time on a job slot, each result coming by the job's end event.
//
// In a short drawer the table keeps three rows in view: its note takes only its lines and the
// status line speaks in the count's row.

#include "core/uvagatrabalho.h"
#include "food/ufoodextra.h"
#include "widgets/ufolhalateral.h"
#include "widgets/ulistalinhas.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QLineEdit;
class QObject;

namespace ov {

class TBotaoHover;
class TInterruptor;
class TGuardaEscEdicao;
class TPainel;

inline constexpr const char* kSemInternetTabelaFood =
    "Sem internet. A Vovoru Ridi só funciona com internet.";

// One POST of corpo to "/api/pdv/tabela-food" (60000 ms, one renewal and repeat after a 401,
// the site envelope); on success resposta is the whole reply text.
bool ChamarAcaoTabelaFood(const std::string& corpo, std::string& resposta, std::string& erro);

// The price table's requests off the interface thread (run through TVagaTrabalho): the bodies
// are sent in order and the first failure stops the run, so Resposta holds the last successful
// reply and Erro the failure's text; Enviados counts the bodies the server accepted. No
// bodies: Ok.
struct TTrabFood {
    std::vector<std::string> Corpos;
    std::string Resposta, Erro, Extra;
    int Tipo = 0;
    int Enviados = 0;
    bool Ok = false;
    void Executar();
};

// --- rules, free of widgets -------------------------------------------------------------------

// The amount ended in ",x9": whole cents (as ArredondarAoCentavo), the last digit made 9.
double TerminarPrecoEm9(double x);
// A typed percentage: trimmed, every "," read as the decimal point. False for an empty or
// unreadable text (or one beyond the range a record keeps).
bool LerPercentualFood(std::string_view texto, double& percentual);

// The price rule. plataforma 1 iFood, 2 99Food; percentual the platform's field as typed now.
// -1 when there is no price (shown "—"); metade says the result is the 500 g half.
double CalcularPrecoFood(const TProdFood& produto, int plataforma, std::string_view percentual,
                         bool terminar9, bool fracionar500g, bool& metade);

// The request bodies. A percentage that does not read is sent as null.
std::string MontarCorpoListaFood();
std::string MontarCorpoConfigFood(bool ativo, std::string_view pctIfood, std::string_view pct99,
                                  bool terminar9, bool fracionar500g);
// One "fixar" body per platform whose value moved by 0.005 or more (iFood first); a value not
// above 0 is sent as null. None when nothing moved.
std::vector<std::string> MontarCorposFixarFood(const TProdFood& produto, double novoIfood,
                                               double novo99);

// A list reply. temConfig tells whether "config" came. False when the reply is not a JSON
// object (what could be read is still given: nothing).
bool LerListaTabelaFood(std::string_view resposta, bool& temConfig, TConfigFood& config,
                        std::vector<TProdFood>& produtos);

// The count line for the whole list and the search result.
QString TextoContagemFood(std::size_t total, std::size_t encontrados, bool buscando);

// Lower case with Qt's Unicode rule, as UTF-8: the search key of names, codes and typed text.
std::string ChaveMinusculaFood(std::string_view texto);

// --- the sheet --------------------------------------------------------------------------------

class TPainelTabelaFood;

// The list of the sheet: 64 px rows of the visible items, prices computed while painting;
// the row's pencil (zone 1) opens or saves its edit. A real scroll cancels an in-row edit.
class TListaFood : public TListaLinhas {
public:
    TListaFood(QWidget* pai, TPainelTabelaFood& painel);

    int QuantidadeLinhas() const override;
    int TopoLinha(int linha) const override;
    int AlturaDaLinha(int linha) const override;
    int AlturaConteudo() const override;
    // The pencil's rectangle of a row (client coordinates).
    QRect RetanguloLapis(int linha) const;

protected:
    void PintarFrente(QPainter& p) override;
    void RolagemMudou() override;

private:
    void PintarLinha(QPainter& p, const TLinhaPintada& l) const;
    TPainelTabelaFood& FPainel;
};

class TPainelTabelaFood : public TFolhaGaveta {
public:
    // The drawer is 440 wide, a child of dono (the main window).
    explicit TPainelTabelaFood(QWidget* dono);
    ~TPainelTabelaFood() override;

    // --- sheet
    void Abrir() override;
    bool Fechar() override;
    // 0 both platforms, 1 iFood, 2 99Food.
    int Plataforma() const { return FPlataforma; }
    void DefinirPlataforma(int plataforma);
    void MostrarEdicaoDemo();

    // --- actions
    void Carregar();
    void AplicarFiltro();
    void SalvarConfig();
    void AbrirEdicao(int linha);
    void SalvarEdicao();
    void CancelarEdicao();
    void MostrarStatus(const QString& texto, bool erro);
    // The job's end event: hands a finished job to TratarResultado.
    void AoVerificarTrabalho();
    bool Ocupado() const { return FTrabalho.Ocupada(); }
    // Lays the body out for its height (the resize of the body).
    void ArrumarCorpo();

    // The row's price on a platform (1 iFood, 2 99Food) from the fields as typed now.
    double PrecoDe(const TProdFood& produto, int plataforma, bool& metade) const;
    bool MostraIfood() const { return FPlataforma != 2; }
    bool Mostra99() const { return FPlataforma != 1; }

    // --- state
    std::vector<TProdFood> Produtos;
    std::vector<int> Visiveis;
    int LinhaEditada = -1;
    std::string IdSalvando;
    bool Carregado = false;
    bool Preenchendo = false;
    bool Estilizado = false;

    // --- controls
    QLabel* RotuloIntro = nullptr;
    TPainel* CaixaConfig = nullptr;
    TInterruptor* ChaveAtivo = nullptr;
    QLabel* RotuloPctIfood = nullptr;
    QLineEdit* CampoPctIfood = nullptr;
    QLabel* RotuloPct99 = nullptr;
    QLineEdit* CampoPct99 = nullptr;
    TInterruptor* ChaveTerminar9 = nullptr;
    TInterruptor* ChaveFracionar = nullptr;
    TBotaoHover* BotaoSalvarConfig = nullptr;
    QLabel* StatusConfig = nullptr;
    QLineEdit* CampoBusca = nullptr;
    QLabel* RotuloContagem = nullptr;
    QLabel* RotuloStatus = nullptr;
    TListaFood* Lista = nullptr;
    QLabel* RotuloAjuda = nullptr;
    QLineEdit* EditorIfood = nullptr;
    QLineEdit* Editor99 = nullptr;

private:
    void IniciarTrabalho(int tipo, std::vector<std::string> corpos, const std::string& extra);
    void TratarResultado(TTrabFood& trabalho);
    void PreencherConfig(const TConfigFood& config);
    void MostrarStatusConfig(const QString& texto, bool erro);
    void AoMudarAjuste();
    void AoPerderFoco();
    QString TituloModo() const;

    int FPlataforma = 0;
    // Search keys of Produtos (lower-cased name and code), built once per list.
    std::vector<std::string> FChavesNome, FChavesCodigo;
    QObject* FFiltro = nullptr;
    TGuardaEscEdicao* FEscEdicao = nullptr;  // takes Esc in the row editors while an edit is open
    TVagaTrabalho<TTrabFood> FTrabalho;
};

}  // namespace ov
