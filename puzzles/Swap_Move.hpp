#pragma once
// The swap-and-move puzzle: twelve pieces on twelve cells. A selected piece swaps with a piece on
// one of its cell's neighbour cells (main_arr), and the rotation button "btn1" carries the pieces
// on the six cells of its row (main_move_arr) one cell on, all at once. Solved when every piece
// "b" + i stands on cell ans_arr[i - 1].
//
// Piece "b" + c also marks cell c: the rest position its Property captured is where a piece
// standing on cell c goes. Two modes, chosen by the scene's empty_object:
//   hole mode (true):  the second piece of a swap must be a hole (Property id "empty");
//   free mode (false): any other piece will do.
// Cells 9 to 12 have no neighbours of their own, so their pieces cannot start a swap, and cell
// 10 is nobody's neighbour: pieces reach and leave it only through the rotation.
#include <array>
#include <vector>

#include "puzzles/PuzzleFrame.hpp"

namespace puzzles {

class Swap_Move : public platform::ComponentOf<Swap_Move, PuzzleFrame> {
public:
    using Cells = std::vector<int>;

    // Set by the scene: hole mode when true, free mode when false.
    bool empty_object = true;

    // Fixed for this puzzle.
    int total_objects = 12;
    int total_buttons = 1;
    // Pieces numbered above total_objects - how_many_empty start as holes; 0 marks none, so
    // holes come only from the scene's own "empty" records.
    int how_many_empty = 0;
    // A swap needs the second piece's cell among the first piece's neighbour cells.
    bool move_condition = true;
    // Target cell of piece i at index i - 1.
    std::array<int, 12> ans_arr{6, 8, 7, 5, 9, 11, 12, 10, 2, 3, 4, 1};
    // Step position inside the rotation row.
    int count1 = 1;
    // The selected piece's neighbour cells while a second piece is tested.
    Cells temp_arr;

    // Neighbour cells of each cell; entry 0 stands in for the table's leading number 0. Entries
    // 13 to 20 are never reached (a piece's cell is 1 to 12).
    static inline const std::array<Cells, 21> main_arr{{
        {},                                                          // 0
        {2, 7}, {1, 3}, {2, 4}, {3, 5}, {4, 12}, {12, 11}, {8, 1}, {7, 9},  // 1 .. 8
        {}, {}, {}, {}, {}, {}, {}, {},                              // 9 .. 16
        {13, 10}, {13, 7}, {7, 4}, {10, 4},                          // 17 .. 20
    }};
    // Rotation rows; row k belongs to button "btn" + k. Entry 0 of the table and of every row is
    // a placeholder no step reads (steps start at 1); entries 1 .. n form a closed cycle.
    static inline const std::array<Cells, 5> main_move_arr{{
        {},
        {0, 1, 3, 5, 6, 10, 8, 1},
        {0, 2, 6, 14, 10, 2},
        {0, 3, 7, 15, 11, 3},
        {0, 4, 8, 16, 12, 4},
    }};

    // Seconds of one rotation slide; the check follows after the same time.
    static constexpr float rotation_seconds = 0.5f;
    static constexpr float preview_seconds = 0.5f;  // both halves of this puzzle's preview turn

    Swap_Move();

    // The press dispatch on current_target (skip, rotation button, view, piece).
    void click_fun();
    // One step of the rotation; runs again at once until the row is done, then the check.
    void move_fun();

    // The neighbour cells of `cell`; empty outside the table.
    static const Cells& neighbours(int cell);
    // Whether a piece on `from_cell` may swap with the piece on `to_cell`.
    static bool may_swap(int from_cell, int to_cell);
    // Rotation step rule over records with `val` (cell) and `pro` (1 = not yet moved): the first
    // unmoved record on the row's cell at count1 moves on to the next cell of the row and is
    // marked moved; count1 advances. Null when no record stands there (count1 unchanged).
    template <class Record>
    static Record* rotation_step(const std::vector<Record*>& records, const Cells& row, int& count1);

    static void describe(platform::TypeBuilder<Swap_Move>& t);

protected:
    void prepare() override;
    void on_target_pressed(platform::GameObject& target) override;
    bool commit_and_test() override;

private:
    void start_rotation(const platform::GameObject& button);
    void press_in_hole_mode(platform::GameObject& target, core::Property& rec);
    void press_in_free_mode(platform::GameObject& target, core::Property& rec);
    void select(platform::GameObject& piece, const core::Property& rec);
    // Second piece chosen: the pulse ends, then the swap when the cells are neighbours.
    void swap_or_refuse(platform::GameObject& second, const core::Property& second_rec);
    std::vector<core::Property*> piece_records() const;

    int row_ = 1;  // the row of the rotation under way
};

template <class Record>
Record* Swap_Move::rotation_step(const std::vector<Record*>& records, const Cells& row, int& count1) {
    if (count1 < 1 || count1 + 1 >= int(row.size())) return nullptr;
    for (Record* r : records) {
        if (!r || r->val != row[count1] || r->pro != 1) continue;
        ++count1;
        r->val = row[count1];
        r->pro = 2;
        return r;
    }
    return nullptr;
}

}  // namespace puzzles
