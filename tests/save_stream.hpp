/*
 * Writes a SaveRecord as the bytes of a save stream, in a layout chosen by the caller, and returns
 * them with the offsets of the record type bytes. The work is done in build(), whose lambdas share
 * one Builder, a queue of objects still to be written and a list of objects that take negative
 * ids. An object held by another is either written on the spot or left as a reference and queued,
 * and the queue is drained in order, which may queue more. The table of layouts at the end pairs
 * each one with an inventory size that fits it.
 */
#pragma once
// A second writer of the save stream, independent of the codec, that lays the same record out in
// each of the ways the format allows: the reference layout by default, and other id orders,
// object placements, member orders, null encodings and capacities on request. It also notes
// where each record starts, for tests that damage record headers.
#include "formats/save_codec.hpp"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace save_stream {

using Bytes = std::vector<uint8_t>;
using platform::SaveRecord;

// How the unused slots behind the last item are written. The reference style picks the record kind
// by the count, singles spends one record per slot, long_runs uses the four-byte count even for a
// single null, and mixed cuts the nulls into growing runs.
enum class Nulls { reference_style, singles, long_runs, mixed };

struct Layout {
    // Object ids are first_id + k * id_step: k = 0 the root, 2 to 8 the tables, 9 the list,
    // 10 its items, 11 on the boxed values (k = 1 is skipped, so the default ids are the codec's).
    int32_t first_id = 1;
    // May be negative: from 500 in steps of -3 the first table (k = 2) gets 494. With the defaults
    // k = 1 would give 2, which is library_id, so skipping it keeps the two apart.
    int32_t id_step = 1;
    int32_t library_id = 2;
    std::string library = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    bool root_last = false;        // the referenced objects come first, the root class last
    bool library_late = false;     // the library record right before the class that needs it
    bool inline_classes = false;   // class objects written in place of references
    bool negative_inline_ids = false;  // and given ids below 0
    bool reversed_members = false;  // the record's members in reverse order
    bool list_members_shuffled = false;
    bool tables_as_binary_array = false;
    bool boxed_as_class = false;   // list items as System.Int32 records, metadata reused by id
    bool spare_library = false;    // an unused library record in front of a member value
    Nulls nulls = Nulls::reference_style;
    // A value set here must be at least the number of items, because the null count is capacity
    // minus size in unsigned arithmetic and would wrap to a huge number.
    size_t capacity = 0;           // 0: as a list grown by appends
    // Applies to the table elements; the bools that are members of the root are written with their
    // own value.
    uint8_t true_byte = 1;
};

class Builder {
public:
    Bytes out;
    std::vector<size_t> records;  // where each record type byte is

    // The offset is taken before the push, so it is the index of the type byte itself. A type byte
    // written through u8() would be missing from the list.
    void record(uint8_t type) {
        records.push_back(out.size());
        out.push_back(type);
    }
    void u8(uint8_t v) { out.push_back(v); }
    // Lowest byte first, whatever the order of the host. The cast to unsigned keeps the shift free
    // of sign extension, and -1 comes out as four 0xff bytes.
    void i32(int32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(uint32_t(v) >> (8 * i)));
    }
    // The length goes first, seven bits to a byte, low bits first, with 0x80 set while more
    // follow: 200 becomes 0xc8 0x01. The loop tests at its end so that an empty string still gets
    // its single zero byte.
    void text(std::string_view s) {
        size_t n = s.size();
        do {
            u8(static_cast<uint8_t>((n & 0x7f) | (n > 0x7f ? 0x80 : 0)));
            n >>= 7;
        } while (n);
        out.insert(out.end(), s.begin(), s.end());
    }
};

struct MemberInfo {
    const char* name;
    uint8_t type;  // 0 primitive, 3 system class, 7 primitive array
    // 1 is a bool and 8 a 32-bit integer. Not used for type 3, where the class name is written in
    // its place.
    uint8_t primitive;
};
// The index is the member number used in build(): 0 to 6 must match the order of its tables array,
// 7 is the list, and 8 to 13 are the cases of the switch in root. A new entry also needs the count
// of 14 changed there.
inline const MemberInfo save_members[] = {
    {"hit_arr", 7, 1},  {"obj_eff_arr1", 7, 1}, {"obj_arr", 7, 1},    {"seen_arr", 7, 1},
    {"code_arr", 7, 1}, {"door_arr", 7, 1},     {"book_arr", 7, 1},   {"inv_arr", 3, 0},
    {"resume", 0, 1},   {"Coins", 0, 8},        {"progress_count", 0, 8},
    {"video_activated", 0, 1}, {"area_activated", 0, 1}, {"book_activated", 0, 1},
};

// Doubles from 4 until the size fits, so 5 gives 8 and 37 gives 64. An empty list stays at 0.
inline size_t grown_capacity(size_t size) {
    size_t c = size ? 4 : 0;
    while (c < size) c *= 2;
    return c;
}

struct Built {
    Bytes bytes;
    std::vector<size_t> records;
};

inline Built build(const SaveRecord& r, const Layout& l) {
    Builder b;
    // Numbers of the objects whose ids are negated. An object has to be entered before it is
    // written, so that its own header and later mentions of it, such as the metadata id of boxed
    // values, agree on the sign.
    std::vector<int> in_place;
    auto id = [&](int k) {
        int32_t n = l.first_id + k * l.id_step;
        return std::find(in_place.begin(), in_place.end(), k) != in_place.end() ? -n : n;
    };
    enum : int { root_k = 0, table_k = 2, list_k = 9, items_k = 10, boxed_k = 11 };
    const std::vector<uint8_t>* tables[] = {&r.hit_arr, &r.obj_eff_arr1, &r.obj_arr, &r.seen_arr,
                                            &r.code_arr, &r.door_arr, &r.book_arr};
    // First in, first out: the boxed values rely on this, since the first of them has to reach the
    // stream before those that refer to it.
    std::deque<std::function<void()>> later;
    // Set when the other objects are already in the stream; the root then writes bare references
    // and queues nothing a second time.
    bool refs_only = false;
    // A member or element holding object k: a reference, the object following later, or with
    // inline_classes a class object itself. Arrays are never written in place.
    auto hold = [&](int k, bool is_class, std::function<void()> emit) {
        if (is_class && l.inline_classes && !refs_only) {
            if (l.negative_inline_ids) in_place.push_back(k);
            emit();
            return;
        }
        b.record(9);
        b.i32(id(k));
        if (!refs_only) later.push_back(std::move(emit));
    };
    auto library = [&] {
        b.record(12);
        b.i32(l.library_id);
        b.text(l.library);
    };
    auto table = [&](int t) {
        const std::vector<uint8_t>& v = *tables[t];
        if (l.tables_as_binary_array) {
            // After the id come the single-dimension kind, a rank of 1, the length, and the
            // element type as primitive and bool.
            b.record(7);
            b.i32(id(table_k + t));
            b.u8(0);
            b.i32(1);
            b.i32(static_cast<int32_t>(v.size()));
            b.u8(0);
            b.u8(1);
        } else {
            b.record(15);
            b.i32(id(table_k + t));
            b.i32(static_cast<int32_t>(v.size()));
            b.u8(1);
        }
        for (uint8_t e : v) b.u8(e ? l.true_byte : 0);
    };
    auto nulls = [&](size_t n) {
        // One null has a record of its own, up to 255 fit a one-byte count, and from 256 on the
        // four-byte count is needed.
        auto run = [&](size_t count) {
            if (count == 0) return;
            if (count == 1) {
                b.record(10);
            } else if (count < 256) {
                b.record(13);
                b.u8(static_cast<uint8_t>(count));
            } else {
                b.record(14);
                b.i32(static_cast<int32_t>(count));
            }
        };
        switch (l.nulls) {
        case Nulls::reference_style: run(n); break;
        case Nulls::singles: for (size_t i = 0; i < n; ++i) b.record(10); break;
        case Nulls::long_runs:
            if (n) {
                b.record(14);
                b.i32(static_cast<int32_t>(n));
            }
            break;
        case Nulls::mixed:
            // Runs of 1, 3, 9 and so on, the last cut to what is left. 695 nulls become 1, 3, 9,
            // 27, 81, 243 and 331, which brings all three kinds of null record into one array.
            for (size_t chunk = 1; n; chunk *= 3) {
                size_t c = std::min(n, chunk);
                run(c);
                n -= c;
            }
            break;
        }
    };
    // The first value carries the class name, member name and type; the others name its id as
    // their metadata and add just their own id and value.
    auto boxed = [&](size_t i, int32_t value) {
        if (i == 0) {
            b.record(4);
            b.i32(id(boxed_k));
            b.text("System.Int32");
            b.i32(1);
            b.text("m_value");
            b.u8(0);
            b.u8(8);
        } else {
            b.record(1);
            b.i32(id(boxed_k + static_cast<int>(i)));
            b.i32(id(boxed_k));
        }
        b.i32(value);
    };
    auto items = [&] {
        size_t capacity = l.capacity ? l.capacity : grown_capacity(r.inv_arr.size());
        b.record(16);
        b.i32(id(items_k));
        b.i32(static_cast<int32_t>(capacity));
        for (size_t i = 0; i < r.inv_arr.size(); ++i) {
            int32_t v = r.inv_arr[i];
            if (l.boxed_as_class) {
                // The index and value are captured by copy because the function may run from the
                // queue, long after this loop has ended.
                hold(boxed_k + static_cast<int>(i), true, [&boxed, i, v] { boxed(i, v); });
            } else {
                b.record(8);
                b.u8(8);
                b.i32(v);
            }
        }
        nulls(capacity - r.inv_arr.size());
    };
    auto list = [&] {
        static const char* const names[] = {"_items", "_size", "_version"};
        // Names, types, type details and values all follow this one order; a loop that left it
        // would pair a value with the wrong member.
        std::vector<int> order = l.list_members_shuffled ? std::vector<int>{2, 0, 1}
                                                         : std::vector<int>{0, 1, 2};
        b.record(4);
        b.i32(id(list_k));
        b.text("System.Collections.ArrayList");
        b.i32(3);
        for (int m : order) b.text(names[m]);
        for (int m : order) b.u8(m == 0 ? 5 : 0);
        // The items array needs no further type detail, so just the two integers get a byte here.
        for (int m : order)
            if (m != 0) b.u8(8);
        for (int m : order) {
            if (m == 0)
                hold(items_k, false, items);
            else
                b.i32(static_cast<int32_t>(r.inv_arr.size()));
        }
    };
    auto root = [&] {
        std::vector<int> order;
        for (int i = 0; i < 14; ++i) order.push_back(l.reversed_members ? 13 - i : i);
        b.record(5);
        b.i32(id(root_k));
        b.text("Global+SaveData");
        b.i32(14);
        for (int m : order) b.text(save_members[m].name);
        for (int m : order) b.u8(save_members[m].type);
        for (int m : order) {
            if (save_members[m].type == 3)
                b.text("System.Collections.ArrayList");
            else
                b.u8(save_members[m].primitive);
        }
        b.i32(l.library_id);
        bool spare = l.spare_library;
        for (int m : order) {
            // Plain values have no record type byte in front of them, so the extra library can
            // stand only before a member that begins with a record. It goes in once, under an id
            // 1000 above the real library's.
            if (spare && save_members[m].type != 0) {
                b.record(12);
                b.i32(l.library_id + 1000);
                b.text("Spare, Version=1.0.0.0");
                spare = false;
            }
            switch (m) {
            case 7: hold(list_k, true, list); break;
            case 8: b.u8(r.resume); break;
            case 9: b.i32(r.Coins); break;
            case 10: b.i32(r.progress_count); break;
            case 11: b.u8(r.video_activated); break;
            case 12: b.u8(r.area_activated); break;
            case 13: b.u8(r.book_activated); break;
            default: hold(table_k + m, false, [&table, m] { table(m); });
            }
        }
    };
    auto drain = [&] {
        while (!later.empty()) {
            // Taken off the queue before it runs, because writing an object can add others behind
            // it, as the list does with its items array.
            auto next = std::move(later.front());
            later.pop_front();
            next();
        }
    };

    // The header names the root's id before any object is written, followed by a header id of -1
    // and the format version, 1 and 0.
    b.record(0);
    b.i32(id(root_k));
    b.i32(-1);
    b.i32(1);
    b.i32(0);
    if (!l.library_late) library();
    if (l.root_last) {
        // Here the tables and the list are written directly, not through hold(), so they keep
        // positive ids, and drain() adds the items before the root refers to anything.
        for (int t = 0; t < 7; ++t) table(t);
        list();
        drain();
        if (l.library_late) library();
        refs_only = true;
        root();
    } else {
        if (l.library_late) library();
        root();
        drain();
    }
    b.record(11);
    return {std::move(b.out), std::move(b.records)};
}

struct Variant {
    const char* name;
    Layout layout;
    // The number of items the layout is meant for. In the rows that set a capacity it is no larger
    // than that capacity.
    size_t inventory;
};

// Valid layouts other than the reference one; every reader of the format takes them.
inline const std::vector<Variant>& valid_layouts() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The designated initializers must follow the order in which Layout declares its fields.
    static const std::vector<Variant> variants = {
        {"reference layout", {}, 7},
        {"ids counting down", {.first_id = 500, .id_step = -3}, 7},
        {"negative ids for classes in place",
         {.inline_classes = true, .negative_inline_ids = true, .boxed_as_class = true}, 7},
        {"objects before the root, references back", {.root_last = true}, 9},
        {"library record late, right before its class", {.root_last = true, .library_late = true}, 3},
        {"classes in place of references", {.inline_classes = true}, 37},
        {"members in reverse order", {.reversed_members = true}, 5},
        {"list members in another order", {.list_members_shuffled = true}, 5},
        {"tables as general arrays", {.tables_as_binary_array = true}, 5},
        {"boxed values as classes reusing metadata", {.boxed_as_class = true}, 6},
        {"boxed classes in place", {.inline_classes = true, .boxed_as_class = true}, 6},
        {"library record in front of a member value", {.spare_library = true}, 5},
        {"nulls one by one", {.nulls = Nulls::singles, .capacity = 40}, 5},
        {"nulls as long runs", {.nulls = Nulls::long_runs}, 5},
        {"nulls in mixed runs", {.nulls = Nulls::mixed, .capacity = 700}, 5},
        {"large spare capacity", {.capacity = 100000}, 3},
        {"no spare capacity", {.capacity = 5}, 5},
        {"empty list with capacity", {.capacity = 16}, 0},
        {"other library name", {.library = "Game"}, 5},
        {"true written as 0xff", {.true_byte = 0xff}, 5},
    };
    return variants;
}

}  // namespace save_stream
