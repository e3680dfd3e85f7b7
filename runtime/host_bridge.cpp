/*
 * Escapes text byte by byte into a JavaScript literal, and separately keeps a list of host calls
 * that can be printed and answered as they happen.
 */
#include "runtime/host_bridge.hpp"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "runtime/json_line.hpp"

namespace platform {

std::string js_string_literal(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and break the
        // comparisons below.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '<': out += "\\x3C"; break;  // keeps "</script>" out of an inline page script
            case '\'': out += "\\x27"; break;
            case '`': out += "\\x60"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char buf[8];
                    // Two digits are always written, as a \x escape requires: byte 1 becomes \x01,
                    // and a digit following it in the text stays separate.
                    std::snprintf(buf, sizeof buf, "\\x%02X", c);
                    out += buf;
                } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                           (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
                    // U+2028 and U+2029 end a line inside older script parsers.
                    out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
                    // The loop's own step passes the third byte of the sequence.
                    i += 2;
                } else {
                    out += char(c);
                }
        }
    }
    return out + "\"";
}

size_t RecordingHost::count(const std::string& name) const {
    size_t n = 0;
    for (auto& c : calls_) n += c.name == name;
    return n;
}

void RecordingHost::record(HostCall call) {
    // Printed before the move below empties the call.
    write_json_line(out_, {{"host", call.name}, {"args", call.args}});
    calls_.push_back(std::move(call));
    // The call is already stored when the callback runs. The reference points into calls_, so the
    // callback must not use it after making another host call or clearing the list.
    if (on_call) on_call(calls_.back());
}

}  // namespace platform
