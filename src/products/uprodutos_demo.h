#pragma once

// What the product screens' clients answer in the showcase, where nothing is sent: the small
// questions a screen asks before a request (may this be sent? is the answer already known?)
// and the sample answers themselves. Outside the showcase each question answers "ask the
// server" (false).

#include <string>

namespace ov {

// Changes to the categories stay on this screen only (false: they go through the client,
// which in the showcase keeps them in the sample shop, so every list shows them).
bool CategoriasSoNaTela();
// There is no signed-in company to ask the categories of (the showcase has its own).
bool CategoriasSemEmpresa();
// Stock entries and exits are worked out here from the stock shown (false: they go through
// the client, which in the showcase moves the sample shop's stock).
bool EstoqueSoNaTela();
// The shared barcode base may be asked (online, outside the showcase).
bool PodeProcurarNaBaseGtin();
// The catalogue photos are not fetched (the showcase has none).
bool FotosSemServidor();
// The count of products whose NCM the barcode base can complete, known at once; and the
// completion's own answer, a notice text.
bool ContagemNcmImediata(int& completaveis);
bool ConclusaoNcmImediata(std::string& aviso);
// The count of products without NCM the showcase's settings give (n left as it is when they
// give none) and the notice they ask to show with it (empty for none).
bool SemNcmDaDemonstracao(int& n, std::string& aviso);

}  // namespace ov
