/*
 * Lays out two strips of a report page. TBarraPeriodo is a row of period pills plus a "De [date]
 * até [date] Buscar" group; TFaixaCartoes is a row of figure cards that can fold into a wrapped
 * summary line. On each resize the caller runs Dispor, DisporEmLinhas or DisporResumo, which place
 * the widgets and shorten pills and captions only when space runs out. They also record the
 * bottoms (FundoBarra, AlturaAtual) that the page reads to place what follows. Pills and Buscar
 * report through AoEscolherPilula and AoBuscar, and LigarBarraPeriodo wires these to a period
 * index and a reload. TextosCortados returns the whole text of each piece that was shortened.
 */
#include "widgets/ubarraperiodo.h"

#include "widgets/ucabecalhopg.h"
#include "widgets/ucalendario.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/umascara.h"
#include "widgets/upainel.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QDate>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <vector>

namespace ov {

namespace ubarraperiodo {

// Room a pill keeps around its caption, and the least a pill ever gets.
constexpr int kFolgaPilula = 12;
constexpr int kPisoPilula = 44;
// Between the last pill and "De" when both share a row.
constexpr int kEspacoPilulasDatas = 24;

QString TextoQueCabe(const QFont& fonte, const QString& texto, int largura) {
    const QFontMetrics fm(fonte);
    // A text that fits comes back unchanged; otherwise it is cut with a trailing ellipsis, and a
    // negative width is treated as 0.
    if (fm.horizontalAdvance(texto) <= largura) return texto;
    return fm.elidedText(texto, Qt::ElideRight, std::max(0, largura));
}

}  // namespace ubarraperiodo

bool TextoCabeNoRotulo(const QLabel* rotulo) {
    // A null or empty label counts as fitting; the height check allows 2 pixels of slack over the
    // contents rectangle.
    if (!rotulo || rotulo->text().isEmpty()) return true;
    const QFontMetrics fm(rotulo->font());
    return fm.horizontalAdvance(rotulo->text()) <= rotulo->contentsRect().width() &&
           fm.height() <= rotulo->contentsRect().height() + 2;
}

// ---- TBarraPeriodo ------------------------------------------------------------------------------

TBarraPeriodo::TBarraPeriodo(QObject* dono, QWidget* pai, const TOpcoesBarraPeriodo& opcoes)
    : QObject(dono), FOpcoes(opcoes) {
    const auto& o = FOpcoes;
    for (int i = 0; i < o.Pilulas.size(); ++i) {
        auto* b = new TBotaoHover(pai);
        // This is only a starting geometry (fixed width at a fixed pitch); DisporPilulas replaces
        // it on the first layout.
        b->setGeometry(o.EsquerdaPilulas + (o.LarguraPilula + o.EspacoPilulas) * i, o.TopoPilulas,
                       o.LarguraPilula, o.AlturaPilula);
        b->setFont(FonteKit(15, 2));
        b->DefinirLegenda(o.Pilulas[i]);
        b->setCursor(Qt::PointingHandCursor);
        b->Tag = i;
        // The index is captured by value, so each pill reports its own position. AoEscolherPilula
        // is tested at click time, so it may be set after construction.
        b->AoClicar = [this, i](TPainel*) {
            if (AoEscolherPilula) AoEscolherPilula(i);
        };
        FPilulas.push_back(b);
    }
    FLarguraPilulas = o.LarguraPilula;
    FTopoPilulas = o.TopoPilulas;

    FRotuloDe = CriarTextoLivre(pai, 15, true, Qt::black, false);
    FRotuloDe->setText(QStringLiteral("De"));
    FRotuloAte = CriarTextoLivre(pai, 15, true, Qt::black, false);
    FRotuloAte->setText(QStringLiteral("até"));
    // With a calendar, TCampoData fields search whenever they change; without one, plain edits
    // with a date mask search on Enter.
    if (o.Calendario) {
        auto aoMudar = [this](TCampoData*) {
            if (AoBuscar) AoBuscar();
        };
        FCampoDe = new TCampoData(this, pai, 0, o.TopoDatas, aoMudar);
        FCampoAte = new TCampoData(this, pai, 0, o.TopoDatas, aoMudar);
        FEdicaoDe = FCampoDe->Edicao();
        FEdicaoAte = FCampoAte->Edicao();
    } else {
        FEdicaoDe = CriarCampo(pai, 0, o.TopoDatas, o.LarguraCampo, false);
        FEdicaoAte = CriarCampo(pai, 0, o.TopoDatas, o.LarguraCampo, false);
        for (QLineEdit* c : {FEdicaoDe, FEdicaoAte}) {
            // Ten characters hold a "dd/MM/yyyy" date.
            c->setMaxLength(10);
            new TMascarador(this, tmData, c);
            connect(c, &QLineEdit::returnPressed, this, [this] {
                if (AoBuscar) AoBuscar();
            });
        }
    }
    FBuscar = CriarBotao(pai, 0, o.TopoDatas, 96, 38, QStringLiteral("Buscar"),
                         CorRGB(paleta::Azul), Qt::white, [this](TPainel*) {
                             if (AoBuscar) AoBuscar();
                         });
    FBuscar->setFont(FonteKit(o.FonteBuscar, o.BuscarNegrito ? 2 : 0));
    FBuscar->setCursor(Qt::PointingHandCursor);
    // The first pill starts out marked as the chosen one.
    MarcarPilula(0);
}

TBotaoHover* TBarraPeriodo::Pilula(int indice) const {
    if (indice < 0 || indice >= QuantidadePilulas()) return nullptr;
    return FPilulas[static_cast<size_t>(indice)];
}

QWidget* TBarraPeriodo::MolduraDe() const {
    // The widget the layout moves is the calendar field's panel, or else the edit's parent frame.
    return FCampoDe ? static_cast<QWidget*>(FCampoDe->PainelCampo()) : FEdicaoDe->parentWidget();
}

QWidget* TBarraPeriodo::MolduraAte() const {
    return FCampoAte ? static_cast<QWidget*>(FCampoAte->PainelCampo()) : FEdicaoAte->parentWidget();
}

void TBarraPeriodo::MarcarPilula(int indice) {
    for (int i = 0; i < QuantidadePilulas(); ++i) {
        const bool escolhida = i == indice;
        TBotaoHover* b = FPilulas[static_cast<size_t>(i)];
        b->CorNormal = CorRGB(escolhida ? paleta::Azul : paleta::AzulPalido);
        b->CorHover = CalcularCorHover(b->CorNormal);
        // The current hover state is applied again, so a pill under the pointer keeps its hover
        // shade after its colours change.
        b->DefinirCor(b->EmHover ? b->CorHover : b->CorNormal);
        b->DefinirCorFonte(escolhida ? QColor(Qt::white) : CorRGB(paleta::Azul));
        b->update();
    }
}

int TBarraPeriodo::LarguraDatas() const {
    const int w = FOpcoes.LarguraCampo;
    // This matches PecasDatas piece by piece: 26 + 2, w + 12, 32 + 2, w + EspacoBuscar, then 96.
    // With w 130 and EspacoBuscar 10 that is 28 + 130 + 12 + 34 + 130 + 10 + 96 = 440.
    return 28 + w + 12 + 34 + w + FOpcoes.EspacoBuscar + 96;
}

int TBarraPeriodo::FimPilulas() const {
    const int n = QuantidadePilulas();
    if (n < 1) return FOpcoes.EsquerdaPilulas;
    // This is the right edge at full width: n pills and n - 1 gaps.
    return FOpcoes.EsquerdaPilulas + n * FOpcoes.LarguraPilula + (n - 1) * FOpcoes.EspacoPilulas;
}

int TBarraPeriodo::LarguraMinimaPilula(int indice) const {
    const QFontMetrics fm(FPilulas[static_cast<size_t>(indice)]->font());
    return fm.horizontalAdvance(FOpcoes.Pilulas[indice]) + ubarraperiodo::kFolgaPilula;
}

// The pills keep one width: the widest caption's, never more than their full width.
int TBarraPeriodo::LarguraMinimaPilulas() const {
    int minima = 0;
    for (int i = 0; i < QuantidadePilulas(); ++i)
        minima = std::max(minima, LarguraMinimaPilula(i));
    // The cap keeps one long caption from widening every pill beyond the configured width.
    return std::min(minima, FOpcoes.LarguraPilula);
}

int TBarraPeriodo::DisporPilulas(int direita, int topo) {
    const auto& o = FOpcoes;
    const int n = QuantidadePilulas();
    FTopoPilulas = topo;
    FLinhasPilulas = 1;
    if (n < 1) return o.EsquerdaPilulas;
    const int espaco = direita - o.EsquerdaPilulas;
    const int minima = LarguraMinimaPilulas();
    // As many a row as fit at their least width, the rows then evened out (2 + 2, not 3 + 1).
    int porLinha = n;
    // For example, 4 pills with a least width of 100, a gap of 8 and 330 of space: 4 needs 424, 3
    // needs 316, so 3 a row. That makes 2 rows, and evening them out gives 2 a row, each
    // clamp((330 - 8) / 2 = 161, 100, LarguraPilula) wide.
    while (porLinha > 1 && porLinha * minima + (porLinha - 1) * o.EspacoPilulas > espaco)
        --porLinha;
    FLinhasPilulas = (n + porLinha - 1) / porLinha;
    porLinha = (n + FLinhasPilulas - 1) / FLinhasPilulas;
    int largura =
        std::clamp((espaco - (porLinha - 1) * o.EspacoPilulas) / porLinha, minima, o.LarguraPilula);
    // One pill alone wider than its row: only now does its caption give way.
    if (largura > espaco) largura = std::max(ubarraperiodo::kPisoPilula, espaco);
    FLarguraPilulas = largura;
    for (int i = 0; i < n; ++i) {
        TBotaoHover* b = FPilulas[static_cast<size_t>(i)];
        b->setGeometry(o.EsquerdaPilulas + (largura + o.EspacoPilulas) * (i % porLinha),
                       topo + (o.AlturaPilula + o.EspacoPilulas) * (i / porLinha), largura,
                       o.AlturaPilula);
        // The caption is cut to 8 pixels less than the pill's width; the tooltip carries the whole
        // caption only when it was cut.
        const QString texto = ubarraperiodo::TextoQueCabe(b->font(), o.Pilulas[i], largura - 8);
        b->DefinirLegenda(texto);
        b->setToolTip(texto == o.Pilulas[i] ? QString() : o.Pilulas[i]);
    }
    // The returned value is the right edge of the fullest row, which Dispor uses to keep the dates
    // clear of the pills.
    return o.EsquerdaPilulas + porLinha * largura + (porLinha - 1) * o.EspacoPilulas;
}

void TBarraPeriodo::PosicionarCampos() {
    if (FCampoDe) {
        FCampoDe->Posicionar();
        FCampoAte->Posicionar();
    }
}

void TBarraPeriodo::Dispor(int xDatas, int direitaPilulas) {
    const auto& o = FOpcoes;
    // The pills share the date row when their band overlaps the 38-pixel date band vertically.
    const bool mesmaLinha =
        o.TopoPilulas < o.TopoDatas + 38 && o.TopoDatas < o.TopoPilulas + o.AlturaPilula;
    const int direita = mesmaLinha
                            ? std::min(direitaPilulas, xDatas - ubarraperiodo::kEspacoPilulasDatas)
                            : direitaPilulas;
    const int fim = DisporPilulas(direita, o.TopoPilulas);
    if (mesmaLinha && QuantidadePilulas() > 0)
        xDatas = std::max(xDatas, fim + ubarraperiodo::kEspacoPilulasDatas);

    FXDatas = xDatas;
    int x = xDatas;
    for (const TPecaDatas& p : PecasDatas()) {
        // The pieces go left to right, each with its own width, gap and vertical offset: the
        // 22-pixel labels sit 8 lower in the 38-pixel row.
        p.Controle->setGeometry(x, o.TopoDatas + p.DeslocamentoY, p.Largura, p.Altura);
        x += p.Largura + p.Espaco;
    }
    FFundoDatas = o.TopoDatas + 38;
    PosicionarCampos();
}

void TBarraPeriodo::DisporEmLinhas(int esquerda, int direita) {
    const auto& o = FOpcoes;
    const int n = QuantidadePilulas();
    // The single row is kept only if room for two pills at their least width (one pill when there
    // are fewer than two) remains left of the dates.
    const int duas = n < 2 ? LarguraMinimaPilulas() : 2 * LarguraMinimaPilulas() + o.EspacoPilulas;
    const int xDatas = direita - LarguraDatas();
    if (xDatas - ubarraperiodo::kEspacoPilulasDatas - o.EsquerdaPilulas >= duas) {
        Dispor(xDatas, direita);
        return;
    }
    // Rows of "De [field]", "até [field]" and "Buscar", as many of them a row as fit,
    // right-aligned like the single row: a header of their own, with no title, lays them out.
    if (!FLinhasDatas) {
        // The header is built once, on the first narrow layout, and reused; EspacoTitulo =
        // esquerda below stands in for the absent title's room.
        FLinhasDatas = new TCabecalhoPagina(this, nullptr);
        FLinhasDatas->QuebrarLinhas = true;
        FLinhasDatas->EspacoLinhas = o.EspacoPilulas;
        AdicionarDatasAoCabecalho(*FLinhasDatas);
    }
    FLinhasDatas->TopoAcoes = o.TopoDatas;
    FLinhasDatas->TopoSegundaLinha = o.TopoDatas;
    FLinhasDatas->EspacoTitulo = esquerda;
    FLinhasDatas->Dispor(esquerda, direita);
    FXDatas = FLinhasDatas->InicioAcoes();
    FFundoDatas = FLinhasDatas->FundoAcoes();
    PosicionarCampos();
    // The pills go under the date rows, one pill gap below them.
    DisporPilulas(direita, FFundoDatas + o.EspacoPilulas);
}

int TBarraPeriodo::FundoPilulas() const {
    // This is the bottom over all rows of pills: rows times pill height plus the gaps between
    // them.
    return FTopoPilulas + FLinhasPilulas * FOpcoes.AlturaPilula +
           (FLinhasPilulas - 1) * FOpcoes.EspacoPilulas;
}

int TBarraPeriodo::FundoBarra() const {
    return std::max(FundoPilulas(), FFundoDatas);
}

void TBarraPeriodo::DefinirTopos(int topoPilulas, int topoDatas) {
    FOpcoes.TopoPilulas = topoPilulas;
    FOpcoes.TopoDatas = topoDatas;
}

std::vector<TBarraPeriodo::TPecaDatas> TBarraPeriodo::PecasDatas() const {
    const int w = FOpcoes.LarguraCampo;
    // Each piece is {control, width, gap after, vertical offset, height, ComAProxima}; only the
    // two labels are flagged ComAProxima.
    return {{FRotuloDe, 26, 2, 8, 22, true},
            {MolduraDe(), w, 12, 0, 38, false},
            {FRotuloAte, 32, 2, 8, 22, true},
            {MolduraAte(), w, FOpcoes.EspacoBuscar, 0, 38, false},
            {FBuscar, 96, 10, 0, 38, false}};
}

void TBarraPeriodo::MostrarDatas(bool mostrar) {
    FDatasVisiveis = mostrar;
    for (const TPecaDatas& p : PecasDatas())
        if (p.Controle) p.Controle->setVisible(mostrar);
    if (FRotuloPeriodo) {
        AtualizarRotuloPeriodo();
        FRotuloPeriodo->setVisible(!mostrar);
    }
}

QString TBarraPeriodo::TextoDatas() const {
    const QString de = FEdicaoDe->text().trimmed(), ate = FEdicaoAte->text().trimmed();
    const QString formato = QStringLiteral("dd/MM/yyyy");
    const QDate inicio = QDate::fromString(de, formato), fim = QDate::fromString(ate, formato);
    if (!inicio.isValid() || !fim.isValid())
        return QStringLiteral("De %1 até %2").arg(de, ate).trimmed();
    if (inicio == fim) return de;
    // The year is said once when both days share it.
    const QString primeiro =
        inicio.year() == fim.year() ? inicio.toString(QStringLiteral("dd/MM")) : de;
    return primeiro + QStringLiteral(" a ") + ate;
}

QLabel* TBarraPeriodo::RotuloPeriodo() {
    if (!FRotuloPeriodo) {
        // The label is created on first request, with the same parent as "De", and follows the
        // edits as they are typed in.
        FRotuloPeriodo = CriarTextoLivre(FRotuloDe->parentWidget(), 15, false,
                                         CorRGB(paleta::TextoLegenda), false);
        for (QLineEdit* e : {FEdicaoDe, FEdicaoAte})
            connect(e, &QLineEdit::textChanged, this, [this] { AtualizarRotuloPeriodo(); });
        AtualizarRotuloPeriodo();
        // It is visible only while the date group is hidden.
        FRotuloPeriodo->setVisible(!FDatasVisiveis);
    }
    return FRotuloPeriodo;
}

void TBarraPeriodo::AtualizarRotuloPeriodo() {
    if (!FRotuloPeriodo) return;
    FRotuloPeriodo->setText(TextoDatas());
    FRotuloPeriodo->adjustSize();
}

void TBarraPeriodo::AdicionarDatasAoCabecalho(TCabecalhoPagina& cabecalho) const {
    for (const TPecaDatas& p : PecasDatas()) {
        TAcaoCabecalho acao;
        acao.Controle = p.Controle;
        acao.Largura = p.Largura;
        acao.Espaco = p.Espaco;
        acao.DeslocamentoY = p.DeslocamentoY;
        acao.Altura = p.Altura;
        acao.ComAProxima = p.ComAProxima;
        cabecalho.AdicionarAcao(acao);
    }
}

void LigarBarraPeriodo(TBarraPeriodo& barra, int& periodo, int digitado,
                       std::function<void()> carregar) {
    // periodo is held by reference, so that int must outlive the bar's callbacks. A pill stores
    // its index, and Buscar stores digitado, the index the caller reserves for typed dates; both
    // then reload.
    barra.AoEscolherPilula = [&periodo, carregar](int indice) {
        periodo = indice;
        carregar();
    };
    barra.AoBuscar = [&periodo, digitado, carregar] {
        periodo = digitado;
        carregar();
    };
}

void TBarraPeriodo::AplicarRaios() {
    // Pills are rounded to half their height, which makes them full capsules.
    for (TBotaoHover* b : FPilulas)
        AplicarRaio(b, b->height() / 2);
    // The frames and the button keep their radius (pills keep their index in Tag instead).
    DefinirRaio(MolduraDe(), MolduraDe()->height() / 2);
    DefinirRaio(MolduraAte(), MolduraAte()->height() / 2);
    DefinirRaio(FBuscar, FBuscar->height() / 2);
}

QStringList TBarraPeriodo::TextosCortados() const {
    QStringList r;
    for (int i = 0; i < QuantidadePilulas(); ++i)
        if (FPilulas[static_cast<size_t>(i)]->Legenda() != FOpcoes.Pilulas[i])
            r << FOpcoes.Pilulas[i];
    for (const QLabel* l : {FRotuloDe, FRotuloAte})
        if (!TextoCabeNoRotulo(l)) r << l->text();
    return r;
}

namespace ubarraperiodo {

// The metrics of the cards' value font at a size. Kept from one call to the next (on the
// interface thread, as every font): a metrics object made anew for a new font looks its
// engine up again, which costs more than measuring a total; a change of the kit's face
// makes it again.
const QFontMetrics& MetricasValor(int px) {
    struct TMetricas {
        QFont Fonte;
        QFontMetrics Metricas;
    };
    // The cache holds up to 32 fonts and is then cleared whole. Use the returned metrics before
    // the next call, since a push or clear of feitas moves or destroys them.
    static std::vector<TMetricas> feitas;
    const QFont fonte = FonteKit(px, 2);
    for (const TMetricas& m : feitas)
        if (m.Fonte == fonte) return m.Metricas;
    // A few sizes of the current face, and of a face the kit had before.
    if (feitas.size() >= 32) feitas.clear();
    feitas.push_back({fonte, QFontMetrics(fonte)});
    return feitas.back().Metricas;
}

}  // namespace ubarraperiodo

int TamanhoValorCartao(const QString& texto, int largura, const TOpcoesFaixaCartoes& opcoes) {
    // Sizes are tried from the largest down in steps of 2, with 4 pixels of slack. With sizes 28
    // down to 18 that is 28, 26, …, 18, and then the floor size when none fits.
    for (int px = opcoes.FonteValorMaior; px >= opcoes.FonteValorMenor; px -= 2)
        if (ubarraperiodo::MetricasValor(px).horizontalAdvance(texto) <= largura - 4) return px;
    return opcoes.FonteValorPiso;
}

// ---- TFaixaCartoes ------------------------------------------------------------------------------

TFaixaCartoes::TFaixaCartoes(QObject* dono, QWidget* pai, const QStringList& legendas,
                             const TOpcoesFaixaCartoes& opcoes)
    : QObject(dono), FOpcoes(opcoes), FTextosLegenda(legendas) {
    const auto& o = FOpcoes;
    for (int i = 0; i < legendas.size(); ++i) {
        auto* c = new TPainel(pai);
        c->DefinirCor(CorRGB(paleta::AzulPalido));
        // This is only a starting geometry (180 wide at a 200 pitch from x 32); Dispor replaces
        // it.
        c->setGeometry(32 + 200 * i, o.Topo, 180, o.Altura);
        QLabel* legenda = CriarTextoLivre(c, o.FonteLegenda, o.LegendaNegrito, o.CorLegenda, false);
        legenda->setAlignment(Qt::AlignCenter);
        legenda->setText(legendas[i]);
        legenda->setGeometry(16, 13, 148, o.AlturaLegenda);
        QLabel* valor = CriarTextoLivre(c, o.FonteValorMaior, true, Qt::black, false);
        valor->setAlignment(Qt::AlignCenter);
        valor->setGeometry(16, 33, 148, 40);
        FCartoes.push_back(c);
        FLegendas.push_back(legenda);
        FValores.push_back(valor);
    }
    FResumo = CriarTextoLivre(pai, o.FonteResumo, true, Qt::black, false);
    FResumo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The summary stays hidden until DisporResumo folds the strip.
    FResumo->hide();
}

TPainel* TFaixaCartoes::Cartao(int indice) const {
    return indice >= 0 && indice < Quantidade() ? FCartoes[static_cast<size_t>(indice)] : nullptr;
}

QLabel* TFaixaCartoes::Legenda(int indice) const {
    return indice >= 0 && indice < Quantidade() ? FLegendas[static_cast<size_t>(indice)] : nullptr;
}

QLabel* TFaixaCartoes::Valor(int indice) const {
    return indice >= 0 && indice < Quantidade() ? FValores[static_cast<size_t>(indice)] : nullptr;
}

QString TFaixaCartoes::TextoLegenda(int indice) const {
    return indice >= 0 && indice < Quantidade() ? FTextosLegenda[indice] : QString();
}

void TFaixaCartoes::DefinirValor(int indice, const QString& texto) {
    QLabel* v = Valor(indice);
    if (!v) return;
    v->setText(texto);
    // Each value change refits the fonts; AjustarValores skips values whose text, width and font
    // are unchanged.
    AjustarValores();
}

void TFaixaCartoes::Dispor(int esquerda, int largura) {
    const int n = Quantidade();
    if (n < 1) return;
    const auto& o = FOpcoes;
    // The last card absorbs the remainder of the integer division: with 1001 of width, 4 cards and
    // a gap of 16, each card is (1001 - 48) / 4 = 238 wide and the last is 239.
    const int cada = (largura - (n - 1) * o.Espaco) / n;
    for (int i = 0; i < n; ++i) {
        const int x = esquerda + i * (cada + o.Espaco);
        const int w = i < n - 1 ? cada : esquerda + largura - x;
        FCartoes[static_cast<size_t>(i)]->setGeometry(x, o.Topo, w, o.Altura);
        FLegendas[static_cast<size_t>(i)]->setGeometry(16, 13, w - 32, o.AlturaLegenda);
        FValores[static_cast<size_t>(i)]->setGeometry(16, 33, w - 32, 40);
        AjustarLegenda(i);
        FCartoes[static_cast<size_t>(i)]->show();
    }
    // Laying out the cards unfolds the strip and hides the summary.
    FDobrada = false;
    FResumo->hide();
    AjustarValores();
}

void TFaixaCartoes::DisporResumo(int esquerda, int largura) {
    for (TPainel* c : FCartoes)
        c->hide();
    FDobrada = true;
    // The width is clamped to non-negative, and the height follows the number of wrapped lines.
    FResumo->setGeometry(esquerda, FOpcoes.Topo, std::max(0, largura), AlturaResumo(largura));
    FResumo->show();
    AjustarResumo();
}

namespace ubarraperiodo {
constexpr int kLinhaResumo = 20;  // each line the summary adds
const QString kSeparadorResumo = QStringLiteral("  ·  ");
}  // namespace ubarraperiodo

QStringList TFaixaCartoes::PartesResumo() const {
    QStringList partes;
    for (int i = 0; i < Quantidade(); ++i) {
        const QString valor = FValores[static_cast<size_t>(i)]->text();
        // A card with no value adds its caption alone.
        partes << (valor.isEmpty() ? FTextosLegenda[i]
                                   : FTextosLegenda[i] + QStringLiteral(": ") + valor);
    }
    return partes;
}

QString TFaixaCartoes::TextoResumo() const {
    return PartesResumo().join(ubarraperiodo::kSeparadorResumo);
}

QStringList TFaixaCartoes::LinhasResumo(int largura) const {
    const QFontMetrics fm(FResumo->font());
    QStringList linhas;
    QString atual;
    for (const QString& parte : PartesResumo()) {
        const QString junto =
            atual.isEmpty() ? parte : atual + ubarraperiodo::kSeparadorResumo + parte;
        // The wrap is greedy: the first part of a line is always taken, even when wider than the
        // box, so no line is empty. AjustarResumo later cuts such a line.
        if (atual.isEmpty() || fm.horizontalAdvance(junto) <= largura) {
            atual = junto;
        } else {
            linhas << atual;
            atual = parte;
        }
    }
    // With no parts the result is one empty line, so the height stays at the base AlturaResumo.
    if (!atual.isEmpty() || linhas.isEmpty()) linhas << atual;
    return linhas;
}

int TFaixaCartoes::AlturaResumo(int largura) const {
    // Each line after the first adds 20 pixels.
    return FOpcoes.AlturaResumo +
           (static_cast<int>(LinhasResumo(largura).size()) - 1) * ubarraperiodo::kLinhaResumo;
}

int TFaixaCartoes::AlturaAtual() const {
    return FDobrada ? FResumo->height() : FOpcoes.Altura;
}

bool TFaixaCartoes::ValoresCortados() const {
    for (const QLabel* v : FValores)
        if (!TextoCabeNoRotulo(v)) return true;
    // A card whose caption is shortened ("Ticket mé…") no longer says what its figure is: the
    // summary line, which names every figure whole, reads better.
    for (int i = 0; i < Quantidade(); ++i)
        if (FLegendas[static_cast<size_t>(i)]->text() != FTextosLegenda[i]) return true;
    return false;
}

void TFaixaCartoes::AjustarResumo() {
    if (!FDobrada) return;
    QStringList linhas = LinhasResumo(FResumo->width());
    FResumoCortado = false;
    for (QString& l : linhas) {
        // A line still wider than the box (one part alone) is cut, and the tooltip then carries
        // the whole summary.
        const QString texto = ubarraperiodo::TextoQueCabe(FResumo->font(), l, FResumo->width());
        FResumoCortado = FResumoCortado || texto != l;
        l = texto;
    }
    // The values may have changed the number of lines: the box follows them.
    const int altura =
        FOpcoes.AlturaResumo + (static_cast<int>(linhas.size()) - 1) * ubarraperiodo::kLinhaResumo;
    // The box is resized only when the height changes.
    if (FResumo->height() != altura) FResumo->resize(FResumo->width(), altura);
    FResumo->setText(linhas.join(QLatin1Char('\n')));
    FResumo->setToolTip(FResumoCortado ? TextoResumo() : QString());
}

void TFaixaCartoes::DefinirLegenda(int indice, const QString& texto) {
    if (indice < 0 || indice >= Quantidade()) return;
    FTextosLegenda[indice] = texto;
    AjustarLegenda(indice);
}

void TFaixaCartoes::AjustarLegenda(int indice) {
    QLabel* l = FLegendas[static_cast<size_t>(indice)];
    const QString& inteira = FTextosLegenda[indice];
    // The card is as narrow as the strip allows: only now does the caption give way.
    const QString texto = ubarraperiodo::TextoQueCabe(l->font(), inteira, l->width());
    l->setText(texto);
    l->setToolTip(texto == inteira ? QString() : inteira);
}

void TFaixaCartoes::AjustarValores() {
    // A value with the text, width and face of its last fitting keeps its font: the fitting
    // measures the text at each size, which costs more than the rest of a list's refresh.
    const QFont kit = FonteKit(FOpcoes.FonteValorMaior, 2);
    FAjustados.resize(FValores.size());
    for (std::size_t i = 0; i < FValores.size(); ++i) {
        QLabel* v = FValores[i];
        TValorAjustado& a = FAjustados[i];
        // The key is the text, the width, the kit's largest-size font (which changes when the
        // kit's face changes) and the label's current font (which changes if the font is set from
        // outside).
        if (a.Largura == v->width() && a.Texto == v->text() && a.Kit == kit && a.Fonte == v->font())
            continue;
        v->setFont(FonteKit(TamanhoValorCartao(v->text(), v->width(), FOpcoes), 2));
        // The entry is stored after setFont, so its font matches what the next comparison will
        // read.
        a = {v->text(), v->width(), kit, v->font()};
    }
    // The summary is rebuilt from the values every time; it returns at once unless the strip is
    // folded.
    AjustarResumo();
}

void TFaixaCartoes::AplicarRaios() {
    for (TPainel* c : FCartoes)
        AplicarRaio(c, FOpcoes.Raio);
}

QStringList TFaixaCartoes::TextosCortados() const {
    QStringList r;
    // While the strip is folded the cards are hidden, so only the summary can count as cut.
    if (FDobrada) {
        if (FResumoCortado) r << TextoResumo();
        return r;
    }
    for (int i = 0; i < Quantidade(); ++i) {
        if (FLegendas[static_cast<size_t>(i)]->text() != FTextosLegenda[i]) r << FTextosLegenda[i];
        if (!TextoCabeNoRotulo(FValores[static_cast<size_t>(i)]))
            r << FValores[static_cast<size_t>(i)]->text();
    }
    return r;
}

}  // namespace ov
