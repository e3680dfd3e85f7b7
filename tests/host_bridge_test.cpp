// Text handed to page script must stay a string: no quote, backslash or tag may end it.
#include <gtest/gtest.h>

#include <sstream>

#include "runtime/host_bridge.hpp"

using namespace platform;

TEST(JsStringLiteral, EscapesEverythingThatCouldEndTheLiteral) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"https://example.org/a?b=1", "\"https://example.org/a?b=1\""},
        {"x\"); alert(1); (\"", "\"x\\\"); alert(1); (\\\"\""},
        {"a'b`c", "\"a\\x27b\\x60c\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"line\nbreak\r\t", "\"line\\nbreak\\r\\t\""},
        {"</script><script>", "\"\\x3C/script>\\x3Cscript>\""},
        {std::string("nul\0x", 5), "\"nul\\x00x\""},
        {"\xE2\x80\xA8", "\"\\u2028\""},
        {"caf\xC3\xA9", "\"caf\xC3\xA9\""},
        {"", "\"\""},
    };
    for (auto& c : cases) EXPECT_EQ(js_string_literal(c.in), c.out) << c.in;
}

// A call goes both to the stream and to the in-memory list, and a call without arguments still
// prints an empty args array.
TEST(RecordingHost, PrintsEachCallAsOneJsonLine) {
    std::ostringstream out;
    RecordingHost host(&out);
    host.send_message_fun("Room_Quest_1", "pass_coins", "10");
    host.SyncFiles();
    EXPECT_EQ(out.str(),
              "{\"host\":\"send_message_fun\",\"args\":[\"Room_Quest_1\",\"pass_coins\",\"10\"]}\n"
              "{\"host\":\"SyncFiles\",\"args\":[]}\n");
    EXPECT_EQ(host.count("SyncFiles"), 1u);
    EXPECT_EQ(host.calls()[0], (HostCall{"send_message_fun", {"Room_Quest_1", "pass_coins", "10"}}));
}
