#pragma once
// Per-piece record carried by puzzle pieces, buttons and side-menu buttons. The owning script
// reads and writes the numbers and the tag; the record itself only captures the rest pose
// (scale, position, angles, sprite order) when its object is created, so a puzzle can always
// put a piece back where it started, whatever moved it since.
#include <string>

#include "runtime/game_object.hpp"
#include "runtime/registry_fwd.hpp"

namespace core {

class Property : public platform::ComponentOf<Property> {
public:
    int val = 0;       // piece number, cell it stands on, or a coin price
    int pro = 0;       // state or kind, per owning script
    int pos = 0;       // slot number or limit, per owning script
    int row = 0;       // grid row, from 1
    int col = 0;       // grid column, from 1
    int have_box = 0;  // box standing on the cell, 0 for none
    platform::Vec3 scale{};     // local scale at creation
    platform::Vec3 position{};  // local position at creation
    platform::Vec3 rotation{};  // local Euler angles (degrees) at creation
    int sort_order = 0;         // the sprite's sorting order at creation; 0 without a sprite
    std::string id;             // kind-of-piece tag, per owning script
    float rot_val = 0.0f;       // code lock loader progress

    void on_created() override;

    static void describe(platform::TypeBuilder<Property>& t);
};

}  // namespace core
