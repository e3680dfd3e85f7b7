// The headless script commands, one row each: the runner dispatches by this table, checks the
// word count and words its misuse message from it, and `escape --help` and the README's headless
// table print it (tests/readme_test.cpp says when the README's copy is stale).
#include "app/script_commands.hpp"

#include "app/help_text.hpp"
#include "app/script_runner.hpp"

namespace app {

// Hands out a view of the table rather than a copy. Callers may keep the span, because the table
// behind it is never destroyed.
std::span<const ScriptRunner::Command> ScriptRunner::commands() {
    using R = ScriptRunner;
    // Each row gives the name, the arguments as shown to the reader, the least and greatest number
    // of words after the name, the help text and the handler. `call` has 2 and 3, so its last
    // argument may be left out. A second handler, where present, is the variant for pressing by
    // keyboard focus, and `stick` adds a tail for its misuse message. Several rows share a
    // handler, such as click, press and move, so the function alone does not tell which command is
    // running.
    static constexpr Command table[] = {
        {"wait", "SECONDS", 1, 1, "let SECONDS of game time pass (0 to 3600), one 1/60 s step at a time", &R::wait},
        {"settle", "", 0, 0, "step until the web requests under way (the remote sheet) have ended", &R::settle},
        {"click", "PATH", 1, 1,
         "press and release at the centre of the object at PATH (of its collider, else of its rectangle)",
         &R::pointer_at, &R::press_by_focus},
        {"press", "PATH", 1, 1, "press at the centre of the object at PATH and keep the pointer down", &R::pointer_at,
         &R::press_by_focus},
        {"release", "", 0, 0, "release the pointer where it is", &R::release, &R::release_by_focus},
        {"move", "PATH", 1, 1, "move the pointer onto the object at PATH", &R::pointer_at, &R::pointer_only},
        {"drag", "PATH PATH", 2, 2,
         "drag an inventory object onto a target: press on the first, move onto the second in 12 steps, release",
         &R::drag, &R::drag_by_focus},
        {"flick", "PATH PATH", 2, 2,
         "a fast drag: the press on the first, a move onto the second and the release there all arrive before one "
         "step (the game takes them in order over the three steps that follow, the press where it happened)",
         &R::flick, &R::pointer_only},
        {"key", "NAME", 1, 1,
         "a key down for one frame: Escape, Left, Right, Up, Down, Tab, Shift+Tab, Enter, Space, PageUp, PageDown",
         &R::key, &R::key_by_focus},
        {"hold", "NAME SECONDS", 2, 2, "a key (as for `key`) held down for SECONDS", &R::key, &R::key_by_focus},
        {"pad", "NAME", 1, 1,
         "a game controller's button, down for one frame: A (press, as Enter), B (as Escape), Up, Down, Left, Right "
         "(the d-pad, as the arrow keys), LeftShoulder, RightShoulder (scroll the strip, as PageUp and PageDown)",
         &R::pad},
        {"stick", "X Y", 2, 2,
         "tilt the controller's left stick to X, Y (each -1 to 1, y down) for one frame: past half its travel it is "
         "the arrow key of that way until it comes back within a third",
         &R::stick, nullptr, ", each from -1 to 1"},
        {"focus", "", 0, 0,
         "print the object the focus ring is on as one JSON line `{\"focus\": PATH}` (`null` while no ring shows)",
         &R::focus},
        {"call", "PATH METHOD [ARG]", 2, 3,
         "call a script method by name, as the web page host does: the first component on PATH that has it, with "
         "ARG read as its argument",
         &R::call},
        {"screenshot", "NAME", 1, 1, "write `NAME.png` of this frame into the `--screenshots` folder", &R::screenshot},
        {"state", "", 0, 0, "print the game's state as one JSON line", &R::state},
        {"texts", "", 0, 0,
         "print the texts drawn in this frame, in drawing order, as one JSON line `{\"texts\": [...]}`", &R::texts},
        {"expect", "PATH active|inactive", 2, 2, "fail the run unless the object at PATH is so", &R::expect},
    };
    return table;
}

namespace {
// Turns the table into pairs of usage and help, in table order, for both printed forms.
std::vector<HelpRow> rows() {
    std::vector<HelpRow> out;
    // The space is added only when there are arguments: `wait` becomes "wait SECONDS", while
    // `settle` stays without a trailing blank. The explicit strings are needed because a string
    // view cannot be joined with + to a string here.
    for (const ScriptRunner::Command& c : ScriptRunner::commands())
        out.push_back(
            {std::string(c.name) + (c.arguments.empty() ? "" : " ") + std::string(c.arguments), std::string(c.help)});
    return out;
}
}  // namespace

// Both forms are built from the same rows, so a command added to the table appears in each without
// further work; they differ only in layout.
std::string script_commands_markdown() { return markdown_table("command", rows()); }
std::string script_commands_help() { return help_columns(rows()); }

}  // namespace app
