#pragma once

// Painters and text helpers that pages of several areas share: the soft pill box, the pill
// with a caption, the small on/off key, the 24 x 24 pencil (edit) icon, and four small text
// helpers. They draw on any painter at the place given and keep no state.
//
// Shapes are drawn directly with anti-aliasing. The pencil and the on/off key are drawn
// transparently: only their own shapes are painted, so they sit on whatever row, card or
// highlight is under them. Their background-colour arguments only say what the gaps cut into
// the pencil show when there is no hover circle (nothing is painted there).

#include "core/uregistrosifood.h"
#include "widgets/udesenho.h"

#include <QColor>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

class QLineEdit;
class QPainter;

namespace ov {

// A pill filling r (corner ellipses as high as r; narrower than high it becomes an ellipse),
// with r first filled in corAtras (unless clNone) and a 1-pixel border in corBorda unless it
// is clNone. Nothing is drawn when r is under 1 pixel either way.
void DesenharCaixaSuave(QPainter& p, const TRetangulo& r, const QColor& corPreenchimento,
                        const QColor& corAtras, const QColor& corBorda = clNone);

// DesenharCaixaSuave, then the text centred in r in bold at tamanhoFonte pixels, no ellipsis.
void DesenharPilula(QPainter& p, const TRetangulo& r, const QString& texto,
                    const QColor& corPreenchimento, const QColor& corTexto, const QColor& corAtras,
                    int tamanhoFonte, const QColor& corBorda = clNone);

// Track and knob colours of the 36 x 20 on/off key (also those of the toggle switch).
QColor CorTrilhoChave(bool ligado, bool realce, bool habilitado);

// A 36 x 20 on/off key with its top-left corner at (x, y): rounded track in
// CorTrilhoChave, white knob at the right when on, at the left when off.
void DesenharChaveLigaDesliga(QPainter& p, int x, int y, bool ligado, bool realce, bool habilitado,
                              const QColor& corFundo = clNone);

// The 24 x 24 pencil in RGB(26,26,26) with a hover circle in paleta::AzulSelecao.
void DesenharIconeLapis(QPainter& p, int x, int y, bool realce, const QColor& corFundo = clNone);

// A 24 x 24 pencil with its top-left corner at (x, y) in corLapis; with realce a circle of
// corCirculo fills the square behind it.
void DesenharIconeLapisCor(QPainter& p, int x, int y, bool realce, const QColor& corFundo,
                           const QColor& corLapis, const QColor& corCirculo);

// A search key: the accented Portuguese letters (á à â ã ä é è ê ë í ì î ï ó ò ô õ ö ú ù û ü
// ç and their capitals) become their plain letters, then ASCII letters go to lower case;
// every other character stays. "Ação Pão" gives "acao pao".
std::string MontarChaveBusca(std::string_view texto);

// An ISO date-time text (longer than 15 characters, "-" as fifth character) as day/month
// hour:minute, "2025-03-07T14:05:00Z" giving "07/03 14:05"; any other text unchanged.
// Positions count UTF-16 characters.
std::string FormatarDiaMesHora(std::string_view texto);

// The id of the category at indice, or an empty text when indice is out of the array.
std::string ObterIdCategoriaIf(const TCategoriasIf& categorias, int indice);

// The edit box's text without leading and trailing blanks (and control characters), as UTF-8;
// empty for no edit box.
std::string LerTextoCampo(const QLineEdit* campo);

}  // namespace ov
