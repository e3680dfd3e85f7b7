/*
 * Turns pieces around closed rows of cells, one row per button, and checks after each turn whether
 * the pieces stand on their target cells. A button press resets the step counter and the moved
 * marks, stores the row number in `st` and calls move_fun, which makes the steps in one loop,
 * starts a slide for each and schedules the check. The cell numbers in the records change at once,
 * ahead of the slides. `press` keeps move_fun from running again until check_fun clears it.
 */
#include "puzzles/move_puzzle1.hpp"

#include <string>
#include <string_view>

#include "core/scene_paths.hpp"
#include "runtime/collider.hpp"
#include "runtime/log.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/world.hpp"
#include "runtime/decimal_number.hpp"

namespace puzzles {

using platform::GameObject;

namespace {

// prepare() writes this id into every piece's record, and on_clk() uses it to ignore presses on
// pieces.
constexpr std::string_view piece_tag = "b_num";
constexpr int unmoved = 1, moved = 2;

}  // namespace

// The number in a button's name is the index here. The leading 0 of a row is skipped because steps
// start at 1, and the last entry repeats the first to close the cycle. A row such as {0, 2, 14, 2}
// simply exchanges two cells.
const std::vector<move_puzzle1::Row> move_puzzle1::main_arr{
    {},
    {0, 1, 6, 5, 7, 4, 1},
    {0, 1, 2, 3, 7, 4, 1},
    {0, 15, 11, 3, 7, 15},
    {0, 4, 12, 16, 8, 4},
    {0, 2, 14, 2},
    {0, 13, 7, 13},
    {0, 11, 8, 11},
    {0, 8, 5, 6, 7, 8},
    {0, 9, 10, 11, 12, 9},
    {0, 10, 11, 12, 9, 10},
    {0, 11, 12, 9, 10, 11},
    {0, 12, 9, 10, 11, 12},
    {0, 13, 14, 15, 16, 13},
    {0, 14, 15, 16, 13, 14},
    {0, 15, 16, 13, 14, 15},
    {0, 16, 13, 14, 15, 16},
};

FrameRules move_puzzle1::frame_rules() {
    FrameRules r;
    r.hint = HintRule::seen_val;
    r.refusal = RefusalLog::plain;
    r.cover = CoverRule::inner_or_book;
    r.skip_needs_zoom_view = true;
    r.test_fun_on_enable = false;
    r.query_needs_mouse = true;
    r.accepts_view = false;
    r.success_needs_code_unset = true;
    r.not_solved_opens_mouse = true;
    return r;
}

move_puzzle1::move_puzzle1() : ComponentOf(frame_rules()) {}

void move_puzzle1::describe(platform::TypeBuilder<move_puzzle1>& t) {
    describe_frame(t, {"Skip"});
    t.method("on_clk", &move_puzzle1::on_clk).method("move_fun", &move_puzzle1::move_fun);
}

void move_puzzle1::prepare() {
    prepare_pieces(false);
    for (size_t i = 0; i < pieces_.size(); ++i) {
        core::Property* rec = pieces_[i]->get<core::Property>();
        rec->id = piece_tag;
        // The piece number stands here only until a turn or a reset overwrites it with `unmoved`.
        rec->pro = int(i) + 1;
    }
    for (int i = 1; i <= total_buttons; ++i) {
        GameObject* button = game_object().find_child(button_name(i));
        if (!button) {
            platform::log::error(game_object().path() + ": no button btn" + std::to_string(i));
            continue;
        }
        auto* rec = button->get<core::Property>();
        if (!rec) rec = &button->add<core::Property>();
        if (!button->get<platform::BoxCollider>()) button->add<platform::BoxCollider>();
        rec->val = i;
        rec->pro = 1;
    }
}

// Both lists skip the same pieces, so an index into the records also fits `objects`.
std::vector<core::Property*> move_puzzle1::piece_records(std::vector<GameObject*>* objects) const {
    std::vector<core::Property*> out;
    for (const auto& p : pieces_) {
        core::Property* rec = p ? record(*p) : nullptr;
        if (!rec) continue;
        out.push_back(rec);
        if (objects) objects->push_back(p.get());
    }
    return out;
}

// ---- presses ---------------------------------------------------------------------------------

void move_puzzle1::on_target_pressed(GameObject& target) {
    (void)target;  // the frame keeps it in current_target
    on_clk();
}

void move_puzzle1::on_clk() {
    GameObject* target = current_target.get();
    if (!target) return;
    if (target->name() == core::views::skip_button) {
        skip_fun();
        return;
    }
    const auto* rec = target->get<core::Property>();
    if (rec && rec->id == piece_tag) return;
    const std::string& name = target->name();
    if (name.find(button_prefix) == std::string::npos) return;
    // A button whose name names no row would close input for good; the scene check reports it.
    const std::optional<int> row = platform::number_after(name, button_prefix, platform::Prefix::free);
    if (!row || *row < 1 || *row >= int(main_arr.size())) {
        platform::log::error(target->path() + ": a button's name needs its row number after three characters");
        return;
    }
    press_button(*target, *row);
}

void move_puzzle1::press_button(GameObject& button, int row) {
    count1 = 1;
    move = false;
    play("clk_snd");
    st = row;
    // Marks left by the previous turn would make step() pass over those pieces.
    for (core::Property* rec : piece_records()) rec->pro = unmoved;
    if (platform::World* w = world()) {
        const auto* rec = button.get<core::Property>();
        // Both halves of the pulse work from this scale, so the button ends on it.
        const platform::Vec3 rest = rec ? rec->scale : button.local_scale;
        platform::TweenEngine& tw = w->tweens();
        scale_Sequence = tw.sequence();
        scale_Sequence.append(tw.scale(button, {rest.x * pulse_scale, rest.y * pulse_scale, rest.z}, pulse_seconds))
            .append(tw.scale(button, rest, pulse_seconds));
    }
    move_fun();
}

// ---- the rotation ----------------------------------------------------------------------------

std::optional<size_t> move_puzzle1::step(const Row& row, int& count1, std::span<core::Property* const> pieces) {
    // A step needs an entry after count1. The cast to int matters for an empty row: its size less
    // 1 must be -1, not a huge unsigned number.
    if (count1 < 1 || count1 >= int(row.size()) - 1) return std::nullopt;
    for (size_t i = 0; i < pieces.size(); ++i) {
        core::Property& rec = *pieces[i];
        // In row 1 the piece on 1 goes to 6, where another piece already stands. The mark tells
        // them apart: the next step takes the unmoved one on to 5. After five steps count1 is 6
        // and the row is done, the piece from 4 having reached 1.
        if (rec.val != row[count1] || rec.pro != unmoved) continue;
        ++count1;
        rec.val = row[count1];
        rec.pro = moved;
        return i;
    }
    return std::nullopt;
}

void move_puzzle1::move_fun() {
    if (press) return;
    if (st < 1 || st >= int(main_arr.size())) {
        platform::log::error(game_object().path() + ": no row " + std::to_string(st) + " to rotate");
        return;
    }
    temp_arr = main_arr[st];
    std::vector<GameObject*> objects;
    const std::vector<core::Property*> records = piece_records(&objects);
    platform::World* w = world();
    while (const std::optional<size_t> moved_piece = step(temp_arr, count1, records)) {
        // step() has already advanced count1, so this is the cell the piece moves to.
        const int cell = temp_arr[count1];
        GameObject* cell_piece = piece(cell);  // piece "b" + c rests on cell c
        const core::Property* cell_rec = cell_piece ? record(*cell_piece) : nullptr;
        if (!cell_rec) {
            platform::log::error(game_object().path() + ": no cell " + std::to_string(cell) + " to slide onto");
            // The record already holds the new cell; only the slide is left out.
            continue;
        }
        if (w)
            w->tweens().move_local(*objects[*moved_piece], {cell_rec->position.x, cell_rec->position.y, 0},
                                   slide_seconds);
    }
    // A row that names a cell with no piece on it ends there (only rows without a button do);
    // the check still follows, so input opens again.
    press = true;
    invoke("check_fun", check_delay);
}

// ---- check and reset -------------------------------------------------------------------------

int move_puzzle1::right_pieces(std::span<core::Property* const> pieces) {
    // Records are matched to targets by position, so the list must be in piece order with no gaps.
    int right = 0;
    for (size_t i = 0; i < pieces.size() && i < ans_arr.size(); ++i)
        if (pieces[i]->val == ans_arr[i]) ++right;
    return right;
}

// There is no swap to commit, as step() has already written the new cells.
bool move_puzzle1::commit_and_test() {
    const std::vector<core::Property*> records = piece_records();
    std::string cells;
    for (const core::Property* rec : records) cells += (cells.empty() ? "" : ",") + std::to_string(rec->val);
    const int right = right_pieces(records);
    platform::log::trace(game_object().path() + ": cells " + cells + ", right " + std::to_string(right));
    return right >= total_objects;
}

void move_puzzle1::check_fun() {
    // The frame's check comes first because the line after it reads the `move` it leaves behind.
    PuzzleFrame::check_fun();
    // The "not solved" ending gave `move` back; a solved puzzle keeps both closed.
    if (move) press = false;
}

void move_puzzle1::reset_puzzle() {
    PuzzleFrame::reset_puzzle();
    for (core::Property* rec : piece_records()) rec->pro = unmoved;
}

}  // namespace puzzles
