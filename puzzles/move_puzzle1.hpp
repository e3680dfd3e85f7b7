#pragma once
// The sliding move puzzle: seven pieces on seven cells and two buttons, each of which turns a
// closed cycle of five cells, every piece on it sliding one cell further at the same time. It is
// solved when every piece stands on its target cell.
//
// Pieces "b1".."b7" carry a Property: val = the cell the piece stands on (piece "b" + c starts
// on cell c, whose location is that piece's rest position), id "b_num", pro = 1 while the piece
// has not yet moved in the current rotation and 2 once it has. Buttons "btn1", "btn2" carry a
// Property (val = number, pro = 1) and the collider the player presses; pieces get none.
//
// A press closes `move` until the check 0.5 s later, when the slides end; the whole rotation is
// made in the press's frame and `press` guards it from running twice.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "puzzles/PuzzleFrame.hpp"

namespace puzzles {

class move_puzzle1 : public platform::ComponentOf<move_puzzle1, PuzzleFrame> {
public:
    static constexpr int total_objects = 7;
    static constexpr int total_buttons = 2;
    // Target cell of piece "b" + i at index i - 1.
    static constexpr std::array<int, total_objects> ans_arr{3, 6, 7, 5, 4, 2, 1};
    static constexpr float slide_seconds = 0.5f;
    static constexpr float check_delay = 0.5f;  // press -> check: the slides have ended
    static constexpr float pulse_scale = 1.2f;  // button press pulse, of the rest scale
    static constexpr float pulse_seconds = 0.2f;  // each way

    // One row per button number: a closed cycle of cells (the last equals the first). Entry 0 of
    // each row, and row 0, are unused, so that row k is button k's and counts run from 1.
    // Only rows 1 and 2 have buttons; the others name cells that no piece of this puzzle has.
    using Row = std::vector<int>;
    static const std::vector<Row> main_arr;

    int st = 1;      // row of the last press
    int count1 = 1;  // step position inside that row
    Row temp_arr;    // the row being played
    bool press = false;  // the rotation is complete and its check is scheduled

    move_puzzle1();

    // Pointer handler for current_target: a button starts a rotation; a piece does nothing.
    void on_clk();
    // The rotation of row `st` from step `count1`: every piece on the cycle slides one cell on.
    void move_fun();
    // The frame's check; its "not solved" ending also opens the rotation guard.
    void check_fun() override;

    // One step of a rotation along `row` over the pieces' records: the first piece (in order)
    // standing on cell row[count1] and not yet moved in this rotation takes cell
    // row[count1 + 1] and is marked moved; count1 advances. Returns that piece's index, or
    // nothing when the row is done or no unmoved piece stands on the cell.
    static std::optional<size_t> step(const Row& row, int& count1, std::span<core::Property* const> pieces);
    // How many pieces stand on their target cell (piece i on ans_arr[i]).
    static int right_pieces(std::span<core::Property* const> pieces);

    static void describe(platform::TypeBuilder<move_puzzle1>& t);

protected:
    void prepare() override;
    void on_target_pressed(platform::GameObject& target) override;
    bool commit_and_test() override;
    void reset_puzzle() override;

private:
    static FrameRules frame_rules();
    // The pieces' records in piece order (and their objects, when asked).
    std::vector<core::Property*> piece_records(std::vector<platform::GameObject*>* objects = nullptr) const;
    void press_button(platform::GameObject& button, int row);
};

}  // namespace puzzles
