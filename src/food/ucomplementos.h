#pragma once

// The add-on groups of a product ("complementos"): choices the customer makes at the sale (a
// border that costs extra, ingredients that can be taken out, the halves of a pizza). The
// server keeps them per product behind the site action "/api/pdv/complementos"; the panel,
// laid over the product form, edits a local copy and sends the whole list back on saving.

#include "core/uvagatrabalho.h"
#include "widgets/upainel.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QScrollArea;

namespace ov {

class TBarraRolagem;
class TBotaoHover;

inline constexpr const char* kSemInternetComplementos =
    "Sem internet: os complementos só podem ser lidos e salvos com internet.";
inline constexpr const char* kSalveProdutoComplementos =
    "Salve o produto primeiro: os complementos ficam num produto que já existe.";
inline constexpr const char* kEspereLeituraComplementos =
    "Espere os complementos deste produto carregarem antes de salvar.";

// One option of a group: its name and extra price.
struct TOpcaoComp {
    std::string Nome;
    double Preco = 0;
};

// One group: "adicional" (each option adds its price), "ingrediente" (included, can be taken
// out, no price shown) or "sabor" (halves; the dearer one is paid). Maximo -1 = no limit.
struct TGrupoComp {
    std::string Nome;
    std::string Tipo = "adicional";
    int Minimo = 0;
    int Maximo = -1;
    std::vector<TOpcaoComp> Opcoes;
};
using TGruposComp = std::vector<TGrupoComp>;

// The three kinds in the editor's order, with their buttons' captions and widths.
struct TTipoComp {
    const char* Codigo;
    const char* Legenda;
    int Largura;
    bool MostraPreco;
};
// With the kit's 8 px between them they end where the card's 12 px margin starts.
inline constexpr TTipoComp kTiposComp[] = {{"adicional", "Adicional (+R$)", 122, true},
                                           {"ingrediente", "Ingrediente (tirar)", 132, false},
                                           {"sabor", "Meio a meio", 98, true}};
inline constexpr int kEspacoTiposComp = 8;
bool TipoMostraPreco(const std::string& tipo);

// A price in a body: "0.00" with a dot (8 gives 8.00), written as every other body writes an
// amount (FormatarValorJson: rounded once to the cent, halves to even; null for NaN).
std::string FormatarNumeroJsonComplementos(double valor);
// {"acao":"ler","produtoId":id}
std::string CorpoLerComplementos(const std::string& produtoId);
// {"acao":"salvar","produtoId":id,"grupos":[...]}, "max" null below 0.
std::string CorpoSalvarComplementos(const std::string& produtoId, const TGruposComp& grupos);
// The "grupos" of a "ler" reply; false (with what was read) when the reply cannot be read.
bool LerGruposComplementos(const std::string& resposta, TGruposComp& grupos);
// The rule against unnamed groups: false with the message for the first group without a name
// whose first option has one.
bool ConferirNomesComplementos(const TGruposComp& grupos, std::string& erro);
// A typed price rewritten: its digits without leading zeros, the first 9, taken as cents;
// empty without digits. "0080" gives "0,80"; "1234567890" gives "1.234.567,89".
QString ReformatarPrecoComplementos(const QString& texto);

// One POST of corpo to "/api/pdv/complementos" (45000 ms, one renewal and repeat after a 401,
// the site envelope); on success resposta is the whole reply text.
bool ChamarAcaoComplementos(const std::string& corpo, std::string& resposta, std::string& erro);

// Whether a save reaches the site; in demo mode nothing is sent and the panel says the sample
// was saved.
bool ComplementosEnviam();
// The sample groups, answered at once in demo mode; false (nothing written) otherwise.
bool GruposDeExemploComplementos(TGruposComp& grupos);
// The sample groups themselves (the demo's iFood menu offers the same ones with its bread).
TGruposComp GruposComplementosDemo();

// One add-on groups request off the interface thread (run through TVagaTrabalho). Tipo 1 reads,
// 2 saves; ProdutoId names the product the request is for.
struct TTrabComp {
    std::string Corpo, Resposta, Erro, ProdutoId;
    int Tipo = 0;
    bool Ok = false;
    void Executar();
};

// The add-on groups option: the command-line parameter "--complementos" (any case), or the
// demo's add-on groups scene, which the start-up plan hands down (AjustesDemo). The second
// form reads the given list for the parameter alone.
bool TemOpcaoComplementos();
bool TemOpcaoComplementos(const std::vector<std::string>& parametros);

// The editor panel. Its host creates it once, hidden, over the product form, sizes it to the
// form and calls Abrir with the product; the back button calls Fechar.
class TPainelComplementos : public TPainel {
    Q_OBJECT
public:
    explicit TPainelComplementos(QWidget* pai);
    ~TPainelComplementos() override;

    // Resets the panel for a saved product (id and name), shows it and loads its groups.
    void Abrir(const std::string& produtoId, const std::string& nomeProduto);
    // Hides the panel; AoFechar runs after it hid itself.
    void Fechar();
    std::function<void()> AoFechar;

    void CarregarComplementos();
    void SalvarComplementos();
    // The job's end event: takes a finished job; true when a result was handled.
    bool AoVerificarTrabalho();
    void MostrarStatus(const QString& texto, bool erro);
    // The groups' scroll box and the status line under it, for the panel's size.
    void DisporRolagem();
    // Gives the groups' panel its height: what they take, or more by the room under the last
    // that the box's end needs to cut no control at its top (AlturaSemCorteNoFim).
    void AjustarAlturaGrupos();
    // Reads the edits back into Grupos.
    void ColetarEdicao();
    void MontarEditor();
    void MontarCabecalhoGrupo(TPainel* painel, int grupo);
    void MontarLimitesGrupo(TPainel* painel, int grupo);
    int MontarOpcoesGrupo(TPainel* painel, int grupo);
    // Structure edits: each reads the edits back, changes Grupos and queues the rebuild.
    void NovoGrupo();
    void RemoverGrupo(int grupo);
    void MudarTipo(int grupo, int tipo);
    void NovaOpcao(int grupo);
    void RemoverOpcao(int grupo, int opcao);
    bool Trabalhando() const { return Vaga.Ocupada(); }

    std::string ProdutoId;
    TGruposComp Grupos;
    // The open product's groups were read (or come from the demo): saving is allowed.
    bool GruposLidos = false;
    bool Montando = false;

    QLabel* RotuloTitulo = nullptr;
    QLabel* RotuloAjuda = nullptr;
    QLabel* RotuloStatus = nullptr;
    TBotaoHover* BotaoVoltar = nullptr;
    TBotaoHover* BotaoSalvar = nullptr;
    TBotaoHover* BotaoNovoGrupo = nullptr;
    QScrollArea* CaixaRolagem = nullptr;
    TBarraRolagem* BarraGrupos = nullptr;
    TPainel* PainelGrupos = nullptr;
    int AlturaGrupos = 60;  // what the groups and the new-group button take
    std::vector<QLineEdit*> CamposNome, CamposMin, CamposMax;
    std::vector<std::vector<QLineEdit*>> CamposOpcao, CamposPreco;  // price nullptr: no price
    std::vector<std::vector<TBotaoHover*>> BotoesTipo;
    // The texts that act like buttons: each group's "Remover" and "+ Opção", each option's "×".
    std::vector<QLabel*> RotulosRemover, RotulosNovaOpcao;
    std::vector<std::vector<QLabel*>> RotulosTirar;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void IniciarTrabalho(int tipo, const std::string& corpo);
    void AgendarMontagem();
    // Where the focus goes once the rebuild that follows an edit is done, when it was on the
    // groups (the control that had it is rebuilt): found among the new controls by `alvo`.
    void FocarAposMontagem(std::function<QWidget*()> alvo);
    std::function<QWidget*()> FFocoAposMontagem;
    TVagaTrabalho<TTrabComp> Vaga;
    bool FMontagemAgendada = false;
};

}  // namespace ov
