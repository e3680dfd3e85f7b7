// The command line of the desktop and headless front-ends: what each flag sets, and the
// refusals that must stop a run before it starts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/options.hpp"

namespace {

// Carries everything a parse yields, so a test can look at the options after success or at the
// error text after a refusal.
struct Parsed {
    bool ok = false;
    app::Options options;
    std::string error;
};

// Runs the parser on words given without the program name. The vector is taken by value because
// the parser needs writable char pointers into its strings.
Parsed parse(std::vector<std::string> words) {
    // Must come before the pointers are collected: inserting moves the strings and would leave
    // earlier pointers dangling. Parsing then starts at index 1, past this word.
    words.insert(words.begin(), "escape");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    Parsed p;
    p.ok = app::parse_options(int(argv.size()), argv.data(), 1, p.options, p.error);
    return p;
}

// A command line that must parse, with a predicate over the resulting options; a predicate can
// check several fields at once, including those that must keep their defaults.
struct Accepted {
    const char* name;
    std::vector<std::string> words;
    std::function<bool(const app::Options&)> holds;
};

// Settings are kept as raw text in the order given, so "a=b=c" must arrive whole and not be split
// at its second equals sign.
TEST(Options, FlagsSetWhatTheySay) {
    const std::vector<Accepted> cases{
        {"defaults", {}, [](const app::Options& o) {
             return !o.headless && !o.new_game && !o.fullscreen && o.scene == "scene.json" && !o.save_dir &&
                    o.screen_width == 1600 && o.screen_height == 720 && !o.content.empty();
         }},
        {"new game", {"--new-game"}, [](const app::Options& o) { return o.new_game && !o.headless; }},
        {"new game headless", {"--headless", "--new-game", "--save-dir", "/tmp/s"},
         [](const app::Options& o) { return o.new_game && o.headless && o.save_dir == "/tmp/s"; }},
        {"fullscreen", {"--fullscreen"}, [](const app::Options& o) { return o.fullscreen; }},
        {"screen", {"--screen", "1280x576"}, [](const app::Options& o) { return o.screen_width == 1280 && o.screen_height == 576; }},
        {"settings keep their order", {"--set", "game_title=My Room", "--set", "a=b=c"},
         [](const app::Options& o) { return o.settings == std::vector<std::string>{"game_title=My Room", "a=b=c"}; }},
        {"script with headless", {"--headless", "--script", "s.txt"}, [](const app::Options& o) { return o.script == "s.txt"; }},
        {"script in the window", {"--script", "s.txt"}, [](const app::Options& o) { return o.script == "s.txt" && !o.headless; }},
        {"help", {"--help"}, [](const app::Options& o) { return o.help; }},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.name);
        const Parsed p = parse(c.words);
        // Stops the test at the first refused line and prints the parser's reason, since the
        // predicate would mean nothing on options from a failed parse.
        ASSERT_TRUE(p.ok) << p.error;
        EXPECT_TRUE(c.holds(p.options));
    }
}

// The error is compared as a whole, so rewording a message means changing it here too. "8x8" has
// the right form but is still refused, with the same message as the malformed "1280".
TEST(Options, BadCommandLinesAreRefusedWithTheReason) {
    const struct {
        std::vector<std::string> words;
        const char* error;
    } cases[] = {
        {{"--new-gam"}, "unknown flag --new-gam"},
        {{"--scene"}, "--scene needs a value"},
        {{"--screen", "1280"}, "--screen takes WIDTHxHEIGHT, not 1280"},
        {{"--screen", "8x8"}, "--screen takes WIDTHxHEIGHT, not 8x8"},
        {{"--set", "=x"}, "--set takes KEY=VALUE, not =x"},
        {{"--frames", "0"}, "--frames takes a positive whole number, not 0"},
        {{"--platform", "amiga"}, "unknown platform amiga (android, web, ios, other)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const Parsed p = parse(c.words);
        EXPECT_FALSE(p.ok);
        EXPECT_EQ(p.error, c.error);
    }
}

// The flags are listed by hand, so a new flag has to be added here to have its help text checked.
TEST(Options, HelpNamesEveryFlagItParses) {
    const std::string help = app::usage();
    for (const char* flag : {"--headless", "--scene", "--content", "--save-dir", "--script", "--screenshots", "--platform",
                             "--ads", "--set", "--log-level", "--seed", "--screen", "--fullscreen", "--frames",
                             "--new-game", "--help"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
}

}  // namespace
