// The label sheet over the backend stand-in with a recording printer: choosing counts,
// printing and unflagging the queue, the copies remembered from the editor, the label computer
// of the shop, discarding, the last batch file, the layout; the badge and the footer button.
#include "backend_teste.h"
#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/uprod.h"
#include "platform/uimpressoras.h"
#include "products/uetiqueta.h"
#include "products/uetiquetapainel.h"
#include "products/uimpressao.h"
#include "widgets/ucontroles.h"
#include "widgets/ulistamod.h"
#include "widgets/upainellateral.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace teste_uetiquetapainel {

using namespace ov;
using namespace ov::teste;

// TextoSeloEtiquetas returns an empty string for zero or any negative count, so the badge shows
// nothing. It returns the plain number up to 99, and any count of 100 or more collapses to "99+":
// 4321 gives "99+", the same as 100.
TEST(SeloEtiquetas, BadgeTexts) {
    EXPECT_EQ(TextoSeloEtiquetas(0), QString());
    EXPECT_EQ(TextoSeloEtiquetas(-3), QString());
    EXPECT_EQ(TextoSeloEtiquetas(7), QStringLiteral("7"));
    EXPECT_EQ(TextoSeloEtiquetas(99), QStringLiteral("99"));
    EXPECT_EQ(TextoSeloEtiquetas(100), QStringLiteral("99+"));
    EXPECT_EQ(TextoSeloEtiquetas(4321), QStringLiteral("99+"));
}

// UltimaLevaJson pairs each product with the copies entry at the same index. It writes them under
// the short keys unidade, peso and copias, and LerUltimaLevaJson reads that exact form back.
TEST(UltimaLeva, TheFileRoundTripsAndMissingMembersReadTheirDefaults) {
    TProd p;
    p.id = "p1";
    p.codigo = "7890";
    // The quotes and the non-ASCII letter in the name check that the written JSON escapes quotes
    // and that the name reads back byte for byte.
    p.nome = "Pão \"francês\"";
    p.unidade_comercial = "KG";
    p.preco = 12.5;
    p.vendido_por_peso = true;
    const std::string json = UltimaLevaJson({p}, {4});
    // The members come out in a fixed order: id, codigo, nome, unidade, preco, peso, copias. The
    // inner quotes of the name are written as backslash-escaped.
    EXPECT_EQ(json, R"([{"id":"p1","codigo":"7890","nome":"Pão \"francês\"","unidade":"KG",)"
                    R"("preco":12.5,"peso":true,"copias":4}])");
    TProds lidos;
    std::vector<int> copias;
    ASSERT_TRUE(LerUltimaLevaJson(json, lidos, copias));
    ASSERT_EQ(lidos.size(), 1u);
    EXPECT_EQ(lidos[0].nome, p.nome);
    EXPECT_EQ(lidos[0].unidade_comercial, "KG");
    EXPECT_DOUBLE_EQ(lidos[0].preco, 12.5);
    EXPECT_TRUE(lidos[0].vendido_por_peso);
    EXPECT_EQ(copias, std::vector<int>{4});

    // An entry with only an id reads the defaults: an empty code, price 0, not sold by weight and
    // 1 copy.
    ASSERT_TRUE(LerUltimaLevaJson(R"([{"id":"a"}])", lidos, copias));
    EXPECT_EQ(lidos[0].codigo, "");
    EXPECT_DOUBLE_EQ(lidos[0].preco, 0);
    EXPECT_FALSE(lidos[0].vendido_por_peso);
    EXPECT_EQ(copias, std::vector<int>{1});
    // An object, non-JSON text, an empty string and a bare JSON string are all refused. Both
    // outputs still held the entry from the read above, so the checks show that a failed read also
    // empties them.
    for (const char* ruim : {"{}", "not json", "", "\"x\""}) {
        EXPECT_FALSE(LerUltimaLevaJson(ruim, lidos, copias)) << ruim;
        EXPECT_TRUE(lidos.empty());
        EXPECT_TRUE(copias.empty());
    }
}

// Printers scripted by the test: every raw job is kept.
class TImpressoraGravadora : public TImpressorasSistema {
public:
    // This is the state reported for every printer name: the first two flags set, 3 in the third
    // field, and no reasons. Tests put a reason into Motivos to make the printer count as not
    // ready.
    TEstadoImpressoraSistema EstadoPadrao{true, true, 3, {}};
    // Jobs holds the bytes of each raw job in the order they were sent, so tests can compare them
    // with MontarEtiqueta output.
    std::vector<std::string> Jobs;
    // There is a single printer, "Local", and it is also the default one.
    std::vector<std::string> Listar() override { return {"Local"}; }
    std::string Padrao() override { return "Local"; }
    TEstadoImpressoraSistema Estado(const std::string&) override { return EstadoPadrao; }
    // The printer name and job title are ignored, and every job is recorded and reported as sent.
    TResultadoJobBruto EnviarBruto(const std::string&, std::string_view bytes,
                                   const std::string&) override {
        Jobs.emplace_back(bytes);
        return TResultadoJobBruto::Enviado;
    }
};

// kLista holds three products. p1 has a code, p2 has a code and is sold by weight, and p3 has an
// empty code, which covers the coding cases the panel treats differently.
const char kLista[] =
    R"([{"id":"p1","codigo":"7890","nome":"Arroz","preco":10,"unidade_comercial":"UN"},)"
    R"({"id":"p2","codigo":"2001","nome":"Queijo","preco":40,"unidade_comercial":"KG",)"
    R"("vendido_por_peso":true},)"
    R"({"id":"p3","codigo":"","nome":"Sal","preco":2,"unidade_comercial":"UN"}])";

class PainelEtiquetas : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        EntrarSessaoTeste({.Renovacao = std::nullopt, .Papel = "dono"});
        DefinirModoDemo(false);
        // The printer configuration and the remembered label destination are reset here and again
        // in TearDown, so each test starts from the default thermal line shown in the first test.
        DefinirConfigImpressora({});
        EsquecerDestinoEtiquetas();
        Impressora = std::make_shared<TImpressoraGravadora>();
        // The recording printer is installed before the panel is created, so every print in these
        // tests lands in Impressora->Jobs.
        DefinirImpressorasSistema(Impressora);
        // No label computer for this one unless a test says so (the site's question then
        // fails and the labels print here).
        ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "produtos-emp-1.json", kLista));
        // Clearing the registry before loading makes it hold exactly the three products of kLista.
        CadastroProdutos().Limpar();
        ASSERT_TRUE(CarregarProdutosLocal());
        // Both p2 and p3 start out queued. p3 has no code, which is why the first test counts two
        // pending products but lists only p2.
        Fila({"p2", "p3"});
        // A GET without the etiqueta_pendente=eq.true filter is the full product list, and gets
        // kLista. The queue query gets whatever Fila last stored.
        Api->ResponderCom("GET", "/rest/v1/produtos", [this](const TRequisicaoRecebida& r) {
            TRespostaSimulada resposta;
            resposta.Status = 200;
            if (r.Caminho.find("etiqueta_pendente=eq.true") == std::string::npos) {
                resposta.Corpo = kLista;
                return resposta;
            }
            std::lock_guard<std::mutex> trava(FTrava);
            resposta.Corpo = FFila;
            return resposta;
        });
        // A PATCH whose path contains FRecusar fails with 500, and any other gets 204. find with
        // an empty needle always matches at 0, so the emptiness check keeps every PATCH at 204
        // when nothing is refused.
        Api->ResponderCom("PATCH", "/rest/v1/produtos", [this](const TRequisicaoRecebida& r) {
            TRespostaSimulada resposta;
            std::lock_guard<std::mutex> trava(FTrava);
            resposta.Status =
                r.Caminho.find(FRecusar) != std::string::npos && !FRecusar.empty() ? 500 : 204;
            return resposta;
        });
        FJanela = std::make_unique<QWidget>();
        // The drawer body is this height less its 56-pixel header, so 756 gives the 700-pixel body
        // the layout test checks.
        FJanela->resize(1200, 756);
        Painel = std::make_unique<TPainelEtiquetas>(FJanela.get());
        // Perguntar is replaced so that no dialog opens. Each call records its title, message and
        // both button texts, and returns Responder as the user's answer.
        Painel->Perguntar = [this](const QString& titulo, const QString& mensagem,
                                   const QString& ok, const QString& cancelar) {
            Perguntas.push_back({titulo, mensagem, ok, cancelar});
            return Responder;
        };
        // The window is shown because isVisible checks on the panel's bars are only true when
        // every ancestor widget is shown.
        FJanela->show();
    }
    void TearDown() override {
        Painel.reset();
        FJanela.reset();
        DefinirImpressorasSistema(nullptr);
        EsquecerDestinoEtiquetas();
        DefinirConfigImpressora({});
        CadastroProdutos().Limpar();
        TTesteBackend::TearDown();
    }
    // The products the server lists as queued (from the local list).
    void Fila(const std::vector<std::string>& ids) {
        // The queue body is built in the order of ids, and ids missing from the registry are
        // skipped. The price is truncated to an integer and the weight flag is left out. For
        // example, Fila({"p2"}) gives
        // [{"id":"p2","codigo":"2001","nome":"Queijo","preco":40,"unidade_comercial":"KG"}]. A
        // comma goes in only once the body is longer than the opening bracket.
        std::string corpo = "[";
        for (const std::string& id : ids) {
            for (const TProd& p : CadastroProdutos().Registros()) {
                if (p.id != id) continue;
                if (corpo.size() > 1) corpo += ",";
                corpo += R"({"id":")" + p.id + R"(","codigo":")" + p.codigo + R"(","nome":")" +
                         p.nome + R"(","preco":)" + std::to_string(static_cast<int>(p.preco)) +
                         R"(,"unidade_comercial":")" + p.unidade_comercial + "\"}";
            }
        }
        // Only the store into FFila is locked, because the registry walk above touches nothing the
        // responders read.
        std::lock_guard<std::mutex> trava(FTrava);
        FFila = corpo + "]";
    }
    void Recusar(const std::string& id) {
        std::lock_guard<std::mutex> trava(FTrava);
        // The trailing & keeps "id=eq.p2" from also matching a path naming an id such as p22. An
        // empty id stores an empty fragment, which the PATCH responder treats as refusing nothing.
        FRecusar = id.empty() ? std::string() : "id=eq." + id + "&";
    }
    // Linha returns the row index of the first shown product with that name, so tests never depend
    // on the list's order. An unknown name records a test failure and returns -1.
    int Linha(const std::string& nome) const {
        const TProds& m = Painel->Mostrados();
        for (size_t i = 0; i < m.size(); ++i)
            if (m[i].nome == nome) return static_cast<int>(i);
        ADD_FAILURE() << nome << " not shown";
        return -1;
    }
    TListItem* Item(const std::string& nome) const { return Painel->Lista->Items[Linha(nome)]; }
    // BuscarDigitado is called right after setting the text, so the filter runs at once instead of
    // waiting for typing to settle.
    void Buscar(const QString& texto) {
        Painel->CampoBusca->setText(texto);
        Painel->BuscarDigitado();
    }
    std::vector<TRequisicaoRecebida> Patches() const {
        std::vector<TRequisicaoRecebida> r;
        for (const TRequisicaoRecebida& q : Api->Requisicoes())
            if (q.Metodo == "PATCH") r.push_back(q);
        return r;
    }
    // Registro returns a default TProd when no product in the registry has the id.
    static TProd Registro(const std::string& id) {
        for (const TProd& p : CadastroProdutos().Registros())
            if (p.id == id) return p;
        return {};
    }
    QString Botao() const { return Painel->BotaoImprimir->Legenda(); }
    QString Status() const { return Painel->Status->text(); }
    // The status counts as an error when its text colour is the same red the badge test calls
    // vermelho.
    bool StatusErro() const {
        return Painel->Status->palette().color(QPalette::WindowText) == CorRGB(0xE7000B);
    }

    std::unique_ptr<QWidget> FJanela;
    std::unique_ptr<TPainelEtiquetas> Painel;
    std::shared_ptr<TImpressoraGravadora> Impressora;
    std::vector<std::vector<QString>> Perguntas;
    bool Responder = true;
    std::mutex FTrava;
    std::string FFila;
    std::string FRecusar;
};

TEST_F(PainelEtiquetas, OpeningListsTheProductsAndTheQueueAndChosenCountsSurviveSearches) {
    Painel->Abrir();
    ASSERT_TRUE(Painel->EstaAberto());
    EXPECT_EQ(Painel->Gaveta()->Titulo->text(), QStringLiteral("Imprimir etiquetas"));
    // With an empty printer configuration, the footer line names the thermal format on the system
    // default printer.
    EXPECT_EQ(Painel->LinhaImpressora->text(),
              QStringLiteral("Imprimindo em  Térmica · Impressora padrão"));
    EXPECT_EQ(Painel->ContagemPendentes, 2);  // with or without a code
    // Pendentes keeps only queued products that have a code, so p3 is left out while
    // ContagemPendentes still counts it.
    ASSERT_EQ(Painel->Pendentes().size(), 1u);
    EXPECT_EQ(Painel->Pendentes()[0].id, "p2");
    EXPECT_TRUE(Painel->BarraAlteradas->isVisible());
    EXPECT_EQ(Painel->TextoAlteradas->text(),
              QStringLiteral("1 produto(s) alterado(s)/novo(s) desde a última impressão"));
    EXPECT_FALSE(Painel->BarraUltima->isVisible());
    // All three products are listed. Rows are then found by name through Item and Linha.
    ASSERT_EQ(Painel->Mostrados().size(), 3u);
    EXPECT_EQ(Item("Arroz")->Subtitulo, QStringLiteral("Código 7890 · R$ 10,00"));
    // A product without a code shows that in its subtitle, and gets a warning in place of its
    // counter.
    EXPECT_EQ(Item("Sal")->Subtitulo, QStringLiteral("Sem código cadastrado · R$ 2,00"));
    EXPECT_EQ(Item("Sal")->AvisoContador, QStringLiteral("Cadastre um código"));
    // With nothing chosen, the button counts zero and uses a different colour from the one it
    // takes once a count is above zero.
    EXPECT_EQ(Botao(), QStringLiteral("Imprimir 0 etiqueta(s)"));
    EXPECT_EQ(Painel->BotaoImprimir->Cor(), CorRGB(0x96CDED));

    Painel->EscolherQuantidade(Linha("Arroz"), 3);
    EXPECT_EQ(Item("Arroz")->Unidades, 3);
    EXPECT_EQ(Botao(), QStringLiteral("Imprimir 3 etiqueta(s)"));
    EXPECT_EQ(Painel->BotaoImprimir->Cor(), CorRGB(0x2E9CDB));
    // Away to another product (its stepper) and back: the 3 stay.
    Buscar(QStringLiteral("Queijo"));
    // The search leaves only Queijo shown, so row 0 below is Queijo.
    ASSERT_EQ(Painel->Mostrados().size(), 1u);
    // Calling the stepper callback with +1 stands for a click on Queijo's stepper: 3 for Arroz
    // plus 1 gives 4.
    Painel->Lista->AoMudarContador(Painel->Lista, 0, +1);
    EXPECT_EQ(Painel->TotalEscolhido(), 4);
    Buscar(QString());
    EXPECT_EQ(Item("Arroz")->Unidades, 3);
    // Clearing the search shows all rows again, and both counts are still there, because choices
    // are kept per product and not per row.
    EXPECT_EQ(Item("Queijo")->Unidades, 1);
    // One job prints at most 99 of a product: the count holds there; 0 takes it out.
    Painel->EscolherQuantidade(Linha("Arroz"), 150);
    // 150 is stored as 99, so the total becomes 99 + 1 = 100.
    EXPECT_EQ(Painel->CopiasEscolhidas("p1"), 99);
    EXPECT_EQ(Painel->TotalEscolhido(), 100);
    Painel->EscolherQuantidade(Linha("Arroz"), 0);
    // A count of 0 removes Arroz from the choices, leaving only Queijo's 1.
    EXPECT_EQ(Painel->TotalEscolhido(), 1);
    ASSERT_EQ(Painel->Escolhidos().size(), 1u);
    EXPECT_EQ(Painel->Escolhidos()[0].id, "p2");
    // Without a code there is nothing to count.
    Painel->EscolherQuantidade(Linha("Sal"), 2);
    // Sal has no code, so the 2 is not taken and the total stays at 1.
    EXPECT_EQ(Painel->TotalEscolhido(), 1);

    Buscar(QStringLiteral("zzzz"));
    // A search that matches nothing says so in the status line, in the error colour.
    EXPECT_EQ(Status(), QStringLiteral("Nenhum produto encontrado."));
    EXPECT_TRUE(StatusErro());
}

TEST_F(PainelEtiquetas, APrintUnflagsOnlyThePrintedQueuedProductsAndKeepsTheBatch) {
    Painel->Abrir();
    // Printing with nothing chosen sends no job and only shows the error status.
    Painel->ImprimirEscolhidos();
    EXPECT_EQ(Status(),
              QStringLiteral("Escolha a quantidade de etiquetas de pelo menos um produto."));
    EXPECT_TRUE(StatusErro());

    Painel->EscolherQuantidade(Linha("Arroz"), 1);
    Painel->EscolherQuantidade(Linha("Queijo"), 2);
    // The server is made to list only p3 afterwards, as it would once p2 is unflagged.
    Fila({"p3"});  // what the server lists once Queijo is unflagged
    Painel->ImprimirEscolhidos();
    ASSERT_EQ(Impressora->Jobs.size(), 1u);
    // One job holds both products' thermal labels in row order: p1 with 1 copy, then p2 with 2.
    // Each is built from the registry record.
    EXPECT_EQ(Impressora->Jobs[0], MontarEtiqueta(Registro("p1"), 1, meTermica) +
                                       MontarEtiqueta(Registro("p2"), 2, meTermica));
    const auto patches = Patches();
    // Only p2 was both printed and queued, so it alone is unflagged. p1 was printed but never
    // queued, and p3 is queued but not printed.
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_NE(patches[0].Caminho.find("id=eq.p2&"), std::string::npos) << patches[0].Caminho;
    EXPECT_EQ(patches[0].Corpo, R"({"etiqueta_pendente":false})");
    // 1 + 2 = 3 labels are confirmed on the button in a third colour, and the banner timer starts.
    EXPECT_EQ(Botao(), QStringLiteral("✓  3 etiquetas enviadas"));
    EXPECT_EQ(Painel->BotaoImprimir->Cor(), CorRGB(0x16A34A));
    EXPECT_TRUE(Painel->TimerFaixa->isActive());
    EXPECT_EQ(Status(), QString());
    // A successful print clears every choice, including each row's counter.
    EXPECT_EQ(Painel->TotalEscolhido(), 0);
    EXPECT_EQ(Item("Arroz")->Unidades, 0);
    EXPECT_TRUE(Painel->Pendentes().empty());
    EXPECT_FALSE(Painel->BarraAlteradas->isVisible());
    // The count is reloaded from the server and gives 1 (p3). Pendentes is empty because p3 has no
    // code, so the changed-products bar hides.
    EXPECT_EQ(Painel->ContagemPendentes, 1);
    EXPECT_TRUE(Painel->BarraUltima->isVisible());
    EXPECT_EQ(Painel->TextoUltima->text(),
              QStringLiteral("Última leva impressa: 3 etiqueta(s) — reimprima se a impressora "
                             "falhou"));
    // The last batch file holds exactly what UltimaLevaJson gives for the printed products and
    // their copies, so a restart can reprint it.
    EXPECT_EQ(LerArquivoTexto(CaminhoUltimaLeva()),
              UltimaLevaJson({Registro("p1"), Registro("p2")}, {1, 2}));
    // When the banner's time is up the button counts again.
    Painel->AtualizarRodape();
    // Calling AtualizarRodape directly stands in for the banner timer firing.
    EXPECT_EQ(Botao(), QStringLiteral("Imprimir 0 etiqueta(s)"));
    EXPECT_FALSE(Painel->TimerFaixa->isActive());
}

TEST_F(PainelEtiquetas, ChangedOnesPrintTheCopiesFromTheEditorUntilARestart) {
    // Copies from the editor are kept per product id before the panel is even opened. Unknown ids
    // read 1, and 150 is stored as 99, even for p9, which is not in the list.
    Painel->DefinirCopiasPendente("p2", 5);
    EXPECT_EQ(Painel->CopiasPendente("p2"), 5);
    EXPECT_EQ(Painel->CopiasPendente("p1"), 1);
    Painel->DefinirCopiasPendente("p9", 150);
    EXPECT_EQ(Painel->CopiasPendente("p9"), 99);
    Painel->Abrir();
    ASSERT_EQ(Painel->Pendentes().size(), 1u);
    // The queued record is kept because ImprimirAlteradas builds labels from the queue's copy of
    // the product, not from the registry. Fila writes that copy without the weight flag.
    const TProd queijo = Painel->Pendentes()[0];
    Painel->EscolherQuantidade(Linha("Arroz"), 2);
    // Only the queued product prints, with its remembered 5 copies, and Arroz's chosen 2 are left
    // for a later print.
    Painel->ImprimirAlteradas();
    ASSERT_EQ(Impressora->Jobs.size(), 1u);
    EXPECT_EQ(Impressora->Jobs[0], MontarEtiqueta(queijo, 5, meTermica));
    EXPECT_EQ(Botao(), QStringLiteral("✓  5 etiquetas enviadas"));
    EXPECT_EQ(Painel->TotalEscolhido(), 2);  // the chosen ones are not touched
    // The one PATCH unflags p2 after the queued print.
    ASSERT_EQ(Patches().size(), 1u);

    // After a restart nothing is remembered: 1 copy.
    Painel = std::make_unique<TPainelEtiquetas>(FJanela.get());
    Painel->Abrir();
    Painel->ImprimirAlteradas();
    ASSERT_EQ(Impressora->Jobs.size(), 2u);
    // Without a remembered count the queued product prints once, and the button uses the singular
    // wording.
    EXPECT_EQ(Impressora->Jobs[1], MontarEtiqueta(queijo, 1, meTermica));
    EXPECT_EQ(Botao(), QStringLiteral("✓  1 etiqueta enviada"));
    // The last batch came back from its file.
    EXPECT_EQ(Painel->UltimaLeva().size(), 1u);
}

TEST_F(PainelEtiquetas, TheShopsLabelComputerAndAFailedPrint) {
    // The shop's site answers a request carrying "acao":"onde" with a label computer and model.
    // Any other request gets ok, so labels take that route instead of the local printer.
    Site->ResponderCom("POST", "/api/pdv/etiquetas", [](const TRequisicaoRecebida& r) {
        TRespostaSimulada resposta;
        resposta.Status = 200;
        resposta.Corpo = r.Corpo.find("\"acao\":\"onde\"") != std::string::npos
                             ? R"({"destino":{"computador":"PC-CAIXA","modelo":"argox"}})"
                             : R"({"ok":true})";
        return resposta;
    });
    Painel->Abrir();
    Painel->EscolherQuantidade(Linha("Arroz"), 1);
    Painel->ImprimirEscolhidos();
    // Nothing reaches the local printer while the site gives a destination.
    EXPECT_TRUE(Impressora->Jobs.empty());
    EXPECT_EQ(Botao(), QStringLiteral("✓  Enviadas pra Argox (PC-CAIXA)"));
    EXPECT_EQ(Status(), QStringLiteral("1 etiqueta enviada pra Argox do computador PC-CAIXA. Sai "
                                       "lá em segundos."));
    EXPECT_FALSE(StatusErro());
    Painel->EscolherQuantidade(Linha("Arroz"), 3);
    Painel->ImprimirEscolhidos();
    // The site message follows the count: singular wording for 1 label, plural for 3.
    EXPECT_EQ(Status(), QStringLiteral("3 etiquetas enviadas pra Argox do computador PC-CAIXA. "
                                       "Saem lá em segundos."));

    // A label printer here that is not ready: nothing changes but the message.
    DefinirConfigImpressora({"", meArgox, 58});
    // With a label printer configured on this machine, prints go here. A reason in Motivos marks
    // that printer as not ready.
    Impressora->EstadoPadrao.Motivos = {"media-empty-error"};
    Painel->EscolherQuantidade(Linha("Queijo"), 2);
    Painel->ImprimirEscolhidos();
    EXPECT_EQ(Status(), QStringLiteral("Não imprimi: a impressora não está pronta (veja a aba "
                                       "Configurar)."));
    EXPECT_TRUE(StatusErro());
    // A refused print keeps the 2 chosen copies of Queijo.
    EXPECT_EQ(Painel->TotalEscolhido(), 2);
    // The last batch is still the 3 Arroz labels sent through the site, since the refused print
    // recorded nothing.
    EXPECT_EQ(Painel->CopiasUltimaLeva(), std::vector<int>{3});
    // Reprinting checks readiness the same way, and is refused with the same message.
    Painel->ReimprimirUltimaLeva();
    EXPECT_EQ(Status(), QStringLiteral("Não imprimi: a impressora não está pronta (veja a aba "
                                       "Configurar)."));
    Impressora->EstadoPadrao.Motivos.clear();
    Painel->ReimprimirUltimaLeva();
    ASSERT_EQ(Impressora->Jobs.size(), 1u);
    // Once ready, the reprint sends the last batch locally: Arroz at 3 copies in the Argox format.
    EXPECT_EQ(Impressora->Jobs[0], MontarEtiqueta(Registro("p1"), 3, meArgox));
    EXPECT_EQ(Botao(), QStringLiteral("✓  Última leva enviada de novo"));
    Painel->AtualizarRodape();
    // The footer's printer line now names the configured Argox format.
    EXPECT_EQ(Painel->LinhaImpressora->text(),
              QStringLiteral("Imprimindo em  Argox · Impressora padrão"));
}

TEST_F(PainelEtiquetas, DiscardAsksFirstAndAPartialOneReloadsTheQueue) {
    // Both queued products have codes, so both count as pending.
    Fila({"p1", "p2"});
    Painel->Abrir();
    ASSERT_EQ(Painel->Pendentes().size(), 2u);
    // Answering "Voltar" to the question must send nothing. The recorded texts show the count of 2
    // in the message.
    Responder = false;
    Painel->DescartarAlteradas();
    ASSERT_EQ(Perguntas.size(), 1u);
    EXPECT_EQ(Perguntas[0],
              (std::vector<QString>{QStringLiteral("Descartar etiquetas"),
                                    QStringLiteral("Tirar 2 produto(s) da fila de etiquetas, SEM "
                                                   "imprimir? Nenhum produto é apagado e nenhum "
                                                   "preço muda: eles só param de aparecer aqui "
                                                   "como alterados."),
                                    QStringLiteral("Descartar"), QStringLiteral("Voltar")}));
    EXPECT_TRUE(Patches().empty());

    Responder = true;
    // Refusing p2 makes its PATCH fail. p1's succeeds, and the server then lists only p2.
    Recusar("p2");
    Fila({"p2"});
    Painel->DescartarAlteradas();
    // One PATCH per queued product is sent, so the failure of one does not stop the other.
    EXPECT_EQ(Patches().size(), 2u);
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Não consegui descartar tudo: ")));
    EXPECT_TRUE(StatusErro());
    // After a partial discard the queue is reloaded from the server, and the bar shows the one
    // product left.
    ASSERT_EQ(Painel->Pendentes().size(), 1u);
    EXPECT_EQ(Painel->TextoAlteradas->text(),
              QStringLiteral("1 produto(s) alterado(s)/novo(s) desde a última impressão"));

    // With no refusal and an empty server queue, the discard unflags p2 and reports success. The
    // bar hides and the count reloads to 0.
    Recusar("");
    Fila({});
    Painel->DescartarAlteradas();
    EXPECT_EQ(Status(), QStringLiteral("Fila de alteradas limpa."));
    EXPECT_FALSE(StatusErro());
    EXPECT_FALSE(Painel->BarraAlteradas->isVisible());
    EXPECT_EQ(Painel->ContagemPendentes, 0);
}

TEST_F(PainelEtiquetas, TheLastBatchFileAndTheCountThatFollowsTheServer) {
    // Not an array: no last batch.
    ASSERT_TRUE(GravarArquivoAtomico(CaminhoUltimaLeva(), R"({"id":"p1"})"));
    // A last batch file that is not an array reads as no last batch, so its bar stays hidden.
    Painel->Abrir();
    EXPECT_FALSE(Painel->BarraUltima->isVisible());
    // Closing first lets the next Abrir read the rewritten file.
    Painel->Fechar();

    ASSERT_TRUE(GravarArquivoAtomico(CaminhoUltimaLeva(),
                                     R"([{"id":"p1","codigo":"7890","nome":"Arroz","copias":7}])"));
    Painel->Abrir();
    EXPECT_TRUE(Painel->BarraUltima->isVisible());
    // An entry holding only an id, code, name and 7 copies is enough for the bar, which counts its
    // 7 labels.
    EXPECT_EQ(Painel->TextoUltima->text(),
              QStringLiteral("Última leva impressa: 7 etiqueta(s) — reimprima se a impressora "
                             "falhou"));

    // The badge count: each reload fires the event; a failed one changes nothing.
    std::vector<int> contagens;
    // AoMudarContagem receives the panel, so the handler reads the new count from it.
    Painel->AoMudarContagem = [&](TPainelEtiquetas* p) {
        contagens.push_back(p->ContagemPendentes);
    };
    Fila({"p1", "p2", "p3"});
    Painel->AtualizarContagem();
    EXPECT_EQ(contagens, std::vector<int>{3});
    // A 500 reply to the queue query neither fires the event nor changes the count, which stays at
    // 3.
    Api->Responder("GET", "/rest/v1/produtos", 500, "{}");
    Painel->AtualizarContagem();
    EXPECT_EQ(contagens, std::vector<int>{3});
    EXPECT_EQ(Painel->ContagemPendentes, 3);
}

TEST_F(PainelEtiquetas, LayoutAtBodyHeights300And700) {
    // The drawer's body is the window's height less its 56-pixel header.
    FJanela->resize(1200, 356);
    // With an empty queue and no last batch shown, the search box sits right below the printer
    // line.
    Fila({});
    Painel->Abrir();
    TPainel* corpo = Painel->Gaveta()->Corpo;
    ASSERT_EQ(corpo->height(), 300);
    EXPECT_EQ(Painel->Dica->geometry(), QRect(16, 12, 408, 34));
    EXPECT_EQ(Painel->LinhaImpressora->geometry(), QRect(16, 50, 408, 20));
    EXPECT_EQ(Painel->CampoBusca->parentWidget()->geometry(), QRect(16, 78, 408, 38));
    // The list takes the room down to the full-width print button in whole rows; the status
    // line takes its place above the button only while it has something to say.
    EXPECT_EQ(Painel->Lista->geometry(), QRect(16, 126, 408, 56));
    // The list holds whole 56-pixel rows: one row fits at body height 300, five at 700, and four
    // once the status line is shown.
    EXPECT_TRUE(Painel->Status->isHidden());
    EXPECT_EQ(Painel->BotaoImprimir->geometry(), QRect(16, 240, 408, 48));

    Painel->Fechar();
    Fila({"p1"});
    ASSERT_TRUE(GravarArquivoAtomico(CaminhoUltimaLeva(), R"([{"id":"p1","copias":2}])"));
    FJanela->resize(1200, 756);
    Painel->Abrir();
    ASSERT_EQ(corpo->height(), 700);
    // Each bar is 88 high, with 8 pixels between the bars and before the search box: 78 to 166,
    // then 174 to 262, then the search box at 270.
    EXPECT_EQ(Painel->BarraAlteradas->geometry(), QRect(16, 78, 408, 88));
    EXPECT_EQ(Painel->BarraUltima->geometry(), QRect(16, 174, 408, 88));
    EXPECT_EQ(Painel->CampoBusca->parentWidget()->geometry(), QRect(16, 270, 408, 38));
    EXPECT_EQ(Painel->Lista->geometry(), QRect(16, 318, 408, 5 * 56));
    EXPECT_TRUE(Painel->Status->isHidden());
    EXPECT_EQ(Painel->BotaoImprimir->geometry(), QRect(16, 640, 408, 48));
    Painel->MostrarStatus(QStringLiteral("Nenhum produto encontrado."), true);
    // A message puts the status line just above the button, and the list drops a row so that it
    // ends at or above the status line.
    EXPECT_EQ(Painel->Status->geometry(), QRect(16, 600, 408, 36));
    EXPECT_FALSE(Painel->Status->isHidden());
    EXPECT_EQ(Painel->Lista->geometry(), QRect(16, 318, 408, 4 * 56));
    EXPECT_LE(Painel->Lista->geometry().bottom(), Painel->Status->y());
    // Hiding the status with an empty text gives the list its fifth row back.
    Painel->MostrarStatus(QString(), false);
    EXPECT_EQ(Painel->Lista->geometry(), QRect(16, 318, 408, 5 * 56));
    // The counter column is 124 wide, and the name column takes the list width less that column
    // and 12 more.
    EXPECT_EQ(Painel->Lista->Columns[0]->Width(), 408 - 124 - 12);
    EXPECT_EQ(Painel->Lista->Columns[1]->Width(), 124);
}

// The colour at a point of the control as painted.
QColor Pixel(QWidget& w, int x, int y) {
    // grab renders the widget as it paints now, so each call shows the effect of the last property
    // change.
    return w.grab().toImage().pixelColor(x, y);
}

TEST(ControlesEtiquetas, TheBadgeAndTheFooterButtonLooks) {
    GarantirAplicacao();
    QWidget fundo;
    fundo.resize(200, 100);
    auto* icone = new TIconeEtiquetas(&fundo);
    EXPECT_EQ(icone->size(), QSize(60, 60));
    const QColor vermelho = CorRGB(0xE7000B);
    // The badge circle (top right, 26 px): red around its white number.
    EXPECT_NE(Pixel(*icone, 46, 4), vermelho);
    // Before any count is set the badge's top area is not red. A count of 7 paints red there and
    // down at (40,14).
    icone->DefinirContagem(7);
    EXPECT_EQ(Pixel(*icone, 46, 4), vermelho);
    EXPECT_EQ(Pixel(*icone, 40, 14), vermelho);
    const QImage sete = icone->grab().toImage();
    icone->DefinirContagem(150);
    const QImage muitos = icone->grab().toImage();
    EXPECT_EQ(muitos.pixelColor(46, 4), vermelho);
    // 150 paints differently from 7. 100 paints exactly like 150 because both show "99+".
    EXPECT_NE(sete, muitos);  // "99+" in its smaller face
    icone->DefinirContagem(100);
    EXPECT_EQ(icone->grab().toImage(), muitos);
    icone->DefinirContagem(0);
    // Setting the count to zero removes the badge again.
    EXPECT_NE(Pixel(*icone, 46, 4), vermelho);

    auto* botao = new TBotaoImpressora(&fundo);
    EXPECT_EQ(botao->size(), QSize(40, 40));
    // The pixel near the button's top edge shows its background: one colour normally, another
    // while hovered (Sobre), and two lighter tones in trash mode, normal and hovered.
    EXPECT_EQ(Pixel(*botao, 20, 3), CorRGB(0x2E9CDB));
    botao->Sobre = true;
    EXPECT_EQ(Pixel(*botao, 20, 3), CorRGB(0x2384C4));
    botao->Sobre = false;
    botao->Lixeira = true;
    EXPECT_EQ(Pixel(*botao, 20, 3), CorRGB(0xFFE2E2));
    botao->Sobre = true;
    EXPECT_EQ(Pixel(*botao, 20, 3), CorRGB(0xFAD4D4));
    // The glyph: white printer, red trash.
    bool vermelhoNoMeio = false;
    // Any red pixel in the central 20x20 area shows that the trash-mode glyph is drawn in red.
    const QImage lixeira = botao->grab().toImage();
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            vermelhoNoMeio = vermelhoNoMeio || lixeira.pixelColor(x, y) == vermelho;
    EXPECT_TRUE(vermelhoNoMeio);
}

TEST_F(PainelEtiquetas, ScrollingNearTheEndAppendsTheNextPage) {
    // Seventy products, each with a code, make the list larger than its first page of 50 rows.
    std::string json = "[";
    for (int i = 0; i < 70; ++i) {
        if (i) json += ",";
        json += R"({"id":"x)" + std::to_string(i) + R"(","codigo":")" + std::to_string(5000 + i) +
                R"(","nome":"Produto )" + std::to_string(100 + i) + R"(","preco":3})";
    }
    json += "]";
    ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "produtos-emp-1.json", json));
    CadastroProdutos().Limpar();
    ASSERT_TRUE(CarregarProdutosLocal());
    Painel->Abrir();
    ASSERT_EQ(Painel->Mostrados().size(), 50u);
    ASSERT_EQ(Painel->Lista->Items.Count(), 50);
    // Row 3 gets 2 copies before the next page loads, to check that loading keeps it.
    Painel->EscolherQuantidade(3, 2);
    // Far from the end: nothing more.
    Painel->Lista->DefinirRolagem(56);
    // Scrolling one row down is far from the end, so no page is added.
    EXPECT_EQ(Painel->Mostrados().size(), 50u);
    // Within 6 rows of the end: the next page joins the rows, the choice stays.
    Painel->Lista->DefinirRolagem(Painel->Lista->RolagemMaxima());
    // Scrolling to the end brings in the remaining 20 rows, and the earlier choice on row 3 is
    // kept.
    ASSERT_EQ(Painel->Mostrados().size(), 70u);
    EXPECT_EQ(Painel->Lista->Items.Count(), 70);
    EXPECT_EQ(Painel->Lista->Items[3]->Unidades, 2);
    Painel->Lista->DefinirRolagem(Painel->Lista->RolagemMaxima());
    // Once all 70 are loaded, reaching the end again adds nothing.
    EXPECT_EQ(Painel->Mostrados().size(), 70u);
}

}  // namespace teste_uetiquetapainel
