// What coins and the rewarded-video offer rely on in a game scene.
#include <string_view>

#include "core/Global.hpp"
#include "core/menu_parts.hpp"
#include "core/scene_checks.hpp"

namespace core {

namespace {

constexpr std::string_view needed_by = "Global (coins)";

}  // namespace

void check_coins_scene(platform::GameObject& root, platform::ValidationReport& report) {
    const Global* global = root.get<Global>();
    if (!global || !global->Left_menu_mc) return;  // no game scene, or check_game_scene reports it
    for (const MenuPart& part : menu_parts)
        if (platform::GameObject* g = report.require(root, path_under(*global->Left_menu_mc, part.path), needed_by))
            if (!g->get_by_type_name(part.component)) report.error(g->path(), {}, menu_part_fault(part));
}

}  // namespace core
