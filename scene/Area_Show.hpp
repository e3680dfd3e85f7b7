#pragma once
// A spot of a room (a direct child of it) that the area viewer marks while it is unfinished.
// The room's Bg_Enter does the marking; this record only says when the spot is finished and how
// big its marker is.
#include <string>

#include "runtime/game_object.hpp"
#include "runtime/registry_fwd.hpp"

namespace scene {

class Area_Show : public platform::ComponentOf<Area_Show> {
public:
    // Condition string; once it holds the spot is finished. "" and "0" always hold.
    std::string zoom_view_end;
    float scale = 0.6f;  // the marker's uniform local scale

    static void describe(platform::TypeBuilder<Area_Show>& t);
};

}  // namespace scene
