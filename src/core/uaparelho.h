#pragma once

// The device report: a small record per computer in the backend table "suporte_diagnostico"
// (company, device id, version, system, label printer, remote-support ids), sent by a
// background thread when it starts, every 30 minutes and within 2 seconds of a change of
// company. Everything here is silent: failures wait for the next report.

#include "core/utrabalho.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace ov {

// This computer's device id from "aparelho.txt" in the data folder (first line, trimmed). When
// the file is missing or its first line is blank, a new lower-case GUID without braces is made
// and written; it is returned even when it could not be stored. Never fails.
std::string LerIdAparelho();

// What the report tells about the label printer. The products subsystem owns these settings:
// the program hands its reader down at start-up with DefinirLeitorEtiquetadora.
struct TEtiquetadoraRelatorio {
    int Modo = 0;  // the stored label mode: 0 thermal, 1 Argox, 2 Zebra, 3 Argox 110
    bool ImprimirDoCelular = true;  // this computer prints the label jobs sent from a phone
};
// Empty result: the settings cannot be read yet. Called on the report's thread.
using TLeitorEtiquetadora = std::function<std::optional<TEtiquetadoraRelatorio>()>;
// Empty function: back to the default, which says "not yet" (the label members are left out).
void DefinirLeitorEtiquetadora(TLeitorEtiquetadora leitor);

// The text of "etiquetadora" for a label mode: "argox", "zebra", "argox110"; empty for the
// thermal printer and unknown modes (the member is then left out).
std::string NomeEtiquetadora(int modo);

// The computer's name (QSysInfo::machineHostName); empty when it cannot be read.
std::string NomeComputador();
// "Linux <major>.<minor> (Orvalis)": the kernel release the program runs on.
std::string DescreverSistema();

// The AnyDesk id: in each base folder (in order), the file "system.conf" of the folder named
// pasta, then of the other folders whose names begin with pasta; the first line starting with
// "ad.anynet.id=" holds it (digits only). Empty when none is found.
struct TLocalAnyDesk {
    std::string Base;   // e.g. "/etc"
    std::string Pasta;  // e.g. "anydesk"
};
std::vector<TLocalAnyDesk> LocaisAnyDesk();  // /etc/anydesk*, then ~/.anydesk*
std::string LerIdAnyDesk();
std::string LerIdAnyDesk(const std::vector<TLocalAnyDesk>& locais);

// The id of the product's remote-support tool, asked from the program itself with "--get-id"
// (only at fixed install paths, never through PATH). Its first output line must hold 6 to 12
// decimal digits. Without an id, Resultado is "sem_resposta" (a program was found),
// "nao_instalado" (none was) or "erro" (one could not be run).
struct TIdTelavio {
    std::string Resultado;
    std::string Id;
};
std::vector<std::string> ProgramasTelavio();  // the fixed candidates, in order
TIdTelavio LerIdTelavio(std::stop_token parar = {});
TIdTelavio LerIdTelavio(const std::vector<std::string>& programas,
                        std::chrono::milliseconds prazo = std::chrono::milliseconds(8000),
                        std::stop_token parar = {});

// The report's JSON for the session's company now (online_em from the server clock).
std::string MontarRelatorioAparelho(const std::string& empresaId, const std::string& idAparelho,
                                    const std::string& versao, const std::string& idAnyDesk,
                                    const TIdTelavio& telavio);

// Builds and sends one report (POST, upsert on empresa_id + aparelho_id), unless there is no
// company, no token or no device id. The answer is not looked at. A stop request (the
// thread's) cuts the wait for the remote-support tool short and drops the report.
void EnviarRelatorioAparelho(std::stop_token parar = {});

// The version reported ("orvalis-" + this).
void DefinirVersaoRelatorio(const std::string& versao);
std::string ObterVersaoRelatorio();

// The report thread: every Intervalo it looks at the steady clock and the session's company;
// when Periodo has passed since the last report, or the company changed, it reports again.
// Parar (and the destructor) wakes it and joins it; PedirParada only asks.
class TFioAparelho {
public:
    struct TTempos {
        std::chrono::milliseconds Intervalo{2000};
        std::chrono::milliseconds Periodo{1800000};
    };
    TFioAparelho();
    explicit TFioAparelho(TTempos tempos);
    ~TFioAparelho();
    TFioAparelho(const TFioAparelho&) = delete;
    TFioAparelho& operator=(const TFioAparelho&) = delete;

    void Iniciar();
    void PedirParada();
    void Parar();
    // Reports attempted so far.
    int Relatorios() const { return FRelatorios.load(); }

private:
    TTempos FTempos;
    std::atomic<int> FRelatorios{0};
    TFioPeriodico FFio;
};

// Sets the version on every call; starts the program's report thread on the first one.
void IniciarFioAparelho(const std::string& versao);
// Asks the program's report thread to stop without waiting.
void PararFioAparelho();
// Stops it and waits for it. The program's ordered shutdown calls it after
// EncerrarClienteHttp, which aborts a report in flight. Safe to call more than once; a later
// IniciarFioAparelho (a new application object in the same process) starts it again.
void EncerrarFioAparelho();

}  // namespace ov
