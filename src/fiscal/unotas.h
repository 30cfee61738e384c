#pragma once

// The fiscal-notes client: the notes the shop issued in a period, a customer's sales that can
// go into one NF-e, issuing that NF-e, a note's PDF, cancelling a note and sending it to the
// customer by e-mail or WhatsApp. Every operation is one action posted to "/api/pdv/nota";
// the backend does the fiscal work. In demo mode nothing is sent: the readings answer from the
// sample shop's sales and their notes, issuing an NF-e marks the sample's sales, and the other
// operations say that the demo cannot do them.

#include "core/udatahora.h"
#include "core/ujson.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QUrl;

namespace ov {

// One issued note of the history.
struct TNotaHist {
    std::string id;
    std::string numero;  // empty while the note has no number
    std::string status;  // "autorizada", "processando", "cancelada", "contingencia", "erro"...
    std::string cliente;
    std::string erro;  // the rejection or failure text
    std::string serie;
    std::string chave;      // access key
    std::string emailPara;  // the address the note was e-mailed to
    std::string zapPara;    // the number it was sent to by WhatsApp
    std::string cliEmail;   // the customer's e-mail on file
    std::string cliFone;    // the customer's phone on file
    TDateTime emailEm = 0;  // when it was e-mailed (0 never)
    TDateTime zapEm = 0;    // when it was sent by WhatsApp (0 never)
    bool temZap = false;    // the customer can receive it by WhatsApp
    int modelo = 65;        // 55 NF-e, 65 NFC-e
    int pedidos = 1;        // sales the note covers
    TDateTime criadoEm = 0;
    double total = 0;
};
using TNotasHist = std::vector<TNotaHist>;

// One sale that can go into a grouped NF-e.
struct TPedNota {
    std::string id;
    int numero = 0;
    int qtdItens = 0;
    TDateTime criadoEm = 0;
    double total = 0;
    std::string formaPagamento;
    bool pago = false;
};
using TPedsNota = std::vector<TPedNota>;

// The text when the note's site action gets no answer.
inline constexpr const char* kSemInternetNotas =
    "Sem internet. A nota fiscal só pode ser emitida com internet.";

// Posts the body to "/api/pdv/nota" (90 s; after a 401 one renewal and one repeat) and checks
// the reply's envelope; on success resposta holds the reply object.
bool ChamarAcaoNotas(const std::string& corpo, TDocumentoJson& resposta, std::string& erro);

// The notes created from local midnight of the first day to local midnight after the last, in
// the server's order. A reply without a "notas" array is false with an empty erro.
bool CarregarHistoricoNotas(TDateTime primeiroDia, TDateTime ultimoDia, TNotasHist& notas,
                            std::string& erro);
// The customer's sales without a note; faltando lists the customer data the server still
// needs for an NF-e (", " between items, empty when none). No "pedidos" array: false, erro
// empty.
bool CarregarPedidosNota(const std::string& clienteId, TPedsNota& pedidos, std::string& faltando,
                         std::string& erro);
// Issues one NF-e for the sales; numero is the note's number when the server gave one, email
// the server's text about the e-mail to the customer.
bool EmitirNfeAgrupada(const std::vector<std::string>& pedidoIds, std::string& numero,
                       std::string& erro, std::string& email);
// Opens the note's PDF: the server's address when it sends one (http or https only), else the
// file it sends, written to the temporary folder and opened from there.
bool BaixarPdfNota(const std::string& notaId, std::string& erro);
// Cancels the note at the tax authority. The reason is trimmed and must keep 15 characters.
bool CancelarNota(const std::string& notaId, const std::string& justificativa, std::string& erro);
// Sends the note to the customer; canal is "email" or "whatsapp"; para is where it went.
bool EnviarNota(const std::string& notaId, const std::string& canal, std::string& para,
                std::string& erro);

// The label of a note's status: "Autorizada", "Processando", "Cancelada", "Contingência",
// "Com erro" (for "erro" and "rejeitada"); any other status as it is.
std::string RotuloStatusNota(const std::string& status);
// A backend date-time "yyyy-mm-ddThh:nn:ss..." taken as UTC, in local time; 0 when it is
// shorter than 19 characters, has a zero year, month or day, or is no date.
TDateTime LerDataIsoLocalNotas(std::string_view texto);
// An amount as "#,##0.00" with a decimal comma and thousands dots, no currency sign.
std::string FormatarValorNotas(double valor);
// The reason as CancelarNota sends it: blanks and control characters cut from both ends.
std::string AparaJustificativaNotas(std::string_view texto);
// How many characters (not bytes) a UTF-8 text holds.
size_t ContarCaracteresNotas(std::string_view texto);
// The file name a PDF from the server is saved under: the server's name reduced to a plain
// file name (what follows the last "/" or "\", control characters dropped; "nota.pdf" when
// nothing, "." or ".." is left), ending in ".pdf", after "Orvalis-".
std::string NomeArquivoPdfNotas(const std::string& nome);

// The readers of one element of "notas" and of "pedidos".
TNotaHist LerNotaHist(const TElementoJson& e);
TPedNota LerPedNota(const TElementoJson& e);
// Every element of the reply's "notas" array; false when there is no such array.
bool LerNotasHist(const TElementoJson& raiz, TNotasHist& notas);

// What opens a PDF or an address (QDesktopServices::openUrl unless replaced, for tests); false
// when nothing could open it. An empty function restores the default.
using TAbridorNotas = std::function<bool(const QUrl& endereco)>;
void DefinirAbridorNotas(TAbridorNotas abridor);

}  // namespace ov
