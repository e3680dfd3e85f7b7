/*
 * Extends the coins scene with what the title and side menu need, and drives both through methods
 * called by name, as scene bindings do. Two counting components take the place of the scripts that
 * the menu calls on other objects, and they are registered under their own type names before a
 * scene is built. Tests build the scene, start it, press buttons and then read the counts back.
 * The press helpers throw when a call finds no taker, so a broken binding can't pass as a press
 * without effect.
 */
#include "menu_fixture.hpp"

#include <stdexcept>
#include <string>

#include "core/Global.hpp"
#include "core/Title.hpp"
#include "runtime/collider.hpp"
#include "runtime/registry.hpp"
#include "scene/Custom_Script.hpp"
#include "core/Property.hpp"
#include "scene/register_types.hpp"
#include "support/coins_fixture.hpp"

namespace testing_support {

namespace {

// Two names for the same counter, as the two scripts it stands in for register them.
class BookCounter : public platform::ComponentOf<BookCounter, CallCounter> {
public:
    // The script method name is bound to the base class's hit, so a call by this name only raises
    // the count.
    static void describe(platform::TypeBuilder<BookCounter>& t) { t.method("zoom_book_open", &CallCounter::hit); }
};
class AreaCounter : public platform::ComponentOf<AreaCounter, CallCounter> {
public:
    static void describe(platform::TypeBuilder<AreaCounter>& t) { t.method("Area_viewer_fun", &CallCounter::hit); }
};

// Before any component exists (registering again later would swap tables under live ones).
const bool registered = [] {
    auto& r = platform::registry();
    // Another fixture in the same program may have registered the game's types already. "Property"
    // being known is taken as the sign of that, and the whole set is then left alone.
    if (!r.find("Property")) scene::register_types(r);
    r.add<BookCounter>("BookCounter");
    r.add<AreaCounter>("AreaCounter");
    return true;
}();

core::Property& property_of(platform::GameObject& button) {
    // An existing record is reused, so the price lands on the one the button already carries and
    // no second is added.
    if (auto* p = button.get<core::Property>()) return *p;
    return button.add<core::Property>();
}

}  // namespace

std::shared_ptr<platform::GameObject> build_menu_scene() {
    auto root = build_coins_scene();
    platform::GameObject& title = *root->find("Title");
    title.add<core::Title>();
    title.add<platform::BoxCollider>().size = {1600, 720};

    const std::pair<const char*, int> prices[] = {{"Book", book_price}, {"Video_Btn", video_price}, {"Area_Show", area_price}};
    for (const auto& [button, price] : prices) property_of(*root->find(std::string("Left_Menu/") + button)).val = price;

    platform::GameObject& cursors = root->add_child("Cursors");
    auto& custom = cursors.add<scene::Custom_Script>();
    custom.cursor_arr = {{"cursors/normal.png"}, {"cursors/zoom.png"}};
    custom.hotSpot = {3, 5};
    // Global holds the object that carries the cursor component, not the component itself.
    root->get<core::Global>()->Custom_Script = &cursors;

    root->find("zoom_container")->add<BookCounter>();
    root->find("Bg1")->add<AreaCounter>();
    return root;
}

void set_menu_settings(platform::Settings& settings) {
    settings.set("video_watch_prefix", "https://video.test/watch?v=");
    settings.set("brand_page_k3m", "https://store.test/dev/k3m");
    settings.set("brand_page_dolu", "https://store.test/dev/dolu");
    settings.set("brand_page_wqf", "https://store.test/dev/wqf");
}

int counted_calls(GameRun& run, std::string_view path) {
    // The lookup goes by the shared base class, so one helper reads either counter.
    auto* counter = run.at(path).get<CallCounter>();
    if (!counter) throw std::runtime_error("no call counter at " + std::string(path));
    return counter->calls;
}

void press_menu(GameRun& run, std::string_view path) {
    // The button object itself is the argument, which is how one method can serve all the menu's
    // buttons.
    if (!platform::call_method(run.global(), "left_menu_fun", &run.at(path)))
        throw std::runtime_error("left_menu_fun did not take " + std::string(path));
}

void call_title(GameRun& run, std::string_view method) {
    auto* title = run.at("Title").get<core::Title>();
    if (!title || !platform::call_method(*title, method, {}))
        throw std::runtime_error("no Title method " + std::string(method));
}

}  // namespace testing_support
