// Any input either decodes or is refused with a reason; what decodes encodes and decodes again
// to the same record.
#include "platform/save_codec.hpp"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto first = platform::decode_save({data, size});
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
