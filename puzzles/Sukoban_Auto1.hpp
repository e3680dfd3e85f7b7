#pragma once
// The box-pushing puzzle: a walker steps over a grid of cells, one cell per arrow button press
// or held arrow key, and pushes boxes one cell at a time; solved when every box stands on a
// target. The grid is not laid out in the scene: on creation the script copies the templates
// "b_mc" (cell), "block_mc" (wall), "box_mc" (box, with a child "glow") and "ans_mc" (target)
// from its level table, and rebuilds its state from the same table when the view closes.
//
// Cell occupancy (Property::pro of a cell): 0 free (floor or target), 1 wall, 2 box, 3 walker,
// 6 box that stood on a target when the grid was built (2 and 6 are the same to the rules).
// The walker's start cell reads 0 until the walker leaves it and comes back.
#include <array>
#include <string>
#include <vector>

#include "runtime/input.hpp"
#include "puzzles/PuzzleFrame.hpp"

namespace puzzles {

// One arrow: its button "btn" + button, its key, and how the walker steps and faces.
struct SukobanDirection {
    int button;
    platform::Key key;
    int sign;        // -1 towards lower cell numbers
    bool along_row;  // left and right stay in the grid row, up and down in the column
    platform::Vec3 walker_scale;
    float walker_angle;

    int step(int row_count) const { return along_row ? sign : sign * row_count; }
};

enum class PressOutcome { blocked, walk, push };

class Sukoban_Auto1 : public platform::ComponentOf<Sukoban_Auto1, PuzzleFrame> {
public:
    static constexpr int cell_count = 90;
    // Cell codes: 0 floor, 1 wall, 2 box on floor, 3 floor where the walker starts, 5 target,
    // 6 box on a target. Ten cells a grid row.
    static constexpr std::array<int, cell_count> start_level = {
        1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  //
        1, 1, 1, 0, 0, 0, 1, 1, 1, 1,  //
        1, 1, 0, 0, 1, 5, 1, 1, 1, 1,  //
        1, 0, 0, 3, 2, 0, 0, 1, 1, 1,  //
        1, 0, 6, 0, 6, 0, 0, 1, 1, 1,  //
        1, 1, 6, 1, 6, 1, 0, 0, 0, 1,  //
        1, 1, 0, 0, 0, 0, 0, 0, 0, 1,  //
        1, 1, 1, 0, 0, 1, 1, 1, 1, 1,  //
        1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    };
    static constexpr int level_row_count = 10;  // what start_level is drawn for
    static constexpr float step_seconds = 0.3f;   // walker and box slide; next move after it
    static constexpr float turn_seconds = 0.1f;   // walker turning to face the move
    static constexpr float flash_seconds = 0.2f;  // each half of a button's glow flash

    // Buttons 1..4: left, right, up, down; also the order in which held keys are read.
    static const std::array<SukobanDirection, 4>& directions();
    static bool is_box(int pro) { return pro == 2 || pro == 6; }
    static bool is_target(int code) { return code == 5 || code == 6; }

    // What one press does with the walker on cell `p`. `grid` answers exists(k), row(k), col(k)
    // and pro(k) for cell numbers k. The move must stay in the walker's row (left, right) or
    // column (up, down): a left step from the first cell of a row never reaches the row above.
    template <class Grid>
    static PressOutcome press_outcome(const Grid& grid, int p, const SukobanDirection& dir, int row_count) {
        const int d = dir.step(row_count);
        auto in_line = [&](int k) {
            return grid.exists(k) && (dir.along_row ? grid.row(k) == grid.row(p) : grid.col(k) == grid.col(p));
        };
        const int q = p + d;
        if (!in_line(q)) return PressOutcome::blocked;
        if (grid.pro(q) == 0) return PressOutcome::walk;
        const int beyond = p + 2 * d;
        if (is_box(grid.pro(q)) && in_line(beyond) && grid.pro(beyond) == 0) return PressOutcome::push;
        return PressOutcome::blocked;
    }

    // ---- scene fields --------------------------------------------------------------------------
    std::array<int, cell_count> level_arr = start_level;  // fixed; not set by the scene
    int row_count = 8;
    int box_cnt = 0;
    platform::Ref<GameObject> man_mc;
    platform::Ref<GameObject> arrow_mc;

    Sukoban_Auto1();

    // Acts on current_target: "skip" pays for a skip; an arrow button moves the walker.
    void btn_clk();
    // Held arrow keys first (Left, Right, Up, Down), then the frame's pointer query.
    void on_update() override;

    // Built objects: cell "b" + k, box "box" + n (from 1); null when absent.
    GameObject* cell(int k) const;
    GameObject* box(int n) const;

    static void describe(platform::TypeBuilder<Sukoban_Auto1>& t);

protected:
    void prepare() override;
    void on_target_pressed(GameObject& target) override;
    bool commit_and_test() override;
    void reset_puzzle() override;

private:
    // The walk over the level shared by building and reset: row and column of every cell.
    template <class Visit>
    void walk_level(Visit visit) const;
    void place_box(GameObject& box_object, int n, int k, bool on_target, const std::string& box_id);
    core::Property* cell_record(int k) const;
    GameObject* button(int number) const;
    void flash(GameObject& button_object);

    platform::Ref<GameObject> templates_[4];  // b_mc, block_mc, box_mc, ans_mc
    std::vector<platform::Ref<GameObject>> cells_, walls_, boxes_, targets_;
    bool built_ = false;
};

}  // namespace puzzles
