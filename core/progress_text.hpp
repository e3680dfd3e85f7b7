#pragma once
// The progress text: a save record as a short text the player can copy out of one copy of the
// game and paste into another (a browser whose storage was cleared, the desktop, a new portal).
//
// The text is the URL-safe base64 alphabet (A-Z a-z 0-9 - _, no padding) over
//   version (1 byte, now 1) | CRC-32 of the save stream (4 bytes, little-endian) |
//   length of the save stream (LEB128) | the save stream compressed.
// The save stream is exactly what the save file holds (encode_save). It is compressed with a
// small LZ77 coder whose window starts with the stream of a fresh record, so the fixed parts of
// the format cost a few bytes. Compressed tokens: a byte c < 128 is followed by c + 1 literal
// bytes; a byte c >= 128 copies (c - 128) + 3 bytes from a distance (LEB128, >= 1) back.
//
// Reading is strict and bounded: the text's length, the declared stream length (at most
// SaveFile::max_bytes), every distance and run are checked before use, the checksum must match,
// and the stream then goes through the save file's own reader (decode_save).
#include <optional>
#include <string>
#include <string_view>

#include "formats/save_codec.hpp"

namespace core {

std::string export_progress(const platform::SaveRecord& record);

struct ImportedProgress {
    std::optional<platform::SaveRecord> record;
    std::string error;  // set when record is empty: what is wrong with the text, for the player
};

// Spaces and line breaks anywhere in the text are ignored (a copied text may be wrapped).
ImportedProgress import_progress(std::string_view text);

}  // namespace core
