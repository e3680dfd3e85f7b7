/*
 * Fetches a PNG over HTTP and puts it into a UI image. load shows the loading placeholder and
 * starts the request; its completion then decodes the body and sets either the picture or the
 * error placeholder.
 */
#include "platform/image_downloader.hpp"

#include <span>

#include "platform/log.hpp"
#include "platform/ui_image.hpp"

namespace platform {

namespace {

bool fetchable(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

void show(UiImage& target, const std::shared_ptr<const Image>& picture) {
    if (picture) target.texture = picture;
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
    // The reply may come after the image is gone, so the completion holds a Ref and checks it
    // instead of keeping the plain reference.
    Ref<UiImage> image = &target;
    http_.get(url, options, [image, url, error = std::move(placeholders.error)](const HttpResponse& response) {
        UiImage* target = image.get();
        if (!target) return;
        // Starts as the transport error; decode_png replaces it when a body arrived but does not
        // decode.
        std::string why = response.error;
        std::shared_ptr<const Image> picture;
        if (response.ok) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(response.body.data());
            picture = decode_png(std::span(bytes, response.body.size()), &why);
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
