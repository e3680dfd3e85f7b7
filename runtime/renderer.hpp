#pragma once
// Base of every component that draws. The frame's draw list is sorted by `sorting_order`
// (stable, so ties keep tree order); the point query uses the same order to find the topmost.
#include "runtime/game_object.hpp"
#include "runtime/registry_fwd.hpp"

namespace platform {

class DrawList;

class Renderer : public Component {
public:
    static constexpr Kind kind_of_type = Kind::renderer;
    using kind_base = Renderer;  // every component of this kind is at least a Renderer
    Renderer() : Component(Kind::renderer) {}
    Renderer(const Renderer&) = default;

    int sorting_order = 0;
    Color color{1, 1, 1, 1};  // tint; color.a is the opacity that fade tweens animate
    // Appends what this component shows, given its object's world matrix.
    virtual void emit(DrawList& out, const Affine& world) const = 0;
};

// The scene fields every renderer has; each renderer's describe() starts with this.
template <class T>
void describe_renderer(TypeBuilder<T>& t) {
    t.field("color", &Renderer::color).field("sorting_order", &Renderer::sorting_order);
}

}  // namespace platform
