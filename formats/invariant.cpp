#include "formats/invariant.hpp"

#include <cstdio>
#include <cstdlib>

namespace platform {

void invariant_broken(const char* condition, const char* file, int line) {
    // Straight to stderr: the log may be what is broken.
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace platform
