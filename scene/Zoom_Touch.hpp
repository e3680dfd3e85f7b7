#pragma once
// A zoom hotspot: the spot of a room whose click opens zoom view n (n read from the hotspot's
// name after its first four characters) under the game manager's zoom_container. It shows its
// unsolved look ("panel") until code_arr[n] is set, then its solved look ("object").
//
// One instance, named by Global.Zoom_Touch, is the finisher: a solved puzzle calls its
// hide_show_fun, which closes the view and finishes the hotspot opened last (current_zoom_mc);
// the finisher's delayed calls show the solved look and, for the final zoom, end the game. Those
// calls come after the room is back and takes presses again, so the hotspot they finish is the
// one remembered at solving, not current_zoom_mc (another spot may have been opened since).
//
// View state (Global::zoom, Global::inner_open):
//   room view                  false false   room current_bg
//   zoom view                  true  false   "bg", "zoom_close", zoom view current_zoom
//   inner view over the room   false true    "ibg", "zoom_close", inner view current_inner_num
//   inner view over a zoom     true  true    "bg", "ibg", "zoom_close", inner view
// close_view is the close button's step back from the two upper states; opening an inner view
// is Container_Zoom's.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/game_object.hpp"
#include "runtime/registry_fwd.hpp"

namespace core {
class Global;
}

namespace scene {

class Zoom_Touch : public platform::ComponentOf<Zoom_Touch> {
public:
    using GameObject = platform::GameObject;

    // Plain seen_arr indices, comma-separated, set on every accepted click.
    std::string seen_true;
    // When this holds at a click, the spot is finished and no longer opens; "" and "0" never do.
    std::string zoom_end_conditions;
    // Not 0 only on the final zoom: solving it ends the game and "char" grows to this scale.
    float char_scale = 0;
    // Seconds from solving to the solved look; 0 takes the length of the panel's animation.
    float hide_show_time = 0;
    // Shows "object" at the moment of solving instead of with the solved look.
    bool quick_object_show = false;
    std::vector<platform::Ref<GameObject>> hide_arr;
    std::vector<platform::Ref<GameObject>> show_arr;

    // The hotspot whose zoom view was opened last; the finisher's steps work on it.
    static inline platform::Ref<Zoom_Touch> current_zoom_mc;
    // The backdrop's x scale without the layout scale; 0 until the first zoom view opens.
    static inline float zoombg_scaleX = 0;
    static inline platform::Ref<core::Global> global;

    // A hotspot's name holds its zoom number after as many free characters as this has.
    static constexpr std::string_view name_prefix = "zoom";

    // The solving sequence's timing.
    static constexpr float game_complete_delay = 1;  // solving -> completion sequence
    static constexpr float congrts_delay = 2;        // completion sequence -> completion page

    void on_created() override;
    void on_pointer_enter() override;
    void on_pointer_exit() override;
    void on_pointer_down() override;
    void on_pointer_up() override;

    // Evaluates zoom_end_conditions into solved_zoom; a finished spot stops taking clicks.
    void condition_fun();
    // Finishes the open zoom view after its puzzle set code_arr[current_zoom]; the puzzle then
    // clears Global::zoom and opens input itself.
    void hide_show_fun();
    void hide_show_time_fun();
    void game_complete_fun();
    void congrts_page();

    int zoom_number() const { return zoom_num; }
    bool finished() const { return solved_zoom; }

    // The zoom_close button: back from an inner view to the zoom view or room under it, or from
    // a zoom view to the room.
    static void close_view(core::Global& global);
    // The finisher the scene names in Global.Zoom_Touch, or null (logged).
    static Zoom_Touch* finisher(const core::Global& global);

    // Back to the values a new run starts with.
    static void reset_class_state();

    static void describe(platform::TypeBuilder<Zoom_Touch>& t);

private:
    core::Global* manager();
    void open_view();
    void fit_backdrop(GameObject& bg);
    void show_solved_look();

    int zoom_num = 0;
    bool solved_zoom = false;

    // The finisher's record of hotspots solved whose solved look is still to come, with the game
    // time it is due; each hide_show_time_fun takes the one due first.
    struct Solving {
        platform::Ref<Zoom_Touch> spot;
        double due = 0;
    };
    std::vector<Solving> solving_;
    // The final hotspot, from its solving to the completion sequence.
    platform::Ref<Zoom_Touch> completing_;
};

}  // namespace scene
