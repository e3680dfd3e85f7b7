#pragma once
// The scene's shared visual resources as the game manager and the title use them: the open
// effect (a door opened, a view solved), the collect effect (an object picked up) and the
// cursor pictures. The scene's Custom_Script holds them; core finds this interface on the object
// the manager's field `Custom_Script` names, so core needs nothing from the scene layer.
#include <cstddef>

namespace platform {
class ParticleEmitter;
}

namespace core {

class Global;

class SharedVisuals {
public:
    virtual ~SharedVisuals() = default;
    // Null when the scene left the effect unset.
    virtual platform::ParticleEmitter* open_effect() const = 0;
    virtual platform::ParticleEmitter* collect_effect() const = 0;
    // Shows cursor picture `index` (0: the normal cursor).
    virtual void set_cursor(int index) = 0;
    virtual std::size_t cursor_count() const = 0;
};

// Shows cursor picture `index` of the visuals the manager's `Custom_Script` names; logs when the
// scene has none there.
void show_cursor(const Global& global, int index);

}  // namespace core
