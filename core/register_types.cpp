/*
 * Enters the layer's script types in the given registry; each string is the name that scenes use,
 * so it must stay the same even if its class is renamed.
 */
#include "core/register_types.hpp"

#include "core/AndroidComplete.hpp"
#include "core/AudioManager.hpp"
#include "core/Global.hpp"
#include "core/ProgressPage.hpp"
#include "core/Property.hpp"
#include "core/Title.hpp"
#include "runtime/registry.hpp"

namespace core {

void register_types(platform::Registry& r) {
    r.add<Global>("Global");
    r.add<AudioManager>("AudioManager");
    r.add<AndroidComplete>("AndroidComplete");
    r.add<Title>("Title");
    r.add<ProgressPage>("ProgressPage");
    r.add<Property>("Property");
}

}  // namespace core
