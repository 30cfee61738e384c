#include "servidor_simulado.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ov::teste {

namespace {

// Compares byte by byte after tolower, so "Content-Type" and "content-type" match; strings of
// different lengths never match.
bool IguaisSemCaixa(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Gives the port in host byte order; any other family returns -1, which never equals a real port.
int PortaDe(const sockaddr_storage& endereco) {
    if (endereco.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(endereco).sin_port);
    if (endereco.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(endereco).sin6_port);
    return -1;
}

// httplib does not hand its socket to a handler, so the stand-in finds a connection's socket
// among the process's descriptors by its two ports; -1 when it is gone.
int AcharConexao(int portaLocal, int portaRemota) {
    DIR* pasta = ::opendir("/proc/self/fd");
    if (!pasta) return -1;
    int achado = -1;
    while (dirent* e = ::readdir(pasta)) {
        char* fim = nullptr;
        long fd = std::strtol(e->d_name, &fim, 10);
        // Skips "." and "..", which strtol cannot fully parse, and the descriptor opendir itself
        // holds.
        if (*fim != '\0' || fd < 0 || fd == ::dirfd(pasta)) continue;
        sockaddr_storage local{}, remoto{};
        socklen_t t1 = sizeof local, t2 = sizeof remoto;
        // A descriptor that is not a socket fails getsockname, and a listening socket fails
        // getpeername, so only connected sockets reach the port check.
        if (::getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &t1) != 0)
            continue;
        if (::getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&remoto), &t2) != 0)
            continue;
        // The client of the same process holds the reverse pair (its own port locally, the
        // server's port remotely), so matching local to the server's port and remote to the
        // client's port picks only the server's end.
        if (PortaDe(local) == portaLocal && PortaDe(remoto) == portaRemota) {
            achado = static_cast<int>(fd);
            break;
        }
    }
    ::closedir(pasta);
    return achado;
}

// A dropped connection is shut down; httplib then fails to write the answer and closes it as
// usual.
void DerrubarConexao(int portaLocal, int portaRemota) {
    const int fd = AcharConexao(portaLocal, portaRemota);
    if (fd < 0) return;
    linger l{1, 0};  // reset, so the client sees the connection break at once
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    ::shutdown(fd, SHUT_RDWR);
}

// Whether the client still holds the connection open, waiting: it has not closed its end.
bool ClienteEsperando(int portaLocal, int portaRemota) {
    const int fd = AcharConexao(portaLocal, portaRemota);
    if (fd < 0) return false;
    char c = 0;
    // Peeks one byte without blocking or consuming it: pending data or EAGAIN means the client has
    // not closed its end, 0 is its orderly close, and any other error counts as gone.
    const ssize_t n = ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
    return n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
}

// A test whose client still waits for an answer that never ends fails, saying why, rather
// than hang until ctest ends it.
void AcusarEsperaSemFim(const std::string& pedido, const char* como,
                        std::chrono::milliseconds limite) {
    // ADD_FAILURE is nonfatal, so the handler carries on and still drops or ends the answer after
    // reporting.
    ADD_FAILURE() << "servidor simulado: a resposta de " << pedido << " " << como << " por "
                  << limite.count()
                  << " ms com o cliente ainda à espera: o limite de tempo da requisição ou o "
                     "seu cancelamento não a parou";
}

}  // namespace

// Returns the first match, or an empty string when there is none, so an absent header and an empty
// one read the same here; TemCabecalho tells them apart.
std::string TRequisicaoRecebida::Cabecalho(const std::string& nome) const {
    for (const auto& [chave, valor] : Cabecalhos)
        if (IguaisSemCaixa(chave, nome)) return valor;
    return {};
}

bool TRequisicaoRecebida::TemCabecalho(const std::string& nome) const {
    for (const auto& par : Cabecalhos)
        if (IguaisSemCaixa(par.first, nome)) return true;
    return false;
}

std::string TRequisicaoRecebida::CaminhoSemConsulta() const {
    // With no '?' the find gives npos and the whole path comes back; "/v1/itens?pagina=2" gives
    // "/v1/itens".
    return Caminho.substr(0, Caminho.find('?'));
}

struct TServidorSimulado::TEstado {
    httplib::Server Servidor;
    std::thread Fio;
    int Porta = 0;

    mutable std::mutex Trava;
    std::condition_variable Sinal;
    bool Parando = false;
    // Caps how long any delayed or dripping answer may hold its connection.
    std::chrono::milliseconds Limite{10000};
    struct TFila {
        std::deque<TGerador> Respostas;
        bool UltimaJaDada = false;  // the sticky last answer was given at least once
    };
    std::map<std::string, TFila> Roteiro;  // "METODO caminho"
    TGerador Padrao;
    std::vector<TRequisicaoRecebida> Recebidas;

    // For "GET /a?x=1", a script under "GET /a?x=1" wins over one under "GET /a". A queue pops
    // until one generator is left; that last one then repeats for every later request and is
    // flagged as given.
    TGerador Escolher(const TRequisicaoRecebida& r) {
        std::lock_guard<std::mutex> trava(Trava);
        for (const std::string& chave :
             {r.Metodo + " " + r.Caminho, r.Metodo + " " + r.CaminhoSemConsulta()}) {
            auto it = Roteiro.find(chave);
            if (it == Roteiro.end() || it->second.Respostas.empty()) continue;
            TFila& fila = it->second;
            TGerador g = fila.Respostas.front();
            if (fila.Respostas.size() > 1)
                fila.Respostas.pop_front();
            else
                fila.UltimaJaDada = true;
            return g;
        }
        return Padrao;
    }

    void Atender(const httplib::Request& req, httplib::Response& res) {
        TRequisicaoRecebida r;
        r.Metodo = req.method;
        // target keeps the query string; path is only the fallback when target is empty.
        r.Caminho = req.target.empty() ? req.path : req.target;
        for (const auto& [chave, valor] : req.headers) {
            // httplib adds these itself; they were not sent by the client.
            if (chave == "REMOTE_ADDR" || chave == "REMOTE_PORT" || chave == "LOCAL_ADDR" ||
                chave == "LOCAL_PORT")
                continue;
            r.Cabecalhos.emplace_back(chave, valor);
        }
        r.Corpo = req.body;
        {
            std::lock_guard<std::mutex> trava(Trava);
            // Recorded before any answer is chosen, so counts include requests whose answer is
            // later delayed, dropped or never finished.
            Recebidas.push_back(r);
        }
        // The generator runs without Trava held, so it may call the server's locked methods
        // without deadlocking on the non-recursive mutex.
        TRespostaSimulada resposta = Escolher(r)(r);
        const auto inicio = std::chrono::steady_clock::now();
        std::chrono::milliseconds limite;
        {
            std::lock_guard<std::mutex> trava(Trava);
            limite = Limite;
        }
        const std::string pedido = r.Metodo + " " + r.Caminho;
        // Waits min(Atraso, limite) and wakes early when Parar runs. With Atraso 30 s and a 10 s
        // limit, the wait ends at 10 s and the answer counts as stuck; once stopping has begun,
        // the answer goes out at once.
        if (resposta.Atraso.count() > 0) {
            std::unique_lock<std::mutex> trava(Trava);
            const bool parou =
                Sinal.wait_for(trava, std::min(resposta.Atraso, limite), [&] { return Parando; });
            trava.unlock();
            if (!parou && resposta.Atraso > limite) {
                // Held this long, the answer has no one to go to, unless the client's time
                // limit or its cancel failed.
                if (ClienteEsperando(req.local_port, req.remote_port))
                    AcusarEsperaSemFim(pedido, "ficou presa", limite);
                DerrubarConexao(req.local_port, req.remote_port);
                res.status = 500;
                return;
            }
        }
        if (resposta.Derrubar) {
            DerrubarConexao(req.local_port, req.remote_port);
            res.status = 500;
            return;
        }
        res.status = resposta.Status;
        for (const auto& [chave, valor] : resposta.Cabecalhos)
            res.set_header(chave, valor);
        // Dripping writes one space per interval until stopping, an unwritable sink, or the limit
        // measured from inicio; inicio is taken before any delay, so the delay counts toward the
        // limit.
        if (resposta.Gotejar.count() > 0) {
            const auto intervalo = resposta.Gotejar;
            const int portaLocal = req.local_port, portaRemota = req.remote_port;
            res.set_chunked_content_provider(
                resposta.TipoConteudo, [this, intervalo, inicio, limite, pedido, portaLocal,
                                        portaRemota](size_t, httplib::DataSink& saida) {
                    {
                        std::unique_lock<std::mutex> trava(Trava);
                        // Returning false from the provider ends the response, and httplib closes
                        // the connection.
                        if (Sinal.wait_for(trava, intervalo, [&] { return Parando; })) return false;
                    }
                    if (!saida.is_writable()) return false;
                    if (std::chrono::steady_clock::now() - inicio >= limite) {
                        if (ClienteEsperando(portaLocal, portaRemota))
                            AcusarEsperaSemFim(pedido, "gotejou", limite);
                        return false;
                    }
                    return saida.write(" ", 1);
                });
            return;
        }
        if (!resposta.Partes.empty()) {
            // Held in shared_ptrs because httplib may copy the provider; the index then survives
            // across calls, each call writes one part, and the call after the last one signals
            // done.
            auto partes =
                std::make_shared<const std::vector<std::string>>(std::move(resposta.Partes));
            auto proxima = std::make_shared<size_t>(0);
            auto escrever = [partes, proxima](size_t, httplib::DataSink& saida) {
                if (*proxima == partes->size()) {
                    saida.done();
                    return true;
                }
                const std::string& parte = (*partes)[(*proxima)++];
                return saida.write(parte.data(), parte.size());
            };
            res.set_chunked_content_provider(resposta.TipoConteudo, escrever);
            return;
        }
        res.set_content(resposta.Corpo, resposta.TipoConteudo);
    }
};

// The default answer is a 404 with a JSON message until ResponderPadrao replaces it.
TServidorSimulado::TServidorSimulado() : F(std::make_unique<TEstado>()) {
    F->Padrao = [](const TRequisicaoRecebida&) {
        TRespostaSimulada r;
        r.Status = 404;
        r.Corpo = R"({"message":"sem resposta preparada"})";
        return r;
    };
    auto atender = [this](const httplib::Request& req, httplib::Response& res) {
        F->Atender(req, res);
    };
    F->Servidor.Get(".*", atender);
    F->Servidor.Post(".*", atender);
    F->Servidor.Put(".*", atender);
    F->Servidor.Patch(".*", atender);
    F->Servidor.Delete(".*", atender);
    F->Servidor.Options(".*", atender);
    F->Porta = F->Servidor.bind_to_any_port("127.0.0.1");
    if (F->Porta <= 0) throw std::runtime_error("servidor simulado: nenhuma porta livre");
    F->Fio = std::thread([this] { F->Servidor.listen_after_bind(); });
    // The socket already listens; wait for the accept loop so that an early stop is not lost.
    for (int i = 0; i < 5000 && !F->Servidor.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TServidorSimulado::~TServidorSimulado() {
    Parar();
}

// Parando is set under the lock before notifying, so a waiter checking its predicate cannot miss
// the wake-up; delays and drips end before the server stops and its thread is joined. joinable
// makes a second call, such as the destructor's after an explicit Parar, harmless.
void TServidorSimulado::Parar() {
    {
        std::lock_guard<std::mutex> trava(F->Trava);
        F->Parando = true;
    }
    F->Sinal.notify_all();
    F->Servidor.stop();
    if (F->Fio.joinable()) F->Fio.join();
}

// Atender reads the limit once per request, so answers already under way keep the old one.
void TServidorSimulado::LimitarEspera(std::chrono::milliseconds limite) {
    std::lock_guard<std::mutex> trava(F->Trava);
    F->Limite = limite;
}

int TServidorSimulado::Porta() const {
    return F->Porta;
}

std::string TServidorSimulado::Endereco() const {
    return "http://127.0.0.1:" + std::to_string(F->Porta);
}

void TServidorSimulado::Responder(const std::string& metodo, const std::string& caminho,
                                  TRespostaSimulada resposta) {
    // The same response is copied out for every request this script answers.
    ResponderCom(metodo, caminho, [resposta](const TRequisicaoRecebida&) { return resposta; });
}

void TServidorSimulado::Responder(const std::string& metodo, const std::string& caminho, int status,
                                  std::string corpo) {
    TRespostaSimulada r;
    r.Status = status;
    r.Corpo = std::move(corpo);
    Responder(metodo, caminho, std::move(r));
}

void TServidorSimulado::ResponderCom(const std::string& metodo, const std::string& caminho,
                                     TGerador gerador) {
    std::lock_guard<std::mutex> trava(F->Trava);
    // A script after "A" and "B" answers A, then B from then on. If A had already been given as
    // the sticky last answer, a new B replaces it instead of queueing behind it.
    TEstado::TFila& fila = F->Roteiro[metodo + " " + caminho];
    // An answer already given that was only kept as the last one yields to the new script.
    if (fila.UltimaJaDada) fila.Respostas.clear();
    fila.UltimaJaDada = false;
    fila.Respostas.push_back(std::move(gerador));
}

void TServidorSimulado::ResponderPadrao(TRespostaSimulada resposta) {
    std::lock_guard<std::mutex> trava(F->Trava);
    F->Padrao = [resposta](const TRequisicaoRecebida&) { return resposta; };
}

// A copy taken under the lock, so it stays fixed while answers keep arriving.
std::vector<TRequisicaoRecebida> TServidorSimulado::Requisicoes() const {
    std::lock_guard<std::mutex> trava(F->Trava);
    return F->Recebidas;
}

size_t TServidorSimulado::ContarRequisicoes() const {
    std::lock_guard<std::mutex> trava(F->Trava);
    return F->Recebidas.size();
}

// Compares with each request's path stripped of its query, so "/itens" counts "/itens?pagina=2" as
// well.
size_t TServidorSimulado::ContarRequisicoes(const std::string& metodo,
                                            const std::string& caminhoSemConsulta) const {
    std::lock_guard<std::mutex> trava(F->Trava);
    size_t n = 0;
    for (const TRequisicaoRecebida& r : F->Recebidas)
        if (r.Metodo == metodo && r.CaminhoSemConsulta() == caminhoSemConsulta) ++n;
    return n;
}

// Clears only the record of requests; scripts and the default answer stay.
void TServidorSimulado::EsquecerRequisicoes() {
    std::lock_guard<std::mutex> trava(F->Trava);
    F->Recebidas.clear();
}

}  // namespace ov::teste
