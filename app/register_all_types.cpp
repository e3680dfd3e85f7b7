/*
 * Fills the type registry and the scene checks once per process, and resets the class state held
 * by the registered types on request.
 */
#include "ads/register_types.hpp"
#include "ads/scene_checks.hpp"
#include "app/session.hpp"
#include "core/register_types.hpp"
#include "core/scene_checks.hpp"
#include "runtime/registry.hpp"
#include "puzzles/register_types.hpp"
#include "scene/register_types.hpp"
#include "services/register_types.hpp"

namespace app {

void register_all_types() {
    // A function-local static runs its initialiser on the first call alone, so repeated calls
    // register nothing twice.
    static const bool done = [] {
        auto& r = platform::registry();
        core::register_types(r);
        scene::register_types(r);
        puzzles::register_types(r);
        ads::register_types(r);
        services::register_types(r);
        core::register_scene_checks();
        ads::register_scene_checks();
        return true;
    }();
    (void)done;
}

void reset_all_class_state() {
    // Registers first, so a reset before any session still finds the types.
    register_all_types();
    platform::registry().reset_class_state();
}

}  // namespace app
