#pragma once
// Loads a PNG from an http or https address into a UI image through the runtime's web client.
// The image shows the loading placeholder until the picture arrives and the error placeholder
// when the download, the size check or the decoding fails. Nothing is cached: every load fetches
// again.
#include <memory>
#include <string>

#include "runtime/http.hpp"
#include "formats/image.hpp"

namespace platform {

class UiImage;

struct ImagePlaceholders {
    std::shared_ptr<const Image> loading;  // null: the image keeps what it shows
    std::shared_ptr<const Image> error;    // null: the image keeps what it shows
};

class ImageDownloader {
public:
    // A picture is small: larger bodies are refused, and so are pictures whose header gives more
    // than max_picture_side on a side or max_picture_pixels in all (4 MiB decoded), before any
    // decoding: a small file can hold a huge plain picture.
    static constexpr size_t max_image_bytes = 4u << 20;
    static constexpr uint32_t max_picture_side = 1024;
    static constexpr uint64_t max_picture_pixels = 1u << 20;

    explicit ImageDownloader(HttpClient& http) : http_(http) {}

    // The completion runs in HttpClient::poll; an image removed meanwhile is left alone.
    // Addresses other than http and https are refused at once (logged, error placeholder).
    void load(const std::string& url, UiImage& target, ImagePlaceholders placeholders);

private:
    HttpClient& http_;
};

}  // namespace platform
