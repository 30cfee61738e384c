#pragma once

// Keeps the program's start-with-the-session entry (the XDG autostart file) in step with the
// user's opt-out marker "nao-abrir-com-windows.txt" in the data folder, at every start made
// without parameters. The program never creates or removes the marker itself; only its
// existence counts.

#include <string>

namespace ov {

// True when the marker is absent (the data folder is created when missing).
bool AbrirComWindowsLigado();

// Writes the entry (atomically, running executavel; empty: the running executable) or removes
// it. False with a Portuguese message in erro when that fails.
bool DefinirAbrirComWindows(bool ligar, const std::string& executavel = {},
                            std::string* erro = nullptr);

// Writes the entry when the marker is absent, so it follows the executable when it moves, and
// removes it when the marker is there. Every error is swallowed: the entry is then left as it
// was.
void SincronizarAbrirComWindows(const std::string& executavel = {});

}  // namespace ov
