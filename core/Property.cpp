/*
 * Records an object's rest pose when it is created and registers every field under its own name.
 */
#include "core/Property.hpp"

#include "runtime/registry_json.hpp"
#include "runtime/sprite.hpp"

namespace core {

// Overwrites whatever the pose fields held before; the other fields are left alone.
void Property::on_created() {
    const platform::GameObject& obj = game_object();
    scale = obj.local_scale;
    position = obj.local_position;
    rotation = obj.local_euler;
    // Without a sprite, sort_order keeps the value it had.
    if (const auto* sprite = obj.get<platform::Sprite>()) sort_order = sprite->sorting_order;
}

void Property::describe(platform::TypeBuilder<Property>& t) {
    t.field("val", &Property::val)
        .field("pro", &Property::pro)
        .field("pos", &Property::pos)
        .field("row", &Property::row)
        .field("col", &Property::col)
        .field("have_box", &Property::have_box)
        .field("scale", &Property::scale)
        .field("position", &Property::position)
        .field("rotation", &Property::rotation)
        .field("sort_order", &Property::sort_order)
        .field("id", &Property::id)
        .field("rot_val", &Property::rot_val);
}

}  // namespace core
