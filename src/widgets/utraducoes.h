#pragma once

class QModelIndex;
class QString;

namespace ov {

// Loads Qt's own Brazilian Portuguese texts (the print dialog, the file chooser, the standard
// buttons of Qt's message boxes) and makes Brazilian Portuguese the default locale of Qt's
// dialogs. Call once, after the application object exists. False when Qt's translation file is
// not installed: the dialogs then speak English, and nothing else changes.
// The file chooser's type column speaks Portuguese too, and its dates follow the default locale
// rather than the environment's.
bool CarregarTraducoesQt();

// What Qt's file chooser shows in a cell of its file model once CarregarTraducoesQt ran: the
// modified date in the default locale's short form; a null text for the other columns (Qt's own
// text stays).
QString TextoColunaArquivos(const QModelIndex& indice);

}  // namespace ov
