// The 99Food store panel over the site stand-in: the store state texts, the exact bodies of the
// pauses and the reopening, the confirmation, failures landing on their view's line, sections
// of the item list and presses on it, and the item pause switch.
#include "ambiente.h"
#include "backend_teste.h"
#include "core/uapi.h"
#include "core/udatahora.h"
#include "core/ulojaexemplo.h"
#include "food/upainel99.h"
#include "food/utabelafood.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace teste_upainel99 {

using namespace ov;
using namespace ov::teste;

const std::string kDelivery = "/api/pdv/delivery";
const std::string kIfood99 = "/api/pdv/ifood";

TEST(Regras99, StoreStateTexts) {
    const std::pair<const char*, const char*> casos[] = {
        {"aberta", "Loja aberta, recebendo pedidos"},
        {"pausada", "Loja pausada"},
        {"fechada", "Loja fechada"},
        {"desconectada", "Loja desconectada: abra o app do 99 num aparelho da loja"},
        {"ABERTA", "Situação da loja desconhecida"},
        {"", "Situação da loja desconhecida"},
    };
    for (const auto& [situacao, texto] : casos)
        EXPECT_EQ(TextoSituacaoLoja99(situacao), QString::fromUtf8(texto)) << situacao;
}

TEST(Regras99, SectionsFollowTheRunsOfACategory) {
    std::vector<TItem99> itens;
    ASSERT_TRUE(
        LerItens99(R"({"ok":true,"itens":[{"nome":"Pão","categoria":"Padaria"},{"nome":"Bolo",)"
                   R"("categoria":"Padaria"},{"nome":"Suco","categoria":"Bebidas"},7,)"
                   R"({"nome":"Broa","categoria":"Padaria","preco":"3","pausado":1,"codigo":12}]})",
                   itens));
    ASSERT_EQ(itens.size(), 5u);
    EXPECT_EQ(itens[3].categoria, "Outros");
    EXPECT_EQ(itens[4].codigo, "12");  // a number member as text
    EXPECT_EQ(itens[4].preco, 0);
    EXPECT_FALSE(itens[4].pausado);
    std::vector<std::string> chaves;
    for (const auto& i : itens)
        chaves.push_back(ChaveMinusculaFood(i.nome));
    std::vector<int> visiveis, topos;
    std::vector<TBloco99> blocos;
    int altura = MontarLista99(chaves, itens, "", visiveis, topos, blocos);
    EXPECT_EQ(visiveis, (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(blocos.size(), 4u);
    EXPECT_EQ(blocos[0].nome, "Padaria");
    EXPECT_EQ(blocos[0].qtd, 2);
    EXPECT_EQ(blocos[0].topo, 0);
    EXPECT_EQ(blocos[0].fim, 58 + 128);
    EXPECT_EQ(topos[0], 58);
    EXPECT_EQ(topos[1], 122);
    EXPECT_EQ(blocos[1].topo, 186 + 16);
    EXPECT_EQ(topos[2], 202 + 58);
    EXPECT_EQ(blocos[3].nome, "Padaria");  // not adjacent: a second section
    EXPECT_EQ(blocos[3].qtd, 1);
    EXPECT_EQ(altura, blocos[3].fim + 8);
    // A search (lower-cased, accents included) keeps the run rule on the matches.
    altura = MontarLista99(chaves, itens, "b", visiveis, topos, blocos);
    EXPECT_EQ(visiveis, (std::vector<int>{1, 4}));
    ASSERT_EQ(blocos.size(), 1u);
    EXPECT_EQ(blocos[0].qtd, 2);
    altura = MontarLista99(chaves, itens, ChaveMinusculaFood("PÃO"), visiveis, topos, blocos);
    EXPECT_EQ(visiveis, (std::vector<int>{0}));
    altura = MontarLista99(chaves, itens, "zzz", visiveis, topos, blocos);
    EXPECT_TRUE(visiveis.empty());
    EXPECT_TRUE(blocos.empty());
    EXPECT_EQ(altura, 8);
}

const char* const kItens =
    R"({"ok":true,"itens":[)"
    R"({"produtoId":"1","nome":"Pão","categoria":"Padaria","preco":5,"codigo":"77","no99":"ok"},)"
    R"({"produtoId":"2","nome":"Suco","categoria":"Bebidas","preco":8,"no99":"nunca"},)"
    R"({"produtoId":"3","nome":"Broa","categoria":"Padaria","preco":3,"pausado":true}]})";

class Painel99Teste : public TTesteBackend {
protected:
    // The server's clock at that hour of today (the sample store keeps the shop's hours).
    static void HoraDoServidor(double hora) {
        const TDateTime agora = AgoraLocal();
        DiferencaRelogioServidor = hora / 24 - (agora - std::floor(agora));
        ReiniciarLojaExemplo();
    }
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        EntrarSessaoTeste({.Empresa = std::nullopt, .Renovacao = std::nullopt});
        Definir("resumo", 200, R"({"ok":true,"conectado99":true})");
        Definir("loja99", 200, R"({"ok":true,"loja":{"situacao":"aberta"}})");
        Definir("itens99", 200, kItens);
        Definir("mudar_loja99", 200, R"({"ok":true,"recado":"Feito."})");
        Definir("pausar99", 200, R"({"ok":true,"recado":"Item pausado."})");
        for (const std::string& caminho : {kDelivery, kIfood99})
            Site->ResponderCom("POST", caminho, [this](const TRequisicaoRecebida& r) {
                std::lock_guard trava(FTrava);
                for (const auto& [acao, resposta] : FRespostas)
                    if (r.Corpo.find(R"("acao":")" + acao + "\"") != std::string::npos)
                        return Resposta(resposta.first, resposta.second);
                return Resposta(200, R"({"ok":true})");
            });
        Painel = std::make_unique<TPainel99>();
        Painel->resize(1100, 700);
        Painel->show();
        Painel->Confirmar = [this](const QString& titulo, const QString& texto, const QString& ok,
                                   const QString& cancelar) {
            Perguntas.push_back(titulo + "|" + texto + "|" + ok + "|" + cancelar);
            return Aceitar;
        };
    }
    void TearDown() override {
        Painel.reset();
        DiferencaRelogioServidor = 0;
        ReiniciarLojaExemplo();
        TTesteBackend::TearDown();
    }
    void Definir(const std::string& acao, int status, std::string corpo) {
        std::lock_guard trava(FTrava);
        FRespostas[acao] = {status, std::move(corpo)};
    }
    // Lets the job's end event come until the panel's slot is free.
    void Esperar() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Painel->Ocupado(); }, 10000));
    }
    std::vector<std::string> Corpos(const std::string& caminho = kDelivery) const {
        std::vector<std::string> r;
        for (const auto& q : Site->Requisicoes())
            if (q.CaminhoSemConsulta() == caminho) r.push_back(q.Corpo);
        return r;
    }
    void Ativar(int vista) {
        Painel->Vista = vista;
        Painel->Ativar();
        Esperar();
    }

    std::unique_ptr<TPainel99> Painel;
    std::vector<QString> Perguntas;
    bool Aceitar = true;

private:
    std::mutex FTrava;
    std::map<std::string, std::pair<int, std::string>> FRespostas;
};

TEST_F(Painel99Teste, FirstActivationReadsSummaryStoreAndItems) {
    Ativar(1);
    EXPECT_EQ(Corpos(kIfood99), std::vector<std::string>{R"({"acao":"resumo"})"});
    EXPECT_EQ(Corpos(),
              (std::vector<std::string>{R"({"acao":"loja99"})", R"({"acao":"itens99"})"}));
    EXPECT_TRUE(Painel->Conectado);
    EXPECT_TRUE(Painel->CaixaLoja->isVisible());
    EXPECT_FALSE(Painel->CaixaItens->isVisible());
    EXPECT_FALSE(Painel->Nota->isVisible());
    EXPECT_EQ(Painel->LinhaEstado->text(), "Loja aberta, recebendo pedidos");
    ASSERT_EQ(Painel->Itens.size(), 3u);
    EXPECT_EQ(Painel->LinhaItens->text(),
              "A chave pausa ou reativa no 99Food. O preço muda na Vovoru Ridi.");
    // No result to tell yet: the card ends below its buttons, the day's pause on the minutes'
    // row and no "Reabrir" to show.
    EXPECT_EQ(Painel->CaixaLoja->geometry(), QRect(32, 12, 620, 160));
    EXPECT_EQ(Painel->BotoesPausa[3]->y(), Painel->BotoesPausa[0]->y());
    EXPECT_FALSE(Painel->LinhaResultado->isVisibleTo(Painel->CaixaLoja));
    // Every later activation reads the state again, not the items.
    Site->EsquecerRequisicoes();
    Ativar(0);
    EXPECT_TRUE(Painel->CaixaItens->isVisible());
    EXPECT_EQ(Corpos(), std::vector<std::string>{R"({"acao":"loja99"})"});
    EXPECT_TRUE(Corpos(kIfood99).empty());
    // "Atualizar" reads the state and then the items again.
    Site->EsquecerRequisicoes();
    Painel->AtualizarLoja99();
    Esperar();
    EXPECT_EQ(Corpos(),
              (std::vector<std::string>{R"({"acao":"loja99"})", R"({"acao":"itens99"})"}));
}

TEST_F(Painel99Teste, PausesAndReopeningSendTheirBodies) {
    Ativar(1);
    Site->EsquecerRequisicoes();
    const struct {
        int Botao;
        const char* Pergunta;
        const char* Corpo;
    } casos[] = {
        {0, "Pausar a loja no 99Food por 10 minutos? Ela para de receber pedidos.",
         R"({"acao":"mudar_loja99","acaoLoja":"pausar","tempo":"10","motivo":"equipe"})"},
        {1, "Pausar a loja no 99Food por 20 minutos? Ela para de receber pedidos.",
         R"({"acao":"mudar_loja99","acaoLoja":"pausar","tempo":"20","motivo":"equipe"})"},
        {2, "Pausar a loja no 99Food por 30 minutos? Ela para de receber pedidos.",
         R"({"acao":"mudar_loja99","acaoLoja":"pausar","tempo":"30","motivo":"equipe"})"},
        {3, "Pausar a loja no 99Food pelo resto do dia? Ela para de receber pedidos.",
         R"({"acao":"mudar_loja99","acaoLoja":"pausar","tempo":"dia","motivo":"equipe"})"},
    };
    for (const auto& c : casos) {
        Perguntas.clear();
        Site->EsquecerRequisicoes();
        QTest::mouseClick(Painel->BotoesPausa[c.Botao], Qt::LeftButton);
        ASSERT_EQ(Perguntas.size(), 1u);
        EXPECT_EQ(Perguntas[0], QStringLiteral("Pausar no 99|") + QString::fromUtf8(c.Pergunta) +
                                    QStringLiteral("|Pausar|Voltar"));
        EXPECT_EQ(Painel->LinhaResultado->text(), "Enviando a pausa…");
        EXPECT_EQ(Painel->CaixaLoja->height(), 204);
        EXPECT_TRUE(Painel->LinhaResultado->isVisibleTo(Painel->CaixaLoja));
        EXPECT_GE(Painel->CaixaLoja->height(), Painel->LinhaResultado->geometry().bottom() + 1);
        Esperar();
        // The store state is read again after the change.
        EXPECT_EQ(Corpos(), (std::vector<std::string>{c.Corpo, R"({"acao":"loja99"})"}));
        EXPECT_EQ(Painel->LinhaResultado->text(), "Feito.");
    }
    // The last pause left the store paused: now it can be reopened.
    Definir("loja99", 200, R"({"ok":true,"loja":{"situacao":"pausada"}})");
    Painel->CarregarLoja();
    Esperar();
    ASSERT_TRUE(Painel->BotaoReabrir->isVisibleTo(Painel->CaixaLoja));
    Site->EsquecerRequisicoes();
    QTest::mouseClick(Painel->BotaoReabrir, Qt::LeftButton);
    EXPECT_EQ(Painel->LinhaResultado->text(), "Enviando a reabertura…");
    Esperar();
    EXPECT_EQ(Corpos(), (std::vector<std::string>{R"({"acao":"mudar_loja99","acaoLoja":"reabrir"})",
                                                  R"({"acao":"loja99"})"}));
    // A cancelled confirmation sends nothing.
    Site->EsquecerRequisicoes();
    Aceitar = false;
    Painel->PausarLoja99(10);
    EXPECT_FALSE(Painel->Ocupado());
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
    // A refusal in red, the state read again; a busy slot says so.
    Aceitar = true;
    Definir("mudar_loja99", 200, R"({"ok":false,"erro":"O 99 não deixou."})");
    Painel->PausarLoja99(0);
    Painel->ReabrirLoja99();
    EXPECT_EQ(Painel->LinhaResultado->text(), "Aguarde: ainda falando com o 99…");
    Esperar();
    EXPECT_EQ(Painel->LinhaResultado->text(), "O 99 não deixou.");
}

// "Reabrir a loja" is offered only while 99 says the store is paused or closed; the minute
// buttons have a caption that says what they do, between the state line and them.
TEST_F(Painel99Teste, ReopeningIsOfferedOnlyToAStoppedStore) {
    const struct {
        const char* Resposta;
        bool Reabrir;
    } casos[] = {
        {R"({"ok":true,"loja":{"situacao":"aberta"}})", false},
        {R"({"ok":true,"loja":{"situacao":"pausada"}})", true},
        {R"({"ok":true,"loja":{"situacao":"fechada"}})", true},
        {R"({"ok":true,"loja":{"situacao":"desconectada"}})", false},
        {R"({"ok":true,"loja":{"situacao":"?"}})", false},
        {R"({"ok":false,"erro":"Falhou a loja."})", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Resposta);
        Definir("loja99", 200, c.Resposta);
        Ativar(1);
        EXPECT_EQ(Painel->BotaoReabrir->isVisibleTo(Painel->CaixaLoja), c.Reabrir);
        // The card opens a row for "Reabrir" and closes it up again.
        EXPECT_EQ(Painel->CaixaLoja->rect().contains(Painel->BotaoReabrir->geometry()), c.Reabrir);
    }
    EXPECT_EQ(Painel->LegendaPausa->text(), "Pausar a loja no 99Food por:");
    const QRect legenda = Painel->LegendaPausa->geometry();
    EXPECT_GT(legenda.top(), Painel->LinhaEstado->geometry().bottom());
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(Painel->BotoesPausa[i]->y(), legenda.bottom()) << i;
        EXPECT_LE(Painel->BotoesPausa[i]->y() - legenda.bottom(), 8) << i;
    }
    EXPECT_LE(Painel->LegendaPausa->fontMetrics().horizontalAdvance(Painel->LegendaPausa->text()),
              legenda.width());
    EXPECT_TRUE(Painel->CaixaLoja->rect().contains(Painel->BotoesPausa[3]->geometry()));
}

// In demo mode a pause stops the sample store at once and offers its reopening, which takes
// it back.
TEST_F(Painel99Teste, TheDemoStoreOffersReopeningOnlyWhilePaused) {
    DefinirModoDemo(true);
    // Outside the shop's hours the sample store is closed, and may be opened again.
    HoraDoServidor(23.5);
    Painel->Vista = 1;
    Painel->Ativar();
    EXPECT_EQ(Painel->LinhaEstado->text(), "Loja fechada");
    EXPECT_TRUE(Painel->BotaoReabrir->isVisibleTo(Painel->CaixaLoja));
    HoraDoServidor(10);
    Painel->Ativar();
    EXPECT_EQ(Painel->LinhaEstado->text(), "Loja aberta, recebendo pedidos");
    EXPECT_FALSE(Painel->BotaoReabrir->isVisibleTo(Painel->CaixaLoja));
    QTest::mouseClick(Painel->BotoesPausa[1], Qt::LeftButton);
    EXPECT_EQ(Painel->LinhaEstado->text(), "Loja pausada");
    ASSERT_TRUE(Painel->BotaoReabrir->isVisibleTo(Painel->CaixaLoja));
    QTest::mouseClick(Painel->BotaoReabrir, Qt::LeftButton);
    EXPECT_EQ(Painel->LinhaEstado->text(), "Loja aberta, recebendo pedidos");
    EXPECT_FALSE(Painel->BotaoReabrir->isVisibleTo(Painel->CaixaLoja));
    DefinirModoDemo(false);
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
}

TEST_F(Painel99Teste, FailuresLandOnTheirViewsLine) {
    Definir("resumo", 200, R"({"ok":false,"erro":"Sem loja."})");
    Ativar(1);
    EXPECT_FALSE(Painel->Conectado);
    EXPECT_FALSE(Painel->ResumoLido);
    EXPECT_TRUE(Painel->Nota->isVisible());
    EXPECT_EQ(Painel->Nota->text(), "Sem loja.");
    // Asked again on the next activation; not connected: the note's own text.
    Definir("resumo", 200, R"({"ok":true,"conectado99":false})");
    Ativar(1);
    EXPECT_TRUE(Painel->ResumoLido);
    EXPECT_TRUE(Painel->Nota->isVisible());
    EXPECT_FALSE(Painel->CaixaLoja->isVisible());
    EXPECT_TRUE(Painel->Nota->text().startsWith("Esta loja ainda não está ligada ao 99Food."));
    EXPECT_TRUE(Corpos().empty());
    // Connected, the state and the items failing.
    Painel->ResumoLido = false;
    Definir("resumo", 200, R"({"ok":true,"conectado99":true})");
    Definir("loja99", 500, R"({"ok":false,"erro":"Falhou a loja."})");
    Definir("itens99", 200, R"([1])");
    Ativar(1);
    EXPECT_EQ(Painel->LinhaEstado->text(), "Falhou a loja.");
    EXPECT_EQ(Painel->LinhaItens->text(), "Resposta inesperada do servidor.");
    EXPECT_FALSE(Painel->ItensCarregados);
    // An unknown state.
    Definir("loja99", 200, R"({"ok":true,"loja":{"situacao":"?"}})");
    Ativar(1);
    EXPECT_EQ(Painel->LinhaEstado->text(), "Situação da loja desconhecida");
}

TEST_F(Painel99Teste, TheItemListAndItsSwitches) {
    Ativar(0);
    Painel->Reajustar(Painel->width());
    TLista99* lista = Painel->Lista;
    // Three sections: Padaria, Bebidas, Padaria again.
    ASSERT_EQ(Painel->Blocos.size(), 3u);
    EXPECT_EQ(Painel->Blocos[2].nome, "Padaria");
    // A press between sections (the second section's header) hits no row.
    const int entre = Painel->Blocos[1].topo + 30;
    EXPECT_EQ(lista->LinhaEm(entre), -1);
    EXPECT_EQ(lista->LinhaEm(Painel->Blocos[0].fim + 4), -1);
    EXPECT_EQ(lista->LinhaEm(Painel->Topos[1] + 10), 1);
    QTest::mouseClick(lista, Qt::LeftButton, {}, QPoint(lista->width() - 180, entre));
    EXPECT_FALSE(Painel->Ocupado());
    // The switch of the first item pauses it.
    const QPoint chave = lista->AreaChave(0).center();
    QTest::mouseClick(lista, Qt::LeftButton, {}, chave);
    ASSERT_TRUE(Painel->Ocupado());
    EXPECT_TRUE(Painel->Itens[0].enviando);
    // A second press on it while it is sent does nothing; another item waits.
    QTest::mouseClick(lista, Qt::LeftButton, {}, chave);
    Painel->PausarItem99(1);
    EXPECT_EQ(Painel->LinhaItens->text(), "Aguarde: ainda falando com o 99…");
    Esperar();
    EXPECT_FALSE(Painel->Itens[0].enviando);
    EXPECT_TRUE(Painel->Itens[0].pausado);
    EXPECT_EQ(Painel->LinhaItens->text(), "Item pausado.");
    auto corpos = Corpos();
    EXPECT_EQ(corpos.back(), R"({"acao":"pausar99","produtoId":"1","pausar":true})");
    // A refused resume keeps the switch as it was.
    Definir("pausar99", 200, R"({"ok":false,"erro":"Não pode agora."})");
    Painel->PausarItem99(2);  // "Broa", paused: resume
    Esperar();
    EXPECT_EQ(Corpos().back(), R"({"acao":"pausar99","produtoId":"3","pausar":false})");
    EXPECT_TRUE(Painel->Itens[2].pausado);
    EXPECT_FALSE(Painel->Itens[2].enviando);
    EXPECT_EQ(Painel->LinhaItens->text(), "Não pode agora.");
    // The search; nothing matching.
    Painel->CampoBusca->setText(QStringLiteral("PÃO"));
    EXPECT_EQ(Painel->Visiveis, std::vector<int>{0});
    Painel->CampoBusca->setText(QStringLiteral("nada"));
    EXPECT_TRUE(Painel->Visiveis.empty());
    EXPECT_FALSE(lista->grab().isNull());
}

// Beside the settings drawer of a 1024-px window (the panel gets 486 px) an item row stacks:
// the price beside the name, the state pill (with its word) and the switch under the price, and
// the line under the name on two lines of its own, whole. Wide, the old figures stand; between
// the two, the line under the name stays one line beside the pill.
TEST_F(Painel99Teste, BesideADrawerTheItemsKeepTheirStateSwitchAndPrice) {
    Ativar(0);
    const TColunas99 largo = Colunas99(1036, 340);
    EXPECT_FALSE(largo.Empilhada);
    EXPECT_EQ(largo.Pilula, 1036 - 304);
    EXPECT_EQ(largo.Chave, 1036 - 202);
    EXPECT_EQ(largo.FimNome, 1036 - 316);
    EXPECT_EQ(largo.Altura, kAlturaItem99);
    const TColunas99 medio = Colunas99(632, 340);
    EXPECT_TRUE(medio.Empilhada);
    EXPECT_FALSE(medio.TextoEmDuas);
    EXPECT_GE(medio.FimTexto - 16, 340);
    EXPECT_EQ(medio.Altura, kAlturaItem99);

    // The sample catalogue's items, with their full-length codes.
    Painel->Itens = ItensDemo99();
    Painel->AplicarFiltro();
    Painel->resize(486, 492);
    Painel->LarguraVisivel = 486;
    Painel->Reajustar(486);
    TLista99* lista = Painel->Lista;
    const QRect naPagina(lista->mapTo(Painel.get(), QPoint(0, 0)), lista->size());
    EXPECT_LE(naPagina.right() + 1, 486 - 24);
    const int w = lista->width();
    const TColunas99 c = Painel->Colunas();
    ASSERT_TRUE(c.Empilhada);
    EXPECT_TRUE(c.TextoEmDuas);
    EXPECT_EQ(Painel->AlturaItem, kAlturaItem99DuasLinhas);
    EXPECT_EQ(lista->AlturaDaLinha(0), kAlturaItem99DuasLinhas);
    ASSERT_GE(Painel->Topos.size(), 2u);
    EXPECT_EQ(Painel->Topos[1] - Painel->Topos[0], kAlturaItem99DuasLinhas);
    // The pill keeps its word and stands clear of the switch and of the texts beside it.
    EXPECT_GE(c.Pilula, c.FimTexto);
    const QRect chave = lista->AreaChave(0);
    EXPECT_EQ(chave.left(), c.Chave);
    EXPECT_LE(c.Pilula + 92, chave.left() + 4);
    EXPECT_LE(chave.right() + 1 - 4, w - 34);
    // Each part of the line under the name reads whole, and so does a catalogue name beside
    // its price.
    const QFontMetrics fina(FonteKit(13, 0));
    for (const TItem99& item : Painel->Itens) {
        EXPECT_GE(c.FimTexto - 16, fina.horizontalAdvance(CodigoItem99(item))) << item.nome;
        EXPECT_GE(c.FimTexto - 16, fina.horizontalAdvance(OrigemItem99(item))) << item.nome;
    }
    const QFontMetrics negrito(FonteKit(17, 2));
    EXPECT_GE(w - 34 - negrito.horizontalAdvance(QStringLiteral("R$ 30,69")) - 12 - 16,
              negrito.horizontalAdvance(QStringLiteral("Arroz Agulhinha Tipo 1 5kg")));
    // The switch still answers where it is drawn.
    QTest::mouseClick(lista, Qt::LeftButton, {}, chave.center());
    EXPECT_TRUE(Painel->Ocupado());
    Esperar();
    // Wide again, the rows take their old height.
    Painel->resize(1100, 492);
    Painel->LarguraVisivel = 1100;
    Painel->Reajustar(1100);
    EXPECT_FALSE(Painel->Colunas().Empilhada);
    EXPECT_EQ(Painel->Topos[1] - Painel->Topos[0], kAlturaItem99);
}

TEST_F(Painel99Teste, DemoModeSendsNothingAndAtualizarShowsTheDemoAgain) {
    DefinirModoDemo(true);
    HoraDoServidor(10);
    Ativar(1);
    EXPECT_TRUE(Painel->Conectado);
    EXPECT_EQ(Painel->LinhaEstado->text(), "Loja aberta, recebendo pedidos");
    // The sample catalogue's products: what is past its date paused, what has no stock
    // sold out.
    const std::vector<TItem99> amostra = ItensDemo99();
    ASSERT_EQ(Painel->Itens.size(), amostra.size());
    ASSERT_GT(amostra.size(), 1u);
    bool pausado = false, semEstoque = false;
    for (size_t i = 0; i < amostra.size(); ++i) {
        EXPECT_EQ(Painel->Itens[i].nome, amostra[i].nome);
        EXPECT_EQ(Painel->Itens[i].pausado, amostra[i].pausado);
        pausado = pausado || amostra[i].pausado;
        semEstoque = semEstoque || amostra[i].semEstoque;
    }
    EXPECT_TRUE(pausado);
    EXPECT_TRUE(semEstoque);
    ASSERT_FALSE(Painel->Itens[0].pausado);
    Painel->PausarLoja99(20);
    EXPECT_EQ(Painel->LinhaEstado->text(), "Loja pausada");
    Painel->PausarItem99(0);
    EXPECT_TRUE(Painel->Itens[0].pausado);
    Painel->AtualizarLoja99();
    EXPECT_EQ(Painel->LinhaEstado->text(), "Loja aberta, recebendo pedidos");
    EXPECT_FALSE(Painel->Itens[0].pausado);
    Painel->ReabrirLoja99();
    EXPECT_FALSE(Painel->Ocupado());
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
    DefinirModoDemo(false);
}

}  // namespace teste_upainel99
