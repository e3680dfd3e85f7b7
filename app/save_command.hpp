#pragma once
// `escape save dump|check|export FILE` and `escape save import TEXT`: read a save file outside
// the game, to look into a player's progress, to tell whether a file would load, or to carry the
// progress to another copy of the game as a progress text (core/progress_text.hpp).
#include <optional>
#include <string>

#include "formats/save_codec.hpp"

namespace app {

// The record in a save file, or empty with the reason printed on standard error as
// "FILE: reason" (missing, unreadable, not a valid save).
std::optional<platform::SaveRecord> load_save_record(const std::string& file);

struct Subcommand;

// dump prints the record as one JSON object on standard output: each flag table as
// {"length": N, "set": [indices of the entries set]}, the inventory as a list, the scalars as
// values. check prints "FILE: ok". export prints the progress text as one line. import takes
// the game's flags --save-dir, --content and --scene (the scene names the save), refuses a
// damaged text with the reason and nothing changed, and otherwise writes the save the way the
// game does, keeping the previous one as its backup. A file that is missing, unreadable or not a
// valid save gives "FILE: reason" on standard error. Returns 0 on success, 1 for a bad file, 2 for bad usage.
extern const Subcommand save_command;

}  // namespace app
