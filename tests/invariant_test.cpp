// The engine's invariants hold in the build the tests run (RelWithDebInfo, NDEBUG defined): each
// programming error below stops the process with the broken condition named.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "formats/invariant.hpp"
#include "runtime/draw_list.hpp"
#include "runtime/game_object.hpp"
#include "runtime/registry.hpp"
#include "runtime/tween.hpp"
#include "runtime/world.hpp"
#include "support/case_name.hpp"

namespace {

using namespace platform;

class Twice : public ComponentOf<Twice> {
public:
    void call() {}
    // Both entries carry the name "call", and the clash matters when the type is registered, which
    // the last case does.
    static void describe(TypeBuilder<Twice>& t) { t.method("call", &Twice::call).method("call", &Twice::call); }
};

// Two separate types, so that a shared name in the registry is a clash between types.
class First : public ComponentOf<First> {};
class Second : public ComponentOf<Second> {};

struct InvariantCase {
    const char* what;
    // Runs in the death test's child process, so what it registers or breaks does not reach the
    // other cases.
    std::function<void()> fault;
    const char* message;  // a regular expression for the line on standard error
};

const InvariantCase invariant_cases[] = {
    {"a plain condition", [] { ESCAPE_ASSERT(1 + 1 == 3); }, "invariant broken: 1 \\+ 1 == 3"},
    {"a front-end empties a service slot",
     [] {
         World world;
         world.services().http = nullptr;
         world.step(0.02f);
     },
     "invariant broken: services_\\.audio && .*services_\\.http"},
    {"a tween's callback steps the world it runs in",
     [] {
         World world;
         GameObject& thing = world.root().add_child("thing");
         // The move lasts 0.01 s and a step covers 0.02 s, so the callback falls due while a step
         // is still running and calls step() from inside it.
         world.tweens().move(thing, {1, 0, 0}, 0.01f).on_complete([&] { world.step(0.02f); });
         for (int i = 0; i < 3; ++i) world.step(0.02f);
     },
     "invariant broken: !stepping_"},
    {"a reference to an object no scene tree owns",
     [] {
         // A local variable has no shared owner, which is the condition the Ref needs.
         GameObject loose("loose");
         Ref<GameObject> ref(&loose);
     },
     "invariant broken: !object_\\.expired\\(\\)"},
    {"a quad before any draw item",
     [] {
         DrawList list;
         // begin() alone opens no item, so the quad has nothing to belong to.
         list.begin(Camera{});
         list.add_quad({});
     },
     "invariant broken: !items_\\.empty\\(\\)"},
    {"a type name registered for a second type",
     [] {
         registry().add<First>("InvariantSameName");
         registry().add<Second>("InvariantSameName");
     },
     "invariant broken: named == by_name_\\.end\\(\\)"},
    {"describe() names two methods alike", [] { registry().add<Twice>("InvariantTwice"); },
     "invariant broken: names_unique\\(ref\\.methods\\)"},
};

class Invariant : public ::testing::TestWithParam<InvariantCase> {};

TEST_P(Invariant, StopsTheProcessNamingTheCondition) {
    // The threadsafe style starts the test binary afresh for the child instead of continuing from
    // a fork of this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fault that returns normally fails the test, and so does a death whose standard error lacks
    // the message.
    EXPECT_DEATH(GetParam().fault(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Engine, Invariant, ::testing::ValuesIn(invariant_cases),
                         testing_support::case_name<InvariantCase>);

}  // namespace
