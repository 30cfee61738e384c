/*
 * Edits a delivery price table shown in a drawer sheet: each catalog item gets a price per
 * platform, either a pinned fixed price or the normal price raised by a percentage, optionally
 * ending in ,9 and halved for items sold by weight. Abrir calls Carregar, which either loads
 * sample data locally or starts a TTrabFood job through IniciarTrabalho; AoVerificarTrabalho hands
 * the finished job to TratarResultado, which branches on its Tipo. Produtos holds the loaded
 * items, Visiveis holds indices into it that pass the search, and LinhaEditada and IdSalvando mark
 * the row being edited or saved. Every action that sends checks FTrabalho.Ocupada first, so at
 * most one job runs at a time.
 */
#include "food/utabelafood.h"

#include "core/uapi.h"
#include "core/uentregatrabalho.h"
#include "core/ujson.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "food/ufoodextra.h"
#include "food/uifood.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/uescedicao.h"
#include "widgets/uinterruptor.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/upintores.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

namespace ov {

namespace utabelafood {

// Job kinds stored in TTrabFood::Tipo; TratarResultado picks its branch by them, and anything else
// falls to its default.
constexpr int kTipoListaFood = 1;
constexpr int kTipoConfigFood = 2;
constexpr int kTipoFixarFood = 3;
// Every row has this fixed height, so row i starts at i * 64 before scrolling; the list, the
// pencil hit box and the inline editors all compute positions from it.
constexpr int kAlturaLinhaFood = 64;

// The body of the sheet: holds every control, resizes with the drawer's body and routes the
// editors' keys and focus changes. Deleted with the sheet, so that nothing calls a sheet that
// is gone while the drawer lives on in the window.
class TCorpoTabelaFood : public QWidget {
public:
    // The filter on the drawer's body lets this widget follow each resize of it; the initial
    // geometry fills it at once.
    TCorpoTabelaFood(QWidget* pai, TPainelTabelaFood& painel) : QWidget(pai), FPainel(painel) {
        pai->installEventFilter(this);
        setGeometry(pai->rect());
    }
    // Set by the sheet after construction; both are checked before each call, so an event that
    // arrives before they are set does nothing.
    std::function<void()> AoSalvarEditor, AoPerderFocoEditor;

protected:
    // A resize cancels the open edit because the editors sit at coordinates computed for the old
    // layout; returning false lets the drawer body handle its resize too.
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto == parent() && evento->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            FPainel.CancelarEdicao();
            FPainel.ArrumarCorpo();
            return false;
        }
        // The editors install this object as their filter in the sheet's constructor, so their
        // keys and focus changes arrive here.
        if (objeto == FPainel.EditorIfood || objeto == FPainel.Editor99) {
            if (evento->type() == QEvent::KeyPress) {
                const int tecla = static_cast<QKeyEvent*>(evento)->key();
                // Enter or Return saves the row, and the key is consumed so the line edit does not
                // also act on it.
                if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                    if (AoSalvarEditor) AoSalvarEditor();
                    return true;
                }
            } else if (evento->type() == QEvent::FocusOut) {
                // Decided after the focus has moved: the other editor keeps the edit open.
                QTimer::singleShot(0, this, [this] {
                    if (AoPerderFocoEditor) AoPerderFocoEditor();
                });
            }
        }
        return QWidget::eventFilter(objeto, evento);
    }

private:
    TPainelTabelaFood& FPainel;
};

// Only the WindowText role changes, so the label keeps its other palette colours; this is how
// status texts turn red or green.
void CorRotuloTabelaFood(QLabel* rotulo, const QColor& cor) {
    QPalette paleta = rotulo->palette();
    paleta.setColor(QPalette::WindowText, cor);
    rotulo->setPalette(paleta);
}

// Gives an empty string when the value is absent, not a number or the element is not an object, so
// an unset margin shows as an empty field; a number is formatted with the "0.##" pattern and a
// comma separator.
std::string TextoPercentualFood(const TElementoJson& objeto, std::string_view nome) {
    TElementoJson valor;
    if (objeto.is_object() && objeto.at_key(nome).get(valor) == simdjson::SUCCESS &&
        EhNumeroJson(valor))
        return FormatarNumero(NumeroJson(valor), "0.##", FormatoVirgula);
    return {};
}

// An unreadable value reads as 0, which the rest of the code treats as no pinned price.
double LerValorExtraFood(const std::string& texto) {
    double v = 0;
    if (!LerNumeroTexto(texto, FormatoPonto, v)) return 0;
    return v;
}

// Splits on every bar and keeps empty pieces: "a||b" gives {"a", "", "b"}, a trailing bar adds a
// final empty piece, and an empty string gives one empty piece.
std::vector<std::string> SepararExtraFood(const std::string& extra) {
    std::vector<std::string> partes;
    std::size_t inicio = 0;
    while (true) {
        const std::size_t barra = extra.find('|', inicio);
        if (barra == std::string::npos) {
            partes.push_back(extra.substr(inicio));
            return partes;
        }
        partes.push_back(extra.substr(inicio, barra - inicio));
        inicio = barra + 1;
    }
}

}  // namespace utabelafood

// --- request and worker -------------------------------------------------------------------------

bool ChamarAcaoTabelaFood(const std::string& corpo, std::string& resposta, std::string& erro) {
    // Every table action goes to the same endpoint; the action itself is named inside the JSON
    // body.
    return ChamarAcaoFood("/api/pdv/tabela-food", corpo, 60000, kSemInternetTabelaFood, resposta,
                          erro);
}

// Sends the bodies in order and stops at the first failure; Enviados counts the bodies that
// succeeded, so the result handler can tell which changes reached the server, and Resposta and
// Erro keep the last call's output. With no bodies the job ends Ok with Enviados 0.
void TTrabFood::Executar() {
    Ok = true;
    Enviados = 0;
    try {
        for (const std::string& corpo : Corpos) {
            Resposta.clear();
            Erro.clear();
            Ok = ChamarAcaoTabelaFood(corpo, Resposta, Erro);
            if (!Ok) break;
            ++Enviados;
        }
    } catch (const std::exception& e) {
        Ok = false;
        Erro = e.what();
    } catch (...) {
        Ok = false;
        Erro = "Erro inesperado.";
    }
}

// --- rules ------------------------------------------------------------------------------------

double TerminarPrecoEm9(double x) {
    // Non-finite input is returned as it is, since it cannot be rounded to cents.
    if (!std::isfinite(x)) return x;
    const int64_t centavos = ArredondarCentavos(x);
    // Keeps the ten-cent band and sets its last cent to 9: 12.34 becomes 1234 cents, 1239, then
    // 12.39; 12.30 and 12.39 also give 12.39, so the value never drops below its band.
    const int64_t fim = (centavos / 10) * 10 + 9;
    return static_cast<double>(fim) / 100.0;
}

// Trims, accepts a comma as the decimal mark and rejects empty text, non-numbers and values
// refused by ValorNoLimite; on any failure percentual stays 0 and false is returned.
bool LerPercentualFood(std::string_view texto, double& percentual) {
    percentual = 0;
    std::string t(Aparar(texto));
    if (t.empty()) return false;
    std::replace(t.begin(), t.end(), ',', '.');
    double v = 0;
    if (!LerNumeroTexto(t, FormatoPonto, v) || !ValorNoLimite(v)) return false;
    percentual = v;
    return true;
}

// Platform 2 reads the fixo99 field and any other value reads fixoIfood. Returns -1 when no price
// can be computed, which the list shows as a dash.
double CalcularPrecoFood(const TProdFood& produto, int plataforma, std::string_view percentual,
                         bool terminar9, bool fracionar500g, bool& metade) {
    metade = false;
    const double fixo = plataforma == 2 ? produto.fixo99 : produto.fixoIfood;
    // A pinned price wins over the percentage and the rounding options.
    if (fixo > 0) return ArredondarAoCentavo(fixo);
    double pct = 0;
    if (!LerPercentualFood(percentual, pct)) return -1;
    // A non-positive or NaN normal price gives no computed price; the negated test also catches
    // NaN.
    if (!(produto.preco > 0)) return -1;
    // Example: normal price 30 with "20" gives 36.00; with terminar9 it becomes 36.09.
    double v = produto.preco * (1 + pct / 100);
    if (terminar9) v = TerminarPrecoEm9(v);
    v = ArredondarAoCentavo(v);
    // Items sold by weight are halved after the full price is settled, and the ,9 rule runs again
    // on the half: 36.00 without terminar9 gives 18.00 and metade true, which draws the "500 g"
    // pill.
    if (fracionar500g && produto.porPeso) {
        v = v * 0.5;
        if (terminar9) v = TerminarPrecoEm9(v);
        v = ArredondarAoCentavo(v);
        metade = true;
    }
    if (!std::isfinite(v)) return -1;
    return v;
}

std::string MontarCorpoListaFood() {
    return R"({"acao":"listar"})";
}

// An unreadable margin is sent as null instead of 0, so an empty field clears the margin on the
// server.
std::string MontarCorpoConfigFood(bool ativo, std::string_view pctIfood, std::string_view pct99,
                                  bool terminar9, bool fracionar500g) {
    TObjetoJson o;
    o.Texto("acao", "config").Logico("ativo", ativo);
    double v = 0;
    if (LerPercentualFood(pctIfood, v))
        o.Valor("margemIfoodPct", v);
    else
        o.Nulo("margemIfoodPct");
    if (LerPercentualFood(pct99, v))
        o.Valor("margem99Pct", v);
    else
        o.Nulo("margem99Pct");
    o.Logico("terminar9", terminar9).Logico("fracionar99_500g", fracionar500g);
    return o.Json();
}

// Builds one body per platform whose price changed by half a cent or more, the iFood body first;
// TratarResultado relies on that order. A new value of 0 or less is sent as null, which removes
// the pin. Example: fixoIfood 12.90 kept, fixo99 0 changed to 14.50 gives only the 99food body;
// nothing changed gives an empty list.
std::vector<std::string> MontarCorposFixarFood(const TProdFood& produto, double novoIfood,
                                               double novo99) {
    std::vector<std::string> corpos;
    const struct {
        const char* Plataforma;
        double Antes, Novo;
    } casos[] = {{"ifood", produto.fixoIfood, novoIfood}, {"99food", produto.fixo99, novo99}};
    for (const auto& c : casos) {
        if (std::fabs(c.Novo - c.Antes) < 0.005) continue;
        TObjetoJson o;
        o.Texto("acao", "fixar").Texto("produtoId", produto.id).Texto("plataforma", c.Plataforma);
        if (c.Novo > 0)
            o.Valor("valor", c.Novo);
        else
            o.Nulo("valor");
        corpos.push_back(o.Json());
    }
    return corpos;
}

// Returns false only when the text is not valid JSON or its root is not an object; a missing
// config or product list still returns true with what was found. produtos is cleared first, so a
// failed read leaves it empty, and temConfig tells the caller whether to overwrite the form.
bool LerListaTabelaFood(std::string_view resposta, bool& temConfig, TConfigFood& config,
                        std::vector<TProdFood>& produtos) {
    temConfig = false;
    produtos.clear();
    TDocumentoJson documento;
    if (!documento.Analisar(resposta) || !documento.EhObjeto()) return false;
    const TElementoJson raiz = documento.Raiz();
    TElementoJson c;
    if (LerObjetoJson(raiz, "config", c)) {
        temConfig = true;
        config.Ativo = LerLogicoJson(c, "ativo");
        config.PctIfood = utabelafood::TextoPercentualFood(c, "margemIfoodPct");
        config.Pct99 = utabelafood::TextoPercentualFood(c, "margem99Pct");
        config.Terminar9 = LerLogicoJson(c, "terminar9");
        config.Fracionar500g = LerLogicoJson(c, "fracionar99_500g");
    }
    TListaElementosJson lista;
    if (LerListaJson(raiz, "produtos", lista)) {
        produtos.reserve(lista.size());
        // Each missing field takes whatever the Ler*Json helpers give for an absent key.
        for (TElementoJson e : lista) {
            TProdFood p;
            p.id = LerTextoJson(e, "id");
            p.codigo = LerTextoJson(e, "codigo");
            p.nome = LerTextoJson(e, "nome");
            p.preco = LerNumeroJson(e, "preco");
            p.porPeso = LerLogicoJson(e, "porPeso");
            p.fixoIfood = LerNumeroJson(e, "fixoIfood");
            p.fixo99 = LerNumeroJson(e, "fixo99");
            produtos.push_back(std::move(p));
        }
    }
    return true;
}

// Checked in order: an empty catalog, then a search with no match, then the singular and the
// plural count.
QString TextoContagemFood(std::size_t total, std::size_t encontrados, bool buscando) {
    if (total == 0)
        return QStringLiteral(
            "Nenhum item está ativo no catálogo: a tabela food usa os itens do catálogo.");
    if (buscando && encontrados == 0) return QStringLiteral("Nada encontrado nessa busca.");
    if (total == 1)
        return QStringLiteral("1 item do catálogo · “—” = falta definir a % da plataforma");
    return QString::number(static_cast<qulonglong>(total)) +
           QStringLiteral(" itens do catálogo · “—” = falta definir a % da plataforma");
}

// Lowercased through QString, so accented letters fold too, not only ASCII.
std::string ChaveMinusculaFood(std::string_view texto) {
    return ParaUtf8(ParaQString(texto).toLower());
}

// --- the list -----------------------------------------------------------------------------------

TListaFood::TListaFood(QWidget* pai, TPainelTabelaFood& painel)
    : TListaLinhas(pai), FPainel(painel) {
    // One wheel step scrolls exactly one row.
    PassoRoda = utabelafood::kAlturaLinhaFood;
    // Zone 1 is the pencil's box and 0 the rest of the row; the hover zone lets PintarLinha
    // highlight the pencil.
    DefinirPintor(0, std::make_shared<TPintorLinhaFuncao>(
                         [this](QPainter& p, const TLinhaPintada& l) { PintarLinha(p, l); },
                         [this](const TLinhaPintada& l, const QPoint& ponto) {
                             return RetanguloLapis(l.Linha).contains(ponto) ? 1 : 0;
                         }));
    // Clicking the row already being edited saves it; any other row opens its editors, which first
    // cancels the current edit.
    AoClicarZona = [this](int linha, int) {
        if (linha == FPainel.LinhaEditada)
            FPainel.SalvarEdicao();
        else
            FPainel.AbrirEdicao(linha);
    };
}

// The row count follows the filtered indices, not the whole product list.
int TListaFood::QuantidadeLinhas() const {
    return static_cast<int>(FPainel.Visiveis.size());
}

int TListaFood::TopoLinha(int linha) const {
    return linha * utabelafood::kAlturaLinhaFood;
}

int TListaFood::AlturaDaLinha(int) const {
    return utabelafood::kAlturaLinhaFood;
}

int TListaFood::AlturaConteudo() const {
    return utabelafood::kAlturaLinhaFood * static_cast<int>(FPainel.Visiveis.size());
}

// Scrolling cancels the edit, since the editors are placed at the row's position when opened and
// would drift from it.
void TListaFood::RolagemMudou() {
    FPainel.CancelarEdicao();
}

// A 26 by 26 box at the row's right edge, 20 px below its top, in viewport coordinates;
// PintarLinha draws the pencil in the same place.
QRect TListaFood::RetanguloLapis(int linha) const {
    const int t = linha * utabelafood::kAlturaLinhaFood - Rolagem();
    return TRetangulo{width() - 42, t + 20, width() - 16, t + 46}.ParaQRect();
}

void TListaFood::PintarFrente(QPainter& p) {
    DesenharRolagemFoodExtra(p, width(), height(), Rolagem(), AlturaConteudo());
}

// The top half holds the name on the left and the normal price on the right; the bottom half holds
// one price per shown platform. Platform indices come from Visiveis, so row 0 may be any product.
void TListaFood::PintarLinha(QPainter& p, const TLinhaPintada& l) const {
    using namespace utabelafood;
    const int w = width();
    const int modo = FPainel.Plataforma();
    const int linha = l.Linha;
    const int t = l.Topo;
    const TProdFood& prod = FPainel.Produtos[static_cast<std::size_t>(FPainel.Visiveis[linha])];
    if (linha > 0) {
        p.setPen(CorRGB(paleta::LinhaAzul));
        p.drawLine(0, t, w - 10, t);
    }
    UsarFonte(p, 11, 0, CorRGB(paleta::TextoSuave));
    const QString normal = QStringLiteral("normal ") + ParaQString(FormatarReais(prod.preco));
    const int larguraNormal = LarguraTexto(p, normal);
    // The name is clipped to end 12 px before the normal price, which itself ends 50 px from the
    // right to leave room for the pencil.
    const int direitaNome = w - 50 - (larguraNormal + 8);
    EscreverTextoAlinhado(p, {direitaNome, t + 8, w - 50, t + 28}, normal, TAlinhamento::Direita,
                          false);
    UsarFonte(p, 13, 2, Qt::black);
    EscreverTextoAlinhado(p, {8, t + 8, direitaNome - 12, t + 28}, ParaQString(prod.nome),
                          TAlinhamento::Esquerda, true);
    for (int plataforma = 1; plataforma <= 2; ++plataforma) {
        if (plataforma == 1 ? !FPainel.MostraIfood() : !FPainel.Mostra99()) continue;
        // With both platforms shown, 99food takes the second half: at width 392 that is (392 - 58)
        // / 2 = 167, so x = 175; in a single-platform mode its column starts at 8.
        const int coluna = plataforma == 2 && modo == 0 ? 1 : 0;
        int x = coluna * ((w - 58) / 2) + 8;
        UsarFonte(p, 10, 2, CorRGB(paleta::TextoSuave));
        const QString legenda =
            plataforma == 1 ? QStringLiteral("IFOOD") : QStringLiteral("99FOOD");
        const int larguraLegenda = LarguraTexto(p, legenda);
        p.drawText(QRect(x, t + 39, larguraLegenda + 2, 14), Qt::AlignLeft | Qt::AlignTop, legenda);
        x += larguraLegenda + 8;
        // The edited row keeps the platform labels but skips the prices, since the inline editors
        // sit over them.
        if (linha == FPainel.LinhaEditada) continue;
        bool metade = false;
        const double preco = FPainel.PrecoDe(prod, plataforma, metade);
        const double fixo = plataforma == 1 ? prod.fixoIfood : prod.fixo99;
        // Pinned prices are drawn in blue; computed ones in black.
        UsarFonte(p, 14, 2, fixo > 0 ? CorRGB(paleta::Azul) : QColor(Qt::black));
        const QString texto = preco < 0 ? QStringLiteral("—") : ParaQString(FormatarReais(preco));
        const int larguraPreco = LarguraTexto(p, texto);
        p.drawText(QRect(x, t + 35, larguraPreco + 2, 20), Qt::AlignLeft | Qt::AlignTop, texto);
        if (metade) {
            x += larguraPreco + 8;
            DesenharPilulaFoodExtra(p, {x, t + 37, x + 44, t + 55}, QStringLiteral("500 g"),
                                    CorRGB(paleta::FundoVerde), CorRGB(paleta::VerdeEscuro), 10,
                                    true);
        }
    }
    // The row whose save is in flight shows an ellipsis instead of the pencil until the result
    // comes back.
    if (!FPainel.IdSalvando.empty() && prod.id == FPainel.IdSalvando) {
        UsarFonte(p, 11, 0, CorRGB(paleta::TextoSuave));
        EscreverTextoAlinhado(p, {w - 72, t + 20, w - 16, t + 46}, QStringLiteral("…"),
                              TAlinhamento::Direita, false);
    } else {
        const bool realce =
            linha == FPainel.LinhaEditada || (linha == LinhaSobMouse() && ZonaSobMouse() == 1);
        DesenharIconeLapis(p, w - 42 + 1, t + 20 + 1, realce, Qt::white);
    }
}

// --- the sheet ----------------------------------------------------------------------------------

TPainelTabelaFood::TPainelTabelaFood(QWidget* dono)
    : TFolhaGaveta(dono, 440, QStringLiteral("Vovoru Ridi (iFood / 99food)")) {
    using namespace utabelafood;
    // The body is a child of the drawer's body; FFiltro keeps it so the destructor can delete it.
    auto* corpo = new TCorpoTabelaFood(Gaveta()->Corpo, *this);
    FFiltro = corpo;
    RotuloIntro =
        CriarRotuloFoodExtra(corpo, corpo, 24, 12, 392, 46, 12, false, CorRGB(paleta::TextoSuave));
    RotuloIntro->setText(QStringLiteral(
        "Uma tabela de preço só pro delivery: pega os itens do catálogo e aplica uma % por cima "
        "do preço normal. Quando o preço normal sobe, o preço food sobe sozinho. O preço do PDV "
        "e do catálogo não muda."));
    CaixaConfig = CriarPainelFoodExtra(corpo, corpo, CorRGB(paleta::AzulPalido));
    CaixaConfig->setGeometry(24, 62, 392, 168);
    CaixaConfig->Tag = 16;
    ChaveAtivo = new TInterruptor(CaixaConfig);
    ChaveAtivo->setGeometry(16, 8, 364, 44);
    ChaveAtivo->DefinirTitulo(QStringLiteral("Usar tabela food"));
    ChaveAtivo->DefinirDica(QStringLiteral("Liga a lista de preços pro iFood e 99food."));
    auto rotuloPct = [&](int x, const char* texto) {
        QLabel* r = CriarRotuloFoodExtra(corpo, CaixaConfig, x, 58, 90, 18, 12, true,
                                         CorRGB(paleta::Texto));
        r->setWordWrap(false);
        r->setText(QString::fromUtf8(texto));
        return r;
    };
    // Each change of a margin field repaints the list, so computed prices follow the typed
    // percentage before it is saved.
    auto campoPct = [&](int x) {
        QLineEdit* e = CriarCampo(CaixaConfig, x, 76, 90, true);
        if (auto* anel = qobject_cast<TPainel*>(e->parentWidget())) anel->DefinirCor(Qt::white);
        DefinirCorEdit(e, Qt::white);
        DefinirDica(e, QStringLiteral("0"));
        // The connection's context is the body, so it ends when the body is deleted.
        QObject::connect(e, &QLineEdit::textChanged, corpo, [this] { AoMudarAjuste(); });
        return e;
    };
    RotuloPctIfood = rotuloPct(16, "% iFood");
    CampoPctIfood = campoPct(16);
    RotuloPct99 = rotuloPct(116, "% 99food");
    CampoPct99 = campoPct(116);
    ChaveTerminar9 = new TInterruptor(CaixaConfig);
    ChaveTerminar9->setGeometry(210, 58, 170, 36);
    ChaveTerminar9->DefinirTitulo(QStringLiteral("Terminar em ,9"));
    // Toggling a switch clears the saved-settings notice and repaints the prices, like editing a
    // margin.
    ChaveTerminar9->AoMudarChave = [this](TInterruptor*) { AoMudarAjuste(); };
    ChaveFracionar = new TInterruptor(CaixaConfig);
    ChaveFracionar->setGeometry(210, 94, 170, 36);
    ChaveFracionar->DefinirTitulo(QStringLiteral("Vender por 500 g"));
    ChaveFracionar->AoMudarChave = [this](TInterruptor*) { AoMudarAjuste(); };
    BotaoSalvarConfig =
        CriarBotao(CaixaConfig, 16, 124, 190, 36, QStringLiteral("Salvar configuração"),
                   CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { SalvarConfig(); });
    BotaoSalvarConfig->setFont(FonteKit(14, 0));
    StatusConfig = CriarRotuloFoodExtra(corpo, CaixaConfig, 216, 130, 170, 30, 12, true,
                                        CorRGB(paleta::Verde));
    // A new search cancels the edit because the rows are renumbered by the filter.
    CampoBusca = CriarCampo(corpo, 24, 242, 392, false);
    DefinirDicaBusca(CampoBusca, QStringLiteral("Buscar produto ou código"));
    QObject::connect(CampoBusca, &QLineEdit::textChanged, corpo, [this] {
        CancelarEdicao();
        AplicarFiltro();
    });
    RotuloContagem = CriarRotuloFoodExtra(corpo, corpo, 24, 286, 392, 18, 12, true, Qt::black);
    RotuloContagem->setWordWrap(false);
    RotuloStatus =
        CriarRotuloFoodExtra(corpo, corpo, 24, 306, 392, 18, 12, true, CorRGB(paleta::Verde));
    RotuloStatus->setWordWrap(false);
    // This geometry is provisional; ArrumarCorpo sets the real one from the body's height.
    Lista = new TListaFood(corpo, *this);
    Lista->setGeometry(24, 328, 392, 80);
    RotuloAjuda =
        CriarRotuloFoodExtra(corpo, corpo, 24, 0, 392, 44, 11, false, CorRGB(paleta::TextoSuave));
    // The editors are children of the list, so they are clipped to it; each sits in a rounded ring
    // that is hidden until AbrirEdicao shows it, and the body filters their events.
    auto editor = [&] {
        QLineEdit* e = CriarCampo(Lista, 0, 0, 104, true);
        auto* anel = qobject_cast<TPainel*>(e->parentWidget());
        anel->DefinirCor(CorRGB(paleta::AzulPalido));
        anel->setGeometry(0, 0, 104, 36);
        DefinirRaio(anel, 18);
        DefinirCorEdit(e, CorRGB(paleta::AzulPalido));
        AjustarFonteCampo(e, 14);
        e->setGeometry(8, 7, 80, 22);
        DefinirDica(e, QStringLiteral("seguir %"));
        e->installEventFilter(corpo);
        anel->hide();
        return e;
    };
    EditorIfood = editor();
    Editor99 = editor();
    corpo->AoSalvarEditor = [this] { SalvarEdicao(); };
    // Esc in a row editor leaves the edit and nothing else.
    FEscEdicao = new TGuardaEscEdicao(corpo, {EditorIfood, Editor99}, [this] { CancelarEdicao(); });
    // Focus leaving an editor saves the row, unless focus went to the other editor.
    corpo->AoPerderFocoEditor = [this] { AoPerderFoco(); };
    // The body is the guard: it goes first when the sheet goes (or with the drawer).
    EntregarNaInterface(FTrabalho, corpo, [this] { AoVerificarTrabalho(); });
    // Sets the fields, help text and title for both platforms before the first layout.
    DefinirPlataforma(0);
    ArrumarCorpo();
}

TPainelTabelaFood::~TPainelTabelaFood() {
    // The drawer belongs to the window and may outlive the sheet: take our controls out of it.
    // A request already sent runs to its end (the slot waits); its result is dropped.
    if (Gaveta()) delete FFiltro;
}

// Mode 0 shows both platforms, 1 only iFood and 2 only 99food.
QString TPainelTabelaFood::TituloModo() const {
    if (FPlataforma == 1) return QStringLiteral("Vovoru Ridi · iFood");
    if (FPlataforma == 2) return QStringLiteral("Vovoru Ridi · 99Food");
    return QStringLiteral("Vovoru Ridi (iFood / 99food)");
}

// Styles and radii are applied once, on the first opening; the table is reloaded on every opening.
void TPainelTabelaFood::Abrir() {
    DefinirPlataforma(FPlataforma);
    if (!Estilizado) {
        Estilizado = true;
        ReaplicarEstilos(Gaveta());
        DefinirRaio(CaixaConfig, 16);
        DefinirRaio(BotaoSalvarConfig, 18);
    }
    DefinirTituloFolha(TituloModo());
    TFolhaGaveta::Abrir();
    ArrumarCorpo();
    Carregar();
}

// Closing drops an unsaved row edit without sending it.
bool TPainelTabelaFood::Fechar() {
    CancelarEdicao();
    return TFolhaGaveta::Fechar();
}

// Out-of-range values are clamped, so 5 becomes 2 and -1 becomes 0. In mode 2 the 99food margin
// moves to x = 16, the slot the hidden iFood field leaves.
void TPainelTabelaFood::DefinirPlataforma(int plataforma) {
    CancelarEdicao();
    FPlataforma = std::clamp(plataforma, 0, 2);
    RotuloPctIfood->setVisible(FPlataforma != 2);
    CampoPctIfood->parentWidget()->setVisible(FPlataforma != 2);
    RotuloPct99->setVisible(FPlataforma != 1);
    CampoPct99->parentWidget()->setVisible(FPlataforma != 1);
    const int x99 = FPlataforma == 2 ? 16 : 116;
    RotuloPct99->move(x99, 58);
    CampoPct99->parentWidget()->move(x99, 76);
    RotuloAjuda->setText(
        FPlataforma == 0
            ? QStringLiteral("Em azul: preço fixado no item (não segue a %). A caneta abre os dois "
                             "preços na linha; deixe vazio pra voltar a seguir a % e o preço "
                             "normal.")
            : QStringLiteral("Em azul: preço fixado no item (não segue a %). A caneta abre o preço "
                             "na linha; deixe vazio pra voltar a seguir a % e o preço normal."));
    DefinirTituloFolha(TituloModo());
    // The drawer's title label is shortened only while open, when its width is known.
    if (EstaAberto())
        Gaveta()->Titulo->setText(
            EncurtarTitulo(TituloModo(), Gaveta()->Titulo->font(), Gaveta()->Titulo->width()));
    Lista->update();
}

// The list's white box lines up with the settings card and the search field above it; its rows
// keep their texts 8 px inside it.
void TPainelTabelaFood::ArrumarCorpo() {
    using namespace utabelafood;
    // 384 px of the body's height goes to the fixed parts around the list; the roomy layout needs
    // at least three rows (192 px) left, so a body of 576 px or more. Example: h = 600 gives a
    // list 216 px tall and the help text at 550.
    const int h = FFiltro ? static_cast<QWidget*>(FFiltro)->height() : 0;
    if (h - 384 >= 3 * kAlturaLinhaFood) {
        RotuloContagem->show();
        RotuloStatus->show();
        RotuloStatus->setGeometry(24, 306, 392, 18);
        Lista->setGeometry(24, 328, 392, h - 384);
        RotuloAjuda->setGeometry(24, h - 50, 392, 44);
        return;
    }
    // A body too short for three rows of the list besides: the note takes only the lines it
    // needs at the foot, and the status line, with no row of its own, speaks in the count's
    // place while it has something to say.
    const bool status = !RotuloStatus->text().isEmpty();
    RotuloContagem->setVisible(!status);
    RotuloStatus->setVisible(status);
    RotuloStatus->setGeometry(24, 286, 392, 18);
    // Example: a help text needing 44 px at h = 500 starts at 450, and the list gets max(80, 450 -
    // 6 - 310) = 134 px.
    const int alturaAjuda = std::max(18, RotuloAjuda->heightForWidth(392));
    const int topoAjuda = h - 6 - alturaAjuda;
    RotuloAjuda->setGeometry(24, topoAjuda, 392, alturaAjuda);
    Lista->setGeometry(24, 310, 392, std::max(80, topoAjuda - 6 - 310));
}

// Opens the second visible row; with fewer than two rows nothing happens.
void TPainelTabelaFood::MostrarEdicaoDemo() {
    if (Visiveis.size() >= 2) AbrirEdicao(1);
}

// Reads the fields as they stand, not the saved settings, so the list previews unsaved changes.
double TPainelTabelaFood::PrecoDe(const TProdFood& produto, int plataforma, bool& metade) const {
    const QString pct = plataforma == 2 ? CampoPct99->text() : CampoPctIfood->text();
    return CalcularPrecoFood(produto, plataforma, ParaUtf8(pct), ChaveTerminar9->Ligado(),
                             ChaveFracionar->Ligado(), metade);
}

// Relaid out after each message, because in the compact layout the status line swaps places with
// the count.
void TPainelTabelaFood::MostrarStatus(const QString& texto, bool erro) {
    utabelafood::CorRotuloTabelaFood(RotuloStatus,
                                     erro ? CorRGB(paleta::Vermelho) : CorRGB(paleta::Verde));
    RotuloStatus->setText(texto);
    ArrumarCorpo();
}

void TPainelTabelaFood::MostrarStatusConfig(const QString& texto, bool erro) {
    utabelafood::CorRotuloTabelaFood(StatusConfig,
                                     erro ? CorRGB(paleta::Vermelho) : CorRGB(paleta::Verde));
    StatusConfig->setText(texto);
}

void TPainelTabelaFood::AoMudarAjuste() {
    // Preenchendo is set while PreencherConfig writes the controls, so loading settings does not
    // wipe the config notice.
    if (Preenchendo) return;
    StatusConfig->clear();
    Lista->update();
}

void TPainelTabelaFood::PreencherConfig(const TConfigFood& config) {
    Preenchendo = true;
    ChaveAtivo->DefinirLigado(config.Ativo);
    CampoPctIfood->setText(ParaQString(config.PctIfood));
    CampoPct99->setText(ParaQString(config.Pct99));
    ChaveTerminar9->DefinirLigado(config.Terminar9);
    ChaveFracionar->DefinirLigado(config.Fracionar500g);
    Preenchendo = false;
    Lista->update();
}

// --- loading and search
// ---------------------------------------------------------------------------

void TPainelTabelaFood::Carregar() {
    // Without sending, the sample table and settings load locally and the filter keys are cleared
    // so they are rebuilt for the new products.
    if (!FoodExtraEnviaAcoes()) {
        TConfigFood config;
        TabelaFoodDemo(Produtos, config);
        PreencherConfig(config);
        Carregado = true;
        FChavesNome.clear();
        AplicarFiltro();
        return;
    }
    // A load asked while a job runs is dropped, not queued.
    if (FTrabalho.Ocupada()) return;
    // The loading text appears only before the first load, so later reloads keep the current
    // count.
    if (!Carregado) RotuloContagem->setText(QStringLiteral("Lendo os itens do catálogo…"));
    IniciarTrabalho(utabelafood::kTipoListaFood, {MontarCorpoListaFood()}, std::string());
}

void TPainelTabelaFood::AplicarFiltro() {
    // The search keys follow the list: built once per list, not per keystroke.
    if (FChavesNome.size() != Produtos.size()) {
        FChavesNome.clear();
        FChavesCodigo.clear();
        FChavesNome.reserve(Produtos.size());
        FChavesCodigo.reserve(Produtos.size());
        for (const TProdFood& p : Produtos) {
            FChavesNome.push_back(ChaveMinusculaFood(p.nome));
            FChavesCodigo.push_back(ChaveMinusculaFood(p.codigo));
        }
    }
    const std::string chave = ChaveMinusculaFood(Aparar(ParaUtf8(CampoBusca->text())));
    Visiveis.clear();
    for (std::size_t i = 0; i < Produtos.size(); ++i) {
        // An empty search matches every item; otherwise a case-folded substring of the name or the
        // code matches.
        if (chave.empty() || FChavesNome[i].find(chave) != std::string::npos ||
            FChavesCodigo[i].find(chave) != std::string::npos)
            Visiveis.push_back(static_cast<int>(i));
    }
    RotuloContagem->setText(TextoContagemFood(Produtos.size(), Visiveis.size(), !chave.empty()));
    // Scrolling returns to the top because the rows were renumbered.
    Lista->DefinirRolagem(0);
    Lista->update();
}

// --- saving -------------------------------------------------------------------------------------

void TPainelTabelaFood::SalvarConfig() {
    // A save asked while a job runs is ignored without a message.
    if (FTrabalho.Ocupada()) return;
    const std::string corpo = MontarCorpoConfigFood(
        ChaveAtivo->Ligado(), ParaUtf8(CampoPctIfood->text()), ParaUtf8(CampoPct99->text()),
        ChaveTerminar9->Ligado(), ChaveFracionar->Ligado());
    if (!FoodExtraEnviaAcoes()) {
        MostrarStatusConfig(QStringLiteral("Configuração salva. (exemplo)"), false);
        return;
    }
    MostrarStatusConfig(QStringLiteral("Salvando…"), false);
    IniciarTrabalho(utabelafood::kTipoConfigFood, {corpo}, std::string());
}

// Refused with a message while a job runs; an open edit is cancelled first, and a row outside the
// visible ones is ignored.
void TPainelTabelaFood::AbrirEdicao(int linha) {
    if (FTrabalho.Ocupada()) {
        MostrarStatus(QStringLiteral("Aguarde: ainda salvando…"), false);
        return;
    }
    if (LinhaEditada >= 0) CancelarEdicao();
    if (linha < 0 || linha >= static_cast<int>(Visiveis.size())) return;
    const TProdFood& prod = Produtos[static_cast<std::size_t>(Visiveis[linha])];
    LinhaEditada = linha;
    const int t = linha * utabelafood::kAlturaLinhaFood - Lista->Rolagem();
    const int w = Lista->width();
    // Example at list width 392 in mode 0: the 99food editor starts at 167 + 70 = 237; in mode 2
    // it takes 70 since it is the only column.
    const int x99 = FPlataforma == 2 ? 70 : (w - 58) / 2 + 70;
    const struct {
        QLineEdit* Editor;
        int Esquerda;
        double Fixo;
        bool Mostra;
    } editores[] = {{EditorIfood, 58, prod.fixoIfood, MostraIfood()},
                    {Editor99, x99, prod.fixo99, Mostra99()}};
    for (const auto& e : editores) {
        // An editor is filled with the pinned price, or left empty when the platform follows the
        // percentage.
        e.Editor->setText(e.Fixo > 0 ? ParaQString(FormatarNumero(e.Fixo, "0.00", FormatoVirgula))
                                     : QString());
        QWidget* anel = e.Editor->parentWidget();
        anel->setGeometry(e.Esquerda, t + 28 - 2, 104, 36);
        // A hidden editor still holds its pinned value, so saving the row sends no change for the
        // platform that is not shown.
        anel->setVisible(e.Mostra);
        if (e.Mostra) anel->raise();
    }
    Lista->update();
    FEscEdicao->Armar();
    // Focus goes to the first shown editor with its text selected, so typing replaces it.
    QLineEdit* foco = MostraIfood() ? EditorIfood : Editor99;
    foco->setFocus();
    foco->selectAll();
}

void TPainelTabelaFood::CancelarEdicao() {
    // Returns early when no edit is open and both editors are hidden, so repeated cancels do
    // nothing.
    if (LinhaEditada < 0 && EditorIfood->parentWidget()->isHidden() &&
        Editor99->parentWidget()->isHidden())
        return;
    FEscEdicao->Desarmar();
    LinhaEditada = -1;
    EditorIfood->parentWidget()->hide();
    Editor99->parentWidget()->hide();
    Lista->update();
}

void TPainelTabelaFood::AoPerderFoco() {
    // Runs one event-loop turn after the focus loss, so focus has already settled on its new
    // widget.
    if (LinhaEditada < 0) return;
    QWidget* foco = QApplication::focusWidget();
    if (foco == EditorIfood || foco == Editor99) return;
    SalvarEdicao();
}

void TPainelTabelaFood::SalvarEdicao() {
    // A stale row index, for instance after the list shrank, is ignored.
    if (LinhaEditada < 0 || LinhaEditada >= static_cast<int>(Visiveis.size())) return;
    double ifood = 0, n99 = 0;
    // An unreadable or negative value shows the message and leaves the editors open for
    // correction.
    if (!LerNumero(ParaUtf8(EditorIfood->text()), ifood) ||
        !LerNumero(ParaUtf8(Editor99->text()), n99) || ifood < 0 || n99 < 0) {
        MostrarStatus(
            QStringLiteral("Preço inválido. Use só números, ex.: 12,90 (vazio = seguir a %)."),
            true);
        return;
    }
    // One job at a time: a save never replaces a running one (its result would be lost).
    if (FTrabalho.Ocupada()) {
        MostrarStatus(QStringLiteral("Aguarde: ainda salvando…"), false);
        return;
    }
    ifood = ArredondarAoCentavo(ifood);
    n99 = ArredondarAoCentavo(n99);
    // The product is taken before CancelarEdicao resets LinhaEditada.
    TProdFood& prod = Produtos[static_cast<std::size_t>(Visiveis[LinhaEditada])];
    CancelarEdicao();
    std::vector<std::string> corpos = MontarCorposFixarFood(prod, ifood, n99);
    // Nothing changed by half a cent: nothing is sent and no notice is shown.
    if (corpos.empty()) return;
    // The id and the new values travel with the job, so the result handler finds the product even
    // if the list changed meanwhile; dot formatting matches what LerValorExtraFood reads back.
    const std::string extra =
        prod.id + "|" + FormatarNumeroPonto(ifood) + "|" + FormatarNumeroPonto(n99);
    // Without sending, the new prices apply to the product at once.
    if (!FoodExtraEnviaAcoes()) {
        prod.fixoIfood = ifood;
        prod.fixo99 = n99;
        MostrarStatus(QStringLiteral("Preço de “") + ParaQString(prod.nome) +
                          QStringLiteral("” salvo na Vovoru Ridi. (exemplo)"),
                      false);
        Lista->update();
        return;
    }
    // Marks the row so PintarLinha draws the ellipsis until the result arrives.
    IdSalvando = prod.id;
    MostrarStatus(QStringLiteral("Salvando…"), false);
    IniciarTrabalho(utabelafood::kTipoFixarFood, std::move(corpos), extra);
    Lista->update();
}

// --- the job ------------------------------------------------------------------------------------

void TPainelTabelaFood::IniciarTrabalho(int tipo, std::vector<std::string> corpos,
                                        const std::string& extra) {
    // A new TTrabFood per request; its Tipo and Extra come back unchanged to TratarResultado.
    auto trabalho = std::make_unique<TTrabFood>();
    trabalho->Corpos = std::move(corpos);
    trabalho->Tipo = tipo;
    trabalho->Extra = extra;
    FTrabalho.Iniciar(std::move(trabalho));
}

void TPainelTabelaFood::AoVerificarTrabalho() {
    FTrabalho.Colher([this](TTrabFood& trabalho) { TratarResultado(trabalho); });
}

// The saving mark is cleared for every kind of result, so no row keeps its ellipsis.
void TPainelTabelaFood::TratarResultado(TTrabFood& t) {
    using namespace utabelafood;
    IdSalvando.clear();
    switch (t.Tipo) {
        case kTipoListaFood: {
            // A failed load keeps the products already shown and shows the error in red.
            if (!t.Ok) {
                RotuloContagem->clear();
                MostrarStatus(ParaQString(t.Erro), true);
                Lista->update();
                return;
            }
            bool temConfig = false;
            TConfigFood config;
            std::vector<TProdFood> lidos;
            const bool lido = LerListaTabelaFood(t.Resposta, temConfig, config, lidos);
            // The form is overwritten only when the answer carried settings.
            if (temConfig) PreencherConfig(config);
            Produtos = std::move(lidos);
            FChavesNome.clear();
            Carregado = true;
            // On an unreadable answer the product list becomes empty, since LerListaTabelaFood
            // clears it before parsing.
            if (lido)
                MostrarStatus(QString(), false);
            else
                MostrarStatus(QStringLiteral("Não consegui ler a lista que o servidor mandou."),
                              true);
            AplicarFiltro();
            return;
        }
        case kTipoConfigFood:
            if (t.Ok)
                MostrarStatusConfig(QStringLiteral("Configuração salva."), false);
            else
                MostrarStatusConfig(ParaQString(t.Erro), true);
            return;
        case kTipoFixarFood: {
            // Fewer than three parts leaves the products untouched; only a failure message can
            // follow.
            const std::vector<std::string> partes = SepararExtraFood(t.Extra);
            if (partes.size() >= 3) {
                const double ifood = LerValorExtraFood(partes[1]);
                const double n99 = LerValorExtraFood(partes[2]);
                // A run that failed on its second body still changed the first platform on the
                // server (the iFood body goes first): the row shows what the server holds.
                const bool tudo = t.Ok;
                // Example: two bodies, the first succeeds and the second fails, so Enviados is 1
                // and only the iFood price is updated; a single failed body updates nothing.
                const bool soIfood = !t.Ok && t.Enviados >= 1 && t.Corpos.size() == 2;
                std::string nome;
                // Every product with this id is updated, and the name of the last match goes into
                // the notice.
                for (TProdFood& p : Produtos) {
                    if (p.id != partes[0]) continue;
                    if (tudo || soIfood) p.fixoIfood = ifood;
                    if (tudo) p.fixo99 = n99;
                    nome = p.nome;
                }
                if (t.Ok)
                    MostrarStatus(QStringLiteral("Preço de “") + ParaQString(nome) +
                                      QStringLiteral("” salvo na Vovoru Ridi."),
                                  false);
            }
            if (!t.Ok) MostrarStatus(ParaQString(t.Erro), true);
            Lista->update();
            return;
        }
        // An unknown job kind only repaints the list.
        default:
            Lista->update();
            return;
    }
}

}  // namespace ov
