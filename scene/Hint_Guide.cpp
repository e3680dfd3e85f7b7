/*
 * Turns the next action of the hint search into words and a pulsing object, and charges coins for
 * the later steps. Each press of hint_fun asks the rules afresh, compares the answer with last_
 * and moves step_ on by one, while paid_ remembers how far the current action is already bought.
 * The naming methods feed steps, which builds all three sentences at once, and pulse_target picks
 * what pulse swings. The static global is found in on_created, and hint_fun does nothing without
 * it.
 */
#include "scene/Hint_Guide.hpp"

#include <algorithm>

#include "core/Global.hpp"
#include "runtime/log.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/tween.hpp"
#include "runtime/world.hpp"

namespace scene {

using core::Global;
using platform::GameObject;

namespace {

constexpr const char* pulse_id = "hint_pulse";

}  // namespace

void Hint_Guide::reset_class_state() { global.reset(); }

void Hint_Guide::on_created() { global = core::find_global(*this); }

// Adding 1 before the integer division rounds an odd price up: a skip of 25 gives 26 / 2 = 13, a
// skip of 24 gives 25 / 2 = 12.
int Hint_Guide::step_price() { return (Global::Skip_need_coins + 1) / 2; }

std::string Hint_Guide::name_of(const GameObject* object) const {
    for (const GameObject* at = object; at; at = at->parent())
        if (std::string words = at->label(); !words.empty()) {
            // A label starts with a capital, which the middle of a sentence lowers, unless the
            // first word is a short form ("TV set").
            const auto upper = [&](size_t i) { return i < words.size() && words[i] >= 'A' && words[i] <= 'Z'; };
            // "Oil can" has a small second letter and becomes "oil can". A label of a single
            // capital is lowered too, since index 1 is past its end.
            if (upper(0) && !upper(1)) words[0] = char(words[0] - 'A' + 'a');
            return words;
        }
    // With no label up to the root the object's raw name serves, and null gives empty text. steps
    // compares against that raw name to notice a node without words.
    return object ? object->name() : std::string();
}

std::string Hint_Guide::room_name(int room) const {
    // Rooms count from 1, so room 0 or a number past the list falls through to the plain "room 0"
    // form.
    if (room >= 1 && size_t(room) <= room_names.size()) return room_names[size_t(room - 1)];
    return "room " + std::to_string(room);
}

std::string Hint_Guide::item_name(int item) const {
    const GameObject* slots = global ? global->iBox.get() : nullptr;
    // The object number is itself the child index under iBox, without the shift by one that rooms
    // have.
    const GameObject* picture = slots ? slots->child(size_t(item)) : nullptr;
    return picture ? name_of(picture) : "object " + std::to_string(item);
}

std::array<std::string, 3> Hint_Guide::steps(const HintAction& a) const {
    const std::string room = room_name(a.room);
    const std::string where = a.kind == HintKind::read ? "Something you carry can help you now"
                                                       : "Something in the " + room + " can help you now";
    // A part of a close-up without words of its own goes by its close-up's hotspot.
    const bool unnamed = a.node && a.spot && name_of(a.node) == a.node->name();
    const std::string what = a.kind == HintKind::read ? item_name(a.item) : name_of(unnamed ? a.spot : a.node);
    std::string object = "Look at the " + what;
    std::string action;
    switch (a.kind) {
        case HintKind::enter_room:
            // A move to another room has no object to look at, so the second step's words are
            // replaced as well.
            object = "Go to the " + room;
            action = "Go to the " + room + " and look around";
            break;
        case HintKind::collect: action = "Pick up the " + what; break;
        case HintKind::open_door: action = "Open the " + what; break;
        case HintKind::use_item: action = "Drag the " + item_name(a.item) + " onto the " + what; break;
        case HintKind::look:
            action = a.clue_for ? "The clue for the " + name_of(a.clue_for) + " is on the " + what
                                : "Look closely at the " + what;
            break;
        case HintKind::read:
            action = a.clue_for ? "The clue for the " + name_of(a.clue_for) + " is in the " + what +
                                      ": press it in your inventory"
                                : "Press the " + what + " in your inventory and read it";
            break;
        case HintKind::solve:
            action = "Solve the " + what;
            if (a.clue_node) action += ": its clue is on the " + name_of(a.clue_node);
            if (a.clue_item) action += ": its clue is in the " + item_name(a.clue_item);
            break;
    }
    return {where, object, action};
}

GameObject* Hint_Guide::pulse_target(const HintRules& rules, const HintAction& a, const HintState& state,
                                     const HintPlace& place) const {
    GameObject& root = game_object().root();
    if (a.kind == HintKind::read) {
        // The strip's slot that shows the object.
        const auto at = std::find(Global::inv_arr.begin(), Global::inv_arr.end(), a.item);
        GameObject* boxes = global ? global->Boxes.get() : nullptr;
        // inv_arr and the children of Boxes run in the same order: an object at entry 2 is shown
        // by child 2. An object that is not in the strip gives no target.
        return at == Global::inv_arr.end() || !boxes ? nullptr : boxes->child(size_t(at - Global::inv_arr.begin()));
    }
    GameObject* close = root.find("zoom_container/zoom_close");
    // On the way to another room an open close-up has to be closed first; after that the first hop
    // of the route is the thing to press. Without a route nothing pulses, but the words still
    // show.
    if (a.room != place.room) {
        if (place.zoom != 0) return close;
        const std::vector<HintRules::Hop> hops = rules.route(state, place.room, a.room);
        return hops.empty() ? nullptr : hops.front().press;
    }
    // In the right room a wrong close-up is closed first, and from the room view (zoom 0) the
    // hotspot pulses.
    if (a.zoom != place.zoom) return place.zoom != 0 ? close : a.spot;
    // A puzzle's hotspot is in the room, under the close-up the player has open.
    return a.kind == HintKind::solve && place.zoom != 0 ? nullptr : a.node;
}

void Hint_Guide::hint_fun() {
    if (!global) return;
    GameObject& root = game_object().root();
    const HintRules rules(root);
    const HintState state = HintState::of_game();
    const HintPlace place = HintPlace::of_game();
    const std::optional<HintAction> next = rules.next(state, place);
    if (!next) {
        global->show_message(rules.finished(state) ? "The way out is open" : "Nothing more can be done here", nullptr,
                             message_seconds);
        return;
    }
    // A changed action starts over with its first step counted as paid; an unchanged one keeps its
    // step and payment.
    if (!last_ || !(*last_ == *next)) {
        last_ = next;
        step_ = 0;
        paid_ = 1;
    }
    // The first press wants 1 and finds paid_ at 1, so it costs nothing. The second wants 2 and
    // the third 3, each charged once. Further presses stay at 3 and repeat the last words without
    // a charge.
    const int want = std::min(step_ + 1, 3);
    if (want > paid_) {
        // A refusal leaves step_ and paid_ as they were, so the next press tries the same step
        // again.
        if (Global::Coins < step_price()) {
            global->low_coin_alert(global->menu_child("Hint"));
            return;
        }
        Global::Coins -= step_price();
        global->hint_bought();  // the completion page counts it
        paid_ = want;
        global->coin_update();
    }
    step_ = want;
    const std::array<std::string, 3> words = steps(*next);
    platform::log::info("hint step " + std::to_string(step_));
    global->show_message(words[size_t(step_ - 1)], nullptr, message_seconds);
    if (step_ >= 2)
        if (GameObject* target = pulse_target(rules, *next, state, place)) pulse(*target);
}

void Hint_Guide::pulse(GameObject& target) {
    platform::TweenEngine& tweens = world()->tweens();
    // A pulse still running ends where it started first.
    tweens.kill_id(pulse_id, true);
    // Read after the kill: a scale taken in mid-swing would become the new rest size, and the
    // object would grow from press to press.
    const platform::Vec3 rest = target.local_scale;
    // Six swings share 3 seconds, 0.5 each. The number of swings has to be even for the yoyo to
    // end at the rest scale.
    tweens.scale(target, {rest.x * pulse_scale, rest.y * pulse_scale, rest.z}, pulse_seconds / pulse_swings)
        .loops(pulse_swings, platform::LoopType::yoyo)
        .id(pulse_id);
}

void Hint_Guide::describe(platform::TypeBuilder<Hint_Guide>& t) {
    t.field("room_names", &Hint_Guide::room_names)
        .method("hint_fun", &Hint_Guide::hint_fun);
}

}  // namespace scene
