#pragma once
// `escape screenshots --scene SCENE --out DIR [--save FILE]`: plays a scene headless from a new
// game (or resumes the save given) and writes a PNG of each screen the player can reach:
// title.png, room<n>.png for every room "Bg" + n,
// zoom<n>.png for every zoom view a hotspot opens (over its backdrop, opened the way a click on
// the hotspot opens it) and complete.png for the completion page.
namespace app {

struct Subcommand;

// Each written file is printed on standard output, one a line. Returns 0 when every picture was
// written, 1 when the scene does not start or a picture could not be written, 2 for bad usage.
extern const Subcommand screenshots_command;

}  // namespace app
