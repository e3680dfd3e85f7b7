// One-clip animations: clip files on disk, playback on the real frame loop, faults in clips.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "runtime/animation.hpp"
#include "runtime/asset_cache.hpp"
#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "runtime/sprite.hpp"
#include "runtime/world.hpp"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Step length for run(), which turns seconds into whole frames: 0.25 s is 15 steps, 1 s is 60. The
// tolerance leaves room for the float error that builds up over that many additions.
constexpr float frame = 1.0f / 60.0f;
constexpr float tol = 1e-4f;

// Runs a one-shot closure in its next on_update.
class Script : public ComponentOf<Script> {
public:
    std::function<void()> next_update;
    void on_update() override {
        if (!next_update) return;
        // The closure is moved out before it is called, so that it may itself set next_update for
        // a later update. The slot is then cleared by hand, because a moved-from std::function is
        // valid but not guaranteed to be empty.
        auto fn = std::move(next_update);
        next_update = nullptr;
        fn();
    }
};

// Initialised at namespace scope, so the type is registered before a test body can add a Script.
// The bool exists to give the lambda something to initialise.
const bool registered = [] {
    registry().add<Script>("AnimationTestScript");
    return true;
}();

// A fresh content folder for clip files; the clip cache is keyed by path, so every test
// writes to a folder of its own.
class ContentFolder {
public:
    // The process id keeps test processes running side by side apart, and the counter keeps
    // folders within one process apart: process 4242 gets animation_test_4242_0, then
    // animation_test_4242_1.
    ContentFolder() {
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("animation_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        fs::create_directories(dir_ / "anims");
    }
    // Uses the error_code overload, since an exception leaving a destructor would end the whole
    // test run. A folder that cannot be removed is left behind.
    ~ContentFolder() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // A copy would share the folder, and whichever object died first would delete it under the
    // other.
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    const fs::path& dir() const { return dir_; }
    // Writes anims/<name> and returns its content path.
    std::string write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the caller can load the file.
        std::ofstream(dir_ / "anims" / name) << text;
        return "anims/" + name;
    }

private:
    fs::path dir_;
};

// Five tracks with different last keys, so some tracks run out before the clip does. Opacity and
// active end at 0.5 and must hold their last value up to 1. The path is relative to the object
// with the Animation, and an empty path means that object itself.
const char* door_clip = R"({
  "length": 1,
  "tracks": [
    { "path": "", "property": "local_position",
      "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [2, 0, 0] } ] },
    { "path": "", "property": "local_euler.z",
      "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": 90 } ] },
    { "path": "panel", "property": "opacity",
      "keys": [ { "time": 0, "value": 1 }, { "time": 0.5, "value": 0 } ] },
    { "path": "object", "property": "active",
      "keys": [ { "time": 0, "value": false }, { "time": 0.5, "value": true } ] },
    { "path": "panel/inner", "property": "local_scale.x",
      "keys": [ { "time": 0, "value": 1 }, { "time": 0.5, "value": 3 }, { "time": 1, "value": 1 } ] }
  ]
})";

// Leaves out both the length and the path: the length then comes from the last key, 1 s, and the
// track acts on the object with the Animation. Position y is twice the clip time, which is what
// the expected values below rest on.
const char* slide_clip = R"({ "tracks": [ { "property": "local_position.y",
  "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": 2 } ] } ] })";

// root / door (Animation) / panel (sprite) / inner, and door / object.
struct AnimationTest : ::testing::Test {
    // Declaration order matters here: assets is built from content.dir(), so content must come
    // first. The world comes after assets because it is given a pointer to them, and members are
    // destroyed in reverse order.
    ContentFolder content;
    AssetCache assets{content.dir()};
    World world;
    // Borrowed pointers into the tree that start() builds; null until it has run.
    GameObject* door = nullptr;
    GameObject* panel = nullptr;
    GameObject* inner = nullptr;
    GameObject* object = nullptr;
    Sprite* sprite = nullptr;
    Animation* anim = nullptr;

    // Builds the scene with the animation's fields set, then starts it.
    void start(const std::string& clip_path, bool play_automatically = true, bool loop = false) {
        auto root = std::make_shared<GameObject>("root");
        door = &root->add_child("door");
        panel = &door->add_child("panel");
        sprite = &panel->add<Sprite>();
        inner = &panel->add_child("inner");
        object = &door->add_child("object");
        anim = &door->add<Animation>();
        // The fields are set before set_root(), because playback may begin there: tests see the
        // first frame applied as soon as start() returns, without a step. The assets must be in
        // the services by then for the same reason.
        anim->clip.path = clip_path;
        anim->play_automatically = play_automatically;
        anim->loop = loop;
        world.services().assets = &assets;
        world.set_root(root);
    }

    void run(float seconds) {
        // Rounds to the nearest frame count; plain truncation could lose a step when the division
        // lands just under a whole number, such as 14.9999 for 0.25 s.
        for (long i = std::lround(seconds / frame); i > 0; --i) world.step(frame);
    }
    // Takes a point in world time rather than a duration. Small drift in world.time() disappears
    // in the rounding of run(), and a time already passed gives no steps.
    void run_to(float t) { run(t - float(world.time())); }
};

TEST_F(AnimationTest, PlaysEveryTrackAtChosenTimes) {
    start(content.write("door.clip.json", door_clip));
    EXPECT_TRUE(anim->is_playing());
    EXPECT_FLOAT_EQ(anim->clip_length(), 1.0f);
    // The first frame is shown at once.
    EXPECT_FALSE(object->active_self());
    EXPECT_EQ(sprite->color.a, 1);

    struct Probe {
        float at, x, euler_z, alpha, inner_x;
        bool object_active;
    };
    // At 0.25 the position is 2 * 0.25 = 0.5, the angle 90 * 0.25 = 22.5, and opacity is halfway
    // to its key at 0.5. At 0.75 opacity holds 0, while the inner scale is halfway from 3 back to
    // 1. The active flag does not blend: it stays false until the key at 0.5.
    const Probe probes[] = {
        {0.25f, 0.5f, 22.5f, 0.5f, 2.0f, false},
        {0.5f, 1.0f, 45.0f, 0.0f, 3.0f, true},
        {0.75f, 1.5f, 67.5f, 0.0f, 2.0f, true},
        {1.0f, 2.0f, 90.0f, 0.0f, 1.0f, true},
    };
    for (const Probe& p : probes) {
        // The rows share one playback, so their times must ascend.
        run_to(p.at);
        SCOPED_TRACE(testing::Message() << "at " << p.at);
        EXPECT_NEAR(door->local_position.x, p.x, tol);
        EXPECT_NEAR(door->local_euler.z, p.euler_z, 1e-3f);
        EXPECT_NEAR(sprite->color.a, p.alpha, tol);
        EXPECT_NEAR(inner->local_scale.x, p.inner_x, tol);
        EXPECT_EQ(inner->local_scale.y, 1);  // one-axis tracks leave the other axes
        EXPECT_EQ(object->active_self(), p.object_active);
    }
    EXPECT_FALSE(anim->is_playing());
    // Steps on past the end to show that a finished clip keeps its last values instead of
    // returning to the start.
    run(0.5f);
    EXPECT_EQ(door->local_position.x, 2);
}

TEST_F(AnimationTest, LoopWrapsAround) {
    start(content.write("slide.clip.json", slide_clip), true, true);
    // The clip is 1 s long, so 1.25 wraps to 0.25 and y is 0.5; further down, 3.5 wraps to 0.5 and
    // y is 1.
    run_to(1.25f);
    EXPECT_TRUE(anim->is_playing());
    EXPECT_NEAR(door->local_position.y, 0.5f, 1e-3f);
    run_to(3.5f);
    EXPECT_NEAR(door->local_position.y, 1.0f, 1e-3f);
    // 3.5 + 2.3 = 5.8, passing the ends at 4 and 5. The remainder 0.8 gives y = 1.6, so a single
    // subtraction of the length would not be enough.
    world.step(2.3f);  // wraps twice in one step
    EXPECT_NEAR(door->local_position.y, 1.6f, 1e-3f);
}

TEST_F(AnimationTest, WaitsForPlayAndPlayRestarts) {
    start(content.write("slide.clip.json", slide_clip), false);
    run(0.5f);
    EXPECT_FALSE(anim->is_playing());
    EXPECT_EQ(door->local_position.y, 0);

    anim->play();
    run(0.5f);
    EXPECT_NEAR(door->local_position.y, 1.0f, tol);
    anim->play();
    EXPECT_EQ(door->local_position.y, 0);  // back to the first frame at once
    run(0.25f);
    EXPECT_NEAR(door->local_position.y, 0.5f, tol);
}

TEST_F(AnimationTest, PlayDuringAStepAdvancesFromTheNextStep) {
    start(content.write("slide.clip.json", slide_clip), false);
    auto& s = world.root().add<Script>();  // on the root: updated before the animation
    // The step that runs this must show the first key and not advance. If it counted, y would
    // already be 2/60, about 0.033, and the check after the next 30 steps would be off by the same
    // amount.
    s.next_update = [&] { anim->play(); };
    world.step(frame);
    EXPECT_EQ(door->local_position.y, 0);
    run(0.5f);
    EXPECT_NEAR(door->local_position.y, 1.0f, tol);
}

TEST_F(AnimationTest, TimeScaleZeroFreezesIt) {
    start(content.write("slide.clip.json", slide_clip));
    run(0.25f);
    world.time_scale = 0;
    // Sixty steps pass without moving the clip, which stays at 0.25 with y at 0.5 and still counts
    // as playing. Once the scale is back, it goes on from there to 0.5.
    run(1.0f);
    EXPECT_NEAR(door->local_position.y, 0.5f, tol);
    EXPECT_TRUE(anim->is_playing());
    world.time_scale = 1;
    run(0.25f);
    EXPECT_NEAR(door->local_position.y, 1.0f, tol);
}

TEST_F(AnimationTest, StopAndDisableLeaveTheValuesAndEnablingPlaysAgain) {
    start(content.write("slide.clip.json", slide_clip));
    run(0.25f);
    anim->stop();
    run(0.25f);
    EXPECT_NEAR(door->local_position.y, 0.5f, tol);
    EXPECT_FALSE(anim->is_playing());

    anim->play();
    // play() after stop() starts over: half a second gives y = 1, where resuming from 0.25 would
    // give 1.5.
    run(0.5f);
    // Disabling ends the playback rather than pausing it, so is_playing() turns false while the
    // values stay.
    anim->set_enabled(false);
    run(0.25f);
    EXPECT_NEAR(door->local_position.y, 1.0f, tol);
    EXPECT_FALSE(anim->is_playing());
    anim->set_enabled(true);  // play_automatically: from the start again
    EXPECT_EQ(door->local_position.y, 0);
    EXPECT_TRUE(anim->is_playing());
}

TEST(ClipParseTest, ClipLengthIsGivenOrTheLastKey) {
    struct Case {
        const char* text;
        float length;
    };
    // A given length wins over the keys, 2.5 against a last key at 0.5. Without one, the latest
    // key of all tracks counts, so 0.5 and 0.75 give 0.75, and a clip with no tracks has length 0.
    const Case cases[] = {
        {R"({"length": 2.5, "tracks": [{"property": "opacity", "keys": [{"time": 0.5, "value": 1}]}]})", 2.5f},
        {R"({"tracks": [{"property": "opacity", "keys": [{"time": 0.5, "value": 1}]},
                        {"property": "active", "keys": [{"time": 0, "value": true}, {"time": 0.75, "value": false}]}]})",
         0.75f},
        {R"({"tracks": []})", 0.0f},
    };
    for (const Case& c : cases) {
        const ClipLoad r = parse_clip(c.text, "x.clip.json");
        ASSERT_TRUE(r.clip) << r.error;
        EXPECT_FLOAT_EQ(r.clip->length, c.length) << c.text;
    }
}

TEST(ClipParseTest, EveryPropertyNameParses) {
    // Single-number properties come first, then whole vectors, which need a list of three. The
    // active property takes true or false and is parsed in the length test above.
    for (const char* name : {"local_position.x", "local_position.y", "local_position.z", "local_scale.x", "local_scale.y",
                             "local_scale.z", "local_euler.x", "local_euler.y", "local_euler.z", "opacity", "fill_amount"}) {
        const std::string text = std::string(R"({"tracks": [{"property": ")") + name +
                                 R"(", "keys": [{"time": 0, "value": 1}]}]})";
        EXPECT_TRUE(parse_clip(text, "x").clip) << name;
    }
    for (const char* name : {"local_position", "local_scale", "local_euler"}) {
        const std::string text = std::string(R"({"tracks": [{"property": ")") + name +
                                 R"(", "keys": [{"time": 0, "value": [1, 2, 3]}]}]})";
        EXPECT_TRUE(parse_clip(text, "x").clip) << name;
    }
}

TEST(ClipParseTest, BadClipsGiveAClearError) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Balanced brackets, so the text is valid JSON and fails on depth alone. It is used as the
    // length, and the depth has to be reported rather than the wrong type.
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    // Some rows hold two faults and so fix the order of the checks: an unknown property is
    // reported before its empty key list, and a bad path before the missing keys.
    const Case cases[] = {
        {"not json", "door.clip.json: not valid JSON"},
        {"[]", "door.clip.json: expected an object with \"tracks\""},
        {R"({"tracks": 3})", "door.clip.json: tracks: expected a list"},
        {R"({"trakcs": []})", "door.clip.json: unknown key \"trakcs\""},
        {R"({"tracks": [7]})", "door.clip.json: tracks[0]: expected an object"},
        {R"({"tracks": [{"property": "rotation", "keys": []}]})",
         "door.clip.json: tracks[0].property: unknown property \"rotation\""},
        {R"({"tracks": [{"keys": []}]})", "tracks[0].property: expected a property name"},
        {R"({"tracks": [{"path": 3, "property": "opacity"}]})", "tracks[0].path: expected a string"},
        {R"({"tracks": [{"property": "opacity"}]})", "tracks[0].keys: expected a list of at least one key"},
        {R"({"tracks": [{"property": "opacity", "keys": []}]})", "tracks[0].keys: expected a list of at least one key"},
        {R"({"tracks": [{"property": "opacity", "keys": [{"time": -1, "value": 1}]}]})",
         "tracks[0].keys[0].time: expected a number of seconds, 0 or more"},
        {R"({"tracks": [{"property": "opacity", "keys": [{"time": 1, "value": 1}, {"time": 0.5, "value": 0}]}]})",
         "tracks[0].keys[1].time: keys must be in time order"},
        {R"({"tracks": [{"property": "opacity", "keys": [{"time": 0}]}]})", "tracks[0].keys[0].value: missing"},
        {R"({"tracks": [{"property": "opacity", "keys": [{"time": 0, "value": 1, "ease": 2}]}]})",
         "tracks[0].keys[0]: unknown key \"ease\""},
        {R"({"tracks": [{"property": "local_scale", "keys": [{"time": 0, "value": [1, 2]}]}]})",
         "tracks[0].keys[0].value: expected 3 numbers"},
        {R"({"tracks": [{"property": "opacity", "keys": [{"time": 0, "value": true}]}]})",
         "tracks[0].keys[0].value: expected a number"},
        {R"({"tracks": [{"property": "active", "keys": [{"time": 0, "value": 1}]}]})",
         "tracks[0].keys[0].value: expected true or false"},
        {R"({"tracks": [], "length": -2})", "door.clip.json: length: expected a number of seconds, 0 or more"},
        {R"({"tracks": [{"property": "opacity", "keys": [{"time": 0, "value": 1}]}, 5]})", "tracks[1]: expected an object"},
        {R"({"tracks": [], "length": )" + deep + "}", "door.clip.json: nested deeper than 32 levels"},
    };
    for (const Case& c : cases) {
        const ClipLoad r = parse_clip(c.text, "door.clip.json");
        EXPECT_FALSE(r.clip) << c.text;
        // Matches a part of the message, which lets rows leave out the file name.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.text << "\n  gave: " << r.error;
    }
}

TEST_F(AnimationTest, FilesAreReadOnceAndFaultsAreCachedToo) {
    const std::string path = content.write("slide.clip.json", slide_clip);
    const ClipLoad& a = load_clip(content.dir() / path);
    // The detour through .. names the same file, so it must find the same cache entry. Equal
    // addresses prove that both calls returned one stored result.
    const ClipLoad& b = load_clip(content.dir() / "anims/../anims/slide.clip.json");
    ASSERT_TRUE(a.clip);
    EXPECT_EQ(&a, &b);
    const ClipLoad& missing = load_clip(content.dir() / "anims/none.clip.json");
    EXPECT_FALSE(missing.clip);
    EXPECT_NE(missing.error.find("none.clip.json: no such file"), std::string::npos) << missing.error;
}

TEST_F(AnimationTest, ABadClipIsReportedOnceAndDoesNothing) {
    // Capturing begins before start(), since the clip is loaded and its fault logged from there.
    // The explicit play() afterwards must not log a second error.
    log::Capture logs;
    start(content.write("bad.clip.json", R"({"tracks": [{"property": "spin", "keys": []}]})"));
    anim->play();
    run(0.5f);
    EXPECT_FALSE(anim->is_playing());
    EXPECT_EQ(anim->clip_length(), 0);
    EXPECT_EQ(door->local_position, (Vec3{0, 0, 0}));
    EXPECT_EQ(logs.count(log::Level::error), 1u);
    EXPECT_TRUE(logs.contains(log::Level::error, "/door: Animation: "));
    EXPECT_TRUE(logs.contains(log::Level::error, "bad.clip.json: tracks[0].property: unknown property \"spin\""));
}

TEST_F(AnimationTest, AMissingTrackObjectIsSkippedWithAWarning) {
    log::Capture logs;
    // The first track names no existing object, and the second fades an object to which start()
    // gave no Sprite. Each is dropped with its own warning, and the third must still play.
    start(content.write("partial.clip.json", R"({"tracks": [
        {"path": "nowhere", "property": "local_position.x", "keys": [{"time": 0, "value": 5}]},
        {"path": "object", "property": "opacity", "keys": [{"time": 0, "value": 0}]},
        {"path": "", "property": "local_position.y", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}]})"));
    run(0.5f);
    EXPECT_NEAR(door->local_position.y, 0.5f, tol);
    EXPECT_TRUE(logs.contains(log::Level::warning, "no object at \"nowhere\""));
    EXPECT_TRUE(logs.contains(log::Level::warning, "/door/object has no renderer to fade"));
}

TEST_F(AnimationTest, ACopyAnimatesItsOwnSubtree) {
    start(content.write("door.clip.json", door_clip), false);
    anim->play();
    run(0.25f);
    // Copied mid-play: the copy has the fields, not the playback.
    GameObject& copy = world.instantiate(*door, world.root());
    auto* copy_anim = copy.get<Animation>();
    ASSERT_NE(copy_anim, nullptr);
    EXPECT_EQ(copy_anim->clip.path, anim->clip.path);
    EXPECT_FALSE(copy_anim->is_playing());
    run(0.25f);
    EXPECT_NEAR(door->local_position.x, 1.0f, tol);
    // The copy was taken at 0.25 s with x at 0.5 and keeps that value while the original moves on
    // to 1, so the two share no playback state.
    EXPECT_NEAR(copy.local_position.x, 0.5f, tol);

    copy_anim->play();
    // The copy is now 0.5 s into its own run, with x at 1 and its own object switched on, while
    // the original has played 0.25 + 0.25 + 0.5 = 1 s and stands at its end.
    run(0.5f);
    EXPECT_NEAR(copy.local_position.x, 1.0f, tol);
    EXPECT_TRUE(copy.find("object")->active_self());
    EXPECT_NEAR(door->local_position.x, 2.0f, tol);
}

TEST(AnimationTypeTest, RegisteredUnderItsSceneName) {
    // Names are looked up as strings, so renaming the type, a field or a method in the
    // registration shows up here rather than as a compile error.
    const TypeInfo* t = registry().find("Animation");
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->field("clip"), nullptr);
    EXPECT_EQ(t->field("clip")->kind, FieldKind::clip);
    EXPECT_NE(t->field("play_automatically"), nullptr);
    EXPECT_NE(t->field("loop"), nullptr);
    EXPECT_NE(t->method("play"), nullptr);
    EXPECT_NE(t->method("stop"), nullptr);
}

}  // namespace
