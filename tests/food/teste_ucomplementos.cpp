// The add-on groups panel over the site stand-in: the "ler" and "salvar" bodies, the rules
// checked before any request, the editor's structure edits and price typing, a reply for
// another product dropped, saving refused until the product's groups were read, the panel as
// its host uses it, and demo mode sending nothing.
#include "ambiente.h"
#include "backend_teste.h"
#include "core/uajustesdemo.h"
#include "core/ulojaexemplo.h"
#include "core/unumeros.h"
#include "food/ucomplementos.h"
#include "modo_demo_teste.h"
#include "porta_resposta.h"
#include "widgets/ubarrarolagem.h"
#include "widgets/uconferelayout.h"
#include "widgets/ucontroles.h"
#include "widgets/umarcafoco.h"
#include "marca_foco_teste.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace teste_ucomplementos {

using namespace ov;
using namespace ov::teste;

const std::string kAcaoComp = "/api/pdv/complementos";

const std::string kLidos =
    R"({"ok":true,"grupos":[{"nome":"Bordas","tipo":"adicional","min":0,"max":null,)"
    R"("opcoes":[{"nome":"Catupiry","preco":8}]},{"nome":"Tirar","tipo":"ingrediente","min":1,)"
    R"("max":2,"opcoes":[{"nome":"Cebola","preco":1.5}]},{"opcoes":[{"nome":"x","preco":"9"}]}]})";

// Lets the job's end event come until the panel's slot is free.
void EsperarComp(TPainelComplementos& p) {
    ASSERT_TRUE(QTest::qWaitFor([&p] { return !p.Trabalhando(); }, 10000));
}

class Complementos : public TTesteBackend {
protected:
    void SetUp() override {
        GarantirAplicacao();
        TTesteBackend::SetUp();
        AlterarSessao([](TSessao& s) {
            s.EmpresaId = "emp-1";
            s.TokenAcesso = "t1";
        });
        Host = std::make_unique<QWidget>();
        Host->resize(440, 760);
        Host->show();
        Painel = new TPainelComplementos(Host.get());
        Painel->AoFechar = [this] { ++Fechamentos; };
    }
    void TearDown() override {
        Porta.Soltar();
        Host.reset();
        TTesteBackend::TearDown();
    }
    std::vector<std::string> Corpos() {
        std::vector<std::string> corpos;
        for (const TRequisicaoRecebida& r : Site->Requisicoes())
            corpos.push_back(r.Corpo);
        return corpos;
    }
    // A product opened and its groups read.
    void AbrirLido(const std::string& id = "p-1") {
        Site->Responder("POST", kAcaoComp, 200, kLidos);
        Painel->Abrir(id, "Pizza");
        EsperarComp(*Painel);
    }
    std::unique_ptr<QWidget> Host;
    TPainelComplementos* Painel = nullptr;
    int Fechamentos = 0;
    TPortaResposta Porta;
};

// ---- rules
// ----------------------------------------------------------------------------------------

TEST(RegrasComplementos, OptionNamesPricesAndTheUnnamedGroupRule) {
    EXPECT_TRUE(TemOpcaoComplementos({"orvalis", "--COMPLEMENTOS"}));
    // The demo scene's switch is the start-up plan's to read: it comes down in AjustesDemo.
    EXPECT_FALSE(TemOpcaoComplementos({"--demo-ficha-complementos"}));
    EXPECT_FALSE(TemOpcaoComplementos({"--complementos=1", "complementos"}));
    const bool antes = TemOpcaoComplementos();
    AlterarAjustesDemo([](TAjustesDemo& a) { a.FichaComplementos = true; });
    EXPECT_TRUE(TemOpcaoComplementos());
    AlterarAjustesDemo([](TAjustesDemo& a) { a.FichaComplementos = false; });
    EXPECT_EQ(TemOpcaoComplementos(), antes);

    // An add-on's price in a body is written as every other body writes an amount: rounded
    // once to the cent, halves to even on the price as typed; always JSON.
    const struct {
        double Preco;
        const char* Json;
    } corpos[] = {{8, "8.00"},     {1234.5, "1234.50"},    {0, "0.00"},       {2.675, "2.68"},
                  {1.005, "1.00"}, {0.125, "0.12"},        {-0.0, "0.00"},    {-0.001, "0.00"},
                  {-2.5, "-2.50"}, {std::nan(""), "null"}, {HUGE_VAL, "null"}};
    for (const auto& p : corpos)
        EXPECT_EQ(FormatarNumeroJsonComplementos(p.Preco), p.Json) << p.Preco;

    const struct {
        const char* Digitado;
        const char* Mostrado;
    } precos[] = {
        {"8", "0,08"},   {"0,080", "0,80"}, {"0,800", "8,00"}, {"1234567890", "1.234.567,89"},
        {"000", "0,00"}, {"abc", ""},       {"", ""},          {"12,345", "123,45"}};
    for (const auto& c : precos)
        EXPECT_EQ(ReformatarPrecoComplementos(QString::fromUtf8(c.Digitado)),
                  QString::fromUtf8(c.Mostrado))
            << c.Digitado;

    auto grupo = [](const char* nome, std::vector<TOpcaoComp> opcoes) {
        TGrupoComp g;
        g.Nome = nome;
        g.Opcoes = std::move(opcoes);
        return g;
    };
    const struct {
        TGruposComp Grupos;
        const char* Erro;  // nullptr: accepted
    } casos[] = {
        {{grupo("Bordas", {{"Cat", 1}}), grupo("  ", {{"Cheddar", 1}})},
         "Dê um nome ao grupo 2 (ex.: Bordas). Grupo sem nome não é salvo."},
        {{grupo("", {{" ", 1}, {"x", 1}})}, nullptr},
        {{grupo("", {})}, nullptr},
        {{grupo(" Bordas ", {{"Cat", 1}})}, nullptr},
    };
    for (const auto& c : casos) {
        std::string erro;
        EXPECT_EQ(ConferirNomesComplementos(c.Grupos, erro), c.Erro == nullptr);
        EXPECT_EQ(erro, c.Erro ? c.Erro : "");
    }
}

TEST(RegrasComplementos, ReadAndSaveBodies) {
    EXPECT_EQ(CorpoLerComplementos("p-\"1"), R"({"acao":"ler","produtoId":"p-\"1"})");
    TGruposComp grupos;
    ASSERT_TRUE(LerGruposComplementos(kLidos, grupos));
    ASSERT_EQ(grupos.size(), 3u);
    EXPECT_EQ(grupos[0].Maximo, -1);
    EXPECT_EQ(grupos[1].Minimo, 1);
    EXPECT_EQ(grupos[1].Maximo, 2);
    EXPECT_EQ(grupos[2].Tipo, "adicional");
    EXPECT_EQ(grupos[2].Nome, "");
    EXPECT_EQ(grupos[2].Maximo, -1);
    EXPECT_EQ(grupos[2].Opcoes[0].Preco, 0);  // a price that is no number
    grupos[2].Maximo = 0;
    // Quotes in a group's and in an option's name stay inside their strings.
    grupos[0].Opcoes[0].Nome = R"(Catupiry "original")";
    grupos[1].Nome = R"(Tirar "sem")";
    EXPECT_EQ(
        CorpoSalvarComplementos("p-1", grupos),
        R"({"acao":"salvar","produtoId":"p-1","grupos":[{"nome":"Bordas","tipo":"adicional",)"
        R"("min":0,"max":null,"opcoes":[{"nome":"Catupiry \"original\"","preco":8.00}]},)"
        R"({"nome":"Tirar \"sem\"",)"
        R"("tipo":"ingrediente","min":1,"max":2,"opcoes":[{"nome":"Cebola","preco":1.50}]},)"
        R"({"nome":"","tipo":"adicional","min":0,"max":0,"opcoes":[{"nome":"x","preco":0.00}]}]})");
    EXPECT_EQ(CorpoSalvarComplementos("p-1", {}),
              R"({"acao":"salvar","produtoId":"p-1","grupos":[]})");
    EXPECT_FALSE(LerGruposComplementos("<html>", grupos));
    EXPECT_FALSE(LerGruposComplementos("[1]", grupos));
    EXPECT_TRUE(LerGruposComplementos(R"({"ok":true})", grupos));
    EXPECT_TRUE(grupos.empty());
}

// ---- panel
// ----------------------------------------------------------------------------------------

TEST_F(Complementos, OpenLoadEditAndSave) {
    AbrirLido();
    EXPECT_FALSE(Painel->isHidden());
    EXPECT_EQ(Painel->geometry(), Host->rect());
    EXPECT_EQ(Painel->RotuloTitulo->text(), QStringLiteral("Complementos de Pizza"));
    EXPECT_EQ(Corpos(), (std::vector<std::string>{R"({"acao":"ler","produtoId":"p-1"})"}));
    ASSERT_EQ(Painel->CamposNome.size(), 3u);
    EXPECT_EQ(Painel->CamposNome[0]->text(), QStringLiteral("Bordas"));
    EXPECT_EQ(Painel->CamposMax[0]->text(), QString());
    EXPECT_EQ(Painel->CamposMin[1]->text(), QStringLiteral("1"));
    EXPECT_EQ(Painel->CamposMax[1]->text(), QStringLiteral("2"));
    EXPECT_EQ(Painel->CamposPreco[0][0]->text(), QStringLiteral("8,00"));
    EXPECT_EQ(Painel->CamposPreco[1][0], nullptr);  // "ingrediente" shows no price
    EXPECT_EQ(Painel->CamposOpcao[1][0]->parentWidget()->width(), 330);
    EXPECT_EQ(Painel->RotuloStatus->text(), QString());
    // Layout: the save button at the bottom, the scroll box between.
    EXPECT_EQ(Painel->BotaoSalvar->geometry(), QRect(24, 760 - 52, 392, 42));
    EXPECT_EQ(Painel->RotuloStatus->geometry().topLeft(), QPoint(24, 760 - 96));

    // Price typing.
    QLineEdit* preco = Painel->CamposPreco[0][0];
    const char* digitados[][2] = {{"8", "0,08"}, {"0", "0,80"}, {"0", "8,00"}};
    preco->clear();
    for (const auto& d : digitados) {
        preco->setText(preco->text() + QString::fromUtf8(d[0]));
        EXPECT_EQ(preco->text(), QString::fromUtf8(d[1]));
        EXPECT_EQ(preco->cursorPosition(), preco->text().size());
    }

    // Structure edits keep what was typed; a new group; the second becomes "adicional".
    Painel->CamposNome[0]->setText(QStringLiteral("Bordas recheadas"));
    Painel->CamposMax[0]->setText(QStringLiteral("1"));
    Painel->CamposOpcao[0][0]->setText(QStringLiteral("Catupiry "));
    Painel->NovaOpcao(0);
    QCoreApplication::sendPostedEvents(Painel, QEvent::MetaCall);  // the queued rebuild
    ASSERT_EQ(Painel->CamposOpcao[0].size(), 2u);
    EXPECT_EQ(Painel->CamposNome[0]->text(), QStringLiteral("Bordas recheadas"));
    EXPECT_EQ(Painel->CamposOpcao[0][0]->text(), QStringLiteral("Catupiry "));
    Painel->CamposOpcao[0][1]->setText(QStringLiteral("Cheddar"));
    Painel->CamposPreco[0][1]->setText(QStringLiteral("650"));
    Painel->RemoverGrupo(2);
    Painel->MontarEditor();
    EXPECT_EQ(Painel->CamposNome.size(), 2u);
    Painel->MudarTipo(1, 0);
    Painel->MontarEditor();
    ASSERT_NE(Painel->CamposPreco[1][0], nullptr);
    EXPECT_EQ(Painel->CamposPreco[1][0]->text(), QStringLiteral("1,50"));  // kept while hidden
    Painel->MudarTipo(1, 1);
    Painel->NovoGrupo();
    Painel->MontarEditor();
    ASSERT_EQ(Painel->CamposNome.size(), 3u);
    EXPECT_EQ(Painel->CamposOpcao[2].size(), 1u);
    EXPECT_EQ(Painel->Grupos[2].Tipo, "adicional");
    Painel->RemoverOpcao(0, 5);  // no such option: nothing changes
    Painel->MontarEditor();
    EXPECT_EQ(Painel->CamposOpcao[0].size(), 2u);

    Site->EsquecerRequisicoes();
    Site->Responder("POST", kAcaoComp, 200, R"({"ok":true})");
    Painel->SalvarComplementos();
    EXPECT_EQ(Painel->BotaoSalvar->Legenda(), QStringLiteral("Salvando…"));
    EsperarComp(*Painel);
    EXPECT_EQ(Painel->BotaoSalvar->Legenda(), QStringLiteral("Salvar complementos"));
    EXPECT_EQ(Painel->RotuloStatus->text(), QStringLiteral("Complementos salvos."));
    EXPECT_EQ(
        Corpos(),
        (std::vector<std::string>{
            R"({"acao":"salvar","produtoId":"p-1","grupos":[{"nome":"Bordas recheadas",)"
            R"("tipo":"adicional","min":0,"max":1,"opcoes":[{"nome":"Catupiry ","preco":8.00},)"
            R"({"nome":"Cheddar","preco":6.50}]},{"nome":"Tirar","tipo":"ingrediente","min":1,)"
            R"("max":2,"opcoes":[{"nome":"Cebola","preco":1.50}]},{"nome":"","tipo":"adicional",)"
            R"("min":0,"max":null,"opcoes":[{"nome":"","preco":0.00}]}]})"}));

    // A refusal keeps the groups on screen; an unnamed group blocks the save.
    Site->Responder("POST", kAcaoComp, 200, R"({"ok":false,"erro":"sem permissão"})");
    Painel->SalvarComplementos();
    EsperarComp(*Painel);
    EXPECT_EQ(Painel->RotuloStatus->text(), QStringLiteral("sem permissão"));
    EXPECT_EQ(Painel->CamposNome.size(), 3u);
    Painel->CamposOpcao[2][0]->setText(QStringLiteral("Bacon"));
    const auto antes = Site->ContarRequisicoes();
    Painel->SalvarComplementos();
    EXPECT_EQ(Painel->RotuloStatus->text(),
              QStringLiteral("Dê um nome ao grupo 3 (ex.: Bordas). Grupo sem nome não é salvo."));
    EXPECT_EQ(Site->ContarRequisicoes(), antes);

    // The back button hides the panel and tells the host.
    Painel->BotaoVoltar->AoClicar(Painel->BotaoVoltar);
    EXPECT_TRUE(Painel->isHidden());
    EXPECT_EQ(Fechamentos, 1);
}

// "Remover", each option's "×" and "+ Opção" are Tab stops in reading order, marked like the
// other controls, and act on Space or Enter; the focus then goes on where the edit leads (the
// new option's name, the option that moved up, the group that took the removed one's place)
// rather than vanish with the rebuilt controls.
TEST_F(Complementos, GroupsAndOptionsAreEditedByKeyboard) {
    const TMarcaFocoLigada marca;
    Host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Host.get()));
    AbrirLido();
    ASSERT_EQ(Painel->Grupos.size(), 3u);
    const auto tab = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget();
    };
    // Group 0 ("adicional", one option with a price), from its name to the next group's name.
    Painel->CamposNome[0]->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> paradas;
    for (QWidget* w = tab(); w && w != Painel->CamposNome[1] && paradas.size() < 20; w = tab()) {
        paradas.push_back(w);
        if (!w->property("ovFocoProprio").toBool()) {
            EXPECT_EQ(ControleComMarcaFoco(), w) << w->metaObject()->className();
        }
    }
    const std::vector<QWidget*> esperadas = {
        Painel->RotulosRemover[0],  Painel->BotoesTipo[0][0],  Painel->BotoesTipo[0][1],
        Painel->BotoesTipo[0][2],   Painel->CamposMin[0],      Painel->CamposMax[0],
        Painel->CamposOpcao[0][0],  Painel->CamposPreco[0][0], Painel->RotulosTirar[0][0],
        Painel->RotulosNovaOpcao[0]};
    EXPECT_EQ(paradas, esperadas);

    // The editor's controls are made again after the edit, possibly after the edit itself shows
    // in the groups: a control not made yet is none.
    const auto controle = [](const auto& lista, std::size_t i) -> QWidget* {
        return i < lista.size() ? lista[i] : nullptr;
    };
    const auto esperarFoco = [](const std::function<QWidget*()>& alvo) {
        return QTest::qWaitFor([&] { return alvo() && QApplication::focusWidget() == alvo(); },
                               2000);
    };
    struct TCaso {
        const char* Nome;
        std::function<QWidget*()> Acao;  // the control Space is pressed on
        std::function<bool()> Feito;
        std::function<QWidget*()> Depois;  // where the focus goes
    };
    const TCaso casos[] = {
        {"+ Opção", [&] { return Painel->RotulosNovaOpcao[0]; },
         [&] { return Painel->Grupos[0].Opcoes.size() == 2; },
         [&]() -> QWidget* {
             return Painel->CamposOpcao.empty() ? nullptr : controle(Painel->CamposOpcao[0], 1);
         }},
        {"×", [&] { return Painel->RotulosTirar[0][0]; },
         [&] { return Painel->Grupos[0].Opcoes.size() == 1; },
         [&]() -> QWidget* {
             return Painel->RotulosTirar.empty() ? nullptr : controle(Painel->RotulosTirar[0], 0);
         }},
        {"Remover", [&] { return Painel->RotulosRemover[1]; },
         [&] { return Painel->Grupos.size() == 2; },
         [&]() -> QWidget* { return controle(Painel->CamposNome, 1); }},
        {"Remover the last", [&] { return Painel->RotulosRemover[1]; },
         [&] { return Painel->Grupos.size() == 1; },
         [&]() -> QWidget* { return Painel->BotaoNovoGrupo; }},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Nome);
        QWidget* acao = c.Acao();
        acao->setFocus(Qt::TabFocusReason);
        QTest::keyClick(acao, Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor(c.Feito, 2000));
        EXPECT_TRUE(esperarFoco(c.Depois));
    }
}

TEST_F(Complementos, RefusedBeforeAnyRequest) {
    const struct {
        const char* Id;
        bool SemInternet, SemConexao;
        const char* Erro;
    } casos[] = {
        {"123", false, false, kSalveProdutoComplementos},
        {"", false, false, kSalveProdutoComplementos},
        {"p-1", true, false, kSemInternetComplementos},
        {"p-1", false, true, kSemInternetComplementos},
    };
    for (const auto& c : casos) {
        ModoSemInternet = c.SemInternet;
        SemConexao = c.SemConexao;
        Painel->Abrir(c.Id, "Pizza");
        EXPECT_EQ(Painel->RotuloStatus->text(), QString::fromUtf8(c.Erro)) << c.Id;
        Painel->SalvarComplementos();
        EXPECT_EQ(Painel->RotuloStatus->text(), QString::fromUtf8(c.Erro)) << c.Id;
        EXPECT_FALSE(Painel->Trabalhando());
    }
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
}

TEST_F(Complementos, AStaleReplyIsDroppedAndSavingWaitsForTheRead) {
    // B's reads wait at the gate while it is held, so the step between the two replies shows.
    Site->ResponderCom("POST", kAcaoComp, [this](const TRequisicaoRecebida& r) {
        if (r.Corpo.find("p-a") != std::string::npos)
            return Resposta(200, R"({"ok":true,"grupos":[{"nome":"De A"}]})");
        if (r.Corpo.find(R"("acao":"ler")") != std::string::npos) Porta.Passar();
        return Resposta(200, R"({"ok":true,"grupos":[{"nome":"De B"},{"nome":"B2"}]})");
    });
    // The read started by the reply before it has reached the stand-in.
    const auto esperarPedidos = [this](size_t n) {
        return QTest::qWaitFor([&] { return Site->ContarRequisicoes() == n; }, 10000);
    };
    Porta.Segurar();
    Painel->Abrir("p-a", "A");
    EXPECT_EQ(Painel->RotuloStatus->text(), QStringLiteral("Lendo os complementos…"));
    // Saving before the read: refused, nothing sent.
    Painel->NovoGrupo();
    Painel->SalvarComplementos();
    EXPECT_EQ(Painel->RotuloStatus->text(), QString::fromUtf8(kEspereLeituraComplementos));
    // Another product opened while A's read runs: A's reply is dropped, B's read starts.
    Painel->Abrir("p-b", "B");
    ASSERT_TRUE(esperarPedidos(2));
    EXPECT_TRUE(Painel->Grupos.empty());
    EXPECT_TRUE(Painel->Trabalhando());
    Porta.Soltar();
    EsperarComp(*Painel);
    ASSERT_EQ(Painel->Grupos.size(), 2u);
    EXPECT_EQ(Painel->Grupos[0].Nome, "De B");
    EXPECT_EQ(Corpos(), (std::vector<std::string>{R"({"acao":"ler","produtoId":"p-a"})",
                                                  R"({"acao":"ler","produtoId":"p-b"})"}));

    // A save still running when the same product is opened again: its reply only lets the
    // new read start.
    Porta.Segurar();
    Painel->SalvarComplementos();
    ASSERT_TRUE(Painel->Trabalhando());
    Painel->Abrir("p-b", "B");
    EXPECT_TRUE(Painel->Grupos.empty());
    ASSERT_TRUE(esperarPedidos(4));
    EXPECT_TRUE(Painel->Trabalhando());
    Porta.Soltar();
    EsperarComp(*Painel);
    EXPECT_EQ(Painel->Grupos.size(), 2u);
    EXPECT_TRUE(Painel->GruposLidos);
    EXPECT_EQ(Corpos().size(), 4u);

    // A failed or unreadable read: saving stays refused, so the stored groups are not wiped.
    const struct {
        TRespostaSimulada Resposta;
        const char* Erro;
    } falhas[] = {
        {Resposta(200, R"({"ok":false,"erro":"fora do ar"})"), "fora do ar"},
        {Resposta(200, R"({"ok":true,"grupos":[{"nome":"Meio"}]})"
                       "x"),
         "Resposta inesperada do servidor (200)."},
        {SemResposta(), kSemInternetComplementos},
    };
    for (const auto& f : falhas) {
        Site->Responder("POST", kAcaoComp, f.Resposta);
        Painel->Abrir("p-c", "C");
        EsperarComp(*Painel);
        EXPECT_EQ(Painel->RotuloStatus->text(), QString::fromUtf8(f.Erro));
        SemConexao = false;
        Site->EsquecerRequisicoes();
        Painel->SalvarComplementos();
        EXPECT_EQ(Painel->RotuloStatus->text(), QString::fromUtf8(kEspereLeituraComplementos));
        EXPECT_EQ(Site->ContarRequisicoes(), 0u);
    }
    // The panel waits for a read still running when it goes.
    Site->Responder("POST", kAcaoComp, 200, R"({"ok":true})");
    Painel->Abrir("p-d", "D");
    EXPECT_TRUE(Painel->Trabalhando());
    Host.reset();
}

// ---- demo
// -------------------------------------------------------------------------------------------

using DemoComplementos = TTesteModoDemo;

TEST_F(DemoComplementos, TwoExampleGroupsAndASaveThatSendsNothing) {
    GarantirAplicacao();
    QWidget host;
    host.resize(440, 700);
    TPainelComplementos p(&host);
    p.Abrir("p-1", "Pizza");
    // Two groups made of the sample catalogue: the options' names and counter prices.
    TGruposComp amostra;
    ASSERT_TRUE(GruposDeExemploComplementos(amostra));
    ASSERT_EQ(p.Grupos.size(), 2u);
    EXPECT_EQ(p.Grupos[0].Nome, amostra[0].Nome);
    EXPECT_EQ(p.Grupos[0].Maximo, 1);
    ASSERT_GE(amostra[0].Opcoes.size(), 2u);
    const TLojaExemplo loja = CopiaLojaExemplo();
    for (const TOpcaoComp& o : amostra[0].Opcoes) {
        bool achou = false;
        for (const TProd& produto : loja.produtos)
            if (produto.nome == o.Nome) {
                achou = true;
                EXPECT_DOUBLE_EQ(o.Preco, produto.preco) << o.Nome;
            }
        EXPECT_TRUE(achou) << o.Nome;
    }
    EXPECT_EQ(
        p.CamposPreco[0][1]->text(),
        QString::fromStdString(FormatarNumero(amostra[0].Opcoes[1].Preco, "0.00", FormatoVirgula)));
    // The groups scroll with the kit's bar at the right edge; no native bar shows.
    host.show();
    p.resize(440, 400);
    EXPECT_TRUE(p.BarraGrupos->isVisible());
    EXPECT_EQ(p.BarraGrupos->geometry().right() + 1, 440);
    EXPECT_LE(p.PainelGrupos->width(), p.BarraGrupos->x());
    for (const QScrollBar* b : p.findChildren<QScrollBar*>())
        EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(p.Grupos[1].Tipo, "ingrediente");
    EXPECT_EQ(p.Grupos[1].Maximo, -1);
    p.SalvarComplementos();
    EXPECT_EQ(p.RotuloStatus->text(), QStringLiteral("Complementos salvos. (exemplo)"));
    EXPECT_FALSE(p.Trabalhando());
}

// The groups scrolled by the wheel at the heights the editor takes in the product drawer (from a
// 600-px window up): each notch moves a few rows (from half the lines a notch scrolls to half the
// box), never more than the box less a row, and rests on a row: no band at the top, no control cut
// (one the bottom edge would cut is left out, a row at most), the same places down as up. Whole
// cards left a resting place only every card or so: a notch moved 9 px, the next 230; resting
// only where nothing was cut, notches went 88, 46 then 166 px, up stopping elsewhere than down.
TEST_F(DemoComplementos, WheelNotchesMoveAFewRowsAndRestOnARow) {
    GarantirAplicacao();
    QWidget host;
    host.resize(440, 760);
    TPainelComplementos p(&host);
    p.Abrir("p-1", "Pizza");
    host.show();
    QScrollBar* sb = p.CaixaRolagem->verticalScrollBar();
    QWidget* vp = p.CaixaRolagem->viewport();
    const int passo = QApplication::wheelScrollLines() * sb->singleStep();
    for (const int altura : {420, 480, 540, 600, 660, 720}) {
        p.resize(440, altura);
        QCoreApplication::processEvents();
        if (sb->maximum() <= 0) continue;
        sb->setValue(0);
        std::vector<int> lugares[2];  // down, up
        for (const int sentido : {1, -1}) {
            for (int i = 0; i < 40; ++i) {
                const int antes = sb->value();
                const QPointF pt(vp->width() / 2.0, vp->height() / 2.0);
                QWheelEvent e(pt, vp->mapToGlobal(pt), QPoint(), QPoint(0, -120 * sentido),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(vp, &e);
                const int agora = sb->value();
                const int salto = (agora - antes) * sentido;
                if (salto == 0) break;
                const std::string onde = std::to_string(altura) + " from " + std::to_string(antes) +
                                         " to " + std::to_string(agora);
                EXPECT_GT(salto, 0) << onde;
                EXPECT_LE(salto, std::min(std::max(2 * passo, vp->height() / 2), vp->height() - 44))
                    << onde;
                if (agora != 0 && agora != sb->maximum()) {
                    EXPECT_GE(salto, passo / 2) << onde;
                }
                lugares[sentido > 0 ? 0 : 1].push_back(agora);
                const TRecorteRolagem r = RecorteRolagem(vp, p.PainelGrupos);
                EXPECT_EQ(r.Topo, 0) << onde;
                if (agora != 0 && agora != sb->maximum()) {
                    EXPECT_LE(vp->height() - r.Fundo, kLinhaRolagem) << onde;
                }
                // Every control shown is whole (the layout check's rule of the boxes that show
                // whole controls only, labels by the lines they draw).
                const QStringList defeitos = ConferirLayoutTextos(&p);
                EXPECT_TRUE(defeitos.isEmpty())
                    << onde << ": " << defeitos.join(QStringLiteral("; ")).toStdString();
            }
            EXPECT_EQ(sb->value(), sentido > 0 ? sb->maximum() : 0) << altura;
        }
        // Up the notches rest where they rested going down, or on rows the way down passed
        // over, never a few pixels off.
        for (const int acima : lugares[1])
            for (const int abaixo : lugares[0])
                EXPECT_TRUE(acima == abaixo || std::abs(acima - abaixo) >= 20)
                    << altura << ": up at " << acima << ", down at " << abaixo;
    }
}

}  // namespace teste_ucomplementos
