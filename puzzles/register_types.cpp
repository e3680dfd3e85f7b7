#include "puzzles/register_types.hpp"

namespace puzzles {

void register_types(platform::Registry& r) {
    (void)r;
}

}  // namespace puzzles
