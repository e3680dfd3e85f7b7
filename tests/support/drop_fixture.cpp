/*
 * Sets up boards that accept inventory objects and plays the drags that drop objects onto them.
 * build_drop_scene adds the boards and the objects the scripts refer to, and start_drop fills the
 * inventory and shows the game. The pointer helpers turn world positions into screen positions and
 * run one frame per event, so a drag is a press, moves and a release in that order. Paths and
 * lookups rely on objects being named or indexed by their number.
 */
#include "drop_fixture.hpp"

#include <algorithm>
#include <stdexcept>

#include "core/Global.hpp"
#include "runtime/animation.hpp"
#include "runtime/collider.hpp"
#include "runtime/particle_emitter.hpp"
#include "runtime/registry.hpp"
#include "runtime/sprite.hpp"
#include "scene/Container_Zoom.hpp"
#include "scene/Custom_Script.hpp"
#include "scene/HitScript.hpp"
#include "scene/Inventory_Script.hpp"
#include "scene/ItemSelection.hpp"
#include "scene/register_types.hpp"
#include "support/inventory_fixture.hpp"

namespace testing_support {

using platform::GameObject;
using platform::Vec3;

namespace {

// Before any component exists (registering again later would swap tables under live ones).
const bool registered = [] {
    if (!platform::registry().find("HitScript")) scene::register_types(platform::registry());
    return true;
}();

GameObject& marker(GameObject& parent, const char* name, Vec3 world) {
    GameObject& m = parent.add_child(name);
    // A height of -3.3 in the world becomes -330 here.
    m.local_position = world * 100;  // root units are the screen's pixels
    return m;
}

void add_picture(GameObject& panel, int number, float x) {
    // The number is the name, which is how picture_path finds the picture again.
    GameObject& picture = panel.add_child(std::to_string(number));
    picture.local_position = {x, 0, 0};
    picture.add<platform::Sprite>().size = picture_size;
}

void add_board(GameObject& room, const BoardSpec& setup) {
    GameObject& board = room.add_child(setup.name);
    board.local_position = setup.position;
    board.add<platform::BoxCollider>().size = {100, 100};
    if (setup.panel) {
        GameObject& panel = board.add_child("panel");
        if (setup.panel_animation) {
            auto& anim = panel.add<platform::Animation>();
            anim.clip.path = panel_clip;
            anim.play_automatically = false;
        }
        if (setup.pictures) {
            // Centres the row on the panel: three numbers start at minus one pitch and end at plus
            // one, and a single number sits at 0. With an empty hit_arr the loop adds nothing.
            const float first = -0.5f * float(setup.hit_arr.size() - 1) * picture_pitch;
            for (size_t i = 0; i < setup.hit_arr.size(); ++i) {
                const int number = setup.hit_arr[i];
                // A left-out number keeps its gap, because x depends on the index: for {3, 5, 7}
                // without 5, the pictures 3 and 7 stay one pitch either side of the centre.
                if (std::find(setup.left_out.begin(), setup.left_out.end(), number) == setup.left_out.end())
                    add_picture(panel, number, first + float(i) * picture_pitch);
            }
        }
    }
    board.add_child("object").set_active(false);
    // A zero char_scale means a board without this child.
    if (setup.char_scale != 0) board.add_child("char").set_active(false);

    // The board's name is the prefix, so several boards in one room keep separate pairs.
    GameObject& hidden = room.add_child(setup.name + "_hidden");
    GameObject& shown = room.add_child(setup.name + "_shown");
    shown.set_active(false);

    auto& script = board.add<scene::HitScript>();
    script.hit_arr = setup.hit_arr;
    script.Hit_Type = setup.Hit_Type;
    script.Hit_move_type = setup.Hit_move_type;
    script.Panel_Active = setup.Panel_Active;
    script.Saw_Another_Hint = setup.Saw_Another_Hint;
    script.char_scale = setup.char_scale;
    script.Board_val = setup.Board_val;
    // Plain pointers to siblings of the board; the room owns both objects.
    script.hide_arr = {&hidden};
    script.show_arr = {&shown};
}

platform::Vec2 screen_of(GameRun& run, Vec3 world) { return run.world.camera().world_to_screen(world.xy()); }

}  // namespace

std::shared_ptr<GameObject> build_drop_scene(const std::vector<BoardSpec>& boards) {
    auto root = build_inventory_scene({});
    auto& global = *root->get<core::Global>();

    // Relies on build_inventory_scene having filled iBox and set Global's other pointers used
    // below.
    for (const auto& object : global.iBox->children()) object->add<scene::Inventory_Script>();

    GameObject& inventory = *root->find("inventory");
    for (const char* arrow : {"left_arw", "right_arw"}) inventory.add_child(arrow);
    GameObject& buttons = inventory.add_child("i_btn");
    marker(buttons, "ipanel_down", {panel_down_x, -3.3f, 0});
    marker(buttons, "bot_limit", {panel_down_x, window_bottom, 0});
    marker(buttons, "up_limit", {panel_down_x, window_top, 0});

    GameObject& effects = *global.Custom_Script;
    auto& hit = effects.add_child("hit_eff").add<platform::ParticleEmitter>();
    hit.play_on_enable = false;
    hit.burst = 4;
    // Connected by hand; the Custom_Script component must already be on that object.
    effects.get<scene::Custom_Script>()->hit_eff = &hit;

    GameObject& container = *global.zoom_container;
    container.add_child("inner3").set_active(false);
    auto& zoom = container.add<scene::Container_Zoom>();
    // The field is a comma-separated text, with inner_object as its first number.
    zoom.inner3 = std::to_string(inner_object) + ",40,41";
    GameObject& book_button = *root->find("Left_Menu/Book");
    book_button.add_child("no_hint");
    zoom.Book_Btn = &book_button;
    zoom.Zoom_Book_mc = &root->add_child("Zoom_Book");

    root->add_child("complete").set_active(false);

    GameObject* room = root->find_child("Bg1");
    for (const BoardSpec& setup : boards) add_board(*room, setup);
    return root;
}

void start_drop(GameRun& run, std::shared_ptr<GameObject> scene, std::optional<std::vector<int>> inventory) {
    // No value keeps the current list, while an empty vector clears it. The list is set before
    // start_inventory, so start-up already finds it.
    if (inventory) core::Global::inv_arr = *inventory;
    start_inventory(run, std::move(scene));
    show_game(run);
}

GameObject& inventory_object(GameRun& run, int number) {
    const std::vector<GameObject*> slots = live_slots(run);
    // Searches from the last slot backwards, so when two slots show the same number the later one
    // is returned.
    for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot) {
        // A slot has one child per object, at the index equal to its number, and the active one is
        // what it shows. active_self ignores whether the slot's parents are hidden.
        GameObject* object = (*slot)->child(size_t(number));
        if (object && object->active_self()) return *object;
    }
    throw std::runtime_error("no slot shows object " + std::to_string(number));
}

std::string picture_path(const std::string& board, int number) {
    return "/Bg1/" + board + "/panel/" + std::to_string(number);
}

bool collider_on(GameRun& run, const std::string& path) {
    const platform::BoxCollider* box = run.at(path).get<platform::BoxCollider>();
    // A missing collider and a disabled one both give false; the path itself has to exist.
    return box && box->enabled();
}

void pointer_press_at(GameRun& run, Vec3 world) {
    const platform::Vec2 p = screen_of(run, world);
    // The move comes first, so the pointer is already in place when the press is handled in the
    // same frame.
    run.world.input().pointer_moved(p);
    run.world.input().pointer_pressed(p);
    run.step();
}

void pointer_move_to(GameRun& run, Vec3 world) {
    run.world.input().pointer_moved(screen_of(run, world));
    run.step();
}

double pointer_release(GameRun& run) {
    // Taken before the frame that handles the release, so tests can time what follows from the
    // moment of the drop.
    const double before = run.world.time();
    // Releases at the last moved-to position, so a drop lands where the previous move ended.
    run.world.input().pointer_released(run.world.input().pointer_position());
    run.step();
    return before;
}

double drag_object(GameRun& run, int number, Vec3 to) {
    // Read before the press, since the object may follow the pointer afterwards.
    const Vec3 from = inventory_object(run, number).world_position();
    pointer_press_at(run, from);
    // The halfway stop gives the drag a frame in between: from (0, 0) to (4, 2) it passes (2, 1).
    // With press, second move and release, the drag takes four frames.
    pointer_move_to(run, (from + to) * 0.5f);
    pointer_move_to(run, to);
    return pointer_release(run);
}

double drag_object_onto(GameRun& run, int number, const std::string& path) {
    // The target's position is read once before the press, so a target that moves during the drag
    // is not followed.
    return drag_object(run, number, run.at(path).world_position());
}

}  // namespace testing_support
