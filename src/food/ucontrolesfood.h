#pragma once

// The small control helpers the Food page's parts share: its buttons, a label's text colour,
// the chosen look of a platform or tab pill, and a field moved with its frame.

#include <QString>

#include <functional>
#include <string>

class QColor;
class QLabel;
class QLineEdit;
class QWidget;

namespace ov {

class TBotaoHover;
class TPainel;

void CorTextoFood(QLabel* rotulo, const QColor& cor);
// A button in fundo with its caption in texto, bold at fonte pixels.
TBotaoHover* BotaoFood(QWidget* pai, const QString& legenda, int largura, int altura,
                       const QColor& fundo, const QColor& texto, int fonte,
                       std::function<void(TPainel*)> aoClicar);
// A platform or tab pill: brand blue with white text when chosen, pale otherwise.
void PintarEscolhaFood(TBotaoHover* b, bool escolhido);
// A name between curly quotes, as the Food messages quote it.
QString AspasFood(const std::string& nome);
// A field's frame and its edit in one move.
void PosicionarCampoFood(QLineEdit* campo, int x, int y, int largura);

}  // namespace ov
