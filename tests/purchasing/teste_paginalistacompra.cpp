// The shopping-list page over the site stand-in: its layout, the history with the month total
// by the server's date and the supplier filter, a failed reload, the restock suggestion with
// its day chips and - / +, the WhatsApp order (text, address, greeting by the server's clock),
// a purchase started from a group, and the printed list's download.
#include "ambiente.h"
#include "backend_teste.h"
#include "core/uajustesdemo.h"
#include "core/udatahora.h"
#include "modo_demo_teste.h"
#include "purchasing/ucompras_demo.h"
#include "purchasing/ulistacomprapg.h"
#include "widgets/ucontroles.h"
#include "widgets/ulistamod.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <sstream>

namespace teste_paginalistacompra {

using namespace ov;
using namespace ov::teste;

// Every compras action goes to this one POST path and is told apart only by its "acao" field.
// Corpos keeps requests to this path alone, so the PDF GET never shows up among the bodies.
const std::string kComprasLc = "/api/pdv/compras";
// The printed list is fetched by GET from this path, and only the download test answers it.
const std::string kPdfLc = "/listas/lista-de-compra-ceasa.pdf";

// Every purchase gets the same "itens" and "criadoEm", so only status and "finalizadaEm" can
// decide whether it counts toward the month. The total goes through ostream with its default
// precision, so 100.25 is written as 100.25.
std::string CompraJson(const std::string& id, const std::string& fornecedor,
                       const std::string& status, const std::string& finalizada, double total) {
    std::ostringstream s;
    s << R"({"id":")" << id << R"(","fornecedorNome":")" << fornecedor << R"(","status":")"
      << status << R"(","total":)" << total << R"(,"itens":1,"criadoEm":"2025-03-01")";
    // With an empty finalizada the key is left out entirely rather than sent empty; this is what
    // makes purchase "f" undated.
    if (!finalizada.empty()) s << R"(,"finalizadaEm":")" << finalizada << '"';
    s << "}";
    return s.str();
}

// Seven purchases; only "a" and "g" fall in March 2025 by the server's clock.
std::string ListaPadraoLc() {
    // The position in the array is the index the page uses, so "a" to "g" become 0 to 6 in
    // Filtradas and in the history clicks. "b" at 02:00Z and "g" at 03:00Z on March 1 sit on
    // either side of the month boundary the page applies: "g" counts and "b" does not.
    return std::string(R"({"ok":true,"dado":[)") +
           CompraJson("a", "Boa Safra", "finalizada", "2025-03-10T12:00:00Z", 100.25) + "," +
           CompraJson("b", "SÍTIO Rosa", "finalizada", "2025-03-01T02:00:00Z", 1000) + "," +
           CompraJson("c", "Ceasa", "finalizada", "2025-02-20", 1000) + "," +
           CompraJson("d", "Ceasa", "cancelada", "2025-03-05", 1000) + "," +
           CompraJson("e", "boa vista", "aberta", "2025-03-05", 1000) + "," +
           CompraJson("f", "Distribuidora", "finalizada", "", 1000) + "," +
           CompraJson("g", "Atacado", "finalizada", "2025-03-01T03:00:00Z", 0.5) + "]}";
}

// The price is fixed at 10. With an empty embalagem the "embalagemNome" key is omitted, which
// gives a loose item sold in units.
std::string ItemSugJson(const std::string& id, const std::string& nome, double porDia,
                        const std::string& embalagem, double conteudo, const char* unidade) {
    std::ostringstream s;
    s << R"({"produtoId":")" << id << R"(","nome":")" << nome << R"(","unidade":")" << unidade
      << R"(","porDia":)" << porDia << R"(,"conteudo":)" << conteudo << R"(,"preco":10)";
    if (!embalagem.empty()) s << R"(,"embalagemNome":")" << embalagem << '"';
    s << "}";
    return s.str();
}

// Group 0: a box of 18 kg (2 days of 9 kg: 1 box) and a loose item (2 days of 0.5: 1 un); a
// product that sells nothing. Group 1: one item.
std::string SugestaoJson(const std::string& contato) {
    // Only group 0 receives the contato argument, while group 1 always has an empty contact. Items
    // are addressed as group x 100000 + item, so Batata is 100000. For Batata, 2 days at 3 kg is 6
    // kg, which is 1 sack of 25.
    return std::string(
               R"({"ok":true,"dado":{"estoqueConfiavel":false,"janelaDias":14,"grupos":[)") +
           R"({"fornecedorId":"f1","fornecedorNome":"Boa Safra","contato":")" + contato +
           R"(","itens":[)" + ItemSugJson("p1", "Tomate", 9, "Caixa 18 kg", 18, "KG") + "," +
           ItemSugJson("p2", "Parado", 0, "", 1, "UN") + "," +
           ItemSugJson("p3", "Coentro", 0.5, "", 1, "UN") + "]}," +
           R"({"fornecedorId":"f2","fornecedorNome":"Ceasa","contato":"","itens":[)" +
           ItemSugJson("p4", "Batata", 3, "Saco 25 kg", 25, "KG") + "]}]}}";
}

// Each test gets a session, a page shown at 1100x800 and one handler for every compras request.
// Every URL the page asks to open is recorded instead of being launched.
class PaginaListaCompra : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        EntrarSessaoTeste({.Empresa = std::nullopt});
        FLista = ListaPadraoLc();
        FSugestao = SugestaoJson("(11) 98765-4321");
        // The handler reads FLista, FSugestao and FStatusLista under FTrava. DefinirLista and
        // DefinirSugestao take the same lock, so a body swapped between requests is always read
        // whole.
        Site->ResponderCom("POST", kComprasLc, [this](const TRequisicaoRecebida& r) {
            std::lock_guard trava(FTrava);
            TRespostaSimulada resposta;
            // The match is a plain substring test on the raw body. "iniciarSugestao" never matches
            // the sugestao branch, because there the quote sits right before "iniciar". Anything
            // unmatched, such as carregar, gets the open purchase "nova" with an empty lista.
            if (r.Corpo.find(R"("acao":"listar")") != std::string::npos)
                resposta = Resposta(FStatusLista, FLista);
            else if (r.Corpo.find(R"("acao":"sugestao")") != std::string::npos)
                resposta = Resposta(200, FSugestao);
            else if (r.Corpo.find(R"("acao":"iniciarSugestao")") != std::string::npos)
                resposta = Resposta(200, R"({"ok":true,"dado":"nova"})");
            else
                resposta = Resposta(200, R"({"ok":true,"dado":{"id":"nova","status":"aberta",)"
                                         R"("fornecedorNome":"Boa Safra","lista":[]}})");
            // Every answer carries this fixed Date, 15 Mar 2025 12:00 GMT. That makes March 2025
            // the month the history total is computed for, whatever the machine's own date.
            resposta.Cabecalhos.push_back({"Date", "Sat, 15 Mar 2025 12:00:00 GMT"});
            return resposta;
        });
        Pagina = std::make_unique<TPaginaListaCompra>();
        // The test can set AbrirResponde to false to act out an open that fails.
        Pagina->AbrirEndereco = [this](const QUrl& u) {
            Abertos.push_back(u);
            return AbrirResponde;
        };
        // The layout numbers in the first test follow from this width: 1100 - 74 = 1026, which
        // caps at 1000, so the margin is 32 + 26 / 2 = 45.
        Pagina->resize(1100, 800);
        Pagina->show();
    }
    // The page is destroyed before the backend fixture tears down.
    void TearDown() override {
        Pagina.reset();
        TTesteBackend::TearDown();
    }
    // The list holds the bodies in the order they were sent. Any query string is ignored when
    // matching the path.
    std::vector<std::string> Corpos() const {
        std::vector<std::string> r;
        for (const auto& q : Site->Requisicoes())
            if (q.CaminhoSemConsulta() == kComprasLc) r.push_back(q.Corpo);
        return r;
    }
    QString Aviso() const { return Pagina->RotuloAviso->text(); }
    // QColor::name gives lowercase "#rrggbb". The tests expect "#e7000b" for errors and "#15803d"
    // for success.
    QString CorAviso() const {
        return Pagina->RotuloAviso->palette().color(QPalette::WindowText).name();
    }
    void Clicar(QWidget* w, QPoint p) { QTest::mouseClick(w, Qt::LeftButton, {}, p); }
    // The server's clock at that hour of today.
    static void HoraDoServidor(int hora) {
        // The offset is in days, as hora / 24.0 shows. After it, the local now plus the offset
        // equals SoData(AgoraLocal()) plus hora hours and a half. For hora 17 that is 17:30, which
        // keeps every case half an hour clear of the greeting's hour boundaries.
        DiferencaRelogioServidor = SoData(AgoraLocal()) + hora / 24.0 + 0.5 / 24 - AgoraLocal();
    }
    // The status lets a listar call fail, for example with 500, while its body still carries the
    // server's "erro" text.
    void DefinirLista(std::string corpo, int status = 200) {
        std::lock_guard trava(FTrava);
        FLista = std::move(corpo);
        FStatusLista = status;
    }
    void DefinirSugestao(std::string corpo) {
        std::lock_guard trava(FTrava);
        FSugestao = std::move(corpo);
    }

    std::unique_ptr<TPaginaListaCompra> Pagina;
    // This holds every URL the page tried to open, oldest first.
    std::vector<QUrl> Abertos;
    bool AbrirResponde = true;

private:
    // The lock guards the three fields below, which the test body and the request handler both
    // touch.
    std::mutex FTrava;
    std::string FLista;
    std::string FSugestao;
    int FStatusLista = 200;
};

TEST_F(PaginaListaCompra, ColunaDoConteudoPelaLarguraLivre) {
    // The column width is min(1000, width - 74) and the margin is 32 plus half of what is left
    // over.
    EXPECT_EQ(Pagina->MargemListaCompra, 45);
    EXPECT_EQ(Pagina->LarguraListaCompra, 1000);
    // The buttons line up right to left from 45 + 1000 = 1045, with 10 px gaps. Iniciar takes 190,
    // Sugestao ends at 1045 - 200 and is 220 wide, and Baixar ends at 1045 - 430 and is 180 wide.
    EXPECT_EQ(Pagina->BotaoIniciar->geometry(), QRect(45 + 1000 - 190, 28, 190, 44));
    EXPECT_EQ(Pagina->BotaoSugestao->geometry(), QRect(45 + 1000 - 420, 28, 220, 44));
    EXPECT_EQ(Pagina->BotaoBaixar->geometry(), QRect(45 + 1000 - 610, 28, 180, 44));
    // Without the filter row, the view starts at y 108 and fills the rest of the page.
    EXPECT_EQ(Pagina->Vista->geometry(), QRect(0, 108, 1100, 800 - 108));
    // At 700, 700 - 74 = 626 is below the cap, so the column takes all of it and the margin is 32.
    Pagina->resize(700, 800);
    EXPECT_EQ(Pagina->MargemListaCompra, 32);
    EXPECT_EQ(Pagina->LarguraListaCompra, 626);
    Pagina->resize(590, 800);  // too narrow: nothing moves
    EXPECT_EQ(Pagina->MargemListaCompra, 32);
    EXPECT_EQ(Pagina->LarguraListaCompra, 626);
    EXPECT_EQ(Pagina->Vista->width(), 700);
    // With the side panel open only the width left of it counts.
    Pagina->resize(1560, 800);
    EXPECT_EQ(Pagina->LarguraListaCompra, 1000);
    // At 1560, 1560 - 74 = 1486 caps at 1000, and the margin is 32 + 486 / 2 = 275.
    EXPECT_EQ(Pagina->MargemListaCompra, 32 + (1560 - 74 - 1000) / 2);
    // Opening the panel leaves the view 1100 wide, so the numbers are back to the 1100 case: a
    // margin of 45 and a column of 1000.
    Pagina->Painel->Abrir(QStringLiteral("Fornecedor"));
    EXPECT_EQ(Pagina->MargemListaCompra, 45);
    EXPECT_EQ(Pagina->LarguraListaCompra, 1000);
    EXPECT_EQ(Pagina->Vista->width(), 1100);
    // Esc closes one layer at a time: the results, the in-place edit (not applied), the panel.
    Pagina->ListaResultados->show();
    Pagina->CampoEdicao->parentWidget()->show();
    // FecharPainel returns true while it closed some layer and false once nothing is left. Only
    // when the panel closes does the view get its 1560 back.
    EXPECT_TRUE(Pagina->FecharPainel());
    EXPECT_TRUE(Pagina->ListaResultados->isHidden());
    EXPECT_TRUE(Pagina->EdicaoAberta());
    EXPECT_TRUE(Pagina->FecharPainel());
    EXPECT_FALSE(Pagina->EdicaoAberta());
    EXPECT_EQ(Pagina->EdicaoIndice, -1);
    EXPECT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_TRUE(Pagina->FecharPainel());
    EXPECT_FALSE(Pagina->FecharPainel());
    EXPECT_EQ(Pagina->Vista->width(), 1560);
}

TEST_F(PaginaListaCompra, TotalDoMesPelaDataDoServidorEFiltro) {
    // Activating sends exactly one listar request.
    Pagina->Ativar();
    ASSERT_TRUE(Pagina->Carregado);
    EXPECT_EQ(Corpos(), std::vector<std::string>{R"({"acao":"listar"})"});
    // "a" and "g" only: the previous month, cancelled, open and undated ones do not count, and
    // "2025-03-01T02:00:00Z" is still February for the shop.
    EXPECT_EQ(Pagina->RotuloSubtitulo->text(), QStringLiteral("Comprado este mês: R$ 100,75"));
    // With an empty filter every index is kept, in server order.
    EXPECT_EQ(Pagina->Filtradas, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    QWidget* anelFiltro = Pagina->CampoFiltro->parentWidget();
    EXPECT_TRUE(anelFiltro->isVisibleTo(Pagina.get()));
    // With the filter row shown the view moves down from 108 to 150.
    EXPECT_EQ(Pagina->Vista->y(), 150);
    // Any case, accents included.
    Pagina->CampoFiltro->setText(QStringLiteral("BOA"));
    // "BOA" matches "Boa Safra" (index 0) and "boa vista" (index 4). Surrounding spaces in "
    // sítio " are ignored when it matches "SÍTIO Rosa".
    EXPECT_EQ(Pagina->Filtradas, (std::vector<int>{0, 4}));
    Pagina->CampoFiltro->setText(QStringLiteral("  sítio "));
    EXPECT_EQ(Pagina->Filtradas, (std::vector<int>{1}));
    Pagina->CampoFiltro->setText(QStringLiteral("zzz"));
    EXPECT_TRUE(Pagina->Filtradas.empty());
    Pagina->CampoFiltro->clear();

    // Six purchases: no filter (its text is kept).
    std::string seis = ListaPadraoLc();
    // Cutting at the last ",{" drops "g", which also takes its 0.5 out of the month total.
    seis = seis.substr(0, seis.rfind(",{")) + "]}";
    DefinirLista(seis);
    Pagina->CampoFiltro->setText(QStringLiteral("ce"));
    Pagina->Recarregar();
    EXPECT_EQ(Pagina->Compras.size(), 6u);
    // The row is shown with seven purchases and hidden with six, and hiding it leaves its text
    // alone.
    EXPECT_FALSE(anelFiltro->isVisibleTo(Pagina.get()));
    EXPECT_EQ(Pagina->CampoFiltro->text(), QStringLiteral("ce"));
    EXPECT_EQ(Pagina->RotuloSubtitulo->text(), QStringLiteral("Comprado este mês: R$ 100,25"));

    // A click on a row opens that purchase; one on a row that no longer exists does nothing.
    Pagina->TratarCliqueVista(kZonaCompraHistorico, 9);
    // Index 9 is past the six purchases, so no request goes out and the mode stays 0.
    EXPECT_EQ(Pagina->Modo, 0);
    Pagina->TratarCliqueVista(kZonaCompraHistorico, 4);
    EXPECT_EQ(Corpos().back(), R"({"acao":"carregar","id":"e"})");
    EXPECT_EQ(Pagina->Modo, 1);
    EXPECT_FALSE(Pagina->CampoFiltro->parentWidget()->isVisibleTo(Pagina.get()));

    // Pure rule: nothing this month reads R$ 0,00.
    EXPECT_EQ(TotalCompradoNoMes({}, DataHoraTeste(2025, 3, 15)), 0);
}

TEST_F(PaginaListaCompra, FalhaAoRecarregarGuardaDadosEModo) {
    Pagina->Ativar();
    ASSERT_EQ(Pagina->Compras.size(), 7u);
    // CalcularSugestao moves the page to mode 2 before the failing reload.
    Pagina->CalcularSugestao();
    ASSERT_EQ(Pagina->Modo, 2);
    DefinirLista(R"({"ok":false,"erro":"Banco fora do ar"})", 500);
    // After a 500 the old seven purchases and the mode stay. The notice appends the server's
    // "erro" text, and the busy cursor is taken down.
    Pagina->Recarregar();
    EXPECT_EQ(Pagina->Compras.size(), 7u);
    EXPECT_EQ(Pagina->Modo, 2);
    EXPECT_EQ(Aviso(), QStringLiteral("Não consegui carregar as compras: Banco fora do ar"));
    EXPECT_EQ(CorAviso(), QStringLiteral("#e7000b"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PaginaListaCompra, SugestaoChipsMenosEMais) {
    Pagina->Ativar();
    Pagina->AbrirSugestao();
    ASSERT_EQ(Pagina->Modo, 2);
    EXPECT_EQ(Corpos().back(), R"({"acao":"sugestao"})");
    // Two days is the default, which gives Tomate 1 box, Parado 0 and Coentro 1.
    EXPECT_EQ(Pagina->DiasSugestao, 2);
    const auto& itens = Pagina->Sugestao.Grupos[0].Itens;
    EXPECT_EQ(itens[0].Quantidade, 1);
    EXPECT_EQ(itens[1].Quantidade, 0);
    EXPECT_EQ(itens[2].Quantidade, 1);
    // In suggestion mode the view starts at y 140 and the filter row is hidden.
    EXPECT_EQ(Pagina->Vista->y(), 140);
    EXPECT_FALSE(Pagina->CampoFiltro->parentWidget()->isVisibleTo(Pagina.get()));

    // The chips read 1 dia, 2 dias, 3 dias, 1 semana, right-aligned, 8 px apart.
    Pagina->Cabecalho->grab();
    // The header is rendered once above, and only then are its chip rectangles checked.
    const QFontMetrics fm(FonteKit(14, 2));
    const char* rotulos[] = {"1 dia", "2 dias", "3 dias", "1 semana"};
    int direita = Pagina->Cabecalho->width();
    // The loop walks from the last chip to the first. Each chip is its text width plus 32, spans y
    // 48 to 88, and ends 8 px left of the chip after it.
    for (int k = 3; k >= 0; --k) {
        EXPECT_EQ(RotuloDiasSugestao(DiasOpcoes[k]), rotulos[k]);
        const int largura = fm.horizontalAdvance(QString::fromUtf8(rotulos[k])) + 32;
        EXPECT_EQ(Pagina->RetangulosDias[k], (TRetangulo{direita - largura, 48, direita, 88}));
        direita -= largura + 8;
    }

    // - at 0 stays 0; + then - gives the rule's value back; the index is group x 100000 + item.
    Pagina->TratarCliqueVista(kZonaSugMenos, 1);
    EXPECT_EQ(itens[1].Quantidade, 0);
    // Tomate goes from 1 to 2 and back to 1, so - undoes + exactly. Index 100000 is group 1, item
    // 0.
    Pagina->TratarCliqueVista(kZonaSugMais, 0);
    EXPECT_EQ(itens[0].Quantidade, 2);
    Pagina->TratarCliqueVista(kZonaSugMenos, 0);
    EXPECT_EQ(itens[0].Quantidade, 1);
    Pagina->TratarCliqueVista(kZonaSugMais, 100000);
    EXPECT_EQ(Pagina->Sugestao.Grupos[1].Itens[0].Quantidade, 2);
    // Indexes with no item or no group must be ignored without touching any quantity.
    Pagina->TratarCliqueVista(kZonaSugMais, 100007);  // no such item
    Pagina->TratarCliqueVista(kZonaSugMais, 900000);  // no such group

    // A click in the header outside the chips and the back link does nothing.
    const int xMeio = (Pagina->RetangulosDias[0].Esquerda - 150) / 2;
    Clicar(Pagina->Cabecalho, QPoint(xMeio, 60));
    Clicar(Pagina->Cabecalho, QPoint(Pagina->RetangulosDias[1].Esquerda - 4, 68));  // the gap
    EXPECT_EQ(Pagina->Modo, 2);
    EXPECT_EQ(Pagina->DiasSugestao, 2);
    EXPECT_EQ(Pagina->Sugestao.Grupos[1].Itens[0].Quantidade, 2);

    // A chip: 1 week, and every adjustment is replaced by the rule's value.
    const TRetangulo semana = Pagina->RetangulosDias[3];
    // A point inside chip 3 picks 7 days. Tomate becomes 63 kg, which needs 4 boxes since 3 boxes
    // hold only 54. The hand-set 2 on Batata is replaced as well.
    Clicar(Pagina->Cabecalho, QPoint(semana.Esquerda + 5, semana.Topo + 20));
    EXPECT_EQ(Pagina->DiasSugestao, 7);
    EXPECT_EQ(itens[0].Quantidade, 4);                             // 63 kg in boxes of 18
    EXPECT_EQ(Pagina->Sugestao.Grupos[1].Itens[0].Quantidade, 1);  // 21 kg, a sack of 25

    // The days survive a new opening; the back link leaves.
    Pagina->CalcularSugestao();
    // Recomputing keeps the 7 days chosen on the chip.
    EXPECT_EQ(Pagina->DiasSugestao, 7);
    EXPECT_EQ(Pagina->Sugestao.Grupos[0].Itens[0].Quantidade, 4);
    Clicar(Pagina->Cabecalho, QPoint(30, 12));
    EXPECT_EQ(Pagina->Modo, 0);
}

TEST_F(PaginaListaCompra, PedidoPeloWhatsApp) {
    struct TCaso {
        const char* Contato;
        const char* Telefone;
    };
    // National numbers of 10 or 11 digits get 55 in front, and 13 digits starting with 55 are
    // kept. Nine digits, or 13 digits not starting with 55, give an empty phone.
    const TCaso casos[] = {{"(11) 98765-4321", "5511987654321"},
                           {"+55 11 98765-4321", "5511987654321"},
                           {"1134567890", "551134567890"},
                           {"98765-4321", ""},
                           {"44 11 98765-4321", ""}};
    for (const TCaso& c : casos)
        EXPECT_EQ(TelefoneWhatsApp(c.Contato), c.Telefone) << c.Contato;

    Pagina->Ativar();
    Pagina->CalcularSugestao();
    HoraDoServidor(11);
    // The text lists only items with a quantity, so Parado at 0 is left out. A boxed item reads
    // "cx" with its package name and a loose one reads "un". The same text goes to the clipboard
    // and, percent-encoded, into the wa.me address.
    Pagina->TratarCliqueVista(kZonaWhatsApp, 0);
    const std::string esperado =
        "Bom dia! Segue o pedido:\n\n• 1 cx Tomate (Caixa 18 kg)\n• 1 un Coentro\n\nObrigado!";
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), esperado);
    ASSERT_EQ(Abertos.size(), 1u);
    EXPECT_EQ(Abertos[0].toEncoded().toStdString(),
              "https://wa.me/5511987654321?text=Bom%20dia%21%20Segue%20o%20pedido%3A%0A%0A%E2%80%A2"
              "%201%20cx%20Tomate%20%28Caixa%2018%20kg%29%0A%E2%80%A2%201%20un%20Coentro%0A%0A"
              "Obrigado%21");
    EXPECT_EQ(Aviso(), QStringLiteral("Pedido copiado. Se o WhatsApp não abrir, é só colar na "
                                      "conversa do fornecedor."));
    // A successful order shows its notice in the success green.
    EXPECT_EQ(CorAviso(), QStringLiteral("#15803d"));

    // The address for each kind of contact, through the page.
    const struct {
        const char* Contato;
        const char* Caminho;
    } enderecos[] = {{"(11) 98765-4321", "5511987654321"},
                     {"+55 (11) 98765-4321", "5511987654321"},
                     {"98765-4321", ""},
                     {"44 (11) 98765-4321", ""}};
    // Each contato is set on group 0 and the suggestion is computed again, so the page reads it
    // from the response. Contacts that give no phone still open wa.me, with an empty path.
    for (const auto& e : enderecos) {
        DefinirSugestao(SugestaoJson(e.Contato));
        Pagina->CalcularSugestao();
        Pagina->PedirPeloWhatsApp(0);
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), esperado) << e.Contato;
        EXPECT_EQ(Abertos.back().toEncoded().toStdString(),
                  "https://wa.me/" + std::string(e.Caminho) +
                      "?text=Bom%20dia%21%20Segue%20o%20pedido%3A%0A%0A%E2%80%A2%201%20cx%20Tomate"
                      "%20%28Caixa%2018%20kg%29%0A%E2%80%A2%201%20un%20Coentro%0A%0AObrigado%21")
            << e.Contato;
    }

    // The greeting follows the server's clock.
    const struct {
        int Hora;
        const char* Saudacao;
    } horas[] = {{11, "Bom dia!"}, {12, "Boa tarde!"}, {17, "Boa tarde!"}, {18, "Boa noite!"}};
    // Group 1 has an empty contact, so every hour also checks the address with no phone. The half
    // hour added by HoraDoServidor puts 12 and 17 in the afternoon and 18 in the evening.
    for (const auto& h : horas) {
        HoraDoServidor(h.Hora);
        Pagina->PedirPeloWhatsApp(1);
        EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
            QString::fromUtf8(h.Saudacao) + QStringLiteral(" Segue o pedido:\n")))
            << h.Hora;
        // No phone: the address still opens, with an empty path.
        EXPECT_TRUE(Abertos.back().toEncoded().startsWith("https://wa.me/?text="));
    }

    // Every shown item brought to 0: nothing to order, nothing to start.
    Pagina->TratarCliqueVista(kZonaSugMenos, 0);
    // Together with the click just above, this brings Tomate and Coentro to 0. Parado is already
    // 0, so group 0 has nothing left to order.
    Pagina->TratarCliqueVista(kZonaSugMenos, 2);
    const auto abertosAntes = Abertos.size();
    // The clipboard is seeded so the test can prove the empty order left it untouched.
    QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
    Pagina->PedirPeloWhatsApp(0);
    EXPECT_EQ(Aviso(), QStringLiteral("Nenhum produto com quantidade nesse fornecedor."));
    EXPECT_EQ(CorAviso(), QStringLiteral("#e7000b"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("antes"));
    EXPECT_EQ(Abertos.size(), abertosAntes);
    const auto pedidos = Corpos().size();
    // An empty group sends no iniciarSugestao either, and shows the same red notice.
    Pagina->IniciarCompraDoGrupo(0);
    EXPECT_EQ(Aviso(), QStringLiteral("Nenhum produto com quantidade nesse fornecedor."));
    EXPECT_EQ(Corpos().size(), pedidos);
}

TEST_F(PaginaListaCompra, IniciarCompraDoGrupoSoComQuantidades) {
    Pagina->Ativar();
    Pagina->CalcularSugestao();
    // The item the rule gives nothing for gets a quantity by hand: it is still not shown.
    Pagina->Sugestao.Grupos[0].Itens[1].Quantidade = 3;
    // Parado now has 3 set by hand and Coentro is at 0, so only Tomate should be sent.
    Pagina->TratarCliqueVista(kZonaSugMenos, 2);  // Coentro to 0
    // Forgetting the earlier requests leaves only this click's two requests to count.
    Site->EsquecerRequisicoes();
    Pagina->TratarCliqueVista(kZonaIniciarGrupo, 0);
    const std::vector<std::string> corpos = Corpos();
    ASSERT_EQ(corpos.size(), 2u);
    // Each sent item carries its unit, package, content, quantity and price. "embalagemId" is null
    // because the suggestion JSON never had one.
    EXPECT_EQ(
        corpos[0],
        R"({"acao":"iniciarSugestao","fornecedorId":"f1","fornecedorNome":"Boa Safra","itens":[{"produtoId":"p1","nome":"Tomate","unidade":"KG","embalagemId":null,"embalagemNome":"Caixa 18 kg","conteudo":18,"quantidade":1,"preco":10}]})");
    // The id returned by iniciarSugestao is loaded right after, which moves the page to mode 1 on
    // purchase "nova".
    EXPECT_EQ(corpos[1], R"({"acao":"carregar","id":"nova"})");
    EXPECT_EQ(Pagina->Modo, 1);
    EXPECT_EQ(Pagina->Compra.Resumo.Id, "nova");
    EXPECT_TRUE(Pagina->CompraAberta());
    EXPECT_TRUE(Pagina->CampoBusca->parentWidget()->isVisibleTo(Pagina.get()));
    EXPECT_TRUE(Pagina->BarraInferior->isVisibleTo(Pagina.get()));
    // With a purchase open the view sits below the search row at 196 and above the 78 px bottom
    // bar: 800 - 196 - 78 = 526.
    EXPECT_EQ(Pagina->Vista->geometry(), QRect(0, 196, 1100, 800 - 196 - 78));
    EXPECT_EQ(Aviso(), QString());
}

TEST_F(PaginaListaCompra, ListaImpressaBaixadaGravadaEAberta) {
    // The old TMPDIR is saved so it can be put back, or unset again, at the end.
    const std::string tmp = PastaDados() + "tmp";
    std::filesystem::create_directories(tmp);
    const std::optional<std::string> antigo =
        std::getenv("TMPDIR") ? std::optional<std::string>(std::getenv("TMPDIR")) : std::nullopt;
    ::setenv("TMPDIR", tmp.c_str(), 1);
    // TMPDIR is set before ObterPastaTemporaria is called. The file name is fixed, so each
    // download overwrites the same file.
    const std::string arquivo = ObterPastaTemporaria() + "Lista de compra Ceasa.pdf";
    // The file is read back whole in binary, to compare its exact bytes.
    auto ler = [&] {
        std::ifstream f(arquivo, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };

    Site->Responder("GET", kPdfLc, Resposta(200, "%PDF-1.4 lista", "application/pdf"));
    Pagina->BaixarListaImpressa();
    EXPECT_EQ(ler(), "%PDF-1.4 lista");
    // The downloaded file is opened as a local-file URL and the notice stays empty.
    ASSERT_EQ(Abertos.size(), 1u);
    EXPECT_EQ(Abertos[0], QUrl::fromLocalFile(QString::fromStdString(arquivo)));
    EXPECT_EQ(Aviso(), QString());
    const auto reqs = Site->Requisicoes();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].Metodo, "GET");
    // The download is a single GET and carries no Authorization header.
    EXPECT_FALSE(reqs[0].TemCabecalho("Authorization"));

    // A refusal and no answer at all: the message, and the old file stays.
    const QString falha =
        QStringLiteral("Não consegui baixar a lista. Confira a internet e tente de novo.");
    // A 404 and no answer at all give the same message. The file keeps the earlier download and
    // nothing new is opened.
    for (const TRespostaSimulada& r : {Resposta(404, "nada"), SemResposta()}) {
        Site->Responder("GET", kPdfLc, r);
        Pagina->BaixarListaImpressa();
        EXPECT_EQ(Aviso(), falha);
        EXPECT_EQ(CorAviso(), QStringLiteral("#e7000b"));
        EXPECT_EQ(ler(), "%PDF-1.4 lista");
        EXPECT_EQ(Abertos.size(), 1u);
    }

    // No PDF reader.
    Site->Responder("GET", kPdfLc, Resposta(200, "%PDF-1.4 nova", "application/pdf"));
    // Here the open reports failure. The new bytes are still written, and the notice gives the
    // file's full path.
    AbrirResponde = false;
    Pagina->BaixarListaImpressa();
    EXPECT_EQ(ler(), "%PDF-1.4 nova");
    EXPECT_EQ(Aviso(),
              QStringLiteral("Lista baixada, mas este computador não tem leitor de PDF: ") +
                  QString::fromStdString(arquivo));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    if (antigo)
        ::setenv("TMPDIR", antigo->c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

// The demo scenes answer from the demo store and send nothing; the printed list is not fetched.
class PaginaListaCompraDemo : public TTesteModoDemo {
protected:
    // The demo purchases are thrown away before the page is built, so each test starts from a
    // fresh demo store. Every open reports success.
    void SetUp() override {
        TTesteModoDemo::SetUp();
        DescartarDemoCompras();
        GarantirAplicacao();
        Pagina = std::make_unique<TPaginaListaCompra>();
        Pagina->AbrirEndereco = [](const QUrl&) { return true; };
        Pagina->resize(1100, 800);
        Pagina->show();
    }
    void TearDown() override {
        Pagina.reset();
        // The demo Sugestao setting is cleared and the purchases discarded, so the next test
        // starts without them.
        AlterarAjustesDemo([](TAjustesDemo& a) { a.Sugestao.reset(); });
        DescartarDemoCompras();
        TTesteModoDemo::TearDown();
    }
    std::unique_ptr<TPaginaListaCompra> Pagina;
};

TEST_F(PaginaListaCompraDemo, CenasDaListaEDaSugestao) {
    Pagina->Ativar();
    // Scene 141 opens a purchase with items in mode 1, and scene 142 shows a non-empty suggestion
    // in mode 2.
    Pagina->MostrarCenaDemo(141);
    EXPECT_EQ(Pagina->Modo, 1);
    EXPECT_TRUE(Pagina->CompraAberta());
    EXPECT_FALSE(Pagina->Compra.Itens.empty());
    Pagina->MostrarCenaDemo(142);
    EXPECT_EQ(Pagina->Modo, 2);
    EXPECT_FALSE(Pagina->Sugestao.Grupos.empty());
    AlterarAjustesDemo([&](TAjustesDemo& a) { a.Sugestao = "iniciar"; });
    // With Sugestao set to "iniciar" the demo starts a purchase. If it does not, the failure
    // message prints the notice text.
    Pagina->ExecutarDemoSugestao();
    EXPECT_EQ(Pagina->Modo, 1) << Pagina->RotuloAviso->text().toStdString();
    EXPECT_TRUE(Pagina->CompraAberta());
    Pagina->VoltarParaLista();
    EXPECT_EQ(Pagina->Modo, 0);
    // In demo mode the printed list is not fetched, so the page shows the download failure.
    Pagina->BaixarListaImpressa();
    EXPECT_EQ(Pagina->RotuloAviso->text(),
              QStringLiteral("Não consegui baixar a lista. Confira a internet e tente de novo."));
}

// An open purchase keeps three of its lines in view (their texts and fields whole) at the page
// sizes of a 1024x600, 1366x768 and 1920x1080 window: on the shortest the header and the lines
// close up; the line's fields and buttons stay inside it and clear of each other.
TEST_F(PaginaListaCompraDemo, UmaCompraMostraTresLinhasEmCadaTamanho) {
    Pagina->Ativar();
    Pagina->MostrarCenaDemo(141);
    ASSERT_GE(Pagina->Compra.Itens.size(), 3u);
    const struct {
        int Largura, Altura;
        bool Compactas;
    } casos[] = {{814, 492, true}, {1156, 660, false}, {1710, 972, false}};
    // Distribuir is called after each resize so the checks read the new layout. Only the shortest
    // size should switch to compact lines.
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.Largura << "x" << c.Altura);
        Pagina->resize(c.Largura, c.Altura);
        Pagina->Distribuir();
        EXPECT_EQ(Pagina->LinhasCompactas, c.Compactas);
        const QRect vista = Pagina->Vista->geometry();
        const QRect busca = Pagina->CampoBusca->parentWidget()->geometry();
        // The header must end before the search row, and the search row before the view.
        EXPECT_LE(Pagina->Cabecalho->geometry().bottom(), busca.top());
        EXPECT_LE(busca.bottom(), vista.top());
        const TGeometriaVista g = MontarGeometriaVista(*Pagina, Pagina->Vista->width());
        const TMedidasLinhaCompra m = MedidasLinhaCompra(Pagina->LinhasCompactas);
        int inteiras = 0;
        for (const TPecaLc& peca : g.Pecas) {
            if (peca.Tipo != TPecaVista::LinhaCompra) continue;
            // A line counts as whole only if it starts inside the view and its full height plus 24
            // px still fits.
            if (peca.Topo >= 0 && peca.Topo + m.Total + 24 <= vista.height()) ++inteiras;
            std::vector<TZonaLc> zonas;
            ZonasDaPeca(g, peca, *Pagina, zonas);
            ASSERT_FALSE(zonas.empty());
            for (size_t i = 0; i < zonas.size(); ++i) {
                const TRetangulo& z = zonas[i].Retangulo;
                EXPECT_GE(z.Topo, peca.Topo);
                EXPECT_LE(z.Baixo, peca.Baixo);
                for (size_t j = 0; j < i; ++j) {
                    const TRetangulo& o = zonas[j].Retangulo;
                    // The overlap test uses strict comparisons, so zones that only touch are
                    // allowed. For example, [0, 10) and [10, 20) do not overlap, since 10 < 10 is
                    // false.
                    EXPECT_FALSE(z.Esquerda < o.Direita && o.Esquerda < z.Direita &&
                                 z.Topo < o.Baixo && o.Topo < z.Baixo)
                        << zonas[i].Tipo << " x " << zonas[j].Tipo;
                }
            }
        }
        EXPECT_GE(inteiras, 3);
        // The view must also render at each size.
        EXPECT_FALSE(Pagina->Vista->grab().isNull());
    }
}

}  // namespace teste_paginalistacompra
