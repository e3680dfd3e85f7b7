/*
 * Encodes a SaveRecord as a .NET binary serialization stream and decodes such streams back.
 * encode_save writes one fixed layout, whose constant stretches come from fixed_parts. decode_save
 * first tries WriterLayout, which walks exactly that layout; if it declines,
 * decode_save_any_layout lets Parser build a checked tree of objects and Extractor pick the fields
 * out of it by name. The save_fields table drives writing, both ways of reading and the fresh
 * record, so a change to it changes the format everywhere at once. Parsed names and table data
 * stay views or offsets into the input, so the input must outlive the parser.
 */
#include "formats/save_codec.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>
#include <utility>

#include "formats/invariant.hpp"

namespace platform {
namespace {

// Record types of the stream that this record can use.
enum Record : uint8_t {
    rec_header = 0,
    rec_class_with_id = 1,
    rec_system_class_with_members = 2,
    rec_class_with_members = 3,
    rec_system_class_with_members_and_types = 4,
    rec_class_with_members_and_types = 5,
    rec_object_string = 6,
    rec_binary_array = 7,
    rec_member_primitive_typed = 8,
    rec_member_reference = 9,
    rec_object_null = 10,
    rec_message_end = 11,
    rec_binary_library = 12,
    rec_object_null_multiple_256 = 13,
    rec_object_null_multiple = 14,
    rec_array_single_primitive = 15,
    rec_array_single_object = 16,
};

// The type byte a class record declares for each member. read_member_types treats
// bt_primitive_array as the highest valid value, so a new entry above it needs that check changed
// too.
enum BinaryType : uint8_t {
    bt_primitive = 0,
    bt_string = 1,
    bt_object = 2,
    bt_system_class = 3,
    bt_class = 4,
    bt_object_array = 5,
    bt_string_array = 6,
    bt_primitive_array = 7,
};

// Just the two value types the save's own fields use; the parser handles the other primitives by
// number through primitive_size.
enum Primitive : uint8_t { prim_boolean = 1, prim_int32 = 8 };

// Bytes of a primitive value; 0 for the kinds whose size varies (Char, Decimal, String) and for
// the ones that are not value types of their own (Null).
size_t primitive_size(uint8_t type) {
    // The largest size is 8, which is what lets read_bits pack any value it accepts into the 64
    // bits of Value::bits. A result of 0 makes the callers refuse the type.
    switch (type) {
    case 1: case 2: case 10: return 1;              // Boolean, Byte, SByte
    case 7: case 14: return 2;                      // Int16, UInt16
    case 8: case 11: case 15: return 4;             // Int32, Single, UInt32
    case 6: case 9: case 12: case 13: case 16: return 8;  // Double, Int64, TimeSpan, DateTime, UInt64
    default: return 0;
    }
}

// Says that the number is a known type, not that it can be read: 3 (Char) passes here although
// primitive_size gives 0 for it. read_member_types therefore tests the size as well for plain
// primitive members.
bool valid_primitive(uint8_t type) { return type >= 1 && type <= 18 && type != 4; }

constexpr std::string_view save_class = "Global+SaveData";
constexpr std::string_view list_class = "System.Collections.ArrayList";
constexpr std::string_view int32_class = "System.Int32";
// Compared only in the writer's layout. The parser reads a library's name but keeps just its id
// and offset, so a stream with another library name goes through the slower path.
constexpr std::string_view library_name =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The record's members in file order. Exactly one of the member pointers is set, except for the
// inventory list.
struct Field {
    // Matched against the stream's member names exactly, case included.
    std::string_view name;
    uint8_t type;       // BinaryType
    uint8_t primitive;  // element or value type for primitives and primitive arrays
    // Pointers to members let one loop over save_fields read or write any record; the code tests
    // table, then flag, then number, and a row with none of them is taken as the inventory.
    std::vector<uint8_t> SaveRecord::*table = nullptr;
    size_t table_size = 0;
    bool SaveRecord::*flag = nullptr;
    int32_t SaveRecord::*number = nullptr;
};

// The order of rows is the order of names, types and values in the written stream. Tables also
// take their ids in this order, hit_arr 3 up to book_arr 9, and inv_arr must stay behind all of
// them because its reference is written as the next id, 10.
const Field save_fields[] = {
    {"hit_arr", bt_primitive_array, prim_boolean, &SaveRecord::hit_arr, save_table_size},
    {"obj_eff_arr1", bt_primitive_array, prim_boolean, &SaveRecord::obj_eff_arr1, save_table_size},
    {"obj_arr", bt_primitive_array, prim_boolean, &SaveRecord::obj_arr, save_table_size},
    {"seen_arr", bt_primitive_array, prim_boolean, &SaveRecord::seen_arr, save_table_size},
    {"code_arr", bt_primitive_array, prim_boolean, &SaveRecord::code_arr, save_table_size},
    {"door_arr", bt_primitive_array, prim_boolean, &SaveRecord::door_arr, save_table_size},
    {"book_arr", bt_primitive_array, prim_boolean, &SaveRecord::book_arr, save_book_size},
    {"inv_arr", bt_system_class, 0},
    {"resume", bt_primitive, prim_boolean, nullptr, 0, &SaveRecord::resume},
    {"Coins", bt_primitive, prim_int32, nullptr, 0, nullptr, &SaveRecord::Coins},
    {"progress_count", bt_primitive, prim_int32, nullptr, 0, nullptr, &SaveRecord::progress_count},
    {"video_activated", bt_primitive, prim_boolean, nullptr, 0, &SaveRecord::video_activated},
    {"area_activated", bt_primitive, prim_boolean, nullptr, 0, &SaveRecord::area_activated},
    {"book_activated", bt_primitive, prim_boolean, nullptr, 0, &SaveRecord::book_activated},
};
// Written as the root's member count and demanded again by Extractor::extract, so a stream with an
// extra or a missing member is refused.
constexpr size_t save_field_count = std::size(save_fields);

// Ids the writer gives: root, library, the tables, the list and its items.
constexpr int32_t root_id = 1;
constexpr int32_t library_id = 2;
constexpr int32_t first_table_id = 3;
// The 7 is the number of table rows in save_fields: ids 3 to 9 go to tables, 10 to the list and 11
// to its items. The asserts in encode_save abort if the table count changes and this does not.
constexpr int32_t list_id = first_table_id + 7;
constexpr int32_t items_id = list_id + 1;

// ---- writer ----

uint32_t load_u32(const uint8_t* at) {
    // The address can have any alignment inside the stream, so the bytes are copied rather than
    // read through a cast pointer. The stream is little-endian, hence the swap on big-endian
    // machines.
    uint32_t v;
    std::memcpy(&v, at, 4);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    return v;
}

// A run of null elements as the reference serializer writes it (no bytes for none).
struct NullRun {
    // One record type byte and at most four count bytes.
    uint8_t bytes[5] = {};
    size_t size = 0;

    // Chooses the shortest of three record forms. Three nulls become the bytes 13, 3; 256 nulls no
    // longer fit a one-byte count and become 14, 0, 1, 0, 0. WriterLayout compares against these
    // same bytes, so writer and reader cannot disagree on the form.
    explicit NullRun(size_t count) {
        if (count == 1) {
            bytes[size++] = rec_object_null;
        } else if (count > 1 && count < 256) {
            bytes[size++] = rec_object_null_multiple_256;
            bytes[size++] = static_cast<uint8_t>(count);
        } else if (count >= 256) {
            bytes[size++] = rec_object_null_multiple;
            for (int i = 0; i < 4; ++i) bytes[size++] = static_cast<uint8_t>(count >> (8 * i));
        }
    }
};

// Table bytes as 0 or 1, a byte other than 0 being true. Sixteen at a time, since this is most of
// the work of reading a save (the vector type is a plain loop where the target has no SIMD).
void copy_flags(const uint8_t* in, size_t n, std::vector<uint8_t>& table) {
    using Lanes = uint8_t __attribute__((vector_size(16)));
    // Sized to exactly n up front, so both loops below can write through a plain pointer and
    // anything the table held before is replaced.
    table.resize(n);
    uint8_t* out = table.data();
    size_t i = 0;
    for (; i + sizeof(Lanes) <= n; i += sizeof(Lanes)) {
        Lanes v;
        std::memcpy(&v, in + i, sizeof v);
        // A lane comparison yields 0 or all bits set, so masking with 1 is what turns a byte such
        // as 2 into 1 instead of 255.
        Lanes flags = (v != 0) & 1;
        std::memcpy(out + i, &flags, sizeof flags);
    }
    // Takes the last n % 16 bytes, which the block loop must leave alone because a full block
    // would run past the input.
    for (; i < n; ++i) out[i] = in[i] != 0;
}

// Appends values to out in the stream's little-endian form. It checks nothing about record order;
// encode_save and fixed_parts are responsible for that.
class Writer {
public:
    std::vector<uint8_t> out;

    void u8(uint8_t v) { out.push_back(v); }
    void i32(int32_t v) {
        // Shifting happens on the unsigned value, so a negative number gives its two's complement
        // bytes: -1 becomes four bytes of 0xFF.
        auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    // Length-prefixed text: the length in 7-bit groups, low group first.
    void text(std::string_view s) {
        size_t n = s.size();
        // The high bit of a group says that another follows. A length of 300 is written as 0xAC,
        // 0x02: the low seven bits are 44, plus the marker, then 300 >> 7 is 2. The loop tests at
        // the end so that an empty text still gets its one zero byte.
        do {
            uint8_t group = n & 0x7f;
            n >>= 7;
            u8(n ? group | 0x80 : group);
        } while (n);
        out.insert(out.end(), s.begin(), s.end());
    }
    void flags(const std::vector<uint8_t>& table) {
        size_t at = out.size();
        // Grows the output once and fills it in place. Any nonzero byte goes out as 1, so two
        // records that differ only in how they spell true encode alike.
        out.resize(at + table.size());
        std::transform(table.begin(), table.end(), out.begin() + ptrdiff_t(at),
                       [](uint8_t b) { return uint8_t(b != 0); });
    }
    void nulls(size_t count) {
        NullRun run(count);
        out.insert(out.end(), run.bytes, run.bytes + run.size);
    }
    void part(const std::vector<uint8_t>& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }
};

// Capacity of a list grown by appends from empty: 4 at the first append, doubling when full.
size_t list_capacity(size_t size) {
    // The doubling starts at 4: five entries give a capacity of 8, four give 4. An empty list has
    // capacity 0 and so an items array without elements.
    if (size == 0) return 0;
    size_t capacity = 4;
    while (capacity < size) capacity *= 2;
    return capacity;
}

// The bytes of the writer's layout that hold no values of the record: from the header to the
// root's member values, and the list's class record up to its _size.
struct FixedParts {
    std::vector<uint8_t> head, list;
};

// Built on the first call and shared from then on; a function-local static is initialised once
// even when threads race to it. encode_save copies these bytes and WriterLayout compares against
// them, so one edit here moves both sides together.
const FixedParts& fixed_parts() {
    static const FixedParts parts = [] {
        FixedParts p;
        Writer w;
        w.u8(rec_header);
        w.i32(root_id);
        // The header id, followed by major version 1 and minor version 0. read_header refuses any
        // other version but does not look at the header id.
        w.i32(-1);
        w.i32(1);
        w.i32(0);
        w.u8(rec_binary_library);
        w.i32(library_id);
        w.text(library_name);
        w.u8(rec_class_with_members_and_types);
        w.i32(root_id);
        w.text(save_class);
        w.i32(static_cast<int32_t>(save_field_count));
        // Three separate passes, because the stream stores all names, then all type bytes, then
        // the extra type information, and not one member after another. read_class and
        // read_member_types read them back in the same grouping.
        for (const Field& f : save_fields) w.text(f.name);
        for (const Field& f : save_fields) w.u8(f.type);
        for (const Field& f : save_fields) {
            // The extra information depends on the type: a class name for the system class, a
            // primitive type byte for the rest. That covers save_fields as it stands; a row with
            // another type would need its own case.
            if (f.type == bt_system_class)
                w.text(list_class);
            else
                w.u8(f.primitive);
        }
        w.i32(library_id);
        p.head = std::move(w.out);

        // A moved-from vector is valid but its content is unspecified, so it is cleared before the
        // second part is built in it.
        w.out.clear();
        w.u8(rec_system_class_with_members_and_types);
        w.i32(list_id);
        w.text(list_class);
        w.i32(3);
        w.text("_items");
        w.text("_size");
        w.text("_version");
        w.u8(bt_object_array);
        w.u8(bt_primitive);
        w.u8(bt_primitive);
        // Two type bytes for three members: _size and _version are primitives and need one each,
        // while an object array carries no extra information.
        w.u8(prim_int32);
        w.u8(prim_int32);
        w.u8(rec_member_reference);
        // The value of _items is a reference to a record that comes later. The stretch ends here
        // because the next bytes, _size and _version, depend on the record.
        w.i32(items_id);
        p.list = std::move(w.out);
        return p;
    }();
    return parts;
}

// ---- reader ----

// Caps well above anything this record needs; they keep a hostile stream cheap.
constexpr size_t max_objects = 256;
// 16 MiB, tested before parsing starts. It also keeps every offset small enough for the uint32_t
// fields that store positions in the stream.
constexpr size_t max_stream = 16 << 20;
constexpr size_t max_libraries = 256;
constexpr size_t max_members = 256;
constexpr size_t max_text = 4096;
// Limits a length that the stream merely claims: null elements take no storage, so a large array
// of nulls costs a few bytes of input and no element memory.
constexpr size_t max_object_array = 1 << 20;
// Counts objects that are open at the same time, not levels of the finished tree: an object
// reached through a reference record is read later at the top level and does not add to the depth.
constexpr size_t max_depth = 16;

// One member value or array element. A value starts as null, and fill_slot turns it into a
// reference or a primitive once it has been read.
struct Value {
    enum Kind : uint8_t { null, ref, primitive };
    uint64_t bits = 0;  // primitive: raw little-endian bytes; ref: the object id
    // Needed for arrays, where nulls are not stored: the position in Object::values is then not
    // the element's index.
    uint32_t slot = 0;  // member position or array index
    // Where the value lies in the stream, kept for error messages.
    uint32_t offset = 0;
    Kind kind = null;
    uint8_t primitive_type = 0;

    // Takes the low 32 bits, so the stored pattern 0xFFFFFFFF comes back as -1. The caller must
    // already know that the value is an Int32 or a reference.
    int32_t as_i32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
    int32_t ref_id() const { return as_i32(); }
};

struct Member {
    // A view into the input stream, not a copy.
    std::string_view name;
    uint8_t type = 0;
    uint8_t primitive = 0;        // bt_primitive, bt_primitive_array
    std::string_view class_name;  // bt_system_class, bt_class
};

// Kept apart from the objects because several can share it: a rec_class_with_id record names an
// earlier object and takes over its class description.
struct ClassMeta {
    std::string_view name;
    std::vector<Member> members;
};

struct Object {
    enum Kind : uint8_t { klass, primitive_array, object_array };
    Kind kind = klass;
    int32_t id = 0;
    uint32_t offset = 0;
    // An index and not a pointer, since metas_ can reallocate while the stream is being read.
    uint32_t meta = 0;           // klass
    uint8_t primitive = 0;       // primitive_array element type
    uint32_t length = 0;         // arrays
    // The elements stay in the input and are read from there by Extractor::table.
    uint32_t data = 0;           // primitive_array: offset of the first element
    std::vector<Value> values;   // klass: one per member; object_array: the non-null elements
    // Filled in by check_references: how many values point at the object, and whether the walk
    // from the root came to it.
    uint32_t refs = 0;
    bool reached = false;
};

std::string describe(uint8_t type, uint8_t primitive, std::string_view class_name) {
    static const char* const primitive_names[] = {
        "?",      "Boolean", "Byte",   "Char",     "?",      "Decimal", "Double",
        "Int16",  "Int32",   "Int64",  "SByte",    "Single", "TimeSpan", "DateTime",
        "UInt16", "UInt32",  "UInt64", "Null",     "String"};
    // Numbers past the table come from damaged streams and must still give a printable message, so
    // they become "?" in place of an out-of-range read.
    const char* prim = primitive < std::size(primitive_names) ? primitive_names[primitive] : "?";
    switch (type) {
    case bt_primitive: return prim;
    case bt_string: return "string";
    case bt_object: return "object";
    case bt_system_class: return "system class " + std::string(class_name);
    case bt_class: return "class " + std::string(class_name);
    case bt_object_array: return "object array";
    case bt_string_array: return "string array";
    case bt_primitive_array: return std::string(prim) + " array";
    default: return "type " + std::to_string(type);
    }
}

// Ids and what they stand for, few enough (max_objects, max_libraries) to find by a scan, with no
// allocation per entry.
class IdTable {
public:
    void reserve(size_t n) { entries_.reserve(n); }
    size_t size() const { return entries_.size(); }
    // Null when the id is not in the table.
    const uint32_t* find(int32_t id) const {
        // The pointer returned goes into the vector's storage, so it must not be kept across an
        // emplace, which can move the entries.
        for (const auto& [key, value] : entries_)
            if (key == id) return &value;
        return nullptr;
    }
    bool contains(int32_t id) const { return find(id) != nullptr; }
    // For an id known to be there.
    uint32_t at(int32_t id) const { return *find(id); }
    // False, keeping the first, when the id is there already.
    bool emplace(int32_t id, uint32_t value) {
        if (contains(id)) return false;
        entries_.emplace_back(id, value);
        return true;
    }

private:
    std::vector<std::pair<int32_t, uint32_t>> entries_;
};

// Call parse() first and use root() and target() only after it returned true: both look ids up
// without testing for absence, and it is check_references that proves the ids exist. The depth of
// nesting is held in stack_ rather than in recursive calls.
class Parser {
public:
    explicit Parser(std::span<const uint8_t> in) : in_(in) {}

    // Reads the whole stream into objects and checks the reference structure.
    bool parse();

    const std::string& error() const { return error_; }
    const Object& root() const { return objects_[index_.at(root_id_)]; }
    const ClassMeta& meta(const Object& o) const { return metas_[o.meta]; }
    const uint8_t* data(const Object& o) const { return in_.data() + o.data; }
    // The object a non-null member or element refers to.
    const Object& target(const Value& v) const { return objects_[index_.at(v.ref_id())]; }

    // Keeps the first message and drops later ones, since the first is closest to the cause. It
    // returns false so that a caller can report and leave in one statement; Extractor reports
    // through it too.
    bool fail(size_t at, const std::string& what) {
        if (error_.empty()) error_ = "offset " + std::to_string(at) + ": " + what;
        return false;
    }

private:
    struct Frame {
        uint32_t object;
        uint32_t next = 0;  // next slot to fill
    };

    // Cannot wrap: pos_ moves forward only after a check that the bytes are there.
    size_t left() const { return in_.size() - pos_; }
    bool need(size_t n, const char* what);
    bool read_u8(uint8_t& v, const char* what);
    bool read_i32(int32_t& v, const char* what);
    bool read_count(uint32_t& v, size_t cap, const char* what);
    bool read_text(std::string_view& v, const char* what);
    bool read_bits(uint8_t primitive, uint64_t& bits);
    bool read_record_type(uint8_t& type, size_t& at);

    bool read_header();
    bool read_library();
    bool read_class(uint8_t type, size_t at, int32_t& id);
    bool read_member_types(ClassMeta& meta);
    bool start_object(uint8_t type, size_t at, int32_t& id);
    bool add_object(Object o, int32_t& id);
    bool fill_slot(size_t depth);
    bool check_references();

    // The number of slots to fill, not the number of stored values. For an object array it is the
    // claimed length, nulls included.
    uint32_t slot_count(const Object& o) const {
        return o.kind == Object::klass ? static_cast<uint32_t>(metas_[o.meta].members.size())
                                       : o.length;
    }

    // Member names, class names and Object::data refer to this memory, so it must stay alive and
    // unchanged while the parser or an Extractor is in use.
    std::span<const uint8_t> in_;
    size_t pos_ = 0;
    std::string error_;
    int32_t root_id_ = 0;
    std::vector<Object> objects_;
    std::vector<ClassMeta> metas_;
    IdTable index_;      // object id -> position in objects_
    IdTable libraries_;  // library id -> offset of its record
    // Objects whose slots are still being filled, the innermost last. An object moves off it once
    // Frame::next reaches its slot count.
    std::vector<Frame> stack_;
};

bool Parser::need(size_t n, const char* what) {
    // Compares n with what is left instead of adding it to pos_, so a large n cannot overflow the
    // test.
    if (n <= left()) return true;
    return fail(pos_, std::string("truncated: ") + what + " needs " + std::to_string(n) +
                          " bytes, " + std::to_string(left()) + " left");
}

bool Parser::read_u8(uint8_t& v, const char* what) {
    if (!need(1, what)) return false;
    v = in_[pos_++];
    return true;
}

bool Parser::read_i32(int32_t& v, const char* what) {
    if (!need(4, what)) return false;
    uint32_t u = 0;
    // Built from unsigned bytes, low byte first, which gives the same result on any machine.
    for (int i = 0; i < 4; ++i) u |= uint32_t(in_[pos_ + i]) << (8 * i);
    pos_ += 4;
    v = static_cast<int32_t>(u);
    return true;
}

// A non-negative 32-bit count no larger than cap.
bool Parser::read_count(uint32_t& v, size_t cap, const char* what) {
    // Remembered before the read, so that the message points at the count itself and not behind
    // it.
    size_t at = pos_;
    int32_t n = 0;
    if (!read_i32(n, what)) return false;
    if (n < 0) return fail(at, std::string(what) + " is negative (" + std::to_string(n) + ")");
    // The cast comes after the negative case has left, so it cannot turn -1 into a huge count.
    if (static_cast<size_t>(n) > cap)
        return fail(at, std::string(what) + " " + std::to_string(n) + " is over the limit of " +
                            std::to_string(cap));
    v = static_cast<uint32_t>(n);
    return true;
}

bool Parser::read_text(std::string_view& v, const char* what) {
    size_t at = pos_;
    uint32_t n = 0;
    for (int shift = 0;; shift += 7) {
        uint8_t group = 0;
        if (!read_u8(group, what)) return false;
        // Shift 28 is the fifth group, of which only three bits still fit a non-negative 32-bit
        // length. A continuation bit there also exceeds 0x07, so the loop ends after five bytes at
        // the latest. As an example, 0xAC, 0x02 gives 44 + (2 << 7) = 300.
        if (shift == 28 && group > 0x07) return fail(at, std::string(what) + ": bad length prefix");
        n |= uint32_t(group & 0x7f) << shift;
        if (!(group & 0x80)) break;
    }
    if (n > max_text)
        return fail(at, std::string(what) + ": length " + std::to_string(n) +
                            " is over the limit of " + std::to_string(max_text));
    if (!need(n, what)) return false;
    // Points into the input, so even a long name costs no allocation.
    v = std::string_view(reinterpret_cast<const char*>(in_.data() + pos_), n);
    pos_ += n;
    return true;
}

bool Parser::read_bits(uint8_t primitive, uint64_t& bits) {
    size_t size = primitive_size(primitive);
    if (size == 0)
        return fail(pos_, "unsupported primitive type " + std::to_string(primitive));
    if (!need(size, "primitive value")) return false;
    // Bytes beyond the type's size stay zero. An Int32 of -1 is held as 0xFFFFFFFF and a Boolean
    // occupies only the low byte.
    bits = 0;
    for (size_t i = 0; i < size; ++i) bits |= uint64_t(in_[pos_ + i]) << (8 * i);
    pos_ += size;
    return true;
}

// The next record's type, after any library records in front of it.
bool Parser::read_record_type(uint8_t& type, size_t& at) {
    // Library records may stand before any other record, even between two elements of an array.
    // The loop resets at each time, so it ends up on the record that is returned; the cap in
    // read_library bounds the number of rounds.
    for (;;) {
        at = pos_;
        if (!read_u8(type, "record type")) return false;
        if (type != rec_binary_library) return true;
        if (!read_library()) return false;
    }
}

bool Parser::read_header() {
    uint8_t type = 0;
    int32_t header_id = 0, major = 0, minor = 0;
    if (!read_u8(type, "record type")) return false;
    if (type != rec_header)
        return fail(0, "expected the serialization header record, found record type " +
                           std::to_string(type));
    // The offset of the root id, just behind the type byte. The major version is two 4-byte fields
    // further on, hence at + 8 in the message.
    size_t at = pos_;
    if (!read_i32(root_id_, "root id") || !read_i32(header_id, "header id") ||
        !read_i32(major, "major version") || !read_i32(minor, "minor version"))
        return false;
    if (major != 1 || minor != 0)
        return fail(at + 8, "unsupported format version " + std::to_string(major) + "." +
                                std::to_string(minor));
    // Other objects may have negative ids, but reference records are held to positive ones, and
    // the root is held to the same rule.
    if (root_id_ <= 0) return fail(at, "root id " + std::to_string(root_id_) + " is not positive");
    return true;
}

bool Parser::read_library() {
    // The caller has already consumed the type byte, so the record began one byte back.
    size_t at = pos_ - 1;
    int32_t id = 0;
    std::string_view name;
    if (!read_i32(id, "library id") || !read_text(name, "library name")) return false;
    if (id <= 0) return fail(at, "library id " + std::to_string(id) + " is not positive");
    if (libraries_.size() >= max_libraries)
        return fail(at, "more than " + std::to_string(max_libraries) + " library records");
    // The first record for an id wins the table entry, and its offset goes into the message to
    // help find the pair.
    if (!libraries_.emplace(id, static_cast<uint32_t>(at)))
        return fail(at, "duplicate library id " + std::to_string(id) + " (first at offset " +
                            std::to_string(libraries_.at(id)) + ")");
    return true;
}

bool Parser::read_member_types(ClassMeta& meta) {
    // The type bytes of all members come first, so the second loop can decide by m.type what extra
    // information to read.
    for (Member& m : meta.members) {
        size_t at = pos_;
        if (!read_u8(m.type, "member type")) return false;
        if (m.type > bt_primitive_array)
            return fail(at, "member " + std::string(m.name) + ": invalid type " +
                                std::to_string(m.type));
    }
    for (Member& m : meta.members) {
        size_t at = pos_;
        switch (m.type) {
        case bt_primitive:
        case bt_primitive_array:
            if (!read_u8(m.primitive, "primitive type")) return false;
            if (!valid_primitive(m.primitive))
                return fail(at, "member " + std::string(m.name) + ": invalid primitive type " +
                                    std::to_string(m.primitive));
            // A member such as a Decimal has no fixed size and its value could not be stepped
            // over. A primitive array of that type passes here, because its elements come in an
            // array record that is checked by itself.
            if (m.type == bt_primitive && primitive_size(m.primitive) == 0)
                return fail(at, "member " + std::string(m.name) + ": unsupported primitive type " +
                                    describe(bt_primitive, m.primitive, {}));
            break;
        case bt_system_class:
            if (!read_text(m.class_name, "class name")) return false;
            break;
        case bt_class: {
            int32_t lib = 0;
            if (!read_text(m.class_name, "class name") || !read_i32(lib, "library id"))
                return false;
            // The library has to be declared earlier in the stream. pos_ is already behind the id,
            // so 4 is taken off for the message.
            if (!libraries_.contains(lib))
                return fail(pos_ - 4, "member " + std::string(m.name) + ": unknown library id " +
                                          std::to_string(lib));
            break;
        }
        default:
            break;
        }
    }
    return true;
}

// Class records with member names and types; the caller has read the record type.
bool Parser::read_class(uint8_t type, size_t at, int32_t& id) {
    // Filled in locally and only handed to metas_ and objects_ once the whole description has been
    // read.
    Object o;
    o.kind = Object::klass;
    o.offset = static_cast<uint32_t>(at);
    ClassMeta meta;
    uint32_t count = 0;
    if (!read_i32(o.id, "object id") || !read_text(meta.name, "class name")) return false;
    size_t count_at = pos_;
    if (!read_count(count, max_members, "member count")) return false;
    // Each member takes at least a one-byte name length and a type byte.
    if (size_t(count) * 2 > left())
        return fail(count_at, "member count " + std::to_string(count) + " is beyond the bytes left");
    meta.members.resize(count);
    for (Member& m : meta.members) {
        size_t name_at = pos_;
        if (!read_text(m.name, "member name")) return false;
        // Compares with the names before this one, at most 256 * 255 / 2 = 32640 comparisons.
        // Without the check, find_member would silently take the first of two members with the
        // same name.
        for (const Member& earlier : meta.members) {
            if (&earlier == &m) break;
            if (earlier.name == m.name)
                return fail(name_at, "duplicate member name " + std::string(m.name));
        }
    }
    if (!read_member_types(meta)) return false;
    // A system class has no library id behind its member types; only the other kind does.
    if (type == rec_class_with_members_and_types) {
        int32_t lib = 0;
        if (!read_i32(lib, "library id")) return false;
        if (!libraries_.contains(lib))
            return fail(pos_ - 4, "unknown library id " + std::to_string(lib));
    }
    o.meta = static_cast<uint32_t>(metas_.size());
    // Must come before add_object, which asks slot_count for the number of members and so looks
    // this entry up.
    metas_.push_back(std::move(meta));
    return add_object(std::move(o), id);
}

// Registers an object of any kind, returns its id and opens a frame if it has slots to fill. The
// object itself is appended, so positions already recorded in index_ stay right.
bool Parser::add_object(Object o, int32_t& id) {
    if (o.id == 0) return fail(o.offset, "object id 0");
    if (objects_.size() >= max_objects)
        return fail(o.offset, "more than " + std::to_string(max_objects) + " objects");
    if (!index_.emplace(o.id, static_cast<uint32_t>(objects_.size())))
        return fail(o.offset, "duplicate object id " + std::to_string(o.id) +
                                  " (first at offset " +
                                  std::to_string(objects_[index_.at(o.id)].offset) + ")");
    id = o.id;
    // Worked out while o still holds its data, since it is moved away below. Primitive arrays were
    // consumed whole by start_object, and objects without slots need no frame.
    bool has_slots = slot_count(o) > 0 && o.kind != Object::primitive_array;
    // A class has a value per member; an object array only its non-null elements.
    if (o.kind == Object::klass) o.values.reserve(slot_count(o));
    objects_.push_back(std::move(o));
    if (has_slots) {
        // Tested only for objects that would open a frame, so an empty one can still sit at the
        // deepest level.
        if (stack_.size() >= max_depth)
            return fail(objects_.back().offset,
                        "objects nested deeper than " + std::to_string(max_depth));
        stack_.push_back({static_cast<uint32_t>(objects_.size() - 1)});
    }
    return true;
}

// Records that begin an object, at the top level or inline as a member or element value.
bool Parser::start_object(uint8_t type, size_t at, int32_t& id) {
    Object o;
    o.offset = static_cast<uint32_t>(at);
    switch (type) {
    // An object of a class described before: it has an id of its own and the id of the earlier
    // object whose member list applies. Its values follow without names or types.
    case rec_class_with_id: {
        int32_t meta_id = 0;
        if (!read_i32(o.id, "object id") || !read_i32(meta_id, "metadata id")) return false;
        const uint32_t* meta_object = index_.find(meta_id);
        // The id has to be known already, because the member list decides how the next bytes are
        // read. The offset skips the type byte and the 4-byte object id.
        if (!meta_object || objects_[*meta_object].kind != Object::klass)
            return fail(at + 5, "metadata id " + std::to_string(meta_id) +
                                    " names no earlier class record");
        o.kind = Object::klass;
        o.meta = objects_[*meta_object].meta;
        return add_object(std::move(o), id);
    }
    case rec_system_class_with_members_and_types:
    case rec_class_with_members_and_types:
        return read_class(type, at, id);
    case rec_array_single_primitive:
    case rec_binary_array: {
        uint8_t element_type = bt_primitive;
        if (!read_i32(o.id, "object id")) return false;
        if (type == rec_binary_array) {
            uint8_t shape = 0;
            int32_t rank = 0;
            size_t shape_at = pos_;
            if (!read_u8(shape, "array shape") || !read_i32(rank, "array rank")) return false;
            // Shape 0 and rank 1 mean a plain one-dimensional array starting at index 0, which can
            // then be read like the single-array records.
            if (shape != 0 || rank != 1)
                return fail(shape_at, "only single-dimension arrays are supported");
        }
        // No cap yet beyond being a non-negative 32-bit number, because the sensible limit depends
        // on the element type, read later: the bytes left for primitives, max_object_array for
        // objects.
        if (!read_count(o.length, SIZE_MAX, "array length")) return false;
        if (type == rec_binary_array) {
            size_t type_at = pos_;
            if (!read_u8(element_type, "array element type")) return false;
            if (element_type != bt_primitive && element_type != bt_object)
                return fail(type_at, "array of " + describe(element_type, 0, {}) +
                                         " is not supported");
        }
        if (element_type == bt_object) {
            if (o.length > max_object_array)
                return fail(at, "object array length " + std::to_string(o.length) +
                                    " is over the limit of " + std::to_string(max_object_array));
            o.kind = Object::object_array;
            return add_object(std::move(o), id);
        }
        size_t type_at = pos_;
        if (!read_u8(o.primitive, "array element type")) return false;
        size_t size = primitive_size(o.primitive);
        if (size == 0)
            return fail(type_at, "unsupported array element type " + std::to_string(o.primitive));
        // Dividing avoids the overflow that length * size could have. With 10 bytes left and
        // 4-byte elements, at most 10 / 4 = 2 elements pass.
        if (o.length > left() / size)
            return fail(at, "array of " + std::to_string(o.length) + " elements is beyond the " +
                                std::to_string(left()) + " bytes left");
        o.kind = Object::primitive_array;
        o.data = static_cast<uint32_t>(pos_);
        // Steps over the elements without looking at them; the array is complete here and never
        // gets a frame.
        pos_ += size_t(o.length) * size;
        return add_object(std::move(o), id);
    }
    case rec_array_single_object:
        o.kind = Object::object_array;
        if (!read_i32(o.id, "object id") ||
            !read_count(o.length, max_object_array, "object array length"))
            return false;
        return add_object(std::move(o), id);
    // These leave out the member types, without which the parser cannot tell a raw primitive from
    // a record.
    case rec_system_class_with_members:
    case rec_class_with_members:
        return fail(at, "class record without member types is not supported");
    default:
        return fail(at, "unexpected record type " + std::to_string(type));
    }
}

// Reads the value of the next slot of the object at this depth of the stack (or a run of null
// elements). An inline object pushes its own frame above.
bool Parser::fill_slot(size_t depth) {
    // The object's index is kept rather than a reference, because an inline object appended
    // further down can move the contents of objects_.
    uint32_t object = stack_[depth].object;
    // The slot counts as filled from here on; a null run overwrites next again with a larger step.
    uint32_t slot = stack_[depth].next++;
    bool in_class = objects_[object].kind == Object::klass;
    const Member* member = in_class ? &metas_[objects_[object].meta].members[slot] : nullptr;
    Value v;
    v.slot = slot;
    v.offset = static_cast<uint32_t>(pos_);
    uint32_t remaining = slot_count(objects_[object]) - slot;

    // A primitive member has no record type in front of it: its raw bytes follow directly, so it
    // has to be handled before a record type is read.
    if (member && member->type == bt_primitive) {
        v.kind = Value::primitive;
        v.primitive_type = member->primitive;
        if (!read_bits(member->primitive, v.bits)) return false;
        objects_[object].values.push_back(v);
        return true;
    }
    uint8_t type = 0;
    size_t at = 0;
    if (!read_record_type(type, at)) return false;
    // Library records may have been skipped, so the value's real start is only known now.
    v.offset = static_cast<uint32_t>(at);
    switch (type) {
    case rec_member_reference: {
        int32_t id = 0;
        if (!read_i32(id, "reference id")) return false;
        // Only objects written in place may have ids below 1.
        if (id <= 0) return fail(at, "reference to id " + std::to_string(id) + ", which is not positive");
        v.kind = Value::ref;
        v.bits = static_cast<uint32_t>(id);
        break;
    }
    case rec_object_null:
        // In a class, by contrast, the null value is stored, so that values[i] always belongs to
        // members[i]; find_member relies on that.
        if (!in_class) return true;  // array elements are null unless stored
        break;
    case rec_object_null_multiple_256:
    case rec_object_null_multiple: {
        if (in_class) return fail(at, "null run inside a class record");
        uint32_t count = 0;
        if (type == rec_object_null_multiple_256) {
            uint8_t n = 0;
            if (!read_u8(n, "null count")) return false;
            count = n;
        } else if (!read_count(count, max_object_array, "null count")) {
            return false;
        }
        // An empty run would make no sense of the slot it stands for, and a longer one would push
        // next past the slot count, which parse tests with ==. In an array of 8 with 5 elements
        // read, remaining is 3 and a run of 3 sets next to 8.
        if (count == 0 || count > remaining)
            return fail(at, "null run of " + std::to_string(count) + " with " +
                                std::to_string(remaining) + " elements left");
        stack_[depth].next = slot + count;
        return true;
    }
    case rec_member_primitive_typed:
        // A boxed value can stand in an object member or an array element; for an element member
        // is null and the test is passed over.
        if (member && member->type != bt_object)
            return fail(at, "boxed value in member " + std::string(member->name) + " of type " +
                                describe(member->type, member->primitive, member->class_name));
        if (!read_u8(v.primitive_type, "primitive type")) return false;
        if (!read_bits(v.primitive_type, v.bits)) return false;
        v.kind = Value::primitive;
        break;
    case rec_class_with_id:
    case rec_system_class_with_members_and_types:
    case rec_class_with_members_and_types: {
        // A class object written in place of a reference (arrays never are); this slot is its
        // one reference.
        int32_t id = 0;
        // Holds the place with a null value until start_object has produced the id.
        objects_[object].values.push_back(v);
        if (!start_object(type, at, id)) return false;
        // Looked up afresh, since start_object appended to objects_ and may have moved this
        // object. The child's own values have not been read yet, so back() is still the
        // placeholder.
        Value& placed = objects_[object].values.back();
        placed.kind = Value::ref;
        placed.bits = static_cast<uint32_t>(id);
        return true;
    }
    // Strings and inline arrays end up here, and so does the message end record while an object
    // still has open slots.
    default:
        return fail(at, "record type " + std::to_string(type) + " cannot stand for a member value");
    }
    objects_[object].values.push_back(v);
    return true;
}

bool Parser::parse() {
    // Room for the record's own objects, so a save in any layout grows nothing.
    objects_.reserve(16);
    metas_.reserve(8);
    index_.reserve(16);
    stack_.reserve(max_depth);
    if (!read_header()) return false;
    // Open objects come first: as long as the stack is not empty, the next bytes belong to the
    // innermost one. A top-level record is read only when all slots are filled, which gives
    // depth-first order for inline objects.
    for (;;) {
        if (!stack_.empty()) {
            const Frame& top = stack_.back();
            // Exact equality is enough because fill_slot never lets next go past the count.
            if (top.next == slot_count(objects_[top.object]))
                stack_.pop_back();
            else if (!fill_slot(stack_.size() - 1))
                return false;
            continue;
        }
        uint8_t type = 0;
        size_t at = 0;
        if (!read_record_type(type, at)) return false;
        // Recognised only between top-level objects, so a stream cannot end in the middle of one.
        if (type == rec_message_end) break;
        int32_t id = 0;
        if (!start_object(type, at, id)) return false;
    }
    if (left() != 0)
        return fail(pos_, std::to_string(left()) + " bytes after the message end record");
    // Left to the end because a reference may name an object that appears later in the stream.
    return check_references();
}

// Every object but the root is referenced exactly once and reached from the root, so the graph
// is a tree and no walk over it can loop.
bool Parser::check_references() {
    const uint32_t* root = index_.find(root_id_);
    if (!root)
        return fail(1, "root object " + std::to_string(root_id_) + " is not in the stream");
    // First stage: each reference must have a target, and a second reference to the same object is
    // refused. The root may not be a target at all, as anything below it pointing back would close
    // a loop.
    for (const Object& o : objects_) {
        for (const Value& v : o.values) {
            if (v.kind != Value::ref) continue;
            const uint32_t* position = index_.find(v.ref_id());
            if (!position)
                return fail(v.offset, "reference to object " + std::to_string(v.ref_id()) +
                                          ", which is not in the stream");
            Object& target = objects_[*position];
            if (target.id == root_id_)
                return fail(v.offset, "reference to the root object (a cycle)");
            if (++target.refs > 1)
                return fail(v.offset, "object " + std::to_string(target.id) +
                                          " is referenced a second time");
        }
    }
    // Second stage: since each object has at most one reference and the root none, nothing is
    // pushed twice and the walk ends.
    std::vector<uint32_t> pending{*root};
    objects_[*root].reached = true;
    while (!pending.empty()) {
        const Object& o = objects_[pending.back()];
        pending.pop_back();
        for (const Value& v : o.values) {
            if (v.kind != Value::ref) continue;
            uint32_t next = index_.at(v.ref_id());
            objects_[next].reached = true;
            pending.push_back(next);
        }
    }
    // Catches what counting cannot: two objects that refer only to each other have one reference
    // each, yet the walk never comes to them.
    for (const Object& o : objects_)
        if (!o.reached)
            return fail(o.offset, "object " + std::to_string(o.id) +
                                      " is not reached from the root (a cycle or a stray object)");
    return true;
}

// ---- record extraction ----

class Extractor {
public:
    // The parser must have finished parse() with true. It is held by reference, both for its
    // objects and so that errors land in the same place.
    explicit Extractor(Parser& parser) : p_(parser) {}

    bool extract(SaveRecord& out);

private:
    // Position of the member named name, checked against the expected type.
    bool find_member(const Object& o, std::string_view name, uint8_t type, uint8_t primitive,
                     std::string_view class_name, const Value*& value);
    bool reference(const Value& v, std::string_view name, Object::Kind kind, const Object*& o);
    bool table(const Value& v, const Field& f, std::vector<uint8_t>& out);
    bool inventory(const Value& v, std::vector<int32_t>& out);
    bool item(const Value& v, int32_t& out);

    Parser& p_;
};

bool Extractor::find_member(const Object& o, std::string_view name, uint8_t type,
                            uint8_t primitive, std::string_view class_name, const Value*& value) {
    // Searches by name, so the order of members in the stream does not matter. The declared type
    // is checked before the value is handed out, which lets callers read it without testing its
    // kind again for primitives.
    const ClassMeta& meta = p_.meta(o);
    for (size_t i = 0; i < meta.members.size(); ++i) {
        const Member& m = meta.members[i];
        if (m.name != name) continue;
        // For types without extra information the parser leaves primitive at 0 and class_name
        // empty, so callers pass exactly those and one comparison serves all types.
        if (m.type != type || m.primitive != primitive || m.class_name != class_name)
            return p_.fail(o.offset, std::string(meta.name) + "." + std::string(name) +
                                         ": expected " + describe(type, primitive, class_name) +
                                         ", found " + describe(m.type, m.primitive, m.class_name));
        value = &o.values[i];
        return true;
    }
    return p_.fail(o.offset, std::string(meta.name) + " has no member " + std::string(name));
}

bool Extractor::reference(const Value& v, std::string_view name, Object::Kind kind,
                          const Object*& o) {
    // Both steps are needed: a member declared as an array can be null, and the declaration says
    // nothing about the kind of record the id really leads to.
    if (v.kind != Value::ref) return p_.fail(v.offset, std::string(name) + " is null");
    o = &p_.target(v);
    if (o->kind != kind)
        return p_.fail(o->offset, std::string(name) + ": object " + std::to_string(o->id) +
                                      " has the wrong record kind");
    return true;
}

bool Extractor::table(const Value& v, const Field& f, std::vector<uint8_t>& out) {
    const Object* o = nullptr;
    if (!reference(v, f.name, Object::primitive_array, o)) return false;
    // The array's own record states its element type again, and that one decides how its bytes are
    // read, so the member's declaration is not enough.
    if (o->primitive != prim_boolean)
        return p_.fail(o->offset, std::string(f.name) + ": expected a Boolean array, found " +
                                      describe(bt_primitive_array, o->primitive, {}));
    // The length must match exactly; a shorter table is not padded, nor a longer one cut.
    if (o->length != f.table_size)
        return p_.fail(o->offset, std::string(f.name) + " has " + std::to_string(o->length) +
                                      " entries, expected " + std::to_string(f.table_size));
    copy_flags(p_.data(*o), o->length, out);
    return true;
}

// A boxed Int32: a typed primitive, or an object of the system class with its one field.
bool Extractor::item(const Value& v, int32_t& out) {
    // Starts at the element itself and is redirected to the m_value field for a boxed object, so
    // one check below serves both forms.
    const Value* value = &v;
    if (v.kind == Value::ref) {
        const Object& box = p_.target(v);
        // An object that is not a one-member System.Int32 leaves value on the reference, which the
        // check below then refuses.
        if (box.kind == Object::klass && p_.meta(box).name == int32_class &&
            p_.meta(box).members.size() == 1 &&
            !find_member(box, "m_value", bt_primitive, prim_int32, {}, value))
            return false;
    }
    if (value->kind != Value::primitive || value->primitive_type != prim_int32)
        return p_.fail(v.offset, "inv_arr: item " + std::to_string(v.slot) + " is not an Int32 value");
    out = value->as_i32();
    return true;
}

bool Extractor::inventory(const Value& v, std::vector<int32_t>& out) {
    const Object* list = nullptr;
    if (!reference(v, "inv_arr", Object::klass, list)) return false;
    const ClassMeta& meta = p_.meta(*list);
    if (meta.name != list_class)
        return p_.fail(list->offset, "inv_arr: expected " + std::string(list_class) + ", found " +
                                         std::string(meta.name));
    if (meta.members.size() != 3)
        return p_.fail(list->offset, "inv_arr: " + std::to_string(meta.members.size()) +
                                         " members, expected _items, _size and _version");
    // version_value is fetched to have its presence and type checked; the number itself is not
    // used.
    const Value *items_value = nullptr, *size_value = nullptr, *version_value = nullptr;
    if (!find_member(*list, "_items", bt_object_array, 0, {}, items_value) ||
        !find_member(*list, "_size", bt_primitive, prim_int32, {}, size_value) ||
        !find_member(*list, "_version", bt_primitive, prim_int32, {}, version_value))
        return false;
    const Object* items = nullptr;
    if (!reference(*items_value, "inv_arr._items", Object::object_array, items)) return false;
    int32_t size = size_value->as_i32();
    // The negative case is tested first so that the cast is sound. A list of 5 in an array of 8 is
    // normal: the spare elements are the list's unused capacity.
    if (size < 0 || static_cast<uint32_t>(size) > items->length)
        return p_.fail(size_value->offset, "inv_arr: _size " + std::to_string(size) +
                                               " does not fit its " +
                                               std::to_string(items->length) + " items");
    if (size_t(size) > save_max_inventory)
        return p_.fail(size_value->offset, "inv_arr: " + std::to_string(size) + " entries, over the " +
                                               std::to_string(save_max_inventory) + " the strip can hold");
    out.clear();
    // Elements were stored in rising slot order without the nulls, so a gap shows as a slot ahead
    // of out.size(). With _size 4 and slots 0, 1 and 3 stored, the third element has slot 3 while
    // out.size() is 2, and item 2 is reported as null.
    for (const Value& e : items->values) {
        if (e.slot >= static_cast<uint32_t>(size))
            return p_.fail(e.offset, "inv_arr: item " + std::to_string(e.slot) +
                                         " beyond _size is not null");
        if (e.slot != out.size())
            return p_.fail(e.offset, "inv_arr: item " + std::to_string(out.size()) + " is null");
        int32_t n = 0;
        if (!item(e, n)) return false;
        out.push_back(n);
    }
    // The loop sees a gap only when a stored element follows it. Nulls at the very end, such as
    // slots 0 and 1 with a _size of 3, are found here.
    if (out.size() != size_t(size))
        return p_.fail(items->offset, "inv_arr: item " + std::to_string(out.size()) + " is null");
    return true;
}

bool Extractor::extract(SaveRecord& out) {
    const Object& root = p_.root();
    if (root.kind != Object::klass)
        return p_.fail(root.offset, "the root object is not a class record");
    const ClassMeta& meta = p_.meta(root);
    if (meta.name != save_class)
        return p_.fail(root.offset, "the root class is \"" + std::string(meta.name) +
                                        "\", expected " + std::string(save_class));
    // With the count equal, names known to be unique and each expected name found below, the class
    // has exactly the expected members.
    if (meta.members.size() != save_field_count)
        return p_.fail(root.offset, std::string(save_class) + " has " +
                                        std::to_string(meta.members.size()) + " members, expected " +
                                        std::to_string(save_field_count));
    for (const Field& f : save_fields) {
        const Value* v = nullptr;
        if (!find_member(root, f.name, f.type, f.primitive, f.type == bt_system_class ? list_class : "",
                         v))
            return false;
        // Writes straight into out, so after a failure it can be partly filled;
        // decode_save_any_layout hands it on only on success.
        if (f.table) {
            if (!table(*v, f, out.*f.table)) return false;
        } else if (f.flag) {
            out.*f.flag = (v->bits & 0xff) != 0;
        } else if (f.number) {
            out.*f.number = v->as_i32();
        } else if (!inventory(*v, out.inv_arr)) {
            return false;
        }
    }
    return true;
}

// ---- the writer's own layout ----

// Reads a stream laid out byte for byte as encode_save writes it (as the reference serializer
// does too, so nearly every save), in one pass and taking each value from its place. Anything
// else, valid or not, is left to the parser, which takes every layout and names what is wrong:
// this reader accepts only streams the parser accepts, and reads the same record from them.
class WriterLayout {
public:
    // Keeps two pointers into the caller's bytes and moves at_ forward; it reports no reasons,
    // just a yes or no.
    explicit WriterLayout(std::span<const uint8_t> in) : at_(in.data()), end_(in.data() + in.size()) {}

    // False where the stream leaves the writer's layout; out is then partly filled.
    bool read(SaveRecord& out);

private:
    // Compares sizes instead of computing at_ + n, which could lie beyond the end of the buffer.
    bool has(size_t n) const { return n <= size_t(end_ - at_); }
    bool bytes(const uint8_t* expected, size_t n) {
        // at_ moves only on a match, and the size test comes first so that the comparison stays
        // inside the input.
        if (!has(n) || std::memcmp(at_, expected, n) != 0) return false;
        at_ += n;
        return true;
    }
    bool bytes(const std::vector<uint8_t>& expected) { return bytes(expected.data(), expected.size()); }
    bool u8(uint8_t& v) {
        if (!has(1)) return false;
        v = *at_++;
        return true;
    }
    bool i32(int32_t& v) {
        if (!has(4)) return false;
        v = static_cast<int32_t>(load_u32(at_));
        at_ += 4;
        return true;
    }
    bool is_u8(uint8_t expected) {
        uint8_t v = 0;
        return u8(v) && v == expected;
    }
    bool is_i32(int32_t expected) {
        int32_t v = 0;
        return i32(v) && v == expected;
    }

    const uint8_t* at_;
    const uint8_t* end_;
};

bool WriterLayout::read(SaveRecord& out) {
    const FixedParts& fixed = fixed_parts();
    // Settles the header, the library, the class name and all member names and types in one
    // comparison; from here on only values can differ.
    if (!bytes(fixed.head)) return false;
    int32_t next_ref = first_table_id;
    for (const Field& f : save_fields) {
        if (f.table || f.type == bt_system_class) {
            // The references must carry consecutive ids, 3 to 9 for the tables and 10 for the
            // list. Another numbering can be valid too, and is then left to the parser.
            if (!is_u8(rec_member_reference) || !is_i32(next_ref++)) return false;
        } else if (f.flag) {
            uint8_t b = 0;
            if (!u8(b)) return false;
            // Any nonzero byte counts as true, the same reading Extractor::extract gives.
            out.*f.flag = b != 0;
        } else if (!i32(out.*f.number)) {
            return false;
        }
    }
    int32_t table_id = first_table_id;
    for (const Field& f : save_fields) {
        if (!f.table) continue;
        // Each test consumes its bytes, so the order of the conditions is the order of the array
        // record: type, id, length, element type. The last one makes sure the whole table is there
        // before it is copied.
        if (!is_u8(rec_array_single_primitive) || !is_i32(table_id++) ||
            !is_i32(static_cast<int32_t>(f.table_size)) || !is_u8(prim_boolean) || !has(f.table_size))
            return false;
        copy_flags(at_, f.table_size, out.*f.table);
        at_ += f.table_size;
    }
    int32_t size = 0, version = 0, capacity = 0;
    // _items lies inside the fixed stretch, so the values left are _size and _version, followed by
    // the array record with its id and length.
    if (!bytes(fixed.list) || !i32(size) || !i32(version) || !is_u8(rec_array_single_object) ||
        !is_i32(items_id) || !i32(capacity))
        return false;
    // The parser's bounds on the list; _version is any number.
    if (size < 0 || size > capacity || size_t(size) > save_max_inventory ||
        size_t(capacity) > max_object_array)
        return false;
    // A record type byte, a primitive type byte and a 4-byte integer.
    constexpr size_t item_bytes = 6;
    // One check for all items lets the loop read without testing bounds. size is already known to
    // be within save_max_inventory, so the product and the resize stay small.
    if (!has(size_t(size) * item_bytes)) return false;
    out.inv_arr.resize(size_t(size));
    for (int32_t& n : out.inv_arr) {
        if (at_[0] != rec_member_primitive_typed || at_[1] != prim_int32) return false;
        n = static_cast<int32_t>(load_u32(at_ + 2));
        at_ += item_bytes;
    }
    // Not negative, because size > capacity was refused above. The capacity need not be what
    // list_capacity would choose; any accepted length works if the null run matches it.
    NullRun nulls(size_t(capacity - size));
    // Ending exactly at end_ matters: bytes after the message end are an error for the parser, so
    // they must not pass here.
    return bytes(nulls.bytes, nulls.size) && is_u8(rec_message_end) && at_ == end_;
}

}  // namespace

// Gives every table its full length, which both readers demand, so the result can be encoded and
// decoded again unchanged.
SaveRecord SaveRecord::fresh() {
    SaveRecord r;
    for (const Field& f : save_fields)
        if (f.table) (r.*f.table).assign(f.table_size, 0);
    // Five entries of 0, not an empty list.
    r.inv_arr.assign(5, 0);
    return r;
}

// Table lengths are written as they are in the record and not checked. A record whose tables do
// not have the sizes in save_fields gives a stream that decode_save refuses, so callers must keep
// them at full length.
std::vector<uint8_t> encode_save(const SaveRecord& record) {
    Writer w;
    // A size estimate that saves reallocations; the vector still grows if it falls short.
    w.out.reserve(2600 + record.inv_arr.size() * 8);
    const FixedParts& fixed = fixed_parts();
    w.part(fixed.head);
    int32_t next_ref = first_table_id;
    for (const Field& f : save_fields) {
        // Tables and the list are written as references here and their contents follow as separate
        // records, so the root's values stay compact.
        if (f.table || f.type == bt_system_class) {
            w.u8(rec_member_reference);
            w.i32(next_ref++);
        } else if (f.flag) {
            w.u8(record.*f.flag ? 1 : 0);
        } else {
            w.i32(record.*f.number);
        }
    }
    // The root refers to the tables, then to the list, by the ids their records are written under.
    ESCAPE_ASSERT(next_ref == list_id + 1);

    // Counts through the same ids again, in the same row order, so each array record gets the id
    // its reference used.
    int32_t table_id = first_table_id;
    for (const Field& f : save_fields) {
        if (!f.table) continue;
        const std::vector<uint8_t>& t = record.*f.table;
        w.u8(rec_array_single_primitive);
        w.i32(table_id++);
        w.i32(static_cast<int32_t>(t.size()));
        w.u8(prim_boolean);
        w.flags(t);
    }
    ESCAPE_ASSERT(table_id == list_id);

    const auto size = static_cast<int32_t>(record.inv_arr.size());
    w.part(fixed.list);
    w.i32(size);
    w.i32(size);  // _version: one change per append

    size_t capacity = list_capacity(record.inv_arr.size());
    w.u8(rec_array_single_object);
    w.i32(items_id);
    // The array is written at the list's capacity, not its size: five entries give a length of 8
    // and are followed by a run of three nulls.
    w.i32(static_cast<int32_t>(capacity));
    for (int32_t n : record.inv_arr) {
        w.u8(rec_member_primitive_typed);
        w.u8(prim_int32);
        w.i32(n);
    }
    w.nulls(capacity - record.inv_arr.size());
    w.u8(rec_message_end);
    // w.out is a member of a local object, so without the move it would be copied.
    return std::move(w.out);
}

DecodeResult decode_save(std::span<const uint8_t> bytes) {
    DecodeResult result;
    // emplace creates the record that the fast reader fills. If it gives up halfway, the
    // assignment replaces the whole result, so no partly filled record gets out.
    if (!WriterLayout(bytes).read(result.record.emplace())) result = decode_save_any_layout(bytes);
    return result;
}

DecodeResult decode_save_any_layout(std::span<const uint8_t> bytes) {
    DecodeResult result;
    // Refused before the parser exists, so the cost of an oversized stream does not depend on its
    // content.
    if (bytes.size() > max_stream) {
        result.error = "the stream of " + std::to_string(bytes.size()) +
                       " bytes is over the limit of " + std::to_string(max_stream);
        return result;
    }
    Parser parser(bytes);
    SaveRecord record;
    // The extractor runs only after a successful parse, as its lookups require. On failure the
    // record stays unset and the parser's message covers both stages.
    if (parser.parse() && Extractor(parser).extract(record))
        result.record = std::move(record);
    else
        result.error = parser.error();
    return result;
}

}  // namespace platform
