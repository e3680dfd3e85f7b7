/*
 * Finds a shortest series of arrow presses by breadth-first search. The board is first copied out
 * of a built puzzle; the search then packs every state into a 64-bit key that serves both as queue
 * entry and as map key. The predecessor map doubles as the visited set, and the route is read back
 * from it once a state passes the win test. Moves are judged by the puzzle's own press rule, which
 * sees a state through a small grid adapter.
 */
#include "support/sokoban_solver.hpp"

#include <algorithm>
#include <cstdint>
#include <queue>
#include <unordered_map>

namespace testing_support {

using puzzles::PressOutcome;
using puzzles::Sukoban_Auto1;

namespace {

struct State {
    int walker = 0;
    std::vector<int> boxes;  // sorted: boxes are told apart by nothing the win test reads

    // Seven bits per cell number (cells 1 .. 90), walker first: room for eight boxes.
    uint64_t key() const {
        // Walker 5 with boxes 10 and 20 packs to 5 * 16384 + 10 * 128 + 20 = 83220.
        uint64_t k = uint64_t(walker);
        for (int b : boxes) k = k << 7 | uint64_t(b);
        return k;
    }
    static State from_key(uint64_t k, size_t box_count) {
        State s;
        s.boxes.resize(box_count);
        // Undoes key() from its low end, so the last box comes out first and the walker is what
        // remains. The key does not hold the box count; the caller must pass the one it was packed
        // with.
        for (size_t i = box_count; i-- > 0; k >>= 7) s.boxes[i] = int(k & 127);
        s.walker = int(k);
        return s;
    }
};

// Occupancy as the puzzle's cells hold it: walls from the level, boxes from the state.
struct StateGrid {
    const SokobanBoard& board;
    const State& state;
    bool exists(int k) const { return k >= 1 && k <= int(board.rows.size()); }
    int row(int k) const { return board.rows[k - 1]; }
    int col(int k) const { return board.cols[k - 1]; }
    int pro(int k) const {
        if (board.level[k - 1] == 1) return 1;
        // The binary search needs the boxes sorted, as State keeps them.
        return std::binary_search(state.boxes.begin(), state.boxes.end(), k) ? 2 : 0;
    }
};

bool solved(const SokobanBoard& board, const State& s) {
    return std::all_of(s.boxes.begin(), s.boxes.end(), [&](int k) { return Sukoban_Auto1::is_target(board.level[k - 1]); });
}

}  // namespace

SokobanBoard board_of(const Sukoban_Auto1& puzzle) {
    SokobanBoard board;
    board.level = puzzle.level_arr;
    board.row_count = puzzle.row_count;
    for (int k = 1; k <= Sukoban_Auto1::cell_count; ++k) {
        const puzzles::PuzzleFrame::GameObject* c = puzzle.cell(k);
        const auto* rec = c ? c->get<core::Property>() : nullptr;
        board.rows.push_back(rec ? rec->row : 0);
        board.cols.push_back(rec ? rec->col : 0);
    }
    return board;
}

SokobanSolution solve_sokoban(const SokobanBoard& board) {
    State start;
    for (int k = 1; k <= int(board.level.size()); ++k) {
        const int code = board.level[k - 1];
        if (code == 3) start.walker = k;
        if (Sukoban_Auto1::is_box(code)) start.boxes.push_back(k);
    }
    // Each state's predecessor and the button that led to it, by key.
    std::unordered_map<uint64_t, std::pair<uint64_t, int>> came_from;
    came_from.reserve(size_t(1) << 22);
    const uint64_t start_key = start.key();
    // The start is its own predecessor, with button 0; the walk back stops there, so that button
    // is not reported.
    came_from.emplace(start_key, std::make_pair(start_key, 0));
    std::queue<uint64_t> frontier;
    frontier.push(start_key);
    SokobanSolution out;
    while (!frontier.empty()) {
        const uint64_t key = frontier.front();
        frontier.pop();
        const State s = State::from_key(key, start.boxes.size());
        if (solved(board, s)) {
            out.solved = true;
            for (uint64_t at = key; at != start_key;) {
                const auto& [prev, button] = came_from.at(at);
                out.buttons.push_back(button);
                at = prev;
            }
            std::reverse(out.buttons.begin(), out.buttons.end());
            break;
        }
        for (const puzzles::SukobanDirection& dir : Sukoban_Auto1::directions()) {
            const PressOutcome outcome = Sukoban_Auto1::press_outcome(StateGrid{board, s}, s.walker, dir, board.row_count);
            if (outcome == PressOutcome::blocked) continue;
            const int d = dir.step(board.row_count);
            State next = s;
            next.walker = s.walker + d;
            // The pushed box stands on the cell the walker enters. Sorting again gives equal box
            // sets equal keys.
            if (outcome == PressOutcome::push) {
                *std::find(next.boxes.begin(), next.boxes.end(), next.walker) = next.walker + d;
                std::sort(next.boxes.begin(), next.boxes.end());
            }
            const uint64_t next_key = next.key();
            // emplace refuses a known key, so a state keeps its first, shortest predecessor and is
            // queued once.
            if (came_from.emplace(next_key, std::make_pair(key, dir.button)).second) frontier.push(next_key);
        }
    }
    // Counts states found, including those still waiting in the queue.
    out.states = came_from.size();
    return out;
}

}  // namespace testing_support
