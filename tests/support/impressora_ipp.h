#pragma once

// A real IPP printer for the print tests: ippeveprinter on a free loopback port, keeping
// every job's document in its own spool folder, stopped when the object goes.

#include <memory>
#include <string>
#include <vector>

class QProcess;

namespace ov::teste {

// One job as the printer lists it.
struct TTrabalhoIpp {
    int Id = 0;
    std::string Nome;
    int Estado = 0;  // 9 completed
    int Documentos = 0;
};

class TImpressoraIpp {
public:
    // Starts the printer and waits (at most 10 s) until it answers on its port.
    explicit TImpressoraIpp(const std::string& nome = "Teste");
    ~TImpressoraIpp();
    TImpressoraIpp(const TImpressoraIpp&) = delete;
    TImpressoraIpp& operator=(const TImpressoraIpp&) = delete;

    // False when ippeveprinter is not installed or did not start (Motivo says why).
    bool Pronta() const { return FPronta; }
    const std::string& Motivo() const { return FMotivo; }
    std::string Uri() const;  // "ipp://127.0.0.1:<porta>/ipp/print"
    // The documents kept so far, oldest job first: each file's bytes.
    std::vector<std::string> Documentos() const;
    // Every job the printer received, by id.
    std::vector<TTrabalhoIpp> Trabalhos() const;

private:
    std::unique_ptr<QProcess> FProcesso;
    std::string FSpool;
    int FPorta = 0;
    bool FPronta = false;
    std::string FMotivo;
};

}  // namespace ov::teste
