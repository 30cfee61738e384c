#pragma once

// The "Curva ABC" page: one hand-drawn sheet with the shop's ABC curve as the backend classed
// it - three figure cards, the class A products and a collapsible card with classes B and C.
// The page only counts and computes one share; classes and shares come from the client. The
// class lists are split once per load, so a paint only walks the rows it shows.

#include "analytics/ucurvaabc.h"
#include "core/utrabalho.h"
#include "widgets/upaginafolha.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QPainter;
class QWidget;

namespace ov {

// The content column at sheet width w: left edge and width (at most 936 wide).
inline constexpr int kLarguraConteudoAbc = 936;
inline TAreaFolha AreaConteudoCurvaAbc(int larguraFolha) {
    return AreaConteudoFolha(larguraFolha, kLarguraConteudoAbc);
}

// Right edges of the figure columns of a product list at x with width w, and where the name
// area ends.
struct TColunasAbc {
    int Acumulado = 0;
    int Vendas = 0;
    int Quantidade = 0;
    int Vendido = 0;
    int FimNome = 0;
};
TColunasAbc ColunasListaAbc(int x, int largura);

// What the cards count: class A items, the others, the catalogue products that did not sell
// and their share of the catalogue (whole per cent).
struct TContagemAbc {
    int32_t ClasseA = 0;
    int32_t ClassesBC = 0;
    int32_t NaoVendidos = 0;
    int32_t PercentualNaoVendidos = 0;
};
TContagemAbc ContarCurvaAbc(const TCurvaAbc& curva);

// At most this many rows of classes B and C are listed.
inline constexpr int kMaxLinhasBC = 300;

class TFolhaCurvaAbc : public TFolhaPagina {
    Q_OBJECT
public:
    explicit TFolhaCurvaAbc(QWidget* pai = nullptr);

    bool Carregado() const override { return carregado; }
    // Starts the curve's load on a worker unless one is running; when it ends the page takes
    // it (a failure keeps the last good curve) and is laid out again only if it changed.
    void CarregarAoFundo() override;
    // A load started by CarregarAoFundo has not been taken yet.
    bool CarregandoAoFundo() const override { return FCarga.EmAndamento(); }
    // Loads now under the wait cursor: the running load, or a new one, waited for and taken.
    void Carregar() override;
    // Takes a curve as a successful load would (the load and the benchmark use it).
    void DefinirCurva(TCurvaAbc curva);
    // The demo hook: the classes B and C card expanded.
    void MostrarClassesBC();
    void Clicar(int id) { AoClicarAlvo(id); }

    // Click targets.
    static constexpr int kAlvoClassesBC = 2;
    static constexpr int kAlvoTentar = 4;

    TCurvaAbc curva;
    bool carregado = false;
    bool mostrarBC = false;
    std::string erro;

    const TContagemAbc& Contagem() const { return FContagem; }
    // Indices into curva.itens of each list, in the client's order.
    const std::vector<int>& IndicesA() const { return FIndicesA; }
    const std::vector<int>& IndicesBC() const { return FIndicesBC; }

protected:
    void DesenharConteudo(QPainter& canvas, int largura, int& altura) override;
    void AoClicarAlvo(int id) override;

private:
    // What one load read, off the interface thread, and the company it was for.
    struct TCargaAbc {
        bool Ok = false;
        TCurvaAbc Curva;
        std::string Erro;
        std::string Empresa;
    };
    void AplicarCarga(TCargaAbc carga);
    void AoTerminarCarga();
    void DesenharListaAbc(QPainter& p, int x, int largura, int& y, const std::vector<int>& linhas,
                          int maxLinhas);
    void DesenharIconeAbc(QPainter& p, int x, int y);
    static QImage MontarIconeAbc(const QColor& fundo);
    // The sections of a loaded curve, from y down (x and largura: the content column).
    void DesenharCartoesAbc(QPainter& p, int x, int largura, int& y);
    void DesenharClasseA(QPainter& p, int x, int largura, int& y);
    void DesenharClassesBC(QPainter& p, int x, int largura, int& y);
    void DesenharNotaAbc(QPainter& p, int x, int largura, int& y);

    TContagemAbc FContagem;
    std::vector<int> FIndicesA;
    std::vector<int> FIndicesBC;
    TTrabalho<TCargaAbc> FCarga;  // last: joined before the fields above go
};

// The page the main window hosts: the sheet filling it, under the page protocol (no drawer).
class TPaginaCurvaAbc : public TPaginaFolha {
    Q_OBJECT
public:
    explicit TPaginaCurvaAbc(QWidget* pai = nullptr);

    TFolhaCurvaAbc* Folha() const { return FFolha; }

protected:
    // The demo's "ver": the classes B and C card expanded.
    void MontarCena() override;

private:
    TFolhaCurvaAbc* FFolha;
};

}  // namespace ov
