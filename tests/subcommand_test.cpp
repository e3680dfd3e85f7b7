// The tool commands' words as the one reader takes them: --help, a missing value, an unknown word,
// a second scene, a refused value, each named in the command's own words, and the dispatcher's
// table as `escape --help` lists it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/subcommand.hpp"
#include "support/escape_process.hpp"
#include "support/tool_command.hpp"

namespace {

using testing_support::run_tool;

// The rows also fix which complaint wins. `validate --content=dir` is a well-formed flag, so the
// missing scene is what gets reported, while `validate --content` fails on the flag itself. In
// `audit - b.json` the lone "-" counts as a scene, which makes b.json the second one. `screenshots
// --out o --content c` names --scene, and the --out complaint comes only once a scene is given.
TEST(Subcommand, MisusesAreRefusedWithTheReasonAndTheUsage) {
    const struct {
        // The command's name comes first, then its arguments, without the program's own name in
        // front.
        std::vector<std::string> words;
        const char* reason;  // the first line on standard error
        // Compared as a prefix, so a row stays valid when flags are added further along the usage
        // text.
        const char* usage;   // the start of what follows it
    } cases[] = {
        {{"validate", "a.json", "--contents"}, "escape validate: unknown flag --contents", "usage: escape validate SCENE"},
        {{"validate", "a.json", "b.json"}, "escape validate: one scene file at a time", "usage: escape validate SCENE"},
        {{"validate", "--content"}, "escape validate: --content needs a folder", "usage: escape validate SCENE"},
        {{"validate", "--content=dir"}, "escape validate: no scene file given", "usage: escape validate SCENE"},
        {{"audit", "-x"}, "escape audit: unknown flag -x", "usage: escape audit SCENE [--json]"},
        {{"audit", "--json"}, "escape audit: no scene file given", "usage: escape audit SCENE [--json]"},
        {{"audit", "-", "b.json"}, "escape audit: one scene file at a time", "usage: escape audit SCENE [--json]"},
        {{"screenshots", "--scene"}, "escape screenshots: --scene needs a value", "usage: escape screenshots --scene"},
        {{"screenshots", "scene.json"}, "escape screenshots: unknown argument scene.json",
         "usage: escape screenshots --scene"},
        {{"screenshots", "--out", "o", "--content", "c"}, "escape screenshots: no --scene given",
         "usage: escape screenshots --scene"},
        {{"screenshots", "--scene", "s.json"}, "escape screenshots: no --out folder given",
         "usage: escape screenshots --scene"},
        // A refused value stops the reading where it stands, before a later unknown word.
        {{"screenshots", "--settle", "61", "--bogus"}, "escape screenshots: --settle takes seconds from 0 to 60, not 61",
         "usage: escape screenshots --scene"},
        {{"screenshots", "--settle", ""}, "escape screenshots: --settle takes seconds from 0 to 60, not ",
         "usage: escape screenshots --scene"},
        {{"hint"}, "escape hint: no --save file given", "usage: escape hint --save FILE"},
        {{"hint", "--save"}, "escape hint: --save needs a value", "usage: escape hint --save FILE"},
        {{"hint", "--bogus", "x"}, "escape hint: unknown argument --bogus", "usage: escape hint --save FILE"},
        {{"hint", "--scene", "s.json", "--content", "c"}, "escape hint: no --save file given",
         "usage: escape hint --save FILE"},
        {{"save"}, "escape save: no sub-command given", "usage: escape save dump FILE"},
        {{"save", "load", "f"}, "escape save: unknown sub-command load", "usage: escape save dump FILE"},
        {{"save", "import"}, "escape save: import needs a progress text", "usage: escape save dump FILE"},
        {{"save", "import", "t", "--seed", "x"}, "escape save: --seed takes a whole number, not x",
         "usage: escape save dump FILE"},
    };
    for (const auto& c : cases) {
        // The EXPECT checks do not stop the loop, so one run can report several rows; the trace
        // tells which row a failure belongs to.
        SCOPED_TRACE(c.reason);
        const testing_support::ToolOutcome o = run_tool(c.words);
        // Status 2 marks a misuse, in contrast to the 0 that the help test expects.
        EXPECT_EQ(o.status, 2);
        // Standard output must stay empty, so a script that captures a command's output never
        // picks up a usage text from a refused call.
        EXPECT_EQ(o.out, "");
        // The newline belongs to the comparison: a message that carries on after the expected
        // reason fails, even though only the start of the error text is cut out.
        const std::string first = std::string(c.reason) + "\n";
        EXPECT_EQ(o.err.substr(0, first.size()), first) << o.err;
        // Cutting from first.size() means the usage has to follow the reason's newline directly,
        // with no blank line or other text between them.
        EXPECT_EQ(o.err.substr(first.size(), std::string(c.usage).size()), c.usage) << o.err;
    }
}

// Help outranks both missing arguments and later words: `screenshots --out o --help --bogus` has
// no --scene and ends in an unknown word, yet it must succeed. The `validate` row shows that a
// scene given before the flag does not matter either.
TEST(Subcommand, HelpPrintsTheUsageWhereverItStands) {
    const struct {
        std::vector<std::string> words;
        const char* usage;
    } cases[] = {
        {{"validate", "a.json", "--help"}, "usage: escape validate SCENE [--content DIR]\n"},
        {{"audit", "-h"}, "usage: escape audit SCENE [--json]\n"},
        {{"screenshots", "--out", "o", "--help", "--bogus"}, "usage: escape screenshots --scene SCENE --out DIR"},
        {{"hint", "--help"}, "usage: escape hint --save FILE [--scene SCENE] [--content DIR]\n"},
        {{"save", "--help"}, "usage: escape save dump FILE   print the save file as JSON\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.usage);
        const testing_support::ToolOutcome o = run_tool(c.words);
        EXPECT_EQ(o.status, 0);
        // Requested help goes to standard output and leaves standard error empty, the reverse of a
        // misuse.
        EXPECT_EQ(o.err, "");
        // A row that ends in a newline pins the whole first usage line; the screenshots row has
        // none, so more flags may follow DIR.
        EXPECT_EQ(o.out.substr(0, std::string(c.usage).size()), c.usage);
    }
}

TEST(Subcommand, EscapeHelpListsEveryToolAndScriptCommand) {
    const testing_support::ProcessResult help = testing_support::run_escape("--help");
    EXPECT_EQ(help.code, 0);
    // Entries are searched for anywhere in the output, so their order is free. The leading spaces
    // are part of the match, as is the newline where a row has one; rows without it leave room for
    // a description on the same line.
    for (const char* line : {"  validate SCENE [--content DIR]\n", "  audit SCENE [--json]",
                             "  save dump|check|export FILE | import TEXT [flags]\n",
                             "  screenshots --scene SCENE --out DIR [...]\n",
                             "  hint --save FILE [--scene SCENE] [--content DIR]\n", "  wait SECONDS ",
                             "  expect PATH active|inactive ", "  call PATH METHOD [ARG] "})
        EXPECT_NE(help.out.find(line), std::string::npos) << line;
    // A null result means the table has no entry for the word; "play" must not be taken for a tool
    // command.
    EXPECT_EQ(app::find_subcommand("play"), nullptr);
}

}  // namespace
