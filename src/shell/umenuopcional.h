#pragma once

// What this computer remembers of a company's optional side-menu entries: the file
// "menu-<empresa>.ini" of the data folder, one key per menu position. The file only
// remembers: a failure to read or write it changes nothing on screen. In demo mode nothing is
// read or written (MenuOpcionalLembrado).

#include <string>
#include <utility>
#include <vector>

namespace ov {

// Whether the entries are remembered at all: not in demo mode, whose entries follow its scenes,
// never a remembered shop (umenuopcional_demo.cpp).
bool MenuOpcionalLembrado();

// The file of a company; empty for an id that is not a plain name part (the id comes from the
// server: a uuid is one, a path never).
std::string CaminhoMenuOpcional(const std::string& empresa);

// The remembered entries among the given positions: (position, shown), in the order given;
// those never remembered are left out.
std::vector<std::pair<int, bool>> LerMenuOpcional(const std::string& empresa,
                                                  const std::vector<int>& posicoes);
// Remembers whether the entry at posicao shows.
void LembrarItemMenuOpcional(const std::string& empresa, int posicao, bool mostrar);

}  // namespace ov
