// Log lines quote content (names, addresses, file text): whatever it holds, a line stays one
// line of plain text.
#include "runtime/log.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Log, ControlBytesAreEscaped) {
    struct Row {
        std::string text;
        const char* logged;
    } rows[] = {
        {"plain text, ünïcode kept", "plain text, ünïcode kept"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"two\nlines\r", "two\\x0alines\\x0d"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"tab\tand delete\x7f", "tab\\x09and delete\\x7f"},
    };
    for (const Row& row : rows) {
        platform::log::Capture log;
        platform::log::warning(row.text);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].text, row.logged);
    }
}

}  // namespace
