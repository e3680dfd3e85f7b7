// The game manager's coins, unlocks and skips.
#include "core/Global.hpp"

namespace core {

void Global::describe_coins(platform::TypeBuilder<Global>& t) { (void)t; }

}  // namespace core
