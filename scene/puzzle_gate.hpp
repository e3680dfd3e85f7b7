#pragma once
// What a puzzle inside a zoom view asks of the game's state and what solving it changes, in the
// terms of condition and removal strings. The puzzles (a layer above) fill it in; the hint
// search reads it without knowing the puzzle kinds.
#include <string>

namespace scene {

struct PuzzleTerms {
    // Condition string that must hold for a solution (or a skip) to be accepted.
    std::string gate;
    // seen_arr entry that solving sets; 0 for none.
    int saw_another_hint = 0;
    // Removal string run on solving when `iobj_conditions` holds.
    std::string iobj_remove;
    std::string iobj_conditions;
};

class PuzzleGate {
public:
    virtual ~PuzzleGate() = default;
    // The terms of the puzzle in zoom view `zoom_number` (the gate reads that zoom's clue).
    virtual PuzzleTerms puzzle_terms(int zoom_number) const = 0;
};

}  // namespace scene
