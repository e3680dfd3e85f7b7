#pragma once
// A room: "Bg" followed by its number, a child of Canvas. Every time it is shown it sets up the
// navigation arrows for its neighbours and saves (so every return to a room saves); the first
// time in a run it is shown it also marks its clues as seen and may ask for the new-room ad.
// It also runs the area viewer, which marks the spots of the room that are not finished yet.
#include <string>

#include "runtime/game_object.hpp"
#include "runtime/registry_fwd.hpp"

namespace core {
class Global;
}

namespace scene {

class Bg_Enter : public platform::ComponentOf<Bg_Enter> {
public:
    // The rooms behind the arrows; 0 hides that arrow in this room.
    int left_bg_num = 0;
    int right_bg_num = 0;
    // The arrows' turn (degrees about the screen axis) while this room is shown.
    int left_bg_rot = 180;
    int right_bg_rot = 0;
    // Plain seen_arr indices, comma-separated ("4,17"), set at the room's first showing.
    std::string seen_true;

    // A right arrow turned this way marks a room that asks for the new-room ad.
    static constexpr int new_room_ad_rot = -90;

    // Looked up again each time a room is shown.
    static inline platform::Ref<platform::GameObject> left_arw, right_arw;
    static inline platform::Ref<core::Global> global;

    void on_created() override;
    void on_enabled() override;
    // The first showing's work runs here: after the showing's own steps, before the first frame.
    void on_started() override;

    void Area_viewer_fun();

    // Back to the values a new run starts with.
    static void reset_class_state();

    static void describe(platform::TypeBuilder<Bg_Enter>& t);

private:
    void mark_seen();
};

}  // namespace scene
