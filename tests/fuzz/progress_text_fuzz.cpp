// Any pasted text either imports or is refused with a reason for the player; what imports exports
// and imports again to the same record.
#include "core/progress_text.hpp"

#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto first = core::import_progress(text);
    if (!first.record) {
        if (first.error.empty()) std::abort();
        return 0;
    }
    auto again = core::import_progress(core::export_progress(*first.record));
    if (!again.record) {
        std::fprintf(stderr, "re-exported text refused: %s\n", again.error.c_str());
        std::abort();
    }
    if (!(*again.record == *first.record)) std::abort();
    return 0;
}
