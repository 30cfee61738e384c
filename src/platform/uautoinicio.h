#pragma once

// The desktop's "start with the session" entry of this program: an XDG autostart file that
// runs the executable when the user logs in. Only the file's place and text are here; the
// start-up keeper decides when to write or remove it.

#include <string>

namespace ov {

// $XDG_CONFIG_HOME/autostart/orvalis.desktop, or ~/.config/autostart/orvalis.desktop when
// XDG_CONFIG_HOME is unset, empty or not absolute; empty when there is no home folder.
std::string CaminhoEntradaAutoinicio();

// The entry's text, named "Orvalis", whose Exec line runs executavel: the path in double
// quotes with the escapes of the desktop-entry format, so blanks, quotes, "$", "%" and
// backslashes in it reach the program unchanged.
std::string TextoEntradaAutoinicio(const std::string& executavel);

// The full path of the running executable; empty when it cannot be told.
std::string CaminhoExecutavel();

}  // namespace ov
