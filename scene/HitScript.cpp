/*
 * Decides what a release over a board, a gap or a keyhole comes to, and rebuilds a board's look
 * from Global::hit_arr. on_created chooses the single or multi set-up by the size of hit_arr.
 * Later, drop finds the script behind the target and hands over to take_single, take_multi or
 * take_key, which set flags, fill in the Drop and start the panel's ending. The flag table links
 * the two halves: set-up reads it and the take methods write it, so a board created again looks as
 * it was left.
 */
#include "scene/HitScript.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "core/Global.hpp"
#include "runtime/animation.hpp"
#include "runtime/collider.hpp"
#include "runtime/enum_field.hpp"
#include "runtime/log.hpp"
#include "runtime/sprite.hpp"
#include "runtime/world.hpp"
#include "runtime/decimal_number.hpp"

namespace scene {

using core::Global;
using platform::GameObject;

namespace {

// Played when a board completes or a keyhole takes the key. A multi-hit board also plays
// place_sound for each gap filled, so its last drop starts both.
constexpr const char* open_sound = "Dooropen_snd";
constexpr const char* place_sound = "Objhit_snd";

// Matches anywhere in the name and minds the case: "board12" holds "board", "Board12" does not.
bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Switches the drawing alone. The object stays active, so an unfilled gap can be invisible and
// still take drops through its collider.
void show_sprite(GameObject* object, bool on) {
    if (!object) return;
    if (platform::Sprite* sprite = object->get<platform::Sprite>()) sprite->set_enabled(on);
}

void enable_collider(GameObject* object, bool on) {
    if (!object) return;
    if (platform::BoxCollider* box = object->get<platform::BoxCollider>()) box->set_enabled(on);
}

GameObject* child_named(GameObject* parent, int number) {
    return parent ? parent->find_child(std::to_string(number)) : nullptr;
}

void play(Global* global, const char* sound) {
    if (global) global->Play_Sound(sound);
}

}  // namespace

void HitScript::reset_class_state() {
    hit_move_disX = 0;
    hit_move_disY = 0;
    global.reset();
}

// Looked up afresh at each call, since finish_panel and take_key can destroy the panel; callers
// have to expect null.
GameObject* HitScript::panel() const { return game_object().find_child("panel"); }

bool HitScript::panel_animates() const {
    const GameObject* p = panel();
    return p && p->get<platform::Animation>();
}

void HitScript::enable_own_collider(bool on) { enable_collider(&game_object(), on); }

// The take methods call this after setting their flags, so gate_changed runs with the board's
// result already in the table.
void HitScript::mark_hint() {
    if (Saw_Another_Hint == 0) return;
    Global::seen_arr.set(Saw_Another_Hint, true);
    // A board in a zoom view may open the gate of the view's puzzle: it decides its skip again.
    const GameObject* views = global ? global->zoom_container.get() : nullptr;
    // Climbs until the parent is zoom_container, which makes `at` the view holding the board. From
    // a board outside the views the climb ends at the root and no puzzle is told.
    for (GameObject* at = game_object().parent(); views && at; at = at->parent())
        if (at->parent() == views) {
            if (platform::Component* puzzle = platform::find_method_owner(*at, "gate_changed"))
                platform::call_method(*puzzle, "gate_changed", {});
            return;
        }
}

// ---- set-up from the flag table ------------------------------------------------------------------

std::string HitScript::press_role(const GameObject& object) {
    // The tag alone does not decide: it stays on a board or gap that was filled by a drop, and the
    // disabled collider is what ends its role.
    if (object.tag() != drop_target_tag) return {};
    for (auto& c : object.components())
        if (c->kind() == platform::Component::Kind::collider && c->enabled() &&
            static_cast<const platform::BoxCollider&>(*c).is_trigger)
            return "drop target";
    return {};
}

void HitScript::on_created() {
    global = core::find_global(*this);
    GameObject& board = game_object();
    // A number set in the scene wins; otherwise "board12" gives 12. Without a number the set-up is
    // skipped too, so the board gets no tag.
    if (Board_val == 0) {
        const std::string& name = board.name();
        const std::optional<int> number = platform::number_after(name, name_prefix, platform::Prefix::free);
        if (!number) {
            platform::log::error(name + "..applied board script...name...wrong");
            enable_own_collider(false);
            return;  // such a board takes no drops
        }
        Board_val = *number;
    }
    // An empty hit_arr goes to the multi set-up, where no gap is left to fill and the board comes
    // up complete.
    if (single_hit())
        set_up_single();
    else
        set_up_multi();
    // Zero means the scene set no time. Both finish_panel and Inventory_Script use this value to
    // wait for an animated panel.
    if (Animation_Time == 0)
        if (GameObject* p = panel())
            if (const platform::Animation* anim = p->get<platform::Animation>()) Animation_Time = anim->clip_length();
}

void HitScript::set_up_single() {
    GameObject& board = game_object();
    const int number = hit_arr.front();
    GameObject* p = panel();
    show_sprite(child_named(p, number), false);
    if (Global::hit_arr[number]) {
        // The panel goes off before show_completed, because hide_show turns it on again under
        // Panel_Active, along with the picture hidden above. In the other order a panel that
        // should stay would vanish.
        core::set_active(p, false);
        show_completed();
        return;
    }
    core::set_active(p, true);
    core::set_active(board.find_child("object"), false);
    if (platform::BoxCollider* box = board.get<platform::BoxCollider>())
        box->is_trigger = true;
    else
        platform::log::error(board.path() + ": a board needs a collider to take object " + std::to_string(number));
    board.set_tag(std::string(drop_target_tag));
}

void HitScript::set_up_multi() {
    GameObject& board = game_object();
    enable_own_collider(false);  // its gaps take the drops
    GameObject* p = panel();
    size_t placed = 0;
    for (const int number : hit_arr) {
        GameObject* gap = child_named(p, number);
        if (!gap) {
            const std::string prefix = "Board" + std::to_string(Board_val);
            platform::log::error(p ? prefix + "..hit_object.." + std::to_string(number) + "...missing"
                                   : prefix + "..Panel...Missing..");
            continue;
        }
        const bool filled = Global::hit_arr[number];
        show_sprite(gap, filled);
        if (filled) ++placed;
        // On hit type 1 a filled gap is closed and left untagged. On type 2 it goes on and is set
        // up like an open one.
        if (filled && !gaps_stay_open()) {
            enable_collider(gap, false);
            continue;
        }
        // A collider from the scene is kept as it is; only a gap without one gets the small square
        // trigger.
        if (!gap->get<platform::BoxCollider>()) {
            auto& box = gap->add<platform::BoxCollider>();
            box.size = {gap_side, gap_side};
            box.is_trigger = true;
        }
        gap->set_tag(std::string(drop_target_tag));
    }
    // With hit_arr {3, 4, 5} and flags 3 and 5 set, placed is 2 of 3: the panel stays open with
    // two pictures showing.
    if (placed < hit_arr.size()) {
        core::set_active(p, true);
        core::set_active(board.find_child("object"), false);
        return;
    }
    core::set_active(p, false);
    show_completed();
}

// Serves the set-up only. A board completed by a drop reaches this look in timed steps, through
// finish_panel and Inventory_Script::use_drop.
void HitScript::show_completed() {
    core::set_active(game_object().find_child("object"), true);
    enable_own_collider(false);
    close_gaps();
    hide_show();
}

void HitScript::close_gaps() {
    if (single_hit()) return;
    for (const int number : hit_arr) enable_collider(child_named(panel(), number), false);
}

// ---- the drop rules --------------------------------------------------------------------------------

HitScript::Drop HitScript::drop(GameObject& hit_node, int dragged_number, platform::Component& dragged) {
    // Stays empty when the target's name fits no rule, which Inventory_Script treats as a miss.
    Drop result;
    const std::string& name = hit_node.name();
    GameObject* grandparent = hit_node.parent() ? hit_node.parent()->parent() : nullptr;
    // A board is known by its own name, a gap by the name two levels up (board, panel, gap).
    if (contains(name, "board")) {
        result.board = &hit_node;
        result.target = hit_node.get<HitScript>();
        if (result.target) result.target->take_single(dragged_number, result);
    } else if (grandparent && contains(grandparent->name(), "board")) {
        // The target was a gap under the board's panel.
        result.board = grandparent;
        result.target = grandparent->get<HitScript>();
        if (result.target) result.target->take_multi(hit_node, dragged_number, result);
    }
    if (contains(name, "key_hit")) {
        result.board = &hit_node;
        result.target = hit_node.get<HitScript>();
        if (result.target) result.target->take_key(dragged_number, dragged, result);
    }
    if (result.board && !result.target)
        platform::log::error(result.board->path() + ": no HitScript to take object " + std::to_string(dragged_number));
    return result;
}

// Refuses when the board is a multi-hit one, the number is not its own or its flag is already set;
// hit then stays false and the object returns to its slot.
void HitScript::take_single(int number, Drop& result) {
    if (!single_hit() || number != hit_arr.front() || Global::hit_arr[number]) return;
    result.hit = true;
    result.hit_complete = true;
    Global::hit_arr.set(number, true);
    mark_hint();
    GameObject* picture = child_named(panel(), number);
    show_sprite(picture, true);
    finish_panel(picture ? single_picture_delay : single_plain_delay, true);
    play(global.get(), open_sound);
    // Ends the board as a target at once, while its panel may still be playing.
    enable_own_collider(false);
}

void HitScript::take_multi(GameObject& hit_node, int number, Drop& result) {
    int gap_number = 0;
    // With hit_arr {3, 4, 5}, object 4 dropped on gap 3 fills gap 3 on type 1 and gap 4 on type 2.
    if (Hit_Type == 2) {
        gap_number = number;
    } else if (Hit_Type == 1) {
        const std::optional<int> named = platform::decimal_number(hit_node.name());
        if (!named) {
            platform::log::error(hit_node.path() + ": a gap of board " + std::to_string(Board_val) +
                                 " is named by its gap number");
            return;
        }
        gap_number = *named;
    }
    platform::log::trace("board " + std::to_string(Board_val) + ": object " + std::to_string(number) + " to gap " +
                         std::to_string(gap_number));
    // The range test is on the object's number, the flag test on the gap's. Since front and back
    // serve as the bounds, hit_arr has to be in ascending order.
    if (hit_arr.empty() || number < hit_arr.front() || number > hit_arr.back() || Global::hit_arr[gap_number]) return;

    result.hit = true;
    play(global.get(), place_sound);
    Global::hit_arr.set(gap_number, true);
    if (GameObject* gap = child_named(panel(), gap_number)) {
        show_sprite(gap, true);
        enable_collider(gap, gaps_stay_open());
        if (Hit_move_type != MyEnum::None) hit_obj_anim(gap, Hit_move_type);
    }
    // The range is passed as start and count, (3, 3) for {3, 4, 5}, which can only describe
    // consecutive numbers. Until the check holds, the drop is a hit that leaves the board open.
    if (!Global::condition_check(hit_arr.front(), int(hit_arr.size()))) return;
    result.hit_complete = true;
    close_gaps();
    mark_hint();
    // Passing false makes the object wait even when the panel is kept. The slide of 0.3 seconds
    // and two pulse halves of 0.1 add up to the 0.5 of multi_delay, so a sliding picture has
    // settled by then.
    finish_panel(multi_delay, false);
    play(global.get(), open_sound);
    enable_own_collider(false);
}

void HitScript::take_key(int number, platform::Component& dragged, Drop& result) {
    const std::string& name = game_object().name();
    // drop matched just a part of the name; here the whole name has to be in the table.
    const auto keyhole =
        std::find_if(keyholes.begin(), keyholes.end(), [&](const Keyhole& k) { return k.name == name; });
    if (keyhole == keyholes.end() || number != key_object) return;

    // hit_complete stays false, so use_drop applies no hide_show after a keyhole.
    result.hit = true;
    result.repeat_hit = true;
    // Either keyhole may come first. Opening key_hit2 sets flag 50, and with flag 6 still clear
    // the key returns; key_hit1 then completes the pair.
    Global::hit_arr.set(keyhole->flag, true);
    mark_hint();
    if (GameObject* p = panel()) {
        if (platform::Animation* anim = p->get<platform::Animation>()) anim->play();
        world()->destroy(*p, keyhole->seconds);
    }
    // The key waits out of sight, and this delayed call on its own script puts it back when the
    // panel goes, after 2.2 seconds for key_hit1.
    dragged.invoke("repeat_inv_fun", keyhole->seconds);
    play(global.get(), open_sound);
    object_mc_visible_fun(keyhole->seconds);
    // The second keyhole uses the key up.
    if (std::all_of(keyholes.begin(), keyholes.end(), [](const Keyhole& k) { return Global::hit_arr[k.flag]; }))
        result.repeat_hit = false;
    enable_own_collider(false);
}

void HitScript::finish_panel(float plain_delay, bool object_now_if_kept) {
    GameObject* p = panel();
    // An animated panel is timed by Animation_Time and ignores plain_delay. With Panel_Active it
    // plays and is not destroyed.
    if (platform::Animation* anim = p ? p->get<platform::Animation>() : nullptr) {
        anim->play();
        if (!Panel_Active) {
            object_mc_visible_fun(Animation_Time);
            world()->destroy(*p, Animation_Time);
        }
        return;
    }
    if (Panel_Active && object_now_if_kept) {
        call_fun();
        return;
    }
    // Object and panel share one delay, so the object appears as the panel goes.
    object_mc_visible_fun(plain_delay);
    if (!Panel_Active && p) world()->destroy(*p, plain_delay);
}

// ---- the completed look ------------------------------------------------------------------------------

void HitScript::hide_show() {
    // Hiding comes first, so an object in both lists ends up shown.
    for (const auto& hidden : hide_arr) core::set_active(hidden.get(), false);
    for (const auto& shown : show_arr) core::set_active(shown.get(), true);
    if (!Panel_Active) return;
    GameObject* p = panel();
    if (!p) {
        platform::log::error(game_object().path() + ": Panel_Active needs the board's panel");
        return;
    }
    p->set_active(true);
    // The flags decide which pictures show, so the result is the same whether a drop or on_created
    // led here.
    for (const int number : hit_arr)
        if (Global::hit_arr[number]) show_sprite(child_named(p, number), true);
}

void HitScript::hide_show_fun(float anim_time) { invoke("hide_show", anim_time); }

void HitScript::object_mc_visible_fun(float time_cnt) { invoke("call_fun", time_cnt); }

void HitScript::call_fun() { core::set_active(game_object().find_child("object"), true); }

void HitScript::hit_obj_anim(GameObject* hit_obj, MyEnum move_type) {
    platform::log::trace("hit_obj_anim " + std::string(platform::EnumNames<MyEnum>::names[size_t(move_type)]));
    if (move_type == MyEnum::None || !hit_obj) return;
    // Position and scale are read before the sequence starts, because its last steps have to
    // return to them.
    const platform::Vec3 rest = hit_obj->local_position;
    // One picture size away: the sprite's own size, before the picture's scale.
    const platform::Sprite* sprite = hit_obj->get<platform::Sprite>();
    // Without a sprite the size is zero, start equals rest and just the pulse is seen.
    const platform::Vec2 size = sprite ? sprite->drawn_size() : platform::Vec2{};
    platform::Vec3 start = rest;
    switch (move_type) {
        // A picture resting at y 2 with a height of 0.5 starts at 2.5 and slides down. The other
        // axis keeps its rest value.
        case MyEnum::Top: hit_move_disY = start.y = rest.y + size.y; break;
        case MyEnum::Bottom: hit_move_disY = start.y = rest.y - size.y; break;
        case MyEnum::Left: hit_move_disX = start.x = rest.x - size.x; break;
        case MyEnum::Right: hit_move_disX = start.x = rest.x + size.x; break;
        case MyEnum::None: break;
    }
    const platform::Vec3 scale = hit_obj->local_scale;
    const platform::Vec3 pulsed{pulse_scale * scale.x, pulse_scale * scale.y, scale.z};
    platform::TweenEngine& tweens = world()->tweens();
    // The move of 0 seconds puts the picture at its start as part of the sequence. The slide of
    // 0.3 follows, then the growth to 1.15 times its scale and the return, 0.1 each.
    scale_Sequence = tweens.sequence()
                         .append(tweens.move_local(*hit_obj, start, 0))
                         .append(tweens.move_local(*hit_obj, rest, slide_seconds))
                         .append(tweens.scale(*hit_obj, pulsed, pulse_seconds))
                         .append(tweens.scale(*hit_obj, scale, pulse_seconds));
}

// invoke is given "hide_show" and "call_fun" as strings, so a renamed method needs the same change
// here and at those calls.
void HitScript::describe(platform::TypeBuilder<HitScript>& t) {
    t.field("hit_arr", &HitScript::hit_arr)
        .field("Hit_Type", &HitScript::Hit_Type)
        .field("Hit_move_type", &HitScript::Hit_move_type)
        .field("Panel_Active", &HitScript::Panel_Active)
        .field("Animation_Time", &HitScript::Animation_Time)
        .field("Saw_Another_Hint", &HitScript::Saw_Another_Hint)
        .field("char_scale", &HitScript::char_scale)
        .field("Board_val", &HitScript::Board_val)
        .field("hide_arr", &HitScript::hide_arr)
        .field("show_arr", &HitScript::show_arr)
        .method("hide_show", &HitScript::hide_show)
        .method("hide_show_fun", &HitScript::hide_show_fun)
        .method("object_mc_visible_fun", &HitScript::object_mc_visible_fun)
        .method("call_fun", &HitScript::call_fun);
}

}  // namespace scene
