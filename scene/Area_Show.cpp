/*
 * Registers the two Area_Show fields under the names that scene data gives them.
 */
#include "scene/Area_Show.hpp"
#include "runtime/registry_json.hpp"

namespace scene {

void Area_Show::describe(platform::TypeBuilder<Area_Show>& t) {
    t.field("zoom_view_end", &Area_Show::zoom_view_end).field("scale", &Area_Show::scale);
}

}  // namespace scene
