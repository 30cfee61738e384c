/*
 * Gathers a device-support report and upserts it into the server's suporte_diagnostico table, one
 * row per company and device: a local device id kept in the data folder, an AnyDesk id from its
 * system.conf files, a Telavio id got by running that program with --get-id under a deadline, the
 * label printer from a registered reader, and any update notice. TFioAparelho repeats the send on
 * a periodic thread, and the Iniciar/Parar/Encerrar functions keep one such thread for the
 * program. gTravaTextos guards the version text and printer reader, set from outside while the
 * report thread reads them.
 */
#include "core/uaparelho.h"

#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/uatualiza.h"
#include "core/ujson.h"
#include "core/utexto.h"
#include "platform/upastas.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QSysInfo>

#include <cstdlib>
#include <memory>
#include <mutex>

#include <dirent.h>
#include <sys/stat.h>

namespace ov {

namespace {

using TRelogio = std::chrono::steady_clock;

// Holds the device id on its first line; it is created by LerIdAparelho when missing.
constexpr char kArquivoAparelho[] = "aparelho.txt";
// Compared against the start of each trimmed line of system.conf.
constexpr char kPrefixoAnyDesk[] = "ad.anynet.id=";
// Enough for any id line; a program that keeps writing is not read further.
constexpr size_t kMaiorSaidaTelavio = 65536;

// Without a newline the whole text is returned (substr with npos).
std::string PrimeiraLinha(const std::string& texto) {
    const size_t fim = texto.find('\n');
    return texto.substr(0, fim);
}

// Length is checked before digits, so an empty text fails whenever minimo is at least 1.
bool SoDigitosEntre(const std::string& t, size_t minimo, size_t maximo) {
    if (t.size() < minimo || t.size() > maximo) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

// stat follows symbolic links, so a link to a regular file also counts.
bool ArquivoComum(const std::string& caminho) {
    struct stat st {};
    return ::stat(caminho.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool EhPasta(const std::string& caminho) {
    struct stat st {};
    return ::stat(caminho.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The id in one "system.conf"; empty when the file gives none.
std::string IdAnyDeskDoArquivo(const std::string& arquivo) {
    // The first line carrying the prefix decides: when its value is not 1 to 18 digits, the result
    // is empty and later lines are not tried. For example "ad.anynet.id= 123456789" gives
    // "123456789".
    const std::string texto = LerArquivoTexto(arquivo, kLimiteArquivoPequeno);
    size_t inicio = 0;
    while (inicio < texto.size()) {
        size_t fim = texto.find('\n', inicio);
        if (fim == std::string::npos) fim = texto.size();
        const std::string linha(Aparar(std::string_view(texto).substr(inicio, fim - inicio)));
        inicio = fim + 1;
        if (linha.compare(0, sizeof kPrefixoAnyDesk - 1, kPrefixoAnyDesk) != 0) continue;
        const std::string id(
            Aparar(std::string_view(linha).substr(sizeof kPrefixoAnyDesk - 1, 40)));
        return SoDigitosEntre(id, 1, 18) ? id : std::string();
    }
    return {};
}

// One mutex for both texts below, since the report thread reads them while another thread may set
// them.
std::mutex gTravaTextos;
std::string gVersaoRelatorio;
TLeitorEtiquetadora gLeitorEtiquetadora;

std::optional<TEtiquetadoraRelatorio> LerEtiquetadora() {
    TLeitorEtiquetadora leitor;
    {
        std::lock_guard<std::mutex> trava(gTravaTextos);
        // The reader is copied under the lock and called outside it, so a slow reader never holds
        // the mutex that DefinirLeitorEtiquetadora and the version calls also need.
        leitor = gLeitorEtiquetadora;
    }
    if (!leitor) return std::nullopt;
    return leitor();
}

}  // namespace

std::string LerIdAparelho() {
    try {
        const std::string arquivo = CaminhoNaPastaDados(kArquivoAparelho);
        // Only the trimmed first line counts; a file whose first line is blank gets a new id.
        std::string id(Aparar(PrimeiraLinha(LerArquivoTexto(arquivo, kLimiteArquivoPequeno))));
        if (!id.empty()) return id;
        id = NovoIdLocal();
        // The write's result is not checked, so the new id is returned even when it could not be
        // kept, and a later call would make another.
        GravarArquivoAtomico(arquivo, id + "\n");
        return id;
    } catch (...) {
        // An empty id makes EnviarRelatorioAparelho skip the report.
        return {};
    }
}

void DefinirLeitorEtiquetadora(TLeitorEtiquetadora leitor) {
    std::lock_guard<std::mutex> trava(gTravaTextos);
    gLeitorEtiquetadora = std::move(leitor);
}

// Any mode other than 1 to 3 gives an empty name, which the report then leaves out.
std::string NomeEtiquetadora(int modo) {
    switch (modo) {
        case 1:
            return "argox";
        case 2:
            return "zebra";
        case 3:
            return "argox110";
        default:
            return {};
    }
}

std::string NomeComputador() {
    return QSysInfo::machineHostName().toStdString();
}

std::string DescreverSistema() {
    // "6.1.0-13-amd64" -> "6.1"
    const QStringList partes = QSysInfo::kernelVersion().split(QLatin1Char('.'));
    // A missing part, or one that starts with a non-digit, gives 0: a kernel "6" gives "Linux
    // 6.0".
    auto numero = [&](qsizetype i) {
        if (i >= partes.size()) return 0;
        QString digitos;
        for (QChar c : partes[i]) {
            if (!c.isDigit()) break;
            digitos += c;
        }
        return digitos.toInt();
    };
    return "Linux " + std::to_string(numero(0)) + "." + std::to_string(numero(1)) + " (Orvalis)";
}

std::vector<TLocalAnyDesk> LocaisAnyDesk() {
    // /etc is searched before the home folder; HOME is only added when set and non-empty.
    std::vector<TLocalAnyDesk> locais{{"/etc", "anydesk"}};
    if (const char* home = std::getenv("HOME"); home && *home) locais.push_back({home, ".anydesk"});
    return locais;
}

std::string LerIdAnyDesk() {
    return LerIdAnyDesk(LocaisAnyDesk());
}

std::string LerIdAnyDesk(const std::vector<TLocalAnyDesk>& locais) {
    try {
        for (const TLocalAnyDesk& local : locais) {
            if (local.Base.empty() || local.Pasta.empty() || !EhPasta(local.Base)) continue;
            // The base gets a trailing '/' once, so both "/etc" and "/etc/" build the same paths.
            const std::string base = local.Base.back() == '/' ? local.Base : local.Base + "/";
            std::string id = IdAnyDeskDoArquivo(base + local.Pasta + "/system.conf");
            if (!id.empty()) return id;
            DIR* dir = ::opendir(base.c_str());
            if (!dir) continue;
            std::vector<std::string> outras;
            // Besides the exact folder, any entry whose name starts with Pasta is tried
            // afterwards; readdir's order decides which of them is read first.
            while (dirent* e = ::readdir(dir)) {
                const std::string nome = e->d_name;
                if (nome != local.Pasta && nome.compare(0, local.Pasta.size(), local.Pasta) == 0)
                    outras.push_back(nome);
            }
            ::closedir(dir);
            for (const std::string& nome : outras) {
                if (!EhPasta(base + nome)) continue;
                id = IdAnyDeskDoArquivo(base + nome + "/system.conf");
                if (!id.empty()) return id;
            }
        }
    } catch (...) {
    }
    return {};
}

std::vector<std::string> ProgramasTelavio() {
    // Two candidates per base, in this order; the XDG data folder is added last and only when
    // known.
    std::vector<std::string> bases{"/opt", "/usr/lib", "/usr/local/lib"};
    const std::string dados = PastaDadosXdg();
    if (!dados.empty()) bases.push_back(dados);
    std::vector<std::string> programas;
    for (const std::string& base : bases) {
        programas.push_back(base + "/Telavio/Telavio");
        programas.push_back(base + "/Telavio/rustdesk");
    }
    return programas;
}

TIdTelavio LerIdTelavio(std::stop_token parar) {
    return LerIdTelavio(ProgramasTelavio(), std::chrono::milliseconds(8000), parar);
}

TIdTelavio LerIdTelavio(const std::vector<std::string>& programas, std::chrono::milliseconds prazo,
                        std::stop_token parar) {
    bool achou = false;
    try {
        for (const std::string& programa : programas) {
            if (!ArquivoComum(programa)) continue;
            achou = true;
            // Standard input comes from the null device, so the program cannot wait on it;
            // standard error is discarded.
            QProcess processo;
            processo.setStandardInputFile(QProcess::nullDevice());
            processo.setStandardErrorFile(QProcess::nullDevice());
            processo.start(QString::fromStdString(programa), {QStringLiteral("--get-id")},
                           QIODevice::ReadOnly);
            // A program that exists but does not start ends the whole search with "erro"; the
            // remaining candidates are not tried.
            if (!processo.waitForStarted(static_cast<int>(prazo.count()))) {
                processo.kill();
                processo.waitForFinished(1000);
                return {"erro", {}};
            }
            QByteArray saida;
            auto colher = [&] {
                const QByteArray lido = processo.readAllStandardOutput();
                // Reading goes on after the cap so the pipe keeps draining, but bytes past 65536
                // are dropped.
                if (static_cast<size_t>(saida.size()) < kMaiorSaidaTelavio) saida += lido;
            };
            const auto fim = TRelogio::now() + prazo;
            // Waits in 60 ms steps, so a stop request or the deadline is noticed within about one
            // step.
            while (processo.state() != QProcess::NotRunning && TRelogio::now() < fim &&
                   !parar.stop_requested()) {
                processo.waitForFinished(60);
                colher();
            }
            if (processo.state() != QProcess::NotRunning) {
                processo.kill();
                processo.waitForFinished(2000);
            }
            colher();
            std::string linha(Aparar(PrimeiraLinha(saida.toStdString())));
            // Removes a '\r' left by a CRLF line ending before the digit check.
            std::erase(linha, '\r');
            if (SoDigitosEntre(linha, 6, 12)) return {{}, linha};
            // On a stop request the search ends and the result is "sem_resposta", since a program
            // was found.
            if (parar.stop_requested()) break;
        }
    } catch (...) {
        return {"erro", {}};
    }
    // "sem_resposta" when at least one candidate existed but none printed 6 to 12 digits;
    // "nao_instalado" when none existed.
    return {achou ? "sem_resposta" : "nao_instalado", {}};
}

std::string MontarRelatorioAparelho(const std::string& empresaId, const std::string& idAparelho,
                                    const std::string& versao, const std::string& idAnyDesk,
                                    const TIdTelavio& telavio) {
    // Each tool gives either its id or a status text, never both; the printer's name is added only
    // when known, while etiqueta_celular is added whenever the reader gave a value.
    TObjetoJson extra;
    if (!idAnyDesk.empty())
        extra.Texto("anydesk_id", idAnyDesk);
    else
        extra.Texto("anydesk", "nao_instalado");
    extra.Texto("computador", NomeComputador());
    if (const std::optional<TEtiquetadoraRelatorio> etiq = LerEtiquetadora()) {
        const std::string nome = NomeEtiquetadora(etiq->Modo);
        if (!nome.empty()) extra.Texto("etiquetadora", nome);
        extra.Logico("etiqueta_celular", etiq->ImprimirDoCelular);
    }
    if (!telavio.Id.empty())
        extra.Texto("telavio_id", telavio.Id);
    else
        extra.Texto("telavio", telavio.Resultado);
    if (const std::string aviso = ObterAvisoAtualizacao(); !aviso.empty()) {
        extra.Texto("atualizacao", aviso);
        extra.Texto("pasta_programa", ObterPastaAvisoAtualizacao());
    }
    return TObjetoJson()
        .Texto("empresa_id", empresaId)
        .Texto("aparelho_id", idAparelho)
        .Texto("app", "orvalis")
        .Texto("versao", "orvalis-" + versao)
        .Texto("so", DescreverSistema())
        .Texto("online_em", FormatarDataHora(ObterAgoraServidorUtc(), "yyyy-mm-dd'T'hh:nn:ss'Z'"))
        .Objeto("extra", extra)
        .Json();
}

void EnviarRelatorioAparelho(std::stop_token parar) {
    const TSessao sessao = LerSessao();
    // Without a signed-in company and token there is nothing to report for.
    if (sessao.EmpresaId.empty() || sessao.TokenAcesso.empty()) return;
    const std::string id = LerIdAparelho();
    if (id.empty()) return;
    const std::string anydesk = LerIdAnyDesk();
    const TIdTelavio telavio = LerIdTelavio(parar);
    // Reading the Telavio id can take up to 8 s; this check keeps a report from being sent once
    // shutdown has begun.
    if (parar.stop_requested()) return;
    const std::string corpo =
        MontarRelatorioAparelho(sessao.EmpresaId, id, ObterVersaoRelatorio(), anydesk, telavio);
    // on_conflict with resolution=merge-duplicates is the PostgREST upsert: a device already
    // reported for this company has its row updated, not duplicated. The call's result is not
    // checked.
    ChamarApi("POST", "/rest/v1/suporte_diagnostico?on_conflict=empresa_id,aparelho_id", corpo,
              "resolution=merge-duplicates,return=minimal");
}

void DefinirVersaoRelatorio(const std::string& versao) {
    std::lock_guard<std::mutex> trava(gTravaTextos);
    gVersaoRelatorio = versao;
}

std::string ObterVersaoRelatorio() {
    std::lock_guard<std::mutex> trava(gTravaTextos);
    return gVersaoRelatorio;
}

// =============================================================================================
// TFioAparelho

TFioAparelho::TFioAparelho() : TFioAparelho(TTempos{}) {}

TFioAparelho::TFioAparelho(TTempos tempos) : FTempos(tempos) {}

TFioAparelho::~TFioAparelho() {
    // Joins the thread, so the lambda's this never outlives the object.
    Parar();
}

void TFioAparelho::Iniciar() {
    FFio.Iniciar(FTempos.Intervalo,
                 [this, ultimaEmpresa = std::string(),
                  proxima = TRelogio::time_point{}](std::stop_token parar) mutable {
                     const auto agora = TRelogio::now();
                     const std::string empresa = EmpresaId();
                     if (agora >= proxima || empresa != ultimaEmpresa) {
                         ultimaEmpresa = empresa;
                         try {
                             EnviarRelatorioAparelho(parar);
                         } catch (...) {
                         }
                         // Counted on every attempt, including ones that returned early or threw.
                         FRelatorios.fetch_add(1);
                         proxima = agora + FTempos.Periodo;
                     }
                 });
}

void TFioAparelho::PedirParada() {
    FFio.PedirParada();
}

void TFioAparelho::Parar() {
    FFio.Parar();
}

// =============================================================================================
// The program's report thread

namespace {

// Never destroyed: the program's ordered shutdown stops the thread (EncerrarFioAparelho).
struct TFioAparelhoGlobal {
    std::mutex Trava;
    std::unique_ptr<TFioAparelho> Fio;
    void Encerrar() {
        std::unique_ptr<TFioAparelho> f;
        {
            std::lock_guard<std::mutex> trava(Trava);
            f = std::move(Fio);
        }
        // The thread is joined outside the lock, so IniciarFioAparelho and PararFioAparelho do not
        // wait behind a join.
        if (f) f->Parar();
    }
};

TFioAparelhoGlobal& FioAparelhoGlobal() {
    // Allocated once and never deleted, so no static destructor runs at exit; the ordered shutdown
    // calls EncerrarFioAparelho instead.
    static TFioAparelhoGlobal& global = *new TFioAparelhoGlobal;
    return global;
}

std::atomic<bool> gFioAparelhoIniciado{false};

}  // namespace

void IniciarFioAparelho(const std::string& versao) {
    DefinirVersaoRelatorio(versao);
    // The version is updated on every call, but only the first caller since the last
    // EncerrarFioAparelho creates the thread.
    if (gFioAparelhoIniciado.exchange(true)) return;
    TFioAparelhoGlobal& g = FioAparelhoGlobal();
    std::lock_guard<std::mutex> trava(g.Trava);
    g.Fio = std::make_unique<TFioAparelho>();
    g.Fio->Iniciar();
}

void PararFioAparelho() {
    TFioAparelhoGlobal& g = FioAparelhoGlobal();
    std::lock_guard<std::mutex> trava(g.Trava);
    // Only asks the thread to stop; the object stays, and EncerrarFioAparelho joins it later.
    if (g.Fio) g.Fio->PedirParada();
}

void EncerrarFioAparelho() {
    FioAparelhoGlobal().Encerrar();
    // Cleared after the join, so a later IniciarFioAparelho can start a new thread.
    gFioAparelhoIniciado.store(false);
}

}  // namespace ov
