/*
 * Explores the boards that jumps can reach from a start, collecting the presses and jumps met on
 * the way and one route down to a single piece. search_jumps takes boards from a queue, tries
 * pairs of a filled and an empty cell through apply_jump, and queues the boards not met before.
 * Boards are plain values: apply_jump changes a copy, so the board being expanded stays as it was.
 */
#include "support/jump_solver.hpp"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "puzzles/Swap_Puzzle2.hpp"

namespace testing_support {

namespace {
constexpr int cells = puzzles::Swap_Puzzle2::total_objects;
}  // namespace

JumpBoard jump_board_without(const std::vector<int>& empty_cells) {
    JumpBoard board;
    for (int c = 1; c <= cells; ++c) board.set(size_t(c));
    for (int c : empty_cells) board.reset(size_t(c));
    return board;
}

std::optional<JumpBoard> apply_jump(const JumpBoard& board, int from, int to, Jump* made) {
    // The range test must come first, because the bitset's operator[] does not check its index.
    const int over = puzzles::Swap_Puzzle2::jumped_cell(from, to, [&](int c) { return c >= 1 && c <= cells && board[size_t(c)]; });
    if (over == 0) return std::nullopt;
    JumpBoard next = board;
    next.reset(size_t(from)).reset(size_t(over)).set(size_t(to));
    if (made) *made = {from, to, over};
    return next;
}

JumpSearch search_jumps(const JumpBoard& start) {
    JumpSearch out;
    // Board -> the board it was first reached from and the jump that led here.
    std::unordered_map<unsigned long, std::pair<unsigned long, Jump>> seen{{start.to_ulong(), {start.to_ulong(), {}}}};
    std::deque<JumpBoard> queue{start};
    std::optional<unsigned long> goal;
    while (!queue.empty()) {
        const JumpBoard board = queue.front();
        queue.pop_front();
        // Boards leave the queue in order of distance, so the first one with a single piece is the
        // fewest jumps away. The search still goes on, since the counts and sets cover every
        // reachable board.
        if (board.count() == 1 && !goal) goal = board.to_ulong();
        for (int from = 1; from <= cells; ++from) {
            if (!board[size_t(from)]) continue;
            for (int to = 1; to <= cells; ++to) {
                if (board[size_t(to)]) continue;  // a filled cell would only take the selection
                // Noted before the jump is tried, so refused pairs are included.
                out.pressed.insert({from, to});
                Jump jump;
                const std::optional<JumpBoard> next = apply_jump(board, from, to, &jump);
                if (!next) continue;
                out.made.insert(jump);
                if (seen.emplace(next->to_ulong(), std::pair{board.to_ulong(), jump}).second) queue.push_back(*next);
            }
        }
    }
    out.boards = seen.size();
    if (goal) {
        std::vector<Jump> path;
        // A start that already holds one piece gives an empty path, not an absent one.
        for (unsigned long at = *goal; at != start.to_ulong(); at = seen.at(at).first) path.push_back(seen.at(at).second);
        std::reverse(path.begin(), path.end());
        out.solution = std::move(path);
    }
    return out;
}

}  // namespace testing_support
