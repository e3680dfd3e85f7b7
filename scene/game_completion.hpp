#pragma once
// The end of the game, shared by the two ways to finish it (the final zoom view solved, the
// final board completed): the completion sequence, then the completion page.
#include <optional>

#include "runtime/game_object.hpp"

namespace core {
class Global;
}

namespace scene {

constexpr float figure_grow_seconds = 0.5f;
constexpr float banner_fly_seconds = 1;
constexpr float banner_scale = 100;

// "Gameover_snd"; the root's "complete" banner shown from scale 0 (starting at `banner_start`, a
// world position, when given) flies to its own place and grows to banner_scale; `figure` (the
// final spot's "char", may be null) is shown and grows to `figure_scale`.
void play_completion(core::Global& global, platform::GameObject* figure, float figure_scale,
                     std::optional<platform::Vec3> banner_start = std::nullopt);
// Hides the banner, the strip, the side menu and the current room, then shows the completion
// page ("AndroidComplete"), or in a package build tells the host instead; input opens again.
void show_completion_page(core::Global& global);

}  // namespace scene
