// The game manager's side menu and popups, and the pages it opens.
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "core/Global.hpp"
#include "core/menu_parts.hpp"
#include "core/scene_paths.hpp"
#include "runtime/host_bridge.hpp"
#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "runtime/settings.hpp"
#include "runtime/world.hpp"
#include "core/Property.hpp"

namespace core {

using platform::GameObject;
using platform::RunningPlatform;

namespace {

// Seconds the input gate stays closed while the area viewer marks the room's spots.
constexpr float area_viewer_lock = 2.5f;
// While the get-coins button's Property.pro holds this, the rewarded-video offer may open.
constexpr int offer_ready = 1;

// The setting that holds the video site's watch-page address up to the video id.
constexpr std::string_view video_watch_prefix_key = "video_watch_prefix";

// Store pages of the brands, chosen by the app's package identifier (first match wins).
struct BrandPage {
    std::string_view upper, lower;  // either spelling in the identifier selects the brand
    std::string_view setting;
};
// Table order settles an identifier that fits two brands: one holding both "k3m" and "dolu" opens
// brand_page_k3m. The match is a case-sensitive substring test, so "K3m" fits neither spelling of
// the first row.
constexpr BrandPage brand_pages[] = {
    {"K3M", "k3m", "brand_page_k3m"},
    {"Dolu", "dolu", "brand_page_dolu"},
    {"WQF", "wqf", "brand_page_wqf"},
};

// The coin-bought features: the button, its saved flag.
struct Unlock {
    std::string_view button;
    // Points at a static flag of Global, so a purchase made through this const table still changes
    // the game-wide state.
    bool* activated;
};
const Unlock unlocks[] = {
    {menu::book, &Global::book_activated},
    {menu::video, &Global::video_activated},
    {menu::area_show, &Global::area_activated},
};

// Null covers two cases, a button that is not for sale and a feature already bought; in both,
// left_menu_fun skips the payment and goes straight to the action.
const Unlock* locked_feature(std::string_view button) {
    for (const Unlock& u : unlocks)
        if (u.button == button) return *u.activated ? nullptr : &u;
    return nullptr;
}

// Calls `method` on the first component of `object` that registers it; a missing object or
// method is a scene fault. By name, because the scripts that own these live above the manager.
void call_on(GameObject* object, std::string_view method, const char* what) {
    if (!object) return;  // its lookup logged the fault
    platform::Component* owner = platform::find_method_owner(*object, method);
    if (!owner) {
        platform::log::error(object->path() + ": no script with " + std::string(method) + " (" + what + ")");
        return;
    }
    platform::call_method(*owner, method, {});
}

// A child of a side-menu button; a missing one is a scene fault.
GameObject* part_of(GameObject& button, std::string_view name) {
    GameObject* part = button.find_child(name);
    if (!part) platform::log::error(button.path() + ": missing " + std::string(name));
    return part;
}

bool on_platform(const Global& g, RunningPlatform p) { return g.running_platform() == p; }

// ---- the actions of the side-menu buttons ------------------------------------------------------

void open_book(Global& g, GameObject&) { call_on(g.zoom_container.get(), "zoom_book_open", "the clue book"); }

void open_walkthrough_video(Global& g, GameObject&) {
    if (g.package_build)
        g.send_host_message("Youtube", "Youtube");
    else if (on_platform(g, RunningPlatform::web))
        g.link_open(g.walkthrough);
    if (on_platform(g, RunningPlatform::android)) g.link_open(g.address_setting(video_watch_prefix_key) + g.youtube);
}

void offer_rewarded_video(Global& g, GameObject& button) {
    if (g.package_build) {
        g.send_host_message("Purchase", "Purchase");
        return;
    }
    const auto* state = static_cast<const core::Property*>(menu_part(button, offer_readiness));
    if (!state) return;
    if (state->pro == offer_ready) g.ui_popup_open(g.canvas_child(paths::video_popup));
}

void show_area(Global& g, GameObject&) {
    Global::mouse_enabled = false;
    call_on(g.canvas_child(room_name(Global::current_bg)), "Area_viewer_fun", "the area viewer");
    g.invoke("mouse_enab_fun", area_viewer_lock);
}

void more_games(Global& g, GameObject&) {
    if (g.package_build)
        g.send_host_message("More_Games", "More_Games");
    else if (on_platform(g, RunningPlatform::android))
        g.ui_popup_open(g.canvas_child(paths::more_games));
    else
        g.link_open(g.more_games);
}

// Acts only in a package build, where the host receives the progress text before the request to go
// home. A missing label is logged and sent as an empty text, so the Home message still goes out.
void go_home(Global& g, GameObject&) {
    if (!g.package_build) return;
    const platform::UiText* label = g.game_progress_mc ? g.game_progress_mc->get<platform::UiText>() : nullptr;
    if (!label) platform::log::error("Global.game_progress_mc: no percentage text for the host");
    g.send_host_message("percentage", label ? label->text : std::string());
    g.send_host_message("Home", "Home");
}

void store_page(Global& g, GameObject&) {
    if (on_platform(g, RunningPlatform::web)) {
        g.ui_popup_open(g.canvas_child(paths::more_games));
        return;
    }
    const std::string& id = g.world()->services().app->package_identifier();
    for (const BrandPage& brand : brand_pages) {
        if (id.find(brand.upper) != std::string::npos || id.find(brand.lower) != std::string::npos) {
            g.link_open(g.address_setting(brand.setting));
            return;
        }
    }
    g.link_open(g.android);
}

void step_sound(Global& g, GameObject&) { g.sound_button_step(); }

void ask_hint(Global& g, GameObject&) { call_on(g.canvas_child("Hint"), "hint_fun", "the hint"); }

struct MenuAction {
    std::string_view button;
    void (*run)(Global&, GameObject& button);
};
constexpr MenuAction menu_actions[] = {
    {"Book", open_book},
    {"Video_Btn", open_walkthrough_video},
    {"Purchase", offer_rewarded_video},
    {"Area_Show", show_area},
    {"More_Games", more_games},
    {"Home", go_home},
    {"Android", store_page},
    {"Sound", step_sound},
    {"Hint", ask_hint},
};

}  // namespace

void Global::left_menu_fun(GameObject* click_mc) {
    if (!mouse_enabled) return;
    if (!click_mc) {
        platform::log::error("left_menu_fun: no button given");
        return;
    }
    const std::string& name = click_mc->name();

    if (const Unlock* unlock = locked_feature(name)) {
        const core::Property* price = click_mc->get<core::Property>();
        if (!price) {
            platform::log::error(click_mc->path() + ": missing Property (the unlock price)");
            return;
        }
        if (Coins < price->val) {
            low_coin_alert(click_mc);
            return;
        }
        *unlock->activated = true;
        hint_bought();  // each of the three is a paid hint: the clue book, the video, the area viewer
        if (name == "Book") book_arr.set(current_zoom, true);
        add_coins(-(long long)price->val);
        set_active(part_of(*click_mc, "coin"), false);
        set_active(part_of(*click_mc, "i_con"), true);
        coin_update();
        if (name == "Book") SaveGame();
    }

    const auto action = std::find_if(std::begin(menu_actions), std::end(menu_actions),
                                     [&](const MenuAction& a) { return a.button == name; });
    if (action != std::end(menu_actions))
        action->run(*this, *click_mc);
    else
        platform::log::info("function_empty");
    SaveGame();
}

void Global::ui_popup_open(GameObject* popup_mc) {
    set_active(current_view(), false);
    set_active(Left_menu_mc.get(), false);
    set_active(canvas_child(paths::inventory), false);
    if (popup_mc)
        popup_mc->set_active(true);
    else
        platform::log::error("ui_popup_open: no popup given");
}

void Global::ui_popup_close(GameObject* popup_mc) {
    auto shown = [&](std::string_view name) {
        const GameObject* screen = canvas_child(name);
        return screen && screen->active_self();
    };
    // Over a screen of its own the game view stays hidden.
    if (!shown(paths::completion_page) && !shown(paths::title) && !shown(paths::video_popup)) {
        set_active(current_view(), true);
        set_active(Left_menu_mc.get(), true);
        set_active(canvas_child(paths::inventory), true);
    }
    mouse_enabled = true;
    if (popup_mc)
        popup_mc->set_active(false);
    else
        platform::log::error("ui_popup_close: no popup given");
}

void Global::link_open(const std::string& link) {
    world()->services().app->open_url(link);
}

void Global::walkthrough_fun() {
    if (package_build)
        send_host_message("YouTube", youtube);
    else
        link_open(walkthrough);
}

std::string Global::address_setting(std::string_view key) const {
    const platform::Settings* settings = world()->services().settings;
    if (!settings->has(key)) {
        platform::log::error("Global: no setting " + std::string(key));
        return {};
    }
    return settings->get_string(key);
}

// The strings are the names by which these methods can be called at run time, so renaming one also
// affects whoever calls it by text.
void Global::describe_menu(platform::TypeBuilder<Global>& t) {
    t.method("left_menu_fun", &Global::left_menu_fun)
        .method("ui_popup_open", &Global::ui_popup_open)
        .method("ui_popup_close", &Global::ui_popup_close)
        .method("link_open", &Global::link_open)
        .method("walkthrough_fun", &Global::walkthrough_fun);
}

}  // namespace core
