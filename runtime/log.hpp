#pragma once
// Logging with levels. The game's texts are logged exactly as written; tests capture lines
// through a scoped capture and assert on them. Lines go to standard error unless captured.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::log {

enum class Level { trace = 0, info = 1, warning = 2, error = 3 };

struct Line {
    Level level;
    std::string text;
};

void write(Level level, std::string_view text);
inline void trace(std::string_view text) { write(Level::trace, text); }
inline void info(std::string_view text) { write(Level::info, text); }
inline void warning(std::string_view text) { write(Level::warning, text); }
inline void error(std::string_view text) { write(Level::error, text); }

// Lines below this level are dropped (default: info).
void set_min_level(Level level);
Level min_level();
// Parses "trace", "info", "warning", "error"; false when the name is unknown.
bool parse_level(std::string_view name, Level& out);
std::string_view level_name(Level level);

// While alive, every line (at any level, even below the filter) is recorded here instead of
// being printed. Captures nest; the innermost one receives the lines.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    bool contains(Level level, std::string_view text) const;
    size_t count(Level level) const;
    void clear() { lines_.clear(); }

private:
    friend void write(Level, std::string_view);
    std::vector<Line> lines_;
    Capture* outer_;
};

}  // namespace platform::log
