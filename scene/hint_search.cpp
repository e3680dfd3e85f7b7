/*
 * Works out a player's next useful step by turning the scene into rules and reasoning over flag
 * tables. The constructor walks rooms, zoom views and inner views once, recording what each action
 * sets, needs and takes, what reveals or hides objects, and which links join rooms. The queries
 * take a HintState, so a running game, a save and an imagined state are judged alike, whatever the
 * scene displays. next works backwards from the actions that end the game and picks the nearest
 * one that can be done; apply plays an action on a state, so a chain can be followed.
 */
#include "scene/hint_search.hpp"

#include <algorithm>
#include <deque>
#include <set>
#include <string_view>

#include "core/Global.hpp"
#include "core/scene_paths.hpp"
#include "scene/Bg_Enter.hpp"
#include "scene/Bgmove.hpp"
#include "scene/Container_Zoom.hpp"
#include "scene/Door_script.hpp"
#include "scene/HitScript.hpp"
#include "scene/Object_Collect.hpp"
#include "scene/Zoom_Touch.hpp"
#include "runtime/decimal_number.hpp"
#include "scene/puzzle_gate.hpp"
#include "scene/scene_paths.hpp"
#include "scene/zoom_views.hpp"

namespace scene {

using core::Global;
using platform::GameObject;

namespace {

// The number after `prefix` in the object's name, read as its script reads it, when it indexes
// the flag tables.
std::optional<int> flag_number_after(const GameObject& object, std::string_view prefix,
                                     platform::Prefix rule = platform::Prefix::free) {
    const std::optional<int> n = platform::number_after(object.name(), prefix, rule);
    // The result is used as a table index later on, so a number outside the tables counts as no
    // number at all.
    if (!n || *n < 0 || *n >= core::ObjectFlags::size()) return std::nullopt;
    return n;
}

// The numbers of a removal string or a plain index list ("12", "12,15").
std::vector<int> numbers_in(const std::string& text) {
    // Items that do not read as a number are left out, so the result can be shorter than the list
    // in the text.
    std::vector<int> out;
    if (text.empty() || text == "0") return out;
    for (const std::string& item : comma_items(text))
        if (const std::optional<int> n = platform::decimal_number(item)) out.push_back(*n);
    return out;
}

void take_out(std::vector<int>& inv, int item) {
    // One copy goes, the oldest; an item that is not held changes nothing.
    const auto at = std::find(inv.begin(), inv.end(), item);
    if (at != inv.end()) inv.erase(at);
}

// Condition strings are judged on these four tables; the hit flags are not among them.
core::ConditionTables tables_of(const HintState& s) { return {s.obj, s.seen, s.code, s.door}; }

}  // namespace

HintState HintState::of_game() {
    HintState s;
    s.obj = Global::obj_arr;
    s.seen = Global::seen_arr;
    s.code = Global::code_arr;
    s.door = Global::door_arr;
    s.hit = Global::hit_arr;
    // Entries of 0 are left out, so a state taken from the game never reports object 0 as held.
    for (int n : Global::inv_arr)
        if (n != 0) s.inv.push_back(n);
    return s;
}

HintState HintState::of_save(const platform::SaveRecord& record) {
    HintState s;
    s.obj.assign(record.obj_arr);
    s.seen.assign(record.seen_arr);
    s.code.assign(record.code_arr);
    s.door.assign(record.door_arr);
    s.hit.assign(record.hit_arr);
    for (int n : record.inv_arr)
        if (n != 0) s.inv.push_back(n);
    return s;
}

bool HintState::holds(int item) const { return std::find(inv.begin(), inv.end(), item) != inv.end(); }

// current_zoom counts only while a zoom view is open; zoom 0 stands for the room itself, as it
// does in the rules.
HintPlace HintPlace::of_game() { return {Global::current_bg, Global::zoom ? Global::current_zoom : 0}; }

// ---- reading the rules -------------------------------------------------------------------------

HintRules::HintRules(GameObject& root) : root_(&root) {
    // Rooms come before the zoom views: reading them fills spots_, from which read_zoom_view
    // learns the room and hotspot of a view. The order of reading is also the order of rules_,
    // which next uses to settle ties.
    for (const auto& child : root.children()) {
        const std::string& name = child->name();
        if (!child->get<Bg_Enter>()) continue;
        if (const std::optional<int> n = platform::number_after(name, core::room_prefix)) read_room(*child, *n);
    }
    const Global* global = root.get<Global>();
    if (GameObject* views = global ? global->zoom_container.get() : nullptr)
        for (const auto& child : views->children())
            if (const std::optional<int> n = flag_number_after(*child, view_prefix, platform::Prefix::exact))
                read_zoom_view(*child, *n);

    // Inner views: the inventory object that opens one, and the clues that opening it marks.
    const GameObject* container = global ? global->zoom_container.get() : nullptr;
    if (const auto* inner = container ? container->get<Container_Zoom>() : nullptr) {
        for (const std::string* text : inner->inner_texts()) {
            const std::vector<int> list = numbers_in(*text);
            // The first number is the object, the rest are its clues: "12,30,31" gives a rule that
            // needs object 12 and sets seen 30 and seen 31. A list without a clue would set
            // nothing, so it makes no rule.
            if (list.size() < 2) continue;
            Rule r;
            r.action.kind = HintKind::read;
            r.action.item = list[0];
            for (size_t i = 1; i < list.size(); ++i) r.sets.push_back({Table::seen, list[i]});
            // Both flags together mean that the object must be held but stays in the inventory
            // afterwards.
            r.takes_item = true;
            r.keeps_item = true;
            add(std::move(r));
        }
    }

    // Which clue serves which puzzle, both ways.
    for (Rule& solve : rules_) {
        if (solve.action.kind != HintKind::solve) continue;
        for (Rule& clue : rules_) {
            if (clue.action.kind != HintKind::look && clue.action.kind != HintKind::read) continue;
            // A clue belongs to a puzzle when it sets the seen flag with the puzzle's zoom number:
            // looking at something that sets seen 7 serves the puzzle of view 7. A look clue
            // contributes its node and a read clue its item. If several match, the last one in
            // rule order stays.
            const Flag wanted{Table::seen, solve.action.zoom};
            if (std::find(clue.sets.begin(), clue.sets.end(), wanted) == clue.sets.end()) continue;
            clue.action.clue_for = solve.action.node;
            solve.action.clue_node = clue.action.node;
            solve.action.clue_item = clue.action.item;
        }
    }
    // Copied only now, because the loop above still writes clue links into the actions.
    for (const Rule& r : rules_) actions_.push_back(r.action);
}

void HintRules::add(Rule rule) { rules_.push_back(std::move(rule)); }

void HintRules::read_room(GameObject& room, int number) {
    const Bg_Enter& enter = *room.get<Bg_Enter>();
    // Rooms share the same two arrow objects, so a jump is told apart by the room it starts from.
    // The last value marks it as an arrow, which the room search follows without asking whether
    // its node is shown. A neighbour of 0 means there is none.
    if (enter.left_bg_num != 0) jumps_.push_back({root_->find(paths::left_arrow), number, enter.left_bg_num, true});
    if (enter.right_bg_num != 0)
        jumps_.push_back({root_->find(paths::right_arrow), number, enter.right_bg_num, true});
    // Entering a room becomes an action only if it marks a clue; otherwise the room is just a
    // place on the way.
    if (!numbers_in(enter.seen_true).empty()) {
        Rule r;
        r.action.kind = HintKind::enter_room;
        r.action.node = &room;
        r.action.room = number;
        for (int n : numbers_in(enter.seen_true)) r.sets.push_back({Table::seen, n});
        add(std::move(r));
    }
    for (const auto& child : room.children()) read_object(*child, number, 0);
}

void HintRules::read_zoom_view(GameObject& view, int number) {
    const auto spot = spots_.find(number);
    // A view without a known hotspot gets room 0, and the view itself then stands in as the node
    // of its puzzle.
    const int room = spot == spots_.end() ? 0 : spot->second.room;
    for (const auto& child : view.children()) read_object(*child, room, number);

    // The puzzle on the view (or on a part of it).
    std::vector<GameObject*> open{&view};
    // An explicit stack walks the view and its descendants. The first gate found ends the walk, so
    // a view yields at most one solve rule.
    while (!open.empty()) {
        GameObject* at = open.back();
        open.pop_back();
        for (const auto& c : at->components()) {
            // Matched by interface, so a puzzle component counts whatever its concrete type.
            const auto* gate = dynamic_cast<const PuzzleGate*>(c.get());
            if (!gate) continue;
            const PuzzleTerms terms = gate->puzzle_terms(number);
            Rule r;
            r.action.kind = HintKind::solve;
            r.action.node = spot == spots_.end() ? &view : spot->second.node;
            r.action.room = room;
            r.action.zoom = number;
            r.action.spot = r.action.node;
            // Whether solving ends the game is a property of the hotspot, not of the puzzle on the
            // view.
            if (const auto* hotspot = r.action.node->get<Zoom_Touch>()) r.action.ends_game = hotspot->char_scale != 0;
            r.sets.push_back({Table::code, number});
            if (terms.saw_another_hint != 0) r.sets.push_back({Table::seen, terms.saw_another_hint});
            r.needs = terms.gate;
            r.removal = terms.iobj_remove;
            r.removal_conditions = terms.iobj_conditions;
            add(std::move(r));
            return;
        }
        for (const auto& child : at->children()) open.push_back(child.get());
    }
}

// Records under which flags an object appears or disappears. Each call adds one alternative to the
// object's list: the flags within `done` must all hold, while any one alternative is enough. An
// object entered in neither map counts as visible.
void HintRules::reveal(const std::vector<platform::Ref<GameObject>>& shown,
                       const std::vector<platform::Ref<GameObject>>& hidden, GameObject& owner, const AllOf& done) {
    for (const auto& ref : shown)
        if (ref) shown_by_[ref.get()].push_back(done);
    for (const auto& ref : hidden)
        if (ref) hidden_by_[ref.get()].push_back(done);
    if (GameObject* object = owner.find_child("object")) shown_by_[object].push_back(done);
}

// Turns the components of one object into rules, then descends with the same room and zoom. The
// checks are independent, so one object can yield several rules, and a parent's rules come before
// those of its children.
void HintRules::read_object(GameObject& object, int room, int zoom) {
    const std::vector<platform::Ref<GameObject>> none;
    auto placed = [&](HintKind kind, GameObject& node) {
        Rule r;
        r.action.kind = kind;
        r.action.node = &node;
        r.action.room = room;
        r.action.zoom = zoom;
        // An object inside a zoom view also depends on the hotspot that opens the view, so that
        // hotspot is kept with the action for wants to follow.
        if (zoom != 0)
            if (const auto spot = spots_.find(zoom); spot != spots_.end()) r.action.spot = spot->second.node;
        return r;
    };

    if (const auto* collect = object.get<Object_Collect>()) {
        if (const std::optional<int> n = collect->object_number()) {
            Rule r = placed(HintKind::collect, object);
            r.action.item = *n;
            r.sets.push_back({Table::obj, *n});
            r.removal = collect->iobj_remove;
            r.removal_conditions = collect->iobj_conditions;
            add(std::move(r));
        }
    }
    if (const auto* door = object.get<Door_script>()) {
        // A door_val other than 0 takes precedence over the number in the name.
        const std::optional<int> n = door->door_val != 0 ? std::optional<int>(door->door_val)
                                                         : flag_number_after(object, Door_script::name_prefix);
        if (door->loop_skew_effect) {
            // A flip card that turns back and forth: never open, it only shows a clue.
            if (door->saw_another_hint != 0) {
                Rule r = placed(HintKind::open_door, object);
                r.sets.push_back({Table::seen, door->saw_another_hint});
                add(std::move(r));
            }
        } else if (n) {
            Rule r = placed(HintKind::open_door, object);
            r.sets.push_back({Table::door, *n});
            if (door->saw_another_hint != 0) r.sets.push_back({Table::seen, door->saw_another_hint});
            // Kept apart from `removal` because it is a single number that apply takes out without
            // testing a condition.
            r.door_removal = door->iobj_remove;
            add(std::move(r));
            reveal(door->show_arr, door->hide_arr, object, {{Table::door, *n}});
        }
    }
    if (const auto* board = object.get<HitScript>()) {
        // A board is read in one of three ways: a keyhole recognised by its name, a single target,
        // or a range of gaps. The name is tested first, so a keyhole is never read by its hit_arr.
        const auto keyhole = std::find_if(HitScript::keyholes.begin(), HitScript::keyholes.end(),
                                          [&](const HitScript::Keyhole& k) { return k.name == object.name(); });
        AllOf complete;
        if (keyhole != HitScript::keyholes.end()) {
            Rule r = placed(HintKind::use_item, object);
            r.action.item = HitScript::key_object;
            r.sets.push_back({Table::hit, keyhole->flag});
            r.takes_item = true;
            r.keeps_item = true;
            // The keyholes share one key. Listing all their flags here lets apply keep the key
            // until the last one is filled, while `complete` below holds only this keyhole's flag,
            // so its own reveals do not wait for the others.
            for (const HitScript::Keyhole& k : HitScript::keyholes) r.completes.push_back({Table::hit, k.flag});
            complete.push_back({Table::hit, keyhole->flag});
            add(std::move(r));
        } else if (board->single_hit()) {
            // The one number serves as both the object to use and the hit flag it sets.
            const int n = board->hit_arr.front();
            Rule r = placed(HintKind::use_item, object);
            r.action.item = n;
            r.action.ends_game = board->char_scale != 0;
            r.sets.push_back({Table::hit, n});
            if (board->Saw_Another_Hint != 0) r.sets.push_back({Table::seen, board->Saw_Another_Hint});
            r.takes_item = true;
            complete.push_back({Table::hit, n});
            add(std::move(r));
        } else if (!board->hit_arr.empty()) {
            // One gap per object under the panel, named by its number.
            GameObject* panel = object.find_child("panel");
            // Only the first and last entries count, as an inclusive range: 4 to 7 means gaps 4,
            // 5, 6 and 7. The list is finished before the next loop because every gap's rule gets
            // a copy of all of it.
            for (int n = board->hit_arr.front(); n <= board->hit_arr.back(); ++n) complete.push_back({Table::hit, n});
            for (int n = board->hit_arr.front(); n <= board->hit_arr.back(); ++n) {
                // Without a child of that name the board itself stands in for the gap.
                GameObject* gap = panel ? panel->find_child(std::to_string(n)) : nullptr;
                Rule r = placed(HintKind::use_item, gap ? *gap : object);
                r.action.item = n;
                r.sets.push_back({Table::hit, n});
                if (board->Saw_Another_Hint != 0) r.sets.push_back({Table::seen, board->Saw_Another_Hint});
                r.takes_item = true;
                r.completes = complete;
                // Marks the clue as one that belongs to the whole board, so apply holds it back
                // until the last gap is filled.
                r.completion_seen = board->Saw_Another_Hint;
                add(std::move(r));
            }
        }
        if (!complete.empty()) reveal(board->show_arr, board->hide_arr, object, complete);
    }
    if (const auto* hotspot = object.get<Zoom_Touch>()) {
        if (const std::optional<int> n = flag_number_after(object, Zoom_Touch::name_prefix)) {
            // Stored even when the hotspot has no clues, since its zoom view needs the entry.
            // emplace keeps the first hotspot if two carry the same number.
            spots_.emplace(*n, Spot{&object, room, hotspot->zoom_end_conditions});
            const std::vector<int> clues = numbers_in(hotspot->seen_true);
            if (!clues.empty()) {
                Rule r = placed(HintKind::look, object);
                for (int c : clues) r.sets.push_back({Table::seen, c});
                add(std::move(r));
            }
            reveal(hotspot->show_arr, hotspot->hide_arr, object, {{Table::code, *n}});
        }
    }
    // Unlike the arrows, such a link can be hidden, so it is followed only while its node is
    // shown. Found inside a zoom view, it starts from that view's room.
    if (object.get<Bgmove>())
        if (const std::optional<int> to = flag_number_after(object, Bgmove::jump_prefix))
            jumps_.push_back({&object, room, *to, false});

    for (const auto& child : object.children()) read_object(*child, room, zoom);
}

// ---- the state -------------------------------------------------------------------------------------

core::ObjectFlags& HintRules::table(HintState& s, Table t) {
    switch (t) {
        case Table::obj: return s.obj;
        case Table::seen: return s.seen;
        case Table::code: return s.code;
        case Table::door: return s.door;
        case Table::hit: break;
    }
    return s.hit;
}

// The cast only borrows the other overload's switch; the table goes back out as const.
const core::ObjectFlags& HintRules::table(const HintState& s, Table t) { return table(const_cast<HintState&>(s), t); }

bool HintRules::holds(const HintState& s, const Flag& f) { return table(s, f.table)[f.index]; }

void HintRules::set(HintState& s, const Flag& f) { table(s, f.table).set(f.index, true); }

// Decides visibility from the flags alone, for the object and each ancestor below the root. One
// hidden ancestor hides everything under it, and hiding outweighs showing when both apply. A null
// node counts as shown.
bool HintRules::shown(const GameObject* node, const HintState& state) const {
    auto any_done = [&](const std::vector<AllOf>& ways) {
        return std::any_of(ways.begin(), ways.end(), [&](const AllOf& all) {
            return std::all_of(all.begin(), all.end(), [&](const Flag& f) { return holds(state, f); });
        });
    };
    for (const GameObject* at = node; at && at != root_; at = at->parent()) {
        if (const auto hidden = hidden_by_.find(at); hidden != hidden_by_.end() && any_done(hidden->second))
            return false;
        if (const auto by = shown_by_.find(at); by != shown_by_.end() && !any_done(by->second)) return false;
    }
    return true;
}

bool HintRules::spot_open(int zoom, const HintState& state) const {
    const auto spot = spots_.find(zoom);
    if (spot == spots_.end()) return false;
    const std::string& end = spot->second.end_conditions;
    const bool ended = !end.empty() && end != "0" && Global::conditions_hold(end, tables_of(state));
    // Solving the view or meeting its end conditions closes it for good, and with it every action
    // inside, because rule_available asks here for each of them.
    return !state.code[zoom] && !ended && shown(spot->second.node, state);
}

// A breadth-first search, so the first time a room is reached is by the fewest jumps. With links 1
// to 2 and 2 to 3, starting at 1 gives 1:0, 2:1, 3:2. A room that cannot be reached has no entry,
// which callers use as the test.
std::map<int, int> HintRules::room_steps(const HintState& state, int from) const {
    std::map<int, int> steps{{from, 0}};
    std::deque<int> open{from};
    while (!open.empty()) {
        const int at = open.front();
        open.pop_front();
        for (const Jump& j : jumps_) {
            if (j.from != at || steps.count(j.to) || (!j.arrow && !shown(j.node, state))) continue;
            steps[j.to] = steps[at] + 1;
            open.push_back(j.to);
        }
    }
    return steps;
}

// Gives the jumps in walking order, each with the object to click and the room it leads to. The
// result is empty both when `to` is already the current room and when it cannot be reached.
std::vector<HintRules::Hop> HintRules::route(const HintState& state, int from, int to) const {
    const std::map<int, int> steps = room_steps(state, from);
    std::vector<Hop> hops;
    if (!steps.count(to)) return hops;
    // Back from the target, each time from a room one step nearer the start.
    for (int at = to; at != from;) {
        const auto back = std::find_if(jumps_.begin(), jumps_.end(), [&](const Jump& j) {
            const auto f = steps.find(j.from);
            // The step count must fall by exactly one, so the walk cannot circle and ends at
            // `from`.
            return j.to == at && f != steps.end() && f->second + 1 == steps.at(at) && (j.arrow || shown(j.node, state));
        });
        if (back == jumps_.end()) return {};
        // Found from the target backwards, hence inserted in front: for 1 to 3 through 2, the list
        // is first {3}, then {2, 3}.
        hops.insert(hops.begin(), Hop{back->node, at});
        at = back->from;
    }
    return hops;
}

// ---- the rules -------------------------------------------------------------------------------------

bool HintRules::done(const Rule& rule, const HintState& state) const {
    return std::all_of(rule.sets.begin(), rule.sets.end(), [&](const Flag& f) { return holds(state, f); });
}

bool HintRules::rule_available(const Rule& rule, const HintState& state, const std::map<int, int>& rooms) const {
    const HintAction& a = rule.action;
    if (done(rule, state)) return false;
    if (rule.takes_item && !state.holds(a.item)) return false;
    // done also asks for the seen flag. With hit 5 set and seen 20 still open, a rule for both is
    // not done, yet there is nothing left to place.
    if (a.kind == HintKind::use_item && std::all_of(rule.sets.begin(), rule.sets.end(), [&](const Flag& f) {
            return f.table != Table::hit || holds(state, f);
        }))
        return false;  // the gap is filled; only its board's clue is missing
    if (!Global::conditions_hold(rule.needs, tables_of(state))) return false;
    // Reading works from the inventory, so it returns before the checks of room, view and
    // visibility, which would look at fields a read rule never fills.
    if (a.kind == HintKind::read) return true;
    if (!rooms.count(a.room)) return false;
    if (a.zoom != 0 && !spot_open(a.zoom, state)) return false;
    // The number can be taken without a test because look rules are made only for objects whose
    // name yields one.
    if (a.kind == HintKind::look && !spot_open(*flag_number_after(*a.node, Zoom_Touch::name_prefix), state))
        return false;
    return a.kind == HintKind::enter_room || shown(a.node, state);
}

const HintRules::Rule* HintRules::rule_of(const HintAction& action) const {
    for (const Rule& r : rules_)
        if (r.action == action) return &r;
    return nullptr;
}

bool HintRules::available(const HintAction& action, const HintState& state, const HintPlace& place) const {
    const Rule* rule = rule_of(action);
    return rule && rule_available(*rule, state, room_steps(state, place.room));
}

// Changes only `state` and does not ask whether the action is available; that is for the caller to
// check. An action that matches no rule leaves the state as it was.
void HintRules::apply(const HintAction& action, HintState& state) const {
    const Rule* rule = rule_of(action);
    if (!rule) return;
    for (const Flag& f : rule->sets)
        if (f.table != Table::seen || rule->completes.empty() || f.index != rule->completion_seen) set(state, f);
    if (action.kind == HintKind::collect) state.inv.push_back(action.item);
    // Tested after the flags are set, so that the last gap counts itself: with 4, 5 and 6 set,
    // filling 7 completes the board and releases its clue.
    const bool complete = !rule->completes.empty() && std::all_of(rule->completes.begin(), rule->completes.end(),
                                                                  [&](const Flag& f) { return holds(state, f); });
    if (complete && rule->completion_seen != 0) state.seen.set(rule->completion_seen, true);
    // An ordinary object goes on use, the shared key only with the last keyhole, and an object
    // that is read stays.
    if (rule->takes_item && (!rule->keeps_item || (action.kind == HintKind::use_item && complete)))
        take_out(state.inv, action.item);
    if (rule->door_removal != 0) take_out(state.inv, rule->door_removal);
    // The conditions see the flags this action has just set, so a removal may depend on the very
    // object collected or puzzle solved here.
    if (!rule->removal.empty() && rule->removal != "0" &&
        Global::conditions_hold(rule->removal_conditions, tables_of(state)))
        for (int n : numbers_in(rule->removal)) take_out(state.inv, n);
}

bool HintRules::finished(const HintState& state) const {
    return std::any_of(rules_.begin(), rules_.end(),
                       [&](const Rule& r) { return r.action.ends_game && done(r, state); });
}

void HintRules::reveal_wants(const GameObject* node, const HintState& state, std::vector<Flag>& out) const {
    // Missing flags are gathered from every alternative, even if another one would do, so the
    // result can be wider than the shortest way needs. Hiding is not looked at, since apply sets
    // flags and clears none, and so could not bring a hidden object back.
    for (const GameObject* at = node; at && at != root_; at = at->parent()) {
        const auto by = shown_by_.find(at);
        if (by == shown_by_.end()) continue;
        for (const AllOf& all : by->second)
            for (const Flag& f : all)
                if (!holds(state, f)) out.push_back(f);
    }
}

void HintRules::wants(const Rule& rule, const HintState& state, std::vector<Flag>& out) const {
    const HintAction& a = rule.action;
    // The condition string's terms: a keyword and its number.
    for (const std::string& term : comma_items(rule.needs)) {
        // Splits a term at its first digit: "seen12" becomes the word "seen" and the number 12,
        // giving the flag seen 12. A word with none of the three keywords is taken as a door.
        const size_t digits = term.find_first_of("0123456789");
        if (digits == std::string::npos) continue;
        const std::optional<int> n = platform::decimal_number(std::string_view(term).substr(digits));
        if (!n) continue;
        const std::string_view word = std::string_view(term).substr(0, digits);
        const Flag f = word.find("obj") != std::string_view::npos    ? Flag{Table::obj, *n}
                       : word.find("seen") != std::string_view::npos ? Flag{Table::seen, *n}
                       : word.find("code") != std::string_view::npos ? Flag{Table::code, *n}
                                                                     : Flag{Table::door, *n};
        if (!holds(state, f)) out.push_back(f);
    }
    // An object whose flag is set has been collected already and cannot be collected again, so it
    // is wanted only while the flag is open.
    if (rule.takes_item && !state.holds(a.item) && !state.obj[a.item]) out.push_back({Table::obj, a.item});
    if (a.kind == HintKind::read) return;
    if (a.kind != HintKind::enter_room) reveal_wants(a.node, state, out);
    if (a.spot) reveal_wants(a.spot, state, out);
    // Links that lead straight into the room may still be waiting to be revealed. Arrows have no
    // such condition.
    for (const Jump& j : jumps_)
        if (j.to == a.room && !j.arrow) reveal_wants(j.node, state, out);
}

std::optional<HintAction> HintRules::next(const HintState& state, const HintPlace& place) const {
    if (finished(state)) return std::nullopt;
    // What the way to the end needs, from the end backwards: the rules that set a flag still
    // wanted, and what those wait for in turn.
    std::set<Flag> wanted;
    std::vector<bool> needed(rules_.size(), false);
    // The search starts from the actions that end the game; without one, nothing is marked and no
    // hint comes out.
    for (size_t i = 0; i < rules_.size(); ++i)
        if (rules_[i].action.ends_game) {
            needed[i] = true;
            std::vector<Flag> w;
            wants(rules_[i], state, w);
            wanted.insert(w.begin(), w.end());
        }
    // Repeats until a full pass marks nothing new, as a rule marked late can want a flag set by an
    // earlier one. If the final puzzle waits for seen 3 and the door that sets it appears with
    // code 5, the passes mark the door, then the puzzle of view 5. Each repeat needs a newly
    // marked rule, so the loop ends.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < rules_.size(); ++i) {
            if (needed[i] || done(rules_[i], state)) continue;
            const auto& sets = rules_[i].sets;
            if (std::none_of(sets.begin(), sets.end(), [&](const Flag& f) { return wanted.count(f) != 0; })) continue;
            needed[i] = grew = true;
            std::vector<Flag> w;
            wants(rules_[i], state, w);
            wanted.insert(w.begin(), w.end());
        }
    }

    // Of those that can be done now, the nearest: in the view shown, then in this room, then the
    // inventory, then the other rooms by distance; the scene's order breaks ties.
    const std::map<int, int> rooms = room_steps(state, place.room);
    const Rule* best = nullptr;
    int best_cost = 0;
    for (size_t i = 0; i < rules_.size(); ++i) {
        const Rule& r = rules_[i];
        // Needed comes from the end backwards, available from the present state; only a rule with
        // both is a useful step now.
        if (!needed[i] || !rule_available(r, state, rooms)) continue;
        const HintAction& a = r.action;
        int cost = 0;
        // Read is tested first because it has no room. The current view costs 0, another view of
        // this room 1, reading 2, and a room two jumps away 3 + 2 = 5. The lookup in `rooms` finds
        // its entry because rule_available has turned away unreachable rooms.
        if (a.kind == HintKind::read)
            cost = 2;
        else if (a.room != place.room)
            cost = 3 + rooms.at(a.room);
        else if (a.zoom != place.zoom)
            cost = 1;
        // The strict comparison lets the earlier rule stand when the costs are equal.
        if (!best || cost < best_cost) {
            best = &r;
            best_cost = cost;
        }
    }
    if (!best) return std::nullopt;
    return best->action;
}

}  // namespace scene
