/*
 * Lets the start size of a particle effect be tuned while the scene runs, by a slider whose value
 * is copied to the emitter on each update.
 */
#include "scene/particle_size_change.hpp"

#include "runtime/gui.hpp"
#include "runtime/log.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/world.hpp"

namespace scene {

void particle_size_change::on_created() {
    ps_ = game_object().get<platform::ParticleEmitter>();
    // Without an emitter ps_ stays null and on_update does nothing, though the slider is still
    // drawn.
    if (!ps_) platform::log::error(game_object().path() + ": particle_size_change needs a particle effect");
}

void particle_size_change::on_update() {
    if (ps_) ps_->start_size = hSliderValue;
}

void particle_size_change::on_gui() {
    hSliderValue = platform::gui::horizontal_slider(*world(), {25, 45, 100, 30}, hSliderValue, 0.0f, 10.0f);
}

void particle_size_change::describe(platform::TypeBuilder<particle_size_change>& t) {
    t.field("hSliderValue", &particle_size_change::hSliderValue);
}

}  // namespace scene
