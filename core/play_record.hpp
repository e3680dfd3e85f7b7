#pragma once
// What the completion page tells about a game besides its score: the game time played, the
// puzzles skipped for coins and the hints bought. Kept in a small file of its own beside the
// save ("<game>.play.json"), so the save record keeps exactly its fourteen fields; a missing or
// unreadable file starts the figures at zero.
#include <string>

#include "runtime/data_folder.hpp"

namespace core {

struct PlayRecord {
    double seconds = 0;  // game time with a game under way
    int skipped = 0;     // puzzles skipped for coins
    int hints = 0;       // hints bought: the clue book, the walkthrough video, the area viewer, hint steps

    // "<game_name>.play.json".
    static std::string file_name(const std::string& game_name);
    // The record in the folder, or zeros (an unreadable file is logged).
    static PlayRecord load(platform::DataFolder& folder, const std::string& name);
    // Written atomically; false (logged) when it cannot be.
    bool save(platform::DataFolder& folder, const std::string& name) const;
    // "12:05" (minutes and seconds), "1:02:05" past an hour.
    static std::string clock_text(double seconds);
};

}  // namespace core
