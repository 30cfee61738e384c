// The "Importar produtos" sheet over the site stand-in: choosing a file runs the check on a
// worker and shows what was found; "Importar" runs the import, refuses to close while it
// runs, shows its progress again when reopened, reports the counts and warnings and reads the
// product list again; failures come back in red; the page's toggle opens it.
#include "backend_teste.h"
#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/ulojaexemplo.h"
#include "core/uprod.h"
#include "products/ubuscaprodutos.h"
#include "products/uestoquepainel.h"
#include "products/ufichaproduto.h"
#include "products/uimportarpainel.h"
#include "products/upaginaprodutos.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>

namespace teste_painelimportar {

using namespace ov;
using namespace ov::teste;

class PainelImportar : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        EntrarSessaoTeste({.Renovacao = std::nullopt, .Papel = "dono"});
        DefinirModoDemo(false);
        Lista = PastaDados() + "lista.csv";
        ASSERT_TRUE(GravarArquivoAtomico(Lista, "codigo;nome\n1;Café\n"));
        Api->Responder("GET", "/rest/v1/produtos", 200, "[]");
        FJanela = std::make_unique<QWidget>();
        FJanela->resize(1200, 756);
        FJanela->show();
        Painel = std::make_unique<TPainelImportar>(FJanela.get());
        Painel->EscolherArquivoImportacao = [this] { return QString::fromStdString(Lista); };
        Painel->AoConcluir = [this] { ++Concluidas; };
        Painel->Abrir();
    }
    void TearDown() override {
        Painel.reset();
        FJanela.reset();
        TTesteBackend::TearDown();
    }
    // The job's result comes by an event of its own.
    void Esperar() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Painel->Ocupado(); }, 20000));
    }
    void Conferir(const std::string& resposta) {
        Site->Responder("POST", "/api/pdv/importar", 200, resposta);
        Painel->EscolherArquivo();
        Esperar();
    }
    bool Visivel(QWidget* w) const { return w->isVisibleTo(Painel->Gaveta()); }

    std::string Lista;
    std::unique_ptr<QWidget> FJanela;
    std::unique_ptr<TPainelImportar> Painel;
    int Concluidas = 0;
};

TEST_F(PainelImportar, TheCheckShowsWhatWasFound) {
    EXPECT_EQ(Painel->Gaveta()->Titulo->text(), QStringLiteral("Importar produtos"));
    EXPECT_FALSE(Visivel(Painel->BotaoImportar));
    Site->Responder("POST", "/api/pdv/importar", 200,
                    R"({"ok":true,"formato":"olist","produtos":12,"comVariacao":2,)"
                    R"("totalVariacoes":7,"ignorados":1,"categoriasNovas":3})");
    Painel->EscolherArquivo();
    EXPECT_TRUE(Painel->Ocupado());
    EXPECT_FALSE(Painel->Timer->isActive());  // the check counts no seconds
    EXPECT_EQ(Painel->Mensagem->text(), QStringLiteral("Lendo o arquivo…"));
    EXPECT_EQ(Painel->NomeArquivo->text(), QStringLiteral("lista.csv"));
    Esperar();
    EXPECT_EQ(Painel->Resumo->text(),
              QStringLiteral("Formato: Olist\r\n12 produtos ativos encontrados\r\n2 com variações "
                             "(7 opções no total)\r\n1 ignorados (inativos ou sem descrição)\r\n3 "
                             "categorias novas serão criadas"));
    EXPECT_TRUE(Visivel(Painel->BotaoImportar));
    EXPECT_EQ(Painel->BotaoImportar->Legenda(), QStringLiteral("Importar 12 produtos"));
    EXPECT_EQ(Painel->Mensagem->text(), QStringLiteral("Confira e clique em Importar."));
    EXPECT_FALSE(Painel->MensagemErro());

    // Without variations the line is left out; an unknown code is shown as sent.
    Conferir(R"({"ok":true,"formato":"planilha-x","produtos":1})");
    EXPECT_EQ(Painel->Resumo->text(),
              QStringLiteral("Formato: planilha-x\r\n1 produtos ativos encontrados\r\n0 ignorados "
                             "(inativos ou sem descrição)\r\n0 categorias novas serão criadas"));

    // A refusal comes back in red with the zone shown and no button.
    Conferir(R"({"ok":false})");
    EXPECT_EQ(Painel->Mensagem->text(), QStringLiteral("O servidor recusou (200)."));
    EXPECT_TRUE(Painel->MensagemErro());
    EXPECT_TRUE(Visivel(Painel->Zona));
    EXPECT_FALSE(Visivel(Painel->BotaoImportar));
}

TEST_F(PainelImportar, TheImportRefusesToCloseAndReloadsTheList) {
    Conferir(R"({"ok":true,"formato":"lista","produtos":12})");
    Site->Responder("POST", "/api/pdv/importar", 200,
                    R"({"ok":true,"criados":10,"atualizados":2,"categoriasCriadas":3,)"
                    R"("duplicadosIgnorados":1,"erros":["a","b"]})");
    Site->EsquecerRequisicoes();
    Painel->AoClicarImportar();
    EXPECT_TRUE(Painel->Ocupado());
    EXPECT_FALSE(Visivel(Painel->Zona));
    EXPECT_FALSE(Visivel(Painel->BotaoImportar));
    const QString progresso =
        QStringLiteral("Importando 12 produtos… pode levar alguns minutos. Não feche o programa.");
    EXPECT_EQ(Painel->Mensagem->text(), progresso);
    EXPECT_FALSE(Painel->Fechar());
    EXPECT_TRUE(Painel->EstaAberto());
    EXPECT_EQ(Painel->Mensagem->text(), QStringLiteral("Importando… espere terminar para fechar."));
    EXPECT_TRUE(Painel->MensagemErro());
    // Reopening while it runs keeps the progress.
    Painel->Abrir();
    EXPECT_EQ(Painel->NomeArquivo->text(), QStringLiteral("lista.csv"));
    EXPECT_FALSE(Visivel(Painel->Zona));
    Esperar();
    ASSERT_EQ(Site->Requisicoes().size(), 1u);
    EXPECT_NE(Site->Requisicoes()[0].Corpo.find(R"({"acao":"importar","nome":"lista.csv")"),
              std::string::npos);
    EXPECT_EQ(Painel->Resumo->text(),
              QStringLiteral("10 produto(s) novo(s) e 2 atualizado(s). 3 categoria(s) nova(s). 1 "
                             "código(s) repetido(s) no arquivo: ficou o mais completo de cada."));
    EXPECT_EQ(Painel->Mensagem->text(), QStringLiteral("Importou, mas com avisos: a | b"));
    EXPECT_TRUE(Painel->MensagemErro());
    EXPECT_TRUE(Visivel(Painel->Zona));
    EXPECT_FALSE(Visivel(Painel->BotaoImportar));
    EXPECT_EQ(Concluidas, 1);
    EXPECT_GE(Api->ContarRequisicoes("GET", "/rest/v1/produtos"), 1u);
    EXPECT_TRUE(Painel->Fechar());

    // Without warnings, no duplicates: the plain texts.
    Painel->Abrir();
    Conferir(R"({"ok":true,"produtos":3})");
    Site->Responder("POST", "/api/pdv/importar", 200, R"({"ok":true,"criados":3})");
    Painel->AoClicarImportar();
    Esperar();
    EXPECT_EQ(Painel->Resumo->text(),
              QStringLiteral("3 produto(s) novo(s) e 0 atualizado(s). 0 categoria(s) nova(s)."));
    EXPECT_EQ(Painel->Mensagem->text(), QStringLiteral("Importação concluída."));
    EXPECT_FALSE(Painel->MensagemErro());
    EXPECT_EQ(Concluidas, 2);
}

TEST_F(PainelImportar, TheImportCountsItsSecondsEveryThirdTick) {
    Conferir(R"({"ok":true,"formato":"lista","produtos":12})");
    // The import's answer waits until the test lets it go; the ticks are the test's own.
    std::promise<void> soltar;
    const std::shared_future<void> solto = soltar.get_future().share();
    Site->ResponderCom("POST", "/api/pdv/importar", [solto](const TRequisicaoRecebida&) {
        solto.wait();
        return Resposta(200, R"({"ok":true,"criados":12})");
    });
    Painel->AoClicarImportar();
    EXPECT_TRUE(Painel->Timer->isActive());
    Painel->Timer->stop();
    const QString inicio =
        QStringLiteral("Importando 12 produtos… pode levar alguns minutos. Não feche o programa.");
    const struct {
        int tiques;
        QString mensagem;
    } casos[] = {
        {1, inicio},
        {2, inicio},
        {3, QStringLiteral("Importando 12 produtos… 1 s. Não feche o programa.")},
        {5, QStringLiteral("Importando 12 produtos… 1 s. Não feche o programa.")},
        {6, QStringLiteral("Importando 12 produtos… 2 s. Não feche o programa.")},
        {9, QStringLiteral("Importando 12 produtos… 3 s. Não feche o programa.")},
    };
    int feitos = 0;
    for (const auto& c : casos) {
        for (; feitos < c.tiques; ++feitos)
            Painel->AoContarSegundos();
        EXPECT_EQ(Painel->Mensagem->text(), c.mensagem) << c.tiques;
        EXPECT_FALSE(Painel->MensagemErro());
    }
    // The result comes by its own event, the clock stopped.
    soltar.set_value();
    Esperar();
    EXPECT_EQ(Painel->Mensagem->text(), QStringLiteral("Importação concluída."));
    EXPECT_FALSE(Painel->Timer->isActive());
}

// The message sits under the button; in a drawer too short for both (a 600-pixel window) it
// takes the hidden button's place and always ends inside the body.
TEST_F(PainelImportar, TheMessageStaysInsideAShortDrawer) {
    QWidget* corpo = Painel->Gaveta()->Corpo;
    EXPECT_EQ(Painel->Mensagem->geometry(), QRect(16, 496, 408, 80));
    struct TCaso {
        int Altura;
        bool Botao;
    };
    const TCaso casos[] = {{600, false}, {600, true}, {756, false}, {756, true}};
    for (const TCaso& c : casos) {
        FJanela->resize(1024, c.Altura);
        Painel->BotaoImportar->setVisible(c.Botao);
        Painel->Reposicionar();
        QCoreApplication::processEvents();
        const std::string nome = std::to_string(c.Altura) + (c.Botao ? " botão" : "");
        EXPECT_TRUE(corpo->rect().contains(Painel->Mensagem->geometry())) << nome;
        if (c.Botao) {
            EXPECT_GE(Painel->Mensagem->y(), Painel->BotaoImportar->geometry().bottom()) << nome;
        }
        if (c.Altura == 756) {
            EXPECT_EQ(Painel->Mensagem->geometry(), QRect(16, 496, 408, 80)) << nome;
        }
    }
    // Without the button a long error keeps all its lines in the short drawer.
    FJanela->resize(1024, 600);
    Painel->BotaoImportar->hide();
    Painel->Reposicionar();
    QCoreApplication::processEvents();
    Painel->MostrarMensagem(QStringLiteral("Não consegui abrir o arquivo (ele pode estar aberto "
                                           "em outro programa)."),
                            true);
    EXPECT_LE(Painel->Mensagem->heightForWidth(408), Painel->Mensagem->height());
    EXPECT_TRUE(corpo->rect().contains(Painel->Mensagem->geometry()));
}

// A check that reads the file (demo mode) lists every row it read under the counts, each with
// what the import does with it: a price that is no amount, or none, shows as wrong, in red, with
// the text it had (never as R$ 0,00); the stock read shows beside the price. The list fits between
// the summary and the button, in a tall drawer and in a short one; the import's result puts it
// away.
TEST_F(PainelImportar, TheCheckListsTheRowsItRead) {
    DefinirModoDemo(true);
    ReiniciarLojaExemplo();
    ASSERT_TRUE(GravarArquivoAtomico(Lista,
                                     "codigo;descricao;preco;situacao;estoque\n"
                                     "9101;Doce de Leite;abc;ativo\n"
                                     "9102;Goiabada;-5,00;ativo\n"
                                     "9103;Paçoca;1,50;ativo;10\n"
                                     "9104;Rapadura;;ativo\n"
                                     "9105;Cocada;2,00;inativo\n"
                                     "9106;;3,00;ativo\n"));
    QWidget* corpo = Painel->Gaveta()->Corpo;
    QTest::mouseClick(Painel->Zona, Qt::LeftButton);
    Esperar();
    ASSERT_TRUE(Visivel(Painel->Linhas));
    const struct {
        const char* Nome;
        const char* Detalhe;
        const char* Destino;
        bool Vermelho;
    } linhas[] = {
        {"Doce de Leite", "linha 2  ·  código 9101  ·  preço \"abc\"", "preço errado", true},
        {"Goiabada", "linha 3  ·  código 9102  ·  preço \"-5,00\"", "preço errado", true},
        {"Paçoca", "linha 4  ·  código 9103  ·  R$ 1,50  ·  estoque 10", "novo", false},
        {"Rapadura", "linha 5  ·  código 9104  ·  sem preço", "preço errado", true},
        {"Cocada", "linha 6  ·  código 9105  ·  R$ 2,00", "inativo", false},
        {"(sem descrição)", "linha 7  ·  código 9106  ·  R$ 3,00", "sem descrição", false},
    };
    ASSERT_EQ(Painel->Linhas->Items.Count(), static_cast<int>(std::size(linhas)));
    for (int i = 0; i < Painel->Linhas->Items.Count(); ++i) {
        const auto& l = linhas[i];
        TListItem* item = Painel->Linhas->Items[i];
        EXPECT_EQ(item->Caption, QString::fromUtf8(l.Nome));
        EXPECT_EQ(item->Subtitulo, QString::fromUtf8(l.Detalhe));
        EXPECT_FALSE(item->Subtitulo.contains(QStringLiteral("R$ 0,00"))) << l.Nome;
        EXPECT_EQ(Painel->Linhas->TextoCelula(i, 1), QString::fromUtf8(l.Destino));
        EXPECT_EQ(item->CorTexto == CorRGB(paleta::Vermelho), l.Vermelho) << l.Nome;
    }
    EXPECT_TRUE(Painel->Resumo->text().contains(
        QStringLiteral("3 com preço errado, ficam de fora: linha 2 (abc), linha 3 (-5,00), "
                       "linha 5 (sem preço)")));
    EXPECT_EQ(Painel->BotaoImportar->Legenda(), QStringLiteral("Importar 1 produtos"));

    // Tall and short drawers: nothing overlaps, everything ends inside the body; the short one
    // still shows a few rows.
    for (const int altura : {756, 600}) {
        FJanela->resize(1024, altura);
        Painel->Reposicionar();
        QCoreApplication::processEvents();
        const std::string nome = std::to_string(altura);
        const QRect lista = Painel->Linhas->geometry();
        EXPECT_TRUE(corpo->rect().contains(lista)) << nome;
        EXPECT_TRUE(corpo->rect().contains(Painel->BotaoImportar->geometry())) << nome;
        EXPECT_TRUE(corpo->rect().contains(Painel->Mensagem->geometry())) << nome;
        EXPECT_GE(lista.top(), Painel->Resumo->geometry().bottom()) << nome;
        EXPECT_LE(Painel->Resumo->heightForWidth(408), Painel->Resumo->height()) << nome;
        EXPECT_LE(lista.bottom(), Painel->BotaoImportar->y()) << nome;
        EXPECT_GE(Painel->Mensagem->y(), Painel->BotaoImportar->geometry().bottom()) << nome;
        // Three rows in the tall drawer; the short one gives up the intro for two and more.
        const int linhasVistas = altura == 756 ? 3 : 2;
        EXPECT_GE(lista.height(),
                  Painel->Linhas->AlturaCabecalho + linhasVistas * Painel->Linhas->AlturaLinha)
            << nome;
        EXPECT_EQ(Visivel(Painel->Intro), altura == 756) << nome;
        if (Visivel(Painel->Intro)) {
            EXPECT_LE(Painel->Intro->geometry().bottom(), Painel->Zona->y()) << nome;
        }
        EXPECT_GE(Painel->NomeArquivo->y(), Painel->Zona->geometry().bottom()) << nome;
    }

    // The import leaves the counts of what it did, without the rows.
    QTest::mouseClick(Painel->BotaoImportar, Qt::LeftButton);
    Esperar();
    EXPECT_FALSE(Visivel(Painel->Linhas));
    EXPECT_TRUE(Visivel(Painel->Intro));
    EXPECT_EQ(Painel->Resumo->geometry(), QRect(16, 300, 408, 120));
    EXPECT_TRUE(Painel->Mensagem->text().startsWith(QStringLiteral("Importou, mas com avisos: ")));
    DefinirModoDemo(false);
    ReiniciarLojaExemplo();
}

TEST_F(PainelImportar, TheHeaderToggleOpensTheSheet) {
    auto* pagina = new TPaginaProdutos(FJanela.get());
    pagina->setGeometry(210, 56, 990, 700);
    pagina->Busca().ContarAguardando = [] { return 0; };
    pagina->Ficha().LerCategorias = [](TCats& lista, std::string&) {
        lista.clear();
        return true;
    };
    pagina->show();
    pagina->AlternarPainelImportar();
    ASSERT_TRUE(pagina->FolhaAberta(fpImportar));
    ASSERT_NE(pagina->PainelImportar(), nullptr);
    EXPECT_EQ(pagina->PainelImportar()->Gaveta()->Titulo->text(),
              QStringLiteral("Importar produtos"));
    pagina->AlternarPainelImportar();
    EXPECT_FALSE(pagina->FolhaAberta(fpImportar));
    delete pagina;
}

}  // namespace teste_painelimportar
