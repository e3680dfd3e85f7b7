// What the game manager requires of a scene (the validation checks), and the headless run of
// the fixture scene printing the state that start-up leaves.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "core/AudioManager.hpp"
#include "core/Global.hpp"
#include "core/scene_checks.hpp"
#include "core/state_json.hpp"
#include "runtime/scene_loader.hpp"
#include "support/case_name.hpp"
#include "support/escape_process.hpp"
#include "support/game_fixture.hpp"

using core::Global;
using platform::GameObject;
using testing_support::case_name;
using testing_support::GameRun;
using testing_support::ProcessResult;
using testing_support::run_escape;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Both the validation test and the headless run read this one scene file, so an edit to it has to
// keep the scene free of errors and warnings and also keep the state values expected at the end of
// the headless test.
const fs::path fixture_scene = fs::path(ESCAPE_TEST_DATA) / "game_scene.json";

// Runs the scene checks on a tree built in memory, without going through a file. Only the errors
// come back, so tests can compare the whole vector and an unexpected extra line fails them too.
std::vector<std::string> check(GameObject& root) {
    platform::ValidationReport report;
    core::check_game_scene(root, report);
    return report.errors;
}

// Used for failure messages: each entry ends with a line break, and an empty list gives an empty
// string.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

TEST(GameSceneCheck, TheSkeletonSceneHasEverything) {
    auto scene = testing_support::build_game_scene();
    EXPECT_EQ(check(*scene), std::vector<std::string>{});
    // The second pass reuses the same scene with the package build flag on, which brings in the
    // /black_mc requirement. The skeleton therefore has to carry that object even though ordinary
    // builds do without it.
    scene->get<Global>()->package_build = true;
    EXPECT_EQ(check(*scene), std::vector<std::string>{});
}

TEST(GameSceneCheck, TheFixtureSceneFileValidates) {
    testing_support::register_scene_layers();
    core::register_scene_checks();
    core::register_scene_checks();  // once is once, however often asked
    const platform::LoadResult r = platform::validate_scene(fixture_scene, fixture_scene.parent_path());
    EXPECT_TRUE(r.ok()) << joined(r.errors);
    EXPECT_EQ(r.warnings, std::vector<std::string>{});
}

// The requirements hang on a Global being present. A tree without one yields no errors at all,
// rather than a list of every missing part.
TEST(GameSceneCheck, AScriptSceneWithoutGameManagerIsNoGameScene) {
    auto scene = std::make_shared<GameObject>("root");
    scene->add_child("thing");
    EXPECT_EQ(check(*scene), std::vector<std::string>{});
}

// One way of breaking the skeleton scene. The damage function gets the root of a freshly built
// scene and must cause exactly one error, so a case that upsets two checks at once does not fit
// this table.
struct FaultCase {
    const char* what;
    std::function<void(GameObject& root)> damage;
    // Compared for equality with the full error text, including the leading colon and the object
    // path, so rewording a check means changing its row here.
    std::string line;  // the one error line expected
};

// GoogleTest finds this overload through the argument's namespace and prints the label instead of
// the raw bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }

// A renamed object stays in the tree with its children, but its old path no longer resolves. The
// result of find is dereferenced unchecked, so the path must exist in the skeleton scene.
void rename(GameObject& root, const char* path) { root.find(path)->set_name("renamed"); }

const FaultCase fault_cases[] = {
    {"title version", [](GameObject& r) { rename(r, "/Title/version"); }, ": /Title/version: missing object (needed by Global)"},
    {"exit popup", [](GameObject& r) { rename(r, "/Exit"); }, ": /Exit: missing object (needed by Global)"},
    {"inventory logo", [](GameObject& r) { rename(r, "/inventory/Web_logo"); },
     ": /inventory/Web_logo: missing object (needed by Global)"},
    {"close button", [](GameObject& r) { rename(r, "/zoom_container/zoom_close"); },
     ": /zoom_container/zoom_close: missing object (needed by Global)"},
    {"side-menu home", [](GameObject& r) { rename(r, "/Left_Menu/Home"); }, ": /Left_Menu/Home: missing object (needed by Global)"},
    {"unlock icon", [](GameObject& r) { rename(r, "/Left_Menu/Video_Btn/i_con"); },
     ": /Left_Menu/Video_Btn/i_con: missing object (needed by Global)"},
    {"testing part", [](GameObject& r) { rename(r, "/testing_mc/solve_Progress"); },
     ": /testing_mc/solve_Progress: missing object (needed by Global)"},
    {"completion score", [](GameObject& r) { rename(r, "/AndroidComplete/Score"); },
     ": /AndroidComplete/Score: missing object (needed by Global)"},
    {"no progress count", [](GameObject& r) { r.get<Global>()->total_progress_count = 0; },
     ": /: Global.total_progress_count: must be at least 1 (the progress steps of a whole game)"},
    {"canvas not the root", [](GameObject& r) { r.get<Global>()->Canvas = r.find("Title"); }, ": /: Global.Canvas: must be the scene root"},
    {"side menu not wired", [](GameObject& r) { r.get<Global>()->Left_menu_mc.reset(); }, ": /: Global.Left_menu_mc: not set"},
    {"testing overlay not wired", [](GameObject& r) { r.get<Global>()->testing_mc.reset(); }, ": /: Global.testing_mc: not set"},
    {"coin label not wired", [](GameObject& r) { r.get<Global>()->coin_txt.reset(); }, ": /: Global.coin_txt: not set"},
    {"black fade of a package build",
     [](GameObject& r) {
         // The flag is part of the damage: the black fade is required only of package builds, so
         // the rename alone would not produce the expected line.
         r.get<Global>()->package_build = true;
         rename(r, "/black_mc");
     },
     ": /black_mc: missing object (needed by Global (package build))"},
    {"sound modes",
     [](GameObject& r) {
         // Static, so the new parent still exists after the lambda returns and the scene is
         // checked. Moving Silent out leaves the Sound button with two children instead of three.
         static auto trash = std::make_shared<GameObject>("trash");
         r.find("/Left_Menu/Sound/Silent")->set_parent(*trash);
     },
     ": /Left_Menu/Sound: needs three children, one per sound mode (needed by Global)"},
    {"a sound of the game",
     [](GameObject& r) {
         // Position 3 depends on the order in which the skeleton scene lists its sounds. Inserting
         // one before it would erase a different sound and change the name in the expected line.
         auto& sounds = r.find("/AudioManager")->get<core::AudioManager>()->sounds;
         sounds.erase(sounds.begin() + 3);  // "clk_snd"; "Clk_snd" does not stand in for it
     },
     ": /AudioManager: AudioManager.sounds: no sound named clk_snd"},
    {"no audio manager",
     [](GameObject& r) {
         // Static for the same reason as in the sound modes case. With the whole object gone there
         // is no path left to name, so the error is reported against the root.
         static auto trash = std::make_shared<GameObject>("trash");
         r.find("/AudioManager")->set_parent(*trash);
     },
     ": /: no AudioManager in the scene (needed by Global)"},
};

class GameSceneFault : public ::testing::TestWithParam<FaultCase> {};

// Each case damages its own new scene, so rows cannot affect one another. The size is asserted
// first, which both proves that one fault gives one line and makes errors[0] valid to read.
TEST_P(GameSceneFault, IsReportedWithItsPath) {
    auto scene = testing_support::build_game_scene();
    GetParam().damage(*scene);
    const std::vector<std::string> errors = check(*scene);
    ASSERT_EQ(errors.size(), 1u) << joined(errors);
    EXPECT_EQ(errors[0], GetParam().line);
}

// GoogleTest allows only letters, digits and underscores in test names, so labels such as
// "side-menu home" cannot be used raw; case_name supplies the names.
INSTANTIATE_TEST_SUITE_P(Faults, GameSceneFault, ::testing::ValuesIn(fault_cases), case_name<FaultCase>);

// A complete game scene is hung under another object, so its root becomes /Canvas. The misplaced
// manager is the single error expected, with no missing-object lines beside it.
TEST(GameSceneCheck, TheGameManagerBelongsOnTheRoot) {
    auto inner = testing_support::build_game_scene();
    auto outer = std::make_shared<GameObject>("outer");
    inner->set_parent(*outer);
    EXPECT_EQ(check(*outer), std::vector<std::string>{": /Canvas: Global: the game manager must sit on the scene root"});
}

// ---- the headless run ------------------------------------------------------------------------

TEST(HeadlessState, TheFixtureScenePrintsTheStateStartUpLeaves) {
    TempDir dir;
    const fs::path script = dir.path() / "script.txt";
    // The stream is a temporary that closes at the end of this statement, so the script is
    // completely written before the other process opens it.
    std::ofstream(script) << "state\n";
    const ProcessResult r = run_escape("--headless --scene " + fixture_scene.string() + " --content " + ESCAPE_CONTENT_DIR +
                             " --save-dir " + (dir.path() / "save").string() + " --script " + script.string());
    ASSERT_EQ(r.code, 0);
    // The state line among the ad networks' lines of the start.
    const std::vector<nlohmann::json> states = testing_support::state_lines(r.out);
    // The script asks for the state once, so exactly one line may come back; this also guards the
    // states[0] below.
    ASSERT_EQ(states.size(), 1u);
    const nlohmann::json& printed = states[0];

    // The same scene file and settings started here, in this process.
    TempDir here;
    // A second directory keeps this run from loading the save that the other process has just
    // written; both runs start as new games.
    GameRun run(here.path());  // registers the script types the scene names
    std::string error;
    ASSERT_TRUE(run.settings.load_file(fs::path(ESCAPE_CONTENT_DIR) / "settings.json", error)) << error;
    run.settings.apply_environment();  // as the binary does
    platform::LoadResult loaded = platform::load_scene(fixture_scene, fixture_scene.parent_path());
    ASSERT_TRUE(loaded.ok()) << joined(loaded.errors);
    run.start(std::move(loaded.root));
    run.step();
    // Both sides are compared as parsed JSON, so spacing and key order in the printed line do not
    // matter.
    EXPECT_EQ(printed, nlohmann::json::parse(core::state_json()));

    // A testing build on the reference screen, with a new game's save written.
    EXPECT_EQ(printed["Coins"], 1000);
    EXPECT_EQ(printed["screen_fit"], 1);
    EXPECT_EQ(printed["inv_arr"], nlohmann::json({0, 0, 0, 0, 0}));
    EXPECT_EQ(printed["obj_arr"], nlohmann::json::array());
    EXPECT_EQ(printed["resume"], false);
    // Reads the file written by the other process: the 1000 testing coins must have reached the
    // save, not just the printed state.
    EXPECT_EQ(testing_support::read_save(dir.path() / "save" / "Escape.txt")->Coins, 1000);
}

}  // namespace
