/*
 * Turns a save record into a pasteable text and back. Export encodes the record, takes the
 * checksum of that stream, compresses it and spells header and packed bytes in the alphabet;
 * import undoes these steps in reverse and stops at the first one that fails, with a message for
 * the player. Both directions share the dictionary, the token limits and the varint form, so a
 * change to one side must be made on the other. The checksum covers the uncompressed stream, so it
 * also checks the decompression.
 */
#include "core/progress_text.hpp"

#include <cstdint>
#include <span>
#include <vector>

#include "core/crc32.hpp"
#include "core/save_file.hpp"

namespace core {

namespace {

// Import refuses any other number. A change to the layout, the tokens or the dictionary's bytes
// needs a new one, or older texts get past this test and are then reported as damaged.
constexpr uint8_t text_version = 1;
constexpr size_t header_bytes = 1 + 4;
// The limits follow from the token byte: its low seven bits hold 0 to 127, meaning 1 to 128
// literals or a copy of 3 to 130 bytes.
constexpr size_t min_match = 3, max_match = 127 + min_match, max_literals = 128;
// How far back the coder looks; the dictionary and a typical save fit well inside.
constexpr size_t window = 1 << 15;
// Bounds the search time at each position. A better match further down the chain is missed, which
// costs only size; the decoder does not depend on this value.
constexpr int max_chain = 64;
// Four characters carry three bytes; a text longer than the largest stream could be is refused
// before anything is decoded.
constexpr size_t max_text_chars = (SaveFile::max_bytes + SaveFile::max_bytes / 64 + 64) / 3 * 4;

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The window every text starts from; the same bytes on both sides, or the checksum fails.
const std::vector<uint8_t>& dictionary() {
    static const std::vector<uint8_t> bytes = platform::encode_save(platform::SaveRecord::fresh());
    return bytes;
}

// Seven bits per byte, lowest first, with the high bit set on all but the last: 300 becomes 0xAC
// 0x02, and 0 is a single zero byte.
void put_varint(std::vector<uint8_t>& out, size_t v) {
    while (v >= 0x80) {
        out.push_back(uint8_t(v | 0x80));
        v >>= 7;
    }
    out.push_back(uint8_t(v));
}

// A greedy coder: at each position it takes the longest match found among earlier positions with
// the same hash, or else sets the byte aside as a literal. Dictionary and input lie in one buffer,
// so a distance can reach back into the dictionary without a special case.
std::vector<uint8_t> compress(std::span<const uint8_t> input) {
    const std::vector<uint8_t>& dict = dictionary();
    std::vector<uint8_t> all(dict);
    all.insert(all.end(), input.begin(), input.end());
    const size_t start = dict.size();

    constexpr size_t hash_size = 1 << 14;
    // head holds the newest position for each hash and prev links each position to the next older
    // one; -1 ends a chain.
    std::vector<int64_t> head(hash_size, -1), prev(all.size(), -1);
    auto hash_at = [&](size_t i) {
        return ((uint32_t(all[i]) << 10) ^ (uint32_t(all[i + 1]) << 5) ^ all[i + 2]) & (hash_size - 1);
    };
    auto insert = [&](size_t i) {
        // The hash reads three bytes, so the last two positions of the buffer cannot be entered.
        if (i + min_match > all.size()) return;
        const size_t h = hash_at(i);
        prev[i] = head[h];
        head[h] = int64_t(i);
    };
    // The dictionary is entered before any input is coded, so even the first bytes can be copied
    // from it.
    for (size_t i = 0; i < start; ++i) insert(i);

    std::vector<uint8_t> out;
    std::vector<uint8_t> literals;
    // Pending literals must go out before a copy token and once more at the end, or the decoder
    // would rebuild the bytes out of order. A run of 300 is split into 128, 128 and 44.
    auto flush_literals = [&] {
        for (size_t at = 0; at < literals.size(); at += max_literals) {
            const size_t n = std::min(max_literals, literals.size() - at);
            out.push_back(uint8_t(n - 1));
            out.insert(out.end(), literals.begin() + at, literals.begin() + at + n);
        }
        literals.clear();
    };
    size_t i = start;
    while (i < all.size()) {
        size_t best_len = 0, best_dist = 0;
        if (i + min_match <= all.size()) {
            int64_t candidate = head[hash_at(i)];
            for (int chain = 0; candidate >= 0 && chain < max_chain; ++chain, candidate = prev[candidate]) {
                const size_t c = size_t(candidate);
                // Positions along a chain only get older, so the rest would be too far back as
                // well.
                if (i - c > window) break;
                // Counting starts at 0 because different bytes can share a hash. The match may run
                // on past i into the bytes being coded; the decoder copies byte by byte, so such
                // an overlap works.
                size_t len = 0;
                while (len < max_match && i + len < all.size() && all[c + len] == all[i + len]) ++len;
                // With a strict comparison the nearest of equally long matches wins, and a smaller
                // distance never needs a longer varint.
                if (len > best_len) {
                    best_len = len;
                    best_dist = i - c;
                }
            }
        }
        if (best_len >= min_match) {
            flush_literals();
            out.push_back(uint8_t(0x80 + best_len - min_match));
            put_varint(out, best_dist);
            // The positions inside the copied stretch are entered too, so later matches can start
            // within it.
            for (size_t k = 0; k < best_len; ++k) insert(i + k);
            i += best_len;
        } else {
            literals.push_back(all[i]);
            insert(i);
            ++i;
        }
    }
    flush_literals();
    return out;
}

// Three bytes give four characters; one or two left over give two or three, with the unused low
// bits zero. The single byte 0x01 becomes "AQ": its top six bits are 0, and the remaining two,
// shifted up by four, make 16.
std::string to_text(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        for (int shift : {18, 12, 6, 0}) out.push_back(alphabet[(v >> shift) & 63]);
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (rest == 2) v |= uint32_t(bytes[i + 1]) << 8;
        out.push_back(alphabet[(v >> 18) & 63]);
        out.push_back(alphabet[(v >> 12) & 63]);
        if (rest == 2) out.push_back(alphabet[(v >> 6) & 63]);
    }
    return out;
}

// The inverse of alphabet; the two must be changed together. -1 marks a character outside it.
int digit_of(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

ImportedProgress refuse(std::string why) { return {std::nullopt, std::move(why)}; }

// The bytes of the text, or the reason it is not one.
std::optional<std::vector<uint8_t>> from_text(std::string_view text, std::string& error) {
    std::vector<int> digits;
    for (size_t i = 0; i < text.size(); ++i) {
        if (is_space(text[i])) continue;
        const int d = digit_of(text[i]);
        if (d < 0) {
            // The position counts from 1 and includes spaces and line breaks, so it fits the text
            // as pasted.
            error = "it holds a character that no progress text has, at position " + std::to_string(i + 1);
            return std::nullopt;
        }
        if (digits.size() == max_text_chars) {
            error = "it is too long";
            return std::nullopt;
        }
        digits.push_back(d);
    }
    if (digits.empty()) {
        error = "it is empty";
        return std::nullopt;
    }
    // A single character left over carries six bits, too few for a byte, so no complete text has
    // this length.
    if (digits.size() % 4 == 1) {
        error = "it is cut short";
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    out.reserve(digits.size() / 4 * 3 + 2);
    size_t i = 0;
    for (; i + 4 <= digits.size(); i += 4) {
        const uint32_t v = (uint32_t(digits[i]) << 18) | (uint32_t(digits[i + 1]) << 12) |
                           (uint32_t(digits[i + 2]) << 6) | uint32_t(digits[i + 3]);
        out.push_back(uint8_t(v >> 16));
        out.push_back(uint8_t(v >> 8));
        out.push_back(uint8_t(v));
    }
    const size_t rest = digits.size() - i;
    if (rest > 0) {
        // "AQ" gives 0x010000, whose low 16 bits are clear, and yields the byte 0x01; "AR" gives
        // 0x011000 and is refused. One byte string thus has just one spelling, apart from spacing.
        uint32_t v = (uint32_t(digits[i]) << 18) | (uint32_t(digits[i + 1]) << 12);
        if (rest == 3) v |= uint32_t(digits[i + 2]) << 6;
        // The unused low bits of the last character are zero in every text we write.
        if ((rest == 2 && (v & 0xFFFF)) || (rest == 3 && (v & 0xFF))) {
            error = "its last character is wrong";
            return std::nullopt;
        }
        out.push_back(uint8_t(v >> 16));
        if (rest == 3) out.push_back(uint8_t(v >> 8));
    }
    return out;
}

// Reads at most five bytes and moves at past those it consumed, also on failure. False means that
// the input ended or that the fifth byte still announced another.
bool get_varint(std::span<const uint8_t> in, size_t& at, size_t& value) {
    value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        if (at >= in.size()) return false;
        const uint8_t b = in[at++];
        value |= size_t(b & 0x7F) << shift;
        if (!(b & 0x80)) return true;
    }
    return false;
}

// The caller must have bounded length, because the buffer is reserved from it before any token is
// read.
std::optional<std::vector<uint8_t>> decompress(std::span<const uint8_t> in, size_t length, std::string& error) {
    const std::vector<uint8_t>& dict = dictionary();
    std::vector<uint8_t> all;
    all.reserve(dict.size() + length);
    all.insert(all.end(), dict.begin(), dict.end());
    const size_t end = dict.size() + length;
    size_t at = 0;
    while (at < in.size()) {
        const uint8_t c = in[at++];
        if (c < 0x80) {
            const size_t n = size_t(c) + 1;
            // Neither subtraction can wrap: at never passes the input's end, and all never grows
            // beyond end.
            if (n > in.size() - at || n > end - all.size()) {
                error = "it is damaged (a run of bytes overruns it)";
                return std::nullopt;
            }
            all.insert(all.end(), in.begin() + at, in.begin() + at + n);
            at += n;
        } else {
            const size_t n = size_t(c - 0x80) + min_match;
            size_t distance = 0;
            if (!get_varint(in, at, distance)) {
                error = "it is cut short";
                return std::nullopt;
            }
            if (distance == 0 || distance > all.size() || n > end - all.size()) {
                error = "it is damaged (a copy reaches outside it)";
                return std::nullopt;
            }
            const size_t from = all.size() - distance;
            // Must stay a forward copy byte by byte, since source and target may overlap: distance
            // 1 with n = 5 repeats the last byte five times.
            for (size_t k = 0; k < n; ++k) all.push_back(all[from + k]);
        }
    }
    // The tokens ran out before the declared length was reached; going over it was already refused
    // inside the loop.
    if (all.size() != end) {
        error = "it is cut short";
        return std::nullopt;
    }
    return std::vector<uint8_t>(all.begin() + std::ptrdiff_t(dict.size()), all.end());
}

}  // namespace

std::string export_progress(const platform::SaveRecord& record) {
    const std::vector<uint8_t> stream = platform::encode_save(record);
    std::vector<uint8_t> bytes{text_version};
    const uint32_t crc = crc32(stream);
    for (int k = 0; k < 4; ++k) bytes.push_back(uint8_t(crc >> (8 * k)));
    put_varint(bytes, stream.size());
    const std::vector<uint8_t> packed = compress(stream);
    bytes.insert(bytes.end(), packed.begin(), packed.end());
    return to_text(bytes);
}

ImportedProgress import_progress(std::string_view text) {
    std::string error;
    std::optional<std::vector<uint8_t>> bytes = from_text(text, error);
    if (!bytes) return refuse(error);
    // The shortest header is six bytes: the version, four of checksum and at least one for the
    // length.
    if (bytes->size() < header_bytes + 1) return refuse("it is cut short");
    if ((*bytes)[0] != text_version)
        return refuse("it was made by another version of the game (text version " + std::to_string((*bytes)[0]) + ")");
    uint32_t crc = 0;
    for (int k = 0; k < 4; ++k) crc |= uint32_t((*bytes)[1 + k]) << (8 * k);
    size_t at = header_bytes, length = 0;
    if (!get_varint(*bytes, at, length)) return refuse("it is cut short");
    if (length > SaveFile::max_bytes) return refuse("it is damaged (it claims a save larger than any the game writes)");
    std::optional<std::vector<uint8_t>> stream =
        decompress(std::span<const uint8_t>(*bytes).subspan(at), length, error);
    if (!stream) return refuse(error);
    // The checksum is compared before decode_save, so a garbled text is reported as damaged and
    // not as an unreadable save.
    if (crc32(*stream) != crc) return refuse("it is damaged (its checksum does not match)");
    platform::DecodeResult decoded = platform::decode_save(*stream);
    if (!decoded.record) return refuse("it does not hold a readable save (" + decoded.error + ")");
    return {std::move(decoded.record), {}};
}

}  // namespace core
