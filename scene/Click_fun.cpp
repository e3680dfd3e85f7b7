/*
 * Runs the interface buttons, choosing the action by the object's name or by a code lock on its
 * parent. A press passes a gate made of clk_enable and Global::mouse_enabled, and the matching
 * release goes through accept_release, which shuts input, acts, starts the timers that reopen the
 * gate and saves. A lock key tapped while the gate is shut waits in queued_click until on_update
 * finds it open. The skip button differs: over an open view with a lock it acts on the press.
 */
#include "scene/Click_fun.hpp"

#include <span>
#include <string>
#include <string_view>

#include "core/Global.hpp"
#include "core/scene_paths.hpp"
#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "runtime/tween.hpp"
#include "runtime/world.hpp"
#include "scene/Zoom_Touch.hpp"
#include "scene/scene_paths.hpp"
#include "scene/zoom_views.hpp"

namespace scene {

using core::Global;
using platform::GameObject;

namespace {

constexpr std::string_view arrow_down = paths::name_of(core::paths::scroll_down),
                           arrow_up = paths::name_of(core::paths::scroll_up), home_button = "home_btn",
                           skip_button = core::views::skip_button;
constexpr const char* click_sound = "Clk_snd";
// The code lock's script lives in the puzzle layer; buttons reach it by its scene name.
constexpr std::string_view code_lock_type = "NumberLock";

bool is_arrow(std::string_view name) { return name == arrow_down || name == arrow_up; }

// Accepts null, so a button without a parent simply has no lock.
platform::Component* code_lock_on(const GameObject* object) {
    return object ? object->get_by_type_name(code_lock_type) : nullptr;
}

// ---- the actions of an accepted release, by the button's name ----------------------------------

void scroll_down(Global& g, GameObject&) {
    g.Play_Sound(click_sound);
    g.down_arw_fun();
}

void scroll_up(Global& g, GameObject&) {
    g.Play_Sound(click_sound);
    g.up_arw_fun();
}

void close_view(Global& g, GameObject& button) {
    platform::log::trace(button.path() + ": close the view");
    g.Play_Sound(click_sound);
    Zoom_Touch::close_view(g);
}

void share(Global& g, GameObject&) { g.Play_Sound(click_sound); }

// An empty address setting opens nothing.
void open_portal(Global& g, GameObject&) {
    const std::string address = g.address_setting(Click_fun::portal_home_key);
    if (!address.empty()) g.link_open(address);
}

void open_store_page(Global& g, GameObject&) { g.link_open(g.android); }

void walkthrough(Global& g, GameObject&) {
    if (g.package_build) g.walkthrough_fun();
}

// Its child "off" shows while all audio is paused.
void toggle_sound(Global& g, GameObject& button) {
    GameObject* off = button.find_child("off");
    if (!off) {
        platform::log::error(button.path() + ": missing off (the paused look)");
        return;
    }
    // The child's own active flag is the record of the pause. If "off" is showing, 1 is passed and
    // it is hidden; otherwise 0 is passed and it is shown.
    const bool was_paused = off->active_self();
    g.game_pause_status(was_paused ? 1 : 0);
    off->set_active(!was_paused);
}

struct NamedAction {
    std::string_view button;
    void (*run)(Global&, GameObject& button);
};
// The arrows come before a code lock's keys, the other names after them.
constexpr NamedAction arrow_actions[] = {
    {arrow_down, scroll_down},
    {arrow_up, scroll_up},
};
constexpr NamedAction named_actions[] = {
    {"zoom_close", close_view}, {"share", share},         {"Web_logo", open_portal},
    {"Android_link", open_store_page}, {"Walkthrough", walkthrough}, {"sound", toggle_sound},
};

// Names must match exactly, and a name outside the table gives null.
const NamedAction* action_for(std::span<const NamedAction> table, std::string_view name) {
    for (const NamedAction& a : table)
        if (a.button == name) return &a;
    return nullptr;
}

}  // namespace

void Click_fun::reset_class_state() {
    clk_enable = idle;
    global.reset();
    queued_click.reset();
}

// Skip and home are listed apart because neither has a table entry. Keys of a code lock are not
// covered, as their parent decides what they do.
bool Click_fun::acts_on(std::string_view name) {
    return action_for(arrow_actions, name) || action_for(named_actions, name) || name == skip_button ||
           name == home_button;
}

void Click_fun::on_created() { global = core::find_global(*this); }

platform::Component* Click_fun::parent_lock() const { return code_lock_on(game_object().parent()); }

// The kill comes first: a press tween still running would go on writing the scale over the snapped
// value.
void Click_fun::snap_scale(platform::Vec3 scale) {
    world()->tweens().kill(game_object());
    game_object().local_scale = scale;
}

void Click_fun::on_pointer_down() {
    GameObject& button = game_object();
    core::set_active(button.find_child("glow"), true);
    // A press at a shut gate gets its glow but no state change. It is remembered just for lock
    // keys, so that their release can queue the tap.
    if (clk_enable != idle || !Global::mouse_enabled) {
        pressed_while_shut_ = parent_lock() != nullptr;
        return;
    }
    pressed_while_shut_ = false;
    // Stored before any shrinking, as accept_release tweens back to this value. Lock keys leave
    // right after, since the lock handles their look.
    temp_scale = button.local_scale;
    if (parent_lock()) {
        clk_enable = pressed;
        return;
    }
    const std::string& name = button.name();
    // Applies when the current zoom view is active and carries a lock. Otherwise the skip button
    // falls through to the ordinary press below.
    if (name == skip_button && global) {
        GameObject* view = zoom_view(*global, Global::current_zoom);
        if (platform::Component* lock = view && view->active_self() ? code_lock_on(view) : nullptr) {
            clk_enable = pressed;
            platform::call_method(*lock, "skip_fun", {});
            // The lock turns input off at once, so no release will reopen the gate.
            invoke("clk_enab_fun", click_lock);
            return;
        }
    }
    clk_enable = pressed;
    platform::TweenEngine& tweens = world()->tweens();
    if (is_arrow(name))
        tweens.scale(button, arrow_press_scale, press_seconds);
    else if (name == home_button)
        button.local_scale = home_press_scale;
    else
        tweens.scale(button, {press_scale * temp_scale.x, press_scale * temp_scale.y, temp_scale.z}, press_seconds);
}

void Click_fun::on_pointer_up() {
    GameObject& button = game_object();
    core::set_active(button.find_child("glow"), false);
    // Done before the gate is checked, so a release that is not accepted still restores the arrow
    // or home button.
    if (is_arrow(button.name())) snap_scale(arrow_rest_scale);
    if (button.name() == home_button) snap_scale(home_rest_scale);
    // Copied and then cleared, so one shut press can queue at most one tap.
    const bool shut_press = pressed_while_shut_;
    pressed_while_shut_ = false;
    if (clk_enable == pressed && Global::mouse_enabled && global) {
        accept_release();
        return;
    }
    // One waits at most; the first is kept, so what reaches the lock is what was tapped first.
    if (shut_press && !queued_click) queued_click = &button;
}

// Each button checks whether the waiting tap is its own. Say key A is accepted, then B and C are
// tapped during the lock: B waits, C is dropped, and B acts here once both gates are open. Updates
// come before timers in a step, so that is the step after they reopen.
void Click_fun::on_update() {
    if (queued_click.get() != &game_object() || clk_enable != idle || !Global::mouse_enabled || !global) return;
    // Emptied before acting, so the tap runs once and the slot is free for the next.
    queued_click.reset();
    accept_release();
}

// A hidden button gets no updates, so its waiting tap would hold the single slot and block other
// keys.
void Click_fun::on_disabled() {
    pressed_while_shut_ = false;
    if (queued_click.get() == &game_object()) queued_click.reset();
}

void Click_fun::accept_release() {
    GameObject& button = game_object();
    // Input shuts before the action runs, and the save comes last so that it follows whatever the
    // action changed.
    Global::mouse_enabled = false;
    if (!parent_lock()) world()->tweens().scale(button, temp_scale, press_seconds);
    act();
    global->invoke("mouse_enab_fun", click_lock);
    invoke("clk_enab_fun", click_lock);
    global->SaveGame();
}

void Click_fun::act() {
    GameObject& button = game_object();
    // The order decides: an arrow scrolls even under a lock, while a button named "share" under a
    // lock goes to the lock's click_fun.
    if (const NamedAction* arrow = action_for(arrow_actions, button.name())) {
        button.local_scale = arrow_rest_scale;  // the release tween back to temp_scale still runs
        arrow->run(*global, button);
        return;
    }
    if (platform::Component* lock = parent_lock()) {
        // The button itself is passed, which tells the lock which key was tapped.
        platform::call_method(*lock, "click_fun", platform::Arg(&button));
        return;
    }
    // A name without an entry, such as the home button's, does nothing here, yet its release still
    // locks input and saves.
    if (const NamedAction* action = action_for(named_actions, button.name())) action->run(*global, button);
}

void Click_fun::clk_enab_fun() { clk_enable = idle; }

// The timers reach clk_enab_fun by this name, so the string must match the one given to invoke.
void Click_fun::describe(platform::TypeBuilder<Click_fun>& t) { t.method("clk_enab_fun", &Click_fun::clk_enab_fun); }

}  // namespace scene
