#pragma once

// The label printing sheet of the product page ("Imprimir etiquetas"): it searches products,
// takes how many labels of each to print and prints them in one batch (here or on the shop's
// label computer), prints or discards the products whose labels are due, and prints the last
// batch again. Beside it, the two small controls of the page: the header's label icon with
// the pending count, and the round printer (or trash) button of the product form's footer.

#include "core/uprod.h"
#include "widgets/ufolhalateral.h"
#include "widgets/upainel.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QTimer;

namespace ov {

class TBotaoHover;
class TListView;

// The badge text of a pending count: empty for none, "99+" from 100 on.
QString TextoSeloEtiquetas(int contagem);

// The 60 x 60 label icon of the page header, with the pending-label badge.
class TIconeEtiquetas : public TPainel {
    Q_OBJECT
public:
    explicit TIconeEtiquetas(QWidget* pai = nullptr);
    bool Sobre = false;  // the mouse is over it
    int Contagem() const { return FContagem; }
    // Repaints when the value changes.
    void DefinirContagem(int contagem);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    int FContagem = 0;
};

// The 40 x 40 button beside "Salvar": the printer (save and queue the label) or, with
// Lixeira, the trash (delete the product).
class TBotaoImpressora : public TPainel {
    Q_OBJECT
public:
    explicit TBotaoImpressora(QWidget* pai = nullptr);
    bool Lixeira = false;
    bool Sobre = false;
    // The fill of the current look and hover state.
    QColor CorFundo() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
};

// The last batch printed, "ultima-leva-etiquetas.json" in the data folder: one object per
// product (id, codigo, nome, unidade, preco, peso, copias).
std::string CaminhoUltimaLeva();
std::string UltimaLevaJson(const TProds& produtos, const std::vector<int>& copias);
// False (both lists empty) when the text is not a JSON array.
bool LerUltimaLevaJson(const std::string& texto, TProds& produtos, std::vector<int>& copias);

class TPainelEtiquetas : public QObject, public TFolhaGaveta {
    Q_OBJECT
public:
    // The sheet's drawer is a child of dono (it docks to dono's window); hidden until opened.
    explicit TPainelEtiquetas(QWidget* dono);
    ~TPainelEtiquetas() override;

    // Reloads the printer setting, the last batch, the queue and the first search page, then
    // shows the sheet.
    void Abrir() override;

    // The queued products' count from the server; a failed load changes nothing.
    void AtualizarContagem();
    void DefinirContagem(int contagem);
    int ContagemPendentes = 0;
    std::function<void(TPainelEtiquetas*)> AoMudarContagem;
    // The copies the product editor asked for a queued product (1..99, this run only).
    void DefinirCopiasPendente(const std::string& produtoId, int copias);
    int CopiasPendente(const std::string& produtoId) const;

    // The search: the first page (replacing the rows) or the next one.
    void Buscar(bool proxima);
    // The search timer's tick: the typed text becomes the search text, first page.
    void BuscarDigitado();
    // The count of a shown row's product, held to 0..99 (0 takes it out of the batch).
    void EscolherQuantidade(int linha, int quantidade);
    int CopiasEscolhidas(const std::string& produtoId) const;
    int TotalEscolhido() const;
    // Printer line, the two bars and the print button; then the layout.
    void AtualizarRodape();
    void Reorganizar();
    void CarregarPendentes();
    void CarregarUltimaLeva();
    void SalvarUltimaLeva();
    // Prints a batch; limparFila unflags the printed products that were queued. aposImprimir
    // runs after a successful print, before the report.
    bool ImprimirLote(const TProds& produtos, const std::vector<int>& copias, bool limparFila,
                      const std::function<void()>& aposImprimir = {});
    // The buttons.
    void ImprimirEscolhidos();
    void ImprimirAlteradas();
    void DescartarAlteradas();
    void ReimprimirUltimaLeva();
    void MostrarStatus(const QString& texto, bool erro);
    void MostrarSucesso(const QString& texto);

    // The confirmation dialog (Confirmar); replaceable so tests can answer it.
    std::function<bool(const QString& titulo, const QString& mensagem, const QString& ok,
                       const QString& cancelar)>
        Perguntar;

    // State, readable by the page and the tests.
    const TProds& Mostrados() const { return FMostrados; }
    const TProds& Escolhidos() const { return FEscolhidos; }
    const std::vector<int>& Quantidades() const { return FQuantidades; }
    const TProds& Pendentes() const { return FPendentes; }
    const TProds& UltimaLeva() const { return FUltimaLeva; }
    const std::vector<int>& CopiasUltimaLeva() const { return FCopiasUltimaLeva; }

    // Controls (in the drawer's body).
    QLabel* Dica = nullptr;
    QLabel* LinhaImpressora = nullptr;
    TPainel* BarraAlteradas = nullptr;
    QLabel* TextoAlteradas = nullptr;
    TBotaoHover* BotaoDescartar = nullptr;
    TBotaoHover* BotaoAlteradas = nullptr;
    TPainel* BarraUltima = nullptr;
    QLabel* TextoUltima = nullptr;
    TBotaoHover* BotaoReimprimir = nullptr;
    QLineEdit* CampoBusca = nullptr;
    TListView* Lista = nullptr;
    QLabel* Status = nullptr;
    TBotaoHover* BotaoImprimir = nullptr;
    QTimer* TimerBusca = nullptr;
    QTimer* TimerFaixa = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void PreencherLinha(const TProd& produto);
    void AtualizarLinhas();

    TProds FMostrados;
    bool FTemMais = false;
    std::string FTextoBusca;
    TProds FEscolhidos;
    std::vector<int> FQuantidades;
    TProds FPendentes;
    TProds FUltimaLeva;
    std::vector<int> FCopiasUltimaLeva;
    std::map<std::string, int> FCopiasPendentes;
};

}  // namespace ov
