// The eleven puzzle views of the shipped game (content/puzzles/zoom11..21.json), each included
// into the puzzle fixture scene in place of its own views: the scene checks find nothing to
// report, the solve lines the walkthrough pastes open every view by playing it, and the game's
// own rules, searched, accept what the views ship (shortest sliding solution, a solvable crate
// level, a jump start that comes down to one peg, a reachable rack answer, a sliding board that
// can reach its answer).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/Global.hpp"
#include "core/register_types.hpp"
#include "runtime/registry.hpp"
#include "runtime/scene_loader.hpp"
#include "puzzles/Sukoban_Auto1.hpp"
#include "puzzles/Swap_All_in_One.hpp"
#include "puzzles/Swap_Move.hpp"
#include "puzzles/Swap_Puzzle2.hpp"
#include "puzzles/register_types.hpp"
#include "core/Property.hpp"
#include "scene/register_types.hpp"
#include "support/escape_process.hpp"
#include "support/game_fixture.hpp"
#include "support/jump_solver.hpp"
#include "support/move_puzzle_solver.hpp"
#include "support/sokoban_solver.hpp"
#include "support/swap_move_solver.hpp"
#include "support/swap_solver.hpp"

using nlohmann::json;
using testing_support::GameRun;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

const bool registered = [] {
    auto& r = platform::registry();
    if (!r.find("Global")) core::register_types(r);
    if (!r.find("Property")) scene::register_types(r);
    if (!r.find("NumberLock")) puzzles::register_types(r);
    return true;
}();

constexpr int first_zoom = 11, last_zoom = 21;
constexpr int start_coins = 1000;  // the fixture's testing build

const fs::path content = ESCAPE_CONTENT_DIR;

std::string solve_lines(int zoom) {
    return testing_support::read_bytes(content / "walkthrough" / "solve" / ("zoom" + std::to_string(zoom) + ".txt"));
}

// The dial lock opens once the dial knob, object 5, is on its spindle (a drop in its view that
// marks clue 30; the fixture marks it on entering the room, the shipped scene's tests drop it);
// the bookcase panel's exchange board needs the oil can, object 4, held.
constexpr int knob = 5, knob_on_spindle = 30, oil_can = 4;
constexpr int held_objects[] = {knob, oil_can};

json& child_named(json& object, std::string_view name) {
    for (json& child : object["children"])
        if (child["name"] == name) return child;
    throw std::runtime_error("the fixture scene has no " + std::string(name));
}

// Object pictures 2..knob beside the fixture's object 1 (slots and flights need one per object).
void add_object_pictures(json& holder) {
    json& children = holder["children"];
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]["name"] == "1") {
            for (int k = knob; k >= 2; --k) {
                json copy = children[i];
                copy["name"] = std::to_string(k);
                children.insert(children.begin() + long(i) + 1, copy);
            }
            return;
        }
}

// The puzzle fixture with the shipped views under its zoom container (its own views dropped),
// a room hotspot for each, every view's hint seen on entering the room and the objects the views
// need lying in the room (copies of the fixture's object 1).
json shipped_scene() {
    json scene = json::parse(testing_support::read_bytes(fs::path(ESCAPE_TEST_DATA) / "puzzle_scene.json"));
    json& global = scene["components"][0];
    global["Zoom_Touch"] = "/Bg1/zoom" + std::to_string(first_zoom);
    global["total_progress_count"] = last_zoom - first_zoom + 1;
    for (json& child : scene["children"]) {
        if (child["name"] == "Bg1") {
            json hotspot = child_named(child, "zoom2");
            const json object1 = child_named(child, "obj1");
            child["children"] = json::array();
            for (const int n : held_objects) {
                json object = object1;
                object["name"] = "obj" + std::to_string(n);
                object["transform"]["position"][0] = object1["transform"]["position"][0].get<int>() +
                                                     150 * int(child["children"].size());
                child["children"].push_back(object);
            }
            std::string seen = std::to_string(knob_on_spindle);
            for (int n = first_zoom; n <= last_zoom; ++n) {
                const int i = n - first_zoom;
                hotspot["name"] = "zoom" + std::to_string(n);
                hotspot["transform"]["position"] = {-650 + (i % 6) * 150, 200 - (i / 6) * 150};
                child["children"].push_back(hotspot);
                seen += "," + std::to_string(n);
            }
            for (json& c : child["components"])
                if (c["type"] == "Bg_Enter") c["seen_true"] = seen;
        } else if (child["name"] == "zoom_container") {
            json kept = json::array();
            for (const json& part : child["children"])
                if (!part["name"].get<std::string>().starts_with("zoom") || part["name"] == "zoom_close") kept.push_back(part);
            for (int n = first_zoom; n <= last_zoom; ++n)
                kept.push_back({{"include", "puzzles/zoom" + std::to_string(n) + ".json"}});
            child["children"] = kept;
        }
    }
    add_object_pictures(child_named(scene, "tween_mc"));
    add_object_pictures(child_named(child_named(scene, "templates"), "iBox"));
    return scene;
}

fs::path write_scene(const TempDir& dir) {
    const fs::path file = dir.path() / "shipped_puzzles.json";
    std::ofstream(file) << shipped_scene().dump(1);
    return file;
}

platform::LoadResult load_shipped(const TempDir& dir) {
    (void)registered;
    return platform::load_scene(write_scene(dir), content);
}

template <class T>
T& puzzle_of(platform::GameObject& root, int zoom) {
    platform::GameObject* view = root.find("zoom_container/zoom" + std::to_string(zoom));
    if (!view || !view->get<T>()) throw std::runtime_error("zoom" + std::to_string(zoom) + " lacks its puzzle");
    return *view->get<T>();
}

TEST(ShippedPuzzles, ValidateWithoutFaultOrWarning) {
    TempDir dir;
    testing_support::expect_clean_scene(write_scene(dir));
}

// ---- solved by playing ---------------------------------------------------------------------------

class ShippedPuzzleSolve : public testing::TestWithParam<int> {};

TEST_P(ShippedPuzzleSolve, SolveLinesOpenTheView) {
    const int zoom = GetParam();
    const std::string view = "/zoom_container/zoom" + std::to_string(zoom);
    TempDir dir;
    const fs::path script = dir.path() / "solve.txt";
    std::ostringstream lines;
    lines << "click /Title/Play_Page/Play\nwait 0.1\n";
    for (const int n : held_objects) lines << "click /Bg1/obj" << n << "\nwait 1\n";
    lines << "click /Bg1/zoom" << zoom << "\nwait 0.3\nexpect " << view << " active\n"
          << "state\n"
          << solve_lines(zoom) << "wait 1.5\nexpect " << view << " inactive\nstate\n";
    std::ofstream(script) << lines.str();
    const auto r = testing_support::run_headless(write_scene(dir), dir.path() / "save", script);
    ASSERT_EQ(r.code, 0) << r.out;
    const std::vector<json> states = testing_support::state_lines(r.out);
    ASSERT_EQ(states.size(), 2u) << r.out;
    EXPECT_EQ(states[0]["code_arr"], json::array()) << "solved before playing";
    EXPECT_EQ(states[1]["code_arr"], json({zoom}));
    EXPECT_EQ(states[1]["Coins"], start_coins) << "no skip was paid for";
    EXPECT_EQ(states[1]["zoom"], false);
    EXPECT_EQ(states[1]["mouse_enabled"], true);
    const auto held = [](const json& state) { return std::count(state["inv_arr"].begin(), state["inv_arr"].end(), knob); };
    EXPECT_EQ(held(states[0]), 1);
    EXPECT_EQ(held(states[1]), 1) << "no view uses up the knob by being solved";
}

INSTANTIATE_TEST_SUITE_P(EveryView, ShippedPuzzleSolve, testing::Range(first_zoom, last_zoom + 1),
                         [](const testing::TestParamInfo<int>& info) { return "zoom" + std::to_string(info.param); });

// ---- the shipped data under the game's rules ---------------------------------------------------

// The buttons a solve file presses on a view, in order ("btn" + number).
std::vector<int> pressed_buttons(int zoom) {
    std::vector<int> out;
    const std::regex press("click /zoom_container/zoom" + std::to_string(zoom) + "/btn([0-9]+)");
    std::istringstream in(solve_lines(zoom));
    for (std::string line; std::getline(in, line);)
        if (std::smatch m; std::regex_match(line, m, press)) out.push_back(std::stoi(m[1]));
    return out;
}

TEST(ShippedPuzzleData, SlidingMovePuzzleIsSolvedByAShortestThirteenPresses) {
    using namespace testing_support;
    const auto shortest = shortest_slide_solution(slide_rest());
    ASSERT_TRUE(shortest);
    EXPECT_EQ(shortest->size(), 13u);
    const std::vector<int> shipped = pressed_buttons(20);
    EXPECT_EQ(shipped.size(), shortest->size());
    SlideCells cells = slide_rest();
    for (int button : shipped) cells = slide_press(cells, button);
    EXPECT_TRUE(slide_solved(cells));
}

TEST(ShippedPuzzleData, CrateLevelIsSolvableAsBuilt) {
    TempDir dir;
    platform::LoadResult loaded = load_shipped(dir);
    ASSERT_TRUE(loaded.ok());
    GameRun run(dir.path() / "save");
    run.start(std::move(loaded.root));
    core::Global::current_zoom = last_zoom;
    core::Global::zoom = true;
    run.at("zoom_container/zoom21").set_active(true);
    run.step();
    auto& crates = *run.at("zoom_container/zoom21").get<puzzles::Sukoban_Auto1>();
    EXPECT_EQ(crates.row_count, 10);
    const testing_support::SokobanSolution solution = testing_support::solve_sokoban(testing_support::board_of(crates));
    EXPECT_TRUE(solution.solved) << solution.states << " states searched";
}

TEST(ShippedPuzzleData, JumpStartComesDownToOnePeg) {
    TempDir dir;
    platform::LoadResult loaded = load_shipped(dir);
    ASSERT_TRUE(loaded.ok());
    const auto& empty = puzzle_of<puzzles::Swap_Puzzle2>(*loaded.root, 18).hiden_path;
    const testing_support::JumpSearch search = testing_support::search_jumps(testing_support::jump_board_without(empty));
    ASSERT_TRUE(search.solution);
    EXPECT_EQ(search.solution->size(), puzzles::Swap_Puzzle2::total_objects - empty.size() - 1);
}

TEST(ShippedPuzzleData, RackAnswerIsReachable) {
    TempDir dir;
    platform::LoadResult loaded = load_shipped(dir);
    ASSERT_TRUE(loaded.ok());
    platform::GameObject& view = *loaded.root->find("zoom_container/zoom19");
    testing_support::SwapMoveRules rules;
    rules.hole_mode = puzzle_of<puzzles::Swap_Move>(*loaded.root, 19).empty_object;
    for (int i = 1; i <= 12; ++i)
        if (const auto* rec = view.find_child("b" + std::to_string(i))->get<core::Property>(); rec && rec->id == "empty")
            rules.holes.insert(i);
    EXPECT_TRUE(testing_support::solve_swap_move(testing_support::swap_move_rest_layout(),
                                                 testing_support::swap_move_answer_layout(), rules));
}

TEST(ShippedPuzzleData, MosaicCanReachItsAnswer) {
    // Half the arrangements of a sliding board can never be reached; the shipped answer must not be one.
    TempDir dir;
    platform::LoadResult loaded = load_shipped(dir);
    ASSERT_TRUE(loaded.ok());
    const auto& board = puzzle_of<puzzles::Swap_All_in_One>(*loaded.root, 16);
    ASSERT_EQ(board.how_many_empty, 1);
    EXPECT_TRUE(testing_support::solve_sliding(board.path_arr, board.answer));
}

}  // namespace
