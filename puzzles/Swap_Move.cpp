/*
 * Runs a board where two pieces change places along a table of neighbouring cells, or where a
 * button shifts a whole row of pieces at once. prepare numbers pieces and buttons and marks the
 * holes; click_fun then sorts each press into skip, rotation, preview or piece. A pair of pieces
 * goes through swap_or_refuse to the frame's swap step, while a rotation runs through move_fun,
 * which schedules check_fun itself. Both ways change the val in the pieces' records, which
 * commit_and_test compares with ans_arr.
 */
#include "puzzles/Swap_Move.hpp"

#include <algorithm>
#include <string>

#include "core/Global.hpp"
#include "core/scene_paths.hpp"
#include "runtime/collider.hpp"
#include "runtime/log.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/sprite.hpp"
#include "runtime/world.hpp"
#include "runtime/decimal_number.hpp"

namespace puzzles {

using platform::GameObject;
using core::Property;

namespace {

// prepare writes this into the id of each hole, and press_in_hole_mode recognises holes by it
// alone.
constexpr std::string_view hole_id = "empty";

FrameRules swap_move_rules() {
    FrameRules r;
    r.hint = HintRule::seen_val;
    r.refusal = RefusalLog::plain;
    r.cover = CoverRule::inner;
    r.skip_alert_on_show = true;
    r.swap_reset = true;
    return r;
}

// A pressable object needs a collider; without one in the scene it gets its picture's size.
void ensure_collider(GameObject& object) {
    if (object.get<platform::BoxCollider>()) return;
    platform::Vec2 size{1, 1};
    if (const auto* sprite = object.get<platform::Sprite>()) {
        const platform::Vec2 drawn = sprite->drawn_size();
        if (drawn.x > 0 && drawn.y > 0) size = drawn;
    }
    object.add<platform::BoxCollider>().size = size;
}

// A record from the scene is kept with its other fields; one is added only where none exists.
Property& ensure_record(GameObject& object) {
    if (auto* rec = object.get<Property>()) return *rec;
    return object.add<Property>();
}

}  // namespace

Swap_Move::Swap_Move() : ComponentOf(swap_move_rules()) {
    // Assigned in the body because these members belong to the base, which an initialiser list
    // cannot reach one by one.
    seen_val = 0;
    saw_another_hint = 2;
    iobj_remove = "0";
    iobj_conditions = "0";
}

void Swap_Move::describe(platform::TypeBuilder<Swap_Move>& t) {
    describe_frame(t, {"Skip"});
    t.field("empty_object", &Swap_Move::empty_object)
        .method("click_fun", &Swap_Move::click_fun)
        .method("move_fun", &Swap_Move::move_fun);
}

// A cell outside the table gets a shared empty list, so a piece there counts as having no
// neighbours and cannot be selected.
const Swap_Move::Cells& Swap_Move::neighbours(int cell) {
    static const Cells none;
    return cell >= 0 && cell < int(main_arr.size()) ? main_arr[size_t(cell)] : none;
}

bool Swap_Move::may_swap(int from_cell, int to_cell) {
    // Only the list of from_cell is searched, so a link entered one way works one way.
    const Cells& list = neighbours(from_cell);
    return std::find(list.begin(), list.end(), to_cell) != list.end();
}

// ---- preparation -----------------------------------------------------------------------------

void Swap_Move::prepare() {
    pieces_.clear();
    for (int i = 1; i <= total_objects; ++i) {
        GameObject* p = piece(i);
        if (!p) {
            platform::log::error(game_object().path() + ": no piece b" + std::to_string(i));
            // The empty handle keeps pieces_[i - 1] equal to piece b<i>, which the comparison with
            // ans_arr needs.
            pieces_.emplace_back();
            continue;
        }
        Property& rec = ensure_record(*p);
        rec.val = i;
        // The holes are the last pieces: with nine objects and two empty, b8 and b9.
        if (i > total_objects - how_many_empty) rec.id = hole_id;
        ensure_collider(*p);
        pieces_.emplace_back(p);
    }
    for (int i = 1; i <= total_buttons; ++i) {
        GameObject* button = game_object().find_child(button_name(i));
        if (!button) {
            platform::log::error(game_object().path() + ": no rotation button btn" + std::to_string(i));
            continue;
        }
        ensure_record(*button).val = i;
        ensure_collider(*button);
    }
}

// One entry per piece in piece order, null where the piece or its record is missing, so callers
// must test each entry.
std::vector<Property*> Swap_Move::piece_records() const {
    std::vector<Property*> out;
    out.reserve(pieces_.size());
    for (const auto& p : pieces_) out.push_back(p ? p->get<Property>() : nullptr);
    return out;
}

// ---- presses ---------------------------------------------------------------------------------

void Swap_Move::on_target_pressed(GameObject&) { click_fun(); }

void Swap_Move::click_fun() {
    GameObject* target = current_target.get();
    if (!target) return;
    const std::string& name = target->name();
    if (name == core::views::skip_button) {
        skip_fun();
        return;
    }
    // The prefix may stand anywhere in the name, so no piece name may contain it.
    if (name.find(button_prefix) != std::string::npos) {
        start_rotation(*target);
        return;
    }
    // With nothing selected the view button falls through to the record lookup; without a record
    // the press ends there.
    if (name == "view" && mclip1) {
        if (const Property* selected = mclip1->get<Property>()) neighbour_preview(neighbours(selected->val), preview_seconds);
        return;
    }
    Property* rec = target->get<Property>();
    if (!rec) return;
    if (empty_object)
        press_in_hole_mode(*target, *rec);
    else
        press_in_free_mode(*target, *rec);
}

void Swap_Move::press_in_hole_mode(GameObject& target, Property& rec) {
    const bool is_piece = piece_number(target) != 0;
    const bool is_hole = rec.id == hole_id;
    // The first press must take a real piece that has somewhere to go, the second must name a
    // hole. Anything else is refused, including a second press on the selected piece.
    if (!mclip1 && is_piece && !is_hole && !neighbours(rec.val).empty())
        select(target, rec);
    else if (mclip1 && is_piece && &target != mclip1.get() && is_hole)
        swap_or_refuse(target, rec);
    else
        refuse_move();
}

void Swap_Move::press_in_free_mode(GameObject& target, Property& rec) {
    const bool is_piece = piece_number(target) != 0;
    // As in hole mode, except that a hole is treated like any other piece and can be either half
    // of the pair.
    if (!mclip1 && is_piece && !neighbours(rec.val).empty())
        select(target, rec);
    else if (mclip1 && is_piece && &target != mclip1.get())
        swap_or_refuse(target, rec);
    else
        refuse_move();
}

void Swap_Move::select(GameObject& piece, const Property& rec) {
    select_piece(piece);
    if (manager() && manager()->testing) neighbour_preview(neighbours(rec.val), preview_seconds);
}

void Swap_Move::swap_or_refuse(GameObject& second, const Property& second_rec) {
    mclip2 = &second;
    end_pulse();
    const Property* first_rec = mclip1->get<Property>();
    // The list belongs to the cell the first piece stands on now, not to the piece's own number. A
    // piece on cell 5 that started as b2 uses the neighbours of 5.
    temp_arr = neighbours(first_rec ? first_rec->val : 0);
    // With move_condition off, any two pieces may change places.
    if (!move_condition || std::find(temp_arr.begin(), temp_arr.end(), second_rec.val) != temp_arr.end())
        swap_step();
    else
        refuse_move();
}

// ---- rotation --------------------------------------------------------------------------------

void Swap_Move::start_rotation(const GameObject& button) {
    // The row comes from the number in the button's name, so btn3 turns row 3. Rows start at 1;
    // number 0 is refused along with numbers past the table.
    const std::optional<int> row = platform::number_after(button.name(), button_prefix, platform::Prefix::free);
    if (!row || *row < 1 || *row >= int(main_move_arr.size())) {
        platform::log::error(button.path() + ": no rotation row for this button");
        return;
    }
    row_ = *row;
    count1 = 1;
    play("clk_snd");
    // Progress and marks start afresh for each rotation, so nothing carries over from the last
    // one.
    for (Property* rec : piece_records())
        if (rec) rec->pro = 1;
    move_fun();
}

void Swap_Move::move_fun() {
    const Cells& row = main_move_arr[size_t(row_)];
    // The cast makes an empty row compare with -1 and end at once instead of wrapping round. The
    // delay equals the length of the moves, so the check comes when the pieces arrive.
    if (count1 >= int(row.size()) - 1) {
        invoke("check_fun", rotation_seconds);
        return;
    }
    move = false;
    // count1 has to advance in this call, as nothing else here does it and the recursion below
    // would not end. Afterwards row[count1] is the cell the piece moves onto.
    Property* moved = rotation_step(piece_records(), row, count1);
    if (!moved) {
        // A row naming an empty cell: the rotation ends there and the check opens the gate again.
        platform::log::error(game_object().path() + ": rotation row " + std::to_string(row_) + " finds no piece on cell " +
                             std::to_string(row[size_t(count1)]));
        invoke("check_fun", rotation_seconds);
        return;
    }
    // The place of a cell is read from the record of the piece with the same number, wherever that
    // piece stands now. Its position must therefore go on describing that cell.
    const GameObject* cell = piece(row[size_t(count1)]);
    const Property* cell_rec = cell ? cell->get<Property>() : nullptr;
    if (cell_rec && world())
        world()->tweens().move_local(moved->game_object(), {cell_rec->position.x, cell_rec->position.y, 0}, rotation_seconds);
    else
        platform::log::error(game_object().path() + ": no cell b" + std::to_string(row[size_t(count1)]) + " to move onto");
    // Calls itself without waiting, so all the steps of a row start together and last
    // rotation_seconds.
    move_fun();
}

// ---- win test --------------------------------------------------------------------------------

bool Swap_Move::commit_and_test() {
    // Without a second piece there is no exchange to commit; a rotation has already updated the
    // records step by step.
    if (mclip2) commit_swap();
    int right = 0;
    std::string cells;
    const std::vector<Property*> records = piece_records();
    for (size_t i = 0; i < records.size() && i < ans_arr.size(); ++i) {
        // A missing piece is compared as cell 0.
        const int val = records[i] ? records[i]->val : 0;
        if (val == ans_arr[i]) ++right;
        cells += (i ? "," : "") + std::to_string(val);
    }
    platform::log::trace(game_object().path() + ": cells " + cells + " right " + std::to_string(right));
    // Holes count too: with nine objects, eight right do not solve the board. If ans_arr is
    // shorter than total_objects, the total cannot be reached.
    return right == total_objects;
}

}  // namespace puzzles
