#include "platform/uinstancia.h"

#include "platform/upastas.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QObject>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace ov {

namespace {

// What a later start sends; anything else on the socket is ignored.
constexpr char PedidoMostrar[] = "mostrar\n";

// How long one look at a running copy may take. A copy that takes longer to accept is busy,
// not gone: it is never displaced.
constexpr int EsperaSocketMs = 1000;

QString ParaQt(const std::string& texto) {
    return QString::fromStdString(texto);
}

std::string DescreverErroServidor(const QLocalServer& servidor) {
    switch (servidor.serverError()) {
        case QAbstractSocket::HostNotFoundError:
            return "a pasta do arquivo não existe";
        case QAbstractSocket::SocketAccessError:
            return "sem permissão de escrita";
        case QAbstractSocket::SocketResourceError:
            return "faltam recursos do sistema";
        default:
            return servidor.errorString().toStdString();
    }
}

TResultadoInstancia Falha(const std::string& nome, const std::string& motivo) {
    TResultadoInstancia r;
    r.Estado = TEstadoInstancia::Erro;
    r.Erro = "Não foi possível garantir uma única cópia do Orvalis aberta (" + nome +
             "): " + motivo + ".";
    return r;
}

TResultadoInstancia OutraAberta() {
    TResultadoInstancia r;
    r.Estado = TEstadoInstancia::OutraAberta;
    return r;
}

// The program's own server, freed with the application object (which removes its socket).
TServidorInstancia* InstanciaDoPrograma = nullptr;

}  // namespace

// Builds servers; a friend of TServidorInstancia so that only a successful guard makes one.
struct TInstanciaInterna {
    static std::unique_ptr<TServidorInstancia> Escutar(const std::string& nome,
                                                       std::string* motivo);
    static TResultadoInstancia TentarUmaVez(const std::string& nome);
    static void EntregarAoPrograma(std::unique_ptr<TServidorInstancia> servidor);
};

void TInstanciaInterna::EntregarAoPrograma(std::unique_ptr<TServidorInstancia> servidor) {
    // Kept for the life of the program: the application object owns it from here on, so the
    // socket file goes when the application ends normally.
    TServidorInstancia* instancia = servidor.release();
    QLocalServer* local = instancia->FServidor;
    local->setParent(QCoreApplication::instance());
    QObject::connect(local, &QObject::destroyed, [instancia] {
        instancia->FServidor = nullptr;
        delete instancia;
    });
    InstanciaDoPrograma = instancia;
}

std::unique_ptr<TServidorInstancia> TInstanciaInterna::Escutar(const std::string& nome,
                                                               std::string* motivo) {
    std::unique_ptr<TServidorInstancia> instancia(new TServidorInstancia);
    instancia->FNome = nome;
    // No access option: with one Qt binds elsewhere and renames over the name, which would
    // replace a live copy's socket. The folder (the user's private run-time folder) and the
    // mode set below keep other users out.
    auto* servidor = new QLocalServer;
    if (!servidor->listen(ParaQt(nome))) {
        if (motivo) *motivo = DescreverErroServidor(*servidor);
        const bool emUso = servidor->serverError() == QAbstractSocket::AddressInUseError;
        delete servidor;
        if (motivo && emUso) motivo->clear();
        return nullptr;
    }
    ::chmod(nome.c_str(), 0600);
    TServidorInstancia* alvo = instancia.get();
    QObject::connect(servidor, &QLocalServer::newConnection, servidor, [servidor, alvo] {
        while (QLocalSocket* conexao = servidor->nextPendingConnection()) {
            QObject::connect(conexao, &QLocalSocket::disconnected, conexao, &QObject::deleteLater);
            QObject::connect(conexao, &QLocalSocket::readyRead, conexao, [conexao, alvo] {
                // A request is one short line; a peer that sends more is cut off.
                if (conexao->bytesAvailable() > 64) {
                    conexao->abort();
                    return;
                }
                if (!conexao->canReadLine()) return;
                const QByteArray linha = conexao->readLine();
                conexao->disconnectFromServer();
                if (linha == PedidoMostrar) alvo->Chamado();
            });
        }
    });
    instancia->FServidor = servidor;
    return instancia;
}

TResultadoInstancia TInstanciaInterna::TentarUmaVez(const std::string& nome) {
    // Two starts at the same moment must not both judge the socket stale and both take the
    // name: the check and the take happen under a lock file beside the socket.
    QLockFile trava(ParaQt(nome + ".lock"));
    if (!trava.tryLock(EsperaSocketMs)) {
        if (trava.error() == QLockFile::LockFailedError) return OutraAberta();
        return Falha(nome, "não foi possível criar o arquivo de trava");
    }

    std::string motivo;
    for (int vez = 0; vez < 2; ++vez) {
        if (auto servidor = Escutar(nome, &motivo)) {
            TResultadoInstancia r;
            r.Estado = TEstadoInstancia::Unica;
            r.Servidor = std::move(servidor);
            return r;
        }
        if (!motivo.empty()) return Falha(nome, motivo);

        // Something is at the name. Only this user's socket is worth a look; anything else
        // is not ours to remove or to talk to.
        struct stat st {};
        if (::lstat(nome.c_str(), &st) != 0) {
            if (errno == ENOENT) continue;  // gone in between: take the name
            return Falha(nome, std::strerror(errno));
        }
        if (!S_ISSOCK(st.st_mode) || st.st_uid != ::getuid())
            return Falha(nome, "o nome está ocupado por um arquivo que não é desta instalação");

        QLocalSocket sonda;
        sonda.connectToServer(ParaQt(nome));
        if (sonda.waitForConnected(EsperaSocketMs)) {
            sonda.abort();
            return OutraAberta();
        }
        switch (sonda.error()) {
            case QLocalSocket::ConnectionRefusedError:
                // Nobody listens: a copy crashed and left its socket file behind.
                QLocalServer::removeServer(ParaQt(nome));
                continue;
            case QLocalSocket::ServerNotFoundError:
                continue;
            default:
                // Busy or unreachable, but there: leave it alone.
                return OutraAberta();
        }
    }
    return OutraAberta();
}

namespace {

// A run-time folder of this user that no other user can plant anything at: "Orvalis/execucao"
// in the user's cache folder ($XDG_CACHE_HOME, by default ~/.cache), made private as the data
// folder is. Empty with the reason in erro when it cannot be used.
std::string PastaExecucaoPessoal(std::string* erro) {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::string base;
    if (cache && cache[0] == '/') {
        base = cache;
    } else {
        const std::string pessoal = PastaPessoal();
        if (!pessoal.empty()) base = pessoal + "/.cache";
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    if (base.empty()) {
        if (erro) *erro = kMsgSemPastaPessoal;
        return {};
    }
    const std::string pasta = (base == "/" ? "" : base) + "/Orvalis/execucao";
    if (!CriarPastasPrivadas(pasta, erro)) return {};
    if (erro) erro->clear();
    return pasta + "/";
}

}  // namespace

std::string NomeServidorInstancia(std::string* erro) {
    if (erro) erro->clear();
    const std::string arquivo = "OrvalisEscritorioUnicaInstancia-" + std::to_string(::getuid());
    const char* execucao = std::getenv("XDG_RUNTIME_DIR");
    if (execucao && *execucao == '/' && QFileInfo(QString::fromLocal8Bit(execucao)).isDir()) {
        std::string pasta = execucao;
        while (pasta.size() > 1 && pasta.back() == '/')
            pasta.pop_back();
        return (pasta == "/" ? "" : pasta) + "/" + arquivo;
    }
    // A shared temporary folder would let any local user take the name first (a file, a
    // socket or the lock) and keep the program from starting: the private "orvalis-<uid>"
    // there, and when another user planted something at that name, a folder under the user's
    // own cache folder, which nobody else can create.
    std::string erroTemporaria;
    std::string pasta = ObterPastaTemporaria(&erroTemporaria);
    if (pasta.empty()) {
        pasta = PastaExecucaoPessoal(erro);
        if (pasta.empty()) {
            if (erro) *erro = erroTemporaria + " " + *erro;
            return {};
        }
    }
    return pasta + arquivo;
}

TServidorInstancia::~TServidorInstancia() {
    if (InstanciaDoPrograma == this) InstanciaDoPrograma = nullptr;
    delete FServidor;  // closes and removes the socket file
}

void TServidorInstancia::DefinirAoChamar(std::function<void()> aoChamar) {
    FAoChamar = std::move(aoChamar);
    if (FPendente && FAoChamar) {
        FPendente = false;
        FAoChamar();
    }
}

void TServidorInstancia::Chamado() {
    if (FAoChamar)
        FAoChamar();
    else
        FPendente = true;
}

TResultadoInstancia AbrirInstanciaUnica(const TOpcoesInstancia& opcoes) {
    std::string erroPasta;
    const std::string nome = opcoes.Nome.empty() ? NomeServidorInstancia(&erroPasta) : opcoes.Nome;
    if (nome.empty()) {
        // Not ours to use, and waiting would not make it ours: refused at once.
        TResultadoInstancia r;
        r.Erro = "Não foi possível garantir uma única cópia do Orvalis aberta. " + erroPasta;
        return r;
    }
    if (!QCoreApplication::instance())
        return Falha(nome, "o programa ainda não iniciou sua aplicação Qt");
    const int tentativas = std::max(1, opcoes.Tentativas);
    TResultadoInstancia r;
    for (int tentativa = 1; tentativa <= tentativas; ++tentativa) {
        r = TInstanciaInterna::TentarUmaVez(nome);
        if (r.Estado == TEstadoInstancia::Unica) return r;
        if (tentativa == tentativas) break;
        if (opcoes.Esperar)
            opcoes.Esperar(opcoes.Intervalo);
        else
            std::this_thread::sleep_for(opcoes.Intervalo);
    }
    if (r.Estado == TEstadoInstancia::OutraAberta) TrazerInstanciaAnterior(nome);
    return r;
}

bool TrazerInstanciaAnterior(const std::string& nome) {
    QLocalSocket socket;
    socket.connectToServer(ParaQt(nome));
    if (!socket.waitForConnected(EsperaSocketMs)) return false;
    socket.write(PedidoMostrar);
    const bool enviado = socket.waitForBytesWritten(EsperaSocketMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(EsperaSocketMs);
    return enviado;
}

bool GarantirInstanciaUnica(std::string* erro) {
    return GarantirInstanciaUnica({}, erro);
}

bool GarantirInstanciaUnica(const TOpcoesInstancia& opcoes, std::string* erro) {
    if (erro) erro->clear();
    TResultadoInstancia r = AbrirInstanciaUnica(opcoes);
    if (r.Estado != TEstadoInstancia::Unica) {
        if (erro) *erro = r.Erro;
        return false;
    }
    TInstanciaInterna::EntregarAoPrograma(std::move(r.Servidor));
    return true;
}

void DefinirAoChamarInstancia(std::function<void()> aoChamar) {
    if (InstanciaDoPrograma) InstanciaDoPrograma->DefinirAoChamar(std::move(aoChamar));
}

bool ChamadoPendenteInstancia() {
    return InstanciaDoPrograma && InstanciaDoPrograma->ChamadoPendente();
}

}  // namespace ov
