#pragma once
// Breadth-first search over a sliding board of the swap puzzle, with the puzzle's own rules:
// the path table read as the puzzle reads it, a press moving a piece into the empty cell only
// when the path entry of the piece's cell names the empty cell's cell, and the puzzle's win test.
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// The pieces to press, in order, for a shortest way from the start (piece i on cell i, the
// last piece the empty cell) to a board the win test accepts; nothing when no way exists.
std::optional<std::vector<int>> solve_sliding(const std::vector<std::string>& path_arr, const std::string& answer,
                                              const std::vector<std::string>& tags = {}, int check_value_only = 0);

}  // namespace testing_support
