#pragma once

#include <string>

namespace ov {

// The user's base folders as the XDG rules give them, without a trailing slash: the variable's
// value when it is an absolute path, else $HOME followed by the default (HOME unset: /tmp).
std::string PastaDadosXdg();        // $XDG_DATA_HOME, default ~/.local/share
std::string PastaConfiguracaoXdg();  // $XDG_CONFIG_HOME, default ~/.config

// mkdir -p where every folder created gets mode 0700 (existing ones are left as they are).
bool CriarPastasPrivadas(const std::string& caminho);

}  // namespace ov
