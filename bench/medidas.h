#pragma once

#include <cstddef>
#include <string_view>

namespace ov::bench {

// The process's minor page faults so far: the fresh memory pages it has touched.
long FaltasMenores();

// The texts of a buffer of search texts (each ended by a line break) that palavra lands in,
// one memmem per text: the plain scan a search is held against.
size_t ContarTextosCom(std::string_view junto, std::string_view palavra);

}  // namespace ov::bench
