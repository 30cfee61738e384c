#pragma once

// A side sheet as the page that hosts it sees it: something that opens over the right edge
// of the window, closes (or refuses while it is busy), says whether it is open, docks again
// after a resize, has a width and tells when it opened or closed. Every sheet of a page sits
// behind this one interface, whatever it shows; TFolhaGaveta is the plain one, a drawer with
// a title, which pages also use until a sheet's own content exists.

#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace ov {

class TPainelLateral;

class TFolhaLateral {
public:
    virtual ~TFolhaLateral() = default;

    virtual void Abrir() = 0;
    // True when the sheet was open: it closed, or (a drawer whose PodeFechar said no) it
    // stays open and still ends an Esc chain. False when it was closed, or when a busy sheet
    // refuses and lets the chain go on.
    virtual bool Fechar() = 0;
    virtual bool EstaAberto() const = 0;
    // Docks the sheet again to its window (only while open).
    virtual void Reposicionar() = 0;
    virtual int Largura() const = 0;
    // The drawer the sheet shows in, or nullptr.
    virtual TPainelLateral* Gaveta() const { return nullptr; }

    // Fired when the sheet really opens or closes.
    std::function<void()> AoMudar;
};

// A sheet that is a side drawer with a title; its body is the owner's to fill.
class TFolhaGaveta : public TFolhaLateral {
public:
    // The drawer is a child of dono (it moves onto dono's window when it docks).
    TFolhaGaveta(QWidget* dono, int largura, const QString& titulo);
    // The drawer belongs to its window's widget tree; it only stops calling back.
    ~TFolhaGaveta() override;
    TFolhaGaveta(const TFolhaGaveta&) = delete;
    TFolhaGaveta& operator=(const TFolhaGaveta&) = delete;

    void Abrir() override;
    // The drawer's own close: its PodeFechar may refuse, and the drawer then stays open.
    bool Fechar() override;
    bool EstaAberto() const override;
    void Reposicionar() override;
    int Largura() const override;
    TPainelLateral* Gaveta() const override;

    const QString& TituloFolha() const { return FTitulo; }
    void DefinirTituloFolha(const QString& titulo) { FTitulo = titulo; }

private:
    QPointer<TPainelLateral> FGaveta;
    QString FTitulo;
};

}  // namespace ov
