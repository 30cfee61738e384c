#pragma once

// This computer's printer for price labels and receipts: which printer, which label language
// it speaks and the thermal roll width, kept in section "etiqueta" of "impressora.ini"; the
// printer list, a printer's readiness as a Portuguese sentence, and raw jobs. Labels, phone
// label jobs, receipts, the settings page and the device report all go through here.

#include "platform/uimpressoras.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ov {

class TArquivoIni;

// The label language of the printer, stored as its ordinal.
enum TModoEtiqueta {
    meTermica = 0,   // thermal receipt printer: ESC/POS raster image
    meArgox = 1,     // Argox-type label printer: PPLA
    meZebra = 2,     // Zebra-type label printer: EPL
    meArgox110 = 3,  // Argox with 110 x 35 hook labels: PPLA, own layout
};

// The three settings, read and written as one value under a lock (copies out): the phone
// poller and the device report read them from their own threads.
struct TConfigImpressora {
    std::string Impressora;  // empty: the system's default printer
    TModoEtiqueta Modo = meTermica;
    int LarguraRolo = 58;  // millimetres, 58 or 80
};
TConfigImpressora LerConfigImpressora();
void DefinirConfigImpressora(const TConfigImpressora& config);
std::string ImpressoraConfigurada();
TModoEtiqueta ModoEtiquetaConfigurado();
int LarguraRoloConfigurada();

// "impressora.ini" in the data folder.
std::string CaminhoImpressoraIni();
// Reads the file, lets alteracao change it and writes it back atomically, under one lock, so
// the label and scale settings (two sections of the same file) never lose each other's keys.
// False with a message when the file could not be written.
bool AlterarImpressoraIni(const std::function<void(TArquivoIni&)>& alteracao,
                          std::string* erro = nullptr);
// The file as it is now (empty document when missing or unreadable).
TArquivoIni LerImpressoraIni();

// Loads the settings from section "etiqueta": "modo" outside 0..3 reads 0, "largura" other
// than 80 reads 58. Never fails: a missing or unreadable file leaves the defaults.
void CarregarImpressora();
// Writes "impressora", "modo" and "largura" of section "etiqueta"; other keys stay. Silent.
void SalvarImpressora();

// The printers of this computer: physical ones first, then the virtual ones (names holding
// "pdf", "xps", "fax" or "onenote" in any case), each group in the print system's order.
void ListarImpressoras(std::vector<std::string>& lista);
// Whether the target printer (the configured one, else the system's default) is ready, with
// the sentence the settings page shows.
void SituacaoImpressora(bool& pronta, std::string& mensagem);
// The status sentence of a printer's state: the rule of SituacaoImpressora once the printer
// was found (pure; the tests check it as a table).
void TraduzirEstadoImpressora(const TEstadoImpressoraSistema& estado, bool& pronta,
                              std::string& mensagem);
// Sends the bytes, unchanged, to the target printer as one raw job titled "Orvalis". True on
// success (erro empty); false with the Portuguese reason. Safe from any thread.
bool ImprimirBruto(std::string_view bytes, std::string& erro);
// The test print of a label language, and the configured one.
std::string TextoTeste(TModoEtiqueta modo);
std::string TextoTeste();
bool ImprimirTeste(std::string& erro);

// Phone label jobs on this computer: on unless the marker file
// "nao-imprimir-etiquetas-do-celular.txt" exists in the data folder.
std::string CaminhoMarcaCelular();
bool ImprimirDoCelularLigado();
// On: removes the marker; off: writes it with the line the settings page's switch explains.
// Silent.
void DefinirImprimirDoCelular(bool ligado);
// The printer speaks a label language (Argox, Zebra or Argox 110).
bool EtiquetadoraConfigurada();

}  // namespace ov
