#pragma once
// What the interaction scripts rely on in a scene: zoom hotspots and their views, the inner
// views and the clue book, the scene buttons and the strip's scroll window, collectables, the
// inventory strip and its slot template, use targets, doors, and the condition, removal and
// index texts they carry. A scene without a game manager passes untouched, and each part is
// asked for only when the scene uses it. A misnamed spot or a mistyped condition would otherwise
// show up only as a spot that silently never opens, so `escape validate` reports each fault as
// one line naming the object and the field.
#include "runtime/game_object.hpp"
#include "runtime/scene_loader.hpp"

namespace scene {

#include <string>
#include <string_view>
#include <vector>

void check_interaction_scene(platform::GameObject& root, platform::ValidationReport& report);

// A removal string as the game reads it ("" or "0" for none, else one or two inventory object
// numbers separated by a comma, later items ignored).
struct RemovalReading {
    std::vector<int> objects;  // the numbers read, up to the first that is not one
    std::string fault;         // why the game removes nothing, or ""
    std::string warning;       // what it ignores, or ""
};
RemovalReading read_removal(std::string_view text);

// Empty when `text` is a condition string ("", "0", or terms obj/seen/code/door + a flag number
// with nothing else in them); else what is wrong with it. Every check of a condition reads it so.
std::string condition_fault(std::string_view text);

}  // namespace scene
