// What the title screen and the side menu rely on in a game scene.
#include <string>
#include <string_view>

#include "core/Global.hpp"
#include "core/scene_paths.hpp"
#include "core/Title.hpp"
#include "core/scene_checks.hpp"
#include "core/Property.hpp"
#include "core/SharedVisuals.hpp"

namespace core {

namespace {

constexpr std::string_view needed_by = "Global (side menu)";

}  // namespace

void check_menu_scene(platform::GameObject& root, platform::ValidationReport& report) {
    const Global* global = root.get<Global>();
    if (!global) return;  // no game scene
    for (std::string_view path : {paths::instructions, paths::play_page, paths::resume_button, paths::resume_alert,
                                  paths::strip_slots, paths::more_games})
        report.require(root, path_under(root, path), needed_by);

    if (const platform::GameObject* menu = global->Left_menu_mc.get()) {
        for (std::string_view button : {menu::video, menu::purchase, menu::more_games})
            report.require(root, path_under(*menu, button), needed_by);
        // The coin-bought features carry their price.
        for (std::string_view button : {menu::book, menu::video, menu::area_show}) {
            platform::GameObject* b = root.find(path_under(*menu, button));
            if (!b) continue;  // check_game_scene reports it
            const core::Property* price = report.require_component<core::Property>(*b, needed_by);
            if (price && price->val < 0) report.error(b->path(), "Property.val", "an unlock price cannot be negative");
        }
    }

    // The title shows the scene's first cursor when it is set up.
    const platform::GameObject* title = root.find_child(paths::title);
    if (!title || !title->get<Title>()) return;
    const platform::GameObject* cursors = global->Custom_Script.get();
    const SharedVisuals* custom = cursors ? cursors->get<SharedVisuals>() : nullptr;
    if (!custom)
        report.error("/", "Global.Custom_Script", "needs a Custom_Script (the title's cursor)");
    else if (custom->cursor_count() == 0)
        report.error(cursors->path(), "Custom_Script.cursor_arr", "needs at least one cursor (the title's)");
}

}  // namespace core
