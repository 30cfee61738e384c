/*
 * Implements the shared shopping-list rules declared in the header, together with the painted box
 * those screens use. The helpers cover suggestion quantities, stock-duration badges, per-day and
 * quantity texts, typed-number parsing, short date texts, payment icons and WhatsApp orders, plus
 * builders for labels, side sheets, fields and cards. No function keeps state: each reads its
 * arguments and returns a value, or draws with the painter it is given. TQuadroListaCompra fills
 * itself white and passes painting, left clicks and mouse moves to whichever callbacks its owner
 * set; a callback left unset does nothing.
 */
#include "purchasing/ulistacompra_regras.h"

#include "core/uajustesdemo.h"
#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/uatualiza.h"
#include "core/uclientes.h"
#include "core/uconfig.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/ucalendario.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/udialogo.h"
#include "widgets/uiconesvg.h"
#include "widgets/ulistamod.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/upintores.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace ov {

namespace ulistacomprapg {

// Trimming runs on the UTF-8 text before conversion. The lower-casing is QString's, so accented
// letters fold too.
QString MinusculasAparadas(const std::string& texto) {
    return ParaQString(Aparar(texto)).toLower();
}

QLabel* CriarRotuloListaCompra(QWidget* pai, int esquerda, unsigned cor, bool negrito, int tamanho,
                               int largura, int topo, const QString& texto) {
    // The label's box is the pixel size plus 8 px high, so a 14 px text gets a 22 px box.
    QLabel* r = CriarTextoLivre(pai, QRect(esquerda, topo, largura, tamanho + 8), tamanho, negrito,
                                CorRGB(cor), false);
    r->setText(texto);
    return r;
}

TPainel* CriarPaginaLateral(QWidget* corpo) {
    auto* p = new TPainel(corpo);
    p->DefinirCor(CorRGB(paleta::FundoAzul));
    // Sheets start hidden; MostrarPaginaLateral makes exactly one of them visible at a time.
    p->hide();
    return p;
}

void PosicionarCampo(QLineEdit* campo, int esquerda, int topo, int largura, int altura) {
    // The edit's parent is its frame. The frame takes the outer rectangle, and the 22 px edit is
    // centred inside it: for altura 38 its top is 8 and its width is largura - 24.
    campo->parentWidget()->setGeometry(esquerda, topo, largura, altura);
    campo->setGeometry(12, (altura - 22) / 2, largura - 24, 22);
}

void EscreverNoTopo(QPainter& p, int x, int y, int largura, const std::string& texto, bool cortar) {
    // The box is exactly one text line high, so y is the text's top and not its baseline.
    EscreverTextoAlinhado(p, {x, y, x + largura, y + AlturaTexto(p)}, ParaQString(texto),
                          TAlinhamento::Esquerda, cortar);
}

bool Dentro(const TRetangulo& r, QPoint p) {
    // Right and bottom are exclusive, so an empty rectangle such as {} never contains any point.
    return p.x() >= r.Esquerda && p.x() < r.Direita && p.y() >= r.Topo && p.y() < r.Baixo;
}

void FocarSePuder(QWidget* w) {
    // A hidden or disabled widget is skipped, not focused.
    if (w->isVisible() && w->isEnabled()) w->setFocus();
}

void CartaoLc(QPainter& p, const TRetangulo& r, int raio, const QColor& fundo,
              const QColor& borda) {
    // Right and bottom are pulled in by 1 px so the 1 px border stays inside r's exclusive edges.
    DesenharRetanguloArredondado(p, {r.Esquerda, r.Topo, r.Direita - 1, r.Baixo - 1}, raio, fundo,
                                 borda, 1);
}

}  // namespace ulistacomprapg

double CalcularQtdSugerida(const TItemSug& item, int dias) {
    double precisa = dias * item.PorDia;
    // Negative stock counts as 0, so it never raises the need. An unknown stock leaves the whole
    // dias * PorDia to buy.
    if (item.TemEstoque) precisa -= std::max(item.Estoque, 0.0);
    // Written as a negated comparison so that a NaN need also returns 0.
    if (!(precisa > 0.0001)) return 0;
    // The small margin keeps an exact multiple from asking for one packaging more.
    const double embalagens =
        item.Conteudo > 1 ? precisa / item.Conteudo - 0.0001 : precisa - 0.0001;
    // The floor of 1 catches needs smaller than the margin: a need of 0.001 with Conteudo 20 gives
    // 0.00005 - 0.0001, whose ceiling is not positive, and becomes 1. Example: PorDia 3, dias 2,
    // Estoque 1 gives a need of 5; with Conteudo 4 that is 1.2499, so 2 packagings.
    return std::max(1.0, std::ceil(embalagens));
}

std::string TextoDura(const TItemSug& item, unsigned& cor) {
    // Set first so every return leaves cor defined.
    cor = paleta::TextoSuave;
    if (!item.TemEstoque) return "—";
    if (item.Estoque <= 0) {
        cor = paleta::Vermelho;
        return "zerado";
    }
    // With no sales per day the stock never runs out by sales, so no duration is shown.
    if (item.PorDia <= 0) return "—";
    const double d = item.Estoque / item.PorDia;
    if (d < 1) {
        cor = paleta::Vermelho;
        return "hoje";
    }
    if (d < 2) {
        cor = 0xFF8904;
        return "amanhã";
    }
    // Whole days are truncated: stock 11 at 2 per day gives 5.5, shown as "5 dias". The 1e15 cap
    // keeps the conversion to long long in range for tiny daily sales.
    return std::to_string(static_cast<long long>(std::min(std::floor(d), 1e15))) + " dias";
}

std::string FormatarVendaDia(const TItemSug& item) {
    std::string unidade = ParaUtf8(ulistacomprapg::MinusculasAparadas(item.Unidade));
    // An item without a unit falls back to "kg" when sold by weight, else "un".
    if (unidade.empty()) unidade = item.PorPeso ? "kg" : "un";
    // From 10 per day the figure is rounded to a whole number. Below that, one decimal with a
    // comma is used.
    const std::string numero = item.PorDia >= 10
                                   ? std::to_string(ArredondarInteiro(item.PorDia))
                                   : FormatarNumero(item.PorDia, "0.#", FormatoVirgula);
    return numero + " " + unidade;
}

std::string AbreviarEmbalagem(const TItemSug& item) {
    const QString s = ulistacomprapg::MinusculasAparadas(item.EmbalagemNome);
    // Without a packaging name the item is bought loose, so its unit (or "un") is shown.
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
    // Matched on the start of the lower-cased name, so "Caixa 20 kg" gives "cx". Both the accented
    // and plain spellings of dozen are listed.
    for (const TRegra& r : kRegras)
        if (s.startsWith(QString::fromUtf8(r.Inicio))) return r.Resultado;
    // An unmatched name keeps its first four characters, so "bolsa" becomes "bols".
    return ParaUtf8(s.left(4));
}

std::string FormatarQuantidadeListaCompra(double quantidade) {
    const double inteiro = Arredondar(quantidade);
    // Within 0.0005 of a whole number the value prints as an integer, so 2.0004 shows "2" and 2.5
    // shows "2,5".
    if (std::fabs(quantidade - inteiro) < 0.0005)
        return std::to_string(ArredondarInteiro(quantidade));
    return FormatarNumero(quantidade, "0.###", FormatoVirgula);
}

double LerNumeroDigitado(const std::string& texto) {
    std::string s;
    // Every blank, inside the number as well, is dropped before parsing.
    for (char c : texto)
        if (!EhBranco(c)) s += c;
    if (s.empty()) return 0;
    // With a comma present, dots are thousands separators: "1.234,56" loses its dots and its first
    // comma turns into a point, giving "1234.56". Without a comma, "12.5" is parsed as it is.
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
    // A value of 0 or less is treated as an unset date and prints nothing.
    return valor > 0 ? FormatarDataHora(valor, "dd/mm/yy") : std::string();
}

std::string FormatarDataHoraCurta(TDateTime valor) {
    return valor > 0 ? FormatarDataHora(valor, "dd/mm hh:nn") : std::string();
}

std::string FormatarDiaMesIso(const std::string& texto) {
    if (texto.size() < 10) return "";
    // Takes characters 9–10 as the day and 6–7 as the month, without checking that they are
    // digits.
    return texto.substr(8, 2) + "/" + texto.substr(5, 2);
}

std::string IconeFormaPagamento(const std::string& forma) {
    // Matched exactly and case-sensitively against the FormasCompra names; any other text gives an
    // empty path.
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

// --- pure rules of the page

double TotalCompradoNoMes(const TComprasResumo& compras, TDateTime hoje) {
    const TDataHoraCivil h = DecodificarDataHora(hoje);
    double soma = 0;
    for (const TCompraResumo& c : compras) {
        // A purchase marked finalised but with no finalisation time is left out.
        if (c.Status != "finalizada" || !(c.FinalizadaEm > 0)) continue;
        const TDataHoraCivil f = DecodificarDataHora(c.FinalizadaEm);
        // Only the year and month of the civil dates are compared, so any day of hoje's month
        // counts.
        if (f.Ano == h.Ano && f.Mes == h.Mes) soma += c.Total;
    }
    // The sum is rounded to whole cents and then converted back to reais.
    return static_cast<double>(ArredondarCentavos(soma)) / 100.0;
}

std::vector<int> FiltrarComprasPorFornecedor(const TComprasResumo& compras,
                                             const std::string& filtro) {
    const QString chave = ulistacomprapg::MinusculasAparadas(filtro);
    std::vector<int> r;
    for (std::size_t i = 0; i < compras.size(); ++i)
        if (chave.isEmpty() || ParaQString(compras[i].FornecedorNome).toLower().contains(chave))
            r.push_back(static_cast<int>(i));
    return r;
}

std::string RotuloDiasSugestao(int dias) {
    if (dias == 1) return "1 dia";
    if (dias == 7) return "1 semana";
    return std::to_string(dias) + " dias";
}

std::string MontarPedidoWhatsApp(const TGrupoSug& grupo, int dias, int hora, bool& algum) {
    // Hours 0–11 get the morning greeting, 12–17 the afternoon one, and 18 onwards the evening
    // one.
    const char* saudacao = hora < 12 ? "Bom dia!" : hora < 18 ? "Boa tarde!" : "Boa noite!";
    std::string texto = std::string(saudacao) + " Segue o pedido:\n";
    algum = false;
    for (const TItemSug& item : grupo.Itens) {
        // A line needs both a suggestion above 0 for dias and a current quantity above 0. A line
        // the user lowered to 0 is left out, and so is one the rule gives nothing even if its
        // quantity was raised.
        if (!(CalcularQtdSugerida(item, dias) > 0) || !(item.Quantidade > 0)) continue;
        algum = true;
        // Each line reads "• <quantity> <short packaging> <name>", with the full packaging name in
        // brackets when there is one.
        texto += "\n• " + FormatarQuantidadeListaCompra(item.Quantidade) + " " +
                 AbreviarEmbalagem(item) + " " + item.Nome;
        if (!item.EmbalagemNome.empty()) texto += " (" + item.EmbalagemNome + ")";
    }
    texto += "\n\nObrigado!";
    return texto;
}

std::string TelefoneWhatsApp(const std::string& contato) {
    const std::string d = SoDigitos(contato);
    // A local number of 11 digits gains "55" and becomes 13 digits long.
    if (d.size() == 10 || d.size() == 11) return "55" + d;
    if ((d.size() == 12 || d.size() == 13) && d.starts_with("55")) return d;
    return "";
}

std::string EnderecoWhatsApp(const std::string& telefone, const std::string& texto) {
    // With an empty phone the address still opens click-to-chat, just without a number in the
    // path.
    return "https://wa.me/" + telefone + "?text=" + CodificarUrl(texto);
}

TGrupoSug GrupoParaCompra(const TGrupoSug& grupo, int dias) {
    TGrupoSug copia = grupo;
    copia.Itens.clear();
    // The same filter as MontarPedidoWhatsApp, so a purchase started from the group holds exactly
    // the lines its order would send. The group's other fields are copied unchanged.
    for (const TItemSug& item : grupo.Itens)
        if (CalcularQtdSugerida(item, dias) > 0 && item.Quantidade > 0) copia.Itens.push_back(item);
    return copia;
}

// --- the painted box

TQuadroListaCompra::TQuadroListaCompra(QWidget* pai) : QWidget(pai) {
    // paintEvent fills the whole rectangle white, so Qt need not clear behind the box.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    // Tracking delivers moves with no button held, which is what lets AoMover switch the cursor
    // over links.
    setMouseTracking(true);
}

void TQuadroListaCompra::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (AoPintar) AoPintar(p);
}

void TQuadroListaCompra::mousePressEvent(QMouseEvent* evento) {
    // Only the left button reaches AoClicar.
    if (evento->button() == Qt::LeftButton && AoClicar) AoClicar(evento->position().toPoint());
}

void TQuadroListaCompra::mouseMoveEvent(QMouseEvent* evento) {
    if (AoMover) AoMover(evento->position().toPoint());
}

}  // namespace ov
