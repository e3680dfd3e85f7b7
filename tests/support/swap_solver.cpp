/*
 * Searches a sliding board breadth first and returns the presses that lead to a board accepted by
 * the puzzle's win test. A state is the cell of each piece, with the last piece acting as the
 * empty cell. Each discovered state remembers its predecessor and the piece pressed, from which
 * the route is rebuilt.
 */
#include "support/swap_solver.hpp"

#include <algorithm>
#include <map>
#include <queue>

#include "puzzles/Swap_All_in_One.hpp"

namespace testing_support {

using puzzles::Swap_All_in_One;

std::optional<std::vector<int>> solve_sliding(const std::vector<std::string>& path_arr, const std::string& answer,
                                              const std::vector<std::string>& tags, int check_value_only) {
    const int n = int(path_arr.size());
    std::vector<Swap_All_in_One::Cells> paths(size_t(n) + 1);
    // Index 0 stays empty so that paths can be looked up by cell number.
    for (int i = 1; i <= n; ++i) paths[size_t(i)] = Swap_All_in_One::read_cells(path_arr[size_t(i - 1)]).cells;
    const Swap_All_in_One::Cells answer_cells = Swap_All_in_One::read_cells(answer).cells;
    std::vector<std::string> all_tags = tags;
    // Missing tags become empty strings and surplus ones are dropped, which gives each piece
    // exactly one.
    all_tags.resize(size_t(n));
    const int tested = std::min(Swap_All_in_One::tested_pieces(n, 1, check_value_only), n);

    auto solved = [&](const std::vector<int>& cells) {
        std::vector<int> tested_cells(cells.begin(), cells.begin() + tested);
        std::vector<std::string> tested_tags(all_tags.begin(), all_tags.begin() + tested);
        const int right = Swap_All_in_One::tally(tested_cells, tested_tags, answer_cells, tested).right;
        return Swap_All_in_One::solved_by(right, n, 1, check_value_only);
    };

    std::vector<int> start(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) start[size_t(i)] = i + 1;
    // state -> (previous state, piece pressed)
    std::map<std::vector<int>, std::pair<std::vector<int>, int>> seen{{start, {{}, 0}}};
    std::queue<std::vector<int>> open;
    open.push(start);
    while (!open.empty()) {
        std::vector<int> cells = open.front();
        open.pop();
        // States are tested as they leave the queue, in order of distance, so the first accepted
        // one is nearest. A solved start gives an empty list.
        if (solved(cells)) {
            std::vector<int> presses;
            for (std::vector<int> at = cells; at != start; at = seen[at].first) presses.push_back(seen[at].second);
            std::reverse(presses.begin(), presses.end());
            return presses;
        }
        const int empty_cell = cells[size_t(n - 1)];
        for (int piece = 1; piece < n; ++piece) {
            const int from = cells[size_t(piece - 1)];
            if (!Swap_All_in_One::move_allowed(paths, true, from, empty_cell)) continue;
            std::vector<int> next = cells;
            // The piece and the empty cell trade places: piece 3 on cell 3 with the gap on 9
            // becomes piece 3 on 9 and the gap on 3.
            std::swap(next[size_t(piece - 1)], next[size_t(n - 1)]);
            if (seen.emplace(next, std::make_pair(cells, piece)).second) open.push(next);
        }
    }
    return std::nullopt;
}

}  // namespace testing_support
