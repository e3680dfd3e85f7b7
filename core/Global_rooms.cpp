// The game manager's room changes.
#include "core/Global.hpp"

namespace core {

void Global::describe_rooms(platform::TypeBuilder<Global>& t) { (void)t; }

}  // namespace core
