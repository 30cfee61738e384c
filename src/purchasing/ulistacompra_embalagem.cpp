/*
 * Runs the packaging step of adding a product to the shopping list: a painted card per packaging
 * of the chosen product plus a loose card, and a hidden form to create a new packaging from one of
 * seven kinds and a content amount. Preparar must come first, since it copies the product that
 * painting, clicks and saving all read. Painting and clicks recompute the same hit zones from the
 * packaging count, so both always agree with what is drawn. A chosen, newly created or loose
 * packaging reaches the owner through AoEscolher, and removing or creating one calls the server
 * under the wait cursor.
 */
#include "purchasing/ulistacompra_embalagem.h"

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

// Builds the widgets once. The form panel starts hidden, and its fixed offsets (chips at 40, field
// at 144, error at 188, button at 210) fit inside the 270 px height that DistribuirEmbalagens
// gives the panel.
TFolhaEmbalagemLc::TFolhaEmbalagemLc(QObject* dono, QWidget* corpo) : QObject(dono) {
    using namespace ulistacomprapg;
    const QColor azul = CorRGB(paleta::Azul);
    PaginaEmbalagens = CriarPaginaLateral(corpo);
    CartoesEmbalagem = new TQuadroListaCompra(PaginaEmbalagens);
    CartoesEmbalagem->AoPintar = [this](QPainter& p) { PintarEmbalagens(p); };
    CartoesEmbalagem->AoClicar = [this](QPoint p) { CliqueEmbalagens(p); };
    CartoesEmbalagem->setCursor(Qt::PointingHandCursor);
    BotaoNovaEmbalagem = CriarBotao(PaginaEmbalagens, 24, 0, 412, 44,
                                    QStringLiteral("+  Nova embalagem (caixa, meia caixa, saco…)"),
                                    azul, Qt::white, [this](TPainel*) { MostrarNovaEmbalagem(); });
    PainelNovaEmbalagem = new TPainel(PaginaEmbalagens);
    PainelNovaEmbalagem->DefinirCor(Qt::white);
    PainelNovaEmbalagem->hide();
    TituloNovaEmbalagem = CriarRotuloListaCompra(PainelNovaEmbalagem, 16, 0x000000, true, 14, 380,
                                                 12, QStringLiteral("Nova embalagem"));
    ChipsEmbalagem = new TQuadroListaCompra(PainelNovaEmbalagem);
    ChipsEmbalagem->setGeometry(16, 40, 380, 76);
    ChipsEmbalagem->AoPintar = [this](QPainter& p) { PintarChipsEmbalagem(p); };
    ChipsEmbalagem->AoClicar = [this](QPoint p) { CliqueChipsEmbalagem(p); };
    ChipsEmbalagem->setCursor(Qt::PointingHandCursor);
    RotuloConteudoEmbalagem =
        CriarRotulo(PainelNovaEmbalagem, 16, 122, 380, QStringLiteral("Quanto vem nela (kg)"));
    CampoConteudoEmbalagem = CriarCampo(PainelNovaEmbalagem, 16, 144, 380, true);
    // Each edit of the content renames the button and clears a stale error. FSilenciar skips this
    // while Preparar empties the field, and Preparar then sets the caption itself.
    QObject::connect(CampoConteudoEmbalagem, &QLineEdit::textChanged, this, [this] {
        if (FSilenciar) return;
        BotaoUsarEmbalagem->DefinirLegenda(ParaQString("Usar \"" + TextoUsarEmbalagem() + "\""));
        ErroEmbalagem->clear();
    });
    ErroEmbalagem =
        CriarRotuloListaCompra(PainelNovaEmbalagem, 16, paleta::Vermelho, true, 13, 380, 188);
    BotaoUsarEmbalagem =
        CriarBotao(PainelNovaEmbalagem, 16, 210, 380, 44, QStringLiteral("Usar \"Caixa\""), azul,
                   Qt::white, [this](TPainel*) { SalvarNovaEmbalagem(); });
}

// Resets the form for a new product: first kind, empty content, no error. The form opens at once
// when the product has no packaging yet, because the only other choice would then be loose.
void TFolhaEmbalagemLc::Preparar(const TProdBusca& produto) {
    ProdutoEscolhido = TProdBusca(produto);
    TipoNovaEmbalagem = 0;
    FSilenciar = true;
    CampoConteudoEmbalagem->clear();
    FSilenciar = false;
    ErroEmbalagem->clear();
    PainelNovaEmbalagem->setVisible(ProdutoEscolhido.Embalagens.empty());
    const std::string unidade = NormalizarUnidadeCompra(ProdutoEscolhido.Unidade);
    RotuloConteudoEmbalagem->setText(ParaQString("Quanto vem nela (" + unidade + ")"));
    // The hint follows the product's normalized unit, with one example for kg and another for any
    // other unit.
    DefinirDica(CampoConteudoEmbalagem,
                unidade == "kg" ? QStringLiteral("Ex.: 18") : QStringLiteral("Ex.: 12"));
    BotaoUsarEmbalagem->DefinirLegenda(ParaQString("Usar \"" + TextoUsarEmbalagem() + "\""));
}

void TFolhaEmbalagemLc::Distribuir(int largura, int altura) {
    PaginaEmbalagens->setGeometry(0, 0, largura, altura);
    // A hidden page is not laid out here. MostrarNovaEmbalagem and the click handlers call
    // DistribuirEmbalagens when the layout changes.
    if (!PaginaEmbalagens->isHidden()) DistribuirEmbalagens();
}

void TFolhaEmbalagemLc::Escolher(const TEmbalagem& embalagem) {
    // Copies: the choice may close the sheet and the packaging may be one of the product's.
    const TProdBusca produto = ProdutoEscolhido;
    const TEmbalagem escolhida = embalagem;
    // With no AoEscolher set, the choice is dropped.
    if (AoEscolher) AoEscolher(produto, escolhida);
}

void TFolhaEmbalagemLc::DistribuirEmbalagens() {
    const int n = static_cast<int>(ProdutoEscolhido.Embalagens.size());
    // The canvas height is the header, n cards at 74 px each and the loose card. For example, 2
    // packagings give 2*74+114 = 262, and the loose card ends at 40+148+64 = 252. The width never
    // goes below 460 so the 436 px cards fit.
    CartoesEmbalagem->setGeometry(0, 0, std::max(460, PaginaEmbalagens->width()), n * 74 + 114);
    // The form and the new-packaging button share one slot below the loose card, at y = n*74+120.
    // Only one of them shows at a time.
    if (!PainelNovaEmbalagem->isHidden()) {
        BotaoNovaEmbalagem->hide();
        PainelNovaEmbalagem->setGeometry(24, n * 74 + 120, 412, 270);
    } else {
        BotaoNovaEmbalagem->setGeometry(24, n * 74 + 120, 412, 44);
        BotaoNovaEmbalagem->show();
    }
    CartoesEmbalagem->update();
}

namespace ulistacomprapg {

// The cards of the packaging page: one per packaging (use, and its remove area), then loose.
std::vector<TZonaQuadro> ZonasDosCartoesEmbalagem(int embalagens) {
    // Cards start at y 40 with a 74 px step and are 64 px tall. Type 1 is "use" over x 24..392,
    // and type 2 is the 44 px remove strip at the right edge. The loose card is a type-1 zone with
    // index -1 and has no remove strip.
    std::vector<TZonaQuadro> zonas;
    for (int k = 0; k < embalagens; ++k) {
        const int y = 40 + k * 74;
        zonas.push_back({{24, y, 436 - 44, y + 64}, 1, k});
        zonas.push_back({{436 - 44, y, 436, y + 64}, 2, k});
    }
    const int y = 40 + embalagens * 74;
    zonas.push_back({{24, y, 436, y + 64}, 1, -1});
    return zonas;
}

// The chips of the packaging kinds, wrapped to the width.
std::vector<TZonaQuadro> ZonasDosChips(int largura) {
    const QFontMetrics m(FonteKit(13, 2));
    std::vector<TZonaQuadro> zonas;
    int x = 0;
    int y = 0;
    for (int k = 0; k < 7; ++k) {
        const int w = m.horizontalAdvance(QString::fromUtf8(TiposEmbalagem[k])) + 26;
        // Wraps to a new row, 38 px lower, only when the chip would overflow and is not the first
        // on its row. A chip wider than the whole width therefore still takes a row of its own
        // rather than looping.
        if (x > 0 && x + w > largura) {
            x = 0;
            y += 38;
        }
        zonas.push_back({{x, y, x + w, y + 32}, 0, k});
        x += w + 6;
    }
    return zonas;
}

}  // namespace ulistacomprapg

// Draws a card for each packaging, then the loose card last, in the same positions that
// ZonasDosCartoesEmbalagem returns.
void TFolhaEmbalagemLc::PintarEmbalagens(QPainter& p) {
    using namespace ulistacomprapg;
    p.fillRect(CartoesEmbalagem->rect(), CorRGB(paleta::FundoAzul));
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor cinza = CorRGB(paleta::TextoSuave);
    UsarFonte(p, 14, 0, cinza);
    EscreverTextoAlinhado(p, {24, 12, 436, 32}, QStringLiteral("Como você vai comprar?"),
                          TAlinhamento::Esquerda, true);
    const TEmbalagens& embalagens = ProdutoEscolhido.Embalagens;
    const int n = static_cast<int>(embalagens.size());
    const std::string unidade = NormalizarUnidadeCompra(ProdutoEscolhido.Unidade);
    auto cartao = [&](int y, const std::string& titulo, const std::string& linha, bool tirar) {
        CartaoLc(p, {24, y, 436, y + 64}, 14, Qt::white, CorRGB(paleta::LinhaAzul));
        UsarFonte(p, 15, 2, Qt::black);
        EscreverTextoAlinhado(p, {40, y + 10, 436 - 52, y + 30}, ParaQString(titulo),
                              TAlinhamento::Esquerda, true);
        UsarFonte(p, 12, 0, cinza);
        EscreverTextoAlinhado(p, {40, y + 34, 436 - 52, y + 52}, ParaQString(linha),
                              TAlinhamento::Esquerda, true);
        if (!tirar) return;
        p.save();
        p.setPen(CorRGB(paleta::LinhaAzul));
        p.drawLine(436 - 44, y + 1, 436 - 44, y + 62);
        p.restore();
        DesenharIconeSvg(p, 436 - 22, y + 32, 2.2, clNone, cinza, "M6 6l12 12M18 6 6 18", 14);
    };
    // Adds the last purchase's price and date only when that purchase used this packaging,
    // compared case-insensitively. For the loose card, the purchase must have had no packaging.
    auto ultima = [&](const std::string& nome) {
        const TUltimaCompra u = UltimaCompraDaEmbalagem(ProdutoEscolhido, nome);
        const bool mesma = nome.empty()
                               ? u.Embalagem.empty()
                               : ParaQString(u.Embalagem).toLower() == ParaQString(nome).toLower();
        if (!u.Tem || !mesma) return std::string();
        return " · última " + FormatarReais(u.Preco) + " em " + FormatarDataCurta(u.Quando);
    };
    for (int k = 0; k < n; ++k) {
        const TEmbalagem& e = embalagens[static_cast<std::size_t>(k)];
        cartao(40 + k * 74, e.Nome,
               "Vem " + FormatarQuantidadeListaCompra(e.Conteudo) + " " + unidade + ultima(e.Nome),
               true);
    }
    cartao(40 + n * 74, "Avulso (por " + unidade + ")", "Comprar por " + unidade + ultima(""),
           false);
    ZonasEmbalagem = ZonasDosCartoesEmbalagem(n);
}

void TFolhaEmbalagemLc::CliqueEmbalagens(QPoint ponto) {
    using namespace ulistacomprapg;
    // Zones are rebuilt here rather than taken from the last paint, so a click that lands before
    // any paint still hits the right card.
    ZonasEmbalagem = ZonasDosCartoesEmbalagem(static_cast<int>(ProdutoEscolhido.Embalagens.size()));
    const auto zona =
        std::find_if(ZonasEmbalagem.begin(), ZonasEmbalagem.end(),
                     [&](const TZonaQuadro& z) { return Dentro(z.Retangulo, ponto); });
    if (zona == ZonasEmbalagem.end()) return;
    const int indice = zona->Indice;
    TEmbalagens& embalagens = ProdutoEscolhido.Embalagens;
    if (zona->Tipo == 1) {
        // Index -1 means the loose card, which is passed on as an empty packaging built in place.
        const TEmbalagem escolhida =
            indice < 0 ? TEmbalagem{"", "", 1} : embalagens[static_cast<std::size_t>(indice)];
        Escolher(escolhida);
        return;
    }
    const TEmbalagem tirada = embalagens[static_cast<std::size_t>(indice)];
    // Without a Perguntar callback, nothing is ever removed.
    if (!Perguntar ||
        !Perguntar(QStringLiteral("Tirar embalagem"),
                   ParaQString("Tirar \"" + tirada.Nome +
                               "\" das opções desse produto? As compras antigas continuam "
                               "iguais."),
                   QStringLiteral("Tirar"), QStringLiteral("Voltar")))
        return;
    // The packaging is taken out of the local copy before the server answers. On a refusal it goes
    // back at the same index, so the card order is unchanged.
    embalagens.erase(embalagens.begin() + indice);
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = DesativarEmbalagem(tirada.Id, erro);
    }
    if (!ok) {
        // Refused: the packaging is still on the server, so it stays an option here too.
        embalagens.insert(embalagens.begin() + indice, tirada);
        ErroEmbalagem->setText(ParaQString(erro));
        // The error label lives inside the form, so the form is opened to make the refusal
        // visible.
        PainelNovaEmbalagem->show();
    }
    DistribuirEmbalagens();
}

void TFolhaEmbalagemLc::PintarChipsEmbalagem(QPainter& p) {
    using namespace ulistacomprapg;
    p.setRenderHint(QPainter::Antialiasing, true);
    // Zones are rebuilt from the current width on every paint and again on every click, which
    // keeps hits right after a resize rewraps the chips.
    ZonasChips = ZonasDosChips(ChipsEmbalagem->width());
    for (const TZonaQuadro& z : ZonasChips) {
        const bool escolhido = z.Indice == TipoNovaEmbalagem;
        DesenharPilula(p, z.Retangulo, QString::fromUtf8(TiposEmbalagem[z.Indice]),
                       escolhido ? CorRGB(paleta::AzulSelecao) : QColor(Qt::white),
                       escolhido ? CorRGB(paleta::Azul) : CorRGB(paleta::Texto), Qt::white, 13,
                       escolhido ? CorRGB(paleta::Azul) : CorRGB(paleta::LinhaAzul));
    }
}

// Picking a kind repaints the chips and renames the button. A click between chips changes nothing.
void TFolhaEmbalagemLc::CliqueChipsEmbalagem(QPoint ponto) {
    ZonasChips = ulistacomprapg::ZonasDosChips(ChipsEmbalagem->width());
    for (const TZonaQuadro& z : ZonasChips)
        if (ulistacomprapg::Dentro(z.Retangulo, ponto)) {
            TipoNovaEmbalagem = z.Indice;
            ChipsEmbalagem->update();
            BotaoUsarEmbalagem->DefinirLegenda(
                ParaQString("Usar \"" + TextoUsarEmbalagem() + "\""));
            return;
        }
}

// Showing the form hides the new-packaging button through the relayout, then moves the focus to
// the content field.
void TFolhaEmbalagemLc::MostrarNovaEmbalagem() {
    PainelNovaEmbalagem->show();
    DistribuirEmbalagens();
    ulistacomprapg::FocarSePuder(CampoConteudoEmbalagem);
}

std::string TFolhaEmbalagemLc::TextoUsarEmbalagem() const {
    // The clamp keeps an out-of-range kind index from reading past the seven kinds.
    const int tipo = std::clamp(TipoNovaEmbalagem, 0, 6);
    const double c = LerNumeroDigitado(LerTextoCampo(CampoConteudoEmbalagem));
    std::string texto = TiposEmbalagem[tipo];
    // The amount and unit are added only for a positive content. With an empty or unreadable
    // field, the name is the bare kind.
    if (c > 0)
        texto += " " + FormatarQuantidadeListaCompra(c) + " " +
                 NormalizarUnidadeCompra(ProdutoEscolhido.Unidade);
    return texto;
}

void TFolhaEmbalagemLc::SalvarNovaEmbalagem() {
    const double c = LerNumeroDigitado(LerTextoCampo(CampoConteudoEmbalagem));
    // Written as !(c > 0) so that zero, negatives and a non-number all fail.
    if (!(c > 0)) {
        ErroEmbalagem->setText(QStringLiteral("Diga quanto vem na embalagem."));
        return;
    }
    TEmbalagem nova;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        // The packaging is created under the same name the button shows.
        ok = CriarEmbalagem(ProdutoEscolhido.Id, TextoUsarEmbalagem(), c, nova, erro);
    }
    if (!ok) {
        ErroEmbalagem->setText(ParaQString(erro));
        return;
    }
    // The new packaging is chosen at once and is not added to ProdutoEscolhido's list, so the
    // cards only show it after another Preparar.
    Escolher(nova);
}

}  // namespace ov
