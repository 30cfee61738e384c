// The purchase view: its geometry as pure functions (every box and zone of a purchase, the
// history's sections and hover clip, the suggestion's groups, the thumb, the content height)
// and the control on the offscreen platform over a stand-in page (wheel, thumb drag, hover,
// clicks, the clamp of a stale offset, the in-place edit committed by a scroll, pixels).
#include "ambiente.h"
#include "purchasing/ulistacomprapg.h"
#include "purchasing/uvistacompra.h"
#include "widgets/udesenho.h"
#include "widgets/umarcafoco.h"
#include "marca_foco_teste.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace teste_uvistacompra {

using namespace ov;

// 1100 px wide: the column starts at 32 and is 1000 wide, so R = 1032.
constexpr int kLargura = 1100;
constexpr int kAltura = 700;

TItemCompra Linha(const std::string& produto, const std::string& embalagem) {
    TItemCompra l;
    l.Id = "i" + produto;
    l.ProdutoId = produto;
    l.Nome = "Manga palmer";
    l.Unidade = "KG";
    l.EmbalagemNome = embalagem;
    l.Conteudo = embalagem.empty() ? 1 : 18;
    l.Quantidade = 2;
    l.Preco = 72;
    return l;
}

TEstadoListaCompra CompraDe(int linhas, const std::string& status) {
    TEstadoListaCompra e;
    e.Modo = 1;
    e.Compra.Resumo.Id = "c1";
    e.Compra.Resumo.FornecedorNome = "Box do Zé";
    e.Compra.Resumo.Status = status;
    for (int i = 0; i < linhas; ++i)
        e.Compra.Itens.push_back(
            Linha(i % 3 == 1 ? "" : "p" + std::to_string(i), i % 3 == 0 ? "Caixa 18 kg" : ""));
    return e;
}

std::vector<TZonaLc> ZonasDe(const TGeometriaVista& g, const TEstadoListaCompra& e, std::size_t k) {
    std::vector<TZonaLc> z;
    ZonasDaPeca(g, g.Pecas.at(k), e, z);
    return z;
}

TEST(GeometriaVistaCompra, CompraDeTresLinhasEditavelOuNao) {
    TEstadoListaCompra e = CompraDe(3, "aberta");
    TGeometriaVista g = MontarGeometriaVista(e, kLargura);
    EXPECT_EQ(g.X0, 32);
    EXPECT_EQ(g.W, 1000);
    EXPECT_EQ(g.R, 1032);
    ASSERT_EQ(g.Pecas.size(), 3u);
    EXPECT_EQ(g.Pecas[1].Topo, 132);
    EXPECT_EQ(g.Pecas[2].Topo, 260);
    ASSERT_EQ(g.Cartoes.size(), 1u);
    EXPECT_EQ(g.Cartoes[0], (TRetangulo{32, 4, 1032, 388}));
    EXPECT_EQ(g.Altura, 412);
    // Line 0: product and packaging, every box.
    const std::vector<TZonaLc> linha0 = {
        {{986, 14, 1018, 46}, kZonaTirarItem, 0}, {{948, 14, 980, 46}, kZonaLinhaDoTempo, 0},
        {{50, 86, 84, 120}, kZonaMenos, 0},       {{90, 86, 162, 120}, kZonaQuantidade, 0},
        {{168, 86, 202, 120}, kZonaMais, 0},      {{222, 86, 352, 120}, kZonaPreco, 0},
        {{370, 86, 446, 120}, kZonaConteudo, 0},
    };
    EXPECT_EQ(ZonasDe(g, e, 0), linha0);
    // Line 1: no product (no timeline), loose (no content box).
    const std::vector<TZonaLc> linha1 = {
        {{986, 142, 1018, 174}, kZonaTirarItem, 1}, {{50, 214, 84, 248}, kZonaMenos, 1},
        {{90, 214, 162, 248}, kZonaQuantidade, 1},  {{168, 214, 202, 248}, kZonaMais, 1},
        {{222, 214, 352, 248}, kZonaPreco, 1},
    };
    EXPECT_EQ(ZonasDe(g, e, 1), linha1);
    TRetangulo r;
    ASSERT_TRUE(AcharZonaNaGeometria(g, e, kZonaQuantidade, 2, r));
    EXPECT_EQ(r, (TRetangulo{90, 342, 162, 376}));
    EXPECT_FALSE(AcharZonaNaGeometria(g, e, kZonaConteudo, 1, r));
    EXPECT_FALSE(AcharZonaNaGeometria(g, e, kZonaQuantidade, 3, r));

    // Finalised: only the timeline button, at the right edge.
    e.Compra.Resumo.Status = "finalizada";
    g = MontarGeometriaVista(e, kLargura);
    EXPECT_EQ(ZonasDe(g, e, 0),
              (std::vector<TZonaLc>{{{986, 14, 1018, 46}, kZonaLinhaDoTempo, 0}}));
    EXPECT_TRUE(ZonasDe(g, e, 1).empty());
    EXPECT_FALSE(AcharZonaNaGeometria(g, e, kZonaQuantidade, 0, r));
    // An open purchase seen outside mode 1 is not editable either.
    e.Compra.Resumo.Status = "aberta";
    EXPECT_TRUE(e.CompraAberta());
    e.Modo = 2;
    EXPECT_FALSE(e.CompraAberta());

    // No lines: the empty card.
    e = CompraDe(0, "aberta");
    g = MontarGeometriaVista(e, kLargura);
    ASSERT_EQ(g.Pecas.size(), 1u);
    EXPECT_EQ(g.Pecas[0].Tipo, TPecaVista::CartaoVazio);
    EXPECT_EQ(g.Pecas[0].Baixo, 114);
    EXPECT_EQ(g.Altura, 134);
}

TEST(GeometriaVistaCompra, ColunaEstreitaUsaALarguraDoControle) {
    TEstadoListaCompra e = CompraDe(1, "aberta");
    e.MargemListaCompra = 32;
    e.LarguraListaCompra = 626;
    const TGeometriaVista g = MontarGeometriaVista(e, 600);
    EXPECT_EQ(g.W, 558);  // 600 - 32 - 10
    EXPECT_EQ(g.R, 590);
}

TCompraResumo Resumo(const std::string& fornecedor, const std::string& status) {
    TCompraResumo c;
    c.Id = fornecedor;
    c.FornecedorNome = fornecedor;
    c.Status = status;
    c.Total = 10;
    c.QtdItens = 1;
    return c;
}

TEST(GeometriaVistaCompra, HistoricoEmDuasSecoesERealce) {
    TEstadoListaCompra e;
    e.Compras = {Resumo("A", "aberta"), Resumo("B", "finalizada"), Resumo("C", "aberta"),
                 Resumo("D", "cancelada")};
    e.Filtradas = {0, 1, 2, 3};
    const TGeometriaVista g = MontarGeometriaVista(e, kLargura);
    ASSERT_EQ(g.Pecas.size(), 6u);
    EXPECT_EQ(g.Pecas[0].Tipo, TPecaVista::TituloSecao);
    EXPECT_EQ(g.Pecas[0].Secao, 0);
    EXPECT_EQ(g.Pecas[3].Tipo, TPecaVista::TituloSecao);
    EXPECT_EQ(g.Pecas[3].Secao, 1);
    EXPECT_EQ(g.Pecas[3].Topo, 192);
    ASSERT_EQ(g.Cartoes.size(), 2u);
    EXPECT_EQ(g.Cartoes[0], (TRetangulo{32, 34, 1032, 166}));
    EXPECT_EQ(g.Cartoes[1], (TRetangulo{32, 222, 1032, 354}));
    EXPECT_EQ(g.Altura, 380);
    struct TCaso {
        std::size_t Peca;
        TRetangulo Zona;
        int Indice;
    };
    const TCaso casos[] = {{1, {33, 34, 1031, 100}, 0},
                           {2, {33, 100, 1031, 166}, 2},
                           {4, {33, 222, 1031, 288}, 1},
                           {5, {33, 288, 1031, 354}, 3}};
    for (const TCaso& c : casos)
        EXPECT_EQ(ZonasDe(g, e, c.Peca),
                  (std::vector<TZonaLc>{{c.Zona, kZonaCompraHistorico, c.Indice}}));
    // The hover: the card's shape, cut to the row; rows after the first start one pixel lower.
    TRetangulo forma;
    TRetangulo recorte;
    RealceLinhaHistorico(g.Pecas[1], g, forma, recorte);
    EXPECT_EQ(forma, (TRetangulo{34, 35, 1030, 165}));
    EXPECT_EQ(recorte, (TRetangulo{34, 34, 1030, 100}));
    RealceLinhaHistorico(g.Pecas[2], g, forma, recorte);
    EXPECT_EQ(forma, (TRetangulo{34, 35, 1030, 165}));
    EXPECT_EQ(recorte, (TRetangulo{34, 101, 1030, 166}));
    // The band [100, 230) meets the second open row, the heading and the first history row.
    EXPECT_EQ(PecasNaFaixa(g, 100, 230), (std::pair<std::size_t, std::size_t>{2, 5}));
    EXPECT_EQ(PecasNaFaixa(g, 0, 1), (std::pair<std::size_t, std::size_t>{0, 0}));
    EXPECT_EQ(PecasNaFaixa(g, 5000, 5700), (std::pair<std::size_t, std::size_t>{6, 6}));

    // The filter shows one section only; hiding every purchase, or having none at all, shows
    // the empty card (which says which).
    e.Filtradas = {1};
    EXPECT_EQ(MontarGeometriaVista(e, kLargura).Pecas.size(), 2u);
    for (const bool semCompras : {false, true}) {
        e.Filtradas.clear();
        if (semCompras) e.Compras.clear();
        const TGeometriaVista vazia = MontarGeometriaVista(e, kLargura);
        ASSERT_EQ(vazia.Pecas.size(), 1u) << semCompras;
        EXPECT_EQ(vazia.Pecas[0].Tipo, TPecaVista::CartaoVazio) << semCompras;
        EXPECT_EQ(vazia.Altura, 144) << semCompras;
    }
}

TItemSug ItemSug(double porDia, double preco) {
    TItemSug i;
    i.ProdutoId = "p";
    i.Nome = "Tomate";
    i.Unidade = "KG";
    i.PorDia = porDia;
    i.Preco = preco;
    i.Quantidade = 1;
    return i;
}

TSugestao SugestaoDeTeste() {
    TSugestao s;
    s.EstoqueConfiavel = true;
    TGrupoSug g0;
    g0.FornecedorId = "f0";
    g0.FornecedorNome = "Ceasa";
    g0.Itens = {ItemSug(3, 0.125)};
    TGrupoSug g1;
    g1.FornecedorId = "f1";
    g1.FornecedorNome = "Distribuidora";
    g1.Itens = {ItemSug(0, 5), ItemSug(2, 5)};  // the first sells nothing: not shown
    TGrupoSug g2;
    g2.FornecedorId = "f2";
    g2.FornecedorNome = "Sítio";
    g2.Itens = {ItemSug(1, 2.5), ItemSug(1, 2.5)};
    TGrupoSug g3;
    g3.FornecedorId = "f3";
    g3.FornecedorNome = "Nada a comprar";
    g3.Itens = {ItemSug(0, 1)};
    s.Grupos = {g0, g1, g2, g3};
    return s;
}

TEST(GeometriaVistaCompra, SugestaoComEstoqueConfiavelOuNao) {
    TEstadoListaCompra e;
    e.Modo = 2;
    e.Sugestao = SugestaoDeTeste();
    for (const bool confiavel : {true, false}) {
        SCOPED_TRACE(confiavel);
        e.Sugestao.EstoqueConfiavel = confiavel;
        const TGeometriaVista g = MontarGeometriaVista(e, kLargura);
        const int d = confiavel ? 0 : 66;  // the notice
        ASSERT_EQ(g.Pecas.size(), confiavel ? 15u : 16u);
        EXPECT_EQ(g.Pecas[0].Tipo, TPecaVista::Resumo);
        EXPECT_EQ(g.Pecas[0].Contadas, 4);
        EXPECT_EQ(g.GruposContados, 3);
        EXPECT_EQ(LegendaFornecedoresSugestao(g), "fornecedores");
        // 0.125 + 5 + 2.5 + 2.5, rounded to cents once, halves to even.
        EXPECT_DOUBLE_EQ(g.Pecas[0].Valor, 10.12);
        const std::size_t c0 = confiavel ? 1 : 2;  // the first group's header
        EXPECT_EQ(g.Pecas[c0].Tipo, TPecaVista::CabecalhoGrupo);
        EXPECT_EQ(g.Pecas[c0].Topo, 98 + d);
        EXPECT_DOUBLE_EQ(g.Pecas[c0].Valor, 0.12);
        ASSERT_EQ(g.Cartoes.size(), 3u);
        EXPECT_EQ(g.Cartoes[0], (TRetangulo{32, 98 + d, 1032, 312 + d}));
        EXPECT_EQ(g.Cartoes[1], (TRetangulo{32, 334 + d, 1032, 548 + d}));
        EXPECT_EQ(g.Cartoes[2], (TRetangulo{32, 570 + d, 1032, 838 + d}));
        // The second group's shown line is its second item.
        const std::size_t l1 = c0 + 4 + 2;
        EXPECT_EQ(g.Pecas[l1].Tipo, TPecaVista::LinhaSugestao);
        EXPECT_EQ(g.Pecas[l1].Sub, 1);
        EXPECT_EQ(ZonasDe(g, e, l1)[0].Indice, 100001);
        // The third group's second line and its buttons.
        const std::size_t l2 = c0 + 8 + 3;
        EXPECT_EQ(g.Pecas[l2].Topo, 720 + d);
        EXPECT_EQ(ZonasDe(g, e, l2),
                  (std::vector<TZonaLc>{{{754, 729 + d, 788, 765 + d}, kZonaSugMenos, 200001},
                                        {{872, 729 + d, 906, 765 + d}, kZonaSugMais, 200001}}));
        EXPECT_EQ(ZonasDe(g, e, l2 + 1),
                  (std::vector<TZonaLc>{{{52, 786 + d, 202, 826 + d}, kZonaWhatsApp, 2},
                                        {{212, 786 + d, 402, 826 + d}, kZonaIniciarGrupo, 2}}));
        EXPECT_EQ(g.Pecas.back().Tipo, TPecaVista::NotaRodape);
        EXPECT_EQ(g.Altura, 896 + d);
        TRetangulo r;
        ASSERT_TRUE(AcharZonaNaGeometria(g, e, kZonaIniciarGrupo, 1, r));
        EXPECT_EQ(r, (TRetangulo{212, 496 + d, 402, 536 + d}));
        EXPECT_FALSE(AcharZonaNaGeometria(g, e, kZonaWhatsApp, 3, r));
    }
    // The products without supplier are no supplier: counted apart, their card still shown.
    {
        TEstadoListaCompra s = e;
        s.Sugestao.EstoqueConfiavel = true;
        const struct {
            std::vector<int> SemFornecedor;  // groups made the one without supplier
            int Fornecedores;
            const char* Legenda;
        } casos[] = {
            {{2}, 2, "fornecedores + produtos sem fornecedor"},
            {{1, 2}, 1, "fornecedor + produtos sem fornecedor"},
            {{3}, 3, "fornecedores"},  // nothing to buy there: not mentioned
        };
        for (const auto& c : casos) {
            TEstadoListaCompra t = s;
            for (int gi : c.SemFornecedor) {
                t.Sugestao.Grupos[static_cast<std::size_t>(gi)].FornecedorId.clear();
                t.Sugestao.Grupos[static_cast<std::size_t>(gi)].FornecedorNome = "Sem fornecedor";
            }
            const TGeometriaVista g = MontarGeometriaVista(t, kLargura);
            EXPECT_EQ(g.GruposContados, c.Fornecedores) << c.Legenda;
            EXPECT_EQ(LegendaFornecedoresSugestao(g), c.Legenda);
            EXPECT_EQ(g.Cartoes.size(), 3u) << c.Legenda;
            // With no supplier there is no one to send the order to: only the purchase is
            // offered there, in the first place; the other groups keep both buttons.
            for (int gi = 0; gi < 3; ++gi) {
                const bool sem = std::find(c.SemFornecedor.begin(), c.SemFornecedor.end(), gi) !=
                                 c.SemFornecedor.end();
                TRetangulo r;
                EXPECT_EQ(AcharZonaNaGeometria(g, t, kZonaWhatsApp, gi, r), !sem)
                    << c.Legenda << " " << gi;
                ASSERT_TRUE(AcharZonaNaGeometria(g, t, kZonaIniciarGrupo, gi, r));
                EXPECT_EQ(r.Esquerda, sem ? 52 : 212) << c.Legenda << " " << gi;
            }
        }
    }
    // Nothing to buy for the days chosen: only the empty card.
    e.DiasSugestao = 1;
    for (TGrupoSug& grupo : e.Sugestao.Grupos)
        for (TItemSug& item : grupo.Itens) {
            item.TemEstoque = true;
            item.Estoque = 100;
        }
    TGeometriaVista g = MontarGeometriaVista(e, kLargura);
    ASSERT_EQ(g.Pecas.size(), 1u);
    EXPECT_EQ(g.Pecas[0].Tipo, TPecaVista::CartaoVazio);
    EXPECT_EQ(g.Altura, 144);
    e.Sugestao.Grupos.clear();
    g = MontarGeometriaVista(e, kLargura);
    EXPECT_EQ(g.Pecas.size(), 1u);
}

// The figure columns left of the stepper: a 1000-px card keeps them where they always were; a
// narrower card (a 1024-px window) packs them, the name gains the room and nothing meets the
// stepper (from R - 274) or another column.
TEST(GeometriaVistaCompra, ColunasDaSugestaoDaoLugarAoNome) {
    struct TCaso {
        int LarguraControle;
        int Tem, FimNome;  // distances from R
    };
    const TCaso casos[] = {{1100, 570, 580}, {942, 570, 580}, {941, 508, 518}, {800, 508, 518}};
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.LarguraControle);
        TEstadoListaCompra e;
        e.Modo = 2;
        e.MargemListaCompra = 32;
        const TGeometriaVista g = MontarGeometriaVista(e, c.LarguraControle);
        const TColunasSugestao col = ColunasSugestao(g);
        EXPECT_EQ(g.R - col.Tem.Esquerda, c.Tem);
        EXPECT_EQ(g.R - col.FimNome, c.FimNome);
        EXPECT_LE(col.FimNome, col.Tem.Esquerda);
        EXPECT_LE(col.Tem.Direita, col.Vende.Esquerda);
        EXPECT_LE(col.Vende.Direita, col.Dura.Esquerda);
        EXPECT_LE(col.Dura.Direita, g.R - 274);
        EXPECT_LE(col.FimNomeSemEstoque, col.Vende.Esquerda);
        // "Vende/dia" and a four-digit "Dura" keep their room.
        EXPECT_GE(col.Vende.Largura(), 72);
        EXPECT_GE(col.Dura.Largura(), 74);
        EXPECT_GE(col.Tem.Largura(), 64);
    }
}

TEST(GeometriaVistaCompra, BarraDeRolagem) {
    TRetangulo r;
    EXPECT_FALSE(CalcularRetanguloBarra(1000, 700, 700, 0, r));
    EXPECT_FALSE(CalcularRetanguloBarra(1000, 700, 300, 50, r));
    ASSERT_TRUE(CalcularRetanguloBarra(1000, 700, 2800, 0, r));
    EXPECT_EQ(r, (TRetangulo{991, 4, 997, 177}));  // 692 * 700 / 2800 = 173
    ASSERT_TRUE(CalcularRetanguloBarra(1000, 700, 2800, 2100, r));
    EXPECT_EQ(r, (TRetangulo{991, 523, 997, 696}));
    ASSERT_TRUE(CalcularRetanguloBarra(1000, 700, 100000, 0, r));
    EXPECT_EQ(r.Altura(), 36);  // never shorter
}

// ---------------------------------------------------------------------------------------------
// The control over a stand-in page

class TPaginaFalsa : public TDonoVistaCompra {
public:
    std::vector<std::pair<int, int>> Cliques;
    bool Edicao = false;
    int Confirmadas = 0;
    bool UltimoAplicar = false;
    void TratarCliqueVista(int tipo, int indice) override { Cliques.emplace_back(tipo, indice); }
    bool EdicaoAberta() const override { return Edicao; }
    void ConfirmarEdicao(bool aplicar) override {
        ++Confirmadas;
        UltimoAplicar = aplicar;
        Edicao = false;
    }
};

// Counts its paints.
class TVistaContada : public TVistaCompra {
public:
    int Pinturas = 0;

protected:
    void paintEvent(QPaintEvent* evento) override {
        ++Pinturas;
        TVistaCompra::paintEvent(evento);
    }
};

class VistaCompra : public ov::teste::TTesteComAplicacao {
protected:
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        static_cast<TEstadoListaCompra&>(Pagina) = CompraDe(20, "aberta");
        Vista = std::make_unique<TVistaContada>();
        Vista->Pagina = &Pagina;
        Vista->resize(kLargura, kAltura);
        Vista->show();
        Pintar();
    }
    void TearDown() override {
        Vista.reset();
        TTesteComAplicacao::TearDown();
    }
    QImage Pintar() { return Vista->grab().toImage(); }
    void Rodar(int delta) {
        const QPointF centro(500, 300);
        QWheelEvent e(centro, Vista->mapToGlobal(centro), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Vista.get(), &e);
    }
    void Mover(QPoint p) { QTest::mouseMove(Vista.get(), p); }
    // The repaints update() asked for, done now.
    void Repintar() { QCoreApplication::sendPostedEvents(); }
    static QRgb Rgb(unsigned rrggbb) { return CorRGB(rrggbb).rgb(); }

    TPaginaFalsa Pagina;
    std::unique_ptr<TVistaContada> Vista;
};

TEST_F(VistaCompra, RodaPorEntalhesInteiros) {
    EXPECT_EQ(Vista->AlturaConteudo(), 4 + 20 * 128 + 24);
    struct TPasso {
        int Delta;
        int Rolagem;
    };
    const TPasso passos[] = {{-120, 72}, {-240, 216}, {-60, 216}, {-60, 288}, {120, 216},
                             {60, 216},  {-60, 216},  {-60, 288}};  // a turn back drops the rest
    for (const TPasso& p : passos) {
        Rodar(p.Delta);
        EXPECT_EQ(Vista->Rolagem(), p.Rolagem) << p.Delta;
    }
    Rodar(120 * 50);
    EXPECT_EQ(Vista->Rolagem(), 0);
    Rodar(-120 * 50);
    EXPECT_EQ(Vista->Rolagem(), Vista->AlturaConteudo() - kAltura);
    EXPECT_EQ(Pagina.Confirmadas, 0);
}

TEST_F(VistaCompra, ArrastoPelaFaixaDaBarra) {
    TRetangulo barra;
    ASSERT_TRUE(Vista->RetanguloBarra(barra));
    // Beside the thumb, but in the 14-pixel strip: a drag, not a click.
    QTest::mousePress(Vista.get(), Qt::LeftButton, {}, QPoint(kLargura - 14, 650));
    EXPECT_TRUE(Vista->Arrastando);
    EXPECT_TRUE(Pagina.Cliques.empty());
    Mover(QPoint(kLargura - 14, 750));
    const int esperado = static_cast<int>(
        std::nearbyint(100.0 * (Vista->AlturaConteudo() - kAltura) / (kAltura - barra.Altura())));
    EXPECT_EQ(Vista->Rolagem(), esperado);
    QTest::mouseRelease(Vista.get(), Qt::LeftButton, {}, QPoint(kLargura - 14, 750));
    EXPECT_FALSE(Vista->Arrastando);
    Mover(QPoint(kLargura - 14, 100));
    EXPECT_EQ(Vista->Rolagem(), esperado);
    // Just left of the strip it is a click on whatever lies there (nothing here).
    QTest::mouseClick(Vista.get(), Qt::LeftButton, {}, QPoint(kLargura - 15, 100));
    EXPECT_FALSE(Vista->Arrastando);
    EXPECT_TRUE(Pagina.Cliques.empty());
}

TEST_F(VistaCompra, CliqueChegaAPaginaComTipoEIndice) {
    QTest::mouseClick(Vista.get(), Qt::LeftButton, {}, QPoint(126, 231));
    QTest::mouseClick(Vista.get(), Qt::LeftButton, {}, QPoint(1000, 30));
    QTest::mouseClick(Vista.get(), Qt::LeftButton, {}, QPoint(600, 60));  // no zone
    QTest::mouseClick(Vista.get(), Qt::RightButton, {}, QPoint(126, 231));
    Rodar(-120);
    Pintar();
    QTest::mouseClick(Vista.get(), Qt::LeftButton, {}, QPoint(126, 231 - 72));
    EXPECT_EQ(Pagina.Cliques,
              (std::vector<std::pair<int, int>>{
                  {kZonaQuantidade, 1}, {kZonaTirarItem, 0}, {kZonaQuantidade, 1}}));
    // AcharZona answers also for a line far out of view.
    TRetangulo r;
    ASSERT_TRUE(Vista->AcharZona(kZonaPreco, 19, r));
    EXPECT_EQ(r.Topo, 4 + 19 * 128 + 82);
}

// The keyboard reaches what a click reaches: Tab gives the view the focus, the arrows mark the
// zones in reading order, Enter and Space act on the marked one as a click.
TEST_F(VistaCompra, TabChegaAsZonasEEnterOuEspacoAgem) {
    const TMarcaFocoLigada marca;
    QWidget janela;
    janela.resize(kLargura, kAltura + 40);
    auto* campo = new QLineEdit(&janela);
    campo->setGeometry(10, 5, 200, 26);
    auto* vista = new TVistaCompra(&janela);
    vista->Pagina = &Pagina;
    vista->setGeometry(0, 40, kLargura, kAltura);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    campo->setFocus(Qt::MouseFocusReason);
    const auto tecla = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };

    tecla(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), vista);
    EXPECT_EQ(ControleComMarcaFoco(), vista);
    // Line 0 in reading order: the timeline and "remove" at the top, then the boxes.
    const std::vector<TZonaLinha> zonas = vista->ZonasDaLinha(0);
    ASSERT_EQ(zonas.size(), 7u);
    EXPECT_EQ(zonas[0].R, QRect(948, 14, 32, 32));
    EXPECT_EQ(zonas[1].R, QRect(986, 14, 32, 32));
    EXPECT_EQ(zonas[2].R, QRect(50, 86, 34, 34));
    tecla(Qt::Key_Down);
    EXPECT_EQ(vista->LinhaDoTeclado(), 0);
    EXPECT_EQ(vista->ZonaDoTeclado(), zonas[0].Zona);
    tecla(Qt::Key_Right);
    tecla(Qt::Key_Return);  // remove line 0
    tecla(Qt::Key_Right);
    tecla(Qt::Key_Space);  // quantity - 1 on line 0
    // Down keeps the column: line 1's "-".
    tecla(Qt::Key_Down);
    EXPECT_EQ(vista->LinhaDoTeclado(), 1);
    tecla(Qt::Key_Return);
    EXPECT_EQ(Pagina.Cliques, (std::vector<std::pair<int, int>>{
                                  {kZonaTirarItem, 0}, {kZonaMenos, 0}, {kZonaMenos, 1}}));
    // Scrolled, the rectangles follow the screen.
    vista->DefinirRolagem(72);
    EXPECT_EQ(vista->ZonasDaLinha(1)[0].R.top(), 142 - 72);
    vista->AcionarZona(1, 99);  // no such zone: nothing
    EXPECT_EQ(Pagina.Cliques.size(), 3u);
}

TEST_F(VistaCompra, RealceRepintaSoNaTrocaDeZona) {
    Mover(QPoint(600, 60));
    Repintar();
    const int antes = Vista->Pinturas;
    Mover(QPoint(100, 100));  // the quantity box of line 0
    Repintar();
    EXPECT_EQ(Vista->SobreTipo, kZonaQuantidade);
    EXPECT_EQ(Vista->SobreIndice, 0);
    EXPECT_EQ(Vista->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(Vista->Pinturas, antes + 1);
    Mover(QPoint(110, 105));  // same box
    Repintar();
    EXPECT_EQ(Vista->Pinturas, antes + 1);
    // The hovered box is painted in the hover blue.
    EXPECT_EQ(Pintar().pixel(95, 103), Rgb(0xC6DFF3));
    const int depois = Vista->Pinturas;
    Mover(QPoint(600, 60));
    Repintar();
    EXPECT_EQ(Vista->SobreTipo, 0);
    EXPECT_EQ(Vista->SobreIndice, -1);
    EXPECT_EQ(Vista->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(Vista->Pinturas, depois + 1);
    EXPECT_EQ(Pintar().pixel(95, 103), Rgb(0xE6F1FA));
}

TEST_F(VistaCompra, PosicaoVelhaVoltaDepoisQueOConteudoEncolhe) {
    Vista->DefinirRolagem(1 << 20);
    const int fim = Vista->AlturaConteudo() - kAltura;
    EXPECT_EQ(Vista->Rolagem(), fim);
    Pagina.Compra.Itens.resize(2);
    Pintar();
    EXPECT_EQ(Vista->Rolagem(), fim);  // nothing moves inside a paint
    QCoreApplication::sendPostedEvents(Vista.get(), QEvent::MetaCall);
    EXPECT_EQ(Vista->Rolagem(), 0);
    TRetangulo barra;
    EXPECT_FALSE(Vista->RetanguloBarra(barra));
}

TEST_F(VistaCompra, RolarConfirmaAEdicaoAberta) {
    Pagina.Edicao = true;
    Rodar(120);  // already at the top: nothing moves, the edit stays
    EXPECT_EQ(Pagina.Confirmadas, 0);
    Rodar(-120);
    EXPECT_EQ(Pagina.Confirmadas, 1);
    EXPECT_TRUE(Pagina.UltimoAplicar);
    EXPECT_EQ(Vista->Rolagem(), 72);
    Vista->DefinirRolagem(72);
    EXPECT_EQ(Pagina.Confirmadas, 1);
}

TEST_F(VistaCompra, PixelsDoHistoricoSelosEBarra) {
    QImage imagem = Pintar();
    TRetangulo barra;
    ASSERT_TRUE(Vista->RetanguloBarra(barra));
    EXPECT_EQ(imagem.pixel(barra.Esquerda + 3, barra.Topo + 30), Rgb(0x7CC3E9));
    EXPECT_EQ(imagem.pixel(barra.Esquerda + 3, barra.Baixo + 30), Rgb(0xFFFFFF));

    // History: one open purchase, then a Pix one and one on credit due on 10/03.
    Pagina.Modo = 0;
    TCompraResumo pix = Resumo("Atacadão", "finalizada");
    pix.Forma = "pix";
    TCompraResumo fiado = Resumo("Box do Zé", "finalizada");
    fiado.Forma = "fiado";
    fiado.Quitada = 0;
    fiado.Vencimento = "2025-03-10";
    Pagina.Compras = {Resumo("Ceasa", "aberta"), pix, fiado};
    Pagina.Filtradas = {0, 1, 2};
    Vista->DefinirRolagem(0);
    // Rows: open 34..100; history heading 126; Pix row 156..222, credit row 222..288.
    const int R = 1032;
    imagem = Pintar();
    EXPECT_EQ(imagem.pixel(R - 300, 160), Rgb(0xFFFFFF));
    Mover(QPoint(R - 300, 180));
    EXPECT_EQ(Vista->SobreTipo, kZonaCompraHistorico);
    EXPECT_EQ(Vista->SobreIndice, 1);
    imagem = Pintar();
    EXPECT_EQ(imagem.pixel(R - 300, 160), Rgb(0xE6F1FA));
    EXPECT_EQ(imagem.pixel(R - 300, 220), Rgb(0xE6F1FA));
    EXPECT_EQ(imagem.pixel(R - 300, 224), Rgb(0xFFFFFF));  // the next row
    // The first row of a card keeps the card's round corner: its outer corner stays white.
    EXPECT_EQ(imagem.pixel(34, 157), Rgb(0xFFFFFF));

    // The Pix badge: white with the green icon; the credit pill in its pink.
    const int topoSelo = 156 + 36;
    EXPECT_EQ(imagem.pixel(R - 18 - 4, topoSelo + 11), Rgb(0xFFFFFF));
    bool verde = false;
    for (int x = R - 18 - 90; x < R - 18; ++x)
        for (int y = topoSelo + 3; y < topoSelo + 19; ++y) {
            const QColor c = imagem.pixelColor(x, y);
            if (c.green() > c.red() + 60 && c.green() > c.blue() + 20) verde = true;
        }
    EXPECT_TRUE(verde);
    EXPECT_EQ(imagem.pixel(R - 18 - 4, 222 + 36 + 11), Rgb(0xFDE8EA));
}

}  // namespace teste_uvistacompra
