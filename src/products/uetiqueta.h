#pragma once

// Price labels: a product turned into the bytes of its label in the printer's language (PPLA
// for Argox, in two layouts; EPL for Zebra; an ESC/POS raster image for a thermal receipt
// printer), and batches of labels printed here or handed to the site for the shop's computer
// with a label printer.

#include "core/uprod.h"
#include "products/uimpressao.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ov {

// ---------------------------------------------------------------------------------------------
// Texts. Everything that reaches a label is plain ASCII.

// The 40 accented letters of Portuguese (and ñ) become plain ones; every other byte stays.
std::string SubstituirAcentos(std::string_view texto);
// The plain letter of one accented letter of that table given as its two UTF-8 bytes; 0 when
// the two bytes are not one of them.
char LetraSemAcento(unsigned char primeiro, unsigned char segundo);
// SubstituirAcentos, then only bytes 32..126 are kept.
std::string RemoverAcentos(std::string_view texto);
// RemoverAcentos, trimmed; double quotes and backslashes become blanks; runs of blanks one.
std::string LimparTextoEtiqueta(std::string_view texto);
// The absolute value with "." between thousands and two decimals after ",": 1234.5 gives
// "1.234,50"; cents rounded as every amount (ArredondarCentavos).
std::string FormatarPrecoEtiqueta(double preco);
// The unit cleaned, in upper case, cut to 6 characters; "UN" when empty.
std::string UnidadeEtiqueta(std::string_view unidade);
// Code 128 of the text (cleaned and cut to 40): set B, with runs of digits in set C (two per
// symbol) by the standard's rules for changing sets; the symbol values, start and stop
// included, and their module widths (bar first; six per symbol, seven for the stop).
std::vector<int> SimbolosCode128(std::string_view texto);
std::vector<int> BarrasCode128(std::string_view texto);

// ---------------------------------------------------------------------------------------------
// Label languages

std::string LinhaTextoPpla(char fonte, int multH, int multV, int linha, int coluna,
                           std::string_view texto);
std::string LinhaBarrasPpla(int larga, int estreita, int altura, int linha, int coluna,
                            std::string_view codigo);
std::string LinhaTextoEpl(int x, int y, int fonte, int multH, int multV, std::string_view texto);
// Dots an EPL Code 128 of the code takes (pairs of digits count as one symbol).
int LarguraCode128Epl(std::string_view codigo);

// One label, without copies. modo is meArgox or meArgox110 for PPLA.
std::string EtiquetaPpla(const TProd& produto, TModoEtiqueta modo);
std::string EtiquetaEpl(const TProd& produto);
// The dots a thermal printer prints across a roll of larguraRolo mm: 384 (48 mm) on 58 mm,
// 576 (72 mm) on 80 mm.
int PontosImpressosRolo(int larguraRolo);
// Empty when the product's thermal label prints whole on this roll; otherwise the reason,
// naming the product and its code (lower case at the start: it follows "Não imprimi: ").
std::string ConferirEtiquetaTermica(const TProd& produto, int larguraRolo);
// The thermal label as drawn (PontosImpressosRolo wide, height a multiple of 8, black and
// white without anti-aliasing) and as ESC/POS bytes. Interface thread only (fonts). A code
// whose bars cannot fit at one dot per module is left off the image (ConferirEtiquetaTermica
// stops such a print).
QImage ImagemEtiquetaTermica(const TProd& produto, int larguraRolo);
std::string EtiquetaTermica(const TProd& produto, int larguraRolo);
// The ESC/POS raster bytes of an image (reset, GS v 0, rows, two line feeds, cut).
std::string RasterEscPos(const QImage& imagem);

// The label of one product in the given language, for copias copies (clamped to 1..99): EPL
// asks the printer to repeat it ("P" + copies), the others repeat the bytes. The language is
// always explicit: forwarding composes for another computer's printer while this one's setting
// stays as it is. larguraRolo: for the thermal label.
std::string MontarEtiqueta(const TProd& produto, int copias, TModoEtiqueta modo,
                           int larguraRolo = 58);

// ---------------------------------------------------------------------------------------------
// Printing a batch

// Prints the batch (copias may be shorter than produtos: missing counts are 1). With a thermal
// printer here and a label printer named by the site for this computer, the labels go to the
// site for that computer (DestinoEtiquetas then names it); otherwise they print here as one
// raw job. True when there was nothing to print or the batch was accepted. erro starts with a
// lower-case letter: the label sheet puts it after "Não imprimi: ".
bool ImprimirEtiquetas(const TProds& produtos, const std::vector<int>& copias, std::string& erro);
// The computer the last batch was forwarded to; empty when it printed here.
std::string DestinoEtiquetas();
// Asks the site (answers kept 120 s) which computer of the shop prints labels for this one.
// True when it names a printer model.
bool ConsultarDestinoEtiquetas(std::string& computador, std::string& modelo);
// Hands the composed labels to the site for that computer (products with fewer than 1 copy
// are left out).
bool EnviarEtiquetasRemoto(const TProds& produtos, const std::vector<int>& copias,
                           const std::string& computador, const std::string& modelo,
                           std::string& erro);

// The clock of the destination cache, in milliseconds (steady clock unless a test sets one;
// an empty function restores it), and forgetting the cached destination.
void DefinirRelogioEtiquetas(std::function<int64_t()> relogio);
void EsquecerDestinoEtiquetas();

}  // namespace ov
