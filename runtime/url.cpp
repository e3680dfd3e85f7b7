/*
 * Escapes text byte by byte for use in a URL; multi-byte characters become several escapes.
 */
#include "runtime/url.hpp"

namespace platform {

std::string percent_encode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        // Spelled out rather than std::isalnum: that one follows the locale.
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += char(c);
        } else {
            out += '%';
            // High half first: a space, 0x20, becomes %20. The unsigned loop variable keeps both
            // indexes within 0 to 15 for bytes above 127.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace platform
