#pragma once
// Headless scripts: one command a line; a word starting with '#' starts a comment, except a
// child position such as "Boxes/#0" or "#2" (a '#' followed by a digit). The commands are the
// table ScriptRunner::commands() (app/script_commands.cpp); app/script_commands.hpp prints it
// for `escape --help` and the README's headless table.
//
// A failed expect or a command that names something that does not exist stops the run with
// a message naming the line; the caller exits 1 then. So does the `stopped` hook (a closed
// window) once it answers true.
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/gamepad.hpp"
#include "runtime/world.hpp"

namespace app {

struct ScriptHooks {
    std::function<void()> step;                              // one frame of 1/60 s
    std::function<bool(const std::string& name)> screenshot;  // false on failure
    std::function<std::string()> state;                       // one JSON line
    std::function<bool()> requests_in_flight;
    std::function<void()> wait_for_requests;                  // blocks briefly for the network
    std::function<bool()> stopped;                            // optional: true ends the run
};

// Input without a pointer: the keyboard, or a game controller.
enum class FocusInput { keys, pad };

class ScriptRunner {
public:
    static constexpr float frame = 1.0f / 60.0f;
    using Words = std::vector<std::string>;

    // A script command: the line's first word, the words after it, what it does, and how it runs.
    struct Command {
        std::string_view name;
        std::string_view arguments;  // as the help and the misuse message name them; empty: none
        size_t min_args, max_args;
        std::string_view help;       // for the README and --help; `code` in backquotes
        bool (ScriptRunner::*run)(const Words& words);
        // The line played without a pointer (see translate); null: the line runs as it stands.
        bool (ScriptRunner::*without_pointer)(const Words& words, const std::string& raw) = nullptr;
        // Added to the misuse message "NAME takes ARGUMENTS" when a value is out of bounds.
        std::string_view bounds = {};
    };
    static std::span<const Command> commands();

    ScriptRunner(platform::World& world, ScriptHooks hooks, std::ostream& out);

    // From here on every press of the script (click, press and release, drag) is played by focus
    // moves and a press of `input` instead of the pointer, keys become `input`'s, and every line
    // run is written to `out`: the same road played without a pointer.
    void translate(FocusInput input, std::ostream& out) {
        translation_ = input;
        translated_ = &out;
    }

    // Runs every line; false (with error() set) at the first failing line.
    bool run(const std::vector<std::string>& lines, const std::string& source_name);
    bool run_line(const std::string& line);
    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& message);
    bool misuse(const std::string& name);
    bool stopped() const { return hooks_.stopped && hooks_.stopped(); }
    bool target_point(const std::string& path, platform::Vec2& screen_px);
    bool focus_press(const std::string& path);

    // The commands' rows in commands(); one function serves commands that differ by their name.
    bool wait(const Words& w);
    bool settle(const Words& w);
    bool pointer_at(const Words& w);  // click, press, move
    bool release(const Words& w);
    bool flick(const Words& w);
    bool drag(const Words& w);
    bool pad(const Words& w);
    bool stick(const Words& w);
    bool key(const Words& w);  // key, hold
    bool call(const Words& w);
    bool screenshot(const Words& w);
    bool state(const Words& w);
    bool focus(const Words& w);
    bool texts(const Words& w);
    bool expect(const Words& w);
    // Without a pointer.
    bool press_by_focus(const Words& w, const std::string& raw);  // click, press
    bool release_by_focus(const Words& w, const std::string& raw);
    bool drag_by_focus(const Words& w, const std::string& raw);
    bool key_by_focus(const Words& w, const std::string& raw);  // key, hold
    bool pointer_only(const Words& w, const std::string& raw);  // move, flick
    bool emit(const std::string& line);
    void frames(float seconds);

    platform::World& world_;
    ScriptHooks hooks_;
    std::ostream& out_;
    std::string error_;
    platform::StickArrows stick_;
    std::optional<FocusInput> translation_;
    std::ostream* translated_ = nullptr;
};

// A call by name, as the web page host makes it: the first component on the object at `path`
// that registers `method`, with `arg` (null: none) read as the method's argument kind. False
// with the reason when the object, the method or a fitting argument is missing.
bool call_by_name(platform::World& world, const std::string& path, const std::string& method, const std::string* arg,
                  std::string& error);

// The texts of the UI text runs in the frame's draw list (drawn, not transparent), in drawing order.
std::vector<std::string> drawn_texts(platform::World& world);

// Bounds of a script file: a regular file (never a FIFO, a device or a folder) of at most
// max_script_bytes, no line longer than max_script_line.
inline constexpr size_t max_script_bytes = 16 << 20;
inline constexpr size_t max_script_line = 4096;

// Reads a script file into lines; false with the reason when it is not a regular file within the
// bounds above or cannot be read.
bool read_script(const std::string& path, std::vector<std::string>& lines, std::string& error);
// The same bounds on a script given as text (`name` names it in the error).
bool split_script(std::string_view text, const std::string& name, std::vector<std::string>& lines,
                  std::string& error);

}  // namespace app
