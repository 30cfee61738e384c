// The printer settings, the status sentence, raw jobs through a scripted and a real printer,
// the test prints and the phone-printing marker.
#include "products/uimpressao.h"

#include "ambiente.h"
#include "core/uarquivos.h"
#include "impressora_ipp.h"
#include "platform/uini.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace teste_uimpressao {

using namespace ov;
using namespace ov::teste;

// Printers scripted by the test.
class TImpressorasRoteiro : public TImpressorasSistema {
public:
    // Names returned by Listar, in this order.
    std::vector<std::string> Nomes;
    // Returned by Padrao; empty means there is no default printer.
    std::string NomePadrao;
    // State per printer name. A name absent here gets a default-built state, which the tests below
    // use for a printer the system does not find.
    std::map<std::string, TEstadoImpressoraSistema> Estados;
    // What every EnviarBruto call returns; tests change it to script each failure.
    TResultadoJobBruto Resultado = TResultadoJobBruto::Enviado;
    // Each job is recorded before Resultado is returned, so failed sends are listed too.
    std::vector<std::pair<std::string, std::string>> Jobs;  // printer, bytes

    std::vector<std::string> Listar() override { return Nomes; }
    std::string Padrao() override { return NomePadrao; }
    TEstadoImpressoraSistema Estado(const std::string& nome) override {
        auto it = Estados.find(nome);
        return it == Estados.end() ? TEstadoImpressoraSistema{} : it->second;
    }
    TResultadoJobBruto EnviarBruto(const std::string& nome, std::string_view bytes,
                                   const std::string& titulo) override {
        // Every raw job must carry this title.
        EXPECT_EQ(titulo, "Orvalis");
        Jobs.emplace_back(nome, std::string(bytes));
        return Resultado;
    }
};

// Each test starts with empty printer settings and the scripted printers installed. TearDown
// removes both again, so no test sees another's printer.
class Impressao : public TTesteComPasta {
protected:
    void SetUp() override {
        TTesteComPasta::SetUp();
        DefinirConfigImpressora({});
        Roteiro = std::make_shared<TImpressorasRoteiro>();
        DefinirImpressorasSistema(Roteiro);
    }
    void TearDown() override {
        DefinirImpressorasSistema(nullptr);
        DefinirConfigImpressora({});
        TTesteComPasta::TearDown();
    }
    // Writes impressora.ini in the data folder, the file the load and save calls below work on.
    void GravarIni(const std::string& texto) {
        ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "impressora.ini", texto));
    }
    std::shared_ptr<TImpressorasRoteiro> Roteiro;
};

TEST_F(Impressao, SettingsLoadWithTheirRulesAndSaveKeepsTheScaleSection) {
    CarregarImpressora();  // no file: the defaults
    EXPECT_EQ(ImpressoraConfigurada(), "");
    EXPECT_EQ(ModoEtiquetaConfigurado(), meTermica);
    EXPECT_EQ(LarguraRoloConfigurada(), 58);

    // Modes 7 and -1 fall back to meTermica, and widths "60" and "x" fall back to 58 while 80 is
    // kept. The printer name is read in every case.
    struct {
        const char* modo;
        const char* largura;
        TModoEtiqueta esperadoModo;
        int esperadaLargura;
    } casos[] = {{"7", "60", meTermica, 58},
                 {"-1", "80", meTermica, 80},
                 {"2", "58", meZebra, 58},
                 {"3", "x", meArgox110, 58},
                 {"1", "80", meArgox, 80}};
    for (const auto& c : casos) {
        GravarIni(std::string("[etiqueta]\nimpressora=Argox OS-214\nmodo=") + c.modo +
                  "\nlargura=" + c.largura + "\n");
        CarregarImpressora();
        EXPECT_EQ(ModoEtiquetaConfigurado(), c.esperadoModo) << c.modo;
        EXPECT_EQ(LarguraRoloConfigurada(), c.esperadaLargura) << c.largura;
        EXPECT_EQ(ImpressoraConfigurada(), "Argox OS-214");
    }

    // Saving must keep the unrelated [balanca] section and its keys. In [etiqueta] the existing
    // modo key keeps its place, and the new keys follow it.
    GravarIni("[balanca]\npasta=/srv/balanca/\nenviado_e1=2026-01-01\n[etiqueta]\nmodo=1\n");
    DefinirConfigImpressora({"Zebra GC420", meZebra, 80});
    SalvarImpressora();
    const TArquivoIni ini(LerArquivoTexto(PastaDados() + "impressora.ini"));
    EXPECT_EQ(ini.LerTexto("balanca", "pasta"), "/srv/balanca/");
    EXPECT_EQ(ini.LerTexto("balanca", "enviado_e1"), "2026-01-01");
    EXPECT_EQ(ini.Chaves("etiqueta"), (std::vector<std::string>{"modo", "impressora", "largura"}));
    // The in-memory settings are cleared before loading, so the values checked next can only come
    // from the file.
    DefinirConfigImpressora({});
    CarregarImpressora();
    EXPECT_EQ(ImpressoraConfigurada(), "Zebra GC420");
    EXPECT_EQ(ModoEtiquetaConfigurado(), meZebra);
    EXPECT_EQ(LarguraRoloConfigurada(), 80);
}

TEST_F(Impressao, VirtualPrintersAreListedLast) {
    // Real printers come first and the virtual ones follow in the order they were listed. The
    // output list's old content is replaced, not appended to.
    Roteiro->Nomes = {"Microsoft_Print_to_PDF", "Argox",   "FAX", "Elgin_i9",
                      "OneNote_2016",           "CUPS-XPS"};
    std::vector<std::string> lista{"velho"};
    ListarImpressoras(lista);
    EXPECT_EQ(lista, (std::vector<std::string>{"Argox", "Elgin_i9", "Microsoft_Print_to_PDF", "FAX",
                                               "OneNote_2016", "CUPS-XPS"}));
    Roteiro->Nomes.clear();
    ListarImpressoras(lista);
    EXPECT_TRUE(lista.empty());
}

TEST_F(Impressao, TheStatusRuleGoesInItsOrder) {
    // The cases fix the rule's order: offline-report wins over all, then an out-of-paper reason,
    // then a jam, then a stopped queue (state 5) or a paused reason, then any other "-error"
    // reason. Warnings and other reasons still leave the printer ready, and with no state at all
    // it is only "found".
    struct {
        bool temEstado;
        int estado;
        std::vector<std::string> motivos;
        bool pronta;
        const char* mensagem;
    } casos[] = {
        {false, 0, {}, true, "Impressora encontrada."},
        {true, 3, {"none"}, true, "Impressora pronta."},
        {true, 4, {}, true, "Impressora pronta."},
        {true,
         3,
         {"offline-report"},
         false,
         "Impressora desligada (offline). Ligue e confira o cabo USB."},
        {true,
         5,
         {"paused", "media-empty-error", "offline-report"},
         false,
         "Impressora desligada (offline). Ligue e confira o cabo USB."},
        {true, 5, {"paused", "media-empty-error"}, false, "Impressora sem papel ou sem etiqueta."},
        {true, 3, {"media-needed-warning"}, false, "Impressora sem papel ou sem etiqueta."},
        {true, 3, {"toner-low-error", "media-jam-error"}, false, "Papel preso na impressora."},
        {true, 5, {}, false, "A fila da impressora está pausada no sistema."},
        {true,
         3,
         {"paused", "door-open-error"},
         false,
         "A fila da impressora está pausada no sistema."},
        {true, 3, {"door-open-error"}, false, "A impressora está com erro."},
        {true,
         3,
         {"toner-low-warning", "cups-waiting-for-job-completed"},
         true,
         "Impressora pronta."},
    };
    for (const auto& c : casos) {
        TEstadoImpressoraSistema estado;
        estado.Encontrada = true;
        estado.TemEstado = c.temEstado;
        estado.Estado = c.estado;
        estado.Motivos = c.motivos;
        // Starts as the opposite of the expected value, so the test proves the call writes it.
        bool pronta = !c.pronta;
        std::string mensagem;
        TraduzirEstadoImpressora(estado, pronta, mensagem);
        EXPECT_EQ(pronta, c.pronta) << c.mensagem;
        EXPECT_EQ(mensagem, c.mensagem);
    }
}

TEST_F(Impressao, TheTargetIsTheConfiguredPrinterElseTheDefaultAndFailuresAreWorded) {
    bool pronta = true;
    std::string mensagem, erro;
    // With no printers and no default, the status and a raw job each fail with their own message.
    SituacaoImpressora(pronta, mensagem);
    EXPECT_FALSE(pronta);
    EXPECT_EQ(mensagem, "Nenhuma impressora instalada neste computador.");
    EXPECT_FALSE(ImprimirBruto("x", erro));
    EXPECT_EQ(erro, "Nenhuma impressora encontrada.");

    Roteiro->NomePadrao = "Padrao";
    // The fields in order are Encontrada, TemEstado, Estado and Motivos, as set one by one above.
    Roteiro->Estados["Padrao"] = {true, true, 3, {"media-jam-error"}};
    SituacaoImpressora(pronta, mensagem);
    EXPECT_EQ(mensagem, "Papel preso na impressora.");
    // Built with an explicit length so the embedded NUL byte belongs to the job; the bytes must
    // reach the default printer unchanged.
    EXPECT_TRUE(ImprimirBruto(std::string("\x02L\0", 3), erro));
    EXPECT_EQ(erro, "");
    ASSERT_EQ(Roteiro->Jobs.size(), 1u);
    EXPECT_EQ(Roteiro->Jobs[0].first, "Padrao");
    EXPECT_EQ(Roteiro->Jobs[0].second, std::string("\x02L\0", 3));

    // A configured name wins over the default. It has no scripted state here, so the system does
    // not find it.
    DefinirConfigImpressora({"Argox", meArgox, 58});
    SituacaoImpressora(pronta, mensagem);
    EXPECT_FALSE(pronta);
    EXPECT_EQ(mensagem, "O sistema não achou a impressora \"Argox\". Escolha outra na lista.");

    struct {
        TResultadoJobBruto resultado;
        const char* erro;
    } casos[] = {
        {TResultadoJobBruto::NaoAbriu, "O sistema não abriu a impressora \"Argox\"."},
        {TResultadoJobBruto::Recusou,
         "O sistema recusou a impressão. Confira a fila de impressão."},
        {TResultadoJobBruto::FalhaEnvio, "Falha ao enviar para a impressora Argox."},
    };
    // Each send result maps to its own message, naming the printer where the message has a name.
    for (const auto& c : casos) {
        Roteiro->Resultado = c.resultado;
        EXPECT_FALSE(ImprimirBruto("x", erro));
        EXPECT_EQ(erro, c.erro);
    }
    EXPECT_EQ(Roteiro->Jobs.back().first, "Argox");
}

TEST_F(Impressao, TestPrintsOfEachLanguage) {
    EXPECT_EQ(TextoTeste(meArgox),
              "\x02"
              "e\x02"
              "n\x02"
              "L\rD11\r151100000300030TESTE ORVALIS\r"
              "152200000600030R$ 9,99\rE\r");
    EXPECT_EQ(TextoTeste(meArgox110), TextoTeste(meArgox));
    EXPECT_EQ(TextoTeste(meZebra),
              "\nN\nA30,32,0,3,1,1,N,\"TESTE ORVALIS\"\nA30,72,0,4,2,2,N,\"R$ 9,99\"\nP1\n");
    EXPECT_EQ(TextoTeste(meTermica), "\x1b@TESTE ORVALIS\nImpressora configurada.\n\n\n\n");
    // A mode value outside the enum gets the thermal test print.
    EXPECT_EQ(TextoTeste(static_cast<TModoEtiqueta>(9)), TextoTeste(meTermica));

    DefinirConfigImpressora({"Z", meZebra, 58});
    // Found but without a state, so ImprimirTeste goes on and sends the test print of the
    // configured Zebra mode.
    Roteiro->Estados["Z"] = {true, false, 0, {}};
    std::string erro;
    EXPECT_TRUE(ImprimirTeste(erro));
    EXPECT_EQ(Roteiro->Jobs.back().second, TextoTeste(meZebra));
}

TEST_F(Impressao, ARawJobReachesARealPrinterUnchanged) {
    TImpressoraIpp ipp;
    // Skipped, with the reason given, when TImpressoraIpp is not ready.
    if (!ipp.Pronta()) GTEST_SKIP() << ipp.Motivo();
    auto cups = std::make_shared<TImpressorasCups>();
    // The IPP printer is added through CUPS under the name the settings use, so the lookup from
    // name to printer runs for real.
    cups->AcrescentarDestino("Argox", ipp.Uri());
    DefinirImpressorasSistema(cups);
    DefinirConfigImpressora({"Argox", meArgox, 58});
    bool pronta = false;
    std::string mensagem, erro;
    SituacaoImpressora(pronta, mensagem);
    EXPECT_TRUE(pronta);
    EXPECT_EQ(mensagem, "Impressora pronta.");
    ASSERT_TRUE(ImprimirTeste(erro)) << erro;
    // The printer receives exactly one document, byte for byte the Argox test print.
    EXPECT_EQ(ipp.Documentos(), (std::vector<std::string>{TextoTeste(meArgox)}));

    // A name CUPS does not know: the status says not found, and the job cannot open the printer.
    DefinirConfigImpressora({"Sumiu", meArgox, 58});
    SituacaoImpressora(pronta, mensagem);
    EXPECT_EQ(mensagem, "O sistema não achou a impressora \"Sumiu\". Escolha outra na lista.");
    EXPECT_FALSE(ImprimirBruto("x", erro));
    EXPECT_EQ(erro, "O sistema não abriu a impressora \"Sumiu\".");
}

TEST_F(Impressao, ThePhoneMarkerSwitchesPrintingOffAndOn) {
    // Printing from the phone starts switched on.
    EXPECT_TRUE(ImprimirDoCelularLigado());
    DefinirImprimirDoCelular(false);
    EXPECT_FALSE(ImprimirDoCelularLigado());
    // Switching it off writes this marker file holding a readable sentence; switching it on again
    // removes the file.
    EXPECT_EQ(LerArquivoTexto(PastaDados() + "nao-imprimir-etiquetas-do-celular.txt"),
              "A loja desligou \"Imprimir as etiquetas do celular neste computador\" em "
              "Configurar.\n");
    DefinirImprimirDoCelular(true);
    EXPECT_TRUE(ImprimirDoCelularLigado());
    // Switching on a second time, with no marker left, changes nothing.
    DefinirImprimirDoCelular(true);  // nothing to remove
    EXPECT_TRUE(ImprimirDoCelularLigado());

    // Every label mode except meTermica counts as a label printer.
    for (auto [modo, etiquetadora] :
         {std::pair{meTermica, false}, {meArgox, true}, {meZebra, true}, {meArgox110, true}}) {
        DefinirConfigImpressora({"", modo, 58});
        EXPECT_EQ(EtiquetadoraConfigurada(), etiquetadora);
    }
}

}  // namespace teste_uimpressao
