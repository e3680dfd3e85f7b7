#pragma once
// The box-pushing puzzle in a game scene: zoom view 7 under the zoom container carries the
// puzzle with its templates, walker and arrow pad, and the shared skip button gets a collider.
// Views are opened and closed the way the zoom view scripts leave the game manager's state.
#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "puzzles/Sukoban_Auto1.hpp"
#include "support/game_fixture.hpp"

namespace testing_support {

inline constexpr int sokoban_zoom = 7;
inline constexpr const char* sokoban_path = "zoom_container/zoom7";
inline constexpr const char* skip_path = "zoom_container/skip";

using SokobanLevel = std::array<int, puzzles::Sukoban_Auto1::cell_count>;

// Nine rows of ten code digits ('0' floor, '1' wall, '2' box, '3' walker, '5' target, '6' box on
// a target), top row first.
SokobanLevel sokoban_level(std::initializer_list<std::string_view> rows);

struct SokobanSetup {
    SokobanLevel level = puzzles::Sukoban_Auto1::start_level;
    int row_count = puzzles::Sukoban_Auto1::level_row_count;
    int seen_val = 0;
};

// build_game_scene() plus the inactive zoom view zoom7 holding the puzzle (scale 60 per cell,
// top-left cell at (-500, 300) in the container), the templates b_mc, block_mc, box_mc (with an
// inactive sprite "glow"), ans_mc out of sight, the walker man_mc, the hint arrow_alert
// (inactive) and arrow_mc at cell column 13, row 5, with btn1 .. btn4 left, right, above and below
// it, each with a sprite "glow" at opacity 0; the skip button gets a 100 x 100 collider.
std::shared_ptr<platform::GameObject> build_sokoban_scene(const SokobanSetup& setup = {});

// Start-up over that scene, then the zoom view opened: current_zoom 7, zoom on; one frame.
void start_sokoban(GameRun& run, const SokobanSetup& setup = {});
// The view opened or closed again as the zoom scripts do it; one frame. Closing with `covered`
// leaves it under an inner view (inner_open on).
void open_sokoban(GameRun& run);
void close_sokoban(GameRun& run, bool covered = false);

puzzles::Sukoban_Auto1& sokoban(GameRun& run);
core::Property& sokoban_record(GameRun& run, std::string_view child);  // "b34", "box2", "man_mc"
int walker_cell(GameRun& run);
std::vector<int> box_cells(GameRun& run);  // box 1 first
bool glow_on(GameRun& run, int box);

// A real pointer press and release on the centre of the object at `path`; one frame each.
void click(GameRun& run, std::string_view path);
// Arrow button 1..4 ("zoom_container/zoom7/arrow_mc/btn" + n) clicked, then frames until the
// puzzle takes input again (at most 2 s).
void press_arrow(GameRun& run, int button);
// Frames until `move` is open again, at most `limit` seconds; the frames waited.
int wait_for_move(GameRun& run, double limit = 2.0);

}  // namespace testing_support
