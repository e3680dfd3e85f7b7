/*
 * Runs a board of pieces standing on numbered cells, from reading the scene's text fields to
 * judging the finished board. prepare turns answer and path_arr into answer_arr and main_arr and
 * gives each piece found a Property whose val is its cell. A press goes by how_many_empty to one
 * of three handlers, which settle mclip1 (the piece to move) and mclip2 (its destination), ask
 * allowed, and then start the move or refuse it. commit_and_test commits the exchange and counts
 * right pieces through the static rule functions, which touch no puzzle state. prepare has to run
 * before a press, because the handlers rely on its records and tables.
 */
#include "puzzles/Swap_All_in_One.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "core/Global.hpp"
#include "core/scene_paths.hpp"
#include "runtime/collider.hpp"
#include "runtime/log.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/sprite.hpp"
#include "runtime/world.hpp"
#include "runtime/decimal_number.hpp"

namespace puzzles {

using core::Global;
using platform::GameObject;
using core::Property;

namespace {

// A piece whose Property id equals this counts as right on whatever cell it stands. tally tests it
// before looking at the answer, so it counts even beyond the end of a short answer, but it never
// adds a glow.
constexpr std::string_view always_right = "no";

FrameRules swap_rules() {
    FrameRules r;
    r.hint = HintRule::self_or_conditions;
    r.refusal = RefusalLog::with_conditions;
    r.cover = CoverRule::inner_or_book;
    r.query_needs_mouse = true;
    r.success_needs_code_unset = true;
    r.not_solved_opens_mouse = true;
    r.move_enab_opens_mouse = true;
    r.swap_reset = true;
    return r;
}

// Names are matched exactly, case included. The size is written out: an entry added without
// raising it does not compile, and raising it without an entry leaves a blank pair at the end.
constexpr std::array<std::pair<std::string_view, platform::Ease>, 19> eases{{
    {"linear", platform::Ease::linear},
    {"in_quad", platform::Ease::in_quad},       {"out_quad", platform::Ease::out_quad},
    {"in_out_quad", platform::Ease::in_out_quad},
    {"in_cubic", platform::Ease::in_cubic},     {"out_cubic", platform::Ease::out_cubic},
    {"in_out_cubic", platform::Ease::in_out_cubic},
    {"in_sine", platform::Ease::in_sine},       {"out_sine", platform::Ease::out_sine},
    {"in_out_sine", platform::Ease::in_out_sine},
    {"in_back", platform::Ease::in_back},       {"out_back", platform::Ease::out_back},
    {"in_out_back", platform::Ease::in_out_back},
    {"in_elastic", platform::Ease::in_elastic}, {"out_elastic", platform::Ease::out_elastic},
    {"in_out_elastic", platform::Ease::in_out_elastic},
    {"in_bounce", platform::Ease::in_bounce},   {"out_bounce", platform::Ease::out_bounce},
    {"in_out_bounce", platform::Ease::in_out_bounce},
}};
constexpr platform::Ease default_ease = platform::Ease::out_quad;  // the tweens' own default

// Both an empty id and "0" mean that a piece has no tag. Without this test all such pieces would
// pass for interchangeable in tally.
bool is_tag(const std::string& id) { return !id.empty() && id != "0"; }

std::string joined(const std::vector<int>& cells) {
    std::string out;
    for (size_t i = 0; i < cells.size(); ++i) out += (i ? "," : "") + std::to_string(cells[i]);
    return out;
}

}  // namespace

Swap_All_in_One::Swap_All_in_One() : ComponentOf(swap_rules()) {}

void Swap_All_in_One::describe(platform::TypeBuilder<Swap_All_in_One>& t) {
    describe_frame(t, {"Skip", "saw_another_hint", "iobj_remove", "iobj_conditions", "need_conditions", "self_puzzle"});
    t.field("answer", &Swap_All_in_One::answer)
        .field("how_many_empty", &Swap_All_in_One::how_many_empty)
        .field("path_arr", &Swap_All_in_One::path_arr)
        .field("path_available", &Swap_All_in_One::path_available)
        .field("check_value_only", &Swap_All_in_One::check_value_only)
        .field("_moveDuration", &Swap_All_in_One::_moveDuration)
        .field("_moveEffect", &Swap_All_in_One::_moveEffect)
        .field("move_effect", &Swap_All_in_One::move_effect)
        .field("move_with_rot", &Swap_All_in_One::move_with_rot)
        .method("click_fun", &Swap_All_in_One::click_fun)
        .method("single_empty_click_fun", &Swap_All_in_One::single_empty_click_fun)
        .method("multi_empty_click_fun", &Swap_All_in_One::multi_empty_click_fun)
        .method("move_enab_fun", &PuzzleFrame::move_enab_fun);
}

// ---- rules -----------------------------------------------------------------------------------

Swap_All_in_One::Parsed Swap_All_in_One::read_cells(std::string_view text) {
    // Splits by hand so that each part keeps its position: "4,x,2" gives cells 4, 0, 2 with
    // well_formed false, and the third part still belongs to the third piece.
    Parsed out;
    if (text.empty()) return out;
    // Drops one comma only, so "3,1," is two cells, while a second trailing comma leaves an empty
    // part behind.
    if (text.back() == ',') text.remove_suffix(1);
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        const std::string_view part = text.substr(start, comma == std::string_view::npos ? comma : comma - start);
        const std::optional<int> cell = platform::decimal_number(part);
        if (!cell) out.well_formed = false;
        out.cells.push_back(cell.value_or(0));
        if (comma == std::string_view::npos) return out;
        start = comma + 1;
    }
}

std::optional<platform::Ease> Swap_All_in_One::ease_named(std::string_view name) {
    // A blank name is a valid choice and gets the default; a name missing from the table gives
    // nullopt, so the scene check can tell the two apart.
    if (name.empty()) return default_ease;
    for (const auto& [key, ease] : eases)
        if (key == name) return ease;
    return std::nullopt;
}

bool Swap_All_in_One::move_allowed(const std::vector<Cells>& paths, bool path_available, int from_cell, int to_cell) {
    if (!path_available) return true;
    // With paths on, a cell outside the table can be left by no piece. Entry 0 is never filled by
    // prepare, so a piece on cell 0 is stuck as well.
    if (from_cell < 0 || size_t(from_cell) >= paths.size()) return false;
    const Cells& list = paths[size_t(from_cell)];
    return std::find(list.begin(), list.end(), to_cell) != list.end();
}

// Pieces with the same tag may stand in for each other. With answer 2,1,3, cells 1,2,3 and pieces
// 1 and 2 both tagged "a", piece 1 misses its target 2, but piece 2 stands there, so one is
// counted and piece 2 is lit; the same happens the other way round, and piece 3 matches directly.
// The result is right 3 and lit 2,1,3.
Swap_All_in_One::Tally Swap_All_in_One::tally(const Cells& cells, const std::vector<std::string>& tags,
                                              const Cells& answer_cells, int tested) {
    Tally out;
    // With no answer nothing is right, not even the pieces tagged as always right.
    if (answer_cells.empty()) return out;
    const int pieces = int(std::min(cells.size(), tags.size()));
    tested = std::min(tested, pieces);
    // A piece the answer does not reach (a short answer) never counts.
    const int covered = std::min(tested, int(answer_cells.size()));
    for (int k = 1; k <= tested; ++k) {
        const std::string& tag = tags[size_t(k - 1)];
        if (tag == always_right) {
            ++out.right;
            continue;
        }
        if (k > covered) continue;
        const int target = answer_cells[size_t(k - 1)];
        if (cells[size_t(k - 1)] == target) {
            ++out.right;
            out.lit.push_back(k);
            continue;
        }
        if (!is_tag(tag)) continue;
        // The piece that stands on the target is the one lit, not piece k. The search covers all
        // tested pieces, also those past the end of the answer, and stops at the first match so
        // that one target adds at most 1.
        for (int j = 1; j <= tested; ++j)
            if (tags[size_t(j - 1)] == tag && cells[size_t(j - 1)] == target) {
                ++out.right;
                out.lit.push_back(j);
                break;
            }
    }
    return out;
}

// Nine pieces with one empty cell give 8, and check_value_only 4 gives 4 instead. The result is
// not limited to the board, so the caller has to clamp it.
int Swap_All_in_One::tested_pieces(int pieces, int how_many_empty, int check_value_only) {
    return check_value_only != 0 ? check_value_only : pieces - how_many_empty;
}

// Either limit is enough: with nine pieces, one empty and check_value_only 4, four right pieces
// solve the board. The test for 0 keeps an unset check_value_only from solving it with nothing
// right.
bool Swap_All_in_One::solved_by(int right, int pieces, int how_many_empty, int check_value_only) {
    return right >= pieces - how_many_empty || (check_value_only != 0 && right >= check_value_only);
}

// ---- preparation -----------------------------------------------------------------------------

void Swap_All_in_One::prepare() {
    const std::string at = game_object().path();
    // Cleared first so that a blank answer leaves no cells from an earlier preparation.
    answer_arr.clear();
    if (!answer.empty()) {
        Parsed parsed = read_cells(answer);
        if (!parsed.well_formed) platform::log::error(at + ": answer \"" + answer + "\" holds a part that is no whole number");
        answer_arr = std::move(parsed.cells);
    }
    int count = int(path_arr.size());
    // Counting stops at the first gap: with b1, b2 and b4 present the board has two pieces.
    if (count == 0)
        while (piece(count + 1)) ++count;
    // One entry more than there are pieces, because cells count from 1 and entry 0 stays empty. A
    // path_arr of 100 entries needs 101; smaller boards keep the minimum size.
    main_arr.assign(std::max(main_arr_entries, size_t(count) + 1), Cells{});
    pieces_.clear();
    for (int i = 1; i <= count; ++i) {
        // path_arr counts from 0 and cells from 1, so path_arr[0] becomes main_arr[1]. The size
        // test covers pieces counted from the scene, where path_arr is empty.
        if (path_available && size_t(i) <= path_arr.size()) {
            Parsed parsed = read_cells(path_arr[size_t(i - 1)]);
            if (!parsed.well_formed || parsed.cells.empty())
                platform::log::error(at + ": path_arr entry " + std::to_string(i - 1) + " \"" + path_arr[size_t(i - 1)] +
                                     "\" is not a list of cells");
            main_arr[size_t(i)] = std::move(parsed.cells);
        }
        GameObject* p = piece(i);
        if (!p) {
            platform::log::error(at + ": no piece b" + std::to_string(i));
            // An empty handle holds the place, so that pieces_[i - 1] stays piece b<i> for the win
            // test.
            pieces_.emplace_back();
            continue;
        }
        // A piece without a collider gets one of its drawn size, or 1 by 1 when there is no sprite
        // or the drawn size is not positive.
        if (!p->get<platform::BoxCollider>()) {
            platform::Vec2 size{1, 1};
            if (const auto* sprite = p->get<platform::Sprite>())
                if (const platform::Vec2 drawn = sprite->drawn_size(); drawn.x > 0 && drawn.y > 0) size = drawn;
            p->add<platform::BoxCollider>().size = size;
        }
        Property* rec = p->get<Property>();
        if (!rec) rec = &p->add<Property>();
        rec->val = i;
        // On a multi-empty board pro 1 marks the pieces that can be picked up. With nine pieces
        // and three empty, b1 to b6 are marked and b7 to b9 keep the pro they have, which must be
        // 0 for multi_empty_click_fun to take them as empty cells.
        if (how_many_empty > 1 && i <= count - how_many_empty) rec->pro = 1;
        pieces_.emplace_back(p);
    }
    // On the sliding board mclip2 names the empty cell between moves too, not just during one;
    // single_empty_click_fun depends on that.
    if (how_many_empty == 1 && count > 0) mclip2 = pieces_.back().get();
}

// ---- presses ---------------------------------------------------------------------------------

void Swap_All_in_One::on_target_pressed(GameObject&) {
    // The handlers take the pressed object from current_target, not from the argument. A count
    // that is neither 0 nor 1 ends up on the multi-empty board.
    if (how_many_empty == 0)
        click_fun();
    else if (how_many_empty == 1)
        single_empty_click_fun();
    else
        multi_empty_click_fun();
}

const Swap_All_in_One::Cells& Swap_All_in_One::paths_of(int cell) const {
    // Static because a reference to it is returned and has to outlive the call.
    static const Cells none;
    return cell >= 0 && size_t(cell) < main_arr.size() ? main_arr[size_t(cell)] : none;
}

// The direction matters: only the list of the cell under from is searched, so a path entered one
// way works one way. It also leaves that list in temp_arr, and refuses when either object has no
// record.
bool Swap_All_in_One::allowed(const GameObject& from, const GameObject& to) {
    const Property* a = from.get<Property>();
    const Property* b = to.get<Property>();
    if (!a || !b) return false;
    temp_arr = paths_of(a->val);
    return move_allowed(main_arr, path_available, a->val, b->val);
}

platform::Ease Swap_All_in_One::ease() const { return ease_named(_moveEffect).value_or(default_ease); }

void Swap_All_in_One::start_move() {
    swap_step(_moveDuration, ease(), _moveDuration + 0.1f);
    if (!move_with_rot) return;
    // Both handles are read after swap_step has been called, so they must still name the moving
    // pair then. An empty one is skipped.
    for (GameObject* p : {mclip1.get(), mclip2.get()})
        if (p) spin(*p);
}

void Swap_All_in_One::click_fun() {
    GameObject* target = current_target.get();
    if (!target) return;
    if (target->name() == core::views::skip_button) {
        skip_fun();
        return;
    }
    // The view button previews the selected piece's reachable cells. It is handled before the
    // record lookup, so it can never be selected as a piece.
    if (target->name() == "view") {
        if (mclip1 && path_available)
            if (const Property* rec = mclip1->get<Property>()) neighbour_preview(paths_of(rec->val));
        return;
    }
    Property* rec = target->get<Property>();
    if (!rec) return;
    if (!mclip1) {
        select_piece(*target);
        if (manager() && manager()->testing && path_available) neighbour_preview(paths_of(rec->val));
        return;
    }
    // Pressing the selected piece again changes nothing; it stays selected.
    if (target == mclip1.get()) return;
    mclip2 = target;
    end_pulse();
    if (!allowed(*mclip1, *target)) {
        refuse_move();
        return;
    }
    // Closed before the move starts, so that no further press is taken while the pieces travel.
    Global::mouse_enabled = false;
    start_move();
}

void Swap_All_in_One::single_empty_click_fun() {
    GameObject* target = current_target.get();
    if (!target) return;
    if (target->name() == core::views::skip_button) {
        skip_fun();
        return;
    }
    Property* rec = target->get<Property>();
    if (!rec) return;
    // Comes before the guard below, so even an ignored press puts the piece back to its recorded
    // order.
    set_order(target, rec->sort_order);
    // While mclip1 is set a move is still under way, and the empty cell itself cannot slide. Both
    // presses are dropped without a sound.
    if (mclip1 || target == mclip2.get()) return;
    Global::mouse_enabled = false;
    move = false;
    play("clk_snd");
    mclip1 = target;
    bump(*target, slide_bump, nullptr);
    set_order(target, rec->sort_order + raised_order);
    // Without a last piece mclip2 is empty and each slide is refused.
    if (mclip2 && allowed(*target, *mclip2)) {
        start_move();
        return;
    }
    play("wrong_clk_snd");
    if (manager()) manager()->shake_effect();
    // Freed at once, since the guard above would otherwise drop the next press. mclip2 stays, as
    // it still names the empty cell.
    mclip1.reset();
    // Called by name, so the string must match the method registered in describe.
    invoke("move_enab_fun", refused_reopen);
}

void Swap_All_in_One::multi_empty_click_fun() {
    GameObject* target = current_target.get();
    if (!target) return;
    if (target->name() == core::views::skip_button) {
        skip_fun();
        return;
    }
    if (target->name() == "view") {
        if (mclip1)
            if (const Property* rec = mclip1->get<Property>()) neighbour_preview(paths_of(rec->val));
        return;
    }
    Property* rec = target->get<Property>();
    if (!rec) return;
    // A movable piece can be pressed at any time to take over the selection. The old pulse ends
    // first, and scale and order go back to their recorded values before select_piece starts from
    // them.
    if (rec->pro == 1) {
        end_pulse();
        target->local_scale = rec->scale;
        set_order(target, rec->sort_order);
        select_piece(*target);
        return;
    }
    // What remains must be an empty cell, with pro 0, and it means something only once a piece is
    // selected.
    if (rec->pro != 0 || !mclip1) return;
    mclip2 = target;
    move = false;
    if (const Property* first = mclip1->get<Property>()) mclip1->local_scale = first->scale;
    if (!allowed(*mclip1, *target)) {
        play("wrong_clk_snd");
        if (manager()) manager()->shake_effect();
        set_order(target, rec->sort_order);
        // Only the destination is dropped. mclip1 stays selected, so the player can try another
        // empty cell.
        mclip2.reset();
        invoke("move_enab_fun", refused_reopen);
        return;
    }
    // The sequence is kept in swap_Sequence so that reset_puzzle can stop it halfway.
    bump(*mclip1, multi_bump, &swap_Sequence);
    start_move();
}

// ---- effects ---------------------------------------------------------------------------------

void Swap_All_in_One::bump(GameObject& piece, float factor, platform::SequenceHandle* keep) {
    const Property* rec = piece.get<Property>();
    if (!rec || !world()) return;
    platform::TweenEngine& tw = world()->tweens();
    // Works from the recorded scale, not the current one, so repeated bumps do not add up. A rest
    // scale of 2 with factor 1.4 goes to 2.8 and back to 2, 0.2 seconds each way.
    const platform::Vec3 rest = rec->scale;
    platform::SequenceHandle seq = tw.sequence();
    seq.append(tw.scale(piece, {rest.x * factor, rest.y * factor, rest.z}, bump_seconds))
        .append(tw.scale(piece, {rest.x, rest.y, rest.z}, bump_seconds));
    if (keep) *keep = seq;
}

void Swap_All_in_One::spin(GameObject& piece) {
    if (!world()) return;
    platform::TweenEngine& tw = world()->tweens();
    const platform::Vec3 euler = piece.world_euler();
    // A piece at 30 degrees turns to 210 and then to 390, which is 30 again. Rounding means that a
    // piece at 30.4 also ends on 30, so a fraction of a degree is lost.
    const float turned = platform::round_half_even(euler.z + 180);
    const float half = _moveDuration * 0.5f;
    tw.sequence()
        .append(tw.rotate(piece, {euler.x, euler.y, turned}, half))
        .append(tw.rotate(piece, {euler.x, euler.y, turned + 180}, half))
        .auto_kill(false);
}

void Swap_All_in_One::on_update() {
    PuzzleFrame::on_update();
    // leave_trail uses mclip1 unchecked, so this test is its precondition. A copy is left on each
    // update for as long as move is false.
    if (!move && mclip1 && move_effect) leave_trail();
}

void Swap_All_in_One::leave_trail() {
    platform::World* w = world();
    GameObject* templ = global ? global->Move_effect_template.get() : nullptr;
    const Property* rec = mclip1->get<Property>();
    if (!w || !templ || !rec) return;
    GameObject& copy = w->instantiate(*templ, game_object());
    copy.set_active(true);
    copy.local_euler = {};  // the puzzle's own world rotation
    copy.local_scale = rec->scale;
    // The copy hangs under the puzzle, so taking over a local position is right only for pieces
    // whose parent is the puzzle too.
    copy.local_position = mclip1->local_position;
    auto* sprite = copy.get<platform::Sprite>();
    if (!sprite) sprite = &copy.add<platform::Sprite>();
    if (const auto* shown = mclip1->get<platform::Sprite>()) {
        sprite->image = shown->image;
        sprite->texture = shown->texture;
        sprite->size = shown->size;
        // One below the piece, so that the trail is drawn behind it.
        sprite->sorting_order = shown->sorting_order - 1;
    }
    // Half a move, 0.15 seconds at the default duration. Fade and removal share it, so each copy
    // goes just as it becomes invisible.
    const float life = _moveDuration * 0.5f;
    sprite->color.a = trail_alpha;
    w->tweens().fade(*sprite, 0, life);
    w->destroy(copy, life);
}

void Swap_All_in_One::set_glow(GameObject* piece, bool on) {
    // A missing piece or one without a "glow" child is passed over, so callers need not check.
    if (GameObject* glow = piece ? piece->find_child("glow") : nullptr) glow->set_active(on);
}

// ---- check and reset -------------------------------------------------------------------------

bool Swap_All_in_One::commit_and_test() {
    // The exchange has to be committed before the cells are read below, or the test would judge
    // the board as it was before the move.
    commit_swap(how_many_empty > 1, how_many_empty == 1);
    const int count = piece_count();
    // The clamp keeps the index into pieces_ in range: check_value_only 12 on nine pieces tests 9.
    const int tested = std::min(tested_pieces(count, how_many_empty, check_value_only), count);
    int right = 0;
    if (tested >= 1) {
        Cells cells;
        std::vector<std::string> tags;
        for (int k = 1; k <= tested; ++k) {
            GameObject* p = pieces_[size_t(k - 1)].get();
            set_glow(p, false);
            const Property* rec = p ? p->get<Property>() : nullptr;
            // A missing piece still takes its slot, as cell 0 without a tag, so the later cells
            // stay in line with the answer.
            cells.push_back(rec ? rec->val : 0);
            tags.push_back(rec ? rec->id : std::string());
        }
        const Tally t = tally(cells, tags, answer_arr, tested);
        right = t.right;
        if (Global::seen_arr[zoom_number()] || self_puzzle)
            for (int k : t.lit) set_glow(pieces_[size_t(k - 1)].get(), true);
        platform::log::trace(game_object().path() + ": cells " + joined(cells));
        platform::log::trace(game_object().path() + ": right " + std::to_string(right));
    }
    return solved_by(right, count, how_many_empty, check_value_only);
}

void Swap_All_in_One::reset_puzzle() {
    for (const auto& p : pieces_) set_glow(p.get(), false);
    // Stopped before the frame resets the board, so that a bump in progress does not go on scaling
    // a piece that was just put back.
    swap_Sequence.kill();
    PuzzleFrame::reset_puzzle();
    // Set after the frame's reset, so that the sliding board starts again with mclip2 on its empty
    // cell whatever the reset did to it.
    if (how_many_empty == 1 && !pieces_.empty()) mclip2 = pieces_.back().get();
}

}  // namespace puzzles
