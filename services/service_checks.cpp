/*
 * Reports scene set-ups that would break the screen capture or the more-games tiles. Every
 * MyScreenShot in the tree is checked by itself, while the tile checks need a core::Global on the
 * root object and are skipped without one. A finding goes into the report and checking carries on,
 * so one run can list several.
 */
#include "services/service_checks.hpp"

#include <string>
#include <vector>

#include "core/Global.hpp"
#include "runtime/button.hpp"
#include "runtime/tree_search.hpp"
#include "runtime/decimal_number.hpp"
#include "services/MyScreenShot.hpp"

namespace services {

using platform::GameObject;

namespace {

// Follows the size of Global's icon array at compile time, and serves both as the tile count and
// as the highest tile number.
constexpr size_t promotion_tiles = std::tuple_size_v<decltype(core::Global::game_icon_arr)>;

void check_screenshot(const MyScreenShot& shot, platform::ValidationReport& report) {
    const std::string& at = shot.game_object().path();
    if (!shot.m_Texture) report.error(at, "MyScreenShot.m_Texture", "not set (the captured picture is shown there)");
    // The height is read only when the container is set. It must be above 0 because the picture's
    // scale is this height divided by the picture's own, so 0 would shrink the picture to nothing.
    if (!shot.m_ImageContainer)
        report.error(at, "MyScreenShot.m_ImageContainer", "not set (the picture is fitted to its height)");
    else if (shot.m_ImageContainer->rect_size.y <= 0)
        report.error(shot.m_ImageContainer->path(), "size", "needs a height (MyScreenShot fits the picture to it)");
}

void check_tiles(const core::Global& global, platform::ValidationReport& report) {
    // No tiles at all is accepted as a scene without them; a partly filled array is not.
    if (global.android_promotion_arr.empty()) return;
    if (global.android_promotion_arr.size() < promotion_tiles)
        report.error("/", "Global.android_promotion_arr",
                     "needs " + std::to_string(promotion_tiles) + " tiles, one per more-games entry");
    for (size_t i = 0; i < global.android_promotion_arr.size(); ++i) {
        const GameObject* tile = global.android_promotion_arr[i].get();
        if (!tile) {
            report.error("/", "Global.android_promotion_arr", "entry " + std::to_string(i) + " is not set");
            // An unset entry has no object to look into, but the entries after it are still
            // checked.
            continue;
        }
        const GameObject* icon = tile->find_child("Icon");
        if (!icon || !icon->get<platform::UiImage>())
            report.error(tile->path(), {}, "a more-games tile needs a child Icon with a UiImage (needed by Global)");
    }
}

// moregames_link takes the tile's number, 1 to 6.
void check_tile_buttons(GameObject& root, platform::ValidationReport& report) {
    const std::vector<platform::Button*> buttons = platform::components_in<platform::Button>(root);
    for (const platform::Button* button : buttons) {
        // Buttons are matched by method name across the whole tree, so one that is not part of a
        // tile is checked too.
        if (button->method != "moregames_link") continue;
        const std::optional<int> num = platform::decimal_number(button->argument);
        // Numbering starts at 1, so "0" is reported just like text that is no number.
        if (!num || *num < 1 || size_t(*num) > promotion_tiles)
            report.warning(button->game_object().path(), "Button.argument",
                           "moregames_link takes a tile number 1 to " + std::to_string(promotion_tiles) + ", not \"" +
                               button->argument + "\" (that opens the first built-in store link)");
    }
}

}  // namespace

void check_services_scene(GameObject& root, platform::ValidationReport& report) {
    const std::vector<MyScreenShot*> shots = platform::components_in<MyScreenShot>(root);
    for (const MyScreenShot* shot : shots) check_screenshot(*shot, report);

    const core::Global* global = root.get<core::Global>();
    if (!global) return;
    // An unset reference passes here; only one that leads to an object without the component is an
    // error.
    if (const GameObject* holder = global->MyScreenShot.get(); holder && !holder->get<MyScreenShot>())
        report.error("/", "Global.MyScreenShot", holder->path() + " has no MyScreenShot (zoom presses capture the screen)");
    check_tiles(*global, report);
    check_tile_buttons(root, report);
}

}  // namespace services
