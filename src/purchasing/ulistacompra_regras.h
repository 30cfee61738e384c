#pragma once

// The small rules the shopping-list screens share: how many packagings the restock suggestion
// buys, the badge of how long the stock lasts, the per-day sales text, the packaging
// abbreviations, the number and date texts of the list, the payment-method icons, the one text
// measure every centring of these screens uses, the painted box of the page and its sheets and
// the helpers that build and place their controls. The rules keep no state.

#include "purchasing/ucompras.h"
#include "widgets/udesenho.h"

#include <QColor>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPainter;

namespace ov {

class TPainel;

// Packagings to buy so that the stock lasts dias days: a whole number, at least 1 when
// anything is needed, 0 when the stock (when known) already covers it.
double CalcularQtdSugerida(const TItemSug& item, int dias);
// The days the suggestion buys for when it opens ("2 dias").
inline constexpr int kDiasSugestaoInicial = 2;

// How long the stock lasts ("zerado", "hoje", "amanhã", "5 dias", "—") and the RRGGBB colour
// to draw it in.
std::string TextoDura(const TItemSug& item, unsigned& cor);

// The per-day sales with its unit: "12 kg", "2,2 un".
std::string FormatarVendaDia(const TItemSug& item);

// The short packaging word ("cx", "½ cx", "sc", "dz"...), or the unit when bought loose.
std::string AbreviarEmbalagem(const TItemSug& item);

// A quantity of the list: plain digits when within 0.0005 of a whole number, else up to three
// decimals with a decimal comma.
std::string FormatarQuantidadeListaCompra(double quantidade);

// A number typed by a person: blanks ignored, "1.234,56" and "12.5" both understood; a text
// that is no finite number reads 0.
double LerNumeroDigitado(const std::string& texto);

// "dd/mm/yy" and "dd/mm hh:nn"; empty for 0 or less.
std::string FormatarDataCurta(TDateTime valor);
std::string FormatarDataHoraCurta(TDateTime valor);
// "yyyy-mm-dd" as "dd/mm"; empty for a text shorter than 10 characters.
std::string FormatarDiaMesIso(const std::string& texto);

// The 24 x 24 line icon of a payment method for DesenharIconeSvg; empty when unknown.
std::string IconeFormaPagamento(const std::string& forma);

// The width of a UTF-8 text in the painter's current font.
int LarguraTextoUtf8(QPainter& p, const std::string& texto);

// ---------------------------------------------------------------------------------------------
// The page's fixed data and its pure rules

// The day chips of the suggestion.
inline constexpr int DiasOpcoes[4] = {1, 2, 3, 7};
// The packaging kinds offered for a new packaging, the payment methods of a purchase and the
// price-band captions of a product's price timeline.
inline constexpr const char* TiposEmbalagem[7] = {"Caixa",   "Meia caixa", "Saco",  "Engradado",
                                                  "Bandeja", "Fardo",      "Pacote"};
inline constexpr const char* FormasCompra[5] = {"dinheiro", "credito", "debito", "pix", "fiado"};
inline constexpr const char* RotulosFaixaPreco[3] = {"Menor", "Média", "Maior"};

// What was bought this month: the finalised purchases whose finalisation falls in the month of
// hoje (the server's today), summed and rounded to cents.
double TotalCompradoNoMes(const TComprasResumo& compras, TDateTime hoje);
// Positions of the purchases whose supplier name holds the filter (trimmed, any case).
std::vector<int> FiltrarComprasPorFornecedor(const TComprasResumo& compras,
                                             const std::string& filtro);
// The day chip's caption: "1 dia", "2 dias", "1 semana".
std::string RotuloDiasSugestao(int dias);
// The WhatsApp order of a group: the shown lines (the rule gives them something for dias)
// with a quantity above 0. algum is false when no line qualifies.
std::string MontarPedidoWhatsApp(const TGrupoSug& grupo, int dias, int hora, bool& algum);
// The phone of a contact for WhatsApp: 10 or 11 digits get Brazil's "55" in front; 12 or 13
// digits are kept when they start with "55"; anything else gives no phone.
std::string TelefoneWhatsApp(const std::string& contato);
// The click-to-chat address, fully encoded.
std::string EnderecoWhatsApp(const std::string& telefone, const std::string& texto);
// The group with only its shown lines whose quantity is above 0.
TGrupoSug GrupoParaCompra(const TGrupoSug& grupo, int dias);

// A box its owner paints and answers clicks and moves on (the page's header and footer, the
// side panel's cards).
class TQuadroListaCompra : public QWidget {
public:
    explicit TQuadroListaCompra(QWidget* pai);
    std::function<void(QPainter&)> AoPintar;
    std::function<void(QPoint)> AoClicar;
    std::function<void(QPoint)> AoMover;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
};

// A clickable area of a painted box: the packaging cards (kind 1 use, 2 remove; index into
// the chosen product's packagings, -1 loose), the chips and the payment cards (kind 0).
struct TZonaQuadro {
    TRetangulo Retangulo;
    int Tipo = 0;
    int Indice = -1;
};

// How the page and its side-panel sheets build, place and paint their parts.
namespace ulistacomprapg {

// The dark green of chosen payment icons and falling prices.
inline constexpr unsigned kVerdeEscuroLc = 0x007A55;

// Trimmed and in lower case, any alphabet.
QString MinusculasAparadas(const std::string& texto);
// A label: transparent, the kit's face, pixel size tamanho, as high as the text.
QLabel* CriarRotuloListaCompra(QWidget* pai, int esquerda, unsigned cor, bool negrito, int tamanho,
                               int largura, int topo, const QString& texto = {});
// A sheet of the side panel, hidden, on the panel's body.
TPainel* CriarPaginaLateral(QWidget* corpo);
// Places a field's frame; its edit keeps 12 px on either side.
void PosicionarCampo(QLineEdit* campo, int esquerda, int topo, int largura, int altura);
// Text with its top at y, cut to largura.
void EscreverNoTopo(QPainter& p, int x, int y, int largura, const std::string& texto,
                    bool cortar = true);
bool Dentro(const TRetangulo& r, QPoint p);
void FocarSePuder(QWidget* w);
// A card of the side panel: right and bottom exclusive, a 1 px border.
void CartaoLc(QPainter& p, const TRetangulo& r, int raio, const QColor& fundo, const QColor& borda);

}  // namespace ulistacomprapg

}  // namespace ov
