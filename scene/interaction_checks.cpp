/*
 * Checks a scene's interaction scripts (hotspots, buttons, collectables, boards, doors and the
 * inventory strip) against what they need from the scene, and writes what it finds into a
 * ValidationReport. check_interaction_scene builds a Checker, whose constructor walks the object
 * tree once and sorts the scripts by type; run() then takes them section by section. Earlier
 * sections leave notes for later ones: the needs_ flags and the map of object numbers in use. That
 * is why the strip comes after the buttons, and the shared parts and the slot template come last.
 * read_removal and condition_fault parse two kinds of text field and stand outside the class,
 * since they need nothing from a scene.
 */
#include "scene/interaction_checks.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Global.hpp"
#include "core/scene_paths.hpp"
#include "runtime/animation.hpp"
#include "runtime/collider.hpp"
#include "runtime/sprite.hpp"
#include "runtime/ui_image.hpp"
#include "scene/Area_Show.hpp"
#include "scene/Click_fun.hpp"
#include "scene/Container_Zoom.hpp"
#include "scene/Custom_Script.hpp"
#include "scene/Door_script.hpp"
#include "scene/HitScript.hpp"
#include "scene/Inventory_Script.hpp"
#include "scene/Object_Collect.hpp"
#include "scene/Zoom_Touch.hpp"
#include "scene/box_add.hpp"
#include "scene/scene_paths.hpp"
#include "runtime/decimal_number.hpp"
#include "scene/zoom_views.hpp"

namespace scene {

using core::Global;
using core::path_under;
using platform::GameObject;
using platform::ValidationReport;

namespace {

// The flag tables share this size, so valid indices run from 0 to flag_count - 1.
constexpr int flag_count = core::ObjectFlags::size();
constexpr int book_pages = core::BookFlags::size();
// Compared as a type name through get_by_type_name, so the lock's own header is not needed here.
constexpr std::string_view code_lock_type = "NumberLock";

// Pointers to members let inner_lists reach the field of inner view k as inner_fields[k - 1]. The
// order must follow the view numbers, and Container_Zoom::inner_views must not exceed the number
// of entries here.
constexpr std::string Container_Zoom::*inner_fields[] = {
    &Container_Zoom::inner1, &Container_Zoom::inner2, &Container_Zoom::inner3, &Container_Zoom::inner4,
    &Container_Zoom::inner5, &Container_Zoom::inner6, &Container_Zoom::inner7, &Container_Zoom::inner8,
    &Container_Zoom::inner9, &Container_Zoom::inner10};

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Index 0 is accepted here but not by is_numbered, so a field where 0 is a real flag, or stands
// for "none", goes through this test.
bool is_flag(int n) { return n >= 0 && n < flag_count; }
// Object, zoom and door numbers: 0 is the filler, "none" or "read the name".
bool is_numbered(int n) { return n >= 1 && n < flag_count; }
// Built on the first call and kept, so the reference returned stays valid for the messages that
// join it in.
const std::string& numbered_range() {
    static const std::string range = "1 to " + std::to_string(flag_count - 1);
    return range;
}
const std::string& flag_range() {
    static const std::string range = "0 to " + std::to_string(flag_count - 1);
    return range;
}

std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }


// Climbs the parent chain and compares addresses. The search starts at the parent, so an object
// does not count as being under itself.
bool is_under(const GameObject& object, const GameObject& ancestor) {
    for (const GameObject* at = object.parent(); at; at = at->parent())
        if (at == &ancestor) return true;
    return false;
}

// Every interaction script of the scene, in tree order.
struct Scripts {
    // The pointers are borrowed from the scene tree, so they hold only as long as the tree keeps
    // its scripts. The lists are filled once, and a script added afterwards is not checked.
    std::vector<Zoom_Touch*> hotspots;
    std::vector<Container_Zoom*> containers;
    std::vector<Click_fun*> buttons;
    std::vector<Object_Collect*> collectables;
    std::vector<box_add*> strips;
    std::vector<Inventory_Script*> inventory_objects;
    std::vector<HitScript*> boards;
    std::vector<Door_script*> doors;
    std::vector<Area_Show*> spots;
};

// The type to look for is deduced from the list passed in. An object adds at most one script to
// each list.
template <class T>
void take(const GameObject& object, std::vector<T*>& out) {
    if (T* script = object.get<T>()) out.push_back(script);
}

// Visits an object before its children, starting with the root itself. This order decides what
// counts as first later on: the strip that is kept, the collectable named for a missing effect,
// and the object blamed for a missing picture.
void gather(const GameObject& object, Scripts& s) {
    take(object, s.hotspots);
    take(object, s.containers);
    take(object, s.buttons);
    take(object, s.collectables);
    take(object, s.strips);
    take(object, s.inventory_objects);
    take(object, s.boards);
    take(object, s.doors);
    take(object, s.spots);
    for (const auto& child : object.children()) gather(*child, s);
}

// Carries the notes of a single pass over one scene. The needs_ flags and objects_used_ are only
// added to and never reset, so a second run() would start from the notes of the first.
class Checker {
public:
    Checker(GameObject& root, const Global& global, ValidationReport& report)
        : root_(root), global_(global), report_(report) {
        // Must come before strip_ is worked out below, which reads the gathered lists.
        gather(root, s_);
        const GameObject* holder = global.Custom_Script.get();
        shared_ = holder ? holder->get<Custom_Script>() : nullptr;  // check_menu_scene reports a missing one
        // One of the three kinds of script is enough to call for a strip, so a scene that has
        // collectables but no inventory box is reported instead of being passed over.
        strip_ = !s_.strips.empty() || !s_.collectables.empty() || !s_.inventory_objects.empty();
    }

    // The order matters. buttons() can raise needs_panel_, which strip() reads; shared_parts()
    // reads flags raised by the hotspots, container, boards and doors; slot_template() reads the
    // object numbers noted along the way. A new section that raises a flag or notes an object has
    // to run before its reader.
    void run() {
        hotspots();
        container();
        buttons();
        collectables();
        strip();
        boards();
        doors();
        for (const Area_Show* spot : s_.spots) condition(spot->game_object(), "Area_Show.zoom_view_end", spot->zoom_view_end);
        shared_parts();
        slot_template();
    }

private:
    // Where an object number was named, kept as text so that slot_template can report against that
    // place after the section has finished.
    struct Use {
        std::string path, field;
    };

    void fault(const GameObject& object, std::string_view field, const std::string& message) {
        report_.error(object.path(), field, message);
    }
    void warn(const GameObject& object, std::string_view field, const std::string& message) {
        report_.warning(object.path(), field, message);
    }
    // Looks the path up from the root and reports a missing object on behalf of `needed_by`. The
    // result is null in that case, so callers test it before asking for components.
    GameObject* require(std::string_view path, std::string_view needed_by) { return report_.require(root_, path, needed_by); }

    // The number in the name after the script's free `prefix`; a missing one, or one outside the
    // flag tables when it indexes them, is reported against `field`. The game plays on without
    // one: the script logs its wrong-name line and takes no presses.
    std::optional<int> named_number(const GameObject& object, std::string_view prefix, std::string_view field,
                                    std::string_view what, bool indexes_flags = true) {
        // Only the length of the prefix matters to the message below: the number is expected after
        // that many characters, whatever they are.
        const std::optional<int> n = platform::number_after(object.name(), prefix, platform::Prefix::free);
        if (!n) {
            report_.tolerable_error(object.path(), field,
                                    "the name needs the " + std::string(what) + " number after its first " +
                                        std::to_string(prefix.size()) + " characters");
            return std::nullopt;
        }
        // With indexes_flags set, 0 is refused as well, because it is the filler. Without it,
        // whatever number was read is returned, which suits a board number that indexes no table.
        if (indexes_flags && !is_numbered(*n)) {
            fault(object, field, std::string(what) + " number " + std::to_string(*n) + " is outside " + numbered_range());
            return std::nullopt;
        }
        return n;
    }

    // `entry` goes in front of the quoted text, so a list field can say which item is wrong. For
    // entry 3 holding "obj12,seen" the message reads: entry 3 "obj12,seen": term "seen" has no
    // number.
    void condition(const GameObject& object, std::string_view field, std::string_view text, std::string_view entry = {}) {
        const std::string why = condition_fault(text);
        if (!why.empty()) fault(object, field, std::string(entry) + in_quotes(text) + ": " + why);
    }

    // Comma-separated seen_arr indices, from item `first` on.
    void seen_items(const GameObject& object, std::string_view field, std::string_view text, size_t first = 0) {
        // The loop stops at the first bad item, so a field gives at most one fault here. `first`
        // is 1 for the inner view lists, whose item 0 is an object number and not a seen_arr
        // index.
        const std::vector<std::string> items = comma_items(text);
        for (size_t i = first; i < items.size(); ++i) {
            const std::optional<int> n = platform::decimal_number(items[i]);
            if (n && is_flag(*n)) continue;
            fault(object, field, in_quotes(text) + ": " + in_quotes(items[i]) + " is not a seen_arr index (" + flag_range() + ")");
            return;
        }
    }

    // A seen_arr index where 0 says "none".
    void hint_index(const GameObject& object, std::string_view field, int n) {
        // 0 passes is_flag, so "none" needs no case of its own; negative numbers and those past
        // the table's end are reported.
        if (!is_flag(n)) fault(object, field, std::to_string(n) + " is not a seen_arr index (" + flag_range() + ")");
    }

    void not_negative(const GameObject& object, std::string_view field, float seconds) {
        if (seconds < 0) fault(object, field, "a delay cannot be negative");
    }

    // An inventory object number that `object` names: its slot template needs a picture for it.
    void use_object(int n, const GameObject& object, std::string_view field) {
        // try_emplace keeps the first place that names a number. An object used in ten places but
        // missing from the slot template therefore gives one error, not ten.
        objects_used_.try_emplace(n, Use{object.path(), std::string(field)});
    }
    // Only a number in range is noted as used, so a bad one is reported here and not a second time
    // by slot_template.
    bool inventory_number(const GameObject& object, std::string_view field, int n) {
        if (is_numbered(n)) {
            use_object(n, object, field);
            return true;
        }
        fault(object, field, "object " + std::to_string(n) + " is outside " + numbered_range());
        return false;
    }

    // Numbers read before a fault still count as used. For "4,x" object 4 is noted for the slot
    // template and x is reported.
    void removal(const GameObject& object, std::string_view field, std::string_view text) {
        const RemovalReading removal = read_removal(text);
        for (int n : removal.objects) use_object(n, object, field);
        if (!removal.fault.empty()) fault(object, field, removal.fault);
        if (!removal.warning.empty()) warn(object, field, removal.warning);
    }

    // ---- zoom hotspots ---------------------------------------------------------------------------

    void hotspots() {
        const GameObject* container = global_.zoom_container.get();  // check_game_scene reports a missing one
        for (const Zoom_Touch* spot : s_.hotspots) {
            const GameObject& object = spot->game_object();
            // The view is looked up only once the name has given a usable number and the container
            // exists, so one bad name does not also bring a missing-view fault.
            if (const std::optional<int> n = named_number(object, Zoom_Touch::name_prefix, "Zoom_Touch", "zoom"))
                if (const std::string view = view_name(*n);
                    container && !container->find_child(view))
                    fault(object, "Zoom_Touch", "no zoom view " + path_under(*container, view));
            condition(object, "Zoom_Touch.zoom_end_conditions", spot->zoom_end_conditions);
            if (!spot->seen_true.empty()) seen_items(object, "Zoom_Touch.seen_true", spot->seen_true);
            not_negative(object, "Zoom_Touch.hide_show_time", spot->hide_show_time);
            // A scale other than 0 marks the hotspot as the final zoom. The banner it needs is
            // only noted here, and shared_parts looks for it once however many hotspots or boards
            // ask for it.
            if (spot->char_scale != 0) {
                needs_banner_ = true;
                if (!object.find_child("char")) fault(object, "Zoom_Touch.char_scale", "the final zoom needs its child char");
            }
        }
        // What follows is needed only by hotspots; a scene without them must not raise the two
        // flags below, or shared_parts would ask for objects that nothing uses.
        if (s_.hotspots.empty()) return;
        needs_ibg_ = needs_open_effect_ = true;
        const GameObject* finisher = global_.Zoom_Touch.get();
        if (!finisher || !finisher->get<Zoom_Touch>())
            report_.error("/", "Global.Zoom_Touch", "needs a Zoom_Touch (it finishes solved zoom views)");
        if (container)
            if (GameObject* close = container->find_child(core::views::close_button))
                report_.require_component<Click_fun>(*close, "Zoom_Touch");
        if (shared_ && shared_->cursor_arr.size() < 2)
            fault(shared_->game_object(), "Custom_Script.cursor_arr", "needs a second cursor (shown over zoom hotspots)");
    }

    // ---- inner views and the clue book -------------------------------------------------------------

    void container() {
        // With no holder set, no script's address can match it, so each Container_Zoom in the
        // scene is reported as misplaced before the method returns.
        GameObject* holder = global_.zoom_container.get();
        for (const Container_Zoom* other : s_.containers)
            if (&other->game_object() != holder)
                fault(other->game_object(), "Container_Zoom", "belongs on the zoom container (Global.zoom_container)");
        if (!holder) return;
        const Container_Zoom* zoom = holder->get<Container_Zoom>();
        if (!zoom) {
            // The get above has already failed, so this call is there to report the missing script
            // and to name who needs it: the hotspots if there are any, otherwise the inventory
            // objects. A scene with neither may do without it.
            if (!s_.hotspots.empty() || !s_.inventory_objects.empty())
                report_.require_component<Container_Zoom>(*holder, s_.hotspots.empty() ? "Inventory_Script" : "Zoom_Touch");
            return;
        }
        inner_lists(*holder, *zoom);
        book(*holder, *zoom);
    }

    // Each text lists the inventory object that opens the view, then seen_arr indices. If inner3
    // is "12,4,5", object 12 opens inner view 3, 4 and 5 are checked as seen_arr indices, and the
    // container must have a child inner3.
    void inner_lists(const GameObject& holder, const Container_Zoom& zoom) {
        std::map<int, int> opened_by;  // inventory object -> the inner view it opens
        for (int k = 1; k <= Container_Zoom::inner_views; ++k) {
            const std::string& text = zoom.*inner_fields[k - 1];
            if (text.empty()) continue;
            // Raised before the text is parsed, so the backdrop is asked for even when the list
            // itself has a fault.
            needs_ibg_ = true;
            const std::string field = "Container_Zoom.inner" + std::to_string(k);
            const std::string first = comma_items(text).front();
            // The middle branch below claims the object for view k inside its own condition. If
            // inner2 starts with 7 and inner5 does too, the earlier claim stays, and the fault on
            // inner5 says that object 7 already opens inner view 2.
            const std::optional<int> n = platform::decimal_number(first);
            if (!n || !is_numbered(*n)) {
                fault(holder, field, in_quotes(text) + ": " + in_quotes(first) + " is not an inventory object number (" +
                                         numbered_range() + ")");
            } else if (const auto [at, fresh] = opened_by.try_emplace(*n, k); !fresh) {
                fault(holder, field, "object " + first + " already opens inner view " + std::to_string(at->second));
            } else {
                use_object(*n, holder, field);
            }
            // Runs whatever became of the first item, so a bad object number and a bad index are
            // both reported in one pass.
            seen_items(holder, field, text, 1);
            const std::string view = "inner" + std::to_string(k);
            if (!holder.find_child(view)) fault(holder, field, "no inner view " + path_under(holder, view));
        }
    }

    void book(const GameObject& holder, const Container_Zoom& zoom) {
        for (size_t i = 0; i < zoom.Zoom_Book.size(); ++i)
            condition(holder, "Container_Zoom.Zoom_Book", zoom.Zoom_Book[i], "entry " + std::to_string(i) + " ");

        if (const GameObject* button = zoom.Book_Btn.get()) {
            if (GameObject* icon = require(path_under(*button, "i_con"), "Container_Zoom"))
                report_.require_component<platform::UiImage>(*icon, "Container_Zoom");
            for (const char* part : {"coin", "no_hint"}) require(path_under(*button, part), "Container_Zoom");
        } else {
            fault(holder, "Container_Zoom.Book_Btn", "not set (the side menu's book button)");
        }

        // The rest of the method walks the overlay's children, so a missing overlay ends it here.
        // A missing button above does not, as the pages can be checked without it.
        const GameObject* overlay = zoom.Zoom_Book_mc.get();
        if (!overlay) {
            fault(holder, "Container_Zoom.Zoom_Book_mc", "not set (the book overlay)");
            return;
        }
        bool pages = false;
        for (const auto& page : overlay->children()) {
            const std::optional<int> n = platform::number_of_name(page->name(), Container_Zoom::page_prefix);
            // Not a page the game opens (it opens "book" + n, n from 1), or an empty one (no hint).
            if (!n || *n < 0 || page->child_count() == 0) continue;
            // Set before the range checks, so that a page with a bad number still calls for the
            // close button.
            pages = true;
            // A page number has to fit two tables, the book flags and the Zoom_Book conditions,
            // and only the first miss is reported. With 5 entries in Zoom_Book the highest page
            // number served is 4, so a filled page numbered 5 is reported as having no entry.
            if (*n >= book_pages)
                fault(*page, {}, "a book page's zoom number must be below " + std::to_string(book_pages));
            else if (size_t(*n) >= zoom.Zoom_Book.size())
                fault(holder, "Container_Zoom.Zoom_Book", "no entry " + std::to_string(*n) + " for the page " + page->path());
        }
        if (pages) require(path_under(*overlay, "Book_close"), "Container_Zoom");
    }

    // ---- buttons -----------------------------------------------------------------------------------

    void buttons() {
        for (const Click_fun* button : s_.buttons) {
            GameObject& object = button->game_object();
            report_.require_component<platform::BoxCollider>(object, "Click_fun");
            // A lock's key needs its collider, checked above, but its name is not one of the
            // button names, so the name rules below are skipped.
            if (object.parent() && object.parent()->get_by_type_name(code_lock_type)) continue;  // a lock's key
            const std::string& name = object.name();
            if (!Click_fun::acts_on(name))
                warn(object, "Click_fun", in_quotes(name) + " has no action of its own: its click only saves");
            // A scroll button raises needs_panel_, so strip() checks the arrows and window markers
            // even in a scene that has no box, collectables or inventory objects.
            if (name == paths::name_of(core::paths::scroll_down) || name == paths::name_of(core::paths::scroll_up))
                needs_panel_ = true;
            if (name == "sound") require(path_under(object, "off"), "Click_fun (sound)");
            if (name == "Android_link" && global_.android.empty())
                report_.error("/", "Global.android", "not set (the address " + object.path() + " opens)");
        }
    }

    // ---- collectables ------------------------------------------------------------------------------

    void collectables() {
        const GameObject* flying = global_.tween_mc.get();
        // Each missing effect is reported once after the loop, with the first object that uses it
        // as the example, instead of once for each collectable.
        const GameObject *thunder = nullptr, *blue_star = nullptr;  // the first object with each effect
        for (const Object_Collect* collectable : s_.collectables) {
            GameObject& object = collectable->game_object();
            // Without "obj" in its name the object cannot be collected at all, so its number is
            // not read and no slot picture is asked for on its behalf.
            if (!contains(object.name(), "obj")) {
                fault(object, "Object_Collect", "only an object whose name holds \"obj\" can be collected");
            } else if (const std::optional<int> n = named_number(object, Object_Collect::name_prefix, "Object_Collect", "object")) {
                use_object(*n, object, "Object_Collect");
                // Object n's picture is child n of the flying object, which also holds the child
                // effect. Effect is not a picture: if it sits at index 21, object 21 counts as
                // having none and is reported.
                const GameObject* picture = flying ? flying->child(size_t(*n)) : nullptr;
                if (flying && (!picture || picture->name() == "effect"))
                    fault(object, "Object_Collect", "Global.tween_mc " + flying->path() + " has no picture " + std::to_string(*n));
            }
            report_.require_component<platform::BoxCollider>(object, "Object_Collect");
            report_.require_component<platform::Sprite>(object, "Object_Collect");
            if (collectable->appear_effect == effectz::Thunder1 && !thunder) thunder = &object;
            if (collectable->appear_effect == effectz::BlueStar && !blue_star) blue_star = &object;
            removal(object, "Object_Collect.iobj_remove", collectable->iobj_remove);
            condition(object, "Object_Collect.iobj_conditions", collectable->iobj_conditions);
        }
        if (thunder && !global_.obj_coll_eff)
            report_.error("/", "Global.obj_coll_eff", "not set (the Thunder1 appear effect of " + thunder->path() + ")");
        if (blue_star && !global_.BlueStar_eff)
            report_.error("/", "Global.BlueStar_eff", "not set (the BlueStar appear effect of " + blue_star->path() + ")");
        // The flying picture and the collecting effect are needed only where something can be
        // collected.
        if (s_.collectables.empty()) return;
        if (!flying)
            report_.error("/", "Global.tween_mc", "not set (the picture that flies to the strip)");
        else
            require(path_under(*flying, "effect"), "Object_Collect");
        if (shared_ && !shared_->obj_col_eff)
            fault(shared_->game_object(), "Custom_Script.obj_col_eff", "not set (played where an object is collected)");
    }

    // ---- the inventory strip -------------------------------------------------------------------------

    void strip() {
        // The arrows and window markers are needed by the strip or by a scroll button alone, hence
        // the two conditions; the rest of the strip is checked only when strip_ is set.
        if (strip_ || needs_panel_) {
            for (std::string_view path : {core::paths::scroll_down, core::paths::scroll_up})
                if (GameObject* arrow = require(path_under(root_, path), "the inventory panel"))
                    report_.require_component<Click_fun>(*arrow, "the inventory panel");
            for (std::string_view path : {core::paths::window_bottom, core::paths::window_top})
                require(path_under(root_, path), "the inventory panel");
        }
        const GameObject* bottom = root_.find(core::paths::window_bottom);
        const GameObject* top = root_.find(core::paths::window_top);
        // World y grows upwards here, so the top marker needs the greater value. Equal heights are
        // refused too, since the window between them would have no height.
        if (bottom && top && bottom->world_position().y >= top->world_position().y)
            fault(*top, {}, "the window's top marker must be above " + bottom->path());
        if (!strip_) return;

        const GameObject* inventory = root_.find_child(core::paths::inventory);  // check_game_scene reports a missing one
        const GameObject* box = global_.box_add.get();
        if (!box || !box->get<box_add>()) report_.error("/", "Global.box_add", "needs a box_add (the inventory strip)");
        // The first box in tree order is accepted as the strip, and each one after it is reported
        // as a duplicate.
        for (size_t i = 0; i < s_.strips.size(); ++i) {
            const GameObject& object = s_.strips[i]->game_object();
            if (inventory && !is_under(object, *inventory)) fault(object, "box_add", "belongs under " + inventory->path());
            if (i > 0) fault(object, "box_add", "a second inventory box: the strip would be built twice");
        }

        const GameObject* column = global_.Boxes.get();
        if (!column)
            report_.error("/", "Global.Boxes", "not set (the inventory column)");
        else if (inventory && !is_under(*column, *inventory))
            report_.error("/", "Global.Boxes", "the inventory column " + column->path() + " belongs under " + inventory->path());
        // The column and the template are reported separately, and a comparison between objects is
        // made only when both exist, so one missing reference does not set off a misleading second
        // error.
        const GameObject* slot = global_.iBox.get();
        if (!slot)
            report_.error("/", "Global.iBox", "not set (the inventory slot template)");
        else if (column && is_under(*slot, *column))
            report_.error("/", "Global.iBox", "the slot template " + slot->path() + " cannot sit in the inventory column");

        if (shared_ && !s_.inventory_objects.empty() && !shared_->hit_eff)
            fault(shared_->game_object(), "Custom_Script.hit_eff", "not set (played where an inventory object is used)");
        // The parent must be the template itself, not some object further up, because the object's
        // place among the template's children is its number. With no template set, each inventory
        // object is reported.
        for (const Inventory_Script* held : s_.inventory_objects) {
            const GameObject& object = held->game_object();
            if (!slot || object.parent() != slot)
                fault(object, "Inventory_Script", "belongs on a child of the slot template (Global.iBox)");
        }
    }

    // Child k of the template shows object k; every object number the scene uses needs one.
    void slot_template() {
        const GameObject* slot = global_.iBox.get();
        if (!strip_ || !slot) return;
        if (slot->child_count() == 0)
            report_.error("/", "Global.iBox", "the slot template " + slot->path() + " needs object 0, the filler");
        // Index, name and object number have to agree: the child at index 2 must be named 2.
        // Inserting or removing a child in the middle shifts the numbers of those after it.
        for (size_t k = 0; k < slot->child_count(); ++k) {
            GameObject& object = *slot->child(k);
            if (object.name() != std::to_string(k))
                fault(object, {}, "object " + std::to_string(k) + " of the slot template must be named " + std::to_string(k));
            report_.require_component<Inventory_Script>(object, "box_add");
        }
        // Valid numbers stop one short of the child count, as child 0 is the filler. With 21
        // children the objects are 1 to 20, and a use of 21 is reported at the first place that
        // named it.
        for (const auto& [n, use] : objects_used_)
            if (size_t(n) >= slot->child_count())
                report_.error(use.path, use.field, "the slot template " + slot->path() + " has no object " + std::to_string(n));
    }

    // ---- use targets ---------------------------------------------------------------------------------

    void boards() {
        for (const HitScript* board : s_.boards) {
            GameObject& object = board->game_object();
            hint_index(object, "HitScript.Saw_Another_Hint", board->Saw_Another_Hint);
            not_negative(object, "HitScript.Animation_Time", board->Animation_Time);
            // Keyholes follow rules of their own, and their hit_arr holds a flag instead of
            // objects, so they leave the loop before the board checks can misread it.
            if (contains(object.name(), "key_hit")) {
                keyhole(object, *board);
                continue;
            }
            // The number in the name is asked for only when the name is a board's and Board_val is
            // 0; a Board_val that is set stands in for it.
            if (!contains(object.name(), "board"))
                fault(object, "HitScript", "a board's name must hold \"board\": the drop rules find boards by it");
            else if (board->Board_val == 0)
                named_number(object, HitScript::name_prefix, "HitScript", "board", false);  // only fault lines use it
            const std::vector<int>& entries = board->hit_arr;
            if (entries.empty()) {
                fault(object, "HitScript.hit_arr", "lists no object: the board would be complete from the start");
                continue;
            }
            // The result is ignored on purpose: the loop goes on, so that each bad entry is
            // reported and each good one is noted for the slot template.
            for (const int n : entries) inventory_number(object, "HitScript.hit_arr", n);
            GameObject* panel = object.find_child("panel");
            // More than one entry makes a multi-hit board, which is checked for a gap with a
            // sprite for each object. A board with a single entry needs a collider on itself
            // instead.
            if (entries.size() > 1)
                multi_hit(object, *board, panel);
            else
                report_.require_component<platform::BoxCollider>(object, "HitScript");
            if (board->Panel_Active && !panel) fault(object, "HitScript.Panel_Active", "keeps the panel, but the board has none");
            if (board->char_scale != 0) {
                needs_banner_ = true;
                if (!object.find_child("char")) fault(object, "HitScript.char_scale", "the final board needs its child char");
            }
        }
    }

    void multi_hit(const GameObject& object, const HitScript& board, GameObject* panel) {
        const std::vector<int>& entries = board.hit_arr;
        // Entry i must equal the first plus i. [4, 5, 6] passes, while [4, 6, 7] fails at i = 1,
        // where 5 is expected; the break keeps it to one fault for the list.
        for (size_t i = 1; i < entries.size(); ++i)
            if (entries[i] != entries[0] + int(i)) {
                fault(object, "HitScript.hit_arr", "the numbers of a multi-hit board run on by one from the first");
                break;
            }
        if (board.Hit_Type != 1 && board.Hit_Type != 2)
            warn(object, "HitScript.Hit_Type", std::to_string(board.Hit_Type) + " fills gap 0 whatever is dropped");
        // The board logs a missing panel or gap when it is created and plays on without it.
        if (!panel) {
            report_.tolerable_error(path_under(object, "panel"), {}, "missing object (needed by HitScript (multi-hit board))");
            return;
        }
        // A gap is found by its object's number as a name: entry 5 looks for the panel's child
        // named 5.
        for (const int n : entries) {
            GameObject* gap = panel->find_child(std::to_string(n));
            if (!gap)
                report_.tolerable_error(object.path(), "HitScript.hit_arr", "no gap " + path_under(*panel, std::to_string(n)));
            else
                report_.require_component<platform::Sprite>(*gap, "HitScript");
        }
    }

    // "key_hit1" and "key_hit2" take object 6 by a rule of their own; their look after a restart
    // follows their own flag, which is what their hit_arr names.
    void keyhole(GameObject& object, const HitScript& board) {
        // Matched on the whole name, so one that merely contains key_hit gets this far but is
        // reported as no known keyhole.
        const auto hole = std::find_if(HitScript::keyholes.begin(), HitScript::keyholes.end(),
                                       [&](const HitScript::Keyhole& k) { return k.name == object.name(); });
        if (hole == HitScript::keyholes.end())
            fault(object, "HitScript", "a keyhole is named key_hit1 or key_hit2");
        else if (board.hit_arr != std::vector<int>{hole->flag})
            fault(object, "HitScript.hit_arr", "a keyhole lists the flag its key sets: [" + std::to_string(hole->flag) + "]");
        if (board.Board_val == 0) fault(object, "HitScript.Board_val", "not set: a keyhole's name carries no board number");
        if (object.tag() != HitScript::drop_target_tag) fault(object, "tag", "a keyhole is a drop target: its tag is Finish");
        // A missing collider is reported by require_component itself; the trigger test runs only
        // on one that was found.
        if (const auto* box = report_.require_component<platform::BoxCollider>(object, "HitScript (keyhole)"); box && !box->is_trigger)
            fault(object, "BoxCollider.is_trigger", "a keyhole's collider must be a trigger");
        if (GameObject* panel = require(path_under(object, "panel"), "HitScript (keyhole)"))
            report_.require_component<platform::Animation>(*panel, "HitScript (keyhole)");
        require(path_under(object, "object"), "HitScript (keyhole)");
        // hit_arr does not name the key, so the key's object number is noted here; otherwise the
        // slot template would not be checked for it.
        use_object(HitScript::key_object, object, "HitScript");
    }

    // ---- doors ---------------------------------------------------------------------------------------

    void doors() {
        const GameObject* views = global_.zoom_container.get();
        for (const Door_script* door : s_.doors) {
            const GameObject& object = door->game_object();
            // 0 means that the number is read from the name. Any other value has to be a valid
            // door number itself, so a negative one is reported.
            if (door->door_val == 0)
                named_number(object, Door_script::name_prefix, "Door_script", "door");
            else if (!is_numbered(door->door_val))
                fault(object, "Door_script.door_val", "door " + std::to_string(door->door_val) + " is outside " + numbered_range());
            door_kind(object, *door);
            if (door->iobj_remove != 0) inventory_number(object, "Door_script.iobj_remove", door->iobj_remove);
            hint_index(object, "Door_script.saw_another_hint", door->saw_another_hint);
            not_negative(object, "Door_script.Animation_Time", door->Animation_Time);
            // With no zoom container set, no door can lie inside a view, so each door marked
            // zooming gets the warning.
            if (door->zooming && !(views && is_under(object, *views)))
                warn(object, "Door_script.zooming", "outside the zoom views the door never opens: it reacts only while one is open");
        }
    }

    // Sorts a door into sliding or flipping by its two skew switches, then checks the fields that
    // kind uses. The sliding case returns early, so the lines after it concern flipping doors
    // only.
    void door_kind(const GameObject& object, const Door_script& door) {
        const bool moves = door.moveX != 0 || door.moveY != 0;
        // Only for the report: the warning names moveX when that is set and moveY otherwise, even
        // if both are.
        const char* move_field = door.moveX != 0 ? "Door_script.moveX" : "Door_script.moveY";
        if (!door.skew_effect && !door.loop_skew_effect) {
            // Joined with the old value, so a door without the effect cannot clear what an earlier
            // door or hotspot asked for.
            needs_open_effect_ = needs_open_effect_ || door.open_eff;
            const GameObject* clip = door.move_clip.get();
            if (moves && clip && is_under(object, *clip))
                fault(object, "Door_script.move_clip", clip->path() + " holds the door: opening would slide the door with it");
            return;
        }
        // When both switches are set the loop field is the one named, and the child check below
        // still runs.
        const char* kind_field = door.loop_skew_effect ? "Door_script.loop_skew_effect" : "Door_script.skew_effect";
        if (door.skew_effect && door.loop_skew_effect)
            fault(object, kind_field, "a door flips once (skew_effect) or back and forth (loop_skew_effect), not both");
        if (!object.find_child("panel") || !object.find_child("object"))
            fault(object, kind_field, "a flipping door needs the children panel and object");
        if (moves) warn(object, move_field, "a flipping door does not slide when clicked, yet shows moved after a restart");
    }

    // ---- what several parts share -----------------------------------------------------------------

    void shared_parts() {
        // These objects serve many scripts at once. Looking for them here, after the sections have
        // raised their flags, reports each missing one once.
        if (const GameObject* container = global_.zoom_container.get(); container && needs_ibg_)
            require(path_under(*container, core::views::inner_backdrop), "Zoom_Touch");
        if (needs_banner_) require(path_under(root_, paths::completion_banner), "the final zoom or board");
        if (shared_ && needs_open_effect_ && !shared_->open_eff)
            fault(shared_->game_object(), "Custom_Script.open_eff", "not set (played at opened doors and solved zoom spots)");
    }

    GameObject& root_;
    const Global& global_;
    ValidationReport& report_;
    Scripts s_;
    // Null when Global.Custom_Script is unset or its object lacks the script; the checks that read
    // it test for that first.
    const Custom_Script* shared_ = nullptr;
    bool strip_ = false;  // the scene has an inventory strip (its box, collectables or objects)
    // Raised by the sections when a script calls for the part, and read by strip() and
    // shared_parts().
    bool needs_panel_ = false, needs_ibg_ = false, needs_banner_ = false, needs_open_effect_ = false;
    std::map<int, Use> objects_used_;  // object number -> the first object that names it
};

}  // namespace

// Turns a removal field into object numbers. An empty text and "0" both mean that nothing is
// removed. "4,9,12" gives objects 4 and 9 with a warning about the rest, and the third item is not
// parsed.
RemovalReading read_removal(std::string_view text) {
    RemovalReading out;
    if (text.empty() || text == "0") return out;
    const std::vector<std::string> items = comma_items(text);
    for (size_t i = 0; i < std::min<size_t>(2, items.size()); ++i) {
        const std::optional<int> n = platform::decimal_number(items[i]);
        if (!n || !is_numbered(*n)) {
            // Returns with the numbers read so far and without the warning, so a caller must not
            // take a filled object list as proof that the text was sound.
            out.fault = in_quotes(text) + ": " + in_quotes(items[i]) + " is not an inventory object number (" +
                        numbered_range() + ")";
            return out;
        }
        out.objects.push_back(*n);
    }
    if (items.size() > 2) out.warning = in_quotes(text) + ": only the first two objects are removed";
    return out;
}

// Checks only the form of a condition text, without evaluating it, and returns the first fault or
// an empty string when there is none. An empty text and "0" both count as no condition.
std::string condition_fault(std::string_view text) {
    if (text.empty() || text == "0") return {};
    for (const std::string& term : comma_items(text)) {
        if (term.empty()) return "an empty term";
        // Each term is split at its first digit: "seen12" gives the keyword seen and the number
        // 12. A term that starts with a digit has an empty keyword and fails the keyword test.
        const size_t digits = term.find_first_of("0123456789");
        const std::string_view keyword = std::string_view(term).substr(0, digits);
        if (keyword != "obj" && keyword != "seen" && keyword != "code" && keyword != "door")
            return "term " + in_quotes(term) + " is not obj, seen, code or door followed by a number";
        // Has to come before the next substr, which would throw if given npos as its start. The
        // keyword's substr above can take npos, since there it is a length and yields the whole
        // term.
        if (digits == std::string::npos) return "term " + in_quotes(term) + " has no number";
        const std::string_view number = std::string_view(term).substr(digits);
        // Catches trailing characters: "obj3b" leaves "3b", whose b is not a digit.
        if (number.find_first_not_of("0123456789") != std::string_view::npos)
            return "term " + in_quotes(term) + " has more than a number after its keyword";
        // A number that cannot be read and one past the table's end get the same message. Index 0
        // is allowed, so "obj0" is well formed.
        const std::optional<int> n = platform::decimal_number(number);
        if (!n || !is_flag(*n)) return "term " + in_quotes(term) + " is outside the flag tables (" + flag_range() + ")";
    }
    return {};
}

// A root without a Global ends the check with nothing reported, because the Checker needs one to
// refer to. The Checker is a temporary, so the references it holds are used only during this call.
void check_interaction_scene(GameObject& root, ValidationReport& report) {
    const Global* global = root.get<Global>();
    if (!global) return;
    Checker(root, *global, report).run();
}

}  // namespace scene
