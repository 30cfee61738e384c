#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ov::teste {

using TCabecalhos = std::vector<std::pair<std::string, std::string>>;

// One scripted answer of the backend stand-in.
struct TRespostaSimulada {
    int Status = 200;
    std::string Corpo;
    std::string TipoConteudo = "application/json";
    TCabecalhos Cabecalhos;  // extra headers, e.g. {"Date", "Mon, 02 Jan 2023 10:00:00 GMT"}
    std::chrono::milliseconds Atraso{0};  // wait before answering
    bool Derrubar = false;                // close the connection without any answer (after Atraso)
    // Not empty: the body instead of Corpo, sent as these chunks (Transfer-Encoding: chunked),
    // each written whole, one after the other.
    std::vector<std::string> Partes;
    // Above zero: the headers go out, then the body never ends - one blank every Gotejar, until
    // the client leaves or the stand-in stops (a server that trickles).
    std::chrono::milliseconds Gotejar{0};
    // A trickle, or an Atraso beyond the stand-in's limit of waiting (LimitarEspera, 10 s),
    // ends at that limit with the connection dropped; a client still waiting then fails the
    // test and says why (its time limit or its cancel did not stop the request), rather than
    // hang until ctest ends it.
};

// An answer that starts and never ends: a blank every intervalo.
inline TRespostaSimulada Gotejando(std::chrono::milliseconds intervalo) {
    TRespostaSimulada r;
    r.Gotejar = intervalo;
    r.TipoConteudo = "application/octet-stream";  // never compressed: each blank goes out at once
    return r;
}

// An answer with its status and body (JSON unless tipo says otherwise), optionally after a wait.
inline TRespostaSimulada Resposta(int status, std::string corpo = {},
                                  std::chrono::milliseconds atraso = {}) {
    TRespostaSimulada r;
    r.Status = status;
    r.Corpo = std::move(corpo);
    r.Atraso = atraso;
    return r;
}
inline TRespostaSimulada Resposta(int status, std::string corpo, std::string tipo) {
    TRespostaSimulada r = Resposta(status, std::move(corpo));
    r.TipoConteudo = std::move(tipo);
    return r;
}

// An answer that never comes: the connection is closed without one.
inline TRespostaSimulada SemResposta() {
    TRespostaSimulada r;
    r.Derrubar = true;
    return r;
}

// One request as the stand-in received it.
struct TRequisicaoRecebida {
    std::string Metodo;
    std::string Caminho;  // path with its query, exactly as sent
    TCabecalhos Cabecalhos;
    std::string Corpo;

    // A header's value (name compared without case), empty when absent.
    std::string Cabecalho(const std::string& nome) const;
    bool TemCabecalho(const std::string& nome) const;
    // The path without "?query".
    std::string CaminhoSemConsulta() const;
};

// A real HTTP server on 127.0.0.1, on a free port, for one test. Answers are scripted per
// method and path; every request is recorded in arrival order.
//
// A path scripted with a query ("/rest/v1/x?id=eq.1") only matches that exact target; a path
// without one matches whatever query follows. Several answers for the same method and path are
// given in order, and the last one keeps being given. An unscripted request is answered with
// the default answer (404 unless ResponderPadrao says otherwise).
class TServidorSimulado {
public:
    using TGerador = std::function<TRespostaSimulada(const TRequisicaoRecebida&)>;

    TServidorSimulado();
    ~TServidorSimulado();
    TServidorSimulado(const TServidorSimulado&) = delete;
    TServidorSimulado& operator=(const TServidorSimulado&) = delete;

    int Porta() const;
    std::string Endereco() const;  // "http://127.0.0.1:<porta>"

    void Responder(const std::string& metodo, const std::string& caminho,
                   TRespostaSimulada resposta);
    void Responder(const std::string& metodo, const std::string& caminho, int status,
                   std::string corpo);
    // An answer computed from the request (called on the server's threads).
    void ResponderCom(const std::string& metodo, const std::string& caminho, TGerador gerador);
    void ResponderPadrao(TRespostaSimulada resposta);
    // How long an answer may trickle or be held before it stops on its own (10 s): longer than
    // any request of the tests waits, far shorter than ctest's time-out.
    void LimitarEspera(std::chrono::milliseconds limite);

    std::vector<TRequisicaoRecebida> Requisicoes() const;
    size_t ContarRequisicoes() const;
    size_t ContarRequisicoes(const std::string& metodo,
                             const std::string& caminhoSemConsulta) const;
    void EsquecerRequisicoes();

    // Stops accepting and waits for the server thread; the destructor does it too.
    void Parar();

private:
    struct TEstado;
    std::unique_ptr<TEstado> F;
};

}  // namespace ov::teste
