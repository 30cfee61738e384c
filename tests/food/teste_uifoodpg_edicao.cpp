// The Food page's menu editing over the site stand-in: the exact bodies of every menu change,
// the editors' checks in order, the results and their messages, the in-place price editor
// against rebuilds, the photo preparation and the product search of the item editor.
#include "ambiente.h"
#include "backend_teste.h"
#include "esc_janela.h"
#include "food/uifoodpg.h"
#include "widgets/ucombo.h"
#include "widgets/ucontroles.h"
#include "widgets/uinterruptor.h"
#include "widgets/upainellateral.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <thread>

namespace teste_uifoodpg_edicao {

using namespace ov;
using namespace ov::teste;

// Drives the Food page's menu editing against a local test site that answers every POST to one
// path. It checks the exact JSON body each change sends, the order of the editors' checks, the
// messages and their colour, and the page's state after success or failure. The fixture loads a
// fixed menu once and then routes replies by the body's action, so a test sets one action's reply
// with Definir, acts, and waits with Esperar until both work slots are free. Rows are found with
// Linha by kind and indices, and clicks go to numbered zones of those rows. The free helpers for
// photo preparation, product search and option price parsing are tested directly at the end.
const std::string kCaminhoIfood = "/api/pdv/ifood";

// Two categories (the first with an external code), an item with one option group, a paused
// drink; the shop's products: ten "Pão" products, one of them with two add-on groups, and one
// without a platform price.
std::string CardapioEdicao() {
    // Builds ten products p1 to p10. Each code is "70" plus the number, so p2 gets "702" and p10
    // gets "7010". Each platform price is the number plus a half, so p2 costs 2.5, which later
    // goes out as "preco":2.50.
    std::string produtos;
    for (int i = 1; i <= 10; ++i) {
        if (i > 1) produtos += ",";
        produtos += R"({"id":"p)" + std::to_string(i) + R"(","codigo":"70)" + std::to_string(i) +
                    R"(","nome":"Pão )" + std::to_string(i) + R"(","descricao":"Pão da casa",)" +
                    R"("precoIfood":)" + std::to_string(i) + ".5";
        // Only p2 carries product groups, which is why choosing it later sends gruposDoProduto
        // with two entries and the note speaks of 2 groups.
        if (i == 2) produtos += R"(,"grupos":[{"nome":"Molhos"},{"nome":"Extras"}])";
        produtos += "}";
    }
    // p99 has an empty code and a null price: the editor then fills the code with the id and
    // leaves the price empty, as ItemChecksInOrder shows.
    produtos += R"(,{"id":"p99","codigo":"","nome":"Bolo sem preço","precoIfood":null})";
    // c1 holds i1 (price 20, one group with o1 at 3 and a paused o2 at 2) and i2; c2 holds the
    // paused i3. Only c1 has an externalCode, which decides whether a category save sends one.
    return R"({"ok":true,"podeEditar":true,"painel":{"categorias":[)"
           R"({"id":"c1","name":"Lanches","externalCode":"L1","index":0,"status":"AVAILABLE","items":[)"
           R"({"id":"i1","name":"X-Tudo","externalCode":"101","price":{"value":20},)"
           R"("optionGroups":[{"id":"g1","name":"Adicionais","options":[)"
           R"({"id":"o1","name":"Bacon","price":{"value":3}},)"
           R"({"id":"o2","name":"Ovo","price":{"value":2},"status":"UNAVAILABLE"}]}]},)"
           R"({"id":"i2","name":"X-Salada","price":{"value":18}}]},)"
           R"({"id":"c2","name":"Bebidas","index":1,"items":[)"
           R"({"id":"i3","name":"Suco","status":"UNAVAILABLE","price":{"value":7}}]}],)"
           R"("produtos":[)" +
           produtos + "]}}";
}

// Shows a page with the menu above loaded and routes each request's reply by its action; the
// replies map sits behind FTrava because both Definir and the site's responder touch it.
class EdicaoFood : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        // The platform state is cleared before and after each test, so one test's leftovers cannot
        // reach the next.
        LimparEstadoIfood();
        EntrarSessaoTeste({.Empresa = std::nullopt});
        // The menu reply has to exist before Ativar, which starts the first load.
        Definir("cardapio", 200, CardapioEdicao());
        // The first map entry whose action appears as "acao":"name" in the body wins; the closing
        // quote keeps one action from matching a longer name. Unmatched actions get ok with ms
        // 400, which the page shows as "0,4 s".
        Site->ResponderCom("POST", kCaminhoIfood, [this](const TRequisicaoRecebida& r) {
            std::lock_guard trava(FTrava);
            for (const auto& [acao, resposta] : FRespostas)
                if (r.Corpo.find(R"("acao":")" + acao + "\"") != std::string::npos)
                    return Resposta(resposta.first, resposta.second);
            return Resposta(200, R"({"ok":true,"ms":400})");
        });
        Pagina = std::make_unique<TPaginaIfood>();
        // A fixed clock, so anything the page derives from the current time is the same on every
        // run.
        Pagina->Agora = [this] { return FAgora; };
        Pagina->resize(1300, 800);
        Pagina->show();
        Pagina->DefinirEstadoFood(true, false, true, 1);
        Pagina->Ativar();
        // Waits out the first menu load, then forgets its requests so each test compares only the
        // bodies its own actions send.
        Esperar();
        Site->EsquecerRequisicoes();
    }
    void TearDown() override {
        // The page goes first so nothing of it can act on the state cleared next.
        Pagina.reset();
        LimparEstadoIfood();
        TTesteBackend::TearDown();
    }
    // Replaces the reply for one action; only requests that arrive afterwards get it.
    void Definir(const std::string& acao, int status, std::string corpo) {
        std::lock_guard trava(FTrava);
        FRespostas[acao] = {status, std::move(corpo)};
    }
    // Lets the jobs' end events come until both slots are free.
    void Esperar() {
        // qWaitFor keeps processing events while it polls, which is what lets the jobs' results
        // reach the page; it gives up after 10 s.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                return !Pagina->TrabalhoPrincipalOcupado() && !Pagina->TrabalhoLojaOcupado();
            },
            10000));
    }
    std::vector<std::string> Corpos() const {
        std::vector<std::string> r;
        // Only requests to the platform path count, with any query string ignored, in the order
        // the site saw them.
        for (const auto& q : Site->Requisicoes())
            if (q.CaminhoSemConsulta() == kCaminhoIfood) r.push_back(q.Corpo);
        return r;
    }
    std::string UltimoCorpo() const {
        const auto c = Corpos();
        // An empty string when nothing was sent.
        return c.empty() ? std::string() : c.back();
    }
    // The list row of that kind and indices; -1 when not shown.
    int Linha(int tipo, int categoria, int item = -1, int grupo = -1, int opcao = -1) const {
        // A negative item, group or option index matches any, so Linha(0, 1) finds category 1's
        // row and Linha(3, 0, 0, 0, 1) the second option of the first group of the first item. The
        // tests use kind 0 for categories, 1 for items and 3 for options.
        const auto& linhas = Pagina->Lista->Linhas();
        for (size_t i = 0; i < linhas.size(); ++i) {
            const TLinhaIf& l = linhas[i];
            if (l.Tipo == tipo && l.Categoria == categoria && (item < 0 || l.Item == item) &&
                (grupo < 0 || l.Grupo == grupo) && (opcao < 0 || l.Opcao == opcao))
                return static_cast<int>(i);
        }
        return -1;
    }
    void AbrirGrupos() {
        // Zone 6 on an item row toggles its groups, so it is clicked only when they are closed; a
        // second click would hide the option rows that Linha looks for.
        if (!Pagina->ItemAberto("i1")) Pagina->ClicarZona(Linha(1, 0, 0), 6);
    }
    const TOpcaoIf& Opcao(int o) const {
        // Reads straight from the page's model, so it shows whether a change was applied locally.
        return Pagina->Categorias()[0].Itens[0].Grupos[0].Opcoes[static_cast<size_t>(o)];
    }
    QString Mensagem() const { return Pagina->MensagemCardapio->text(); }
    QString MensagemEditor() const { return Pagina->MensagemEditor->text(); }
    bool Vermelho(QLabel* rotulo) const {
        // True when the label's text has the error colour; success messages must leave it false.
        return rotulo->palette().color(QPalette::WindowText) == CorRGB(0xE7000B);
    }
    std::string Foto(int largura, int altura, const char* nome) {
        // A solid RGB picture saved as PNG in the data folder; the returned path is what the
        // editor or PrepararFotoIfood reads.
        QImage imagem(largura, altura, QImage::Format_RGB32);
        imagem.fill(QColor(200, 40, 40));
        const std::string caminho = PastaDados() + "/" + nome;
        EXPECT_TRUE(imagem.save(QString::fromStdString(caminho), "PNG"));
        return caminho;
    }

    std::unique_ptr<TPaginaIfood> Pagina;
    TDateTime FAgora = DataHoraTeste(2026, 12, 14, 15, 0);

private:
    std::mutex FTrava;
    std::map<std::string, std::pair<int, std::string>> FRespostas;
};

TEST_F(EdicaoFood, TheEditorIsConnected) {
    // With editing allowed, both create buttons show, and all eleven products of the menu reply
    // are loaded.
    EXPECT_TRUE(Pagina->EdicaoCardapio);
    EXPECT_TRUE(Pagina->PodeEditar());
    EXPECT_TRUE(Pagina->BotaoNovoItem->isVisible());
    EXPECT_TRUE(Pagina->BotaoNovaCategoria->isVisible());
    EXPECT_EQ(Pagina->Produtos.size(), 11u);
}

TEST_F(EdicaoFood, MenuBodies) {
    // The new category's reply gives id c9, which then shows up in the conferir list of the reload
    // that follows.
    Definir("categoria_salvar", 200, R"({"ok":true,"id":"c9"})");
    struct TCaso {
        const char* Nome;
        std::function<void()> Fazer;
        std::string Corpo;
        QString Mensagem;
        std::function<bool()> Depois = [] { return true; };
    };
    // The cases run in order on one page and build on each other: the option states and the
    // conferir list each case sees come from the cases before it.
    const std::vector<TCaso> casos = {
        {"pausar item", [&] { Pagina->ClicarZona(Linha(1, 0, 0), 2); },
         R"({"acao":"status","itemId":"i1","status":"UNAVAILABLE"})",
         QStringLiteral("“X-Tudo” pausado no iFood em 0,4 s."),
         [&] { return !Pagina->Categorias()[0].Itens[0].Disponivel; }},
        {"reativar item", [&] { Pagina->ClicarZona(Linha(1, 1, 0), 2); },
         R"({"acao":"status","itemId":"i3","status":"AVAILABLE"})",
         QStringLiteral("“Suco” reativado no iFood em 0,4 s."),
         [&] { return Pagina->Categorias()[1].Itens[0].Disponivel; }},
        {"pausar opção",
         [&] {
             // The option rows exist only while the item's groups are open.
             AbrirGrupos();
             // Zone 8 of an option row toggles its availability; o1 starts available, so this
             // pauses it.
             Pagina->ClicarZona(Linha(3, 0, 0, 0, 0), 8);
         },
         R"({"acao":"opcao","optionId":"o1","status":"UNAVAILABLE"})",
         QStringLiteral("Complemento “Bacon” pausado em 0,4 s."),
         [&] { return !Opcao(0).Disponivel; }},
        {"reativar opção",
         [&] {
             AbrirGrupos();
             // o2 starts paused, so the same zone reactivates it.
             Pagina->ClicarZona(Linha(3, 0, 0, 0, 1), 8);
         },
         R"({"acao":"opcao","optionId":"o2","status":"AVAILABLE"})",
         QStringLiteral("Complemento “Ovo” reativado em 0,4 s."),
         [&] { return Opcao(1).Disponivel; }},
        {"preço com vírgula",
         [&] {
             AbrirGrupos();
             // Zone 7 opens the in-place price editor; the comma decimal 12,90 goes out as 12.90,
             // with two decimals.
             Pagina->ClicarZona(Linha(3, 0, 0, 0, 0), 7);
             Pagina->EditorPreco->setText(QStringLiteral("12,90"));
             Pagina->SalvarPrecoOpcao();
         },
         R"({"acao":"opcao","optionId":"o1","valor":12.90})",
         QStringLiteral("Preço do complemento “Bacon” alterado para R$ 12,90 no iFood em 0,4 s."),
         [&] { return Opcao(0).Preco == 12.9; }},
        {"preço com ponto",
         [&] {
             AbrirGrupos();
             Pagina->ClicarZona(Linha(3, 0, 0, 0, 1), 9);
             Pagina->EditorPreco->setText(QStringLiteral("12.90"));
             // Zone 9 opened the price editor too, and Return saves like SalvarPrecoOpcao; the dot
             // decimal gives the same 12.90. By now the successful changes touched c1 and c2, and
             // Conferir holds each of them once, hence size 2.
             QTest::keyClick(Pagina->EditorPreco, Qt::Key_Return);
         },
         R"({"acao":"opcao","optionId":"o2","valor":12.90})",
         QStringLiteral("Preço do complemento “Ovo” alterado para R$ 12,90 no iFood em 0,4 s."),
         [&] { return Opcao(1).Preco == 12.9 && Pagina->Conferir.size() == 2; }},
        {"nova categoria",
         [&] {
             // A new category goes out with an empty id and the next index, 2 after c1 and c2. The
             // name is trimmed, so "  Doces " becomes "Doces", and the switch turned off sends
             // UNAVAILABLE.
             Pagina->NovaCategoria();
             Pagina->EditorCategoria->CampoNome->setText(QStringLiteral("  Doces "));
             Pagina->EditorCategoria->Chave->DefinirLigado(false);
             Pagina->EditorCategoria->Salvar();
         },
         R"({"acao":"categoria_salvar","id":"","nome":"Doces","status":"UNAVAILABLE","index":2})",
         QStringLiteral("Categoria “Doces” criada no iFood."),
         [&] {
             // The reply's id goes with the silent reload that follows.
             return !Pagina->Gaveta->EstaAberto() &&
                    UltimoCorpo().find(R"("conferir":["c1","c2","c9"])") != std::string::npos;
         }},
        {"editar categoria com código",
         [&] {
             // Zone 5 on a category row opens its editor filled in; saving it unchanged still
             // sends the full body, with externalCode only because c1 has one.
             Pagina->ClicarZona(Linha(0, 0), 5);
             Pagina->EditorCategoria->Salvar();
         },
         R"({"acao":"categoria_salvar","id":"c1","nome":"Lanches","status":"AVAILABLE","index":0,"externalCode":"L1"})",
         QStringLiteral("Categoria “Lanches” atualizada no iFood.")},
        {"editar categoria sem código",
         [&] {
             // c2 has no externalCode, so the key is left out instead of being sent empty.
             Pagina->ClicarZona(Linha(0, 1), 5);
             Pagina->EditorCategoria->Salvar();
         },
         R"({"acao":"categoria_salvar","id":"c2","nome":"Bebidas","status":"AVAILABLE","index":1})",
         QStringLiteral("Categoria “Bebidas” atualizada no iFood.")},
    };
    // Corpos()[0] is the change itself: some changes are followed by a reload, which adds a second
    // body.
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Nome);
        Site->EsquecerRequisicoes();
        c.Fazer();
        Esperar();
        ASSERT_FALSE(Corpos().empty());
        EXPECT_EQ(Corpos()[0], c.Corpo);
        EXPECT_EQ(Mensagem(), c.Mensagem);
        // Success messages go to the menu line without the error colour, and no id stays marked as
        // being sent.
        EXPECT_FALSE(Vermelho(Pagina->MensagemCardapio));
        EXPECT_TRUE(Pagina->IdEmEnvio().empty());
        EXPECT_TRUE(c.Depois());
    }
}

TEST_F(EdicaoFood, NewItemBodies) {
    // The upload reply gives the image path that the later save must carry.
    Definir("foto", 200, R"({"ok":true,"imagePath":"fotos/1.jpg"})");
    struct TCaso {
        const char* Nome;
        std::function<void()> Preparar;
        std::string Corpo;
    };
    // Each case starts from a fresh NovoItem. The requests are forgotten after any photo upload,
    // so Corpos()[0] is the save.
    const std::vector<TCaso> casos = {
        {"de um produto com grupos e foto",
         [&] {
             // The search folds accents and case, so "pao" finds the "Pão" products; ten match,
             // but only eight results are kept.
             Pagina->EditorItem->CampoBuscaProduto->setText(QStringLiteral("pao"));
             ASSERT_EQ(Pagina->EditorItem->ResultadosProduto.size(), 8u);
             // Result 1 is p2, the one product with groups; choosing it fills the name,
             // description, code 702 and price 2,50 from the product.
             Pagina->EditorItem->AoEscolherProduto(1);
             EXPECT_EQ(Pagina->EditorItem->NotaItem->text(),
                       QStringLiteral("Vai com 2 grupos de complementos, puxados do produto."));
             // A struck-through 3,50 above the 2,50 price goes out as precoOriginal 3.50.
             Pagina->EditorItem->CampoPrecoRiscado->setText(QStringLiteral("3,50"));
             // Combo index 1 is the second category, c2.
             Pagina->EditorItem->ComboCategoriaItem->DefinirIndice(1);
             // EnviarFoto uploads at once, before any save, as a JPEG data URI; the save later
             // sends only the returned imagePath.
             Pagina->EditorItem->EnviarFoto(QString::fromStdString(Foto(40, 30, "f.png")));
             Esperar();
             ASSERT_EQ(Corpos().size(), 1u);
             EXPECT_EQ(Corpos()[0].rfind(R"({"acao":"foto","dataUri":"data:image/jpeg;base64,)", 0),
                       0u);
             Esperar();
             EXPECT_EQ(Pagina->EditorItem->ImagemEnviada, "fotos/1.jpg");
             EXPECT_EQ(Pagina->EditorItem->TextoFoto->text(),
                       QStringLiteral("Foto enviada ao iFood. Vai junto ao salvar."));
             // Forgets the upload so the save is the first body compared.
             Site->EsquecerRequisicoes();
         },
         R"({"acao":"item_salvar","item":{"id":"","categoriaId":"c2","nome":"Pão 2","descricao":"Pão da casa","codigoPdv":"702","preco":2.50,"precoOriginal":3.50,"status":"AVAILABLE","imagePath":"fotos/1.jpg"},"gruposDoProduto":[{"nome":"Molhos"},{"nome":"Extras"}]})"},
        {"sem grupos, riscado zero, indisponível",
         [&] {
             // "pão 3" matches only Pão 3, since no other product name contains that text.
             Pagina->EditorItem->CampoBuscaProduto->setText(QStringLiteral("pão 3"));
             ASSERT_EQ(Pagina->EditorItem->ResultadosProduto.size(), 1u);
             Pagina->EditorItem->AoEscolherProduto(0);
             // A struck-through 0 counts as none: precoOriginal is left out of the body.
             Pagina->EditorItem->CampoPrecoRiscado->setText(QStringLiteral("0"));
             // The switch turned off sends UNAVAILABLE; with no category chosen, the combo stays
             // on c1.
             Pagina->EditorItem->ChaveItem->DefinirLigado(false);
         },
         R"({"acao":"item_salvar","item":{"id":"","categoriaId":"c1","nome":"Pão 3","descricao":"Pão da casa","codigoPdv":"703","preco":3.50,"status":"UNAVAILABLE"},"gruposDoProduto":[]})"},
        {"riscado igual ao preço",
         [&] {
             // No product is chosen here, so the body has no gruposDoProduto key at all, unlike
             // the empty list of the case before; the quotes in the name are escaped in the JSON.
             Pagina->EditorItem->CampoNomeItem->setText(QStringLiteral("Pastel \"grande\""));
             // The code is trimmed, so " 55 " becomes "55".
             Pagina->EditorItem->CampoCodigoPdv->setText(QStringLiteral(" 55 "));
             Pagina->EditorItem->CampoPrecoItem->setText(QStringLiteral("8,00"));
             // A struck-through price equal to the sale price is allowed and sent: 8 against 8,00
             // gives precoOriginal 8.00.
             Pagina->EditorItem->CampoPrecoRiscado->setText(QStringLiteral("8"));
         },
         R"({"acao":"item_salvar","item":{"id":"","categoriaId":"c1","nome":"Pastel \"grande\"","descricao":"","codigoPdv":"55","preco":8.00,"precoOriginal":8.00,"status":"AVAILABLE"}})"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Nome);
        // NovoItem empties the editor: the third case's description is empty although the case
        // before it had one filled from a product.
        Pagina->NovoItem();
        ASSERT_TRUE(Pagina->EditorItem->Painel->isVisible());
        Site->EsquecerRequisicoes();
        c.Preparar();
        Pagina->EditorItem->SalvarItem();
        // While the save is in flight the button shows the sending caption; after the reply it
        // goes back to "Criar no iFood".
        EXPECT_EQ(Pagina->EditorItem->BotaoSalvarItem->Legenda(),
                  QStringLiteral("Enviando ao iFood…"));
        Esperar();
        ASSERT_GE(Corpos().size(), 1u) << MensagemEditor().toStdString();
        EXPECT_EQ(Corpos()[0], c.Corpo);
        EXPECT_FALSE(Pagina->Gaveta->EstaAberto());
        EXPECT_EQ(Pagina->EditorItem->BotaoSalvarItem->Legenda(), QStringLiteral("Criar no iFood"));
        EXPECT_TRUE(Mensagem().endsWith(QStringLiteral(" criado no iFood em 0,4 s.")))
            << Mensagem().toStdString();
        // The new item's category goes with the silent reload that follows.
        ASSERT_EQ(Corpos().size(), 2u);
        // A successful create closes the drawer and starts the menu reload, which is the second
        // body.
        EXPECT_NE(Corpos()[1].find(R"("acao":"cardapio")"), std::string::npos);
    }
    // The reload's conferir list holds each category the three saves touched, once each and in the
    // order first touched: c2 from the first case, then c1 from the second and third.
    EXPECT_NE(UltimoCorpo().find(R"("conferir":["c2","c1"])"), std::string::npos) << UltimoCorpo();
}

TEST_F(EdicaoFood, ItemChecksInOrder) {
    Pagina->NovoItem();
    // Each row fails exactly one check while every earlier check passes, so the message shown
    // proves the order: name, code, price, struck-through format, struck-through against sale
    // price, and then category. Blank text counts as missing, and a price of 0 reads as no price.
    const struct {
        const char* Nome;
        const char* Codigo;
        const char* Preco;
        const char* Riscado;
        int Categoria;
        const char* Erro;
    } casos[] = {
        {"  ", "1", "5", "", 0, "Informe o nome do item."},
        {"A", " ", "5", "", 0, "Informe o código PDV do item."},
        {"A", "1", "", "", 0,
         "Este produto está sem preço na Vovoru Ridi. Defina o preço lá primeiro."},
        {"A", "1", "0", "", 0,
         "Este produto está sem preço na Vovoru Ridi. Defina o preço lá primeiro."},
        {"A", "1", "5", "abc", 0, "Preço riscado inválido."},
        {"A", "1", "5", "4,99", 0,
         "O preço original (riscado) tem que ser maior ou igual ao preço de venda."},
        {"A", "1", "5", "", -1, "Escolha a categoria do item."},
    };
    for (const auto& c : casos) {
        Pagina->EditorItem->CampoNomeItem->setText(QString::fromUtf8(c.Nome));
        Pagina->EditorItem->CampoCodigoPdv->setText(QString::fromUtf8(c.Codigo));
        Pagina->EditorItem->CampoPrecoItem->setText(QString::fromUtf8(c.Preco));
        Pagina->EditorItem->CampoPrecoRiscado->setText(QString::fromUtf8(c.Riscado));
        // Index -1 leaves no category chosen, which is the last check.
        Pagina->EditorItem->ComboCategoriaItem->DefinirIndice(c.Categoria);
        Pagina->EditorItem->SalvarItem();
        EXPECT_EQ(MensagemEditor(), QString::fromUtf8(c.Erro)) << c.Nome << c.Preco;
        EXPECT_TRUE(Vermelho(Pagina->MensagemEditor));
    }
    // No failed check sends anything.
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);

    // A product without a platform price leaves the price empty.
    Pagina->NovoItem();
    Pagina->EditorItem->CampoBuscaProduto->setText(QStringLiteral("bolo"));
    // Result 0 of "bolo" is p99: its null price leaves the price field empty, and its empty code
    // is replaced by the product id.
    Pagina->EditorItem->AoEscolherProduto(0);
    EXPECT_TRUE(Pagina->EditorItem->CampoPrecoItem->text().isEmpty());
    EXPECT_EQ(Pagina->EditorItem->CampoCodigoPdv->text(), QStringLiteral("p99"));
    // Saving then fails on the price check, with the same message as a typed 0.
    Pagina->EditorItem->SalvarItem();
    EXPECT_EQ(MensagemEditor(), QStringLiteral("Este produto está sem preço na Vovoru Ridi. "
                                               "Defina o preço lá primeiro."));

    // Category name; a menu without categories.
    Pagina->NovaCategoria();
    Pagina->EditorCategoria->CampoNome->setText(QStringLiteral("   "));
    // A blank name is trimmed to empty and refused before any request.
    Pagina->EditorCategoria->Salvar();
    EXPECT_EQ(MensagemEditor(), QStringLiteral("Dê um nome à categoria."));
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
}

TEST_F(EdicaoFood, OptionPriceEdgesAndBusySlot) {
    AbrirGrupos();
    // The row of o1, whose price 3 opens in the editor as "3,00".
    const int linha = Linha(3, 0, 0, 0, 0);
    const struct {
        const char* Texto;
        const char* Erro;  // empty: nothing shown, nothing sent
    } casos[] = {{"abc", "Preço inválido. Use só números, ex.: 12,90."},
                 {"-1", "Preço do complemento inválido."},
                 {"3,00", ""},
                 {"3.004", ""}};
    // Text that is not a number and a negative price give two different messages. "3,00" and
    // "3.004" are both taken as the unchanged price, so nothing is shown or sent.
    for (const auto& c : casos) {
        Pagina->MensagemCardapio->clear();
        Pagina->ClicarZona(linha, 7);
        ASSERT_TRUE(Pagina->EditorPreco->parentWidget()->isVisible());
        EXPECT_EQ(Pagina->EditorPreco->text(), QStringLiteral("3,00"));
        Pagina->EditorPreco->setText(QString::fromUtf8(c.Texto));
        Pagina->SalvarPrecoOpcao();
        // Every save attempt, valid or not, closes the editor and clears LinhaEmEdicao.
        EXPECT_FALSE(Pagina->EditorPreco->parentWidget()->isVisible());
        EXPECT_EQ(Pagina->LinhaEmEdicao, -1);
        EXPECT_EQ(Mensagem(), QString::fromUtf8(c.Erro)) << c.Texto;
    }
    // Esc closes without saving, and the window never sees it (the page keeps its drawer).
    {
        // Counts the Esc presses that reach the window.
        TEscDaJanela janela;
        Pagina->ClicarZona(linha, 7);
        Pagina->EditorPreco->setText(QStringLiteral("9"));
        // The open editor takes this Esc itself, so the window's count stays 0 and the typed 9 is
        // dropped.
        QTest::keyClick(Pagina->EditorPreco, Qt::Key_Escape);
        EXPECT_EQ(janela.Vistos, 0);
        EXPECT_FALSE(Pagina->EditorPreco->parentWidget()->isVisible());
        // Closed, the editor lets Esc reach the window again.
        QTest::keyClick(Pagina->EditorPreco, Qt::Key_Escape);
        EXPECT_EQ(janela.Vistos, 1);
    }
    // Neither the checks nor Esc sent anything.
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);

    // A busy main slot refuses every change.
    Definir("status", 200, R"({"ok":true,"ms":400})");
    // Pausing i2 marks it as in flight at once, before the reply comes.
    Pagina->ClicarZona(Linha(1, 0, 1), 2);
    EXPECT_EQ(Pagina->IdEmEnvio(), "i2");
    EXPECT_EQ(Mensagem(), QStringLiteral("Enviando ao iFood…"));
    // While the main slot is busy, a second status change is refused with a wait message.
    Pagina->ClicarZona(Linha(1, 0, 0), 2);
    EXPECT_EQ(Mensagem(), QStringLiteral("Aguarde: ainda falando com o iFood…"));
    // The price editor does not open either.
    Pagina->ClicarZona(linha, 7);
    EXPECT_FALSE(Pagina->EditorPreco->parentWidget()->isVisible());
    Pagina->NovoItem();
    Pagina->EditorItem->CampoNomeItem->setText(QStringLiteral("A"));
    // A new item's save is refused the same way, with the message on the page's line.
    Pagina->EditorItem->SalvarItem();
    EXPECT_EQ(Mensagem(), QStringLiteral("Aguarde: ainda falando com o iFood…"));
    Esperar();
    // Only the first status change reached the site.
    EXPECT_EQ(Site->ContarRequisicoes(), 1u);
}

TEST_F(EdicaoFood, ARebuildClosesThePriceEditorWithoutSaving) {
    AbrirGrupos();
    // Opens the editor on o2's price and types a value that must never be sent.
    Pagina->ClicarZona(Linha(3, 0, 0, 0, 1), 7);
    Pagina->EditorPreco->setText(QStringLiteral("50"));
    // Closing the groups rebuilds the list: the row now shows something else.
    Pagina->ClicarZona(Linha(1, 0, 0), 6);
    // Rebuilding the list closes the editor and forgets its row.
    EXPECT_FALSE(Pagina->EditorPreco->parentWidget()->isVisible());
    EXPECT_EQ(Pagina->LinhaEmEdicao, -1);
    // Saving now has no row to save, as the body check below shows.
    Pagina->SalvarPrecoOpcao();
    // A search and a reload do the same.
    AbrirGrupos();
    Pagina->ClicarZona(Linha(3, 0, 0, 0, 0), 7);
    // Typing in the page search rebuilds the list and closes the editor.
    Pagina->CampoBusca->setText(QStringLiteral("x"));
    EXPECT_FALSE(Pagina->EditorPreco->parentWidget()->isVisible());
    Pagina->CampoBusca->clear();
    // Reopens the editor on o1 after the search is cleared, then reloads the menu.
    Pagina->ClicarZona(Linha(3, 0, 0, 0, 0), 7);
    Pagina->CarregarCardapio(true);
    Esperar();
    EXPECT_FALSE(Pagina->EditorPreco->parentWidget()->isVisible());
    // No body of the test carried an option change, and both option prices keep their loaded
    // values.
    for (const std::string& c : Corpos())
        EXPECT_EQ(c.find(R"("acao":"opcao")"), std::string::npos) << c;
    EXPECT_DOUBLE_EQ(Opcao(0).Preco, 3);
    EXPECT_DOUBLE_EQ(Opcao(1).Preco, 2);
}

TEST_F(EdicaoFood, FailuresKeepTheMenu) {
    AbrirGrupos();
    // A 422 reply's erro text becomes the message.
    Definir("opcao", 422, R"({"ok":false,"erro":"Valor recusado."})");
    Pagina->ClicarZona(Linha(3, 0, 0, 0, 0), 7);
    Pagina->EditorPreco->setText(QStringLiteral("4"));
    Pagina->SalvarPrecoOpcao();
    // The option is marked as in flight until the failed reply arrives.
    EXPECT_EQ(Pagina->IdEmEnvio(), "o1");
    Esperar();
    EXPECT_EQ(Mensagem(), QStringLiteral("Valor recusado."));
    EXPECT_TRUE(Vermelho(Pagina->MensagemCardapio));
    // The local price stays 3, the in-flight mark clears, and no category is added to Conferir.
    EXPECT_DOUBLE_EQ(Opcao(0).Preco, 3);
    EXPECT_TRUE(Pagina->IdEmEnvio().empty());
    EXPECT_TRUE(Pagina->Conferir.empty());

    Definir("status", 500, R"({"ok":false,"erro":"iFood fora."})");
    Pagina->ClicarZona(Linha(1, 0, 0), 2);
    Esperar();
    EXPECT_EQ(Mensagem(), QStringLiteral("iFood fora."));
    // A failed pause leaves i1 available.
    EXPECT_TRUE(Pagina->Categorias()[0].Itens[0].Disponivel);

    Definir("categoria_salvar", 422, R"({"ok":false,"erro":"Nome repetido."})");
    Pagina->NovaCategoria();
    Pagina->EditorCategoria->CampoNome->setText(QStringLiteral("Lanches"));
    Pagina->EditorCategoria->Salvar();
    // The category editor shows the sending message in its own line; on failure the drawer stays
    // open with the reply's error.
    EXPECT_EQ(MensagemEditor(), QStringLiteral("Enviando ao iFood…"));
    Esperar();
    EXPECT_EQ(MensagemEditor(), QStringLiteral("Nome repetido."));
    EXPECT_TRUE(Pagina->Gaveta->EstaAberto());

    Definir("foto", 422, R"({"ok":false,"erro":"Foto recusada."})");
    Pagina->NovoItem();
    Pagina->EditorItem->EnviarFoto(QString::fromStdString(Foto(20, 20, "g.png")));
    // During the upload the photo button and text show progress; the failure resets both and
    // leaves no image path.
    EXPECT_EQ(Pagina->EditorItem->BotaoFoto->Legenda(), QStringLiteral("Enviando…"));
    EXPECT_EQ(Pagina->EditorItem->TextoFoto->text(), QStringLiteral("Enviando a foto ao iFood…"));
    Esperar();
    EXPECT_EQ(Pagina->EditorItem->BotaoFoto->Legenda(), QStringLiteral("Escolher foto…"));
    EXPECT_TRUE(Pagina->EditorItem->TextoFoto->text().isEmpty());
    EXPECT_EQ(MensagemEditor(), QStringLiteral("Foto recusada."));
    EXPECT_TRUE(Pagina->EditorItem->ImagemEnviada.empty());

    Definir("item_salvar", 422, R"({"ok":false,"erro":"Código repetido."})");
    Pagina->EditorItem->CampoNomeItem->setText(QStringLiteral("A"));
    Pagina->EditorItem->CampoCodigoPdv->setText(QStringLiteral("1"));
    Pagina->EditorItem->CampoPrecoItem->setText(QStringLiteral("5"));
    Pagina->EditorItem->SalvarItem();
    Esperar();
    EXPECT_EQ(MensagemEditor(), QStringLiteral("Código repetido."));
    // A rejected save puts back the create caption and keeps the drawer open.
    EXPECT_EQ(Pagina->EditorItem->BotaoSalvarItem->Legenda(), QStringLiteral("Criar no iFood"));
    EXPECT_TRUE(Pagina->Gaveta->EstaAberto());

    // A failed reload after a first menu: the red line, the menu stays.
    Definir("cardapio", 500, R"({"ok":false,"erro":"Sem cardápio."})");
    // A reload that fails once a menu is loaded reports on the message line instead of the error
    // panel, and the loaded categories stay.
    Pagina->CarregarCardapio(false);
    Esperar();
    EXPECT_EQ(Mensagem(), QStringLiteral("Sem cardápio."));
    EXPECT_FALSE(Pagina->PainelErro->isVisible());
    EXPECT_EQ(Pagina->Categorias().size(), 2u);
}

TEST_F(EdicaoFood, ErrorPanelBeforeAFirstMenu) {
    Definir("cardapio", 500, R"({"ok":false,"erro":"Sem cardápio."})");
    // A second page, built after the menu reply was set to fail, so its first load has no menu to
    // keep.
    TPaginaIfood outra;
    outra.resize(1300, 800);
    outra.show();
    outra.DefinirEstadoFood(true, false, true, 1);
    outra.Ativar();
    // Only this page's main slot is waited on, since Esperar watches the fixture's page.
    ASSERT_TRUE(QTest::qWaitFor([&outra] { return !outra.TrabalhoPrincipalOcupado(); }, 10000));
    EXPECT_TRUE(outra.PainelErro->isVisible());
    EXPECT_EQ(outra.TextoErro->text(), QStringLiteral("Sem cardápio."));
    // Without categories a new item is refused.
    outra.NovoItem();
    // Without categories NovoItem refuses and the drawer stays closed.
    EXPECT_EQ(outra.MensagemCardapio->text(), QStringLiteral("Crie uma categoria primeiro."));
    EXPECT_FALSE(outra.Gaveta->EstaAberto());
}

TEST_F(EdicaoFood, AReloadEmptiesTheProductResults) {
    Pagina->NovoItem();
    Pagina->EditorItem->CampoBuscaProduto->setText(QStringLiteral("pão"));
    // Eight of the ten matches are kept.
    EXPECT_EQ(Pagina->EditorItem->ResultadosProduto.size(), 8u);
    EXPECT_TRUE(Pagina->EditorItem->ResultadosBusca->isVisible());
    // The list is sized for at most five rows of 44 px plus 4 px, 5 × 44 + 4 = 224, even with
    // eight results.
    EXPECT_EQ(Pagina->EditorItem->ResultadosBusca->height(), 5 * 44 + 4);
    Pagina->CarregarCardapio(true);
    Esperar();
    // A reload replaces the products, so the old results are dropped and the list hidden.
    EXPECT_TRUE(Pagina->EditorItem->ResultadosProduto.empty());
    EXPECT_FALSE(Pagina->EditorItem->ResultadosBusca->isVisible());
    // Choosing index 0 with no results fills nothing.
    Pagina->EditorItem->AoEscolherProduto(0);
    EXPECT_TRUE(Pagina->EditorItem->CampoNomeItem->text().isEmpty());
}

// The product results stand between the search and the fields, which move down to make room:
// no field the user may still fill in lies under them. A choice puts the fields back.
TEST_F(EdicaoFood, TheProductResultsCoverNoField) {
    Pagina->NovoItem();
    TEditorItemIfood& editor = *Pagina->EditorItem;
    // Remembers where the name field's row starts, to check that it comes back there after a
    // choice.
    const int topoNome = editor.CampoNomeItem->parentWidget()->y();
    editor.CampoBuscaProduto->setText(QStringLiteral("pão"));
    QWidget* resultados = editor.ResultadosBusca;
    ASSERT_TRUE(resultados->isVisible());
    for (QWidget* campo :
         {static_cast<QWidget*>(editor.CampoNomeItem),
          static_cast<QWidget*>(editor.CampoDescricaoItem),
          static_cast<QWidget*>(editor.CampoCodigoPdv),
          static_cast<QWidget*>(editor.ComboCategoriaItem), static_cast<QWidget*>(editor.ChaveItem),
          static_cast<QWidget*>(editor.NotaItem)}) {
        // Each field's rectangle in the panel's coordinates, compared with the results' geometry
        // in their parent, here the same panel.
        const QRect r(campo->mapTo(editor.Painel, QPoint(0, 0)), campo->size());
        EXPECT_FALSE(r.intersects(resultados->geometry())) << r.y();
        // Each field moved down still ends inside the panel.
        EXPECT_LE(r.bottom() + 1, editor.Painel->height());
    }
    editor.AoEscolherProduto(0);
    EXPECT_FALSE(resultados->isVisible());
    EXPECT_EQ(editor.CampoNomeItem->parentWidget()->y(), topoNome);
    EXPECT_FALSE(editor.CampoNomeItem->text().isEmpty());
}

// "Criar no iFood" stays whole in the drawer's body at every height, clear of the message line
// while that says something (the fields take its room while it is empty); on a short body the
// fields scroll above it.
TEST_F(EdicaoFood, TheSaveButtonStaysInViewOnAShortDrawer) {
    Pagina->NovoItem();
    ASSERT_TRUE(Pagina->Gaveta->EstaAberto());
    TEditorItemIfood& editor = *Pagina->EditorItem;
    for (const QString& mensagem : {QString(), QStringLiteral("Informe o nome do item.")}) {
        Pagina->MostrarMensagemEditor(mensagem, true);
        // Drawer heights from short to tall.
        for (const int altura : {480, 544, 600, 640, 712, 900}) {
            SCOPED_TRACE(altura);
            SCOPED_TRACE(mensagem.toStdString());
            // The page is made 56 px taller than the height under test.
            Pagina->resize(946, altura + 56);
            Pagina->Arrumar();
            QWidget* corpo = Pagina->Gaveta->Corpo;
            const QRect botao(editor.BotaoSalvarItem->mapTo(corpo, QPoint(0, 0)),
                              editor.BotaoSalvarItem->size());
            EXPECT_TRUE(editor.BotaoSalvarItem->isVisible());
            // The button lies whole inside the drawer body.
            EXPECT_TRUE(corpo->rect().contains(botao));
            if (!mensagem.isEmpty()) {
                EXPECT_FALSE(botao.intersects(Pagina->MensagemEditor->geometry()));
            } else if (editor.Painel->height() > editor.RolagemItem->height()) {
                EXPECT_LE(corpo->height() - botao.bottom(), 16);  // no idle room under it
            }
            // When the fields scroll, the button lies outside the scroll area, not over it.
            EXPECT_FALSE(botao.intersects(editor.RolagemItem->geometry()) &&
                         editor.Painel->height() > editor.RolagemItem->height());
            // The panel is tall enough to hold the last field, the note.
            EXPECT_GE(editor.Painel->height(), editor.NotaItem->geometry().bottom() + 1);
        }
    }
}

TEST_F(EdicaoFood, TheResultPricesKeepAnInnerMarginAtTheRight) {
    Pagina->NovoItem();
    Pagina->EditorItem->CampoBuscaProduto->setText(QStringLiteral("pão"));
    QWidget* resultados = Pagina->EditorItem->ResultadosBusca;
    ASSERT_TRUE(resultados->isVisible());
    // Grabs the result list as drawn, so the margin is measured on pixels.
    const QImage imagem = resultados->grab().toImage();
    // The rightmost dark (text) pixel of the first row, its price.
    int direita = -1;
    // Scans y 4 to 43, the first result row here, for pixels dark in all three channels.
    for (int y = 4; y < 44; ++y)
        for (int x = 0; x < imagem.width(); ++x) {
            const QColor c = imagem.pixelColor(x, y);
            if (c.red() < 90 && c.green() < 90 && c.blue() < 90) direita = std::max(direita, x);
        }
    // The rightmost dark pixel must lie in the right half, where the price is drawn, and at least
    // 10 px from the right edge.
    ASSERT_GT(direita, imagem.width() / 2);
    EXPECT_GE(imagem.width() - 1 - direita, 10);
}

TEST_F(EdicaoFood, ZonesOpenTheEditors) {
    // Zone 4 of category row 1 opens a new item already placed in that category (c2, combo index
    // 1), available and without a photo.
    Pagina->ClicarZona(Linha(0, 1), 4);
    EXPECT_TRUE(Pagina->EditorItem->Painel->isVisible());
    EXPECT_FALSE(Pagina->EditorCategoria->Painel->isVisible());
    EXPECT_EQ(Pagina->Gaveta->Titulo->text(), QStringLiteral("Novo item no iFood"));
    EXPECT_EQ(Pagina->EditorItem->ComboCategoriaItem->ItemIndex(), 1);
    EXPECT_TRUE(Pagina->EditorItem->ChaveItem->Ligado());
    EXPECT_EQ(Pagina->EditorItem->TextoFoto->text(),
              QStringLiteral("Sem foto. O iFood mostra melhor o item com foto."));
    EXPECT_EQ(Pagina->EditorItem->BotaoSalvarItem->Legenda(), QStringLiteral("Criar no iFood"));

    // Zone 5 switches the drawer to the category editor and hides the item editor.
    Pagina->ClicarZona(Linha(0, 0), 5);
    EXPECT_FALSE(Pagina->EditorItem->Painel->isVisible());
    EXPECT_TRUE(Pagina->EditorCategoria->Painel->isVisible());
    EXPECT_EQ(Pagina->Gaveta->Titulo->text(), QStringLiteral("Editar categoria"));
    EXPECT_EQ(Pagina->EditorCategoria->CampoNome->text(), QStringLiteral("Lanches"));

    // A press on an item's name opens the existing-item editor; its save message.
    Pagina->FecharGaveta();
    const TLinhaIf& l = Pagina->Lista->Linhas()[static_cast<size_t>(Linha(1, 0, 0))];
    // A left click 30 px in and 18 px below the row's top lands on the item's name.
    QTest::mouseClick(Pagina->Lista, Qt::LeftButton, {}, QPoint(30, l.Topo + 18));
    EXPECT_TRUE(Pagina->Gaveta->EstaAberto());
    EXPECT_EQ(Pagina->EditorItem->ItemEmEdicao, "i1");
    EXPECT_EQ(Pagina->EditorItem->CategoriaOriginal, "c1");
    EXPECT_EQ(Pagina->Gaveta->Titulo->text(), QStringLiteral("Editar item do iFood"));
    // Editing an existing item hides the product search and shows the price 20 as "20,00".
    EXPECT_FALSE(Pagina->EditorItem->CampoBuscaProduto->isVisible());
    EXPECT_EQ(Pagina->EditorItem->CampoPrecoItem->text(), QStringLiteral("20,00"));
    // The note counts the item's one option group.
    EXPECT_EQ(Pagina->EditorItem->NotaItem->text(),
              QStringLiteral("1 grupo de complementos (fica como está; preço e pausa de cada "
                             "complemento mudam direto na lista)."));
    Pagina->EditorItem->ComboCategoriaItem->DefinirIndice(1);
    // The save sends the item's own id, the new category c2 and no precoOriginal. Because c2
    // differs from CategoriaOriginal c1, the message says the item was moved.
    Pagina->EditorItem->SalvarItem();
    Esperar();
    ASSERT_FALSE(Corpos().empty());
    EXPECT_EQ(
        Corpos()[0],
        R"({"acao":"item_salvar","item":{"id":"i1","categoriaId":"c2","nome":"X-Tudo","descricao":"","codigoPdv":"101","preco":20.00,"status":"AVAILABLE"}})");
    EXPECT_EQ(Mensagem(), QStringLiteral("“X-Tudo” atualizado e movido para a categoria “Bebidas” "
                                         "no iFood em 0,4 s."));

    // Settings hide both editors.
    Pagina->AlternarConfiguracoes();
    EXPECT_FALSE(Pagina->EditorItem->Painel->isVisible());
    EXPECT_FALSE(Pagina->EditorCategoria->Painel->isVisible());
    EXPECT_TRUE(Pagina->PainelConfig->isVisible());
}

TEST_F(EdicaoFood, PhotoSizesAndFailures) {
    const struct {
        int Largura, Altura, Esperada, EsperadaAltura;
    } casos[] = {{4000, 3000, 1200, 900}, {800, 600, 800, 600}, {900, 3000, 360, 1200}};
    // The longer side is brought down to 1200 and smaller pictures are kept: 4000×3000 scales by
    // 0.3 to 1200×900, 900×3000 by 0.4 to 360×1200, and 800×600 stays as it is.
    for (const auto& c : casos) {
        QImage imagem;
        std::string uri, erro;
        ASSERT_TRUE(PrepararFotoIfood(QString::fromStdString(Foto(c.Largura, c.Altura, "a.png")),
                                      imagem, uri, erro))
            << erro;
        EXPECT_EQ(imagem.width(), c.Esperada);
        EXPECT_EQ(imagem.height(), c.EsperadaAltura);
        ASSERT_EQ(uri.rfind("data:image/jpeg;base64,", 0), 0u);
        // The bytes are a JPEG of that size.
        const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(uri.substr(23)));
        QImage lida;
        ASSERT_TRUE(lida.loadFromData(bytes, "JPEG"));
        EXPECT_EQ(lida.size(), QSize(c.Esperada, c.EsperadaAltura));
        // Drawn onto white: a transparent picture is white, not black.
    }
    // Unreadable files.
    const std::string lixo = PastaDados() + "/lixo.jpg";
    {
        FILE* f = std::fopen(lixo.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("isto não é uma foto", f);
        std::fclose(f);
    }
    for (const std::string& arquivo : {lixo, PastaDados() + "/nao-existe.png"}) {
        QImage imagem;
        // uri starts non-empty to show that a failure clears it.
        std::string uri = "x", erro;
        EXPECT_FALSE(PrepararFotoIfood(QString::fromStdString(arquivo), imagem, uri, erro));
        EXPECT_EQ(erro, "Não consegui ler essa foto. Tente outra, em JPG ou PNG.");
        EXPECT_TRUE(uri.empty());
    }
    // A data URI over the limit is refused; one at the limit goes.
    const std::string media = Foto(600, 400, "m.png");
    QImage imagem;
    std::string uri, erro;
    ASSERT_TRUE(PrepararFotoIfood(QString::fromStdString(media), imagem, uri, erro));
    // The fifth argument limits the data URI's size: the URI's own length passes and one byte less
    // fails.
    const size_t tamanho = uri.size();
    EXPECT_TRUE(PrepararFotoIfood(QString::fromStdString(media), imagem, uri, erro, tamanho));
    EXPECT_FALSE(PrepararFotoIfood(QString::fromStdString(media), imagem, uri, erro, tamanho - 1));
    EXPECT_EQ(erro, "A foto ficou grande demais. Escolha uma menor.");
    // The default limit is checked by value.
    EXPECT_EQ(kLimiteFotoIfood, 3600000u);

    // Through the editor: the message in red, nothing sent.
    Pagina->NovoItem();
    // PerguntarFoto replaces the file dialog; the junk file gives the read error in red.
    Pagina->EditorItem->PerguntarFoto = [&] { return QString::fromStdString(lixo); };
    Pagina->EditorItem->EscolherFoto();
    EXPECT_EQ(MensagemEditor(),
              QStringLiteral("Não consegui ler essa foto. Tente outra, em JPG ou PNG."));
    EXPECT_TRUE(Vermelho(Pagina->MensagemEditor));
    // An empty path, as from a cancelled dialog, does nothing.
    Pagina->EditorItem->PerguntarFoto = [] { return QString(); };
    Pagina->EditorItem->EscolherFoto();
    // Neither attempt sent an upload.
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
    // Qt scales big pictures on its shared thread pool: its idle threads end here, not while
    // the leak checker stops the process at exit.
    QThreadPool::globalInstance()->waitForDone();
}

TEST(BuscaProdutoIfood, KeysOfNameAndCode) {
    TProdutosIf produtos(12);
    for (size_t i = 0; i < produtos.size(); ++i) {
        produtos[i].Nome = "Maçã " + std::to_string(i);
        produtos[i].Codigo = "C" + std::to_string(100 + i);
    }
    produtos[11].Nome = "Pêra";
    // A one-letter query returns nothing, even when padded with spaces.
    EXPECT_TRUE(BuscarProdutosIfood(produtos, "m").empty());
    EXPECT_TRUE(BuscarProdutosIfood(produtos, " ç ").empty());
    // Accents and case fold, so "maca" matches every "Maçã" name, and at most eight results come
    // back.
    EXPECT_EQ(BuscarProdutosIfood(produtos, "maca").size(), 8u);
    // After trimming and folding, "Maçã 1" matches "Maçã 1" and "Maçã 10", in product order.
    EXPECT_EQ(BuscarProdutosIfood(produtos, " MAÇÃ 1"), (std::vector<int>{1, 10}));
    // Codes are searched too and case-folded: "c111" finds C111, index 11, whose name was changed
    // to Pêra.
    EXPECT_EQ(BuscarProdutosIfood(produtos, "c111"), (std::vector<int>{11}));
    EXPECT_EQ(BuscarProdutosIfood(produtos, "pera"), (std::vector<int>{11}));

    double valor = -1;
    std::string erro;
    // An empty price reads as 0 and succeeds.
    EXPECT_TRUE(LerPrecoOpcaoIfood("", valor, erro));
    EXPECT_EQ(valor, 0);
    // With both separators, the dot groups thousands and the comma marks the decimals.
    EXPECT_TRUE(LerPrecoOpcaoIfood("1.234,5", valor, erro));
    EXPECT_DOUBLE_EQ(valor, 1234.5);
}

}  // namespace teste_uifoodpg_edicao
