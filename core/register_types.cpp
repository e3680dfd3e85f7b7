#include "core/register_types.hpp"

#include "core/AudioManager.hpp"
#include "core/Global.hpp"

namespace core {

void register_types(platform::Registry& r) {
    r.add<Global>("Global");
    r.add<AudioManager>("AudioManager");
}

}  // namespace core
