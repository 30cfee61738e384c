// The device report: the device id file, the remote-support ids, the report's body and time,
// and the report thread.
#include "core/uaparelho.h"

#include "backend_teste.h"
#include "core/uarquivos.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include <sys/stat.h>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uaparelho {

using namespace ov;
using namespace ov::teste;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Gravar creates any missing parent folders, writes the bytes and sets the mode. The default 0644
// leaves the file unable to run.
void Gravar(const std::string& arquivo, const std::string& bytes, mode_t modo = 0644) {
    fs::create_directories(fs::path(arquivo).parent_path());
    { std::ofstream(arquivo, std::ios::binary) << bytes; }
    ::chmod(arquivo.c_str(), modo);
}

// A program that prints saida and ends (or keeps running when espera is set).
void Programa(const std::string& arquivo, const std::string& saida, bool espera = false) {
    // saida is placed inside single quotes as printf's format, so \n and \r escapes in it become
    // real line breaks.
    std::string script = "#!/bin/sh\nprintf '" + saida + "'\n";
    // exec sleep keeps the program running well past the 500ms timeout given in the tests.
    if (espera) script += "exec sleep 30\n";
    Gravar(arquivo, script, 0755);
}

class Aparelho : public TTesteBackend {
protected:
    // The label reader and the report version are reset so that later tests start with neither
    // set.
    void TearDown() override {
        DefinirLeitorEtiquetadora(nullptr);
        DefinirVersaoRelatorio({});
        TTesteBackend::TearDown();
    }
};

TEST_F(Aparelho, TheDeviceIdIsMadeOnceAndAHandWrittenOneIsKept) {
    const std::string arquivo = PastaDados() + "aparelho.txt";
    // A new id is a lowercase UUID, written to the file followed by a newline and returned
    // unchanged on later reads.
    const std::string id = LerIdAparelho();
    EXPECT_TRUE(std::regex_match(
        id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
        << id;
    EXPECT_EQ(LerArquivoTexto(arquivo), id + "\n");
    EXPECT_EQ(LerIdAparelho(), id);

    // A blank first line counts as no id, and the whole file is rewritten with a new one.
    Gravar(arquivo, "  \nsegunda linha\n");  // a blank first line: a new id is written back
    const std::string novo = LerIdAparelho();
    EXPECT_EQ(novo.size(), 36u);
    EXPECT_NE(novo, id);
    EXPECT_EQ(LerArquivoTexto(arquivo), novo + "\n");

    // A non-blank first line is trimmed of spaces and \r and used as it is, however it looks. The
    // file is then not rewritten.
    Gravar(arquivo, " {ABC-Def} \r\noutra\n");
    EXPECT_EQ(LerIdAparelho(), "{ABC-Def}");
    EXPECT_EQ(LerArquivoTexto(arquivo), " {ABC-Def} \r\noutra\n");
}

// Each pair names a base folder and a folder-name prefix. The first system.conf whose first
// ad.anynet.id line holds only digits supplies the id.
TEST_F(Aparelho, TheAnyDeskIdComesFromTheFirstSystemConfThatHoldsDigits) {
    TPastaTemporaria base;
    const std::string b = base.Caminho();
    EXPECT_EQ(LerIdAnyDesk({{b, "anydesk"}}), "");

    Gravar(b + "/anydesk/system.conf", "ad.x=1\nad.anynet.id=12ab34\nad.anynet.id=999\n");
    // The first id line is not all digits, and the later line is not consulted, so no id comes
    // from this file.
    EXPECT_EQ(LerIdAnyDesk({{b, "anydesk"}}), "");  // only the first id line counts
    Gravar(b + "/anydesk-loja/system.conf", "  ad.anynet.id= 555123 \n");
    EXPECT_EQ(LerIdAnyDesk({{b, "anydesk"}}), "555123");  // another folder of the same family
    Gravar(b + "/anydesk/system.conf", "ad.anynet.id=4242\n");
    EXPECT_EQ(LerIdAnyDesk({{b, "anydesk"}}), "4242");  // the plain folder comes first
    // A base folder that does not exist is skipped, and the next pair is searched.
    EXPECT_EQ(LerIdAnyDesk({{b + "/nada", "anydesk"}, {b, "anydesk-loja"}}), "555123");
}

TEST_F(Aparelho, TheSupportToolIdIsAskedFromProgramsAtFixedPaths) {
    TPastaTemporaria pasta;
    const std::string p = pasta.Caminho() + "/";
    // Each program prints a candidate id: one with a space, one too short, one too long, one valid
    // followed by a second line, one silent that never ends, and one that cannot run.
    Programa(p + "espaco", "123 456\\n");
    Programa(p + "curto", "12345\\n");
    Programa(p + "longo", "1234567890123\\n");
    Programa(p + "bom", "987654321\\r\\nmais\\n");
    Programa(p + "trava", "", true);
    Gravar(p + "parado", "#!/bin/sh\necho 123456\n", 0644);  // cannot be run

    const struct {
        std::vector<std::string> Programas;
        const char* Resultado;
        const char* Id;
    } casos[] = {
        {{p + "falta"}, "nao_instalado", ""},
        {{}, "nao_instalado", ""},
        {{p + "espaco"}, "sem_resposta", ""},
        {{p + "curto", p + "longo"}, "sem_resposta", ""},
        {{p + "falta", p + "espaco", p + "bom"}, "", "987654321"},
        {{p + "trava"}, "sem_resposta", ""},
        {{p + "parado", p + "bom"}, "erro", ""},
    };
    for (const auto& c : casos) {
        // Missing programs are skipped. A program that is present but cannot run stops the search
        // with "erro", even if a good program comes later in the list. Unusable output and running
        // past the timeout give "sem_resposta".
        const TIdTelavio r = LerIdTelavio(c.Programas, 500ms);
        EXPECT_EQ(r.Resultado, c.Resultado) << c.Programas.size();
        EXPECT_EQ(r.Id, c.Id) << c.Programas.size();
    }
    // Only fixed install paths are candidates, never a search through PATH.
    for (const std::string& candidato : ProgramasTelavio())
        EXPECT_EQ(candidato.front(), '/');
}

TEST_F(Aparelho, TheReportCarriesTheSessionTheIdsAndTheServerTime) {
    DefinirTokenAcesso("tk");
    DefinirEmpresaId("emp-1");
    // The version is sent prefixed with the app name.
    DefinirVersaoRelatorio("0.1.119");
    Gravar(PastaDados() + "aparelho.txt", "ap-1\n");
    // The files placed under Home() are found by the readers' default search paths.
    Gravar(Home() + "/.anydesk/system.conf", "ad.anynet.id=123456789\n");
    Programa(Home() + "/.local/share/Telavio/Telavio", "1122334455\\n");
    // Mode 2 is reported under its printer name, and the phone flag here is false.
    DefinirLeitorEtiquetadora([] { return TEtiquetadoraRelatorio{2, false}; });

    // The server's clock runs in March 2026, whatever this computer says.
    TRespostaSimulada comData;
    comData.Corpo = "[]";
    comData.Cabecalhos = {{"Date", "Tue, 10 Mar 2026 12:00:00 GMT"}};
    Api->Responder("GET", "/rest/v1/qualquer", comData);
    // This request must be answered so that its Date header is recorded.
    ASSERT_TRUE(Api_("GET", "/rest/v1/qualquer").Respondeu);
    Api->Responder("POST", "/rest/v1/suporte_diagnostico", 201, "");

    EnviarRelatorioAparelho();
    ASSERT_EQ(Api->ContarRequisicoes("POST", "/rest/v1/suporte_diagnostico"), 1u);
    const TRequisicaoRecebida r = Api->Requisicoes().back();
    // The query string and the Prefer header make the post update the row for the same company and
    // device instead of adding a new one.
    EXPECT_EQ(r.Caminho, "/rest/v1/suporte_diagnostico?on_conflict=empresa_id,aparelho_id");
    EXPECT_EQ(r.Cabecalho("Prefer"), "resolution=merge-duplicates,return=minimal");
    EXPECT_EQ(r.Cabecalho("Authorization"), "Bearer tk");

    const std::string marca = R"("online_em":")";
    const size_t inicio = r.Corpo.find(marca);
    ASSERT_NE(inicio, std::string::npos) << r.Corpo;
    // Twenty characters cover the time in the form YYYY-MM-DDTHH:MM:SSZ. The regex below allows
    // for the seconds that pass during the test.
    const std::string quando = r.Corpo.substr(inicio + marca.size(), 20);
    EXPECT_TRUE(std::regex_match(quando, std::regex("2026-03-10T12:0\\d:\\d\\dZ"))) << quando;
    std::string corpo = r.Corpo;
    // The time is replaced by a placeholder so that the rest of the body can be compared exactly.
    corpo.replace(inicio + marca.size(), 20, "QUANDO");
    EXPECT_EQ(corpo, R"({"empresa_id":"emp-1","aparelho_id":"ap-1","app":"orvalis",)"
                     R"("versao":"orvalis-0.1.119","so":")" +
                         DescreverSistema() +
                         R"(","online_em":"QUANDO","extra":{"anydesk_id":"123456789",)"
                         R"("computador":)" +
                         FormatarTextoJson(NomeComputador()) +
                         R"(,"etiquetadora":"zebra","etiqueta_celular":false,)"
                         R"("telavio_id":"1122334455"}})");
    EXPECT_TRUE(
        std::regex_match(DescreverSistema(), std::regex("Linux \\d+\\.\\d+ \\(Orvalis\\)")));
}

TEST_F(Aparelho, TheExtraMembersWhenNothingIsFound) {
    Gravar(Home() + "/.local/share/Telavio/rustdesk", "#!/bin/sh\necho nada\n", 0755);
    const TIdTelavio telavio = LerIdTelavio();
    EXPECT_EQ(telavio.Resultado, "sem_resposta");

    // Without the label settings' reader the label members are left out ("not yet").
    std::string corpo = MontarRelatorioAparelho("e", "a", "1", "", telavio);
    EXPECT_NE(corpo.find(R"("extra":{"anydesk":"nao_instalado","computador":)"), std::string::npos);
    EXPECT_NE(corpo.find(R"(,"telavio":"sem_resposta"}})"), std::string::npos) << corpo;
    EXPECT_EQ(corpo.find("etiqueta"), std::string::npos);

    // The thermal printer has no "etiquetadora"; the phone flag is always there.
    for (const auto& [modo, trecho] : std::vector<std::pair<int, std::string>>{
             {0, R"(,"etiqueta_celular":true,)"},
             {1, R"(,"etiquetadora":"argox","etiqueta_celular":true,)"},
             {3, R"(,"etiquetadora":"argox110","etiqueta_celular":true,)"}}) {
        // The init-capture copies the structured binding into the lambda.
        DefinirLeitorEtiquetadora([modo = modo] { return TEtiquetadoraRelatorio{modo, true}; });
        corpo = MontarRelatorioAparelho("e", "a", "1", "", {"nao_instalado", ""});
        EXPECT_NE(corpo.find(trecho), std::string::npos) << corpo;
        // Mode 0 leaves out the printer name, while the phone flag is still present.
        if (modo == 0) {
            EXPECT_EQ(corpo.find("etiquetadora"), std::string::npos);
        }
    }
}

// A report needs both a company id and a token. With either one missing, no request is made.
TEST_F(Aparelho, NoReportWithoutCompanyOrToken) {
    EnviarRelatorioAparelho();
    DefinirEmpresaId("emp-1");
    EnviarRelatorioAparelho();
    DefinirEmpresaId({});
    DefinirTokenAcesso("tk");
    EnviarRelatorioAparelho();
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

TEST_F(Aparelho, TheThreadReportsAtStartAndSoonAfterACompanyChange) {
    DefinirTokenAcesso("tk");
    DefinirEmpresaId("emp-1");
    Api->Responder("POST", "/rest/v1/suporte_diagnostico", 201, "");
    auto postados = [&] { return Api->ContarRequisicoes("POST", "/rest/v1/suporte_diagnostico"); };
    {
        // With these intervals, the first report comes quickly, and a second report during the
        // test can only come from the company change.
        TFioAparelho fio({20ms, 3600000ms});
        fio.Iniciar();
        // Polling stops after at most 400 times 25ms, that is ten seconds.
        for (int i = 0; i < 400 && postados() < 1; ++i)
            std::this_thread::sleep_for(25ms);
        ASSERT_EQ(postados(), 1u);
        DefinirEmpresaId("emp-2");
        for (int i = 0; i < 400 && postados() < 2; ++i)
            std::this_thread::sleep_for(25ms);
        ASSERT_EQ(postados(), 2u);
        EXPECT_NE(Api->Requisicoes().back().Corpo.find(R"("empresa_id":"emp-2")"),
                  std::string::npos);
        // Parar wakes the waiting thread, so the end of this scope does not wait out the long
        // interval.
        fio.Parar();  // wakes it at once
        EXPECT_EQ(fio.Relatorios(), 2);
    }
    // Stopping and destroying the thread sends no further report.
    EXPECT_EQ(postados(), 2u);
}

}  // namespace teste_uaparelho
