#pragma once

// The fiscal-notes sub-page the sales page hosts, and the "Notas" pill button with its
// document icon. The history of notes is not offered yet: the sub-page shows its title, the
// way back to the sales and a line saying the notes come later.

#include "widgets/ucontroles.h"
#include "widgets/upainel.h"

#include <QColor>
#include <QString>

#include <functional>

class QLabel;

namespace ov {

// A pill button with a white document icon (a plus inside it when mais is set) and the caption.
class TBotaoNota : public TBotaoHover {
    Q_OBJECT
public:
    TBotaoNota(QWidget* pai, int esquerda, int topo, int largura, int altura,
               const QString& legenda, bool mais, const QColor& fundo,
               std::function<void(TPainel*)> aoClicar);
    const QString& Texto() const { return FTexto; }
    bool Mais() const { return FMais; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString FTexto;
    bool FMais = false;
};

class TPaginaNotas : public TPainel {
    Q_OBJECT
public:
    explicit TPaginaNotas(QWidget* pai = nullptr);

    // Shows the sub-page over its host and brings it to the front.
    void CarregarNotas();
    // Opens the note at that position of the loaded notes (none are loaded yet).
    void AbrirNota(int indice);
    // Closes its own side panels; true when one was open (it has none yet).
    bool FecharPainel();
    // Width of its open side panel, 0 when none.
    int ObterLarguraPainel() const;
    // Lays the sub-page out again after a resize.
    void Reajustar();

    // The user went back to the sales ("‹  Vendas"): the sub-page has hidden itself.
    std::function<void()> AoVoltar;
    // One of its side panels opened or closed.
    std::function<void()> AoMudarPainel;

    QLabel* Titulo() const { return FTitulo; }
    QLabel* Aviso() const { return FAviso; }
    TBotaoHover* BotaoVoltar() const { return FVoltar; }
    // What "‹  Vendas" does.
    void Voltar();

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    QLabel* FTitulo = nullptr;
    QLabel* FAviso = nullptr;
    TBotaoHover* FVoltar = nullptr;
};

}  // namespace ov
