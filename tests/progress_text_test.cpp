// The progress text: records carried through export and import unchanged, the text short for a
// game under way, and every kind of damaged or foreign text refused with a reason.
#include "core/progress_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/save_codec.hpp"

using platform::SaveRecord;

namespace {

// A game under way: scattered flags in every table, a strip of a dozen entries, coins spent.
SaveRecord under_way() {
    SaveRecord r = SaveRecord::fresh();
    for (size_t i = 3; i < 140; i += 5) r.hit_arr[i] = r.obj_arr[i + 1] = r.seen_arr[i] = 1;
    for (size_t i = 0; i < 40; i += 7) r.obj_eff_arr1[i] = r.door_arr[i] = 1;
    r.code_arr[11] = r.code_arr[14] = 1;
    r.book_arr[0] = r.book_arr[24] = 1;
    r.inv_arr = {0, 0, 0, 0, 0, 12, 31, 7, 44, 2, 19, 63};
    r.resume = true;
    r.Coins = 130;
    r.progress_count = 17;
    r.book_activated = true;
    return r;
}

SaveRecord everything_set() {
    SaveRecord r = SaveRecord::fresh();
    for (auto* t : {&r.hit_arr, &r.obj_eff_arr1, &r.obj_arr, &r.seen_arr, &r.code_arr, &r.door_arr, &r.book_arr})
        t->assign(t->size(), 1);
    r.inv_arr.assign(320, -2147483647 - 1);  // the most the strip can hold
    r.resume = r.video_activated = r.area_activated = r.book_activated = true;
    r.Coins = 2147483647;
    r.progress_count = -1;
    return r;
}

struct RoundTrip {
    const char* name;
    SaveRecord record;
};

TEST(ProgressText, RecordsComeBackUnchanged) {
    SaveRecord empty_strip = SaveRecord::fresh();
    empty_strip.inv_arr.clear();
    const RoundTrip cases[] = {
        {"fresh", SaveRecord::fresh()},
        {"under way", under_way()},
        {"every flag set, a long strip", everything_set()},
        {"empty strip", empty_strip},
    };
    for (const RoundTrip& c : cases) {
        const std::string text = core::export_progress(c.record);
        EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos)
            << c.name << ": " << text;
        const core::ImportedProgress back = core::import_progress(text);
        ASSERT_TRUE(back.record) << c.name << ": " << back.error;
        EXPECT_EQ(*back.record, c.record) << c.name;
    }
}

TEST(ProgressText, AGameUnderWayFitsInAFewLines) {
    // The save file of this record is about 2.5 kB.
    EXPECT_LT(core::export_progress(under_way()).size(), 400u);
    EXPECT_LT(core::export_progress(SaveRecord::fresh()).size(), 100u);
}

TEST(ProgressText, SpacesAndLineBreaksOfAWrappedCopyAreIgnored) {
    const std::string text = core::export_progress(under_way());
    std::string wrapped;
    for (size_t i = 0; i < text.size(); i += 20) wrapped += "  " + text.substr(i, 20) + "\r\n";
    const core::ImportedProgress back = core::import_progress(wrapped);
    ASSERT_TRUE(back.record) << back.error;
    EXPECT_EQ(*back.record, under_way());
}

// A text built by hand from its bytes, to say exactly what is wrong with it.
std::string text_of(const std::vector<uint8_t>& bytes) {
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (uint8_t b : bytes) {
        acc = (acc << 8) | b;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += digits[(acc >> bits) & 63];
        }
    }
    if (bits > 0) out += digits[(acc << (6 - bits)) & 63];
    return out;
}

std::string with_char(std::string text, size_t at, char c) {
    text[at] = c;
    return text;
}

std::string other_digit(const std::string& text, size_t at) { return with_char(text, at, text[at] == 'Q' ? 'R' : 'Q'); }

struct Damaged {
    const char* name;
    std::string text;
    const char* reason;  // part of the message ("": whichever check notices first)
};

TEST(ProgressText, DamagedTextsAreRefusedWithTheReason) {
    const std::string good = core::export_progress(under_way());
    // CRC-32 of "abc" is 352441C2: a text whose checksum is right but whose bytes are no save.
    const std::vector<uint8_t> not_a_save{1, 0xC2, 0x41, 0x24, 0x35, 3, 2, 'a', 'b', 'c'};
    // Well made, but holding what the save file's reader refuses as well.
    SaveRecord overfull = SaveRecord::fresh();
    overfull.inv_arr.assign(321, 7);
    const Damaged cases[] = {
        {"empty", "", "empty"},
        {"only spaces", " \n\t ", "empty"},
        {"a character outside the alphabet", good.substr(0, 10) + "+" + good.substr(11), "character"},
        {"padding", good + "=", "character"},
        {"the last character missing", good.substr(0, good.size() - 1), "cut short"},
        {"half of it", good.substr(0, good.size() / 2), ""},
        {"one character changed in the middle", other_digit(good, good.size() / 2), ""},
        {"one character changed in the checksum", other_digit(good, 2), "checksum"},
        {"two texts run together", good + good, "damaged"},
        {"another version", text_of({2, 0, 0, 0, 0, 1, 0, 0}), "version 2"},
        {"version 0", text_of({0, 0, 0, 0, 0, 1, 0, 0}), "version 0"},
        {"a header and nothing else", text_of({1, 0, 0, 0, 0}), "cut short"},
        {"a length beyond any save", text_of({1, 0, 0, 0, 0, 0x80, 0x80, 0x80, 0x01, 0}), "larger"},
        {"a copy from before the start", text_of({1, 0, 0, 0, 0, 4, 0x81, 0xFF, 0x7F}), "outside"},
        {"a copy of distance 0", text_of({1, 0, 0, 0, 0, 4, 0x81, 0x00}), "outside"},
        {"a run past the declared length", text_of({1, 0, 0, 0, 0, 2, 3, 'a', 'b', 'c', 'd'}), "overruns"},
        {"a run past the end of the text", text_of({1, 0, 0, 0, 0, 9, 8, 'a', 'b'}), "overruns"},
        {"a checksum that fits bytes that are no save", text_of(not_a_save), "readable save"},
        {"stray bits in the last character", with_char(text_of({1, 0, 0, 0, 0, 1, 0, 0}), 10, 'B'), "last character"},
        {"a strip longer than the game can hold", core::export_progress(overfull), "over the 320"},
        {"far too long", std::string(3u << 20, 'A'), "too long"},
    };
    for (const Damaged& c : cases) {
        const core::ImportedProgress back = core::import_progress(c.text);
        EXPECT_FALSE(back.record) << c.name;
        EXPECT_FALSE(back.error.empty()) << c.name;
        EXPECT_NE(back.error.find(c.reason), std::string::npos) << c.name << ": " << back.error;
    }
}

}  // namespace
