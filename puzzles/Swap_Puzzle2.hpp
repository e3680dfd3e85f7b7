#pragma once
// The jump puzzle: twenty pieces on twenty cells, some cells empty from the start. A selected
// piece jumps over a filled cell into an empty one, and the jumped piece leaves the board; one
// piece left solves it. Which jumps exist is fixed by the two tables below.
//
// An empty cell is a piece whose sprite is off; it stays pressable, and a jump exchanges the
// jumping piece with it (positions and val), so all twenty objects stay on the board.
// The selection, `move` and `skip_val` belong to the class: every board in a scene shares them.
#include <array>
#include <functional>
#include <vector>

#include "puzzles/PuzzleFrame.hpp"

namespace puzzles {

// The selection state every Swap_Puzzle2 shares, under the frame's names.
struct JumpClassState {
    bool move = true;
    bool skip_val = false;
    platform::Ref<platform::GameObject> current_target;
    platform::Ref<platform::GameObject> mclip1;  // the selected piece
    platform::Ref<platform::GameObject> mclip2;  // the empty cell jumped into
    platform::Vec2 temp_pos1{};
    platform::Vec2 temp_pos2{};
    std::vector<int> temp_arr;  // the selected piece's landing cells
};

class Swap_Puzzle2 : public platform::ComponentOf<Swap_Puzzle2, PuzzleFrame> {
public:
    using Cells = std::vector<int>;
    static constexpr int total_objects = 20;

    // Entry c: the landing cells of the jumps from cell c, in order. Entry 0 holds the table's
    // leading 0; no cell reads it.
    static inline const std::array<Cells, total_objects + 1> main_arr{{
        {0}, {}, {4}, {6}, {8}, {}, {4}, {}, {4}, {20, 11}, {14},          // 0 .. 10
        {18, 9}, {16}, {15}, {17, 10}, {13}, {12}, {19, 14}, {11, 20}, {17}, {9, 18},  // 11 .. 20
    }};
    // Entry c: the cell each of those jumps passes over, at the same positions. Cell 6's jump
    // lands on the cell it passes over, so it can never be made; it stays as the game has it.
    static inline const std::array<Cells, total_objects + 1> mid_main_arr{{
        {0}, {}, {3}, {4}, {7}, {}, {4}, {}, {7}, {8, 10}, {11},          // 0 .. 10
        {16, 10}, {11}, {14}, {15, 11}, {14}, {11}, {18, 15}, {16, 19}, {18}, {8, 19},  // 11 .. 20
    }};

    // Set by the scene: the cells whose pieces start empty.
    Cells hiden_path;
    // The piece the current jump passes over.
    platform::Ref<GameObject> mid_mc;

    // The state the class shares across its boards.
    static inline JumpClassState shared;

    Swap_Puzzle2();

    // The press dispatch on current_target: skip, view, piece.
    void click_fun();
    // Every piece's "glow" off.
    void glow_remove();

    // The cell that a jump from cell `from` into cell `to` passes over, when the tables hold that
    // jump and `filled` says a piece stands there; 0 when the jump is refused. The first jump
    // from `from` that lands on `to` is the one tested.
    static int jumped_cell(int from, int to, const std::function<bool(int cell)>& filled);
    // Whether the board shows a piece on this object (its sprite is on).
    static bool shows_piece(const GameObject& piece);

    // Back to a new run's class-wide values, the frame's included.
    static void reset_class_state();
    static void describe(platform::TypeBuilder<Swap_Puzzle2>& t);

protected:
    SelectionRefs selection() override;
    void prepare() override;
    void on_target_pressed(GameObject& target) override;
    bool commit_and_test() override;
    void reset_puzzle() override;

private:
    bool filled(int cell) const;
    void select(GameObject& piece, int cell);
    void jump_into(GameObject& empty_cell, int cell);
    void hide_start_cells();
};

}  // namespace puzzles
