// The game manager's progress and game end.
#include "core/Global.hpp"

namespace core {

void Global::describe_progress(platform::TypeBuilder<Global>& t) { (void)t; }

}  // namespace core
