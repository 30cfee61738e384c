#include "purchasing/ulistacomprapg.h"

#include "core/unumeros.h"
#include "core/utexto.h"
#include "widgets/udesenho.h"
#include "widgets/uiconesvg.h"

#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>

namespace ov {

namespace ulistacomprapg {

// Trimmed and in lower case, any alphabet.
QString MinusculasAparadas(const std::string& texto) {
    return ParaQString(Aparar(texto)).toLower();
}

}  // namespace ulistacomprapg

double CalcularQtdSugerida(const TItemSug& item, int dias) {
    double precisa = dias * item.PorDia;
    if (item.TemEstoque) precisa -= std::max(item.Estoque, 0.0);
    if (!(precisa > 0.0001)) return 0;
    // The small margin keeps an exact multiple from asking for one packaging more.
    const double embalagens =
        item.Conteudo > 1 ? precisa / item.Conteudo - 0.0001 : precisa - 0.0001;
    return std::max(1.0, std::ceil(embalagens));
}

std::string TextoDura(const TItemSug& item, unsigned& cor) {
    constexpr unsigned kCinzaDura = 0x555555;
    constexpr unsigned kVermelhoDura = 0xE7000B;
    cor = kCinzaDura;
    if (!item.TemEstoque) return "—";
    if (item.Estoque <= 0) {
        cor = kVermelhoDura;
        return "zerado";
    }
    if (item.PorDia <= 0) return "—";
    const double d = item.Estoque / item.PorDia;
    if (d < 1) {
        cor = kVermelhoDura;
        return "hoje";
    }
    if (d < 2) {
        cor = 0xFF8904;
        return "amanhã";
    }
    return std::to_string(static_cast<long long>(std::min(std::floor(d), 1e15))) + " dias";
}

std::string FormatarVendaDia(const TItemSug& item) {
    std::string unidade = ParaUtf8(ulistacomprapg::MinusculasAparadas(item.Unidade));
    if (unidade.empty()) unidade = item.PorPeso ? "kg" : "un";
    const std::string numero = item.PorDia >= 10
                                   ? std::to_string(ArredondarInteiro(item.PorDia))
                                   : FormatarNumero(item.PorDia, "0.#", FormatoVirgula);
    return numero + " " + unidade;
}

std::string AbreviarEmbalagem(const TItemSug& item) {
    const QString s = ulistacomprapg::MinusculasAparadas(item.EmbalagemNome);
    if (s.isEmpty()) {
        const QString u = ulistacomprapg::MinusculasAparadas(item.Unidade);
        return u.isEmpty() ? "un" : ParaUtf8(u);
    }
    struct TRegra {
        const char* Inicio;
        const char* Resultado;
    };
    static constexpr TRegra kRegras[] = {
        {"meia", "½ cx"}, {"caixa", "cx"},  {"saco", "sc"},   {"dúz", "dz"},    {"duz", "dz"},
        {"fardo", "fd"},  {"bande", "bdj"}, {"engra", "eng"}, {"pacot", "pct"},
    };
    for (const TRegra& r : kRegras)
        if (s.startsWith(QString::fromUtf8(r.Inicio))) return r.Resultado;
    return ParaUtf8(s.left(4));
}

std::string FormatarQuantidadeListaCompra(double quantidade) {
    const double inteiro = Arredondar(quantidade);
    if (std::fabs(quantidade - inteiro) < 0.0005)
        return std::to_string(ArredondarInteiro(quantidade));
    return FormatarNumero(quantidade, "0.###", FormatoVirgula);
}

double LerNumeroDigitado(const std::string& texto) {
    std::string s;
    for (char c : texto)
        if (!EhBranco(c)) s += c;
    if (s.empty()) return 0;
    if (s.find(',') != std::string::npos) {
        s.erase(std::remove(s.begin(), s.end(), '.'), s.end());
        s[s.find(',')] = '.';
    }
    double valor = 0;
    if (!LerNumeroTexto(s, FormatoPonto, valor)) return 0;
    // "1e999" and the like: nothing infinite reaches a quantity or a request.
    return std::isfinite(valor) ? valor : 0;
}

std::string FormatarDataCurta(TDateTime valor) {
    return valor > 0 ? FormatarDataHora(valor, "dd/mm/yy") : std::string();
}

std::string FormatarDataHoraCurta(TDateTime valor) {
    return valor > 0 ? FormatarDataHora(valor, "dd/mm hh:nn") : std::string();
}

std::string FormatarDiaMesIso(const std::string& texto) {
    if (texto.size() < 10) return "";
    return texto.substr(8, 2) + "/" + texto.substr(5, 2);
}

std::string IconeFormaPagamento(const std::string& forma) {
    if (forma == "dinheiro")
        return MontarRetanguloSvg(2, 6, 20, 12, 2) + MontarCirculoSvg(12, 12, 3);
    if (forma == "credito") return MontarRetanguloSvg(2, 5, 20, 14, 2) + "M2 10h20";
    if (forma == "debito") return MontarRetanguloSvg(2, 5, 20, 14, 2) + "M2 10h20M6 15h4";
    if (forma == "pix")
        return "M12 3l4 4-4 4-4-4zM12 13l4 4-4 4-4-4zM3 12l4-4 4 4-4 4zM17 12l4-4 4 4-4 4z";
    if (forma == "fiado")
        return "M4 4.5A2.5 2.5 0 0 1 6.5 2H20v18H6.5A2.5 2.5 0 0 0 4 22.5v-18zM4 19.5A2.5 2.5 0 0 "
               "1 "
               "6.5 17H20";
    return "";
}

int LarguraTextoUtf8(QPainter& p, const std::string& texto) {
    return LarguraTexto(p, ParaQString(texto));
}

}  // namespace ov
