/*
 * Finds shortest action routes between swap-and-move layouts and counts reachable ones, using the
 * game's own tables and rotation step. A layout lists the cell of each piece and is packed into a
 * 64-bit key, which the searches use to recognise layouts they have met. The forward rule,
 * apply_swap_move, decides what is legal; the backward step undoes an action and then replays it
 * through that same rule, so both directions agree on every edge. solve_swap_move grows one search
 * from each end until they meet and then joins the two chains of actions.
 */
#include "support/swap_move_solver.hpp"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <unordered_map>

#include "puzzles/Swap_Move.hpp"

namespace testing_support {

using puzzles::Swap_Move;

namespace {

using Key = uint64_t;
constexpr size_t pieces = std::tuple_size_v<SwapMoveLayout>;

// Packs four bits per piece, piece 1 lowest, holding its cell minus one; twelve pieces use 48 of
// the 64 bits. The rest layout becomes 0xBA9876543210. Cells must lie in 1 to 16, or a value
// spills into the bits of other pieces.
Key key_of(const SwapMoveLayout& layout) {
    Key k = 0;
    for (size_t i = 0; i < pieces; ++i) k |= Key(layout[i] - 1) << (4 * i);
    return k;
}

SwapMoveLayout layout_of(Key k) {
    SwapMoveLayout layout{};
    for (size_t i = 0; i < pieces; ++i) layout[i] = int((k >> (4 * i)) & 15) + 1;
    return layout;
}

// Every action the player can try: each swap the neighbour table names, and the rotation.
const std::vector<SwapMoveAction>& candidate_actions() {
    // Built on the first call and shared afterwards. Swaps are directed: {5, 12} is listed because
    // 12 is a neighbour of 5, while cell 12 names no neighbours and starts no swap.
    static const std::vector<SwapMoveAction> all = [] {
        std::vector<SwapMoveAction> out;
        for (int cell = 1; cell <= int(pieces); ++cell)
            for (int other : Swap_Move::neighbours(cell)) out.push_back({false, cell, other});
        out.push_back({true, 0, 0});
        return out;
    }();
    return all;
}

// Returns the piece number, not its index, which leaves 0 free to mean an empty or unknown cell.
int piece_on(const SwapMoveLayout& layout, int cell) {
    for (size_t i = 0; i < pieces; ++i)
        if (layout[i] == cell) return int(i) + 1;
    return 0;
}

struct Record {
    int val = 0;
    int pro = 0;
};

// Drives the game's rotation step over local records, so no scene is needed. The loop ends only
// because the step moves count1 on or refuses, and a refusal discards the partly moved records.
std::optional<SwapMoveLayout> rotate(const SwapMoveLayout& from) {
    std::array<Record, pieces> records{};
    std::vector<Record*> refs;
    for (size_t i = 0; i < pieces; ++i) {
        // The mark starts at 1 on each call, so one rotation leaves nothing behind that could
        // affect the next.
        records[i] = {from[i], 1};
        refs.push_back(&records[i]);
    }
    const Swap_Move::Cells& row = Swap_Move::main_move_arr[1];
    int count1 = 1;
    while (count1 < int(row.size()) - 1)
        if (!Swap_Move::rotation_step(refs, row, count1)) return std::nullopt;
    SwapMoveLayout out{};
    for (size_t i = 0; i < pieces; ++i) out[i] = records[i].val;
    return out;
}

// The layout the rotation turns into `to`: the rotation moves cells, whatever stands on them.
SwapMoveLayout unrotate(const SwapMoveLayout& to) {
    static const std::array<int, pieces + 1> cell_before = [] {
        std::array<int, pieces + 1> before{};
        const SwapMoveLayout rest = swap_move_rest_layout();
        // Rotating the rest layout shows where each cell's occupant goes: the piece from cell 1
        // lands on 3, so before[3] is 1. Index 0 stays unused.
        const SwapMoveLayout moved = *rotate(rest);
        for (size_t i = 0; i < pieces; ++i) before[size_t(moved[i])] = rest[i];
        return before;
    }();
    SwapMoveLayout out{};
    for (size_t i = 0; i < pieces; ++i) out[i] = cell_before[size_t(to[i])];
    return out;
}

// Exchanges whatever stands on the two cells. The else matters: without it a piece just moved from
// first_cell to second_cell would be moved straight back.
SwapMoveLayout swapped(SwapMoveLayout layout, int first_cell, int second_cell) {
    for (int& cell : layout)
        if (cell == first_cell) cell = second_cell;
        else if (cell == second_cell) cell = first_cell;
    return layout;
}

// The layout from which `action` leads to `to`, if the game allows the action there.
std::optional<SwapMoveLayout> before(const SwapMoveLayout& to, const SwapMoveAction& action, const SwapMoveRules& rules) {
    const SwapMoveLayout from = action.rotation ? unrotate(to) : swapped(to, action.first_cell, action.second_cell);
    // Undoing a swap is symmetric, but the rules are not: direction and holes count. Replaying the
    // action forward rejects predecessors from which the game would refuse it.
    const std::optional<SwapMoveLayout> check = apply_swap_move(from, action, rules);
    if (!check || *check != to) return std::nullopt;
    return from;
}

struct Visit {
    Key next = 0;  // parent (forward side) or child (backward side)
    SwapMoveAction action;
    int depth = 0;
};
using Visits = std::unordered_map<Key, Visit>;

}  // namespace

SwapMoveLayout swap_move_rest_layout() {
    SwapMoveLayout layout{};
    for (size_t i = 0; i < pieces; ++i) layout[i] = int(i) + 1;
    return layout;
}

SwapMoveLayout swap_move_answer_layout() {
    const Swap_Move game;
    SwapMoveLayout layout{};
    // The answer table must hold no more than twelve entries, since the copy writes straight into
    // the fixed array.
    std::copy(game.ans_arr.begin(), game.ans_arr.end(), layout.begin());
    return layout;
}

std::optional<SwapMoveLayout> apply_swap_move(const SwapMoveLayout& from, const SwapMoveAction& action,
                                              const SwapMoveRules& rules) {
    if (action.rotation) return rotate(from);
    const int first = piece_on(from, action.first_cell);
    const int second = piece_on(from, action.second_cell);
    // Equal pieces mean the same cell was chosen twice, which the game refuses.
    if (!first || !second || first == second) return std::nullopt;
    if (Swap_Move::neighbours(action.first_cell).empty()) return std::nullopt;  // cannot be selected
    // Holes are piece numbers, so a hole travels with its piece. With hole 2 at rest, cells 1 then
    // 2 pass this test, and 2 then 1 fail.
    if (rules.hole_mode && (rules.holes.count(first) || !rules.holes.count(second))) return std::nullopt;
    if (!Swap_Move::may_swap(action.first_cell, action.second_cell)) return std::nullopt;
    return swapped(from, action.first_cell, action.second_cell);
}

std::optional<std::vector<SwapMoveAction>> solve_swap_move(const SwapMoveLayout& start, const SwapMoveLayout& goal,
                                                           const SwapMoveRules& rules, size_t max_layouts) {
    const Key start_key = key_of(start), goal_key = key_of(goal);
    // The loop compares only newly found layouts with the other side, so equal ends have to be
    // answered here.
    if (start_key == goal_key) return std::vector<SwapMoveAction>{};
    Visits ahead{{start_key, {}}}, behind{{goal_key, {}}};
    std::vector<Key> ahead_level{start_key}, behind_level{goal_key};
    Key meet = 0;
    int best = std::numeric_limits<int>::max();
    while (best == std::numeric_limits<int>::max()) {
        // An empty level means that side has exhausted everything it can reach without meeting the
        // other.
        if (ahead_level.empty() || behind_level.empty()) return std::nullopt;
        // Growing the smaller frontier keeps the number of stored layouts down.
        const bool forward = ahead_level.size() <= behind_level.size();
        Visits& mine = forward ? ahead : behind;
        const Visits& theirs = forward ? behind : ahead;
        std::vector<Key>& level = forward ? ahead_level : behind_level;
        std::vector<Key> next_level;
        for (Key k : level) {
            if (ahead.size() + behind.size() > max_layouts) return std::nullopt;
            const SwapMoveLayout here = layout_of(k);
            const int depth = mine.at(k).depth + 1;
            for (const SwapMoveAction& action : candidate_actions()) {
                const std::optional<SwapMoveLayout> there = forward ? apply_swap_move(here, action, rules)
                                                                    : before(here, action, rules);
                if (!there) continue;
                const Key t = key_of(*there);
                // The first visit is the shallowest, so later arrivals at the same layout are
                // dropped.
                if (!mine.emplace(t, Visit{k, action, depth}).second) continue;
                next_level.push_back(t);
                // The rest of the level is still expanded after a hit, and the smallest joined
                // depth wins.
                if (auto hit = theirs.find(t); hit != theirs.end() && depth + hit->second.depth < best) {
                    best = depth + hit->second.depth;
                    meet = t;
                }
            }
        }
        level = std::move(next_level);
    }
    std::vector<SwapMoveAction> path;
    // Forward links point back to the start, so these actions come out last first and need
    // reversing. Backward links already run towards the goal in playing order.
    for (Key k = meet; k != start_key; k = ahead.at(k).next) path.push_back(ahead.at(k).action);
    std::reverse(path.begin(), path.end());
    for (Key k = meet; k != goal_key; k = behind.at(k).next) path.push_back(behind.at(k).action);
    return path;
}

size_t count_reachable_swap_move(const SwapMoveLayout& start, const SwapMoveRules& rules, size_t limit) {
    std::unordered_map<Key, bool> seen{{key_of(start), true}};
    std::deque<Key> queue{key_of(start)};
    // The limit is tested before each expansion, not each insertion, so the result can pass it by
    // the new layouts of the last one expanded.
    while (!queue.empty() && seen.size() < limit) {
        const SwapMoveLayout here = layout_of(queue.front());
        queue.pop_front();
        for (const SwapMoveAction& action : candidate_actions())
            if (const auto there = apply_swap_move(here, action, rules))
                if (seen.emplace(key_of(*there), true).second) queue.push_back(key_of(*there));
    }
    return seen.size();
}

}  // namespace testing_support
