#pragma once
// `escape hint --save FILE`: the hint button's three steps for a saved game, as the game would
// give them right after resuming it (in room 1), without playing it.
namespace app {

struct Subcommand;

// Prints "room: ...", "object: ..." and "action: ..." lines on standard output, or "done: ..."
// when the game is over. Returns 0 on success, 1 when the scene or the save does not load or no
// action is left, 2 for bad usage.
extern const Subcommand hint_command;

}  // namespace app
