// What coins and the rewarded-video offer rely on in a game scene.
#include <string_view>

#include "core/Global.hpp"
#include "core/scene_checks.hpp"
#include "platform/animation.hpp"
#include "scene/Property.hpp"

namespace core {

namespace {

constexpr std::string_view needed_by = "Global (coins)";

template <class T>
void require_in_menu(platform::GameObject& root, const platform::GameObject& menu, std::string_view path,
                     platform::ValidationReport& report) {
    if (platform::GameObject* g = report.require(root, path_under(menu, path), needed_by))
        report.require_component<T>(*g, needed_by);
}

}  // namespace

void check_coins_scene(platform::GameObject& root, platform::ValidationReport& report) {
    const Global* global = root.get<Global>();
    if (!global || !global->Left_menu_mc) return;  // no game scene, or check_game_scene reports it
    const platform::GameObject& menu = *global->Left_menu_mc;
    require_in_menu<platform::Animation>(root, menu, "Coins", report);  // the low-coin signal
    require_in_menu<scene::Property>(root, menu, "Purchase", report);   // the offer's readiness
    require_in_menu<platform::UiImage>(root, menu, "Purchase/i_con", report);
}

}  // namespace core
