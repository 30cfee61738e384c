#pragma once

// The computer's printers as the print system (CUPS) knows them: the destinations, the
// default one, a printer's state, and raw jobs. Everything above this unit speaks through
// TImpressorasSistema, so tests can put scripted printers in its place.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ov {

// What the print system says about one printer.
struct TEstadoImpressoraSistema {
    bool Encontrada = false;           // the destination exists
    bool TemEstado = false;            // the printer's state attributes could be read
    int Estado = 0;                    // printer-state: 3 idle, 4 processing, 5 stopped
    std::vector<std::string> Motivos;  // printer-state-reasons, as given ("media-empty-error")
};

// How a raw job ended.
enum class TResultadoJobBruto {
    Enviado,     // the printer took the whole job
    NaoAbriu,    // no such destination, or no connection to it
    Recusou,     // the job was not created
    FalhaEnvio,  // the job was created but its document did not go through
};

class TImpressorasSistema {
public:
    virtual ~TImpressorasSistema() = default;
    // The destinations' names in the print system's order (instances left out).
    virtual std::vector<std::string> Listar() = 0;
    // The default destination's name; empty when there is none.
    virtual std::string Padrao() = 0;
    virtual TEstadoImpressoraSistema Estado(const std::string& nome) = 0;
    // One job titled titulo with one raw document holding exactly bytes (an empty job is one
    // empty document).
    virtual TResultadoJobBruto EnviarBruto(const std::string& nome, std::string_view bytes,
                                           const std::string& titulo) = 0;
};

// The print system through libcups: destinations from the scheduler and lpoptions, plus any
// added here by address (an IPP printer reached directly, without a scheduler).
class TImpressorasCups : public TImpressorasSistema {
public:
    // A destination by its IPP address ("ipp://127.0.0.1:8631/ipp/print"), listed after the
    // scheduler's. padrao: it is the default destination.
    void AcrescentarDestino(const std::string& nome, const std::string& uri, bool padrao = false);

    std::vector<std::string> Listar() override;
    std::string Padrao() override;
    TEstadoImpressoraSistema Estado(const std::string& nome) override;
    TResultadoJobBruto EnviarBruto(const std::string& nome, std::string_view bytes,
                                   const std::string& titulo) override;

    // How long a connection to a printer may take.
    int TempoConexaoMs = 5000;

private:
    std::vector<std::pair<std::string, std::string>> FDestinos;
    std::string FPadrao;
};

// The printers the program uses; the CUPS one until replaced. Safe from any thread: callers
// get a shared reference that stays valid while they hold it.
std::shared_ptr<TImpressorasSistema> ImpressorasSistema();
// Empty pointer: back to CUPS.
void DefinirImpressorasSistema(std::shared_ptr<TImpressorasSistema> impressoras);

}  // namespace ov
