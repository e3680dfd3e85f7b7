/*
 * Turns a downloaded spreadsheet answer into ad and more-games settings. AdSheet::parse keeps the
 * JSON document, cell digs one value out of it as text, and apply_ad_sheet walks the rows in order
 * and writes the static fields of Global. The first required cell that is missing or malformed
 * ends the walk: stopped_at names it, complete is not set, and settings already written stay
 * written.
 */
#include "core/ad_sheet.hpp"

#include <array>
#include <charconv>
#include <cmath>

#include "core/Global.hpp"
#include "runtime/decimal_number.hpp"

namespace core {

namespace {

using Json = nlohmann::ordered_json;
using core::Global;

// A sheet answer nests about ten levels; anything far deeper is not one.
constexpr int max_sheet_depth = 64;
// Thrown out of the parser's callback, since returning false there would only drop one value and
// let the parse go on.
struct TooDeep {};

// Null in gives null out, here and in element, so a whole path can be chained and tested once at
// its end.
const Json* member(const Json* j, const char* key) {
    if (!j || !j->is_object()) return nullptr;
    auto it = j->find(key);
    return it == j->end() ? nullptr : &*it;
}

const Json* element(const Json* j, size_t index) {
    if (!j || !j->is_array() || index >= j->size()) return nullptr;
    return &(*j)[index];
}

// The 1e15 bound keeps the cast well inside the range of long long. Larger values and fractions
// get the shortest text that reads back as the same double, so 2.5 gives "2.5".
std::string number_text(double v) {
    // Whole numbers read without a fraction, as the sheet shows them ("4", not "4.0").
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, v);
    return written.ec == std::errc{} ? std::string(buffer, written.ptr) : std::string();
}

// Null, arrays and objects have no text, so a cell holding one counts as missing.
std::optional<std::string> value_text(const Json& v) {
    switch (v.type()) {
        case Json::value_t::string: return v.get<std::string>();
        case Json::value_t::number_integer: return std::to_string(v.get<long long>());
        case Json::value_t::number_unsigned: return std::to_string(v.get<unsigned long long>());
        case Json::value_t::number_float: return number_text(v.get<double>());
        case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        default: return std::nullopt;
    }
}

bool contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// Rows and columns count from 0, as in the lookups themselves.
std::string cell_name(size_t row, size_t col) {
    return "cell(" + std::to_string(row) + ", " + std::to_string(col) + ")";
}

// Reads the cells the steps need, noting the first one that is missing.
class Reader {
public:
    Reader(const AdSheet& sheet, SheetOutcome& out) : sheet_(sheet), out_(out) {}

    // An empty string still counts as present. Callers return at the first nullopt; reading on
    // could overwrite stopped_at with a later cell.
    std::optional<std::string> need(size_t row, size_t col) {
        std::optional<std::string> text = sheet_.cell(row, col);
        if (!text) out_.stopped_at = cell_name(row, col) + " is missing";
        return text;
    }

    // The message quotes at most 40 characters of the bad cell, which keeps a long text out of it.
    std::optional<int> cadence(size_t row) {
        std::optional<std::string> text = need(row, 1);
        if (!text) return std::nullopt;
        std::optional<int> n = platform::decimal_number(*text);
        if (!n) out_.stopped_at = cell_name(row, 1) + " is not a whole number: \"" + text->substr(0, 40) + "\"";
        return n;
    }

private:
    const AdSheet& sheet_;
    SheetOutcome& out_;
};

}  // namespace

std::optional<AdSheet> AdSheet::parse(std::string_view body) {
    Json doc;
    try {
        doc = Json::parse(body, [](int depth, Json::parse_event_t, Json&) {
            if (depth > max_sheet_depth) throw TooDeep{};
            return true;
        }, false);
    } catch (const TooDeep&) {
        return std::nullopt;
    }
    // The parse runs with the library's exceptions off, so malformed text arrives here as a
    // discarded value.
    if (doc.is_discarded()) return std::nullopt;
    return AdSheet(std::move(doc));
}

std::optional<std::string> AdSheet::cell(size_t row, size_t col) const {
    // cell(5, 1) follows sheets[0].data[0].rowData[5].values[1].userEnteredValue; a gap anywhere
    // on that path yields null.
    const Json* grid = member(element(member(element(member(&doc_, "sheets"), 0), "data"), 0), "rowData");
    const Json* value = member(element(member(element(grid, row), "values"), col), "userEnteredValue");
    if (!value || !value->is_object() || value->empty()) return std::nullopt;
    // The first member's value is taken whatever its key, so an object whose first value is the
    // number 4 gives "4".
    return value_text(value->begin().value());
}

SheetOutcome apply_ad_sheet(const AdSheet& sheet, const SheetContext& context) {
    SheetOutcome out;
    Reader read(sheet, out);

    // Row 0 is read though nothing uses it: a sheet without it is not the ad sheet.
    if (!read.need(0, 0) || !read.need(0, 1)) return out;
    // Rows 2 to 4: banner, interstitial, rewarded. A missing per-app list is simply skipped.
    constexpr size_t first_network_row = 2;
    // Only gathered here and applied at the very end, so a walk that stops early leaves the three
    // admob switches untouched.
    std::array<std::string, 3> network;
    std::array<std::optional<std::string>, 3> admob_apps, vantor_apps;
    for (size_t i = 0; i < network.size(); ++i) {
        std::optional<std::string> cell = read.need(first_network_row + i, 1);
        if (!cell) return out;
        network[i] = *cell;
        admob_apps[i] = sheet.cell(first_network_row + i, 2);
        vantor_apps[i] = sheet.cell(first_network_row + i, 3);
    }

    // Both rows are required on either platform. Each value is stored at once, so a bad row 6
    // leaves the one from row 5 in place.
    for (auto [row, cadence] : {std::pair{size_t(5), &Global::android_ad_slider_cnt}, {size_t(6), &Global::web_ad_slider_cnt}}) {
        std::optional<int> n = read.cadence(row);
        if (!n) return out;
        *cadence = *n;
    }

    // All three cells are read before any is acted on, so a missing row 9 changes none of these
    // settings.
    const std::optional<std::string> start_switch = read.need(7, 1);
    if (!start_switch) return out;
    const std::optional<std::string> new_room_switch = read.need(8, 1);
    if (!new_room_switch) return out;
    const std::optional<std::string> network_check = read.need(9, 1);
    if (!network_check) return out;
    Global::network_check_enable = *network_check;

    constexpr size_t first_more_games_row = 10;
    // The size of each list sets how many rows are needed: 3 entries would read rows 10 to 12.
    // Icons are finished before links begin.
    for (auto [col, list] : {std::pair{size_t(1), &Global::game_icon_arr}, {size_t(2), &Global::game_link_arr}})
        for (size_t i = 0; i < list->size(); ++i) {
            std::optional<std::string> cell = read.need(first_more_games_row + i, col);
            if (!cell) return out;
            (*list)[i] = *cell;
        }

    // Capitalised words count everywhere, lower-case ones only in the app.
    if (contains(*start_switch, "Yes") || (context.on_android && contains(*start_switch, "yes"))) {
        // Only ever switched on here; a sheet without the word leaves the earlier value standing.
        Global::starting_ita_enable = true;
        out.start_interstitial = true;
    }
    // Assigned either way and on by default: an empty cell enables it, while any text containing
    // "No", even "None", disables it.
    Global::New_BG_Ita_Enable =
        !(contains(*new_room_switch, "No") || (context.on_android && contains(*new_room_switch, "no")));

    // An empty identifier would be "contained" in every list.
    auto lists_app = [&](const std::optional<std::string>& list) {
        return list && !context.app_identifier.empty() && contains(*list, context.app_identifier);
    };
    const std::array<bool*, 3> uses_admob{&Global::main_bta_admob, &Global::main_ita_admob, &Global::main_RV_admob};
    // The network cell gives the default, and any text without the matched word, even an empty
    // one, selects admob. The per-app lists then override it for this app.
    for (size_t i = 0; i < uses_admob.size(); ++i) *uses_admob[i] = !contains(network[i], "Vantor");
    for (size_t i = 0; i < uses_admob.size(); ++i) {
        if (lists_app(admob_apps[i])) *uses_admob[i] = true;
        if (lists_app(vantor_apps[i])) *uses_admob[i] = false;  // the Vantor list wins a tie
    }
    // Reached only when every required cell was read.
    out.complete = true;
    return out;
}

}  // namespace core
