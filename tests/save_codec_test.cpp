// The save codec: round trips, a second independent writer that lays the same graph out in the
// other ways the format allows, and damaged streams that must be refused with a reason.
#include "formats/save_codec.hpp"
#include "save_stream.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <string_view>

namespace {

using platform::SaveRecord;
using save_stream::Builder;
using save_stream::Bytes;
using save_stream::Layout;
using save_stream::build;

// A record where every field differs from the fresh one and the tables differ from each other.
SaveRecord sample_record(size_t inventory_size) {
    SaveRecord r = SaveRecord::fresh();
    std::vector<uint8_t>* tables[] = {&r.hit_arr, &r.obj_eff_arr1, &r.obj_arr, &r.seen_arr,
                                      &r.code_arr, &r.door_arr, &r.book_arr};
    // The factor t + 3 gives the tables different patterns: hit_arr (factor 3) has entries 5, 12,
    // 19 and so on set, obj_eff_arr1 (factor 4) has 2, 9, 16 and so on. Two tables swapped by the
    // codec would therefore not compare equal.
    for (size_t t = 0; t < std::size(tables); ++t)
        for (size_t i = 0; i < tables[t]->size(); ++i) (*tables[t])[i] = (i * (t + 3)) % 7 == 1;
    // The pattern leaves entry 314 at 0, since 314 * 3 = 942 and 942 % 7 is 4. Setting it by hand
    // shows whether the end of a table gets lost.
    r.hit_arr.back() = 1;  // the last entry too
    r.inv_arr.clear();
    // Every third item is 0, which must come back as an item and not be taken for an empty slot.
    // The others grow by index, such as 149 for item 4, so a changed order shows.
    for (size_t i = 0; i < inventory_size; ++i)
        r.inv_arr.push_back(i % 3 == 0 ? 0 : static_cast<int32_t>(i * 37 + 1));
    // Both extremes of the range need items 1 and 2, which exist from a size of 3 upwards.
    if (inventory_size > 2) {
        r.inv_arr[1] = INT32_MIN;
        r.inv_arr[2] = INT32_MAX;
    }
    r.resume = true;
    // A negative count checks that the sign survives the four bytes.
    r.Coins = -70001;
    r.progress_count = 123456;
    r.video_activated = true;
    r.area_activated = false;
    r.book_activated = true;
    return r;
}

// Given a plain literal, the view ends at the first zero byte, so a search pattern reaches only
// that far.
Bytes bytes_of(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Returns the first match. A miss fails the test without stopping it and gives hay.size(), so a
// caller must not count on a usable position then.
size_t find(const Bytes& hay, const Bytes& needle) {
    auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end());
    EXPECT_NE(it, hay.end()) << "pattern not in the stream";
    return static_cast<size_t>(it - hay.begin());
}

// A record type byte followed by an object id.
Bytes record_with_id(uint8_t type, int32_t id) {
    // Gives a five-byte search pattern; type 15 with id 7 becomes 0f 07 00 00 00. Including the id
    // picks out one record among several of the same type.
    Builder b;
    b.u8(type);
    b.i32(id);
    return b.out;
}

// Overwrites four bytes, lowest first, and leaves the length of the stream alone. Going through
// uint32_t makes the shift well defined for negative values: -2 is written as fe ff ff ff. The
// caller must make sure that four bytes exist at the position.
void put_i32(Bytes& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(uint32_t(v) >> (8 * i));
}

// ---- round trips ----

TEST(SaveCodec, FreshRecordHasTheShippedShape) {
    // Pins the table sizes and the five empty slots that the reader insists on, then sends the
    // same record through the codec, so the shape and the checks in decode_save cannot drift apart
    // unnoticed.
    SaveRecord r = SaveRecord::fresh();
    EXPECT_EQ(r.hit_arr.size(), 315u);
    EXPECT_EQ(r.door_arr.size(), 315u);
    EXPECT_EQ(r.book_arr.size(), 25u);
    EXPECT_EQ(r.inv_arr, std::vector<int32_t>(5, 0));
    EXPECT_FALSE(r.resume);
    EXPECT_EQ(r.Coins, 0);
    auto decoded = platform::decode_save(platform::encode_save(r));
    ASSERT_TRUE(decoded.record) << decoded.error;
    EXPECT_EQ(*decoded.record, r);
}

TEST(SaveCodec, RoundTripsEveryField) {
    // The sizes lie around the steps of the list's capacity. Four items fill an array of four with
    // no nulls, while five need an array of eight and leave three nulls behind them.
    for (size_t size : {0u, 1u, 4u, 5u, 37u, 300u}) {
        SCOPED_TRACE("inventory of " + std::to_string(size));
        SaveRecord r = sample_record(size);
        auto decoded = platform::decode_save(platform::encode_save(r));
        ASSERT_TRUE(decoded.record) << decoded.error;
        EXPECT_EQ(*decoded.record, r);
    }
    // Each scalar on its own, so a swapped pair of fields cannot hide.
    SaveRecord r = SaveRecord::fresh();
    // Just one integer and one flag differ from the fresh record, so if either landed in a
    // neighbouring field, the checks below would find it there.
    r.progress_count = 7;
    r.area_activated = true;
    auto decoded = platform::decode_save(platform::encode_save(r));
    ASSERT_TRUE(decoded.record) << decoded.error;
    EXPECT_EQ(decoded.record->progress_count, 7);
    EXPECT_EQ(decoded.record->Coins, 0);
    EXPECT_TRUE(decoded.record->area_activated);
    EXPECT_FALSE(decoded.record->video_activated);
    EXPECT_FALSE(decoded.record->book_activated);
}

// The strip holds the five slots of a new game and one per object of the flag tables, 320 in all;
// a longer list is a damaged save, however well formed.
TEST(SaveCodec, RefusesAnInventoryLongerThanTheStrip) {
    // Takes the last size allowed, the first one refused and one far beyond. The writer encodes
    // all three, so the refusal comes from the reader.
    for (size_t size : {320u, 321u, 65536u}) {
        SCOPED_TRACE("inventory of " + std::to_string(size));
        SaveRecord r = sample_record(size);
        auto decoded = platform::decode_save(platform::encode_save(r));
        if (size == 320) {
            ASSERT_TRUE(decoded.record) << decoded.error;
            EXPECT_EQ(decoded.record->inv_arr.size(), 320u);
        } else {
            EXPECT_FALSE(decoded.record);
            // The message has to quote the actual size, which shows that the list was read as a
            // list and turned down for its length, not for some other damage.
            EXPECT_NE(decoded.error.find("inv_arr: " + std::to_string(size) + " entries, over the 320 the strip can hold"),
                      std::string::npos)
                << decoded.error;
        }
    }
}

TEST(SaveCodec, EncodesAsTheSecondWriterLaysOutByDefault) {
    // The size of 600 is more than the reader accepts, but nothing is decoded here: the two
    // writers are compared byte for byte.
    for (size_t size : {0u, 5u, 7u, 37u, 600u}) {
        SaveRecord r = sample_record(size);
        EXPECT_EQ(platform::encode_save(r), build(r, Layout{}).bytes) << "inventory of " << size;
    }
}

TEST(SaveCodec, WritesTablesAsZeroOrOne) {
    SaveRecord r = SaveRecord::fresh();
    // A table entry is a byte, so it can hold values other than 0 and 1. The writer has to reduce
    // 0x80 to 1, and the record read back then holds 1 as well.
    r.code_arr[3] = 0x80;
    Bytes bytes = platform::encode_save(r);
    // The tables have the ids 3 to 9 in order, which makes code_arr number 7. Its entries start 10
    // bytes into the record, after the type (1), the id (4), the length (4) and the element type
    // (1).
    size_t code = find(bytes, record_with_id(15, 7)) + 10;
    EXPECT_EQ(bytes[code + 3], 1);
    auto decoded = platform::decode_save(bytes);
    ASSERT_TRUE(decoded.record) << decoded.error;
    EXPECT_EQ(decoded.record->code_arr[3], 1);
}

// Another writer may store true as any non-zero byte; the reader must not take only 1 for true.
TEST(SaveCodec, ReadsAnyNonZeroFlagByteAsTrue) {
    struct Case {
        const char* name;
        bool SaveRecord::*flag;
    };
    const Case cases[] = {{"resume", &SaveRecord::resume},
                          {"video_activated", &SaveRecord::video_activated},
                          {"area_activated", &SaveRecord::area_activated},
                          {"book_activated", &SaveRecord::book_activated}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveRecord off = SaveRecord::fresh();
        // The flag is set explicitly in both records, so the test does not rest on the value a
        // fresh record happens to give it.
        off.*c.flag = false;
        SaveRecord on = off;
        on.*c.flag = true;
        const Bytes a = platform::encode_save(off);
        Bytes b = platform::encode_save(on);
        ASSERT_EQ(a.size(), b.size());
        // Finds the flag's byte by comparing the two streams, which needs no knowledge of the
        // layout. It works because a flag has a fixed width, hence the check for equal sizes
        // before it.
        std::vector<size_t> differ;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) differ.push_back(i);
        // Has to stop the test on failure, since the loop below writes through differ[0].
        ASSERT_EQ(differ.size(), 1u) << "one byte holds the flag";
        for (uint8_t value : {uint8_t(2), uint8_t(0x80), uint8_t(0xff)}) {
            b[differ[0]] = value;
            auto decoded = platform::decode_save(b);
            ASSERT_TRUE(decoded.record) << int(value) << ": " << decoded.error;
            EXPECT_TRUE((*decoded.record).*c.flag) << "byte " << int(value);
            // Looks at a neighbouring field to show that the odd flag byte did not shift what is
            // read after it.
            EXPECT_EQ(decoded.record->Coins, off.Coins);
        }
    }
}

// ---- other valid layouts ----

TEST(SaveCodec, ReadsEveryValidLayout) {
    // Each variant brings its own inventory size along with its layout. Whatever the layout, the
    // decoded record must equal the one that was written.
    for (const save_stream::Variant& v : save_stream::valid_layouts()) {
        SCOPED_TRACE(v.name);
        SaveRecord r = sample_record(v.inventory);
        auto decoded = platform::decode_save(build(r, v.layout).bytes);
        ASSERT_TRUE(decoded.record) << decoded.error;
        EXPECT_EQ(*decoded.record, r);
    }
}

// ---- the quick read of the writer's own layout ----

void expect_same_as_general_reader(const Bytes& bytes, const std::string& what) {
    // decode_save may take its quick path, while decode_save_any_layout does not. Acceptance,
    // record and error text all have to agree, so the quick path may not word a refusal
    // differently or give another offset.
    auto quick = platform::decode_save(bytes);
    auto general = platform::decode_save_any_layout(bytes);
    EXPECT_EQ(quick.record.has_value(), general.record.has_value()) << what << ": " << general.error;
    if (quick.record && general.record) EXPECT_TRUE(*quick.record == *general.record) << what;
    EXPECT_EQ(quick.error, general.error) << what;
}

// Streams in encode_save's layout (or one step away from it) at the edges of what varies in it:
// the list's size and capacity on both sides of each way of writing a null run, its bounds, flag
// bytes other than 1, the library name.
TEST(SaveCodec, QuickReadAgreesWithTheGeneralReaderAtTheEdges) {
    struct Case {
        const char* name;
        size_t inventory;
        Layout layout;
        // The expected verdict is kept as well, because two readers that agree could still both be
        // wrong.
        bool accepted;
    };
    // The number of nulls is the capacity minus the size. 257 items in an array of 512 leave 255
    // nulls, the most that a one-byte count can hold. 64 items in an array of 320 leave 256 and
    // need the long form.
    const Case cases[] = {
        {"empty list", 0, {}, true},
        {"one item, three nulls", 1, {}, true},
        {"full capacity, no nulls", 4, {}, true},
        {"one null", 3, {.capacity = 4}, true},
        {"255 nulls in a short run", 257, {}, true},
        {"256 nulls in a long run", 64, {.capacity = 320}, true},
        {"the longest list", 320, {}, true},
        {"one over the longest list", 321, {}, false},
        {"capacity at the object array limit", 5, {.capacity = 1 << 20}, true},
        {"capacity over the object array limit", 5, {.capacity = (1 << 20) + 1}, false},
        {"flags written as 0xff", 9, {.true_byte = 0xff}, true},
        {"flags written as 0x80", 9, {.true_byte = 0x80}, true},
        {"another library name", 5, {.library = "Assembly-CSharp"}, true},
        {"nulls one by one", 5, {.nulls = save_stream::Nulls::singles}, true},
    };
    for (const Case& c : cases) {
        Bytes bytes = build(sample_record(c.inventory), c.layout).bytes;
        EXPECT_EQ(platform::decode_save(bytes).record.has_value(), c.accepted) << c.name;
        expect_same_as_general_reader(bytes, c.name);
    }
    // A list of five in an array of four, its missing nulls written as a run of -1.
    Bytes over = platform::encode_save(sample_record(4));
    // Four items fill their array, so the stream ends with the last item and the end byte. The
    // copy takes the item's six bytes: record type, value type and four bytes of value.
    Bytes item(over.end() - 7, over.end() - 1);
    over.insert(over.end() - 1, item.begin(), item.end());
    // Type 14 is a null run with a four-byte count, here -1. Merely adding up would give 5 + (-1)
    // = 4, just the array's length, so the reader has to refuse the count itself.
    const Bytes wrapped_run = {14, 0xff, 0xff, 0xff, 0xff};
    over.insert(over.end() - 1, wrapped_run.begin(), wrapped_run.end());
    // After the text _version come five type bytes and the five-byte reference to the items; the
    // size follows and then the version.
    size_t size_at = find(over, bytes_of("_version")) + 8 + 5 + 5;
    put_i32(over, size_at, 5);
    put_i32(over, size_at + 4, 5);
    EXPECT_FALSE(platform::decode_save(over).record);
    expect_same_as_general_reader(over, "list longer than its array");
}

// Every byte of a stream in the writer's layout set to values that keep it in that layout, leave
// it for another valid one, or damage it: the quick read takes exactly what the general reader
// takes, and reads the same record.
TEST(SaveCodec, QuickReadAgreesWithTheGeneralReaderOnEveryChangedByte) {
    // Six items in an array of eight leave two nulls, so the bytes tried below include those of a
    // null run.
    const Bytes valid = platform::encode_save(sample_record(6));
    for (size_t at = 0; at < valid.size(); ++at) {
        const uint8_t was = valid[at];
        // Besides fixed edge values, each byte is moved by one up and down, which turns a length,
        // id or type into its nearest neighbour.
        for (uint8_t value : {uint8_t(0), uint8_t(1), uint8_t(2), uint8_t(0x7f), uint8_t(0x80),
                              uint8_t(0xff), uint8_t(was + 1), uint8_t(was - 1)}) {
            if (value == was) continue;
            Bytes bytes = valid;
            bytes[at] = value;
            expect_same_as_general_reader(bytes, "byte " + std::to_string(at) + " as " +
                                                     std::to_string(value));
        }
    }
    // Runs from the empty stream past the full one. Cutting leaves a prefix, and the last round
    // adds one more byte.
    for (size_t n = 0; n <= valid.size() + 1; ++n) {
        Bytes bytes = valid;
        // 0x0b is the byte that ends a stream, so the longest case has a second end mark after the
        // first.
        bytes.resize(n, 0x0b);
        expect_same_as_general_reader(bytes, "stream of " + std::to_string(n) + " bytes");
    }
}

// ---- damaged streams ----

void expect_refused(const Bytes& bytes, std::string_view reason, const std::string& what) {
    // The offset is demanded along with the reason, so an error that does not say where it arose
    // fails too. The checks do not stop the test, which lets a loop report all the inputs that
    // went wrong.
    auto decoded = platform::decode_save(bytes);
    EXPECT_FALSE(decoded.record) << what << ": accepted";
    EXPECT_NE(decoded.error.find("offset "), std::string::npos) << what << ": " << decoded.error;
    EXPECT_NE(decoded.error.find(reason), std::string::npos)
        << what << ": expected \"" << reason << "\" in: " << decoded.error;
}

// The reference layout and one with classes in place, so cuts fall inside nested records too.
const Layout damaged_layouts[] = {Layout{}, Layout{.inline_classes = true, .boxed_as_class = true}};

TEST(SaveCodec, RefusesEveryTruncation) {
    for (const Layout& layout : damaged_layouts) {
        Bytes full = build(sample_record(9), layout).bytes;
        // Stops one short of the full length, because the complete stream is valid and would be
        // accepted.
        for (size_t n = 0; n < full.size(); ++n)
            expect_refused(Bytes(full.begin(), full.begin() + ptrdiff_t(n)), "",
                           "cut at " + std::to_string(n));
    }
}

TEST(SaveCodec, RefusesAnyOtherRecordType) {
    for (const Layout& layout : damaged_layouts) {
        save_stream::Built built = build(sample_record(6), layout);
        // Built notes where each record starts, so just the type bytes are changed. The other 255
        // values of each must be refused, including those that are valid record types elsewhere.
        for (size_t at : built.records) {
            for (int type = 0; type < 256; ++type) {
                if (type == built.bytes[at]) continue;
                Bytes bytes = built.bytes;
                bytes[at] = static_cast<uint8_t>(type);
                expect_refused(bytes, "", "record at " + std::to_string(at) + " as type " +
                                              std::to_string(type));
            }
        }
    }
}

struct Damage {
    const char* name;
    // Changes a copy of the valid stream in place.
    std::function<void(Bytes&)> apply;
    // Part of the expected message, which ties each damage to the check that should catch it and
    // not to some later failure.
    const char* reason;
};

// Positions in the reference layout with five inventory entries.
size_t table_at(const Bytes& b, int k) { return find(b, record_with_id(15, 3 + k)); }
// The ids follow the order of writing: root 1, library 2, the seven tables 3 to 9, the list 10 and
// its item array 11. The helpers here rest on that numbering.
size_t list_at(const Bytes& b) { return find(b, record_with_id(4, 10)); }
// The list's values follow its name, member count, names, types and extra type infos.
size_t list_size_at(const Bytes& b) { return list_at(b) + 1 + 4 + 29 + 4 + 22 + 3 + 2 + 5; }
size_t items_at(const Bytes& b) { return find(b, record_with_id(16, 11)); }
// The member type bytes follow the last member name.
size_t member_types_at(const Bytes& b) { return find(b, bytes_of("\x0e" "book_activated")) + 15; }
// Member values follow the type bytes, their extra type infos and the library id.
size_t member_values_at(const Bytes& b) { return member_types_at(b) + 14 + 7 + 29 + 6 + 4; }
// Holds for the first eight members, whose values are references of five bytes each: a type byte
// and the id. The 1 skips the type, so the list, member 7, has its id 36 bytes after the start of
// the values.
size_t reference_at(const Bytes& b, int member) { return member_values_at(b) + 5 * member + 1; }

// This and insert move everything behind the position, so an offset found earlier is good
// afterwards only if it lies in front of the change.
void erase(Bytes& b, size_t at, size_t n) { b.erase(b.begin() + at, b.begin() + at + n); }
void insert(Bytes& b, size_t at, const Bytes& what) { b.insert(b.begin() + at, what.begin(), what.end()); }
// Removes a whole record of 325 bytes, which fits the tables of 315 entries (k from 0 to 5) but
// not book_arr. Used where the reference to the table goes too, so that the table is not left
// behind as an object nobody refers to.
void drop_table(Bytes& b, int k) { erase(b, table_at(b, k), 1 + 4 + 4 + 1 + 315); }

// Each entry breaks the stream in one way and adjusts whatever else depends on the change, such as
// a length together with the bytes it counts, so that the named reason is the one that comes up.
TEST(SaveCodec, RefusesDamagedStreams) {
    const Damage damages[] = {
        {"table one entry short",
         [](Bytes& b) { size_t at = table_at(b, 0); put_i32(b, at + 5, 314); erase(b, at + 10, 1); },
         "hit_arr has 314 entries, expected 315"},
        {"book table too long",
         [](Bytes& b) { size_t at = table_at(b, 6); put_i32(b, at + 5, 26); insert(b, at + 10, {0}); },
         "book_arr has 26 entries, expected 25"},
        {"table length beyond the bytes left",
         [](Bytes& b) { put_i32(b, table_at(b, 0) + 5, INT32_MAX); }, "beyond the"},
        {"negative table length", [](Bytes& b) { put_i32(b, table_at(b, 0) + 5, -1); }, "negative"},
        {"huge member count",
         [](Bytes& b) { put_i32(b, find(b, bytes_of("Global+SaveData")) + 15, INT32_MAX); },
         "over the limit"},
        {"member count beyond the bytes left",
         [](Bytes& b) { put_i32(b, find(b, bytes_of("Global+SaveData")) + 15, 250); b.resize(400); },
         "beyond the bytes left"},
        {"huge text length",
         [](Bytes& b) { b[find(b, bytes_of("Global+SaveData")) - 1] = 0xff; }, "over the limit"},
        {"text length prefix too long",
         [](Bytes& b) { size_t at = find(b, bytes_of("Global+SaveData")) - 1; insert(b, at, {0xff, 0xff, 0xff, 0xff, 0x7f}); },
         "bad length prefix"},
        {"huge object array",
         [](Bytes& b) { put_i32(b, items_at(b) + 5, INT32_MAX); }, "over the limit"},
        {"huge null run",
         [](Bytes& b) { erase(b, b.size() - 3, 2); insert(b, b.size() - 1, {14, 0xff, 0xff, 0xff, 0x7f}); },
         "null count"},
        {"null run past the end of the array",
         [](Bytes& b) { b[b.size() - 2] = 4; }, "null run of 4 with 3 elements left"},
        {"null run of zero", [](Bytes& b) { b[b.size() - 2] = 0; }, "null run of 0"},
        {"null run in a class",
         [](Bytes& b) { size_t at = reference_at(b, 0) - 1; erase(b, at, 5); insert(b, at, {13, 2}); },
         "null run inside a class"},
        {"member refers to the root",
         [](Bytes& b) { put_i32(b, reference_at(b, 0), 1); }, "reference to the root object"},
        {"reference used twice",
         [](Bytes& b) { put_i32(b, reference_at(b, 1), 3); }, "referenced a second time"},
        {"list refers to itself",
         [](Bytes& b) { put_i32(b, list_size_at(b) - 4, 10); },
         "referenced a second time"},
        {"cycle away from the root",
         [](Bytes& b) {
             // Two arrays of one element, 50 and 51, refer to each other. All ids resolve and none
             // is used twice, so only a walk from the root can find them.
             Builder c;
             c.u8(16); c.i32(50); c.i32(1); c.u8(9); c.i32(51);
             c.u8(16); c.i32(51); c.i32(1); c.u8(9); c.i32(50);
             insert(b, b.size() - 1, c.out);
         },
         "not reached from the root"},
        {"stray object",
         [](Bytes& b) { insert(b, b.size() - 1, {15, 60, 0, 0, 0, 1, 0, 0, 0, 1, 1}); },
         "object 60 is not reached"},
        {"reference to a negative id",
         [](Bytes& b) { put_i32(b, reference_at(b, 2), -5); put_i32(b, table_at(b, 2) + 1, -5); },
         "reference to id -5, which is not positive"},
        {"unresolved reference",
         [](Bytes& b) { put_i32(b, reference_at(b, 2), 99); }, "object 99, which is not in the stream"},
        {"duplicate object id",
         [](Bytes& b) { put_i32(b, table_at(b, 1) + 1, 3); }, "duplicate object id 3"},
        {"duplicate library id",
         [](Bytes& b) { insert(b, find(b, bytes_of("\x05\x01\x00\x00\x00\x0fGlobal")), {12, 2, 0, 0, 0, 1, 'x'}); },
         "duplicate library id 2"},
        {"unknown library id",
         [](Bytes& b) { put_i32(b, member_values_at(b) - 4, 7); }, "unknown library id 7"},
        {"object id 0", [](Bytes& b) { put_i32(b, table_at(b, 0) + 1, 0); }, "object id 0"},
        {"Boolean member declared as SByte",
         [](Bytes& b) { b[member_types_at(b) + 14 + 7 + 29] = 10; },
         "resume: expected Boolean, found SByte"},
        {"Int32 member declared as UInt32",
         [](Bytes& b) { b[member_types_at(b) + 14 + 7 + 29 + 1] = 15; },
         "Coins: expected Int32, found UInt32"},
        {"table declared as Byte array",
         [](Bytes& b) { b[member_types_at(b) + 14] = 2; b[table_at(b, 0) + 9] = 2; },
         "hit_arr: expected Boolean array, found Byte array"},
        {"table holding bytes",
         [](Bytes& b) { b[table_at(b, 0) + 9] = 2; }, "expected a Boolean array, found Byte array"},
        {"table declared as an object",
         [](Bytes& b) { b[member_types_at(b)] = 2; erase(b, member_types_at(b) + 14, 1); },
         "hit_arr: expected Boolean array, found object"},
        {"list of another class",
         [](Bytes& b) { b[find(b, bytes_of("ArrayList")) + 8] = 'T'; },
         "inv_arr: expected system class System.Collections.ArrayList"},
        {"list record of another class",
         [](Bytes& b) { b[list_at(b) + 5 + 29 - 1] = 'T'; }, "inv_arr: expected System.Collections.ArrayList"},
        {"table where the list belongs",
         [](Bytes& b) { put_i32(b, reference_at(b, 7), 3); put_i32(b, reference_at(b, 0), 10); },
         "wrong record kind"},
        {"other root class",
         [](Bytes& b) { b[find(b, bytes_of("SaveData")) + 7] = 'A'; }, "the root class is"},
        {"member renamed",
         [](Bytes& b) { b[find(b, bytes_of("Coins"))] = 'c'; }, "has no member Coins"},
        {"member twice",
         [](Bytes& b) { std::copy_n("area", 4, b.begin() + find(b, bytes_of("book_activated"))); },
         "duplicate member name area_activated"},
        {"list item of another type",
         [](Bytes& b) { b[items_at(b) + 10] = 15; }, "inv_arr: item 0 is not an Int32"},
        {"list size over its capacity",
         [](Bytes& b) { put_i32(b, list_size_at(b), 9); },
         "does not fit"},
        {"negative list size",
         [](Bytes& b) { put_i32(b, list_size_at(b), -1); },
         "does not fit"},
        {"item beyond the list size",
         [](Bytes& b) { put_i32(b, list_size_at(b), 4); },
         "item 4 beyond _size is not null"},
        {"null inside the list size",
         [](Bytes& b) { put_i32(b, list_size_at(b), 6); },
         "item 5 is null"},
        {"null table",
         [](Bytes& b) { drop_table(b, 0); size_t at = reference_at(b, 0) - 1; erase(b, at, 5); insert(b, at, {10}); },
         "hit_arr is null"},
        {"boxed value where a table belongs",
         [](Bytes& b) { drop_table(b, 0); size_t at = reference_at(b, 0) - 1; erase(b, at, 5); insert(b, at, {8, 1, 1}); },
         "boxed value in member hit_arr"},
        {"array in place of a reference",
         [](Bytes& b) {
             size_t table = table_at(b, 0);
             // Copied before the erase, since the bytes are needed again in the place of the
             // reference.
             Bytes record(b.begin() + table, b.begin() + table + 325);
             erase(b, table, 325);
             size_t at = reference_at(b, 0) - 1;
             // Five bytes are the reference's type and id. The array record goes in their place,
             // complete and well formed but where the format wants a reference.
             erase(b, at, 5);
             insert(b, at, record);
         },
         "record type 15 cannot stand for a member value"},
        {"negative library id",
         [](Bytes& b) { put_i32(b, 18, -2); put_i32(b, member_values_at(b) - 4, -2); }, "library id -2 is not positive"},
        {"string where a table belongs",
         [](Bytes& b) { drop_table(b, 0); size_t at = reference_at(b, 0) - 1; erase(b, at, 5); insert(b, at, {6, 3, 0, 0, 0, 1, 'x'}); },
         "record type 6 cannot stand for a member value"},
        {"nesting too deep",
         [](Bytes& b) {
             // The header of the item array is nine bytes long: type, id and length. The six bytes
             // behind it are the first item, which the boxes replace.
             size_t at = items_at(b) + 9;
             erase(b, at, 6);
             // Boxes of one object field, each written inside the one before.
             Builder c;
             // Describes the class once, as object 100 with a single member x that may hold any
             // object. That member's value follows straight away, which is what allows the
             // nesting.
             c.u8(4); c.i32(100); c.text("Box"); c.i32(1); c.text("x"); c.u8(2);
             // Each further box reuses the description of object 100 under its own id, 101 to 119,
             // and starts inside the member of the box before it. Together with the first that
             // makes 20 levels.
             for (int i = 1; i < 20; ++i) { c.u8(1); c.i32(100 + i); c.i32(100); }
             // A null as the innermost value closes all the boxes, so depth is the one thing wrong
             // with them.
             c.u8(10);
             insert(b, at, c.out);
         },
         "nested deeper than"},
        {"metadata id of no class",
         [](Bytes& b) { insert(b, b.size() - 1, {1, 70, 0, 0, 0, 3, 0, 0, 0}); }, "metadata id 3"},
        {"other format version", [](Bytes& b) { put_i32(b, 13, 1); }, "unsupported format version"},
        {"root id not positive", [](Bytes& b) { put_i32(b, 1, -1); }, "root id -1 is not positive"},
        {"root id not in the stream", [](Bytes& b) { put_i32(b, 1, 70); }, "root object 70"},
        {"bytes after the end", [](Bytes& b) { b.push_back(0); }, "after the message end"},
        {"two-dimensional array",
         [](Bytes& b) {
             size_t at = table_at(b, 0);
             erase(b, at, 10);
             // The new header gives two dimensions of 315 (59 + 256) and 1. Their product is still
             // 315, so the entry bytes that follow keep the right count and the number of
             // dimensions is what gets refused.
             insert(b, at, {7, 3, 0, 0, 0, 0, 2, 0, 0, 0, 59, 1, 0, 0, 1, 0, 0, 0, 0, 1});
         },
         "only single-dimension arrays"},
        {"array of Decimal",
         [](Bytes& b) { b[table_at(b, 0) + 9] = 5; }, "unsupported array element type 5"},
    };
    // Five items in an array of eight leave three nulls, so the stream ends with the run's type,
    // its count of 3 and the end byte. Damages that count back from b.size() rely on this.
    Bytes valid = platform::encode_save(sample_record(5));
    // Shows that the undamaged stream is accepted; otherwise the refusals below would prove
    // nothing.
    ASSERT_TRUE(platform::decode_save(valid).record);
    for (const Damage& d : damages) {
        Bytes bytes = valid;
        d.apply(bytes);
        expect_refused(bytes, d.reason, d.name);
    }
}

TEST(SaveCodec, ErrorSaysWhere) {
    Bytes bytes = platform::encode_save(sample_record(5));
    size_t at = table_at(bytes, 2);
    // The length and the data are changed together: 7 entries remain and 315 - 7 = 308 bytes go.
    // The record is well formed by itself and simply has the wrong size for obj_arr.
    put_i32(bytes, at + 5, 7);
    erase(bytes, at + 10, 308);
    // Compares the full text, which fixes the offset as the start of the table's record and not
    // the place of its length or the end of its data.
    EXPECT_EQ(platform::decode_save(bytes).error,
              "offset " + std::to_string(at) + ": obj_arr has 7 entries, expected 315");
}

}  // namespace
