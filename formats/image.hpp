#pragma once
// Decoded pictures: 8-bit RGBA, straight (not premultiplied) alpha, rows top to bottom.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0) {}
    uint8_t* pixel(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

// Pictures larger than this on either side are refused before decoding: downloads come from
// addresses we do not control.
inline constexpr int max_image_side = 8192;

// One opaque white pixel: the picture of plain coloured rectangles and particles without one.
const std::shared_ptr<const Image>& white_pixel();

// PNG only. Null on a missing, corrupt or oversized file; `why` (when given) gets the reason.
std::shared_ptr<const Image> load_png(const std::filesystem::path& path, std::string* why = nullptr);
std::shared_ptr<const Image> decode_png(std::span<const uint8_t> bytes, std::string* why = nullptr);
// The pixel size in a PNG file's header, without decoding it; false when that is not a PNG.
bool png_size(const std::filesystem::path& path, int& width, int& height);
// False (with the reason) when the image is empty or the file cannot be written.
bool write_png(const std::filesystem::path& path, const Image& image, std::string* why = nullptr);

}  // namespace platform
