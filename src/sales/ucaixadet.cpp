/*
 * Loads the detail of one cash-drawer session and paints it as a scrolling sheet with two tabs:
 * the drawer's figures, and its cancelled sales and items. AbrirSessao resets the sheet and paints
 * a "searching" state at once. It then fetches the detail (a demo responder first, otherwise a
 * POST to the site) and the session's movements, and ends in state 1 (loaded) or 2 (error
 * message). PintarConteudo draws the tab bar, then either the waiting text, the error, or the
 * chosen tab. Each section advances one shared cursor y so the next section starts below it. While
 * MedindoFolha is set nothing is painted or recorded, only heights are counted. During real
 * painting MarcarLinha records text bands, which paintEvent uses to blank a line that the bottom
 * edge would cut through.
 */
#include "sales/ucaixadet.h"

#include "core/uacaosite.h"
#include "core/uapi.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "sales/ucaixadet_demo.h"
#include "widgets/udesenho.h"
#include "widgets/upaleta.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ov {

namespace ucaixadet {

// Colours of the sheet.
const QColor kCorTexto = CorRGB(0x182620);
const QColor kCorSuave = CorRGB(0x46534B);
const QColor kCorVermelho = CorRGB(paleta::VermelhoForte);
const QColor kCorVerde = CorRGB(paleta::VerdeForte);
const QColor kCorAzul = CorRGB(0x1D78AD);
const QColor kCorLinha = CorRGB(0xCDD4CD);

// The dash shown where a value is absent or not worth showing; FormatarDataHoraOuTraco and
// FormatarValorOuTraco return the same character as std::string.
const QString kTraco = QStringLiteral("—");

// Integer members: the JSON number rounded to the nearest whole number (halves to even),
// kept inside the field's range.
int32_t LerInteiroCaixa(const TElementoJson& objeto, std::string_view nome) {
    const double v = Arredondar(LerNumeroJson(objeto, nome));
    // The negated comparison also catches NaN, which fails every comparison: it becomes INT32_MIN
    // instead of reaching the cast, where a NaN or out-of-range double would be undefined
    // behaviour. For example 3e9 clamps to 2147483647.
    if (!(v >= std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

// True only when objeto is an object, has the key and its value is a number. Callers pair it with
// LerNumeroJson so that an absent member can be shown as a dash rather than as an amount.
bool EhNumeroMembro(const TElementoJson& objeto, std::string_view nome) {
    TElementoJson v;
    if (!objeto.is_object() || objeto.at_key(nome).get(v) != simdjson::SUCCESS) return false;
    return EhNumeroJson(v);
}

TDateTime LerDataCaixa(const TElementoJson& objeto, std::string_view nome) {
    // Dates arrive as text and are read as UTC; the formatting helpers below treat a result that
    // is not positive as "no date".
    return LerDataHoraUtc(LerTextoJson(objeto, nome));
}

QString Q(const std::string& s) {
    return ParaQString(s);
}

QString Reais(double v) {
    return Q(FormatarReaisFolha(v));
}

// "Cartao", as the terminals write it, with its accent.
std::string NomeForma(const std::string& forma) {
    return forma == "Cartao" ? std::string("Cartão") : forma;
}

QString Maiusculas(const QString& s) {
    return s.toUpper();
}

// The text of a signed difference: "+" before a positive amount.
QString TextoDiferenca(double d) {
    // The 0.004 threshold keeps a near-zero difference such as 0.003 from gaining a "+". A
    // difference of 0.01 gets "+" before its formatted amount, and zero or negative amounts get no
    // prefix here.
    return d > 0.004 ? QStringLiteral("+") + Reais(d) : Reais(d);
}

// Whether rows topo..baixo of the content are painted now: never while measuring, and only
// inside the painter's clip (the sheet paints the slice around the view).
bool FaixaVisivel(QPainter& p, int topo, int baixo) {
    if (MedindoFolha) return false;
    if (!p.hasClipping()) return true;
    const QRectF r = p.clipBoundingRect();
    // Overlap test against the clip's bounding rectangle, both ends inclusive. A band 280..320
    // against a clip 100..300 counts as visible, since 320 >= 100 and 280 <= 300.
    return baixo >= r.top() && topo <= r.bottom();
}

// The height one cancelled sale takes on the sheet.
int AlturaVendaCancelada(const TCxVendaCanc& v) {
    // Must equal the y steps DesenharVendaCancelada takes, or rows skipped by
    // DesenharLinhasRecortadas would shift every row after them. Those steps are 10 before, 22 for
    // the first line, 19 for the second, 20 for the reason, 18 per item and 8 after. A cart
    // therefore takes 59, and a sale with two items takes 10+22+19+20+36+8 = 115.
    if (v.tipo == "carrinho") return 10 + 22 + 19 + 8;
    return 10 + 22 + 19 + 20 + 18 * static_cast<int>(v.itens.size()) + 8;
}

void LinhaHorizontal(QPainter& p, int x1, int x2, int y, const QColor& cor) {
    // Nothing is drawn during a measuring pass; only the cursor arithmetic of the callers counts
    // then.
    if (MedindoFolha) return;
    p.fillRect(QRect(x1, y, x2 - x1, 1), cor);
}

// The rows of a list under its heading, a rule between two: rows outside the clip only move
// the cursor's y by alturaDe(row); the others are painted by pintar(row) from it.
template <typename TCursor, typename TLinha, typename FAltura, typename FPintar>
void DesenharLinhasRecortadas(TCursor& c, const std::vector<TLinha>& linhas, FAltura alturaDe,
                              FPintar pintar) {
    // The first row gets no rule above it. A skipped row also clears the flag, so the first
    // painted row after off-screen rows still draws its separating rule.
    bool primeira = true;
    for (const TLinha& linha : linhas) {
        const int altura = alturaDe(linha);
        // During measuring FaixaVisivel is always false, so every row only advances y by alturaDe.
        // The measured height therefore comes entirely from the height functions.
        if (!FaixaVisivel(c.p, c.y, c.y + altura)) {
            primeira = false;
            c.y += altura;
            continue;
        }
        if (!primeira) LinhaHorizontal(c.p, c.x, c.x + c.w, c.y, kCorLinha);
        primeira = false;
        // A painted row is not advanced here: pintar must move c.y itself by the same amount
        // alturaDe gives for that row.
        pintar(linha);
    }
}

}  // namespace ucaixadet

// ---- data ---------------------------------------------------------------------------------------

std::string MontarCorpoDetalheCaixa(const std::string& sessaoId) {
    // The request body is a JSON object with the single text member "sessaoId".
    return TObjetoJson().Texto("sessaoId", sessaoId).Json();
}

void LerDetalheCaixaJson(const TElementoJson& resposta, TCxDet& d) {
    // Starts from a fresh TCxDet, so members missing from this reply keep default values and
    // nothing is left over from a previous session.
    d = TCxDet{};
    TElementoJson c;
    LerObjetoJson(resposta, "caixa", c);
    d.vendedorNome = LerTextoJson(c, "vendedorNome");
    d.caixaNumero = LerTextoJson(c, "caixaNumero");
    d.abertoEm = ucaixadet::LerDataCaixa(c, "abertoEm");
    const std::string fechado = LerTextoJson(c, "fechadoEm");
    // The session counts as open when "fechadoEm" is empty text; fechadoEm is parsed only
    // otherwise, so an open session keeps its default value.
    d.aberto = fechado.empty();
    if (!fechado.empty()) d.fechadoEm = LerDataHoraUtc(fechado);
    // Presence flags are taken apart from the amounts, which are read either way;
    // DesenharConferencia shows a dash when a flag is false.
    d.temEsperado = ucaixadet::EhNumeroMembro(c, "valorFechamentoEsperado");
    d.temInformado = ucaixadet::EhNumeroMembro(c, "valorFechamentoInformado");
    d.valorAbertura = LerNumeroJson(c, "valorAbertura");
    d.esperado = LerNumeroJson(c, "valorFechamentoEsperado");
    d.informado = LerNumeroJson(c, "valorFechamentoInformado");
    d.qtdVendas = ucaixadet::LerInteiroCaixa(c, "qtdVendas");
    d.valorVendas = LerNumeroJson(c, "valorVendas");
    TElementoJson ic, vc;
    LerObjetoJson(c, "itensCancelados", ic);
    LerObjetoJson(c, "vendasCanceladas", vc);
    d.itensCanceladosQtd = ucaixadet::LerInteiroCaixa(ic, "quantidade");
    d.itensCanceladosValor = LerNumeroJson(ic, "valor");
    d.vendasCanceladasQtd = ucaixadet::LerInteiroCaixa(vc, "quantidade");
    d.vendasCanceladasValor = LerNumeroJson(vc, "valor");
    d.pctCancelamento = LerNumeroJson(c, "pctCancelamento");
    d.totalSangrias = LerNumeroJson(c, "totalSangrias");
    d.totalReforcos = LerNumeroJson(c, "totalReforcos");
    d.totalDespesas = LerNumeroJson(c, "totalDespesas");
    d.totalEstornos = LerNumeroJson(c, "totalEstornos");
    d.totalDinheiro = LerNumeroJson(c, "totalDinheiro");
    // The debit total adds a generic "totalCartao" to "totalCartaoDebito", so a reply with debit
    // 50 and card 20 shows 70 under debit.
    d.totalCartaoDebito = LerNumeroJson(c, "totalCartaoDebito") + LerNumeroJson(c, "totalCartao");
    d.totalCartaoCredito = LerNumeroJson(c, "totalCartaoCredito");
    d.totalPix = LerNumeroJson(c, "totalPix");
    d.totalVoucher = LerNumeroJson(c, "totalVoucher");
    d.totalBoleto = LerNumeroJson(c, "totalBoleto");
    d.totalCaderneta = LerNumeroJson(c, "totalCaderneta");
    d.totalCarteira = LerNumeroJson(c, "totalCarteira");

    TListaElementosJson linhas;
    LerListaJson(c, "linhasFechamento", linhas);
    for (TElementoJson e : linhas) {
        TCxLinhaFech l;
        l.forma = ucaixadet::NomeForma(LerTextoJson(e, "forma"));
        l.esperado = LerNumeroJson(e, "esperado");
        l.informado = LerNumeroJson(e, "informado");
        // Rounded to the cent so that, for example, informado 100.10 and esperado 100.00 give 0.10
        // rather than a floating residue.
        l.diferenca = ArredondarAoCentavo(l.informado - l.esperado);
        d.linhasFechamento.push_back(std::move(l));
    }

    TListaElementosJson vendas;
    // Cancelled sales and items are read from the reply's root, beside the "caixa" object rather
    // than inside it.
    LerListaJson(resposta, "vendas", vendas);
    for (TElementoJson e : vendas) {
        TCxVendaCanc v;
        v.tipo = LerTextoJson(e, "tipo");
        v.quando = ucaixadet::LerDataCaixa(e, "quando");
        v.canceladaEm = ucaixadet::LerDataCaixa(e, "canceladaEm");
        v.valor = LerNumeroJson(e, "valor");
        v.motivo = LerTextoJson(e, "motivo");
        v.formaPagamento = LerTextoJson(e, "formaPagamento");
        v.resumoItens = LerTextoJson(e, "resumoItens");
        TListaElementosJson itens;
        LerListaJson(e, "itens", itens);
        // The braced values fill TCxItemVenda in its declaration order, which must be nome,
        // quantidade, preco for these to land in the right fields.
        for (TElementoJson ei : itens)
            v.itens.push_back({LerTextoJson(ei, "nome"), LerNumeroJson(ei, "quantidade"),
                               LerNumeroJson(ei, "preco")});
        d.vendas.push_back(std::move(v));
    }

    TListaElementosJson itens;
    LerListaJson(resposta, "itens", itens);
    for (TElementoJson e : itens) {
        TCxItemCanc i;
        i.quando = ucaixadet::LerDataCaixa(e, "quando");
        i.produto = LerTextoJson(e, "produto");
        // Recorded so DesenharItemCancelado prefixes a quantity only when the reply actually
        // carried one.
        i.temQuantidade = ucaixadet::EhNumeroMembro(e, "quantidade");
        i.quantidade = LerNumeroJson(e, "quantidade");
        i.valor = LerNumeroJson(e, "valor");
        d.itens.push_back(std::move(i));
    }
}

void LerAlertasCaixaJson(const TElementoJson& resposta, TCxAlertas& alertas) {
    alertas.clear();
    TListaElementosJson lista;
    LerListaJson(resposta, "alertas", lista);
    for (TElementoJson e : lista) {
        // Entries that are not objects are skipped, so they add no empty alert.
        if (!e.is_object()) continue;
        TCxAlerta a;
        a.vendedorNome = LerTextoJson(e, "vendedorNome");
        a.caixa = LerTextoJson(e, "caixa");
        a.ticketAntes = LerNumeroJson(e, "ticketAntes");
        a.ticketAgora = LerNumeroJson(e, "ticketAgora");
        a.cartaoTicketAntes = LerNumeroJson(e, "cartaoTicketAntes");
        a.cartaoTicketAgora = LerNumeroJson(e, "cartaoTicketAgora");
        a.quedaTicketPct = ucaixadet::LerInteiroCaixa(e, "quedaTicketPct");
        a.quedaCartaoPct = ucaixadet::LerInteiroCaixa(e, "quedaCartaoPct");
        alertas.push_back(std::move(a));
    }
}

// Output parameters are reset first, so on any failure detalhe is empty and only mensagem tells
// why.
bool CarregarDetalheCaixa(const std::string& sessaoId, TCxDet& detalhe, std::string& mensagem) {
    detalhe = TCxDet{};
    mensagem.clear();
    bool ok = false;
    // When the demo responder handles this session, its ok and message decide the result and no
    // request is sent.
    if (ResponderDetalheCaixaDemo(sessaoId, detalhe, ok, mensagem)) return ok;
    TDocumentoJson resposta;
    if (!ChamarAcaoSite("POST", "/api/pdv/caixa-detalhe", MontarCorpoDetalheCaixa(sessaoId),
                        kTempoDetalheCaixaMs, kSemInternetDetalheCaixa, resposta, mensagem))
        return false;
    LerDetalheCaixaJson(resposta.Raiz(), detalhe);
    return true;
}

bool CarregarMovimentosDetalhe(const std::string& sessaoId, TMovs& movs, std::string& erro) {
    erro.clear();
    // Same demo-first pattern as the detail: a handled session returns true without calling
    // CarregarMovimentosCaixa.
    if (ResponderMovimentosDetalheDemo(sessaoId, movs)) return true;
    return CarregarMovimentosCaixa(sessaoId, movs, erro);
}

bool BuscarAlertasCaixa(TCxAlertas& alertas) {
    alertas.clear();
    if (ResponderAlertasCaixaDemo(alertas)) return true;
    TDocumentoJson resposta;
    std::string erro;
    // Alerts are requested with an empty JSON object and no offline message; the error text is
    // dropped, so callers only see false.
    if (!ChamarAcaoSite("POST", "/api/pdv/caixa-alertas", "{}", kTempoAlertasCaixaMs, {}, resposta,
                        erro))
        return false;
    LerAlertasCaixaJson(resposta.Raiz(), alertas);
    return true;
}

// ---- texts --------------------------------------------------------------------------------------

std::string FormatarDataHoraOuTraco(TDateTime t) {
    // The negated test also sends NaN to the dash, along with zero and negative times.
    if (!(t > 0)) return "—";
    return FormatarDataHora(t, "dd/mm/yyyy, hh:nn");
}

std::string FormatarHoraFolhaCaixa(TDateTime t) {
    if (!(t > 0)) return {};
    return FormatarDataHora(t, "hh:nn");
}

std::string FormatarValorOuTraco(double v) {
    // Amounts up to 0.004, and any negative amount, print as a dash: 0.003 shows "—" while 0.005
    // shows the amount.
    if (!(v > 0.004)) return "—";
    return FormatarReaisFolha(v);
}

std::string FormatarQtdValor(int64_t n, double v) {
    // A count below 1 shows a dash whatever the value; 3 items worth 12.5 show the count, a middle
    // dot, then the amount.
    if (n < 1) return "—";
    return FormatarInteiro(n) + " · " + FormatarReaisFolha(v);
}

// ---- the sheet ----------------------------------------------------------------------------------

TFolhaCaixa::TFolhaCaixa(QWidget* pai) : TFolha(pai) {
    DefinirCorFundo(CorRGB(paleta::FundoAzul));
}

void TFolhaCaixa::AbrirSessao(const TTurno& turno) {
    // Back to the first tab, the waiting state and the top. Laying out and repainting at once
    // makes "Buscando…" visible while the loads below block.
    Aba = 0;
    Estado = 0;
    Mensagem.clear();
    Movimentos.clear();
    DefinirRolagem(0);
    RefazerLayout();
    repaint();
    TCxDet detalhe;
    std::string mensagem;
    if (CarregarDetalheCaixa(turno.id, detalhe, mensagem)) {
        Detalhe = std::move(detalhe);
        Estado = 1;
        std::string erro;
        // Failing to load the movements is tolerated: the list is emptied and the movements
        // section is simply left out.
        if (!CarregarMovimentosDetalhe(turno.id, Movimentos, erro)) Movimentos.clear();
    } else {
        // State 2 makes PintarConteudo show Mensagem in red instead of any tab.
        Estado = 2;
        Mensagem = mensagem;
    }
    // A second layout, because the content height changes once the detail or the error is in
    // place.
    RefazerLayout();
}

void TFolhaCaixa::ClicarAlvo(int id) {
    // Ids 1 and 2 are the two tab targets added in PintarConteudo. Clicking the tab already shown
    // does nothing, while a real switch scrolls back to the top.
    int nova = -1;
    if (id == 1 && Aba != 0) nova = 0;
    if (id == 2 && Aba != 1) nova = 1;
    if (nova < 0) return;
    Aba = nova;
    DefinirRolagem(0);
    RefazerLayout();
}

void TFolhaCaixa::AoClicarAlvo(int id) {
    ClicarAlvo(id);
}

bool TFolhaCaixa::AlvoEControle(int id) const {
    // Only the two tab ids answer true.
    return id == 1 || id == 2;
}

void TFolhaCaixa::DesenharConteudo(QPainter& canvas, int largura, int& altura) {
    PintarConteudo(canvas, largura, altura);
}

void TFolhaCaixa::MarcarLinha(int esquerda, int topo, int direita, int fimTexto,
                              const QColor& fundo) {
    // Bands are recorded only in a painting pass; PintarConteudo clears the list at the start of
    // each one, so it holds the last paint's lines.
    if (!MedindoFolha) FLinhas.push_back({esquerda, topo, direita, fimTexto, fundo});
}

// The drawer's buttons stand right under the sheet: a line they would cut through its text
// (a "32,27" cut at its baseline reads "32.27") shows only its background until a scroll brings
// it whole into view.
void TFolhaCaixa::paintEvent(QPaintEvent* evento) {
    TFolha::paintEvent(evento);
    const int base = height();
    QPainter p(this);
    for (const TLinhaTexto& l : FLinhas) {
        // Bands are kept in content coordinates and mapped to the widget's coordinates at the
        // current scroll.
        const int topo = ConverterParaTela(l.Topo);
        // Covers a band that starts above the bottom edge but ends below it, from its top down to
        // the edge. With height 600, a band mapped to 590..606 gets 10 pixels of its background.
        if (topo < base && ConverterParaTela(l.FimTexto) > base)
            p.fillRect(QRect(l.Esquerda, topo, l.Direita - l.Esquerda, base - topo), l.Fundo);
    }
}

void TFolhaCaixa::PintarConteudo(QPainter& p, int largura, int& altura) {
    // 24-pixel margins on both sides; every section draws within x..x+w.
    const int x = 24, w = largura - 48;
    int y = 14;
    if (!MedindoFolha) {
        // A fill 2^26 pixels tall covers the background however tall the content grows.
        p.fillRect(QRect(0, 0, largura, 1 << 26), CorRGB(paleta::FundoAzul));
        FLinhas.clear();
    }

    // Tab bar.
    DesenharCaixaArredondada(p, {x, y, x + w, y + 42}, 12, Qt::white, CorRGB(paleta::FundoAzul),
                             clNone, 0);
    // Each tab takes half of the bar's inner width. With w = 600, t = 296: the first tab spans
    // x+4..x+300 and the second x+300..x+596.
    const int t = (w - 8) / 2;
    const TRetangulo abas[2] = {{x + 4, y + 4, x + 4 + t, y + 38},
                                {x + 4 + t, y + 4, x + w - 4, y + 38}};
    const QString titulos[2] = {QStringLiteral("Caixa"), QStringLiteral("Vendas e cancelamentos")};
    for (int i = 0; i < 2; ++i) {
        const bool escolhida = Aba == i;
        if (escolhida)
            DesenharCaixaArredondada(p, abas[i], 9, CorRGB(paleta::Azul), Qt::white, clNone, 0);
        UsarFonte(p, 13, 2, escolhida ? QColor(Qt::white) : ucaixadet::kCorSuave);
        EscreverTextoCentro(p, (abas[i].Esquerda + abas[i].Direita) / 2, abas[i].Topo + 9,
                            titulos[i]);
        // Target ids are the tab index plus one, the ids ClicarAlvo and AlvoEControle expect.
        AdicionarAlvo(abas[i], i + 1);
    }
    // The 42-pixel bar plus an 18-pixel gap.
    y += 60;

    if (Estado == 0) {
        UsarFonte(p, 13, 0, ucaixadet::kCorSuave);
        EscreverTextoCentro(p, x + w / 2, y + 20, QStringLiteral("Buscando…"));
        // altura reports the content height to the sheet; the waiting and error states use fixed
        // heights below the bar.
        altura = y + 60;
        return;
    }
    if (Estado != 1) {
        UsarFonte(p, 13, 0, ucaixadet::kCorVermelho);
        EscreverTextoQuebrado(p, {x, y + 10, x + w, y + 80}, ucaixadet::Q(Mensagem), true);
        altura = y + 90;
        return;
    }
    if (Aba == 0)
        DesenharAbaCaixa(p, x, y, w);
    else
        DesenharAbaVendas(p, x, y, w);
    // A 16-pixel margin below the last section.
    altura = y + 16;
}

// The painter, left edge, width and a moving y handed from section to section; each drawing
// routine advances y by what it drew.
struct TFolhaCaixa::TCursorFolha {
    QPainter& p;
    const int x;
    int y;
    const int w;
};

// Counts and sums computed from the received lists of cancelled sales and items, not taken from
// the reply's own counters.
struct TFolhaCaixa::TSomasCancelamento {
    double somaVendas = 0;
    double somaItens = 0;
    int64_t qtdVendas = 0;
    int64_t qtdItens = 0;
};

void TFolhaCaixa::DesenharAbaCaixa(QPainter& p, int x, int& y, int w) {
    // y is copied into the cursor and written back at the end, so the caller sees the height of
    // everything drawn.
    TCursorFolha c{p, x, y, w};
    DesenharConferencia(c);
    DesenharTabelaSessao(c);
    DesenharTabelaFormas(c);
    DesenharTabelaMovimentosCancelamentos(c);
    // The per-form closing table and the movements appear only when there is something to list.
    if (!Detalhe.linhasFechamento.empty()) DesenharFechamentoPorForma(c);
    if (!Movimentos.empty()) DesenharMovimentacoes(c);
    y = c.y;
}

// Expected, counted and their difference, and the note of a session still open.
void TFolhaCaixa::DesenharConferencia(TCursorFolha& c) {
    const TCxDet& d = Detalhe;
    QString diferenca = ucaixadet::kTraco;
    QColor corDiferenca = ucaixadet::kCorTexto;
    if (d.temEsperado && d.temInformado) {
        // The difference is rounded to the cent before choosing a colour: under half a cent is
        // green, a surplus blue and a shortfall red. Counted 98.50 against expected 100 gives
        // -1.50 in red.
        const double dif = ArredondarAoCentavo(d.informado - d.esperado);
        diferenca = ucaixadet::TextoDiferenca(dif);
        corDiferenca = std::fabs(dif) < 0.005
                           ? ucaixadet::kCorVerde
                           : (dif > 0 ? ucaixadet::kCorAzul : ucaixadet::kCorVermelho);
    }
    DesenharLinhaCartoes(
        c.p, c.x, c.y, c.w,
        {QStringLiteral("Esperado"), QStringLiteral("Contado"), QStringLiteral("Diferença")},
        {d.temEsperado ? ucaixadet::Reais(d.esperado) : ucaixadet::kTraco,
         d.temInformado ? ucaixadet::Reais(d.informado) : ucaixadet::kTraco, diferenca},
        {}, {ucaixadet::kCorTexto, ucaixadet::kCorTexto, corDiferenca});

    c.y += 10;
    if (d.aberto) {
        UsarFonte(c.p, 12, 0, ucaixadet::kCorSuave);
        EscreverTextoEsquerda(
            c.p, c.x, c.y,
            QStringLiteral("Caixa em andamento: os valores mudam a cada venda até fechar."));
        // Records the note's band so paintEvent can blank it when the bottom edge cuts it.
        MarcarLinha(c.x, c.y, c.x + c.w, c.y + 16, CorRGB(paleta::FundoAzul));
        c.y += 24;
    } else {
        c.y += 8;
    }
}

void TFolhaCaixa::DesenharTabelaSessao(TCursorFolha& c) {
    const TCxDet& d = Detalhe;
    // The sales row always shows count and amount, even for zero sales, unlike FormatarQtdValor;
    // the status is green only while the session is open.
    DesenharTabelaTitulada(
        c.p, c.x, c.y, c.w, QStringLiteral("Caixa"),
        {QStringLiteral("Status"), QStringLiteral("Abertura"), QStringLiteral("Fechamento"),
         QStringLiteral("Fundo (troco inicial)"), QStringLiteral("Vendas")},
        {d.aberto ? QStringLiteral("Aberto") : QStringLiteral("Fechado"),
         ucaixadet::Q(FormatarDataHoraOuTraco(d.abertoEm)),
         d.aberto ? ucaixadet::kTraco : ucaixadet::Q(FormatarDataHoraOuTraco(d.fechadoEm)),
         ucaixadet::Reais(d.valorAbertura),
         ucaixadet::Q(FormatarInteiro(d.qtdVendas) + " · " + FormatarReaisFolha(d.valorVendas))},
        {d.aberto ? ucaixadet::kCorVerde : ucaixadet::kCorTexto, ucaixadet::kCorTexto,
         ucaixadet::kCorTexto, ucaixadet::kCorTexto, ucaixadet::kCorTexto});
}

void TFolhaCaixa::DesenharTabelaFormas(TCursorFolha& c) {
    const TCxDet& d = Detalhe;
    // Eight rows in a fixed order, debit already including the generic card total; zero or
    // negative totals show a dash.
    DesenharTabelaTitulada(
        c.p, c.x, c.y, c.w, QStringLiteral("Por forma de pagamento"),
        {QStringLiteral("Dinheiro"), QStringLiteral("Cartão débito"),
         QStringLiteral("Cartão crédito"), QStringLiteral("Pix"), QStringLiteral("Voucher"),
         QStringLiteral("Boleto"), QStringLiteral("Caderneta (fiado)"),
         QStringLiteral("Carteira (funcionário)")},
        {ucaixadet::Q(FormatarValorOuTraco(d.totalDinheiro)),
         ucaixadet::Q(FormatarValorOuTraco(d.totalCartaoDebito)),
         ucaixadet::Q(FormatarValorOuTraco(d.totalCartaoCredito)),
         ucaixadet::Q(FormatarValorOuTraco(d.totalPix)),
         ucaixadet::Q(FormatarValorOuTraco(d.totalVoucher)),
         ucaixadet::Q(FormatarValorOuTraco(d.totalBoleto)),
         ucaixadet::Q(FormatarValorOuTraco(d.totalCaderneta)),
         ucaixadet::Q(FormatarValorOuTraco(d.totalCarteira))},
        std::vector<QColor>(8, ucaixadet::kCorTexto));
}

void TFolhaCaixa::DesenharTabelaMovimentosCancelamentos(TCursorFolha& c) {
    const TCxDet& d = Detalhe;
    // Cancelled counts turn red once above zero, and the percentage turns red from 20: 19.9 stays
    // in the text colour and 20.0 is red.
    DesenharTabelaTitulada(
        c.p, c.x, c.y, c.w, QStringLiteral("Movimentos e cancelamentos"),
        {QStringLiteral("Sangrias"), QStringLiteral("Reforços"), QStringLiteral("Despesas"),
         QStringLiteral("Estornos"), QStringLiteral("Itens cancelados"),
         QStringLiteral("Vendas canceladas"), QStringLiteral("% cancelado")},
        {ucaixadet::Q(FormatarValorOuTraco(d.totalSangrias)),
         ucaixadet::Q(FormatarValorOuTraco(d.totalReforcos)),
         ucaixadet::Q(FormatarValorOuTraco(d.totalDespesas)),
         ucaixadet::Q(FormatarValorOuTraco(d.totalEstornos)),
         ucaixadet::Q(FormatarQtdValor(d.itensCanceladosQtd, d.itensCanceladosValor)),
         ucaixadet::Q(FormatarQtdValor(d.vendasCanceladasQtd, d.vendasCanceladasValor)),
         d.pctCancelamento > 0 ? ucaixadet::Q(FormatarDecimal(d.pctCancelamento, 1) + "%")
                               : ucaixadet::kTraco},
        {ucaixadet::kCorTexto, ucaixadet::kCorTexto, ucaixadet::kCorTexto, ucaixadet::kCorTexto,
         d.itensCanceladosQtd > 0 ? ucaixadet::kCorVermelho : ucaixadet::kCorTexto,
         d.vendasCanceladasQtd > 0 ? ucaixadet::kCorVermelho : ucaixadet::kCorTexto,
         d.pctCancelamento >= 20 ? ucaixadet::kCorVermelho : ucaixadet::kCorTexto});
}

// Expected against counted per payment form, with a total row from two forms on.
void TFolhaCaixa::DesenharFechamentoPorForma(TCursorFolha& c) {
    QStringList rotulos, valores;
    std::vector<QColor> cores;
    auto linha = [&](const QString& rotulo, double esperado, double informado, double dif) {
        QString valor =
            ucaixadet::Reais(esperado) + QStringLiteral("  →  ") + ucaixadet::Reais(informado);
        QColor cor = ucaixadet::kCorTexto;
        // Below half a cent only "expected → counted" is shown. Otherwise the signed difference
        // follows in parentheses, blue for a surplus and red for a shortfall.
        if (std::fabs(dif) >= 0.005) {
            if (dif > 0) {
                valor += QStringLiteral("  (+") + ucaixadet::Reais(dif) + QStringLiteral(")");
                cor = ucaixadet::kCorAzul;
            } else {
                valor += QStringLiteral("  (") + ucaixadet::Reais(dif) + QStringLiteral(")");
                cor = ucaixadet::kCorVermelho;
            }
        }
        rotulos << rotulo;
        valores << valor;
        cores.push_back(cor);
    };
    double somaEsperado = 0, somaInformado = 0;
    for (const TCxLinhaFech& l : Detalhe.linhasFechamento) {
        linha(ucaixadet::Q(l.forma), l.esperado, l.informado, l.diferenca);
        somaEsperado += l.esperado;
        somaInformado += l.informado;
    }
    // A total row only from two forms on. The sums themselves are not rounded, but their
    // difference is rounded to the cent, like each row's.
    if (Detalhe.linhasFechamento.size() >= 2)
        linha(QStringLiteral("Total"), somaEsperado, somaInformado,
              ArredondarAoCentavo(somaInformado - somaEsperado));
    DesenharTabelaTitulada(c.p, c.x, c.y, c.w,
                           QStringLiteral("Fechamento por forma (esperado → contado)"), rotulos,
                           valores, cores);
}

// The session's withdrawals, top-ups, expenses and refunds, each with its reason.
void TFolhaCaixa::DesenharMovimentacoes(TCursorFolha& c) {
    QStringList rotulos, valores;
    // Sets the font the table uses for its labels before the loop, so CortarTexto measures the
    // labels as they will be drawn.
    UsarFonte(c.p, 13, 0, ucaixadet::kCorSuave);
    for (const TMovCaixa& m : Movimentos) {
        QString rotulo;
        if (m.tipo == "sangria")
            rotulo = QStringLiteral("Sangria");
        else if (m.tipo == "reforco")
            rotulo = QStringLiteral("Reforço");
        else if (m.tipo == "despesa")
            rotulo = QStringLiteral("Despesa");
        else if (m.tipo == "estorno")
            rotulo = QStringLiteral("Estorno");
        else
            rotulo = ucaixadet::Q(m.tipo);
        const QString motivo = ucaixadet::Q(m.motivo).trimmed();
        if (!motivo.isEmpty()) rotulo += QStringLiteral(" · ") + motivo;
        // 150 pixels are kept free on the right for the amount.
        rotulos << CortarTexto(c.p, rotulo, c.w - 150);
        valores << ucaixadet::Reais(m.valor);
    }
    DesenharTabelaTitulada(c.p, c.x, c.y, c.w, QStringLiteral("Movimentações do caixa"), rotulos,
                           valores, std::vector<QColor>(Movimentos.size(), ucaixadet::kCorTexto));
}

void TFolhaCaixa::DesenharAbaVendas(QPainter& p, int x, int& y, int w) {
    const TCxDet& d = Detalhe;
    TSomasCancelamento s;
    // Sums come from the received lists; the cards and section headings below show these, not the
    // reply's counters.
    for (const TCxVendaCanc& v : d.vendas)
        s.somaVendas += v.valor;
    for (const TCxItemCanc& i : d.itens)
        s.somaItens += i.valor;
    s.qtdVendas = static_cast<int64_t>(d.vendas.size());
    s.qtdItens = static_cast<int64_t>(d.itens.size());

    TCursorFolha c{p, x, y, w};
    DesenharCartoesCancelamentos(c, s);
    // With nothing cancelled, a single message replaces both lists and the tab ends 50 pixels
    // below it.
    if (d.vendas.empty() && d.itens.empty()) {
        UsarFonte(p, 13, 0, ucaixadet::kCorSuave);
        EscreverTextoCentro(p, x + w / 2, c.y + 16,
                            QStringLiteral("Nenhum cancelamento neste caixa."));
        y = c.y + 50;
        return;
    }
    if (!d.vendas.empty()) DesenharVendasCanceladas(c, s);
    if (!d.itens.empty()) DesenharItensCancelados(c, s);
    y = c.y;
}

// Sales, cancelled sales and items taken out, count and amount each.
void TFolhaCaixa::DesenharCartoesCancelamentos(TCursorFolha& c, const TSomasCancelamento& s) {
    const TCxDet& d = Detalhe;
    DesenharLinhaCartoes(
        c.p, c.x, c.y, c.w,
        {QStringLiteral("Vendas"), QStringLiteral("Vendas canceladas"),
         QStringLiteral("Itens cancelados")},
        {ucaixadet::Q(FormatarInteiro(d.qtdVendas)), ucaixadet::Q(FormatarInteiro(s.qtdVendas)),
         ucaixadet::Q(FormatarInteiro(s.qtdItens))},
        {ucaixadet::Reais(d.valorVendas), ucaixadet::Reais(s.somaVendas),
         ucaixadet::Reais(s.somaItens)},
        {ucaixadet::kCorTexto, s.qtdVendas > 0 ? ucaixadet::kCorVermelho : ucaixadet::kCorTexto,
         s.qtdItens > 0 ? ucaixadet::kCorVermelho : ucaixadet::kCorTexto});
    // A 22-pixel gap between the cards and the first heading.
    c.y += 22;
}

// The cancelled sales under their heading.
void TFolhaCaixa::DesenharVendasCanceladas(TCursorFolha& c, const TSomasCancelamento& s) {
    DesenharCabecalhoSecao(
        c.p, c.x, c.y, c.w, QStringLiteral("Vendas canceladas"),
        ucaixadet::Q(FormatarInteiro(s.qtdVendas) + " · " + FormatarReaisFolha(s.somaVendas)));
    ucaixadet::DesenharLinhasRecortadas(
        c, Detalhe.vendas, ucaixadet::AlturaVendaCancelada,
        [&](const TCxVendaCanc& v) { DesenharVendaCancelada(c, v); });
    // A 14-pixel gap after the list of sales, before the items' heading.
    c.y += 14;
}

// One cancelled sale: time, kind and amount; then how it ended, the reason and its items
// (a cart left before closing has only the summary of its items).
void TFolhaCaixa::DesenharVendaCancelada(TCursorFolha& c, const TCxVendaCanc& v) {
    QPainter& p = c.p;
    const int x = c.x, w = c.w;
    int& y = c.y;
    const QColor fundo = CorRGB(paleta::FundoAzul);
    // Steps here must keep matching AlturaVendaCancelada; this first 10 is its leading gap.
    y += 10;
    MarcarLinha(x, y, x + w, y + 17, fundo);
    UsarFonte(p, 13, 2, ucaixadet::kCorVermelho);
    const QString valor = ucaixadet::Reais(v.valor);
    // The amount is measured in its own bold font before the font changes. The kind text is then
    // cut to fit between the time and the amount, with 12 pixels spare.
    const int larguraValor = LarguraTexto(p, valor);
    EscreverTextoDireita(p, x + w, y, valor);
    UsarFonte(p, 13, 0, ucaixadet::kCorSuave);
    const QString hora = ucaixadet::Q(FormatarHoraFolhaCaixa(v.quando)) + QStringLiteral("  ");
    const int larguraHora = LarguraTexto(p, hora);
    EscreverTextoEsquerda(p, x, y, hora);
    QString tipo;
    // Only "concluida" and "abortada" get their own wording; any other kind, "carrinho" included,
    // reads as a sale left before closing.
    if (v.tipo == "concluida")
        tipo = QStringLiteral("Venda fechada, cancelada depois");
    else if (v.tipo == "abortada")
        tipo = QStringLiteral("Carrinho esvaziado item a item");
    else
        tipo = QStringLiteral("Venda largada antes de fechar");
    UsarFonte(p, 13, 1, ucaixadet::kCorTexto);
    EscreverTextoEsquerda(p, x + larguraHora, y,
                          CortarTexto(p, tipo, w - larguraHora - larguraValor - 12));
    y += 22;
    UsarFonte(p, 12, 0, ucaixadet::kCorSuave);
    MarcarLinha(x, y, x + w, y + 16, fundo);
    // A cart shows only its item summary, one line of 19, which gives the 59 that
    // AlturaVendaCancelada reserves for "carrinho".
    if (v.tipo == "carrinho") {
        const QString resumo = ucaixadet::Q(v.resumoItens).trimmed();
        EscreverTextoEsquerda(
            p, x, y,
            CortarTexto(p,
                        resumo.isEmpty() ? QStringLiteral("Carrinho apagado no caixa")
                                         : resumo + QStringLiteral(" no carrinho"),
                        w));
        y += 19;
    } else {
        QString linha;
        if (!v.formaPagamento.empty())
            linha = ucaixadet::Q(ucaixadet::NomeForma(v.formaPagamento)) + QStringLiteral(" · ");
        // The cancel time is shown only when positive; otherwise just "cancelada".
        if (v.canceladaEm > 0)
            linha += QStringLiteral("cancelada às ") +
                     ucaixadet::Q(FormatarHoraFolhaCaixa(v.canceladaEm));
        else
            linha += QStringLiteral("cancelada");
        EscreverTextoEsquerda(p, x, y, CortarTexto(p, linha, w));
        y += 19;
        MarcarLinha(x, y, x + w, y + 16, fundo);
        const QString rotuloMotivo = QStringLiteral("Motivo: ");
        const int larguraMotivo = LarguraTexto(p, rotuloMotivo);
        EscreverTextoEsquerda(p, x, y, rotuloMotivo);
        const QString motivo = ucaixadet::Q(v.motivo).trimmed();
        if (motivo.isEmpty()) {
            EscreverTextoEsquerda(p, x + larguraMotivo, y, QStringLiteral("não informado"));
        } else {
            UsarFonte(p, 12, 0, ucaixadet::kCorTexto);
            EscreverTextoEsquerda(p, x + larguraMotivo, y,
                                  CortarTexto(p, motivo, w - larguraMotivo));
        }
        y += 20;
        if (!v.itens.empty()) {
            // A two-pixel bar down the left of the items, 18 pixels per item to match the rows
            // below.
            if (!MedindoFolha)
                p.fillRect(QRect(x + 1, y, 2, 18 * static_cast<int>(v.itens.size())),
                           ucaixadet::kCorLinha);
            UsarFonte(p, 12, 0, ucaixadet::kCorSuave);
            for (const TCxItemVenda& item : v.itens) {
                // Line total from price times quantity; 2.5 units at 4.00 give 10.00.
                const QString total = ucaixadet::Reais(item.preco * item.quantidade);
                const int larguraTotal = LarguraTexto(p, total);
                EscreverTextoDireita(p, x + w, y, total);
                const QString nome = ucaixadet::Q(FormatarDecimal(item.quantidade, 3)) +
                                     QStringLiteral("× ") + ucaixadet::Q(item.nome);
                EscreverTextoEsquerda(p, x + 10, y, CortarTexto(p, nome, w - larguraTotal - 22));
                MarcarLinha(x, y, x + w, y + 16, fundo);
                y += 18;
            }
        }
    }
    // The trailing 8-pixel gap, the last term of AlturaVendaCancelada.
    y += 8;
}

// The items taken out of carts under their heading, painted like the sales.
void TFolhaCaixa::DesenharItensCancelados(TCursorFolha& c, const TSomasCancelamento& s) {
    DesenharCabecalhoSecao(
        c.p, c.x, c.y, c.w, QStringLiteral("Itens cancelados"),
        ucaixadet::Q(FormatarInteiro(s.qtdItens) + " · " + FormatarReaisFolha(s.somaItens)));
    // A fixed 36 per item, equal to the 9 + 27 that DesenharItemCancelado adds to y.
    ucaixadet::DesenharLinhasRecortadas(
        c, Detalhe.itens, [](const TCxItemCanc&) { return 36; },
        [&](const TCxItemCanc& i) { DesenharItemCancelado(c, i); });
}

void TFolhaCaixa::DesenharItemCancelado(TCursorFolha& c, const TCxItemCanc& i) {
    QPainter& p = c.p;
    c.y += 9;
    MarcarLinha(c.x, c.y, c.x + c.w, c.y + 17, CorRGB(paleta::FundoAzul));
    UsarFonte(p, 13, 2, ucaixadet::kCorVermelho);
    const QString valor = ucaixadet::Reais(i.valor);
    const int larguraValor = LarguraTexto(p, valor);
    EscreverTextoDireita(p, c.x + c.w, c.y, valor);
    UsarFonte(p, 13, 0, ucaixadet::kCorSuave);
    const QString hora = ucaixadet::Q(FormatarHoraFolhaCaixa(i.quando)) + QStringLiteral("  ");
    const int larguraHora = LarguraTexto(p, hora);
    EscreverTextoEsquerda(p, c.x, c.y, hora);
    QString nome = ucaixadet::Q(i.produto);
    // A quantity prefix, with three decimals, appears only when one was received and it differs
    // from 1 by more than 0.0005: 1.0004 shows just the name, 2 shows it.
    if (i.temQuantidade && std::fabs(i.quantidade - 1) > 0.0005)
        nome = ucaixadet::Q(FormatarDecimal(i.quantidade, 3)) + QStringLiteral("× ") + nome;
    UsarFonte(p, 13, 1, ucaixadet::kCorTexto);
    EscreverTextoEsquerda(p, c.x + larguraHora, c.y,
                          CortarTexto(p, nome, c.w - larguraHora - larguraValor - 12));
    c.y += 27;
}

void TFolhaCaixa::DesenharLinhaCartoes(QPainter& p, int x, int& y, int w,
                                       const QStringList& rotulos, const QStringList& valores,
                                       const QStringList& notas, const std::vector<QColor>& cores) {
    const int n = static_cast<int>(rotulos.size());
    if (n <= 0) return;
    bool comNota = false;
    for (const QString& nota : notas)
        comNota = comNota || !nota.isEmpty();
    // Cards share the width with 8-pixel gaps. With w = 600 and three cards each is (600-16)/3 =
    // 194 wide, starting at x, x+202 and x+404.
    const int largura = (w - 8 * (n - 1)) / n;
    // One note in any card makes every card 76 tall, so the row stays even; without notes they are
    // 58.
    const int altura = comNota ? 76 : 58;
    for (int i = 0; i < n; ++i) {
        const int esq = x + i * (largura + 8);
        DesenharCaixaArredondada(p, {esq, y, esq + largura, y + altura}, 12, Qt::white,
                                 CorRGB(paleta::FundoAzul), clNone, 0);
        // A card shows whole or blank, below its round corners' first pixels.
        MarcarLinha(esq + 2, y + 6, esq + largura - 2, y + (comNota ? 68 : 47), Qt::white);
        UsarFonte(p, 10, 2, ucaixadet::kCorSuave);
        EscreverTextoEsquerda(p, esq + 10, y + 9,
                              CortarTexto(p, ucaixadet::Maiusculas(rotulos[i]), largura - 14));
        // A missing colour falls back to the text colour and a missing value is simply not drawn,
        // so the label list alone decides how many cards appear.
        const QColor cor = i < static_cast<int>(cores.size()) ? cores[static_cast<size_t>(i)]
                                                              : ucaixadet::kCorTexto;
        UsarFonte(p, 15, 2, cor);
        if (i < valores.size())
            EscreverTextoEsquerda(p, esq + 12, y + 28, CortarTexto(p, valores[i], largura - 20));
        if (i < notas.size() && !notas[i].isEmpty()) {
            UsarFonte(p, 12, 0, ucaixadet::kCorSuave);
            EscreverTextoEsquerda(p, esq + 12, y + 51, CortarTexto(p, notas[i], largura - 20));
        }
    }
    y += altura;
}

void TFolhaCaixa::DesenharTabelaTitulada(QPainter& p, int x, int& y, int w, const QString& titulo,
                                         const QStringList& rotulos, const QStringList& valores,
                                         const std::vector<QColor>& cores) {
    const int n = static_cast<int>(rotulos.size());
    UsarFonte(p, 11, 1, ucaixadet::kCorSuave);
    EscreverTextoEsquerda(p, x, y, ucaixadet::Maiusculas(titulo));
    MarcarLinha(x, y, x + w, y + 15, CorRGB(paleta::FundoAzul));
    y += 22;
    // A bordered box 34 pixels per row plus 2 for the border. Five rows give a 172-pixel box, and
    // y moves 22 + 190 in all.
    DesenharCaixaArredondada(p, {x, y, x + w, y + 34 * n + 2}, 12, Qt::white,
                             CorRGB(paleta::FundoAzul), ucaixadet::kCorLinha, 1);
    for (int i = 0; i < n; ++i) {
        const int topo = y + 1 + 34 * i;
        // Rules separate rows, none above the first; rows start one pixel inside the border.
        if (i > 0) ucaixadet::LinhaHorizontal(p, x + 1, x + w - 1, topo, ucaixadet::kCorLinha);
        // Each row's recorded band is 25 pixels of white inside the box, below its rule.
        MarcarLinha(x + 1, topo + 1, x + w - 1, topo + 26, Qt::white);
        UsarFonte(p, 13, 0, ucaixadet::kCorSuave);
        EscreverTextoEsquerda(p, x + 14, topo + 9, rotulos[i]);
        const QColor cor = i < static_cast<int>(cores.size()) ? cores[static_cast<size_t>(i)]
                                                              : ucaixadet::kCorTexto;
        UsarFonte(p, 13, 1, cor);
        // Values are right-aligned 14 pixels in from the border, labels left-aligned 14 pixels in.
        if (i < valores.size()) EscreverTextoDireita(p, x + w - 14, topo + 9, valores[i]);
    }
    y += 34 * n + 20;
}

void TFolhaCaixa::DesenharCabecalhoSecao(QPainter& p, int x, int& y, int w, const QString& titulo,
                                         const QString& resumo) {
    // Title on the left and its summary on the right of the same line, then a 20-pixel step to the
    // first row.
    UsarFonte(p, 11, 2, ucaixadet::kCorSuave);
    EscreverTextoEsquerda(p, x, y, ucaixadet::Maiusculas(titulo));
    EscreverTextoDireita(p, x + w, y, resumo);
    MarcarLinha(x, y, x + w, y + 15, CorRGB(paleta::FundoAzul));
    y += 20;
}

}  // namespace ov
