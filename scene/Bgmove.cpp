/*
 * Switches rooms on the release of a navigation object. The press stores the object's scale and
 * moves the shared state to pressed; the release works out the target, closes input, swaps the
 * active room under Canvas and starts two timers that end the lock. Arrows take their target from
 * the numbers Bg_Enter put in Global, jump spots from their own name.
 */
#include "scene/Bgmove.hpp"

#include <string>

#include "core/Global.hpp"
#include "core/scene_paths.hpp"
#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "runtime/sprite.hpp"
#include "runtime/tween.hpp"
#include "runtime/world.hpp"
#include "runtime/decimal_number.hpp"
#include "scene/scene_paths.hpp"

namespace scene {

using platform::GameObject;

namespace {

constexpr std::string_view left_arrow = paths::name_of(paths::left_arrow),
                           right_arrow = paths::name_of(paths::right_arrow);

// Room `number` under Canvas. A number that names no room is a scene fault the validation
// reports; here it simply shows nothing.
GameObject* room(const core::Global& global, int number) {
    return global.Canvas ? global.Canvas->find_child(core::room_name(number)) : nullptr;
}

}  // namespace

void Bgmove::reset_class_state() {
    bgmove_enable = idle;
    temp_bgscale = {};
    global.reset();
}

void Bgmove::on_created() {
    global = core::find_global(*this);
    // Jump spots, whose names lack "arw", keep the sorting order they have in the scene.
    if (game_object().name().find("arw") == std::string::npos) return;
    if (auto* sprite = game_object().get<platform::Sprite>()) sprite->sorting_order = arrow_sorting_order;
}

void Bgmove::on_pointer_down() {
    platform::log::trace(game_object().path() + ": Bgmove press");
    if (bgmove_enable != idle || !core::Global::mouse_enabled) return;
    // Taken before the tween starts, since afterwards the scale is already shrinking. An arrow at
    // 100 shrinks to 90 and returns to 100 on release.
    temp_bgscale = game_object().local_scale;
    bgmove_enable = pressed;
    if (!on_code_lock())
        world()->tweens().scale(game_object(), {press_scale * temp_bgscale.x, press_scale * temp_bgscale.y, temp_bgscale.z},
                                press_seconds);
}

void Bgmove::on_pointer_up() {
    if (bgmove_enable != pressed || !core::Global::mouse_enabled || !global) return;
    int target = 0;
    // The target is copied before the swap, because the new room's Bg_Enter overwrites both
    // neighbour numbers as it is enabled.
    if (!target_room(target)) return;
    core::Global::mouse_enabled = false;
    bgmove_enable = switching;
    if (!on_code_lock()) world()->tweens().scale(game_object(), temp_bgscale, press_seconds);

    // current_bg must still name the old room here; once it holds the target, the old room could
    // no longer be found through it.
    core::set_active(room(*global, core::Global::current_bg), false);
    core::Global::current_bg = target;
    global->Play_Sound("Bgmove_snd");
    platform::log::trace("Bgmove: to room " + std::to_string(target));
    core::set_active(room(*global, core::Global::current_bg), true);

    // Both are due 0.2 s from now, and ties run in the order made, so input is handled first and
    // then the shared state becomes idle.
    global->invoke("mouse_enab_fun", switch_lock);
    invoke("clk_enab_fun", switch_lock);
}

void Bgmove::clk_enab_fun() { bgmove_enable = idle; }

bool Bgmove::target_room(int& room_number) const {
    const std::string& name = game_object().name();
    if (name == left_arrow) {
        room_number = core::Global::left_bg_num;
        return true;
    }
    if (name == right_arrow) {
        room_number = core::Global::right_bg_num;
        return true;
    }
    // The first three characters may be anything: "jmp5" leads to room 5. The arrows were matched
    // by full name above, so they don't get this far.
    const std::optional<int> number = platform::number_after(name, jump_prefix, platform::Prefix::free);
    if (!number) {
        platform::log::error(game_object().path() + ": Bgmove: a jump spot's name needs the room number after " +
                             std::to_string(jump_prefix.size()) + " characters");
        return false;
    }
    room_number = *number;
    return true;
}

bool Bgmove::on_code_lock() const {
    // An object without a parent counts as not being on a lock, so it gets the usual press look.
    const GameObject* parent = game_object().parent();
    return parent && parent->get_by_type_name("NumberLock");
}

void Bgmove::describe(platform::TypeBuilder<Bgmove>& t) { t.method("clk_enab_fun", &Bgmove::clk_enab_fun); }

}  // namespace scene
