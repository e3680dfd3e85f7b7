/*
 * Turns script lines into pointer, key and stick input on the world, and steps frames through a
 * hook so that the game takes each change. run() passes lines to run_line(), which finds the
 * command in the table and calls its member function; a false result leaves its reason in error_
 * and ends the run. With translation on, presses go through focus_press() instead, which walks the
 * focus ring to the object and plays each move as a line of its own through emit(). read_script()
 * and split_script() produce the lines, within fixed size bounds, before a runner needs them.
 */
#include "app/script_runner.hpp"

#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "formats/atomic_file.hpp"
#include "runtime/collider.hpp"
#include "runtime/draw_list.hpp"
#include "runtime/focus.hpp"
#include "runtime/gui.hpp"
#include "runtime/input.hpp"
#include "runtime/registry.hpp"
#include "runtime/ui_text.hpp"

namespace app {

using platform::Vec2;

namespace {
// Words up to a comment: a word that starts with '#' and is not a child position ("#3").
std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) {
        // "click Boxes/#0 # open" gives two words: "Boxes/#0" does not start with '#', and the
        // lone '#' ends the line. "#2" is kept because a digit follows. The cast is needed because
        // isdigit is undefined for a negative char.
        if (w[0] == '#' && !(w.size() > 1 && std::isdigit(static_cast<unsigned char>(w[1])))) break;
        words.push_back(w);
    }
    return words;
}

// A whole word that is a number from `lo` to `hi`.
bool parse_number(const std::string& text, float lo, float hi, float& out) {
    try {
        size_t used = 0;
        out = std::stof(text, &used);
        // "12x" is refused because stof reads 2 of its 3 characters. stof also accepts "inf" and
        // "nan", hence isfinite; text with no number, or one too large for a float, throws and
        // ends in the catch. `out` may have been written even when the answer is false.
        return used == text.size() && std::isfinite(out) && out >= lo && out <= hi;
    } catch (...) {
        return false;
    }
}

bool parse_seconds(const std::string& text, float& out) { return parse_number(text, 0, 3600, out); }
bool parse_tilt(const std::string& text, float& out) { return parse_number(text, -1, 1, out); }
}  // namespace

std::vector<std::string> drawn_texts(platform::World& world) {
    platform::DrawList list;
    platform::build_draw_list(world, list);
    std::vector<std::string> texts;
    const platform::Renderer* last = nullptr;
    for (const platform::DrawItem& item : list.items()) {
        const auto* text = dynamic_cast<const platform::UiText*>(item.source);
        // One text can fill several draw items in a row, so a repeat of the last one is skipped.
        // Only neighbours are merged: a text drawn again after another text is listed twice.
        if (!text || text == last || item.color.a <= 0 || item.quad_count == 0) continue;
        last = text;
        texts.push_back(text->text);
    }
    for (const platform::gui::Caption& c : platform::gui::captions(world)) texts.push_back(c.text);
    return texts;
}

ScriptRunner::ScriptRunner(platform::World& world, ScriptHooks hooks, std::ostream& out)
    : world_(world), hooks_(std::move(hooks)), out_(out) {}

// Returns false so that a command can store its reason and leave in one statement.
bool ScriptRunner::fail(const std::string& message) {
    error_ = message;
    return false;
}

void ScriptRunner::frames(float seconds) {
    // Rounds to whole frames: 0.5 s is 30 frames, 0.005 s is none. A negative time gives a
    // negative count and so no frames, which key() relies on.
    const long n = std::lround(seconds / frame);
    for (long i = 0; i < n && !stopped(); ++i) hooks_.step();
}

// Gives the screen point at the middle of an object as it stands now. Callers work it out before
// they step, so an object that moves afterwards is not followed.
bool ScriptRunner::target_point(const std::string& path, Vec2& px) {
    platform::GameObject* obj = world_.find(path);
    if (!obj) return fail("no object at " + path);
    if (!obj->active_in_hierarchy()) return fail(path + " is not active");
    Vec2 centre;
    if (auto* box = obj->get<platform::BoxCollider>()) {
        Vec2 c[4];
        box->world_corners(c);
        // The mean of the four corners is the middle of the box, also when the box is turned.
        centre = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
    } else {
        // A UI rectangle is centred on its object, so the object's position serves either way.
        centre = obj->world_position().xy();
    }
    px = world_.camera().world_to_screen(centre);
    return true;
}

bool ScriptRunner::run(const std::vector<std::string>& lines, const std::string& source_name) {
    for (size_t i = 0; i < lines.size(); ++i) {
        bool ok = run_line(lines[i]);
        // Asked after each line that passed, the last one included, so a line's own failure keeps
        // its message and a stopped run never counts as passed.
        if (ok && stopped()) ok = fail("stopped before the script ended");
        if (!ok) {
            // The number counts from 1 and matches the file because split_script() keeps blank
            // lines as entries.
            error_ = source_name + ":" + std::to_string(i + 1) + ": " + error_;
            return false;
        }
    }
    return true;
}

namespace {
const ScriptRunner::Command* command_named(std::string_view name) {
    for (const ScriptRunner::Command& c : ScriptRunner::commands())
        if (c.name == name) return &c;
    return nullptr;
}
}  // namespace

// Only a line whose command is in the table gets this far.
bool ScriptRunner::misuse(const std::string& name) {
    const Command& c = *command_named(name);
    return fail(name + " takes " + std::string(c.arguments.empty() ? "nothing" : c.arguments) + std::string(c.bounds));
}

bool ScriptRunner::run_line(const std::string& raw) {
    const Words w = split_words(raw);
    const Command* command = w.empty() ? nullptr : command_named(w[0]);
    // Blank lines, comments, unknown commands and commands without a pointerless form go to
    // emit(), which writes them out and sends them back here with translation off to be run or
    // refused. The argument count below is not checked on the way to a pointerless form, so those
    // functions check the words they need themselves.
    if (translation_)
        return command && command->without_pointer ? (this->*command->without_pointer)(w, raw) : emit(raw);
    if (w.empty()) return true;
    if (!command) return fail("unknown command " + w[0]);
    // The first word is the command's name, so it is not counted. The command functions index
    // their words without checking, and depend on this test and the table's limits.
    if (w.size() - 1 < command->min_args || w.size() - 1 > command->max_args) return misuse(w[0]);
    return (this->*command->run)(w);
}

bool ScriptRunner::wait(const Words& w) {
    float s = 0;
    if (!parse_seconds(w[1], s)) return misuse(w[0]);
    frames(s);
    return true;
}

bool ScriptRunner::settle(const Words&) {
    // Requests end by their own timeouts; the bound only guards against a stuck client.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // When the time limit or a stop ends the loop, the command still succeeds; a stop is then
    // reported by run().
    while (hooks_.requests_in_flight() && !stopped() && std::chrono::steady_clock::now() < limit) {
        hooks_.wait_for_requests();
        hooks_.step();
    }
    // One more frame after the last wait, so the game gets a step once the requests have ended. It
    // runs even if nothing was in flight.
    hooks_.step();
    return true;
}

bool ScriptRunner::pointer_at(const Words& w) {
    auto& in = world_.input();
    Vec2 p;
    if (!target_point(w[1], p)) return false;
    in.pointer_moved(p);
    // "move" only moves the pointer, "press" leaves it down for a later release, and "click" lets
    // go after one frame, so the game sees a frame with the pointer down before the release.
    if (w[0] != "move") in.pointer_pressed(p);
    hooks_.step();
    if (w[0] == "click") {
        in.pointer_released(p);
        hooks_.step();
    }
    return true;
}

bool ScriptRunner::release(const Words&) {
    auto& in = world_.input();
    // Lets go wherever the pointer was last put, so a press, a move and a release make a drag by
    // hand.
    in.pointer_released(in.pointer_position());
    hooks_.step();
    return true;
}

bool ScriptRunner::flick(const Words& w) {
    auto& in = world_.input();
    Vec2 a, b;
    if (!target_point(w[1], a) || !target_point(w[2], b)) return false;
    // All before one step, as a fast hand on a touch screen gives them; the game takes them
    // in the steps that follow (press, move, release).
    in.pointer_pressed(a);
    in.pointer_moved(b);
    in.pointer_released(b);
    for (int i = 0; i < 3; ++i) hooks_.step();
    return true;
}

bool ScriptRunner::drag(const Words& w) {
    auto& in = world_.input();
    Vec2 a, b;
    // Both ends are fixed before the press, so a bad target fails with no input given, and the
    // path does not change if the press moves an object.
    if (!target_point(w[1], a) || !target_point(w[2], b)) return false;
    in.pointer_moved(a);
    in.pointer_pressed(a);
    hooks_.step();
    constexpr int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        // Equal parts of the way, one a frame: from x 0 to x 120 the pointer stops at 10, 20 and
        // so on up to 120, so it is on the target before the release. The float cast keeps the
        // division from being a whole-number one.
        in.pointer_moved(a + (b - a) * (float(i) / steps));
        hooks_.step();
    }
    in.pointer_released(b);
    hooks_.step();
    return true;
}

bool ScriptRunner::pad(const Words& w) {
    auto& in = world_.input();
    platform::PadButton b;
    if (!platform::parse_pad_button(w[1].c_str(), b))
        return fail("unknown pad button " + w[1] + " (A, B, Up, Down, Left, Right, LeftShoulder, RightShoulder)");
    // A pad button is played as the key it maps to, down for one frame and up for the next.
    in.key_pressed(platform::pad_key(b));
    hooks_.step();
    in.key_released(platform::pad_key(b));
    hooks_.step();
    return true;
}

bool ScriptRunner::stick(const Words& w) {
    float x = 0, y = 0;
    if (!parse_tilt(w[1], x) || !parse_tilt(w[2], y)) return misuse(w[0]);
    // stick_ belongs to the runner and outlasts the line, and nothing here centres it again: a
    // tilt needs a later "stick 0 0", as focus_press() sends.
    stick_.moved({x, y}, world_.input());
    hooks_.step();
    return true;
}

bool ScriptRunner::key(const Words& w) {
    auto& in = world_.input();
    platform::Key k;
    float s = 0;
    if (!platform::parse_key(w[1].c_str(), k))
        return fail("unknown key " + w[1] + " (Escape, Left, Right, Up, Down, Tab, Shift+Tab, Enter, Space, PageUp, PageDown)");
    if (w[0] == "hold" && !parse_seconds(w[2], s)) return misuse(w[0]);
    in.key_pressed(k);
    hooks_.step();
    // The step above was the first frame of the hold, so it is taken off: "hold" for 0.5 s makes 1
    // + 29 frames. For "key" s is still 0, which leaves a negative time and no further frames.
    frames(s - frame);
    in.key_released(k);
    hooks_.step();
    return true;
}

bool ScriptRunner::call(const Words& w) {
    // The argument is a single word, since lines are split at spaces. Without one, null is passed,
    // so the error message can tell a missing argument from an unfitting one.
    return call_by_name(world_, w[1], w[2], w.size() > 3 ? &w[3] : nullptr, error_);
}

bool ScriptRunner::screenshot(const Words& w) {
    // The caller's hook joins the name to the screenshots folder, so parts that could lead out of
    // that folder are refused.
    if (w[1].find('/') != std::string::npos || w[1].find("..") != std::string::npos)
        return fail("screenshot NAME is a plain file name");
    if (!hooks_.screenshot(w[1])) return fail("screenshot " + w[1] + " could not be written");
    return true;
}

bool ScriptRunner::state(const Words&) {
    // Flushed at once, here and in the two commands below, so that a program reading the output
    // gets the line while the script is still running.
    out_ << hooks_.state() << "\n" << std::flush;
    return true;
}

bool ScriptRunner::focus(const Words&) {
    const platform::Focus& ring = world_.focus();
    // With the ring hidden the line is {"focus":null}, and focused() is not followed.
    out_ << nlohmann::json{{"focus", ring.shown() ? nlohmann::json(ring.focused()->path()) : nlohmann::json()}}.dump()
         << "\n" << std::flush;
    return true;
}

bool ScriptRunner::texts(const Words&) {
    out_ << nlohmann::json{{"texts", drawn_texts(world_)}}.dump() << "\n" << std::flush;
    return true;
}

bool ScriptRunner::expect(const Words& w) {
    if (w[2] != "active" && w[2] != "inactive") return misuse(w[0]);
    platform::GameObject* obj = world_.find(w[1]);
    // A missing object fails in both cases: it does not count as inactive.
    if (!obj) return fail("no object at " + w[1]);
    const bool want = w[2] == "active";
    if (obj->active_in_hierarchy() != want) return fail("expected " + w[1] + " to be " + w[2]);
    return true;
}

// ---- played without a pointer ---------------------------------------------------------------

namespace {
// The strip's arrows have keys of their own (a controller's shoulders).
struct PagingKey {
    const char* arrow;
    const char* key;
    const char* pad;
};
// Compared with the whole path as the script writes it; an arrow named in another way is reached
// by focus moves like other objects.
constexpr PagingKey paging_keys[] = {
    {"/inventory/i_btn/ipanel_up", "key PageUp", "pad LeftShoulder"},
    {"/inventory/i_btn/ipanel_down", "key PageDown", "pad RightShoulder"},
};
// Moves before a press gives up on reaching its object.
constexpr int max_focus_moves = 80;

const char* pad_name_of_key(const std::string& key) {
    if (key == "Escape") return "B";
    // The arrows have the same names on both devices. The pointer is into the caller's string, so
    // it is good only while that string lives.
    if (key == "Left" || key == "Right" || key == "Up" || key == "Down") return key.c_str();
    return nullptr;
}
}  // namespace

bool ScriptRunner::emit(const std::string& line) {
    const std::optional<FocusInput> input = translation_;
    // Translation is off while the line runs, or run_line() would translate it again without end.
    // The line is written before it runs, so a failing line is the last one in the translated
    // file.
    translation_.reset();
    *translated_ << line << "\n";
    const bool ok = run_line(line);
    translation_ = input;
    return ok;
}

bool ScriptRunner::press_by_focus(const Words& w, const std::string&) {
    if (w.size() != 2) return misuse(w[0]);
    // The strip's arrows get their own key or button rather than a walk of the focus ring.
    for (const PagingKey& k : paging_keys)
        if (w[1] == k.arrow) return emit(*translation_ == FocusInput::pad ? k.pad : k.key);
    return focus_press(w[1]);
}

// The press before it was a whole press.
bool ScriptRunner::release_by_focus(const Words&, const std::string&) { return true; }

bool ScriptRunner::drag_by_focus(const Words& w, const std::string&) {
    if (w.size() != 3) return misuse(w[0]);
    // Pressed in the strip the item is held; pressed on the target it is used there.
    return focus_press(w[1]) && focus_press(w[2]);
}

bool ScriptRunner::key_by_focus(const Words& w, const std::string& raw) {
    if (*translation_ != FocusInput::pad) return emit(raw);
    // Only "key" with Escape or an arrow has a button; "hold" and the other keys end the run under
    // a controller.
    const char* button = w.size() == 2 && w[0] == "key" ? pad_name_of_key(w[1]) : nullptr;
    if (!button) return fail("no controller button for " + raw);
    return emit(std::string("pad ") + button);
}

bool ScriptRunner::pointer_only(const Words& w, const std::string&) {
    return fail(w[0] + " has no form without a pointer");
}

// Presses the object at `path` with the focus ring: each turn reads the ring and the targets
// afresh, plays the first move of the route to the goal, and presses once the ring is on it. The
// route is worked out again each time because every emitted line steps the game, which may change
// the screen or the ring.
bool ScriptRunner::focus_press(const std::string& path) {
    const bool pad = *translation_ == FocusInput::pad;
    platform::GameObject* goal = world_.find(path);
    if (!goal) return fail("no object at " + path);
    static constexpr platform::FocusMove key_moves[] = {platform::FocusMove::next,  platform::FocusMove::previous,
                                                        platform::FocusMove::left,  platform::FocusMove::right,
                                                        platform::FocusMove::up,    platform::FocusMove::down};
    // The controller leaves out the first two moves, next and previous, because the switch below
    // plays those as Tab keys. The order of key_moves therefore matters.
    const std::span<const platform::FocusMove> moves =
        pad ? std::span<const platform::FocusMove>(key_moves).subspan(2) : std::span<const platform::FocusMove>(key_moves);
    // Bringing the ring out and the final press each use a turn, so from a hidden ring at most 78
    // moves come before the press.
    for (int n = 0; n < max_focus_moves; ++n) {
        const platform::Focus& focus = world_.focus();
        if (!focus.shown()) {
            // The first key only brings the ring out.
            if (!emit(pad ? "pad Up" : "key Tab")) return false;
            continue;
        }
        const std::vector<platform::FocusTarget> targets = platform::focus_targets(world_);
        // An index equal to the size means not found.
        size_t from = targets.size(), to = targets.size();
        for (size_t i = 0; i < targets.size(); ++i) {
            if (targets[i].object == focus.focused()) from = i;
            if (targets[i].object == goal) to = i;
        }
        if (to == targets.size()) return fail(path + " is not what a press reaches on this screen");
        if (from == to) return emit(pad ? "pad A" : "key Enter");
        const auto route = platform::focus_route(platform::boxes_of(targets), from, to, moves, world_.camera().screen_size);
        // An empty route is refused too, since front() below needs a first move.
        if (!route || route->empty()) return fail("focus moves do not reach " + path);
        bool ok = true;
        switch (route->front()) {
            case platform::FocusMove::next: ok = emit("key Tab"); break;
            case platform::FocusMove::previous: ok = emit("key Shift+Tab"); break;
            case platform::FocusMove::left: ok = emit(pad ? "pad Left" : "key Left"); break;
            case platform::FocusMove::right: ok = emit(pad ? "pad Right" : "key Right"); break;
            // The controller tilts its stick for the vertical moves, so both ways of moving are played.
            case platform::FocusMove::up: ok = pad ? emit("stick 0 -1") && emit("stick 0 0") : emit("key Up"); break;
            case platform::FocusMove::down: ok = pad ? emit("stick 0 1") && emit("stick 0 0") : emit("key Down"); break;
        }
        if (!ok) return false;
    }
    return fail("focus moves do not reach " + path + " in " + std::to_string(max_focus_moves) + " moves");
}

bool call_by_name(platform::World& world, const std::string& path, const std::string& method, const std::string* arg,
                  std::string& error) {
    platform::GameObject* obj = world.find(path);
    if (!obj) {
        error = "no object at " + path;
        return false;
    }
    platform::Component* owner = platform::find_method_owner(*obj, method);
    if (!owner) {
        error = "no component on " + path + " has a method " + method;
        return false;
    }
    const platform::MethodInfo* m = owner->type().method(method);
    // A missing argument is read as empty text, and the method's argument kind decides whether
    // that fits.
    auto value = platform::parse_arg(m->arg, arg ? *arg : "", world.root());
    if (!value) {
        error = std::string(owner->type_name()) + "." + method + " takes " +
                std::string(platform::arg_kind_name(m->arg)) + (arg ? ", not " + *arg : "");
        return false;
    }
    m->call(*owner, *value);
    return true;
}

bool read_script(const std::string& path, std::vector<std::string>& lines, std::string& error) {
    // Looked at before opening: a FIFO would block and a device could stream without end.
    std::error_code ec;
    // status() follows symbolic links, so a link to a regular file is accepted.
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::is_regular_file(status)) {
        error = "script " + path + ": " +
                (ec ? ec.message() : std::filesystem::is_directory(status) ? "a folder, not a file" : "not a regular file");
        return false;
    }
    const platform::ReadResult read = platform::read_file(path, max_script_bytes);
    if (read.status != platform::ReadResult::Status::ok) {
        error = "script " + read.error;
        return false;
    }
    // The view points into read.bytes, which lives until the call is done; the lines are copies
    // and outlast it.
    return split_script(std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()), path,
                        lines, error);
}

bool split_script(std::string_view text, const std::string& name, std::vector<std::string>& lines,
                  std::string& error) {
    // For callers that hand in text directly; read_script() has already given the same limit to
    // read_file().
    if (text.size() > max_script_bytes) {
        error = "script " + name + ": over the limit of " + std::to_string(max_script_bytes) + " bytes";
        return false;
    }
    // "a\n\nb" gives "a", an empty line and "b", while a newline at the very end adds no line.
    // Empty text gives no lines and succeeds.
    for (size_t start = 0, number = 1; start < text.size(); ++number) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // The newline is not counted: 4096 bytes pass and 4097 are refused. Lines taken before the
        // failing one stay in `lines`.
        if (end - start > max_script_line) {
            error = name + ":" + std::to_string(number) + ": a line of " + std::to_string(end - start) +
                    " bytes, over the limit of " + std::to_string(max_script_line);
            return false;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

}  // namespace app
