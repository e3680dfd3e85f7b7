#pragma once
// The scene's shared visual resources: the cursor pictures and the hit, open and collect
// particle effects that the game manager and the drop targets move and play.
#include <vector>

#include "core/SharedVisuals.hpp"
#include "runtime/app_services.hpp"
#include "runtime/particle_emitter.hpp"
#include "runtime/registry_fwd.hpp"

namespace platform {
template <>
struct EnumNames<CursorMode> {
    static constexpr std::array<std::string_view, 2> names{"auto", "forceSoftware"};
};
}  // namespace platform

namespace scene {

class Custom_Script : public platform::ComponentOf<Custom_Script>, public core::SharedVisuals {
public:
    // 0: the normal cursor; 1: the zoom cursor shown over a zoom hotspot.
    std::vector<platform::ImagePath> cursor_arr;
    platform::CursorMode cursorMode = platform::CursorMode::automatic;
    platform::Vec2 hotSpot{};
    platform::Ref<platform::ParticleEmitter> hit_eff;      // where an inventory object lands on its target
    platform::Ref<platform::ParticleEmitter> open_eff;     // on an opened door or a solved hotspot
    platform::Ref<platform::ParticleEmitter> obj_col_eff;  // where an object is collected

    // Shows cursor picture `index` of cursor_arr with the scene's hot spot and mode.
    void set_cursor(int index) override;
    std::size_t cursor_count() const override { return cursor_arr.size(); }

    platform::ParticleEmitter* open_effect() const override { return open_eff.get(); }
    platform::ParticleEmitter* collect_effect() const override { return obj_col_eff.get(); }

    static void describe(platform::TypeBuilder<Custom_Script>& t);
};

}  // namespace scene
