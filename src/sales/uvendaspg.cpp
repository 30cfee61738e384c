#include "sales/uvendaspg.h"

#include "core/uajustesdemo.h"
#include "core/uapi.h"
#include "core/udatahora.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "fiscal/ufiscal.h"
#include "fiscal/unotaspg.h"
#include "sales/ucaixarel.h"
#include "widgets/ubarraperiodo.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/ucalendario.h"
#include "widgets/ucombo.h"
#include "widgets/uconferelayout.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"
#include "widgets/umarcafoco.h"
#include "widgets/upaginaperiodo.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ov {

namespace uvendaspg {

constexpr int kLarguraPainel = 400;
// Narrower than this beside the open panel, the page keeps its width under the panel.
constexpr int kLarguraMinima = 640;
constexpr int kAlturaCabecalho = 226;
// From the cards' bottom to the list's top (the header ends 4 px above the list).
constexpr int kEspacoAposCartoes = 28;
// The row the dates take below the title on a narrow page; what lies below moves down by it.
constexpr int kTopoSegundaLinha = 74;
constexpr int kAlturaSegundaLinha = 54;
constexpr int kLotes = 100;

const char* const kCanais[] = {"Todos os canais", "Balcão", "iFood", "99", "WhatsApp", "Catálogo"};

QLabel* Rotulo(QWidget* pai, const QString& texto, int pixels, bool negrito, const QColor& cor) {
    QLabel* r = CriarTextoLivre(pai, pixels, negrito, cor, false);
    r->setText(texto);
    return r;
}

QString Q(const std::string& s) {
    return ParaQString(s);
}

std::string MinusculasVenda(const std::string& s) {
    return ParaUtf8(Q(s).toLower());
}

// Paints at four times the size and copies down smoothly, so that thin shapes look even.
template <class F>
void PintarAmpliado(QWidget* w, F&& desenhar) {
    const int larg = w->width(), alt = w->height();
    if (larg <= 0 || alt <= 0) return;
    QImage img(larg * 4, alt * 4, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter q(&img);
        q.setRenderHint(QPainter::Antialiasing);
        q.scale(4, 4);
        desenhar(q, larg, alt);
    }
    QPainter p(w);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(0, 0, larg, alt), img);
}

// The close disc of the side panel's header.
class TDiscoFechar : public QWidget {
public:
    explicit TDiscoFechar(QWidget* pai) : QWidget(pai) {
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
    }
    bool Sob = false;
    std::function<void()> AoClicar;

protected:
    void mousePressEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent* evento) override {
        if (rect().contains(evento->position().toPoint()) && AoClicar) AoClicar();
    }
    void enterEvent(QEnterEvent*) override {
        Sob = true;
        update();
    }
    void leaveEvent(QEvent*) override {
        Sob = false;
        update();
    }
    void paintEvent(QPaintEvent*) override {
        PintarAmpliado(this, [this](QPainter& q, int larg, int alt) {
            q.fillRect(QRect(0, 0, larg, alt), CorRGB(0x1F86C6));
            const int s = std::min(larg, alt);
            q.setPen(Qt::NoPen);
            q.setBrush(Sob ? CorRGB(0x7CC0EC) : CorRGB(0x4AA0DA));
            q.drawEllipse(QRectF((larg - s) / 2.0 + 1, (alt - s) / 2.0 + 1, s - 2.0, s - 2.0));
            const int cx = larg / 2, cy = alt / 2;
            q.setPen(QPen(Qt::white, 2));
            q.drawLine(cx - 5, cy - 5, cx + 5, cy + 5);
            q.drawLine(cx + 5, cy - 5, cx - 5, cy + 5);
        });
    }
};

class TIconeEstadoVenda : public QWidget {
public:
    TIconeEstadoVenda(QWidget* pai, const TPaginaVendas* pagina) : QWidget(pai), FPagina(pagina) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (!FPagina->VendaSelecionada) return;
        const QColor fundo = CorDoControle(parentWidget());
        PintarAmpliado(this, [this, fundo](QPainter& q, int larg, int alt) {
            PintarIconeVenda(q, larg, alt, fundo, &FPagina->VendaAberta);
        });
    }

private:
    const TPaginaVendas* FPagina;
};

bool PerguntarSimNao(QWidget* dono, const QString& titulo, const QString& texto) {
    QMessageBox caixa(QMessageBox::Question, titulo, texto, QMessageBox::NoButton, dono);
    caixa.setTextFormat(Qt::PlainText);  // the sale's code comes from the server
    QPushButton* sim = caixa.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
    caixa.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
    caixa.setDefaultButton(sim);
    caixa.exec();
    return caixa.clickedButton() == sim;
}

QString Moeda(double v) {
    return Q(FormatarMoeda(v));
}

}  // namespace uvendaspg

using namespace uvendaspg;

bool LerDataVendas(const QString& texto, TDateTime& data) {
    double d = 0;
    if (!LerTextoData(texto, d)) return false;
    data = d;
    return true;
}

void PintarIconeVenda(QPainter& p, int largura, int altura, const QColor& fundo,
                      const TVenda* venda) {
    if (!venda) return;
    p.fillRect(QRect(0, 0, largura, altura), fundo);
    const int s = std::min(largura, altura);
    QColor disco, caneta;
    if (venda->cancelado) {
        disco = QColor(239, 68, 68);
        caneta = Qt::white;
    } else if (venda->pendente) {
        disco = QColor(253, 230, 138);
        caneta = QColor(146, 64, 14);
    } else {
        disco = QColor(187, 247, 208);
        caneta = QColor(21, 128, 61);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(disco);
    p.drawEllipse(QRectF((largura - s) / 2.0 + 1, (altura - s) / 2.0 + 1, s - 2.0, s - 2.0));
    p.setPen(QPen(caneta, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const int cx = largura / 2, cy = altura / 2;
    if (venda->cancelado) {
        p.drawLine(cx - 6, cy - 6, cx + 6, cy + 6);
        p.drawLine(cx + 6, cy - 6, cx - 6, cy + 6);
    } else if (venda->pendente) {
        p.drawLine(cx, cy - 7, cx, cy + 1);
        p.drawLine(cx, cy + 1, cx + 5, cy + 4);
    } else {
        p.drawLine(cx - 7, cy, cx - 2, cy + 5);
        p.drawLine(cx - 2, cy + 5, cx + 8, cy - 6);
    }
}

TPaginaVendas::TPaginaVendas(QWidget* pai) : TPagina(pai) {
    DefinirTitulo(QStringLiteral("Vendas"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    Perguntar = PerguntarSimNao;
    AbrirPdfNota = [](const std::string& caminho) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(Q(caminho)));
    };
    Fiscal.Emitir = EmitirNotaFiscal;
    Fiscal.BuscarCupom = BuscarCupomFiscal;
    Fiscal.ImprimirCupom = ImprimirCupomFiscal;
    Fiscal.BaixarPdf = BaixarPdfNotaPedido;

    CriarCabecalho();
    CriarLista();
    Esqueleto = new TEsqueletoPeriodo(this, Barra, *Faixa, *Lista);
    // The sale's panel is the page's own (it docks on the window), so the widths are asked
    // with its open state and width rather than through the skeleton's drawer.
    Esqueleto->DefinirPartes({.Cabecalho = Cabecalho,
                              .Titulos = Titulos,
                              .LarguraMinima = kLarguraMinima,
                              .AlturaSegundaLinha = kAlturaSegundaLinha});
    CriarNotas();
    CriarPainel();
    PintarBotoesPeriodo();
}

// Title and period, the period bar, the channel filter, "Notas", the message line and the
// three cards.
void TPaginaVendas::CriarCabecalho() {
    Cabecalho = new TPainel(this);
    Cabecalho->DefinirCor(Qt::white);
    Cabecalho->setGeometry(0, 0, 1000, kAlturaCabecalho);

    LblTitulo = Rotulo(Cabecalho, QStringLiteral("Vendas"), 26, true, Qt::black);
    LblTitulo->setGeometry(32, 22, 240, 36);
    LblPeriodo = Rotulo(Cabecalho, QString(), 15, false, CorRGB(paleta::TextoLegenda));
    LblPeriodo->setGeometry(150, 30, 180, 22);

    Barra = new TBarraPeriodo(this, Cabecalho);
    LigarBarraPeriodo(*Barra, Periodo, 4, [this] { Carregar(); });

    CbCanal = new TComboModerno(Cabecalho);
    QStringList canais;
    for (const char* c : kCanais)
        canais << QString::fromUtf8(c);
    CbCanal->Items.Assign(canais);
    CbCanal->DefinirIndice(0);
    CbCanal->setGeometry(432, 74, 190, 34);
    CbCanal->AoMudar = [this](TComboModerno*) { MudarCanal(); };

    BtnNotas = new TBotaoNota(this, Cabecalho, 0, 20, 106, 38, QStringLiteral("Notas"), false,
                              CorRGB(paleta::Azul), [this](TPainel*) {
                                  FecharPainelDaVenda();
                                  Notas->CarregarNotas();
                              });

    // The dates and "Notas" stand right of the title, or on a row of their own below it.
    Titulos = new TCabecalhoPagina(this, LblTitulo, LblPeriodo);
    Titulos->TopoSegundaLinha = kTopoSegundaLinha;
    Barra->AdicionarDatasAoCabecalho(*Titulos);
    Titulos->AdicionarAcao({.Controle = BtnNotas, .Largura = 106, .Espaco = 0});

    LblMensagem = Rotulo(Cabecalho, QString(), 14, true, CorRGB(paleta::Vermelho));
    LblMensagem->setGeometry(638, 82, 200, 24);
    AvisoVazio = new TAvisoAtencao(Cabecalho);
    AvisoVazio->setGeometry(638, 80, 200, 26);
    AvisoVazio->hide();

    Faixa = new TFaixaCartoes(this, Cabecalho,
                              {QStringLiteral("Vendas"), QStringLiteral("Ticket médio"),
                               QStringLiteral("Total vendido")});
    for (size_t i = 0; i < 3; ++i) {
        Cartoes[i] = Faixa->Cartao(static_cast<int>(i));
        CartaoRotulo[i] = Faixa->Legenda(static_cast<int>(i));
        CartaoValor[i] = Faixa->Valor(static_cast<int>(i));
    }
}

// The list of sales: columns, opening a row, loading more on scroll and the row colours.
void TPaginaVendas::CriarLista() {
    Lista = new TListView(this);
    Lista->AlturaLinha = 50;
    Lista->PermiteMarcar = false;
    // On a list too narrow for every minimum, "Operador" leaves first, then "Canal" (the
    // channel filter above the list says it), "Pagamento", "Venda" and "Situação" (the row's
    // colour says it too): beside the open panel the time, the customer and the total stay.
    Lista->Columns.Adicionar({{"Hora", 62},
                              {"Venda", 84, TAlinhamento::Esquerda, 0, 4, 108},
                              {"Cliente", 110, TAlinhamento::Esquerda, 35},
                              {"Pagamento", 90, TAlinhamento::Esquerda, 15, 3},
                              {"Canal", 90, TAlinhamento::Esquerda, 10, 2},
                              {"Operador", 90, TAlinhamento::Esquerda, 15, 1},
                              {"Situação", 100, TAlinhamento::Esquerda, 25, 5},
                              {"Total", 90, TAlinhamento::Direita}});
    Lista->OnSelectItem = [this](TCustomListView*, TListItem* item, bool selecionado) {
        if (selecionado && item) AbrirLinha(item->GetIndex());
    };
    Lista->OnClick = [this](TCustomListView* l) {
        if (l->GetSelected()) AbrirLinha(l->ItemIndex());
    };
    Lista->AoRolar = [this](TCustomListView*) {
        if (LinhasMostradas < static_cast<int>(VendasFiltradas.size())) CompletarLista();
    };
    Lista->OnCustomDrawItem = [this](TCustomListView*, TListItem* item, int, bool&,
                                     QColor& corTexto) {
        const int i = item->GetIndex();
        if (i < 0 || i >= static_cast<int>(VendasFiltradas.size())) return;
        const TVenda& v = *VendasFiltradas[static_cast<size_t>(i)];
        if (v.cancelado)
            corTexto = CorRGB(paleta::Vermelho);
        else if (v.pendente)
            corTexto = QColor(180, 106, 0);
    };
}

// The invoices page that "Notas" opens over the list.
void TPaginaVendas::CriarNotas() {
    Notas = new TPaginaNotas(this);
    Notas->hide();
    // Over the list and its header: what it covers leaves the keyboard's reach while it shows.
    DeclararCobertura(Notas);
    Notas->AoVoltar = [this] { Dispor(); };
    Notas->AoMudarPainel = [this] { Dispor(); };
}

TPaginaVendas::~TPaginaVendas() {
    // The panel may live on the main window; it goes with the page.
    if (Painel && Painel->parentWidget() != this) delete Painel.data();
}

void TPaginaVendas::CriarPainel() {
    Painel = new TPainel(this);
    Painel->DefinirCor(CorRGB(paleta::FundoAzul));
    Painel->hide();
    // Docked over the window's right edge like a drawer, it covers what lies under it, and the
    // window folds its menu for it as it does for the kit's drawers.
    DeclararSobreposicao(Painel);
    DeclararMinimaPagina(Painel, kLarguraMinima);
    LinhaBorda = new TPainel(Painel);
    static_cast<TPainel*>(LinhaBorda)->DefinirCor(CorRGB(0x1B6FA3));
    BarraPainel = new TPainel(Painel);
    BarraPainel->DefinirCor(CorRGB(0x1F86C6));
    LblTituloPainel = Rotulo(BarraPainel, QStringLiteral("Escolha uma venda"), 22, true, Qt::white);
    LblTituloPainel->setGeometry(24, 13, 280, 30);
    BtnFechar = new TPainel(BarraPainel);
    BtnFechar->setCursor(Qt::PointingHandCursor);
    BtnFechar->AoClicar = [this](TPainel*) { FecharPainel(); };
    auto* disco = new TDiscoFechar(BtnFechar);
    disco->AoClicar = [this] { FecharPainel(); };
    disco->setGeometry(0, 0, 36, 36);

    CaixaDetalhe = new TPainel(Painel);
    CaixaDetalhe->DefinirCor(Qt::white);
    IconeEstado = new TIconeEstadoVenda(CaixaDetalhe, this);
    IconeEstado->setGeometry(14, 12, 34, 34);
    LblVendedor = Rotulo(CaixaDetalhe, QString(), 16, true, Qt::black);
    LblDetalhe = Rotulo(CaixaDetalhe, QString(), 15, false, CorRGB(paleta::Texto));
    LblDetalhe->setWordWrap(true);
    LblDetalhe->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    ListaItens = new TListView(Painel);
    ListaItens->PermiteMarcar = false;
    // A product's name is free text: the item takes what the figures leave and is shortened there.
    ListaItens->Columns.Adicionar({{"Item", 188, TAlinhamento::Esquerda, 1, 0, 120},
                                   {"Qtd", 60, TAlinhamento::Direita},
                                   {"Valor", 100, TAlinhamento::Direita}});
    LblTotal = Rotulo(Painel, QString(), 22, true, Qt::black);
    LblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblStatus = Rotulo(Painel, QString(), 13, true, CorRGB(paleta::Verde));
    LblStatus->setWordWrap(true);

    auto botao = [this](const QString& legenda, std::function<void()> acao) {
        auto* b = CriarBotao(Painel, 0, 0, 170, 44, legenda, CorRGB(paleta::Azul), Qt::white,
                             [acao](TPainel*) { acao(); });
        b->setFont(FonteKit(15));
        return b;
    };
    BtnCupom = botao(QStringLiteral("Emitir cupom fiscal"), [this] { EmitirCupom(); });
    BtnNfe = botao(QStringLiteral("Emitir NF-e"), [this] { EmitirNfe(); });
    BtnPdf = botao(QStringLiteral("Baixar PDF"), [this] { BaixarPdf(); });
    BtnImprimir = botao(QStringLiteral("Imprimir…"), [this] { ImprimirVenda(); });
    BtnCupom->hide();
    BtnNfe->hide();
}

bool TPaginaVendas::PainelVisivel() const {
    return Painel && !Painel->isHidden();
}

void TPaginaVendas::Ativar() {
    if (!FPrimeiraVez) {
        Faixa->AplicarRaios();
        AplicarRaio(CaixaDetalhe, 14);
        Barra->AplicarRaios();
        AplicarRaio(BtnNotas, 19);
        AplicarRaio(CbCanal, 17);
        FPrimeiraVez = true;
        // A load lays the page out with its rows (the first batch is more than a screen holds,
        // so it needs no layout before it); without one, or one that stops short, the first
        // show lays the page out here.
        if (!VendasFiltradas.empty() || !Carregar()) Dispor();
        return;
    }
    if (VendasFiltradas.empty()) Carregar();
}

void TPaginaVendas::AtualizarSozinho() {
    if (!isVisible()) return;
    if (VendasFiltradas.empty() && !FPrimeiraVez) return;
    if (Periodo > 3 || Periodo < 0) return;
    // A quiet reload closes the open drawers (`Carregar`), so it waits while the user works in
    // one: the sale drawer, or the notes sub-page over the list with its note drawer.
    if (PainelVisivel() || !Notas->isHidden()) return;
    if (LinhasMostradas > kLotes) return;
    Carregar();
}

void TPaginaVendas::FecharPainelDaVenda() {
    FecharPainel();
    // The notes cover the list with the sale's panel closed: back from them, no row stays
    // marked as the one a panel shows.
    if (!PainelVisivel()) Lista->SetItemIndex(-1);
}

bool TPaginaVendas::FecharPainel() {
    if (!Notas->isHidden()) return Notas->FecharPainel();
    if (PainelVisivel()) {
        Painel->hide();
        Dispor();
        return true;
    }
    return false;
}

void TPaginaVendas::Reajustar() {
    Dispor();
    if (!Notas->isHidden()) Notas->Reajustar();
    if (LinhasMostradas < static_cast<int>(VendasFiltradas.size())) CompletarLista();
}

void TPaginaVendas::MostrarCenaDemo(int cena) {
    if (cena == 183)
        DemoAbrirNotas();
    else if (cena == 33)
        DemoPeriodoComVendas();
    else
        DemoSelecionarVenda();
}

void TPaginaVendas::DemoPeriodoComVendas() {
    while (Lista->Items.Count() < 1 && Periodo >= 0 && Periodo < 3) {
        ++Periodo;
        Carregar();
    }
}

void TPaginaVendas::DemoSelecionarVenda() {
    DemoPeriodoComVendas();
    const int linhas = Lista->Items.Count();
    if (linhas < 1) return;
    bool ok = false;
    const std::optional<std::string>& venda = AjustesDemo().Venda;
    int n = venda ? QByteArray::fromStdString(*venda).toInt(&ok, 0) : 0;
    if (!ok || n < 0) n = 0;
    const int linha = std::min(n, linhas - 1);
    if (Lista->ItemIndex() == linha)
        AbrirLinha(linha);
    else
        Lista->SetItemIndex(linha);
    // Opened by code, not from the list: closing it still gives the focus to the list's row.
    DefinirAbridorGaveta(Painel.data(), Lista);
}

void TPaginaVendas::DemoAbrirNotas() {
    FecharPainelDaVenda();
    Notas->CarregarNotas();
    // Through its row, as a click does, so the list marks the note the drawer shows.
    const auto linha = std::find(Notas->Linhas.begin(), Notas->Linhas.end(), 0);
    if (linha != Notas->Linhas.end())
        Notas->Lista->SetItemIndex(static_cast<int>(linha - Notas->Linhas.begin()));
    else
        Notas->AbrirNota(0);
}

void TPaginaVendas::resizeEvent(QResizeEvent* evento) {
    TPagina::resizeEvent(evento);
    // The size a page gets as it comes on screen for the first time: the first Ativar, which
    // follows, lays it out.
    if (!FPrimeiraVez && !isVisible()) return;
    Dispor();
}

void TPaginaVendas::Dispor() {
    const int w = width();
    const int h = height();
    Notas->setGeometry(0, 0, std::max(0, w - Notas->ObterLarguraPainel()), h);
    if (w < 700) return;
    const bool painel = PainelVisivel();
    // Beside the open panel while that leaves the page its minimum; otherwise the panel covers
    // the page's right part and everything keeps to the part that shows.
    const TLargurasPeriodo l =
        TEsqueletoPeriodo::Larguras(w, painel, kLarguraPainel, kLarguraMinima);
    const bool coberta = l.Coberta;
    const int visivel = l.Visivel;
    const int conteudo = visivel - 64;
    // Under the panel the dates, "Notas" and the channel stay in the part that shows: the
    // dates wrap onto more rows there and the channel goes left of "Notas" when that has a row
    // of its own, else on a row of its own below the pills.
    const auto cabecalho = [&] {
        const TLinhasTitulo titulo = Esqueleto->DisporTitulos(l, visivel - 32);
        const bool canalAoLadoDeNotas = coberta && titulo.Segunda &&
                                        BtnNotas->y() > kTopoSegundaLinha &&
                                        BtnNotas->x() - 12 - 32 >= CbCanal->width();

        const int d = std::max(32, Titulos->InicioAcoes());
        // The second row and pills wrapped onto more rows push what follows down.
        const int linhaBarra = Esqueleto->DisporBarra(l, titulo, visivel - 32);
        // "Notas" follows "Buscar" at the end of the row of dates (on a second row in the part
        // a covering panel leaves, the title's row places it).
        if (!(titulo.Segunda && coberta) && Barra->DatasVisiveis())
            BtnNotas->setGeometry(d + Barra->LarguraDatas() + 10, Barra->Opcoes().TopoDatas, 106,
                                  38);
        const int linhaCanal = coberta && !canalAoLadoDeNotas ? 44 : 0;
        const int linha = linhaBarra + linhaCanal;
        const int xCanal = coberta ? 32 : 432;
        const int yCanal = canalAoLadoDeNotas ? BtnNotas->y() + 2 : 74 + linhaBarra + linhaCanal;
        CbCanal->move(xCanal, yCanal);

        // Right of the channel combo up to the page's margin (or "Notas"), never past the header.
        const int xMensagem = xCanal + 206;
        const int fimMensagem = canalAoLadoDeNotas ? BtnNotas->x() - 12 : visivel - 32;
        const int g = std::max(0, fimMensagem - xMensagem);
        LblMensagem->setGeometry(xMensagem, yCanal + 8, g, 24);
        AvisoVazio->setGeometry(xMensagem, yCanal + 6, g, 26);
        ColocarAvisoVazio();
        return TOpcoesFaixaCartoes().Topo + linha;
    };
    const int topoCartoes = Esqueleto->DisporCabecalho(l, kEspacoAposCartoes, h, cabecalho);
    const int topo = Esqueleto->DisporCartoes(32, conteudo, topoCartoes, kEspacoAposCartoes, h);
    Esqueleto->DisporFundoCabecalho(w, topo - 4);
    Esqueleto->DisporLista(32, topo, conteudo, h);

    // The side panel docks at the right edge of the window that holds the page.
    QWidget* forma = window();
    QWidget* dono = (forma && forma != this) ? forma : this;
    if (Painel->parentWidget() != dono) {
        const bool visivel = !Painel->isHidden();
        Painel->setParent(dono);
        Painel->setVisible(visivel);
    }
    Painel->setGeometry(dono->width() - kLarguraPainel, 0, kLarguraPainel, dono->height());
    DisporPainel();

    // The first column is wider for the two longer periods.
    Lista->Columns[0]->Regra.Minima = Periodo < 2 ? 62 : 100;
    // Beside the scroll bar the columns share only what shows: the last one cut short by it would
    // keep room the names and payment forms could take.
    Lista->AjustarColunasAoLadoDaBarra(conteudo - 4);

    // A pill the width changed keeps its round ends.
    Esqueleto->Concluir(FPrimeiraVez);
    if (FPrimeiraVez) {
        AplicarRaio(CaixaDetalhe, 14);
        for (auto* b : {BtnCupom, BtnNfe, BtnPdf, BtnImprimir})
            AplicarRaio(b, b->height() / 2);
        if (painel) Painel->raise();
    }
}

void TPaginaVendas::DisporPainel() {
    const int h = Painel->height();
    LinhaBorda->setGeometry(0, 0, 1, h);
    BarraPainel->setGeometry(1, 0, kLarguraPainel - 1, 56);
    LblTituloPainel->setGeometry(24, 13, 280, 30);
    BtnFechar->setGeometry(kLarguraPainel - 1 - 24 - 36, 10, 36, 36);
    const int alturaDetalhe = AlturaDetalhe < 60 ? 156 : AlturaDetalhe;
    CaixaDetalhe->setGeometry(24, 72, 352, alturaDetalhe);
    LblVendedor->setGeometry(60, 10, 278, 22);
    LblDetalhe->setGeometry(60, 34, 278, std::max(0, alturaDetalhe - 44));
    const int topoItens = alturaDetalhe + 86;
    // Without the fiscal buttons the items and the total take their row, leaving no gap above
    // "Baixar PDF".
    const int fimItens = BtnCupom->isHidden() ? h - 194 + 56 : h - 194;
    ListaItens->setGeometry(24, topoItens, 352, std::max(0, fimItens - 8 - topoItens));
    ListaItens->AjustarColunas(348);
    LblTotal->setGeometry(24, fimItens, 352, 34);
    LblStatus->setGeometry(24, fimItens + 40, 352, 26);
    BtnCupom->setGeometry(24, h - 124, 170, 44);
    BtnNfe->setGeometry(206, h - 124, 170, 44);
    BtnPdf->setGeometry(24, h - 68, 170, 44);
    BtnImprimir->setGeometry(206, h - 68, 170, 44);
    for (auto* b : {BtnCupom, BtnNfe, BtnPdf, BtnImprimir})
        AplicarRaio(b, 22);
}

void TPaginaVendas::PintarBotoesPeriodo() {
    Barra->MarcarPilula(Periodo);
}

bool TPaginaVendas::Carregar() {
    const int periodo = (Periodo < 0 || Periodo > 4) ? 3 : Periodo;
    TDateTime inicio = 0, fim = 0;
    if (periodo == 4) {
        const QString mensagem = ValidarPeriodoDigitado(
            Barra->CampoDe()->Edicao()->text(), Barra->CampoAte()->Edicao()->text(), inicio, fim);
        if (!mensagem.isEmpty()) {
            LblMensagem->setText(mensagem);
            return false;
        }
    } else {
        LimitesPeriodoPadrao(periodo, ObterHojeServidor(), inicio, fim);
        Barra->CampoDe()->DefinirData(inicio);
        Barra->CampoAte()->DefinirData(fim - 1);
    }
    FInicio = inicio;
    FFim = fim;
    PintarBotoesPeriodo();
    LblPeriodo->setText(TextoPeriodo(inicio, fim));
    LblMensagem->clear();
    MostrarAvisoVazio(QString());
    FecharPainel();

    TCursorEspera ampulheta;
    // A fresh list: pages read before a failure never pass for the period's sales.
    TVendas lidas;
    std::string erro;
    if (!CarregarVendas(inicio, fim, lidas, erro)) {
        LblMensagem->setText(QStringLiteral("Não consegui carregar as vendas: ") + Q(erro));
        return false;
    }
    TodasVendas = std::move(lidas);
    FiltrarCanal();
    Lista->Items.Clear();
    LinhasMostradas = 0;
    AdicionarLinhas(0, kLotes - 1);
    Lista->Columns[0]->SetWidth(Periodo < 2 ? 62 : 100);
    CompletarLista();
    Dispor();
    AtualizarResumo();
    LimparPainel();
    if (VendasFiltradas.empty()) MostrarAvisoVazio(QStringLiteral("Nenhuma venda neste período."));
    return true;
}

void TPaginaVendas::MostrarAvisoVazio(const QString& texto) {
    FAvisoVazio = texto;
    if (!texto.isEmpty()) AvisoVazio->DefinirTexto(texto);
    ColocarAvisoVazio();
}

void TPaginaVendas::ColocarAvisoVazio() {
    const QFontMetrics fm(FonteKit(14, 2));
    // The icon takes 28 px before the text.
    const bool cabe = 28 + fm.horizontalAdvance(FAvisoVazio) <= AvisoVazio->width();
    AvisoVazio->setVisible(!FAvisoVazio.isEmpty() && cabe);
    Lista->DefinirTextoVazio(cabe ? QString() : FAvisoVazio);
}

void TPaginaVendas::LimparPainel() {
    ListaItens->Items.Clear();
    LblTituloPainel->setText(QStringLiteral("Escolha uma venda"));
    LblDetalhe->clear();
}

void TPaginaVendas::FiltrarCanal() {
    VendasFiltradas.clear();
    std::string canal;
    if (CbCanal->ItemIndex() > 0) canal = ParaUtf8(CbCanal->ObterTexto());
    VendasFiltradas.reserve(TodasVendas.size());
    for (const TVenda& v : TodasVendas)
        if (canal.empty() || NomearCanalVenda(v) == canal) VendasFiltradas.push_back(&v);
}

void TPaginaVendas::MudarCanal() {
    FiltrarCanal();
    FecharPainel();
    Lista->Items.Clear();
    LinhasMostradas = 0;
    AdicionarLinhas(0, kLotes - 1);
    CompletarLista();
    Dispor();
    AtualizarResumo();
    LimparPainel();
    MostrarAvisoVazio(VendasFiltradas.empty()
                          ? QStringLiteral("Nenhuma venda neste canal e período.")
                          : QString());
}

void TPaginaVendas::AdicionarLinhas(int de, int ate) {
    ate = std::min(ate, static_cast<int>(VendasFiltradas.size()) - 1);
    Lista->Items.BeginUpdate();
    struct TFimAtualizacao {
        TListView* l;
        ~TFimAtualizacao() { l->Items.EndUpdate(); }
    } fimAtualizacao{Lista};
    const char* padraoHora = Periodo < 2 ? "hh:nn" : "dd/mm hh:nn";
    // The customer, payment, channel, operator and state repeat from row to row: rows with the
    // same text hold the very same string, which the columns' fitting weighs once for them all
    // (TPintorCelula::FolgaSoDosTextos).
    if (de <= 0) FTextosRepetidos.clear();
    const auto repetido = [this](const std::string& texto) -> const QString& {
        auto i = FTextosRepetidos.find(texto);
        if (i == FTextosRepetidos.end()) i = FTextosRepetidos.emplace(texto, Q(texto)).first;
        return i->second;
    };
    for (int i = std::max(0, de); i <= ate; ++i) {
        const TVenda& v = *VendasFiltradas[static_cast<size_t>(i)];
        TListItem* item = Lista->Items.Add();
        item->Caption = Q(FormatarDataHora(v.criado_em, padraoHora));
        item->SubItems << Q(v.id_curto)
                       << (v.cliente_nome.empty() ? QStringLiteral("Consumidor")
                                                  : repetido(v.cliente_nome))
                       << repetido(v.forma_pagamento) << repetido(NomearCanalVenda(v))
                       << repetido(v.vendedor_nome) << repetido(v.status_texto) << Moeda(v.total);
    }
    LinhasMostradas = Lista->Items.Count();
}

void TPaginaVendas::CompletarLista() {
    while (LinhasMostradas < static_cast<int>(VendasFiltradas.size()) &&
           Lista->EstaPertoDoFim(10)) {
        const int antes = LinhasMostradas;
        AdicionarLinhas(LinhasMostradas, LinhasMostradas + kLotes - 1);
        if (LinhasMostradas == antes) break;
    }
}

void TPaginaVendas::AtualizarResumo() {
    int n = 0;
    double soma = 0;
    for (const TVenda* v : VendasFiltradas)
        if (ContaComoVenda(*v)) {
            ++n;
            soma += v->total;
        }
    CartaoValor[0]->setText(QString::number(n));
    CartaoValor[1]->setText(n < 1 ? QStringLiteral("R$ 0,00")
                                  : QStringLiteral("R$ ") + Moeda(soma / n));
    CartaoValor[2]->setText(QStringLiteral("R$ ") + Moeda(soma));
    Faixa->AjustarValores();
}

void TPaginaVendas::AbrirLinha(int linha) {
    if (linha < 0 || linha >= static_cast<int>(VendasFiltradas.size())) return;
    MostrarVenda(*VendasFiltradas[static_cast<size_t>(linha)]);
    AbrirPainel();
}

void TPaginaVendas::AbrirPainel() {
    if (Painel->isHidden()) {
        Painel->show();
        Dispor();
    }
    Painel->raise();
}

// --- Side panel ------------------------------------------------------------------------------

void TPaginaVendas::MostrarVenda(const TVenda& venda) {
    LblTituloPainel->setText(QStringLiteral("Venda ") + Q(venda.id_curto));
    VendaAberta = venda;
    VendaSelecionada = true;
    LblStatus->clear();

    ListaItens->Items.Clear();
    ListaItens->Items.BeginUpdate();
    for (const TItemVenda& it : venda.itens) {
        TListItem* item = ListaItens->Items.Add();
        item->Caption = Q(it.nome);
        item->SubItems << Q(FormatarNumero(it.quantidade, "0.###", FormatoVirgula))
                       << Moeda(it.quantidade * it.preco);
    }
    ListaItens->Items.EndUpdate();

    const std::string fimLinha = "\r\n";
    std::string t = FormatarDataHora(venda.criado_em, "dd/mm/yyyy \"às\" hh:nn") + "  ·  " +
                    venda.status_texto + fimLinha;
    t += "Pagamento: " + venda.forma_pagamento + fimLinha;
    if (!venda.cliente_nome.empty()) t += "Cliente: " + venda.cliente_nome + fimLinha;
    if (venda.desconto_pct > 0)
        t += "Subtotal R$ " + FormatarMoeda(venda.subtotal) + "  ·  desconto " +
             FormatarNumero(venda.desconto_pct, "0.##", FormatoVirgula) + "%" + fimLinha;
    if (venda.valor_recebido > 0)
        t += "Recebido R$ " + FormatarMoeda(venda.valor_recebido) + "  ·  troco R$ " +
             FormatarMoeda(venda.troco) + fimLinha;
    if (!venda.nfce_texto.empty()) t += venda.nfce_texto + fimLinha;
    if (!venda.entrega_endereco.empty()) t += "Entrega: " + venda.entrega_endereco + fimLinha;
    if (venda.cancelado && !venda.motivo_cancelamento.empty())
        t += "Motivo do cancelamento: " + venda.motivo_cancelamento + fimLinha;
    if (!venda.observacao.empty()) t += "Obs.: " + venda.observacao + fimLinha;
    LblDetalhe->setText(Q(t));

    LblVendedor->setText(venda.vendedor_nome.empty() ? QStringLiteral("Sem operador")
                                                     : Q(venda.vendedor_nome));
    LblTotal->setText(QStringLiteral("Total: R$ ") + Moeda(venda.total));
    const int linhas = static_cast<int>(std::count(t.begin(), t.end(), '\n'));
    // A long line wraps in the box: the box grows with the lines the label really draws.
    const QRect desenhado =
        QFontMetrics(LblDetalhe->font())
            .boundingRect(QRect(0, 0, 278, 10000), Qt::TextWordWrap, Q(t).trimmed());
    const int alturaTexto = std::max(19 * linhas, desenhado.height());
    AlturaDetalhe = std::clamp(alturaTexto + 46, 60, 220);

    AtualizarBotoesFiscais();
    IconeEstado->update();
    if (PainelVisivel()) Dispor();
}

bool TPaginaVendas::JaAutorizada() const {
    const std::string c = MinusculasVenda(VendaAberta.nfce_texto);
    return c.find("autorizada") != std::string::npos || c.find("conting") != std::string::npos;
}

void TPaginaVendas::AtualizarBotoesFiscais() {
    // Sample sales have no notes to issue.
    const bool visivel = VendaSelecionada && !VendaAberta.cancelado && !VendaAberta.pendente &&
                         VendaEmiteNota(VendaAberta);
    BtnCupom->setVisible(visivel);
    BtnNfe->setVisible(visivel);
    DisporPainel();
    if (!visivel) return;
    const bool autorizada = JaAutorizada();
    BtnCupom->DefinirLegenda(autorizada ? QStringLiteral("Imprimir cupom fiscal")
                                        : QStringLiteral("Emitir cupom fiscal"));
    BtnNfe->DefinirLegenda(autorizada ? QStringLiteral("PDF da nota")
                                      : QStringLiteral("Emitir NF-e"));
    BtnCupom->update();
    BtnNfe->update();
}

void TPaginaVendas::MostrarAviso(const QString& texto, bool erro) {
    DefinirCorTexto(LblStatus, erro ? CorRGB(paleta::Vermelho) : CorRGB(paleta::Verde));
    LblStatus->setText(texto);
}

void TPaginaVendas::EmitirCupom() {
    if (!VendaSelecionada) return;
    const bool autorizada = JaAutorizada();
    const QString codigo = Q(VendaAberta.id_curto);
    if (!autorizada &&
        !Perguntar(this, QStringLiteral("Cupom fiscal"),
                   QStringLiteral("Emitir o cupom fiscal (NFC-e) da venda ") + codigo +
                       QStringLiteral("?\r\nA nota vai para a SEFAZ e não dá pra desfazer (só "
                                      "cancelar depois).")))
        return;
    MostrarAviso(autorizada ? QStringLiteral("Buscando o cupom fiscal…")
                            : QStringLiteral("Emitindo o cupom fiscal na SEFAZ…"),
                 false);
    LblStatus->repaint();
    TCursorEspera ampulheta;
    TResultadoNota r;
    const bool ok = autorizada ? Fiscal.BuscarCupom(VendaAberta.id, r)
                               : Fiscal.Emitir(VendaAberta.id, "nfce", r);
    if (!ok) {
        MostrarAviso(Q(r.Mensagem), true);
        return;
    }
    if (!autorizada) {
        VendaAberta.nfce_texto = "NFC-e autorizada";
        AtualizarBotoesFiscais();
    }
    const std::string numero = r.Numero.empty() ? "" : " (nº " + r.Numero + ")";
    if (r.TemCupom) {
        std::string erro;
        if (Fiscal.ImprimirCupom(r.Cupom, erro))
            MostrarAviso(autorizada ? QStringLiteral("Cupom fiscal enviado para a impressora.")
                                    : Q("Cupom fiscal autorizado" + numero +
                                        " e enviado para a impressora."),
                         false);
        else
            MostrarAviso(Q("Nota autorizada, mas não imprimiu: " + erro +
                           " (confira a impressora em Imprimir etiquetas)."),
                         true);
        return;
    }
    MostrarAviso(Q("Nota autorizada" + numero + "."), false);
}

void TPaginaVendas::EmitirNfe() {
    if (!VendaSelecionada) return;
    const bool autorizada = JaAutorizada();
    if (!autorizada) {
        if (!Perguntar(this, QStringLiteral("NF-e"),
                       QStringLiteral("Emitir NF-e da venda ") + Q(VendaAberta.id_curto) +
                           QStringLiteral("?\r\nPrecisa de cliente com CPF/CNPJ e endereço "
                                          "completos. A nota vai para a SEFAZ.")))
            return;
        MostrarAviso(QStringLiteral("Emitindo a NF-e na SEFAZ…"), false);
        LblStatus->repaint();
        TResultadoNota r;
        bool ok = false;
        {
            TCursorEspera ampulheta;
            ok = Fiscal.Emitir(VendaAberta.id, "nfe", r);
        }
        if (!ok) {
            MostrarAviso(Q(r.Mensagem), true);
            return;
        }
        VendaAberta.nfce_texto = "Nota autorizada";
        AtualizarBotoesFiscais();
    }
    MostrarAviso(QStringLiteral("Preparando o PDF da nota…"), false);
    LblStatus->repaint();
    TCursorEspera ampulheta;
    std::string caminho, erro;
    if (!Fiscal.BaixarPdf(VendaAberta.id, caminho, erro)) {
        MostrarAviso(autorizada ? Q(erro) : Q("NF-e autorizada, mas o PDF não veio: " + erro),
                     true);
    } else if (!AbrirPdfNota || !AbrirPdfNota(caminho)) {
        MostrarAviso(autorizada ? QStringLiteral("Não consegui abrir o PDF da nota: este "
                                                 "computador não tem leitor de PDF.")
                                : QStringLiteral("NF-e autorizada, mas não consegui abrir o PDF: "
                                                 "este computador não tem leitor de PDF."),
                     true);
    } else {
        MostrarAviso(autorizada ? QStringLiteral("PDF da nota aberto.")
                                : QStringLiteral("NF-e autorizada · PDF aberto."),
                     false);
    }
}

void TPaginaVendas::BaixarPdf() {
    if (!VendaSelecionada) return;
    DefinirCorTexto(LblStatus, CorRGB(paleta::Texto));
    LblStatus->setText(QStringLiteral("Preparando o PDF…"));
    LblStatus->repaint();
    TCursorEspera ampulheta;
    std::string erro;
    if (AbrirPdfComprovante(VendaAberta, VendaAberta.cliente_nome, erro))
        MostrarAviso(QStringLiteral("PDF aberto: dá pra salvar ou imprimir pelo leitor de PDF."),
                     false);
    else
        MostrarAviso(Q(erro), true);
}

void TPaginaVendas::ImprimirVenda() {
    if (!VendaSelecionada) return;
    TCursorEspera ampulheta;
    std::string erro;
    if (ImprimirComprovante(VendaAberta, VendaAberta.cliente_nome, erro))
        MostrarAviso(QStringLiteral("Venda enviada para a impressora."), false);
    else if (!erro.empty())
        MostrarAviso(Q(erro), true);
}

}  // namespace ov
