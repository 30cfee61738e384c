/*
 * Shows the shop's fiscal-notes sub-page: a header with the period, a format filter and "Emitir
 * nova nota", a list of notes, and two side drawers built on first use. One drawer shows the
 * chosen note with its PDF, cancel and send actions; the other is a wizard that groups a
 * customer's orders into one NF-e. Carregar fetches the history into Notas, MontarTextosLinhas
 * caches each note's row texts in FTextos, and PreencherLista maps the visible rows to note
 * indexes in Linhas, so every list handler goes from row to Linhas to Notas. NotaAberta indexes
 * the note in the drawer and is checked against Notas before each use, because reloads replace the
 * vector. DisporCabecalho and DisporLista lay out the page, DisporNota and DisporEmissao the
 * drawers, and they run again on resize, on each drawer change and whenever what shows changes.
 */
#include "fiscal/unotaspg.h"

#include "core/uapi.h"
#include "core/udatahora.h"
#include "core/utexto.h"
#include "widgets/ubarrarolagem.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/ucalendario.h"
#include "widgets/ucombo.h"
#include "widgets/uconferelayout.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/udialogo.h"
#include "widgets/ulistamod.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QSignalBlocker>

#include <algorithm>
#include <cstdint>

namespace ov {

namespace unotaspg {

// kVerdeNotas marks success (the authorized chip, sent lines, result messages); kAmbarNotas marks
// warnings (other states, the cancelling notice).
const QColor kVerdeNotas = CorRGB(0x1A7A45);
const QColor kAmbarNotas = CorRGB(0x8A5A12);
// Both drawers use this width; the layouts inside them assume 392 px of content between 24-px
// margins (24 + 392 + 24 = 440).
constexpr int kLarguraGavetaNotas = 440;
// The note drawer's content from its top to below the card of what was sent to the customer;
// the actions stand in the drawer's foot below it.
constexpr int kAlturaConteudoNota = 550;
// Used when the drawer body is shorter than kAlturaConteudoNota; DisporNota then tightens every
// top offset so the content fits in 468 px.
constexpr int kAlturaConteudoNotaCurta = 468;
// The foot with "Abrir PDF" and "Cancelar nota" (with no message above them).
constexpr int kAlturaAcoesNota = 76;
// Narrower than this beside an open drawer, the sub-page keeps its width under the drawer.
constexpr int kLarguraMinimaNotas = 700;
// DisporCabecalho falls back to kSubtituloCurto when this text is wider than the header's visible
// part allows.
const QString kSubtitulo = QStringLiteral(
    "Histórico das notas da loja. Nota agrupada: vários pedidos do mesmo cliente em uma NF-e.");
const QString kSubtituloCurto = QStringLiteral("Histórico das notas da loja.");

// The row of dates from "De" to "Buscar" with its caption, as the header lays it out.
int LarguraDatasNotas() {
    // The sum of each action's width and gap as the constructor registers them: De 26+2, start
    // field 150+12, até 32+2, end field 150+12, Buscar 96, 482 px in all; change both together.
    return 26 + 2 + 150 + 12 + 32 + 2 + 150 + 12 + 96;
}

// pixels is the font size; the text is set after the label is made.
QLabel* RotuloNotas(QWidget* pai, const QString& texto, int pixels, bool negrito,
                    const QColor& cor) {
    QLabel* r = CriarTextoLivre(pai, pixels, negrito, cor, false);
    r->setText(texto);
    return r;
}

// The 100×38 geometry at 0,0 is replaced at the call site or by a layout; the wrapper drops the
// panel argument that CriarBotao passes to its action.
TBotaoHover* BotaoNotas(QWidget* pai, const QString& legenda, const QColor& fundo,
                        const QColor& texto, int pixels, std::function<void()> acao) {
    auto* b = CriarBotao(pai, 0, 0, 100, 38, legenda, fundo, texto,
                         [acao = std::move(acao)](TPainel*) { acao(); });
    b->setFont(FonteKit(pixels));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QString Q(const std::string& texto) {
    return QString::fromStdString(texto);
}

// The access key in groups of four, or "—".
QString ChaveEmGrupos(const std::string& chave) {
    // Splits the key every four characters: a 44-character key gives eleven groups separated by
    // single spaces, and a shorter last group is kept as is.
    if (chave.empty()) return QStringLiteral("—");
    QString s;
    const QString k = Q(chave);
    for (int i = 0; i < k.size(); i += 4) {
        if (!s.isEmpty()) s += QLatin1Char(' ');
        s += k.mid(i, 4);
    }
    return s;
}

QString QuandoEnviada(TDateTime quando) {
    return Q(FormatarDataHora(quando, "dd/mm") + " às " + FormatarDataHora(quando, "hh:nn"));
}

}  // namespace unotaspg

// ---- TBotaoNota -------------------------------------------------------------------------------

TBotaoNota::TBotaoNota(QObject* dono, QWidget* pai, int esquerda, int topo, int largura, int altura,
                       const QString& legenda, bool mais, const QColor& fundo,
                       std::function<void(TPainel*)> aoClicar)
    : TBotaoHover(pai), FTexto(legenda), FMais(mais) {
    CorNormal = fundo;
    // The hover colour is derived from the fill by CalcularCorHover, so each note button keeps its
    // own pair.
    CorHover = CalcularCorHover(fundo);
    DefinirCor(fundo);
    DefinirCorFonte(Qt::white);
    setCursor(Qt::PointingHandCursor);
    setGeometry(esquerda, topo, largura, altura);
    // A radius of half the height makes both ends fully round.
    AplicarRaio(this, altura / 2);
    AoClicar = std::move(aoClicar);
    // Besides being deleted with its parent, the button deletes itself when its owner is
    // destroyed, if the two differ; the page owns buttons that it places in the header and the
    // drawers.
    if (dono && dono != pai) connect(dono, &QObject::destroyed, this, [this] { delete this; });
}

// Draws a sheet with a folded corner and then the caption, centred as one block: the 16-px icon
// and a 10-px gap are the 26 px taken from the width.
void TBotaoNota::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    PintarFundoArredondado(p, *this, Cor());
    const QFont fonte = FonteKit(15, 2);
    p.setFont(fonte);
    const int tw = QFontMetrics(fonte).horizontalAdvance(FTexto);
    // For a 392-px button with a 100-px caption, x = (392 − 100 − 26) / 2 = 133.
    const int x = (width() - tw - 26) / 2;
    // The icon is 20 px tall and is centred vertically.
    const int y = (height() - 20) / 2;
    QPen caneta(Qt::white, 2);
    p.setPen(caneta);
    p.setBrush(Qt::NoBrush);
    QPainterPath folha;
    // The sheet's outline, with its top-right corner cut 6 px for the fold.
    folha.moveTo(x, y);
    folha.lineTo(x + 10, y);
    folha.lineTo(x + 16, y + 6);
    folha.lineTo(x + 16, y + 20);
    folha.lineTo(x, y + 20);
    folha.closeSubpath();
    p.drawPath(folha);
    p.drawPolyline(QPolygon({QPoint(x + 10, y), QPoint(x + 10, y + 6), QPoint(x + 16, y + 6)}));
    // FMais draws a plus on the sheet; otherwise two lines stand for text.
    if (FMais) {
        p.drawLine(x + 8, y + 10, x + 8, y + 18);
        p.drawLine(x + 4, y + 14, x + 12, y + 14);
    } else {
        p.drawLine(x + 4, y + 11, x + 12, y + 11);
        p.drawLine(x + 4, y + 15, x + 12, y + 15);
    }
    // The caption box starts after the icon and gap; its 4 extra px keep the measured text from
    // clipping.
    p.drawText(QRect(x + 26, 0, tw + 4, height()), Qt::AlignLeft | Qt::AlignVCenter, FTexto);
}

// ---- TChipNota --------------------------------------------------------------------------------

TChipNota::TChipNota(QWidget* pai) : QWidget(pai) {
    setFont(FonteKit(14, 2));
    resize(32, 30);
}

void TChipNota::Definir(const QString& texto, const QColor& fundo, const QColor& corTexto) {
    FTexto = texto;
    FFundo = fundo;
    FCorTexto = corTexto;
    // The width follows the text with 16 px on each side, and the height stays 30, so the 15-px
    // radius in paintEvent makes a pill.
    resize(QFontMetrics(font()).horizontalAdvance(texto) + 32, 30);
    update();
}

void TChipNota::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(FFundo);
    p.drawRoundedRect(QRectF(rect()), 15, 15);
    p.setPen(FCorTexto);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, FTexto);
}

// ---- TPaginaNotas: header and list ------------------------------------------------------------

TPaginaNotas::TPaginaNotas(QWidget* pai) : TPainel(pai) {
    DefinirCor(Qt::white);
    // The sub-page covers its host page whole while it shows.
    DeclararSobreposicao(this);

    Cabecalho = new TPainel(this);
    Cabecalho->DefinirCor(Qt::white);
    FTitulo =
        unotaspg::RotuloNotas(Cabecalho, QStringLiteral("Notas fiscais"), 26, true, Qt::black);
    FTitulo->setGeometry(32, 22, 240, 36);
    LblSubtitulo = unotaspg::RotuloNotas(Cabecalho, unotaspg::kSubtitulo, 15, false,
                                         CorRGB(paleta::TextoLegenda));
    LblSubtitulo->setGeometry(32, 62, 900, 22);
    FVoltar = unotaspg::BotaoNotas(Cabecalho, QStringLiteral("‹  Vendas"), CorRGB(paleta::Azul),
                                   Qt::white, 15, [this] { Voltar(); });
    FVoltar->setGeometry(32, 90, 110, 38);
    // Owned by the page but parented to the header, so TBotaoNota's owner rule applies.
    BtnNovaNota =
        new TBotaoNota(this, Cabecalho, 154, 90, 190, 38, QStringLiteral("Emitir nova nota"), true,
                       CorRGB(paleta::Azul), [this](TPainel*) { AbrirEmissao(); });
    CbModelo = new TComboModerno(Cabecalho);
    CbModelo->setGeometry(356, 90, 230, 38);
    CbModelo->Items.Assign({QStringLiteral("Todos os formatos"), QStringLiteral("NF-e (modelo 55)"),
                            QStringLiteral("NFC-e (modelo 65)")});
    CbModelo->DefinirIndice(0);
    // A change of format only filters the loaded notes again; nothing is fetched.
    CbModelo->AoMudar = [this](TComboModerno*) { PreencherLista(); };
    LblMensagem = unotaspg::RotuloNotas(Cabecalho, QString(), 14, true, CorRGB(paleta::Vermelho));
    // Sits to the right of the first row of buttons; DisporCabecalho recomputes its width.
    LblMensagem->setGeometry(768, 98, 700, 24);

    LblDe = unotaspg::RotuloNotas(Cabecalho, QStringLiteral("De"), 15, true, Qt::black);
    LblAte = unotaspg::RotuloNotas(Cabecalho, QStringLiteral("até"), 15, true, Qt::black);
    // A date change in either field reloads, the same as pressing Buscar.
    auto aoMudarData = [this](TCampoData*) { Carregar(); };
    DataInicio = new TCampoData(this, Cabecalho, 0, 20, aoMudarData);
    DataFim = new TCampoData(this, Cabecalho, 0, 20, aoMudarData);
    BtnBuscar = unotaspg::BotaoNotas(Cabecalho, QStringLiteral("Buscar"), CorRGB(paleta::Azul),
                                     Qt::white, 15, [this] { Carregar(); });
    Titulos = new TCabecalhoPagina(this, FTitulo);
    // TopoAcoes is the y of the actions' row, and TopoSegundaLinha is where they go when they
    // leave it; 136 is 8 px below the 90–128 row of buttons.
    Titulos->TopoAcoes = 20;
    Titulos->TopoSegundaLinha = 136;
    // The widths of LarguraDatasNotas.
    Titulos->AdicionarAcao(
        {.Controle = LblDe, .Largura = 26, .Espaco = 2, .DeslocamentoY = 8, .Altura = 22});
    Titulos->AdicionarAcao({.Controle = DataInicio->PainelCampo(),
                            .Largura = 150,
                            .Espaco = 12,
                            .DeslocamentoY = 0,
                            .Altura = 38});
    Titulos->AdicionarAcao(
        {.Controle = LblAte, .Largura = 32, .Espaco = 2, .DeslocamentoY = 8, .Altura = 22});
    Titulos->AdicionarAcao({.Controle = DataFim->PainelCampo(),
                            .Largura = 150,
                            .Espaco = 12,
                            .DeslocamentoY = 0,
                            .Altura = 38});
    // "Buscar" keeps its caption on the dates' row: where the row runs short the dates take a
    // row of their own rather than leave it an icon at one width and a caption at the next.
    Titulos->AdicionarAcao(
        {.Controle = BtnBuscar, .Largura = 96, .Espaco = 12, .DeslocamentoY = 0, .Altura = 38});
    // The default period is the last 30 days with today included: today − 29 through today.
    const TDateTime hoje = ObterHojeServidor();
    DataInicio->DefinirData(hoje - 29);
    DataFim->DefinirData(hoje);

    PainelLista = new TPainel(this);
    PainelLista->DefinirCor(Qt::white);
    Lista = new TListView(PainelLista);
    Lista->setFont(FonteKit(15));
    Lista->PermiteMarcar = false;
    DeclararListaPrincipal(Lista);
    // Beside the open drawer, which shows the chosen note whole, the orders leave first, then
    // the kind, the number and the date: the customer, the state and the total stay (in the
    // narrowest part the state goes too; the row's colour still says it).
    Lista->Columns.Adicionar({{"Data", 150, TAlinhamento::Esquerda, 0, 4},
                              {"Nota", 100, TAlinhamento::Esquerda, 0, 3},
                              {"Tipo", 80, TAlinhamento::Esquerda, 0, 2},
                              {"Cliente", 160, TAlinhamento::Esquerda, 1},
                              {"Pedidos", 80, TAlinhamento::Direita, 0, 1},
                              {"Situação", 120, TAlinhamento::Esquerda, 0, 5},
                              {"Total", 110, TAlinhamento::Direita}});
    // With a format filter the rows are a subset of Notas, so a row maps through Linhas; the
    // bounds checks cover a row left from before a reload.
    Lista->OnSelectItem = [this](TCustomListView*, TListItem* item, bool selecionado) {
        if (selecionado && item) {
            const int linha = item->GetIndex();
            if (linha >= 0 && linha < static_cast<int>(Linhas.size()))
                AbrirNota(Linhas[static_cast<size_t>(linha)]);
        }
    };
    // Also opens on a click, with the same checks through Linhas and Notas as OnSelectItem.
    Lista->OnClick = [this](TCustomListView* l) {
        const int linha = l->ItemIndex();
        if (l->GetSelected() && linha >= 0 && linha < static_cast<int>(Linhas.size()))
            AbrirNota(Linhas[static_cast<size_t>(linha)]);
    };
    // Rows of notes in error, rejected or cancelled are drawn in red; all others keep the list's
    // colour.
    Lista->OnCustomDrawItem = [this](TCustomListView*, TListItem* item, int, bool&,
                                     QColor& corTexto) {
        const int linha = item->GetIndex();
        if (linha < 0 || linha >= static_cast<int>(Linhas.size())) return;
        const int i = Linhas[static_cast<size_t>(linha)];
        if (i < 0 || i >= static_cast<int>(Notas.size())) return;
        const std::string& s = Notas[static_cast<size_t>(i)].status;
        if (s == "erro" || s == "rejeitada" || s == "cancelada")
            corTexto = CorRGB(paleta::Vermelho);
    };

    // Gives the first layout real numbers; the page stays hidden until CarregarNotas shows it.
    resize(1000, 600);
    Reajustar();
    hide();
}

TPaginaNotas::~TPaginaNotas() {
    // The drawers live on the host's window; they go with the sub-page.
    if (GavetaNota && GavetaNota->parentWidget() != this) delete GavetaNota.data();
    if (GavetaEmissao && GavetaEmissao->parentWidget() != this) delete GavetaEmissao.data();
}

// The entry point when the sub-page opens: show it over the host, round the header controls, lay
// out, then fetch the period.
void TPaginaNotas::CarregarNotas() {
    show();
    raise();
    // Each radius follows the control's current height, so the rounding runs once the controls
    // have their geometry.
    for (QWidget* w :
         {static_cast<QWidget*>(FVoltar), static_cast<QWidget*>(BtnNovaNota),
          static_cast<QWidget*>(CbModelo), static_cast<QWidget*>(DataInicio->PainelCampo()),
          static_cast<QWidget*>(DataFim->PainelCampo()), static_cast<QWidget*>(BtnBuscar)})
        AplicarRaio(w, w->height() / 2);
    DisporCabecalho();
    DisporLista();
    Carregar();
}

void TPaginaNotas::Carregar() {
    // Every message this method writes is red, so the colour is set first.
    DefinirCorTexto(LblMensagem, CorRGB(paleta::Vermelho));
    LblMensagem->clear();
    double de = 0, ate = 0;
    // Both dates must read and the first may equal the second but not follow it; on failure the
    // loaded notes and the list stay as they were.
    if (!DataInicio->LerData(de) || !DataFim->LerData(ate) || de > ate) {
        LblMensagem->setText(
            QStringLiteral("Digite as duas datas (dd/mm/aaaa), a primeira antes da segunda."));
        return;
    }
    TNotasHist novas;
    std::string erro;
    bool ok = false;
    {
        // The wait cursor lasts only for the fetch and ends with the block.
        TCursorEspera ampulheta;
        ok = CarregarHistoricoNotas(de, ate, novas, erro);
    }
    if (!ok) {
        // The notes loaded before stay with their rows: a row always opens the note it shows.
        LblMensagem->setText(unotaspg::Q(erro));
        return;
    }
    // The drawer keeps showing the same note, found again by its id, or closes.
    std::string idAberta;
    // The id is read before Notas is replaced, since NotaAberta indexes the old vector.
    if (NotaAberta >= 0 && NotaAberta < static_cast<int>(Notas.size()))
        idAberta = Notas[static_cast<size_t>(NotaAberta)].id;
    Notas = std::move(novas);
    // Clearing FTextos makes PreencherLista rebuild the row texts for the new notes.
    FTextos.clear();
    NotaAberta = -1;
    // If the open note's id is not in the new period, NotaAberta stays −1 and the drawer closes
    // below.
    if (!idAberta.empty()) {
        for (size_t i = 0; i < Notas.size(); ++i)
            if (Notas[i].id == idAberta) {
                NotaAberta = static_cast<int>(i);
                break;
            }
    }
    PreencherLista();
    // Only an open drawer is updated; a closed one is filled again when AbrirNota runs.
    if (GavetaNota && GavetaNota->EstaAberto()) {
        if (NotaAberta < 0) {
            // Reset before closing, so the drawer is not left in the cancel form.
            ModoCancelar = false;
            GavetaNota->Fechar();
        } else {
            PreencherNota();
            DisporNota();
        }
    }
    // "No notes in the period" is told apart from "none in the chosen format".
    if (Notas.empty())
        LblMensagem->setText(QStringLiteral("Nenhuma nota neste período."));
    else if (Linhas.empty())
        LblMensagem->setText(QStringLiteral("Nenhuma nota neste formato."));
}

// Builds, for each note in Notas order, the date caption and six sub-item texts in column order
// (number, kind, customer, orders, state, total), so a filter change refills the list without
// formatting again.
void TPaginaNotas::MontarTextosLinhas() {
    FTextos.clear();
    FTextos.reserve(Notas.size());
    const QString nfe = QStringLiteral("NF-e"), nfce = QStringLiteral("NFC-e");
    const QString semNumero = QStringLiteral("—"), consumidor = QStringLiteral("Consumidor");
    std::string ultimoStatus;
    QString ultimoRotulo;
    for (const TNotaHist& n : Notas) {
        // RotuloStatusNota runs only when the status differs from the previous note's, so a run of
        // notes in the same state reuses one label.
        if (FTextos.empty() || n.status != ultimoStatus) {
            ultimoStatus = n.status;
            ultimoRotulo = unotaspg::Q(RotuloStatusNota(n.status));
        }
        TTextosLinha t;
        t.Data = unotaspg::Q(FormatarDataHora(n.criadoEm, "dd/mm/yyyy hh:nn"));
        t.Demais.reserve(6);
        t.Demais << (n.numero.empty() ? semNumero : unotaspg::Q(n.numero))
                 << (n.modelo == 55 ? nfe : nfce)
                 << (n.cliente.empty() ? consumidor : unotaspg::Q(n.cliente))
                 << QString::number(n.pedidos) << ultimoRotulo
                 << unotaspg::Q(FormatarValorNotas(n.total));
        FTextos.push_back(std::move(t));
    }
}

void TPaginaNotas::PreencherLista() {
    // The cache is rebuilt when its size differs from Notas; callers that replace or change Notas
    // clear FTextos to force this.
    if (FTextos.size() != Notas.size()) MontarTextosLinhas();
    // Index 0 (or −1 for none) shows all, 1 only model 55, and 2 every other model: notes of
    // models 65, 55, 65 give Linhas {1} for index 1 and {0, 2} for index 2.
    const int filtro = CbModelo->ItemIndex();
    Linhas.clear();
    for (size_t i = 0; i < Notas.size(); ++i) {
        const int modelo = Notas[i].modelo;
        if (filtro <= 0 || (filtro == 1 && modelo == 55) || (filtro == 2 && modelo != 55))
            Linhas.push_back(static_cast<int>(i));
    }
    Lista->Items.BeginUpdate();
    Lista->Items.Clear();
    for (int i : Linhas) {
        const TTextosLinha& t = FTextos[static_cast<size_t>(i)];
        TListItem* item = Lista->Items.Add();
        item->Caption = t.Data;
        item->SubItems = t.Demais;
    }
    Lista->Items.EndUpdate();
}

bool TPaginaNotas::FecharPainel() {
    // Both drawers are asked to close, with no short-circuit between them; the result is true when
    // either Fechar returned true.
    const bool emissao = GavetaEmissao && GavetaEmissao->Fechar();
    const bool nota = GavetaNota && GavetaNota->Fechar();
    return emissao || nota;
}

int TPaginaNotas::ObterLarguraPainel() const {
    // If both drawers report open, the emission drawer is the one measured.
    const TPainelLateral* aberta = GavetaEmissao && GavetaEmissao->EstaAberto() ? GavetaEmissao
                                   : GavetaNota && GavetaNota->EstaAberto()     ? GavetaNota
                                                                                : nullptr;
    if (!aberta) return 0;
    // A host too narrow to share its width with the drawer keeps the sub-page whole under it.
    const int total = parentWidget() ? parentWidget()->width() : width() + aberta->Largura;
    // The width the drawer takes from the host: total minus what LarguraAoLadoDaGaveta leaves the
    // page; DisporCabecalho reads 0 as a drawer that covers the page instead of sharing it.
    return total - LarguraAoLadoDaGaveta(total, aberta, unotaspg::kLarguraMinimaNotas);
}

void TPaginaNotas::Reajustar() {
    // Header and list come first, then open drawers are placed, then both drawers' contents are
    // laid out even when closed, so a drawer opens already in place.
    DisporCabecalho();
    DisporLista();
    if (GavetaNota && GavetaNota->EstaAberto()) GavetaNota->Posicionar();
    if (GavetaEmissao && GavetaEmissao->EstaAberto()) GavetaEmissao->Posicionar();
    if (GavetaNota) DisporNota();
    if (GavetaEmissao) DisporEmissao();
}

void TPaginaNotas::DisporCabecalho() {
    // Below 700 px the header keeps its places. With the dates on a row of their own the
    // header grows by that row and the list goes down.
    const int w = width();
    // A drawer that covers the sub-page (too narrow to share) leaves it the part beside it:
    // the format combo takes a row of its own there and the dates go below it.
    const TPainelLateral* aberta = GavetaEmissao && GavetaEmissao->EstaAberto() ? GavetaEmissao
                                   : GavetaNota && GavetaNota->EstaAberto()     ? GavetaNota
                                                                                : nullptr;
    const bool coberta = aberta && ObterLarguraPainel() == 0;
    const int visivel = coberta ? w - aberta->Largura : w;
    LarguraVisivel = visivel;
    // The combo drops to the second row only at 700 px or wider, under a covering drawer whose
    // visible part can't hold the combo's right edge plus 16 px: 356 + 230 = 586, so visible below
    // 602.
    const bool comboAbaixo = w >= 700 && coberta && 356 + 230 > visivel - 16;
    CbModelo->move(comboAbaixo ? 32 : 356, comboAbaixo ? 136 : 90);
    // With the combo on the second row at 136, the dates start one combo height plus 8 px lower,
    // at 182.
    const int topoDatas = comboAbaixo ? 136 + 46 : 136;
    Titulos->TopoSegundaLinha = topoDatas;
    Titulos->QuebrarLinhas = coberta;
    // In the part a covering drawer leaves, a row too narrow for the dates takes them as two
    // rows, "De" over "até" with their fields one under the other and "Buscar" after the
    // second; should those rows take the list's first rows, the dates leave the header until
    // the drawer closes.
    const int direita = visivel - 48;
    // Two rows are needed when the margin plus the dates' row (32 + 482 = 514) passes direita,
    // that is, when the visible width is below 562.
    const bool emDuasLinhas = w >= 700 && coberta && 32 + unotaspg::LarguraDatasNotas() > direita;
    // The two-row form takes topoDatas + 2·38 + 8 + 10 px plus the list panel's 24-px bottom
    // margin; with topoDatas 136 and a 400-px page, 400 − 230 − 24 = 146 px remain, and the dates
    // hide if that is below AlturaMinimaLista.
    const bool datas =
        !emDuasLinhas || height() - (topoDatas + 2 * 38 + 8 + 10) - 24 >= AlturaMinimaLista();
    for (QWidget* c :
         {static_cast<QWidget*>(LblDe), static_cast<QWidget*>(DataInicio->PainelCampo()),
          static_cast<QWidget*>(LblAte), static_cast<QWidget*>(DataFim->PainelCampo()),
          static_cast<QWidget*>(BtnBuscar)})
        Titulos->DefinirVisivel(c, datas);
    // At 700 px or wider, the height follows the dates: hidden, the header ends at topoDatas; in
    // two rows, it ends 10 px below the bottom that DisporDatasEmDuasLinhas returns.
    if (w >= 700) {
        if (!datas)
            AlturaCabecalho = topoDatas;
        else if (emDuasLinhas)
            AlturaCabecalho = DisporDatasEmDuasLinhas(topoDatas, visivel - 32) + 10;
        else {
            BtnBuscar->DefinirSoIcone(false);  // the two-row form may have left it an icon
            // In one row, the header ends 10 px below the actions if Dispor moved them to the
            // second row, or at topoDatas if they stayed beside the title.
            AlturaCabecalho = Titulos->Dispor(32, direita) == TFormaCabecalho::SegundaLinha
                                  ? Titulos->FundoAcoes() + 10
                                  : topoDatas;
        }
    }
    Cabecalho->setGeometry(0, 0, w, AlturaCabecalho);
    // The lines under the title end where the header does; in the part a drawer leaves, only
    // the first sentence when the whole line would run under the drawer.
    const int larguraSubtitulo = std::clamp(visivel - 64, 0, 900);
    const bool subtituloCabe =
        LblSubtitulo->fontMetrics().horizontalAdvance(unotaspg::kSubtitulo) <= larguraSubtitulo;
    LblSubtitulo->setText(subtituloCabe ? unotaspg::kSubtitulo : unotaspg::kSubtituloCurto);
    LblSubtitulo->setGeometry(32, 62, larguraSubtitulo, 22);
    // The message starts at x 768 and takes what is left before a 32-px margin, at most 700; at
    // 800 px wide or less it has no width.
    LblMensagem->setGeometry(768, 98, std::clamp(w - 768 - 32, 0, 700), 24);
    // The list panel takes the height below the header, never a negative one.
    PainelLista->setGeometry(0, AlturaCabecalho, w, std::max(0, height() - AlturaCabecalho));
}

// Places De over até, each field 8 px right of a shared 32-px caption column, with the second row
// 46 px (38 + 8) below the first and Buscar after the second field; returns the second row's
// bottom.
int TPaginaNotas::DisporDatasEmDuasLinhas(int topo, int direita) {
    // The captions share one column, so that the two fields stand aligned.
    constexpr int kColunaRotulos = 32, kEspacoRotulo = 8, kEspacoBuscar = 10;
    // xCampo = 32 + 32 + 8 = 72, so Buscar starts at 72 + 150 + 10 = 232.
    const int xCampo = 32 + kColunaRotulos + kEspacoRotulo;
    const int topo2 = topo + 38 + 8;
    LblDe->setGeometry(32, topo + 8, kColunaRotulos, 22);
    DataInicio->PainelCampo()->setGeometry(xCampo, topo, 150, 38);
    LblAte->setGeometry(32, topo2 + 8, kColunaRotulos, 22);
    DataFim->PainelCampo()->setGeometry(xCampo, topo2, 150, 38);
    const int xBuscar = xCampo + 150 + kEspacoBuscar;
    // When the full 96-px Buscar would pass direita (232 + 96 = 328), it shrinks to its icon
    // width.
    const bool compacto = xBuscar + 96 > direita;
    BtnBuscar->DefinirSoIcone(compacto);
    BtnBuscar->setGeometry(xBuscar, topo2, compacto ? TBotaoHover::kLarguraSoIcone : 96, 38);
    DataInicio->Posicionar();
    DataFim->Posicionar();
    return topo2 + 38;
}

int TPaginaNotas::AlturaMinimaLista() const {
    // The list's header plus kLinhasMinimasNotas rows; below this, DisporCabecalho hides the dates
    // instead of shrinking the list.
    return Lista->AlturaCabecalho + kLinhasMinimasNotas * Lista->AlturaLinha;
}

void TPaginaNotas::DisporLista() {
    const int w = PainelLista->width();
    // Under 400 px the list keeps its last geometry.
    if (w < 400) return;
    // Beside a covering drawer the list keeps to the part that shows.
    const int largura = (LarguraVisivel > 0 ? std::min(w, LarguraVisivel) : w) - 64;
    Lista->setGeometry(32, 0, std::max(0, largura), std::max(0, PainelLista->height() - 24));
    Lista->AjustarColunas(largura);
}

void TPaginaNotas::Voltar() {
    // The drawers close before the page hides, so none stays on the host's window; AoVoltar then
    // lets the host show its own page.
    FecharPainel();
    hide();
    if (AoVoltar) AoVoltar();
}

void TPaginaNotas::resizeEvent(QResizeEvent* evento) {
    TPainel::resizeEvent(evento);
    // Only the page's own parts; the drawers' contents follow their bodies' resize events through
    // eventFilter.
    DisporCabecalho();
    DisporLista();
}

bool TPaginaNotas::eventFilter(QObject* objeto, QEvent* evento) {
    // Watches the two drawer bodies for resize, to lay their contents out again, and the customer
    // search field for Escape, which closes the drawers and is consumed.
    if (evento->type() == QEvent::Resize) {
        if (GavetaNota && objeto == GavetaNota->Corpo) DisporNota();
        if (GavetaEmissao && objeto == GavetaEmissao->Corpo) DisporEmissao();
    } else if (evento->type() == QEvent::KeyPress && objeto == EdBusca) {
        if (static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) {
            FecharPainel();
            return true;
        }
    }
    return TPainel::eventFilter(objeto, evento);
}

void TPaginaNotas::MudouGaveta() {
    // Runs on each change of either drawer: the host hears of it first, then the header and list
    // are laid out for the width the drawer now leaves.
    if (AoMudarPainel) AoMudarPainel();
    // A drawer over the whole sub-page leaves its size alone but not the header's room.
    DisporCabecalho();
    DisporLista();
}

bool TPaginaNotas::Confirmacao(const QString& titulo, const QString& mensagem, const QString& ok,
                               const QString& cancelar) {
    // When a Perguntar callback is set, it replaces the Confirmar dialog.
    if (Perguntar) return Perguntar(titulo, mensagem, ok, cancelar);
    return Confirmar(titulo, mensagem, ok, cancelar);
}

// ---- the note drawer --------------------------------------------------------------------------

void TPaginaNotas::CriarGavetaNota() {
    // Built on the first AbrirNota; the widgets below exist from then on, which is why other
    // methods first check GavetaNota.
    GavetaNota = new TPainelLateral(this, unotaspg::kLarguraGavetaNotas);
    // Known before the first opening, so the window can fold its menu as the drawer shows.
    GavetaNota->LarguraMinimaPagina = unotaspg::kLarguraMinimaNotas;
    GavetaNota->AoMudar = [this](TPainelLateral*) { MudouGaveta(); };
    QWidget* corpo = GavetaNota->Corpo;
    // Lets the page's eventFilter lay out the note again when this body resizes.
    corpo->installEventFilter(this);
    RolagemNota = new QScrollArea(corpo);
    RolagemNota->setFrameShape(QFrame::NoFrame);
    RolagemNota->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RolagemNota->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // the kit's bar instead
    // Not widget-resizable: DisporNota sizes ConteudoNota itself, so the content can be taller
    // than the body and scroll.
    RolagemNota->setWidgetResizable(false);
    RolagemNota->viewport()->setAutoFillBackground(false);  // the body's colour shows through
    ConteudoNota = new QWidget();
    RolagemNota->setWidget(ConteudoNota);
    BarraNota = new TBarraRolagem(corpo, RolagemNota);
    QWidget* c = ConteudoNota;

    LblTipoNota = unotaspg::RotuloNotas(c, QString(), 13, true, CorRGB(paleta::TextoSuave));
    LblNumeroNota = unotaspg::RotuloNotas(c, QString(), 24, true, Qt::black);
    ChipNota = new TChipNota(c);

    CartaoNota = new TPainel(c);
    CartaoNota->DefinirCor(Qt::white);
    AplicarRaio(CartaoNota, 14);
    // Four caption and value pairs; DisporNota places them by index, and PreencherNota fills
    // ValNota in the same order.
    const char* const legendas[] = {"Emitida em", "Cliente", "Pedidos na nota", "Série"};
    for (int i = 0; i < 4; ++i) {
        CapNota[i] = unotaspg::RotuloNotas(CartaoNota, QString::fromUtf8(legendas[i]), 14, false,
                                           CorRGB(paleta::TextoSuave));
        // On the value's line: both stand at the top of their boxes.
        CapNota[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        ValNota[i] = unotaspg::RotuloNotas(CartaoNota, QString(), 14, true, Qt::black);
        ValNota[i]->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // Values may wrap, so DisporNota gives each value box 40 px against 20 for its caption.
        ValNota[i]->setWordWrap(true);
    }
    CapValor = unotaspg::RotuloNotas(CartaoNota, QStringLiteral("Valor da nota"), 14, false,
                                     CorRGB(paleta::TextoSuave));
    LblValor = unotaspg::RotuloNotas(CartaoNota, QString(), 26, true, CorRGB(paleta::Azul));
    LblValor->setAlignment(Qt::AlignRight | Qt::AlignTop);
    CapChave = unotaspg::RotuloNotas(CartaoNota, QStringLiteral("Chave de acesso"), 13, false,
                                     CorRGB(paleta::TextoSuave));
    LblChave = unotaspg::RotuloNotas(CartaoNota, QString(), 13, true, CorRGB(paleta::Texto));
    LblChave->setWordWrap(true);
    LblChave->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    LblErroNota = unotaspg::RotuloNotas(c, QString(), 13, true, CorRGB(paleta::Vermelho));
    LblErroNota->setWordWrap(true);
    LblErroNota->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The actions and their message stand in the drawer's foot, in view however short the
    // window; the note above them scrolls.
    QWidget* a = GavetaNota->DefinirBarraAcoes(unotaspg::kAlturaAcoesNota);
    BtnCancelarNota =
        unotaspg::BotaoNotas(a, QStringLiteral("Cancelar nota"), CorRGB(0xFDE8E8),
                             CorRGB(paleta::Vermelho), 15, [this] { EntrarCancelamento(); });
    // The two actions of the foot stand side by side: the same weight for both captions.
    BtnCancelarNota->setFont(FonteKit(15, 2));
    // Created at full width; DisporAcoesNota halves it when the cancel button shows beside it.
    BtnPdf = new TBotaoNota(this, a, 24, 0, 392, 44, QStringLiteral("Abrir PDF"), false,
                            CorRGB(paleta::Azul), [this](TPainel*) { AbrirPdfNota(); });

    LblEnviada =
        unotaspg::RotuloNotas(c, QStringLiteral("Enviada ao cliente"), 14, true, Qt::black);
    CartaoEnvio = new TPainel(c);
    CartaoEnvio->DefinirCor(Qt::white);
    AplicarRaio(CartaoEnvio, 14);
    LblEmailTitulo = unotaspg::RotuloNotas(CartaoEnvio, QString(), 14, true, Qt::black);
    LblEmailLinha =
        unotaspg::RotuloNotas(CartaoEnvio, QString(), 12, false, CorRGB(paleta::TextoSuave));
    BtnEmail =
        unotaspg::BotaoNotas(CartaoEnvio, QStringLiteral("Enviar"), CorRGB(paleta::AzulSelecao),
                             CorRGB(paleta::Azul), 13, [this] { EnviarNotaAberta(true); });
    LblZapTitulo = unotaspg::RotuloNotas(CartaoEnvio, QString(), 14, true, Qt::black);
    LblZapLinha =
        unotaspg::RotuloNotas(CartaoEnvio, QString(), 12, false, CorRGB(paleta::TextoSuave));
    BtnZap =
        unotaspg::BotaoNotas(CartaoEnvio, QStringLiteral("Enviar"), CorRGB(paleta::AzulSelecao),
                             CorRGB(paleta::Azul), 13, [this] { EnviarNotaAberta(false); });

    // The cancel form also lives in the foot and is hidden until ModoCancelar; PreencherNota shows
    // it and DisporAcoesNota gives the foot 242 px for it.
    LblMotivo = unotaspg::RotuloNotas(
        a, QStringLiteral("Motivo do cancelamento (mínimo 15 letras)"), 14, true, Qt::black);
    // The edit is shown, placed and rounded through its parentWidget, as the code below does
    // throughout.
    EdMotivo = CriarCampo(a, 24, 0, 392, false);
    AjustarFonteCampo(EdMotivo, 14);
    BtnConfirmarCanc =
        unotaspg::BotaoNotas(a, QStringLiteral("Confirmar cancelamento"), CorRGB(paleta::Vermelho),
                             Qt::white, 15, [this] { ConfirmarCancelamento(); });
    BtnVoltarCanc = unotaspg::BotaoNotas(a, QStringLiteral("Voltar"), CorRGB(paleta::AzulSelecao),
                                         CorRGB(paleta::Azul), 14, [this] { SairCancelamento(); });

    // LblAcao shows the progress or result of the foot's actions; MensagemAcao sets it and resizes
    // the foot.
    LblAcao = unotaspg::RotuloNotas(a, QString(), 13, true, CorRGB(paleta::Texto));
    LblAcao->setAlignment(Qt::AlignCenter);
    LblAcao->setWordWrap(true);
}

void TPaginaNotas::AbrirNota(int indice) {
    if (indice < 0 || indice >= static_cast<int>(Notas.size())) return;
    // Only one drawer shows at a time, so the emission drawer closes first.
    if (GavetaEmissao) GavetaEmissao->Fechar();
    if (!GavetaNota) CriarGavetaNota();
    NotaAberta = indice;
    // Each opening starts outside the cancel form, with an empty reason and no message.
    ModoCancelar = false;
    EdMotivo->clear();
    LblAcao->clear();
    PreencherNota();
    const TNotaHist& n = Notas[static_cast<size_t>(indice)];
    QString titulo = n.modelo == 55 ? QStringLiteral("NF-e ") : QStringLiteral("NFC-e ");
    if (!n.numero.empty()) titulo += QStringLiteral("nº ") + unotaspg::Q(n.numero);
    // The title reads "NF-e nº 1043", or just "NFC-e " for a note with no number.
    GavetaNota->Abrir(titulo);
    // Laid out after Abrir, because DisporNota waits until the drawer is docked and has its
    // height.
    DisporNota();
}

void TPaginaNotas::PreencherNota() {
    // Fills the drawer from Notas[NotaAberta] and sets what shows, but sets no geometry, so
    // DisporNota must follow any change in what shows.
    if (!GavetaNota || NotaAberta < 0 || NotaAberta >= static_cast<int>(Notas.size())) return;
    const TNotaHist& n = Notas[static_cast<size_t>(NotaAberta)];
    LblTipoNota->setText(n.modelo == 55 ? QStringLiteral("NF-E · MODELO 55")
                                        : QStringLiteral("NFC-E · MODELO 65"));
    LblNumeroNota->setText(n.numero.empty() ? QStringLiteral("Nota sem número")
                                            : QStringLiteral("Nota nº ") + unotaspg::Q(n.numero));
    // Green for authorized, red for cancelled, error or rejected, and amber with the status label
    // for any other state.
    if (n.status == "autorizada")
        ChipNota->Definir(QStringLiteral("Emitida · autorizada na SEFAZ"),
                          CorRGB(paleta::FundoVerde), unotaspg::kVerdeNotas);
    else if (n.status == "cancelada")
        ChipNota->Definir(QStringLiteral("Cancelada"), CorRGB(0xFDE8E8), CorRGB(paleta::Vermelho));
    else if (n.status == "erro" || n.status == "rejeitada")
        ChipNota->Definir(QStringLiteral("Não emitida · com erro"), CorRGB(0xFDE8E8),
                          CorRGB(paleta::Vermelho));
    else
        ChipNota->Definir(unotaspg::Q(RotuloStatusNota(n.status)), CorRGB(0xFBF0DD),
                          unotaspg::kAmbarNotas);

    ValNota[0]->setText(unotaspg::Q(FormatarDataHora(n.criadoEm, "dd/mm/yyyy") + " às " +
                                    FormatarDataHora(n.criadoEm, "hh:nn")));
    ValNota[1]->setText(n.cliente.empty() ? QStringLiteral("Consumidor") : unotaspg::Q(n.cliente));
    ValNota[2]->setText(QString::number(n.pedidos));
    ValNota[3]->setText(n.serie.empty() ? QStringLiteral("—") : unotaspg::Q(n.serie));
    LblValor->setText(QStringLiteral("R$ ") + unotaspg::Q(FormatarValorNotas(n.total)));
    LblChave->setText(unotaspg::ChaveEmGrupos(n.chave));
    LblErroNota->setText(unotaspg::Q(n.erro));

    // Cancel shows only for authorized notes, the PDF also for cancelled and contingency ones, and
    // the sending card only for authorized notes; the cancel form hides them all.
    const bool autorizada = n.status == "autorizada";
    BtnCancelarNota->setVisible(autorizada && !ModoCancelar);
    BtnPdf->setVisible(!ModoCancelar &&
                       (autorizada || n.status == "cancelada" || n.status == "contingencia"));
    LblEnviada->setVisible(autorizada && !ModoCancelar);
    CartaoEnvio->setVisible(autorizada && !ModoCancelar);

    // A send time above zero means the note was sent: the title gets a tick and the time, the line
    // the address; otherwise the line shows the customer's address or says there is none on
    // record.
    if (n.emailEm > 0) {
        LblEmailTitulo->setText(QStringLiteral("E-mail  ✓  ") + unotaspg::QuandoEnviada(n.emailEm));
        DefinirCorTexto(LblEmailTitulo, unotaspg::kVerdeNotas);
        LblEmailLinha->setText(QStringLiteral("para ") + unotaspg::Q(n.emailPara));
        BtnEmail->DefinirLegenda(QStringLiteral("Reenviar"));
    } else {
        LblEmailTitulo->setText(QStringLiteral("E-mail"));
        DefinirCorTexto(LblEmailTitulo, Qt::black);
        LblEmailLinha->setText(n.cliEmail.empty()
                                   ? QStringLiteral("Cliente sem e-mail no cadastro")
                                   : QStringLiteral("Não enviada · ") + unotaspg::Q(n.cliEmail));
        BtnEmail->DefinirLegenda(QStringLiteral("Enviar"));
    }
    // With no e-mail in the record there is no button at all.
    BtnEmail->setVisible(!n.cliEmail.empty());

    if (n.zapEm > 0) {
        LblZapTitulo->setText(QStringLiteral("WhatsApp  ✓  ") + unotaspg::QuandoEnviada(n.zapEm));
        DefinirCorTexto(LblZapTitulo, unotaspg::kVerdeNotas);
        LblZapLinha->setText(QStringLiteral("para ") + unotaspg::Q(n.zapPara));
        BtnZap->DefinirLegenda(QStringLiteral("Reenviar"));
    } else {
        LblZapTitulo->setText(QStringLiteral("WhatsApp"));
        DefinirCorTexto(LblZapTitulo, Qt::black);
        // temZap chooses between offering the customer's phone and a fixed notice.
        if (n.temZap)
            LblZapLinha->setText(n.cliFone.empty()
                                     ? QStringLiteral("Cliente sem telefone no cadastro")
                                     : QStringLiteral("Não enviada · ") + unotaspg::Q(n.cliFone));
        else
            LblZapLinha->setText(QStringLiteral("Só com o Parlevo Conversas"));
        BtnZap->DefinirLegenda(QStringLiteral("Enviar"));
    }
    // The WhatsApp button needs both the flag and a phone.
    BtnZap->setVisible(n.temZap && !n.cliFone.empty());

    LblMotivo->setVisible(ModoCancelar);
    EdMotivo->parentWidget()->setVisible(ModoCancelar);
    BtnConfirmarCanc->setVisible(ModoCancelar);
    BtnVoltarCanc->setVisible(ModoCancelar);
}

void TPaginaNotas::DisporAcoesNota() {
    if (!GavetaNota) return;
    // The foot holds the buttons and, above them, the message of what they did; while
    // cancelling, the reason, the message and the two buttons. It is as tall as what shows.
    const bool botoes = !BtnPdf->isHidden() || !BtnCancelarNota->isHidden();
    const bool mensagem = !LblAcao->text().isEmpty();
    int altura = 0;
    // The form's rows run from 16 down to Voltar's bottom at 186 + 40 = 226, and 16 px below that
    // make 242.
    if (ModoCancelar) {
        altura = 242;
        LblMotivo->setGeometry(24, 16, 392, 22);
        EdMotivo->parentWidget()->setGeometry(24, 42, 392, 38);
        LblAcao->setGeometry(24, 88, 392, 40);
        BtnConfirmarCanc->setGeometry(24, 134, 392, 44);
        BtnVoltarCanc->setGeometry(24, 186, 392, 40);
    } else {
        const int topoMensagem = 16;
        const int topoBotoes = mensagem ? topoMensagem + 44 : 16;
        // Outside the form, buttons alone take 16 + 60 = 76 px (kAlturaAcoesNota); a message above
        // them pushes them down 44 px, to 120 in all; a message alone takes 72; nothing at all
        // gives a 0-px foot.
        altura = botoes ? topoBotoes + 60 : mensagem ? topoMensagem + 56 : 0;
        LblAcao->setGeometry(24, topoMensagem, 392, mensagem ? 40 : 0);
        // Two buttons share the row at 192 px each with an 8-px gap (24 + 192 + 8 = 224); the PDF
        // button alone takes the full 392.
        if (!BtnCancelarNota->isHidden()) {
            BtnPdf->setGeometry(24, topoBotoes, 192, 44);
            BtnCancelarNota->setGeometry(224, topoBotoes, 192, 44);
        } else {
            BtnPdf->setGeometry(24, topoBotoes, 392, 44);
        }
    }
    GavetaNota->DefinirBarraAcoes(altura);
}

void TPaginaNotas::DisporNota() {
    if (!GavetaNota) return;
    // Not before the drawer docks onto its window.
    if (GavetaNota->height() <= 475) return;
    // The foot is sized before the body's height is read below.
    DisporAcoesNota();
    QWidget* corpo = GavetaNota->Corpo;
    // Everything down to the card of what was sent takes 550 px; a shorter body (a 600-px
    // window) closes the note up to 468 px, so that the card of what was sent shows whole
    // under its heading instead of leaving the heading alone at the edge; shorter still, the
    // body scrolls.
    const bool curta = corpo->height() < unotaspg::kAlturaConteudoNota;
    const int alturaConteudo =
        curta ? unotaspg::kAlturaConteudoNotaCurta : unotaspg::kAlturaConteudoNota;
    RolagemNota->setGeometry(corpo->rect());
    // The content is at least as tall as the body, so a tall body shows no gap, and content taller
    // than the body scrolls.
    ConteudoNota->resize(corpo->width(), std::max(corpo->height(), alturaConteudo));
    BarraNota->setGeometry(corpo->width() - kLarguraBarraRolagem, 0, kLarguraBarraRolagem,
                           corpo->height());
    // Its strip has the body's colour, not the white note's: it shows only while there is
    // something to scroll, so the note meets the window's edge.
    BarraNota->setVisible(ConteudoNota->height() > corpo->height());
    BarraNota->raise();
    const int subida = curta ? 4 : 0;  // of the note's first lines
    LblTipoNota->setGeometry(24, 18 - subida, 392, 18);
    LblNumeroNota->setGeometry(24, 38 - 2 * subida, 392, 34);
    ChipNota->move(24, curta ? 68 : 78);
    const int topoCartao = curta ? 106 : 122;
    // The card shrinks from 264 to 236 px in the short form, and the rows' tops below move up to
    // match.
    CartaoNota->setGeometry(24, topoCartao, 392, curta ? 236 : 264);
    const int topos[] = {14, 44, 88, 118};
    const int toposCurtos[] = {12, 40, 74, 102};
    for (int i = 0; i < 4; ++i) {
        const int t = curta ? toposCurtos[i] : topos[i];
        CapNota[i]->setGeometry(18, t, 150, 20);
        ValNota[i]->setGeometry(150, t, 224, 40);
    }
    // In the short form, the value and the key move up 22 and 28 px: the value's caption goes from
    // 160 to 138, and the key from 218 to 190.
    const int subidaValor = curta ? 22 : 0;
    CapValor->setGeometry(18, 160 - subidaValor, 150, 20);
    LblValor->setGeometry(150, 152 - subidaValor, 224, 40);
    const int subidaChave = curta ? 28 : 0;
    CapChave->setGeometry(18, 198 - subidaChave, 356, 20);
    LblChave->setGeometry(18, 218 - subidaChave, 356, 40);
    // The part below the card starts 14 px after its bottom (8 in the short form): in the full
    // form 122 + 264 + 14 = 400.
    const int topoEnvio = CartaoNota->geometry().bottom() + 1 + (curta ? 8 : 14);
    // The error text and the "sent" heading share this spot, 4 px apart.
    LblErroNota->setGeometry(24, topoEnvio - 4, 392, 54);
    LblEnviada->setGeometry(24, topoEnvio, 392, 22);
    const int linhaEnvio = curta ? 42 : 50;  // from the e-mail's row to WhatsApp's
    // The sending card ends at 400 + 26 + 108 = 534, within the 550 of kAlturaConteudoNota; in the
    // short form at 350 + 26 + 90 = 466, within 468.
    CartaoEnvio->setGeometry(24, topoEnvio + 26, 392, curta ? 90 : 108);
    const int topoEmail = curta ? 8 : 10;
    LblEmailTitulo->setGeometry(18, topoEmail, 244, 20);
    LblEmailLinha->setGeometry(18, topoEmail + (curta ? 20 : 21), 244, 18);
    BtnEmail->setGeometry(272, topoEmail + (curta ? 1 : 2), 104, 34);
    LblZapTitulo->setGeometry(18, topoEmail + linhaEnvio, 244, 20);
    LblZapLinha->setGeometry(18, topoEmail + linhaEnvio + (curta ? 20 : 21), 244, 18);
    BtnZap->setGeometry(272, topoEmail + linhaEnvio + (curta ? 1 : 2), 104, 34);
    // Rounded after every layout, because each radius follows the control's current height.
    for (QWidget* b : {static_cast<QWidget*>(BtnCancelarNota), static_cast<QWidget*>(BtnPdf),
                       static_cast<QWidget*>(BtnEmail), static_cast<QWidget*>(BtnZap),
                       static_cast<QWidget*>(BtnConfirmarCanc),
                       static_cast<QWidget*>(BtnVoltarCanc), EdMotivo->parentWidget()})
        AplicarRaio(b, b->height() / 2);
}

void TPaginaNotas::MensagemAcao(const QString& texto, const QColor& cor) {
    DefinirCorTexto(LblAcao, cor);
    LblAcao->setText(texto);
    DisporAcoesNota();  // the foot makes room for the message, or gives it back
    // Paints the message at once, since the blocking call that usually follows keeps the event
    // loop from painting.
    LblAcao->repaint();
}

void TPaginaNotas::AbrirPdfNota() {
    if (NotaAberta < 0 || NotaAberta >= static_cast<int>(Notas.size())) return;
    const std::string id = Notas[static_cast<size_t>(NotaAberta)].id;
    MensagemAcao(QStringLiteral("Buscando o PDF…"), CorRGB(paleta::Texto));
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = BaixarPdfNota(id, erro);
    }
    // Success clears the progress message and gives the foot its room back; failure shows the
    // error in red.
    if (ok)
        MensagemAcao(QString(), CorRGB(paleta::Texto));
    else
        MensagemAcao(unotaspg::Q(erro), CorRGB(paleta::Vermelho));
}

void TPaginaNotas::EntrarCancelamento() {
    // Set before PreencherNota, so it hides the actions and shows the form; the warning goes into
    // LblAcao, which the form also shows.
    ModoCancelar = true;
    EdMotivo->clear();
    MensagemAcao(QStringLiteral("A SEFAZ só aceita cancelar dentro do prazo dela. Depois de "
                                "cancelada, a nota não volta."),
                 unotaspg::kAmbarNotas);
    PreencherNota();
    DisporNota();
    EdMotivo->setFocus();
}

void TPaginaNotas::SairCancelamento() {
    ModoCancelar = false;
    MensagemAcao(QString(), CorRGB(paleta::Texto));
    PreencherNota();
    DisporNota();
}

void TPaginaNotas::ConfirmarCancelamento() {
    if (NotaAberta < 0 || NotaAberta >= static_cast<int>(Notas.size())) return;
    const std::string motivo = EdMotivo->text().toStdString();
    // The count runs on the result of AparaJustificativaNotas, but the text as typed is what is
    // sent.
    if (ContarCaracteresNotas(AparaJustificativaNotas(motivo)) < 15) {
        MensagemAcao(
            QStringLiteral("Escreva o motivo com pelo menos 15 letras (exigência da SEFAZ)."),
            CorRGB(paleta::Vermelho));
        return;
    }
    // A copy, because the dialog and the reload below can change Notas.
    const TNotaHist nota = Notas[static_cast<size_t>(NotaAberta)];
    if (!Confirmacao(QStringLiteral("Cancelar nota"),
                     QStringLiteral("Cancelar a nota ") + unotaspg::Q(nota.numero) +
                         QStringLiteral(" na SEFAZ? Não dá pra desfazer."),
                     QStringLiteral("Cancelar nota"), QStringLiteral("Voltar")))
        return;
    MensagemAcao(QStringLiteral("Cancelando na SEFAZ…"), CorRGB(paleta::Texto));
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = CancelarNota(nota.id, motivo, erro);
    }
    if (!ok) {
        MensagemAcao(unotaspg::Q(erro), CorRGB(paleta::Vermelho));
        return;
    }
    // The note shows as cancelled at once, whatever the reload brings.
    ModoCancelar = false;
    // Checked again and matched by id, since a dialog and a blocking call have run since the index
    // was read.
    if (NotaAberta >= 0 && NotaAberta < static_cast<int>(Notas.size()) &&
        Notas[static_cast<size_t>(NotaAberta)].id == nota.id)
        Notas[static_cast<size_t>(NotaAberta)].status = "cancelada";
    // The list shows the new state even if the following reload fails, since Carregar keeps the
    // old notes on error.
    FTextos.clear();
    PreencherLista();
    Carregar();
    // Carregar closes the drawer when the note has left the period, and then no success message is
    // shown.
    if (!GavetaNota->EstaAberto()) return;
    PreencherNota();
    DisporNota();
    MensagemAcao(QStringLiteral("Nota cancelada na SEFAZ."), unotaspg::kVerdeNotas);
}

// The channel goes to EnviarNota as "email" or "whatsapp"; on success the note's send time (the
// server's now) and the returned address are set locally, without a reload.
void TPaginaNotas::EnviarNotaAberta(bool email) {
    if (NotaAberta < 0 || NotaAberta >= static_cast<int>(Notas.size())) return;
    const std::string id = Notas[static_cast<size_t>(NotaAberta)].id;
    MensagemAcao(
        email ? QStringLiteral("Mandando por e-mail…") : QStringLiteral("Mandando pelo WhatsApp…"),
        CorRGB(paleta::Texto));
    std::string para, erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = EnviarNota(id, email ? "email" : "whatsapp", para, erro);
    }
    if (!ok) {
        MensagemAcao(unotaspg::Q(erro), CorRGB(paleta::Vermelho));
        return;
    }
    // Checked again after the blocking call.
    if (NotaAberta >= 0 && NotaAberta < static_cast<int>(Notas.size())) {
        TNotaHist& n = Notas[static_cast<size_t>(NotaAberta)];
        if (email) {
            n.emailEm = ObterAgoraServidor();
            n.emailPara = para;
        } else {
            n.zapEm = ObterAgoraServidor();
            n.zapPara = para;
        }
        PreencherNota();
        DisporNota();
    }
    MensagemAcao(email ? QStringLiteral("Nota enviada por e-mail para ") + unotaspg::Q(para) +
                             QStringLiteral(".")
                       : QStringLiteral("Nota enviada pelo WhatsApp."),
                 unotaspg::kVerdeNotas);
}

// ---- the grouped NF-e wizard ------------------------------------------------------------------

void TPaginaNotas::CriarGavetaEmissao() {
    GavetaEmissao = new TPainelLateral(this, unotaspg::kLarguraGavetaNotas);
    GavetaEmissao->LarguraMinimaPagina = unotaspg::kLarguraMinimaNotas;
    GavetaEmissao->AoMudar = [this](TPainelLateral*) { MudouGaveta(); };
    QWidget* c = GavetaEmissao->Corpo;
    c->installEventFilter(this);

    LblPasso1 =
        CriarRotulo(c, 24, 22, 392, QStringLiteral("1. Cliente (digite o nome ou o CPF/CNPJ)"));
    EdBusca = CriarCampo(c, 24, 46, 392, false);
    AjustarFonteCampo(EdBusca, 14);
    // Escape in the search closes the drawers through eventFilter.
    EdBusca->installEventFilter(this);
    // Each edit searches again; AbrirEmissao and EscolherCliente block this signal while they
    // write the field.
    connect(EdBusca, &QLineEdit::textChanged, this, [this] { BuscarCliente(); });

    LblCliente = unotaspg::RotuloNotas(c, QString(), 15, true, CorRGB(0x1B6FA3));
    LblCliente->setGeometry(24, 94, 392, 22);
    // Two lines beside "Marcar todos", which would cut the one long line.
    LblPasso2 = CriarRotulo(c, 24, 120, 290,
                            QStringLiteral("2. Pedidos que vão na nota (clique para marcar)"));
    LblPasso2->setWordWrap(true);
    LblPasso2->setFixedHeight(36);
    BtnMarcarTodos = unotaspg::BotaoNotas(c, QStringLiteral("Marcar todos"), CorRGB(paleta::Azul),
                                          Qt::white, 13, [this] { MarcarTodosPedidos(); });
    BtnMarcarTodos->setGeometry(322, 124, 94, 28);

    ListaPedidos = new TListView(c);
    ListaPedidos->Moldura = true;
    ListaPedidos->setFont(FonteKit(14));
    ListaPedidos->PermiteMarcar = true;
    ListaPedidos->MarcarSemCtrl = true;
    ListaPedidos->Columns.Adicionar(
        {{"Pedido", 140}, {"Data", 80}, {"Pagamento", 92}, {"Total", 80, TAlinhamento::Direita}});
    // Each change of marks refreshes the count and total.
    ListaPedidos->AoMudarMarcas = [this](TCustomListView*) { AtualizarResumo(); };
    ListaPedidos->setGeometry(24, 160, 392, 120);

    // Created after the customer line and the sales so that it lies over them when shown.
    ListaClientes = new TListView(c);
    ListaClientes->Moldura = true;
    ListaClientes->setFont(FonteKit(15));
    ListaClientes->PermiteMarcar = false;
    ListaClientes->Columns.Adicionar({{"Clientes encontrados", 392}});
    ListaClientes->setGeometry(24, 90, 392, 150);
    ListaClientes->hide();
    ListaClientes->OnSelectItem = [this](TCustomListView*, TListItem* item, bool selecionado) {
        if (selecionado && item) EscolherCliente(item->GetIndex());
    };
    ListaClientes->OnClick = [this](TCustomListView* l) {
        if (l->GetSelected()) EscolherCliente(l->ItemIndex());
    };

    LblResumo = unotaspg::RotuloNotas(c, QString(), 17, true, Qt::black);
    LblMsgEmissao = unotaspg::RotuloNotas(c, QString(), 14, true, CorRGB(paleta::Vermelho));
    LblMsgEmissao->setWordWrap(true);
    LblMsgEmissao->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    BtnEmitirAgrupada =
        new TBotaoNota(this, c, 24, 0, 392, 42, QStringLiteral("Emitir nota agrupada"), true,
                       CorRGB(0x14A04A), [this](TPainel*) { EmitirAgrupada(); });
}

void TPaginaNotas::AbrirEmissao() {
    if (GavetaNota) GavetaNota->Fechar();
    if (!GavetaEmissao) CriarGavetaEmissao();
    // Each opening resets the wizard's whole state: no customer, no matches and no orders, and the
    // search is emptied with its signal blocked so that no search runs.
    ClienteId.clear();
    ClienteNome.clear();
    ClientesAchados.clear();
    Pedidos.clear();
    {
        const QSignalBlocker bloqueio(EdBusca);
        EdBusca->clear();
    }
    ListaClientes->Items.Clear();
    ListaClientes->hide();
    ListaPedidos->DesmarcarTodos();
    ListaPedidos->Items.Clear();
    LblCliente->clear();
    LblMsgEmissao->clear();
    LblResumo->clear();
    GavetaEmissao->Abrir(QStringLiteral("Emitir nova nota"));
    DisporEmissao();
    for (QWidget* w : {EdBusca->parentWidget(), static_cast<QWidget*>(BtnMarcarTodos),
                       static_cast<QWidget*>(BtnEmitirAgrupada)})
        AplicarRaio(w, w->height() / 2);
    EdBusca->setFocus();
}

void TPaginaNotas::DisporEmissao() {
    if (!GavetaEmissao) return;
    const int h = GavetaEmissao->Corpo->height();
    // Below 360 px of body the wizard keeps its last layout.
    if (h < 360) return;
    LblResumo->setGeometry(24, h - 154, 392, 26);
    LblMsgEmissao->setGeometry(24, h - 124, 392, 60);
    BtnEmitirAgrupada->setGeometry(24, h - 58, 392, 42);
    // The order list fills from y 160 to 8 px above the summary, at least 80 px: a 600-px body
    // gives 600 − 154 − 160 − 8 = 278.
    ListaPedidos->setGeometry(24, 160, 392, std::max(80, (h - 154) - 160 - 8));
}

void TPaginaNotas::MensagemEmissao(const QString& texto, const QColor& cor) {
    DefinirCorTexto(LblMsgEmissao, cor);
    LblMsgEmissao->setText(texto);
}

void TPaginaNotas::BuscarCliente() {
    const std::string texto(Aparar(EdBusca->text().toStdString()));
    // A text still equal to the chosen customer's trimmed name keeps the choice and its orders.
    if (!ClienteId.empty() && texto == Aparar(ClienteNome)) return;
    // Any other text drops the choice, the orders and their marks before searching.
    ClienteId.clear();
    ClienteNome.clear();
    LblCliente->clear();
    ListaPedidos->DesmarcarTodos();
    ListaPedidos->Items.Clear();
    Pedidos.clear();
    AtualizarResumo();
    // With fewer than two characters no search runs and the matches hide.
    if (texto.size() < 2) {
        ListaClientes->hide();
        return;
    }
    TClis achados;
    bool temMais = false;
    std::string erro;
    if (!BuscarClientes(texto, 0, achados, temMais, erro)) {
        ClientesAchados.clear();
        ListaClientes->Items.Clear();
        ListaClientes->hide();
        MensagemEmissao(unotaspg::Q(erro), CorRGB(paleta::Vermelho));
        return;
    }
    // At most eight matches are shown.
    if (achados.size() > 8) achados.resize(8);
    ClientesAchados = std::move(achados);
    ListaClientes->Items.BeginUpdate();
    ListaClientes->Items.Clear();
    for (const TCli& c : ClientesAchados) {
        QString linha = unotaspg::Q(c.nome);
        if (!c.cpf_cnpj.empty()) linha += QStringLiteral("  ·  ") + unotaspg::Q(c.cpf_cnpj);
        ListaClientes->Items.Add()->Caption = linha;
    }
    ListaClientes->Items.EndUpdate();
    if (!ClientesAchados.empty()) {
        ListaClientes->show();
        ListaClientes->raise();
        MensagemEmissao(QString(), CorRGB(paleta::Vermelho));
    } else {
        ListaClientes->hide();
        MensagemEmissao(QStringLiteral("Nenhum cliente com esse nome."), CorRGB(paleta::Vermelho));
    }
}

void TPaginaNotas::EscolherCliente(int linha) {
    if (linha < 0 || linha >= static_cast<int>(ClientesAchados.size())) return;
    const TCli cliente = ClientesAchados[static_cast<size_t>(linha)];
    ClienteId = cliente.id;
    ClienteNome = cliente.nome;
    {
        // Writing the name is no new search.
        const QSignalBlocker bloqueio(EdBusca);
        EdBusca->setText(unotaspg::Q(cliente.nome));
    }
    ListaClientes->hide();
    LblCliente->setText(QStringLiteral("Cliente: ") + unotaspg::Q(cliente.nome));
    CarregarPedidosCliente();
}

void TPaginaNotas::CarregarPedidosCliente() {
    MensagemEmissao(QString(), CorRGB(paleta::Vermelho));
    ListaPedidos->DesmarcarTodos();
    ListaPedidos->Items.Clear();
    std::string faltando, erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = CarregarPedidosNota(ClienteId, Pedidos, faltando, erro);
    }
    // On failure the list stays empty and only the error shows.
    if (!ok) {
        AtualizarResumo();
        MensagemEmissao(unotaspg::Q(erro), CorRGB(paleta::Vermelho));
        return;
    }
    ListaPedidos->Items.BeginUpdate();
    for (const TPedNota& p : Pedidos) {
        TListItem* item = ListaPedidos->Items.Add();
        item->Caption = QStringLiteral("#") + QString::number(p.numero) + QStringLiteral("  (") +
                        QString::number(p.qtdItens) + QStringLiteral(" itens)");
        item->SubItems << unotaspg::Q(FormatarDataHora(p.criadoEm, "dd/mm/yy"))
                       << unotaspg::Q(p.formaPagamento) << unotaspg::Q(FormatarValorNotas(p.total));
    }
    ListaPedidos->Items.EndUpdate();
    AtualizarResumo();
    // Missing record data is reported ahead of an empty order list, and the orders that loaded
    // still show.
    if (!faltando.empty())
        MensagemEmissao(QStringLiteral("Falta no cadastro do cliente: ") + unotaspg::Q(faltando) +
                            QStringLiteral(". Complete em Clientes antes de emitir."),
                        CorRGB(paleta::Vermelho));
    else if (Pedidos.empty())
        MensagemEmissao(QStringLiteral("Este cliente não tem pedidos sem nota."),
                        CorRGB(paleta::Vermelho));
}

void TPaginaNotas::AtualizarResumo() {
    // LblResumo is created after ListaPedidos' AoMudarMarcas is set, so a call before then finds
    // it null.
    if (!LblResumo) return;
    int n = 0;
    int64_t centavos = 0;
    // Rows and Pedidos are walked together up to the shorter of the two; totals add in cents, so
    // 19.90 + 5.10 gives 2500 cents, shown as 25.00.
    for (int i = 0; i < ListaPedidos->Items.Count() && i < static_cast<int>(Pedidos.size()); ++i)
        if (ListaPedidos->EstaMarcado(i)) {
            ++n;
            centavos += ArredondarCentavos(Pedidos[static_cast<size_t>(i)].total);
        }
    if (n > 0)
        LblResumo->setText(QString::number(n) + QStringLiteral(" pedido(s) marcado(s)  ·  R$ ") +
                           unotaspg::Q(FormatarValorNotas(static_cast<double>(centavos) / 100.0)));
    else
        LblResumo->clear();
}

void TPaginaNotas::MarcarTodosPedidos() {
    if (ListaPedidos->Items.Count() == 0) return;
    ListaPedidos->MarcarTodos();
    AtualizarResumo();
}

void TPaginaNotas::EmitirAgrupada() {
    DefinirCorTexto(LblMsgEmissao, CorRGB(paleta::Vermelho));
    if (ClienteId.empty()) {
        MensagemEmissao(QStringLiteral("Escolha o cliente."), CorRGB(paleta::Vermelho));
        return;
    }
    std::vector<std::string> ids;
    int64_t centavos = 0;
    // The marked rows give the ids to send and the total for the confirmation, added in cents as
    // in AtualizarResumo.
    for (int i = 0; i < ListaPedidos->Items.Count() && i < static_cast<int>(Pedidos.size()); ++i)
        if (ListaPedidos->EstaMarcado(i)) {
            ids.push_back(Pedidos[static_cast<size_t>(i)].id);
            centavos += ArredondarCentavos(Pedidos[static_cast<size_t>(i)].total);
        }
    if (ids.empty()) {
        MensagemEmissao(QStringLiteral("Marque os pedidos que vão na nota."),
                        CorRGB(paleta::Vermelho));
        return;
    }
    const QString valor = unotaspg::Q(FormatarValorNotas(static_cast<double>(centavos) / 100.0));
    if (!Confirmacao(QStringLiteral("Emitir nota"),
                     QStringLiteral("Emitir UMA NF-e para ") + unotaspg::Q(ClienteNome) +
                         QStringLiteral(" com ") + QString::number(ids.size()) +
                         QStringLiteral(" pedido(s), total R$ ") + valor +
                         QStringLiteral("?\r\nA nota vai para a SEFAZ."),
                     QStringLiteral("Emitir"), QStringLiteral("Cancelar")))
        return;
    MensagemEmissao(QStringLiteral("Emitindo… pode levar alguns segundos."), CorRGB(paleta::Texto));
    // Painted now, since the blocking call that follows keeps the event loop from doing it.
    LblMsgEmissao->repaint();
    std::string numero, erro, email;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = EmitirNfeAgrupada(ids, numero, erro, email);
    }
    if (!ok) {
        MensagemEmissao(QStringLiteral("Não emitiu: ") + unotaspg::Q(erro),
                        CorRGB(paleta::Vermelho));
        return;
    }
    // Reloading the customer's orders drops the ones just grouped and clears the message, so the
    // success text is written after it.
    CarregarPedidosCliente();
    QString texto = QStringLiteral("Nota emitida");
    if (!numero.empty())
        texto += QStringLiteral(" (nº ") + unotaspg::Q(numero) + QStringLiteral(")");
    texto += QStringLiteral(".");
    if (!email.empty()) texto += QStringLiteral(" ") + unotaspg::Q(email);
    MensagemEmissao(texto, CorRGB(paleta::Verde));

    // The history shows the new note when the period can be read; a failure here says nothing.
    double de = 0, ate = 0;
    if (!DataInicio->LerData(de) || !DataFim->LerData(ate)) return;
    TNotasHist novas;
    std::string erroHistorico;
    {
        TCursorEspera ampulheta;
        if (!CarregarHistoricoNotas(de, ate, novas, erroHistorico)) return;
    }
    Notas = std::move(novas);
    FTextos.clear();
    // NotaAberta resets without any drawer to update, since AbrirEmissao has already closed the
    // note drawer.
    NotaAberta = -1;
    PreencherLista();
}

}  // namespace ov
