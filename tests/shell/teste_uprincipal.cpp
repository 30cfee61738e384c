#include "shell/uprincipal.h"

#include "ambiente.h"
#include "apoio_shell.h"
#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/uconfig.h"
#include "platform/uleiturabloqueante.h"
#include "products/uimpressao.h"
#include "products/upaginaprodutos.h"
#include "shell/uavisos.h"
#include "shell/uinicio.h"
#include "shell/usidebar.h"
#include "widgets/uavisotela.h"
#include "widgets/ubarrajanela.h"
#include "widgets/udialogo.h"
#include "widgets/umarcafoco.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "marca_foco_teste.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uprincipal {

using namespace ov;

using TRegistro = std::vector<std::string>;

std::string Nome(const char* acao, int indice) {
    return std::string(acao) + ":" + std::to_string(indice);
}

// A page that writes down every call of the protocol. FecharPainel reports true while
// PainelAberto is set, and clears it.
class TPaginaEspia : public TPagina {
public:
    TPaginaEspia(int indice, TRegistro& registro, QWidget* pai)
        : TPagina(pai), Indice(indice), Registro(registro) {}
    int Indice;
    TRegistro& Registro;
    bool PainelAberto = false;
    std::function<void()> AoAtivar;

    void Ativar() override {
        Registro.push_back(Nome("Ativar", Indice));
        if (AoAtivar) AoAtivar();
    }
    void Recarregar() override { Registro.push_back(Nome("Recarregar", Indice)); }
    bool FecharPainel() override {
        Registro.push_back(Nome("Fechar", Indice));
        const bool estava = PainelAberto;
        PainelAberto = false;
        return estava;
    }
    void PararAtualizacoes() override { Registro.push_back(Nome("Parar", Indice)); }
    void Reajustar() override { Registro.push_back(Nome("Reajustar", Indice)); }
    // What the shopping list and the credit book offer through their rows' hooks.
    void AbrirDestino(const std::string& destino) { Registro.push_back("Destino:" + destino); }
    bool AbrirPessoaPorId(const std::string& id, const std::string& tipo) {
        Registro.push_back("Pessoa:" + id + ":" + tipo);
        return true;
    }
};

class TProdutosEspia : public TPaginaProdutos {
public:
    TProdutosEspia(TRegistro& registro, QWidget* pai) : TPaginaProdutos(pai), Registro(registro) {}
    TRegistro& Registro;
    void SalvarFichaProduto() override { Registro.push_back("Salvar"); }
    void ReorganizarPaginaProdutos() override {
        Registro.push_back("LayoutProdutos");
        TPaginaProdutos::ReorganizarPaginaProdutos();
    }
    void AtualizarContagemEtiquetas() override { Registro.push_back("ContagemEtiquetas"); }
};

// An edit that counts the keys that reach it.
class TCampoEspia : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    int Escs = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) ++Escs;
        QLineEdit::keyPressEvent(e);
    }
};

class Principal : public ov::teste::TTesteComAplicacao {
protected:
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        DefinirModoDemo(false);
        DefinirTokenAcesso("");
        DefinirTokenRenovacao("");
        DefinirPapelUsuario("dono");
        DefinirEmpresaNome("Mercado Bom Preço");
    }
    void TearDown() override {
        Janela.reset();
        DefinirModoDemo(false);
        DefinirTokenAcesso("");
        DefinirTokenRenovacao("");
        DefinirPapelUsuario("");
        DefinirEmpresaNome("");
        unsetenv("ORVALIS_SITE_URL");
        RecarregarConfiguracao();
        TTesteComAplicacao::TearDown();
    }

    // The window with spy pages on a 1366 x 768 screen, shown.
    TFormPrincipal& Criar() {
        auto fabrica = [this](int indice, QWidget* pai,
                              const TServicosPagina& servicos) -> TPagina* {
            Servicos = servicos;
            if (indice == pgProdutos) return new TProdutosEspia(Registro, pai);
            auto* espia = new TPaginaEspia(indice, Registro, pai);
            Espias[indice] = espia;
            return espia;
        };
        Janela = std::make_unique<TFormPrincipal>(fabrica, QRect(0, 0, 1366, 768),
                                                  QRect(0, 0, 1366, 728));
        // The spies stand in for the pages whose rows offer hooks.
        Janela->Ganchos(pgListaCompra).AbrirDestino =
            [espia = Espias[pgListaCompra]](const std::string& destino) {
                espia->AbrirDestino(destino);
            };
        Janela->Ganchos(pgCaderneta).AbrirPessoa =
            [espia = Espias[pgCaderneta]](const std::string& id, const std::string& tipo) {
                return espia->AbrirPessoaPorId(id, tipo);
            };
        Janela->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Janela.get()));
        Registro.clear();
        return *Janela;
    }

    // Answers the unsaved-changes question and counts the questions.
    void Responder(bool descartar) {
        Janela->PaginaProdutos()->Perguntar = [this, descartar](const QString&, const QString&,
                                                                const QString&, const QString&) {
            ++Perguntas;
            return descartar;
        };
    }

    void ClicarMenu(int posicao) {
        TBarraLateral* menu = Janela->Menu();
        menu->ItemEm(0, 0);  // lays the menu out for its size
        const QPoint centro = menu->Layout().Retangulos[posicao].ParaQRect().center();
        QTest::mouseClick(menu, Qt::LeftButton, {}, centro);
    }

    void Tecla(int tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QWidget* alvo = QApplication::focusWidget();
        if (!alvo || alvo->window() != Janela.get()) alvo = Janela.get();
        QTest::keyClick(alvo, static_cast<Qt::Key>(tecla), mod);
    }

    TPainelLateral* Gaveta(int folha) { return Janela->PaginaProdutos()->Gaveta(folha); }

    std::unique_ptr<TFormPrincipal> Janela;
    TRegistro Registro;
    TPaginaEspia* Espias[kQtdPaginas] = {};
    TServicosPagina Servicos;
    int Perguntas = 0;
};

// ---- tables -------------------------------------------------------------------------------------

TEST(TabelasPrincipal, MenuPositionsAndPages) {
    const int paginas[16] = {0, 15, 1, 2, 3, 4, 5, 10, 8, 13, 14, 9, 7, 11, 12, 6};
    for (int posicao = 0; posicao < 16; ++posicao) {
        EXPECT_EQ(PaginaDaPosicaoMenu(posicao), paginas[posicao]) << posicao;
        EXPECT_EQ(PosicaoMenuDaPagina(paginas[posicao]), posicao) << posicao;
    }
    for (int fora : {-1, 16, 17, 99}) {
        EXPECT_EQ(PaginaDaPosicaoMenu(fora), fora);
        EXPECT_EQ(PosicaoMenuDaPagina(fora), fora);
    }
}

// The optional entries come from the rows their subsystems reveal; a company's menu file keeps
// them by position, so each position must go on naming the page it named when it was written.
TEST(TabelasPrincipal, OptionalEntriesKeepThePositionsTheMenuFileUses) {
    const std::vector<int> esperadas = {11, 12, 13, 14};
    EXPECT_EQ(PosicoesMenuOpcional(), esperadas);
    const int paginas[] = {pgRadar, pgConsolidado, pgReservas, pgIfood};
    for (std::size_t i = 0; i < esperadas.size(); ++i)
        EXPECT_EQ(PaginaDaPosicaoMenu(esperadas[i]), paginas[i]) << esperadas[i];
}

TEST(TabelasPrincipal, EveryPageHasOneRowInIndexOrder) {
    const auto tabela = TabelaPaginas();
    ASSERT_GE(tabela.size(), static_cast<std::size_t>(kQtdPaginas));
    for (int i = 0; i < kQtdPaginas; ++i) {
        const TDescricaoPagina& d = tabela[static_cast<std::size_t>(i)];
        EXPECT_EQ(d.Indice, i);
        EXPECT_EQ(d.Destino, TDestino::Pagina) << i;
        EXPECT_EQ(DescricaoPagina(i), &d);
        EXPECT_EQ(NomePagina(i), QString::fromUtf8(d.Nome));
        // Only the start page has no factory (the window builds it) and no menu entry.
        EXPECT_EQ(d.Criar == nullptr, i == pgInicio) << i;
        EXPECT_EQ(d.PosicaoMenu < 0, i == pgInicio) << i;
    }
    EXPECT_EQ(NomePagina(-1), QString());
    EXPECT_EQ(NomePagina(kQtdPaginas), QString());
    // Menu positions and tile ids are each used once.
    std::vector<int> posicoes, blocos;
    for (const TDescricaoPagina& d : tabela) {
        if (d.PosicaoMenu >= 0) posicoes.push_back(d.PosicaoMenu);
        if (IdDoBloco(d) >= 0) blocos.push_back(IdDoBloco(d));
    }
    std::sort(posicoes.begin(), posicoes.end());
    EXPECT_EQ(std::adjacent_find(posicoes.begin(), posicoes.end()), posicoes.end());
    EXPECT_EQ(static_cast<int>(posicoes.size()), QuantidadeItensMenu());
    EXPECT_EQ(QuantidadeItensMenu(), 18);
    std::sort(blocos.begin(), blocos.end());
    EXPECT_EQ(std::adjacent_find(blocos.begin(), blocos.end()), blocos.end());
    // The role rules.
    struct Caso {
        int Posicao;
        bool Dono, Vendedor;
    } const regras[] = {{0, true, true},    {1, true, false},   {9, true, false}, {10, true, false},
                        {11, false, false}, {14, false, false}, {15, true, true}, {17, true, true}};
    for (const Caso& c : regras) {
        const TDescricaoPagina* d = DescricaoNaPosicaoMenu(c.Posicao);
        ASSERT_NE(d, nullptr) << c.Posicao;
        EXPECT_EQ(VisivelNoMenu(*d, true), c.Dono) << c.Posicao;
        EXPECT_EQ(VisivelNoMenu(*d, false), c.Vendedor) << c.Posicao;
    }
}

TEST_F(Principal, TilesAndFactoryAgreeWithTheTable) {
    // Every row with a tile shows once, in its group, in the order the table gives.
    const auto& grupos = GruposInicio();
    std::size_t comBloco = 0;
    for (const TDescricaoPagina& d : TabelaPaginas())
        if (d.GrupoBloco >= 0) ++comBloco;
    std::size_t vistos = 0;
    for (std::size_t g = 0; g < grupos.size(); ++g) {
        int ordemAnterior = -1;
        for (int id : grupos[g].Ids) {
            const TDescricaoPagina* d = DescricaoDoBloco(id);
            ASSERT_NE(d, nullptr) << id;
            ++vistos;
            EXPECT_EQ(d->GrupoBloco, static_cast<int>(g)) << id;
            EXPECT_GT(d->OrdemBloco, ordemAnterior) << id;
            ordemAnterior = d->OrdemBloco;
            EXPECT_EQ(TituloDoBloco(id), QString::fromUtf8(d->Nome)) << id;
            EXPECT_EQ(SubtituloDoBloco(id), QString::fromUtf8(d->Subtitulo)) << id;
            EXPECT_EQ(CorDoBloco(id), CorRGB(d->CorBloco)) << id;
            // A tile draws the menu's icon of its row unless the row gives its own.
            EXPECT_EQ(IconeDoBloco(id),
                      d->CaminhoBloco ? std::string(d->CaminhoBloco) : CaminhoIconeMenu(d->Icone))
                << id;
            // A tile is its menu entry, or the shop.
            if (d->PosicaoMenu >= 0) {
                EXPECT_EQ(DescricaoNaPosicaoMenu(id), d) << id;
            } else {
                EXPECT_EQ(d->Destino, TDestino::Loja) << id;
            }
        }
    }
    EXPECT_EQ(vistos, comBloco);

    // The factory builds each page from its row, titled with the row's name.
    TServicosPagina servicos;
    for (int i = 0; i < kQtdPaginas; ++i) {
        std::unique_ptr<TPagina> pagina(CriarPagina(i, nullptr, servicos));
        if (i == pgInicio) {
            EXPECT_EQ(pagina, nullptr);
            continue;
        }
        ASSERT_NE(pagina, nullptr) << i;
        EXPECT_EQ(pagina->Titulo(), NomePagina(i)) << i;
        if (i == pgProdutos) {
            EXPECT_NE(dynamic_cast<TPaginaProdutos*>(pagina.get()), nullptr);
        } else if (auto* provisoria = dynamic_cast<TPaginaProvisoria*>(pagina.get())) {
            EXPECT_EQ(provisoria->Indice(), i);
        }
    }
    EXPECT_EQ(CriarPagina(-1, nullptr, servicos), nullptr);
    EXPECT_EQ(CriarPagina(kQtdPaginas, nullptr, servicos), nullptr);
}

TEST(TabelasPrincipal, EachSequenceOfThePageRulesGivesEveryPlaceOnce) {
    for (int TRegrasPagina::*ordem :
         {&TRegrasPagina::OrdemCriacao, &TRegrasPagina::OrdemSaida, &TRegrasPagina::OrdemEsc}) {
        const std::vector<int> paginas = PaginasNaOrdem(ordem);
        for (std::size_t lugar = 0; lugar < paginas.size(); ++lugar)
            EXPECT_EQ(DescricaoPagina(paginas[lugar])->Regras.*ordem, static_cast<int>(lugar));
    }
    // Every page is created; the start page and the product page are the window's own and
    // have no leave or Esc hook from the table.
    EXPECT_EQ(PaginasNaOrdem(&TRegrasPagina::OrdemCriacao).size(),
              static_cast<std::size_t>(kQtdPaginas));
    for (int propria : {pgProdutos, pgInicio}) {
        EXPECT_EQ(DescricaoPagina(propria)->Regras.OrdemSaida, -1);
        EXPECT_EQ(DescricaoPagina(propria)->Regras.Ativacao, TAtivacao::Nenhuma);
    }
    // Destinations and keys name one page each; unknown names none.
    EXPECT_EQ(PaginaDoDestino("sugestao"), pgListaCompra);
    EXPECT_EQ(PaginaDoDestino("Vendas"), -1);
    EXPECT_EQ(PaginaDaChave("food"), pgIfood);
    EXPECT_EQ(PaginaDaChave(""), -1);
    EXPECT_EQ(PaginaDaTabelaFood(), pgIfood);
}

TEST(TabelasPrincipal, StartGeometry) {
    struct Caso {
        QRect Tela, Area, Esperada;
    } const casos[] = {
        // Small screen: full width from the left, the work area's top and height.
        {{0, 0, 1280, 720}, {0, 0, 1280, 680}, {0, 0, 1280, 680}},
        {{0, 0, 1280, 720}, {0, 30, 1280, 690}, {0, 30, 1280, 690}},
        // Large screen: centred at 1340 x 740.
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, {290, 170, 1340, 740}},
        // Wide but low, narrow but tall.
        {{0, 0, 1600, 768}, {0, 0, 1600, 728}, {130, 0, 1340, 728}},
        {{0, 0, 1024, 900}, {0, 0, 1024, 860}, {0, 80, 1024, 740}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CalcularGeometriaInicial(c.Tela, c.Area), c.Esperada) << c.Tela.width();
}

TEST(TabelasPrincipal, PortalAddressEncodesTheTokens) {
    EXPECT_EQ(MontarEnderecoPortal("https://site.exemplo", "a.b-c_d~e", "r1", ""),
              "https://site.exemplo/entrar-app#at=a.b-c_d~e&rt=r1");
    // Characters that would end or split the fragment's values are encoded.
    EXPECT_EQ(MontarEnderecoPortal("https://s.ex", "a+b/c=&d#", "x y%", "/orvalis-loja"),
              "https://s.ex/entrar-app#at=a%2Bb%2Fc%3D%26d%23&rt=x%20y%25&vai=%2Forvalis-loja");
}

// ---- construction
// --------------------------------------------------------------------------------

TEST_F(Principal, StartsMaximisedFromItsStartBoundsOnA1280x720Screen) {
    TFormPrincipal janela({}, QRect(0, 0, 1280, 720), QRect(0, 0, 1280, 690));
    EXPECT_EQ(janela.GeometriaInicial(), QRect(0, 0, 1280, 690));
    EXPECT_TRUE(janela.BarraJanela()->Maximizado);
    EXPECT_EQ(janela.BarraJanela()->LimitesSalvos.ParaQRect(), QRect(0, 0, 1280, 690));
    EXPECT_EQ(janela.geometry(), QRect(0, 0, 1280, 690));
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Orvalis"));
    EXPECT_TRUE(janela.windowFlags() & Qt::FramelessWindowHint);
    // Bars and the client area.
    EXPECT_EQ(janela.Topo()->geometry(), QRect(0, 0, 1280, 56));
    EXPECT_EQ(janela.Rodape()->geometry(), QRect(0, 690 - 52, 1280, 52));
    EXPECT_EQ(janela.Pagina(pgVendas)->geometry(),
              QRect(janela.Menu()->width(), 56, 1280 - janela.Menu()->width(), 690 - 108));
    EXPECT_EQ(janela.RotuloVersao()->text(), QStringLiteral("Orvalis  ·  versão 0.1.119"));
    // Without "nome-branco.png" beside the program the name is written.
    EXPECT_TRUE(janela.ImagemNome()->isHidden());
    EXPECT_FALSE(janela.RotuloNome()->isHidden());
    EXPECT_EQ(janela.RotuloNome()->text(), QStringLiteral("Orvalis"));
    // The update and queue buttons are hidden and centred in the top bar.
    EXPECT_TRUE(janela.BotaoAtualizar()->isHidden());
    EXPECT_EQ(janela.BotaoAtualizar()->x(), (1280 - 330) / 2);
    EXPECT_EQ(janela.BotaoFila()->x(), (1280 - 420) / 2);
}

TEST_F(Principal, MenuEntriesAndWhoSeesThem) {
    for (const char* papel : {"dono", "vendedor"}) {
        DefinirPapelUsuario(papel);
        TFormPrincipal janela;
        const bool cadastro = std::string(papel) == "dono";
        const auto& itens = janela.Menu()->Itens();
        ASSERT_EQ(itens.size(), 18u);
        EXPECT_EQ(itens[0].Legenda, QStringLiteral("Produtos"));
        EXPECT_EQ(itens[12].Legenda, QStringLiteral("Consolidado"));
        EXPECT_EQ(itens[15].Legenda, QStringLiteral("Configurar"));
        EXPECT_EQ(itens[16].NoTopo, 0);
        EXPECT_EQ(itens[17].Legenda, QStringLiteral("Sair"));
        for (int i = 0; i < 18; ++i) {
            bool visivel = true;
            if (i == 1 || i == 9 || i == 10) visivel = cadastro;
            if (i >= 11 && i <= 14) visivel = false;
            EXPECT_EQ(!janela.Menu()->EstaOculto(i), visivel) << papel << " " << i;
        }
        // Every page exists once, hidden, as a page of the protocol.
        for (int p = 0; p < kQtdPaginas; ++p) {
            ASSERT_NE(janela.PaginaProtocolo(p), nullptr) << p;
            EXPECT_TRUE(janela.Pagina(p)->isHidden()) << p;
        }
        EXPECT_EQ(janela.PaginaProtocolo(pgVendas)->Titulo(), QStringLiteral("Vendas"));
    }
}

TEST_F(Principal, MenuAndPagesOfTheWindowFollowTheTable) {
    DefinirPapelUsuario("vendedor");
    TFormPrincipal janela;
    const auto& itens = janela.Menu()->Itens();
    ASSERT_EQ(static_cast<int>(itens.size()), QuantidadeItensMenu());
    for (int i = 0; i < QuantidadeItensMenu(); ++i) {
        const TDescricaoPagina* d = DescricaoNaPosicaoMenu(i);
        ASSERT_NE(d, nullptr) << i;
        const TItemMenu& item = itens[static_cast<std::size_t>(i)];
        EXPECT_EQ(item.Legenda, QString::fromUtf8(d->Nome)) << i;
        EXPECT_EQ(item.Icone, d->Icone) << i;
        EXPECT_EQ(item.NoTopo, d->GrupoMenu) << i;
        EXPECT_EQ(janela.Menu()->EstaOculto(i), !VisivelNoMenu(*d, false)) << i;
        EXPECT_EQ(PaginaDaPosicaoMenu(i), d->Destino == TDestino::Pagina ? d->Indice : i) << i;
    }
    for (int p = 0; p < kQtdPaginas; ++p) {
        if (p != pgInicio) {
            EXPECT_EQ(janela.PaginaProtocolo(p)->Titulo(), NomePagina(p)) << p;
        }
        if (DescricaoPagina(p)->PosicaoMenu >= 0) {
            EXPECT_EQ(PaginaDaPosicaoMenu(PosicaoMenuDaPagina(p)), p) << p;
        }
    }
}

// ---- switching
// -----------------------------------------------------------------------------------

// A printing system that answers at once with one printer.
class TUmaImpressora : public TImpressorasSistema {
public:
    std::vector<std::string> Listar() override { return {"Argox"}; }
    std::string Padrao() override { return "Argox"; }
    TEstadoImpressoraSistema Estado(const std::string&) override { return {true, true, 3, {}}; }
    TResultadoJobBruto EnviarBruto(const std::string&, std::string_view,
                                   const std::string&) override {
        return TResultadoJobBruto::Enviado;
    }
};

TEST_F(Principal, ABlockingReadOnTheInterfaceThreadWhileAPageShowsNamesThePage) {
    if (!kVigiaLeituras) GTEST_SKIP() << "checked in debug builds only";
    std::vector<std::string> mensagens;
    DefinirAoLerDuranteMostra([&](const std::string& m) { mensagens.push_back(m); });
    DefinirImpressorasSistema(std::make_shared<TUmaImpressora>());
    struct TRestaurar {
        ~TRestaurar() {
            DefinirImpressorasSistema(nullptr);
            ov::teste::RelatarLeiturasDuranteMostra();
        }
    } restaurar;
    Criar();
    std::vector<std::string> nomes;
    Espias[pgVendas]->AoAtivar = [&] { ListarImpressoras(nomes); };
    Espias[pgEstat]->AoAtivar = [&] {
        TArquivoLeitura arquivo;
        arquivo.Abrir(PastaDados() + "produtos-emp.json", 1024);
    };
    // The same reads on a worker while a page shows, or outside a show, are no fault.
    Espias[pgCaixa]->AoAtivar = [&] {
        std::thread fio([&] {
            std::vector<std::string> outros;
            ListarImpressoras(outros);
        });
        fio.join();
    };

    Janela->MostrarPagina(pgCaixa);
    ListarImpressoras(nomes);
    EXPECT_TRUE(mensagens.empty());
    Janela->MostrarPagina(pgVendas);
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0],
              "A página \"Vendas\" leu a lista de impressoras na linha da interface "
              "enquanto aparecia.");
    Janela->MostrarPagina(pgEstat);
    ASSERT_EQ(mensagens.size(), 2u);
    EXPECT_NE(mensagens[1].find("Estatísticas"), std::string::npos) << mensagens[1];
    EXPECT_NE(mensagens[1].find("produtos-emp.json"), std::string::npos) << mensagens[1];
    EXPECT_FALSE(MostrandoPagina());
}

TEST_F(Principal, FirstVisitActivatesAndLaterVisitsReload) {
    Criar();
    Janela->MostrarPagina(pgVendas);
    EXPECT_EQ(Registro.back(), "Ativar:3");
    EXPECT_TRUE(Janela->PaginaVisitada(pgVendas));
    Registro.clear();
    Janela->MostrarPagina(pgVendas);  // the same page again runs everything again
    ASSERT_GE(Registro.size(), 2u);
    EXPECT_EQ(Registro[Registro.size() - 2], "Ativar:3");
    EXPECT_EQ(Registro.back(), "Recarregar:3");

    // Pages without a reload never get one.
    for (int p : {pgClientes, pgFuncionarios, pgRadar, pgReservas, pgIfood}) {
        Janela->MostrarPagina(p);
        Registro.clear();
        Janela->MostrarPagina(p);
        EXPECT_EQ(Registro.back(), Nome("Ativar", p)) << p;
    }
    // Settings: Ativar runs after its visited flag is set, and it never reloads.
    bool visitadaNoAtivar = false;
    Espias[pgConfigurar]->AoAtivar = [&] {
        visitadaNoAtivar = Janela->PaginaVisitada(pgConfigurar);
    };
    Janela->MostrarPagina(pgConfigurar);
    EXPECT_TRUE(visitadaNoAtivar);
    Registro.clear();
    Janela->MostrarPagina(pgConfigurar);
    EXPECT_EQ(Registro.back(), "Ativar:6");
    // The start page has no flag and no hooks.
    Registro.clear();
    Janela->MostrarPagina(pgInicio);
    EXPECT_FALSE(Janela->PaginaVisitada(pgInicio));
    for (const std::string& r : Registro)
        EXPECT_EQ(r.rfind("Ativar", 0), std::string::npos) << r;
}

TEST_F(Principal, LeaveHooksRunInOrderForEveryOtherPage) {
    Criar();
    Janela->MostrarPagina(pgClientes);
    const TRegistro esperado = {"Fechar:3", "Fechar:2",  "Fechar:4",  "Fechar:5",  "Fechar:7",
                                "Fechar:8", "Fechar:9",  "Fechar:10", "Fechar:11", "Fechar:12",
                                "Parar:12", "Fechar:13", "Fechar:14", "Fechar:15", "Ativar:1"};
    EXPECT_EQ(Registro, esperado);

    // The Food page skips its own hooks; the product page gets its label count.
    Registro.clear();
    Janela->MostrarPagina(pgProdutos);
    EXPECT_EQ(Registro.front(), "Fechar:3");
    EXPECT_NE(std::find(Registro.begin(), Registro.end(), "ContagemEtiquetas"), Registro.end());
    Registro.clear();
    Janela->MostrarPagina(pgIfood);
    EXPECT_EQ(std::find(Registro.begin(), Registro.end(), "Parar:12"), Registro.end());
    EXPECT_EQ(std::find(Registro.begin(), Registro.end(), "Fechar:12"), Registro.end());
}

TEST_F(Principal, VisibilityAndMenuSelection) {
    Criar();
    Janela->MostrarPagina(pgConsolidado);
    for (int p = 0; p < kQtdPaginas; ++p)
        EXPECT_EQ(Janela->Pagina(p)->isVisible(), p == pgConsolidado) << p;
    EXPECT_TRUE(Janela->Menu()->isVisible());
    EXPECT_EQ(Janela->Menu()->Selecionado(), 12);
    EXPECT_EQ(Janela->PaginaAtual(), pgConsolidado);

    Janela->MostrarPagina(pgInicio);
    EXPECT_FALSE(Janela->Menu()->isVisible());
    EXPECT_EQ(Janela->Menu()->Selecionado(), -1);
    EXPECT_EQ(Janela->PaginaInicio()->NomeEmpresa(), QStringLiteral("Mercado Bom Preço"));
    // Without the menu the start page fills the width.
    EXPECT_EQ(Janela->PaginaInicio()->geometry(), QRect(0, 56, 1366, 728 - 108));

    // Real clicks: the menu and the logo.
    Janela->MostrarPagina(pgProdutos);
    ClicarMenu(4);
    EXPECT_EQ(Janela->PaginaAtual(), pgVendas);
    EXPECT_EQ(Janela->Menu()->Selecionado(), 4);
    QLabel* marca = Janela->RotuloNome()->isHidden() ? Janela->ImagemNome() : Janela->RotuloNome();
    QTest::mouseClick(marca, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(Janela->PaginaAtual(), pgInicio);
    Registro.clear();
    Janela->AoClicarLogo();  // already there: nothing runs
    EXPECT_TRUE(Registro.empty());

    // Start page tiles are menu positions.
    Janela->AoClicarBloco(2);
    EXPECT_EQ(Janela->PaginaAtual(), pgClientes);
}

TEST_F(Principal, RefusedLeaveKeepsThePageAndRestoresTheSelection) {
    Criar();
    Janela->MostrarPagina(pgProdutos);
    Janela->PaginaProdutos()->FichaAlterada = true;
    Gaveta(fpFicha)->Abrir(QStringLiteral("Editar produto"));
    Gaveta(fpEtiquetas)->Abrir(QStringLiteral("Etiquetas"));
    Responder(false);
    Registro.clear();
    ClicarMenu(2);  // "Clientes"
    EXPECT_EQ(Perguntas, 1);
    EXPECT_EQ(Janela->PaginaAtual(), pgProdutos);
    EXPECT_TRUE(Janela->PaginaProdutos()->isVisible());
    EXPECT_EQ(Janela->Menu()->Selecionado(), 0);
    EXPECT_TRUE(Gaveta(fpFicha)->EstaAberto());
    EXPECT_TRUE(Gaveta(fpEtiquetas)->EstaAberto());
    EXPECT_TRUE(Registro.empty());  // no page hook ran

    // The "sugestao" destination does not open the suggestion after a refusal.
    Janela->AoIrParaDestino("sugestao");
    EXPECT_EQ(Janela->PaginaAtual(), pgProdutos);
    EXPECT_EQ(std::find(Registro.begin(), Registro.end(), "Destino:sugestao"), Registro.end());

    // "Descartar": the switch happens and the form drawer closes without a second question.
    Perguntas = 0;
    Responder(true);
    ClicarMenu(2);
    EXPECT_EQ(Perguntas, 1);
    EXPECT_EQ(Janela->PaginaAtual(), pgClientes);
    EXPECT_FALSE(Gaveta(fpFicha)->EstaAberto());
    EXPECT_FALSE(Gaveta(fpEtiquetas)->EstaAberto());
    EXPECT_FALSE(Janela->FichaAlterada());
}

TEST_F(Principal, DestinationsOfTheNotices) {
    Criar();
    struct Caso {
        const char* Destino;
        int Pagina;
    } const casos[] = {{"caderneta", 5}, {"contas", 8}, {"radar", 9},    {"vendas", 3},
                       {"Vendas", 3},    {"outra", 3},  {"sugestao", 15}};
    for (const Caso& c : casos) {
        Janela->AoIrParaDestino(c.Destino);
        EXPECT_EQ(Janela->PaginaAtual(), c.Pagina) << c.Destino;
    }
    EXPECT_EQ(Registro.back(), "Destino:sugestao");
    // The payables page's callback shows the credit book and opens the person there.
    EXPECT_TRUE(Servicos.AbrirCadernetaDe("42", "cliente"));
    EXPECT_EQ(Janela->PaginaAtual(), pgCaderneta);
    EXPECT_EQ(Registro.back(), "Pessoa:42:cliente");
}

// A notice's button pressed by the keyboard closes the drawer that had the focus: the page it
// opens takes the focus as one opened from the menu (the menu keeps it, on the page's entry,
// with the ring), so the next Tab goes into the page, not back to the logo.
TEST_F(Principal, ANoticeOpenedByKeyboardLeavesTheFocusOnTheMenu) {
    const TMarcaFocoLigada marca;
    Criar();
    Janela->MostrarPagina(pgVendas);
    Janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Janela.get()));
    TPainelAvisos* avisos = Janela->PainelAvisos();
    ASSERT_TRUE(LerRespostaAvisos(
        R"({"ok":true,"avisos":[{"chave":"notas","titulo":"Notas chegando","valor":"R$ 1,00",)"
        R"("cor":"roxo","botao":"Ver notas","destino":"radar"}]})",
        avisos->Avisos));
    avisos->Carregado = true;
    avisos->Sino->setFocus(Qt::TabFocusReason);
    QTest::keyClick(avisos->Sino, Qt::Key_Space);
    ASSERT_TRUE(avisos->EstaAberto());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QApplication::focusWidget() == avisos->Vista; }, 2000));
    ASSERT_EQ(avisos->Vista->ZonaFoco, 0);
    QTest::keyClick(avisos->Vista, Qt::Key_Return);
    EXPECT_FALSE(avisos->EstaAberto());
    EXPECT_EQ(Janela->PaginaAtual(), pgRadar);
    EXPECT_EQ(QApplication::focusWidget(), Janela->Menu());
    EXPECT_EQ(ControleComMarcaFoco(), Janela->Menu());
}

TEST_F(Principal, NoticesBellAndDrawerAreWired) {
    Criar();
    TPainelAvisos* avisos = Janela->PainelAvisos();
    ASSERT_NE(avisos, nullptr);
    EXPECT_EQ(avisos->Sino->parentWidget(), Janela->Topo());
    // Left of the window buttons, on every resize.
    for (int largura : {1366, 1100}) {
        Janela->resize(largura, 700);
        const int direita = Janela->Topo()->width() - Janela->BarraJanela()->LarguraBotoes();
        EXPECT_EQ(avisos->Sino->geometry(), QRect(direita - 16 - 48, 8, 48, 44)) << largura;
    }
    // Painted on the top bar's blue.
    EXPECT_EQ(avisos->Sino->grab().toImage().pixelColor(1, 1), CorRGB(paleta::Azul));
    // Opening and closing the drawer lays the product page out; it stays docked on resize.
    Registro.clear();
    QTest::mouseClick(avisos->Sino, Qt::LeftButton, {}, QPoint(24, 24));
    EXPECT_TRUE(avisos->EstaAberto());
    EXPECT_NE(std::find(Registro.begin(), Registro.end(), "LayoutProdutos"), Registro.end());
    Janela->resize(1000, 650);
    EXPECT_EQ(avisos->Gaveta->geometry(), QRect(1000 - 440, 0, 440, 650));
    // A card's destination goes to the window's navigation.
    ASSERT_TRUE(LerRespostaAvisos(
        R"({"ok":true,"avisos":[{"botao":"Ver contas","destino":"contas"}]})", avisos->Avisos));
    avisos->AbrirDestino(0);
    EXPECT_EQ(Janela->PaginaAtual(), pgFinanceiro);
    EXPECT_FALSE(avisos->EstaAberto());
}

// A page's own panel docked on the window like a drawer (the sale drawer) folds the menu the
// same way once it declares the page's minimum, and only while it shows.
TEST_F(Principal, APanelDeclaringThePagesMinimumFoldsTheMenuLikeADrawer) {
    Criar();
    Janela->resize(1024, 600);
    Janela->MostrarPagina(pgProdutos);
    TBarraLateral* menu = Janela->Menu();
    auto* painel = new TPainel(Janela.get());
    painel->hide();
    painel->setGeometry(1024 - 400, 0, 400, 600);
    painel->show();
    EXPECT_EQ(menu->width(), 210);  // nothing declared: the menu stays as it is
    painel->hide();
    DeclararMinimaPagina(painel, 640);
    painel->show();
    EXPECT_EQ(menu->width(), 78);
    EXPECT_TRUE(menu->RecolhidoParaGaveta());
    painel->hide();
    EXPECT_EQ(menu->width(), 210);
    delete painel;
}

// A drawer that would leave the page beside it under its minimum folds the side menu while it
// is open; the user's own choice stands, both ways.
TEST_F(Principal, ANarrowWindowFoldsTheMenuWhileADrawerNeedsTheRoom) {
    Criar();
    Janela->resize(1024, 600);
    Janela->MostrarPagina(pgProdutos);
    TBarraLateral* menu = Janela->Menu();
    TPainelLateral* ficha = Gaveta(fpFicha);
    const auto clicarRodape = [menu] {
        menu->ItemEm(0, 0);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->Layout().Rodape.ParaQRect().center());
    };
    const auto larguras = [&] {
        return std::pair(menu->width(), Janela->PaginaProdutos()->geometry().left());
    };
    ASSERT_EQ(larguras(), std::pair(210, 210));

    // Open, the page gets the room; closed, the menu is back.
    ficha->Abrir(QStringLiteral("Novo produto"));
    EXPECT_EQ(larguras(), std::pair(78, 78));
    EXPECT_TRUE(menu->RecolhidoParaGaveta());
    EXPECT_FALSE(menu->EscolhaRecolhido());
    EXPECT_EQ(menu->TextoRecolher(), QStringLiteral("Expandir menu"));
    ficha->Fechar();
    EXPECT_EQ(larguras(), std::pair(210, 210));

    // Expanded by the user while the drawer is open: it stays so until the drawer closes; the
    // next drawer folds it again.
    ficha->Abrir(QStringLiteral("Novo produto"));
    clicarRodape();
    EXPECT_EQ(larguras(), std::pair(210, 210));
    Janela->resize(1030, 600);  // a re-layout does not fold it behind the user's back
    EXPECT_EQ(menu->width(), 210);
    Gaveta(fpEstoque)->Abrir(QStringLiteral("Estoque"));
    EXPECT_EQ(menu->width(), 210);
    Gaveta(fpEstoque)->Fechar();
    ficha->Fechar();
    EXPECT_EQ(menu->width(), 210);
    ficha->Abrir(QStringLiteral("Novo produto"));
    EXPECT_EQ(menu->width(), 78);

    // Folded by the user (here while the drawer is open and the user had expanded it): closing
    // the drawer keeps it folded, and the choice is remembered.
    clicarRodape();
    ASSERT_EQ(menu->width(), 210);
    clicarRodape();
    EXPECT_TRUE(menu->EscolhaRecolhido());
    ficha->Fechar();
    EXPECT_EQ(larguras(), std::pair(78, 78));
    EXPECT_TRUE(std::filesystem::exists(CaminhoMenuRecolhido()));
    ficha->Abrir(QStringLiteral("Novo produto"));
    ficha->Fechar();
    EXPECT_EQ(menu->width(), 78);
    clicarRodape();
    EXPECT_EQ(menu->width(), 210);

    // A window wide enough for the page beside the drawer keeps the menu as it is; a drawer
    // whose page does not ask (the notices) never folds it.
    Janela->resize(1366, 768);
    ficha->Abrir(QStringLiteral("Novo produto"));
    EXPECT_EQ(menu->width(), 210);
    ficha->Fechar();
    Janela->resize(1024, 600);
    Janela->PainelAvisos()->Abrir();
    EXPECT_EQ(menu->width(), 210);
    Janela->PainelAvisos()->Fechar();
    // A drawer open while the window narrows folds the menu then.
    ficha->Abrir(QStringLiteral("Novo produto"));
    Janela->resize(1366, 768);
    EXPECT_EQ(menu->width(), 210);
    Janela->resize(1024, 600);
    EXPECT_EQ(menu->width(), 78);
}

TEST_F(Principal, FoodTableStaysOnlyForTheFoodPage) {
    Criar();
    Janela->MostrarPagina(pgProdutos);
    Gaveta(fpTabelaFood)->Abrir(QStringLiteral("Tabela do Food"));
    Gaveta(fpEstoque)->Abrir(QStringLiteral("Estoque"));
    Janela->MostrarPagina(pgIfood);
    EXPECT_TRUE(Gaveta(fpTabelaFood)->EstaAberto());
    EXPECT_FALSE(Gaveta(fpEstoque)->EstaAberto());
    // A resize gives the Food page its right margin while the table is open.
    Janela->resize(1200, 700);
    EXPECT_EQ(Espias[pgIfood]->MargemDireita(), kMargemTabelaFood);
    Servicos.FecharTabelaFood();
    EXPECT_FALSE(Gaveta(fpTabelaFood)->EstaAberto());
    Janela->resize(1210, 700);
    EXPECT_EQ(Espias[pgIfood]->MargemDireita(), 0);
    Servicos.AlternarTabelaFood();
    EXPECT_TRUE(Gaveta(fpTabelaFood)->EstaAberto());
    Janela->MostrarPagina(pgVendas);
    EXPECT_FALSE(Gaveta(fpTabelaFood)->EstaAberto());
}

TEST_F(Principal, ResizeReachesOnlyTheVisiblePageAfterTheProductLayout) {
    Criar();
    Janela->MostrarPagina(pgVendas);
    Registro.clear();
    Janela->resize(1100, 650);
    ASSERT_FALSE(Registro.empty());
    EXPECT_EQ(Registro.back(), "Reajustar:3");
    TRegistro reajustes;
    for (const std::string& r : Registro)
        if (r.rfind("Reajustar", 0) == 0) reajustes.push_back(r);
    EXPECT_EQ(reajustes, TRegistro{"Reajustar:3"});
    const auto layout = std::find(Registro.begin(), Registro.end(), "LayoutProdutos");
    EXPECT_LT(layout - Registro.begin(),
              std::find(Registro.begin(), Registro.end(), "Reajustar:3") - Registro.begin());
    // Reservations and the start page have no resize hook.
    for (int p : {pgReservas, pgInicio}) {
        Janela->MostrarPagina(p);
        Registro.clear();
        Janela->resize(1000 + p, 640);
        for (const std::string& r : Registro)
            EXPECT_EQ(r.rfind("Reajustar", 0), std::string::npos) << r;
    }
}

// ---- keys
// ----------------------------------------------------------------------------------------

TEST_F(Principal, EscClosesOneThingInOrder) {
    Criar();
    Janela->MostrarPagina(pgProdutos);
    Gaveta(fpEstoque)->Abrir(QStringLiteral("Estoque"));
    Gaveta(fpEtiquetas)->Abrir(QStringLiteral("Etiquetas"));
    Gaveta(fpVencimento)->Abrir(QStringLiteral("Vencimentos"));
    Gaveta(fpNcm)->Abrir(QStringLiteral("Sem NCM"));
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(Gaveta(fpEtiquetas)->EstaAberto());
    EXPECT_TRUE(Gaveta(fpEstoque)->EstaAberto());
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(Gaveta(fpEstoque)->EstaAberto());
    EXPECT_TRUE(Gaveta(fpNcm)->EstaAberto());
    Registro.clear();
    Tecla(Qt::Key_Escape);  // NCM, then the product page is laid out again
    EXPECT_FALSE(Gaveta(fpNcm)->EstaAberto());
    EXPECT_TRUE(Gaveta(fpVencimento)->EstaAberto());
    EXPECT_EQ(Registro, TRegistro{"LayoutProdutos"});
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(Gaveta(fpVencimento)->EstaAberto());

    // The sheets come before the page; on the Food page the food table is one of them.
    Gaveta(fpTabelaFood)->Abrir(QStringLiteral("Tabela do Food"));
    Janela->MostrarPagina(pgIfood);
    Espias[pgIfood]->PainelAberto = true;
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(Gaveta(fpTabelaFood)->EstaAberto());
    EXPECT_TRUE(Espias[pgIfood]->PainelAberto);
    Registro.clear();
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(Espias[pgIfood]->PainelAberto);
    // Only the visible page is asked.
    EXPECT_EQ(Registro, TRegistro{"Fechar:12"});
}

TEST_F(Principal, KeysPassThroughWhenNothingIsOpen) {
    Criar();
    for (int p : {pgConfigurar, pgReservas, pgCurvaAbc, pgVendas}) {
        Janela->MostrarPagina(p);
        auto* campo = new TCampoEspia(Janela->Pagina(p));
        campo->setGeometry(10, 10, 100, 30);
        campo->show();
        Janela->activateWindow();
        campo->setFocus();
        Registro.clear();
        QTest::keyClick(campo, Qt::Key_Escape);
        EXPECT_EQ(campo->Escs, 1) << p;
        // Reservations and the ABC curve are not asked on Esc; a visible page in the list is.
        for (int mudo : {pgReservas, pgCurvaAbc})
            EXPECT_EQ(std::find(Registro.begin(), Registro.end(), Nome("Fechar", mudo)),
                      Registro.end());
        if (p == pgVendas) {
            EXPECT_EQ(Registro, TRegistro{"Fechar:3"});
        }
        // Other keys are left alone.
        QTest::keyClick(campo, Qt::Key_A);
        QTest::keyClick(campo, Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(campo->text().left(1), QStringLiteral("a"));
        EXPECT_EQ(std::count(Registro.begin(), Registro.end(), "Salvar"), 0);
        delete campo;
    }
}

TEST_F(Principal, CtrlKeysActOnTheProductPageFromAnyPage) {
    Criar();
    Janela->MostrarPagina(pgVendas);
    Registro.clear();
    Tecla(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Registro, TRegistro{"Salvar"});
    Tecla(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Registro.size(), 2u);
    Tecla(Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(Gaveta(fpFicha)->EstaAberto());
    EXPECT_EQ(Gaveta(fpFicha)->Titulo->text(), QStringLiteral("Novo produto"));
    Gaveta(fpFicha)->Fechar();

    // Ctrl+F selects the search text; while the product page is hidden the key is eaten.
    QLineEdit* busca = Janela->PaginaProdutos()->CampoBusca();
    busca->setText(QStringLiteral("arroz"));
    Tecla(Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(busca->hasFocus());
    Janela->MostrarPagina(pgProdutos);
    Janela->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Janela.get()));
    Janela->Pagina(pgProdutos)->setFocus();
    Tecla(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(busca->hasFocus());
    EXPECT_EQ(busca->selectedText(), QStringLiteral("arroz"));
    EXPECT_EQ(busca->text(), QStringLiteral("arroz"));
}

// ---- portal
// --------------------------------------------------------------------------------------

TEST_F(Principal, PortalAddressAndNotices) {
    setenv("ORVALIS_SITE_URL", "https://portal.exemplo.com.br", 1);
    RecarregarConfiguracao();
    Criar();
    std::vector<QUrl> abertos;
    bool navegador = true;
    int renovacoes = 0;
    Janela->AbrirEndereco = [&](const QUrl& u) {
        abertos.push_back(u);
        return navegador;
    };
    Janela->RenovarSessao = [&] {
        ++renovacoes;
        return false;
    };
    TAvisoTela* flutuante = Janela->AvisoFlutuante();
    TAvisoTela* daFicha = Janela->PaginaProdutos()->Aviso();

    // Without tokens: an error, nothing opened.
    Janela->MostrarPagina(pgProdutos);
    Janela->AoEscolherItemMenu(16);
    EXPECT_EQ(renovacoes, 1);
    EXPECT_TRUE(abertos.empty());
    EXPECT_EQ(daFicha->Texto(), QStringLiteral("Não consegui abrir o Portal: entre de novo."));
    EXPECT_TRUE(daFicha->Erro());
    EXPECT_TRUE(daFicha->isVisible());

    DefinirTokenAcesso("eyJ.a+b/c=");
    DefinirTokenRenovacao("r&t#1");
    Janela->AoEscolherItemMenu(16);
    ASSERT_EQ(abertos.size(), 1u);
    EXPECT_EQ(abertos[0].toEncoded().toStdString(),
              "https://portal.exemplo.com.br/entrar-app#at=eyJ.a%2Bb%2Fc%3D&rt=r%26t%231");
    EXPECT_EQ(daFicha->Texto(), QStringLiteral("Abrindo o Portal no navegador…"));
    EXPECT_FALSE(daFicha->Erro());

    // From the start page the notice goes to the floating strip, which is visible.
    Janela->MostrarPagina(pgInicio);
    EXPECT_FALSE(daFicha->isVisible());
    Janela->AoClicarBloco(kBlocoCompras);
    ASSERT_EQ(abertos.size(), 2u);
    EXPECT_TRUE(abertos[1].toEncoded().endsWith("&vai=%2Forvalis-loja"));
    EXPECT_TRUE(flutuante->isVisible());
    EXPECT_EQ(flutuante->Texto(), QStringLiteral("Abrindo a loja de compras no navegador…"));
    EXPECT_TRUE(Janela->PaginaInicio()->geometry().contains(flutuante->geometry()));

    // No browser.
    navegador = false;
    Janela->MostrarPagina(pgFuncionarios);
    Servicos.AbrirPortal();
    EXPECT_EQ(flutuante->Texto(),
              QStringLiteral("Não achei um navegador neste computador para abrir o Portal."));
    EXPECT_TRUE(flutuante->Erro());
    EXPECT_TRUE(flutuante->isVisible());
    // Back on the product page the floating strip goes away.
    Janela->MostrarPagina(pgProdutos);
    EXPECT_FALSE(flutuante->isVisible());

    // Demo mode: only the notice, nothing renewed or opened.
    DefinirModoDemo(true);
    Janela->AoEscolherItemMenu(16);
    EXPECT_EQ(daFicha->Texto(), QStringLiteral("No modo de exemplo o Portal não abre o site."));
    EXPECT_FALSE(daFicha->Erro());
    Janela->MostrarPagina(pgInicio);
    Janela->AoClicarBloco(kBlocoCompras);
    EXPECT_EQ(flutuante->Texto(), QStringLiteral("No modo de exemplo o Portal não abre o site."));
    EXPECT_EQ(abertos.size(), 3u);
    EXPECT_EQ(renovacoes, 4);
}

// ---- leaving
// -------------------------------------------------------------------------------------

TEST_F(Principal, SairAndClosingAskAboutUnsavedChangesOnce) {
    Criar();
    int saidas = 0;
    Janela->AoSair = [&](TFormPrincipal*) { ++saidas; };
    Janela->PaginaProdutos()->FichaAlterada = true;
    Responder(false);
    Janela->AoEscolherItemMenu(17);
    EXPECT_EQ(saidas, 0);
    // The close button (and the window manager) ask too, and the window stays.
    QTest::mouseClick(Janela->BarraJanela()->Botao(2), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(Janela->isVisible());
    EXPECT_FALSE(Janela->close());
    EXPECT_EQ(Perguntas, 3);

    Responder(true);
    Janela->AoEscolherItemMenu(17);
    EXPECT_EQ(saidas, 1);
    EXPECT_EQ(Perguntas, 4);

    // Without AoSair the window closes, asking only once.
    Janela->AoSair = nullptr;
    Janela->PaginaProdutos()->FichaAlterada = true;
    Perguntas = 0;
    int fechadas = 0;
    Janela->AoFechar = [&](TFormPrincipal*) { ++fechadas; };
    Janela->Sair();
    EXPECT_EQ(Perguntas, 1);
    EXPECT_EQ(fechadas, 1);
    EXPECT_FALSE(Janela->isVisible());
}

// A form open in another page's drawer (a customer, a staff member) is on screen as much as the
// product form: closing the window, signing out or swapping the program asks it too, and the
// window stays while it says to keep editing.
TEST_F(Principal, ClosingAsksEveryOpenDrawerThatGuardsItsChanges) {
    Criar();
    Janela->MostrarPagina(pgClientes);
    auto* gaveta = new TPainelLateral(Janela->Pagina(pgClientes), 440);
    gaveta->Abrir(QStringLiteral("Novo cliente"));
    int perguntasGaveta = 0;
    bool descartar = false;
    gaveta->PodeFechar = [&](TPainelLateral*) {
        ++perguntasGaveta;
        return descartar;
    };
    Responder(true);  // the product form has nothing to keep
    int saidas = 0;
    Janela->AoSair = [&](TFormPrincipal*) { ++saidas; };
    EXPECT_FALSE(Janela->close());
    Janela->Sair();
    EXPECT_TRUE(Janela->isVisible());
    EXPECT_EQ(saidas, 0);
    EXPECT_EQ(perguntasGaveta, 2);
    EXPECT_TRUE(gaveta->EstaAberto());

    // A closed drawer keeps nothing on screen: it is not asked.
    gaveta->PodeFechar = nullptr;
    gaveta->Fechar();
    gaveta->PodeFechar = [&](TPainelLateral*) { return ++perguntasGaveta, false; };
    Janela->Sair();
    EXPECT_EQ(saidas, 1);
    EXPECT_EQ(perguntasGaveta, 2);

    // "Descartar" lets the window close.
    gaveta->Abrir(QStringLiteral("Novo cliente"));
    gaveta->PodeFechar = [&](TPainelLateral*) { return ++perguntasGaveta, true; };
    EXPECT_TRUE(Janela->close());
    EXPECT_EQ(perguntasGaveta, 3);
}

// The real dialog: "Continuar editando" keeps the product page.
TEST_F(Principal, TheQuestionIsTheApplicationsDialog) {
    Criar();
    Janela->MostrarPagina(pgProdutos);
    Janela->PaginaProdutos()->FichaAlterada = true;
    QString titulo;
    auto* espera = new QTimer(qApp);
    espera->setInterval(10);
    QObject::connect(espera, &QTimer::timeout, [espera, &titulo] {
        auto* d = qobject_cast<TFormDialogo*>(QApplication::activeModalWidget());
        if (!d) return;
        espera->stop();
        espera->deleteLater();
        titulo = d->Titulo->text();
        EXPECT_EQ(d->BotaoOk->Legenda(), QStringLiteral("Descartar"));
        EXPECT_EQ(d->BotaoCancelar->Legenda(), QStringLiteral("Continuar editando"));
        QTest::mouseClick(d->BotaoCancelar, Qt::LeftButton, {}, QPoint(5, 5));
    });
    espera->start();
    QPointer<QTimer> guarda(espera);
    Janela->MostrarPagina(pgVendas);
    delete guarda.data();  // still there only when no dialog came up
    EXPECT_EQ(titulo, QStringLiteral("Alterações não salvas"));
    EXPECT_EQ(Janela->PaginaAtual(), pgProdutos);
    EXPECT_TRUE(Janela->FichaAlterada());
}

// ---- redraw lock
// ---------------------------------------------------------------------------------

TEST_F(Principal, NestedRedrawLocksRedrawOnceAtTheOuterRelease) {
    Criar();
    struct TContaPinturas : QObject {
        int Pinturas = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++Pinturas;
            return false;
        }
    } conta;
    QApplication::processEvents();
    Janela->installEventFilter(&conta);
    Janela->TravarDesenho();
    Janela->TravarDesenho();
    EXPECT_EQ(Janela->TravasDesenho(), 2);
    EXPECT_FALSE(Janela->updatesEnabled());
    Janela->LiberarDesenho();
    EXPECT_FALSE(Janela->updatesEnabled());
    EXPECT_EQ(conta.Pinturas, 0);
    // The outer release redraws at once (one repaint of the window, which Qt may deliver to
    // the window in more than one paint event), and only it.
    Janela->LiberarDesenho();
    EXPECT_TRUE(Janela->updatesEnabled());
    const int pinturas = conta.Pinturas;
    EXPECT_GT(pinturas, 0);
    Janela->LiberarDesenho();  // unbalanced release: nothing
    EXPECT_EQ(Janela->TravasDesenho(), 0);
    EXPECT_EQ(conta.Pinturas, pinturas);
    Janela->removeEventFilter(&conta);

    // A window never shown has no handle: the lock does nothing.
    TFormPrincipal oculta;
    oculta.TravarDesenho();
    EXPECT_EQ(oculta.TravasDesenho(), 0);
    EXPECT_TRUE(oculta.updatesEnabled());
}

TEST_F(Principal, ChristmasLogoOnlyInItsSeason) {
    struct Caso {
        QDate Dia;
        QRect Limites;
        bool ComFigura;
    } const casos[] = {
        {QDate(2026, 11, 16), QRect(13, 3, 42, 49), true},
        {QDate(2027, 1, 7), QRect(14, 10, 36, 36), false},  // no "logo-barra.png" here
    };
    for (const Caso& c : casos) {
        DefinirRelogioHoje([d = c.Dia] { return d; });
        TFormPrincipal janela;
        EXPECT_EQ(janela.Logo()->geometry(), c.Limites) << c.Dia.toString().toStdString();
        EXPECT_EQ(!janela.Logo()->pixmap().isNull(), c.ComFigura);
    }
    DefinirRelogioHoje(nullptr);
}

}  // namespace teste_uprincipal
