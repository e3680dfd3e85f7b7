/*
 * Turns a piece of text into one log line and sends it to one place. write escapes control bytes
 * first, then gives the line to the innermost live capture, or else drops it below the minimum
 * level or prints it. The current capture and the minimum level are shared by the whole program.
 */
#include "runtime/log.hpp"

#include <cstdio>
#include <string>

namespace platform::log {
namespace {
Level g_min = Level::info;
Capture* g_capture = nullptr;

// One log line stays one line of plain text whatever content it quotes: NUL, line breaks and
// the other control bytes are written as \xNN.
std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up would compare as
        // negative and be escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
            continue;
        }
        static constexpr char digits[] = "0123456789abcdef";
        // A line feed (byte 10) has high half 0 and low half 10, so it becomes \x0a.
        out += "\\x";
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}
}  // namespace

void write(Level level, std::string_view text) {
    std::string line = printable(text);
    // Checked before the level filter, so a capture also gets lines that would not be printed.
    if (g_capture) {
        g_capture->lines_.push_back({level, std::move(line)});
        return;
    }
    if (level < g_min) return;
    std::fprintf(stderr, "[%.*s] %s\n", int(level_name(level).size()), level_name(level).data(), line.c_str());
}

void set_min_level(Level level) { g_min = level; }
Level min_level() { return g_min; }

bool parse_level(std::string_view name, Level& out) {
    for (Level l : {Level::trace, Level::info, Level::warning, Level::error}) {
        if (level_name(l) == name) {
            out = l;
            return true;
        }
    }
    return false;
}

std::string_view level_name(Level level) {
    switch (level) {
        case Level::trace: return "trace";
        case Level::info: return "info";
        case Level::warning: return "warning";
        case Level::error: return "error";
    }
    return "?";
}

// Captures form a stack through outer_, so they must be destroyed in the reverse order of their
// creation.
Capture::Capture() : outer_(g_capture) { g_capture = this; }
Capture::~Capture() { g_capture = outer_; }

bool Capture::contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

bool Capture::contains(Level level, std::string_view text) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

size_t Capture::count(Level level) const {
    size_t n = 0;
    for (const auto& l : lines_) n += l.level == level;
    return n;
}

}  // namespace platform::log
