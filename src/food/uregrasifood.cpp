// The Food page's rules that need no widget: typed hours, the keep rules of the store refresh,
// the list of categories to re-read, the reply time and the store tab's measures.

#include "food/uregrasifood.h"
#include "core/ujson.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "widgets/udesenho.h"
#include "widgets/upaleta.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdio>

namespace ov {

const std::array<const char*, 7> kDiasIfood = {"MONDAY", "TUESDAY",  "WEDNESDAY", "THURSDAY",
                                               "FRIDAY", "SATURDAY", "SUNDAY"};
const std::array<const char*, 7> kNomesDiasIfood = {"Segunda", "Terça",  "Quarta", "Quinta",
                                                    "Sexta",   "Sábado", "Domingo"};

namespace uregrasifood {

// A non-negative whole number written with digits only; -1 otherwise.
int LerInteiroHora(std::string_view texto) {
    // Trims first. The 4-character limit caps the value at 9999, so the running total cannot
    // overflow. Empty text, or any sign or space inside the digits, gives -1. For example, " 08 "
    // becomes 8 and "8a" becomes -1.
    texto = Aparar(texto);
    if (texto.empty() || texto.size() > 4) return -1;
    int valor = 0;
    for (char c : texto) {
        if (c < '0' || c > '9') return -1;
        valor = valor * 10 + (c - '0');
    }
    return valor;
}

// Expects the five-character "hh:mm" that LerHora writes and reads the digits at positions 0, 1, 3
// and 4 directly, with no check. "08:30" gives 0*600 + 8*60 + 3*10 + 0 = 510.
int MinutoDoDia(const std::string& hora) {
    return (hora[0] - '0') * 600 + (hora[1] - '0') * 60 + (hora[3] - '0') * 10 + (hora[4] - '0');
}

}  // namespace uregrasifood

// Each 'h' becomes ':' and a trailing ':' gets "00". So "8h" becomes "8:00", "8h30" becomes
// "8:30", and "18 h" becomes "18 :00". Text with no ':' is taken as whole hours with 0 minutes, so
// "8" gives "08:00".
bool LerHora(std::string_view texto, std::string& hora) {
    std::string t(Aparar(texto));
    for (char& c : t)
        if (c == 'h' || c == 'H') c = ':';
    if (!t.empty() && t.back() == ':') t += "00";
    int horas = -1, minutos = -1;
    const size_t p = t.find(':');
    if (p == std::string::npos) {
        horas = uregrasifood::LerInteiroHora(t);
        minutos = 0;
    } else {
        // Only the first ':' splits the text. In "8:30:00" the rest is "30:00", whose five
        // characters make the minutes -1.
        horas = uregrasifood::LerInteiroHora(std::string_view(t).substr(0, p));
        // The minutes are all that follows: "15:00 18:00" is no time.
        const std::string_view resto = Aparar(std::string_view(t).substr(p + 1));
        // One digit counts as the minutes themselves: "8:5" gives "08:05".
        minutos = resto.size() <= 2 ? uregrasifood::LerInteiroHora(resto) : -1;
    }
    // Both parts must be in range before formatting. The 8-byte buffer holds the six bytes of
    // "hh:mm" and its terminator.
    if (horas < 0 || horas > 23 || minutos < 0 || minutos > 59) return false;
    char saida[8];
    std::snprintf(saida, sizeof saida, "%02d:%02d", horas, minutos);
    hora = saida;
    return true;
}

// Shifts and JSON build in locals, so turnos and corpo are assigned only after every field has
// been read. A failure leaves them untouched.
bool LerSemanaIfood(const std::array<std::string, 7>& campos, std::vector<TTurnoIf>& turnos,
                    std::string& corpo, std::string& erro) {
    std::vector<TTurnoIf> novos;
    std::string json = "[";
    for (size_t d = 0; d < campos.size(); ++d) {
        std::string texto = campos[d];
        std::replace(texto.begin(), texto.end(), ';', ',');
        size_t inicio = 0;
        // Uses "<=" so that the piece after the last comma is still visited. An empty field yields
        // one empty piece, skipped, and then inicio passes the size.
        while (inicio <= texto.size()) {
            size_t fim = texto.find(',', inicio);
            if (fim == std::string::npos) fim = texto.size();
            const std::string_view peca =
                Aparar(std::string_view(texto).substr(inicio, fim - inicio));
            inicio = fim + 1;
            if (peca.empty()) continue;
            // Splits at the first '-'. "08:00-12:00" gives "08:00" and "12:00". A second '-' stays
            // in the closing part, where LerHora rejects it.
            const size_t traco = peca.find('-');
            std::string abre, fecha;
            if (traco == std::string_view::npos || !LerHora(peca.substr(0, traco), abre) ||
                !LerHora(peca.substr(traco + 1), fecha)) {
                erro = std::string(kNomesDiasIfood[d]) +
                       ": escreva os turnos assim: 08:00-12:00, 14:00-22:00.";
                return false;
            }
            TTurnoIf turno;
            turno.Dia = kDiasIfood[d];
            turno.Abre = abre;
            turno.Fecha = fecha;
            const int minutoAbre = uregrasifood::MinutoDoDia(abre);
            int minutoFecha = uregrasifood::MinutoDoDia(fecha);
            // A closing time not after the opening one is on the next day.
            if (minutoFecha <= minutoAbre) minutoFecha += 1440;
            turno.MinutoFecha = minutoFecha;
            // A size above 1 means an object already follows '[', so a separator is needed.
            if (json.size() > 1) json += ",";
            json += R"({"dia":)" + FormatarTextoJson(turno.Dia) + R"(,"abre":)" +
                    FormatarTextoJson(abre) + R"(,"fecha":)" + FormatarTextoJson(fecha) + "}";
            novos.push_back(std::move(turno));
        }
    }
    if (novos.empty()) {
        erro = "Informe pelo menos um horário. Pra fechar a loja por um tempo, use a pausa.";
        return false;
    }
    turnos = std::move(novos);
    corpo = json + "]";
    erro.clear();
    return true;
}

// Keeps the order of turnos. A day with no shift gives an empty string.
std::string TextoTurnosDia(const std::vector<TTurnoIf>& turnos, std::string_view dia) {
    std::string texto;
    for (const TTurnoIf& t : turnos) {
        if (t.Dia != dia) continue;
        if (!texto.empty()) texto += ", ";
        texto += t.Abre + "-" + t.Fecha;
    }
    return texto;
}

// The checks go in order. Unsaved edits always keep the hours. Past horariosAte nothing is kept.
// An automatic refresh keeps them until horariosAte. A requested one keeps them only up to 117 s
// before horariosAte, which is 3 s after a save made 120 s before it.
bool ManterHorariosLoja(bool alterados, TDateTime agora, TDateTime horariosAte, bool pedido) {
    if (alterados) return true;
    if (agora >= horariosAte) return false;
    if (!pedido) return true;
    // A refresh the user asked for within 3 seconds after the save still keeps them.
    return agora <= horariosAte - 117.0 / 86400.0;
}

void JuntarPausasLoja(TLojaIf& nova, std::vector<TPausaIf>& proprias,
                      std::vector<TDateTime>& vencimentos, std::vector<TPausaRemovida>& removidas,
                      TDateTime agora) {
    // Expired hidden entries are dropped before filtering, so a reopened pause whose hiding time
    // has passed can show again if the platform still lists it.
    std::erase_if(removidas, [agora](const TPausaRemovida& r) { return r.Ate < agora; });
    std::erase_if(nova.Pausas, [&removidas](const TPausaIf& p) {
        return std::any_of(removidas.begin(), removidas.end(),
                           [&p](const TPausaRemovida& r) { return r.Id == p.Id; });
    });
    // Keeps vencimentos the same length as proprias. Any entry added here gets time 0.
    vencimentos.resize(proprias.size(), 0);
    // Walks backwards so each erase shifts only entries already visited. Both vectors lose the
    // same index, which keeps them aligned.
    for (size_t i = proprias.size(); i-- > 0;) {
        if (vencimentos[i] < agora) {
            proprias.erase(proprias.begin() + static_cast<std::ptrdiff_t>(i));
            vencimentos.erase(vencimentos.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // A pause made here is added only while no pause with its id is listed. Once the platform
    // reports it, the platform's copy is used.
    for (const TPausaIf& propria : proprias) {
        const bool listada =
            std::any_of(nova.Pausas.begin(), nova.Pausas.end(),
                        [&propria](const TPausaIf& p) { return p.Id == propria.Id; });
        if (!listada) nova.Pausas.push_back(propria);
    }
}

// Finds the first entry with the id by a linear search.
void MarcarConferirIfood(std::vector<TConferirIf>& lista, const std::string& id, TDateTime agora) {
    for (TConferirIf& c : lista) {
        if (c.Id == id) {
            c.Quando = agora;
            return;
        }
    }
    lista.push_back({id, agora});
}

std::string MontarListaConferir(std::vector<TConferirIf>& lista, TDateTime agora) {
    // An entry exactly 15 minutes old is still kept. Order is preserved.
    std::erase_if(lista,
                  [agora](const TConferirIf& c) { return c.Quando < agora - kQuinzeMinutosIfood; });
    std::string json = "[";
    for (const TConferirIf& c : lista) {
        if (json.size() > 1) json += ",";
        json += FormatarTextoJson(c.Id);
    }
    return json + "]";
}

// A reply of {"ms":1250} gives 1.25 and "1,25 s". An empty reply gives 0.4 and "0,4 s". The "0.##"
// pattern allows at most two decimals.
std::string TextoTempoResposta(std::string_view resposta) {
    double ms = 400;
    if (!resposta.empty()) {
        ms = 0;
        TDocumentoJson documento;
        if (documento.Analisar(resposta) && documento.EhObjeto())
            ms = LerNumeroJson(documento.Raiz(), "ms");
    }
    return FormatarNumero(ms / 1000.0, "0.##", FormatoVirgula) + " s";
}

// Each status line counts 42 px plus 22 px per validation. Lines with 1 and 3 validations give 64
// + 108 = 172.
int AlturaStatusLoja(const TLojaIf& loja) {
    if (loja.Status.empty()) return 120;
    int d = 0;
    for (const TStatusIf& s : loja.Status)
        d += static_cast<int>(s.Validacoes.size()) * 22 + 42;
    return std::clamp(d, 40, 240);
}

// Editable with a width of 1000: Esquerda is 916*54/100 = 494 in integer division, and Horarios is
// 1000 - 494 - 84 = 422. Read-only, the left column is fixed at 620 from 684 px up. Two pause
// lines give a pause card 2*46 + 218 = 310 tall.
TLayoutAbaLoja CalcularLayoutAbaLoja(int largura, bool podeEditar, int alturaStatus,
                                     int linhasPausa) {
    TLayoutAbaLoja l;
    if (podeEditar) {
        l.Esquerda = (largura - 84) * 54 / 100;
        l.Horarios = largura - l.Esquerda - 84;
    } else {
        l.Esquerda = largura >= 684 ? 620 : largura - 64;
        l.Horarios = 0;
    }
    l.AlturaLoja = alturaStatus + 102;
    l.AlturaPausa = linhasPausa * 46 + 218;
    return l;
}

// CLOSED and ERROR share the red colours and differ only in text. An unknown state shows as it
// came, in black on white. An empty state shows a dash.
void EstadoStatusLoja(const std::string& estado, QString& texto, QColor& corTexto,
                      QColor& corFundo) {
    if (estado == "OK") {
        texto = QStringLiteral("Aberta");
        corTexto = CorRGB(paleta::VerdeEscuro);
        corFundo = CorRGB(paleta::FundoVerde);
    } else if (estado == "WARNING") {
        texto = QStringLiteral("Aberta, com aviso");
        corTexto = CorRGB(paleta::Aviso);
        corFundo = CorRGB(paleta::FundoAviso);
    } else if (estado == "CLOSED" || estado == "ERROR") {
        texto = estado == "CLOSED" ? QStringLiteral("Fechada") : QStringLiteral("Com problema");
        corTexto = CorRGB(paleta::VermelhoEscuro);
        corFundo = CorRGB(0xFDE8EA);
    } else {
        texto = estado.empty() ? QStringLiteral("—") : ParaQString(estado);
        corTexto = Qt::black;
        corFundo = Qt::white;
    }
}

// Matching ignores ASCII case only, so "DELIVERY" gives "Entrega". An unknown operation comes back
// in its original case.
QString OperacaoStatusLoja(const std::string& operacao) {
    std::string minusculas = operacao;
    for (char& c : minusculas)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (minusculas == "delivery") return QStringLiteral("Entrega");
    if (minusculas == "takeout") return QStringLiteral("Retirada");
    if (minusculas == "indoor") return QStringLiteral("Consumo no local");
    return ParaQString(operacao);
}

}  // namespace ov
