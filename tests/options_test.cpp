// The command line of the desktop and headless front-ends: what each flag sets, and the
// refusals that must stop a run before it starts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/options.hpp"

namespace {

// Holds all that a parse leaves behind, so a test can look at the options after success and at the
// reason after a refusal.
struct Parsed {
    bool ok = false;
    app::Options options;
    std::string error;
};

// Takes the words by value because argv needs writable strings. "escape" stands in for the program
// name and must be inserted before the pointers are taken, as an insert afterwards could move the
// strings and leave argv dangling.
Parsed parse(std::vector<std::string> words) {
    words.insert(words.begin(), "escape");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    Parsed p;
    // Unlike the argv of main, this one has no closing null pointer, so the count is the only
    // bound.
    p.ok = app::parse_options(int(argv.size()), argv.data(), 1, p.options, p.error);
    return p;
}

// Each `holds` checks just the fields its case is about; a flag that also changed another field
// shows up only where the predicate reads that field.
struct Accepted {
    const char* name;
    std::vector<std::string> words;
    std::function<bool(const app::Options&)> holds;
};

TEST(Options, FlagsSetWhatTheySay) {
    // The defaults come first, with no words at all. A setting is kept whole and in order, so
    // "a=b=c" is not cut at its second equals sign. The two translated scripts share one field:
    // with --pad-script followed by --keys-script, the later path stays and translate_to_pad is
    // false again.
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
        {"short help", {"-h"}, [](const app::Options& o) { return o.help; }},
        {"keyboard script", {"--keys-script", "k.txt"},
         [](const app::Options& o) { return o.translated_script == "k.txt" && !o.translate_to_pad; }},
        {"the last translation holds", {"--pad-script", "p.txt", "--keys-script", "k.txt"},
         [](const app::Options& o) { return o.translated_script == "k.txt" && !o.translate_to_pad; }},
        {"controller script", {"--pad-script", "p.txt"},
         [](const app::Options& o) { return o.translated_script == "p.txt" && o.translate_to_pad; }},
        {"ads", {"--ads", "empty"}, [](const app::Options& o) { return o.ads == platform::AdFill::empty; }},
        {"seed and frames", {"--seed", "7", "--frames", "30"}, [](const app::Options& o) { return o.seed == 7u && o.frames == 30; }},
        {"scene and content", {"--scene", "s.json", "--content", "c"},
         [](const app::Options& o) { return o.scene == "s.json" && o.content == "c"; }},
        {"strict, screenshots", {"--strict", "--screenshots", "shots"},
         [](const app::Options& o) { return o.strict && o.screenshots == "shots"; }},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.name);
        const Parsed p = parse(c.words);
        // A refusal ends the test here and prints the parser's reason, since the options of a
        // failed parse say nothing about the flag.
        ASSERT_TRUE(p.ok) << p.error;
        EXPECT_TRUE(c.holds(p.options));
    }
}

// The messages are compared in full, so their wording is fixed by this table and a change to the
// parser's text must be made here too.
TEST(Options, BadCommandLinesAreRefusedWithTheReason) {
    // Covers flags that do not exist, values that are absent and values out of range. "8x8" has
    // the right form but is refused with the same message as "1280", and "=x" fails because the
    // key before the equals sign is empty. A bare word such as scene.json is treated as an unknown
    // flag and not as a scene.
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
        {{"--ads", "maybe"}, "unknown ad mode maybe (fill, empty, fail)"},
        {{"--log-level", "loud"}, "unknown log level loud"},
        {{"--seed", "-1"}, "--seed takes a whole number, not -1"},
        {{"--frames"}, "--frames needs a value"},
        {{"--keys-script"}, "--keys-script needs a value"},
        {{"scene.json"}, "unknown flag scene.json"},
        // Read in order: the first fault is the one named.
        {{"--seed", "x", "--bogus"}, "--seed takes a whole number, not x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const Parsed p = parse(c.words);
        // Expectations that do not stop the test let the remaining command lines run after a
        // failure, and the trace names the one that failed.
        EXPECT_FALSE(p.ok);
        EXPECT_EQ(p.error, c.error);
    }
}

// The list is written by hand, so a new flag is checked only once it is added here. A failure
// prints the flag that the help text lacks.
TEST(Options, HelpNamesEveryFlagItParses) {
    const std::string help = app::usage();
    for (const char* flag : {"--headless", "--scene", "--content", "--save-dir", "--script", "--screenshots", "--platform",
                             "--ads", "--set", "--log-level", "--seed", "--screen", "--fullscreen", "--frames",
                             "--new-game", "--help"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
}

}  // namespace
