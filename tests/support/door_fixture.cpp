/*
 * Assembles a playable scene with doors, zoom views, click buttons and a scrolling inventory, and
 * starts a game in it. Small helpers create objects, buttons, doors and hotspots; build_door_scene
 * combines them and then sets the fields that make each door different. The code lock is replaced
 * by a component that records its calls, which tests read through lock_calls. A scene has to be
 * started with start_door_game before input is sent to it.
 */
#include "door_fixture.hpp"

#include <stdexcept>
#include <typeindex>

#include "core/Global.hpp"
#include "runtime/animation.hpp"
#include "runtime/collider.hpp"
#include "runtime/registry.hpp"
#include "scene/Click_fun.hpp"
#include "scene/Door_script.hpp"
#include "scene/Zoom_Touch.hpp"
#include "support/inventory_fixture.hpp"

namespace testing_support {

using platform::GameObject;
using platform::Vec3;

namespace {

// Notes what the code lock is asked. It carries the lock's scene name through a type table of
// its own, outside the registry, so the real lock can register under that name later.
class LockStandIn : public platform::ComponentOf<LockStandIn> {
public:
    // Both methods append here, so the list keeps the order between key clicks and skips.
    std::vector<std::string> calls;
    // A null button is recorded as "click_fun none", which lets a test see a call made without
    // one.
    void click_fun(GameObject* button) { calls.push_back("click_fun " + (button ? button->name() : "none")); }
    void skip_fun() { calls.push_back("skip_fun"); }
};

const platform::TypeInfo& lock_stand_in_type() {
    static const platform::TypeInfo info = [] {
        platform::TypeInfo t;
        t.name = "NumberLock";
        t.type = std::type_index(typeid(LockStandIn));
        t.make = [] { return std::make_unique<LockStandIn>(); };
        t.has_update = t.has_gui = false;
        platform::TypeBuilder<LockStandIn>(t)
            .method("click_fun", &LockStandIn::click_fun)
            .method("skip_fun", &LockStandIn::skip_fun);
        return t;
    }();
    return info;
}

constexpr platform::Vec2 button_side{60, 60};

GameObject& add(GameObject& parent, const std::string& name, bool active = true, Vec3 at = {}) {
    GameObject& g = parent.add_child(name);
    g.set_active(active);
    g.local_position = at;
    return g;
}

// Also turns objects already in the scene into buttons, replacing their position. The side is in
// the button's own units, so a button shown at a large scale needs a small one.
GameObject& make_button(GameObject& button, Vec3 at, platform::Vec2 side = button_side) {
    button.local_position = at;
    button.add<platform::BoxCollider>().size = side;
    button.add<scene::Click_fun>();
    return button;
}

GameObject& add_button(GameObject& parent, const std::string& name, Vec3 at) {
    return make_button(add(parent, name), at);
}

// Starts with the closed look: the panel is active and the object inactive. The script is returned
// so that the caller can set what makes this door special.
scene::Door_script& add_door(GameObject& room, const std::string& name, Vec3 at, bool parts = true) {
    GameObject& door = add(room, name, true, at);
    door.add<platform::BoxCollider>().size = {80, 80};
    if (parts) {
        add(door, "panel");
        add(door, "object", false);
    }
    return door.add<scene::Door_script>();
}

void add_hotspot(GameObject& room, const std::string& name, Vec3 at) {
    GameObject& spot = add(room, name, true, at);
    spot.add<platform::BoxCollider>().size = {80, 80};
    spot.add<scene::Zoom_Touch>();
}

}  // namespace

std::vector<std::string>& lock_calls(GameRun& run) {
    auto* lock = run.at(lock_view).get<LockStandIn>();
    if (!lock) throw std::runtime_error("no code lock stand-in on " + std::string(lock_view));
    return lock->calls;
}

std::shared_ptr<GameObject> build_door_scene() {
    auto root = build_inventory_scene({});
    core::Global& global = *root->get<core::Global>();
    global.android = "market://details?id=com.example.escape";

    GameObject& inventory = *root->find("inventory");
    GameObject& panel = add(inventory, "i_btn");
    // Both arrows are created while the list is built, up before down, and then each gets its
    // inactive glow.
    for (GameObject* arrow : {&add_button(panel, "ipanel_up", {550, 300, 0}), &add_button(panel, "ipanel_down", {550, -300, 0})})
        add(*arrow, "glow", false);
    // Only the heights of the two markers differ: 100 and -250 leave a window 350 units high.
    add(panel, "up_limit", true, {700, window_top, 0});
    add(panel, "bot_limit", true, {700, window_bottom, 0});

    // These two come from the inventory scene, so they are looked up rather than added; a second
    // child of the same name would be ambiguous.
    make_button(*inventory.find_child("Web_logo"), {-700, -330, 0});
    make_button(*inventory.find_child("Android_link"), {-600, -330, 0});
    add_button(inventory, "share", {-500, -330, 0});
    add_button(inventory, "Walkthrough", {-400, -330, 0});
    add(add_button(inventory, "sound", {-300, -330, 0}), "off", false);
    add_button(inventory, "home_btn", {-200, -330, 0}).local_scale = {0.7f, 0.7f, 1};
    add(add_button(inventory, "hint_btn", {-100, -330, 0}), "glow", false);

    GameObject& container = *root->find("zoom_container");
    // The view controls show this button at scale 100, so a side of 1 covers 100 units on screen.
    make_button(*container.find_child("zoom_close"), {-700, 250, 0}, {1, 1});
    make_button(*container.find_child("skip"), {-300, 250, 0}).set_active(true);
    GameObject& door_view = add(container, "zoom1", false);
    add_door(door_view, "door8", {0, 0, 0}).zooming = true;
    // Inside this function the name means the object and hides the path constant lock_view.
    GameObject& lock_view = add(container, "zoom2", false);
    lock_view.add_component(std::make_unique<LockStandIn>(), lock_stand_in_type());
    add_button(lock_view, "b1", {-100, 0, 0});
    add_button(lock_view, "b2", {100, 0, 0});

    GameObject& room = *root->find("Bg1");
    add_hotspot(room, "zoom1", {-600, 300, 0});
    add_hotspot(room, "zoom2", {-450, 300, 0});
    // The lamps start in opposite states, so applying door1's open look changes both, and a missed
    // half shows up.
    GameObject& lamp_off = add(room, "lamp_off");
    GameObject& lamp_on = add(room, "lamp_on", false);

    scene::Door_script& plain = add_door(room, "door1", {-600, 150, 0});
    plain.hide_arr = {&lamp_off};
    plain.show_arr = {&lamp_on};

    scene::Door_script& animated = add_door(room, "door2", {-450, 150, 0});
    auto& clip = animated.game_object().find_child("panel")->add<platform::Animation>();
    clip.clip.path = ESCAPE_TEST_DATA "/doors/door_open.clip.json";
    // The clip sits on the panel and waits for the door script to play it.
    clip.play_automatically = false;

    scene::Door_script& drawer = add_door(room, "door3", {-300, 150, 0});
    drawer.moveY = -2;
    // With move_clip set the drawer child moves; slid4 below leaves it unset, so the door object
    // itself slides.
    drawer.move_clip = &add(drawer.game_object(), "drawer", false);

    add_door(room, "slid4", {-150, 150, 0}).moveX = 3;

    scene::Door_script& card = add_door(room, "card5", {0, 150, 0});
    card.skew_effect = true;
    // Different x and y scales reveal an effect that resets the scale to 1 or swaps the axes.
    card.game_object().find_child("object")->local_scale = {2, 3, 1};

    scene::Door_script& loop = add_door(room, "card6", {150, 150, 0});
    loop.loop_skew_effect = true;
    loop.game_object().find_child("panel")->local_scale = {1.5f, 1.5f, 1};

    scene::Door_script& key_door = add_door(room, "door7", {300, 150, 0});
    key_door.iobj_remove = 4;
    key_door.saw_another_hint = 9;

    // Built without add_door, which would give it a collider.
    GameObject& bare = add(room, "door9", true, {-600, -100, 0});
    bare.add<scene::Door_script>();

    add_door(room, "door10", {-300, -100, 0}).zooming = true;
    add_door(room, "doorX", {-450, -100, 0});
    return root;
}

void start_door_game(GameRun& run, std::shared_ptr<GameObject> scene) {
    // Stored before start-up, so the setting is there whenever the scripts read it.
    run.settings.set("portal_home_url", "https://portal.example.com/home");
    start_inventory(run, std::move(scene));
    show_game(run);
}

float column_y(GameRun& run) { return run.at("/inventory/Boxes").local_position.y; }

}  // namespace testing_support
