#pragma once

// The page protocol: what the main window calls on every page it hosts. The window creates
// each page once, hidden, and from then on reaches it only through these calls; a page never
// shows itself. Every call does nothing by default, so a page offers only the hooks it needs
// and a page of a part of the program not built yet is just a title (TPaginaProvisoria of the
// shell). What the window asks of one page only (open a person in the credit book, the Food
// page's connection) is not here: the page table of the shell wires it per row.
//
// The minute's quiet reload (Recarregar while the page shows, for a row of the page table with
// RecarregaNoMinuto) must not take the user's work away: a page's reload waits while a drawer the
// user works in is open, and otherwise keeps what the user had (the list's selected row, its scroll
// and the focus).

#include <QString>
#include <QWidget>

namespace ov {

class TPagina : public QWidget {
    Q_OBJECT
public:
    explicit TPagina(QWidget* pai = nullptr);

    // The page's name, as the side menu shows it.
    const QString& Titulo() const { return FTitulo; }
    void DefinirTitulo(const QString& titulo);

    // Runs on every show of the page (first-show styling, first load).
    virtual void Ativar() {}
    // Runs after Ativar on every show but the first (the page reloads its data).
    virtual void Recarregar() {}
    // Closes what the page has open (a side panel, an in-place edit); true when something
    // was open and has been closed.
    virtual bool FecharPainel() { return false; }
    // Called when the page is left, after FecharPainel (pages that poll stop here).
    virtual void PararAtualizacoes() {}
    // Re-lays the page out after a size change of the window.
    virtual void Reajustar() {}

    // Room the page keeps free at its right for a sheet of another page laid over it.
    virtual void DefinirMargemDireita(int margem) { FMargemDireita = margem; }
    int MargemDireita() const { return FMargemDireita; }

    // Demo scenes the showcase drives: the page's own scene number where it has numbered
    // scenes, else the showcase's scene number.
    virtual void MostrarCenaDemo(int cena) { (void)cena; }

private:
    QString FTitulo;
    int FMargemDireita = 0;
};

}  // namespace ov
