#pragma once
// Breadth-first search over the swap-and-move puzzle's layouts, with the moves the game itself
// allows: a swap where Swap_Move's neighbour table lets the piece on one cell take the piece on
// another (in hole mode only onto a hole), and the rotation of row 1 as Swap_Move's own rotation
// step applies it. Used to show what the game's tables make reachable, not to test the search.
#include <array>
#include <cstddef>
#include <optional>
#include <set>
#include <vector>

namespace testing_support {

// The cell each piece stands on: piece "b" + i at index i - 1.
using SwapMoveLayout = std::array<int, 12>;

// One player action: a swap selects the piece on `first_cell` and then the piece on
// `second_cell`; a rotation presses btn1.
struct SwapMoveAction {
    bool rotation = false;
    int first_cell = 0;
    int second_cell = 0;
    friend bool operator==(const SwapMoveAction&, const SwapMoveAction&) = default;
};

struct SwapMoveRules {
    bool hole_mode = false;
    std::set<int> holes;  // piece numbers whose Property id is "empty"
};

// piece "b" + i on cell i.
SwapMoveLayout swap_move_rest_layout();
// The game's answer table as a layout.
SwapMoveLayout swap_move_answer_layout();

// The layout after one action as the game applies it, or nothing when the game refuses it.
std::optional<SwapMoveLayout> apply_swap_move(const SwapMoveLayout& from, const SwapMoveAction& action,
                                              const SwapMoveRules& rules);

// A shortest list of actions from `start` to `goal` (searched from both ends), or nothing when
// the goal cannot be reached or the search would hold more than `max_layouts` layouts (an
// unreachable answer can otherwise mean walking millions of layouts).
std::optional<std::vector<SwapMoveAction>> solve_swap_move(const SwapMoveLayout& start, const SwapMoveLayout& goal,
                                                           const SwapMoveRules& rules, size_t max_layouts = 1'000'000);

// How many layouts can be reached from `start` (stops counting at `limit`).
size_t count_reachable_swap_move(const SwapMoveLayout& start, const SwapMoveRules& rules, size_t limit);

}  // namespace testing_support
