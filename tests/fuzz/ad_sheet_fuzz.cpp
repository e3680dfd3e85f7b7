// Any bytes as the remote ad sheet's answer: either refused as not JSON or applied as far as its
// cells go; nothing it holds may crash, leak or hang the reader, and the settings it writes
// stay within their kinds.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/ad_sheet.hpp"
#include "core/GameState.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const std::optional<core::AdSheet> sheet = core::AdSheet::parse(body);
    if (!sheet) return 0;
    for (size_t row = 0; row < 17; ++row)
        for (size_t col = 0; col < 4; ++col) (void)sheet->cell(row, col);
    const bool on_android = size % 2 == 0;
    const core::SheetOutcome outcome = core::apply_ad_sheet(*sheet, {"com.example.escape", on_android});
    // A stop always says where; a complete run never does.
    if (outcome.complete == !outcome.stopped_at.empty()) std::abort();
    if (outcome.start_interstitial && !core::GameState::starting_ita_enable) std::abort();
    return 0;
}
