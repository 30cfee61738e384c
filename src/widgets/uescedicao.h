#pragma once

// Esc in an in-place editor (a row's rename box, a price typed in a list) ends the edit and
// nothing else. The main window previews every key with an application-wide filter and closes
// the top sheet or the page's drawer on Esc; the editor's own filter would come too late. This
// guard is armed when the edit opens: the application asks the latest filter first, so it
// takes the Esc aimed at the editors before the window sees it. Disarm it when the edit ends.

#include <QObject>

#include <functional>
#include <vector>

namespace ov {

class TGuardaEscEdicao : public QObject {
public:
    // aoEsc runs for an Esc pressed in one of the editors.
    TGuardaEscEdicao(QObject* dono, std::vector<QObject*> editores, std::function<void()> aoEsc);
    ~TGuardaEscEdicao() override;

    void Armar();
    void Desarmar();
    bool Armado() const { return FArmado; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    std::vector<QObject*> FEditores;
    std::function<void()> FAoEsc;
    bool FArmado = false;
};

}  // namespace ov
