#pragma once

// Where the running program lives: its executable, its folder and its command line. The
// self-update swaps the file here and "erro.txt" is written beside it. Tests point these at a
// folder of their own with DefinirCaminhoPrograma.

#include <string>
#include <vector>

namespace ov {

// The executable's full path: the one given to DefinirCaminhoPrograma, else the running
// program's (QCoreApplication::applicationFilePath, or /proc/self/exe before Qt starts).
// Empty when it cannot be told.
std::string ObterCaminhoPrograma();
// The executable's folder with a trailing slash; empty when the path is unknown.
std::string ObterPastaPrograma();
// Replaces the executable's path (empty: the real one again). Safe from any thread.
void DefinirCaminhoPrograma(const std::string& caminho);

// The program's command-line parameters after the program name, in order (empty before Qt
// starts).
std::vector<std::string> ObterParametrosPrograma();

// True when a file can be created in the folder now: a probe file is created and removed.
// (Permission bits alone do not tell: read-only mounts and the superuser differ.)
bool PastaGravavel(const std::string& pasta);

}  // namespace ov
