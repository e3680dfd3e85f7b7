/*
 * Runs a code lock from the press of a button to the opening of its view. A press changes the
 * button's value in val_arr, or adds its number to val_get_arr in an order lock, closes the mouse
 * and schedules check_fun. That check writes the state as text and compares it with the answer. A
 * match, or a paid skip, must still pass the hint gate before the shared success sequence runs;
 * the failing paths give the mouse back. prepare has to number the buttons first, since presses,
 * checks and resets find values by those numbers.
 */
#include "puzzles/NumberLock.hpp"

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/Global.hpp"
#include "runtime/decimal_number.hpp"
#include "runtime/log.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/sprite.hpp"
#include "runtime/tween.hpp"
#include "runtime/ui_image.hpp"
#include "runtime/world.hpp"
#include "scene/Click_fun.hpp"

namespace puzzles {

using core::Global;
using platform::GameObject;

namespace {

// These rules fit a lock whose presses arrive through Click_fun: pointer_query is off, so the
// frame's on_update returns at once. has_move is off, so a skip or a failed check leaves the
// shared move flag alone. not_solved_opens_mouse is needed because click_fun closes the mouse on
// each accepted press.
FrameRules lock_rules() {
    FrameRules r;
    r.hint = HintRule::conditions;
    r.refusal = RefusalLog::with_conditions;
    r.cover = CoverRule::zoom;
    r.skip_at_once = true;
    r.has_move = false;
    r.pointer_query = false;
    r.accepts_view = false;
    r.not_solved_opens_mouse = true;
    r.skip_check_delay = 0.2f;
    r.open_delay = 0.5f;
    return r;
}

constexpr const char* loader_path = "bg/loader";
// A counting lock's button may show its count on this child's text.
constexpr std::string_view count_label = "count";

void show_pressed(GameObject& button, bool pressed) {
    if (GameObject* top = button.find_child("top")) top->set_active(!pressed);
    if (GameObject* bot = button.find_child("bot")) bot->set_active(pressed);
}

// An index outside the button's children is ignored, so a stale or negative face changes nothing.
void show_face(GameObject& button, int face, bool on) {
    if (face >= 0 && size_t(face) < button.child_count()) button.child(size_t(face))->set_active(on);
}

}  // namespace

NumberLock::NumberLock() : ComponentOf(lock_rules()) {}

// The order of the tests decides when several fields are set: with order_click on and rot_angle
// 90, the lock is an order lock and the angle is not used.
NumberLock::Kind NumberLock::kind() const {
    if (order_click) return Kind::order;
    if (click_count) return Kind::counting;
    if (rot_angle != 0) return Kind::dial;
    return Kind::face;
}

bool NumberLock::answer_well_formed() const { return !answer.empty() && answer.back() == ','; }

// The tests run from form to content. The comma test comes first because the loop below relies on
// it: with a final comma, each find succeeds and the walk ends exactly at the answer's end.
std::string NumberLock::answer_fault() const {
    const std::string quoted = "\"" + answer + "\"";
    if (!answer_well_formed()) return quoted + " is empty or lacks its final comma (each value is followed by one, the last too)";
    // Numbers are kept as text, so an order answer's items can be looked up without conversion.
    // The search runs up to the child count, as in prepare, so both see the same buttons.
    std::set<std::string> buttons;  // their numbers as the answer writes them
    const GameObject& lock = game_object();
    for (size_t n = 1; n <= lock.child_count(); ++n)
        if (lock.find_child(PuzzleFrame::piece_name(n))) buttons.insert(std::to_string(n));
    size_t values = 0;
    for (size_t at = 0; at < answer.size(); ++values) {
        const size_t comma = answer.find(',', at);
        const std::string item = answer.substr(at, comma - at);
        at = comma + 1;
        // The lock matches its answer as text: a value only matches written as the lock writes it.
        const std::optional<int> value = platform::decimal_number(item);
        // Writing the number back catches forms that parse but would not match: "07" reads as 7,
        // which is written "7". An empty item, as in "1,,2,", fails here too.
        if (!value || std::to_string(*value) != item) return quoted + " holds a value that is not a whole number";
        if (kind() == Kind::order && !buttons.count(item))
            return "names button b" + item + ", which the lock does not have";
    }
    // An order lock may list fewer presses than it has buttons, or repeat one. The other kinds
    // write one value per button, so the counts must agree.
    if (kind() != Kind::order && values != buttons.size())
        return std::to_string(values) + " values for " + std::to_string(buttons.size()) + " buttons";
    return {};
}

// Null when the loader is off or its object was not found. prepare adds a record where the ring
// has none.
core::Property* NumberLock::loader_record() const {
    return loader_ ? loader_->get<core::Property>() : nullptr;
}

int* NumberLock::slot(int n) {
    if (n >= 1 && n <= max_buttons) return &val_arr[size_t(n)];
    platform::log::error(game_object().path() + ": button number " + std::to_string(n) + " outside 1.." +
                         std::to_string(max_buttons));
    return nullptr;
}

// A dial standing at angle 0 takes its cap as its value: angle 0 with pos 180 starts at 180, while
// angle 90 starts at 90.
int NumberLock::dial_rest_value(const core::Property& rec) {
    if (rec.pro != 0) return rec.pro;
    return rec.pos;
}

// ---- creation ----------------------------------------------------------------------------------

void NumberLock::prepare() {
    GameObject& lock = game_object();
    // Starting from an empty list and a zero count keeps a second call from listing buttons twice.
    buttons_.clear();
    total_buttons = 0;
    const size_t children = lock.child_count();
    for (size_t n = 1; n <= children; ++n) {
        GameObject* button = lock.find_child(PuzzleFrame::piece_name(n));
        // A missing number is skipped, not taken as the end. The check reads values 1 to
        // total_buttons, so the numbering should have no gaps.
        if (!button) continue;
        ++total_buttons;
        if (!button->get<scene::Click_fun>()) button->add<scene::Click_fun>();
        auto* rec = button->get<core::Property>();
        if (!rec) rec = &button->add<core::Property>();
        // val ties the button to its slot in val_arr. Dial and face presses, clear_counts and
        // reset_puzzle go through it, so it must keep this number.
        rec->val = int(n);
        // The angle is rounded to whole degrees because the answer is compared as text: 89.99998
        // has to count as 90.
        rec->pro = platform::round_to_int(button->local_euler.z);
        if (kind() == Kind::dial)
            if (int* v = slot(int(n))) *v = dial_rest_value(*rec);
        buttons_.emplace_back(button);
    }
    // A missing ring is logged but does not stop the lock: loader_record then gives null and the
    // ring's steps are passed over.
    if (loader) {
        loader_ = lock.find(loader_path);
        if (!loader_)
            platform::log::error(lock.path() + ": loader set but no " + loader_path);
        else if (!loader_->get<core::Property>())
            loader_->add<core::Property>();
    }
    // The fault is reported and creation goes on, so the buttons still respond and a skip can
    // still open the lock.
    if (const std::string fault = answer_fault(); !fault.empty())
        platform::log::error(lock.path() + ": answer: " + fault + "; the lock cannot be solved");
}

// ---- press -------------------------------------------------------------------------------------

void NumberLock::click_fun(GameObject* button) {
    // A view already marked solved takes no further presses, so its success sequence is not
    // started again by a late click.
    if (!button || Global::code_arr[zoom_number()]) return;
    // Closed here and given back by the outcome of check_fun: at once, after the ring has moved,
    // or in open_fun once the lock is solved.
    Global::mouse_enabled = false;
    play("Clk_snd");
    switch (kind()) {
        case Kind::order: press_order(*button); break;
        case Kind::counting:
            // A name without a valid number gives 0, which slot logs and refuses. The count then
            // stays as it is.
            if (int* v = slot(piece_number(*button))) {
                ++*v;
                show_count(*button, *v);
            }
            break;
        case Kind::dial: press_dial(*button); break;
        case Kind::face: press_face(*button); break;
    }
    if (click_eff) squash(*button);
    // Scheduled for each kind, even when the press changed nothing, because check_fun is what
    // gives the mouse back.
    invoke("check_fun", press_check_delay);
}

void NumberLock::press_order(GameObject& button) {
    if (order_click_blink_effect)
        if (auto* sprite = button.get<platform::Sprite>()) {
            platform::TweenEngine& tw = world()->tweens();
            // A blink still running on this sprite is ended first, or two fades would work on the
            // same alpha. A blink fades in, holds and fades out, 0.1 s each.
            tw.kill(*sprite);
            tw.sequence()
                .append(tw.fade(*sprite, 1, blink_seconds))
                .append_interval(blink_seconds)
                .append(tw.fade(*sprite, 0, blink_seconds));
        }
    show_pressed(button, true);
    // The text after the prefix is kept: "b12" adds "12". Pressing a button twice adds it twice,
    // so an answer may repeat a button.
    val_get_arr.push_back(button.name().substr(piece_prefix.size()));
}

void NumberLock::press_dial(GameObject& button) {
    core::Property* rec = record(button);
    if (!rec) return;
    rec->pro += rot_angle;
    // With rot_angle 90 and pos 180 the values run 90, 180, 90: going past the cap snaps the
    // button to 0 and takes the first step again. A pos of 0 means no cap.
    if (rec->pos != 0 && rec->pro > rec->pos) {
        button.local_euler = {0, 0, 0};
        rec->pro = rot_angle;
    }
    // A full turn is written as 0, so after 270 a step of 90 gives 0 and not 360. The answer must
    // use 0 for that position.
    if (rec->pro % 360 == 0) rec->pro = 0;
    if (int* v = slot(rec->val)) *v = rec->pro;
    // The value is stored before the turn ends, so check_fun does not depend on the tween's
    // progress.
    world()->tweens().rotate_local(button, {0, 0, float(rec->pro)}, dial_seconds, platform::RotateMode::shortest);
}

void NumberLock::press_face(GameObject& button) {
    core::Property* rec = record(button);
    int* v = rec ? slot(rec->val) : nullptr;
    if (!v) return;
    show_face(button, *v, false);
    ++*v;
    // Faces count from 0: with four children, 3 goes on to 0. The cast to int matters for a button
    // without children, where an unsigned 0 - 1 would wrap to a huge number; here the value falls
    // back to 0.
    if (*v > int(button.child_count()) - 1) *v = 0;
    show_face(button, *v, true);
}

void NumberLock::squash(GameObject& button) {
    platform::TweenEngine& tw = world()->tweens();
    // The scale read here is the one returned to, so the button should be at rest. The two halves
    // of 0.1 s take as long as press_check_delay.
    const platform::Vec3 at = button.local_scale;
    tw.sequence()
        .append(tw.scale(button, {at.x * squash_scale, at.y * squash_scale, at.z}, squash_seconds))
        .append(tw.scale(button, at, squash_seconds));
}

// ---- check -------------------------------------------------------------------------------------

void NumberLock::check_fun() {
    const int zoom_num = zoom_number();
    const std::string zoom_text = std::to_string(zoom_num);
    const std::string& where = game_object().path();
    // A paid skip passes over the whole comparison, but not the hint gate further down.
    if (!skip_val) {
        std::string pressed;
        if (kind() == Kind::order) {
            // The comma after each number keeps 1 and 12 apart: "1," is no prefix of "12,". With
            // answer "2,1,3,", pressing 2 and 1 gives "2,1,", which matches its first four
            // characters.
            for (const std::string& entry : val_get_arr) pressed += entry + ",";
            platform::log::trace(where + ": order " + pressed + " of " + answer);
            const bool seen = Global::seen_arr[zoom_num];
            // A malformed answer has no right prefix; a state longer than the answer is wrong.
            const bool prefix_ok = answer_well_formed() && pressed.size() <= answer.size() &&
                                   answer.compare(0, pressed.size(), pressed) == 0;
            // An unseen hint takes precedence over a wrong press: the player gets the hint message
            // and not the shake, and even a right press is thrown away.
            if (!seen) {
                platform::log::error("Please Watch hint..." + zoom_text);
                if (global) global->refuse(closed_gate_message);
            } else if (!prefix_ok) {
                refuse_wrong_answer();
            }
            if (!prefix_ok || !seen) {
                wrong_order();
                return;
            }
            if (loader) {
                if (core::Property* ring = loader_record()) {
                    platform::log::trace(where + ": loader step");
                    // Half the answer's length is the number of presses when each number has one
                    // digit: "2,1,3," has 6 characters, so each right press adds 1/3.
                    ring->rot_val += 1.0f / (float(answer.size()) * 0.5f);
                    fill_loader(ring->rot_val, loader_seconds);
                }
                if (global) global->invoke("mouse_enab_fun", loader_seconds);
                // An unfinished order stops here because the mouse is already due back once the
                // ring has filled. Without a ring, the comparison below gives it back at once.
                if (pressed != answer) return;
            }
        } else {
            for (int i = 1; i <= total_buttons && i <= max_buttons; ++i)
                pressed += std::to_string(val_arr[size_t(i)]) + ",";
        }
        platform::log::trace(where + ": pressed " + pressed);
        // Setting skip_val lets the sums stand in for the answer, and the lock then goes on to the
        // same gate as a match.
        if (zoom_num == sums_zoom && sums_hold()) skip_val = true;
        if ((!answer_well_formed() || pressed != answer) && !skip_val) {
            // Zoom 101 opens on its sums, not its answer: it has no full answer to refuse.
            if (kind() == Kind::counting && zoom_num != sums_zoom && counts_full()) {
                refuse_wrong_answer();
                clear_counts();
            }
            Global::mouse_enabled = true;
            return;
        }
    }
    if (!hint_gate()) {
        // Only the press sequence is dropped; counts, angles and faces stay as the player set
        // them.
        val_get_arr.clear();
        refuse_closed_gate();
        not_solved();
        return;
    }
    success_sequence();
}

void NumberLock::show_count(GameObject& button, int count) {
    if (GameObject* label = button.find_child(count_label)) core::set_ui_text(label, std::to_string(count));
}

// The totals are compared, not the single counts. For "3,1,4,2," the total is 10, so five presses
// on the first button are already wrong but are refused only at the tenth press.
bool NumberLock::counts_full() const {
    int pressed = 0, wanted = 0;
    for (int i = 1; i <= total_buttons && i <= max_buttons; ++i) pressed += val_arr[size_t(i)];
    // The answer's counts, "3,1,4,2,": their sum is how many presses a full answer takes.
    for (size_t at = 0; at < answer.size();) {
        const size_t comma = answer.find(',', at);
        wanted += platform::decimal_number(std::string_view(answer).substr(at, comma - at)).value_or(0);
        // Without a final comma the last item runs to the end of the text. It has been added by
        // now, and going on would wrap the position round to 0.
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return pressed >= wanted;
}

void NumberLock::clear_counts() {
    // The record's number finds the same slot the presses used, as prepare took it from the
    // button's name. The range is tested here without slot, so nothing is logged.
    for (const auto& b : buttons_)
        if (b)
            if (const core::Property* rec = b->get<core::Property>(); rec && rec->val >= 1 && rec->val <= max_buttons) {
                val_arr[size_t(rec->val)] = 0;
                show_count(*b, 0);
            }
}

// Values 1 to 9 fall in two sums each and 10 to 12 in one, so several settings pass. One is
// 1,3,2,3,3,1,3,2,3,4,3,2; another starts 2,3,1 and has 3 and 4 at places 10 and 11.
bool NumberLock::sums_hold() const {
    auto v = [this](int i) { return val_arr[size_t(i)]; };
    return v(1) + v(2) + v(3) == 6 && v(4) + v(5) + v(6) == 7 && v(7) + v(8) + v(9) == 8 &&
           v(1) + v(4) + v(10) == 8 && v(2) + v(5) + v(7) == 9 && v(3) + v(8) + v(11) == 7 &&
           v(6) + v(9) + v(12) == 6;
}

void NumberLock::wrong_order() {
    val_get_arr.clear();
    raise_buttons();
    if (loader) {
        if (core::Property* ring = loader_record()) {
            ring->rot_val = 0;
            fill_loader(0, loader_seconds);
        }
        // The mouse comes back only when the ring has had time to empty, even if the ring's object
        // is missing.
        if (global) global->invoke("mouse_enab_fun", loader_seconds);
    } else {
        Global::mouse_enabled = true;
    }
}

void NumberLock::raise_buttons() {
    for (const auto& b : buttons_)
        if (b) show_pressed(*b, false);
}

void NumberLock::fill_loader(float progress, float seconds) {
    auto* image = loader_ ? loader_->get<platform::UiImage>() : nullptr;
    if (!image) {
        platform::log::error(game_object().path() + ": " + loader_path + " has no UI image");
        return;
    }
    platform::TweenEngine& tw = world()->tweens();
    // A fill still running would go on writing fill_amount over the new value, so it is ended
    // first. Zero seconds sets the fill at once, as reset_puzzle does.
    tw.kill(*image);
    if (seconds <= 0)
        image->fill_amount = progress;
    else
        tw.fill(*image, progress, seconds);
}

// ---- reset -------------------------------------------------------------------------------------

void NumberLock::reset_puzzle() {
    val_get_arr.clear();
    // The copy is taken before the values are cleared, because a face lock needs the old index to
    // know which child to hide.
    const auto old = val_arr;
    val_arr.fill(0);
    switch (kind()) {
        case Kind::order:
            if (loader)
                if (core::Property* ring = loader_record()) {
                    ring->rot_val = 0;
                    fill_loader(0, 0);
                }
            raise_buttons();
            break;
        // The values are already 0 by now; this call is for the labels.
        case Kind::counting: clear_counts(); break;
        case Kind::dial:
            for (const auto& b : buttons_) {
                core::Property* rec = b ? record(*b) : nullptr;
                if (!rec) continue;
                // The turn is stopped before the angle is set, or it would carry the button on to
                // its old target. The resting angle comes from the record's rotation, not from the
                // button's present one.
                world()->tweens().kill(*b);
                rec->pro = platform::round_to_int(rec->rotation.z);
                b->local_euler = {0, 0, float(rec->pro)};
                if (int* v = slot(rec->val)) *v = dial_rest_value(*rec);
            }
            break;
        case Kind::face:
            for (const auto& b : buttons_) {
                core::Property* rec = b ? record(*b) : nullptr;
                // The number is tested before it indexes the old values, since a record out of
                // range would read past the array.
                if (!rec || rec->val < 1 || rec->val > max_buttons) continue;
                show_face(*b, old[size_t(rec->val)], false);
                show_face(*b, 0, true);
            }
            break;
    }
}

// ---- registration ------------------------------------------------------------------------------

void NumberLock::describe(platform::TypeBuilder<NumberLock>& t) {
    // These are the fields a scene sets. total_buttons, val_arr and val_get_arr are left out, as
    // prepare and the presses fill them.
    describe_frame(t, {"Skip", "saw_another_hint", "iobj_remove", "iobj_conditions", "need_conditions"}, false);
    t.field("answer", &NumberLock::answer)
        .field("order_click", &NumberLock::order_click)
        .field("click_count", &NumberLock::click_count)
        .field("rot_angle", &NumberLock::rot_angle)
        .field("loader", &NumberLock::loader)
        .field("order_click_blink_effect", &NumberLock::order_click_blink_effect)
        .field("click_eff", &NumberLock::click_eff)
        .method("click_fun", &NumberLock::click_fun);
}

}  // namespace puzzles
