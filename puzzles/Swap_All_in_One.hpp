#pragma once
// The configurable board puzzle of a zoom view: pieces b1 .. bN stand on numbered cells (piece
// "b" + i starts on cell i, its Property val is the cell it stands on now) and the player moves
// them until each stands on its answer cell. how_many_empty picks the board:
//   0   exchange: select a piece, then another; the two change places;
//   1   sliding:  the last piece is the empty cell; a pressed piece slides into it;
//   2+  multi-empty: the last pieces are empty cells; select a piece, press an empty cell, and
//       the piece stays selected for the next move.
// path_arr (one comma list per cell) says which cells a piece may reach from its cell.
//
// N is the length of path_arr; a scene that leaves path_arr empty (paths off) gets the pieces
// b1, b2, ... that exist. Malformed scene data never stops a run: a part of answer or of a path
// entry that is no whole number reads as cell 0 (no cell), an answer too short leaves the
// pieces it does not cover unsolved, and an empty path entry lets nothing leave that cell.
// `escape validate` reports all of these (Swap_All_in_One_checks).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzles/PuzzleFrame.hpp"

namespace puzzles {

class Swap_All_in_One : public platform::ComponentOf<Swap_All_in_One, PuzzleFrame> {
public:
    using Cells = std::vector<int>;

    // ---- set by the scene ----------------------------------------------------------------------
    std::string answer;            // target cell per piece, comma-separated; one final comma allowed
    int how_many_empty = 0;
    std::vector<std::string> path_arr;
    bool path_available = true;
    int check_value_only = 0;      // not 0: only pieces 1 .. this many are tested, and suffice
    float _moveDuration = 0.3f;
    std::string _moveEffect;       // the move's easing by name ("in_out_sine", ...); "" default
    bool move_effect = true;       // fading trail behind the selected piece while pieces move
    bool move_with_rot = false;    // both pieces spin a full turn during a move

    // ---- state ---------------------------------------------------------------------------------
    Cells answer_arr;
    // Entry i (1 .. N): the cells a piece on cell i may move to (with path_available).
    std::vector<Cells> main_arr = std::vector<Cells>(main_arr_entries);
    Cells temp_arr;  // the selected piece's path list while a move is decided
    platform::SequenceHandle swap_Sequence;

    static constexpr size_t main_arr_entries = 80;
    static constexpr float bump_seconds = 0.2f;    // each way, sliding and multi-empty bumps
    static constexpr float slide_bump = 1.2f;      // of the rest scale
    static constexpr float multi_bump = 1.4f;
    static constexpr float refused_reopen = 0.2f;  // move_enab_fun after a refused move
    static constexpr float trail_alpha = 0.5f;

    Swap_All_in_One();

    // ---- pointer handlers (on current_target) ----------------------------------------------------
    void click_fun();               // exchange board
    void single_empty_click_fun();  // sliding board
    void multi_empty_click_fun();   // multi-empty board

    // ---- the rules, as plain functions -----------------------------------------------------------
    struct Parsed {
        Cells cells;
        bool well_formed = true;  // every part was a whole number
    };
    // One final comma dropped, split at commas, each part a whole number (a bad part reads as 0).
    // "" is the empty list.
    static Parsed read_cells(std::string_view text);
    // The easing named `name`; "" is the tweening library's default.
    static std::optional<platform::Ease> ease_named(std::string_view name);
    // A move from `from_cell` to `to_cell` under the path table (entry from_cell of main_arr).
    static bool move_allowed(const std::vector<Cells>& paths, bool path_available, int from_cell, int to_cell);

    // The win test over pieces 1 .. tested: cells[k - 1] and tags[k - 1] belong to piece k.
    struct Tally {
        int right = 0;
        std::vector<int> lit;  // pieces whose glow lights (the hint permitting)
    };
    static Tally tally(const Cells& cells, const std::vector<std::string>& tags, const Cells& answer_cells, int tested);
    // How many pieces the win test looks at.
    static int tested_pieces(int pieces, int how_many_empty, int check_value_only);
    // Whether `right` solves a board of `pieces` pieces.
    static bool solved_by(int right, int pieces, int how_many_empty, int check_value_only);

    // The number of pieces prepared (N).
    int piece_count() const { return int(pieces_.size()); }

    static void describe(platform::TypeBuilder<Swap_All_in_One>& t);

    void on_update() override;

protected:
    void prepare() override;
    void on_target_pressed(platform::GameObject& target) override;
    bool commit_and_test() override;
    void reset_puzzle() override;

private:
    bool allowed(const platform::GameObject& from, const platform::GameObject& to);
    const Cells& paths_of(int cell) const;
    platform::Ease ease() const;
    // The swap step with this puzzle's duration and easing, then the spin.
    void start_move();
    void spin(platform::GameObject& piece);
    void bump(platform::GameObject& piece, float factor, platform::SequenceHandle* keep);
    void leave_trail();
    void set_glow(platform::GameObject* piece, bool on);
};

}  // namespace puzzles
