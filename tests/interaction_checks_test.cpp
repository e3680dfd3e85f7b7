// What `escape validate` requires of the interaction scripts' scene: a scene with a hotspot of
// each kind of spot, the book, buttons, collectables, the strip, boards of every kind and doors
// of every kind passes without a line, and each fault in the table gives exactly its one line.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Global.hpp"
#include "runtime/collider.hpp"
#include "runtime/sprite.hpp"
#include "runtime/ui_image.hpp"
#include "scene/Area_Show.hpp"
#include "scene/Click_fun.hpp"
#include "scene/Container_Zoom.hpp"
#include "scene/Custom_Script.hpp"
#include "scene/Door_script.hpp"
#include "scene/HitScript.hpp"
#include "scene/Inventory_Script.hpp"
#include "scene/Object_Collect.hpp"
#include "scene/Zoom_Touch.hpp"
#include "scene/box_add.hpp"
#include "scene/interaction_checks.hpp"
#include "support/case_name.hpp"
#include "support/drop_fixture.hpp"
#include "support/inventory_fixture.hpp"
#include "support/zoom_fixture.hpp"

using core::Global;
using platform::GameObject;
using testing_support::BoardSpec;
using testing_support::case_name;

namespace {

// The scene check is tested by damage: a scene that passes without a line is built, one thing in
// it is broken, and the check must then give exactly the expected line. Small helpers add buttons,
// collectables, doors and boards, and others find, remove or replace objects by path. Each row of
// the fault table pairs a damaging function with its line, and the parameterised test builds a new
// scene for every row. The table therefore relies on the undamaged scene staying free of errors
// and warnings, which a test of its own confirms.
GameObject& add(GameObject& parent, const std::string& name, bool active = true) {
    GameObject& g = parent.add_child(name);
    g.set_active(active);
    return g;
}

// Gives an existing object the collider and script that a button needs and returns the same
// object. Calls can therefore be nested: the sound button below is added, made a button and then
// given its child off in one expression.
GameObject& make_button(GameObject& button) {
    button.add<platform::BoxCollider>().size = {60, 60};
    button.add<scene::Click_fun>();
    return button;
}

// Builds an object with all the components the check asks of a collectable: sprite, collider and
// script. The name must hold "obj" followed by the number, as in obj4. The script is returned so
// the caller can set removal lists and conditions on it.
scene::Object_Collect& add_collectable(GameObject& room, const std::string& name, scene::effectz effect) {
    GameObject& object = add(room, name);
    object.add<platform::Sprite>();
    object.add<platform::BoxCollider>().size = {80, 80};
    auto& collect = object.add<scene::Object_Collect>();
    // The effect decides which global effect object must be set. Thunder1 calls for
    // Global.obj_coll_eff and BlueStar for Global.BlueStar_eff, and the fault rows clear each in
    // turn.
    collect.appear_effect = effect;
    return collect;
}

// Adds a door with a collider and, unless parts is false, the children panel and object. A
// flipping door needs both children. The door number is read after the first four characters of
// the name, so door3 gives 3 and card5 gives 5.
scene::Door_script& add_door(GameObject& parent, const std::string& name, bool parts = true) {
    GameObject& door = add(parent, name);
    door.add<platform::BoxCollider>().size = {80, 80};
    if (parts) {
        add(door, "panel");
        // The open side starts inactive, so at first the panel alone is shown.
        add(door, "object", false);
    }
    return door.add<scene::Door_script>();
}

// Describes a board for the drop fixture at the given x, with y fixed at 100. The numbers in
// hit_arr are the objects the board takes: {3} is a single-hit board, {11, 12, 13} a multi-hit
// one.
BoardSpec board(const std::string& name, float x, std::vector<int> hit_arr) {
    BoardSpec setup;
    setup.name = name;
    setup.position = {x, 100, 0};
    setup.hit_arr = std::move(hit_arr);
    return setup;
}

// The drop scene (strip, boards, Container_Zoom) with:
//   boards in Bg1: board2 (single, 3), board5 (multi 11 to 13, hit type 2), key_hit1 (the
//     first keyhole, board 91, tagged and a trigger), board7 (the final board, 8);
//   hotspots zoom1 (the finisher; seen_true, an end condition, an Area_Show) and spot2 (zoom 2:
//     its first four characters are free), with zoom1 and zoom2 under the zoom container, and
//     both cursors;
//   the book page book1 and Book_close, Zoom_Book {"0", "obj1"}, the icon's UiImage;
//   buttons: zoom_close, inventory/i_btn/ipanel_down and ipanel_up, inventory/sound (with off),
//     inventory/share;
//   collectables in Bg1: obj1 (Thunder1), obj4 (removes 3 once obj1 is held), obj9 (BlueStar);
//   doors: door8 (zooming) in zoom view 1; in Bg1 door1 (plain), door3 (a drawer sliding to
//     (0, -2)), card5 (a flip), door4 (uses up 4, marks clue 9).
std::shared_ptr<GameObject> build_checked_scene() {
    // The order matters, because the lines below adjust the boards by index: 0 is board2, 1 is
    // board5, 2 is key_hit1 and 3 is board7. A new board belongs at the end, or the indices must
    // follow.
    std::vector<BoardSpec> boards{board("board2", -400, {3}), board("board5", -100, {11, 12, 13}),
                                  board("key_hit1", 200, {6}), board("board7", 400, {8})};
    // A multi-hit board needs numbers that run on by one from the first, as 11, 12, 13 do, with a
    // gap of the same number under its panel for each.
    boards[1].Hit_Type = 2;
    boards[2].panel_animation = true;
    boards[2].pictures = false;
    // A keyhole's name carries no board number, so it must be given here. Left at 0, the check
    // reports it.
    boards[2].Board_val = 91;
    // A board with this scale counts as the final board, which needs its child char and the
    // completion banner. Setting the same value on board2 in the fault table asks for a figure it
    // does not have.
    boards[3].char_scale = 2;
    auto root = testing_support::build_drop_scene(boards);
    Global& global = *root->get<Global>();
    GameObject& room = *root->find("Bg1");
    GameObject& keyhole = *room.find_child("key_hit1");
    // A keyhole must be tagged Finish and its collider must be a trigger, because it is a drop
    // target. Two fault rows undo these settings one at a time.
    keyhole.set_tag("Finish");
    keyhole.get<platform::BoxCollider>()->is_trigger = true;

    GameObject& views = *global.zoom_container;
    scene::Zoom_Touch& lamp = testing_support::add_hotspot(room, "zoom1", -600);
    // Entries are seen_arr indices from 0 to 314, separated by commas, so this list names 4 and 6.
    lamp.seen_true = "4,6";
    // Terms are a lower-case keyword, obj, seen, code or door, followed by a number. Here they are
    // seen 4 and door 3; a fault row shows that "Door2" with a capital is refused.
    lamp.zoom_end_conditions = "seen4,door3";
    lamp.game_object().add<scene::Area_Show>().zoom_view_end = "code1";
    testing_support::add_hotspot(room, "spot2", -500);
    // Global.Zoom_Touch must point to an object with a Zoom_Touch script, since that one finishes
    // solved views. The hotspot zoom1 takes this part too, so no extra object is needed.
    global.Zoom_Touch = &lamp.game_object();
    // Each hotspot needs a view named "zoom" plus its number. The number comes after four
    // characters of the hotspot's name, so zoom1 leads to this view and spot2 to zoom2 below.
    GameObject& zoom1 = add(views, "zoom1", false);
    add(views, "zoom2", false);
    make_button(*views.find_child("zoom_close"));
    // Two cursors are needed, as the second is shown over zoom hotspots. A fault row cuts the list
    // to one.
    root->find("Custom_Script")->get<scene::Custom_Script>()->cursor_arr = {{"cursors/normal.png"}, {"cursors/zoom.png"}};

    auto& container = *views.get<scene::Container_Zoom>();
    // The index of an entry is the page number: entry 0 is "0", and entry 1, "obj1", is the
    // condition for the page book1. A page book4 would need an entry 4, which this list does not
    // have.
    container.Zoom_Book = {"0", "obj1"};
    add(add(*container.Zoom_Book_mc, "book1", false), "hint");
    add(*container.Zoom_Book_mc, "Book_close", false);
    // The book icon needs a UiImage to be able to fade. The fault table replaces the icon with a
    // bare object to take that component away.
    root->find("Left_Menu/Book/i_con")->add<platform::UiImage>();

    GameObject& inventory = *root->find("inventory");
    make_button(*root->find("inventory/i_btn/ipanel_down"));
    make_button(add(*inventory.find_child("i_btn"), "ipanel_up"));
    // The sound button needs the child off, its paused look, unlike the share button below.
    add(make_button(add(inventory, "sound")), "off", false);
    make_button(add(inventory, "share"));

    add_collectable(room, "obj1", scene::effectz::Thunder1);
    scene::Object_Collect& uses_up = add_collectable(room, "obj4", scene::effectz::None);
    // One object is removed here, object 3. At most two can be: the list "3,4,5" in the fault
    // table draws a warning that only the first two go.
    uses_up.iobj_remove = "3";
    uses_up.iobj_conditions = "obj1";
    add_collectable(room, "obj9", scene::effectz::BlueStar);

    // A zooming door reacts only while a zoom view is open, so it has to sit inside one. The same
    // setting on a door in the room is reported as a warning.
    add_door(zoom1, "door8").zooming = true;
    add_door(room, "door1");
    scene::Door_script& drawer = add_door(room, "door3");
    drawer.moveY = -2;
    // The sliding part is a child of the door. It must not be an object that holds the door, such
    // as the room, because opening would then slide the door along with it.
    drawer.move_clip = &add(drawer.game_object(), "drawer", false);
    add_door(room, "card5").skew_effect = true;
    scene::Door_script& key_door = add_door(room, "door4");
    // Object 4 is used up by the door. Object numbers run from 1 to 314, while the clue on the
    // next line is a seen_arr index, whose range starts at 0.
    key_door.iobj_remove = 4;
    key_door.saw_another_hint = 9;
    return root;
}

// Errors and warnings are kept apart, so a test can tell a fault reported with the wrong severity
// from a correct one.
struct Lines {
    std::vector<std::string> errors, warnings;
};

// Runs the check on a new report each time and returns its two lists by value, so nothing carries
// over from one call to the next.
Lines check(GameObject& root) {
    platform::ValidationReport report;
    scene::check_interaction_scene(root, report);
    return {report.errors, report.warnings};
}

TEST(InteractionChecks, TheCheckedSceneHasEverything) {
    auto scene = build_checked_scene();
    const Lines lines = check(*scene);
    // Comparing with an empty list, instead of asking whether the list is empty, makes a failure
    // print the lines that were reported.
    EXPECT_EQ(lines.errors, std::vector<std::string>{});
    EXPECT_EQ(lines.warnings, std::vector<std::string>{});
}

// Nothing is asked of parts the scene does not use, nor of a scene without a game manager.
TEST(InteractionChecks, AskOnlyForWhatTheSceneUses) {
    auto skeleton = testing_support::build_game_scene();
    // Only errors are compared for this bare scene, so a warning would not fail the test.
    EXPECT_EQ(check(*skeleton).errors, std::vector<std::string>{});

    auto no_game = std::make_shared<GameObject>("Canvas");
    // Neither zoomX nor boardX has a number, which is a fault in a scene with a Global. This root
    // has none, so both must pass without an error.
    add(*no_game, "zoomX").add<scene::Zoom_Touch>();
    add(*no_game, "boardX").add<scene::HitScript>();
    EXPECT_EQ(check(*no_game).errors, std::vector<std::string>{});
}

// ---- one line per fault ------------------------------------------------------------------------

GameObject& trash() {
    // Being static, the bin outlives the scene of every case. Objects moved here leave the tree
    // that the check walks, and they gather over the run, which does no harm since no test looks
    // inside.
    static auto bin = std::make_shared<GameObject>("trash");
    return *bin;
}

// The path must exist in the scene, as the result of find is used without a test. After renaming
// an object in the passing scene, change the paths used with it too.
void remove_object(GameObject& root, const char* path) { root.find(path)->set_parent(trash()); }

// The object at `path` again, as a plain object without components or children.
GameObject& replace(GameObject& root, const char* path) {
    GameObject& old = *root.find(path);
    GameObject& parent = *old.parent();
    // The name is taken as a copy before the object is moved away, so the new object can be given
    // the same one.
    const std::string name = old.name();
    // The old object leaves before the new one is added, so the parent never has two children with
    // this name and later look-ups by path reach the bare one.
    old.set_parent(trash());
    return add(parent, name);
}

// Fetches a script by path and type for a fault to edit. Both the object and the component must be
// there, since each pointer is followed without a test.
template <class T>
T& script(GameObject& root, const char* path) {
    return *root.find(path)->get<T>();
}

// The Global sits on the root itself, so no path is needed here, while the two helpers below look
// up fixed paths.
Global& global(GameObject& root) { return *root.get<Global>(); }
scene::Custom_Script& effects(GameObject& root) { return script<scene::Custom_Script>(root, "/Custom_Script"); }
scene::Container_Zoom& container(GameObject& root) { return script<scene::Container_Zoom>(root, "/zoom_container"); }

// One row of the fault table. The damage is a function and not a value, so it can be applied to
// whichever scene the test has just built.
struct FaultCase {
    const char* what;
    std::function<void(GameObject& root)> damage;
    // The full text expected from the check, including the leading colon and the object's path. It
    // is compared whole, so any change of wording in the check needs the same change here.
    std::string line;
    // Rows that leave this out expect an error; the rows expecting a warning end with true.
    bool warning = false;  // the line is a warning, not an error
};

// GoogleTest finds this function by the argument's type and prints the description when a case
// fails. Without it the value would be shown as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }

// Every row must cause one fault and no side effects that add a second line. Renaming spot2 to
// zoom315, for example, also leaves it without a view, yet only the number outside 1 to 314 is
// expected. Where a change would bring a second complaint, the row repairs that part itself, as
// the one with two inner lists does by adding a view.
const FaultCase fault_cases[] = {
    // zoom hotspots
    {"hotspot name without a number", [](GameObject& r) { r.find("/Bg1/spot2")->set_name("spotX"); },
     ": /Bg1/spotX: Zoom_Touch: the name needs the zoom number after its first 4 characters"},
    {"zoom number beyond the flag tables", [](GameObject& r) { r.find("/Bg1/spot2")->set_name("zoom315"); },
     ": /Bg1/zoom315: Zoom_Touch: zoom number 315 is outside 1 to 314"},
    {"hotspot without its view", [](GameObject& r) { r.find("/Bg1/spot2")->set_name("zoom9"); },
     ": /Bg1/zoom9: Zoom_Touch: no zoom view /zoom_container/zoom9"},
    {"end condition with a capital keyword",
     [](GameObject& r) { script<scene::Zoom_Touch>(r, "/Bg1/zoom1").zoom_end_conditions = "seen4,Door2"; },
     ": /Bg1/zoom1: Zoom_Touch.zoom_end_conditions: \"seen4,Door2\": term \"Door2\" is not obj, seen, code or door "
     "followed by a number"},
    {"seen list with a negative index", [](GameObject& r) { script<scene::Zoom_Touch>(r, "/Bg1/zoom1").seen_true = "4,-6"; },
     ": /Bg1/zoom1: Zoom_Touch.seen_true: \"4,-6\": \"-6\" is not a seen_arr index (0 to 314)"},
    {"seen list with a word", [](GameObject& r) { script<scene::Zoom_Touch>(r, "/Bg1/zoom1").seen_true = "4,x"; },
     ": /Bg1/zoom1: Zoom_Touch.seen_true: \"4,x\": \"x\" is not a seen_arr index (0 to 314)"},
    {"negative solve delay", [](GameObject& r) { script<scene::Zoom_Touch>(r, "/Bg1/spot2").hide_show_time = -1; },
     ": /Bg1/spot2: Zoom_Touch.hide_show_time: a delay cannot be negative"},
    {"final zoom without its figure", [](GameObject& r) { script<scene::Zoom_Touch>(r, "/Bg1/spot2").char_scale = 1.5f; },
     ": /Bg1/spot2: Zoom_Touch.char_scale: the final zoom needs its child char"},
    {"no finisher", [](GameObject& r) { global(r).Zoom_Touch.reset(); },
     ": /: Global.Zoom_Touch: needs a Zoom_Touch (it finishes solved zoom views)"},
    {"close button without its script", [](GameObject& r) { replace(r, "/zoom_container/zoom_close"); },
     ": /zoom_container/zoom_close: missing component Click_fun (needed by Zoom_Touch)"},
    {"no zoom cursor", [](GameObject& r) { effects(r).cursor_arr.resize(1); },
     ": /Custom_Script: Custom_Script.cursor_arr: needs a second cursor (shown over zoom hotspots)"},
    {"no inner backdrop", [](GameObject& r) { remove_object(r, "/zoom_container/ibg"); },
     ": /zoom_container/ibg: missing object (needed by Zoom_Touch)"},
    {"no open effect", [](GameObject& r) { effects(r).open_eff.reset(); },
     ": /Custom_Script: Custom_Script.open_eff: not set (played at opened doors and solved zoom spots)"},
    // inner views and the book
    {"inner list without an object", [](GameObject& r) { container(r).inner3 = "x,40"; },
     ": /zoom_container: Container_Zoom.inner3: \"x,40\": \"x\" is not an inventory object number (1 to 314)"},
    {"inner list with a clue beyond the table", [](GameObject& r) { container(r).inner3 = "19,40,400"; },
     ": /zoom_container: Container_Zoom.inner3: \"19,40,400\": \"400\" is not a seen_arr index (0 to 314)"},
    {"inner list without its view", [](GameObject& r) { container(r).inner5 = "4"; },
     ": /zoom_container: Container_Zoom.inner5: no inner view /zoom_container/inner5"},
    {"two inner lists for one object",
     [](GameObject& r) {
         container(r).inner5 = "19";
         // The view for inner5 is added so that its absence is not reported as well. What remains
         // is object 19 standing in two lists, this one and inner3.
         add(*r.find("/zoom_container"), "inner5", false);
     },
     ": /zoom_container: Container_Zoom.inner5: object 19 already opens inner view 3"},
    {"book condition with an empty term", [](GameObject& r) { container(r).Zoom_Book[1] = "obj1,"; },
     ": /zoom_container: Container_Zoom.Zoom_Book: entry 1 \"obj1,\": an empty term"},
    {"book page without its condition", [](GameObject& r) { add(add(*r.find("/Zoom_Book"), "book4"), "hint"); },
     ": /zoom_container: Container_Zoom.Zoom_Book: no entry 4 for the page /Zoom_Book/book4"},
    {"book page beyond the book", [](GameObject& r) { add(add(*r.find("/Zoom_Book"), "book30"), "hint"); },
     ": /Zoom_Book/book30: a book page's zoom number must be below 25"},
    {"book without its close control", [](GameObject& r) { remove_object(r, "/Zoom_Book/Book_close"); },
     ": /Zoom_Book/Book_close: missing object (needed by Container_Zoom)"},
    {"book button without its no-page mark", [](GameObject& r) { remove_object(r, "/Left_Menu/Book/no_hint"); },
     ": /Left_Menu/Book/no_hint: missing object (needed by Container_Zoom)"},
    {"book icon that cannot fade", [](GameObject& r) { replace(r, "/Left_Menu/Book/i_con"); },
     ": /Left_Menu/Book/i_con: missing component UiImage (needed by Container_Zoom)"},
    {"a second container", [](GameObject& r) { r.find("/Bg1")->add<scene::Container_Zoom>(); },
     ": /Bg1: Container_Zoom: belongs on the zoom container (Global.zoom_container)"},
    // buttons and the inventory panel
    {"button the table does not know", [](GameObject& r) { make_button(add(*r.find("/inventory"), "hint_btn")); },
     ": /inventory/hint_btn: Click_fun: \"hint_btn\" has no action of its own: its click only saves", true},
    {"button without a collider", [](GameObject& r) { add(*r.find("/Bg1"), "share").add<scene::Click_fun>(); },
     ": /Bg1/share: missing component BoxCollider (needed by Click_fun)"},
    {"sound button without its paused look", [](GameObject& r) { remove_object(r, "/inventory/sound/off"); },
     ": /inventory/sound/off: missing object (needed by Click_fun (sound))"},
    {"store link without an address", [](GameObject& r) { make_button(*r.find("/inventory/Android_link")); },
     ": /: Global.android: not set (the address /inventory/Android_link opens)"},
    {"no up arrow", [](GameObject& r) { remove_object(r, "/inventory/i_btn/ipanel_up"); },
     ": /inventory/i_btn/ipanel_up: missing object (needed by the inventory panel)"},
    {"down arrow without its script", [](GameObject& r) { replace(r, "/inventory/i_btn/ipanel_down"); },
     ": /inventory/i_btn/ipanel_down: missing component Click_fun (needed by the inventory panel)"},
    {"no top marker", [](GameObject& r) { remove_object(r, "/inventory/i_btn/up_limit"); },
     ": /inventory/i_btn/up_limit: missing object (needed by the inventory panel)"},
    {"window upside down", [](GameObject& r) { r.find("/inventory/i_btn/bot_limit")->local_position.y = 500; },
     ": /inventory/i_btn/up_limit: the window's top marker must be above /inventory/i_btn/bot_limit"},
    // collectables
    {"collectable not named obj", [](GameObject& r) { r.find("/Bg1/obj4")->set_name("key4"); },
     ": /Bg1/key4: Object_Collect: only an object whose name holds \"obj\" can be collected"},
    {"collectable without a number", [](GameObject& r) { r.find("/Bg1/obj4")->set_name("objX"); },
     ": /Bg1/objX: Object_Collect: the name needs the object number after its first 3 characters"},
    {"collectable filler", [](GameObject& r) { r.find("/Bg1/obj4")->set_name("obj0"); },
     ": /Bg1/obj0: Object_Collect: object number 0 is outside 1 to 314"},
    {"collectable without a flying picture",
     [](GameObject& r) {
         // The path asks for picture 9 on every pass: once one is moved out, the next takes its
         // place, so the loop empties the list from 9 upwards. Pictures below 9 stay, which keeps
         // obj1 and obj4 valid and leaves obj9 as the only collectable at fault.
         for (int i = 9; i <= testing_support::inventory_objects; ++i) r.find("/tween_mc/#9")->set_parent(trash());
     },
     ": /Bg1/obj9: Object_Collect: Global.tween_mc /tween_mc has no picture 9"},
    {"collectable without a sprite",
     [](GameObject& r) {
         GameObject& object = add(*r.find("/Bg1"), "obj5");
         // The collider and script are added by hand because add_collectable would also add the
         // sprite. The number 5 is within range, so the missing sprite is the only fault.
         object.add<platform::BoxCollider>();
         object.add<scene::Object_Collect>();
     },
     ": /Bg1/obj5: missing component Sprite (needed by Object_Collect)"},
    {"removal of a word", [](GameObject& r) { script<scene::Object_Collect>(r, "/Bg1/obj4").iobj_remove = "3,x"; },
     ": /Bg1/obj4: Object_Collect.iobj_remove: \"3,x\": \"x\" is not an inventory object number (1 to 314)"},
    {"removal of a negative object", [](GameObject& r) { script<scene::Object_Collect>(r, "/Bg1/obj4").iobj_remove = "-3"; },
     ": /Bg1/obj4: Object_Collect.iobj_remove: \"-3\": \"-3\" is not an inventory object number (1 to 314)"},
    {"removal of three objects", [](GameObject& r) { script<scene::Object_Collect>(r, "/Bg1/obj4").iobj_remove = "3,4,5"; },
     ": /Bg1/obj4: Object_Collect.iobj_remove: \"3,4,5\": only the first two objects are removed", true},
    {"removal condition with digits inside a term",
     [](GameObject& r) { script<scene::Object_Collect>(r, "/Bg1/obj4").iobj_conditions = "obj1x2"; },
     ": /Bg1/obj4: Object_Collect.iobj_conditions: \"obj1x2\": term \"obj1x2\" has more than a number after its keyword"},
    {"Thunder1 without its effect", [](GameObject& r) { global(r).obj_coll_eff.reset(); },
     ": /: Global.obj_coll_eff: not set (the Thunder1 appear effect of /Bg1/obj1)"},
    {"BlueStar without its effect", [](GameObject& r) { global(r).BlueStar_eff.reset(); },
     ": /: Global.BlueStar_eff: not set (the BlueStar appear effect of /Bg1/obj9)"},
    {"no collect effect", [](GameObject& r) { effects(r).obj_col_eff.reset(); },
     ": /Custom_Script: Custom_Script.obj_col_eff: not set (played where an object is collected)"},
    {"flying picture without its trail", [](GameObject& r) { r.find("/tween_mc/effect")->set_name("trail"); },
     ": /tween_mc/effect: missing object (needed by Object_Collect)"},
    // the strip and its slot template
    {"inventory box not wired", [](GameObject& r) { global(r).box_add.reset(); },
     ": /: Global.box_add: needs a box_add (the inventory strip)"},
    {"a second inventory box", [](GameObject& r) { add(*r.find("/inventory"), "extra").add<scene::box_add>(); },
     ": /inventory/extra: box_add: a second inventory box: the strip would be built twice"},
    {"slot template in the column", [](GameObject& r) { r.find("/templates/iBox")->set_parent(*r.find("/inventory/Boxes")); },
     ": /: Global.iBox: the slot template /inventory/Boxes/iBox cannot sit in the inventory column"},
    {"slot template object misnamed", [](GameObject& r) { r.find("/templates/iBox/7")->set_name("seven"); },
     ": /templates/iBox/seven: object 7 of the slot template must be named 7"},
    {"slot template object without its script", [](GameObject& r) { add(*r.find("/templates/iBox"), "21"); },
     ": /templates/iBox/21: missing component Inventory_Script (needed by box_add)"},
    {"inventory script outside the template", [](GameObject& r) { add(*r.find("/Bg1"), "loose").add<scene::Inventory_Script>(); },
     ": /Bg1/loose: Inventory_Script: belongs on a child of the slot template (Global.iBox)"},
    {"no hit effect", [](GameObject& r) { effects(r).hit_eff.reset(); },
     ": /Custom_Script: Custom_Script.hit_eff: not set (played where an inventory object is used)"},
    {"object beyond the slot template", [](GameObject& r) { script<scene::HitScript>(r, "/Bg1/board2").hit_arr = {30}; },
     ": /Bg1/board2: HitScript.hit_arr: the slot template /templates/iBox has no object 30"},
    // use targets
    {"board not named board", [](GameObject& r) { r.find("/Bg1/board2")->set_name("shelf2"); },
     ": /Bg1/shelf2: HitScript: a board's name must hold \"board\": the drop rules find boards by it"},
    {"board without a number", [](GameObject& r) { r.find("/Bg1/board2")->set_name("boardX"); },
     ": /Bg1/boardX: HitScript: the name needs the board number after its first 5 characters"},
    {"board taking nothing", [](GameObject& r) { script<scene::HitScript>(r, "/Bg1/board2").hit_arr.clear(); },
     ": /Bg1/board2: HitScript.hit_arr: lists no object: the board would be complete from the start"},
    {"board taking the filler", [](GameObject& r) { script<scene::HitScript>(r, "/Bg1/board2").hit_arr = {0}; },
     ": /Bg1/board2: HitScript.hit_arr: object 0 is outside 1 to 314"},
    {"single-hit board without a collider",
     [](GameObject& r) { add(*r.find("/Bg1"), "board9").add<scene::HitScript>().hit_arr = {9}; },
     ": /Bg1/board9: missing component BoxCollider (needed by HitScript)"},
    {"multi-hit numbers out of order", [](GameObject& r) { script<scene::HitScript>(r, "/Bg1/board5").hit_arr = {11, 13, 12}; },
     ": /Bg1/board5: HitScript.hit_arr: the numbers of a multi-hit board run on by one from the first"},
    {"multi-hit board missing a gap", [](GameObject& r) { remove_object(r, "/Bg1/board5/panel/12"); },
     ": /Bg1/board5: HitScript.hit_arr: no gap /Bg1/board5/panel/12"},
    {"multi-hit board without its panel", [](GameObject& r) { remove_object(r, "/Bg1/board5/panel"); },
     ": /Bg1/board5/panel: missing object (needed by HitScript (multi-hit board))"},
    {"gap without a picture", [](GameObject& r) { replace(r, "/Bg1/board5/panel/13"); },
     ": /Bg1/board5/panel/13: missing component Sprite (needed by HitScript)"},
    {"hit type of neither kind", [](GameObject& r) { script<scene::HitScript>(r, "/Bg1/board5").Hit_Type = 3; },
     ": /Bg1/board5: HitScript.Hit_Type: 3 fills gap 0 whatever is dropped", true},
    {"kept panel that is not there",
     [](GameObject& r) {
         // Both changes are needed. A single-hit board may do without a panel, as board9 above
         // does, and the fault arises only when the board is also told to keep one.
         script<scene::HitScript>(r, "/Bg1/board2").Panel_Active = true;
         remove_object(r, "/Bg1/board2/panel");
     },
     ": /Bg1/board2: HitScript.Panel_Active: keeps the panel, but the board has none"},
    {"final board without its figure", [](GameObject& r) { script<scene::HitScript>(r, "/Bg1/board2").char_scale = 2; },
     ": /Bg1/board2: HitScript.char_scale: the final board needs its child char"},
    {"no completion banner", [](GameObject& r) { remove_object(r, "/complete"); },
     ": /complete: missing object (needed by the final zoom or board)"},
    {"hint beyond the table", [](GameObject& r) { script<scene::HitScript>(r, "/Bg1/board2").Saw_Another_Hint = 400; },
     ": /Bg1/board2: HitScript.Saw_Another_Hint: 400 is not a seen_arr index (0 to 314)"},
    {"a third keyhole", [](GameObject& r) { r.find("/Bg1/key_hit1")->set_name("key_hit3"); },
     ": /Bg1/key_hit3: HitScript: a keyhole is named key_hit1 or key_hit2"},
    {"keyhole listing another flag", [](GameObject& r) { script<scene::HitScript>(r, "/Bg1/key_hit1").hit_arr = {50}; },
     ": /Bg1/key_hit1: HitScript.hit_arr: a keyhole lists the flag its key sets: [6]"},
    {"keyhole without its board number", [](GameObject& r) { script<scene::HitScript>(r, "/Bg1/key_hit1").Board_val = 0; },
     ": /Bg1/key_hit1: HitScript.Board_val: not set: a keyhole's name carries no board number"},
    {"keyhole untagged", [](GameObject& r) { r.find("/Bg1/key_hit1")->set_tag("Untagged"); },
     ": /Bg1/key_hit1: tag: a keyhole is a drop target: its tag is Finish"},
    {"keyhole with a solid collider",
     [](GameObject& r) { r.find("/Bg1/key_hit1")->get<platform::BoxCollider>()->is_trigger = false; },
     ": /Bg1/key_hit1: BoxCollider.is_trigger: a keyhole's collider must be a trigger"},
    {"keyhole panel that does not animate", [](GameObject& r) { replace(r, "/Bg1/key_hit1/panel"); },
     ": /Bg1/key_hit1/panel: missing component Animation (needed by HitScript (keyhole))"},
    // doors
    {"door without a number", [](GameObject& r) { r.find("/Bg1/door1")->set_name("doorX"); },
     ": /Bg1/doorX: Door_script: the name needs the door number after its first 4 characters"},
    {"door number beyond the table", [](GameObject& r) { script<scene::Door_script>(r, "/Bg1/door1").door_val = 400; },
     ": /Bg1/door1: Door_script.door_val: door 400 is outside 1 to 314"},
    {"door of two flips", [](GameObject& r) { script<scene::Door_script>(r, "/Bg1/card5").loop_skew_effect = true; },
     ": /Bg1/card5: Door_script.loop_skew_effect: a door flips once (skew_effect) or back and forth (loop_skew_effect), "
     "not both"},
    {"flip without its open side", [](GameObject& r) { remove_object(r, "/Bg1/card5/object"); },
     ": /Bg1/card5: Door_script.skew_effect: a flipping door needs the children panel and object"},
    {"flip that slides", [](GameObject& r) { script<scene::Door_script>(r, "/Bg1/card5").moveX = 2; },
     ": /Bg1/card5: Door_script.moveX: a flipping door does not slide when clicked, yet shows moved after a restart", true},
    {"drawer sliding its room",
     [](GameObject& r) { script<scene::Door_script>(r, "/Bg1/door3").move_clip = r.find("/Bg1"); },
     ": /Bg1/door3: Door_script.move_clip: /Bg1 holds the door: opening would slide the door with it"},
    {"door using up a negative number", [](GameObject& r) { script<scene::Door_script>(r, "/Bg1/door4").iobj_remove = -3; },
     ": /Bg1/door4: Door_script.iobj_remove: object -3 is outside 1 to 314"},
    {"door clue beyond the table", [](GameObject& r) { script<scene::Door_script>(r, "/Bg1/door4").saw_another_hint = 315; },
     ": /Bg1/door4: Door_script.saw_another_hint: 315 is not a seen_arr index (0 to 314)"},
    {"negative door delay", [](GameObject& r) { script<scene::Door_script>(r, "/Bg1/door1").Animation_Time = -0.5f; },
     ": /Bg1/door1: Door_script.Animation_Time: a delay cannot be negative"},
    {"zoom door in a room", [](GameObject& r) { script<scene::Door_script>(r, "/Bg1/door1").zooming = true; },
     ": /Bg1/door1: Door_script.zooming: outside the zoom views the door never opens: it reacts only while one is open",
     true},
    // area spots
    {"area condition beyond the table", [](GameObject& r) { script<scene::Area_Show>(r, "/Bg1/zoom1").zoom_view_end = "code400"; },
     ": /Bg1/zoom1: Area_Show.zoom_view_end: \"code400\": term \"code400\" is outside the flag tables (0 to 314)"},
};

// The check reads a number as the game does: spaces around it are the game's too.
TEST(InteractionChecks, NumbersWithSpacesAroundThemPass) {
    auto scene = build_checked_scene();
    // The spaces stand before, between and after the numbers, and the list must still read as 4
    // and 6. The fault rows show the other side: "4,x" is refused because x is no number.
    script<scene::Zoom_Touch>(*scene, "/Bg1/zoom1").seen_true = " 4, 6 ";
    script<scene::Object_Collect>(*scene, "/Bg1/obj4").iobj_remove = " 3";
    const Lines lines = check(*scene);
    EXPECT_EQ(lines.errors, std::vector<std::string>{});
    EXPECT_EQ(lines.warnings, std::vector<std::string>{});
}

// The book opens page "book" + n for zoom n: another spelling is no page, whatever it holds.
TEST(InteractionChecks, OnlyThePagesTheBookOpensAreChecked) {
    auto scene = build_checked_scene();
    GameObject& overlay = *container(*scene).Zoom_Book_mc;
    // Read loosely, these names would give pages -1, 1, 1 and 30, and 30 is beyond the limit of
    // 25. The fault table has book30 reported for that, but book30x is not a name the book would
    // ever ask for, so it must pass.
    for (const char* name : {"book-1", "book01", "book 1", "book30x"}) add(add(overlay, name, false), "hint");
    const Lines lines = check(*scene);
    EXPECT_EQ(lines.errors, std::vector<std::string>{});
    EXPECT_EQ(lines.warnings, std::vector<std::string>{});
}

// The fixture holds no state of its own; it only carries the row, so cases cannot influence each
// other through it.
class InteractionFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(InteractionFault, IsReportedAsOneLine) {
    const FaultCase& c = GetParam();
    // The damage changes the scene for good, so each case builds its own and the rows can run in
    // any order or alone.
    auto scene = build_checked_scene();
    c.damage(*scene);
    const Lines lines = check(*scene);
    // The second vector stays empty and stands for the list that must have no lines.
    const std::vector<std::string> expected{c.line}, none;
    // Both lists are checked for each row. A row marked as a warning expects no errors and one
    // warning, the others the reverse, so an extra line or one in the wrong list fails the case.
    EXPECT_EQ(lines.errors, c.warning ? none : expected);
    EXPECT_EQ(lines.warnings, c.warning ? expected : none);
}

// A row added to the table becomes a test by itself. Its name is produced by case_name from the
// row, so descriptions should differ from one another, as GoogleTest requires unique test names.
INSTANTIATE_TEST_SUITE_P(Faults, InteractionFault, ::testing::ValuesIn(fault_cases), case_name<FaultCase>);

}  // namespace
