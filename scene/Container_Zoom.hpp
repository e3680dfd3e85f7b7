#pragma once
// The zoom container (Global.zoom_container): it holds every close-up of the game and adds two
// things to the zoom views.
//
// Inner views: inner list k ("12,40,41") names the inventory object (12) whose press opens inner
// view k ("inner" + k under the container) and the clues (seen_arr 40, 41) that opening it marks.
// The inventory object hides while its inner view is open; Zoom_Touch::close_view shows it again.
//
// The clue book: the overlay Zoom_Book_mc has a page "book" + n for each zoom view n with a hint;
// Zoom_Book[n] is the condition under which that page is offered. The side menu's book button
// shows whether the open view has a page, whether it is offered, and whether it is bought.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/game_object.hpp"
#include "runtime/registry_fwd.hpp"

namespace core {
class Global;
}

namespace scene {

class Container_Zoom : public platform::ComponentOf<Container_Zoom> {
public:
    using GameObject = platform::GameObject;

    static constexpr int inner_views = 10;

    std::string inner1, inner2, inner3, inner4, inner5, inner6, inner7, inner8, inner9, inner10;
    // Indexed by zoom number: the condition string of that zoom's book page.
    std::vector<std::string> Zoom_Book;
    // The side menu's book button, with the children "i_con", "coin" and "no_hint".
    platform::Ref<GameObject> Book_Btn;
    // The book overlay: pages "book" + n and the close control "Book_close".
    platform::Ref<GameObject> Zoom_Book_mc;
    static constexpr std::string_view page_prefix = "book";

    static inline platform::Ref<core::Global> global;

    // The book icon's opacity while its page is not offered yet.
    static constexpr float icon_locked_alpha = 0.3f;

    // Fills the game manager's inner lists from inner1 ... inner10.
    void on_created() override;

    // A press on inventory object `drag_val` (the object `pressed`): when no inner view is open and
    // the object starts an inner list, opens that inner view and returns true (the press is then
    // no drag); otherwise returns false and changes nothing.
    bool open_inner_view(GameObject& pressed, int drag_val);

    void zoom_book_checker();
    void zoom_book_open();
    void zoom_book_close();

    // The container on Global.zoom_container, or null (logged).
    static Container_Zoom* of(const core::Global& global);

    // Back to the values a new run starts with.
    static void reset_class_state();

    static void describe(platform::TypeBuilder<Container_Zoom>& t);

    // inner1 ... inner10, in order.
    std::array<const std::string*, inner_views> inner_texts() const;

private:
    // Page n of the book when it has content, else null.
    GameObject* book_page(int zoom_number) const;
    GameObject* book_part(std::string_view name) const;
    bool page_offered(int zoom_number) const;
};

}  // namespace scene
