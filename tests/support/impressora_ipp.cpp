#include "impressora_ipp.h"

#include <cups/cups.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ov::teste {

namespace impressora_ipp {

constexpr const char* kPrograma = "/usr/sbin/ippeveprinter";

// Binding to loopback port 0 lets the kernel choose a free port, which getsockname then reads back
// before the socket is closed; returns 0 when the socket cannot be made, bound or queried.
int PortaLivre() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return 0;
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    int porta = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&endereco), &tamanho) == 0)
        porta = ntohs(endereco.sin_port);
    ::close(s);
    return porta;
}

bool Atende(int porta) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_port = htons(static_cast<uint16_t>(porta));
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0;
    ::close(s);
    return ok;
}

// The stand-in Avahi library lies beside the test programs.
std::string CaminhoAvahiAusente() {
    std::error_code ec;
    // On error exe stays empty, so the result is just the bare library file name.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path() / "libov_avahi_ausente.so").string();
}

}  // namespace impressora_ipp

TImpressoraIpp::TImpressoraIpp(const std::string& nome) {
    namespace fs = std::filesystem;
    if (!fs::exists(impressora_ipp::kPrograma)) {
        FMotivo = "ippeveprinter não está instalado (pacote cups-ipp-utils)";
        return;
    }
    const std::string avahi = impressora_ipp::CaminhoAvahiAusente();
    if (!fs::exists(avahi)) {
        FMotivo = "falta " + avahi;
        return;
    }
    // The pid and a steady-clock count in the name keep two printers, in one process or in
    // parallel test programs, from sharing a spool folder.
    FSpool = (fs::temp_directory_path() /
              ("ov-ipp-" + std::to_string(::getpid()) + "-" +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
                 .string();
    fs::create_directories(FSpool);
    FPorta = impressora_ipp::PortaLivre();
    FProcesso = std::make_unique<QProcess>();
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("LD_PRELOAD", QString::fromStdString(avahi));
    FProcesso->setProcessEnvironment(ambiente);
    // Merged channels let the readAll below include what the printer wrote to stderr.
    FProcesso->setProcessChannelMode(QProcess::MergedChannels);
    // -d sets the spool to FSpool and -k keeps each job's files there for Documentos to read; -c
    // /bin/true is the command run for each job.
    FProcesso->start(QString::fromLatin1(impressora_ipp::kPrograma),
                     {"-p", QString::number(FPorta), "-d", QString::fromStdString(FSpool), "-k",
                      "-f", "application/vnd.cups-raw,application/octet-stream", "-c", "/bin/true",
                      "-n", "localhost", QString::fromStdString(nome)});
    if (!FProcesso->waitForStarted(5000)) {
        FMotivo = "ippeveprinter não começou";
        return;
    }
    // Polls every 50 ms for at most 10 s, and stops early if the process exits, so the message
    // that follows carries whatever it printed.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < limite) {
        if (FProcesso->state() != QProcess::Running) break;
        if (impressora_ipp::Atende(FPorta)) {
            FPronta = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    FMotivo = "ippeveprinter não atendeu: " + FProcesso->readAll().toStdString();
}

TImpressoraIpp::~TImpressoraIpp() {
    // terminate gets 3 s to end the process before kill is used.
    if (FProcesso && FProcesso->state() != QProcess::NotRunning) {
        FProcesso->terminate();
        if (!FProcesso->waitForFinished(3000)) {
            FProcesso->kill();
            FProcesso->waitForFinished(3000);
        }
    }
    if (!FSpool.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(FSpool, ec);
    }
}

std::string TImpressoraIpp::Uri() const {
    return "ipp://127.0.0.1:" + std::to_string(FPorta) + "/ipp/print";
}

std::vector<std::string> TImpressoraIpp::Documentos() const {
    namespace fs = std::filesystem;
    std::vector<fs::path> arquivos;
    std::error_code ec;
    // The error_code form means an absent or empty FSpool yields no documents instead of throwing.
    for (fs::recursive_directory_iterator it(FSpool, ec), fim; !ec && it != fim; it.increment(ec))
        // ".prn" files are the print command's output, not documents.
        if (it->is_regular_file() && it->path().extension() != ".prn")
            arquivos.push_back(it->path());
    // The first number in the file name is the job's: it orders them.
    auto numero = [](const fs::path& p) {
        const std::string nome = p.filename().string();
        const size_t i = nome.find_first_of("0123456789");
        // For "abc12x" the first digit is at index 3 and stol("12x") gives 12; a name with no
        // digit sorts as 0.
        return i == std::string::npos ? 0L : std::stol(nome.substr(i));
    };
    // std::sort is not stable, so files with the same number come out in no fixed order.
    std::sort(arquivos.begin(), arquivos.end(),
              [&](const fs::path& a, const fs::path& b) { return numero(a) < numero(b); });
    std::vector<std::string> documentos;
    for (const fs::path& p : arquivos) {
        std::ifstream entrada(p, std::ios::binary);
        std::ostringstream bytes;
        bytes << entrada.rdbuf();
        documentos.push_back(bytes.str());
    }
    return documentos;
}

}  // namespace ov::teste

namespace ov::teste {

std::vector<TTrabalhoIpp> TImpressoraIpp::Trabalhos() const {
    std::vector<TTrabalhoIpp> trabalhos;
    http_t* http = httpConnect2("127.0.0.1", FPorta, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1,
                                5000, nullptr);
    if (!http) return trabalhos;
    static const char* const kAtributos[] = {"job-id", "job-name", "job-state",
                                             "number-of-documents"};
    ipp_t* pedido = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, Uri().c_str());
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr,
                  kAtributos);
    // cupsDoRequest frees pedido itself, so only resposta is deleted below.
    ipp_t* resposta = cupsDoRequest(http, pedido, "/ipp/print");
    // The reply is a flat list: each job-id opens a new job and the following attributes fill the
    // last one. Attributes before the first job-id, such as the operation group, are skipped by
    // the empty check.
    for (ipp_attribute_t* a = resposta ? ippFirstAttribute(resposta) : nullptr; a;
         a = ippNextAttribute(resposta)) {
        const char* nome = ippGetName(a);
        if (!nome) continue;
        const std::string n = nome;
        if (n == "job-id") trabalhos.push_back({});
        if (trabalhos.empty()) continue;
        if (n == "job-id") trabalhos.back().Id = ippGetInteger(a, 0);
        if (n == "job-name") trabalhos.back().Nome = ippGetString(a, 0, nullptr);
        if (n == "job-state") trabalhos.back().Estado = ippGetInteger(a, 0);
        if (n == "number-of-documents") trabalhos.back().Documentos = ippGetInteger(a, 0);
    }
    ippDelete(resposta);
    httpClose(http);
    // Jobs are returned by id, whatever order the printer listed them in.
    std::sort(trabalhos.begin(), trabalhos.end(),
              [](const TTrabalhoIpp& a, const TTrabalhoIpp& b) { return a.Id < b.Id; });
    return trabalhos;
}

}  // namespace ov::teste
