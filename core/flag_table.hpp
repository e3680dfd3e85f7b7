#pragma once
// A fixed-size table of flags indexed by the numbers that scene data gives objects, zoom views,
// doors and clues. Those numbers come from scene files, so an index outside the table is a scene
// fault: it is logged and reads as false; it never reaches memory outside the table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/log.hpp"

namespace core {

template <size_t N>
class FlagTable {
public:
    // `name` is the table's field name, for the fault lines.
    explicit constexpr FlagTable(const char* name) : name_(name) {}

    static constexpr int size() { return int(N); }
    const char* name() const { return name_; }

    bool operator[](int index) const {
        if (!in_range(index, "read")) return false;
        return flags_[size_t(index)];
    }
    void set(int index, bool on) {
        if (in_range(index, "set")) flags_[size_t(index)] = on;
    }
    void clear() { flags_.fill(false); }

    const bool* begin() const { return flags_.data(); }
    const bool* end() const { return flags_.data() + N; }

    // Indices of the set entries, ascending.
    std::vector<int> set_indices() const {
        std::vector<int> out;
        for (size_t i = 0; i < N; ++i)
            if (flags_[i]) out.push_back(int(i));
        return out;
    }

    // The save record's form: one byte per entry, 1 for set.
    std::vector<uint8_t> to_bytes() const { return std::vector<uint8_t>(begin(), end()); }
    // Takes the entries of a save record's table (non-zero is set); false, and nothing changes,
    // when its length is not N.
    bool assign(std::span<const uint8_t> bytes) {
        if (bytes.size() != N) return false;
        for (size_t i = 0; i < N; ++i) flags_[i] = bytes[i] != 0;
        return true;
    }

    friend bool operator==(const FlagTable& a, const FlagTable& b) { return a.flags_ == b.flags_; }

private:
    bool in_range(int index, const char* what) const {
        if (index >= 0 && size_t(index) < N) return true;
        platform::log::error(std::string(name_) + "[" + std::to_string(index) + "]: " + what +
                             " outside the table (0 to " + std::to_string(N - 1) + ")");
        return false;
    }

    const char* name_;
    std::array<bool, N> flags_{};
};

}  // namespace core
