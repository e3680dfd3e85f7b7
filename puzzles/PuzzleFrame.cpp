/*
 * Carries the steps that puzzles in a zoom view share, with rules_ choosing the variant of each.
 * Enabling a puzzle decides whether the skip button is offered, and a press reaches a puzzle
 * through on_update where its rules ask for that. check_fun then ends either in not_solved, which
 * gives input back, or in success_sequence, which marks the view solved and schedules open_fun.
 * Swap puzzles share two selected pieces through selection(): select_piece sets the first,
 * swap_step moves both, and commit_swap or refuse_move settles them.
 */
#include "puzzles/PuzzleFrame.hpp"

#include <optional>
#include <utility>

#include "core/Global.hpp"
#include "core/scene_paths.hpp"
#include "runtime/collider.hpp"
#include "runtime/decimal_number.hpp"
#include "runtime/log.hpp"
#include "runtime/sprite.hpp"
#include "runtime/world.hpp"
#include "scene/Zoom_Touch.hpp"
#include "scene/zoom_views.hpp"

namespace puzzles {

using core::Global;
using platform::GameObject;

namespace {
constexpr std::string_view skip_name = core::views::skip_button, view_name = "view";
constexpr const char* refusal_text = "Please Watch Hint....";
}  // namespace

// on_created and on_enabled look Global up again, and the code between tests for null before using
// it.
void PuzzleFrame::reset_class_state() { global.reset(); }

// ---- lifecycle -------------------------------------------------------------------------------

void PuzzleFrame::on_created() {
    // Looked up before prepare, so that a puzzle's own preparation can already use it.
    global = core::find_global(*this);
    prepare();
}

void PuzzleFrame::on_enabled() {
    global = core::find_global(*this);
    // Without Global there is no zoom container to find the skip button in, so nothing is decided.
    if (!global) return;
    const int zoom_num = zoom_number();
    if (rules_.test_fun_on_enable)
        global->test_fun(std::to_string(zoom_num), Global::seen_arr[zoom_num], iobj_remove, saw_another_hint);
    decide_skip();
}

// Called on a hidden puzzle this does nothing; on_enabled decides afresh when the puzzle is next
// shown.
void PuzzleFrame::gate_changed() {
    if (global && game_object().active_in_hierarchy()) decide_skip();
}

void PuzzleFrame::decide_skip() {
    if (rules_.skip_at_once) {
        // The button belongs to the zoom container and is shared, so it may still be on from
        // another puzzle. It is hidden first and shown again only if this puzzle offers a skip and
        // its gate is open.
        set_skip_active(false);
        const bool show = Skip && hint_gate();
        set_skip_active(show);
        platform::log::trace(game_object().path() + ": skip button " + (show ? "shown" : "hidden"));
        return;
    }
    if (Skip && hint_gate())
        invoke("skip_visible", 0);
    else
        set_skip_active(false);
}

void PuzzleFrame::on_disabled() {
    // The shared button is hidden before the cover test, so it goes away even when the puzzle
    // keeps its state.
    set_skip_active(false);
    // A puzzle that is covered and not left keeps its progress. Under CoverRule::zoom, being
    // disabled while Global::zoom is still set resets nothing.
    if (covered()) return;
    reset_puzzle();
}

void PuzzleFrame::on_update() {
    if (!rules_.pointer_query) return;
    platform::World* w = world();
    // The cheap tests come first, so the point query runs only on a press that this puzzle may
    // take now.
    if (!w || !w->input().button_down() || !query_gate()) return;
    const platform::Vec2 at = w->camera().screen_to_world(w->input().pointer_position());
    platform::BoxCollider* hit = w->point_query(at);
    if (!hit) return;
    GameObject& target = hit->game_object();
    // Other puzzles may look at the same press, so a hit outside this board is left alone and the
    // selection stays untouched.
    if (!owns_press(target)) return;
    // Stored before the call, so a handler can read the pressed object from the selection as well
    // as from its argument.
    selection().current_target = &target;
    if (target.name() == skip_name)
        skip_fun();
    else
        on_target_pressed(target);
}

// ---- gates -----------------------------------------------------------------------------------

bool PuzzleFrame::hint_gate() const { return Global::conditions_checker(puzzle_terms(zoom_number()).gate); }

// The parameter hides the member function of the same name, so the number used is the caller's.
// The four results are filled by position and must keep this order.
scene::PuzzleTerms PuzzleFrame::puzzle_terms(int zoom_number) const {
    const std::string clue = "seen" + std::to_string(zoom_number);
    const bool no_need = need_conditions.empty() || need_conditions == "0";
    std::string gate;
    switch (rules_.hint) {
        // In view 12 with need_conditions "key" the gate is "seen12,key"; with "0" or nothing
        // there it is "seen12".
        case HintRule::conditions: gate = no_need ? clue : clue + "," + need_conditions; break;
        case HintRule::self_or_conditions:
            // A self_puzzle leaves the gate text empty, so not even the view's own clue is asked
            // for.
            if (!self_puzzle) gate = no_need ? clue : clue + "," + need_conditions;
            break;
        case HintRule::seen_val:
            // seen_val is only a switch: 5 in view 12 still asks for "seen12", not "seen5".
            if (seen_val != 0) gate = clue;
            break;
    }
    return {gate, saw_another_hint, iobj_remove, iobj_conditions};
}

bool PuzzleFrame::covered() const {
    switch (rules_.cover) {
        case CoverRule::zoom: return Global::zoom;
        case CoverRule::inner: return Global::inner_open;
        case CoverRule::inner_or_book: return Global::inner_open || Global::book_open;
    }
    return false;
}

bool PuzzleFrame::query_gate() {
    // swap_step clears move, so no new piece can be pressed through on_update until not_solved or
    // move_enab_fun sets it again.
    return selection().move && Global::zoom && (!rules_.query_needs_mouse || Global::mouse_enabled);
}

bool PuzzleFrame::owns_press(const GameObject& target) const {
    // The skip button is found under the zoom container, so it is let through before the walk up
    // to the board.
    if (target.name() == skip_name) return true;
    // Only the board's own pieces: the side menu's buttons carry Property records too.
    for (const GameObject* up = target.parent(); up; up = up->parent())
        if (up == &game_object()) return accepts(target);
    return false;
}

// Gives the role of an object by asking each puzzle above it with the same owns_press that
// on_update uses, so the two agree. Puzzles without pointer_query, such as the number lock, are
// passed over. An empty result means that no puzzle takes the press.
std::string PuzzleFrame::press_role(const GameObject& object) {
    for (const GameObject* up = object.parent(); up; up = up->parent())
        for (auto& c : up->components()) {
            const auto* frame = dynamic_cast<const PuzzleFrame*>(c.get());
            if (frame && frame->is_active_and_enabled() && frame->rules_.pointer_query && frame->owns_press(object))
                return "puzzle piece";
        }
    return {};
}

bool PuzzleFrame::accepts(const GameObject& target) const {
    if (target.name() == skip_name) return true;
    if (rules_.accepts_view && target.name() == view_name) return true;
    const auto* rec = target.get<core::Property>();
    // An empty property_id accepts a piece with any record; otherwise the record's id must match
    // exactly.
    return rec && (rules_.property_id.empty() || rec->id == rules_.property_id);
}

// ---- skip, check, open -----------------------------------------------------------------------

void PuzzleFrame::skip_fun() {
    if (!global) return;
    // Having exactly the needed number of coins is enough. With fewer, the alert is shown and
    // neither the mouse nor skip_val changes.
    if (Global::Coins < Global::Skip_need_coins) {
        global->low_coin_alert(skip_button());
        return;
    }
    SelectionRefs sel = selection();
    Global::mouse_enabled = false;
    if (rules_.has_move) sel.move = false;
    // Set before check_fun is scheduled, because that call reads skip_val through selection() to
    // pass over the answer. The hint gate is still tested there.
    sel.skip_val = true;
    global->skip_adfun();
    invoke("check_fun", rules_.skip_check_delay);
}

void PuzzleFrame::skip_visible() {
    // The view may have closed since the call was scheduled, so this is tested now. With
    // skip_needs_zoom_view it is the zoom view that counts and not the puzzle's own object.
    bool open = game_object().active_in_hierarchy();
    if (rules_.skip_needs_zoom_view) {
        GameObject* view = global ? scene::zoom_view(*global, zoom_number()) : nullptr;
        open = view && view->active_in_hierarchy();
    }
    if (!open) return;
    set_skip_active(true);
    if (rules_.skip_alert_on_show && global) global->skip_ad_alert_show();
}

void PuzzleFrame::check_fun() {
    // A skip ends the test before commit_and_test runs, so nothing the player had half done is
    // committed.
    const bool passed = selection().skip_val || commit_and_test();
    if (!passed) {
        not_solved();
        return;
    }
    // Tested after the answer, so a right answer or a paid skip is still refused while the gate is
    // closed.
    if (!hint_gate()) {
        refuse_closed_gate();
        not_solved();
        return;
    }
    // For puzzles with this rule, a view already marked solved does not run the success steps a
    // second time.
    if (rules_.success_needs_code_unset && Global::code_arr[zoom_number()]) {
        not_solved();
        return;
    }
    success_sequence();
}

void PuzzleFrame::success_sequence() {
    const int zoom_num = zoom_number();
    platform::log::trace(game_object().path() + ": solved zoom " + std::to_string(zoom_num));
    Global::mouse_enabled = false;
    // Marked before SaveGame, so the save is made with the view already solved. The mouse stays
    // closed until open_fun.
    Global::code_arr.set(zoom_num, true);
    if (global) global->SaveGame();
    // After the save on purpose: the second hint reaches the file with the next save.
    if (saw_another_hint != 0) Global::seen_arr.set(saw_another_hint, true);
    if (!iobj_remove.empty() && global) global->iobj_remove_conditions(iobj_conditions, iobj_remove);
    // The delay leaves the solved state in sight for a moment: 0.5 s for the number lock.
    invoke("open_fun", rules_.open_delay);
}

void PuzzleFrame::refuse_closed_gate() const {
    const std::string zoom_text = std::to_string(zoom_number());
    switch (rules_.refusal) {
        case RefusalLog::with_conditions:
            // The leading word tells whether need_conditions hold by themselves. In view 12,
            // "TruePlease Watch Hint....12" under HintRule::conditions means the clue is what is
            // lacking.
            platform::log::error(std::string(Global::conditions_checker(need_conditions) ? "True" : "False") +
                                 refusal_text + zoom_text);
            break;
        case RefusalLog::plain:
            platform::log::error(refusal_text + zoom_text);
            break;
        case RefusalLog::hint_false:
            platform::log::trace("hint_false");
            break;
    }
    // The player is told in the same way whichever log form was chosen.
    if (global) global->refuse(closed_gate_message);
}

// Only shakes and plays the sound. Clearing the attempt and giving the mouse back are left to the
// caller.
void PuzzleFrame::refuse_wrong_answer() const {
    if (!global) return;
    global->shake_effect();
    global->Play_Sound(Global::refusal_sound);
}

// Gives back what a press or a skip closed, as far as the rules say this puzzle closes it.
void PuzzleFrame::not_solved() {
    if (rules_.has_move) selection().move = true;
    if (rules_.not_solved_opens_mouse) Global::mouse_enabled = true;
}

void PuzzleFrame::open_fun() {
    play("Dooropen_snd");
    // Global::zoom is still set when hide_show_fun starts, so a puzzle disabled at that point
    // counts as covered under CoverRule::zoom. Without a finisher the mouse and zoom flags are
    // still updated.
    if (global)
        if (scene::Zoom_Touch* finisher = scene::Zoom_Touch::finisher(*global)) finisher->hide_show_fun();
    Global::mouse_enabled = true;
    Global::zoom = false;
}

void PuzzleFrame::move_enab_fun() {
    selection().move = true;
    if (rules_.move_enab_opens_mouse) Global::mouse_enabled = true;
}

// ---- pieces ----------------------------------------------------------------------------------

void PuzzleFrame::prepare_pieces(bool collider, platform::Vec2 collider_size) {
    pieces_.clear();
    for (int i = 1;; ++i) {
        GameObject* p = piece(i);
        // The first missing number ends the list: b1, b2, b4 gives two pieces. So pieces_[i] is
        // piece i + 1, which restore_rest_layout relies on.
        if (!p) break;
        auto* rec = p->get<core::Property>();
        if (!rec) rec = &p->add<core::Property>();
        rec->val = i;
        // A piece that brings its own collider keeps that collider's size.
        if (collider && !p->get<platform::BoxCollider>()) p->add<platform::BoxCollider>().size = collider_size;
        pieces_.emplace_back(p);
    }
    if (pieces_.empty()) platform::log::error(game_object().path() + ": no pieces b1.. under the puzzle");
}

GameObject* PuzzleFrame::piece(int number) const {
    return game_object().find_child(piece_name(number));
}

// Searches by the present val, while piece() goes by name. After b1 and b2 have been swapped, val
// 1 is found on b2.
GameObject* PuzzleFrame::piece_with_val(int val) const {
    for (const auto& p : pieces_)
        if (const auto* rec = p ? p->get<core::Property>() : nullptr; rec && rec->val == val) return p.get();
    return nullptr;
}

int PuzzleFrame::piece_number(const GameObject& piece) {
    const std::optional<int> n = platform::number_after(piece.name(), piece_prefix);
    // "b12" gives 12. A name without a number, or with one below 1, gives 0, which stands for no
    // piece number.
    return n && *n > 0 ? *n : 0;
}

// Logs a missing record and returns null, so callers have to test the result.
core::Property* PuzzleFrame::record(const GameObject& piece) {
    auto* rec = piece.get<core::Property>();
    if (!rec) platform::log::error(piece.path() + ": no Property record on the piece");
    return rec;
}

void PuzzleFrame::restore_rest_layout(bool orders) {
    platform::World* w = world();
    for (size_t i = 0; i < pieces_.size(); ++i) {
        GameObject* p = pieces_[i].get();
        core::Property* rec = p ? record(*p) : nullptr;
        if (!rec) continue;
        if (w) w->tweens().kill(*p);  // a move in flight would land after the reset
        p->local_position = rec->position;
        p->local_scale = rec->scale;
        // Swaps exchange val between pieces, so the original number is given back along with the
        // place.
        rec->val = int(i) + 1;
        if (orders) set_order(p, rec->sort_order);
    }
}

void PuzzleFrame::reset_puzzle() {
    // The pulse has no end of its own and would go on writing the scale after the layout is
    // restored.
    if (rules_.swap_reset) scale_Sequence.kill();
    restore_rest_layout(rules_.swap_reset);
    if (rules_.swap_reset) {
        SelectionRefs sel = selection();
        // The selection is dropped so that the next press starts a new swap and does not complete
        // the old one.
        sel.mclip1.reset();
        sel.mclip2.reset();
    }
}

void PuzzleFrame::set_order(GameObject* piece, int order) {
    if (!piece) return;
    if (auto* sprite = piece->get<platform::Sprite>()) sprite->sorting_order = order;
}

// ---- skip button -----------------------------------------------------------------------------

GameObject* PuzzleFrame::skip_button() const {
    GameObject* container = global ? global->zoom_container.get() : nullptr;
    GameObject* button = container ? container->find_child(skip_name) : nullptr;
    // Looked up on each show or hide, so the fault is logged once per puzzle and not each time.
    if (!button && !skip_fault_logged_) {
        skip_fault_logged_ = true;
        platform::log::error(game_object().path() + ": no skip button under the zoom container");
    }
    return button;
}

void PuzzleFrame::set_skip_active(bool on) const {
    if (GameObject* button = skip_button()) button->set_active(on);
}

// ---- swap puzzles' shared steps --------------------------------------------------------------

void PuzzleFrame::select_piece(GameObject& piece) {
    core::Property* rec = record(piece);
    if (!rec || !world()) return;
    SelectionRefs sel = selection();
    play("clk_snd");
    sel.mclip1 = &piece;
    // Raises the piece above its usual order while selected; commit_swap and refuse_move put
    // sort_order back.
    set_order(&piece, rec->sort_order + raised_order);
    platform::TweenEngine& tw = world()->tweens();
    // The rest scale comes from the record, not from the piece, so selecting it in the middle of a
    // pulse does not make it grow from step to step.
    const platform::Vec3 rest = rec->scale;
    scale_Sequence.kill();
    scale_Sequence = tw.sequence();
    scale_Sequence.append(tw.scale(piece, {rest.x * pulse_scale, rest.y * pulse_scale, rest.z}, pulse_seconds))
        .append(tw.scale(piece, rest, pulse_seconds))
        .loops(platform::endless, platform::LoopType::yoyo)
        .auto_kill(false);
    sel.current_target.reset();
}

void PuzzleFrame::end_pulse() {
    // Killing the pulse leaves the piece at whatever scale it had reached, so the rest scale is
    // written back. It finds the piece through mclip1, which must still be set.
    scale_Sequence.kill();
    if (GameObject* first = selection().mclip1.get())
        if (core::Property* rec = record(*first)) first->local_scale = rec->scale;
}

void PuzzleFrame::swap_step(float seconds, platform::Ease ease, float check_delay) {
    SelectionRefs sel = selection();
    GameObject* first = sel.mclip1.get();
    GameObject* second = sel.mclip2.get();
    core::Property* first_rec = first ? record(*first) : nullptr;
    if (!first_rec || !second || !world()) {
        platform::log::error(game_object().path() + ": swap without two selected pieces");
        return;
    }
    play("move_btn_snd");
    sel.move = false;
    // Both places are noted before either tween starts. Pieces at (1, 2) and (5, 2) trade places,
    // each ending with z at 0.
    sel.temp_pos1 = first->local_position.xy();
    sel.temp_pos2 = second->local_position.xy();
    platform::TweenEngine& tw = world()->tweens();
    tw.move_local(*first, {sel.temp_pos2.x, sel.temp_pos2.y, 0}, seconds).ease(ease);
    tw.move_local(*second, {sel.temp_pos1.x, sel.temp_pos1.y, 0}, seconds).ease(ease);
    // The second piece gets the same raised order that select_piece gave the first, so both move
    // above the others. The records' val is not touched until commit_swap.
    set_order(second, first_rec->sort_order + raised_order);
    invoke("check_fun", check_delay);
}

void PuzzleFrame::commit_swap(bool keep_first, bool keep_second) {
    SelectionRefs sel = selection();
    GameObject* first = sel.mclip1.get();
    GameObject* second = sel.mclip2.get();
    core::Property* a = first ? record(*first) : nullptr;
    core::Property* b = second ? record(*second) : nullptr;
    if (a && b) {
        // Exchanges which number each piece stands for: 3 and 5 become 5 and 3. If a piece or its
        // record is missing, nothing is exchanged, but the selection is still cleared as asked.
        std::swap(a->val, b->val);
        set_order(first, a->sort_order);
        set_order(second, b->sort_order);
    }
    // A caller can keep one piece selected, for instance to go on from it with the next swap.
    if (!keep_first) sel.mclip1.reset();
    if (!keep_second) sel.mclip2.reset();
}

void PuzzleFrame::refuse_move() {
    play("wrong_clk_snd");
    if (global) global->shake_effect();
    SelectionRefs sel = selection();
    for (GameObject* p : {sel.mclip1.get(), sel.mclip2.get()})
        if (core::Property* rec = p ? p->get<core::Property>() : nullptr) set_order(p, rec->sort_order);
    // Must come before mclip1 is cleared, since end_pulse uses it to find the piece whose scale it
    // restores.
    end_pulse();
    sel.mclip1.reset();
    sel.mclip2.reset();
}

void PuzzleFrame::neighbour_preview(const std::vector<int>& neighbour_vals, float first_seconds) {
    if (!world()) return;
    platform::TweenEngine& tw = world()->tweens();
    for (int v : neighbour_vals) {
        GameObject* p = piece_with_val(v);
        if (!p) continue;
        const platform::Vec3 euler = p->world_euler();
        // Rounded to whole degrees so the way back ends on a clean angle: 89.99998 turns to 270
        // and returns to 90. x and y keep their values.
        const float turned = platform::round_half_even(euler.z + 180);
        tw.sequence()
            .append(tw.rotate(*p, {euler.x, euler.y, turned}, first_seconds))
            .append(tw.rotate(*p, {euler.x, euler.y, turned - 180}, preview_back_seconds))
            .auto_kill(false);
    }
}

void PuzzleFrame::play(const std::string& sound) const {
    // Without Global the call is silent, so callers need no test of their own.
    if (global) global->Play_Sound(sound);
}

}  // namespace puzzles
