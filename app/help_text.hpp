#pragma once
// The two-column lists of `escape --help` and the README's tables printed from the same rows: a
// synopsis, and its help.
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct HelpRow {
    std::string synopsis;
    std::string help;  // `code` in backquotes, as the README shows it; --help drops them
};

// One row a synopsis indented by two; a synopsis too long for the column has the help start on
// the next line.
std::string help_columns(const std::vector<HelpRow>& rows);
// A Markdown table headed `| HEADER | what |`, the synopses as code.
std::string markdown_table(std::string_view header, const std::vector<HelpRow>& rows);

}  // namespace app
