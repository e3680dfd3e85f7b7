#include "core/Property.hpp"

#include "runtime/sprite.hpp"

namespace core {

void Property::on_created() {
    const platform::GameObject& obj = game_object();
    scale = obj.local_scale;
    position = obj.local_position;
    rotation = obj.local_euler;
    if (const auto* sprite = obj.get<platform::Sprite>()) sort_order = sprite->sorting_order;
}

}  // namespace core
