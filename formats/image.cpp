/*
 * Converts between PNG data and straight 8-bit RGBA pictures, with stb doing the codec work.
 * load_png reads a file whole and passes the bytes to decode_png, which looks at the header before
 * it asks for a full decode; png_size stops at the header. write_png encodes into memory first, so
 * the file is opened only once there is something to put in it. The loaders and write_png hand a
 * reason back through set_reason when the caller passed a string.
 */
#include "formats/image.hpp"

#include <fstream>
#include <iterator>

// The one place the stb implementations are compiled. PNG is the only format the content and
// the downloads use, so the other decoders stay out.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
// stb_image.h reads this macro when it is included, so it has to be defined above that include.
#define STBI_MAX_DIMENSIONS 8192
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image.h>
#include <stb_image_write.h>

namespace platform {

// The limit exists once as a macro for stb and once as a constant for callers; changing just one
// stops the build here.
static_assert(max_image_side == STBI_MAX_DIMENSIONS);

namespace {

void set_reason(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

// Callback for stbi_write_png_to_func: context is the vector write_png passed in, and appending
// keeps the output right however many pieces stb delivers.
void append_bytes(void* context, void* data, int size) {
    auto& out = *static_cast<std::vector<uint8_t>*>(context);
    const auto* p = static_cast<const uint8_t*>(data);
    out.insert(out.end(), p, p + size);
}

}  // namespace

const std::shared_ptr<const Image>& white_pixel() {
    static const std::shared_ptr<const Image> white = [] {
        auto image = std::make_shared<Image>(1, 1);
        image->rgba = {255, 255, 255, 255};
        return image;
    }();
    return white;
}

std::shared_ptr<const Image> decode_png(std::span<const uint8_t> bytes, std::string* why) {
    // stb takes the length as an int, so a larger span would change value in the cast below.
    if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) {
        set_reason(why, bytes.empty() ? "no data" : "too large");
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int len = int(bytes.size());
    // Check the header first so an oversized picture is refused before any allocation.
    if (!stbi_info_from_memory(data, len, &w, &h, &channels)) {
        set_reason(why, std::string("not a PNG: ") + stbi_failure_reason());
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > max_image_side || h > max_image_side) {
        set_reason(why, "picture too large (" + std::to_string(w) + "x" + std::to_string(h) + ")");
        return nullptr;
    }
    // The final 4 asks for RGBA whatever the file stores, so the buffer holds w * h * 4 bytes;
    // channels still receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
    if (!pixels) {
        set_reason(why, std::string("corrupt PNG: ") + stbi_failure_reason());
        return nullptr;
    }
    auto image = std::make_shared<Image>();
    image->width = w;
    image->height = h;
    image->rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return image;
}

std::shared_ptr<const Image> load_png(const std::filesystem::path& path, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        set_reason(why, "cannot open " + path.string());
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        set_reason(why, "cannot read " + path.string());
        return nullptr;
    }
    return decode_png(bytes, why);
}

bool png_size(const std::filesystem::path& path, int& width, int& height) {
    // The signature and the IHDR chunk: 8 + 8 + 13 bytes.
    stbi_uc header[33];
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    int channels = 0;
    return stbi_info_from_memory(header, int(sizeof header), &width, &height, &channels) == 1;
}

bool write_png(const std::filesystem::path& path, const Image& image, std::string* why) {
    // The encoder reads height rows of width * 4 bytes each, so a shorter buffer would be read
    // past its end.
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
        set_reason(why, "empty or malformed image");
        return false;
    }
    std::vector<uint8_t> encoded;
    if (!stbi_write_png_to_func(append_bytes, &encoded, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        set_reason(why, "cannot encode PNG");
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(encoded.data()), std::streamsize(encoded.size()));
    // Closing flushes the buffered bytes, so a late write failure shows up in the stream state
    // tested next.
    out.close();
    if (!out) {
        set_reason(why, "cannot write " + path.string());
        return false;
    }
    return true;
}

}  // namespace platform
