// UI buttons call a method by name on their target when clicked.
#include <gtest/gtest.h>

#include "runtime/button.hpp"
#include "runtime/collider.hpp"
#include "runtime/log.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/world.hpp"

using namespace platform;

namespace {

// Records each call as text, so one string comparison checks both which overload of work the
// button chose and how its argument was converted. The registered name ButtonReceiver, not the
// class name, is what the button's error messages show.
class Receiver : public ComponentOf<Receiver> {
public:
    std::vector<std::string> calls;
    void plain() { calls.push_back("plain"); }
    void number(int n) { calls.push_back("number " + std::to_string(n)); }
    // A null object is recorded as "null" instead of being dereferenced.
    void object(GameObject* g) { calls.push_back("object " + (g ? g->name() : std::string("null"))); }
    static void describe(TypeBuilder<Receiver>& t) {
        t.method("plain", &Receiver::plain).method("number", &Receiver::number).method("object", &Receiver::object);
    }
};

// The initializer runs before main, so the type is in the registry before the first fixture is
// built.
const bool registered = [] {
    registry().add<Receiver>("ButtonReceiver");
    return true;
}();

struct ButtonTest : ::testing::Test {
    ButtonTest() {
        auto root = std::make_shared<GameObject>("root");
        // At this scale the 100 by 50 collider below covers 1 by 0.5 world units.
        root->local_scale = {0.01f, 0.01f, 1};
        receiver = &root->add_child("manager").add<Receiver>();
        auto& b = root->add_child("button");
        b.add<BoxCollider>().size = {100, 50};
        button = &b.add<Button>();
        button->target = &receiver->game_object();
        world.set_root(root);
    }
    // Each pointer event gets its own 1/60 s step, so press, move and release reach the button in
    // separate frames. The move comes before the release, which lets a press end off the button.
    void press_release(Vec2 press_px, Vec2 release_px) {
        world.input().pointer_pressed(press_px);
        world.step(1 / 60.f);
        world.input().pointer_moved(release_px);
        world.step(1 / 60.f);
        world.input().pointer_released(release_px);
        world.step(1 / 60.f);
    }
    World world;
    // Both pointers refer to components in the tree that the world's root keeps alive, so they
    // hold until another root is set.
    Receiver* receiver;
    Button* button;
    const Vec2 centre{800, 360}, away{100, 100};
};

TEST_F(ButtonTest, ClickCallsTheBoundMethodWithItsArgument) {
    struct Case {
        const char* method;
        const char* argument;
        const char* call;
    } cases[] = {{"plain", "", "plain"},
                 {"number", "42", "number 42"},
                 {"number", " -7 ", "number -7"},  // read as every scene number is
                 {"object", "/button", "object button"}};
    for (auto& c : cases) {
        receiver->calls.clear();
        // The same button is rebound between clicks, so a method or argument kept from an earlier
        // case would fail the next one.
        button->method = c.method;
        button->argument = c.argument;
        press_release(centre, centre);
        EXPECT_EQ(receiver->calls, std::vector<std::string>{c.call}) << c.method;
    }
}

TEST_F(ButtonTest, NoClickWhenReleasedElsewhereOrNotInteractable) {
    button->method = "plain";
    // One press starts on the button and ends off it, the next does the reverse. Neither counts as
    // a click, and the calls are checked only once, at the end.
    press_release(centre, away);
    press_release(away, centre);
    button->interactable = false;
    press_release(centre, centre);
    EXPECT_TRUE(receiver->calls.empty());
}

TEST_F(ButtonTest, ABadBindingIsLoggedAndCallsNothing) {
    log::Capture cap;
    button->method = "number";
    button->argument = "many";
    // Calling click() directly skips the pointer and exposes its result, which is false for an
    // argument that does not convert and for an unknown method name.
    EXPECT_FALSE(button->click());
    button->method = "missing";
    EXPECT_FALSE(button->click());
    EXPECT_TRUE(cap.contains(log::Level::error, "/button: Button: ButtonReceiver.number takes int, not \"many\""));
    EXPECT_TRUE(cap.contains(log::Level::error, "/button: Button: no component on /manager has a method missing"));
    EXPECT_TRUE(receiver->calls.empty());
}

}  // namespace
