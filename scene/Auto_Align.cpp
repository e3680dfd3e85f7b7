#include "scene/Auto_Align.hpp"

#include <cstdio>
#include <string>

#include "runtime/log.hpp"
#include "runtime/sprite.hpp"

namespace scene {

namespace {

// Six significant digits: the float noise of the scale products stays out of the line.
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

}  // namespace

void Auto_Align::on_created() {
    platform::GameObject* b1 = game_object().find_child("b1");
    const platform::Sprite* sprite = b1 ? b1->get<platform::Sprite>() : nullptr;
    if (!sprite) {
        platform::log::error(game_object().path() + ": Auto_Align needs a child b1 with a sprite");
        return;
    }
    // World units are 100 pixels under the scene root's scale.
    const platform::Vec2 size = sprite->bounds().size() * 100.0f;
    platform::log::trace(number(size.x));
    platform::log::trace(number(size.y));
}

}  // namespace scene
