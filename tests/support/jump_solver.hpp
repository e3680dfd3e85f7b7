#pragma once
// Breadth-first search over the jump puzzle's boards, with the game's own jump rule
// (Swap_Puzzle2::jumped_cell over its two tables): the player selects a filled cell and presses
// an empty one, and the game either makes the jump or refuses it. Used to show what the game's
// tables allow from a start, not to test the search.
#include <bitset>
#include <compare>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace testing_support {

// Bit c set: cell c holds a piece (bit 0 unused).
using JumpBoard = std::bitset<21>;

struct Jump {
    int from = 0, to = 0, over = 0;
    friend auto operator<=>(const Jump&, const Jump&) = default;
};

// Every cell filled but `empty_cells`.
JumpBoard jump_board_without(const std::vector<int>& empty_cells);

// The board after selecting `from` and pressing the empty cell `to`, as the game answers it;
// nothing when the game refuses the jump. `made`, when given, receives the jump.
std::optional<JumpBoard> apply_jump(const JumpBoard& board, int from, int to, Jump* made = nullptr);

struct JumpSearch {
    // The jumps that leave one piece, in order; nothing when no order of jumps does.
    std::optional<std::vector<Jump>> solution;
    size_t boards = 0;                      // boards reachable from the start
    std::set<std::pair<int, int>> pressed;  // (from, to) pairs a player can press on some board
    std::set<Jump> made;                    // jumps the game made on some board
};

JumpSearch search_jumps(const JumpBoard& start);

}  // namespace testing_support
