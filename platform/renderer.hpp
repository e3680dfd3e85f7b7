#pragma once
// Base of every component that draws. The frame's draw list is sorted by `sorting_order`
// (stable, so ties keep tree order); the point query uses the same order to find the topmost.
#include "platform/game_object.hpp"

namespace platform {

class DrawList;

class Renderer : public Component {
public:
    int sorting_order = 0;
    Color color{1, 1, 1, 1};  // tint; color.a is the opacity that fade tweens animate
    // Appends what this component shows, given its object's world matrix.
    virtual void emit(DrawList& out, const Affine& world) const = 0;
};

}  // namespace platform
