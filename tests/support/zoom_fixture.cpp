#include "zoom_fixture.hpp"

#include <stdexcept>

#include "core/Global.hpp"
#include "runtime/animation.hpp"
#include "runtime/collider.hpp"
#include "runtime/particle_emitter.hpp"
#include "runtime/registry.hpp"
#include "runtime/ui_image.hpp"
#include "runtime/world.hpp"
#include "scene/Container_Zoom.hpp"
#include "scene/Custom_Script.hpp"
#include "scene/register_types.hpp"
#include "support/menu_fixture.hpp"
#include "support/rooms_fixture.hpp"

namespace testing_support {

using platform::GameObject;

namespace {

// The close button's release, as the button script's "zoom_close" row makes it.
class CloseStandIn : public platform::ComponentOf<CloseStandIn> {
public:
    // Acts on release, not on press, and does nothing when no Global is found.
    void on_pointer_up() override {
        if (core::Global* g = core::find_global(*this)) scene::Zoom_Touch::close_view(*g);
    }
};

// The first step of an inventory object's press: its inner view, when it starts an inner list.
class InventoryPressStandIn : public platform::ComponentOf<InventoryPressStandIn> {
public:
    void on_pointer_down() override {
        core::Global* g = core::find_global(*this);
        scene::Container_Zoom* container = g ? scene::Container_Zoom::of(*g) : nullptr;
        // The object's name is its inventory number, so it must start with digits; std::stoi
        // throws otherwise.
        if (container) container->open_inner_view(game_object(), std::stoi(game_object().name()));
    }
};

class ScreenshotCounter : public platform::ComponentOf<ScreenshotCounter, CallCounter> {
public:
    // Publishes the inherited counter under the method name "Capture", so a call by that name
    // counts as a hit.
    static void describe(platform::TypeBuilder<ScreenshotCounter>& t) { t.method("Capture", &CallCounter::hit); }
};

// Before any component exists (registering again later would swap tables under live ones).
const bool registered = [] {
    auto& r = platform::registry();
    // "Property" serves as the probe for the whole set: if it is known, the scene types were
    // registered before and are not added again.
    if (!r.find("Property")) scene::register_types(r);
    r.add<CloseStandIn>("CloseStandIn");
    r.add<InventoryPressStandIn>("InventoryPressStandIn");
    r.add<ScreenshotCounter>("ScreenshotCounter");
    return true;
}();

GameObject& add(GameObject& parent, const std::string& name, bool active = true, platform::Vec3 at = {}) {
    GameObject& g = parent.add_child(name);
    g.set_active(active);
    g.local_position = at;
    return g;
}

}  // namespace

// Returns the component so the caller can set the fields that make this hotspot differ. All
// hotspots share y = 200 and are told apart by x.
scene::Zoom_Touch& add_hotspot(GameObject& room, const std::string& name, float x) {
    GameObject& spot = add(room, name, true, {x, 200, 0});
    spot.add<platform::BoxCollider>().size = {100, 100};
    add(spot, "panel");
    add(spot, "object", false);
    return spot.add<scene::Zoom_Touch>();
}

namespace {

void add_inventory_object(GameObject& boxes, const std::string& slot, const std::string& number, float y) {
    // The slot is created first and the object goes inside it at the slot's origin, so the
    // position belongs to the slot.
    GameObject& object = add(add(boxes, slot, true, {650, y, 0}), number);
    object.add<platform::BoxCollider>().size = {100, 100};
    object.add<InventoryPressStandIn>();
}

}  // namespace

std::string hotspot_path(int number) { return "Bg1/zoom" + std::to_string(number); }

std::shared_ptr<GameObject> build_zoom_scene() {
    auto root = build_game_scene();
    core::Global& global = *root->get<core::Global>();
    global.total_progress_count = 10;

    // The paths looked up here and below must exist in the skeleton scene, as the results are
    // dereferenced unchecked.
    GameObject& room = *root->find("Bg1");
    add_room(*root, {.number = 1, .right_bg_num = 2});
    GameObject& lamp_off = add(room, "lamp_off");
    GameObject& lamp_on = add(room, "lamp_on", false);

    scene::Zoom_Touch& lamp = add_hotspot(room, "zoom1", -600);
    lamp.hide_arr = {&lamp_off};
    lamp.show_arr = {&lamp_on};
    // Zoom 1 doubles as the finisher that solve_open_zoom asks for.
    global.Zoom_Touch = &lamp.game_object();

    scene::Zoom_Touch& animated = add_hotspot(room, "zoom2", -400);
    auto& clip = animated.game_object().find_child("panel")->add<platform::Animation>();
    clip.clip.path = ESCAPE_TEST_DATA "/zoom/panel_open.clip.json";
    // Keeps the clip still until something plays it, so a test can tell when the solve starts it.
    clip.play_automatically = false;

    scene::Zoom_Touch& quick = add_hotspot(room, "zoom3", -200);
    quick.quick_object_show = true;
    quick.hide_show_time = 1.5f;

    scene::Zoom_Touch& clue = add_hotspot(room, "zoom4", 0);
    clue.seen_true = "4,6";
    clue.zoom_end_conditions = "seen4,seen6";

    scene::Zoom_Touch& last = add_hotspot(room, "zoom5", 200);
    last.char_scale = 1.5f;
    add(last.game_object(), "char", false).local_scale = {0, 0, 0};

    add_hotspot(room, "zoom6", 400);

    GameObject& inventory = *root->find("inventory");
    add(inventory, "left_arw");
    add(inventory, "right_arw");
    GameObject& boxes = *root->find("inventory/Boxes");
    add_inventory_object(boxes, "slot1", "12", -250);
    add_inventory_object(boxes, "slot2", "13", -100);

    GameObject& container = *root->find("zoom_container");
    // One inactive view per hotspot, under the same name as the hotspot in the room.
    for (int n = 1; n <= 6; ++n) add(container, "zoom" + std::to_string(n), false);
    add(container, "inner3", false);
    GameObject& close = *container.find_child("zoom_close");
    close.local_position = {700, 300, 0};
    close.add<platform::BoxCollider>().size = {1, 1};  // the view controls show it at scale 100
    close.add<CloseStandIn>();

    GameObject& book = add(*root, book_overlay, false);
    // Each of these pages gets a child; book2 below gets none, which is what makes it an empty
    // page.
    for (const char* page : {"book1", "book3", "book4"}) add(add(book, page, false), "hint");
    add(book, "book2", false);
    add(book, "Book_close", false);
    GameObject& button = *root->find(book_button);
    button.local_position = {-750, 0, 0};
    button.add<platform::BoxCollider>().size = {100, 100};
    button.find_child("i_con")->add<platform::UiImage>();
    add(button, "no_hint", false);

    auto& zoom_book = container.add<scene::Container_Zoom>();
    // Object 12 is in this list and opens inner view 3; object 13 is not.
    zoom_book.inner3 = "12,40,41";
    zoom_book.Zoom_Book = {"0", "0", "0", "obj9", "0", "0", "0"};
    zoom_book.Book_Btn = &button;
    zoom_book.Zoom_Book_mc = &book;

    add(*root, "complete", false, {300, -100, 0});

    GameObject& cursors = add(*root, "Cursors");
    auto& custom = cursors.add<scene::Custom_Script>();
    custom.cursor_arr = {{"cursors/normal.png"}, {"cursors/zoom.png"}};
    custom.hotSpot = {3, 5};
    auto& open = add(cursors, "open_eff").add<platform::ParticleEmitter>();
    // Without this the effect would start by itself when enabled.
    open.play_on_enable = false;
    custom.open_eff = &open;
    global.Custom_Script = &cursors;

    // The name must match the path that screenshots() counts on.
    GameObject& shooter = add(*root, "ScreenShot");
    shooter.add<ScreenshotCounter>();
    global.MyScreenShot = &shooter;
    return root;
}

void start_zoom_game(GameRun& run, std::shared_ptr<GameObject> scene) {
    start_rooms(run, std::move(scene));
    show_first_room(run);
}

scene::Zoom_Touch& hotspot(GameRun& run, int number) {
    auto* spot = run.at(hotspot_path(number)).get<scene::Zoom_Touch>();
    // Fails with the path in the message instead of handing out a null reference.
    if (!spot) throw std::runtime_error("no Zoom_Touch on " + hotspot_path(number));
    return *spot;
}

void solve_open_zoom(GameRun& run) {
    core::Global& g = run.global();
    // Marked before SaveGame so that the save includes it. current_zoom must still name the open
    // view.
    core::Global::code_arr.set(core::Global::current_zoom, true);
    g.SaveGame();
    g.Play_Sound("Dooropen_snd");
    auto* finisher = scene::Zoom_Touch::finisher(g);
    if (!finisher) throw std::runtime_error("the scene has no finisher");
    // The finisher runs while the zoom flag is still set; input and the room are given back after
    // it.
    finisher->hide_show_fun();
    core::Global::mouse_enabled = true;
    core::Global::zoom = false;
    run.step();
}

void point_at(GameRun& run, std::string_view path) {
    const platform::Vec3 at = run.at(path).world_position();
    // Input takes screen coordinates, so the object's world position goes through the camera,
    // without its z.
    run.world.input().pointer_moved(run.world.camera().world_to_screen(at.xy()));
    run.step();
}

int screenshots(GameRun& run) { return counted_calls(run, "ScreenShot"); }

}  // namespace testing_support
