/*
 * Plays a board on which a selected piece jumps over a filled cell into an empty one. A press on a
 * shown piece selects it and lights its open landings; a press on an empty cell then looks the
 * jump up in two tables, hides the jumped piece and starts the frame's swap. commit_and_test
 * commits that swap and counts the sprites still on. The selection lives in the static `shared`,
 * while filled or empty is read from the sprites.
 */
#include "puzzles/Swap_Puzzle2.hpp"

#include <algorithm>
#include <string>

#include "core/scene_paths.hpp"
#include "runtime/collider.hpp"
#include "runtime/log.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/sprite.hpp"

namespace puzzles {

using platform::GameObject;

namespace {

constexpr std::string_view skip_name = core::views::skip_button, view_name = "view", glow_name = "glow";

FrameRules jump_rules() {
    FrameRules r;
    r.hint = HintRule::seen_val;
    r.refusal = RefusalLog::plain;
    r.cover = CoverRule::inner;
    r.swap_reset = true;
    return r;
}

// A cell outside 1 to 20 gives an empty list instead of an out-of-range read. `none` is static
// because the returned reference must outlive the call.
const Swap_Puzzle2::Cells& jumps_from(const std::array<Swap_Puzzle2::Cells, Swap_Puzzle2::total_objects + 1>& table,
                                      int cell) {
    static const Swap_Puzzle2::Cells none;
    return cell >= 1 && cell <= Swap_Puzzle2::total_objects ? table[cell] : none;
}

void show_sprite(GameObject* piece, bool on) {
    if (auto* sprite = piece ? piece->get<platform::Sprite>() : nullptr) sprite->set_enabled(on);
}

void set_glow(GameObject* piece, bool on) {
    if (GameObject* glow = piece ? piece->find_child(glow_name) : nullptr) glow->set_active(on);
}

std::string cell_list(const Swap_Puzzle2::Cells& cells) {
    std::string text;
    for (int c : cells) text += (text.empty() ? "" : ",") + std::to_string(c);
    return text.empty() ? "none" : text;
}

}  // namespace

Swap_Puzzle2::Swap_Puzzle2() : ComponentOf(jump_rules()) {}

void Swap_Puzzle2::reset_class_state() {
    PuzzleFrame::reset_class_state();
    shared = {};
}

void Swap_Puzzle2::describe(platform::TypeBuilder<Swap_Puzzle2>& t) {
    describe_frame(t, {"Skip"});
    t.field("hiden_path", &Swap_Puzzle2::hiden_path)
        .method("click_fun", &Swap_Puzzle2::click_fun)
        .method("glow_remove", &Swap_Puzzle2::glow_remove);
}

// The braces fill SelectionRefs by position, and mclip1 and mclip2 share a type, as do the two
// positions, so a changed order could still compile.
SelectionRefs Swap_Puzzle2::selection() {
    return {shared.move,   shared.skip_val,  shared.current_target, shared.mclip1,
            shared.mclip2, shared.temp_pos1, shared.temp_pos2};
}

// ---- rules -------------------------------------------------------------------------------------

int Swap_Puzzle2::jumped_cell(int from, int to, const std::function<bool(int cell)>& filled) {
    // The tables run in parallel: the position of `to` among the landings is also that of the cell
    // passed over. From 11 to 9, {18, 9} gives k = 1 and {16, 10} gives cell 10. Cells start at 1,
    // which leaves 0 free to mean refusal.
    const Cells& landings = jumps_from(main_arr, from);
    const auto at = std::find(landings.begin(), landings.end(), to);
    if (at == landings.end()) return 0;
    const Cells& over = jumps_from(mid_main_arr, from);
    const size_t k = size_t(at - landings.begin());
    if (k >= over.size() || !filled(over[k])) return 0;
    return over[k];
}

bool Swap_Puzzle2::shows_piece(const GameObject& piece) {
    const auto* sprite = piece.get<platform::Sprite>();
    return sprite && sprite->enabled();
}

bool Swap_Puzzle2::filled(int cell) const {
    const GameObject* p = piece_with_val(cell);
    return p && shows_piece(*p);
}

// ---- creation and reset ------------------------------------------------------------------------

void Swap_Puzzle2::prepare() {
    prepare_pieces(false);
    for (const auto& p : pieces_) {
        if (!p || p->get<platform::BoxCollider>()) continue;
        // The press area is the piece's picture, as drawn.
        const auto* sprite = p->get<platform::Sprite>();
        const platform::Vec2 size = sprite ? sprite->drawn_size() : platform::Vec2{};
        // Without a sprite, or with a zero width or height, the box becomes 1 by 1.
        p->add<platform::BoxCollider>().size = size.x > 0 && size.y > 0 ? size : platform::Vec2{1, 1};
    }
    hide_start_cells();
}

void Swap_Puzzle2::hide_start_cells() {
    for (int cell : hiden_path) show_sprite(piece(cell), false);
}

// All sprites go on before the start cells go off again, because jumps have hidden other pieces
// since the start.
void Swap_Puzzle2::reset_puzzle() {
    PuzzleFrame::reset_puzzle();
    for (const auto& p : pieces_) show_sprite(p.get(), true);
    hide_start_cells();
    glow_remove();
    mid_mc.reset();
}

void Swap_Puzzle2::glow_remove() {
    for (const auto& p : pieces_) set_glow(p.get(), false);
}

// ---- presses -----------------------------------------------------------------------------------

void Swap_Puzzle2::click_fun() {
    GameObject* target = shared.current_target.get();
    if (!target) return;
    if (target->name() == skip_name)
        skip_fun();
    else
        on_target_pressed(*target);
}

void Swap_Puzzle2::on_target_pressed(GameObject& target) {
    // A view press returns before glow_remove, so this path does not clear the lit landings.
    if (target.name() == view_name) {
        if (GameObject* selected = shared.mclip1.get())
            if (const core::Property* rec = record(*selected)) neighbour_preview(jumps_from(main_arr, rec->val));
        return;
    }
    const core::Property* rec = record(target);
    if (!rec) return;
    glow_remove();
    if (shows_piece(target))
        select(target, rec->val);
    else if (shared.mclip1)
        jump_into(target, rec->val);
}

void Swap_Puzzle2::select(GameObject& piece, int cell) {
    if (shared.mclip1) {
        // The previous piece keeps its raised order until a reset or a commit puts it back.
        end_pulse();
        shared.mclip1.reset();
    }
    select_piece(piece);
    shared.temp_arr = jumps_from(main_arr, cell);
    const Cells& over = jumps_from(mid_main_arr, cell);
    // A landing glows only if the jump could be made now. With 9 selected, 20 glows when 8 is
    // filled and 20 is empty; 11 depends on 10 in the same way.
    for (size_t k = 0; k < shared.temp_arr.size() && k < over.size(); ++k) {
        GameObject* landing = piece_with_val(shared.temp_arr[k]);
        const GameObject* jumped = piece_with_val(over[k]);
        set_glow(landing, jumped && shows_piece(*jumped) && landing && !shows_piece(*landing));
    }
    platform::log::trace(game_object().path() + ": cell " + std::to_string(cell) + " selected, lands on " +
                         cell_list(shared.temp_arr));
}

void Swap_Puzzle2::jump_into(GameObject& empty_cell, int cell) {
    // The caller has checked that mclip1 is set, since it is dereferenced here.
    const core::Property* from = record(*shared.mclip1);
    shared.mclip2 = &empty_cell;
    end_pulse();
    const int over = from ? jumped_cell(from->val, cell, [this](int c) { return filled(c); }) : 0;
    // A refused jump returns before any sprite is hidden, so it costs no piece.
    if (over == 0) {
        refuse_move();
        return;
    }
    mid_mc = piece_with_val(over);
    show_sprite(mid_mc.get(), false);
    platform::log::trace(game_object().path() + ": jump " + std::to_string(from->val) + " over " +
                         std::to_string(over) + " to " + std::to_string(cell));
    swap_step();
}

// ---- check -------------------------------------------------------------------------------------

bool Swap_Puzzle2::commit_and_test() {
    // Each jump hides one piece, so a board that starts with 4 of its 20 cells empty shows 16 and
    // needs 15 jumps to solve.
    commit_swap();
    const auto left = std::count_if(pieces_.begin(), pieces_.end(),
                                    [](const platform::Ref<GameObject>& p) { return p && shows_piece(*p); });
    platform::log::trace(game_object().path() + ": " + std::to_string(left) + " pieces left");
    return left == 1;
}

}  // namespace puzzles
