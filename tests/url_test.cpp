/*
 * Runs a table of texts through percent_encode: unreserved bytes must come back unchanged, other
 * bytes as a percent sign and two upper-case hex digits.
 */
#include "runtime/url.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EncodeCase {
    const char* what;
    // A std::string, because one case contains a NUL, where a C string would end.
    std::string text;
    const char* encoded;
};

const EncodeCase encode_cases[] = {
    {"empty", "", ""},
    {"unreserved kept", "AZaz09-._~", "AZaz09-._~"},
    {"query delimiters", "a&b=c?d#e", "a%26b%3Dc%3Fd%23e"},
    {"path and percent", "/x%y+", "%2Fx%25y%2B"},
    {"space", "a b", "a%20b"},
    {"nul and control", std::string("\0\x1f\x7f", 3), "%00%1F%7F"},
    {"high bytes upper hex", "\xc3\xa9\xff", "%C3%A9%FF"},
};

TEST(PercentEncode, EncodesAllButUnreservedBytes) {
    for (const EncodeCase& c : encode_cases) EXPECT_EQ(platform::percent_encode(c.text), c.encoded) << c.what;
}

}  // namespace
