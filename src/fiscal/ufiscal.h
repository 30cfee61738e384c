#pragma once

// The fiscal documents of a sale (NFC-e, model 65, and NF-e, model 55), which the backend
// issues at the tax authority: issuing, fetching and printing the NFC-e receipt and
// downloading a note's PDF. Every call runs synchronously on the user-interface thread (the
// page shows the hourglass) and answers true or false with a Portuguese text; none throws.

#include <functional>
#include <string>
#include <string_view>

namespace ov {

// What the pages show of the backend's answer to a fiscal request.
struct TResultadoNota {
    std::string Status = "erro";  // the note's state as the server gives it ("autorizada",
                                  // "contingencia", a rejection...); "erro" until a reply is read
    std::string Mensagem;         // the error or the server's text
    std::string Chave;            // the 44-digit access key
    std::string Numero;           // the note's number; may be empty
    bool TemCupom = false;
    std::string Cupom;  // ESC/POS bytes ready for the receipt printer
};

// Back to the state before any reply: Status "erro", everything else empty.
void LimparResultadoNota(TResultadoNota& resultado);

// The receipt printer, which this library does not own: the application hands down the raw
// printing and the configured roll width (millimetres) at start-up, as it does for the device
// report. Without a printer, ImprimirCupomFiscal fails with kSemImpressoraCupom; without a
// width, the receipt is laid out for the narrow (58 mm) roll. nullptr removes either.
using TImprimirBrutoCupom = std::function<bool(std::string_view bytes, std::string& erro)>;
using TLarguraRoloCupom = std::function<int()>;
void DefinirImpressoraCupom(TImprimirBrutoCupom imprimir, TLarguraRoloCupom largura);
// The roll width handed down, 0 when none was.
int LarguraRoloCupom();

inline constexpr const char* kSemImpressoraCupom =
    "A impressora de cupom não está disponível neste computador.";

// Issues the sale's note; modelo is "nfce" or "nfe". True when the server's state is exactly
// "autorizada" or "contingencia"; the NFC-e's receipt, when the server sends its data, is in
// resultado.Cupom.
bool EmitirNotaFiscal(const std::string& vendaId, const std::string& modelo,
                      TResultadoNota& resultado);
// The receipt of the sale's authorised NFC-e.
bool BuscarCupomFiscal(const std::string& vendaId, TResultadoNota& resultado);
// Sends the receipt bytes, unchanged, to the receipt printer as one raw job; the printer's
// result and error text are returned as they are.
bool ImprimirCupomFiscal(const std::string& cupom, std::string& erro);
// Downloads the PDF of the sale's note into this user's temporary folder (an earlier file of
// the same name is replaced); caminho is the file written.
bool BaixarPdfNotaPedido(const std::string& vendaId, std::string& caminho, std::string& erro);

// The file name a PDF from the server is saved under: only what follows the last "/" or "\",
// without control characters, "nota.pdf" when nothing, "." or ".." is left, ending in ".pdf".
std::string NomeArquivoPdfNota(std::string_view nome);

}  // namespace ov
