// The screen's objects by name, as the web page lists them for screen readers: only labelled
// objects a press reaches, and a press from the list is the player's press (down, then up a step
// later), on the shipped title and rooms and on a small screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/screen_objects.hpp"
#include "app/script_runner.hpp"
#include "app/session.hpp"
#include "core/GameState.hpp"
#include "runtime/button.hpp"
#include "runtime/collider.hpp"
#include "runtime/focus.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/ui_image.hpp"
#include "support/game_fixture.hpp"
#include "support/shipped_session.hpp"

using app::ScreenObject;
using platform::GameObject;

namespace {

std::vector<std::string> labels(const std::vector<ScreenObject>& objects) {
    std::vector<std::string> out;
    for (const ScreenObject& o : objects) out.push_back(o.label);
    return out;
}

// Counts the calls its buttons make.
class Tally : public platform::ComponentOf<Tally> {
public:
    // Plain instance state, so each Screen starts its count from 0 and tests don't affect one
    // another.
    int calls = 0;
    void hit() { ++calls; }
    // Exposes hit under the string "hit", the same string Screen::ui writes into Button::method;
    // the two must stay equal for a press to be counted.
    static void describe(platform::TypeBuilder<Tally>& t) { t.method("hit", &Tally::hit); }
};

// Initialising this constant runs the registration before any test body starts; the returned true
// only gives the constant a value.
const bool registered = [] {
    platform::registry().add<Tally>("ScreenObjectsTally");
    return true;
}();

// A canvas with one click counter on its root. At scale 0.01 a position of -500 lies 5 world units
// left of the centre, and a 100 by 100 box is 1 unit wide. The tally pointer refers to a component
// held by the root, so it is usable only while the world keeps that root.
struct Screen {
    platform::World world;
    Tally* tally = nullptr;
    Screen() {
        auto root = std::make_shared<GameObject>("Canvas");
        root->local_scale = {0.01f, 0.01f, 1};
        tally = &root->add<Tally>();
        world.set_root(root);
    }
    // Adds a child reachable as "/" plus its name. The picture and the collider are added even
    // when button is false, so such an object can still lie in the way of a press. Objects at the
    // same position are told apart by order.
    GameObject& ui(const char* name, platform::Vec2 pos, int order, const char* label, bool button) {
        GameObject& g = world.root().add_child(name);
        g.local_position = {pos.x, pos.y, 0};
        g.rect_size = {100, 100};
        g.add<platform::UiImage>().sorting_order = order;
        g.add<platform::BoxCollider>().size = {100, 100};
        if (button) {
            auto& b = g.add<platform::Button>();
            // Every button calls the one Tally on the root, so calls gives the total of clicks and
            // not which button made them.
            b.target = &world.root();
            b.method = "hit";
        }
        g.set_label(label);
        return g;
    }
};

TEST(ScreenObjects, OnlyLabelledObjectsAPressReachesAreListed) {
    Screen s;
    s.ui("sound", {-500, 0}, 5, "Sound", true);
    s.ui("menu", {-300, 0}, 5, "", true);            // no label
    s.ui("hidden", {0, 0}, 5, "Hidden button", true);
    s.ui("cover", {0, 0}, 9, "", false);              // drawn over "hidden", takes its presses
    s.ui("picture", {300, 0}, 5, "Picture", false);   // a label, but nothing to press
    // The child has no label of its own; the exact comparison below shows that it neither adds an
    // entry nor changes its parent's.
    s.world.find("/sound")->add_child("glow");
    EXPECT_EQ(app::screen_objects(s.world), (std::vector<ScreenObject>{{"Sound", "/sound"}}));
    EXPECT_EQ(app::screen_objects_json(app::screen_objects(s.world)), R"([{"label":"Sound","path":"/sound"}])");
}

TEST(ScreenObjects, APressFromTheListIsDownThenUpAStepLater) {
    Screen s;
    s.ui("sound", {-500, 0}, 5, "Sound", true);
    s.ui("menu", {-300, 0}, 5, "", true);
    // A refused press returns false, both for an object that exists but has no label and for a
    // path that names nothing. The step and the zero count below confirm that neither refusal left
    // a click behind.
    EXPECT_FALSE(app::press_screen_object(s.world, "/menu")) << "not on the list";
    EXPECT_FALSE(app::press_screen_object(s.world, "/gone"));
    auto step = [&] { s.world.step(1.0f / 60); };
    step();
    EXPECT_EQ(s.tally->calls, 0);
    // True means only that the press was accepted. The count then reads 0 after the first step
    // (down), 1 after the second (up) and still 1 after the third.
    ASSERT_TRUE(app::press_screen_object(s.world, "/sound"));
    step();
    EXPECT_EQ(s.tally->calls, 0) << "the press alone is no click";
    step();
    EXPECT_EQ(s.tally->calls, 1);
    step();
    EXPECT_EQ(s.tally->calls, 1) << "one press, one click";
}

// The shipped game walked in through the list alone: the title's Play, the how-to-play page's
// Start, then the workshop's objects, listed in the order Tab walks them.
TEST(ShippedScreenObjects, TheTitleAndTheFirstRoomArePressedThroughTheList) {
    // Declared before the session so that it is destroyed after it: the save folder outlasts the
    // game that uses it.
    testing_support::TempDir dir;
    const std::unique_ptr<app::Session> shipped =
        testing_support::open_shipped_session(dir.path() / "save", platform::log::Level::error);
    ASSERT_TRUE(shipped);
    app::Session& session = *shipped;
    platform::World& world = session.world();
    auto wait = [&](float seconds) {
        // Steps while t is below seconds, so wait(frame) is exactly one step: t is 0 on the first
        // test and equals frame on the second.
        for (float t = 0; t < seconds; t += app::ScriptRunner::frame) session.step(app::ScriptRunner::frame);
    };
    // Reads the list afresh on each call, because a press can change the screen. The first object
    // with the label wins. A missing label records a failure naming what was listed and returns
    // false, which ends the test through the caller's ASSERT_TRUE.
    auto press = [&](const std::string& label) {
        for (const ScreenObject& o : app::screen_objects(world))
            if (o.label == label) return app::press_screen_object(world, o.path);
        ADD_FAILURE() << "no " << label << " among: " << testing::PrintToString(labels(app::screen_objects(world)));
        return false;
    };
    wait(1);
    const std::vector<std::string> title = labels(app::screen_objects(world));
    EXPECT_NE(std::find(title.begin(), title.end(), "Play"), title.end()) << testing::PrintToString(title);
    EXPECT_NE(std::find(title.begin(), title.end(), "Progress"), title.end());
    ASSERT_TRUE(press("Play"));
    // The press itself needs two steps to become a click, and the next label is looked up only
    // after the page has had time to change.
    wait(0.5f);
    ASSERT_TRUE(press("Start"));
    wait(1.5f);
    EXPECT_EQ(core::GameState::current_bg, 1);
    const std::vector<std::string> room = labels(app::screen_objects(world));
    // Checks that these are present, not that they are the whole list; the room may offer more.
    for (const char* expected : {"Blackboard", "Screwdriver", "Go right", "Hint"})
        EXPECT_NE(std::find(room.begin(), room.end(), expected), room.end()) << expected << " in "
                                                                              << testing::PrintToString(room);
    // The list reads in the order Tab walks the room.
    std::vector<std::string> tabbed;
    // One Tab for each listed object, with down and up in separate steps so that every round is a
    // new key press. The comparison holds only if the first Tab lands on room[0]. "(none)" keeps
    // the positions aligned when nothing has focus.
    for (size_t i = 0; i < room.size(); ++i) {
        world.input().key_pressed(platform::Key::tab);
        wait(app::ScriptRunner::frame);
        world.input().key_released(platform::Key::tab);
        wait(app::ScriptRunner::frame);
        platform::GameObject* focused = world.focus().focused();
        tabbed.push_back(focused ? focused->label() : "(none)");
    }
    EXPECT_EQ(tabbed, room);
    ASSERT_TRUE(press("Screwdriver"));
    wait(2);
    // Picking up the screwdriver shows as item number 1 somewhere in the inventory; its slot
    // doesn't matter.
    EXPECT_NE(std::find(core::GameState::inv_arr.begin(), core::GameState::inv_arr.end(), 1), core::GameState::inv_arr.end());
    ASSERT_TRUE(press("Go right"));
    wait(2);
    EXPECT_EQ(core::GameState::current_bg, 2);
}

}  // namespace
