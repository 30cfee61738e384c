#pragma once

// The product page's "Sem NCM" sheet: the products of the local list whose NCM (the
// eight-digit goods code every fiscal document needs) is missing or invalid. The server tells
// how many of them it can complete from their barcode and, on request, fills them in; the
// others are completed by hand in the product form, which a click on the row opens. Counting
// and completing are site actions and need the internet; the list itself is local.

#include "core/ujson.h"
#include "core/uprod.h"
#include "core/utrabalho.h"
#include "widgets/ufolhalateral.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>

class QLabel;

namespace ov {

class TBotaoHover;
class TListView;
class TPainel;

// The "ncm" site action with this action name ("contar" or "completar"); true when the reply's
// "ok" is true. A 401 renews the token and repeats once; no answer gives the internet text.
bool ChamarAcaoNcm(const std::string& acao, int tempoMs, TDocumentoJson& resposta,
                   std::string& erro);

// True when the code has exactly 8, 12, 13 or 14 digits; other characters are not counted.
bool TemCodigoDeBarras(const std::string& codigo);

// What the completion brought back.
struct TResultadoNcm {
    bool Ok = false;
    std::string Erro;
    int ComEan = 0;
    int Atualizados = 0;
    int NaoEncontrados = 0;
};

// What the count brought back.
struct TContagemNcm {
    bool Ok = false;
    std::string Erro;
    int Completaveis = 0;
};

// The completion's result line: "3 NCM completados de 5 verificados; 2 a base ainda não
// conhece (preencha na ficha)."
QString TextoResultadoNcm(int atualizados, int comEan, int naoEncontrados);

class TPainelNcm : public QObject, public TFolhaGaveta {
    Q_OBJECT
public:
    // The drawer is a child of dono (it docks to dono's window); hidden until opened.
    explicit TPainelNcm(QWidget* dono);
    // Joins a count or completion still running (at exit the HTTP client has aborted it
    // already).
    ~TPainelNcm() override;

    // Opens the drawer, loads the list and asks how many can be completed.
    void Abrir() override;
    // Rebuilds the list, the summary and the hint.
    void Carregar();
    // Asks the server how many listed products can be completed, on a worker (the reply may
    // take up to a minute). calado: the status line is left to the
    // caller. A count already under way answers for this call too.
    void Conferir(bool calado = false);
    // The button: the server completes them, on a worker.
    void Completar();
    // A worker ended (its event): takes a finished count or completion.
    void ConferirTrabalho();
    void Arrumar();
    void MostrarStatus(const QString& texto, bool erro);

    // At least one NCM was written and the product list was read again.
    std::function<void()> AoAtualizarProdutos;
    // A row was clicked: the page opens that product.
    std::function<void(const std::string& id)> AoAbrirProduto;

    const TProds& Produtos() const { return FProdutos; }
    int Completaveis() const { return FCompletaveis; }
    bool Ocupado() const { return FOcupado; }
    bool Contando() const { return FContagem.EmAndamento(); }
    bool StatusErro() const { return FStatusErro; }

    QLabel* Resumo = nullptr;
    QLabel* Dica = nullptr;
    TPainel* CaixaLista = nullptr;  // the white box around the list
    TListView* Lista = nullptr;
    QLabel* Status = nullptr;
    TBotaoHover* BotaoCompletar = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Concluir(const TResultadoNcm& r);
    void ConcluirContagem(const TContagemNcm& r);
    // The hint under the summary: how many have a barcode and, once the count is in, of how
    // many of them the NCM comes from it (the button's figure).
    void MostrarDica();

    TProds FProdutos;
    int FCompletaveis = 0;
    int FComCodigo = 0;                 // listed products whose code is a barcode
    bool FCompletaveisSabidos = false;  // FCompletaveis is the last count's answer
    bool FOcupado = false;
    bool FStatusErro = false;
    bool FContagemCalada = false;
    // Last: joined before the fields above go.
    TTrabalho<TContagemNcm> FContagem;
    TTrabalho<TResultadoNcm> FTrabalho;
};

}  // namespace ov
