#pragma once

// The Food page's rules that need no widget: the job kinds, typed hours and the week, the keep
// rules of the store refresh, the categories to re-read, the reply time, the store tab's
// measures, the picture sent to the platform, the product search and typed option prices.

#include "core/udatahora.h"
#include "food/uifood.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class QColor;
class QImage;
class QString;

namespace ov {

// Kinds of the page's iFood jobs ("acao" of the body). 3 and 9 are not used.
enum TTipoTrabIfood : int {
    ttCardapio = 1,
    ttStatusItem = 2,
    ttStatusOpcao = 4,
    ttPrecoOpcao = 5,
    ttCategoria = 6,
    ttFoto = 7,
    ttItem = 8,
    ttLoja = 10,
    ttPausar = 11,
    ttReabrir = 12,
    ttHorarios = 13,
};

// Two minutes and fifteen minutes as day fractions (server-clock times are days).
inline constexpr double kDoisMinutosIfood = 2.0 / 1440.0;
inline constexpr double kQuinzeMinutosIfood = 15.0 / 1440.0;

// A time of day as a person types it ("8", "8h", "8h30", "08:30", "18 h"): "hh:mm" on success.
// The whole text must be the time: anything after the minutes makes it fail.
bool LerHora(std::string_view texto, std::string& hora);

// The platform's day names, Monday first, and the captions the page shows for them.
extern const std::array<const char*, 7> kDiasIfood;
extern const std::array<const char*, 7> kNomesDiasIfood;

// Reads the week's seven day fields (Monday first): each field holds shifts "abre-fecha"
// separated by "," or ";" (blank pieces skipped). A closing time not after the opening one is
// on the next day. On success turnos holds the new shifts in day order and corpo the JSON
// array the backend takes ({"dia","abre","fecha"} with times of day). On failure nothing is
// written but erro: the first day with an invalid piece, or an empty week.
bool LerSemanaIfood(const std::array<std::string, 7>& campos, std::vector<TTurnoIf>& turnos,
                    std::string& corpo, std::string& erro);

// The day field's text of a store's shifts: "abre-fecha" joined by ", ".
std::string TextoTurnosDia(const std::vector<TTurnoIf>& turnos, std::string_view dia);

// Whether a store refresh keeps the hours shown instead of the platform's: while they are
// being edited, and for two minutes after a save (horariosAte) unless the user asked for the
// refresh more than 3 seconds after the save.
bool ManterHorariosLoja(bool alterados, TDateTime agora, TDateTime horariosAte, bool pedido);

// A pause reopened here, hidden until Ate.
struct TPausaRemovida {
    std::string Id;
    TDateTime Ate = 0;
};

// A refreshed store against the page's own recent changes: reopened pauses stay hidden until
// their time, pauses created here are added while the platform does not list them yet (for
// their keep time); expired entries are dropped from both lists.
void JuntarPausasLoja(TLojaIf& nova, std::vector<TPausaIf>& proprias,
                      std::vector<TDateTime>& vencimentos, std::vector<TPausaRemovida>& removidas,
                      TDateTime agora);

// A category changed here and when.
struct TConferirIf {
    std::string Id;
    TDateTime Quando = 0;
};
// Records the change (an id already listed keeps its place and takes the new time).
void MarcarConferirIfood(std::vector<TConferirIf>& lista, const std::string& id, TDateTime agora);
// Drops the entries older than 15 minutes, then writes the ids left as a JSON array.
std::string MontarListaConferir(std::vector<TConferirIf>& lista, TDateTime agora);

// The reply's "ms" as seconds with a decimal comma and " s" ("0,4 s"); an empty reply counts
// 400 ms, an unreadable one or one without "ms" 0.
std::string TextoTempoResposta(std::string_view resposta);

// Status area height of the store card: 120 without status lines, else the lines' heights
// within 40..240.
int AlturaStatusLoja(const TLojaIf& loja);

// The store tab's columns and card heights for a tab width.
struct TLayoutAbaLoja {
    int Esquerda = 0;     // left column width (store and pause cards)
    int Horarios = 0;     // hours card width; 0 when hidden
    int AlturaLoja = 0;   // store card height
    int AlturaPausa = 0;  // pause card height
};
TLayoutAbaLoja CalcularLayoutAbaLoja(int largura, bool podeEditar, int alturaStatus,
                                     int linhasPausa);

// The status pill of a platform state: text and colours.
void EstadoStatusLoja(const std::string& estado, QString& texto, QColor& corTexto,
                      QColor& corFundo);
// The operation's caption ("delivery" → "Entrega").
QString OperacaoStatusLoja(const std::string& operacao);

// A picture file made ready for the platform: reduced to at most 1200 pixels on its larger side
// (never enlarged), drawn onto white, JPEG at quality 86, as a "data:image/jpeg;base64," URI.
// False with the message when the file cannot be read or the URI passes limite characters;
// imagem is the picture sent.
inline constexpr size_t kLimiteFotoIfood = 3600000;
bool PrepararFotoIfood(const QString& arquivo, QImage& imagem, std::string& dataUri,
                       std::string& erro, size_t limite = kLimiteFotoIfood);

// The shop products of the menu reply matching a search text (name or code key), in their
// order, at most 8; none for a key of one character or less.
std::vector<int> BuscarProdutosIfood(const TProdutosIf& produtos, std::string_view texto);

// One option price typed in the list: false with the message when it is no number or negative.
bool LerPrecoOpcaoIfood(std::string_view texto, double& valor, std::string& erro);

}  // namespace ov
