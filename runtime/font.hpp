#pragma once
// TrueType text: layout (wrapping at spaces, alignment, line height) and glyphs baked on demand
// into one atlas picture per font and pixel size. Draw items reference the atlas picture; a
// new glyph repacks the atlas into a new picture, so a backend that caches textures by
// picture identity never shows a stale one.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/draw_list.hpp"

namespace platform {

enum class TextAlignment { left, center, right };
enum class VerticalAlignment { top, middle, bottom };

struct TextStyle {
    float size = 14;  // em size in local units
    TextAlignment alignment = TextAlignment::left;
    VerticalAlignment vertical = VerticalAlignment::top;
    float line_spacing = 1;  // multiple of the font's line height
    // The rectangle laid out in, centred on the origin. Width 0: no wrapping, lines are
    // aligned about x = 0; height 0: lines are aligned about y = 0.
    Vec2 box{};
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextLayout {
    std::shared_ptr<const Image> atlas;
    std::vector<Quad> glyphs;  // local units, source rects in atlas pixels
    int lines = 0;
    Vec2 extent{};  // widest line, height of all lines
};

class Font {
public:
    static std::shared_ptr<Font> load(const std::filesystem::path& path, std::string* why = nullptr);
    static std::shared_ptr<Font> from_bytes(std::vector<uint8_t> bytes, std::string* why = nullptr);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Lays out UTF-8 text (invalid bytes show as U+FFFD). `pixels_per_unit` is how many screen
    // pixels one local unit covers, so glyphs are baked at about the size they show.
    TextLayout layout(std::string_view utf8, const TextStyle& style, float pixels_per_unit);
    // Distance between baselines at `size`, before line_spacing.
    float line_height(float size) const;
    // Number of atlases baked so far (one per pixel size used).
    size_t atlas_count() const;
    // Changes whenever an atlas is repacked, which moves the glyphs of earlier layouts.
    uint64_t revision() const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Code points of UTF-8 text; each invalid or truncated sequence gives one U+FFFD.
std::vector<uint32_t> decode_utf8(std::string_view text);

}  // namespace platform
