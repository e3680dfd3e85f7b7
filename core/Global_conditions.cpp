// The game manager's condition strings and inventory-object removal.
#include "core/Global.hpp"

namespace core {

void Global::describe_conditions(platform::TypeBuilder<Global>& t) { (void)t; }

}  // namespace core
