// How scene data's numbers read: the one reading of a number written as text, the number after
// a name's prefix (exact or free characters), and the one spelling under which the game finds
// object n by name.
#include "runtime/decimal_number.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

using platform::Prefix;

// An empty number means that the text is refused. The last test uses the same type with whole
// names as text.
struct Reading {
    std::string_view text;
    std::optional<int> number;
};

// Only blanks may surround the number, not tabs or line ends, and a minus must touch its digits.
// The ends of the int range are accepted and one step beyond is refused, not wrapped.
TEST(DecimalNumber, ReadsTheWholeTextAsOneInt) {
    const Reading cases[] = {
        {"0", 0},
        {"12", 12},
        {"007", 7},
        {"-3", -3},
        {" 4", 4},
        {"4  ", 4},
        {"  15 ", 15},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"+3", std::nullopt},
        {"3x", std::nullopt},
        {"x3", std::nullopt},
        {"1 2", std::nullopt},
        {"1,2", std::nullopt},
        {"1.5", std::nullopt},
        {"\t4", std::nullopt},
        {"4\n", std::nullopt},
        {"- 3", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    // The quotes make leading and trailing blanks visible in a failure message.
    for (const Reading& c : cases) EXPECT_EQ(platform::decimal_number(c.text), c.number) << '"' << c.text << '"';
}

struct NameCase {
    std::string_view name;
    std::string_view prefix;
    std::optional<int> exact;  // with Prefix::exact
    std::optional<int> free;   // with Prefix::free
};

// Exact compares the prefix, case included; free only skips as many characters as the prefix has.
// So "spot12" after "zoom" is refused by exact, while free drops four characters and reads 12. The
// rest follows the rules of decimal_number, which is why "zoom 3" gives 3.
TEST(NumberAfter, ReadsTheRestOfTheNameAfterItsPrefix) {
    const NameCase cases[] = {
        {"zoom12", "zoom", 12, 12},
        {"spot12", "zoom", std::nullopt, 12},
        {"card5", "door", std::nullopt, 5},
        {"jmp5", "jmp", 5, 5},
        {"b3", "b", 3, 3},
        {"zoom", "zoom", std::nullopt, std::nullopt},
        {"zoo", "zoom", std::nullopt, std::nullopt},
        {"", "zoom", std::nullopt, std::nullopt},
        {"zoomX", "zoom", std::nullopt, std::nullopt},
        {"zoom12a", "zoom", std::nullopt, std::nullopt},
        {"zoom-3", "zoom", -3, -3},
        {"zoom 3", "zoom", 3, 3},
        {"Zoom3", "zoom", std::nullopt, 3},
        {"board10", "board", 10, 10},
        {"key_hit1", "board", std::nullopt, std::nullopt},  // "it1" after five characters
        {"12", "", 12, 12},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(platform::number_after(c.name, c.prefix, Prefix::exact), c.exact) << c.name << " after " << c.prefix;
        EXPECT_EQ(platform::number_after(c.name, c.prefix, Prefix::free), c.free) << c.name << " after " << c.prefix;
    }
    // With Prefix::free this name would give 7, so an empty result shows which mode is the
    // default.
    EXPECT_EQ(platform::number_after("view7", "zoom"), std::nullopt) << "the prefix is exact unless told";
}

// Stricter than number_after: the prefix and the number put together again must give the same
// name. "Bg012" would read as 12, but 12 is spelled "Bg12", so it is refused; "Bg-0" fails the
// same way against "Bg0".
TEST(NumberOfName, TakesOnlyTheSpellingTheGameBuilds) {
    const Reading cases[] = {
        {"Bg1", 1},
        {"Bg12", 12},
        {"Bg0", 0},
        {"Bg-1", -1},
        {"Bg012", std::nullopt},
        {"Bg 1", std::nullopt},
        {"Bg1 ", std::nullopt},
        {"Bg-0", std::nullopt},
        {"Bg", std::nullopt},
        {"bg1", std::nullopt},
        {"Bg1a", std::nullopt},
    };
    for (const Reading& c : cases) EXPECT_EQ(platform::number_of_name(c.text, "Bg"), c.number) << c.text;
}

}  // namespace
