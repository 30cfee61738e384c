// The notices: the reply reader, the geometry that painting and clicking share, the tick that
// fetches through the site stand-in on a scripted clock, and the bell and drawer offscreen.
#include "shell/uavisos.h"

#include "backend_teste.h"
#include "core/uajustesdemo.h"
#include "core/uapi.h"
#include "core/uavisossite.h"
#include "core/ulojaexemplo.h"
#include "widgets/umarcafoco.h"
#include "widgets/upainellateral.h"
#include "marca_foco_teste.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uavisos {

using namespace ov;
using namespace ov::teste;

const std::string kCaminho = "/api/pdv/avisos";
const std::string kToken = "/auth/v1/token";

const char* const kDoisAvisos =
    R"({"ok":true,"avisos":[)"
    R"({"chave":"fiado","titulo":"Fiado","detalhe":"d","valor":"R$ 10,00","cor":"laranja",)"
    R"("botao":"Ver caderneta","destino":"caderneta","numero":7},)"
    R"({"chave":"notas","titulo":"Notas","valor":"2","cor":"roxo"}]})";

// The site's five kinds of notice, each with its button.
const char* const kCincoAvisos =
    R"({"ok":true,"avisos":[)"
    R"({"chave":"fiado","titulo":"Fiado","valor":"R$ 10,00","cor":"laranja",)"
    R"("botao":"Ver caderneta","destino":"caderneta"},)"
    R"({"chave":"contas","titulo":"Contas","valor":"R$ 5,00","cor":"vermelho",)"
    R"("botao":"Ver contas","destino":"contas"},)"
    R"({"chave":"acabando","titulo":"Acabando","valor":"4","cor":"azul",)"
    R"("botao":"Sugestão de compra","destino":"sugestao"},)"
    R"({"chave":"notas","titulo":"Notas","valor":"R$ 7,00","cor":"roxo",)"
    R"("botao":"Ver notas","destino":"radar"},)"
    R"({"chave":"cancelados","titulo":"Canceladas","valor":"R$ 2,00","cor":"cinza",)"
    R"("botao":"Ver vendas","destino":"vendas"}]})";

int LarguraFixa(const QString&) {
    return 50;
}

// ---- pure functions

TEST(AvisosPuros, ReplyReaderTakesOnlyTheRightShapes) {
    const struct {
        const char* Corpo;
        bool Ok;
        size_t Quantidade;
    } casos[] = {
        {kDoisAvisos, true, 2},
        {R"({"ok":true,"avisos":[]})", true, 0},
        {R"({"ok":true})", false, 0},
        {R"({"ok":true,"avisos":{}})", false, 0},
        {R"({"ok":"true","avisos":[]})", false, 0},
        {R"({"ok":false,"avisos":[{}]})", false, 0},
        {R"([{"ok":true}])", false, 0},
        {"<html>", false, 0},
        {"", false, 0},
    };
    for (const auto& c : casos) {
        TAvisos lista{TAviso{}};
        EXPECT_EQ(LerRespostaAvisos(c.Corpo, lista), c.Ok) << c.Corpo;
        if (c.Ok) {
            EXPECT_EQ(lista.size(), c.Quantidade) << c.Corpo;
        }
    }
    // Mistyped members read as empty or 0; order is kept.
    TAvisos lista;
    ASSERT_TRUE(LerRespostaAvisos(
        R"({"ok":true,"avisos":[{"titulo":"A","botao":12,"destino":null,"numero":"5"},)"
        R"({"titulo":"B","botao":"Ir","destino":"radar","numero":3}]})",
        lista));
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].titulo, "A");
    EXPECT_EQ(lista[0].botao, "");
    EXPECT_EQ(lista[0].destino, "");
    EXPECT_EQ(lista[0].numero, 0);
    EXPECT_EQ(lista[1].botao, "Ir");
    EXPECT_EQ(lista[1].destino, "radar");
    EXPECT_EQ(lista[1].numero, 3);
}

TEST(AvisosPuros, HeadingsAndBadge) {
    const struct {
        bool Carregado;
        const char* Erro;
        size_t Quantidade;
        const char* Titulo;
    } titulos[] = {
        {false, "", 0, "Buscando os avisos…"},
        {false, "", 3, "Buscando os avisos…"},
        {true, kErroBuscarAvisos, 0, kErroBuscarAvisos},
        {true, "", 0, ""},
        {true, "", 1, "1 coisa pedindo atenção hoje"},
        {true, "", 12, "12 coisas pedindo atenção hoje"},
    };
    for (const auto& c : titulos)
        EXPECT_EQ(TituloAvisos(c.Carregado, c.Erro, c.Quantidade), QString::fromUtf8(c.Titulo))
            << c.Quantidade;

    const struct {
        int Contagem;
        const char* Texto;
    } emblemas[] = {{0, ""}, {-1, ""}, {1, "1"}, {99, "99"}, {100, "99+"}, {2500, "99+"}};
    for (const auto& c : emblemas)
        EXPECT_EQ(TextoEmblema(c.Contagem), QString::fromUtf8(c.Texto)) << c.Contagem;
    // At least 20 wide, else the text plus 10, at the bell's top right.
    EXPECT_EQ(RetanguloEmblema(48, 7), (TRetangulo{28, 0, 48, 20}));
    EXPECT_EQ(RetanguloEmblema(48, 25), (TRetangulo{13, 0, 48, 20}));
}

TEST(AvisosPuros, CardsZonesAndContentHeight) {
    TAvisos avisos(2);
    avisos[0].botao = "Ver caderneta";
    avisos[0].destino = "caderneta";
    // The second card has no button: full height, no zone.
    TLayoutAvisos l = CalcularLayoutAvisos(avisos, true, "", 440, LarguraFixa);
    EXPECT_EQ(l.Titulo, QStringLiteral("2 coisas pedindo atenção hoje"));
    EXPECT_EQ(l.RetanguloTitulo, (TRetangulo{16, 16, 424, 36}));
    ASSERT_EQ(l.Cartoes.size(), 2u);
    EXPECT_EQ(l.Cartoes[0], (TRetangulo{16, 46, 424, 158}));
    EXPECT_EQ(l.Cartoes[1], (TRetangulo{16, 170, 424, 282}));
    ASSERT_EQ(l.Zonas.size(), 1u);
    EXPECT_EQ(l.Zonas[0].Retangulo, (TRetangulo{80, 110, 186, 144}));
    EXPECT_EQ(l.Zonas[0].Indice, 0);
    EXPECT_FALSE(l.TudoEmDia);
    EXPECT_EQ(l.AlturaConteudo, 302);
    // Both with buttons: the zone of the second points at index 1.
    avisos[1].botao = "Ver notas";
    l = CalcularLayoutAvisos(avisos, true, "", 440, LarguraFixa);
    ASSERT_EQ(l.Zonas.size(), 2u);
    EXPECT_EQ(l.Zonas[1].Retangulo, (TRetangulo{80, 234, 186, 268}));
    EXPECT_EQ(l.Zonas[1].Indice, 1);
    EXPECT_EQ(ZonaNoPonto(l.Zonas, 80, 110), 0);
    EXPECT_EQ(ZonaNoPonto(l.Zonas, 185, 143), 0);
    EXPECT_EQ(ZonaNoPonto(l.Zonas, 186, 120), -1);
    EXPECT_EQ(ZonaNoPonto(l.Zonas, 100, 144), -1);
    EXPECT_EQ(ZonaNoPonto(l.Zonas, 100, 250), 1);

    // A good empty list: no heading, the green panel.
    l = CalcularLayoutAvisos({}, true, "", 440, LarguraFixa);
    EXPECT_TRUE(l.Titulo.isEmpty());
    EXPECT_TRUE(l.TudoEmDia);
    EXPECT_EQ(l.RetanguloTudoEmDia, (TRetangulo{16, 16, 424, 112}));
    EXPECT_EQ(l.AlturaConteudo, 132);
    // Still searching, or failed: a heading and no panel.
    for (bool carregado : {false, true}) {
        l = CalcularLayoutAvisos({}, carregado, carregado ? kErroBuscarAvisos : "", 440,
                                 LarguraFixa);
        EXPECT_FALSE(l.Titulo.isEmpty());
        EXPECT_FALSE(l.TudoEmDia);
        EXPECT_EQ(l.AlturaConteudo, 54);
    }
}

TEST(AvisosPuros, WheelStaysInsideTheContent) {
    const struct {
        int Rolagem, Delta, Conteudo, Cliente, Esperado;
    } casos[] = {
        {0, -120, 1000, 400, 60}, {0, -240, 1000, 400, 120},   {0, 120, 1000, 400, 0},
        {60, 120, 1000, 400, 0},  {580, -120, 1000, 400, 600}, {550, -360, 1000, 400, 600},
        {0, -100, 1000, 400, 0},  {0, -239, 1000, 400, 60},    {0, -120, 300, 400, 0},
        {0, -1200, 400, 400, 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RolarAvisos(c.Rolagem, c.Delta, c.Conteudo, c.Cliente), c.Esperado)
            << c.Rolagem << " " << c.Delta << " " << c.Conteudo;
}

TEST(AvisosPuros, ColoursAndIcons) {
    EXPECT_EQ(CorDoAviso("laranja"), CorRGB(0xF39C12));
    EXPECT_EQ(CorDoAviso("vermelho"), CorRGB(0xE5484D));
    EXPECT_EQ(CorDoAviso("roxo"), CorRGB(0x7048E8));
    EXPECT_EQ(CorDoAviso("cinza"), CorRGB(0x5D6B78));
    EXPECT_EQ(CorDoAviso("azul"), CorRGB(0x2E9CDB));
    EXPECT_EQ(CorDoAviso("Roxo"), CorRGB(0x2E9CDB));
    EXPECT_STREQ(IconeDoAviso("cancelados"), "M18 6L6 18M6 6l12 12");
    EXPECT_STREQ(IconeDoAviso("?"), IconeDoAviso(""));
    EXPECT_STREQ(IconeDoDestino("radar"), "M5 12h14M13 6l6 6-6 6");
    EXPECT_STRNE(IconeDoDestino("sugestao"), IconeDoDestino("radar"));
}

// ---- the tick, over the site stand-in

class Avisos : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        AlterarSessao([](TSessao& s) {
            s.TokenAcesso = "velho";
            s.TokenRenovacao = "r1";
            s.EmpresaId = "emp-1";
        });
        Criar();
    }
    void TearDown() override {
        Janela.reset();  // joins a fetch still running, before the stand-ins go
        AlterarAjustesDemo([](TAjustesDemo& a) { a.Avisos.reset(); });
        TTesteBackend::TearDown();
    }

    void Criar() {
        Janela.reset();
        Janela = std::make_unique<QWidget>();
        Janela->resize(1000, 700);
        Barra = new QWidget(Janela.get());
        Barra->setGeometry(0, 0, 1000, 56);
        Painel = new TPainelAvisos(Janela.get(), Barra);
        Painel->TimerAvisos->stop();  // the test drives the tick
        Painel->Relogio = [this] { return Agora; };
    }

    // The time in seconds, then one tick; a fetch it started is waited for: its end event
    // hands the list over, no tick needed.
    void Tique(double segundos) {
        Agora = static_cast<uint64_t>(segundos * 1000);
        Painel->AoTimer();
        Terminar();
    }
    void Terminar() {
        if (Painel->Buscando) Esperar();
    }
    void Esperar() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Painel->Buscando; }, 10000));
    }
    size_t Buscas() const { return Site->ContarRequisicoes("POST", kCaminho); }

    // Five notices read, and fetched again on opening; the window shown and active.
    void MostrarComCincoAvisos() {
        ASSERT_TRUE(LerRespostaAvisos(kCincoAvisos, Painel->Avisos));
        Painel->Carregado = true;
        Site->Responder("POST", kCaminho, 200, kCincoAvisos);
        Janela->show();
        Janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Janela.get()));
    }
    // A click on the bell: the drawer opens and hands its list the focus.
    void AbrirPeloSino() {
        QTest::mouseClick(Painel->Sino, Qt::LeftButton, {}, Painel->Sino->rect().center());
        ASSERT_TRUE(Painel->EstaAberto());
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return QApplication::focusWidget() == Painel->Vista; }, 2000));
    }

    std::unique_ptr<QWidget> Janela;
    QWidget* Barra = nullptr;
    TPainelAvisos* Painel = nullptr;
    uint64_t Agora = 1000000;
};

TEST_F(Avisos, TickTableFetchesWhenDue) {
    Site->Responder("POST", kCaminho, 200, kDoisAvisos);
    enum TAcao { Tick, Abrir };
    const struct {
        double Segundos;
        TAcao Acao;
        size_t Buscas;
    } passos[] = {
        {1000, Tick, 1},                        // the first tick with a company fetches
        {1001, Tick, 1},     {1030, Abrir, 1},  // opened 30 s later: no fetch
        {1061, Abrir, 2},                       // opened 61 s after the last fetch: a fetch
        {1062, Tick, 2},     {1660, Tick, 2},   // 599 s after
        {1661.001, Tick, 3},                    // more than 600 s: the regular refresh
        {1662, Tick, 3},
    };
    for (const auto& p : passos) {
        Agora = static_cast<uint64_t>(p.Segundos * 1000);
        if (p.Acao == Tick) {
            Painel->AoTimer();
        } else {
            Painel->Fechar();
            Painel->Abrir();
            EXPECT_TRUE(Painel->EstaAberto());
        }
        Terminar();
        EXPECT_EQ(Buscas(), p.Buscas) << p.Segundos;
    }
    // What was sent and what is shown.
    const auto reqs = Site->Requisicoes();
    ASSERT_FALSE(reqs.empty());
    EXPECT_EQ(reqs[0].Corpo, "{}");
    EXPECT_EQ(reqs[0].Cabecalho("Authorization"), "Bearer velho");
    EXPECT_TRUE(Painel->Carregado);
    EXPECT_TRUE(Painel->Erro.empty());
    ASSERT_EQ(Painel->Avisos.size(), 2u);
    EXPECT_EQ(Painel->Avisos[0].destino, "caderneta");
    EXPECT_EQ(Painel->Sino->Contagem, 2);
}

TEST_F(Avisos, NoFetchInDemoOfflineOrWithoutCompany) {
    const struct {
        const char* Nome;
        std::function<void()> Preparar;
    } casos[] = {
        {"demo", [] { DefinirModoDemo(true); }},
        {"sem internet", [] { ModoSemInternet = true; }},
        {"sem empresa", [] { DefinirEmpresaId(""); }},
    };
    for (const auto& c : casos) {
        ZerarSessao();
        AlterarSessao([](TSessao& s) {
            s.TokenAcesso = "velho";
            s.EmpresaId = "emp-1";
        });
        c.Preparar();
        Criar();
        Tique(1000);
        Tique(2000);
        Painel->Abrir();
        EXPECT_FALSE(Painel->Buscando) << c.Nome;
        EXPECT_EQ(Buscas(), 0u) << c.Nome;
    }
}

TEST_F(Avisos, DemoListIsLoadedAtCreation) {
    DefinirModoDemo(true);
    Criar();
    EXPECT_TRUE(Painel->Carregado);
    EXPECT_FALSE(Painel->Avisos.empty());
    EXPECT_EQ(Painel->Avisos.size(), AvisosDemo().size());
    EXPECT_EQ(Painel->Sino->Contagem, static_cast<int>(Painel->Avisos.size()));
    // The demo opens the drawer only when asked, and only once the bell is laid out.
    AlterarAjustesDemo([&](TAjustesDemo& a) { a.Avisos = "1"; });
    Janela->show();
    Tique(1000);
    EXPECT_FALSE(Painel->EstaAberto());
    Painel->PosicionarSino(1000);
    Tique(1001);
    EXPECT_TRUE(Painel->EstaAberto());
    Painel->Fechar();
    Tique(1002);
    EXPECT_FALSE(Painel->EstaAberto());
}

// A change that may settle a notice (a bill paid, a credit-book payment, a purchase finished)
// has the badge follow at the next tick, without the bell being opened: the site's list is
// fetched again, the showcase's composed again from the shop.
TEST_F(Avisos, AChangeThatMaySettleANoticeUpdatesTheBadgeAtTheNextTick) {
    Site->Responder("POST", kCaminho, 200, kDoisAvisos);
    Tique(1000);
    EXPECT_EQ(Buscas(), 1u);
    EXPECT_EQ(Painel->Sino->Contagem, 2);
    Site->Responder("POST", kCaminho, 200,
                    R"({"ok":true,"avisos":[{"chave":"notas","titulo":"Notas","valor":"2"}]})");
    Tique(1010);
    EXPECT_EQ(Buscas(), 1u);
    AvisarMudancaParaAvisos();
    Tique(1011);
    EXPECT_EQ(Buscas(), 2u);
    EXPECT_EQ(Painel->Sino->Contagem, 1);
    EXPECT_FALSE(Painel->EstaAberto());
    Tique(1012);
    EXPECT_EQ(Buscas(), 2u);

    DefinirModoDemo(true);
    ReiniciarLojaExemplo();
    Criar();
    const int antes = Painel->Sino->Contagem;
    ASSERT_GT(antes, 0);
    // Everything the credit book had open is paid: its notice goes.
    AlterarLojaExemplo([](TLojaExemplo& loja) {
        for (const TVendaExemplo& v : loja.vendas)
            if (v.NaCaderneta() && !v.cancelada) {
                TRecebimentoExemplo r;
                r.pessoa_id = v.cliente_id;
                r.quando = v.quando + 1;
                r.forma = "Pix";
                r.valor = v.PagoCom(kFormaCaderneta);
                r.vendas = {v.id};
                loja.recebimentos.push_back(r);
            }
    });
    Tique(1013);
    EXPECT_EQ(Painel->Sino->Contagem, antes) << "nothing said it changed yet";
    AvisarMudancaParaAvisos();
    Tique(1014);
    EXPECT_EQ(Painel->Sino->Contagem, static_cast<int>(AvisosDemo().size()));
    EXPECT_LT(Painel->Sino->Contagem, antes);
    EXPECT_FALSE(Painel->EstaAberto());
    EXPECT_EQ(Buscas(), 2u);
    DefinirModoDemo(false);
    ReiniciarLojaExemplo();
}

TEST_F(Avisos, A401IsRenewedOnceThenTheFetchFails) {
    Site->Responder("POST", kCaminho, 401, R"({"ok":false})");
    Api->Responder("POST", kToken, 200, R"({"access_token":"novo"})");
    Tique(1000);
    EXPECT_EQ(Buscas(), 2u);
    EXPECT_EQ(Api->ContarRequisicoes("POST", kToken), 1u);
    EXPECT_EQ(Painel->Erro, kErroBuscarAvisos);
    // No fetch-and-renew loop: nothing more until the regular refresh.
    for (int s = 1001; s <= 1600; s += 1)
        Tique(s);
    EXPECT_EQ(Buscas(), 2u);
    EXPECT_EQ(Api->ContarRequisicoes("POST", kToken), 1u);

    // A renewal that lets the repeat through gives the list.
    Site->ResponderCom("POST", kCaminho, [](const TRequisicaoRecebida& req) {
        TRespostaSimulada r;
        r.Status = req.Cabecalho("Authorization") == "Bearer novo2" ? 200 : 401;
        r.Corpo = r.Status == 200 ? kDoisAvisos : R"({"ok":false})";
        return r;
    });
    Api->Responder("POST", kToken, 200, R"({"access_token":"novo2"})");
    DefinirTokenAcesso("velho");
    Tique(1601);
    EXPECT_EQ(Buscas(), 4u);
    EXPECT_TRUE(Painel->Erro.empty());
    EXPECT_EQ(Painel->Avisos.size(), 2u);
}

TEST_F(Avisos, AFailedFirstFetchShowsTheMessageALaterOneKeepsTheList) {
    const struct {
        const char* Nome;
        TRespostaSimulada Resposta;
    } falhas[] = {
        {"sem resposta", SemResposta()},
        {"500", Resposta(500, R"({"ok":true,"avisos":[]})")},
        {"não JSON", Resposta(200, "<html>")},
        {"lista", Resposta(200, "[]")},
        {"ok falso", Resposta(200, R"({"ok":false,"avisos":[]})")},
        {"sem avisos", Resposta(200, R"({"ok":true})")},
    };
    for (const auto& f : falhas) {
        Criar();
        Site->Responder("POST", kCaminho, f.Resposta);
        Tique(1000);
        EXPECT_TRUE(Painel->Carregado) << f.Nome;
        EXPECT_EQ(Painel->Erro, kErroBuscarAvisos) << f.Nome;
        EXPECT_EQ(TituloAvisos(Painel->Carregado, Painel->Erro, Painel->Avisos.size()),
                  QString::fromUtf8(kErroBuscarAvisos));
        EXPECT_EQ(Painel->Sino->Contagem, 0);

        // A good list replaces the message; a later failure leaves the list as it was.
        Site->Responder("POST", kCaminho, 200, kDoisAvisos);
        Tique(1601);
        EXPECT_TRUE(Painel->Erro.empty()) << f.Nome;
        EXPECT_EQ(Painel->Avisos.size(), 2u) << f.Nome;
        Site->Responder("POST", kCaminho, f.Resposta);
        Tique(2202);
        EXPECT_FALSE(Painel->Buscando) << f.Nome;
        EXPECT_TRUE(Painel->Erro.empty()) << f.Nome;
        EXPECT_EQ(Painel->Avisos.size(), 2u) << f.Nome;
        EXPECT_EQ(Painel->Sino->Contagem, 2) << f.Nome;
    }
}

TEST_F(Avisos, AnotherCompanyClearsEverythingAndDropsTheOldResult) {
    Site->Responder("POST", kCaminho, 200, kDoisAvisos);
    Tique(1000);
    ASSERT_EQ(Painel->Avisos.size(), 2u);
    Painel->Abrir();
    ASSERT_TRUE(Painel->EstaAberto());

    // Signed out, then another shop: cleared at once, fetched at the next tick.
    DefinirEmpresaId("");
    Tique(1010);
    DefinirEmpresaId("emp-2");
    EXPECT_TRUE(Painel->Avisos.empty());
    EXPECT_FALSE(Painel->Carregado);
    EXPECT_TRUE(Painel->Erro.empty());
    EXPECT_EQ(Painel->Sino->Contagem, 0);
    EXPECT_FALSE(Painel->EstaAberto());
    EXPECT_EQ(Buscas(), 1u);
    Tique(1011);
    EXPECT_EQ(Buscas(), 2u);
    EXPECT_EQ(Painel->Avisos.size(), 2u);

    // A change straight to a third company while a fetch runs: its result is dropped.
    TRespostaSimulada lenta = Resposta(200, kDoisAvisos);
    lenta.Atraso = std::chrono::milliseconds(200);
    Site->Responder("POST", kCaminho, lenta);
    Agora = 1700 * 1000;
    Painel->AoTimer();
    ASSERT_TRUE(Painel->Buscando);
    DefinirEmpresaId("emp-3");
    Painel->AoTimer();  // the change is seen: cleared
    EXPECT_TRUE(Painel->Avisos.empty());
    Esperar();  // the old result: dropped
    EXPECT_FALSE(Painel->Buscando);
    EXPECT_TRUE(Painel->Avisos.empty());
    EXPECT_FALSE(Painel->Carregado);
    EXPECT_EQ(Buscas(), 3u);
    Site->Responder("POST", kCaminho, 200, R"({"ok":true,"avisos":[]})");
    Tique(1701);  // the new company's fetch
    EXPECT_EQ(Buscas(), 4u);
    EXPECT_TRUE(Painel->Carregado);
    EXPECT_TRUE(Painel->Avisos.empty());
}

TEST_F(Avisos, AtExitTheFetchIsAbortedNotAwaited) {
    // An answer that would come long after the program closed.
    TRespostaSimulada lenta = Resposta(200, kDoisAvisos);
    lenta.Atraso = std::chrono::milliseconds(4000);
    Site->Responder("POST", kCaminho, lenta);
    Painel->AoTimer();
    ASSERT_TRUE(Painel->Buscando);
    // The program's shutdown aborts the transfer: the job ends without the answer.
    EncerrarClienteHttp();
    Esperar();
    EXPECT_FALSE(Painel->Buscando);
    EXPECT_TRUE(Painel->Avisos.empty());
    EXPECT_EQ(Painel->Erro, kErroBuscarAvisos);
    IniciarClienteHttp();
}

// ---- offscreen

TEST_F(Avisos, BellAndCardButtonsOffscreen) {
    DefinirEmpresaId("");  // no fetch here
    Criar();
    Janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Janela.get()));
    Painel->PosicionarSino(1000 - 98);
    EXPECT_EQ(Painel->Sino->geometry(), QRect(1000 - 98 - 16 - 48, 8, 48, 44));

    // The badge shows once there is something to count.
    QImage sem = Painel->Sino->grab().toImage();
    EXPECT_NE(sem.pixelColor(32, 10), CorRGB(0xE5484D));
    Painel->Sino->DefinirContagem(3);
    QImage com = Painel->Sino->grab().toImage();
    EXPECT_EQ(com.pixelColor(32, 10), CorRGB(0xE5484D));

    // The bell toggles the drawer, docked at the window's right edge.
    int mudancas = 0;
    Painel->AoMudar = [&](TPainelAvisos* p) {
        EXPECT_EQ(p, Painel);
        ++mudancas;
    };
    QTest::mouseClick(Painel->Sino, Qt::LeftButton, {}, QPoint(24, 24));
    ASSERT_TRUE(Painel->EstaAberto());
    EXPECT_EQ(Painel->Gaveta->geometry(), QRect(560, 0, 440, 700));
    EXPECT_EQ(Painel->Gaveta->Titulo->text(), QStringLiteral("Avisos"));
    EXPECT_EQ(mudancas, 1);
    QTest::mouseClick(Painel->Sino, Qt::LeftButton, {}, QPoint(24, 24));
    EXPECT_FALSE(Painel->EstaAberto());
    EXPECT_EQ(mudancas, 2);

    // A card button hands its destination over and closes the drawer.
    ASSERT_TRUE(LerRespostaAvisos(kDoisAvisos, Painel->Avisos));
    Painel->Carregado = true;
    std::vector<std::string> destinos;
    Painel->AoAbrirDestino = [&](const std::string& d) { destinos.push_back(d); };
    Painel->Abrir();
    TVistaAvisos* vista = Painel->Vista;
    ASSERT_GT(vista->width(), 100);
    const TLayoutAvisos l = vista->Layout();
    ASSERT_EQ(l.Zonas.size(), 1u);
    // Outside any button: nothing.
    QTest::mouseClick(vista, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_TRUE(destinos.empty());
    EXPECT_TRUE(Painel->EstaAberto());
    const QPoint centro = l.Zonas[0].Retangulo.ParaQRect().center();
    QTest::mouseClick(vista, Qt::RightButton, {}, centro);
    EXPECT_TRUE(destinos.empty());
    QTest::mouseClick(vista, Qt::LeftButton, {}, centro);
    EXPECT_EQ(destinos, std::vector<std::string>{"caderneta"});
    EXPECT_FALSE(Painel->EstaAberto());
    // An index outside the list does nothing.
    Painel->AbrirDestino(5);
    Painel->AbrirDestino(-1);
    EXPECT_EQ(destinos.size(), 1u);
}

// By keyboard: Space on the bell opens the drawer with the first card button marked; Tab and
// Shift+Tab walk the buttons in reading order with the ring round each, and the header's close
// button between the rounds; the arrow keys move along them too, and Space acts on the marked one.
TEST_F(Avisos, TheCardButtonsAreTabStopsInReadingOrder) {
    const TMarcaFocoLigada marca;
    std::vector<std::string> destinos;
    Painel->AoAbrirDestino = [&](const std::string& d) { destinos.push_back(d); };
    ASSERT_NO_FATAL_FAILURE(MostrarComCincoAvisos());
    TVistaAvisos* vista = Painel->Vista;
    QWidget* fechar = Painel->Gaveta->BotaoFechar;

    Painel->Sino->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Painel->Sino, Qt::Key_Space);
    ASSERT_TRUE(Painel->EstaAberto());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == vista; }, 2000));
    ASSERT_EQ(vista->Zonas.size(), 5u);
    // Where the ring stands: round the marked button, in the window.
    auto anelNaZona = [&](int zona) {
        const QRect botao =
            vista->Zonas[static_cast<size_t>(zona)].Retangulo.ParaQRect().translated(
                vista->mapTo(Janela.get(), QPoint(0, -vista->Rolagem)));
        const QRect anel = RetanguloMarcaFoco();
        return ControleComMarcaFoco() == vista && anel.contains(botao) &&
               anel.height() < botao.height() + 12;
    };
    EXPECT_EQ(vista->ZonaFoco, 0);
    EXPECT_TRUE(anelNaZona(0));
    auto tab = [](bool adiante) {
        QTest::keyClick(QApplication::focusWidget(), adiante ? Qt::Key_Tab : Qt::Key_Backtab,
                        adiante ? Qt::NoModifier : Qt::ShiftModifier);
    };
    for (int zona = 1; zona < 5; ++zona) {
        tab(true);
        ASSERT_EQ(QApplication::focusWidget(), vista);
        EXPECT_EQ(vista->ZonaFoco, zona);
        EXPECT_TRUE(anelNaZona(zona)) << zona;  // scrolled into view when below
    }
    tab(true);
    EXPECT_EQ(QApplication::focusWidget(), fechar);
    EXPECT_EQ(ControleComMarcaFoco(), fechar);
    tab(true);
    EXPECT_EQ(QApplication::focusWidget(), vista);
    EXPECT_EQ(vista->ZonaFoco, 0);
    tab(false);
    EXPECT_EQ(QApplication::focusWidget(), fechar);
    tab(false);
    EXPECT_EQ(QApplication::focusWidget(), vista);
    EXPECT_EQ(vista->ZonaFoco, 4);
    EXPECT_TRUE(anelNaZona(4));
    // The arrow keys stop at the ends.
    QTest::keyClick(vista, Qt::Key_Down);
    EXPECT_EQ(vista->ZonaFoco, 4);
    QTest::keyClick(vista, Qt::Key_Up);
    QTest::keyClick(vista, Qt::Key_Up);
    EXPECT_EQ(vista->ZonaFoco, 2);
    EXPECT_TRUE(anelNaZona(2));
    EXPECT_TRUE(destinos.empty());
    QTest::keyClick(vista, Qt::Key_Space);
    EXPECT_EQ(destinos, std::vector<std::string>{"sugestao"});
    EXPECT_FALSE(Painel->EstaAberto());
    EXPECT_EQ(QApplication::focusWidget(), Painel->Sino);

    // A list without buttons is no stop: the close button is the drawer's only one.
    Terminar();
    Site->Responder("POST", kCaminho, 200, R"({"ok":true,"avisos":[]})");
    Painel->Avisos.clear();
    Painel->Abrir();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == fechar; }, 2000));
    EXPECT_FALSE(EParadaTab(vista));
}

// Opened by a click on the bell, the drawer hands its list the focus with no button marked
// (nobody sees a ring while the pointer is in use): the first Tab enters at the header's close
// button, as after a keyboard opening, rather than skip to the second button.
TEST_F(Avisos, OpenedByAClickTheFirstTabGoesToTheHeader) {
    const TMarcaFocoLigada marca;
    ASSERT_NO_FATAL_FAILURE(MostrarComCincoAvisos());
    TVistaAvisos* vista = Painel->Vista;
    ASSERT_NO_FATAL_FAILURE(AbrirPeloSino());
    EXPECT_EQ(vista->ZonaFoco, -1);
    EXPECT_EQ(ControleComMarcaFoco(), nullptr);
    QTest::keyClick(vista, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Painel->Gaveta->BotaoFechar);
    EXPECT_EQ(ControleComMarcaFoco(), Painel->Gaveta->BotaoFechar);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), vista);
    EXPECT_EQ(vista->ZonaFoco, 0);
}

// Opened by a click on the bell, the list has the focus with no button marked: the first arrow
// key marks a button, Down or Right the first and Up or Left the last, with the ring round it,
// as Tab and Shift+Tab would; the next arrow moves on from there.
TEST_F(Avisos, OpenedByAClickTheArrowKeysMarkAButton) {
    const TMarcaFocoLigada marca;
    ASSERT_NO_FATAL_FAILURE(MostrarComCincoAvisos());
    TVistaAvisos* vista = Painel->Vista;
    struct TCaso {
        Qt::Key Tecla;
        bool Primeiro;
    };
    for (const TCaso& c : {TCaso{Qt::Key_Down, true}, TCaso{Qt::Key_Right, true},
                           TCaso{Qt::Key_Up, false}, TCaso{Qt::Key_Left, false}}) {
        SCOPED_TRACE(static_cast<int>(c.Tecla));
        ASSERT_NO_FATAL_FAILURE(AbrirPeloSino());
        ASSERT_EQ(vista->ZonaFoco, -1);
        const int n = static_cast<int>(vista->Zonas.size());
        ASSERT_GT(n, 1);
        QTest::keyClick(vista, c.Tecla);
        const int esperada = c.Primeiro ? 0 : n - 1;
        EXPECT_EQ(vista->ZonaFoco, esperada);
        EXPECT_EQ(ControleComMarcaFoco(), vista);
        const QRect botao =
            vista->Zonas[static_cast<size_t>(esperada)].Retangulo.ParaQRect().translated(
                vista->mapTo(Janela.get(), QPoint(0, -vista->Rolagem)));
        EXPECT_TRUE(RetanguloMarcaFoco().contains(botao));
        QTest::keyClick(vista, c.Primeiro ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_EQ(vista->ZonaFoco, c.Primeiro ? 1 : n - 2);
        Painel->Fechar();
        ASSERT_FALSE(Painel->EstaAberto());
    }
}

TEST_F(Avisos, WheelAndHoverOnTheList) {
    Criar();
    Janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Janela.get()));
    ASSERT_TRUE(LerRespostaAvisos(kCincoAvisos, Painel->Avisos));
    Painel->Carregado = true;
    Painel->Abrir();
    TVistaAvisos* vista = Painel->Vista;
    ASSERT_EQ(vista->height(), 700 - 56);
    // 16 + 30 + 5 x 124 + 8 = 674 px of content: 30 px to scroll.
    auto rolar = [&](int delta) {
        QWheelEvent roda(QPointF(100, 100), vista->mapToGlobal(QPointF(100, 100)), QPoint(),
                         QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vista, &roda);
        EXPECT_TRUE(roda.isAccepted());
    };
    rolar(-120);
    EXPECT_EQ(vista->Rolagem, 30);
    rolar(-120);
    EXPECT_EQ(vista->Rolagem, 30);
    rolar(120);
    EXPECT_EQ(vista->Rolagem, 0);
    // The pointer over a button (in scrolled coordinates) marks its notice and lightens it.
    rolar(-120);
    const TLayoutAvisos l = vista->Layout();
    const QPoint centro = l.Zonas[1].Retangulo.ParaQRect().center() - QPoint(0, vista->Rolagem);
    QTest::mouseMove(vista, centro);
    EXPECT_EQ(vista->ZonaSobre, 1);
    const QImage img = vista->grab().toImage();
    const TRetangulo b = l.Zonas[1].Retangulo;
    EXPECT_EQ(img.pixelColor(b.Esquerda + 8, (b.Topo + b.Baixo) / 2 - vista->Rolagem),
              ClarearCor(CorRGB(0xE5484D), 0.85));
    QTest::mouseMove(vista, QPoint(5, 5));
    EXPECT_EQ(vista->ZonaSobre, -1);
}

TEST_F(Avisos, ListPaintsItsCardsAndTheEmptyPanel) {
    DefinirEmpresaId("");
    Criar();
    Janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Janela.get()));
    Painel->Carregado = true;
    Painel->Abrir();
    TVistaAvisos* vista = Painel->Vista;
    // Nothing to do: the green panel.
    QImage img = vista->grab().toImage();
    EXPECT_EQ(img.pixelColor(5, 5), CorRGB(0xF3F7FB));
    EXPECT_EQ(img.pixelColor(200, 30), CorRGB(0xE8F6EE));
    // A list: white cards, the button in the notice's colour.
    ASSERT_TRUE(LerRespostaAvisos(kDoisAvisos, Painel->Avisos));
    img = vista->grab().toImage();
    const TLayoutAvisos l = vista->Layout();
    EXPECT_EQ(img.pixelColor(300, l.Cartoes[1].Topo + 80), QColor(Qt::white));
    const TRetangulo b = l.Zonas[0].Retangulo;
    EXPECT_EQ(img.pixelColor(b.Esquerda + 8, (b.Topo + b.Baixo) / 2), CorRGB(0xF39C12));
    EXPECT_EQ(vista->AlturaConteudo, l.AlturaConteudo);
}

}  // namespace teste_uavisos
