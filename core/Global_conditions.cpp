// The game manager's condition strings and inventory-object removal, and the shared effects.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Global.hpp"
#include "core/InventoryStrip.hpp"
#include "core/SharedVisuals.hpp"
#include "runtime/decimal_number.hpp"
#include "runtime/log.hpp"
#include "runtime/particle_emitter.hpp"
#include "runtime/registry.hpp"
#include "runtime/tween.hpp"
#include "runtime/world.hpp"

namespace core {

using platform::GameObject;

namespace {

// The wrong-move shake of the whole scene.
constexpr float shake_seconds = 0.5f;
// No z part: the scene shakes in its own plane and keeps its depth.
constexpr platform::Vec3 shake_strength{0.1f, 0.1f, 0};
constexpr int shake_vibrato = 10;
constexpr float shake_randomness = 90;
// Tags the running shake so that the next shake_effect can find and end it.
constexpr const char* shake_id = "shake_effect";

// "" and "0" say "nothing" in both little languages: no condition, no removal.
bool is_none(std::string_view text) { return text.empty() || text == "0"; }

// Pieces between the commas, empty pieces kept.
std::vector<std::string_view> split_at_commas(std::string_view text) {
    // There is at least one piece, even for empty text, so a caller may read the first without a
    // check. "3,,7" gives "3", "", "7".
    std::vector<std::string_view> pieces;
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        // After the last comma, find returns npos and the count becomes huge; substr cuts it to
        // the end of the text.
        pieces.push_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos) return pieces;
        start = comma + 1;
    }
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Pieces between the runs of non-digits, empty pieces kept: "obj3,seen7" gives "", "3", "7".
std::vector<std::string_view> split_at_non_digits(std::string_view text) {
    // Text that starts with a non-digit yields an empty first piece, and conditions_hold relies on
    // that offset. Text that ends in a non-digit yields an empty last piece: "obj" gives "", "".
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t i = 0; i < text.size();) {
        if (is_digit(text[i])) {
            ++i;
            continue;
        }
        pieces.push_back(text.substr(start, i - start));
        while (i < text.size() && !is_digit(text[i])) ++i;
        // The next piece starts after the whole run of non-digits, so ",seen" separates two
        // numbers once, not five times.
        start = i;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// An object number of a removal string: no inventory entry is negative.
std::optional<int> object_number(std::string_view text) {
    // Text that is no number and a negative number both come back as nullopt, so callers have one
    // failure to test.
    const std::optional<int> n = platform::decimal_number(text);
    return n && *n >= 0 ? n : std::nullopt;
}

// The keywords in the order a term is matched against them.
std::array<std::pair<std::string_view, const ObjectFlags*>, 4> condition_keywords(const ConditionTables& tables) {
    // The pairs point into `tables` and copy no flags, so the tables must outlive the array.
    return {{{"obj", &tables.obj}, {"seen", &tables.seen}, {"code", &tables.code}, {"door", &tables.door}}};
}

// One term, with the number the whole string assigns it (null when it has none).
bool term_holds(std::string_view cond_str, std::string_view term, const std::string_view* number_text,
                const ConditionTables& tables) {
    const auto keywords = condition_keywords(tables);
    const bool named = std::any_of(keywords.begin(), keywords.end(),
                                   [&](const auto& k) { return term.find(k.first) != std::string_view::npos; });
    // A term without a keyword fails, and with it the whole condition, but no error is logged for
    // it.
    if (!named) return false;
    const std::string where = "condition \"" + std::string(cond_str) + "\": term \"" + std::string(term) + "\"";
    if (!number_text || number_text->empty()) {
        platform::log::error(where + " has no number");
        return false;
    }
    const std::optional<int> n = platform::decimal_number(*number_text);
    // Only the upper bound is tested, because the pieces hold nothing but digits: "obj-3" is split
    // into "" and "3" and reads as number 3.
    if (!n || *n >= ObjectFlags::size()) {
        platform::log::error(where + ": " + std::string(*number_text) + " is outside the flag tables (0 to " +
                             std::to_string(ObjectFlags::size() - 1) + ")");
        return false;
    }
    // Keywords match anywhere in the term. A term that contains two of them holds when either
    // table has the flag set.
    return std::any_of(keywords.begin(), keywords.end(), [&](const auto& k) {
        return term.find(k.first) != std::string_view::npos && (*k.second)[*n];
    });
}

// The slot at `position` among the strip's slots that are not already on their way out (a slot
// taken out earlier in this frame is only freed at its end).
GameObject* live_slot(GameObject& boxes, size_t position) {
    // Counts down over the slots that stay. With children [leaving, A, B] and position 1, the
    // first is skipped, A lowers the count to 0 and B is returned.
    for (const auto& slot : boxes.children()) {
        if (slot->destroy_pending()) continue;
        if (position-- == 0) return slot.get();
    }
    return nullptr;
}

// Takes a position in inv_arr, which is also the position among the live slots. Each missing link
// is logged by itself and leaves the strip as it was.
void take_slot_out(const Global& global, size_t position) {
    GameObject* box = global.box_add.get();
    InventoryStrip* strip = box ? box->get<InventoryStrip>() : nullptr;
    if (!strip) {
        platform::log::error("Global.box_add: no inventory box to take slot " + std::to_string(position) + " out of");
        return;
    }
    if (!global.Boxes) {
        platform::log::error("Global.Boxes is not set");
        return;
    }
    GameObject* slot = live_slot(*global.Boxes, position);
    if (!slot) {
        platform::log::error(global.Boxes->path() + ": no slot " + std::to_string(position) +
                             " for the inventory entry");
        return;
    }
    strip->i_remove(slot);
}

using EffectOf = platform::ParticleEmitter* (SharedVisuals::*)() const;

void play_shared_effect(const Global& global, EffectOf which, std::string_view name, GameObject* node) {
    if (!node) {
        platform::log::error(std::string(name) + ": no object to play it at");
        return;
    }
    // A missing holder, a holder without SharedVisuals and an unset emitter all end in the same
    // error below.
    GameObject* holder = global.Custom_Script.get();
    const SharedVisuals* effects = holder ? holder->get<SharedVisuals>() : nullptr;
    platform::ParticleEmitter* effect = effects ? (effects->*which)() : nullptr;
    if (!effect) {
        platform::log::error("Global.Custom_Script: no " + std::string(name) + " effect to play at " + node->path());
        return;
    }
    effect->play();
    effect->game_object().set_world_position(node->world_position());
}

}  // namespace

// Judges against the manager's own four tables; conditions_hold takes the tables as an argument,
// so the same rules can be applied to others.
bool Global::conditions_checker(const std::string& cond_str) {
    return conditions_hold(cond_str, {obj_arr, seen_arr, code_arr, door_arr});
}

// All terms must hold. For "obj3,seen7" the terms are "obj3" and "seen7" and the numbers "", "3",
// "7", so the result is true when flag 3 of obj and flag 7 of seen are both set.
bool Global::conditions_hold(const std::string& cond_str, const ConditionTables& tables) {
    if (is_none(cond_str)) return true;
    const std::vector<std::string_view> terms = split_at_commas(cond_str);
    const std::vector<std::string_view> numbers = split_at_non_digits(cond_str);
    size_t holding = 0;
    for (size_t i = 0; i < terms.size(); ++i) {
        // Numbers are paired with terms by position across the whole string, skipping the empty
        // piece before the first word. This needs each term to be a word followed by exactly one
        // number: in "obj,seen7" the 7 would go to "obj" and "seen7" would get none.
        const std::string_view* number = i + 1 < numbers.size() ? &numbers[i + 1] : nullptr;
        const std::string term(terms[i]);
        platform::log::trace("condition term " + term + ", number " + (number ? std::string(*number) : "none"));
        // No early exit: the remaining terms are still checked, so one call logs the faults of all
        // of them.
        const bool holds = term_holds(cond_str, terms[i], number, tables);
        platform::log::trace("condition term " + term + (holds ? " holds" : " does not hold"));
        if (holds) ++holding;
    }
    return holding == terms.size();
}

// True when the val2 entries of hit_arr starting at val1 are all set: (4, 3) needs entries 4, 5
// and 6. A count of 0 or less asks for nothing and holds whatever val1 is.
bool Global::condition_check(int val1, int val2) {
    if (val2 <= 0) return true;
    // Widened before adding, so two large ints cannot overflow ahead of the range check.
    const long long last = static_cast<long long>(val1) + val2 - 1;
    if (val1 < 0 || last >= hit_arr.size()) {
        platform::log::error("condition_check(" + std::to_string(val1) + ", " + std::to_string(val2) +
                             "): hit_arr has entries 0 to " + std::to_string(hit_arr.size() - 1));
        return false;
    }
    int hits = 0;
    for (int i = val1; i <= int(last); ++i) hits += hit_arr[i] ? 1 : 0;
    return hits >= val2;
}

void Global::iobj_remove_conditions(const std::string& cond_str, const std::string& iobj_str) {
    // A lone "0" means no removal, while in a pair such as "0,5" it is object number 0.
    if (is_none(iobj_str)) return;
    const std::vector<std::string_view> items = split_at_commas(iobj_str);
    const std::optional<int> first = object_number(items[0]);
    const std::optional<int> second = items.size() > 1 ? object_number(items[1]) : std::nullopt;
    // Checked before the condition and before any removal, so a malformed string is reported even
    // if the condition fails, and a bad second number keeps the first object too.
    if (!first || (items.size() > 1 && !second)) {
        platform::log::error("removal \"" + iobj_str + "\": not one or two object numbers; nothing is removed");
        return;
    }
    if (!is_none(cond_str)) {
        platform::log::trace("removal " + iobj_str + " needs " + cond_str);
        if (!conditions_checker(cond_str)) return;
    }
    // invoke carries a name and a delay but no argument, so the first number waits in remove_iobj.
    // For "3,7", object 7 leaves at once and object 3 after iobj_remove_delay.
    remove_iobj = *first;
    if (second) iobj_remove_fun(*second);
    invoke("iobj_remove_global", iobj_remove_delay);
}

// Removes one entry, the first that matches, so a number held twice needs two calls. A number not
// held is logged, with no sound and no save.
void Global::iobj_remove_fun(int remove_val) {
    const auto held = std::find(inv_arr.begin(), inv_arr.end(), remove_val);
    if (held == inv_arr.end()) {
        platform::log::error("inventry obj remove problem...." + std::to_string(remove_val));
        return;
    }
    const size_t position = size_t(held - inv_arr.begin());
    Play_Sound("iobj_remove_snd");
    // The strip mirrors inv_arr slot for slot, so it goes first, while the positions still agree.
    take_slot_out(*this, position);
    inv_arr.erase(inv_arr.begin() + std::ptrdiff_t(position));
    // Follows the erase, so that the saved game no longer lists the object.
    SaveGame();
}

// The delayed half of iobj_remove_conditions; it reads remove_iobj when it fires, not when it was
// scheduled.
void Global::iobj_remove_global() { iobj_remove_fun(remove_iobj); }

void Global::open_eff_fun(GameObject* node) {
    play_shared_effect(*this, &SharedVisuals::open_effect, "open_eff", node);
}

void Global::obj_col_eff_fun(GameObject* node) {
    play_shared_effect(*this, &SharedVisuals::collect_effect, "obj_col_eff", node);
}

void Global::shake_effect() {
    platform::TweenEngine& tweens = world()->tweens();
    // A shake still running ends first: a shake returns to where it started, so one started from
    // a shaken position would leave the scene off its place.
    tweens.kill_id(shake_id, true);
    // The id given to the new shake is what kill_id looks for on the next call; without it, shakes
    // would overlap.
    tweens.shake_position(game_object(), shake_seconds, shake_strength, shake_vibrato, shake_randomness, true)
        .id(shake_id);
    world()->services().app->vibrate();
}

// "iobj_remove_global" must stay registered under this exact name, because iobj_remove_conditions
// invokes it by text.
void Global::describe_conditions(platform::TypeBuilder<Global>& t) {
    t.method("iobj_remove_fun", &Global::iobj_remove_fun)
        .method("iobj_remove_global", &Global::iobj_remove_global)
        .method("open_eff_fun", &Global::open_eff_fun)
        .method("obj_col_eff_fun", &Global::obj_col_eff_fun)
        .method("shake_effect", &Global::shake_effect);
}

}  // namespace core
