// A folder flush that fails: the disk error (or the file system without folder flushes) a
// test cannot bring about for real, set in the one seam the atomic writers share.
#pragma once

#include "platform/upastas.h"

#include <cerrno>

namespace ov::teste {

// While an object of this stands, every folder flush fails with the errno value given.
class TFlushDaPastaFalha {
public:
    explicit TFlushDaPastaFalha(int codigo) {
        Codigo() = codigo;
        DefinirSincronizacaoPasta([](int) {
            errno = Codigo();
            return -1;
        });
    }
    ~TFlushDaPastaFalha() { DefinirSincronizacaoPasta(nullptr); }
    TFlushDaPastaFalha(const TFlushDaPastaFalha&) = delete;
    TFlushDaPastaFalha& operator=(const TFlushDaPastaFalha&) = delete;

private:
    static int& Codigo() {
        static int codigo = 0;
        return codigo;
    }
};

}  // namespace ov::teste
