#pragma once

// Base64 with the standard alphabet (A-Z a-z 0-9 + /) and "=" padding: label bytes travel to
// and from the site in it.

#include <string>
#include <string_view>

namespace ov {

// The bytes as Base64 text, padded with "=" to a multiple of 4 characters.
std::string CodificarBase64(std::string_view bytes);
// The bytes of a Base64 text. Blanks (space, tab, CR, LF) are skipped; the "=" padding may
// be missing. False (and saida empty) when any other character is not of the alphabet, when
// something follows the padding, or when the length leaves a single character over.
bool DecodificarBase64(std::string_view texto, std::string& saida);

}  // namespace ov
