#include "medidas.h"

#include <sys/resource.h>

namespace ov::bench {

long FaltasMenores() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_minflt;
}

}  // namespace ov::bench
