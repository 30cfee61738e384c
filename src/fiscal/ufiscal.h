#pragma once

// The fiscal documents of a sale (NFC-e, model 65, and NF-e, model 55), which the backend
// issues: issuing, fetching and printing the NFC-e receipt and downloading a note's PDF.
// These calls are not offered yet: each answers false with the same notice, so the pages that
// use them already show the final buttons and texts.

#include <string>

namespace ov {

// What the pages show of the backend's answer to a fiscal request.
struct TResultadoNota {
    std::string Mensagem;  // the error or the server's text
    std::string Numero;    // the note's number; may be empty
    bool TemCupom = false;
    std::string Cupom;  // ESC/POS bytes ready for the receipt printer
};

// The notice every fiscal call gives until the fiscal documents arrive.
inline constexpr const char* kNotasEmBreve =
    "As notas fiscais chegam numa próxima versão do Orvalis.";

// Issues the sale's note; modelo is "nfce" or "nfe". True when authorised or in contingency.
bool EmitirNotaFiscal(const std::string& vendaId, const std::string& modelo,
                      TResultadoNota& resultado);
// The receipt of the sale's authorised NFC-e.
bool BuscarCupomFiscal(const std::string& vendaId, TResultadoNota& resultado);
// Sends the receipt bytes to the receipt printer as one raw job.
bool ImprimirCupomFiscal(const std::string& cupom, std::string& erro);
// Downloads the PDF of the sale's note into the temporary folder.
bool BaixarPdfNotaPedido(const std::string& vendaId, std::string& caminho, std::string& erro);

}  // namespace ov
