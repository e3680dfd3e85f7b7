#pragma once
// Breadth-first search over the sliding move puzzle's arrangements, each press made by the
// puzzle's own rotation step over its own rows, each arrangement judged by its own win test.
#include <optional>
#include <vector>

namespace testing_support {

// The cell of each piece: piece "b" + i at index i - 1.
using SlideCells = std::vector<int>;

// Piece "b" + i on cell i.
SlideCells slide_rest();
// What one press of button `button` makes of `cells`.
SlideCells slide_press(const SlideCells& cells, int button);
// Whether every piece stands on its target cell.
bool slide_solved(const SlideCells& cells);
// A shortest sequence of button presses from `start` to a solved arrangement; nothing when
// none solves it.
std::optional<std::vector<int>> shortest_slide_solution(const SlideCells& start);

}  // namespace testing_support
