#pragma once

namespace ov::bench {

// The process's minor page faults so far: the fresh memory pages it has touched.
long FaltasMenores();

}  // namespace ov::bench
