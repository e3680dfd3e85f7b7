/*
 * Walks a scene subtree depth first and gathers the content paths of its pictures into one list,
 * each path once.
 */
#include "runtime/scene_pictures.hpp"

#include <algorithm>

#include "runtime/game_object.hpp"
#include "runtime/particle_emitter.hpp"
#include "runtime/raw_image.hpp"
#include "runtime/sprite.hpp"
#include "runtime/ui_image.hpp"

namespace platform {

namespace {

// The returned pointer leads into the component itself, so it holds no longer than the component
// does.
const ImagePath* picture_of(const Component& c) {
    if (const auto* s = dynamic_cast<const Sprite*>(&c)) return &s->image;
    if (const auto* u = dynamic_cast<const UiImage*>(&c)) return &u->image;
    if (const auto* r = dynamic_cast<const RawImage*>(&c)) return &r->image;
    if (const auto* p = dynamic_cast<const ParticleEmitter*>(&c)) return &p->image;
    return nullptr;
}

}  // namespace

void collect_pictures(const GameObject& object, std::vector<std::string>& out) {
    for (const auto& c : object.components())
        if (const ImagePath* picture = picture_of(*c))
            if (!picture->path.empty() && std::find(out.begin(), out.end(), picture->path) == out.end())
                out.push_back(picture->path);
    // An inactive child is passed over with its whole subtree, so an active grandchild below it
    // adds nothing.
    for (const auto& child : object.children())
        if (child->active_self()) collect_pictures(*child, out);
}

}  // namespace platform
