// The menu list: its rows and height, the pinned header, the thumb and the wheel, the zones'
// hit tests and clicks, and the pixels of a category band and a switch.
#include "ambiente.h"
#include "food/ufoodextra.h"
#include "food/uifood.h"
#include "food/ulistaifood.h"
#include "widgets/udesenho.h"
#include "widgets/umarcafoco.h"
#include "widgets/upainel.h"
#include "widgets/upintores.h"
#include "marca_foco_teste.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace teste_ulistaifood {

using namespace ov;

class TPaginaFalsa : public IPaginaListaIfood {
public:
    const TCategoriasIf& Categorias() const override { return Cats; }
    bool PodeEditar() const override { return Editar; }
    const std::string& ChaveBusca() const override { return Chave; }
    bool ItemAberto(const std::string& id) const override { return Abertos.count(id) > 0; }
    const std::string& IdEmEnvio() const override { return EmEnvio; }
    void ClicarZona(int linha, int zona) override { Cliques.emplace_back(linha, zona); }
    void EsconderEditorPreco() override { ++Escondidos; }

    TCategoriasIf Cats;
    bool Editar = true;
    std::string Chave, EmEnvio;
    std::set<std::string> Abertos;
    std::vector<std::pair<int, int>> Cliques;
    int Escondidos = 0;
};

TCategoriaIf Categoria(const std::string& id, int itens) {
    TCategoriaIf c;
    c.Id = id;
    c.Nome = "Categoria " + id;
    c.Disponivel = true;
    for (int i = 0; i < itens; ++i) {
        TItemIf item;
        PreencherItemDemoIfood(item, id + "-" + std::to_string(i), "Item " + std::to_string(i),
                               std::to_string(100 + i), 10 + i, true);
        c.Itens.push_back(item);
    }
    return c;
}

// Gives the item one option group of one option.
void DarGrupoComOpcao(TItemIf& item, const std::string& grupo, const std::string& opcao,
                      double preco = 0) {
    item.Grupos.resize(1);
    item.Grupos[0].Nome = grupo;
    item.Grupos[0].Opcoes.resize(1);
    item.Grupos[0].Opcoes[0].Id = "o1";
    item.Grupos[0].Opcoes[0].Nome = opcao;
    item.Grupos[0].Opcoes[0].Preco = preco;
}

// A small snack bar's menu, the shape the layout cases count on: Lanches (an item with one
// group of three options, two more items), Bebidas (three items) and Sobremesas (paused, one).
TCategoriasIf CardapioFixo() {
    TCategoriasIf cats(3);
    const char* nomes[3] = {"Lanches", "Bebidas", "Sobremesas"};
    for (size_t c = 0; c < 3; ++c) {
        cats[c].Id = "cat-" + std::to_string(c + 1);
        cats[c].Nome = nomes[c];
        cats[c].Indice = static_cast<int>(c);
        cats[c].Disponivel = c != 2;
    }
    struct TItemFixo {
        size_t cat;
        const char *id, *nome, *codigo;
        double preco;
        bool disponivel;
    };
    const TItemFixo itens[] = {
        {0, "item-1", "X-Burguer da casa", "101", 28.9, true},
        {0, "item-2", "X-Salada", "102", 24.5, true},
        {0, "item-3", "Misto quente", "", 14.0, false},
        {1, "item-4", "Refrigerante lata 350 ml", "201", 6.5, true},
        {1, "item-5", "Suco natural 500 ml", "202", 9.9, true},
        {1, "item-6", "Água mineral 500 ml", "203", 4.0, true},
        {2, "item-7", "Pudim de leite", "301", 11.0, true},
    };
    for (const TItemFixo& f : itens) {
        TItemIf item;
        PreencherItemDemoIfood(item, f.id, f.nome, f.codigo, f.preco, f.disponivel);
        cats[f.cat].Itens.push_back(item);
    }
    TGrupoIf adicionais;
    adicionais.Id = "grupo-1";
    adicionais.Nome = "Adicionais";
    adicionais.Maximo = 3;
    adicionais.Opcoes.resize(3);
    PreencherOpcaoDemoIfood(adicionais.Opcoes[0], "op-1", "Bacon", 5.0, true);
    PreencherOpcaoDemoIfood(adicionais.Opcoes[1], "op-2", "Queijo extra", 4.0, true);
    PreencherOpcaoDemoIfood(adicionais.Opcoes[2], "op-3", "Ovo", 3.0, false);
    cats[0].Itens[0].Grupos.push_back(adicionais);
    cats[0].Itens[0].Descricao = "Pão brioche, hambúrguer de 160 g, queijo e salada.";
    cats[0].Itens[0].CaminhoImagem = "fotos/x-burguer.jpg";
    cats[1].Itens[1].TemHorario = true;
    return cats;
}

class ListaIfood : public ov::teste::TTesteComAplicacao {
protected:
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        Lista = std::make_unique<TListaIfood>();
        Lista->resize(1000, 700);
        Lista->DefinirPagina(&Pagina);
    }
    std::vector<int> Tipos() const {
        std::vector<int> t;
        for (const TLinhaIf& l : Lista->Linhas())
            t.push_back(l.Tipo);
        return t;
    }
    TPaginaFalsa Pagina;
    std::unique_ptr<TListaIfood> Lista;
};

TEST_F(ListaIfood, RowsHeightsAndSearch) {
    Lista->CardapioLido();
    EXPECT_TRUE(Lista->Linhas().empty());
    EXPECT_EQ(Lista->AlturaTotal(), 24);
    int altura = 0, topo = 0;
    EXPECT_FALSE(Lista->Polegar(altura, topo));

    Pagina.Cats = CardapioFixo();
    Pagina.Cats.push_back(Categoria("vazia", 0));
    Pagina.Abertos.insert(Pagina.Cats[0].Itens[0].Id);
    Lista->CardapioLido();
    // Lanches: header, item with 1 group of 3 options, 2 items; gap, Bebidas, 3 items; gap,
    // Sobremesas, 1 item; gap, the empty one with its note.
    EXPECT_EQ(Tipos(), (std::vector<int>{0, 1, 2, 3, 3, 3, 1, 1, 4, 0, 1, 1, 1, 4, 0, 1, 4, 0, 5}));
    int soma = 0;
    for (const TLinhaIf& l : Lista->Linhas()) {
        EXPECT_EQ(l.Topo, soma);
        soma += l.Altura;
    }
    EXPECT_EQ(soma, 54 * 4 + 62 * 7 + 30 + 32 * 3 + 16 * 3 + 44);
    EXPECT_EQ(Lista->AlturaTotal(), soma + 24);

    // A search shows only the categories with a matching item (name or code, folded).
    Pagina.Chave = MontarChaveBusca("ÁGUA");
    Lista->MontarLinhas();
    EXPECT_EQ(Tipos(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Lista->Linhas()[1].Categoria, 1);
    EXPECT_EQ(Lista->Linhas()[1].Item, 2);
    Pagina.Chave = "301";
    Lista->MontarLinhas();
    EXPECT_EQ(Tipos(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Lista->Linhas()[0].Categoria, 2);
    Pagina.Chave = "nada disso";
    Lista->MontarLinhas();
    EXPECT_TRUE(Lista->Linhas().empty());
    EXPECT_EQ(Lista->AlturaTotal(), 24);
}

TEST_F(ListaIfood, ThePinnedHeaderIsPushedUpPixelByPixel) {
    Pagina.Cats = {Categoria("a", 3), Categoria("b", 20)};
    Lista->CardapioLido();
    // Category a: header 0..54, items to 240; gap 240..256; header b at 256.
    int linha = -1, desloc = 0;
    EXPECT_FALSE(Lista->AcharCabecalhoFixo(linha, desloc));
    Lista->DefinirRolagem(1);
    ASSERT_TRUE(Lista->AcharCabecalhoFixo(linha, desloc));
    EXPECT_EQ(linha, 0);
    EXPECT_EQ(desloc, 0);
    for (int r = 186; r <= 240; ++r) {
        SCOPED_TRACE(r);
        Lista->DefinirRolagem(r);
        const bool fixo = Lista->AcharCabecalhoFixo(linha, desloc);
        EXPECT_EQ(fixo, r < 240);
        if (fixo) {
            EXPECT_EQ(desloc, std::min(0, 240 - r - 54));
        }
    }
    Lista->DefinirRolagem(257);
    ASSERT_TRUE(Lista->AcharCabecalhoFixo(linha, desloc));
    EXPECT_EQ(Lista->Linhas()[linha].Categoria, 1);
    EXPECT_EQ(desloc, 0);
    // A click on the pinned header's pill goes to that header.
    Lista->DefinirRolagem(200);  // offset 240-200-54 = -14
    int l = -1, z = 0;
    Lista->AcharZona(1000 - 100, -14 + 20, l, z);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(z, 5);
}

TEST_F(ListaIfood, ThumbWheelAndScrollHidesTheEditor) {
    for (int c = 0; c < 100; ++c)
        Pagina.Cats.push_back(Categoria(std::to_string(c), 50));
    Lista->CardapioLido();
    int altura = 0, topo = 0;
    ASSERT_TRUE(Lista->Polegar(altura, topo));
    EXPECT_EQ(altura, 36);
    EXPECT_EQ(topo, 4);
    const QPoint centro(500, 300);
    auto rodar = [&](int delta) {
        QWheelEvent e(centro, Lista->mapToGlobal(centro), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Lista.get(), &e);
    };
    rodar(-120);
    EXPECT_EQ(Lista->Rolagem(), 72);
    EXPECT_EQ(Pagina.Escondidos, 1);
    rodar(-240);
    EXPECT_EQ(Lista->Rolagem(), 216);
    rodar(360);
    EXPECT_EQ(Lista->Rolagem(), 0);
    rodar(120);  // already at the top: nothing changes
    EXPECT_EQ(Pagina.Escondidos, 3);
    const int maximo = Lista->AlturaTotal() - 700;
    Lista->DefinirRolagem(1 << 30);
    EXPECT_EQ(Lista->Rolagem(), maximo);
    ASSERT_TRUE(Lista->Polegar(altura, topo));
    EXPECT_EQ(topo + altura, 700 - 4);
    // A press in the scrollbar's column below the thumb jumps and starts a drag.
    Lista->DefinirRolagem(0);
    QTest::mousePress(Lista.get(), Qt::LeftButton, {}, QPoint(995, 350));
    EXPECT_EQ(Lista->Rolagem(),
              static_cast<int>(std::nearbyint((350 - 18.0) / (700 - 36) * maximo)));
    QTest::mouseRelease(Lista.get(), Qt::LeftButton, {}, QPoint(995, 350));
    EXPECT_TRUE(Pagina.Cliques.empty());
}

TEST_F(ListaIfood, ZonesWithAndWithoutEditing) {
    Pagina.Cats = CardapioFixo();
    Pagina.Abertos.insert(Pagina.Cats[0].Itens[0].Id);
    Lista->CardapioLido();
    const int w = 1000;
    // Rows: 0 header, 1 item with groups, 2 group, 3..5 options.
    struct TCaso {
        int X, Y;
        bool Editar;
        int Linha, Zona;
    };
    const TCaso casos[] = {
        {w - 250, 20, true, 0, 4},        {w - 100, 20, true, 0, 5},
        {w - 250, 20, false, 0, 0},       {w - 100, 20, false, 0, 0},
        {w - 180, 54 + 30, true, 1, 2},   {w - 100, 54 + 30, true, 1, 0},  // price: drawing only
        {w - 180, 54 + 30, false, 1, 2},  {w - 180, 130, true, 2, 0},
        {w - 100, 146 + 10, true, 3, 7},  {w - 100, 146 + 10, false, 3, 0},
        {w - 50, 146 + 10, true, 3, 9},   {w - 50, 146 + 10, false, 3, 0},
        {w - 180, 146 + 10, false, 3, 8}, {300, 146 + 10, true, 3, 0},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.X << "," << c.Y << " editar " << c.Editar);
        Pagina.Editar = c.Editar;
        int l = -1, z = -1;
        Lista->AcharZona(c.X, c.Y, l, z);
        EXPECT_EQ(l, c.Linha);
        EXPECT_EQ(z, c.Zona);
    }
    // The groups link sits after the code text and the separator.
    TRetangulo r;
    ASSERT_TRUE(Lista->RetanguloZona(1, 6, 54, r));
    int l = -1, z = 0;
    Lista->AcharZona(r.Esquerda + 2, 54 + 40, l, z);
    EXPECT_EQ(z, 6);
    EXPECT_FALSE(Lista->RetanguloZona(7, 6, 0, r));  // an item without groups has no link
    EXPECT_EQ(Lista->RetanguloPreco(3), (TRetangulo{w - 144, 146 + 3, w - 64, 146 + 29}));

    // Clicks reach the page with row and zone; a press elsewhere does nothing.
    Pagina.Editar = true;
    QTest::mouseClick(Lista.get(), Qt::LeftButton, {}, QPoint(w - 180, 54 + 30));
    QTest::mouseClick(Lista.get(), Qt::LeftButton, {}, QPoint(300, 54 + 10));
    QTest::mouseClick(Lista.get(), Qt::LeftButton, {}, QPoint(w - 50, 146 + 10));
    EXPECT_EQ(Pagina.Cliques, (std::vector<std::pair<int, int>>{{1, 2}, {3, 9}}));
    // A switch whose change is in flight takes no click; another switch still does.
    Pagina.Cliques.clear();
    Pagina.EmEnvio = Pagina.Cats[0].Itens[0].Id;
    QTest::mouseClick(Lista.get(), Qt::LeftButton, {}, QPoint(w - 180, 54 + 30));
    QTest::mouseClick(Lista.get(), Qt::LeftButton, {}, QPoint(w - 180, 146 + 10));
    Pagina.EmEnvio = Pagina.Cats[0].Itens[0].Grupos[0].Opcoes[0].Id;
    QTest::mouseClick(Lista.get(), Qt::LeftButton, {}, QPoint(w - 180, 146 + 10));
    QTest::mouseClick(Lista.get(), Qt::LeftButton, {}, QPoint(w - 180, 54 + 30));
    EXPECT_EQ(Pagina.Cliques, (std::vector<std::pair<int, int>>{{3, 8}, {1, 2}}));
    Pagina.EmEnvio.clear();
    // Hover: the zone is kept and the cursor is the hand.
    const QPointF sobre(w - 100, 20);
    QMouseEvent mover(QEvent::MouseMove, sobre, Lista->mapToGlobal(sobre), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Lista.get(), &mover);
    EXPECT_EQ(Lista->LinhaSobMouse(), 0);
    EXPECT_EQ(Lista->ZonaSobMouse(), 5);
    EXPECT_EQ(Lista->cursor().shape(), Qt::PointingHandCursor);
}

// The keyboard reaches what a click reaches: Tab gives the list the focus, the arrows mark its
// zones, Enter and Space act on the marked one through the page (a switch in flight does not).
TEST_F(ListaIfood, TabReachesTheZonesAndEnterOrSpaceActs) {
    TProdutosIf prods;
    MontarCardapioDemoIfood(Pagina.Cats, prods);
    Pagina.Abertos.insert(Pagina.Cats[0].Itens[0].Id);
    const TMarcaFocoLigada marca;
    QWidget janela;
    janela.resize(1000, 760);
    auto* campo = new QLineEdit(&janela);
    campo->setGeometry(10, 10, 200, 26);
    auto* lista = new TListaIfood(&janela);
    lista->DefinirPagina(&Pagina);
    lista->setGeometry(0, 50, 1000, 700);
    lista->CardapioLido();
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    campo->setFocus(Qt::MouseFocusReason);
    const auto tecla = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };

    EXPECT_TRUE(lista->TemZonasTeclado());
    tecla(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), lista);
    EXPECT_EQ(ControleComMarcaFoco(), lista);
    // The header's "+ Item" first, then "Editar categoria"; Enter acts on it.
    tecla(Qt::Key_Down);
    EXPECT_EQ(lista->LinhaDoTeclado(), 0);
    EXPECT_EQ(lista->ZonaDoTeclado(), 4);
    tecla(Qt::Key_Right);
    EXPECT_EQ(lista->ZonaDoTeclado(), 5);
    tecla(Qt::Key_Return);
    // Down keeps the column: the item's switch; Space acts on it.
    tecla(Qt::Key_Down);
    EXPECT_EQ(lista->LinhaDoTeclado(), 1);
    EXPECT_EQ(lista->ZonaDoTeclado(), 2);
    tecla(Qt::Key_Space);
    // Its change in flight: the key does nothing, as a click would not.
    Pagina.EmEnvio = Pagina.Cats[0].Itens[0].Id;
    tecla(Qt::Key_Space);
    Pagina.EmEnvio.clear();
    EXPECT_EQ(Pagina.Cliques, (std::vector<std::pair<int, int>>{{0, 5}, {1, 2}}));

    // Each row offers the zones a click finds: every one while editing, the switches only
    // otherwise.
    std::set<int> item;
    for (const TZonaLinha& z : lista->ZonasDaLinha(1))
        item.insert(z.Zona);
    EXPECT_EQ(item, (std::set<int>{2, 3, 6}));
    EXPECT_EQ(lista->ZonasDaLinha(2).size(), 0u) << "a group row has no zone";
    Pagina.Editar = false;
    EXPECT_TRUE(lista->ZonasDaLinha(0).empty());
    const std::vector<TZonaLinha> opcao = lista->ZonasDaLinha(3);
    ASSERT_EQ(opcao.size(), 1u);
    EXPECT_EQ(opcao[0].Zona, 8);
    lista->AcionarZona(3, 9);  // the pencil is not offered: nothing happens
    EXPECT_EQ(Pagina.Cliques.size(), 2u);
}

TEST_F(ListaIfood, PixelsOfABandAndOfASwitch) {
    Pagina.Cats = {Categoria("a", 2)};
    Lista->CardapioLido();
    const int w = 1000, s = w - 202;
    QImage img = Lista->grab().toImage();
    EXPECT_EQ(img.pixelColor(600, 30), CorRGB(0xE6F1FA));   // band
    EXPECT_EQ(img.pixelColor(600, 53), CorRGB(0xBFDCF0));   // its lower line
    EXPECT_EQ(img.pixelColor(600, 60), QColor(Qt::white));  // card below the band
    EXPECT_EQ(img.pixelColor(8, 150), CorRGB(0xBFDCF0));    // card border
    EXPECT_EQ(img.pixelColor(4, 150), QColor(Qt::white));
    // The item switch: on, then drawn disabled while the item's change is in flight.
    const int t = 54;
    EXPECT_EQ(img.pixelColor(s + 4 + 8, t + 21 + 10), CorTrilhoChave(true, false, true));
    Pagina.EmEnvio = Pagina.Cats[0].Itens[0].Id;
    img = Lista->grab().toImage();
    EXPECT_EQ(img.pixelColor(s + 4 + 8, t + 21 + 10), CorTrilhoChave(true, false, false));
    EXPECT_EQ(img.pixelColor(s + 4 + 8, t + 62 + 21 + 10), CorTrilhoChave(true, false, true));
}

// Beside the item drawer of a 1024-px window (442 px for the list) the pill has left and the
// switch closes up to the price: a name like the sample bread's reads whole, and the switch
// and the option's price box stay clear of each other and of the name.
TEST_F(ListaIfood, BesideADrawerTheSwitchClosesUpAndTheNameReadsWhole) {
    TCategoriaIf cat = Categoria("a", 2);
    cat.Itens[0].Nome = "Pão Francês (6 unidades)";
    TItemIf& item = cat.Itens[0];
    DarGrupoComOpcao(item, "Tamanho", "Grande", 12.9);
    Pagina.Cats = {cat};
    Pagina.Abertos.insert(item.Id);
    Pagina.Editar = true;
    Lista->CardapioLido();
    const int w = 946 - 460 - 44;
    ASSERT_GE(w, TListaIfood::kLarguraMinima);
    Lista->resize(w, 600);
    (void)Lista->grab();
    const TColunasItemIf colunas = TListaIfood::ColunasItem(w);
    EXPECT_LT(colunas.Pilula, 0);
    bool achou = false;
    for (const TNomePintadoIf& n : Lista->NomesPintados())
        if (Lista->Linhas()[static_cast<size_t>(n.Linha)].Tipo == 1 && n.Linha == 1) {
            achou = true;
            EXPECT_FALSE(n.Encurtado);
            EXPECT_LT(n.Caixa.Direita, colunas.Chave);
        }
    EXPECT_TRUE(achou);
    TRetangulo chave, preco, chaveOpcao, precoOpcao;
    ASSERT_TRUE(Lista->RetanguloZona(1, 2, 0, chave));
    ASSERT_TRUE(Lista->RetanguloZona(1, 1, 0, preco));
    ASSERT_TRUE(Lista->RetanguloZona(3, 8, 0, chaveOpcao));
    ASSERT_TRUE(Lista->RetanguloZona(3, 7, 0, precoOpcao));
    EXPECT_EQ(chave.Esquerda, colunas.Chave);
    EXPECT_EQ(chaveOpcao.Esquerda, colunas.Chave);
    EXPECT_LE(chaveOpcao.Direita, precoOpcao.Esquerda);
    // The item's price, right-aligned in its box, clears the switch.
    EXPECT_LE(chave.Direita + 4,
              preco.Direita - QFontMetrics(FonteKit(17, 2)).horizontalAdvance("R$ 17,29"));
    EXPECT_LE(QFontMetrics(FonteKit(15, 0)).horizontalAdvance("R$ 12,90"), precoOpcao.Largura());
}

// Narrower lists keep the names: the pill and the count leave before a name is shortened, and
// an item's name is never boxed below its minimum. At the wide width the old figures hold.
TEST_F(ListaIfood, NamesKeepTheirRoomAtNarrowWidths) {
    TCategoriaIf cat = Categoria("a", 2);
    cat.Nome = "Pizzas doces e salgadas da casa";
    cat.Itens[0].Nome = "Pizza grande de calabresa com borda recheada de catupiry";
    cat.Itens[1].Nome = "Suco";
    TItemIf& item = cat.Itens[0];
    DarGrupoComOpcao(item, "Borda", "Catupiry cremoso da casa com um nome comprido");
    Pagina.Cats = {cat};
    Pagina.Abertos.insert(item.Id);
    Lista->CardapioLido();
    for (const bool editar : {true, false}) {
        Pagina.Editar = editar;
        for (const int w : {TListaIfood::kLarguraMinima, 520, 640, 800, 1000}) {
            SCOPED_TRACE(testing::Message() << "largura " << w << " editar " << editar);
            Lista->resize(w, 700);
            (void)Lista->grab();
            const TColunasItemIf colunas = TListaIfood::ColunasItem(w);
            const TCabecalhoCategoriaIf cabecalho = TListaIfood::CabecalhoCategoria(w, cat, editar);
            std::set<int> tipos;
            for (const TNomePintadoIf& n : Lista->NomesPintados()) {
                const int tipo = Lista->Linhas()[static_cast<size_t>(n.Linha)].Tipo;
                tipos.insert(tipo);
                EXPECT_GT(n.Caixa.Largura(), 0) << "linha " << n.Linha;
                if (tipo == 1) {
                    EXPECT_GE(n.Caixa.Largura(), TListaIfood::kLarguraMinimaNome);
                }
                // A shortened name: nothing secondary is left beside it.
                if (n.Encurtado && tipo == 0) {
                    EXPECT_LT(cabecalho.Pilula, 0);
                    EXPECT_GE(cabecalho.Contagem.Esquerda, cabecalho.Contagem.Direita);
                }
                // The name ends before the pill or the switch and, with editing, before
                // "+ Item".
                if (tipo != 0) {
                    EXPECT_LE(n.Caixa.Direita,
                              colunas.Pilula >= 0 ? colunas.Pilula : colunas.Chave);
                }
                if (tipo == 0 && editar) {
                    EXPECT_LE(n.Caixa.Direita, w - 282);
                }
            }
            EXPECT_EQ(tipos, (std::set<int>{0, 1, 3}));
            // The item's pill stays only while the name keeps its minimum beside it.
            EXPECT_EQ(colunas.Pilula >= 0, w - 304 - 12 - 24 >= TListaIfood::kLarguraMinimaNome);
            // The pieces after the header's name end before its buttons.
            if (editar && cabecalho.Pilula >= 0) {
                EXPECT_LE(std::max(cabecalho.Pilula + cabecalho.LarguraPilula,
                                   cabecalho.Contagem.Direita),
                          w - 282);
            }
        }
    }
    // The wide list: the pill at its old place, and the name before it whole.
    EXPECT_EQ(TListaIfood::ColunasItem(1000).Pilula, 1000 - 304);
    EXPECT_EQ(TListaIfood::ColunasItem(1000).NomeDireita, 1000 - 316);
    for (const TNomePintadoIf& n : Lista->NomesPintados())
        if (Lista->Linhas()[static_cast<size_t>(n.Linha)].Tipo == 1) {
            EXPECT_FALSE(n.Encurtado);
        }
    // A short name keeps the card's old figures: pill 12 px after it, the count 100 after that.
    TCategoriaIf curta = Categoria("b", 1);
    const TCabecalhoCategoriaIf c = TListaIfood::CabecalhoCategoria(1000, curta, true);
    const int largura =
        QFontMetrics(FonteKit(16, 2)).horizontalAdvance(QString::fromStdString(curta.Nome));
    EXPECT_EQ(c.NomeDireita, 8 + 18 + largura);
    EXPECT_EQ(c.Pilula, c.NomeDireita + 12);
    EXPECT_EQ(c.Contagem.Esquerda, c.Pilula + 100);
    EXPECT_EQ(c.Contagem.Direita, c.Pilula + 180);
}

TEST_F(ListaIfood, ThePanelsPillAndThumb) {
    QImage img(200, 300, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        DesenharPilulaFoodExtra(p, {10, 10, 110, 34}, QStringLiteral("Ativo"), CorRGB(0xE3F6EC),
                                CorRGB(0x126B3C), 11, true);
        // Content 1000 in 300, scrolled to the end: length max(36, 300*292/1000) = 88 (87.6),
        // top (292 - 88) * 700 / 700 + 4 = 208.
        DesenharRolagemFoodExtra(p, 200, 300, 700, 1000);
        DesenharRolagemFoodExtra(p, 100, 300, 0, 300);  // fits: nothing
    }
    EXPECT_EQ(img.pixelColor(14, 22), CorRGB(0xE3F6EC));
    EXPECT_EQ(img.pixelColor(10, 10), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(194, 250), CorRGB(0x7CC3E9));
    EXPECT_EQ(img.pixelColor(194, 206), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(194, 212), CorRGB(0x7CC3E9));
    EXPECT_EQ(img.pixelColor(194, 294), CorRGB(0x7CC3E9));
    EXPECT_EQ(img.pixelColor(194, 297), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(94, 100), QColor(Qt::white));

    QWidget dono;
    QLabel* rotulo = CriarRotuloFoodExtra(&dono, &dono, 5, 6, 120, 40, 13, true, CorRGB(0x555555));
    EXPECT_EQ(rotulo->parentWidget(), &dono);
    EXPECT_EQ(rotulo->geometry(), QRect(5, 6, 120, 40));
    EXPECT_TRUE(rotulo->wordWrap());
    EXPECT_EQ(rotulo->font().pixelSize(), 13);
    EXPECT_TRUE(rotulo->font().bold());
    TPainel* painel = CriarPainelFoodExtra(&dono, &dono, CorRGB(0xF4F8FB));
    EXPECT_EQ(painel->Cor(), CorRGB(0xF4F8FB));
    EXPECT_TRUE(painel->Legenda().isEmpty());
}

}  // namespace teste_ulistaifood
