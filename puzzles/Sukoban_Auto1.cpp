/*
 * Runs a box-pushing board whose rules state lives in the Property records of the built cells,
 * boxes and walker. prepare() copies the scene's templates into a grid once, and everything later
 * needs built_ set by it. Held arrow keys and pointer presses both end in btn_clk(), which closes
 * the move gate, updates the records at once and lets tweens catch up. A delayed move_enab_fun, or
 * check_fun after a push onto a target, ends the step. reset_puzzle() walks the same level table
 * again and reuses the built objects.
 */
#include "puzzles/Sukoban_Auto1.hpp"

#include "core/Global.hpp"
#include "core/scene_paths.hpp"
#include "runtime/collider.hpp"
#include "runtime/focus.hpp"
#include "runtime/log.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/sprite.hpp"
#include "runtime/world.hpp"

namespace puzzles {

using platform::GameObject;
using platform::Vec3;

namespace {

// The values index both template_names and templates_, so the enumerators and the names must stay
// in the same order.
enum Template { cell_template, wall_template, box_template, target_template };
constexpr const char* template_names[4] = {"b_mc", "block_mc", "box_mc", "ans_mc"};
constexpr const char* glow_name = "glow";
constexpr const char* alert_name = "arrow_alert";
constexpr int button_count = 4;

FrameRules sukoban_rules() {
    FrameRules r;
    r.hint = HintRule::seen_val;
    r.refusal = RefusalLog::hint_false;
    r.cover = CoverRule::inner;
    r.skip_alert_on_show = true;
    r.accepts_view = false;
    // Cells, walls and boxes carry Property records too; this tag keeps the pointer query to the
    // arrow buttons, which prepare() marks with the same id.
    r.property_id = "button";
    return r;
}

// Cells are one unit apart with row 1, column 1 at the origin and rows going down: row 4, column 4
// lies at (3, -3, 0).
Vec3 cell_position(int row, int col) { return {float(col - 1), float(1 - row), 0}; }

void show_glow(GameObject& object, bool on) {
    if (GameObject* glow = object.find_child(glow_name)) glow->set_active(on);
}

// The rules' view of the built grid: each cell's own record.
struct BuiltGrid {
    // A reference, not a copy, so a BuiltGrid must not outlive the vector; btn_clk() makes one
    // just for the length of a call.
    const std::vector<platform::Ref<GameObject>>& cells;
    const core::Property* at(int k) const {
        if (k < 1 || k > int(cells.size()) || !cells[k - 1]) return nullptr;
        return cells[k - 1]->get<core::Property>();
    }
    bool exists(int k) const { return at(k) != nullptr; }
    // row, col and pro dereference the record unchecked, so exists(k) has to be asked first, as
    // press_outcome does for the cells ahead of the walker.
    int row(int k) const { return at(k)->row; }
    int col(int k) const { return at(k)->col; }
    int pro(int k) const { return at(k)->pro; }
};

}  // namespace

const std::array<SukobanDirection, 4>& Sukoban_Auto1::directions() {
    // Entry i belongs to button i + 1, which btn_clk() relies on when it indexes by the button's
    // val. Up and down share the 90 degree turn; the mirrored x scale makes down face the opposite
    // way.
    static const std::array<SukobanDirection, 4> table = {{
        {1, platform::Key::left, -1, true, {-1, 1, 1}, 0},
        {2, platform::Key::right, +1, true, {1, 1, 1}, 0},
        {3, platform::Key::up, -1, false, {1, 1, 1}, 90},
        {4, platform::Key::down, +1, false, {-1, 1, 1}, 90},
    }};
    return table;
}

Sukoban_Auto1::Sukoban_Auto1() : ComponentOf(sukoban_rules()) {}

void Sukoban_Auto1::describe(platform::TypeBuilder<Sukoban_Auto1>& t) {
    describe_frame(t, {"Skip", "seen_val", "saw_another_hint", "iobj_remove", "iobj_conditions", "skip_val"});
    // move_enab_fun is bound here because describe_frame does not register it, and btn_clk()
    // schedules it by name to reopen the move gate.
    t.field("row_count", &Sukoban_Auto1::row_count)
        .method("btn_clk", &Sukoban_Auto1::btn_clk)
        .method("move_enab_fun", &PuzzleFrame::move_enab_fun);
}

GameObject* Sukoban_Auto1::cell(int k) const {
    return k >= 1 && k <= int(cells_.size()) ? cells_[k - 1].get() : nullptr;
}

GameObject* Sukoban_Auto1::box(int n) const {
    return n >= 1 && n <= int(boxes_.size()) ? boxes_[n - 1].get() : nullptr;
}

core::Property* Sukoban_Auto1::cell_record(int k) const {
    GameObject* c = cell(k);
    return c ? c->get<core::Property>() : nullptr;
}

GameObject* Sukoban_Auto1::button(int number) const {
    return arrow_mc ? arrow_mc->find_child(PuzzleFrame::button_name(number)) : nullptr;
}

template <class Visit>
void Sukoban_Auto1::walk_level(Visit visit) const {
    // Cell numbers run row by row from 1. With row_count 10, k = 10 is row 1, column 10, and k =
    // 11 starts row 2 at column 1.
    int row = 1, col = 1;
    for (int k = 1; k <= cell_count; ++k) {
        visit(k, row, col, level_arr[k - 1]);
        if (k % row_count == 0) {
            ++row;
            col = 1;
        } else {
            ++col;
        }
    }
}

// ---- building --------------------------------------------------------------------------------

void Sukoban_Auto1::prepare() {
    GameObject& self = game_object();
    platform::World* w = world();
    man_mc = self.find_child("man_mc");
    arrow_mc = self.find_child("arrow_mc");
    bool complete = w && man_mc && arrow_mc;
    for (int i = 0; i < 4; ++i) {
        templates_[i] = self.find_child(template_names[i]);
        complete = complete && templates_[i];
    }
    // walk_level() takes k modulo row_count, so a zero here would divide by zero; leaving before
    // the walk keeps built_ false, and presses and resets then do nothing to the grid.
    if (row_count < 1) {
        platform::log::error(self.path() + ": row_count " + std::to_string(row_count) + " cannot lay out a grid");
        complete = false;
    }
    if (!complete) {
        platform::log::error(self.path() + ": the box-pushing puzzle needs b_mc, block_mc, box_mc, ans_mc, man_mc and arrow_mc");
        return;
    }

    auto copy = [&](Template kind, const std::string& name, Vec3 at) -> GameObject& {
        GameObject& made = w->instantiate(*templates_[kind], self);
        made.set_name(name);
        made.local_position = at;
        made.local_scale = {1, 1, 1};
        made.set_active(true);
        return made;
    };
    // Reuses a record the object already has, so a template, walker or button that comes with a
    // Property does not get a second one.
    auto record_of = [](GameObject& object) -> core::Property& {
        core::Property* rec = object.get<core::Property>();
        return rec ? *rec : object.add<core::Property>();
    };

    box_cnt = 0;
    walk_level([&](int k, int row, int col, int code) {
        const Vec3 at = cell_position(row, col);
        GameObject& c = copy(cell_template, PuzzleFrame::piece_name(k), at);
        core::Property& rec = record_of(c);
        rec.val = k;
        rec.row = row;
        rec.col = col;
        rec.id = "none";
        rec.have_box = 0;
        // The cell must be in cells_ before place_box() runs below, because that looks the cell up
        // by number to take its position and note the box in have_box.
        cells_.emplace_back(&c);
        if (code == 5 || code == 6) {
            targets_.emplace_back(&copy(target_template, "ans" + std::to_string(targets_.size() + 1), at));
            // The target mark stays on the cell's id through play while pro changes with whatever
            // stands there; a pushed box later copies this id.
            rec.id = "fit";
        }
        if (code == 1) {
            GameObject& wall = copy(wall_template, "block" + std::to_string(walls_.size() + 1), at);
            core::Property& wall_rec = record_of(wall);
            wall_rec.pro = 1;
            wall_rec.id = "block";
            walls_.emplace_back(&wall);
        }
        if (code == 2 || code == 6) {
            const int n = ++box_cnt;
            GameObject& b = copy(box_template, "box" + std::to_string(n), at);
            record_of(b);
            boxes_.emplace_back(&b);
            place_box(b, n, k, code == 6, code == 6 ? "fit" : "");
        }
        if (code == 3) {
            record_of(*man_mc).pos = k;
            man_mc->local_position = at;
        }
        // A bare target counts as free floor for the rules, since its id already marks it. A 6 is
        // kept and is_box() accepts it like a 2.
        rec.pro = code == 5 || code == 3 ? 0 : code;
        // The first four steps of the walk also set up the buttons, with k serving as the button
        // number; this has nothing to do with the cells of those numbers.
        if (k <= button_count) {
            if (GameObject* btn = button(k)) {
                core::Property& btn_rec = record_of(*btn);
                btn_rec.val = k;
                btn_rec.id = "button";
                if (!btn->get<platform::BoxCollider>()) {
                    auto& box_collider = btn->add<platform::BoxCollider>();
                    if (const auto* sprite = btn->get<platform::Sprite>()) {
                        const platform::Vec2 size = sprite->drawn_size();
                        // A sprite without a drawn area leaves the collider at its default size
                        // instead of shrinking it to nothing.
                        if (size.x > 0 && size.y > 0) box_collider.size = size;
                    }
                }
            } else {
                platform::log::error(self.path() + ": no arrow button arrow_mc/btn" + std::to_string(k));
            }
        }
    });
    built_ = true;
    if (GameObject* alert = self.find_child(alert_name)) alert->set_active(true);
}

void Sukoban_Auto1::place_box(GameObject& box_object, int n, int k, bool on_target, const std::string& box_id) {
    // The box must already have its Property; prepare() adds it before the first call.
    core::Property* rec = box_object.get<core::Property>();
    rec->val = n;
    rec->pos = k;
    rec->id = box_id;
    show_glow(box_object, on_target);
    if (core::Property* c = cell_record(k)) {
        box_object.local_position = cell(k)->local_position;
        c->have_box = n;
    }
}

// ---- input -----------------------------------------------------------------------------------

void Sukoban_Auto1::on_update() {
    platform::World* w = world();
    // The arrows walk the man while the board is open, so they move no focus ring.
    if (w && core::Global::zoom) w->focus().take_arrows();
    // query_gate() includes move, so a held key walks one cell per finished step. Against a wall
    // the gate reopens at once, and the held key presses again on the next frame.
    if (w && query_gate()) {
        for (const SukobanDirection& dir : directions()) {
            if (!w->input().key_held(dir.key)) continue;
            current_target = button(dir.button);
            btn_clk();
            // Returning here skips the frame's pointer query, so one frame never handles both a
            // key and a pointer press.
            return;
        }
    }
    PuzzleFrame::on_update();
}

void Sukoban_Auto1::on_target_pressed(GameObject& target) {
    current_target = &target;
    btn_clk();
}

void Sukoban_Auto1::flash(GameObject& button_object) {
    GameObject* glow = button_object.find_child(glow_name);
    auto* sprite = glow ? glow->get<platform::Sprite>() : nullptr;
    if (!sprite) return;
    platform::TweenEngine& tw = world()->tweens();
    tw.sequence().append(tw.fade(*sprite, 1, flash_seconds)).append(tw.fade(*sprite, 0, flash_seconds));
}

void Sukoban_Auto1::btn_clk() {
    GameObject* target = current_target.get();
    if (!target) return;
    // The frame sends skip presses to skip_fun itself; this covers btn_clk() being called by its
    // bound name with the skip button as target.
    if (target->name() == core::views::skip_button) {
        skip_fun();
        return;
    }
    const core::Property* btn = target->get<core::Property>();
    core::Property* walker = man_mc ? man_mc->get<core::Property>() : nullptr;
    if (!built_ || !btn || !walker || btn->val < 1 || btn->val > button_count) {
        platform::log::error(game_object().path() + ": " + target->name() + " is no arrow of a built grid");
        return;
    }
    platform::World& w = *world();
    // Closed before anything moves; each way out below must reopen it, directly or through a
    // delayed call, or the board stops taking presses.
    move = false;
    flash(*target);
    const int p = walker->pos;
    if (GameObject* alert = game_object().find_child(alert_name)) alert->set_active(false);

    const SukobanDirection& dir = directions()[btn->val - 1];
    // The walker turns before the outcome is known, so it faces the arrow even when the way is
    // blocked.
    man_mc->local_scale = dir.walker_scale;
    w.tweens().rotate_local(*man_mc, {0, 0, dir.walker_angle}, turn_seconds);
    const int d = dir.step(row_count);
    const int q = p + d;

    // On the start level with row_count 10 the walker is on cell 34. Up leads to 24, which is
    // free: walk. Right leads to the box on 35 with 36 free behind it: push.
    switch (press_outcome(BuiltGrid{cells_}, p, dir, row_count)) {
        case PressOutcome::blocked:
            move = true;
            return;
        case PressOutcome::walk:
            cell_record(p)->pro = 0;
            walker->pos = q;
            w.tweens().move_local(*man_mc, cell(q)->local_position, step_seconds);
            cell_record(q)->pro = 3;
            // The delay equals the slide time, so the next step starts with the walker at rest on
            // its cell.
            invoke("move_enab_fun", step_seconds);
            return;
        case PressOutcome::push: {
            const int beyond = p + 2 * d;
            core::Property& from = *cell_record(q);
            core::Property& to = *cell_record(beyond);
            // Looked up before any record changes, so a missing box leaves the grid as it was and
            // only the gate has to be reopened.
            GameObject* pushed = box(from.have_box);
            if (!pushed) {
                platform::log::error(game_object().path() + ": cell b" + std::to_string(q) + " holds no built box");
                move = true;
                return;
            }
            cell_record(p)->pro = 0;
            walker->pos = q;
            core::Property& box_rec = *pushed->get<core::Property>();
            box_rec.pos = to.val;
            // The box number moves on before the old cell is cleared; swapping these two lines
            // would lose it.
            to.have_box = from.have_box;
            from.have_box = 0;
            w.tweens().move_local(*man_mc, cell(q)->local_position, step_seconds);
            from.pro = 3;
            w.tweens().move_local(*pushed, cell(beyond)->local_position, step_seconds);
            box_rec.id = to.id;
            to.pro = 2;
            // Only a push onto a target can complete the board, so only that one runs the check,
            // which also refreshes the glows. Any other push turns the glow off here, as the box
            // may have left a target.
            if (box_rec.id == "fit") {
                invoke("check_fun", step_seconds);
            } else {
                show_glow(*pushed, false);
                invoke("move_enab_fun", step_seconds);
            }
            return;
        }
    }
}

// ---- check and reset -------------------------------------------------------------------------

bool Sukoban_Auto1::commit_and_test() {
    int placed = 0;
    for (int n = 1; n <= box_cnt; ++n) {
        GameObject* b = box(n);
        const core::Property* rec = b ? b->get<core::Property>() : nullptr;
        // A box that is gone is not counted as placed but still counts in box_cnt, so the board
        // cannot be solved by pushing without it.
        if (!rec) continue;
        const bool on_target = rec->id == "fit";
        show_glow(*b, on_target);
        placed += on_target ? 1 : 0;
    }
    platform::log::trace(game_object().path() + ": boxes on targets " + std::to_string(placed));
    // The start level has five boxes, four of them on targets, so pushing the fifth onto the free
    // target gives 5 >= 5.
    return placed >= box_cnt;
}

void Sukoban_Auto1::reset_puzzle() {
    if (!built_) return;
    // Counted up again during the walk, so box n gets the same start cell as when it was built.
    box_cnt = 0;
    size_t wall = 0, target = 0;
    walk_level([&](int k, int row, int col, int code) {
        core::Property& rec = *cell_record(k);
        const Vec3 at = cell_position(row, col);
        rec.val = k;
        rec.row = row;
        rec.col = col;
        rec.id = "none";
        rec.have_box = 0;
        if (code == 5 || code == 6) {
            if (GameObject* t = target < targets_.size() ? targets_[target].get() : nullptr) t->local_position = at;
            // Counted even when the object is gone, so the later targets still match their own
            // cells; the wall counter works the same way.
            ++target;
            rec.id = "fit";
        }
        if (code == 1) {
            if (GameObject* b = wall < walls_.size() ? walls_[wall].get() : nullptr) {
                b->local_position = at;
                core::Property* wall_rec = b->get<core::Property>();
                wall_rec->pro = 1;
                wall_rec->id = "block";
            }
            ++wall;
        }
        if (code == 2 || code == 6) {
            const int n = ++box_cnt;
            // Runs after have_box was cleared for this cell, since place_box() writes the box
            // number into it.
            if (GameObject* b = box(n)) place_box(*b, n, k, code == 6, code == 6 ? "fit" : "none");
        }
        if (code == 3) {
            man_mc->get<core::Property>()->pos = k;
            man_mc->local_position = at;
        } else {
            // A box back on its target reads as an ordinary box from here on.
            rec.pro = code == 5 ? 0 : code == 6 ? 2 : code;
        }
    });
}

}  // namespace puzzles
