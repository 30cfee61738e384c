#pragma once

// The page protocol: what the main window calls on every page it hosts. The window creates
// each page once, hidden, and from then on reaches it only through these calls; a page never
// shows itself. Every call does nothing by default, so a page offers only the hooks it needs
// and a page of a part of the program not built yet is just a title (TPaginaProvisoria of the
// shell).

#include <QString>
#include <QWidget>

#include <string>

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

    // Requests the window makes of particular pages (credit book, shopping list, food).
    // False: the person was not found or the page cannot open people.
    virtual bool AbrirPessoaPorId(const std::string& id, const std::string& tipo);
    virtual void AbrirSugestao() {}
    // Room the page keeps free at its right for a sheet of another page laid over it.
    virtual void DefinirMargemDireita(int margem) { FMargemDireita = margem; }
    int MargemDireita() const { return FMargemDireita; }
    // The delivery platform the page shows (0 both, 1 iFood, 2 99Food).
    virtual int Plataforma() const { return 0; }

    // The minute's quiet refresh of a page that follows the day's activity (sales, cash,
    // credit book) while it shows.
    virtual void AtualizarSozinho() {}
    // The shop's connection with the delivery platforms, as the window's probe read it (Food).
    virtual void DefinirEstadoFood(bool conectado, bool conectado99, bool podeEditar,
                                   int autorizado) {
        (void)conectado;
        (void)conectado99;
        (void)podeEditar;
        (void)autorizado;
    }

    // Demo scenes the showcase drives: the page's own scene number where it has numbered
    // scenes, else the showcase's scene number.
    virtual void MostrarCenaDemo(int cena) { (void)cena; }

private:
    QString FTitulo;
    int FMargemDireita = 0;
};

}  // namespace ov
