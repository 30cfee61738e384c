#pragma once

// The Food page's 99Food store: the store view shows the store's state as 99 reports it and
// pauses (10, 20, 30 minutes or the rest of the day, after a confirmation) or reopens it; the
// items view lists the shop's items on 99 by category, each with its state, its delivery price
// and a switch that pauses or resumes it. Prices come from the delivery price table. Requests
// run one at a time on a job slot, each result coming by the job's end event.

#include "core/uvagatrabalho.h"
#include "food/ufoodextra.h"
#include "food/uifoodpg.h"
#include "widgets/ulistalinhas.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QLineEdit;

namespace ov {

class TBotaoHover;
class TPainel;

// One category section of the list (list pixels).
struct TBloco99 {
    std::string nome;
    int qtd = 0;
    int topo = 0;
    int fim = 0;
};

// The state line of a store "situacao".
QString TextoSituacaoLoja99(std::string_view situacao);
// Whether a store in that "situacao" can be reopened: only a paused or closed one.
bool PodeReabrirLoja99(std::string_view situacao);
// An "itens99" reply: the items in order (an entry that is no object is an empty item in
// "Outros"). False when the reply is no object.
bool LerItens99(std::string_view resposta, std::vector<TItem99>& itens);
// The height of an item row in the wide form, and in the narrow form whose second line takes
// two lines (the code on one, where the price comes from on the next).
constexpr int kAlturaItem99 = 64;
constexpr int kAlturaItem99DuasLinhas = 80;
// The visible items (their names' lower-cased keys containing the lower-cased search), their
// list tops (rows alturaItem tall) and the sections of the runs of equal category; returns the
// content height.
int MontarLista99(const std::vector<std::string>& chaves, const std::vector<TItem99>& itens,
                  std::string_view busca, std::vector<int>& visiveis, std::vector<int>& topos,
                  std::vector<TBloco99>& blocos, int alturaItem = kAlturaItem99);
// The line under an item's name: its PDV code, then where its price comes from (or that it has
// not reached 99 yet). Narrow, the two parts go on lines of their own.
QString CodigoItem99(const TItem99& item);
QString OrigemItem99(const TItem99& item);
QString SegundaLinhaItem99(const TItem99& item);

class TPainel99;

// Where an item row's pieces stand at a list width, given the width the widest line under a
// name needs (larguraTexto; 0 when unknown). Wide, one row across: the name and that line, the
// state pill, the switch's hit area (the switch is drawn 4 px into it) and the price's box,
// centred. When that line would be cut there (or the name would go under 200 px), the row
// stacks: the price, right-aligned, beside the name; the pill and the switch at the right under
// it, beside the line, which takes two lines (TextoEmDuas, a taller row) when it does not fit
// on one. The pill keeps its word at every width.
struct TColunas99 {
    int Pilula = 0;
    int Chave = 0;
    int FimNome = 0;
    int FimTexto = 0;  // the right end of the line under the name
    int PrecoEsquerda = 0;
    bool Empilhada = false;
    bool TextoEmDuas = false;
    int Altura = kAlturaItem99;
    int TopoChave = 21;   // the switch's top in the row (its hit area 4 px round it)
    int TopoPilula = 20;  // the pill's top in the row
    int TopoPreco = 16;   // the price box's top (30 px tall)
};
TColunas99 Colunas99(int largura, int larguraTexto = 0);

// The items under their section cards; a row is a visible item (LinhaEm is -1 between
// sections), and its switch (zone 1) pauses or resumes it.
class TLista99 : public TListaLinhas {
public:
    TLista99(QWidget* pai, TPainel99& painel);

    int QuantidadeLinhas() const override;
    int TopoLinha(int linha) const override;
    int AlturaDaLinha(int linha) const override;
    int AlturaConteudo() const override;
    // The switch's hit area of a visible item (client coordinates).
    QRect AreaChave(int linha) const;

protected:
    void PintarFundo(QPainter& p) override;
    void PintarFrente(QPainter& p) override;

private:
    void PintarItem(QPainter& p, const TLinhaPintada& l) const;
    TPainel99& FPainel;
};

class TPainel99 : public TPainelFoodProvisorio {
public:
    explicit TPainel99(QWidget* pai = nullptr);
    ~TPainel99() override;

    void Ativar() override;
    void Reajustar(int largura) override;

    // --- actions
    void AplicarVisibilidade();
    void CarregarLoja();
    void CarregarItens();
    void PausarLoja99(int minutos);  // 0: the rest of the day
    void ReabrirLoja99();
    void AtualizarLoja99();
    // The store's state as 99 reports it: the state line, and "Reabrir a loja" offered only
    // while the store is paused or closed.
    void MostrarSituacaoLoja(const std::string& situacao);
    void PausarItem99(int linha);
    void AplicarFiltro();
    // The job's end event: hands a finished job to its handler.
    void AoVerificarTrabalho();
    bool Ocupado() const { return FTrabalho.Ocupada(); }

    // The confirmation of a store pause (replaceable in tests).
    std::function<bool(const QString& titulo, const QString& texto, const QString& ok,
                       const QString& cancelar)>
        Confirmar;

    // --- state
    bool Conectado = false;
    bool ResumoLido = false;
    bool ItensCarregados = false;
    bool Estilizado = false;
    std::string SituacaoLoja;  // the last "situacao" read; empty while unknown
    std::vector<TItem99> Itens;
    std::vector<int> Visiveis;
    std::vector<int> Topos;
    std::vector<TBloco99> Blocos;
    int AlturaConteudo = 0;
    int AlturaItem = kAlturaItem99;  // the rows' height at the list's width
    int LarguraTexto = 0;            // what the widest line under an item's name needs
    TColunas99 Colunas() const;

    // --- controls
    TPainel* CaixaLoja = nullptr;
    QLabel* TituloLoja = nullptr;
    TBotaoHover* BotaoAtualizar = nullptr;
    QLabel* LinhaEstado = nullptr;
    QLabel* LegendaPausa = nullptr;    // says what the minute buttons do
    TBotaoHover* BotoesPausa[4] = {};  // 10, 20, 30 minutes, the day
    TBotaoHover* BotaoReabrir = nullptr;
    QLabel* LinhaResultado = nullptr;
    TPainel* CaixaItens = nullptr;
    QLabel* LinhaItens = nullptr;
    QLineEdit* CampoBusca = nullptr;
    TLista99* Lista = nullptr;
    QLabel* Nota = nullptr;

    static constexpr int kValoresPausa[4] = {10, 20, 30, 0};

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    bool IniciarTrabalho(int tipo, const std::string& caminho, const std::string& mensagem,
                         const std::string& corpo);
    void TratarResultado(TTrabSite& trabalho);
    void MostrarResultado(const QString& texto, bool erro);
    void MostrarDemo();
    void AplicarRaios();
    // The rows' tops and sections for the search and the rows' height at the list's width.
    void MontarLinhas(int rolagem);

    std::vector<std::string> FChaves;  // lower-cased names of Itens
    TVagaTrabalho<TTrabSite> FTrabalho;
};

}  // namespace ov
