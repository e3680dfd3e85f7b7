// The game manager's inventory panel arrows.
#include "core/Global.hpp"

namespace core {

void Global::describe_panel(platform::TypeBuilder<Global>& t) { (void)t; }

}  // namespace core
