#pragma once
// The two-column lists of `escape --help`: a synopsis, and beside it its help wrapped to the width
// of a terminal.
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct HelpRow {
    std::string synopsis;
    std::string_view help;  // `code` in backquotes, as the README shows it; --help drops them
};

// One row a synopsis indented by two; a synopsis too long for the column has the help start on
// the next line.
std::string help_columns(const std::vector<HelpRow>& rows);

}  // namespace app
