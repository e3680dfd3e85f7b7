/*
 * Searches for the fewest button presses that solve the sliding puzzle, without a scene or a
 * clock. Arrangements are plain lists of cells; for each press or win test they are copied into
 * temporary records, handed to the puzzle's own static functions and, after a press, read back.
 * The answers therefore follow the game's tables if these change.
 */
#include "support/move_puzzle_solver.hpp"

#include <algorithm>
#include <deque>
#include <map>

#include "puzzles/move_puzzle1.hpp"
#include "core/Property.hpp"

namespace testing_support {

using puzzles::move_puzzle1;

namespace {

// The pieces' records as the puzzle keeps them, with their cells taken from `cells`.
struct Records {
    // The records are created at full size before their addresses are taken; growing the vector
    // later would leave the pointers dangling.
    explicit Records(const SlideCells& cells) : records(cells.size()) {
        for (size_t i = 0; i < cells.size(); ++i) {
            records[i].val = cells[i];
            pointers.push_back(&records[i]);
        }
    }
    SlideCells cells() const {
        SlideCells out;
        for (const core::Property& r : records) out.push_back(r.val);
        return out;
    }
    std::vector<core::Property> records;
    std::vector<core::Property*> pointers;
};

}  // namespace

SlideCells slide_rest() {
    SlideCells cells(move_puzzle1::total_objects);
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = int(i) + 1;
    return cells;
}

SlideCells slide_press(const SlideCells& cells, int button) {
    Records pieces(cells);
    for (core::Property* r : pieces.pointers) r->pro = 1;  // what a button press does first
    int count1 = 1;
    // The work is done in the condition: step is repeated on the button's row until it reports
    // that nothing is left to do.
    while (move_puzzle1::step(move_puzzle1::main_arr.at(size_t(button)), count1, pieces.pointers)) {
    }
    return pieces.cells();
}

bool slide_solved(const SlideCells& cells) {
    Records pieces(cells);
    return move_puzzle1::right_pieces(pieces.pointers) >= move_puzzle1::total_objects;
}

std::optional<std::vector<int>> shortest_slide_solution(const SlideCells& start) {
    // Each arrangement reached, with the arrangement and the press it was reached from.
    std::map<SlideCells, std::pair<SlideCells, int>> came_from{{start, {{}, 0}}};
    std::deque<SlideCells> queue{start};
    while (!queue.empty()) {
        const SlideCells at = queue.front();
        queue.pop_front();
        if (slide_solved(at)) {
            std::vector<int> presses;
            // Walking back yields the last press first, hence the reverse. A start that is already
            // solved gives an empty list, not nullopt.
            for (SlideCells s = at; s != start; s = came_from.at(s).first) presses.push_back(came_from.at(s).second);
            std::reverse(presses.begin(), presses.end());
            return presses;
        }
        for (int button = 1; button <= move_puzzle1::total_buttons; ++button) {
            SlideCells next = slide_press(at, button);
            // emplace refuses an arrangement already reached, so each is queued once, with its
            // earliest predecessor. Since the queue runs in order of press count, the first solved
            // one found is a shortest solution.
            if (came_from.emplace(next, std::pair{at, button}).second) queue.push_back(std::move(next));
        }
    }
    return std::nullopt;
}

}  // namespace testing_support
