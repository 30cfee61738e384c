#pragma once

// Stands in for the main window's key preview: an application-wide filter, installed before
// the page under test opens anything, that takes every Esc (the window closes the top sheet
// or the page's drawer with it) and counts them.

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

namespace ov::teste {

class TEscDaJanela : public QObject {
public:
    TEscDaJanela() { QCoreApplication::instance()->installEventFilter(this); }
    ~TEscDaJanela() override { QCoreApplication::instance()->removeEventFilter(this); }
    int Vistos = 0;

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(evento)->key() != Qt::Key_Escape)
            return false;
        ++Vistos;
        return true;
    }
};

}  // namespace ov::teste
