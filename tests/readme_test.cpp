// The README's tables that are printed from the program's own tables: a command added, renamed or
// reworded there fails here with the text to paste.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/options.hpp"
#include "app/script_commands.hpp"
#include "app/subcommand.hpp"

namespace {

// The Markdown table whose header row is `header`, up to its last row.
std::string readme_table(const std::string& header) {
    std::ifstream in(ESCAPE_README);
    std::string table;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line == header) inside = true;
        if (inside && line.rfind('|', 0) != 0) break;
        if (inside) table += line + "\n";
    }
    return table;
}

TEST(Readme, HeadlessTableIsTheRunnersCommandTable) {
    const std::string table = app::script_commands_markdown();
    EXPECT_EQ(readme_table("| command | what |"), table)
        << "README.md, section \"Headless scripts\": replace the table by\n" << table;
}

TEST(Readme, FlagTableIsTheParsersTable) {
    const std::string table = app::flags_markdown();
    EXPECT_EQ(readme_table("| flag | what |"), table)
        << "README.md, section \"The `escape` program\": replace the flags table by\n" << table;
}

TEST(Readme, ToolTableIsTheDispatchersTable) {
    const std::string table = app::subcommands_markdown();
    EXPECT_EQ(readme_table("| tool | what |"), table)
        << "README.md, section \"The `escape` program\": replace the table by\n" << table;
}

}  // namespace
