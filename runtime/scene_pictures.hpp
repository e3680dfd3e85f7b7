#pragma once
// The content pictures a part of the scene shows once it is activated: every sprite, UI image,
// raw image and particle emitter of the object and of its descendants that are active
// themselves (what shows only later, an open door's look, is left to its first use). What the
// prefetch keeps ready.
#include <string>
#include <vector>

namespace platform {

class GameObject;

// Appends those pictures that `out` does not hold yet; `object` itself may be inactive.
void collect_pictures(const GameObject& object, std::vector<std::string>& out);

}  // namespace platform
