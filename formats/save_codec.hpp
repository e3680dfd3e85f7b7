#pragma once
// The save record and its file format: one MS-NRBF object-graph stream whose root is the
// "Global+SaveData" record, as the .NET binary serializer writes it. The codec is pure (bytes in,
// record out). The reader is strict and bounded: every length is checked against the bytes left
// before anything is allocated, each member's record kind and primitive type is fixed, ids are
// unique, every object but the root is referenced exactly once, and nesting is walked with an
// explicit stack. A bad stream gives an error naming what is wrong and at which byte offset.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

inline constexpr size_t save_table_size = 315;  // hit_arr ... door_arr
inline constexpr size_t save_book_size = 25;    // book_arr
// Longest inventory list the reader accepts: what the strip can ever hold, the five empty slots
// of a new game and one per object the flag tables can name. A longer list is a damaged save.
inline constexpr size_t save_max_inventory = 5 + save_table_size;

struct SaveRecord {
    // Flag tables hold 0 or 1 per entry.
    std::vector<uint8_t> hit_arr, obj_eff_arr1, obj_arr, seen_arr, code_arr, door_arr, book_arr;
    std::vector<int32_t> inv_arr;
    bool resume = false;
    int32_t Coins = 0;
    int32_t progress_count = 0;
    bool video_activated = false;
    bool area_activated = false;
    bool book_activated = false;

    // All-false tables of the shipped sizes, five 0 inventory entries, scalars false or 0.
    static SaveRecord fresh();
    bool operator==(const SaveRecord&) const = default;
};

// The stream the reference serializer writes for this record: root id 1, library id 2, the
// tables as ids 3 to 9, the list as id 10 and its item array as id 11, with the capacity the
// list would have after appending its entries one by one. Tables are written at their current
// length; a table entry other than 0 is written as true.
std::vector<uint8_t> encode_save(const SaveRecord& record);

struct DecodeResult {
    std::optional<SaveRecord> record;
    std::string error;  // set when record is empty
};

// Accepts any valid stream for this record: any id order, forward references, library records
// anywhere before use, metadata reused by id, inline objects, any encoding of null runs and any
// spare list capacity. Tables must have their shipped sizes. A stream in encode_save's own layout
// is read in one pass; any other goes through decode_save_any_layout.
DecodeResult decode_save(std::span<const uint8_t> bytes);

// The general reader alone: the same result as decode_save for every stream, without its quick
// read of encode_save's layout (tests and the fuzz target hold the two to each other).
DecodeResult decode_save_any_layout(std::span<const uint8_t> bytes);

}  // namespace platform
