/*
 * The product form in the products page's side drawer. It builds the fields on a scrolled content
 * panel, fills them from a product, reacts to edits, looks up typed codes, then validates and
 * saves the product or queues its label, and shows notices in a strip above the bottom buttons.
 * Montar must run first, because every other method reaches the widgets it creates; it ends with
 * LigarFicha, which connects the fields' signals to the change handlers. The flags Preenchendo,
 * Recalculando and AjustandoTexto are raised while code writes into the fields, so the handlers
 * can tell those writes from typing. FichaAlterada is the unsaved-changes mark. ArrumarFicha runs
 * on each resize of the drawer body and places everything from CalcularLayoutFicha.
 */
#include "products/ufichaproduto.h"

#include "core/uapi.h"
#include "core/ujson.h"
#include "core/unumeros.h"
#include "core/uprod.h"
#include "core/utexto.h"
#include "food/ucomplementos.h"
#include "products/ubalancaenv.h"
#include "products/uestoquepainel.h"
#include "products/uetiquetapainel.h"
#include "products/ufiscalprod.h"
#include "products/ufotoprod.h"
#include "products/ugtin.h"
#include "products/ulayoutprodutos.h"
#include "products/ulinhaprod.h"
#include "products/upecasprodutos.h"
#include "products/uprodextra.h"
#include "products/uprodutos_demo.h"
#include "products/urotinasficha.h"
#include "products/uservicosprodutos.h"
#include "widgets/uavisotela.h"
#include "widgets/ubarrarolagem.h"
#include "widgets/ucombo.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/uesperarede.h"
#include "widgets/uinterruptor.h"
#include "widgets/umarcar.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace ov {

namespace ufichaproduto {

// Shorthands for moving text between the services' std::string and Qt; fromStdString reads the
// bytes as UTF-8.
QString Q(const std::string& texto) {
    return QString::fromStdString(texto);
}

std::string S(const QString& texto) {
    return texto.toStdString();
}

// Writes a field's text from code: the user-edit handlers never see it.
void EscreverCampo(QLineEdit* campo, const QString& texto) {
    // Skipping an equal text leaves the cursor and selection where they were. setText does not
    // emit textEdited, so the handlers connected in LigarFicha stay quiet.
    if (campo->text() != texto) campo->setText(texto);
}

bool UnidadeDePeso(const QString& unidade) {
    // Compares the trimmed text in upper case, so " kg " counts as weight and "L" or "UN" does
    // not.
    const QString u = unidade.trimmed().toUpper();
    return u == QLatin1String("KG") || u == QLatin1String("G") || u == QLatin1String("KGM");
}

// The whole number of a digits-only field, or padrao when it holds none.
int LerInteiroCampo(const QLineEdit* campo, int padrao) {
    // An empty or mixed text such as "1a" fails toInt and gives padrao; a signed "-5" reads as -5,
    // so callers clamp the result.
    bool ok = false;
    const int v = campo->text().trimmed().toInt(&ok);
    return ok ? v : padrao;
}

// The field and its rounded frame in one colour, the text in texto: a shown-only field reads as
// a quiet box, not as a grey band inside a white field (which looked like selected text).
void PintarFundoCampo(QLineEdit* campo, const QColor& cor, const QColor& texto) {
    // Base is the palette's field fill and Text its text colour. When the field sits in a
    // TAnelCampo, the ring takes the fill colour too, so the frame blends into the box.
    QPalette pal = campo->palette();
    pal.setColor(QPalette::Base, cor);
    pal.setColor(QPalette::Text, texto);
    campo->setPalette(pal);
    if (auto* anel = qobject_cast<TAnelCampo*>(campo->parentWidget())) anel->DefinirCor(cor);
}

}  // namespace ufichaproduto

// --- construction ------------------------------------------------------------------------------

TFichaProduto::TFichaProduto(TServicosProdutos& pagina)
    : QObject(pagina.WidgetPagina()), FPagina(pagina) {}

// The order matters. The scroll area and its content come first because every later builder places
// widgets on ConteudoFicha or on the body. The timers exist before LigarFicha, which makes them
// single-shot and connects them. The panels come after the form and therefore stack above it.
void TFichaProduto::Montar(TPainelLateral* gaveta) {
    GavetaFicha = gaveta;
    CorpoGavetaFicha = GavetaFicha->Corpo;
    // The body is kept in CorpoGavetaFicha so eventFilter can recognise its Resize events without
    // reading the drawer.
    CorpoGavetaFicha->installEventFilter(this);
    MontarRolagem();
    MontarIdentificacao();
    MontarCaixaPreco();
    MontarEstoqueEFiscal();
    MontarMarcas();
    MontarEtiqueta();
    MontarBotoesSecundarios();
    MontarBarraInferior();
    MontarFaixaAviso();
    MontarPaineis();
    // TimerCodigo is restarted on each code edit and runs ProcurarCodigo when it fires. TimerFicha
    // only marks the wait while a stored product's extras are due; ExtrasPorVir reads it.
    // TimerAviso hides a success notice.
    TimerCodigo = CriarTimerProdutos(this, 350);
    TimerFicha = CriarTimerProdutos(this, 200);
    TimerAviso = CriarTimerProdutos(this, 7000);
    connect(TimerAviso, &QTimer::timeout, this, [this] { AoTimerAviso(); });
    LigarFicha();
}

// Empties the callbacks that lead back into this form, so the drawer and the three panels stop
// calling it once this runs.
void TFichaProduto::Desligar() {
    GavetaFicha->PodeFechar = nullptr;
    PainelLinhaProd->AoFechar = nullptr;
    PainelFiscalProd->AoFechar = nullptr;
    PainelComplementos->AoFechar = nullptr;
}

void TFichaProduto::MontarRolagem() {
    TPainel* corpo = GavetaFicha->Corpo;
    RolagemFicha = new QScrollArea(corpo);
    RolagemFicha->setFrameShape(QFrame::NoFrame);
    // Both native bars are off because BarraFicha, built below, scrolls the area. With
    // setWidgetResizable(false) the content keeps the size ArrumarFicha sets from the layout.
    RolagemFicha->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RolagemFicha->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RolagemFicha->setWidgetResizable(false);
    RolagemFicha->verticalScrollBar()->setSingleStep(40);
    {
        // The scroll area and its viewport take the body's colour, so no differently coloured
        // margin shows around the content.
        QPalette pal = RolagemFicha->palette();
        pal.setColor(QPalette::Window, corpo->Cor());
        RolagemFicha->setPalette(pal);
        RolagemFicha->viewport()->setPalette(pal);
    }
    ConteudoFicha = new TPainel;
    ConteudoFicha->DefinirCor(corpo->Cor());
    // A starting size only; ArrumarFicha resizes the content to l.Conteudo on the first layout.
    ConteudoFicha->resize(1042, 440);
    RolagemFicha->setWidget(ConteudoFicha);

    // The form's own scroll bar lives on the body, next to RolagemFicha; this geometry is replaced
    // by l.BarraPropria.
    BarraFicha = new TBarraRolagem(corpo, RolagemFicha);
    BarraFicha->setGeometry(0, 0, kLarguraBarraFicha, 100);
}

void TFichaProduto::MontarIdentificacao() {
    QWidget* c = ConteudoFicha;
    // Each label sits 20 px above its field and the rows step 66 px: 16/36, 82/102, 148/168.
    CriarRotulo(c, 24, 16, 392, QStringLiteral("Código (código de barras)"));
    // The 322 px width leaves room for the 58 px photo at x 358. PosicionarLinhasVariaveis widens
    // the field to l.LarguraCodigo when the photo is absent.
    CampoCodigo = CriarCampoFicha(c, 24, 36, 322, false);
    FotoProduto = new TFotoProd(c);
    // Level with the code field (not with its label), so that Tab reads the field and then the
    // photo beside it.
    FotoProduto->setGeometry(358, 28, 58, 58);
    FotoProduto->setToolTip(
        QStringLiteral("Foto do produto no catálogo (toque para trocar; o x tira)"));
    CriarRotulo(c, 24, 82, 392, QStringLiteral("Nome do produto"));
    CampoNome = CriarCampoFicha(c, 24, 102, 392, false);
    CriarRotulo(c, 24, 148, 392, QStringLiteral("Categoria"));
    ComboCategoria = CriarComboFicha(c, 24, 168, 392, {});
    DefinirRaio(ComboCategoria, 19);
    // The button covers the right part of the category combo: x 224 plus width 192 ends at 416,
    // like the combo. It starts hidden, and a click toggles the page's categories panel.
    BotaoNovaCategoria = CriarBotaoFicha(c, 224, 168, 192, 38, QStringLiteral("Nova categoria"),
                                         CorRGB(paleta::AzulSelecao), CorRGB(paleta::Azul),
                                         [this](TPainel*) { FPagina.AlternarPainelCategorias(); });
    BotaoNovaCategoria->setFont(FonteKit(14, 2));
    BotaoNovaCategoria->hide();
}

void TFichaProduto::MontarCaixaPreco() {
    QWidget* c = ConteudoFicha;
    CaixaPreco = new TPainel(c);
    // A pale green 392 x 162 box holding cost, margin, normal price and promotional price.
    CaixaPreco->DefinirCor(QColor(221, 243, 228));
    CaixaPreco->setGeometry(24, 220, 392, 162);
    DefinirRaio(CaixaPreco, 14);
    {
        const QColor verde(20, 107, 52);
        // Builds a 112 px label inside the price box and turns its text dark green. The lambda
        // captures verde by reference and only lives in this block.
        auto rotuloVerde = [&](int x, int y, const QString& texto) {
            QLabel* r = CriarRotulo(CaixaPreco, x, y, 112, texto);
            QPalette pal = r->palette();
            pal.setColor(QPalette::WindowText, verde);
            r->setPalette(pal);
        };
        rotuloVerde(12, 8, QStringLiteral("Custo (R$)"));
        rotuloVerde(140, 8, QStringLiteral("Margem (%)"));
        rotuloVerde(268, 8, QStringLiteral("Preço normal"));
        CampoCusto = CriarCampoFicha(CaixaPreco, 12, 28, 112, true);
        CampoMargem = CriarCampoFicha(CaixaPreco, 140, 28, 112, true);
        CampoPreco = CriarCampoFicha(CaixaPreco, 268, 28, 112, true);
        CampoPreco->setFont(FonteKit(16, 2));
        RotuloAjudaPreco = CriarTextoAjuda(
            CaixaPreco, 12, 96, 240, 52,
            QStringLiteral("Promoção = preço menor que o normal. O normal sai riscado no "
                           "catálogo e na etiqueta de oferta."),
            12, verde);
        rotuloVerde(268, 82, QStringLiteral("Promocional"));
        CampoPromocional = CriarCampoFicha(CaixaPreco, 268, 102, 112, true);
        CampoPromocional->setFont(FonteKit(16, 2));
        DefinirDica(CampoPromocional, QStringLiteral("0,00"));
        // A QLabel has no click signal. LigarFicha installs the event filter on it, and
        // eventFilter turns its mouse release into LimparPromocao. It shows only while the
        // promotional field has text.
        LinkLimparPromocao =
            CriarTextoAjuda(CaixaPreco, 270, 142, 112, 16, QStringLiteral("Limpar promoção"), 11,
                            CorRGB(paleta::Vermelho));
        LinkLimparPromocao->setFont(FonteKit(11, 2));
        LinkLimparPromocao->setCursor(Qt::PointingHandCursor);
        LinkLimparPromocao->hide();
    }
}

void TFichaProduto::MontarEstoqueEFiscal() {
    QWidget* c = ConteudoFicha;
    const QColor cinza(128, 128, 128);
    CriarRotulo(c, 24, 402, 188, QStringLiteral("Estoque"));
    CampoEstoque = CriarCampoFicha(c, 24, 422, 188, true);
    CriarRotulo(c, 228, 402, 188, QStringLiteral("Unidade"));
    // The order is relied on elsewhere: index 0 is UN and index 1 is KG, which AoMudarFicha
    // selects when the weight mark changes. CarregarFicha appends units missing from this list.
    ComboUnidade = CriarComboFicha(
        c, 228, 422, 188,
        {QStringLiteral("UN"), QStringLiteral("KG"), QStringLiteral("G"), QStringLiteral("L"),
         QStringLiteral("ML"), QStringLiteral("CX"), QStringLiteral("PC"), QStringLiteral("PCT"),
         QStringLiteral("DZ"), QStringLiteral("M")});
    // Empty until CarregarFicha writes the text for a new or a stored product.
    RotuloAjudaEstoque = CriarTextoAjuda(c, 24, 464, 392, 32, QString(), 12, cinza);

    CriarRotulo(c, 24, 502, 188, QStringLiteral("NCM"));
    CampoNcm = CriarCampoFicha(c, 24, 522, 188, false);
    CriarRotulo(c, 228, 502, 188, QStringLiteral("Validade (dd/mm/aaaa)"));
    CampoValidade = CriarCampoFicha(c, 228, 522, 188, false);
    // Ten characters hold dd/mm/aaaa exactly.
    CampoValidade->setMaxLength(10);
}

void TFichaProduto::MontarMarcas() {
    QWidget* c = ConteudoFicha;
    MarcaPeso = CriarMarcaFicha(c, 24, 572, 226, QStringLiteral("Vendido por peso (balança)"));
    MarcaBalanca = CriarMarcaFicha(c, 24, 602, 226, QStringLiteral("Enviar para a balança"));
    MarcaPrecoNoCaixa =
        CriarMarcaFicha(c, 24, 632, 392, QStringLiteral("Preço digitado no caixa (saco, caixa…)"));
    // The catalog switch starts off and disabled; CarregarFicha returns it to that state for every
    // product it loads.
    ChaveCatalogo = new TInterruptor(c);
    ChaveCatalogo->setGeometry(24, 660, 226, 28);
    ChaveCatalogo->DefinirTitulo(QStringLiteral("No catálogo"));
    ChaveCatalogo->DefinirHabilitado(false);

    RotuloPasso =
        CriarRotulo(c, 24, 696, 392,
                    QStringLiteral("Vender no catálogo de quanto em quanto (produto de peso)"));
    // Index 0, the 500 g default, is set again by CarregarFicha. The combo stays disabled here and
    // hidden until MostrarPassoVenda shows it.
    ComboPasso =
        CriarComboFicha(c, 24, 718, 188,
                        {QStringLiteral("500 g (padrão)"), QStringLiteral("100 g"),
                         QStringLiteral("200 g"), QStringLiteral("250 g"), QStringLiteral("1 kg")});
    ComboPasso->DefinirIndice(0);
    ComboPasso->setEnabled(false);
}

void TFichaProduto::MostrarPassoVenda(bool visivel) {
    // When the row already has the asked visibility, the method returns and no relayout happens.
    // Otherwise label and combo change together and ArrumarFicha moves the rows below.
    if (visivel == !RotuloPasso->isHidden()) return;
    RotuloPasso->setVisible(visivel);
    ComboPasso->setVisible(visivel);
    // The rows under it close up, or make room for it.
    ArrumarFicha();
}

// True only while the single-shot TimerFicha is pending for a stored product that has an id and
// whose register the user may change. ArrumarFicha keeps room for the extras while this holds.
bool TFichaProduto::ExtrasPorVir() const {
    return TimerFicha->isActive() && !FichaNova && !ProdutoFicha.id.empty() &&
           PodeMexerNoCadastro();
}

void TFichaProduto::PosicionarLinhasVariaveis(const TLayoutFicha& l) {
    // The code field takes the photo's place while no photo stands beside it.
    AjustarLarguraCampo(CampoCodigo, 24, l.LarguraCodigo);
    // The label rows under the step row follow l.TopoEtiqueta, because showing or hiding the step
    // row moves them.
    const int topo = l.TopoEtiqueta;
    RotuloCopias->move(RotuloCopias->x(), topo);
    RotuloDiasValidade->move(RotuloDiasValidade->x(), topo);
    // Each field sits in a parent frame, so the frame moves, 20 px below its label, and the field
    // keeps its place inside it.
    for (QLineEdit* campo : {CampoCopias, CampoDiasValidade})
        campo->parentWidget()->move(campo->parentWidget()->x(), topo + 20);
    RotuloAjudaImpressora->move(RotuloAjudaImpressora->x(), topo + 18);
}

void TFichaProduto::MontarEtiqueta() {
    QWidget* c = ConteudoFicha;
    const QColor cinza(128, 128, 128);
    RotuloCopias = CriarRotulo(c, 24, 766, 188, QStringLiteral("Cópias da etiqueta"));
    // A two-character field starting at "1" limits copies to 99; FiltrarTeclaFicha lets only
    // digits in.
    CampoCopias = CriarCampoFicha(c, 24, 786, 100, true);
    CampoCopias->setText(QStringLiteral("1"));
    CampoCopias->setMaxLength(2);
    RotuloDiasValidade =
        CriarRotulo(c, 228, 766, 188, QStringLiteral("Dias de validade (balança)"));
    CampoDiasValidade = CriarCampoFicha(c, 228, 786, 100, true);
    // Three characters give at most 999 days, the same bound LerFichaProduto clamps to.
    CampoDiasValidade->setMaxLength(3);
    RotuloAjudaImpressora = CriarTextoAjuda(
        c, 140, 784, 276, 44,
        QStringLiteral("Clique na impressora ao lado do Salvar: salva o produto e manda a "
                       "etiqueta para a fila de impressão."),
        12, cinza);
    // The printer help text is built hidden.
    RotuloAjudaImpressora->hide();
}

void TFichaProduto::MontarBotoesSecundarios() {
    QWidget* c = ConteudoFicha;
    // The secondary buttons start hidden. CarregarFicha shows those that fit the loaded product,
    // and ArrumarFicha places them.
    BotaoFiscal = CriarBotaoCabecalho(c, QStringLiteral("Fiscal…"), 9,
                                      [this] { FPagina.AbrirFiscalProduto(); });
    BotaoFiscal->hide();
    BotaoComplementos =
        CriarBotaoFicha(c, 24, 0, 192, 36, QStringLiteral("Complementos"), CorRGB(paleta::Azul),
                        Qt::white, [this](TPainel*) { FPagina.AbrirComplementosProduto(); });
    BotaoComplementos->setFont(FonteKit(13, 2));
    BotaoComplementos->hide();
    BotaoLinhaDoTempo = CriarBotaoCabecalho(c, QStringLiteral("Linha do tempo"), 7,
                                            [this] { FPagina.AbrirLinhaDoTempo(); });
    BotaoLinhaDoTempo->hide();
    BotaoDuplicar = CriarBotaoCabecalho(c, QStringLiteral("Duplicar"), 8, nullptr);
    BotaoDuplicar->hide();
    // Excluir itself is never shown: ArrumarFicha hides it on every pass. Its Tag (1 or 0) tells
    // ArrumarFicha whether to show the round trash button, BotaoLixeira.
    BotaoExcluir =
        CriarBotaoFicha(c, 24, 0, 192, 36, QStringLiteral("Excluir"), CorRGB(paleta::FundoVermelho),
                        CorRGB(paleta::Vermelho), nullptr);
    BotaoExcluir->setFont(FonteKit(13, 2));
    BotaoExcluir->hide();
}

void TFichaProduto::MontarBarraInferior() {
    TPainel* corpo = GavetaFicha->Corpo;
    BarraInferior = new TPainel(corpo);
    BarraInferior->DefinirCor(corpo->Cor());
    // Salvar and Aprovar share a starting spot; ArrumarFicha gives each its own rectangle from the
    // layout.
    BotaoSalvar = CriarBotaoFicha(BarraInferior, 24, 16, 344, 40, QStringLiteral("Salvar (Ctrl+S)"),
                                  CorRGB(paleta::Azul), Qt::white,
                                  [this](TPainel*) { FPagina.SalvarFichaProduto(); });
    BotaoAprovar = CriarBotaoFicha(BarraInferior, 24, 16, 140, 40, QStringLiteral("Aprovar"),
                                   CorRGB(paleta::VerdeDestaque), Qt::white, nullptr);
    BotaoAprovar->hide();
    // The printer button's click runs ImprimirEtiquetaFicha, connected in LigarFicha.
    BotaoEtiqueta = new TBotaoImpressora(BarraInferior);
    BotaoEtiqueta->setToolTip(
        QStringLiteral("Salva o produto e manda a etiqueta para a fila de impressão."));
    BotaoLixeira = new TBotaoImpressora(BarraInferior);
    BotaoLixeira->Lixeira = true;
    BotaoLixeira->setToolTip(QStringLiteral("Excluir este produto"));
    BotaoLixeira->hide();
}

void TFichaProduto::MontarFaixaAviso() {
    // The strip: a pale blue edge around a white panel with the icon and the text.
    FaixaAviso = new TPainel(BarraInferior);
    FaixaAviso->DefinirCor(QColor(217, 230, 242));
    DefinirRaio(FaixaAviso, 10);
    FundoFaixaAviso = new TPainel(FaixaAviso);
    FundoFaixaAviso->DefinirCor(Qt::white);
    DefinirRaio(FundoFaixaAviso, 9);
    IconeFaixaAviso = new QLabel(FundoFaixaAviso);
    IconeFaixaAviso->setFont(FonteKit(13, 2));
    IconeFaixaAviso->setAlignment(Qt::AlignCenter);
    // Auto-fill lets the palette's Window colour fill the icon, and a radius of 11 on 22 px turns
    // it into a circle.
    IconeFaixaAviso->setAutoFillBackground(true);
    IconeFaixaAviso->setGeometry(14, 12, 22, 22);
    DefinirRaio(IconeFaixaAviso, 11);
    // A long notice (a refused save explains itself) wraps; the strip grows to its lines.
    TextoFaixaAviso =
        CriarTextoLivre(FundoFaixaAviso, QRect(46, 0, 330, 46), 13, false, QColor(), true);
    FaixaAviso->hide();
}

void TFichaProduto::MontarPaineis() {
    // Panels that cover the form; their close notifications hide them.
    TPainel* corpo = GavetaFicha->Corpo;
    // Each panel hides itself through the Fechar method that its AoFechar calls, and that method
    // runs a relayout.
    PainelLinhaProd = new TPainelLinhaProd(corpo);
    PainelFiscalProd = new TPainelFiscalProd(corpo);
    PainelComplementos = new TPainelComplementos(corpo);
    PainelLinhaProd->AoFechar = [this] { FecharLinhaDoTempo(); };
    PainelFiscalProd->AoFechar = [this] { FecharFiscalProduto(); };
    PainelComplementos->AoFechar = [this] { FecharComplementos(); };
}

void TFichaProduto::LigarFicha() {
    // These are replaceable functions. By default they call the category service, the GTIN base
    // and the add-on option. CarregarCategoriasFicha treats an empty LerCategorias as a failed
    // load.
    LerCategorias = [](TCats& lista, std::string& erro) { return CarregarCategorias(lista, erro); };

    ProcurarGtin = [](const std::string& digitos, TProd& produto) {
        return ProcurarNaBaseGtin(digitos, produto);
    };
    TemComplementos = [] { return TemOpcaoComplementos(); };
    // Single-shot timers fire once per start. AoMudarCodigo stops and restarts TimerCodigo on each
    // edit, so the lookup runs only after typing pauses.
    TimerFicha->setSingleShot(true);
    TimerCodigo->setSingleShot(true);
    connect(TimerCodigo, &QTimer::timeout, this, [this] { ProcurarCodigo(); });
    connect(CampoCodigo, &QLineEdit::textEdited, this, [this] { AoMudarCodigo(); });
    // Every form field passes its key presses through eventFilter, where FiltrarTeclaFicha may
    // swallow them.
    for (QLineEdit* campo :
         {CampoCodigo, CampoNome, CampoEstoque, CampoNcm, CampoCopias, CampoDiasValidade,
          CampoCusto, CampoMargem, CampoPreco, CampoPromocional, CampoValidade})
        campo->installEventFilter(this);

    // These fields need nothing beyond the change mark. The price, margin and date fields have
    // their own handlers, and each of those also calls AoMudarFicha.
    for (QLineEdit* campo : {CampoNome, CampoEstoque, CampoNcm, CampoCopias, CampoDiasValidade})
        connect(campo, &QLineEdit::textEdited, this, [this, campo] { AoMudarFicha(campo); });
    connect(CampoCusto, &QLineEdit::textEdited, this, [this] { AoMudarCusto(); });
    connect(CampoMargem, &QLineEdit::textEdited, this, [this] { AoMudarMargem(); });
    connect(CampoPreco, &QLineEdit::textEdited, this, [this] { AoMudarPreco(); });
    connect(CampoPromocional, &QLineEdit::textEdited, this, [this] { AoMudarPromocional(); });
    connect(CampoValidade, &QLineEdit::textEdited, this, [this] { AoMudarValidade(); });

    // Combos and marks pass themselves as the origin, so AoMudarFicha can keep the unit and the
    // weight mark in step.
    ComboCategoria->AoMudar = [this](TComboModerno* c) { AoMudarFicha(c); };
    ComboUnidade->AoMudar = [this](TComboModerno* c) { AoMudarFicha(c); };
    for (TCheckBox* marca : {MarcaPeso, MarcaBalanca, MarcaPrecoNoCaixa})
        marca->AoClicar = [this](TCheckBox* m) { AoMudarFicha(m); };

    LinkLimparPromocao->installEventFilter(this);
    BotaoEtiqueta->AoClicar = [this](TPainel*) { ImprimirEtiquetaFicha(); };
}

bool TFichaProduto::eventFilter(QObject* objeto, QEvent* evento) {
    // The link's release is consumed here, so the label does nothing else with it.
    if (objeto == LinkLimparPromocao && evento->type() == QEvent::MouseButtonRelease) {
        LimparPromocao();
        return true;
    }
    // A QLineEdit's key goes to FiltrarTeclaFicha; a true result swallows it before the field sees
    // it.
    if (evento->type() == QEvent::KeyPress && objeto->isWidgetType()) {
        auto* campo = qobject_cast<QLineEdit*>(objeto);
        if (campo && FiltrarTeclaFicha(campo, static_cast<QKeyEvent*>(evento))) return true;
    }
    // The drawer is compared by the body kept at install time: while the drawer is being
    // destroyed its fields still send events here, and the drawer may no longer be read.
    if (evento->type() == QEvent::Resize && objeto == CorpoGavetaFicha) ArrumarFicha();
    return QObject::eventFilter(objeto, evento);
}

bool TFichaProduto::FiltrarTeclaFicha(QLineEdit* campo, QKeyEvent* evento) {
    // Only fields in the page's window and inside the form's content are filtered; any other line
    // edit keeps its normal keys.
    if (campo->window() != FPagina.WidgetPagina()->window() || !ConteudoFicha->isAncestorOf(campo))
        return false;
    const int tecla = evento->key();
    // Enter on a filtered field goes to AoTeclarCampoFicha, which returns true for every Enter.
    // The field therefore never handles Enter itself.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) return AoTeclarCampoFicha(campo, tecla);
    // Shortcuts (Ctrl+C, Ctrl+V, Ctrl+X...) and keys without a character always pass.
    if (evento->modifiers() & Qt::ControlModifier) return false;
    const QString texto = evento->text();
    if (texto.isEmpty()) return false;
    // Only the first character of the key's text is checked. A refused character makes the filter
    // return true, so it never reaches the field.
    const char32_t c = texto.at(0).unicode();
    if (campo == CampoCusto || campo == CampoMargem || campo == CampoPreco ||
        campo == CampoPromocional || campo == CampoEstoque)
        return !TeclaNumeroAceita(c);
    // Copies, days and the validity date take digits only, as TeclaDigitoAceita decides. Code,
    // name and NCM are not filtered while typing.
    if (campo == CampoCopias || campo == CampoDiasValidade || campo == CampoValidade)
        return !TeclaDigitoAceita(c);
    return false;
}

// Enter on the code field first opens a product announced as already registered. Otherwise it runs
// the lookup at once instead of waiting for the timer.
bool TFichaProduto::AoTeclarCampoFicha(QLineEdit* campo, int tecla) {
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) return false;
    if (campo == CampoCodigo) {
        if (AbrirEncontradoNoEnter) {
            TimerCodigo->stop();
            AbrirEncontradoNoEnter = false;
            const TProd encontrado = ProdutoEncontrado;
            FPagina.AbrirFichaProduto(encontrado, false);
            FichaAlterada = false;
            FPagina.MostrarAviso(QStringLiteral("Produto já cadastrado: aberto para editar."),
                                 false);
            return true;
        }
        ProcurarCodigo();
        // The lookup has just announced a duplicate on a stored product, so the focus stays on the
        // code and a second Enter opens that product.
        if (AbrirEncontradoNoEnter) return true;
    }
    // Enter on the NCM field saves the product instead of moving on.
    if (campo == CampoNcm) {
        FPagina.SalvarFichaProduto();
        return true;
    }
    // The next control in tab order that can take the focus.
    for (QWidget* w = campo->nextInFocusChain(); w && w != campo; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() &&
            ConteudoFicha->isAncestorOf(w)) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    // Enter is consumed even when no next control was found.
    return true;
}

// --- code lookup -------------------------------------------------------------------------------

void TFichaProduto::AoMudarCodigo() {
    // Marks the change and restarts the debounce, so ProcurarCodigo runs once the user stops
    // typing.
    AoMudarFicha(CampoCodigo);
    TimerCodigo->stop();
    TimerCodigo->start();
}

void TFichaProduto::ProcurarCodigo() {
    // The timer is stopped because Enter may call this before the timer fires. The duplicate flag
    // is reset so that only a fresh match re-arms it.
    TimerCodigo->stop();
    AbrirEncontradoNoEnter = false;
    // Nothing is looked up while CarregarFicha fills the form or while the drawer is closed.
    if (Preenchendo || !GavetaFicha->EstaAberto()) return;
    const std::string codigo = LerCampoAparado(CampoCodigo);
    // The length is counted in UTF-16 units of the trimmed text. A three-character code such as
    // "789" starts no lookup.
    if (QString::fromStdString(codigo).size() < 4) return;

    TProd achado;
    // The code belongs to another product than the one in the form; finding the form's own product
    // again is no duplicate.
    if (BuscarProdutoPorCodigo(codigo, achado) && achado.id != ProdutoFicha.id) {
        const QString cabeca = QStringLiteral("JÁ CADASTRADO: \"") + ufichaproduto::Q(achado.nome) +
                               QStringLiteral("\" (R$ ") +
                               ufichaproduto::Q(FormatarMoeda(achado.preco)) +
                               QStringLiteral("). ");
        // A new form loads the registered product. A stored form only warns, in error style, and
        // arms Enter to open the found product.
        if (FichaNova) {
            FPagina.AbrirFichaProduto(achado, false);
            FichaAlterada = false;
            FPagina.MostrarAviso(cabeca + QStringLiteral("Carreguei o cadastro: confira e salve se "
                                                         "mudar algo."),
                                 false);
        } else {
            ProdutoEncontrado = achado;
            AbrirEncontradoNoEnter = true;
            FPagina.MostrarAviso(
                cabeca + QStringLiteral("Pressione Enter para abrir esse produto."), true);
        }
        return;
    }
    // Below this point only a new form with a typed code goes on, to the GTIN base and the final
    // notice.
    if (!FichaNova || codigo.empty()) return;

    bool soDigitos = true;
    for (char c : codigo)
        soDigitos = soDigitos && c >= '0' && c <= '9';
    const size_t n = codigo.size();
    TProd base;
    bool achou = false;
    // Only digit codes of 8, 12, 13 or 14 characters, the GTIN lengths, go to the base, and only
    // with permission and a ProcurarGtin set.
    if (soDigitos && (n == 8 || n == 12 || n == 13 || n == 14) && PodeProcurarNaBaseGtin() &&
        ProcurarGtin) {
        // The notice is painted before the blocking call, and the busy cursor lasts until the
        // scope ends.
        FPagina.MostrarAviso(QStringLiteral("Procurando este código na base…"), false);
        FPagina.PintarAgora();
        TCursorEspera ampulheta;
        achou = ProcurarGtin(codigo, base);
    }
    // A match is kept in the local list and opened in the form. The notice shows the price, or
    // asks for one when the base has none above zero.
    if (achou) {
        AtualizarProdutoLocal(base);
        FPagina.AbrirFichaProduto(base, false);
        FichaAlterada = false;
        FPagina.MostrarAviso(
            QStringLiteral("ENCONTRADO: \"") + ufichaproduto::Q(base.nome) + QStringLiteral("\"") +
                (base.preco > 0
                     ? QStringLiteral(" (R$ ") + ufichaproduto::Q(FormatarMoeda(base.preco)) +
                           QStringLiteral(")")
                     : QStringLiteral(" (sem preço: digite o preço)")) +
                QStringLiteral(". Confira, ajuste e salve."),
            false);
        return;
    }
    // No registered product and no base match: the code is free to register.
    FPagina.MostrarAviso(QStringLiteral("Código ainda sem cadastro: pode cadastrar."), false);
}

// --- loading -----------------------------------------------------------------------------------

bool TFichaProduto::ConfirmarDescartarAlteracoes() {
    // An unchanged form is left without asking. Choosing Descartar clears the mark so a second
    // call does not ask again; keeping the edits returns false and leaves the mark set.
    if (!FichaAlterada) return true;
    const bool descartar = FPagina.PerguntarUsuario(
        QStringLiteral("Alterações não salvas"),
        QStringLiteral("Você alterou este produto e não salvou. Descartar as alterações?"),
        QStringLiteral("Descartar"), QStringLiteral("Continuar editando"));
    if (descartar) FichaAlterada = false;
    return descartar;
}

void TFichaProduto::CarregarFicha(const TProd& produto, bool nova) {
    {
        // Preenchendo stays raised for the whole block, so the change handlers fired by the combos
        // and marks below neither mark a change nor relink unit and weight.
        TGuardaFlag preenchendo(Preenchendo);
        // ProdutoAnterior keeps the product as loaded. SalvarFichaProduto passes it as the
        // previous state, and ImprimirEtiquetaFicha reads its id.
        ProdutoFicha = produto;
        ProdutoAnterior = produto;
        FichaNova = nova;
        TituloFicha = nova ? QStringLiteral("Novo produto") : QStringLiteral("Editar produto");

        CampoCodigo->setText(ufichaproduto::Q(produto.codigo));
        CampoNome->setText(ufichaproduto::Q(produto.nome));
        // A preco_original above zero means a promotion: preco is the offer and preco_original the
        // normal price. For example, 10,00 with an offer of 8,50 shows Preço 10,00 and Promocional
        // 8,50.
        if (produto.preco_original > 0) {
            CampoPreco->setText(ufichaproduto::Q(FormatarMoeda(produto.preco_original)));
            CampoPromocional->setText(ufichaproduto::Q(FormatarMoeda(produto.preco)));
        } else {
            CampoPreco->setText(ufichaproduto::Q(FormatarMoeda(produto.preco)));
            CampoPromocional->clear();
        }
        // The clear-promotion link follows whether the promotional field holds text.
        LinkLimparPromocao->setVisible(!CampoPromocional->text().trimmed().isEmpty());
        // A product with no cost set shows an empty field, not a zero.
        CampoCusto->setText(produto.tem_custo ? ufichaproduto::Q(FormatarMoeda(produto.custo))
                                              : QString());
        RecalcularMargem();

        CampoEstoque->setText(
            ufichaproduto::Q(FormatarNumero(produto.estoque, "0.###", FormatoVirgula)));
        // Only a new product's stock is typed here. A stored product's stock field is read-only,
        // off the Tab chain and painted as a quiet grey box.
        CampoEstoque->setReadOnly(!nova);
        // A stored product's stock is only shown here (the Estoque button moves it): no Tab
        // stop, where Tab would select its whole text as if to be typed over.
        CampoEstoque->setFocusPolicy(nova ? Qt::StrongFocus : Qt::ClickFocus);
        ufichaproduto::PintarFundoCampo(
            CampoEstoque, nova ? QColor(Qt::white) : CorRGB(0xEEF1F4),
            nova ? CorRGB(paleta::Texto) : CorRGB(paleta::TextoLegenda));
        RotuloAjudaEstoque->setText(
            nova ? QStringLiteral("Estoque inicial do produto novo.")
                 : QStringLiteral("Para dar entrada de estoque, use o botão Estoque."));

        // What an existing, stored product offers; the layout reads these states.
        const bool comId = !nova && !produto.id.empty();
        // Duplicar and the trash need both a stored id and permission to change the register; the
        // timeline and fiscal buttons need only the id.
        const bool cadastro = comId && PodeMexerNoCadastro();
        BotaoAprovar->setVisible(!nova && produto.aguardando_aprovacao);
        BotaoLinhaDoTempo->setVisible(comId);
        BotaoFiscal->setVisible(comId);
        BotaoDuplicar->setVisible(cadastro);
        // Excluir stays hidden, so its Tag carries the trash permission for ArrumarFicha.
        BotaoExcluir->Tag = cadastro ? 1 : 0;
        // TemComplementos may be empty, and it is checked before it is called.
        BotaoComplementos->setVisible(comId && TemComplementos && TemComplementos());

        // The panels over the form belong to the product that was there before.
        PainelLinhaProd->hide();
        GavetaFicha->LarguraMaxima = 0;
        PainelFiscalProd->hide();
        PainelComplementos->hide();
        RolagemFicha->show();

        // A validity of "?" shows as empty; LerFichaProduto keeps "?" when the field is left
        // empty, so the marker survives a save.
        CampoValidade->setText(produto.validade == "?" || produto.validade.empty()
                                   ? QString()
                                   : ufichaproduto::Q(FormatarDataValidade(produto.validade)));

        ChaveCatalogo->DefinirLigado(false);
        ChaveCatalogo->DefinirHabilitado(false);
        ComboPasso->DefinirIndice(0);
        MostrarPassoVenda(false);
        IndicePassoVenda = 0;
        FotoProduto->hide();
        FotoCarregada = false;
        // The switch, the step and the photo of a stored product load a moment later.
        TimerFicha->stop();
        // Only a stored product starts TimerFicha; while it runs, ExtrasPorVir keeps the extras'
        // room in the layout.
        if (comId) TimerFicha->start();

        CampoNcm->setText(ufichaproduto::Q(produto.ncm));
        MarcaPeso->SetChecked(produto.vendido_por_peso);
        MarcaBalanca->SetChecked(produto.enviar_balanca);
        CampoDiasValidade->setText(
            produto.validade_dias > 0 ? QString::number(produto.validade_dias) : QString());
        // preco_no_caixa holds 1, 0 or -1. Only 1 checks the box; LerFichaProduto writes -1 back
        // when the box is still unchecked.
        MarcaPrecoNoCaixa->SetChecked(produto.preco_no_caixa == 1);

        // The unit is matched in upper case. An unknown one such as "FD" is appended and selected,
        // and it stays in the combo for later products. An empty unit falls to index 0, UN.
        const QString unidade = ufichaproduto::Q(produto.unidade_comercial).trimmed().toUpper();
        int indice = ComboUnidade->Items.Textos().indexOf(unidade);
        if (indice < 0 && !unidade.isEmpty() && unidade != QLatin1String("UN")) {
            ComboUnidade->Items.Add(unidade);
            indice = ComboUnidade->Items.Count() - 1;
        }
        ComboUnidade->DefinirIndice(std::max(indice, 0));

        // The strip is emptied before the categories load, so that a failed load's notice
        // stays in sight.
        LimparFaixaAviso();
        // The category combo is filled last, and may be deferred inside CarregarCategoriasFicha.
        CarregarCategoriasFicha(produto.categoria_id);
        FichaAlterada = false;
    }
    if (GavetaFicha->EstaAberto()) FPagina.ReorganizarPaginaProdutos();
}

void TFichaProduto::CarregarCategoriasFicha(const std::string& categoriaId) {
    // Asked for while another request's wait runs (the sign-in's empty form, while the first
    // polls wait): the request would fail there at once, so the list is asked for after it.
    if (AdiarParaDepoisDaEspera(this,
                                [this, categoriaId] { CarregarCategoriasFicha(categoriaId); }))
        return;
    // AdiarParaDepoisDaEspera returned false, so the list is read now.
    TCats lista;
    std::string erro;
    // Without a signed-in company there are no categories to ask for.
    const bool semEmpresa = CategoriasSemEmpresa();
    // On a failed read, both the combo and CategoriasFicha stay as they were. That keeps the rule
    // that combo item i+1 is category i.
    if (!semEmpresa && (!LerCategorias || !LerCategorias(lista, erro))) {
        FPagina.MostrarAviso(
            QStringLiteral("Não consegui carregar as categorias: ") + ufichaproduto::Q(erro), true);
        return;
    }
    CategoriasFicha = std::move(lista);
    TGuardaFlag preenchendo(Preenchendo);
    // Item 0 means no category, and category i sits at item i+1. With categories [A, B], B's id
    // selects item 2; an id not in the list selects 0.
    QStringList itens{QStringLiteral("(sem categoria)")};
    int escolhido = 0;
    for (size_t i = 0; i < CategoriasFicha.size(); ++i) {
        itens << ufichaproduto::Q(CategoriasFicha[i].nome);
        if (!categoriaId.empty() && CategoriasFicha[i].id == categoriaId)
            escolhido = static_cast<int>(i) + 1;
    }
    ComboCategoria->Items.Assign(itens);
    ComboCategoria->DefinirIndice(escolhido);
}

// Runs after the categories changed elsewhere. It keeps the current choice by id, or takes the
// given id, such as a category just created, and marks the change only if the form is open.
void TFichaProduto::AoMudarCategorias(const std::string& categoriaId) {
    const int indice = ComboCategoria->ItemIndex();
    std::string selecionada = indice >= 1 && indice <= static_cast<int>(CategoriasFicha.size())
                                  ? CategoriasFicha[static_cast<size_t>(indice - 1)].id
                                  : std::string();
    if (!categoriaId.empty()) {
        selecionada = categoriaId;
        // Only a form the user is in gets the change; a closed one would ask about it later.
        if (GavetaFicha->EstaAberto()) FichaAlterada = true;
    }
    CarregarCategoriasFicha(selecionada);
}

void TFichaProduto::CarregarNovo() {
    // A blank product with unit UN, no promotion, price typed at the till off and hidden from the
    // catalog. CarregarFicha loads it as new.
    TProd vazio;
    vazio.unidade_comercial = "UN";
    // 9000 or more reads as "no stock control" until an initial stock is typed.
    vazio.estoque = 99999;
    vazio.validade.clear();
    vazio.preco_no_caixa = 0;
    vazio.preco_original = 0;
    vazio.visivel_catalogo = 0;
    CarregarFicha(vazio, true);
    FichaAlterada = false;
}

// --- change handlers ---------------------------------------------------------------------------

void TFichaProduto::AoMudarFicha(QObject* origem) {
    // Loading does not mark a change. The step row follows the weight mark even while loading, but
    // only for a stored product with an id.
    if (!Preenchendo) FichaAlterada = true;
    if (origem == MarcaPeso)
        MostrarPassoVenda(MarcaPeso->Checked() && !FichaNova && !ProdutoFicha.id.empty());
    if (Preenchendo) return;
    // From here on only user changes run: unit and weight mark are kept in step.
    const QString u = ComboUnidade->ObterTexto().trimmed().toUpper();
    // Picking KG, G or KGM checks the weight mark, and any other unit unchecks it.
    if (origem == ComboUnidade) {
        MarcaPeso->SetChecked(ufichaproduto::UnidadeDePeso(u));
    } else if (origem == MarcaPeso) {
        // Checking the mark with a non-weight unit selects KG (index 1); unchecking it with a
        // weight unit selects UN (index 0).
        if (MarcaPeso->Checked() && !ufichaproduto::UnidadeDePeso(u))
            ComboUnidade->DefinirIndice(1);
        else if (!MarcaPeso->Checked() && ufichaproduto::UnidadeDePeso(u))
            ComboUnidade->DefinirIndice(0);
    }
}

// MascararDinheiro reformats the typed text. While AjustandoTexto is raised, the money handlers
// return at once. The cursor goes to the end, where typing continues.
void TFichaProduto::AjustarCampoDinheiro(QLineEdit* campo) {
    const QString novo = ufichaproduto::Q(MascararDinheiro(ufichaproduto::S(campo->text())));
    if (novo == campo->text()) return;
    TGuardaFlag ajustando(AjustandoTexto);
    campo->setText(novo);
    campo->setCursorPosition(static_cast<int>(novo.size()));
}

// Writes the margin derived by TextoMargem from the cost and price texts. Recalculando tells the
// margin handler that code, not the user, wrote it.
void TFichaProduto::RecalcularMargem() {
    TGuardaFlag recalculando(Recalculando);
    ufichaproduto::EscreverCampo(
        CampoMargem, ufichaproduto::Q(TextoMargem(ufichaproduto::S(CampoCusto->text()),
                                                  ufichaproduto::S(CampoPreco->text()))));
}

// Cost, margin and price feed each other, and the flags stop a write from one handler from
// starting another.
void TFichaProduto::AoMudarCusto() {
    if (AjustandoTexto) return;
    // Masking and recalculation happen only for the user's own typing.
    const bool livre = !Preenchendo && !Recalculando;
    if (livre) AjustarCampoDinheiro(CampoCusto);
    AoMudarFicha(CampoCusto);
    if (!livre) return;
    // A cost that does not read or is zero or less changes nothing else.
    double custo = 0, margem = 0;
    if (!LerNumero(ufichaproduto::S(CampoCusto->text()), custo) || custo <= 0) return;
    const std::string textoMargem = LerCampoAparado(CampoMargem);
    // A typed margin makes a new price from CalcularPreco with the ending rule PrecoTerminar9;
    // with no margin, the margin is derived from cost and price instead.
    if (!textoMargem.empty() && LerNumero(textoMargem, margem)) {
        TGuardaFlag recalculando(Recalculando);
        ufichaproduto::EscreverCampo(
            CampoPreco,
            ufichaproduto::Q(FormatarMoeda(CalcularPreco(margem, custo, PrecoTerminar9))));
    } else {
        RecalcularMargem();
    }
}

// A margin edit rewrites the price from cost and margin; the margin text itself is not masked.
void TFichaProduto::AoMudarMargem() {
    AoMudarFicha(CampoMargem);
    if (Preenchendo || Recalculando) return;
    double custo = 0, margem = 0;
    // Both a positive cost and a readable, non-empty margin are needed before the price changes.
    if (!LerNumero(ufichaproduto::S(CampoCusto->text()), custo) || custo <= 0) return;
    const std::string textoMargem = LerCampoAparado(CampoMargem);
    if (textoMargem.empty() || !LerNumero(textoMargem, margem)) return;
    TGuardaFlag recalculando(Recalculando);
    ufichaproduto::EscreverCampo(
        CampoPreco, ufichaproduto::Q(FormatarMoeda(CalcularPreco(margem, custo, PrecoTerminar9))));
}

// A price edit is masked, then the margin is recalculated from the cost and the new price.
void TFichaProduto::AoMudarPreco() {
    if (AjustandoTexto) return;
    const bool livre = !Preenchendo && !Recalculando;
    if (livre) AjustarCampoDinheiro(CampoPreco);
    AoMudarFicha(CampoPreco);
    if (livre) RecalcularMargem();
}

// The promotional price only gets the mask and the link's visibility; it never feeds the margin.
void TFichaProduto::AoMudarPromocional() {
    if (AjustandoTexto) return;
    if (!Preenchendo && !Recalculando) AjustarCampoDinheiro(CampoPromocional);
    AoMudarFicha(CampoPromocional);
    LinkLimparPromocao->setVisible(!CampoPromocional->text().trimmed().isEmpty());
}

// clear() does not emit textEdited, so the change is marked here by hand.
void TFichaProduto::LimparPromocao() {
    CampoPromocional->clear();
    LinkLimparPromocao->hide();
    AoMudarFicha(CampoPromocional);
}

// The date mask runs on each edit. AjustandoTexto is raised while the masked text is written back,
// and the cursor goes to the end.
void TFichaProduto::AoMudarValidade() {
    const QString novo =
        ufichaproduto::Q(MascararValidade(ufichaproduto::S(CampoValidade->text())));
    if (novo != CampoValidade->text()) {
        TGuardaFlag ajustando(AjustandoTexto);
        CampoValidade->setText(novo);
        CampoValidade->setCursorPosition(static_cast<int>(novo.size()));
    }
    AoMudarFicha(CampoValidade);
}

// --- reading and saving -----------------------------------------------------------------------

bool TFichaProduto::LerFichaProduto(TProd& p) {
    // Builds the product from the form. The first invalid field shows an error notice, takes the
    // focus and ends the read with false, leaving p partly filled.
    auto falhar = [this](QLineEdit* campo, const QString& texto) {
        FPagina.MostrarAviso(texto, true);
        campo->setFocus();
        return false;
    };
    // Starting from the loaded product keeps the values the form does not show, such as the id.
    p = ProdutoFicha;
    p.codigo = LerCampoAparado(CampoCodigo);
    p.nome = LerCampoAparado(CampoNome);
    p.ncm = LerCampoAparado(CampoNcm);
    p.unidade_comercial = ufichaproduto::S(ComboUnidade->ObterTexto());
    // Selling by weight is decided by the unit, not by the weight mark; AoMudarFicha keeps the two
    // in step.
    p.vendido_por_peso = ufichaproduto::UnidadeDePeso(ComboUnidade->ObterTexto());
    p.enviar_balanca = MarcaBalanca->Checked();
    // An empty or non-numeric field gives 0 days, and the value is held to 0..999.
    p.validade_dias = std::clamp(ufichaproduto::LerInteiroCampo(CampoDiasValidade, 0), 0, 999);
    // A stored -1 is kept while the box stays unchecked; checking gives 1 and unchecking a 1 gives
    // 0.
    if (ProdutoFicha.preco_no_caixa == -1 && !MarcaPrecoNoCaixa->Checked())
        p.preco_no_caixa = -1;
    else
        p.preco_no_caixa = MarcaPrecoNoCaixa->Checked() ? 1 : 0;
    // The same mapping as the combo fill: item 0 and any index past the list mean no category.
    const int cat = ComboCategoria->ItemIndex();
    p.categoria_id = cat >= 1 && cat <= static_cast<int>(CategoriasFicha.size())
                         ? CategoriasFicha[static_cast<size_t>(cat - 1)].id
                         : std::string();

    double preco = 0;
    if (!LerNumero(ufichaproduto::S(CampoPreco->text()), preco))
        return falhar(CampoPreco, QStringLiteral("O preço está em formato inválido. Use números, "
                                                 "por exemplo 12,50."));
    // A price of zero or less is refused unless the price is typed at the till.
    if (preco <= 0 && !MarcaPrecoNoCaixa->Checked())
        return falhar(CampoPreco,
                      QStringLiteral("Coloque o preço do produto. Produto com preço zero não pode "
                                     "ser salvo (só se marcar \"Preço digitado no caixa\")."));
    p.preco = preco;

    // A promotion must read, be zero or more, and be below the normal price. Normal 10,00 with
    // promotional 8,50 stores preco 8.5 and preco_original 10; a promotional 10,00 is refused.
    const std::string promocional = LerCampoAparado(CampoPromocional);
    if (!promocional.empty()) {
        double promo = 0;
        if (!LerNumero(promocional, promo) || promo < 0)
            return falhar(CampoPromocional, QStringLiteral("Preço promocional inválido."));
        if (promo >= preco)
            return falhar(CampoPromocional,
                          QStringLiteral("O preço promocional deve ser menor que o preço normal."));
        p.preco = promo;
        p.preco_original = preco;
    } else {
        // With no promotion, a stored -1 in preco_original is kept and anything else becomes 0.
        p.preco_original = ProdutoFicha.preco_original == -1 ? -1 : 0;
    }

    double custo = 0;
    if (!LerNumero(ufichaproduto::S(CampoCusto->text()), custo))
        return falhar(CampoCusto, QStringLiteral("O custo está em formato inválido. Use números, "
                                                 "por exemplo 8,90."));
    p.custo = custo;
    // tem_custo records whether anything was typed, so an empty cost is told apart from a typed
    // zero.
    p.tem_custo = !LerCampoAparado(CampoCusto).empty();

    // Only a new product takes its stock from the form; a stored one keeps the stock it was loaded
    // with.
    if (FichaNova) {
        double estoque = 0;
        if (!LerNumero(ufichaproduto::S(CampoEstoque->text()), estoque))
            return falhar(CampoEstoque, QStringLiteral("O estoque está em formato inválido."));
        p.estoque = estoque;
    }

    // The NCM must have exactly 8 characters or be empty.
    if (!p.ncm.empty() && p.ncm.size() != 8)
        return falhar(CampoNcm, QStringLiteral("O NCM tem 8 números (ou deixe em branco)."));

    // A typed date must parse through LerDataValidade. An empty field keeps the "?" marker or
    // clears the date.
    const std::string validade = LerCampoAparado(CampoValidade);
    if (!validade.empty()) {
        std::string data;
        if (!LerDataValidade(validade, data))
            return falhar(CampoValidade,
                          QStringLiteral("A validade está incompleta. Use dia/mês/ano, por "
                                         "exemplo 25/12/2026 (ou deixe em branco)."));
        p.validade = data;
    } else {
        p.validade = ProdutoFicha.validade == "?" ? "?" : "";
    }
    return true;
}

// Reads and checks the form, saves through SalvarProduto, reopens the saved product and reports,
// taking account of the local queue, the offline mode and the scale file.
void TFichaProduto::SalvarFichaProduto() {
    TProd p;
    if (!LerFichaProduto(p)) return;
    // The previous state as it was before the form reloads (the scale decision needs it).
    const TProd anterior = ProdutoAnterior;
    std::string erro;
    TSalvamentoProduto salvamento;
    {
        // The busy cursor and the painted "Salvando…" cover the blocking save.
        TCursorEspera ampulheta;
        FPagina.MostrarAviso(QStringLiteral("Salvando…"), false);
        FPagina.PintarAgora();
        salvamento = SalvarProduto(p, FichaNova, anterior, erro);
    }
    // A refused save leaves the form as typed, with the reason in an error notice.
    if (!salvamento) {
        FPagina.MostrarAviso(QStringLiteral("Não salvou: ") + ufichaproduto::Q(erro), true);
        return;
    }
    // The queue results are copied out before the form reloads with the saved product.
    const bool naFila = salvamento.NaFila;
    const std::string erroFila = salvamento.ErroFila;
    FPagina.AbrirFichaProduto(p, false);
    FPagina.AtualizarBotaoPraAprovar();

    // Either flag means no connection; both are atomics read with load().
    const bool offline = SemConexao.load() || ModoSemInternet.load();
    const QString nome = QStringLiteral("\"") + ufichaproduto::Q(p.nome) + QStringLiteral("\"");
    QString texto;
    bool erroAviso = false;
    // The scale file is rewritten when the change is queued and either the new or the previous
    // version goes to the scale. An unchecked scale product also triggers it, so it can leave the
    // file.
    if (naFila && (p.enviar_balanca || anterior.enviar_balanca) &&
        (offline || BalancaAutomatica())) {
        int linhas = 0;
        std::vector<std::string> avisos;
        std::string caminho, erroBalanca;
        if (GravarBalancaDaListaLocal(linhas, avisos, caminho, erroBalanca)) {
            texto = offline ? QStringLiteral("Sem internet: ") + nome +
                                  QStringLiteral(" ficou salvo NESTE computador")
                            : nome + QStringLiteral(" salvo");
            texto += QStringLiteral(" e o arquivo da balança foi atualizado (") +
                     ufichaproduto::Q(ResumoBalancaLocal(linhas, avisos.size())) +
                     QStringLiteral(").");
            if (offline) texto += QStringLiteral(" Vai para o servidor quando a internet voltar.");
        } else {
            texto = nome + QStringLiteral(" salvo. Arquivo da balança: ") +
                    ufichaproduto::Q(erroBalanca);
            erroAviso = true;
        }
    } else if (offline && naFila) {
        texto = QStringLiteral("Sem internet: ") + nome +
                QStringLiteral(
                    " ficou salvo NESTE computador e vai para o servidor quando a "
                    "internet voltar.");
    } else {
        texto = QStringLiteral("Salvo: ") + ufichaproduto::Q(p.nome);
    }
    // The change waits in memory only: not a plain success.
    if (naFila && !erroFila.empty()) {
        texto += QStringLiteral(" ") + ufichaproduto::Q(erroFila);
        erroAviso = true;
    }
    // Saving may change the queued-label count in the page header.
    FPagina.AtualizarContagemEtiquetas();

    // A save started by the printer button leaves the drawer open. It shows the notice and
    // searches for the product, so ImprimirEtiquetaFicha can go on.
    if (SalvandoParaEtiqueta) {
        FPagina.MostrarAviso(texto, erroAviso);
        FPagina.BuscarOuAtualizar(ufichaproduto::Q(p.nome));
        return;
    }
    // A normal save clears the change mark, the search and the approval filter, and closes the
    // drawer.
    FichaAlterada = false;
    FPagina.LimparBusca();
    GavetaFicha->Fechar();
    FPagina.SairDoFiltroAprovacao();
    // Told once the drawer closed, so it shows where the user still sees it (the pill).
    FPagina.MostrarAviso(texto, erroAviso);
}

// The label is queued for the product as last loaded, so a new, changed or id-less form is saved
// first.
void TFichaProduto::ImprimirEtiquetaFicha() {
    // SalvandoParaEtiqueta is raised only for this save, so a successful save keeps the drawer
    // open.
    if (FichaNova || FichaAlterada || ProdutoAnterior.id.empty()) {
        {
            TGuardaFlag etiqueta(SalvandoParaEtiqueta);
            FPagina.SalvarFichaProduto();
        }
        // Still new, changed or without an id means the save was refused; its error notice stays
        // and no label is queued.
        if (FichaNova || FichaAlterada || ProdutoAnterior.id.empty()) return;
    }
    // Copies come from the form's field through LerCopiasEtiqueta.
    const int copias = LerCopiasEtiqueta(ufichaproduto::S(CampoCopias->text()));
    std::string erro;
    // The label is flagged on the server first; the copies are recorded only after that succeeds.
    if (!MarcarEtiquetaPendente(ProdutoAnterior.id, erro)) {
        FPagina.MostrarAviso(
            QStringLiteral("Salvou, mas não consegui mandar a etiqueta: ") + ufichaproduto::Q(erro),
            true);
        return;
    }
    // The label sheet reads these copies for the queued product.
    FPagina.DefinirCopiasPendente(ProdutoAnterior.id, copias);
    // "1 cópia" for one, "N cópias" for more.
    FPagina.MostrarAviso(QStringLiteral("Salvo e na fila de etiquetas: ") +
                             ufichaproduto::Q(ProdutoAnterior.nome) +
                             (copias == 1 ? QStringLiteral(" (1 cópia).")
                                          : QStringLiteral(" (%1 cópias).").arg(copias)),
                         false);
    FPagina.AtualizarContagemEtiquetas();
}

void TFichaProduto::CarregarPrecoTerminar9() {
    PrecoTerminar9 = LerPrecoTerminar9();
}

// --- the notice strip --------------------------------------------------------------------------

void TFichaProduto::MostrarFaixaAviso(const QString& texto, bool erro) {
    // Errors get a pink edge, a red circle with "!" and dark red text; other notices get a blue
    // edge, a green circle with a check mark and the normal text colour.
    const QColor circulo = erro ? CorRGB(paleta::Vermelho) : QColor(34, 160, 85);
    FaixaAviso->DefinirCor(erro ? QColor(245, 201, 201) : QColor(217, 230, 242));
    IconeFaixaAviso->setText(erro ? QStringLiteral("!") : QStringLiteral("✓"));
    {
        QPalette pal = IconeFaixaAviso->palette();
        pal.setColor(QPalette::Window, circulo);
        pal.setColor(QPalette::WindowText, Qt::white);
        IconeFaixaAviso->setPalette(pal);
    }
    {
        QPalette pal = TextoFaixaAviso->palette();
        pal.setColor(QPalette::WindowText, erro ? QColor(138, 28, 28) : CorRGB(paleta::Texto));
        TextoFaixaAviso->setPalette(pal);
    }
    TextoFaixaAviso->setText(texto);
    // Only the first showing changes the page's layout; a notice replacing another keeps the strip
    // in place.
    if (FaixaAviso->isHidden()) {
        FaixaAviso->show();
        FPagina.ReorganizarPaginaProdutos();
    }
    PosicionarAviso();
    // A success notice is hidden when TimerAviso fires after kPrazoAvisoTela; an error notice
    // starts no timer.
    if (!erro) TimerAviso->start(kPrazoAvisoTela);
    // The notice paints before a long call that may follow (no event loop).
    FaixaAviso->repaint();
}

// The text gets the strip's width minus 62 px: 46 on the left, 16 on the right. A text needing 60
// px of height gives a strip of 76 px.
int TFichaProduto::AlturaFaixaAviso(int largura) const {
    // One or two lines fit the 48 of the strip; each further line adds its height.
    const int texto = TextoFaixaAviso->heightForWidth(std::max(0, largura - 62));
    return std::max(48, texto + 16);
}

// The text is always cleared; a relayout happens only when a shown strip is hidden.
void TFichaProduto::LimparFaixaAviso() {
    TimerAviso->stop();
    TextoFaixaAviso->clear();
    // Already hidden: nothing moves, so no relayout.
    if (FaixaAviso->isHidden()) return;
    FaixaAviso->hide();
    FPagina.ReorganizarPaginaProdutos();
}

// Fits the strip's height to its text and places the inner panel, icon and text.
void TFichaProduto::PosicionarAviso() {
    if (FaixaAviso->isHidden()) return;
    const int largura = FaixaAviso->width();
    const int altura = AlturaFaixaAviso(largura);
    // A text of another number of lines moves the bottom bar's buttons.
    if (FaixaAviso->height() != altura && GavetaFicha->EstaAberto()) {
        // The strip is resized before ArrumarFicha, which calls this method again. By then the
        // height matches, so the layout does not recurse a second time.
        FaixaAviso->resize(largura, altura);
        ArrumarFicha();
    }
    FaixaAviso->resize(largura, altura);
    // The inner panel sits 1 px inside the strip, leaving the strip's colour as a thin edge.
    FundoFaixaAviso->setGeometry(1, 1, std::max(0, largura - 2), altura - 2);
    IconeFaixaAviso->setGeometry(14, 12, 22, 22);
    TextoFaixaAviso->setGeometry(46, 0, std::max(0, largura - 62), altura - 2);
    // A shown strip rounds a little more than the one built hidden.
    if (ObterRaio(FaixaAviso) != 12) DefinirRaio(FaixaAviso, 12);
    if (ObterRaio(FundoFaixaAviso) != 11) DefinirRaio(FundoFaixaAviso, 11);
    // Raised above the bottom bar's buttons.
    FaixaAviso->raise();
}

// The text is kept; LimparFaixaAviso is the one that empties it.
void TFichaProduto::AoTimerAviso() {
    TimerAviso->stop();
    FaixaAviso->hide();
    FPagina.ReorganizarPaginaProdutos();
}

// --- layout and the panels over the form ------------------------------------------------------

void TFichaProduto::ArrumarFicha() {
    // Collects what is shown into the layout input and lets CalcularLayoutFicha place everything.
    // When the result is not to be applied, nothing moves.
    TPainel* corpo = GavetaFicha->Corpo;
    TEntradaLayoutFicha e;
    e.Largura = corpo->width();
    e.Altura = corpo->height();
    e.AvisoVisivel = !FaixaAviso->isHidden();
    // The strip's height is measured for the body's width minus 48.
    e.AlturaAviso = AlturaFaixaAviso(e.Largura - 48);
    e.SubPainelVisivel = !PainelLinhaProd->isHidden() || !PainelFiscalProd->isHidden() ||
                         !PainelComplementos->isHidden();
    e.AprovarVisivel = !BotaoAprovar->isHidden();
    // The trash follows Excluir's Tag, not its visibility, because Excluir stays hidden.
    e.LixeiraVisivel = BotaoExcluir->Tag == 1;
    e.LinhaDoTempoVisivel = !BotaoLinhaDoTempo->isHidden();
    e.ComplementosVisivel = !BotaoComplementos->isHidden();
    e.FiscalVisivel = !BotaoFiscal->isHidden();
    // While a stored product's switch, step and photo are still to load, their room is kept
    // where they will show, so that nothing moves under the user when they come.
    e.PassoVisivel = !RotuloPasso->isHidden() || (ExtrasPorVir() && MarcaPeso->Checked());
    e.FotoAoLado = !FotoProduto->isHidden() || ExtrasPorVir();
    const TLayoutFicha l = CalcularLayoutFicha(e);
    // The layout marked this pass as one not to apply.
    if (!l.Aplicar) return;
    PosicionarLinhasVariaveis(l);

    BarraInferior->setGeometry(l.Barra);
    BarraInferior->setVisible(l.BarraVisivel);
    RolagemFicha->setGeometry(l.Rolagem);
    RolagemFicha->setVisible(l.RolagemVisivel);
    ConteudoFicha->resize(l.Conteudo);
    BarraFicha->setGeometry(l.BarraPropria);
    BarraFicha->setVisible(l.BarraPropriaVisivel);
    BarraFicha->raise();

    // Aprovar is placed only when shown; Salvar and the printer button are placed on every pass.
    if (!BotaoAprovar->isHidden()) {
        BotaoAprovar->setGeometry(l.Aprovar);
        DefinirRaio(BotaoAprovar, 20);
    }
    BotaoSalvar->setGeometry(l.Salvar);
    DefinirRaio(BotaoSalvar, 20);
    BotaoEtiqueta->setGeometry(l.Impressora);
    BotaoLixeira->setVisible(e.LixeiraVisivel);
    if (e.LixeiraVisivel) BotaoLixeira->setGeometry(l.Lixeira);
    // Hidden on every pass; the trash button stands in for it.
    BotaoExcluir->hide();
    if (l.BarraVisivel) BarraInferior->raise();

    // An empty rectangle means the layout has no place for that button in this state.
    if (!l.LinhaDoTempo.isNull()) {
        BotaoLinhaDoTempo->setGeometry(l.LinhaDoTempo);
        BotaoDuplicar->setGeometry(l.Duplicar);
    }
    if (!l.Fiscal.isNull()) BotaoFiscal->setGeometry(l.Fiscal);
    if (!l.Complementos.isNull()) BotaoComplementos->setGeometry(l.Complementos);

    FaixaAviso->setGeometry(l.Aviso);
    FundoFaixaAviso->setGeometry(1, 1, std::max(0, l.Aviso.width() - 2), l.Aviso.height() - 2);
    PosicionarAviso();

    // Each open panel covers the whole body and is raised above the form and its bars.
    for (QWidget* painel :
         {static_cast<QWidget*>(PainelLinhaProd), static_cast<QWidget*>(PainelFiscalProd),
          static_cast<QWidget*>(PainelComplementos)}) {
        if (painel->isHidden()) continue;
        painel->setGeometry(corpo->rect());
        painel->raise();
    }
}

// The timeline, fiscal and add-on panels open only for a stored product with an id, and each
// opening is followed by a locked relayout of the page.
void TFichaProduto::AbrirLinhaDoTempo() {
    if (FichaNova || ProdutoFicha.id.empty()) return;
    // The movements are long lines: on a wide window the drawer grows while they show (the
    // form keeps the drawer's own width).
    GavetaFicha->LarguraMaxima = kLarguraMaximaLinhaProd;
    PainelLinhaProd->Abrir(ProdutoFicha);
    FPagina.ReorganizarSobTrava();
}

void TFichaProduto::AbrirFiscalProduto() {
    if (FichaNova || ProdutoFicha.id.empty()) return;
    PainelFiscalProd->Carregar(ProdutoFicha);
    FPagina.ReorganizarSobTrava();
}

void TFichaProduto::AbrirComplementosProduto() {
    if (FichaNova || ProdutoFicha.id.empty()) return;
    // The add-on groups editor fills the drawer body, shows itself and loads the groups.
    PainelComplementos->Abrir(ProdutoFicha.id, ProdutoFicha.nome);
    FPagina.ReorganizarSobTrava();
}

void TFichaProduto::FecharLinhaDoTempo() {
    PainelLinhaProd->hide();
    // Closing the timeline returns the drawer to its own width.
    GavetaFicha->LarguraMaxima = 0;
    FPagina.ReorganizarSobTrava();
}

void TFichaProduto::FecharFiscalProduto() {
    PainelFiscalProd->hide();
    FPagina.ReorganizarSobTrava();
}

void TFichaProduto::FecharComplementos() {
    PainelComplementos->hide();
    FPagina.ReorganizarSobTrava();
}

}  // namespace ov
