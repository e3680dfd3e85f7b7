/*
 * Connects this layer's script types to the platform at start-up. Each type goes into the registry
 * under a string name, and the scene checks and the drop target press rule are handed to the
 * platform alongside. The types go into whichever registry is passed in, while the checks and the
 * rule are added once per process.
 */
#include "scene/register_types.hpp"

#include "runtime/press_targets.hpp"

#include "runtime/registry.hpp"
#include "scene/Area_Show.hpp"
#include "scene/Auto_Align.hpp"
#include "scene/Bg_Enter.hpp"
#include "scene/Bgmove.hpp"
#include "scene/Click_fun.hpp"
#include "scene/Container_Zoom.hpp"
#include "scene/Object_Collect.hpp"
#include "scene/box_add.hpp"
#include "scene/Custom_Script.hpp"
#include "scene/Door_script.hpp"
#include "scene/HitScript.hpp"
#include "scene/Hint_Guide.hpp"
#include "scene/Inventory_Script.hpp"
#include "scene/ItemSelection.hpp"
#include "scene/SimpleRectangle.hpp"
#include "scene/Zoom_Touch.hpp"
#include "scene/interaction_checks.hpp"
#include "scene/particle_size_change.hpp"
#include "scene/room_checks.hpp"

namespace scene {

void register_types(platform::Registry& r) {
    // The strings are the names scenes use for these types, so renaming a class must leave its
    // string as it is.
    r.add<Custom_Script>("Custom_Script");
    r.add<SimpleRectangle>("SimpleRectangle");
    r.add<Auto_Align>("Auto_Align");
    r.add<particle_size_change>("particle_size_change");
    r.add<Bg_Enter>("Bg_Enter");
    r.add<Bgmove>("Bgmove");
    r.add<Area_Show>("Area_Show");
    r.add<Zoom_Touch>("Zoom_Touch");
    r.add<Container_Zoom>("Container_Zoom");
    r.add<Object_Collect>("Object_Collect");
    r.add<box_add>("box_add");
    r.add<Click_fun>("Click_fun");
    r.add<Door_script>("Door_script");
    r.add<HitScript>("HitScript");
    r.add<Inventory_Script>("Inventory_Script");
    r.add<Hint_Guide>("Hint_Guide");
    r.add<ItemSelection>("ItemSelection");
    // What the rooms need goes to `escape validate` with the types (once per process).
    static const bool checks = [] {
        // These calls take no registry, so they act on process-wide state. The initializer of a
        // function-local static runs only on the first call, so a second registry gets its types
        // without each fault being reported twice.
        platform::register_scene_check(check_rooms_scene);
        platform::register_scene_check(check_interaction_scene);
        platform::add_press_rule("drop target", HitScript::press_role);
        return true;
    }();
    (void)checks;
}

}  // namespace scene
