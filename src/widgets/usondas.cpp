#include "widgets/usondas.h"

#include <algorithm>

namespace ov {

namespace usondas {

// Registered at start-up and read by the window, both on the interface thread.
std::vector<TSondaStatus>& Sondas() {
    static std::vector<TSondaStatus> sondas;
    return sondas;
}

}  // namespace usondas

void RegistrarSondaStatus(TSondaStatus sonda) {
    std::vector<TSondaStatus>& sondas = usondas::Sondas();
    const auto mesma = std::find_if(sondas.begin(), sondas.end(),
                                    [&](const TSondaStatus& s) { return s.Nome == sonda.Nome; });
    if (mesma != sondas.end())
        *mesma = std::move(sonda);
    else
        sondas.push_back(std::move(sonda));
}

std::span<const TSondaStatus> SondasStatus() {
    return usondas::Sondas();
}

void LimparSondasStatus() {
    usondas::Sondas().clear();
}

}  // namespace ov
