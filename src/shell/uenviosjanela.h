#pragma once

// What the main window itself may send: the portal it opens in the browser, the program's own
// update, and its background work (the device report, the update checker's state, a remote
// restart, the recovery of a lost connection, the queue sender). In demo mode nothing leaves
// the program; the answers come from uenviosjanela_demo.cpp, and the window does what they
// say without asking which mode it is in.

#include <string>

namespace ov {

// Why the portal does not open; empty when it may.
std::string PortalSemEnvio();
// Why the program does not update itself; empty when it may.
std::string AtualizacaoSemEnvio();
// Whether the window's background work reaches the servers.
bool ServicosJanelaEnviam();

}  // namespace ov
