// Start-up wiring of the printer and scale settings: loaded when the controller is built, and
// the device report names the label printer and the phone-printing switch.
#include "app/uaplicacao.h"

#include "backend_teste.h"
#include "core/uaparelho.h"
#include "core/uarquivos.h"
#include "products/ubalancaenv.h"
#include "products/uetiqcel.h"
#include "products/uimpressao.h"

#include <gtest/gtest.h>

namespace teste_uaplicacao_etiquetas {

using namespace ov;
using namespace ov::teste;

class AplicacaoEtiquetas : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        DefinirConfigImpressora({});
        ZerarEstadoBalanca();
    }
    void TearDown() override {
        DefinirConfigImpressora({});
        ZerarEstadoBalanca();
        DefinirLeitorEtiquetadora(nullptr);
        TTesteBackend::TearDown();
    }
};

TEST_F(AplicacaoEtiquetas, StartUpLoadsTheSettingsAndTheReportNamesTheLabelPrinter) {
    ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "impressora.ini",
                                     "[etiqueta]\nimpressora=Argox\nmodo=3\nlargura=80\n"
                                     "[balanca]\npasta=/srv/balanca/\n"));
    DefinirImprimirDoCelular(false);
    DefinirTokenAcesso("tk");
    DefinirEmpresaId("emp-1");
    Api->Responder("POST", "/rest/v1/suporte_diagnostico", 201, "");

    TAplicacao aplicacao;
    EXPECT_EQ(ImpressoraConfigurada(), "Argox");
    EXPECT_EQ(ModoEtiquetaConfigurado(), meArgox110);
    EXPECT_EQ(LarguraRoloConfigurada(), 80);
    EXPECT_EQ(PastaBalanca(), "/srv/balanca/");

    EnviarRelatorioAparelho();
    ASSERT_EQ(Api->ContarRequisicoes("POST", "/rest/v1/suporte_diagnostico"), 1u);
    const std::string corpo = Api->Requisicoes().back().Corpo;
    EXPECT_NE(corpo.find(R"("etiquetadora":"argox110")"), std::string::npos) << corpo;
    EXPECT_NE(corpo.find(R"("etiqueta_celular":false)"), std::string::npos) << corpo;

    // The switch is read at each report.
    DefinirImprimirDoCelular(true);
    DefinirConfigImpressora({"", meTermica, 58});
    EnviarRelatorioAparelho();
    const std::string outro = Api->Requisicoes().back().Corpo;
    EXPECT_EQ(outro.find("etiquetadora"), std::string::npos) << outro;
    EXPECT_NE(outro.find(R"("etiqueta_celular":true)"), std::string::npos) << outro;
}

TEST_F(AplicacaoEtiquetas, ThePhoneLabelPollerRunsWhileTheMainWindowIsOpen) {
    TAplicacao aplicacao;
    EXPECT_FALSE(BuscadorRodando());
    aplicacao.AbrirPrincipal();
    EXPECT_TRUE(BuscadorRodando());

    // "Sair" stops it; signing in again starts it again.
    aplicacao.JanelaPrincipal->AoSair(aplicacao.JanelaPrincipal);
    EXPECT_FALSE(BuscadorRodando());
    aplicacao.AbrirPrincipal();
    EXPECT_TRUE(BuscadorRodando());

    // The exit stops it for good.
    aplicacao.PararServicos();
    EXPECT_FALSE(BuscadorRodando());
    aplicacao.AbrirPrincipal();
    EXPECT_FALSE(BuscadorRodando());
    // Nothing asked the site for jobs meanwhile (the first poll waits 5 s).
    EXPECT_EQ(Site->ContarRequisicoes("POST", "/api/pdv/etiquetas"), 0u);
}

}  // namespace teste_uaplicacao_etiquetas
