// The automatic acceptance cards over the site stand-in: the summary each channel reads, the
// exact bodies of the switch and the ready time, a switch that follows the server (snapping
// back while a job runs and after a refusal), and demo mode, where neither the cards nor the
// Food page send anything.
#include "ambiente.h"
#include "backend_teste.h"
#include "food/ucartaoaceite.h"
#include "food/uifoodpg.h"
#include "modo_demo_teste.h"
#include "widgets/ucontroles.h"
#include "widgets/uinterruptor.h"
#include "widgets/upainellateral.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <mutex>
#include <thread>

namespace teste_ucartaoaceite {

using namespace ov;
using namespace ov::teste;

// The iFood and 99 cards both post to this path; the 99 card adds "canal":"99" to its bodies.
const std::string kIfoodAceite = "/api/pdv/ifood";

class CartaoAceite : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        // The session is opened with no Empresa and no Renovacao.
        EntrarSessaoTeste({.Empresa = std::nullopt, .Renovacao = std::nullopt});
        // The route answers the summary body with FResumo and every other body with FStatus and
        // FResposta, so a test can change either reply between steps.
        Site->ResponderCom("POST", kIfoodAceite, [this](const TRequisicaoRecebida& r) {
            std::lock_guard trava(FTrava);
            if (r.Corpo == R"({"acao":"resumo"})") return Resposta(200, FResumo);
            return Resposta(FStatus, FResposta);
        });
    }
    void DefinirResumo(std::string corpo) {
        std::lock_guard trava(FTrava);
        FResumo = std::move(corpo);
    }
    void DefinirAcao(int status, std::string corpo) {
        std::lock_guard trava(FTrava);
        FStatus = status;
        FResposta = std::move(corpo);
    }
    // Lets the job's end event come until the card's slot is free.
    static void Esperar(TCartaoAceite& c) {
        ASSERT_TRUE(QTest::qWaitFor([&c] { return !c.Ocupado(); }, 10000));
    }
    std::vector<std::string> Corpos() const {
        std::vector<std::string> r;
        for (const auto& q : Site->Requisicoes())
            r.push_back(q.Corpo);
        return r;
    }

private:
    // The mutex guards the reply fields, because the route handler reads them while the test body
    // may be changing them.
    std::mutex FTrava;
    // Default summary: iFood acceptance on, 99 acceptance off, 99 ready time 10 minutes, and the
    // user may edit.
    std::string FResumo =
        R"({"ok":true,"aceiteAuto":true,"aceiteAuto99":false,"prontoAuto99":10,"podeEditar":true})";
    int FStatus = 200;
    std::string FResposta = R"({"ok":true})";
};

TEST_F(CartaoAceite, EachChannelReadsItsOwnMembers) {
    TCartaoAceite ifood(nullptr, "");
    TCartaoAceite noventa(nullptr, "99");
    // The line under the switch takes its room only while it says something.
    int mudancas = 0;
    // Counts height changes, to check that the card reports each time the information line appears
    // or hides.
    ifood.AoMudarAltura = [&] { ++mudancas; };
    // Before any summary the information line is hidden, so each card is kAlturaInformacao short
    // of its full height: 124 for iFood and 232 for the 99 card with its ready-time row.
    EXPECT_EQ(ifood.height(), 124 - TCartaoAceite::kAlturaInformacao);
    EXPECT_EQ(noventa.height(), 232 - TCartaoAceite::kAlturaInformacao);
    EXPECT_FALSE(noventa.Informacao->isVisibleTo(&noventa));
    EXPECT_EQ(noventa.RotuloPronto->y(), 122 - TCartaoAceite::kAlturaInformacao);
    // Each ready button is 64 + 24 = 88 wide; the second starts at 20 + 88 + 6, so the row starts
    // at 20 with 6 between buttons.
    EXPECT_EQ(noventa.BotoesPronto[0]->width(), 64 + 24);
    EXPECT_EQ(noventa.BotoesPronto[1]->x(), 20 + 88 + 6);
    EXPECT_EQ(ifood.Resultado->geometry(), QRect(132, 14, 260, 18));
    // Atualizar shows "Vendo…" and the card grows by kAlturaInformacao, which is the first height
    // change.
    ifood.Atualizar();
    EXPECT_EQ(ifood.Informacao->text(), QStringLiteral("Vendo…"));
    EXPECT_TRUE(ifood.Informacao->isVisibleTo(&ifood));
    EXPECT_EQ(ifood.height(), 124);
    EXPECT_EQ(mudancas, 1);
    ifood.Atualizar();  // nothing while the first runs
    Esperar(ifood);
    // A summary with nothing to say hides the line again and shrinks the card: the second change.
    EXPECT_EQ(ifood.height(), 124 - TCartaoAceite::kAlturaInformacao);
    EXPECT_EQ(mudancas, 2);
    noventa.Atualizar();
    Esperar(noventa);
    // Two summary requests in all: the Atualizar call made while the first summary ran sent
    // nothing.
    EXPECT_EQ(Corpos(), (std::vector<std::string>{R"({"acao":"resumo"})", R"({"acao":"resumo"})"}));
    EXPECT_TRUE(ifood.Chave->Ligado());
    EXPECT_TRUE(ifood.Chave->Habilitado());
    EXPECT_TRUE(ifood.Informacao->text().isEmpty());
    EXPECT_FALSE(noventa.Chave->Ligado());
    EXPECT_EQ(noventa.ProntoMinutos, 10);
    // prontoAuto99 of 10 marks button index 2 in the darker blue; the others keep the lighter
    // blue.
    EXPECT_EQ(noventa.BotoesPronto[2]->Cor(), CorRGB(0x2E9CDB));
    EXPECT_EQ(noventa.BotoesPronto[0]->Cor(), CorRGB(0xC6DFF3));
    EXPECT_EQ(noventa.Explicacao->text(),
              QStringLiteral("Depois do aceite, em 10 minutos o sistema avisa o 99 que está "
                             "pronto. Ninguém precisa marcar no app do 99."));

    // A user who may not edit; a ready time that is null or absent is off.
    for (const char* resumo : {R"({"ok":true,"aceiteAuto99":true,"prontoAuto99":null})",
                               R"({"ok":true,"aceiteAuto99":true,"podeEditar":false})"}) {
        // Both summaries leave the switch on but disabled; the first has no podeEditar field, so a
        // missing field disables the switch just as false does.
        DefinirResumo(resumo);
        noventa.Atualizar();
        Esperar(noventa);
        EXPECT_TRUE(noventa.Chave->Ligado());
        EXPECT_FALSE(noventa.Chave->Habilitado());
        EXPECT_EQ(noventa.Informacao->text(),
                  QStringLiteral("Só o dono ou o gerente muda a chave."));
        // With the line shown, the 99 card is back at its full 232 and the ready label at 122.
        EXPECT_EQ(noventa.height(), 232);
        EXPECT_EQ(noventa.RotuloPronto->y(), 122);
        EXPECT_EQ(noventa.ProntoMinutos, 0);
        EXPECT_EQ(noventa.Explicacao->text(),
                  QStringLiteral("Desligado: alguém da loja marca o pronto (no Corvenza ou no app "
                                 "do 99)."));
    }
    // A failed summary shows why and leaves the switch.
    Site->Responder("POST", kIfoodAceite, 500, R"({"ok":false,"erro":"Falhou."})");
    ifood.Atualizar();
    Esperar(ifood);
    EXPECT_EQ(ifood.Informacao->text(), QStringLiteral("Falhou."));
    EXPECT_TRUE(ifood.Chave->Ligado());
}

TEST_F(CartaoAceite, TheSwitchFollowsTheServer) {
    TCartaoAceite ifood(nullptr, "");
    TCartaoAceite noventa(nullptr, "99");
    // A click sends the new state at once; the 99 card's body carries its channel.
    ifood.Chave->Click();  // on
    Esperar(ifood);
    noventa.Chave->Click();
    Esperar(noventa);
    EXPECT_EQ(Corpos(),
              (std::vector<std::string>{R"({"acao":"aceite","ligado":true})",
                                        R"({"acao":"aceite","ligado":true,"canal":"99"})"}));
    EXPECT_EQ(ifood.Resultado->text(), QStringLiteral("Ligado: os pedidos entram aceitos."));
    // Success text is drawn in green.
    EXPECT_EQ(ifood.Resultado->palette().color(QPalette::WindowText), QColor(10, 138, 60));
    ifood.Chave->Click();  // off
    Esperar(ifood);
    EXPECT_EQ(Corpos().back(), R"({"acao":"aceite","ligado":false})");
    EXPECT_EQ(ifood.Resultado->text(), QStringLiteral("Desligado: os pedidos esperam o Aceitar."));

    // Flipped while the summary runs: back at once, nothing sent.
    Site->EsquecerRequisicoes();
    ifood.Atualizar();
    // A click while the summary runs is undone at once and sends nothing; only the summary request
    // is recorded.
    ifood.Chave->Click();
    EXPECT_FALSE(ifood.Chave->Ligado());
    EXPECT_EQ(ifood.Resultado->text(), QStringLiteral("Aguarde um instante e tente de novo."));
    Esperar(ifood);
    EXPECT_EQ(Corpos(), std::vector<std::string>{R"({"acao":"resumo"})"});

    // Refused: back, with the error in red.
    DefinirAcao(403, R"({"ok":false,"erro":"Sem permissão."})");
    const bool antes = ifood.Chave->Ligado();
    ifood.Chave->Click();
    // The switch flips at once, before the reply, then returns to its old state when the refusal
    // arrives, with the error in red.
    EXPECT_NE(ifood.Chave->Ligado(), antes);
    Esperar(ifood);
    EXPECT_EQ(ifood.Chave->Ligado(), antes);
    EXPECT_EQ(ifood.Resultado->text(), QStringLiteral("Sem permissão."));
    EXPECT_EQ(ifood.Resultado->palette().color(QPalette::WindowText), CorRGB(0xE7000B));
}

TEST_F(CartaoAceite, ReadyTimeChoices) {
    TCartaoAceite noventa(nullptr, "99");
    noventa.Atualizar();
    Esperar(noventa);
    Site->EsquecerRequisicoes();
    // 10 is the value already chosen, so nothing is sent.
    noventa.EscolherProntoAuto(10);  // already chosen: nothing sent
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
    // Button index 4 is passed to its own click handler; it stands for 20, and ProntoMinutos takes
    // that value before any reply.
    noventa.BotoesPronto[4]->AoClicar(noventa.BotoesPronto[4]);
    EXPECT_EQ(noventa.ProntoMinutos, 20);
    // Another choice while it runs is refused.
    noventa.EscolherProntoAuto(5);
    EXPECT_EQ(noventa.Resultado->text(), QStringLiteral("Aguarde um instante e tente de novo."));
    Esperar(noventa);
    EXPECT_EQ(noventa.Resultado->text(), QStringLiteral("Gravado."));
    // 0 turns the ready time off and is sent as null.
    noventa.EscolherProntoAuto(0);
    Esperar(noventa);
    EXPECT_EQ(Corpos(), (std::vector<std::string>{R"({"acao":"pronto99","minutos":20})",
                                                  R"({"acao":"pronto99","minutos":null})"}));
    // A refused time is read again, so the buttons show the stored value.
    DefinirAcao(400, R"({"ok":false,"erro":"Valor recusado."})");
    // The refused 15 leads to a summary being read again; that summary still says 10, so
    // ProntoMinutos shows 10, neither 15 nor the 20 sent earlier.
    noventa.EscolherProntoAuto(15);
    Esperar(noventa);
    EXPECT_EQ(noventa.Resultado->text(), QStringLiteral("Valor recusado."));
    EXPECT_EQ(Corpos().back(), R"({"acao":"resumo"})");
    EXPECT_EQ(noventa.ProntoMinutos, 10);
}

// Demo mode: the page's menu, store, pauses, hours and acceptance cards, without one request.
class FoodDemo : public TTesteModoDemo {};

TEST_F(FoodDemo, NothingIsSent) {
    GarantirAplicacao();
    TPaginaIfood pagina;
    pagina.resize(1300, 800);
    pagina.show();
    // The page is put into its food state and activated before any demo scene is shown.
    pagina.DefinirEstadoFood(true, true, true, -1);
    pagina.Ativar();
    TCategoriasIf menu;
    TProdutosIf produtos;
    // Builds the same demo menu here to compare its counts with what the page shows.
    MontarCardapioDemoIfood(menu, produtos);
    size_t itens = 0;
    for (const TCategoriaIf& cat : menu)
        itens += cat.Itens.size();
    // The count label reads "N categorias · M itens", where M sums the items of every category.
    EXPECT_EQ(pagina.RotuloContagem->text(), QString::number(menu.size()) +
                                                 QStringLiteral(" categorias · ") +
                                                 QString::number(itens) + QStringLiteral(" itens"));
    // Finding items and options of the menu shown.
    ASSERT_GE(menu.size(), 2u);
    ASSERT_GE(menu[1].Itens.size(), 2u);
    int c = 0, i = 0, g = 0, o = 0;
    // AcharItem gives the category and item indices of an item Id; on a miss both are set to -1.
    EXPECT_TRUE(pagina.AcharItem(menu[1].Itens[1].Id, c, i));
    EXPECT_EQ(std::make_pair(c, i), std::make_pair(1, 1));
    EXPECT_FALSE(pagina.AcharItem("nada", c, i));
    EXPECT_EQ(std::make_pair(c, i), std::make_pair(-1, -1));
    EXPECT_TRUE(pagina.AcharOpcao(menu[0].Itens[0].Grupos[0].Opcoes[2].Id, c, i, g, o));
    EXPECT_EQ((std::vector<int>{c, i, g, o}), (std::vector<int>{0, 0, 0, 2}));
    // An item Id is not an option Id, so AcharOpcao fails and sets the option index to -1.
    EXPECT_FALSE(pagina.AcharOpcao(menu[0].Itens[0].Id, c, i, g, o));
    EXPECT_EQ(o, -1);
    pagina.MostrarCenaDemo(2);
    TLojaIf loja;
    MontarLojaDemoIfood(loja);
    // After scene 2 the store tab shows the demo store's name.
    EXPECT_EQ(pagina.AbaDaLoja->TituloLoja->text(), QString::fromStdString(loja.Nome));
    // Friday's hours are the shop's: its tills' first opening to their last closing.
    for (const TTurnoIf& t : loja.Turnos) {
        if (t.Dia == "FRIDAY") {
            // Index 4 of CamposDia holds Friday, shown as opening-closing.
            EXPECT_EQ(pagina.AbaDaLoja->CamposDia[4]->text(),
                      QString::fromStdString(t.Abre + "-" + t.Fecha));
        }
    }
    pagina.AbaDaLoja->CampoMotivo->setText(QStringLiteral("Teste"));
    // In demo mode a pause is added locally with the id "demo0", and the message is marked
    // "(exemplo)".
    pagina.AbaDaLoja->PausarLoja();
    ASSERT_EQ(pagina.AbaDaLoja->Loja.Pausas.size(), 1u);
    EXPECT_EQ(pagina.AbaDaLoja->Loja.Pausas[0].Id, "demo0");
    EXPECT_TRUE(pagina.AbaDaLoja->MensagemLoja->text().endsWith(QStringLiteral(". (exemplo)")));
    // Reopening pause 0 removes it locally.
    pagina.AbaDaLoja->ReabrirLoja(0);
    EXPECT_TRUE(pagina.AbaDaLoja->Loja.Pausas.empty());
    pagina.AbaDaLoja->CamposDia[0]->setText(QStringLiteral("10-12"));
    pagina.AbaDaLoja->SalvarHorarios();
    EXPECT_EQ(pagina.AbaDaLoja->MensagemLoja->text(),
              QStringLiteral("Horários gravados no iFood. (exemplo)"));
    pagina.AbaDaLoja->AtualizarLoja();
    // Opening the settings shows the iFood card with acceptance on; the click and the panel
    // closing send nothing.
    pagina.AlternarConfiguracoes();
    EXPECT_TRUE(pagina.CartaoAceiteIfood->Chave->Ligado());
    pagina.CartaoAceiteIfood->Chave->Click();
    EXPECT_TRUE(pagina.FecharPainel());
    // Scene 11 selects platform 2 and opens the drawer with the 99 card's switch off; choosing 5
    // minutes takes effect locally.
    pagina.MostrarCenaDemo(11);
    EXPECT_EQ(pagina.Plataforma(), 2);
    EXPECT_TRUE(pagina.Gaveta->EstaAberto());
    EXPECT_FALSE(pagina.CartaoAceite99->Chave->Ligado());
    pagina.CartaoAceite99->EscolherProntoAuto(5);
    EXPECT_EQ(pagina.CartaoAceite99->ProntoMinutos, 5);
    pagina.EscolherPlataforma(0);
    for (int cena : {3, 5, 8, 9, 1, 6, 7})
        pagina.MostrarCenaDemo(cena);
    // After every scene, neither of the page's two job slots nor the iFood card is busy.
    EXPECT_FALSE(pagina.TrabalhoPrincipalOcupado());
    EXPECT_FALSE(pagina.TrabalhoLojaOcupado());
    EXPECT_FALSE(pagina.CartaoAceiteIfood->Ocupado());
}

}  // namespace teste_ucartaoaceite
