#include "ads/register_types.hpp"
#include "ads/scene_checks.hpp"
#include "app/session.hpp"
#include "core/register_types.hpp"
#include "core/scene_checks.hpp"
#include "runtime/registry.hpp"
#include "puzzles/register_types.hpp"
#include "scene/register_types.hpp"
#include "services/register_types.hpp"
#include "core/Global.hpp"
#include "core/Title.hpp"
#include "puzzles/PuzzleFrame.hpp"
#include "puzzles/Swap_Puzzle2.hpp"
#include "scene/Bg_Enter.hpp"
#include "scene/Bgmove.hpp"
#include "scene/Click_fun.hpp"
#include "scene/Container_Zoom.hpp"
#include "scene/Door_script.hpp"
#include "scene/HitScript.hpp"
#include "scene/Hint_Guide.hpp"
#include "scene/Inventory_Script.hpp"
#include "scene/ItemSelection.hpp"
#include "scene/Object_Collect.hpp"
#include "scene/Zoom_Touch.hpp"
#include "scene/box_add.hpp"
#include "services/MyScreenShot.hpp"

namespace app {

void register_all_types() {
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
    core::Global::reset_class_state();
    core::Title::reset_class_state();
    scene::Bg_Enter::reset_class_state();
    scene::Bgmove::reset_class_state();
    scene::Click_fun::reset_class_state();
    scene::Container_Zoom::reset_class_state();
    scene::Door_script::reset_class_state();
    scene::HitScript::reset_class_state();
    scene::Hint_Guide::reset_class_state();
    scene::Inventory_Script::reset_class_state();
    scene::ItemSelection::reset_class_state();
    scene::Object_Collect::reset_class_state();
    scene::Zoom_Touch::reset_class_state();
    scene::box_add::reset_class_state();
    puzzles::PuzzleFrame::reset_class_state();
    puzzles::Swap_Puzzle2::reset_class_state();
    services::MyScreenShot::reset_class_state();
}

}  // namespace app
