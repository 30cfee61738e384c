#pragma once

// The DANFE NFC-e receipt: the "nfcePrint" object the backend sends with an authorised (or
// contingency) NFC-e is read, with its XML, into a TDanfe and laid out as one ESC/POS job for
// a thermal roll of 32 or 48 columns, the QR code drawn as a raster image. Everything is built
// in memory; the job goes to the printer unchanged.

#include "core/ujson.h"
#include "fiscal/ufiscal.h"

#include <string>
#include <string_view>
#include <vector>

namespace ov {

struct TItemDanfe {
    std::string nome;
    double quantidade = 0;
    double valorUnitario = 0;
};

struct TDanfe {
    std::string empresaNome;
    std::string empresaCnpj;
    std::string empresaEndereco;
    std::vector<TItemDanfe> itens;
    double total = 0;
    std::string formaPagamento;
    std::string consumidorDoc;
    std::string qrCode;
    std::string urlChave;
    std::string chave;
    std::string nNF;
    std::string serie;
    std::string nProt;
    std::string dhRecbto;  // already as day/month/year hours:minutes when it came in ISO form
    std::string tpAmb;     // "2": homologation
    std::string tpEmis;    // "9": offline contingency
    std::string infCpl;
};

// Member readers of the receipt data: absent or null gives "" (or 0); another value gives its
// JSON text form (a number's digits); a number that cannot be read, or is not finite, gives 0
// (a string holding a number with a dot is read).
std::string LerTextoJsonCupomFiscal(const TElementoJson& objeto, std::string_view nome);
double LerNumeroJsonCupomFiscal(const TElementoJson& objeto, std::string_view nome);

// Reads "nfcePrint" into a TDanfe and lays out the receipt: Numero := nNF, Chave := the XML's
// key only when still empty, Cupom := the job, TemCupom := true.
void LerNfcePrint(const TElementoJson& impressao, TResultadoNota& resultado);
TDanfe LerDanfe(const TElementoJson& impressao);

// The receipt job. colunas is 32 or 48; 0 takes the configured roll (48 above 58 mm).
std::string MontarCupomNfce(const TDanfe& danfe, int colunas = 0);
int ColunasCupom();

// The bold, double-size total of the receipt with its commands, for colunas columns: "TOTAL R$"
// and the amount (FormatarValorCupom) on one line of colunas / 2 when both fit whole; else the
// amount on a line of its own, right-aligned; an amount wider than colunas / 2 even alone goes
// beside the caption in normal width (double height).
std::string LinhasTotalCupom(std::string_view valor, int colunas);

// The quantity line of an item, for colunas columns: "  " + quantity + " x " + unit price and
// the line total at the right, on one line when they fit; else the line total on a line of its
// own, right-aligned; and when even the quantity and the unit price do not fit together, the
// price on a line of its own under "  " + quantity + " x". No figure is cut or split.
std::vector<std::string> LinhasItemCupom(std::string_view quantidade,
                                         std::string_view valorUnitario, std::string_view total,
                                         int colunas);

// The payment line, for colunas columns: "Forma de pagamento" and the payment form at the right
// when the form fits beside at least the caption's first word (the caption cut as needed);
// else the caption alone and the form under it, wrapped by words within the width
// (QuebrarLinhasCupom), each line right-aligned.
std::vector<std::string> LinhasPagamentoCupom(std::string_view forma, int colunas);

// The QR image block (GS v 0) for colunas columns; empty when the text cannot be encoded.
std::string RasterQrCupom(std::string_view texto, int colunas);

// Text helpers of the receipt (widths in characters).
std::string DobrarTextoCupom(std::string_view texto);
std::string CentralizarCupom(std::string_view texto, int largura);
std::string JustificarCupom(std::string_view esquerda, std::string_view direita, int largura);
std::string LinhaTracejadaCupom(int largura);
std::vector<std::string> QuebrarLinhasCupom(std::string_view texto, int largura);
std::string FormatarReaisCupom(double valor);
std::string FormatarValorCupom(double valor);
std::string FormatarQuantidadeCupom(double valor);
// The quantity of an item line: shortest decimal form, comma, up to 15 significant digits.
std::string FormatarQtdItemCupom(double valor);

// XML readers of the authorised note.
std::string LerTagXml(std::string_view xml, std::string_view nome);
std::string LerChaveIdNfe(std::string_view xml);
std::string FormatarDataRecebimento(std::string_view texto);

// The web address printed in the footer: the host of the configured site address.
std::string EnderecoWebCupom();

}  // namespace ov
