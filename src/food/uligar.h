#pragma once

// The "Ligar itens" tab of the Food page: every iFood menu item with the catalogue product it is
// tied to (or the backend's best guess), four filter tabs, per-row actions (tie, create a new
// product from the item, search another product, untie), the bulk tie of the exact matches and
// a product search box. Every request is a site action on its own one-job slot, whose result
// comes by the job's end event; the product search waits 450 ms after the last key.
//
// On a page too short for three rows the intro goes and the status line speaks in the exact-match
// bar (TPainelLigar::DisporTopo).

#include "core/uvagatrabalho.h"
#include "food/ufoodextra.h"
#include "widgets/udesenho.h"
#include "widgets/ulistalinhas.h"
#include "widgets/upainel.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QLineEdit;
class QTimer;

namespace ov {

class TBotaoHover;

// One action button of a row: 1 search or change, 2 tie, 3 new, 4 untie.
struct TBotaoLig {
    TRetangulo Retangulo;
    int Acao = 0;
    QString Legenda;
};
using TBotoesLig = std::vector<TBotaoLig>;

inline constexpr int kAlturaLinhaLig = 78;

// What a row's button does, in the intro's words (empty for the product search, whose caption
// says it).
QString DicaAcaoLig(int acao);
inline constexpr int kAlturaLinhaRes = 34;

// Tab rule: 0 "Certos", 1 "Pra conferir", 2 "Feitos", 3 "Todos"; peloCodigo rows never pass.
bool PassaNaAbaLig(const TLinhaLig& linha, int aba);
// One choice of a "ligar" body, members in the backend's order.
std::string MontarEscolhaLig(const TLinhaLig& linha, int estado, const TProdLig& produto);
// The row's buttons from the right edge of a list largura wide, for a row whose top is topo.
TBotoesLig MontarBotoesLig(const TLinhaLig& linha, int largura, int topo);
// Where the product column starts in a list largura wide.
int ColunaProdutoLig(int largura);
// The "ligacoes" reply: false when it is no object; entries that are no object stay empty.
bool LerLinhasLig(std::string_view resposta, TLinhasLig& linhas);
// The search hint for n results.
QString DicaResultadosLig(size_t n);
// The "palpite, confira" pill's rectangle after a product text textoLargura wide, or false
// when it does not fit before fim.
bool PilulaPalpiteLig(int coluna, int textoLargura, int fim, int topo, TRetangulo& r);

class TPainelLigar;

// The items to link, one row per visible item; a row's zones are its buttons (1 the rightmost).
class TListaLigar : public TListaLinhas {
public:
    explicit TListaLigar(TPainelLigar& painel, QWidget* pai);

    int QuantidadeLinhas() const override;
    int TopoLinha(int linha) const override;
    int AlturaDaLinha(int linha) const override;
    int AlturaConteudo() const override;

protected:
    void PintarFundo(QPainter& p) override;
    void PintarFrente(QPainter& p) override;
    // A row's button says what it does (DicaAcaoLig) while the pointer rests on it: on a short
    // page the intro that says it leaves.
    bool event(QEvent* evento) override;

private:
    void PintarLinha(QPainter& p, int visivel, int topo) const;
    // The buttons of a visible row whose top is topo (client coordinates).
    TBotoesLig Botoes(int visivel, int topo) const;
    TPainelLigar& FPainel;
};

// The product search's results, one row of kAlturaLinhaRes per product that fits whole in the
// list; a row is one zone, and a press on it picks the product.
class TListaRes : public TListaLinhas {
public:
    explicit TListaRes(TPainelLigar& painel, QWidget* pai);

    int QuantidadeLinhas() const override;
    int TopoLinha(int linha) const override;
    int AlturaDaLinha(int linha) const override;
    int AlturaConteudo() const override;

private:
    TPainelLigar& FPainel;
};

class TPainelLigar : public TPainel {
    Q_OBJECT
public:
    explicit TPainelLigar(QWidget* pai = nullptr);
    ~TPainelLigar() override;

    void Ativar();
    void Reajustar(int largura);

    TLinhasLig Linhas;
    std::vector<int> Visiveis;
    int Aba = 0;
    int LinhaProcura = -1;
    TProdsLig Resultados;
    std::vector<int> Escolhas;
    bool Carregado = false;
    bool Estilizado = false;
    // A search typed while another request ran, waiting for that request's result.
    bool BuscaPendente = false;

    void Carregar();
    void AplicarFiltro();
    void EscolherAba(int aba);
    void ExecutarAcao(int linha, int acao);
    void AoMudarProcura();
    void AoTimerBusca();
    void EscolherResultado(int indice);
    void FecharProcura();
    void LigarTodosCertos();
    bool IniciarTrabalho(int tipo, const std::string& corpo, const std::string& mensagem);
    void AoVerificarTrabalho();
    bool Ocupado() const { return FTrabalho.Ocupada(); }
    void MostrarStatus(const QString& texto, bool erro);

    // The bulk tie's question; replaceable so tests answer it.
    std::function<bool(int n)> PerguntarLigarTodos;

    QLabel* Intro = nullptr;
    TPainel* Barra = nullptr;
    QLabel* TextoBarra = nullptr;
    TBotaoHover* BotaoLigarTodos = nullptr;
    TBotaoHover* Abas[4] = {};
    QLineEdit* CampoItem = nullptr;
    QLabel* Status = nullptr;
    TPainel* Caixa = nullptr;
    QLabel* TituloCaixa = nullptr;
    TBotaoHover* BotaoCancelar = nullptr;
    QLineEdit* CampoProduto = nullptr;
    QLabel* DicaProcura = nullptr;
    TListaRes* ListaRes = nullptr;
    TListaLigar* Lista = nullptr;
    QTimer* TimerBusca = nullptr;

private:
    void TratarResultado(TTrabSite& trabalho);
    void TratarLista(TTrabSite& trabalho);
    void TratarUma(TTrabSite& trabalho);
    void TratarTodas(TTrabSite& trabalho);
    void TratarBusca(TTrabSite& trabalho);
    void AplicarRaiosLig();
    int DisporTopo(int w, bool compacto);
    TVagaTrabalho<TTrabSite> FTrabalho;
};

}  // namespace ov
