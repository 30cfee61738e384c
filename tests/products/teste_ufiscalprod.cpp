// The product's fiscal panel: the checks of the codes, the lists, reading and saving over the
// REST stand-in, a seller's view, the key filter and the demo.
#include "products/ufiscalprod.h"

#include "backend_teste.h"
#include "core/uapi.h"
#include "core/ulojaexemplo.h"
#include "core/uprod.h"
#include "widgets/ucombo.h"
#include "widgets/ucontroles.h"
#include "widgets/uinterruptor.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace teste_ufiscalprod {

using namespace ov;
using namespace ov::teste;

// ConferirCodigosFiscais returns the id of the first field that fails, or -1, and sets the
// message. The cases pin the accepted shapes. An empty code passes, and so do spaces around a
// CFOP. The CEST is counted by its digits with dots ignored: "2803800" and "28.038.00" pass,
// "28.038" (5 digits) and "28.038.000" (8 digits) fail, and "..." counts as empty.
TEST(FiscalProdutoRegras, TheCodesAreCheckedInOrder) {
    const std::string cfop = "O CFOP tem 4 números (ex.: 5102).";
    const std::string cfopNfe = "O CFOP da NF-e tem 4 números (ex.: 5102).";
    const std::string cst = "O CST/CSOSN tem 2 ou 3 números (ex.: 102 ou 60).";
    const std::string pis = "O CST PIS/COFINS tem 2 números (ex.: 01).";
    const std::string cest = "O CEST tem 7 números (ex.: 28.038.00).";
    struct TCaso {
        TCodigosFiscais Codigos;
        int Campo;
        std::string Mensagem;
    };
    const std::vector<TCaso> casos = {
        {{}, -1, ""},
        {{"5102", "6102", "102", "01", "28.038.00"}, -1, ""},
        {{" 5102 ", "", "60", "", "2803800"}, -1, ""},
        {{"510", "", "", "", ""}, cfCfop, cfop},
        {{"5a02", "", "", "", ""}, cfCfop, cfop},
        {{"51020", "", "", "", ""}, cfCfop, cfop},
        {{"", "61", "", "", ""}, cfCfopNfe, cfopNfe},
        {{"", "", "1", "", ""}, cfCstCsosn, cst},
        {{"", "", "1020", "", ""}, cfCstCsosn, cst},
        {{"", "", "6x", "", ""}, cfCstCsosn, cst},
        {{"", "", "", "1", ""}, cfPisCofins, pis},
        {{"", "", "", "0-", ""}, cfPisCofins, pis},
        {{"", "", "", "", "28.038"}, cfCest, cest},
        {{"", "", "", "", "28.038.000"}, cfCest, cest},
        {{"", "", "", "", "..."}, -1, ""},
        // The first failure wins.
        {{"1", "2", "3", "4", "5"}, cfCfop, cfop},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Codigos.cfop + "|" + caso.Codigos.cfop_nfe + "|" +
                     caso.Codigos.cst_csosn + "|" + caso.Codigos.pis_cofins_cst + "|" +
                     caso.Codigos.cest);
        // Starting from "x" proves the message is always written: cleared to empty when every code
        // passes, replaced by the field's text otherwise.
        std::string mensagem = "x";
        EXPECT_EQ(ConferirCodigosFiscais(caso.Codigos, mensagem), caso.Campo);
        EXPECT_EQ(mensagem, caso.Mensagem);
    }
}

TEST(FiscalProdutoRegras, TheOriginAndClassificationLists) {
    // Only a single digit from "0" to "8" maps to an item, the digit plus one ("8" gives 9). "00",
    // "-1", an empty text, a letter and "9" all fall to item 0, "Não informado".
    for (const char* origem : {"9", "x", "", "00", "-1"})
        EXPECT_EQ(ItemOrigemMercadoria(origem), 0) << origem;
    EXPECT_EQ(ItemOrigemMercadoria("0"), 1);
    EXPECT_EQ(ItemOrigemMercadoria("8"), 9);
    EXPECT_EQ(LegendaOrigemMercadoria(0), QStringLiteral("Não informado"));
    EXPECT_EQ(LegendaOrigemMercadoria(1), QStringLiteral("0 - Nacional"));
    EXPECT_EQ(LegendaOrigemMercadoria(9), QStringLiteral("8 - Nacional - importação acima de 70%"));

    // Class codes match exactly, with no trimming, so " 200014" finds nothing and falls to item 0,
    // the automatic choice by NCM, which has no code of its own.
    EXPECT_EQ(ItemClasseTrib("200014"), 2);
    EXPECT_EQ(ItemClasseTrib("200034"), 4);
    EXPECT_EQ(ItemClasseTrib("999999"), 0);
    EXPECT_EQ(ItemClasseTrib(" 200014"), 0);
    EXPECT_EQ(CodigoClasseTrib(0), "");
    EXPECT_EQ(CodigoClasseTrib(3), "200003");
    EXPECT_EQ(LegendaClasseTrib(0), QStringLiteral("Automática pelo NCM"));
    EXPECT_EQ(LegendaClasseTrib(2),
              QStringLiteral("200014 · Hortícolas, frutas e ovos — alíquota zero"));
    EXPECT_TRUE(
        DicaClasseTrib(0).startsWith(QStringLiteral("Vazio = o sistema classifica pelo "
                                                    "NCM")));
    EXPECT_EQ(DicaClasseTrib(1),
              QStringLiteral("Regra geral: bebidas, doces, limpeza, higiene, utilidades."));
}

// Signs in a manager session and routes the panel's GET and PATCH on /rest/v1/produtos to the
// Leitura and Gravacao members. The lambdas capture this and read those members when each request
// arrives, so a test can swap a reply halfway through, as the refusal case does with Gravacao.
class FiscalProduto : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        EntrarSessaoTeste({.Renovacao = std::nullopt, .Papel = "gerente"});
        Api->ResponderCom("GET", "/rest/v1/produtos",
                          [this](const TRequisicaoRecebida&) { return Leitura; });
        Api->ResponderCom("PATCH", "/rest/v1/produtos",
                          [this](const TRequisicaoRecebida&) { return Gravacao; });
        // The panel is a child of FPai, so Qt deletes it along with the parent. FPainel only
        // points at it and is dangling once TearDown resets FPai.
        FPai = std::make_unique<QWidget>();
        // The first test expects the loaded panel to cover exactly this 440 x 644 rect.
        FPai->resize(440, 644);
        FPainel = new TPainelFiscalProd(FPai.get());
        FProduto.id = "p1";
        FProduto.nome = "Banana prata";
    }
    void TearDown() override {
        FPai.reset();
        TTesteBackend::TearDown();
    }
    // Collects the bodies of the recorded PATCH requests in the order they were sent, skipping the
    // GETs that Carregar makes.
    std::vector<std::string> CorposPatch() const {
        std::vector<std::string> corpos;
        for (const auto& r : Api->Requisicoes())
            if (r.Metodo == "PATCH") corpos.push_back(r.Corpo);
        return corpos;
    }
    QString Status() const { return FPainel->RotuloStatus->text(); }
    // The error state is read from the status label's text colour: only this exact RGB counts as
    // an error, and any other colour counts as a plain message.
    bool StatusErro() const {
        return FPainel->RotuloStatus->palette().color(QPalette::WindowText) ==
               QColor(0xE7, 0x00, 0x0B);
    }

    // The stored row mixes types. cfop arrives as a JSON number and goes back as a string on save.
    // cfop_nfe is null and shows as an empty field. Origin 2 becomes item 3 with its caption.
    // cclass_trib "200003" selects class item 3.
    TRespostaSimulada Leitura =
        Resposta(200, R"([{"cfop":5102,"cfop_nfe":null,"cest":"28.038.00","origem_mercadoria":2,)"
                      R"("cst_csosn":"102","pis_cofins_cst":"01","cclass_trib":"200003",)"
                      R"("producao_propria":true}])");
    // A 204 with an empty body is the successful save; the refusal case replaces it with a 403.
    TRespostaSimulada Gravacao = Resposta(204, "");
    std::unique_ptr<QWidget> FPai;
    TPainelFiscalProd* FPainel = nullptr;
    TProd FProduto;
};

TEST_F(FiscalProduto, LoadsTheColumnsAndSavesWhatWasTyped) {
    FPainel->Carregar(FProduto);
    EXPECT_FALSE(FPainel->isHidden());
    EXPECT_EQ(FPainel->geometry(), QRect(0, 0, 440, 644));
    EXPECT_EQ(FPainel->RotuloNome->text(), QStringLiteral("Banana prata"));
    EXPECT_EQ(FPainel->CampoCfop->text(), QStringLiteral("5102"));
    EXPECT_EQ(FPainel->CampoCfopNfe->text(), QString());
    EXPECT_EQ(FPainel->CampoCest->text(), QStringLiteral("28.038.00"));
    EXPECT_EQ(FPainel->CampoCst->text(), QStringLiteral("102"));
    EXPECT_EQ(FPainel->CampoPisCofins->text(), QStringLiteral("01"));
    EXPECT_EQ(FPainel->ComboOrigem->ObterTexto(),
              QStringLiteral("2 - Estrangeira - mercado interno"));
    EXPECT_EQ(FPainel->ComboClasse->ItemIndex(), 3);
    EXPECT_EQ(FPainel->RotuloDicaClasse->text(), DicaClasseTrib(3));
    EXPECT_TRUE(FPainel->ChaveProducao->Ligado());
    EXPECT_TRUE(FPainel->ChaveProducao->Habilitado());
    EXPECT_FALSE(FPainel->BotaoSalvar->isHidden());
    EXPECT_TRUE(Status().isEmpty());
    // The bottom controls sit at the panel's foot.
    EXPECT_EQ(FPainel->BotaoSalvar->geometry(), QRect(24, 644 - 52, 392, 40));
    EXPECT_EQ(FPainel->RotuloStatus->geometry(), QRect(24, 644 - 98, 392, 40));

    // Another classification shows its hint at once.
    FPainel->ComboClasse->DefinirIndice(0);
    // The test calls the AoMudar handler by hand after setting the index, acting as the user's
    // change.
    FPainel->ComboClasse->AoMudar(FPainel->ComboClasse);
    EXPECT_EQ(FPainel->RotuloDicaClasse->text(), DicaClasseTrib(0));

    // The save sends class item 0, so cclass_trib goes out as null. The other loaded values go
    // back unchanged, with cfop now a string.
    FPainel->BotaoSalvar->AoClicar(FPainel->BotaoSalvar);
    EXPECT_EQ(CorposPatch(),
              (std::vector<std::string>{
                  R"({"cfop":"5102","cfop_nfe":null,"cest":"28.038.00","origem_mercadoria":2,)"
                  R"("cst_csosn":"102","pis_cofins_cst":"01","cclass_trib":null,)"
                  R"("producao_propria":true})"}));
    EXPECT_EQ(Status(), QStringLiteral("Fiscal salvo."));
    EXPECT_FALSE(StatusErro());
    EXPECT_FALSE(FPainel->isHidden());

    // Everything empty: nulls, and the switch's state.
    Api->EsquecerRequisicoes();
    // Forgetting the first PATCH leaves only this save in the list. With every text field emptied,
    // origin at item 0 and the switch clicked off (it loaded on), each column is sent as null and
    // producao_propria as false.
    for (QLineEdit* campo : {FPainel->CampoCfop, FPainel->CampoCfopNfe, FPainel->CampoCest,
                             FPainel->CampoCst, FPainel->CampoPisCofins})
        campo->clear();
    FPainel->ComboOrigem->DefinirIndice(0);
    FPainel->ChaveProducao->Click();
    FPainel->Salvar();
    EXPECT_EQ(CorposPatch(),
              (std::vector<std::string>{
                  R"({"cfop":null,"cfop_nfe":null,"cest":null,"origem_mercadoria":null,)"
                  R"("cst_csosn":null,"pis_cofins_cst":null,"cclass_trib":null,)"
                  R"("producao_propria":false})"}));

    // A refusal keeps the panel open with the reason.
    Gravacao = Resposta(403, R"({"message":"nao"})");
    // With a 403 and a message body, the status starts with "Não salvou: " in the error colour,
    // and the panel stays visible.
    FPainel->Salvar();
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Não salvou: ")));
    EXPECT_TRUE(StatusErro());
    EXPECT_FALSE(FPainel->isHidden());

    // Voltar hides the panel and calls AoFechar exactly once.
    int fechou = 0;
    FPainel->AoFechar = [&] { ++fechou; };
    FPainel->BotaoVoltar->AoClicar(FPainel->BotaoVoltar);
    EXPECT_TRUE(FPainel->isHidden());
    EXPECT_EQ(fechou, 1);
}

TEST_F(FiscalProduto, OnAShortScreenTheHintsCloseUpAndNothingOverlaps) {
    FPainel->Carregar(FProduto);
    // A 600-pixel screen's drawer: the save button beside "Voltar" in its font; the hints
    // close up around the switch and keep their lines while they fit (every class's hint),
    // the status taking the last one's place while it has something to say; lower still,
    // they give way. Back at a taller drawer, the bottom controls return.
    const auto semSobreposicao = [this](int altura) {
        // Visits the widgets in the listed order and skips hidden ones, so a hint or note that
        // gave way is not counted. Each visible widget must end inside altura and must not cross
        // any widget seen before it.
        std::vector<QWidget*> vistos;
        for (QWidget* w : {static_cast<QWidget*>(FPainel->ComboClasse),
                           static_cast<QWidget*>(FPainel->RotuloDicaClasse),
                           static_cast<QWidget*>(FPainel->ChaveProducao),
                           static_cast<QWidget*>(FPainel->RotuloNota),
                           static_cast<QWidget*>(FPainel->RotuloStatus)}) {
            if (w->isHidden()) continue;
            // A QRect's bottom() is y + height − 1, so the last allowed row is altura − 1.
            EXPECT_LE(w->geometry().bottom(), altura - 1) << w->metaObject()->className();
            for (QWidget* antes : vistos)
                EXPECT_FALSE(w->geometry().intersects(antes->geometry()));
            vistos.push_back(w);
        }
    };
    // 544 px is the panel height used for the 600-pixel screen described above.
    FPainel->setGeometry(0, 0, 440, 544);
    // The loop runs to kQtdClassesTrib inclusive because item 0, the automatic choice, comes
    // before the numbered classes. AoMudar is tested first because the callable may be unset.
    for (int classe = 0; classe <= kQtdClassesTrib; ++classe) {
        SCOPED_TRACE(classe);
        FPainel->ComboClasse->DefinirIndice(classe);
        if (FPainel->ComboClasse->AoMudar) FPainel->ComboClasse->AoMudar(FPainel->ComboClasse);
        FPainel->Reajustar();
        EXPECT_FALSE(FPainel->RotuloDicaClasse->isHidden());
        // Both show beside a class hint of up to two lines (a longer one leaves no room for
        // the note on a 600-pixel screen).
        const int linha = QFontMetrics(FPainel->RotuloDicaClasse->font()).lineSpacing();
        // The note is only required beside hints of at most two lines; the line height comes from
        // lineSpacing of the hint's own font.
        if (FPainel->RotuloDicaClasse->height() <= 2 * linha) {
            EXPECT_FALSE(FPainel->RotuloNota->isHidden());
        }
        semSobreposicao(544);
    }
    // The save button shares the Voltar row and font without touching it.
    EXPECT_EQ(FPainel->BotaoSalvar->y(), FPainel->BotaoVoltar->y());
    EXPECT_EQ(FPainel->BotaoSalvar->font(), FPainel->BotaoVoltar->font());
    EXPECT_FALSE(FPainel->BotaoSalvar->geometry().intersects(FPainel->BotaoVoltar->geometry()));
    // A status message pushes the note out while the class hint stays; clearing the status brings
    // the note back.
    FPainel->RotuloStatus->setText(QStringLiteral("Não consegui salvar: sem conexão."));
    FPainel->Reajustar();
    EXPECT_TRUE(FPainel->RotuloNota->isHidden());
    EXPECT_FALSE(FPainel->RotuloDicaClasse->isHidden());
    semSobreposicao(544);
    FPainel->RotuloStatus->clear();
    FPainel->Reajustar();
    EXPECT_FALSE(FPainel->RotuloNota->isHidden());
    // At 510 px the note gives way even with an empty status.
    FPainel->setGeometry(0, 0, 440, 510);
    FPainel->Reajustar();
    EXPECT_TRUE(FPainel->RotuloNota->isHidden());
    semSobreposicao(510);
    // Back at 644 px both the hint and the note show, and the save button returns to its place at
    // the foot.
    FPainel->setGeometry(0, 0, 440, 644);
    FPainel->Reajustar();
    EXPECT_FALSE(FPainel->RotuloDicaClasse->isHidden());
    EXPECT_FALSE(FPainel->RotuloNota->isHidden());
    EXPECT_EQ(FPainel->BotaoSalvar->geometry(), QRect(24, 644 - 52, 392, 40));
}

// The parent window is shown and exposed first so that setFocus and the hasFocus checks work on
// real widgets.
TEST_F(FiscalProduto, AWrongCodeIsShownFocusedAndNotSent) {
    FPai->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FPai.get()));
    FPainel->Carregar(FProduto);
    // Forgetting the load's GET lets the final count prove that neither refused save sent a
    // request.
    Api->EsquecerRequisicoes();
    // Typing letters never reaches a code field; a paste does, and is refused.
    FPainel->CampoCfop->clear();
    FPainel->CampoCfop->setFocus();
    // Key clicks go through the field's filter: the letters and the dash are dropped, leaving
    // "5102".
    QTest::keyClicks(FPainel->CampoCfop, QStringLiteral("5a1b0-2"));
    EXPECT_EQ(FPainel->CampoCfop->text(), QStringLiteral("5102"));
    // The CEST takes any key, up to 9 characters.
    FPainel->CampoCest->clear();
    FPainel->CampoCest->setFocus();
    QTest::keyClicks(FPainel->CampoCest, QStringLiteral("2a.038.00.1"));
    // The CEST field accepts a letter but stops at 9 characters, so "2a.038.00" is kept and the
    // trailing ".1" is lost.
    EXPECT_EQ(FPainel->CampoCest->text(), QStringLiteral("2a.038.00"));
    // setText skips the key filter, as a paste does, so the letter reaches Salvar. The CFOP check
    // refuses it, shows its message in the error colour and focuses the field.
    FPainel->CampoCfop->setText(QStringLiteral("5a02"));
    FPainel->Salvar();
    EXPECT_EQ(Status(), QStringLiteral("O CFOP tem 4 números (ex.: 5102)."));
    EXPECT_TRUE(StatusErro());
    EXPECT_TRUE(FPainel->CampoCfop->hasFocus());
    FPainel->CampoCfop->setText(QStringLiteral("5102"));
    // "28.038" has only 5 digits, so the CEST check fails and takes the focus.
    FPainel->CampoCest->setText(QStringLiteral("28.038"));
    FPainel->Salvar();
    EXPECT_EQ(Status(), QStringLiteral("O CEST tem 7 números (ex.: 28.038.00)."));
    EXPECT_TRUE(FPainel->CampoCest->hasFocus());
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

TEST_F(FiscalProduto, StoredValuesOutsideTheListsAndAFailedRead) {
    // A stored origin "9" (here a string) and an unknown class code each fall back to item 0, with
    // the automatic class's hint.
    Leitura = Resposta(200, R"([{"origem_mercadoria":"9","cclass_trib":"123456"}])");
    FPainel->Carregar(FProduto);
    EXPECT_EQ(FPainel->ComboOrigem->ObterTexto(), QStringLiteral("Não informado"));
    EXPECT_EQ(FPainel->ComboClasse->ObterTexto(), QStringLiteral("Automática pelo NCM"));
    EXPECT_EQ(FPainel->RotuloDicaClasse->text(), DicaClasseTrib(0));
    Leitura = Resposta(200, R"([{"origem_mercadoria":"x"}])");
    FPainel->Carregar(FProduto);
    EXPECT_EQ(FPainel->ComboOrigem->ItemIndex(), 0);

    // A body that is not JSON counts as a failed read: error status, save button hidden. The CFOP
    // typed before the load keeps its text "5405" rather than being cleared.
    Leitura = Resposta(200, "<html>");
    FPainel->CampoCfop->setText(QStringLiteral("5405"));
    FPainel->Carregar(FProduto);
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Não consegui carregar o fiscal: ")));
    EXPECT_TRUE(StatusErro());
    EXPECT_TRUE(FPainel->BotaoSalvar->isHidden());
    EXPECT_EQ(FPainel->CampoCfop->text(), QStringLiteral("5405"));
}

TEST_F(FiscalProduto, ASellerSeesTheFieldsButCannotSave) {
    // With the seller's role the values still load, but the switch is disabled, the save button is
    // hidden and the status gives the rule in the error colour.
    DefinirPapelUsuario("vendedor");
    FPainel->Carregar(FProduto);
    EXPECT_EQ(FPainel->CampoCfop->text(), QStringLiteral("5102"));
    EXPECT_FALSE(FPainel->ChaveProducao->Habilitado());
    EXPECT_TRUE(FPainel->BotaoSalvar->isHidden());
    EXPECT_EQ(Status(), QStringLiteral("Só o dono ou o gerente altera o fiscal."));
    EXPECT_TRUE(StatusErro());
}

TEST_F(FiscalProduto, TheDemoReadsAndSavesWithoutARequest) {
    DefinirModoDemo(true);
    // A sample product shows the class its kind takes.
    for (const TProd& p : CopiaLojaExemplo().produtos)
        if (p.nome == "Banana Prata") FProduto.id = p.id;
    // The id is taken from the sample store's product named "Banana Prata", so Carregar reads its
    // demo data: CFOP 5102, origin 0, CST 102 and class 200014. Salvar then reports success while
    // neither Api nor Site records any request.
    FPainel->Carregar(FProduto);
    EXPECT_EQ(FPainel->CampoCfop->text(), QStringLiteral("5102"));
    EXPECT_EQ(FPainel->ComboOrigem->ObterTexto(), QStringLiteral("0 - Nacional"));
    EXPECT_EQ(FPainel->CampoCst->text(), QStringLiteral("102"));
    EXPECT_EQ(FPainel->ComboClasse->ObterTexto(),
              QStringLiteral("200014 · Hortícolas, frutas e ovos — alíquota zero"));
    FPainel->Salvar();
    EXPECT_EQ(Status(), QStringLiteral("Fiscal salvo."));
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
}

}  // namespace teste_ufiscalprod
