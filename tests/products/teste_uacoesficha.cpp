// The product form's actions on a stored product over the REST stand-in: approve, delete,
// duplicate, the catalogue switch of the form and of the list rows (with the photo box that
// follows it), the sale step, choosing and removing the photo, and the panels over the form.
#include "backend_teste.h"
#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/ufila.h"
#include "core/uprod.h"
#include "food/ucomplementos.h"
#include "products/uacoesficha.h"
#include "products/uavisoflutuante.h"
#include "products/ubuscaprodutos.h"
#include "products/ucontrolesficha.h"
#include "products/uestoquepainel.h"
#include "products/uetiquetapainel.h"
#include "products/ufichaproduto.h"
#include "products/ufotoprod.h"
#include "products/upaginaprodutos.h"
#include "products/urotinasficha.h"
#include "widgets/ucombo.h"
#include "widgets/ucontroles.h"
#include "widgets/uinterruptor.h"
#include "widgets/ulistamod.h"
#include "widgets/umarcar.h"
#include "widgets/upainellateral.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace teste_uacoesficha {

using namespace ov;
using namespace ov::teste;

// Tests the product form's actions against a simulated REST backend, seeded with three local
// products: p1 "Arroz", p2 "Queijo" (sold by weight) and p3 "Bolo" (awaiting approval). The
// AcoesFicha fixture signs in as the owner, writes this list to the data folder and loads it, then
// routes product GETs by query fragment to the fields Extra and Icone, and answers every PATCH
// with the field Patch. It builds a shown page whose confirmation prompt, category read and search
// are replaced by stubs that record their calls. Tests then trigger an action and check the PATCH
// bodies sent, the notice shown, and the stored and listed product.
const char kListaLocal[] =
    R"([{"id":"p1","codigo":"7890","nome":"Arroz","preco":10,"estoque":5,"unidade_comercial":"UN"},)"
    R"({"id":"p2","codigo":"2001","nome":"Queijo","preco":40,"unidade_comercial":"KG",)"
    R"("vendido_por_peso":true},)"
    R"({"id":"p3","codigo":"3003","nome":"Bolo","preco":5,"aguardando_aprovacao":true}])";

// Replaces the label-count refresh with a counter and does not call the base version, so the
// approval test can see that a refresh was asked for.
class TPaginaAcoesTeste : public TPaginaProdutos {
public:
    using TPaginaProdutos::TPaginaProdutos;
    void AtualizarContagemEtiquetas() override { ++Contagens; }
    int Contagens = 0;
};

class AcoesFicha : public TTesteBackend {
protected:
    // The order matters: the session and an empty catalogue come before the local file is loaded,
    // and demo mode is turned off so that actions send real requests.
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        // The session starts with the "dono" role; some tests switch it to "vendedor" or "gerente"
        // to reach the paths that depend on the role.
        EntrarSessaoTeste({.Renovacao = std::nullopt, .Papel = "dono"});
        CadastroProdutos().Limpar();
        DefinirModoDemo(false);
        ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "produtos-emp-1.json", kListaLocal));
        ASSERT_TRUE(CarregarProdutosLocal());
        // The product GETs: the extra columns, the photo, and the source of a copy.
        Api->ResponderCom("GET", "/rest/v1/produtos", [this](const TRequisicaoRecebida& r) {
            // The fragments are checked in order and the first match wins, so the catalogue/step
            // columns, the photo and the price/name read each get their own reply; every other
            // product GET gets the single Arroz row.
            if (r.Caminho.find("select=visivel_catalogo") != std::string::npos)
                return Resposta(200, Extra);
            if (r.Caminho.find("select=icone&") != std::string::npos)
                return Resposta(200, R"([{"icone":")" + Icone + R"("}])");
            if (r.Caminho.find("select=preco,nome") != std::string::npos)
                return Resposta(200, R"([{"preco":5,"nome":"Bolo"}])");
            return Resposta(200, R"([{"nome":"Arroz","preco":10,"estoque":5}])");
        });
        // The lambda reads Patch on each request, so a test can reassign it (for example to 403)
        // and the next PATCH is refused.
        Api->ResponderCom("PATCH", "/rest/v1/produtos",
                          [this](const TRequisicaoRecebida&) { return Patch; });
        FJanela = std::make_unique<QWidget>();
        FJanela->resize(1200, 700);
        // The page is a child of FJanela, so resetting FJanela in TearDown destroys the page as
        // well.
        FPagina = new TPaginaAcoesTeste(FJanela.get());
        FPagina->setGeometry(210, 56, 990, 592);
        // Records each prompt as "title|text|ok|cancel" and returns FResposta instead of opening a
        // dialog; a false return takes the cancel button's branch.
        FPagina->Perguntar = [this](const QString& titulo, const QString& texto, const QString& ok,
                                    const QString& cancelar) {
            FPerguntas.push_back(titulo + "|" + texto + "|" + ok + "|" + cancelar);
            return FResposta;
        };
        // Returns an empty category list as a success, so opening the form never waits on
        // categories.
        FPagina->Ficha().LerCategorias = [](TCats& lista, std::string&) {
            lista.clear();
            return true;
        };
        // Empty text lists every catalogue record; any other text lists only exact name matches.
        // For example, "Arroz (cópia)" finds just the copy once it is in the catalogue.
        FPagina->Busca().Buscar = [this](const std::string& texto, int, TProds& lista,
                                         bool& temMais, std::string&) {
            FBuscas.push_back(texto);
            lista.clear();
            for (const TProd& p : CadastroProdutos().Registros())
                if (texto.empty() || p.nome == texto) lista.push_back(p);
            temMais = false;
            return true;
        };
        FPagina->Busca().ContarAguardando = [] { return 0; };
        FJanela->show();
        // The tests compare widget widths and geometry, so they run on a window that has been
        // shown and exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FJanela.get()));
    }
    // The window goes first, so the page no longer exists when the queue is closed and the
    // catalogue is cleared. The approval filter is global and one test changes it, so it is reset
    // here.
    void TearDown() override {
        FJanela.reset();
        EncerrarFila();
        CadastroProdutos().Limpar();
        FiltroAguardandoAprovacao = false;
        TTesteBackend::TearDown();
    }

    // Returns a copy of the record, or a default TProd when the id is absent, so an empty id means
    // the product is gone.
    static TProd DaLista(const std::string& id) {
        for (const TProd& p : CadastroProdutos().Registros())
            if (p.id == id) return p;
        return {};
    }
    // Opens a stored product in the form, as the list's pencil does, and lets its extras load.
    void Abrir(const std::string& id, bool extras = true) {
        FPagina->AbrirFichaProduto(DaLista(id), false);
        FPagina->MostrarFichaProduto();
        // Showing the form is expected to start its timer. Passing extras=false leaves the
        // catalogue columns unloaded, so a test can check the form before they arrive.
        EXPECT_TRUE(FPagina->Ficha().TimerFicha->isActive());
        if (extras) FPagina->Acoes().CarregarExtrasFicha();
    }
    // While the drawer is open and the form's banner is visible, notices go to the banner;
    // otherwise they go to the floating notice.
    QString Aviso() const {
        if (FPagina->GavetaFicha->EstaAberto() && !FPagina->Ficha().FaixaAviso->isHidden())
            return FPagina->Ficha().TextoFaixaAviso->text();
        return FPagina->AvisoFlutuante()->Texto();
    }
    bool AvisoErro() const {
        // The banner marks an error with the icon text "!".
        if (FPagina->GavetaFicha->EstaAberto() && !FPagina->Ficha().FaixaAviso->isHidden())
            return FPagina->Ficha().IconeFaixaAviso->text() == QStringLiteral("!");
        return FPagina->AvisoFlutuante()->Erro();
    }
    // Collects the PATCH bodies in the order they were recorded, so a test can compare the exact
    // sequence sent.
    std::vector<std::string> CorposPatch() const {
        std::vector<std::string> corpos;
        for (const auto& r : Api->Requisicoes())
            if (r.Metodo == "PATCH") corpos.push_back(r.Corpo);
        return corpos;
    }
    size_t ContarGet(const std::string& trecho) const {
        size_t n = 0;
        for (const auto& r : Api->Requisicoes())
            if (r.Metodo == "GET" && r.Caminho.find(trecho) != std::string::npos) ++n;
        return n;
    }
    // Builds an 8×8 red PNG as a data URL. Used as Icone, it gives the photo box a real image,
    // while the https address in another test gives a photo with no image.
    static std::string FotoPng() {
        QImage imagem(8, 8, QImage::Format_RGB32);
        imagem.fill(Qt::red);
        QByteArray dados;
        QBuffer buffer(&dados);
        buffer.open(QIODevice::WriteOnly);
        imagem.save(&buffer, "PNG");
        return "data:image/png;base64," + dados.toBase64().toStdString();
    }

    // Default reply to the extras read: the product is off the catalogue and has no sale step.
    std::string Extra = R"([{"visivel_catalogo":false,"passo_venda":null}])";
    std::string Icone;
    // Default PATCH reply: 204 with an empty body, treated as success by the tests below.
    TRespostaSimulada Patch = Resposta(204, "");
    std::unique_ptr<QWidget> FJanela;
    TPaginaAcoesTeste* FPagina = nullptr;
    std::vector<QString> FPerguntas;
    std::vector<std::string> FBuscas;
    // Default answer to each prompt is the confirming button.
    bool FResposta = true;
};

TEST(PassoVenda, TheStoredStepSelectsItsItem) {
    struct TCaso {
        double Passo;
        int Item;
    };
    // Each of the five known steps maps to its item (0.25 → 3). Unknown steps (0.3, 0.5, negative)
    // fall back to item 0. 0.2504 still picks item 3 but 0.2506 does not, so the match allows a
    // small tolerance.
    const std::vector<TCaso> casos = {{0, 0},   {0.1, 1}, {0.2, 2},    {0.25, 3},   {1.0, 4},
                                      {0.3, 0}, {0.5, 0}, {0.2504, 3}, {0.2506, 0}, {-1, 0}};
    for (const TCaso& caso : casos)
        EXPECT_EQ(ItemDoPassoVenda(caso.Passo), caso.Item) << caso.Passo;
    // The reverse mapping gives 0 for item 0 and for indices out of range (5, -1), and 1.0 for
    // item 4.
    EXPECT_EQ(ValorDoPassoVenda(0), 0);
    EXPECT_EQ(ValorDoPassoVenda(4), 1.0);
    EXPECT_EQ(ValorDoPassoVenda(5), 0);
    EXPECT_EQ(ValorDoPassoVenda(-1), 0);
}

TEST_F(AcoesFicha, ApproveRefusesUnsavedChangesThenApprovesAndLeavesTheFilter) {
    // The filter is turned on first, so the test can show that approving turns it off.
    FiltroAguardandoAprovacao = true;
    Abrir("p3", false);
    ASSERT_FALSE(FPagina->Ficha().BotaoAprovar->isHidden());
    // With unsaved edits, clicking Approve only shows the notice and sends no request.
    FPagina->FichaAlterada = true;
    FPagina->Ficha().BotaoAprovar->AoClicar(FPagina->Ficha().BotaoAprovar);
    EXPECT_EQ(Aviso(), QStringLiteral("Você alterou este produto. Clique em Salvar: salvar "
                                      "também aprova."));
    EXPECT_TRUE(AvisoErro());
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);

    FPagina->FichaAlterada = false;
    const int contagens = FPagina->Contagens;
    // A direct call; a single PATCH both clears the waiting flag and puts the product in the label
    // queue.
    FPagina->Acoes().AprovarFicha();
    EXPECT_EQ(
        CorposPatch(),
        (std::vector<std::string>{R"({"aguardando_aprovacao":false,"etiqueta_pendente":true})"}));
    EXPECT_FALSE(FPagina->GavetaFicha->EstaAberto());
    EXPECT_TRUE(FPagina->Ficha().BotaoAprovar->isHidden());
    EXPECT_FALSE(FiltroAguardandoAprovacao);
    EXPECT_FALSE(DaLista("p3").aguardando_aprovacao);
    // The page asked for a label-count refresh at least once during the approval.
    EXPECT_GT(FPagina->Contagens, contagens);
    EXPECT_EQ(Aviso(), QStringLiteral("\"Bolo\" aprovado. Já está na fila de etiquetas (abra a "
                                      "impressora azul para imprimir)."));
    EXPECT_FALSE(AvisoErro());
}

TEST_F(AcoesFicha, DeleteAsksAndARefusalKeepsTheFormOpen) {
    Abrir("p1", false);
    ASSERT_FALSE(FPagina->Ficha().BotaoLixeira->isHidden());
    FResposta = false;  // "Manter"
    FPagina->Ficha().BotaoLixeira->AoClicar(FPagina->Ficha().BotaoLixeira);
    ASSERT_EQ(FPerguntas.size(), 1u);
    EXPECT_EQ(FPerguntas[0],
              QStringLiteral("Excluir produto|Excluir \"Arroz\" de vez? Isso não pode ser "
                             "desfeito. Se ele já teve vendas ou entrada de nota, o sistema não "
                             "deixa excluir.|Excluir|Manter"));
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);

    FResposta = true;
    // A 409 reply is shown as the "linked records" message, the form stays open, and p1 stays in
    // the list.
    Api->Responder("DELETE", "/rest/v1/produtos", 409, R"({"message":"fk"})");
    FPagina->Acoes().ExcluirFicha();
    EXPECT_TRUE(FPagina->GavetaFicha->EstaAberto());
    EXPECT_EQ(Aviso(), QStringLiteral("Este produto já tem vendas, notas ou outros registros "
                                      "ligados a ele, então o sistema não deixa excluir. Deixe "
                                      "ele sem estoque, ou mude o nome para não usar mais."));
    EXPECT_TRUE(AvisoErro());
    EXPECT_EQ(DaLista("p1").id, "p1");

    // A 200 reply that returns the row closes the drawer and removes p1 from the list, so DaLista
    // gives back an empty id.
    Api->Responder("DELETE", "/rest/v1/produtos", 200, R"([{"id":"p1"}])");
    FPagina->Acoes().ExcluirFicha();
    EXPECT_FALSE(FPagina->GavetaFicha->EstaAberto());
    EXPECT_EQ(Aviso(), QStringLiteral("\"Arroz\" excluído."));
    EXPECT_FALSE(AvisoErro());
    EXPECT_EQ(DaLista("p1").id, "");
}

TEST_F(AcoesFicha, DuplicateOpensTheCopyAsAStoredProductAndTheListFindsIt) {
    // The copy's source has no variations and no complement groups, so these reads answer with
    // empty arrays.
    Api->Responder("GET", "/rest/v1/produto_variacoes", 200, "[]");
    Api->Responder("GET", "/rest/v1/complemento_grupos", 200, "[]");
    Api->Responder("POST", "/rest/v1/produtos", 201,
                   R"j([{"id":"novo-1","codigo":"","nome":"Arroz (cópia)","preco":10}])j");
    Abrir("p1");
    ASSERT_FALSE(FPagina->Ficha().BotaoDuplicar->isHidden());

    // Unsaved edits stop the duplicate before any prompt is shown.
    FPagina->FichaAlterada = true;
    FPagina->Ficha().BotaoDuplicar->AoClicar(FPagina->Ficha().BotaoDuplicar);
    EXPECT_EQ(Aviso(), QStringLiteral("Você alterou este produto. Salve antes de duplicar: a "
                                      "cópia sai do que está salvo."));
    EXPECT_TRUE(FPerguntas.empty());

    // "Cancelar" ends it.
    FPagina->FichaAlterada = false;
    FResposta = false;
    // Clears the recorded requests, so the count below covers only the cancelled attempt.
    Api->EsquecerRequisicoes();
    FPagina->Acoes().DuplicarFicha();
    ASSERT_EQ(FPerguntas.size(), 1u);
    EXPECT_EQ(FPerguntas[0],
              QStringLiteral("Duplicar produto|Criar uma cópia de \"Arroz\"? A cópia nasce sem "
                             "código de barras e fora do catálogo online.|Duplicar|Cancelar"));
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);

    FResposta = true;
    FBuscas.clear();
    FPagina->Acoes().DuplicarFicha();
    EXPECT_TRUE(FPagina->GavetaFicha->EstaAberto());
    // The copy opens as a stored product with the server's id, an empty code and the catalogue
    // switch off, and with no unsaved-edit mark.
    EXPECT_FALSE(FPagina->Ficha().FichaNova);
    EXPECT_EQ(FPagina->Ficha().ProdutoFicha.id, "novo-1");
    EXPECT_TRUE(FPagina->Ficha().CampoCodigo->text().isEmpty());
    EXPECT_EQ(FPagina->Ficha().CampoNome->text(), QStringLiteral("Arroz (cópia)"));
    EXPECT_FALSE(FPagina->Ficha().ChaveCatalogo->Ligado());
    EXPECT_FALSE(FPagina->FichaAlterada);
    EXPECT_EQ(Aviso(), QStringLiteral("Cópia criada. Ajuste o nome e o código e salve."));
    EXPECT_FALSE(AvisoErro());
    // The search was empty: it now holds the copy's name, whose search lists it.
    EXPECT_EQ(FPagina->CampoBusca()->text(), QStringLiteral("Arroz (cópia)"));
    FPagina->Busca().AoTimerBusca();
    ASSERT_EQ(FPagina->Busca().ResultadosBusca.size(), 1u);
    EXPECT_EQ(FPagina->Busca().ResultadosBusca[0].id, "novo-1");

    // A failure says why.
    Api->Responder("POST", "/rest/v1/produtos", 409, R"({"message":"duplicado"})");
    FPagina->Acoes().DuplicarFicha();
    EXPECT_TRUE(Aviso().startsWith(QStringLiteral("Não consegui duplicar: ")));
    EXPECT_TRUE(AvisoErro());
}

TEST_F(AcoesFicha, TheFormSwitchSavesAndThePhotoBoxFollowsIt) {
    // A real PNG, so that turning the catalogue on shows a box with an image.
    Icone = FotoPng();
    // The row of the product is in the list.
    FPagina->AtualizarListaProdutos(false);
    // The code field keeps the photo's place while the extras are to come, and takes the row
    // where no photo stands beside it.
    auto larguraCodigo = [this] { return FPagina->Ficha().CampoCodigo->parentWidget()->width(); };
    Abrir("p1", false);
    // Before the extras load, the code field is 322 wide and leaves room for the photo. Once the
    // catalogue is known to be off, the photo is hidden and the field widens to 392.
    EXPECT_EQ(larguraCodigo(), 322);
    FPagina->Acoes().CarregarExtrasFicha();
    EXPECT_TRUE(FPagina->Ficha().ChaveCatalogo->Habilitado());
    EXPECT_FALSE(FPagina->Ficha().ChaveCatalogo->Ligado());
    EXPECT_TRUE(FPagina->Ficha().FotoProduto->isHidden());
    EXPECT_EQ(larguraCodigo(), 392);
    // No photo is requested while the product is off the catalogue.
    EXPECT_EQ(ContarGet("select=icone&"), 0u);

    // Turning the switch on sends one PATCH, shows the photo box, narrows the code field back to
    // 322, and makes the first photo request.
    FPagina->Ficha().ChaveCatalogo->Click();
    EXPECT_EQ(CorposPatch(), (std::vector<std::string>{R"({"visivel_catalogo":true})"}));
    EXPECT_EQ(Aviso(), QStringLiteral("\"Arroz\" LIGADO no catálogo online."));
    EXPECT_FALSE(FPagina->Ficha().FotoProduto->isHidden());
    EXPECT_EQ(larguraCodigo(), 322);
    EXPECT_TRUE(FPagina->Ficha().FotoProduto->TemFoto());
    EXPECT_FALSE(FPagina->Ficha().FotoProduto->SemImagem());
    EXPECT_EQ(ContarGet("select=icone&"), 1u);
    // The change reaches the loaded list and the product's row.
    EXPECT_EQ(DaLista("p1").visivel_catalogo, 1);
    EXPECT_EQ(FPagina->Busca().ResultadosBusca[0].visivel_catalogo, 1);
    EXPECT_EQ(FPagina->ListaProdutos->Items[0]->EstadoCatalogo, 1);

    FPagina->Ficha().ChaveCatalogo->Click();
    EXPECT_TRUE(FPagina->Ficha().FotoProduto->isHidden());
    EXPECT_EQ(larguraCodigo(), 392);
    EXPECT_EQ(Aviso(), QStringLiteral("\"Arroz\" fora do catálogo online."));
    // Turning it off and on again reuses the photo already fetched, so the photo GET count stays
    // at 1.
    FPagina->Ficha().ChaveCatalogo->Click();
    EXPECT_FALSE(FPagina->Ficha().FotoProduto->isHidden());
    EXPECT_EQ(ContarGet("select=icone&"), 1u);  // asked once per load

    // A refusal puts the switch back without a second request.
    Api->EsquecerRequisicoes();
    // With PATCH refused, the switch returns to on. Only one PATCH is recorded, so restoring the
    // switch sends no second request, and the stored value keeps 1.
    Patch = Resposta(403, R"({"message":"proibido"})");
    FPagina->Ficha().ChaveCatalogo->Click();
    EXPECT_TRUE(FPagina->Ficha().ChaveCatalogo->Ligado());
    EXPECT_EQ(CorposPatch().size(), 1u);
    EXPECT_TRUE(Aviso().startsWith(QStringLiteral("Não mudou o catálogo: ")));
    EXPECT_TRUE(AvisoErro());
    EXPECT_EQ(DaLista("p1").visivel_catalogo, 1);
}

TEST_F(AcoesFicha, ExtrasLoadOnlyForAnOpenFormAndASellerGetsADisabledSwitch) {
    Extra = R"([{"visivel_catalogo":true}])";
    Icone = "https://nao.e/foto.jpg";
    FPagina->AbrirFichaProduto(DaLista("p1"), false);
    // The drawer has not been shown, so loading the extras sends nothing and the form timer has
    // not started.
    FPagina->Acoes().CarregarExtrasFicha();  // the drawer is closed: nothing asked
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
    EXPECT_FALSE(FPagina->Ficha().TimerFicha->isActive());

    Abrir("p1");
    EXPECT_TRUE(FPagina->Ficha().ChaveCatalogo->Ligado());
    // A stored photo that is no picture: the box says a photo exists.
    EXPECT_TRUE(FPagina->Ficha().FotoProduto->TemFoto());
    EXPECT_TRUE(FPagina->Ficha().FotoProduto->SemImagem());

    // A seller sees the stored state, but the switch is disabled and the photo box stays hidden.
    DefinirPapelUsuario("vendedor");
    Abrir("p1");
    EXPECT_TRUE(FPagina->Ficha().ChaveCatalogo->Ligado());
    EXPECT_FALSE(FPagina->Ficha().ChaveCatalogo->Habilitado());
    EXPECT_TRUE(FPagina->Ficha().FotoProduto->isHidden());

    // A failed read leaves the switch off and disabled.
    DefinirPapelUsuario("dono");
    // A reply that is not JSON leaves the switch off and disabled.
    Extra = "<html>";
    Abrir("p1");
    EXPECT_FALSE(FPagina->Ficha().ChaveCatalogo->Ligado());
    EXPECT_FALSE(FPagina->Ficha().ChaveCatalogo->Habilitado());
}

TEST_F(AcoesFicha, TheListPillSwitchesOnAClick) {
    FPagina->AtualizarListaProdutos(false);
    ASSERT_GE(FPagina->ListaProdutos->Items.Count(), 2);

    DefinirPapelUsuario("vendedor");
    // Goes through the list's own click callback. A seller is refused with an error notice and no
    // request.
    FPagina->ListaProdutos->AoClicarCatalogo(FPagina->ListaProdutos, 0);
    EXPECT_EQ(FPagina->AvisoFlutuante()->Texto(),
              QStringLiteral("Só quem cadastra produto liga ou desliga no catálogo."));
    EXPECT_TRUE(FPagina->AvisoFlutuante()->Erro());
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);

    DefinirPapelUsuario("gerente");
    // A manager may switch the catalogue: the row, the search results and the stored record all
    // change to 1.
    FPagina->Acoes().AoClicarCatalogoLista(0);
    EXPECT_EQ(CorposPatch(), (std::vector<std::string>{R"({"visivel_catalogo":true})"}));
    EXPECT_EQ(FPagina->AvisoFlutuante()->Texto(),
              QStringLiteral("\"Arroz\" ligado no catálogo online."));
    EXPECT_EQ(FPagina->ListaProdutos->Items[0]->EstadoCatalogo, 1);
    EXPECT_EQ(FPagina->Busca().ResultadosBusca[0].visivel_catalogo, 1);
    EXPECT_EQ(DaLista("p1").visivel_catalogo, 1);

    // A refusal changes nothing.
    Patch = Resposta(409, R"({"message":"x"})");
    FPagina->Acoes().AoClicarCatalogoLista(0);
    EXPECT_TRUE(
        FPagina->AvisoFlutuante()->Texto().startsWith(QStringLiteral("Não mudou o catálogo: ")));
    EXPECT_EQ(FPagina->ListaProdutos->Items[0]->EstadoCatalogo, 1);
    EXPECT_EQ(DaLista("p1").visivel_catalogo, 1);

    // Rows outside the list and a list being filled are left alone.
    Api->EsquecerRequisicoes();
    // Indices past the end, negative indices and clicks while the list is being filled all send
    // nothing.
    FPagina->Acoes().AoClicarCatalogoLista(99);
    FPagina->Acoes().AoClicarCatalogoLista(-1);
    FPagina->Busca().Preenchendo = true;
    FPagina->Acoes().AoClicarCatalogoLista(0);
    FPagina->Busca().Preenchendo = false;
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);

    // Demo mode switches without a request.
    DefinirModoDemo(true);
    FPagina->Acoes().AoClicarCatalogoLista(0);
    EXPECT_EQ(FPagina->ListaProdutos->Items[0]->EstadoCatalogo, 0);
    EXPECT_EQ(FPagina->AvisoFlutuante()->Texto(),
              QStringLiteral("\"Arroz\" fora do catálogo online."));
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

TEST_F(AcoesFicha, TheSaleStepOfAWeighedProduct) {
    // A stored step of 0.25 selects item 3, "250 g", and loading it does not mark the form as
    // changed.
    Extra = R"([{"visivel_catalogo":false,"passo_venda":0.25}])";
    Abrir("p2");
    EXPECT_FALSE(FPagina->Ficha().ComboPasso->isHidden());
    EXPECT_FALSE(FPagina->Ficha().RotuloPasso->isHidden());
    EXPECT_TRUE(FPagina->Ficha().ComboPasso->isEnabled());
    EXPECT_EQ(FPagina->Ficha().ComboPasso->ObterTexto(), QStringLiteral("250 g"));
    EXPECT_EQ(FPagina->Ficha().IndicePassoVenda, 3);
    EXPECT_FALSE(FPagina->FichaAlterada);

    // An unknown step such as 0.3 shows the default item 0.
    Extra = R"([{"passo_venda":0.3}])";
    Abrir("p2");
    EXPECT_EQ(FPagina->Ficha().ComboPasso->ObterTexto(), QStringLiteral("500 g (padrão)"));

    TComboModerno* combo = FPagina->Ficha().ComboPasso;
    // Item 4 sends 1, while item 0 sends null rather than 0. Saving the step does not mark the
    // form as changed.
    combo->DefinirIndice(4);
    combo->AoMudar(combo);
    combo->DefinirIndice(0);
    combo->AoMudar(combo);
    EXPECT_EQ(CorposPatch(),
              (std::vector<std::string>{R"({"passo_venda":1})", R"({"passo_venda":null})"}));
    EXPECT_EQ(Aviso(), QStringLiteral("\"Queijo\" vende de 500 g (padrão) no catálogo."));
    EXPECT_FALSE(FPagina->FichaAlterada);
    combo->DefinirIndice(4);
    combo->AoMudar(combo);
    EXPECT_EQ(Aviso(), QStringLiteral("\"Queijo\" vende de 1 kg no catálogo."));
    EXPECT_EQ(FPagina->Ficha().IndicePassoVenda, 4);

    // A refusal puts the combo back, once.
    Api->EsquecerRequisicoes();
    // With PATCH refused, the combo returns to item 4, the last accepted one. Only one PATCH is
    // recorded, so putting it back does not send the change again.
    Patch = Resposta(403, R"({"message":"nao"})");
    combo->DefinirIndice(1);
    combo->AoMudar(combo);
    EXPECT_EQ(combo->ItemIndex(), 4);
    EXPECT_EQ(CorposPatch().size(), 1u);
    EXPECT_TRUE(Aviso().startsWith(QStringLiteral("Não mudou o passo de venda: ")));

    // Not a weighed product, or a seller: no step, and no caption left over it.
    Abrir("p1");
    EXPECT_TRUE(FPagina->Ficha().ComboPasso->isHidden());
    EXPECT_TRUE(FPagina->Ficha().RotuloPasso->isHidden());
    DefinirPapelUsuario("vendedor");
    Abrir("p2");
    EXPECT_TRUE(FPagina->Ficha().ComboPasso->isHidden());
    EXPECT_TRUE(FPagina->Ficha().RotuloPasso->isHidden());
}

TEST_F(AcoesFicha, ChoosingAndRemovingThePhoto) {
    Extra = R"([{"visivel_catalogo":true}])";
    Abrir("p1");
    const std::string arquivo = PastaDados() + "foto.png";
    {
        // Writes a 40×20 PNG to disk for the file chooser stub to return.
        QImage imagem(40, 20, QImage::Format_RGB32);
        imagem.fill(Qt::blue);
        ASSERT_TRUE(imagem.save(QString::fromStdString(arquivo), "PNG"));
    }
    // A cancelled dialog sends nothing.
    Api->EsquecerRequisicoes();
    // An empty path means the dialog was cancelled, so nothing is sent.
    FPagina->Acoes().EscolherArquivoFoto = [] { return QString(); };
    FPagina->Ficha().FotoProduto->AoEscolher(FPagina->Ficha().FotoProduto);
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);

    FPagina->Acoes().EscolherArquivoFoto = [&] { return QString::fromStdString(arquivo); };
    FPagina->Acoes().EscolherFotoFicha();
    const auto corpos = CorposPatch();
    ASSERT_EQ(corpos.size(), 1u);
    // The source file is a PNG, but the body carries a JPEG data URL, so the image is re-encoded
    // before upload.
    EXPECT_EQ(corpos[0].rfind(R"({"icone":"data:image/jpeg;base64,)", 0), 0u);
    EXPECT_EQ(Aviso(), QStringLiteral("Foto de \"Arroz\" enviada para o catálogo."));
    EXPECT_TRUE(FPagina->Ficha().FotoProduto->TemFoto());

    // A file that is no picture, and a refused upload.
    const std::string lixo = PastaDados() + "lixo.png";
    // A file that is not an image gives an error notice before any request is made.
    ASSERT_TRUE(GravarArquivoAtomico(lixo, "nada"));
    FPagina->Acoes().EscolherArquivoFoto = [&] { return QString::fromStdString(lixo); };
    Api->EsquecerRequisicoes();
    FPagina->Acoes().EscolherFotoFicha();
    EXPECT_TRUE(AvisoErro());
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
    FPagina->Acoes().EscolherArquivoFoto = [&] { return QString::fromStdString(arquivo); };
    Patch = Resposta(403, R"({"message":"nao"})");
    FPagina->Acoes().EscolherFotoFicha();
    EXPECT_TRUE(Aviso().startsWith(QStringLiteral("Não enviei a foto: ")));

    // Removing: "Manter" ends it; "Tirar" empties the box.
    Patch = Resposta(204, "");
    Api->EsquecerRequisicoes();
    FResposta = false;
    FPagina->Ficha().FotoProduto->AoTirar(FPagina->Ficha().FotoProduto);
    EXPECT_EQ(FPerguntas.back(), QStringLiteral("Tirar a foto|Tirar a foto de \"Arroz\"? Ele fica "
                                                "sem foto no catálogo.|Tirar|Manter"));
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
    FResposta = true;
    // Removing the photo sends icone null and empties the box; the refused attempt after it shows
    // the "Não tirei" prefix.
    FPagina->Acoes().TirarFotoFicha();
    EXPECT_EQ(CorposPatch(), (std::vector<std::string>{R"({"icone":null})"}));
    EXPECT_EQ(Aviso(), QStringLiteral("Foto tirada do catálogo."));
    EXPECT_FALSE(FPagina->Ficha().FotoProduto->TemFoto());
    Patch = Resposta(403, R"({"message":"nao"})");
    FPagina->Acoes().TirarFotoFicha();
    EXPECT_TRUE(Aviso().startsWith(QStringLiteral("Não tirei a foto: ")));
}

TEST_F(AcoesFicha, ThePanelsOverTheFormOpenForAStoredProductAndHideOnLoad) {
    // Demo mode keeps the panels from sending requests, which the final check relies on.
    DefinirModoDemo(true);
    // A new product has no id, so none of the three panels opens for it.
    FPagina->NovoProduto();
    FPagina->AbrirLinhaDoTempo();
    FPagina->AbrirFiscalProduto();
    FPagina->AbrirComplementosProduto();
    EXPECT_TRUE(FPagina->Ficha().PainelLinhaProd->isHidden());
    EXPECT_TRUE(FPagina->Ficha().PainelFiscalProd->isHidden());
    EXPECT_TRUE(FPagina->Ficha().PainelComplementos->isHidden());

    Abrir("p1", false);
    FPagina->Ficha().BotaoLinhaDoTempo->AoClicar(FPagina->Ficha().BotaoLinhaDoTempo);
    EXPECT_FALSE(FPagina->Ficha().PainelLinhaProd->isHidden());
    // The timeline panel fills the drawer body, carries the product id and hides the bottom bar;
    // its back button shows the bar again.
    EXPECT_EQ(FPagina->Ficha().PainelLinhaProd->geometry(), FPagina->GavetaFicha->Corpo->rect());
    EXPECT_EQ(FPagina->Ficha().PainelLinhaProd->ProdutoId(), "p1");
    EXPECT_TRUE(FPagina->Ficha().BarraInferior->isHidden());
    FPagina->Ficha().PainelLinhaProd->BotaoVoltar->AoClicar(
        FPagina->Ficha().PainelLinhaProd->BotaoVoltar);
    EXPECT_TRUE(FPagina->Ficha().PainelLinhaProd->isHidden());
    EXPECT_FALSE(FPagina->Ficha().BarraInferior->isHidden());

    FPagina->Ficha().BotaoFiscal->AoClicar(FPagina->Ficha().BotaoFiscal);
    EXPECT_FALSE(FPagina->Ficha().PainelFiscalProd->isHidden());
    EXPECT_EQ(FPagina->Ficha().PainelFiscalProd->ProdutoId(), "p1");
    FPagina->AbrirComplementosProduto();
    EXPECT_FALSE(FPagina->Ficha().PainelComplementos->isHidden());
    // Opening another product hides any fiscal or complements panel left open from the one before.
    Abrir("p2", false);
    EXPECT_TRUE(FPagina->Ficha().PainelFiscalProd->isHidden());
    EXPECT_TRUE(FPagina->Ficha().PainelComplementos->isHidden());
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

}  // namespace teste_uacoesficha
