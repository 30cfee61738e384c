// A gate for the stand-in backend's answers: while it is held, an answer that passes through it
// waits (at most 10 s) until the test lets it go. It shows what a page does while its request is
// still out.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace ov::teste {

class TPortaResposta {
public:
    void Segurar() {
        std::lock_guard<std::mutex> trava(FTrava);
        FSegurar = true;
    }
    void Soltar() {
        {
            std::lock_guard<std::mutex> trava(FTrava);
            FSegurar = false;
        }
        FSinal.notify_all();
    }
    // Called by the backend's answer on its own thread.
    void Passar() {
        std::unique_lock<std::mutex> trava(FTrava);
        FSinal.wait_for(trava, std::chrono::seconds(10), [this] { return !FSegurar; });
    }

private:
    std::mutex FTrava;
    std::condition_variable FSinal;
    bool FSegurar = false;
};

}  // namespace ov::teste
