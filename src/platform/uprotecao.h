#pragma once

#include <string>
#include <string_view>

namespace ov {

// Protection of small secrets for the current user account, the way the saved session needs
// it: only this user on this computer can open them again.
//
// The bytes are sealed with AES-256-GCM under a random key kept in its own file
// ($XDG_CONFIG_HOME/Orvalis/chave-sessao, by default ~/.config/Orvalis, mode 0600), apart from
// the data folder, so a copied session file does not open in another account. The sealed form
// is: one version byte, a 12-byte nonce, the ciphertext and the 16-byte tag.
//
// The key file is used only when it is a regular file of this user with no group or other
// bits and the key's size, reached without following a link, in a folder of this user's own.
// Anything else at its name (damaged, a link, someone else's file, readable by others) is never
// read and is replaced by a new key, written privately and atomically; what the old key sealed
// then no longer opens. Without a home folder there is no key and nothing is protected.
//
// Both return false (and leave saida empty) on any failure; a blob that does not open - another
// account, another key, damaged bytes - is simply "nothing there".
bool ProtegerParaUsuario(std::string_view bytes, std::string& saida);
bool DesprotegerParaUsuario(std::string_view protegido, std::string& saida);

// The file holding the key, for tests and for telling the user where it is; empty when there is
// no home folder.
std::string CaminhoChaveUsuario();

}  // namespace ov
