/*
 * Checks the layout checker ConferirLayout. Each entry in Casos builds a small widget scene inside
 * a 1000×600 window. The parameterised test shows the window, runs the checker and compares the
 * kinds of defect it returns, in order, with the entry's expected list. The helpers above Casos
 * build scenes that several entries share: a clipped scroll box, a list under a side drawer, a
 * sales list and a page header with buttons. Two last tests fix the wording of the reports, for a
 * pair of overlapping labels and for a header's cut title.
 */
#include "widgets/uconferelayout.h"

#include "ambiente.h"
#include "widgets/ubarraperiodo.h"
#include "widgets/ubarrarolagem.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/ucontroles.h"
#include "widgets/ulistamod.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace teste_uconferelayout {

using namespace ov;

// The parent owns the label. All cases draw their labels in FonteKit(13), so every text is
// measured with the same font.
QLabel* Rotulo(QWidget* pai, const QString& texto, const QRect& lugar) {
    auto* l = new QLabel(texto, pai);
    l->setFont(FonteKit(13));
    l->setGeometry(lugar);
    return l;
}

// A form in a scroll box 200 px tall over a button bar: the box's bottom edge runs through a
// caption's text and through a button; a photo taller than a third of the box may show in
// part. With the kit's bar the box leaves both out.
void CaixaRolagemCortada(QWidget* j, bool comBarra) {
    auto* area = new QScrollArea(j);
    area->setGeometry(0, 0, 300, 200);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content widget has no parent until setWidget hands it to the area.
    auto* conteudo = new QWidget;
    conteudo->resize(280, 600);
    // Against the area's 200 px height, "Nome" (10 to 30) is whole. "Estoque" (186 to 206) and the
    // button (170 to 210) cross the edge, and the photo runs from 120 to 270.
    Rotulo(conteudo, "Nome", {10, 10, 80, 20});
    Rotulo(conteudo, "Estoque", {120, 186, 70, 20});
    auto* botao = new TBotaoHover(conteudo);
    botao->setGeometry(10, 170, 100, 40);
    botao->DefinirLegenda("Portal");
    auto* foto = new QWidget(conteudo);
    foto->setGeometry(200, 120, 70, 150);
    area->setWidget(conteudo);
    // The kit's bar sits just right of the area, at x 300. With it, the two ForaDoPai reports
    // expected without it drop to none.
    if (comBarra) (new TBarraRolagem(j, area))->setGeometry(300, 0, 12, 200);
    // The panel at y 200, under the area, is the button bar.
    auto* barra = new TPainel(j);
    barra->setGeometry(0, 200, 300, 60);
}

// A bar whose dates share the pills' row.
TOpcoesBarraPeriodo OpcoesRadar() {
    TOpcoesBarraPeriodo o;
    o.TopoPilulas = 76;
    o.TopoDatas = 76;
    o.Calendario = false;
    o.LarguraCampo = 132;
    return o;
}

// A list across the window whose first two columns have those widths, and a drawer of 440 px
// open over its right part (the list starts 20 px in: the drawer's edge is at 540 in it).
void ListaSobGaveta(QWidget* j, int nome, int preco) {
    auto* lista = new TCustomListView(j);
    lista->setGeometry(20, 100, 960, 300);
    // The three widths always add up to 948, the third column taking what the first two leave.
    lista->Columns.Adicionar({{"Nome", nome}, {"Preço", preco}, {"Estoque", 948 - nome - preco}});
    lista->Items.Add()->Caption = "Arroz";
    // The drawer's edge lies 540 px into the list. With widths (400, 300) the second column spans
    // 400 to 700 and is crossed, giving one overlap. With (540, 200) the edge falls exactly
    // between two columns, and nothing is reported.
    auto* gaveta = new TPainelLateral(j, 440);
    gaveta->Abrir("Ficha");
}

// A list of rows 50 px high on a window of that size, the screen's main list or not.
void ListaDeVendas(QWidget* j, const QSize& janela, int linhas, int altura, bool principal = true) {
    j->resize(janela);
    auto* lista = new TCustomListView(j);
    lista->AlturaLinha = 50;
    lista->setGeometry(0, 0, 400, altura);
    // Only a list declared as the screen's main list is judged for showing three rows, as the
    // cases below expect.
    if (principal) DeclararListaPrincipal(lista);
    lista->Columns.Adicionar({{"Hora", 80}, {"Total", 100, TAlinhamento::Direita}});
    // Rows are captioned 18:00, 18:01 and so on, with the minutes padded to two digits.
    for (int i = 0; i < linhas; ++i)
        lista->Items.Add()->Caption = QStringLiteral("18:%1").arg(i, 2, 10, QLatin1Char('0'));
    lista->AjustarColunas(396);
}

// A page header over j: a title and three click buttons, laid out to end at direita. With
// "Nota" hidden by the page when notas is false.
TCabecalhoPagina* CabecalhoComBotoes(QWidget* j, int direita, bool notas = true) {
    QLabel* titulo = Rotulo(j, "Vendas", {32, 22, 80, 20});
    auto* cabecalho = new TCabecalhoPagina(j, titulo);
    cabecalho->TopoSegundaLinha = 70;
    for (const char* legenda : {"Nota", "Imprimir", "Baixar"}) {
        TBotaoHover* b = CriarBotao(j, 0, 0, 150, 38, QString::fromUtf8(legenda),
                                    CorRGB(paleta::Azul), Qt::white, [](TPainel*) {});
        // The object name lets the cases find each button by its caption with findChild.
        b->setObjectName(QString::fromUtf8(legenda));
        cabecalho->AdicionarBotao(b, 150);
    }
    // The button is hidden through the header, so the header itself knows the page does not show
    // it.
    if (!notas) cabecalho->DefinirVisivel(j->findChild<QWidget*>("Nota"), false);
    // The buttons are laid out from x 32 up to direita. At 968 all three fit, while 230 pushes
    // some into the "Mais" menu, as one case asserts.
    cabecalho->Dispor(32, direita);
    return cabecalho;
}

// Esperados lists the defect kinds in the order ConferirLayout returns them. An empty list means
// the scene must pass clean.
struct Caso {
    const char* Nome;
    std::function<void(QWidget*)> Montar;
    std::vector<TTipoDefeitoLayout> Esperados;
};

const std::vector<Caso>& Casos() {
    using T = TTipoDefeitoLayout;
    // Built once, on the first call. The instantiation below calls Casos() to count the cases and
    // to name them, and each test reads its case by index.
    static const std::vector<Caso> casos = {
        {"side by side",
         [](QWidget* j) {
             Rotulo(j, "Vendas", {10, 10, 80, 20});
             Rotulo(j, "Caixa", {100, 10, 80, 20});
         },
         {}},
        {"two labels overlap",
         [](QWidget* j) {
             Rotulo(j, "Notas fiscais", {10, 10, 120, 20});
             // The boxes 10–130 and 60–100 overlap, and the texts in them are expected to overlap
             // too.
             Rotulo(j, "De", {60, 10, 40, 20});
         },
         {T::Sobreposicao}},
        {"label boxes overlap beyond their texts",
         [](QWidget* j) {
             // The boxes overlap from 100 to 190, yet no defect is expected: only the drawn texts
             // are compared, not the label boxes.
             Rotulo(j, "Orvalis", {10, 10, 180, 20});
             Rotulo(j, "Mercearia", {100, 10, 300, 20});
         },
         {}},
        {"cousins overlap through their panels",
         [](QWidget* j) {
             // Each label sits in its own panel, but both land on window x 150 to 195. The overlap
             // must therefore be found across different parents.
             auto* a = new TPainel(j);
             a->setGeometry(0, 0, 200, 50);
             auto* b = new TPainel(j);
             b->setGeometry(150, 0, 200, 50);
             Rotulo(a, "Título", {150, 10, 45, 20});
             Rotulo(b, "Botão", {0, 10, 45, 20});
         },
         {T::Sobreposicao}},
        {"a hidden control covers nothing",
         [](QWidget* j) {
             Rotulo(j, "Vendas", {10, 10, 80, 20});
             // The second label is hidden, so its overlap with "Vendas" must not count.
             Rotulo(j, "Caixa", {20, 10, 80, 20})->hide();
         },
         {}},
        {"a declared overlay may cover",
         [](QWidget* j) {
             Rotulo(j, "Vendas", {10, 10, 80, 20});
             auto* aviso = new TPainel(j);
             aviso->setGeometry(0, 0, 300, 60);
             Rotulo(aviso, "Salvo", {10, 10, 80, 20});
             // Declaring the panel an overlay allows it to cover "Vendas".
             DeclararSobreposicao(aviso);
         },
         {}},
        {"an overlay inside an overlay may cover its fields",
         [](QWidget* j) {
             auto* gaveta = new TPainel(j);
             gaveta->setGeometry(0, 0, 300, 200);
             DeclararSobreposicao(gaveta);
             Rotulo(gaveta, "Nome do item", {10, 60, 120, 20});
             auto* lista = new TPainel(gaveta);
             lista->setGeometry(0, 40, 300, 90);
             // The drawer and the list inside it are both declared, so the list may cover the
             // label beside it in the same drawer.
             DeclararSobreposicao(lista);
         },
         {}},
        {"fields inside one overlay still may not overlap",
         [](QWidget* j) {
             auto* gaveta = new TPainel(j);
             gaveta->setGeometry(0, 0, 300, 200);
             DeclararSobreposicao(gaveta);
             Rotulo(gaveta, "Nome do item", {10, 60, 120, 20});
             auto* caixa = new TPainel(gaveta);
             // The same scene with the inner panel left undeclared: it covers the label at y 60,
             // and one overlap is expected.
             caixa->setGeometry(0, 40, 300, 90);
         },
         {T::Sobreposicao}},
        {"a drawer is an overlay",
         [](QWidget* j) {
             Rotulo(j, "Preço", {500, 100, 80, 20});
             auto* gaveta = new TPainelLateral(j, 440);
             gaveta->Abrir("Filtros");
         },
         {}},
        {"a control half under an open drawer",
         [](QWidget* j) {
             auto* gaveta = new TPainelLateral(j, 440);
             gaveta->Abrir("Ficha");
             // Of these labels only the long one, starting at 500, is expected to cross the
             // drawer's edge. The 1000 px band crosses it too, but it is a panel that draws
             // nothing of its own.
             Rotulo(j, "Código de barras do produto", {500, 100, 300, 20});
             Rotulo(j, "Nome", {20, 100, 80, 20});    // beside it
             Rotulo(j, "Preço", {700, 100, 80, 20});  // under it whole
             auto* fundo = new TPainel(j);            // a band that shows nothing half
             fundo->setGeometry(0, 200, 1000, 40);
             // raise() puts the drawer back above the controls created after it.
             gaveta->raise();
         },
         {T::Sobreposicao}},
        {"a drawer cuts a list's column",
         [](QWidget* j) { ListaSobGaveta(j, 400, 300); },
         {T::Sobreposicao}},
        {"a list runs under a drawer from a column's edge",
         [](QWidget* j) { ListaSobGaveta(j, 540, 200); },
         {}},
        {"a control past its parent",
         [](QWidget* j) {
             auto* a = new TPainel(j);
             a->setGeometry(0, 0, 200, 50);
             // The label ends at 240, past its 200 px panel.
             Rotulo(a, "Buscar", {180, 10, 60, 20});
         },
         {T::ForaDoPai}},
        {"the content of a scroll area may be taller",
         [](QWidget* j) {
             auto* area = new QScrollArea(j);
             area->setGeometry(0, 0, 200, 100);
             auto* conteudo = new QWidget;
             conteudo->resize(180, 600);
             // Content below the area's 100 px can be scrolled to, so it is not reported.
             Rotulo(conteudo, "Linha", {0, 500, 80, 20});
             area->setWidget(conteudo);
         },
         {}},
        {"a label too narrow for its text",
         [](QWidget* j) {
             // A 40 px box cannot hold this text.
             Rotulo(j, "Consolidado das lojas", {10, 10, 40, 20});
         },
         {T::TextoCortado}},
        {"a wrapped label too short for its lines",
         [](QWidget* j) {
             auto* l = Rotulo(j, "uma frase longa que precisa de várias linhas para caber",
                              {10, 10, 80, 20});
             // Wrapped at 80 px, the sentence takes several lines, more than a 20 px box holds.
             l->setWordWrap(true);
         },
         {T::TextoCortado}},
        {"a wrapped label with a closing line break, its lines fitting",
         [](QWidget* j) {
             auto* l = Rotulo(j, "primeira linha\r\nsegunda linha\r\n", {10, 10, 200, 20});
             l->setWordWrap(true);
             // The box is exactly two line spacings tall. The expected pass shows that the closing
             // line break is not taken as a third line.
             l->resize(200, QFontMetrics(l->font()).lineSpacing() * 2);
         },
         {}},
        {"a wrapped label with a closing line break, one line too many",
         [](QWidget* j) {
             auto* l = Rotulo(j, "primeira\r\nsegunda\r\nterceira\r\n", {10, 10, 200, 20});
             l->setWordWrap(true);
             // Three lines in two line spacings is one line too many.
             l->resize(200, QFontMetrics(l->font()).lineSpacing() * 2);
         },
         {T::TextoCortado}},
        {"a panel caption wider than the panel",
         [](QWidget* j) {
             auto* b = new TBotaoHover(j);
             b->setGeometry(10, 10, 30, 30);
             // A 30 px button cannot hold its caption.
             b->DefinirLegenda("Marcar todos");
         },
         {T::TextoCortado}},
        {"a panel that draws no caption of its own",
         [](QWidget* j) {
             auto* b = new TPainel(j);
             b->setGeometry(10, 10, 44, 40);
             b->DefinirLegenda("Categorias");
             // The caption is declared as not drawn, so it is not measured. Passing false in the
             // next case undoes that, and the cut is reported again.
             DeclararLegendaOculta(b);
         },
         {}},
        {"a panel whose caption shows again",
         [](QWidget* j) {
             auto* b = new TPainel(j);
             b->setGeometry(10, 10, 44, 40);
             b->DefinirLegenda("Categorias");
             DeclararLegendaOculta(b);
             DeclararLegendaOculta(b, false);
         },
         {T::TextoCortado}},
        {"shortened above its minimum",
         [](QWidget* j) {
             // A text ending in the ellipsis with the full text in its tooltip is taken as
             // shortened. At 300 px, well over its 80 px minimum, it is reported; the next case,
             // at the minimum, is not.
             auto* l = Rotulo(j, "Consolid…", {10, 10, 300, 20});
             l->setToolTip("Consolidado das lojas");
             l->setMinimumWidth(80);
         },
         {T::TextoCortado}},
        {"shortened at its minimum",
         [](QWidget* j) {
             auto* l = Rotulo(j, "Consolid…", {10, 10, 80, 20});
             l->setToolTip("Consolidado das lojas");
             l->setMinimumWidth(80);
         },
         {}},
        {"a waiting text ends in dots",
         [](QWidget* j) {
             // Three plain dots are not taken as a shortening mark.
             Rotulo(j, "Carregando...", {10, 10, 300, 20});
         },
         {}},
        {"a fixed list column cuts its cells",
         [](QWidget* j) {
             auto* lista = new TCustomListView(j);
             lista->setGeometry(0, 0, 400, 200);
             // Fitted to 170 px, which is just 100 + 70, "CNPJ" keeps 70 px, and the document
             // number does not fit in them.
             lista->Columns.Adicionar({{"Nome", 100, TAlinhamento::Esquerda, 1}, {"CNPJ", 70}});
             auto* item = lista->Items.Add();
             item->Caption = "Mercado";
             item->SubItems << "12.345.678/0001-90";
             // The name gives what it has over "Mercado"; the document is still cut.
             lista->AjustarColunas(170);
         },
         {T::TextoCortado}},
        {"free text cut while a column beside it has room to spare",
         [](QWidget* j) {
             auto* lista = new TCustomListView(j);
             lista->setGeometry(0, 0, 400, 200);
             lista->Columns.Adicionar({{"Nome", 100, TAlinhamento::Esquerda, 1}, {"UF", 60}});
             auto* item = lista->Items.Add();
             item->Caption = "Mercado Central do Bairro Alto";
             item->SubItems << "SP";
             lista->Columns[0]->SetWidth(100);
             // With widths set directly, the name is cut at 100 px while "UF" holds "SP" in 300.
             // The spare room means the cut is reported.
             lista->Columns[1]->SetWidth(300);
         },
         {T::TextoCortado}},
        {"free text cut where no column has room to spare",
         [](QWidget* j) {
             auto* lista = new TCustomListView(j);
             lista->setGeometry(0, 0, 400, 200);
             lista->Columns.Adicionar({{"Nome", 100, TAlinhamento::Esquerda, 1}, {"UF", 60}});
             auto* item = lista->Items.Add();
             item->Caption = "Mercado Central do Bairro Alto com um nome muito longo mesmo";
             item->SubItems << "SP";
             // Fitted to 160 px, no column has room to give, so cutting the long name is accepted.
             lista->AjustarColunas(160);
         },
         {}},
        {"a column that left shows no caption",
         [](QWidget* j) {
             auto* lista = new TCustomListView(j);
             lista->setGeometry(0, 0, 200, 200);
             lista->Columns.Adicionar({{"Nome", 100, TAlinhamento::Esquerda, 1, 0, 100},
                                       {"Pedidos", 90, TAlinhamento::Direita, 0, 1},
                                       {"UF", 40}});
             lista->AjustarColunas(196);
         },
         {}},
        {"a list column before the last crosses the content's edge",
         [](QWidget* j) {
             auto* lista = new TCustomListView(j);
             lista->setGeometry(0, 0, 200, 200);
             lista->Columns.Adicionar(
                 {{"Nome", 120}, {"Valor", 100, TAlinhamento::Direita}, {"UF", 40}});
             // 120 + 100 = 220 passes the 196 px fitted width, and two cuts are expected.
             lista->AjustarColunas(196);  // "UF" then starts past it
         },
         {T::TextoCortado, T::TextoCortado}},
        {"a list column past the content's edge is not drawn",
         [](QWidget* j) {
             auto* lista = new TCustomListView(j);
             lista->setGeometry(0, 0, 200, 200);
             // The 200 px first column already passes the 196 px fitted width, and one cut is
             // expected.
             lista->Columns.Adicionar({{"Nome", 200}, {"Preço", 100, TAlinhamento::Direita}});
             lista->AjustarColunas(196);
         },
         {T::TextoCortado}},
        {"the last column that shows ends at the content's edge",
         [](QWidget* j) {
             auto* lista = new TCustomListView(j);
             lista->setGeometry(0, 0, 200, 200);
             // 96 + 100 = 196 makes "Valor" end exactly at the fitted width.
             lista->Columns.Adicionar({{"Nome", 96},
                                       {"Valor", 100, TAlinhamento::Direita},
                                       {"Data", 90, TAlinhamento::Centro, 0, 1}});
             for (int i = 0; i < 10; ++i)
                 lista->Items.Add()->SubItems << "1,00"
                                              << "01/01/2026";
             lista->AjustarColunas(196);  // under the scroll bar's 12 px: the kit ends it there
         },
         {}},
        {"a main list with rows shows fewer than three on a 1024×600 window",
         [](QWidget* j) {
             // 38 + 2×50 + 40 = 178 px, less than the 188 of the next case, which is expected to
             // pass. On a 1024×600 window this main list of ten rows is reported.
             ListaDeVendas(j, {1024, 600}, 10, 38 + 2 * 50 + 40);
         },
         {T::TextoCortado}},
        {"a list shows three of its rows",
         [](QWidget* j) {
             ListaDeVendas(j, {1024, 600}, 10, 38 + 3 * 50);
         },
         {}},
        {"a list of two rows shows both",
         [](QWidget* j) {
             // Two rows need only 38 + 100 px, and an empty list is checked at 38 + 50, so neither
             // owes a third row.
             ListaDeVendas(j, {1024, 600}, 2, 38 + 2 * 50);
         },
         {}},
        {"an empty list owes no rows",
         [](QWidget* j) {
             ListaDeVendas(j, {1024, 600}, 0, 38 + 50);
         },
         {}},
        {"a list that is not the screen's main list is not judged for three rows",
         [](QWidget* j) {
             // The same short height passes when the list is not declared the main one.
             ListaDeVendas(j, {1024, 600}, 10, 38 + 2 * 50, false);
         },
         {}},
        {"a window smaller than 1024×600 is not judged for three rows",
         [](QWidget* j) {
             // At 1000 px wide, the window is under 1024, so the three-row rule does not apply.
             ListaDeVendas(j, {1000, 600}, 10, 38 + 2 * 50);
         },
         {}},
        {"period pills shortened at their minimum",
         [](QWidget* j) {
             TOpcoesBarraPeriodo o;
             o.TopoPilulas = 74;
             o.TopoDatas = 74;
             auto* barra = new TBarraPeriodo(j, j, o);
             // Laid out in 200 px, the pills are shortened to their minimum, which is accepted.
             barra->Dispor(200);
         },
         {}},
        {"a period bar kept beside an open drawer",
         [](QWidget* j) {
             auto* gaveta = new TPainelLateral(j, 640);
             gaveta->Abrir("Nota");
             auto* barra = new TBarraPeriodo(j, j, OpcoesRadar());
             // The layout gets 322, that is 1000 − 640 − 38, and the bar is expected to stay clear
             // of the 640 px drawer.
             barra->DisporEmLinhas(32, 1000 - 640 - 38);
         },
         {}},
        {"a period bar under an open drawer",
         [](QWidget* j) {
             auto* gaveta = new TPainelLateral(j, 640);
             gaveta->Abrir("Nota");
             auto* barra = new TBarraPeriodo(j, j, OpcoesRadar());
             // Laid out for the whole window, the bar has six controls expected to overlap the 640
             // px drawer.
             barra->Dispor(1000 - 38 - barra->LarguraDatas());  // the last pill and the dates
         },
         std::vector<TTipoDefeitoLayout>(6, T::Sobreposicao)},
        {"a period bar under an open drawer and a sub-page over its page",
         [](QWidget* j) {
             auto* barra = new TBarraPeriodo(j, j, OpcoesRadar());
             barra->Dispor(1000 - 38 - barra->LarguraDatas());
             auto* subpagina = new TPainel(j);
             subpagina->setGeometry(0, 0, 1000 - 640, 600);
             // The declared sub-page covers x 0 to 360 and the 640 px drawer takes the rest of the
             // width, so the bar is expected to raise nothing.
             DeclararSobreposicao(subpagina);
             auto* gaveta = new TPainelLateral(j, 640);
             gaveta->Abrir("Nota");
         },
         {}},
        {"a weighted column may shorten free text",
         [](QWidget* j) {
             auto* lista = new TCustomListView(j);
             lista->setGeometry(0, 0, 200, 200);
             lista->Columns.Adicionar({{"Nome", 60, TAlinhamento::Esquerda, 1, 0, 60}, {"UF", 40}});
             auto* item = lista->Items.Add();
             item->Caption = "Mercado Central do Bairro Alto";
             item->SubItems << "SP";
             // Here the weighted name column may shorten the long name without a report.
             lista->AjustarColunas(200);
         },
         {}},
        // --- a control cut by an edge further up than its parent
        {"a scroll area that does not scroll sideways cuts what lies past its width",
         [](QWidget* j) {
             auto* area = new QScrollArea(j);
             area->setGeometry(0, 0, 300, 200);
             // With the sideways bar always off, the 600 px content is cut at 300. "Imprimir
             // etiqueta" (250 to 400) is reported, and "Vendas" is not.
             area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             auto* conteudo = new QWidget;
             conteudo->resize(600, 200);
             Rotulo(conteudo, "Vendas", {10, 10, 80, 20});
             Rotulo(conteudo, "Imprimir etiqueta", {250, 40, 150, 20});
             area->setWidget(conteudo);
         },
         {T::ForaDoPai}},
        {"sideways where the bar is there, and up and down, a scroll area scrolls",
         [](QWidget* j) {
             auto* area = new QScrollArea(j);
             area->setGeometry(0, 0, 300, 200);
             // The horizontal bar keeps its default policy, so content past 300 px can be scrolled
             // to. Up and down count as scrollable even with the vertical bar off, so the labels
             // at 190 and 400 pass.
             area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             auto* conteudo = new QWidget;
             conteudo->resize(600, 600);
             Rotulo(conteudo, "Imprimir etiqueta", {250, 40, 150, 20});
             Rotulo(conteudo, "Atualizar lista", {10, 190, 150, 20});
             Rotulo(conteudo, "Balança", {10, 400, 150, 20});
             area->setWidget(conteudo);
         },
         {}},
        {"a scroll area's bottom edge cuts a caption at its baseline and a button in half",
         [](QWidget* j) { CaixaRolagemCortada(j, false); },
         {T::ForaDoPai, T::ForaDoPai}},
        {"the kit's scroll bar leaves out what its box's edge cuts",
         [](QWidget* j) { CaixaRolagemCortada(j, true); },
         {}},
        {"a declared scrolling container scrolls up and down only",
         [](QWidget* j) {
             auto* folha = new QWidget(j);
             folha->setGeometry(0, 0, 300, 200);
             // The declared sheet may hold rows past its 200 px, like the one from 150 to 550. But
             // the 500 px wide child passes its 300 px width and is reported once.
             DeclararRolavel(folha);
             auto* linha = new QWidget(folha);
             linha->setGeometry(0, 150, 300, 400);
             Rotulo(linha, "Total do mês", {10, 10, 150, 20});
             auto* larga = new QWidget(folha);
             larga->setGeometry(0, 0, 500, 40);
             Rotulo(larga, "Curva ABC dos produtos", {250, 10, 200, 20});
         },
         {T::ForaDoPai}},
        // A header action must stand whole and uncovered in the page, or sit in the "Mais" menu
        // with that button so shown.
        {"header actions in the row", [](QWidget* j) { CabecalhoComBotoes(j, 968); }, {}},
        {"header actions partly in the menu",
         [](QWidget* j) { ASSERT_FALSE(CabecalhoComBotoes(j, 230)->AcoesNoMais().empty()); },
         {}},
        {"a header action the page does not show",
         [](QWidget* j) { CabecalhoComBotoes(j, 968, false); },
         {}},
        {"a header action moved past the page",
         [](QWidget* j) {
             CabecalhoComBotoes(j, 968);
             // Moved to 900, the 150 px button ends at 1050, past the 1000 px page. It is both out
             // of reach and outside its parent.
             j->findChild<QWidget*>("Baixar")->move(900, 22);
         },
         {T::AcaoInacessivel, T::ForaDoPai}},
        // The drawer's edge cuts "Baixar" too: out of reach, and half under the drawer.
        {"a header action under an open drawer",
         [](QWidget* j) {
             // A 150 px drawer covers the page from x 850, and the buttons laid out to 968 reach
             // under it.
             CabecalhoComBotoes(j, 968);
             (new TPainelLateral(j, 150))->Abrir(QString());
         },
         {T::AcaoInacessivel, T::Sobreposicao}},
        {"the Mais button under an open drawer",
         [](QWidget* j) {
             TCabecalhoPagina* c = CabecalhoComBotoes(j, 230);
             ASSERT_EQ(c->AcoesNoMais().size(), 1u);
             // With one action in the menu, moving "Mais" to 900 puts it under the drawer, which
             // leaves that action unreachable.
             c->BotaoMais()->move(900, c->BotaoMais()->y());
             (new TPainelLateral(j, 150))->Abrir(QString());
         },
         {T::AcaoInacessivel}},
        {"a header action in a hidden panel",
         [](QWidget* j) {
             CabecalhoComBotoes(j, 968);
             auto* painel = new TPainel(j);
             painel->setGeometry(500, 0, 100, 60);
             // Moved into a hidden panel, "Nota" is shown nowhere, even though the header still
             // lists it.
             j->findChild<QWidget*>("Nota")->setParent(painel);
             painel->hide();
         },
         {T::AcaoInacessivel}},
    };
    return casos;
}

// The parameter is an index into Casos().
class ConferirLayoutCaso : public ::testing::TestWithParam<size_t> {};

TEST_P(ConferirLayoutCaso, AchaOsDefeitosDoCaso) {
    teste::GarantirAplicacao();
    const Caso& caso = Casos()[GetParam()];
    auto janela = std::make_unique<QWidget>();
    janela->resize(1000, 600);
    caso.Montar(janela.get());
    // The window is shown before the check. Children of an unshown window are not visible, and the
    // hidden-label case expects hidden controls to be skipped.
    janela->show();
    const std::vector<TDefeitoLayout> defeitos = ConferirLayout(janela.get());
    std::vector<TTipoDefeitoLayout> tipos;
    QStringList textos;
    for (const TDefeitoLayout& d : defeitos) {
        tipos.push_back(d.Tipo);
        textos << d.Descricao;
    }
    // On failure, the message adds the case's name and every defect's description, one per line.
    EXPECT_EQ(tipos, caso.Esperados) << caso.Nome << ":\n" << textos.join('\n').toStdString();
}

// Test names come from the case names, with each byte that is not a letter or digit turned into
// '_'. The cast to unsigned char keeps the non-ASCII bytes, such as those of "×", valid input for
// std::isalnum.
INSTANTIATE_TEST_SUITE_P(Casos, ConferirLayoutCaso, ::testing::Range<size_t>(0, Casos().size()),
                         [](const auto& info) {
                             std::string n = Casos()[info.param].Nome;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// The texts name both controls with their rectangles, so that a failure says what to fix.
TEST(ConferirLayout, OTextoNomeiaOsDoisControlesESeusRetangulos) {
    teste::GarantirAplicacao();
    QWidget janela;
    janela.resize(400, 200);
    Rotulo(&janela, "Notas fiscais", {10, 10, 120, 20})->setObjectName("titulo");
    Rotulo(&janela, "De", {60, 10, 40, 20});
    const QStringList textos = ConferirLayoutTextos(&janela);
    ASSERT_EQ(textos.size(), 1);
    // The exact wording is fixed: the object name after '#', the text in quotes, and each
    // rectangle as x,y width×height.
    EXPECT_EQ(textos[0].toStdString(),
              "overlap: QLabel#titulo \"Notas fiscais\" [10,10 120x20] and QLabel \"De\" "
              "[60,10 40x20]");
}

// The header reports its own cut title; its labels are not judged twice.
TEST(ConferirLayout, OCabecalhoJulgaOsProprosTextos) {
    teste::GarantirAplicacao();
    QWidget janela;
    janela.resize(400, 200);
    // The 30 px title cuts "Notas fiscais". Exactly one defect, the header's own, is expected, so
    // the plain label check must not report the title a second time.
    QLabel* titulo = Rotulo(&janela, "Notas fiscais", {10, 10, 30, 20});
    TCabecalhoPagina cabecalho(&janela, titulo);
    const std::vector<TDefeitoLayout> defeitos = ConferirLayout(&janela);
    ASSERT_EQ(defeitos.size(), 1u);
    EXPECT_EQ(defeitos[0].Tipo, TTipoDefeitoLayout::TextoCortado);
    EXPECT_TRUE(defeitos[0].Descricao.contains("header text \"Notas fiscais\""));
}

}  // namespace teste_uconferelayout
