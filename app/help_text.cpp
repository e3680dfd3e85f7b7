/*
 * Lays out rows of synopsis and help in two forms, padded columns for a terminal and a Markdown
 * table, each built up as one string.
 */
#include "app/help_text.hpp"

#include <algorithm>
#include <sstream>

namespace app {

namespace {
// A table cell: a '|' would end it.
std::string cell(std::string_view text) {
    std::string out;
    for (char ch : text) {
        if (ch == '|') out += '\\';
        out += ch;
    }
    return out;
}
}  // namespace

std::string help_columns(const std::vector<HelpRow>& rows) {
    constexpr size_t column = 32, width = 100;
    std::string out;
    for (const HelpRow& row : rows) {
        std::string line = "  " + row.synopsis;
        // Two spaces must remain before the help: a synopsis of 28 characters still fits (2 + 28 +
        // 2 = 32), one of 29 gets a line to itself.
        if (line.size() + 2 > column) {
            out += line + "\n";
            line.clear();
        }
        line.resize(column, ' ');
        std::istringstream words{std::string(row.help)};
        for (std::string word; words >> word;) {
            std::erase(word, '`');
            // A line longer than the column already holds a help word. Testing that first puts an
            // overlong word on a line of its own instead of wrapping forever-empty lines before
            // it.
            if (line.size() > column && line.size() + 1 + word.size() > width) {
                out += line + "\n";
                line.assign(column, ' ');
            } else if (line.size() > column) {
                line += ' ';
            }
            line += word;
        }
        out += line + "\n";
    }
    return out;
}

std::string markdown_table(std::string_view header, const std::vector<HelpRow>& rows) {
    std::string out = "| " + std::string(header) + " | what |\n|---|---|\n";
    for (const HelpRow& row : rows) out += "| `" + cell(row.synopsis) + "` | " + cell(row.help) + " |\n";
    return out;
}

}  // namespace app
