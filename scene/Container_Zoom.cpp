/*
 * Keeps three things in step: the inner view laid over the room or a zoom view, the clue book
 * overlay, and the side menu's book button. At creation the inner texts are split into Global's
 * lists, and a press on an inventory object is matched against the first item of each. The open
 * views live in Global's static state, so the book methods work from current_zoom, zoom and
 * inner_open and take no arguments. Opening the book hides the view beneath it and closing it
 * brings that same view back, so these values must not change in between.
 */
#include "scene/Container_Zoom.hpp"

#include <optional>

#include "core/Global.hpp"
#include "core/scene_paths.hpp"
#include "runtime/collider.hpp"
#include "runtime/log.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/renderer.hpp"
#include "runtime/decimal_number.hpp"
#include "scene/zoom_views.hpp"

namespace scene {

using core::Global;
using platform::GameObject;

namespace {

// Looks up a child the scene is expected to have; a missing one is logged with the button's path
// and comes back as null.
GameObject* part_of(GameObject& button, std::string_view name) {
    GameObject* part = button.find_child(name);
    if (!part) platform::log::error(button.path() + ": missing " + std::string(name));
    return part;
}

std::string yes_no(bool on) { return on ? "True" : "False"; }

// A disabled button takes no presses: its collider is off.
void enable_button(GameObject& button, bool on) {
    if (platform::BoxCollider* box = button.get<platform::BoxCollider>()) box->set_enabled(on);
}

// Changes only the alpha, so the icon keeps its tint.
void set_opacity(GameObject* icon, float alpha) {
    if (!icon) return;  // its lookup logged the fault
    if (platform::Renderer* look = icon->get<platform::Renderer>())
        look->color.a = alpha;
    else
        platform::log::error(icon->path() + ": missing UiImage");
}

}  // namespace

void Container_Zoom::reset_class_state() { global.reset(); }

// A container object that is not set and one without this component both end in the same log line
// and a null result.
Container_Zoom* Container_Zoom::of(const Global& global) {
    GameObject* holder = global.zoom_container.get();
    Container_Zoom* container = holder ? holder->get<Container_Zoom>() : nullptr;
    if (!container) platform::log::error("Global.zoom_container: no Container_Zoom");
    return container;
}

// The pointers lead into this component's own strings, so they are good only as long as it lives.
// Entry k - 1 belongs to inner view k.
std::array<const std::string*, Container_Zoom::inner_views> Container_Zoom::inner_texts() const {
    return {&inner1, &inner2, &inner3, &inner4, &inner5, &inner6, &inner7, &inner8, &inner9, &inner10};
}

void Container_Zoom::on_created() {
    global = core::find_global(*this);
    const auto texts = inner_texts();
    // Counting from 1 makes the list index equal the view number: inner3 = "12,40,41" fills
    // inner_arr[3] with 12, 40 and 41. An empty text adds nothing to its list.
    for (size_t k = 1; k <= texts.size(); ++k) {
        const std::string& text = *texts[k - 1];
        if (text.empty()) continue;
        for (std::string& item : comma_items(text)) Global::inner_arr[k].push_back(std::move(item));
    }
}

// ---- inner views -------------------------------------------------------------------------------

bool Container_Zoom::open_inner_view(GameObject& pressed, int drag_val) {
    // Tested before anything is changed, so a refused press can go on as a drag.
    if (!global || Global::inner_open) return false;
    int chosen = 0;
    // The search ends at the first match: if two lists start with the same object, the lower view
    // number wins.
    for (int k = 1; k <= inner_views && chosen == 0; ++k) {
        const std::vector<std::string>& list = Global::inner_arr[size_t(k)];
        if (list.empty()) continue;
        platform::log::trace("inner list " + std::to_string(k) + " opens with " + list.front());
        if (platform::decimal_number(list.front()) == drag_val) chosen = k;
    }
    if (chosen == 0) return false;

    const std::vector<std::string>& list = Global::inner_arr[size_t(chosen)];
    // Item 0 is the inventory object itself, so the clues start at 1; for "12,40,41" that marks 40
    // and 41. One save after the loop covers them all.
    for (size_t i = 1; i < list.size(); ++i)
        if (mark_seen(list[i], game_object(), "Container_Zoom.inner" + std::to_string(chosen)))
            platform::log::trace("inner view clue seen " + list[i]);
    global->SaveGame();

    Global::current_inner_num = chosen;
    pressed.set_active(false);
    Global::inner_open = true;
    // Remembered so that closing the view can show the right object again.
    Global::current_inner_box = &pressed;
    // An open zoom view stays open (Global::zoom), only covered; in the room view the last zoom
    // view is already hidden, and may be missing altogether.
    if (Global::current_zoom != 0) {
        if (Global::zoom)
            core::set_active(zoom_view(*global, Global::current_zoom), false);
        else
            core::set_active(game_object().find_child(view_name(Global::current_zoom)), false);
    }
    hide_room(*global);
    core::set_active(container_part(*global, core::views::close_button), true);
    core::set_active(container_part(*global, core::views::inner_backdrop), true);
    core::set_active(inner_view(*global, chosen), true);
    // Opening an inner view leaves current_zoom as it was, so the button still speaks for the zoom
    // view underneath.
    zoom_book_checker();
    return true;
}

// ---- the clue book ---------------------------------------------------------------------------

GameObject* Container_Zoom::book_page(int zoom_number) const {
    // Only an unset book is logged. A page that is missing or has no children is a normal case,
    // meaning that this zoom view has no hint.
    GameObject* book = Zoom_Book_mc.get();
    if (!book) {
        platform::log::error(game_object().path() + ": Container_Zoom.Zoom_Book_mc is not set");
        return nullptr;
    }
    GameObject* page = book->find_child(std::string(page_prefix) + std::to_string(zoom_number));
    return page && page->child_count() > 0 ? page : nullptr;
}

GameObject* Container_Zoom::book_part(std::string_view name) const {
    GameObject* book = Zoom_Book_mc.get();
    return book ? part_of(*book, name) : nullptr;
}

bool Container_Zoom::page_offered(int zoom_number) const {
    // The negative test comes first because the cast would turn -1 into a huge index. Entry 0
    // counts too: five conditions cover zooms 0 to 4, and zoom 5 is logged and not offered.
    if (zoom_number < 0 || size_t(zoom_number) >= Zoom_Book.size()) {
        platform::log::error(game_object().path() + ": Container_Zoom.Zoom_Book has no condition for zoom " +
                             std::to_string(zoom_number));
        return false;
    }
    const bool holds = Global::conditions_checker(Zoom_Book[size_t(zoom_number)]);
    platform::log::trace("book page " + std::to_string(zoom_number) + " offered " + yes_no(holds));
    return holds;
}

// Picks one of the button's looks. Without a page only "no_hint" shows and presses are off. An
// unbought page shows a faint icon until it is offered, then the coin. A bought page shows the
// icon, but it is still faint and takes no presses while its condition fails.
void Container_Zoom::zoom_book_checker() {
    GameObject* button = Book_Btn.get();
    if (!button) {
        platform::log::error(game_object().path() + ": Container_Zoom.Book_Btn is not set");
        return;
    }
    GameObject* icon = part_of(*button, "i_con");
    GameObject* coin = part_of(*button, "coin");
    GameObject* no_hint = part_of(*button, "no_hint");
    const int n = Global::current_zoom;
    if (!book_page(n)) {
        core::set_active(Zoom_Book_mc.get(), false);
        core::set_active(icon, false);
        core::set_active(coin, false);
        core::set_active(no_hint, true);
        enable_button(*button, false);
        return;
    }
    const bool offered = page_offered(n);
    // Only a page that is not offered closes the overlay; an offered one leaves it as it is, so
    // this check can run while the book is being read.
    if (!offered) core::set_active(Zoom_Book_mc.get(), false);
    set_opacity(icon, offered ? 1 : icon_locked_alpha);
    enable_button(*button, offered);
    core::set_active(no_hint, false);
    // book_arr holds single bought pages, while book_activated counts for every page at once.
    if (Global::book_arr[n] || Global::book_activated) {
        core::set_active(icon, true);
        core::set_active(coin, false);
    } else {
        // An offered, unbought page shows its price.
        core::set_active(icon, !offered);
        core::set_active(coin, offered);
    }
}

// Only the existence of the page is checked here, not its condition or price; the caller must have
// settled both.
void Container_Zoom::zoom_book_open() {
    const int n = Global::current_zoom;
    GameObject* page = book_page(n);
    // Leaving before book_open is set keeps the flag false when there is nothing to show.
    if (!global || !page) return;
    Global::book_open = true;
    // The page is paid for: reading it counts as having seen the puzzle's clue, so the paid
    // hint opens the puzzle's gate as the clue in the house would.
    if (!Global::seen_arr[n]) {
        // The zoom number doubles as the clue index: reading page 7 sets seen_arr[7]. The test
        // above saves the game only on the first reading.
        Global::seen_arr.set(n, true);
        global->SaveGame();
    }
    page->set_active(true);
    core::set_active(book_part("Book_close"), true);
    // With an inner view open the zoom view is already hidden, so only the topmost view has to go.
    if (Global::inner_open && Global::current_inner_num != 0)
        core::set_active(inner_view(*global, Global::current_inner_num), false);
    else if (Global::zoom)
        core::set_active(zoom_view(*global, n), false);
    // The overlay appears last, with its page and close control already switched on. book_page
    // returned a page, so the reference is set.
    Zoom_Book_mc->set_active(true);
}

// Undoes zoom_book_open for the page of current_zoom. Even when there is no such page, the overlay
// is hidden and book_open cleared, so the book cannot stay marked as open.
void Container_Zoom::zoom_book_close() {
    const int n = Global::current_zoom;
    if (GameObject* page = book_page(n); page && global) {
        page->set_active(false);
        core::set_active(book_part("Book_close"), false);
        // Same order as at opening: an open inner view comes back alone and the zoom view under it
        // stays hidden.
        if (Global::inner_open)
            core::set_active(inner_view(*global, Global::current_inner_num), true);
        else if (Global::zoom)
            core::set_active(zoom_view(*global, n), true);
        platform::log::trace("book closed " + std::to_string(n));
    }
    core::set_active(Zoom_Book_mc.get(), false);
    Global::book_open = false;
}

// A further inner list needs an entry here, one in inner_texts and a higher inner_views.
void Container_Zoom::describe(platform::TypeBuilder<Container_Zoom>& t) {
    t.field("inner1", &Container_Zoom::inner1)
        .field("inner2", &Container_Zoom::inner2)
        .field("inner3", &Container_Zoom::inner3)
        .field("inner4", &Container_Zoom::inner4)
        .field("inner5", &Container_Zoom::inner5)
        .field("inner6", &Container_Zoom::inner6)
        .field("inner7", &Container_Zoom::inner7)
        .field("inner8", &Container_Zoom::inner8)
        .field("inner9", &Container_Zoom::inner9)
        .field("inner10", &Container_Zoom::inner10)
        .field("Zoom_Book", &Container_Zoom::Zoom_Book)
        .field("Book_Btn", &Container_Zoom::Book_Btn)
        .field("Zoom_Book_mc", &Container_Zoom::Zoom_Book_mc)
        .method("zoom_book_checker", &Container_Zoom::zoom_book_checker)
        .method("zoom_book_open", &Container_Zoom::zoom_book_open)
        .method("zoom_book_close", &Container_Zoom::zoom_book_close);
}

}  // namespace scene
