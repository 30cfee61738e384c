#pragma once

namespace ov {

// Loads Qt's own Brazilian Portuguese texts (the print dialog, the file chooser, the standard
// buttons of Qt's message boxes) and makes Brazilian Portuguese the default locale of Qt's
// dialogs. Call once, after the application object exists. False when Qt's translation file is
// not installed: the dialogs then speak English, and nothing else changes.
bool CarregarTraducoesQt();

}  // namespace ov
