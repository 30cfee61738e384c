// The "Sem NCM" sheet over the backend stand-in: which codes are barcodes, the rows, summary
// and hint, the count and the completion requests with their texts, the completion on its
// worker and the list read again, the demo, and the page's header toggle.
#include "backend_teste.h"
#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/ulojaexemplo.h"
#include "core/uprod.h"
#include "products/ubuscaprodutos.h"
#include "products/uestoquepainel.h"
#include "products/ufichaproduto.h"
#include "products/uncm.h"
#include "products/upaginaprodutos.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"

#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace teste_uncm {

using namespace ov;
using namespace ov::teste;

// Only digits are counted, so dashes are ignored. 8, 12, 13 and 14 digits pass; 3, 9 and 15
// digits, letters and the empty text do not.
TEST(TemCodigoDeBarras, CountsOnlyTheDigits) {
    const std::pair<const char*, bool> casos[] = {
        {"78912345", true},
        {"7891234567895", true},
        {"789-1234-56789-5", true},
        {"789123456789", true},
        {"17891234567892", true},
        {"123", false},
        {"ABC1", false},
        {"", false},
        {"789123456", false},
        {"178912345678923", false},
    };
    for (const auto& [codigo, esperado] : casos)
        EXPECT_EQ(TemCodigoDeBarras(codigo), esperado) << codigo;
}

// The arguments are updated, checked and unknown. "completado" is singular only when the first is
// 1, "verificados" stays plural, and the unknown clause appears only when the third is above 0.
TEST(TextoResultadoNcm, SingularPluralAndUnknown) {
    EXPECT_EQ(TextoResultadoNcm(3, 5, 2),
              QStringLiteral("3 NCM completados de 5 verificados; 2 a base ainda não conhece "
                             "(preencha na ficha)."));
    EXPECT_EQ(TextoResultadoNcm(1, 1, 0), QStringLiteral("1 NCM completado de 1 verificados."));
    EXPECT_EQ(TextoResultadoNcm(0, 4, 0), QStringLiteral("0 NCM completados de 4 verificados."));
}

// In the full list, n1 and n2 have barcode-length codes, n1 and n4 have empty or blank NCMs, n2's
// NCM is too short, n3 has no NCM, and only n5's is valid. Four products are therefore listed.
std::string ListaNcm(bool todosComNcm) {
    if (todosComNcm)
        return R"([{"id":"n1","codigo":"7891234567895","nome":"Café","preco":10,"ncm":"09012100"}])";
    return R"([{"id":"n1","codigo":"7891234567895","nome":"Café","preco":10,"ncm":""},)"
           R"({"id":"n2","codigo":"78912345","nome":"Chá","preco":5,"ncm":"1234"},)"
           R"({"id":"n3","codigo":"","nome":"Bolo","preco":8},)"
           R"({"id":"n4","codigo":"12","nome":"Pão","preco":1,"ncm":"  "},)"
           R"({"id":"n5","codigo":"7891234567000","nome":"Açúcar","preco":4,"ncm":"17019900"}])";
}

class PainelNcm : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        EntrarSessaoTeste({.Renovacao = std::nullopt, .Papel = "dono"});
        DefinirModoDemo(false);
        Contaveis = 3;
        // One handler serves both actions: the exact body {"acao":"contar"} gets the count reply,
        // and any other body gets RespostaCompletar.
        Site->ResponderCom("POST", "/api/pdv/ncm", [this](const TRequisicaoRecebida& r) {
            TRespostaSimulada s;
            if (r.Corpo == R"({"acao":"contar"})") {
                // A held count answers once released, or after 10 s at the latest.
                std::unique_lock<std::mutex> trava(FTravaContagem);
                // The predicate is checked under the same mutex SegurarContagem uses, so a release
                // is not missed. If a test never releases, the count still answers after 10 s.
                FLiberada.wait_for(trava, std::chrono::seconds(10), [this] { return !FSegurar; });
            }
            if (r.Corpo == R"({"acao":"contar"})")
                s.Corpo = RespostaContar.empty()
                              ? R"({"ok":true,"completaveis":)" + std::to_string(Contaveis) + "}"
                              : RespostaContar;
            else
                s.Corpo = RespostaCompletar;
            return s;
        });
        // Every reread returns the all-with-NCM list, so after a successful completion the
        // reloaded sheet is empty.
        Api->ResponderCom("GET", "/rest/v1/produtos", [](const TRequisicaoRecebida&) {
            TRespostaSimulada s;
            s.Corpo = ListaNcm(true);
            return s;
        });
        FJanela = std::make_unique<QWidget>();
        FJanela->resize(1200, 756);
        FJanela->show();
    }
    void TearDown() override {
        // A held count is released first so a waiting server thread finishes before the sheet and
        // window are destroyed.
        SegurarContagem(false);
        Painel.reset();
        FJanela.reset();
        CadastroProdutos().Limpar();
        DefinirModoDemo(false);
        TTesteBackend::TearDown();
    }
    // The flag changes under the lock and all waiters are woken after it is released.
    void SegurarContagem(bool segurar) {
        {
            std::lock_guard<std::mutex> trava(FTravaContagem);
            FSegurar = segurar;
        }
        FLiberada.notify_all();
    }
    // Opens the sheet; esperar: until the count it asks for has been taken.
    void Abrir(bool todosComNcm = false, bool esperar = true) {
        // The product file is written and the local catalogue reloaded, because the sheet lists
        // from that catalogue.
        ASSERT_TRUE(
            GravarArquivoAtomico(PastaDados() + "produtos-emp-1.json", ListaNcm(todosComNcm)));
        CadastroProdutos().Limpar();
        ASSERT_TRUE(CarregarProdutosLocal());
        // Reassigning destroys the previous loop iteration's sheet before the new one is built.
        Painel = std::make_unique<TPainelNcm>(FJanela.get());
        Painel->AoMudar = [this] { ++Mudancas; };
        Painel->AoAbrirProduto = [this](const std::string& id) { Abertos.push_back(id); };
        Painel->AoAtualizarProdutos = [this] { ++Atualizacoes; };
        Painel->Abrir();
        if (esperar) EsperarContagem();
    }
    // The count runs on its worker; its end event hands the answer to the sheet.
    void EsperarContagem() {
        // qWaitFor runs the event loop, so the worker's end event can be delivered, and gives up
        // after 10000 ms.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Painel->Contando(); }, 10000));
    }
    // The completion runs on its worker; its end event hands the result to the sheet.
    void EsperarConclusao() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Painel->Ocupado(); }, 10000));
    }
    // Collects bodies of any method, so both count and completion requests are seen.
    std::vector<std::string> CorposNcm() const {
        std::vector<std::string> corpos;
        for (const auto& r : Site->Requisicoes())
            if (r.Caminho == "/api/pdv/ncm") corpos.push_back(r.Corpo);
        return corpos;
    }
    QString Status() const { return Painel->Status->text(); }

    std::unique_ptr<QWidget> FJanela;
    std::unique_ptr<TPainelNcm> Painel;
    int Contaveis = 3;
    std::string RespostaContar;
    // By default the completion reply reports 5 checked, 3 updated and 2 unknown.
    std::string RespostaCompletar = R"({"ok":true,"comEan":5,"atualizados":3,"naoEncontrados":2})";
    int Mudancas = 0;
    int Atualizacoes = 0;
    std::vector<std::string> Abertos;

private:
    std::mutex FTravaContagem;
    std::condition_variable FLiberada;
    bool FSegurar = false;
};

TEST_F(PainelNcm, RowsSummaryHintAndTheCount) {
    Abrir();
    EXPECT_EQ(Painel->Gaveta()->Titulo->text(), QStringLiteral("Sem NCM"));
    EXPECT_EQ(Painel->Gaveta()->Largura, 440);
    EXPECT_EQ(Mudancas, 1);
    // n5 has a valid NCM, so four of the five are listed.
    ASSERT_EQ(Painel->Produtos().size(), 4u);
    // The white box ends under its last row (rows 52 high) and holds the list 8 px inside its
    // edges, where the status line and the button stay at the drawer's bottom.
    const int h = Painel->Gaveta()->Corpo->height();
    // The body must fit the box, which starts at y = 100 and holds four 52 px rows plus 16 px of
    // padding (224 px), with 208 px left for the rest.
    ASSERT_GE(h - 208, 4 * 52 + 16);
    // The box is 4 * 52 + 16 = 224 high. The list sits 8 px inside it, so it is 408 - 16 = 392
    // wide and 208 high.
    EXPECT_EQ(Painel->CaixaLista->geometry(), QRect(16, 100, 408, 4 * 52 + 16));
    EXPECT_EQ(Painel->Lista->geometry(), QRect(8, 8, 392, 4 * 52));
    // The button is 42 high and stays 12 px above the bottom of the body.
    EXPECT_EQ(Painel->BotaoCompletar->geometry(), QRect(16, h - 54, 408, 42));
    struct TLinha {
        const char* Id;
        const char* Detalhe;
        const char* Ncm;
    };
    // A blank NCM shows as "vazio", and an invalid one shows followed by ✕. A code that is not
    // barcode-length, or missing, adds the note to fill the NCM by hand.
    const TLinha linhas[] = {
        {"n1", "Código 7891234567895", "vazio"},
        {"n2", "Código 78912345", "1234 ✕"},
        {"n3", "Sem código · sem código de barras: preencher na mão", "vazio"},
        {"n4", "Código 12 · sem código de barras: preencher na mão", "vazio"},
    };
    for (const TLinha& l : linhas) {
        int linha = -1;
        // Rows are found by id, so the test does not depend on the order of Produtos().
        for (size_t i = 0; i < Painel->Produtos().size(); ++i)
            if (Painel->Produtos()[i].id == l.Id) linha = static_cast<int>(i);
        ASSERT_GE(linha, 0) << l.Id;
        TListItem* item = Painel->Lista->Items[linha];
        EXPECT_EQ(item->Subtitulo, QString::fromUtf8(l.Detalhe)) << l.Id;
        EXPECT_EQ(item->SubItems.value(0), QString::fromUtf8(l.Ncm)) << l.Id;
        EXPECT_EQ(item->ColunaCor, 1);
        EXPECT_EQ(item->CorTexto, CorRGB(0xE7000B));
    }
    EXPECT_EQ(Painel->Resumo->text(), QStringLiteral("4 produtos sem NCM válido"));
    EXPECT_EQ(Painel->Resumo->palette().color(QPalette::WindowText), QColor(138, 90, 18));
    EXPECT_TRUE(Painel->Dica->text().startsWith(QStringLiteral("2 ")));
    // Two have a barcode and three can be completed: the hint promises no count of its own.
    EXPECT_TRUE(Painel->Dica->text().startsWith(
        QStringLiteral("2 com código de barras: o NCM pode vir do código de barras.")));
    EXPECT_TRUE(Painel->Dica->text().endsWith(
        QStringLiteral("Sem código de barras: clique no produto e preencha na ficha.")));

    // Opening the sheet asks for the count exactly once.
    EXPECT_EQ(CorposNcm(), std::vector<std::string>{R"({"acao":"contar"})"});
    EXPECT_EQ(Painel->Completaveis(), 3);
    EXPECT_TRUE(Painel->BotaoCompletar->isVisibleTo(Painel->Gaveta()));
    EXPECT_EQ(Painel->BotaoCompletar->Legenda(),
              QStringLiteral("Completar NCM de 3 produtos pelo código de barras"));
    EXPECT_EQ(Status(), QString());

    // A click on a row opens its product.
    Painel->Lista->SetItemIndex(2);
    Painel->Lista->OnClick(Painel->Lista);
    EXPECT_EQ(Abertos, std::vector<std::string>{Painel->Produtos()[2].id});
}

TEST_F(PainelNcm, CountRepliesAndFailures) {
    struct TCaso {
        int Contaveis;
        std::string Resposta;
        const char* Status;
        bool Erro;
        const char* Botao;  // nullptr: hidden
    };
    // Two of the listed products have a barcode: once the count is in, the hint's figure of
    // those whose NCM comes from it is the button's; before it, or failing it, none is said.
    const QString semContagem = QStringLiteral(
        "2 com código de barras: o NCM pode vir do código de barras. Sem código de barras: "
        "clique no produto e preencha na ficha.");
    // A count of 0 shows a hint in the status line, not an error. The three failure replies show
    // in red, and the button is hidden whenever nothing can be completed.
    const TCaso casos[] = {
        {1, "", "", false, "Completar NCM de 1 produto pelo código de barras"},
        {0, "",
         "Nenhum dá pra completar pelo código de barras agora: preencha o NCM na ficha de cada "
         "produto.",
         false, nullptr},
        {0, R"({"ok":false})", "O servidor recusou (200).", true, nullptr},
        {0, R"({"ok":false,"erro":"Sem plano"})", "Sem plano", true, nullptr},
        {0, "texto", "Resposta inesperada do servidor (200).", true, nullptr},
    };
    // With a count, the hint names how many NCMs can come from barcodes. When the count fails, it
    // falls back to the text without that figure.
    const QString dicas[] = {
        QStringLiteral("2 com código de barras; o NCM de 1 pode vir do código de barras. Os "
                       "outros: clique no produto e preencha na ficha."),
        QStringLiteral("2 com código de barras, mas nenhum NCM vem dele agora: clique no produto "
                       "e preencha na ficha."),
        semContagem,
        semContagem,
        semContagem,
    };
    for (size_t i = 0; i < std::size(casos); ++i) {
        const TCaso& c = casos[i];
        Contaveis = c.Contaveis;
        RespostaContar = c.Resposta;
        // Each iteration opens a fresh sheet, which reads the current Contaveis and
        // RespostaContar.
        Abrir();
        EXPECT_EQ(Painel->Dica->text(), dicas[i]) << c.Resposta;
        EXPECT_EQ(Status(), QString::fromUtf8(c.Status)) << c.Resposta;
        EXPECT_EQ(Painel->StatusErro(), c.Erro) << c.Resposta;
        EXPECT_EQ(Painel->BotaoCompletar->isVisibleTo(Painel->Gaveta()), c.Botao != nullptr);
        if (c.Botao) {
            EXPECT_EQ(Painel->BotaoCompletar->Legenda(), QString::fromUtf8(c.Botao));
        }
        // Nothing to complete: the click does nothing.
        if (!c.Botao) {
            // Earlier requests are forgotten so that the check below sees only what Completar
            // sends.
            Site->EsquecerRequisicoes();
            Painel->Completar();
            EXPECT_FALSE(Painel->Ocupado());
            EXPECT_TRUE(CorposNcm().empty());
        }
    }
}

// The count may take up to a minute: the sheet opens with its list at once and the button
// comes when the answer does.
TEST_F(PainelNcm, TheCountDoesNotHoldTheWindow) {
    SegurarContagem(true);
    // The sheet is not waited for, so its state is checked while the count is still held.
    Abrir(false, false);
    EXPECT_EQ(Painel->Resumo->text(), QStringLiteral("4 produtos sem NCM válido"));
    EXPECT_EQ(Status(), QStringLiteral("Conferindo quantos dá pra completar…"));
    EXPECT_FALSE(Painel->BotaoCompletar->isVisibleTo(Painel->Gaveta()));
    EXPECT_TRUE(Painel->Contando());
    // Nothing to complete yet: the click does nothing.
    Painel->Completar();
    EXPECT_FALSE(Painel->Ocupado());

    SegurarContagem(false);
    EsperarContagem();
    EXPECT_EQ(Status(), QString());
    EXPECT_EQ(Painel->Completaveis(), 3);
    EXPECT_TRUE(Painel->BotaoCompletar->isVisibleTo(Painel->Gaveta()));
    EXPECT_EQ(CorposNcm(), std::vector<std::string>{R"({"acao":"contar"})"});
}

TEST_F(PainelNcm, NoAnswerSaysItNeedsTheInternet) {
    // With no server at all, the count fails with the internet text and the button stays hidden.
    Site.reset();
    Abrir();
    EXPECT_EQ(Status(), QStringLiteral("Sem internet. Completar o NCM só funciona com internet."));
    EXPECT_TRUE(Painel->StatusErro());
    EXPECT_FALSE(Painel->BotaoCompletar->isVisibleTo(Painel->Gaveta()));
}

TEST_F(PainelNcm, CompletionRunsOnAWorkerAndReloadsTheList) {
    Abrir();
    // Clearing both logs leaves only the completion request and the reread to be counted.
    Site->EsquecerRequisicoes();
    Api->EsquecerRequisicoes();
    Painel->Completar();
    // Right after the click the sheet is busy, the button is disabled, and the status uses the
    // counted 3.
    EXPECT_TRUE(Painel->Ocupado());
    EXPECT_FALSE(Painel->BotaoCompletar->isEnabled());
    EXPECT_EQ(Status(), QStringLiteral("Buscando o NCM de 3 produtos… (pode levar um minuto)"));
    // A second click while it runs starts nothing.
    Painel->Completar();
    EsperarConclusao();
    // The list read again has every NCM: the sheet empties and asks no count.
    EXPECT_EQ(CorposNcm(), std::vector<std::string>{R"({"acao":"completar"})"});
    EXPECT_GE(Api->ContarRequisicoes("GET", "/rest/v1/produtos"), 1u);
    // AoAtualizarProdutos fires once after a successful completion that wrote NCMs.
    EXPECT_EQ(Atualizacoes, 1);
    EXPECT_TRUE(Painel->Produtos().empty());
    EXPECT_EQ(Painel->Resumo->text(), QStringLiteral("Todos os produtos estão com NCM."));
    // This is TextoResultadoNcm(3, 5, 2) applied to the default reply.
    EXPECT_EQ(Status(), QStringLiteral("3 NCM completados de 5 verificados; 2 a base ainda não "
                                       "conhece (preencha na ficha)."));
    EXPECT_FALSE(Painel->StatusErro());
    EXPECT_TRUE(Painel->BotaoCompletar->isEnabled());
}

TEST_F(PainelNcm, ACompletionThatWritesNothingOrFailsKeepsTheList) {
    const std::pair<std::string, const char*> casos[] = {
        {R"({"ok":true,"comEan":4,"atualizados":0,"naoEncontrados":0})",
         "0 NCM completados de 4 verificados."},
        {R"({"ok":false,"erro":"Base fora do ar"})", "Base fora do ar"},
    };
    // Both replies show in red: zero updates and a refusal alike leave the list unread and
    // AoAtualizarProdutos unfired.
    for (const auto& [resposta, texto] : casos) {
        RespostaCompletar = resposta;
        Abrir();
        Api->EsquecerRequisicoes();
        Site->EsquecerRequisicoes();
        Painel->Completar();
        EsperarConclusao();
        EXPECT_EQ(Status(), QString::fromUtf8(texto));
        EXPECT_TRUE(Painel->StatusErro());
        EXPECT_EQ(Api->ContarRequisicoes("GET", "/rest/v1/produtos"), 0u);
        EXPECT_EQ(Atualizacoes, 0);
        EXPECT_EQ(Painel->Produtos().size(), 4u);
        EXPECT_TRUE(Painel->BotaoCompletar->isEnabled());
    }
}

TEST_F(PainelNcm, AnEmptyListAsksNothing) {
    // When no product lacks an NCM, the sheet sends no count, shows the summary in green, and
    // hides the hint, the button and the box.
    Abrir(true);
    EXPECT_TRUE(CorposNcm().empty());
    EXPECT_EQ(Painel->Resumo->text(), QStringLiteral("Todos os produtos estão com NCM."));
    EXPECT_EQ(Painel->Resumo->palette().color(QPalette::WindowText), QColor(10, 138, 60));
    EXPECT_EQ(Painel->Dica->text(), QString());
    EXPECT_FALSE(Painel->BotaoCompletar->isVisibleTo(Painel->Gaveta()));
    EXPECT_FALSE(Painel->CaixaLista->isVisibleTo(Painel->Gaveta()));  // no empty box
}

TEST_F(PainelNcm, OneProductIsSingular) {
    ASSERT_TRUE(GravarArquivoAtomico(
        PastaDados() + "produtos-emp-1.json",
        R"([{"id":"u1","codigo":"7891234567895","nome":"Café","preco":10,"ncm":""}])"));
    CadastroProdutos().Limpar();
    ASSERT_TRUE(CarregarProdutosLocal());
    Contaveis = 1;
    // This sheet is built without callbacks, so it needs none of them to open and complete.
    Painel = std::make_unique<TPainelNcm>(FJanela.get());
    Painel->Abrir();
    EsperarContagem();
    EXPECT_EQ(Painel->Resumo->text(), QStringLiteral("1 produto sem NCM válido"));
    EXPECT_EQ(Painel->BotaoCompletar->Legenda(),
              QStringLiteral("Completar NCM de 1 produto pelo código de barras"));
    Painel->Completar();
    // The busy text is singular when the count is 1.
    EXPECT_EQ(Status(), QStringLiteral("Buscando o NCM de 1 produto… (pode levar um minuto)"));
    EsperarConclusao();
}

TEST_F(PainelNcm, DemoCompletesTheSampleAndSendsNothing) {
    DefinirModoDemo(true);
    ReiniciarLojaExemplo();
    TProds semNcm;
    // The sample holds three products without a valid NCM.
    ASSERT_EQ(ListarProdutosSemNcm(semNcm), 3);
    Abrir();
    // The two without any NCM and with a barcode; the one typed wrong is left to the user.
    EXPECT_EQ(Painel->Completaveis(), 2);
    EXPECT_EQ(Painel->BotaoCompletar->Legenda(),
              QStringLiteral("Completar NCM de 2 produtos pelo código de barras"));
    EXPECT_TRUE(Painel->BotaoCompletar->isVisibleTo(Painel->Gaveta()));
    // Three have a barcode, and the hint says of how many the NCM comes from it: the button's.
    EXPECT_EQ(Painel->Dica->text(),
              QStringLiteral("3 com código de barras; o NCM de 2 pode vir do código de barras. "
                             "Os outros: clique no produto e preencha na ficha."));
    Painel->Completar();
    // In demo mode the completion finishes at once, without a worker.
    EXPECT_FALSE(Painel->Ocupado());
    EXPECT_EQ(Status(), QStringLiteral("Exemplo: 2 NCM completados."));
    // Only the product typed wrong is left without an NCM.
    ASSERT_EQ(ListarProdutosSemNcm(semNcm), 1);
    EXPECT_EQ(semNcm[0].nome, "Fermento em Pó 100g");
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
    DefinirModoDemo(false);
    // The sample is reset so later tests see it untouched.
    ReiniciarLojaExemplo();
}

TEST_F(PainelNcm, TheHeaderToggleOpensTheSheetAndARowOpensTheForm) {
    ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "produtos-emp-1.json", ListaNcm(false)));
    CadastroProdutos().Limpar();
    ASSERT_TRUE(CarregarProdutosLocal());
    // The page is created with the window as its parent and deleted explicitly at the end.
    auto* pagina = new TPaginaProdutos(FJanela.get());
    pagina->setGeometry(210, 56, 990, 700);
    // These replacements answer with zero waiting items and an empty category list, so opening the
    // form sends no request.
    pagina->Busca().ContarAguardando = [] { return 0; };
    pagina->Ficha().LerCategorias = [](TCats& lista, std::string&) {
        lista.clear();
        return true;
    };
    pagina->show();
    pagina->AtualizarBotaoSemNcm();
    // The header button's legend carries the count of products without a valid NCM.
    EXPECT_EQ(pagina->BotaoSemNcm->Legenda(), QStringLiteral("Sem NCM 4"));
    pagina->AlternarPainelNcm();
    ASSERT_TRUE(pagina->FolhaAberta(fpNcm));
    TPainelNcm* ncm = pagina->PainelNcm();
    ASSERT_NE(ncm, nullptr);
    EXPECT_EQ(ncm->Gaveta()->Titulo->text(), QStringLiteral("Sem NCM"));
    EXPECT_EQ(ncm->Produtos().size(), 4u);
    ncm->Lista->SetItemIndex(0);
    // Opening a product from the sheet shows the form and closes the NCM sheet.
    ncm->Lista->OnClick(ncm->Lista);
    EXPECT_TRUE(pagina->FolhaAberta(fpFicha));
    EXPECT_FALSE(pagina->FolhaAberta(fpNcm));
    delete pagina;
}

class AcaoNcm : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        EntrarSessaoTeste();
        DefinirModoDemo(false);
    }
};

TEST_F(AcaoNcm, A401IsRenewedAndRepeatedOnce) {
    // Queued replies answer in order: the token renewal, then a 401, then the 200 for the repeat.
    Api->Responder("POST", "/auth/v1/token?grant_type=refresh_token", 200,
                   R"({"access_token":"novo","refresh_token":"ren2"})");
    Site->Responder("POST", "/api/pdv/ncm", 401, R"({"ok":false,"erro":"JWT expired"})");
    Site->Responder("POST", "/api/pdv/ncm", 200, R"({"ok":true,"completaveis":7})");
    TDocumentoJson resposta;
    std::string erro;
    // The second argument is the timeout in milliseconds.
    ASSERT_TRUE(ChamarAcaoNcm("contar", 60000, resposta, erro)) << erro;
    EXPECT_EQ(LerInteiroJson(resposta.Raiz(), "completaveis"), 7);
    const auto reqs = Site->Requisicoes();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].Corpo, R"({"acao":"contar"})");
    EXPECT_EQ(reqs[1].Corpo, reqs[0].Corpo);
    // The repeat carries the same body with the renewed token.
    EXPECT_EQ(reqs[1].Cabecalho("Authorization"), "Bearer novo");

    // The repeat without an answer is the internet text.
    Site->Responder("POST", "/api/pdv/ncm", 401, R"({"ok":false})");
    Site->Responder("POST", "/api/pdv/ncm", SemResposta());
    EXPECT_FALSE(ChamarAcaoNcm("completar", 300000, resposta, erro));
    EXPECT_EQ(erro, "Sem internet. Completar o NCM só funciona com internet.");
}

}  // namespace teste_uncm
