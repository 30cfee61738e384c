// The offline write queue: what the file holds after each change, and how a sender pass
// judges the answers of the backend stand-in.
#include "arquivos_hostis.h"
#include "backend_teste.h"
#include "core/uarquivos.h"
#include "core/uavisossite.h"
#include "core/uclientes.h"
#include "core/ufila.h"
#include "core/uprod.h"
#include "limite_arquivo.h"

#include <gtest/gtest.h>

#include <QString>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_ufila_fila {

using namespace ov;
using namespace ov::teste;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct TItem {
    std::string Tabela, Id, Metodo, Corpo;
    bool operator==(const TItem&) const = default;
};

std::ostream& operator<<(std::ostream& o, const TItem& i) {
    return o << i.Tabela << "|" << i.Id << "|" << i.Metodo << "|" << i.Corpo;
}

std::vector<TItem> ItensDoArquivo(const std::string& caminho) {
    std::vector<TItem> itens;
    TDocumentoJson doc;
    const std::string texto = LerArquivoTexto(caminho);
    if (!doc.Analisar(texto) || !doc.EhLista()) return itens;
    TListaElementosJson lista;
    if (doc.Raiz().get_array().get(lista) != simdjson::SUCCESS) return itens;
    for (TElementoJson el : lista)
        itens.push_back({LerTextoJson(el, "tabela"), LerTextoJson(el, "id"),
                         LerTextoJson(el, "metodo"), LerTextoJson(el, "corpo")});
    return itens;
}

class Fila : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        EntrarSessaoTeste({.Renovacao = std::nullopt});
        // What an earlier test's pass left is not this test's.
        EncerrarFila();
        EsquecerErroEnvioFila();
        PegarAvisosFila();
        PegarCriacoesRecusadas();
    }
    void TearDown() override {
        EncerrarFila();
        EsquecerErroEnvioFila();
        PegarAvisosFila();
        PegarCriacoesRecusadas();
        TTesteBackend::TearDown();
    }

    std::vector<TItem> Itens() const { return ItensDoArquivo(CaminhoFila()); }

    static void Enfileirar(const TItem& i) {
        std::string erro;
        ASSERT_TRUE(EnfileirarAlteracao(i.Tabela, i.Id, i.Metodo, i.Corpo, &erro)) << erro;
    }

    // One pass on this thread.
    static bool Enviar(int& enviados, std::string& avisos) { return EnviarFila(enviados, avisos); }
};

// ----- what the file holds

TEST_F(Fila, EachRecordHasOneElementAtTheEndWithItsLatestChange) {
    const TItem a1{"produtos", "a", "PATCH", R"("preco":1)"};
    const TItem a2{"produtos", "a", "PATCH", R"("preco":2)"};
    const TItem b{"produtos", "b", "PATCH", R"("preco":3)"};
    const TItem c{"clientes", "a", "PATCH", R"("nome":"Ana")"};  // same id, other table
    const TItem nPost{"produtos", "n", "POST", R"("nome":"Novo","id":"n")"};
    const TItem nPost2{"produtos", "n", "POST", R"("nome":"Novo 2","id":"n")"};

    struct TCaso {
        const char* Nome;
        std::vector<TItem> Entradas;
        std::vector<TItem> Esperado;
    };
    const std::vector<TCaso> casos = {
        {"newer patch replaces and moves to the end", {a1, b, a2}, {b, a2}},
        {"same id in another table is another record", {a1, c}, {a1, c}},
        {"a creation edited before sending stays one creation", {nPost, b, nPost2}, {b, nPost2}},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        fs::remove(CaminhoFila());
        for (const TItem& i : caso.Entradas)
            Enfileirar(i);
        EXPECT_EQ(Itens(), caso.Esperado);
        EXPECT_EQ(ContarItensFila(), static_cast<int>(caso.Esperado.size()));
    }
    EXPECT_TRUE(TemPostNaFila("produtos", "n"));
    EXPECT_FALSE(TemPostNaFila("produtos", "b"));  // waiting, but as an edit
    EXPECT_FALSE(TemPostNaFila("clientes", "n"));

    // The file is one JSON array on one line, members in their fixed order.
    EXPECT_EQ(LerArquivoTexto(CaminhoFila()).find('\n'), std::string::npos);
    EXPECT_EQ(LerArquivoTexto(CaminhoFila()).rfind(R"([{"tabela":"produtos","id":"b",)", 0), 0u);

    ASSERT_TRUE(RemoverDaFila("produtos", "n"));
    EXPECT_EQ(Itens(), (std::vector<TItem>{b}));
    // Removing what is not there leaves the file alone: neither replaced (a write puts a new
    // file in its place) nor touched (its time stays the one set here, an hour back).
    const auto antes = fs::last_write_time(CaminhoFila()) - std::chrono::hours(1);
    fs::last_write_time(CaminhoFila(), antes);
    struct stat st {};
    ASSERT_EQ(::stat(CaminhoFila().c_str(), &st), 0);
    const ino_t inode = st.st_ino;
    ASSERT_TRUE(RemoverDaFila("produtos", "nada"));
    EXPECT_EQ(fs::last_write_time(CaminhoFila()), antes);
    ASSERT_EQ(::stat(CaminhoFila().c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, inode);
}

TEST_F(Fila, WithoutACompanyThereIsNoQueue) {
    DefinirEmpresaId("");
    std::string erro;
    EXPECT_FALSE(EnfileirarAlteracao("produtos", "a", "PATCH", "\"x\":1", &erro));
    EXPECT_FALSE(erro.empty());
    EXPECT_EQ(ContarItensFila(), 0);
    EXPECT_FALSE(TemPostNaFila("produtos", "a"));
    IniciarEnvioFila();
    EXPECT_FALSE(FilaEnviando());
    EXPECT_TRUE(fs::is_empty(PastaDados()));
}

TEST_F(Fila, EachCompanyHasItsOwnFile) {
    Enfileirar({"produtos", "a", "PATCH", "\"x\":1"});
    const std::string arquivo1 = CaminhoFila();
    const std::string conteudo1 = LerArquivoTexto(arquivo1);
    EXPECT_EQ(arquivo1, PastaDados() + "fila-emp-1.json");

    DefinirEmpresaId("emp-2");
    EXPECT_EQ(ContarItensFila(), 0);
    Enfileirar({"produtos", "b", "PATCH", "\"x\":2"});
    EXPECT_EQ(CaminhoFila(), PastaDados() + "fila-emp-2.json");
    EXPECT_EQ(ContarItensFila(), 1);
    EXPECT_EQ(LerArquivoTexto(arquivo1), conteudo1);

    DefinirEmpresaId("emp-1");
    EXPECT_EQ(Itens(), (std::vector<TItem>{{"produtos", "a", "PATCH", "\"x\":1"}}));
}

TEST_F(Fila, UnreadableContentCountsAsEmptyAndIsKeptAsideBeforeTheNextWrite) {
    struct TCaso {
        const char* Nome;
        std::string Conteudo;
        bool Guardado;  // something worth keeping
    };
    const std::vector<TCaso> casos = {
        {"not JSON", "[{\"tabela\":\"produtos\",\"id\":", true},
        {"an object", R"({"tabela":"produtos"})", true},
        {"a bare string", R"("fila")", true},
        {"cut inside a character",
         "[{\"tabela\":\"produtos\",\"id\":\"a\",\"metodo\":\"PATCH\",\"corpo\":\"Feij\xC3", true},
        {"empty file", "", false},
        {"missing file", "<nenhum>", false},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        for (const auto& e : fs::directory_iterator(PastaDados()))
            fs::remove_all(e.path());
        if (caso.Conteudo != "<nenhum>") {
            ASSERT_TRUE(GravarArquivoAtomico(CaminhoFila(), caso.Conteudo));
        }
        EXPECT_EQ(ContarItensFila(), 0);
        EXPECT_FALSE(TemPostNaFila("produtos", "a"));

        Enfileirar({"produtos", "a", "POST", "\"id\":\"a\""});
        EXPECT_EQ(Itens(), (std::vector<TItem>{{"produtos", "a", "POST", "\"id\":\"a\""}}));

        std::vector<fs::path> guardados;
        for (const auto& e : fs::directory_iterator(PastaDados()))
            if (e.path().filename().string().rfind("fila-emp-1.json.corrompido-", 0) == 0)
                guardados.push_back(e.path());
        ASSERT_EQ(guardados.size(), caso.Guardado ? 1u : 0u);
        const std::string avisos = PegarAvisosFila();
        if (caso.Guardado) {
            EXPECT_EQ(LerArquivoTexto(guardados[0].string()), caso.Conteudo);
            EXPECT_EQ(avisos,
                      "O arquivo da fila de alterações estava danificado e foi guardado "
                      "à parte como " +
                          guardados[0].string() + "; as alterações dele não serão enviadas. ");
        } else {
            EXPECT_EQ(avisos, "");
        }
    }
}

// ----- a sender pass

TEST_F(Fila, AnswersDecideWhatIsSentAndWhatIsSetAside) {
    struct TCaso {
        const char* Nome;
        std::string Metodo;
        int Status;
        std::string Resposta;
        bool Aceito;
        bool CriacaoRecusada;
        std::string Mensagem;  // of a refusal: the backend's own words, as the texts show them
    };
    const std::vector<TCaso> casos = {
        {"patch 204", "PATCH", 204, "", true, false, ""},
        {"patch 200", "PATCH", 200, "[]", true, false, ""},
        {"patch 200 with a blank line", "PATCH", 200, "\r\n", true, false, ""},
        {"post 201", "POST", 201, "", true, false, ""},
        {"post 201 with the row", "POST", 201, R"([{"id":"p1"}])", true, false, ""},
        {"post 409 with pkey exists already", "POST", 409,
         R"({"code":"23505","message":"duplicate key value violates unique constraint \"produtos_pkey\""})",
         true, false, ""},
        {"post 409 without pkey", "POST", 409,
         R"({"code":"23505","message":"idx_produtos_empresa_codigo"})", false, true,
         "idx_produtos_empresa_codigo"},
        {"post 400", "POST", 400, R"({"message":"bad"})", false, true, "bad"},
        {"patch 400", "PATCH", 400, R"({"message":"coluna x não existe"})", false, false,
         "coluna x não existe"},
        {"patch 403 without a message", "PATCH", 403, R"({"code":"42501"})", false, false, ""},
        {"patch 404", "PATCH", 404, R"({"code":"PGRST205","message":"Tabela não encontrada"})",
         false, false, "Tabela não encontrada"},
        {"patch 409 with pkey is still a refusal", "PATCH", 409, R"({"message":"produtos_pkey"})",
         false, false, "produtos_pkey"},
        {"patch 422", "PATCH", 422, R"({"message":"valor inválido","details":"preco < 0"})", false,
         false, "valor inválido"},
    };
    const std::string separadas = CaminhoFila() + ".separadas";
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        fs::remove(CaminhoFila());
        fs::remove(separadas);
        Api->EsquecerRequisicoes();
        Api->ResponderPadrao(Resposta(caso.Status, caso.Resposta));
        const TItem item{"produtos", "p1", caso.Metodo, R"("nome":"Arroz")"};
        Enfileirar(item);

        int enviados = -1;
        std::string avisos;
        EXPECT_TRUE(Enviar(enviados, avisos));
        EXPECT_EQ(ContarItensFila(), 0);  // sent, or kept aside
        EXPECT_EQ(enviados, caso.Aceito ? 1 : 0);
        EXPECT_EQ(PegarCriacoesRecusadas(), caso.CriacaoRecusada ? "produtos|p1;" : "");
        if (caso.Aceito) {
            EXPECT_EQ(avisos, "");
            EXPECT_EQ(ObterUltimoErroFila(), "");
            EXPECT_FALSE(fs::exists(separadas));
        } else {
            // Refused: nothing is lost, the change waits beside the queue, and the texts say
            // why in the backend's words and where it went.
            EXPECT_EQ(ItensDoArquivo(separadas), std::vector<TItem>{item});
            const std::string motivo = "(" + std::to_string(caso.Status) + ")" +
                                       (caso.Mensagem.empty() ? "" : ": " + caso.Mensagem);
            EXPECT_EQ(avisos, "Uma alteração (produtos) foi recusada pelo servidor " + motivo +
                                  ". Ela foi guardada à parte em " + separadas +
                                  " e não será mais enviada. ");
            EXPECT_EQ(ObterUltimoErroFila(), "o servidor recusou " + motivo);
        }

        const auto reqs = Api->Requisicoes();
        ASSERT_EQ(reqs.size(), 1u);
        EXPECT_EQ(reqs[0].Metodo, caso.Metodo);
        EXPECT_EQ(reqs[0].Caminho, caso.Metodo == "POST"
                                       ? "/rest/v1/produtos"
                                       : "/rest/v1/produtos?id=eq.p1&empresa_id=eq.emp-1");
        EXPECT_EQ(reqs[0].Corpo, R"({"nome":"Arroz"})");
        EXPECT_EQ(reqs[0].Cabecalho("Prefer"), "return=minimal");
    }

    // Refusals pile up beside the queue, the older ones first.
    fs::remove(separadas);
    Api->ResponderPadrao(Resposta(400, R"({"message":"bad"})"));
    const TItem a{"produtos", "a", "PATCH", "\"x\":1"};
    const TItem b{"clientes", "b", "PATCH", "\"x\":2"};
    Enfileirar(a);
    int enviados = -1;
    std::string avisos;
    EXPECT_TRUE(Enviar(enviados, avisos));
    Enfileirar(b);
    EXPECT_TRUE(Enviar(enviados, avisos));
    EXPECT_EQ(ItensDoArquivo(separadas), (std::vector<TItem>{a, b}));
    EXPECT_EQ(ContarItensFila(), 0);
}

// Several changes refused in one pass make one notice short enough to read whole: the place
// once, then each change with the backend's words.
TEST_F(Fila, SeveralRefusalsInOnePassNameThePlaceOnce) {
    const std::string separadas = CaminhoFila() + ".separadas";
    Api->ResponderPadrao(Resposta(422, R"({"message":"preço inválido."})"));
    Enfileirar({"produtos", "a", "PATCH", "\"x\":1"});
    Enfileirar({"clientes", "b", "PATCH", "\"x\":2"});
    int enviados = -1;
    std::string avisos;
    EXPECT_TRUE(Enviar(enviados, avisos));
    EXPECT_EQ(ContarItensFila(), 0);
    EXPECT_EQ(avisos, "2 alterações foram guardadas à parte em " + separadas +
                          " e não serão mais enviadas: produtos, recusada pelo servidor (422): "
                          "preço inválido; clientes, recusada pelo servidor (422): preço "
                          "inválido. ");

    // When the disk does not take them, the notice says they stay queued.
    fs::remove(separadas);
    ASSERT_TRUE(fs::create_directory(separadas));
    Enfileirar({"produtos", "c", "PATCH", "\"x\":3"});
    Enfileirar({"produtos", "d", "PATCH", "\"x\":4"});
    EXPECT_TRUE(Enviar(enviados, avisos));
    EXPECT_EQ(ContarItensFila(), 2);
    EXPECT_EQ(avisos,
              "2 alterações foram recusadas pelo servidor e não puderam ser guardadas à "
              "parte em " +
                  separadas +
                  "; continuam na fila: produtos, recusada pelo servidor (422): preço "
                  "inválido; produtos, recusada pelo servidor (422): preço inválido. ");
}

TEST_F(Fila, ARefusedChangeTheDiskCannotSetAsideStaysQueued) {
    // Something that is no file stands where the refused changes are kept.
    ASSERT_TRUE(fs::create_directory(CaminhoFila() + ".separadas"));
    Api->ResponderPadrao(Resposta(400, R"({"message":"bad"})"));
    const TItem criacao{"produtos", "n", "POST", "\"id\":\"n\""};
    Enfileirar(criacao);
    int enviados = -1;
    std::string avisos;
    Enviar(enviados, avisos);
    EXPECT_EQ(Itens(), std::vector<TItem>{criacao});
    // Still in the queue, so its record stays in the local list too.
    EXPECT_EQ(PegarCriacoesRecusadas(), "");
    EXPECT_NE(avisos.find("foi recusada pelo servidor (400): bad."), std::string::npos) << avisos;
    EXPECT_NE(avisos.find("não pôde ser guardada à parte"), std::string::npos) << avisos;
    EXPECT_NE(avisos.find("continua na fila"), std::string::npos) << avisos;
}

TEST_F(Fila, RefusalTextsShowTheBackendsMessageCutAndOnOneLine) {
    // The backend's JSON, its message long and broken in lines.
    std::string mensagem = "linha um\r\nlinha dois ";
    while (mensagem.size() < 300)
        mensagem += "ção ";
    mensagem += "fim.";
    Api->ResponderPadrao(
        Resposta(422, TObjetoJson().Texto("code", "22P02").Texto("message", mensagem).Json()));
    Enfileirar({"clientes", "c1", "PATCH", R"("nome":"Ana")"});
    int enviados = 0;
    std::string avisos;
    EXPECT_TRUE(Enviar(enviados, avisos));

    const std::string erro = ObterUltimoErroFila();
    const std::string antes = "o servidor recusou (422): ";
    ASSERT_EQ(erro.rfind(antes + "linha um  linha dois ção ", 0), 0u) << erro;
    EXPECT_LE(erro.size() - antes.size(), 160u);
    EXPECT_GE(erro.size() - antes.size(), 158u);
    // Never half a character.
    EXPECT_TRUE(QString::fromStdString(erro).toStdString() == erro);
    EXPECT_EQ(avisos.rfind("Uma alteração (clientes) foi recusada pelo servidor (422): linha um  "
                           "linha dois ção ",
                           0),
              0u)
        << avisos;
    EXPECT_NE(avisos.find("Ela foi guardada à parte em "), std::string::npos) << avisos;
    for (const std::string& texto : {erro, avisos}) {
        EXPECT_EQ(texto.find_first_of("{}\"\r\n"), std::string::npos) << texto;
        EXPECT_EQ(texto.find("22P02"), std::string::npos) << texto;
    }
    EXPECT_EQ(PegarCriacoesRecusadas(), "");

    // A message that ends its sentence gets no second full stop.
    Api->ResponderPadrao(Resposta(400, R"({"message":"Preço inválido."})"));
    Enfileirar({"clientes", "c2", "PATCH", R"("nome":"Bia")"});
    EXPECT_TRUE(Enviar(enviados, avisos));
    EXPECT_EQ(avisos.rfind("Uma alteração (clientes) foi recusada pelo servidor (400): Preço "
                           "inválido. Ela foi guardada",
                           0),
              0u)
        << avisos;
    EXPECT_EQ(ObterUltimoErroFila(), "o servidor recusou (400): Preço inválido.");
}

TEST_F(Fila, APassStopsAtTheFirstRequestWithoutAnAnswer) {
    struct TCaso {
        const char* Nome;
        std::vector<TRespostaSimulada> Respostas;  // for the 1st, 2nd, 3rd element in turn
        size_t PrimeiroQueFica;
        int Enviados;
    };
    const std::vector<TCaso> casos = {
        {"no answer at the first", {SemResposta()}, 0, 0},
        {"refused, then no answer", {Resposta(400, "{}"), SemResposta()}, 1, 0},
        {"sent, then no answer", {Resposta(204), SemResposta()}, 1, 1},
    };
    int caso_n = 0;
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        fs::remove(CaminhoFila());
        Api->EsquecerRequisicoes();
        std::vector<TItem> itens;
        for (size_t i = 0; i < 3; ++i) {
            const std::string id = std::to_string(caso_n) + "-" + std::to_string(i);
            itens.push_back({"produtos", id, "PATCH", "\"x\":" + std::to_string(i)});
            Api->Responder("PATCH", "/rest/v1/produtos?id=eq." + id + "&empresa_id=eq.emp-1",
                           i < caso.Respostas.size() ? caso.Respostas[i] : Resposta(204));
            Enfileirar(itens.back());
        }
        ++caso_n;
        int enviados = -1;
        std::string avisos;
        EXPECT_FALSE(Enviar(enviados, avisos));
        EXPECT_EQ(enviados, caso.Enviados);
        EXPECT_EQ(Itens(),
                  std::vector<TItem>(itens.begin() + static_cast<long>(caso.PrimeiroQueFica),
                                     itens.end()));
        EXPECT_EQ(ObterUltimoErroFila(), "sem conexão com o servidor");
        EXPECT_EQ(Api->ContarRequisicoes(), caso.Respostas.size());
        SemConexao = false;
    }
}

TEST_F(Fila, ElementsTheSenderCannotUseStayAndAreCounted) {
    ASSERT_TRUE(GravarArquivoAtomico(
        CaminhoFila(),
        R"([1,{"tabela":"produtos","id":"x","metodo":"PATCH"},{"tabela":"produtos","id":"y","metodo":"PATCH","corpo":"\"a\":1","extra":true},{"tabela":"produtos","id":"z","metodo":"PATCH x","corpo":"\"a\":1"}])"));
    Api->ResponderPadrao(Resposta(204));
    int enviados = 0;
    std::string avisos;
    EXPECT_TRUE(Enviar(enviados, avisos));
    EXPECT_EQ(enviados, 1);
    EXPECT_EQ(Api->ContarRequisicoes(), 1u);
    EXPECT_EQ(ContarItensFila(), 3);
    EXPECT_EQ(
        LerArquivoTexto(CaminhoFila()),
        R"([1,{"tabela":"produtos","id":"x","metodo":"PATCH"},{"tabela":"produtos","id":"z","metodo":"PATCH x","corpo":"\"a\":1"}])");
}

TEST_F(Fila, AChangeQueuedDuringThePassSurvivesUnlessItsBodyIsTheSame) {
    struct TCaso {
        const char* Nome;
        std::string CorpoNovo;
        bool Fica;
    };
    const std::vector<TCaso> casos = {
        {"different body stays", "\"preco\":2", true},
        {"identical body goes", "\"preco\":1", false},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        fs::remove(CaminhoFila());
        Enfileirar({"produtos", "a", "PATCH", "\"preco\":1"});
        // The record is saved again while its first change is on the wire.
        Api->ResponderCom("PATCH", "/rest/v1/produtos", [&](const TRequisicaoRecebida&) {
            EnfileirarAlteracao("produtos", "a", "PATCH", caso.CorpoNovo);
            return Resposta(204);
        });
        int enviados = 0;
        std::string avisos;
        EXPECT_TRUE(Enviar(enviados, avisos));
        EXPECT_EQ(enviados, 1);
        if (caso.Fica)
            EXPECT_EQ(Itens(), (std::vector<TItem>{{"produtos", "a", "PATCH", caso.CorpoNovo}}));
        else
            EXPECT_TRUE(Itens().empty());
    }
}

TEST_F(Fila, AnExpiredLoginStopsThePassAndKeepsTheChange) {
    struct TCaso {
        const char* Nome;
        std::string Renovacao;  // refresh token; empty: no renewal possible
        int StatusRenovacao;
    };
    const std::vector<TCaso> casos = {
        {"renewal impossible", "", 0},
        {"renewal refused", "r1", 400},
        {"still 401 after a good renewal", "r1", 200},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        fs::remove(CaminhoFila());
        EntrarSessaoTeste({.Empresa = std::nullopt, .Renovacao = caso.Renovacao});
        Api->Responder(
            "POST", "/auth/v1/token",
            Resposta(caso.StatusRenovacao, R"({"access_token":"novo","refresh_token":"r2"})"));
        Api->ResponderPadrao(Resposta(401, R"({"message":"JWT expired"})"));
        Enfileirar({"produtos", "a", "POST", "\"id\":\"a\""});
        Enfileirar({"produtos", "b", "PATCH", "\"x\":1"});
        int enviados = 0;
        std::string avisos;
        EXPECT_FALSE(Enviar(enviados, avisos));
        EXPECT_EQ(ContarItensFila(), 2);
        EXPECT_EQ(avisos, "");
        EXPECT_EQ(PegarCriacoesRecusadas(), "");
        EXPECT_NE(ObterUltimoErroFila().find("entrada venceu"), std::string::npos);
    }
}

// A server error, or an answer that is not the backend's own (a proxy's page, a login portal,
// a wrong address's site, a status the client does not take, an answer too large to take):
// nothing was judged, so nothing leaves the queue, and the message says what came.
TEST_F(Fila, AServerErrorOrAForeignAnswerKeepsTheChangeAndStopsThePass) {
    struct TCaso {
        int Status;
        std::string Resposta;
        std::string Erro;
        std::string Tipo = "application/json";
        size_t Limite = 0;  // of the answer's size; 0: the client's own
    };
    const std::string html = "<html><body><h1>404 Not Found</h1></body></html>";
    const std::string portal =
        "<!DOCTYPE html><html><head><title>Wi-Fi da loja</title></head><body>Entrar</body></html>";
    constexpr size_t kMega = size_t{1} << 20;
    const std::vector<TCaso> casos = {
        {500, "erro\r\ninterno", "o servidor falhou (500): erro  interno"},
        {502, "Bad Gateway", "o servidor falhou (502)"},
        {503, "", "o servidor falhou (503)"},
        {504, "", "o servidor falhou (504)"},
        {404, html, "resposta inesperada do servidor (404): " + html, "text/html"},
        {400, "Bad Request", "resposta inesperada do servidor (400): Bad Request", "text/plain"},
        {403, "", "resposta inesperada do servidor (403)"},
        {422, "[1,2]", "resposta inesperada do servidor (422): [1,2]"},
        // A success that is not the backend's: the change did not reach it.
        {200, portal, "resposta inesperada do servidor (200): " + portal, "text/html"},
        {201, "Created", "resposta inesperada do servidor (201): Created", "text/plain"},
        // The server answered: what it said, not "no connection".
        {410, "", "resposta inesperada do servidor (410: o endereço não existe mais)"},
        {429, "", "resposta inesperada do servidor (429: muitas requisições seguidas)"},
        {418, "bule", "resposta inesperada do servidor (418)"},
        {201, std::string(kMega + 1, ' '), "a resposta do servidor passou de 1 MB e foi descartada",
         "application/json", kMega},
    };
    for (size_t n = 0; n < casos.size(); ++n) {
        const TCaso& caso = casos[n];
        SCOPED_TRACE(caso.Erro);
        fs::remove(CaminhoFila());
        Api->EsquecerRequisicoes();
        SemConexao = false;
        DefinirLimiteRespostaHttp(caso.Limite);
        const std::string id = "n" + std::to_string(n);
        const TItem criacao{"produtos", id, "POST", "\"id\":\"" + id + "\""};
        const TItem edicao{"produtos", "b", "PATCH", "\"x\":1"};
        Api->Responder("POST", "/rest/v1/produtos",
                       Resposta(caso.Status, caso.Resposta, caso.Tipo));
        Api->ResponderPadrao(Resposta(204));
        Enfileirar(criacao);
        Enfileirar(edicao);

        int enviados = -1;
        std::string avisos;
        EXPECT_FALSE(Enviar(enviados, avisos));
        EXPECT_EQ(enviados, 0);
        EXPECT_EQ(avisos, "");
        // Not a refusal: the creation stays queued, and the record stays in the local list.
        EXPECT_EQ(PegarCriacoesRecusadas(), "");
        EXPECT_EQ(Itens(), (std::vector<TItem>{criacao, edicao}));
        EXPECT_FALSE(fs::exists(CaminhoFila() + ".separadas"));
        EXPECT_EQ(ObterUltimoErroFila(), caso.Erro);
        EXPECT_EQ(Api->ContarRequisicoes(), 1u);  // the pass stopped there
    }
    DefinirLimiteRespostaHttp(0);
}

TEST_F(Fila, AChangeTheServerAlwaysFailsOnIsSetAsideOnceOthersGoThrough) {
    const TItem falha{"produtos", "f", "POST", "\"id\":\"f\""};
    const TItem boa{"produtos", "b", "PATCH", "\"x\":1"};
    Api->Responder("POST", "/rest/v1/produtos", Resposta(500, "{}"));
    Api->ResponderPadrao(Resposta(204));
    Enfileirar(falha);

    // Alone, it holds nothing up: it stays, however many passes fail on it.
    for (int passada = 0; passada < 7; ++passada) {
        int enviados = 0;
        std::string avisos;
        EXPECT_FALSE(Enviar(enviados, avisos));
        EXPECT_EQ(avisos, "");
    }
    EXPECT_EQ(Itens(), std::vector<TItem>{falha});
    EXPECT_NE(ObterUltimoErroFila().find("o servidor falhou (500)"), std::string::npos);

    // Another change goes through in the same pass: the server works, this one is set aside.
    Enfileirar(boa);
    int enviados = 0;
    std::string avisos;
    Enviar(enviados, avisos);
    EXPECT_EQ(enviados, 1);
    EXPECT_EQ(Itens(), std::vector<TItem>{});
    const std::string separadas = CaminhoFila() + ".separadas";
    EXPECT_EQ(ItensDoArquivo(separadas), std::vector<TItem>{falha});
    EXPECT_NE(avisos.find("Uma alteração (produtos) falhou no servidor (500)"), std::string::npos)
        << avisos;
    EXPECT_NE(avisos.find(separadas), std::string::npos) << avisos;
    EXPECT_EQ(PegarCriacoesRecusadas(), "produtos|f;");
}

TEST_F(Fila, AServerThatFailsOnEveryChangeSetsNoneAside) {
    const TItem a{"produtos", "a", "PATCH", "\"x\":1"};
    const TItem b{"produtos", "b", "PATCH", "\"x\":2"};
    Api->ResponderPadrao(Resposta(503, "", 0ms));
    Enfileirar(a);
    Enfileirar(b);
    for (int passada = 0; passada < 12; ++passada) {
        int enviados = 0;
        std::string avisos;
        EXPECT_FALSE(Enviar(enviados, avisos));
        EXPECT_EQ(avisos, "");
        SemConexao = false;
    }
    EXPECT_EQ(Itens(), (std::vector<TItem>{a, b}));
    EXPECT_FALSE(fs::exists(CaminhoFila() + ".separadas"));
    EXPECT_EQ(PegarCriacoesRecusadas(), "");
}

TEST_F(Fila, IdsAndCompanyAreEncodedInThePath) {
    DefinirEmpresaId("emp 1&x=y");
    Api->ResponderPadrao(Resposta(204));
    Enfileirar({"produtos", "a&empresa_id=eq.outra", "PATCH", "\"x\":1"});
    int enviados = 0;
    std::string avisos;
    EXPECT_TRUE(Enviar(enviados, avisos));
    const auto reqs = Api->Requisicoes();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].Caminho,
              "/rest/v1/produtos?id=eq.a%26empresa_id%3Deq.outra&empresa_id=eq.emp%201%26x%3Dy");
}

TEST_F(Fila, AcceptedChangesTellTheSite) {
    // The product notice is sent at most once a second; an earlier test may have sent one.
    EsquecerUltimoAvisoProduto();
    // What the program's start-up does: the owners of the tables hook in.
    RegistrarAposEnvioProdutos();
    RegistrarAposEnvioClientes();
    Api->ResponderPadrao(Resposta(201));
    Site->ResponderPadrao(Resposta(200, R"({"ok":true})"));
    Enfileirar({"clientes", "c1", "POST", "\"id\":\"c1\""});
    Enfileirar({"clientes", "c2", "PATCH", "\"nome\":\"B\""});
    Enfileirar({"produtos", "p1", "PATCH", "\"x\":1"});
    Enfileirar({"produtos", "p2", "PATCH", "\"x\":2"});
    int enviados = 0;
    std::string avisos;
    EXPECT_TRUE(Enviar(enviados, avisos));
    EXPECT_EQ(enviados, 4);
    AguardarAvisos();
    EXPECT_EQ(Site->ContarRequisicoes("POST", "/api/pdv/produto-mudou"), 1u);
    const auto reqs = Site->Requisicoes();
    size_t clientes = 0;
    for (const auto& r : reqs)
        if (r.Caminho == "/api/pdv/cliente") {
            ++clientes;
            EXPECT_EQ(r.Corpo, R"({"acesso_id":"c1"})");
        }
    EXPECT_EQ(clientes, 1u);  // a new customer only, not an edit
    RegistrarAposEnvio("produtos", {});
    RegistrarAposEnvio("clientes", {});
}

TEST_F(Fila, TheHooksOfATableHearOfItsAcceptedElementsAndOfTheEndOfThePass) {
    struct TVisto {
        std::string Tabela, Id, Metodo;
        int Status;
        bool operator==(const TVisto&) const = default;
    };
    std::vector<TVisto> aceitos;
    std::vector<std::string> fins;
    for (const char* tabela : {"tabela_a", "tabela_b"})
        RegistrarAposEnvio(tabela, {[&aceitos, tabela](const TEnvioAceito& e) {
                                        aceitos.push_back({tabela, e.Id, e.Metodo, e.Status});
                                    },
                                    [&fins, tabela] { fins.push_back(tabela); }});
    // Only the end of the pass for this one; a table without hooks is sent all the same.
    RegistrarAposEnvio("tabela_c", {{}, [&fins] { fins.push_back("tabela_c"); }});

    Api->Responder("POST", "/rest/v1/tabela_a", 201, "");
    Api->Responder("PATCH", "/rest/v1/tabela_a", 204, "");
    Api->Responder("POST", "/rest/v1/tabela_b", 409, R"({"message":"x_pkey"})");
    Api->Responder("PATCH", "/rest/v1/tabela_b", 400, R"({"message":"recusado"})");
    Api->Responder("PATCH", "/rest/v1/tabela_c", 400, R"({"message":"recusado"})");
    Api->Responder("PATCH", "/rest/v1/sem_ganchos", 200, "");
    Enfileirar({"tabela_b", "b1", "PATCH", "\"x\":1"});  // refused: no hook
    Enfileirar({"tabela_a", "a1", "POST", "\"id\":\"a1\""});
    Enfileirar({"tabela_c", "c1", "PATCH", "\"x\":1"});  // refused: no end of pass
    Enfileirar({"sem_ganchos", "s1", "PATCH", "\"x\":1"});
    Enfileirar({"tabela_b", "b2", "POST", "\"id\":\"b2\""});  // already there: accepted
    Enfileirar({"tabela_a", "a2", "PATCH", "\"x\":2"});
    int enviados = 0;
    std::string avisos;
    EXPECT_TRUE(Enviar(enviados, avisos));
    EXPECT_EQ(enviados, 4);
    EXPECT_EQ(aceitos, (std::vector<TVisto>{{"tabela_a", "a1", "POST", 201},
                                            {"tabela_b", "b2", "POST", 409},
                                            {"tabela_a", "a2", "PATCH", 204}}));
    EXPECT_EQ(fins, (std::vector<std::string>{"tabela_a", "tabela_b"}));

    // Removed hooks are not called any more.
    for (const char* tabela : {"tabela_a", "tabela_b", "tabela_c"})
        RegistrarAposEnvio(tabela, {});
    aceitos.clear();
    fins.clear();
    Enfileirar({"tabela_a", "a3", "PATCH", "\"x\":3"});
    EXPECT_TRUE(Enviar(enviados, avisos));
    EXPECT_EQ(enviados, 1);
    EXPECT_TRUE(aceitos.empty());
    EXPECT_TRUE(fins.empty());
}

// ----- the sender thread

TEST_F(Fila, TheSenderRunsOnePassAtATimeAndLeavesItsNotices) {
    IniciarEnvioFila();  // no queue file: nothing starts
    EXPECT_FALSE(FilaEnviando());
    EXPECT_FALSE(fs::exists(CaminhoFila()));

    Api->ResponderPadrao(Resposta(400, R"({"message":"nao"})", 300ms));
    Enfileirar({"produtos", "a", "POST", "\"id\":\"a\""});
    IniciarEnvioFila();
    EXPECT_TRUE(FilaEnviando());
    IniciarEnvioFila();  // dropped, not remembered
    AguardarEnvioFila();
    EXPECT_FALSE(FilaEnviando());
    EXPECT_EQ(Api->ContarRequisicoes(), 1u);
    EXPECT_EQ(ContarItensFila(), 0);
    EXPECT_EQ(PegarAvisosFila(),
              "Uma alteração (produtos) foi recusada pelo servidor (400): nao. "
              "Ela foi guardada à parte em " +
                  CaminhoFila() + ".separadas e não será mais enviada. ");
    EXPECT_EQ(PegarAvisosFila(), "");
    EXPECT_EQ(PegarCriacoesRecusadas(), "produtos|a;");
    EXPECT_EQ(PegarCriacoesRecusadas(), "");
}

TEST_F(Fila, APassBelongsToTheCompanyItStartedWith) {
    std::atomic<int> pedidos{0};
    Api->ResponderCom("PATCH", "/rest/v1/produtos", [&](const TRequisicaoRecebida&) {
        ++pedidos;
        // Another company signs in while the first change is on the wire.
        DefinirEmpresaId("emp-2");
        return Resposta(204);
    });
    Enfileirar({"produtos", "a", "PATCH", "\"x\":1"});
    Enfileirar({"produtos", "b", "PATCH", "\"x\":2"});
    const std::string arquivo1 = CaminhoFila();
    IniciarEnvioFila();
    AguardarEnvioFila();
    EXPECT_EQ(pedidos.load(), 1);
    // The change that went out leaves emp-1's file; the other waits there for emp-1.
    EXPECT_EQ(ItensDoArquivo(arquivo1),
              (std::vector<TItem>{{"produtos", "b", "PATCH", "\"x\":2"}}));
    EXPECT_FALSE(fs::exists(PastaDados() + "fila-emp-2.json"));
    EXPECT_EQ(Api->Requisicoes()[0].Caminho, "/rest/v1/produtos?id=eq.a&empresa_id=eq.emp-1");
}

// ----- a disk that refuses

TEST_F(Fila, AQueueThatCannotBeWrittenStaysInMemoryUntilTheDiskTakesIt) {
    struct TCaso {
        const char* Nome;
        std::function<void(const std::string& tmp)> Estragar;
        std::string Mensagem;
    };
    const std::vector<TCaso> casos = {
        {"a folder where the temporary file goes",
         [](const std::string& tmp) { fs::create_directories(tmp + "/x"); },
         "o caminho é uma pasta"},
        // Never written through: the write would otherwise report a full disk.
        {"a link planted at the temporary name",
         [](const std::string& tmp) { fs::create_symlink("/dev/full", tmp); },
         "que não é um arquivo comum deste usuário"},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        fs::remove(CaminhoFila());
        const std::string tmp = CaminhoFila() + ".tmp";
        Enfileirar({"produtos", "a", "PATCH", "\"x\":1"});
        caso.Estragar(tmp);

        std::string erro;
        EXPECT_FALSE(EnfileirarAlteracao("produtos", "b", "POST", "\"id\":\"b\"", &erro));
        EXPECT_NE(erro.find(caso.Mensagem), std::string::npos) << erro;
        EXPECT_NE(erro.find("memória"), std::string::npos) << erro;
        EXPECT_EQ(ObterUltimoErroFila(), erro);
        // The old file is whole; the queue as it should be is what every operation sees.
        EXPECT_EQ(Itens(), (std::vector<TItem>{{"produtos", "a", "PATCH", "\"x\":1"}}));
        EXPECT_EQ(ContarItensFila(), 2);
        EXPECT_TRUE(TemPostNaFila("produtos", "b"));

        fs::remove_all(tmp);
        Enfileirar({"produtos", "c", "PATCH", "\"x\":3"});
        EXPECT_EQ(ObterUltimoErroFila(), "");  // a good write takes the message away
        EXPECT_EQ(Itens(), (std::vector<TItem>{{"produtos", "a", "PATCH", "\"x\":1"},
                                               {"produtos", "b", "POST", "\"id\":\"b\""},
                                               {"produtos", "c", "PATCH", "\"x\":3"}}));
    }
}

TEST_F(Fila, AWriteTheDiskCutsShortKeepsTheOldQueueAndSaysWhy) {
    Enfileirar({"produtos", "a", "PATCH", "\"x\":1"});
    const std::string antes = LerArquivoTexto(CaminhoFila());
    // For any user: the disk takes the first bytes of the new queue and refuses the rest.
    const std::optional<std::string> resultado = NoFilhoComLimiteDeArquivo(antes.size() + 64, [] {
        std::string erro;
        const bool ok = EnfileirarAlteracao("produtos", "b", "PATCH",
                                            "\"x\":\"" + std::string(5000, 'y') + "\"", &erro);
        return std::string(ok ? "gravou" : "falhou") + "|" + std::to_string(ContarItensFila()) +
               "|" + erro;
    });
    ASSERT_TRUE(resultado);
    EXPECT_EQ(resultado->rfind("falhou|2|A fila de alterações não pôde ser gravada no disco.", 0),
              0u)
        << *resultado;
    EXPECT_NE(resultado->find("passou do tamanho"), std::string::npos) << *resultado;
    EXPECT_EQ(LerArquivoTexto(CaminhoFila()), antes);
    EXPECT_FALSE(fs::exists(CaminhoFila() + ".tmp"));
}

TEST_F(Fila, TheSenderAlsoSendsWhatOnlyMemoryHolds) {
    const std::string tmp = CaminhoFila() + ".tmp";
    fs::create_directories(tmp + "/x");
    EXPECT_FALSE(EnfileirarAlteracao("produtos", "a", "PATCH", "\"x\":1"));
    EXPECT_FALSE(fs::exists(CaminhoFila()));
    Api->ResponderPadrao(Resposta(204));
    IniciarEnvioFila();
    AguardarEnvioFila();
    EXPECT_EQ(Api->ContarRequisicoes(), 1u);
    EXPECT_EQ(ContarItensFila(), 0);
    // Once the disk takes writes again, a start writes the queue as it now stands.
    fs::remove_all(tmp);
    IniciarEnvioFila();
    AguardarEnvioFila();
    EXPECT_EQ(LerArquivoTexto(CaminhoFila()), "[]");
}

TEST_F(Fila, DiskErrorsComeBeforeTheSendersAndGoWithAGoodWrite) {
    const std::string tmp = CaminhoFila() + ".tmp";
    fs::create_directories(tmp + "/x");
    std::string erro;
    EXPECT_FALSE(EnfileirarAlteracao("produtos", "a", "PATCH", "\"x\":1", &erro));
    ASSERT_NE(erro.find("não pôde ser gravada"), std::string::npos) << erro;

    // A pass without an answer does not hide that the changes are only in memory.
    Api->ResponderPadrao(SemResposta());
    int enviados = 0;
    std::string avisos;
    EXPECT_FALSE(Enviar(enviados, avisos));
    EXPECT_EQ(ObterUltimoErroFila(), erro);

    // Once written, the sender's own problem shows again.
    fs::remove_all(tmp);
    Enfileirar({"produtos", "b", "PATCH", "\"x\":2"});
    EXPECT_EQ(ObterUltimoErroFila(), "sem conexão com o servidor");
    SemConexao = false;
    Api->ResponderPadrao(Resposta(204));
    EXPECT_TRUE(Enviar(enviados, avisos));
    EXPECT_EQ(ObterUltimoErroFila(), "");
}

// ----- a file that cannot be read

// Runs f with every free file descriptor of the process taken, as when the program runs out.
void SemDescritores(const std::function<void()>& f) {
    rlimit antes{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &antes), 0);
    rlimit baixo = antes;
    baixo.rlim_cur = std::min<rlim_t>(antes.rlim_cur, 4096);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &baixo), 0);
    std::vector<int> tomados;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        tomados.push_back(fd);
    f();
    for (int fd : tomados)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &antes);
}

TEST_F(Fila, AFileThatCannotBeReadIsLeftAloneAndNoChangeIsLost) {
    const TItem a{"produtos", "a", "PATCH", "\"x\":1"};
    const TItem b{"produtos", "b", "POST", "\"id\":\"b\""};
    const TItem c{"produtos", "c", "POST", "\"id\":\"c\""};
    const TItem d{"clientes", "d", "PATCH", "\"nome\":\"D\""};

    std::vector<TArquivoHostil> casos = ArquivosHostis();
    // Out of file descriptors only while the change is queued.
    TArquivoHostil semDescritores;
    semDescritores.Nome = "out of file descriptors";
    semDescritores.GuardaConteudo = true;
    semDescritores.Motivo = "arquivos abertos demais";
    casos.push_back(semDescritores);

    for (const TArquivoHostil& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        if (caso.SoSemRoot && ::geteuid() == 0) continue;  // root reads whatever the mode
        for (const auto& e : fs::directory_iterator(PastaDados()))
            fs::remove_all(e.path());
        Api->EsquecerRequisicoes();
        Api->ResponderPadrao(Resposta(204));
        Enfileirar(a);
        Enfileirar(b);
        const std::string caminho = CaminhoFila();
        const std::string bytes = LerArquivoTexto(caminho);
        if (caso.Estragar) caso.Estragar(caminho, kLimiteArquivoFila);

        // A new change and a removal wait in memory; the file is not touched.
        std::string erro;
        auto enfileirar = [&] {
            EXPECT_FALSE(EnfileirarAlteracao(c.Tabela, c.Id, c.Metodo, c.Corpo, &erro));
        };
        if (caso.Estragar) {
            enfileirar();
        } else {
            SemDescritores(enfileirar);
            EXPECT_EQ(LerArquivoTexto(caminho), bytes);
        }
        EXPECT_EQ(erro.rfind("A fila de alterações não pôde ser lida do disco. Não foi possível "
                             "ler o arquivo " +
                                 caminho + ": ",
                             0),
                  0u)
            << erro;
        EXPECT_NE(erro.find(caso.Motivo), std::string::npos) << erro;
        EXPECT_NE(erro.find("memória"), std::string::npos) << erro;
        EXPECT_EQ(ObterUltimoErroFila(), erro);
        EXPECT_TRUE(TemPostNaFila("produtos", "c"));
        if (caso.Estragar) {
            std::string erroRemocao;
            EXPECT_FALSE(RemoverDaFila("produtos", "a", &erroRemocao));
            EXPECT_EQ(erroRemocao, erro);
            // Nothing is sent before the file's own elements, and the sender says why.
            int enviados = -1;
            std::string avisos;
            EXPECT_FALSE(Enviar(enviados, avisos));
            IniciarEnvioFila();
            AguardarEnvioFila();
            EXPECT_EQ(Api->ContarRequisicoes(), 0u);
            EXPECT_EQ(ObterUltimoErroFila(), erro);
            EXPECT_TRUE(caso.Continua(caminho, kLimiteArquivoFila));
            caso.Consertar(caminho, bytes.size());
            if (caso.GuardaConteudo) {
                EXPECT_EQ(LerArquivoTexto(caminho), bytes);
            }
        } else {
            EXPECT_TRUE(RemoverDaFila("produtos", "a"));  // the file reads again
        }
        for (const auto& e : fs::directory_iterator(PastaDados()))
            EXPECT_EQ(e.path().filename().string().find("corrompido"), std::string::npos);

        // The next change puts the waiting ones on top of what the file held.
        Enfileirar(d);
        EXPECT_EQ(ObterUltimoErroFila().find("fila de alterações"), std::string::npos);
        const std::vector<TItem> esperado =
            caso.GuardaConteudo ? std::vector<TItem>{b, c, d} : std::vector<TItem>{c, d};
        EXPECT_EQ(Itens(), esperado);
        int enviados = 0;
        std::string avisos;
        EXPECT_TRUE(Enviar(enviados, avisos));
        EXPECT_EQ(enviados, static_cast<int>(esperado.size()));
        EXPECT_EQ(ContarItensFila(), 0);
    }
}

// Hides the queue file behind a symbolic link to itself kept elsewhere: unreadable to the
// queue (which follows no link), even for root, and whole once put back.
struct TFilaEscondida {
    explicit TFilaEscondida(std::string caminho)
        : Caminho(std::move(caminho)), Guardado(Caminho + ".guardado") {
        fs::rename(Caminho, Guardado);
        fs::create_symlink(Guardado, Caminho);
    }
    void Devolver() {
        fs::remove(Caminho);
        fs::rename(Guardado, Caminho);
    }
    std::string Caminho, Guardado;
};

TEST_F(Fila, ChangesMadeWhileTheFileCannotBeReadGoOnTopOfItInTheRightOrder) {
    const TItem criacao{"produtos", "n", "POST", "\"id\":\"n\",\"preco\":1"};
    const TItem outra{"produtos", "o", "PATCH", "\"preco\":5"};
    const TItem apagada{"produtos", "x", "PATCH", "\"preco\":9"};
    Enfileirar(criacao);
    Enfileirar(outra);
    Enfileirar(apagada);
    TFilaEscondida escondida(CaminhoFila());

    // The edit of the waiting creation was made without knowing of it: both stay, in order.
    const TItem edicao{"produtos", "n", "PATCH", "\"preco\":2"};
    const TItem novaOutra{"produtos", "o", "PATCH", "\"preco\":6"};
    EXPECT_FALSE(EnfileirarAlteracao(edicao.Tabela, edicao.Id, edicao.Metodo, edicao.Corpo));
    EXPECT_FALSE(
        EnfileirarAlteracao(novaOutra.Tabela, novaOutra.Id, novaOutra.Metodo, novaOutra.Corpo));
    EXPECT_FALSE(RemoverDaFila("produtos", "x"));
    EXPECT_EQ(ContarItensFila(), 2);  // only what memory knows of
    EXPECT_FALSE(TemPostNaFila("produtos", "n"));

    escondida.Devolver();
    EXPECT_EQ(ContarItensFila(), 3);  // read again, put together and written
    EXPECT_EQ(ObterUltimoErroFila(), "");
    EXPECT_EQ(Itens(), (std::vector<TItem>{criacao, edicao, novaOutra}));
}

TEST_F(Fila, WhatWasSentLeavesAFileThatStoppedBeingReadableDuringThePass) {
    const TItem a{"produtos", "a", "PATCH", "\"x\":1"};
    const TItem b{"produtos", "b", "PATCH", "\"x\":2"};
    const TItem nova{"produtos", "c", "PATCH", "\"x\":3"};
    Enfileirar(a);
    Enfileirar(b);
    std::unique_ptr<TFilaEscondida> escondida;
    Api->ResponderCom("PATCH", "/rest/v1/produtos?id=eq.a&empresa_id=eq.emp-1",
                      [&](const TRequisicaoRecebida&) {
                          escondida = std::make_unique<TFilaEscondida>(CaminhoFila());
                          EnfileirarAlteracao(nova.Tabela, nova.Id, nova.Metodo, nova.Corpo);
                          return Resposta(204);
                      });
    Api->ResponderPadrao(Resposta(204));
    int enviados = 0;
    std::string avisos;
    EXPECT_TRUE(Enviar(enviados, avisos));
    EXPECT_EQ(enviados, 2);
    ASSERT_TRUE(escondida);
    EXPECT_NE(ObterUltimoErroFila().find("não pôde ser lida"), std::string::npos);
    EXPECT_EQ(ItensDoArquivo(escondida->Guardado), (std::vector<TItem>{a, b}));

    escondida->Devolver();
    IniciarEnvioFila();  // a start tries the file again before anything else
    AguardarEnvioFila();
    EXPECT_EQ(Api->ContarRequisicoes(), 3u);
    EXPECT_EQ(Api->Requisicoes()[2].Caminho, "/rest/v1/produtos?id=eq.c&empresa_id=eq.emp-1");
    EXPECT_EQ(ContarItensFila(), 0);
    EXPECT_EQ(ObterUltimoErroFila(), "");
}

}  // namespace teste_ufila_fila
