#include "scene/SimpleRectangle.hpp"

#include "platform/log.hpp"
#include "platform/sprite.hpp"

namespace scene {

void SimpleRectangle::on_enabled() {
    auto* sr = game_object().get<platform::Sprite>();
    auto picture = m_Texture ? m_Texture->shown() : nullptr;
    if (!sr || !picture) {
        platform::log::error(game_object().path() + ": SimpleRectangle needs its own sprite and a raw image that shows a picture");
        return;
    }
    sr->texture = std::move(picture);
    sr->size = {};  // the whole picture at its pixel size
}

}  // namespace scene
