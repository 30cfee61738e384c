/*
 * The label sheet: a side drawer where the user searches products page by page, gives each a
 * number of labels and prints them, alongside the header icon with its pending-count badge and a
 * round printer/trash button. The sheet keeps three sets of products: the choices (FEscolhidos
 * with FQuantidades in the same order), the pending queue of altered or new products (FPendentes),
 * and the last printed batch (FUltimaLeva with FCopiasUltimaLeva), which is also written as JSON
 * to the data folder. Abrir loads the printer setting, last batch and queue, then searches. Every
 * print goes through ImprimirLote, which prints, records the batch, takes queued products off the
 * queue, reloads it and redraws the footer.
 */
#include "products/uetiquetapainel.h"

#include "core/uarquivos.h"
#include "core/ujson.h"
#include "core/utexto.h"
#include "products/uetiqueta.h"
#include "products/uimpressao.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/udialogo.h"
#include "widgets/uiconesvg.h"
#include "widgets/ulistamod.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace ov {

namespace uetiquetapainel {

// fromStdString reads the bytes as UTF-8, so accented product names reach the widgets intact.
QString Q(const std::string& texto) {
    return QString::fromStdString(texto);
}

// A pill-shaped button: the radius is half the height. The wrapper ignores the panel argument and
// does nothing when aoClicar is empty.
TBotaoHover* CriarBotaoEtiquetas(QWidget* pai, int x, int y, int l, int a, const QString& texto,
                                 const QColor& fundo, std::function<void()> aoClicar) {
    TBotaoHover* botao = CriarBotao(pai, x, y, l, a, texto, fundo, Qt::white,
                                    [aoClicar = std::move(aoClicar)](TPainel*) {
                                        if (aoClicar) aoClicar();
                                    });
    botao->setFont(FonteKit(13));
    DefinirRaio(botao, a / 2);
    return botao;
}

// The repaint of a control before a long call (no event loop).
void PintarJa(QWidget* controle) {
    // A hidden control is skipped. repaint draws at once, so "Imprimindo…" shows before
    // ImprimirEtiquetas blocks the thread.
    if (controle->isVisible()) controle->repaint();
}

}  // namespace uetiquetapainel

// Badge text: empty for zero or less, the number for 1..99, and "99+" from 100 up, so 150 gives
// "99+".
QString TextoSeloEtiquetas(int contagem) {
    if (contagem <= 0) return {};
    if (contagem >= 100) return QStringLiteral("99+");
    return QString::number(contagem);
}

// --- header icon and footer button ------------------------------------------------------------

TIconeEtiquetas::TIconeEtiquetas(QWidget* pai) : TPainel(pai) {
    resize(60, 60);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Etiquetas"));
}

void TIconeEtiquetas::DefinirContagem(int contagem) {
    // An unchanged count causes no repaint.
    if (contagem == FContagem) return;
    FContagem = contagem;
    update();
}

void TIconeEtiquetas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The parent's control colour keeps the icon square invisible against its background; white
    // when there is no parent.
    p.fillRect(rect(), parentWidget() ? CorDoControle(parentWidget()) : QColor(Qt::white));
    DesenharIconeSvg(p, width() / 2 - 2, height() / 2 + 2, 2.6, clNone,
                     Sobre ? CorRGB(0x1670A8) : CorRGB(paleta::Azul), icones::Etiqueta, 34);
    const QString selo = TextoSeloEtiquetas(FContagem);
    // The red badge is drawn only when TextoSeloEtiquetas gives text, that is for a positive
    // count.
    if (selo.isEmpty()) return;
    // A 26-px circle at the top-right corner, drawn 1 px inside so the 2-px white ring is not
    // clipped.
    const QRectF circulo(width() - 27, 1, 26, 26);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(CorRGB(paleta::Vermelho));
    p.drawEllipse(circulo.adjusted(1, 1, -1, -1));
    p.setPen(Qt::white);
    // The three-character "99+" needs the smaller size 10 to fit the circle.
    p.setFont(FonteKit(selo.size() >= 3 ? 10 : 13, 2));
    p.drawText(circulo, Qt::AlignCenter, selo);
}

void TIconeEtiquetas::enterEvent(QEnterEvent*) {
    Sobre = true;
    update();
}

void TIconeEtiquetas::leaveEvent(QEvent*) {
    Sobre = false;
    update();
}

TBotaoImpressora::TBotaoImpressora(QWidget* pai) : TPainel(pai) {
    resize(40, 40);
    setCursor(Qt::PointingHandCursor);
    DefinirRaio(this, 12);
}

QColor TBotaoImpressora::CorFundo() const {
    // With Lixeira set the button is the trash button: red icon on pale red, lighter while
    // hovered; otherwise a white printer on blue, darker while hovered.
    if (Lixeira) return Sobre ? CorRGB(0xFAD4D4) : CorRGB(paleta::FundoVermelho);
    return Sobre ? CorRGB(0x2384C4) : CorRGB(paleta::Azul);
}

void TBotaoImpressora::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    PintarFundoArredondado(p, *this, CorFundo());
    DesenharIconeSvg(p, width() / 2, height() / 2, 2.0, clNone,
                     Lixeira ? CorRGB(paleta::Vermelho) : QColor(Qt::white),
                     Lixeira ? icones::Lixeira : icones::Impressora, 20);
}

void TBotaoImpressora::enterEvent(QEnterEvent*) {
    Sobre = true;
    update();
}

void TBotaoImpressora::leaveEvent(QEvent*) {
    Sobre = false;
    update();
}

// --- the last batch file ----------------------------------------------------------------------

std::string CaminhoUltimaLeva() {
    // May be empty; CarregarUltimaLeva and SalvarUltimaLeva then skip the file.
    return CaminhoNaPastaDados("ultima-leva-etiquetas.json");
}

// Only the fields a label needs are stored. A product past the end of copias is written with 1
// copy, so copias may be shorter than produtos.
std::string UltimaLevaJson(const TProds& produtos, const std::vector<int>& copias) {
    TListaJson lista;
    for (size_t i = 0; i < produtos.size(); ++i) {
        const TProd& p = produtos[i];
        lista.Objeto(TObjetoJson()
                         .Texto("id", p.id)
                         .Texto("codigo", p.codigo)
                         .Texto("nome", p.nome)
                         .Texto("unidade", p.unidade_comercial)
                         .Numero("preco", p.preco)
                         .Logico("peso", p.vendido_por_peso)
                         .Inteiro("copias", i < copias.size() ? copias[i] : 1));
    }
    return lista.Json();
}

// Both outputs are cleared first, so text that does not parse, or is not a list, gives false with
// both empty. Missing fields take the readers' defaults (peso false, copias 1), and each element
// appends to both vectors, so they always end the same length. Copies are not clamped here.
bool LerUltimaLevaJson(const std::string& texto, TProds& produtos, std::vector<int>& copias) {
    produtos.clear();
    copias.clear();
    TDocumentoJson doc;
    if (!doc.Analisar(texto) || !doc.EhLista()) return false;
    for (TElementoJson el : TListaElementosJson(doc.Raiz())) {
        TProd p;
        p.id = LerTextoJson(el, "id");
        p.codigo = LerTextoJson(el, "codigo");
        p.nome = LerTextoJson(el, "nome");
        p.unidade_comercial = LerTextoJson(el, "unidade");
        p.preco = LerNumeroJson(el, "preco");
        p.vendido_por_peso = LerLogicoJson(el, "peso", false);
        produtos.push_back(p);
        copias.push_back(static_cast<int>(LerInteiroJson(el, "copias", 1)));
    }
    return true;
}

// --- the sheet --------------------------------------------------------------------------------

TPainelEtiquetas::TPainelEtiquetas(QWidget* dono)
    : TFolhaGaveta(dono, 440, QStringLiteral("Imprimir etiquetas")) {
    using namespace uetiquetapainel;
    // Replaceable confirmation; DescartarAlteradas asks through it and discards nothing when it is
    // empty or answers no.
    Perguntar = [](const QString& titulo, const QString& mensagem, const QString& ok,
                   const QString& cancelar) { return Confirmar(titulo, mensagem, ok, cancelar); };
    TPainel* corpo = Gaveta()->Corpo;
    // Resizes of the drawer body reach eventFilter, which lays the sheet out again.
    corpo->installEventFilter(this);

    Dica = CriarTextoLivre(corpo, 12, false, CorRGB(paleta::TextoLegenda), true);
    Dica->setText(
        QStringLiteral("Cada etiqueta traz código de barras, nome, unidade e valor do "
                       "produto. Escolha a quantidade de cada um."));
    // These positions are only a start: Reorganizar places every control again on each resize and
    // footer update.
    Dica->setGeometry(16, 12, 408, 34);
    LinhaImpressora = CriarTextoLivre(corpo, 13, false, CorRGB(paleta::Texto), false);
    LinhaImpressora->setGeometry(16, 50, 408, 20);

    BarraAlteradas = new TPainel(corpo);
    BarraAlteradas->DefinirCor(CorRGB(0xE8F4FC));
    BarraAlteradas->setGeometry(16, 78, 408, 88);
    DefinirRaio(BarraAlteradas, 12);
    TextoAlteradas = CriarTextoLivre(BarraAlteradas, 13, true, CorRGB(paleta::Azul), true);
    TextoAlteradas->setGeometry(14, 10, 380, 34);
    BotaoDescartar =
        CriarBotaoEtiquetas(BarraAlteradas, 14, 48, 104, 30, QStringLiteral("Descartar"),
                            CorRGB(paleta::Azul), [this] { DescartarAlteradas(); });
    BotaoAlteradas = CriarBotaoEtiquetas(BarraAlteradas, 128, 48, 210, 30,
                                         QStringLiteral("Imprimir só as alteradas"),
                                         CorRGB(paleta::Azul), [this] { ImprimirAlteradas(); });
    // Shown by AtualizarRodape only while the pending queue has products.
    BarraAlteradas->hide();

    BarraUltima = new TPainel(corpo);
    BarraUltima->DefinirCor(CorRGB(0xFFF4E5));
    BarraUltima->setGeometry(16, 174, 408, 88);
    DefinirRaio(BarraUltima, 12);
    TextoUltima = CriarTextoLivre(BarraUltima, 13, true, CorRGB(0xB7791F), true);
    TextoUltima->setGeometry(14, 10, 380, 34);
    BotaoReimprimir =
        CriarBotaoEtiquetas(BarraUltima, 14, 48, 200, 30, QStringLiteral("Reimprimir última leva"),
                            CorRGB(0xE0952A), [this] { ReimprimirUltimaLeva(); });
    BarraUltima->hide();

    CampoBusca = CriarCampo(corpo, 16, 270, 408, false);
    LigarAnelFoco(CampoBusca);
    AjustarFonteCampo(CampoBusca, 14);
    DefinirDicaBusca(CampoBusca, QStringLiteral("Buscar produto ou código"));

    Lista = new TListView(corpo);
    Lista->setGeometry(16, 318, 408, 200);
    Lista->setFont(FonteKit(14));
    Lista->AlturaCabecalho = 0;
    Lista->AlturaLinha = 56;
    Lista->PermiteMarcar = false;
    // The product column takes what the 124-px quantity column and a 12-px margin leave of 408:
    // 272 px.
    Lista->Columns.Adicionar({{"Produto", 408 - 124 - 12}, {"Quantidade", 124}});
    Lista->ColunaPrincipal = 0;
    Lista->ColunaContador = 1;
    // The row's counter step is added to that product's current count; EscolherQuantidade clamps
    // it and ignores products without a code.
    Lista->AoMudarContador = [this](TCustomListView*, int linha, int delta) {
        if (linha < 0 || linha >= static_cast<int>(FMostrados.size())) return;
        EscolherQuantidade(linha,
                           CopiasEscolhidas(FMostrados[static_cast<size_t>(linha)].id) + delta);
    };
    // Endless scrolling: within 6 rows of the end, and when the last page said there is more, the
    // next page is appended.
    Lista->AoRolar = [this](TCustomListView*) {
        if (FTemMais && Lista->EstaPertoDoFim(6)) Buscar(true);
    };

    Status = CriarTextoLivre(corpo, 13, true, CorRGB(paleta::Verde), true);
    Status->setAlignment(Qt::AlignCenter);
    Status->setGeometry(16, 400, 408, 36);
    BotaoImprimir =
        CriarBotaoEtiquetas(corpo, 70, 440, 300, 48, QStringLiteral("Imprimir 0 etiqueta(s)"),
                            CorRGB(0x96CDED), [this] { ImprimirEscolhidos(); });
    BotaoImprimir->setFont(FonteKit(15, 2));

    // TimerBusca restarts on every keystroke, so a search runs 250 ms after typing stops.
    TimerBusca = new QTimer(this);
    TimerBusca->setSingleShot(true);
    TimerBusca->setInterval(250);
    // TimerFaixa ends the success banner: after 3.5 s AtualizarRodape restores the print button's
    // legend and colour.
    TimerFaixa = new QTimer(this);
    TimerFaixa->setSingleShot(true);
    TimerFaixa->setInterval(3500);
    // textEdited fires only for user edits, so CampoBusca->clear() in Abrir does not start a
    // second search.
    connect(CampoBusca, &QLineEdit::textEdited, this, [this] { TimerBusca->start(); });
    connect(TimerBusca, &QTimer::timeout, this, [this] { BuscarDigitado(); });
    connect(TimerFaixa, &QTimer::timeout, this, [this] {
        TimerFaixa->stop();
        AtualizarRodape();
    });
}

TPainelEtiquetas::~TPainelEtiquetas() {
    // The drawer belongs to its window and may outlive the sheet: it stops calling us (and
    // when it is gone, so are the controls in it).
    TPainelLateral* gaveta = Gaveta();
    if (!gaveta) return;
    gaveta->Corpo->removeEventFilter(this);
    Lista->AoMudarContador = nullptr;
    Lista->AoRolar = nullptr;
    // The buttons live in the drawer too; clearing their callbacks keeps a later click from
    // calling into this destroyed sheet.
    for (TBotaoHover* b : {BotaoImprimir, BotaoDescartar, BotaoAlteradas, BotaoReimprimir})
        b->AoClicar = nullptr;
}

bool TPainelEtiquetas::eventFilter(QObject* objeto, QEvent* evento) {
    // Gaveta() is checked because the drawer may already be gone.
    if (evento->type() == QEvent::Resize && Gaveta() && objeto == Gaveta()->Corpo) Reorganizar();
    return QObject::eventFilter(objeto, evento);
}

void TPainelEtiquetas::Abrir() {
    try {
        // A failure to load the printer setting is not shown; the footer then names the previous
        // one.
        CarregarImpressora();
    } catch (const std::exception&) {
        // The sheet opens with the settings it had.
    }
    // The last batch and the queue are loaded before AtualizarRodape so its bars reflect them; the
    // empty search text then lists the first page.
    CarregarUltimaLeva();
    CarregarPendentes();
    TFolhaGaveta::Abrir();
    CampoBusca->clear();
    FTextoBusca.clear();
    MostrarStatus(QString(), false);
    AtualizarRodape();
    Buscar(false);
    CampoBusca->setFocus();
}

void TPainelEtiquetas::AtualizarContagem() {
    TProds lista;
    std::string erro;
    // On a failed load the previous count stays.
    if (CarregarEtiquetasPendentes(lista, erro)) DefinirContagem(static_cast<int>(lista.size()));
}

void TPainelEtiquetas::DefinirContagem(int contagem) {
    ContagemPendentes = contagem;
    // Listeners such as the header icon's owner read ContagemPendentes in this callback.
    if (AoMudarContagem) AoMudarContagem(this);
}

void TPainelEtiquetas::DefinirCopiasPendente(const std::string& produtoId, int copias) {
    // Copies of a pending product are kept within 1..99; CopiasPendente gives 1 for a product
    // never set.
    FCopiasPendentes[produtoId] = std::clamp(copias, 1, 99);
}

int TPainelEtiquetas::CopiasPendente(const std::string& produtoId) const {
    const auto it = FCopiasPendentes.find(produtoId);
    return it == FCopiasPendentes.end() ? 1 : std::clamp(it->second, 1, 99);
}

// --- search and choosing ----------------------------------------------------------------------

void TPainelEtiquetas::Buscar(bool proxima) {
    TProds pagina;
    bool temMais = false;
    std::string erro;
    // The next page starts after the rows already shown, e.g. 40 shown asks from 40.
    const int inicio = proxima ? static_cast<int>(FMostrados.size()) : 0;
    if (!BuscarProdutos(FTextoBusca, inicio, pagina, temMais, erro)) {
        // A failed search leaves the list as it was and only shows the error.
        MostrarStatus(QStringLiteral("Não consegui buscar: ") + uetiquetapainel::Q(erro), true);
        return;
    }
    FTemMais = temMais;
    Lista->Items.BeginUpdate();
    if (!proxima) {
        Lista->Items.Clear();
        FMostrados.clear();
    }
    for (const TProd& p : pagina) {
        PreencherLinha(p);
        FMostrados.push_back(p);
    }
    Lista->Items.EndUpdate();
    // Appended pages leave the status line alone; a fresh search sets it.
    if (proxima) return;
    if (!FMostrados.empty())
        MostrarStatus(QString(), false);
    else if (!FTextoBusca.empty())
        MostrarStatus(QStringLiteral("Nenhum produto encontrado."), true);
    else
        MostrarStatus(QStringLiteral("Nenhum produto cadastrado ainda."), false);
}

void TPainelEtiquetas::BuscarDigitado() {
    TimerBusca->stop();
    // Trimmed, so "  cafe " searches "cafe".
    FTextoBusca = CampoBusca->text().trimmed().toStdString();
    Buscar(false);
}

void TPainelEtiquetas::PreencherLinha(const TProd& produto) {
    TListItem* item = Lista->Items.Add();
    item->Caption = uetiquetapainel::Q(produto.nome);
    // The empty sub-item fills the quantity column, which the list draws as a counter.
    item->SubItems << QString();
    const QString preco = QStringLiteral("R$ ") + uetiquetapainel::Q(FormatarMoeda(produto.preco));
    const QString codigo = uetiquetapainel::Q(produto.codigo).trimmed();
    if (!codigo.isEmpty()) {
        item->Subtitulo = QStringLiteral("Código ") + codigo + QStringLiteral(" · ") + preco;
        item->Unidades = CopiasEscolhidas(produto.id);
    } else {
        // A product without a code gets a warning instead of a counter; EscolherQuantidade refuses
        // it too.
        item->Subtitulo = QStringLiteral("Sem código cadastrado · ") + preco;
        item->AvisoContador = QStringLiteral("Cadastre um código");
    }
}

void TPainelEtiquetas::AtualizarLinhas() {
    // Bounded by both sizes; rows with a warning have no counter to refresh.
    for (size_t i = 0; i < FMostrados.size() && static_cast<int>(i) < Lista->Items.Count(); ++i) {
        TListItem* item = Lista->Items[static_cast<int>(i)];
        if (item->AvisoContador.isEmpty()) item->Unidades = CopiasEscolhidas(FMostrados[i].id);
    }
    Lista->update();
}

void TPainelEtiquetas::EscolherQuantidade(int linha, int quantidade) {
    if (linha < 0 || linha >= static_cast<int>(FMostrados.size())) return;
    const TProd& p = FMostrados[static_cast<size_t>(linha)];
    // A product without a code has no label to print.
    if (uetiquetapainel::Q(p.codigo).trimmed().isEmpty()) return;
    // One label job prints at most 99 of a product: the count never promises more.
    quantidade = std::clamp(quantidade, 0, 99);
    // FEscolhidos stores a copy of the product, so a choice survives a new search that no longer
    // shows it.
    auto it = std::find_if(FEscolhidos.begin(), FEscolhidos.end(),
                           [&](const TProd& e) { return e.id == p.id; });
    if (it != FEscolhidos.end()) {
        const size_t i = static_cast<size_t>(it - FEscolhidos.begin());
        if (quantidade > 0) {
            // FQuantidades is indexed in step with FEscolhidos; both are erased at the same index
            // to keep them paired. A count of 3 stepped by -3 becomes 0 and removes the product;
            // stepping by +200 gives 99.
            FQuantidades[i] = quantidade;
        } else {
            FEscolhidos.erase(it);
            FQuantidades.erase(FQuantidades.begin() + static_cast<std::ptrdiff_t>(i));
        }
    } else if (quantidade > 0) {
        FEscolhidos.push_back(p);
        FQuantidades.push_back(quantidade);
    }
    AtualizarLinhas();
    MostrarStatus(QString(), false);
    AtualizarRodape();
}

// 0 for a product not chosen.
int TPainelEtiquetas::CopiasEscolhidas(const std::string& produtoId) const {
    for (size_t i = 0; i < FEscolhidos.size(); ++i)
        if (FEscolhidos[i].id == produtoId) return FQuantidades[i];
    return 0;
}

int TPainelEtiquetas::TotalEscolhido() const {
    int total = 0;
    for (int q : FQuantidades)
        total += q;
    return total;
}

// --- footer and layout ------------------------------------------------------------------------

void TPainelEtiquetas::AtualizarRodape() {
    const TModoEtiqueta modo = ModoEtiquetaConfigurado();
    const QString nomeModo = modo == meArgox || modo == meArgox110 ? QStringLiteral("Argox")
                             : modo == meZebra                     ? QStringLiteral("Zebra")
                                                                   : QStringLiteral("Térmica");
    const std::string impressora = ImpressoraConfigurada();
    LinhaImpressora->setText(QStringLiteral("Imprimindo em  ") + nomeModo + QStringLiteral(" · ") +
                             (impressora.empty() ? QStringLiteral("Impressora padrão")
                                                 : uetiquetapainel::Q(impressora)));
    BarraAlteradas->setVisible(!FPendentes.empty());
    // The texts are set even while the bars are hidden, so they are current when a bar appears.
    TextoAlteradas->setText(QString::number(FPendentes.size()) +
                            QStringLiteral(" produto(s) alterado(s)/novo(s) desde a última "
                                           "impressão"));
    BarraUltima->setVisible(!FUltimaLeva.empty());
    int soma = 0;
    for (int c : FCopiasUltimaLeva)
        soma += c;
    TextoUltima->setText(QStringLiteral("Última leva impressa: ") + QString::number(soma) +
                         QStringLiteral(" etiqueta(s) — reimprima se a impressora falhou"));
    // The legend is rewritten just below, so a pending banner restore has nothing left to do.
    TimerFaixa->stop();
    const int total = TotalEscolhido();
    BotaoImprimir->DefinirLegenda(QStringLiteral("Imprimir ") + QString::number(total) +
                                  QStringLiteral(" etiqueta(s)"));
    // Pale blue signals nothing chosen; ImprimirEscolhidos then explains instead of printing.
    BotaoImprimir->DefinirCor(total < 1 ? CorRGB(0x96CDED) : CorRGB(paleta::Azul));
    BotaoImprimir->update();
    Reorganizar();
}

void TPainelEtiquetas::Reorganizar() {
    TPainel* corpo = Gaveta()->Corpo;
    const int h = corpo->height();
    // A body under 300 px is not laid out; the next resize does it.
    if (h < 300) return;
    Dica->setGeometry(16, 12, 408, 34);
    LinhaImpressora->setGeometry(16, 50, 408, 20);
    // Each visible bar takes 88 px plus an 8-px gap: with both bars the queue bar sits at 78, the
    // last batch at 174, search at 270 and the list at 318; with neither the search sits at 78.
    int y = 78;
    if (!BarraAlteradas->isHidden()) {
        BarraAlteradas->setGeometry(16, y, 408, 88);
        y = 174;
    }
    if (!BarraUltima->isHidden()) {
        BarraUltima->setGeometry(16, y, 408, 88);
        y += 96;
    }
    // When the search field has been placed inside a parent other than the body, that parent is
    // positioned instead.
    if (QWidget* anel = CampoBusca->parentWidget(); anel && anel != corpo)
        anel->setGeometry(16, y, 408, 38);
    // The print button spans the sheet like the other sheets' main buttons; the status line
    // takes its room above it only while it has something to say, and the list takes the rest
    // in whole rows.
    BotaoImprimir->setGeometry(16, h - 60, 408, 48);
    const bool comStatus = !Status->text().isEmpty();
    Status->setGeometry(16, h - 100, 408, 36);
    Status->setVisible(comStatus);
    // The list ends 108 px above the bottom with a status line and 72 without. E.g. h 700, y 270,
    // no status: 700-72-270-48 = 310 px, cut to whole 56-px rows.
    const int fimLista = comStatus ? h - 108 : h - 72;
    Lista->setGeometry(16, y + 48, 408,
                       std::max(0, Lista->AlturaEmLinhasInteiras(fimLista - y - 48, false)));
    // Heights are set above, so the pill radius is refreshed with them.
    for (TBotaoHover* b : {BotaoImprimir, BotaoDescartar, BotaoAlteradas, BotaoReimprimir})
        DefinirRaio(b, b->height() / 2);
}

// --- queue and last batch ---------------------------------------------------------------------

void TPainelEtiquetas::CarregarPendentes() {
    // Cleared first: a failed load leaves no queue bar and the badge count as it was.
    FPendentes.clear();
    TProds lista;
    std::string erro;
    if (!CarregarEtiquetasPendentes(lista, erro)) return;
    DefinirContagem(static_cast<int>(lista.size()));
    for (const TProd& p : lista)
        if (!uetiquetapainel::Q(p.codigo).trimmed().isEmpty()) FPendentes.push_back(p);
}

void TPainelEtiquetas::CarregarUltimaLeva() {
    // The file is read once; later batches are kept in memory and written by SalvarUltimaLeva.
    if (!FUltimaLeva.empty()) return;
    const std::string caminho = CaminhoUltimaLeva();
    if (caminho.empty()) return;
    const std::string texto = LerArquivoTexto(caminho);
    if (texto.empty()) return;
    // A file that does not parse leaves both lists empty, so no reprint bar.
    LerUltimaLevaJson(texto, FUltimaLeva, FCopiasUltimaLeva);
}

void TPainelEtiquetas::SalvarUltimaLeva() {
    const std::string caminho = CaminhoUltimaLeva();
    // A batch that cannot be written is only not offered again after a restart.
    if (!caminho.empty())
        GravarArquivoAtomico(caminho, UltimaLevaJson(FUltimaLeva, FCopiasUltimaLeva));
}

// --- printing ---------------------------------------------------------------------------------

void TPainelEtiquetas::MostrarStatus(const QString& texto, bool erro) {
    QPalette pal = Status->palette();
    pal.setColor(QPalette::WindowText, erro ? CorRGB(paleta::Vermelho) : CorRGB(paleta::Verde));
    Status->setPalette(pal);
    // A relayout is needed only when the line goes from empty to text or back, because only then
    // does the list change height.
    const bool mudaLugar = texto.isEmpty() != Status->text().isEmpty();
    Status->setText(texto);
    if (mudaLugar) Reorganizar();
}

void TPainelEtiquetas::MostrarSucesso(const QString& texto) {
    MostrarStatus(QString(), false);
    // The success shows on the print button; TimerFaixa brings the normal legend back.
    BotaoImprimir->DefinirLegenda(QStringLiteral("✓  ") + texto);
    BotaoImprimir->DefinirCor(CorRGB(0x16A34A));
    BotaoImprimir->update();
    TimerFaixa->start();
}

bool TPainelEtiquetas::ImprimirLote(const TProds& produtos, const std::vector<int>& copias,
                                    bool limparFila, const std::function<void()>& aposImprimir) {
    // False for an empty batch or a failed print; true once printed, even if the queue could not
    // be updated.
    if (produtos.empty()) return false;
    MostrarStatus(QStringLiteral("Imprimindo…"), false);
    uetiquetapainel::PintarJa(Status);
    std::string erro;
    if (!ImprimirEtiquetas(produtos, copias, erro)) {
        MostrarStatus(QStringLiteral("Não imprimi: ") + uetiquetapainel::Q(erro), true);
        return false;
    }
    FUltimaLeva = produtos;
    FCopiasUltimaLeva = copias;
    // Missing copies become 1, the same rule ImprimirEtiquetas applies, so the saved batch
    // reprints as printed. The last batch is replaced only after a print is accepted.
    FCopiasUltimaLeva.resize(produtos.size(), 1);
    SalvarUltimaLeva();
    int total = 0;
    // Total labels as given, e.g. copies {2, 3} give 5.
    for (int c : FCopiasUltimaLeva)
        total += c;

    int falhas = 0;
    std::string ultimoErro;
    if (limparFila) {
        for (const TProd& p : produtos) {
            const bool naFila = std::any_of(FPendentes.begin(), FPendentes.end(),
                                            [&](const TProd& e) { return e.id == p.id; });
            // Only products actually in the pending queue are taken off it, and only when
            // limparFila is set.
            if (!naFila) continue;
            std::string e;
            if (!DesmarcarEtiquetaPendente(p.id, e)) {
                ++falhas;
                ultimoErro = e;
            }
        }
    }
    // The caller's clean-up runs before the footer redraw, so cleared choices already show in the
    // button.
    if (aposImprimir) aposImprimir();
    CarregarPendentes();
    AtualizarRodape();

    if (falhas > 0) {
        // The print succeeded, yet the line is red: those products will show as altered again.
        MostrarStatus(QStringLiteral("Imprimiu, mas ") + QString::number(falhas) +
                          QStringLiteral(" produto(s) continuam na fila do servidor: ") +
                          uetiquetapainel::Q(ultimoErro),
                      true);
        return true;
    }
    // Non-empty when ImprimirEtiquetas forwarded the batch to another computer.
    const QString computador = uetiquetapainel::Q(DestinoEtiquetas());
    if (!computador.isEmpty()) {
        // The banner first: it empties the status line, which then tells where they went.
        MostrarSucesso(QStringLiteral("Enviadas pra Argox (") + computador + QStringLiteral(")"));
        MostrarStatus(total == 1 ? QStringLiteral("1 etiqueta enviada pra Argox do computador ") +
                                       computador + QStringLiteral(". Sai lá em segundos.")
                                 : QString::number(total) +
                                       QStringLiteral(" etiquetas enviadas pra Argox do "
                                                      "computador ") +
                                       computador + QStringLiteral(". Saem lá em segundos."),
                      false);
    } else {
        MostrarSucesso(total == 1 ? QStringLiteral("1 etiqueta enviada")
                                  : QString::number(total) + QStringLiteral(" etiquetas enviadas"));
    }
    return true;
}

void TPainelEtiquetas::ImprimirEscolhidos() {
    if (TotalEscolhido() == 0) {
        MostrarStatus(QStringLiteral("Escolha a quantidade de etiquetas de pelo menos um produto."),
                      true);
        return;
    }
    // Copies, because the callback clears FEscolhidos and FQuantidades while ImprimirLote holds
    // references to its arguments.
    const TProds produtos = FEscolhidos;
    const std::vector<int> copias = FQuantidades;
    ImprimirLote(produtos, copias, true, [this] {
        FEscolhidos.clear();
        FQuantidades.clear();
        AtualizarLinhas();
    });
}

void TPainelEtiquetas::ImprimirAlteradas() {
    if (FPendentes.empty()) return;
    const TProds produtos = FPendentes;
    std::vector<int> copias;
    // Each pending product prints its stored copies, 1 when none was set; the current choices are
    // left as they are.
    for (const TProd& p : produtos)
        copias.push_back(CopiasPendente(p.id));
    ImprimirLote(produtos, copias, true);
}

void TPainelEtiquetas::DescartarAlteradas() {
    if (FPendentes.empty()) return;
    const QString mensagem =
        QStringLiteral("Tirar ") + QString::number(FPendentes.size()) +
        QStringLiteral(
            " produto(s) da fila de etiquetas, SEM imprimir? Nenhum produto é apagado "
            "e nenhum preço muda: eles só param de aparecer aqui como alterados.");
    if (!Perguntar || !Perguntar(QStringLiteral("Descartar etiquetas"), mensagem,
                                 QStringLiteral("Descartar"), QStringLiteral("Voltar")))
        return;
    const TProds produtos = FPendentes;
    for (const TProd& p : produtos) {
        std::string erro;
        // Stops at the first failure; products already taken off stay off.
        if (!DesmarcarEtiquetaPendente(p.id, erro)) {
            // What was already taken off the queue leaves the bar now.
            CarregarPendentes();
            AtualizarRodape();
            MostrarStatus(
                QStringLiteral("Não consegui descartar tudo: ") + uetiquetapainel::Q(erro), true);
            return;
        }
    }
    CarregarPendentes();
    AtualizarRodape();
    MostrarStatus(QStringLiteral("Fila de alteradas limpa."), false);
}

// Reprints without touching the queue and without saving the batch again; a failure keeps the
// batch for another try.
void TPainelEtiquetas::ReimprimirUltimaLeva() {
    if (FUltimaLeva.empty()) return;
    MostrarStatus(QStringLiteral("Imprimindo…"), false);
    uetiquetapainel::PintarJa(Status);
    std::string erro;
    if (ImprimirEtiquetas(FUltimaLeva, FCopiasUltimaLeva, erro))
        MostrarSucesso(QStringLiteral("Última leva enviada de novo"));
    else
        MostrarStatus(QStringLiteral("Não imprimi: ") + uetiquetapainel::Q(erro), true);
}

}  // namespace ov
