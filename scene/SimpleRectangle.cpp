#include "scene/SimpleRectangle.hpp"

#include "runtime/log.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/sprite.hpp"

namespace scene {

void SimpleRectangle::on_enabled() {
    auto* sr = game_object().get<platform::Sprite>();
    if (!sr || !m_Texture || (!m_Texture->texture && m_Texture->image.path.empty())) {
        platform::log::error(game_object().path() + ": SimpleRectangle needs its own sprite and a raw image that shows a picture");
        return;
    }
    // A content picture passes by its path, so the sprite's copy can be released like any other.
    sr->texture = m_Texture->texture;
    if (!sr->texture) sr->image = m_Texture->image;
    sr->size = {};  // the whole picture at its pixel size
}

void SimpleRectangle::describe(platform::TypeBuilder<SimpleRectangle>& t) { t.field("m_Texture", &SimpleRectangle::m_Texture); }

}  // namespace scene
