#pragma once
// The sliding move puzzle on a zoom view of the puzzle scene, and its presses through real
// pointer events on the virtual clock.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/game_object.hpp"
#include "puzzles/move_puzzle1.hpp"
#include "support/game_fixture.hpp"
#include "support/puzzle_fixture.hpp"

namespace testing_support {

// Seconds from a press to its check, and from a solving check to the view's closing.
inline constexpr float slide_check_seconds = 0.5f;
inline constexpr float slide_open_seconds = 0.3f;

// Where cell c lies: the rest position of piece "b" + c.
platform::Vec3 slide_cell(int cell);

// build_puzzle_scene() plus, on zoom view `zoom`, the puzzle with Skip = `skip`: pieces b1..b7
// resting on their cells (no colliders, no records: the puzzle adds them), btn1 with a 100 x 100
// collider and btn2 with none but local scale 100 (the puzzle adds a unit collider).
std::shared_ptr<platform::GameObject> build_slide_scene(int zoom = puzzle_zoom, bool skip = true);

// One run over the slide scene, the scene first changed by `edit`; the view is not yet open.
class SlideGame {
public:
    explicit SlideGame(int zoom = puzzle_zoom, bool skip = true,
                       const std::function<void(platform::GameObject&)>& edit = {});

    // Opens the view through its hotspot and settles.
    void open() { open_puzzle(run, zoom); }
    // Presses button "btn" + number (one frame) and releases it (one more).
    void press(int button);
    // Presses, and waits out the check after it.
    void press_and_settle(int button);
    // The cells that b1..b7 stand on (Property val).
    std::vector<int> cells();
    std::string view_path() const;
    std::string piece_path(int number) const;
    puzzles::move_puzzle1& puzzle();

    int zoom;
    TempDir dir;
    GameRun run;
};

}  // namespace testing_support
