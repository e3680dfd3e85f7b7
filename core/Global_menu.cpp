// The game manager's title, side menu and popups.
#include "core/Global.hpp"

namespace core {

void Global::describe_menu(platform::TypeBuilder<Global>& t) { (void)t; }

}  // namespace core
