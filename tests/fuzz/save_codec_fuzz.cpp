// Any input either decodes or is refused with a reason, the same with or without the quick read of
// the writer's layout; what decodes encodes and decodes again to the same record.
#include "formats/save_codec.hpp"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto first = platform::decode_save({data, size});
    // The quick read of the writer's layout takes what the general reader takes, and alike.
    auto general = platform::decode_save_any_layout({data, size});
    if (first.record.has_value() != general.record.has_value() || first.error != general.error ||
        (first.record && !(*first.record == *general.record)))
        std::abort();
    if (!first.record) {
        if (first.error.empty()) std::abort();
        return 0;
    }
    auto again = platform::decode_save(platform::encode_save(*first.record));
    if (!again.record) {
        std::fprintf(stderr, "re-encoded record refused: %s\n", again.error.c_str());
        std::abort();
    }
    if (!(*again.record == *first.record)) std::abort();
    return 0;
}
