/*
 * Loads a picture from the web into a UiImage, showing a placeholder until it arrives or when it
 * fails. Each check comes before the cost it limits: the scheme before the request, the byte cap
 * on the transfer, the pixel budget before decoding. The outcome arrives later, when the HTTP
 * client is polled, so the completion keeps its own copies and looks the target up again.
 */
#include "runtime/image_downloader.hpp"

#include <algorithm>
#include <span>
#include <string_view>

#include "runtime/log.hpp"
#include "runtime/ui_image.hpp"

namespace platform {

namespace {

bool fetchable(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

void show(UiImage& target, const std::shared_ptr<const Image>& picture) {
    // A placeholder that is not set leaves the current texture in place.
    if (picture) target.texture = picture;
}

// The bytes are widened before shifting, since a promoted int would overflow at 0x80 << 24. Bytes
// 0, 0, 1, 0 give 256.
uint32_t big_endian(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The size a PNG's header gives (its first chunk, IHDR, holds width and height) against the
// budget; the reason when it is over. Anything that is not a PNG header is left to the decoder.
std::string over_budget(std::span<const uint8_t> bytes) {
    static constexpr uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length test comes first because the header fields end at byte 24: 8 of signature, 4 of
    // chunk length, 4 of chunk type, then two sides of 4 each.
    if (bytes.size() < 24 || !std::equal(std::begin(signature), std::end(signature), bytes.begin()) ||
        std::string_view(reinterpret_cast<const char*>(bytes.data()) + 12, 4) != "IHDR")
        return {};
    const uint32_t width = big_endian(&bytes[16]), height = big_endian(&bytes[20]);
    // The product is taken in 64 bits, where two 32-bit sides cannot wrap around.
    if (width <= ImageDownloader::max_picture_side && height <= ImageDownloader::max_picture_side &&
        uint64_t(width) * height <= ImageDownloader::max_picture_pixels)
        return {};
    return std::to_string(width) + "x" + std::to_string(height) + " pixels, over the budget of " +
           std::to_string(ImageDownloader::max_picture_side) + " a side and " +
           std::to_string(ImageDownloader::max_picture_pixels) + " in all";
}

}  // namespace

void ImageDownloader::load(const std::string& url, UiImage& target, ImagePlaceholders placeholders) {
    if (!fetchable(url)) {
        log::warning("image download refused (only http and https): " + url);
        show(target, placeholders.error);
        return;
    }
    show(target, placeholders.loading);
    HttpOptions options;
    options.max_body = max_image_bytes;
    Ref<UiImage> image = &target;
    http_.get(url, options, [image, url, error = std::move(placeholders.error)](const HttpResponse& response) {
        UiImage* target = image.get();
        // The target may be gone by the time the transfer ends; the result is then dropped.
        if (!target) return;
        std::string why = response.error;
        std::shared_ptr<const Image> picture;
        if (response.ok) {
            const std::span bytes(reinterpret_cast<const uint8_t*>(response.body.data()), response.body.size());
            // An empty reason lets decoding go on. Otherwise picture stays null and takes the same
            // failure path as a failed transfer or decode.
            why = over_budget(bytes);
            if (why.empty()) picture = decode_png(bytes, &why);
        }
        if (!picture) {
            log::warning("image download " + url + " failed: " + why);
            show(*target, error);
            return;
        }
        target->texture = std::move(picture);
    });
}

}  // namespace platform
