#pragma once
// Layout aid: reports the pixel size of the sprite of its child "b1" when created.
#include "runtime/game_object.hpp"
#include "runtime/registry_fwd.hpp"

namespace scene {

class Auto_Align : public platform::ComponentOf<Auto_Align> {
public:
    void on_created() override;
};

}  // namespace scene
