#pragma once
// The remote ad configuration sheet: the spreadsheet service's JSON answer read as a grid of
// text cells, and the ad settings taken from its fixed cells.
//
// Cells are applied in a fixed order; a cell the order needs that the sheet lacks, or a cadence
// that is not a decimal integer, stops there: what was applied before stays, the rest keeps its
// value. So the order in apply_ad_sheet is part of the behaviour.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace core {

class AdSheet {
public:
    // Null when the body is not JSON or nests deeper than any sheet answer does.
    static std::optional<AdSheet> parse(std::string_view body);

    // The text of the first member of sheets[0].data[0].rowData[row].values[col].userEnteredValue:
    // strings as they are, numbers in decimal (4 reads "4"), bools as "true"/"false". Null when
    // any step of that path is missing, has another shape, or the member is not a plain value.
    std::optional<std::string> cell(size_t row, size_t col) const;

private:
    explicit AdSheet(nlohmann::ordered_json doc) : doc_(std::move(doc)) {}
    nlohmann::ordered_json doc_;  // members in their order in the answer: "first member" counts
};

// What the running game adds to the sheet: the per-app lists match its package identifier, and
// the lower-case switch words count only on Android.
struct SheetContext {
    std::string app_identifier;
    bool on_android = false;
};

struct SheetOutcome {
    bool complete = false;             // every step ran
    std::string stopped_at;            // otherwise the cell that stopped it and why
    bool start_interstitial = false;   // the sheet asks for an interstitial at start
};

// Applies the sheet to the game manager's class-wide ad settings (Global::main_*_admob, the
// cadences, the switches, the more-games lists) in the sheet's order.
SheetOutcome apply_ad_sheet(const AdSheet& sheet, const SheetContext& context);

}  // namespace core
