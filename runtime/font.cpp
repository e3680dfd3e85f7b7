/*
 * Turns UTF-8 text into textured quads. Text is decoded to code points and broken into lines in
 * font units; the glyphs it needs are rasterized at a snapped pixel size into an atlas kept per
 * size, and quads are placed in local units, y up. Baking has to come before the atlas picture or
 * glyph places are read, because a new glyph triggers a repack that replaces both. Layout fills
 * the metrics and atlas caches in Impl without a lock, so calls on one font must not overlap.
 */
#include "runtime/font.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <unordered_map>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace platform {

namespace {

constexpr uint32_t replacement = 0xFFFD;

// Pixel sizes are snapped to steps so a scale tween does not bake a new atlas every frame.
int bake_pixels(float wanted) {
    const int px = std::clamp(int(std::lround(wanted)), 4, 256);
    // The step widens with size and the division rounds to the nearest multiple, halves up: 51
    // becomes 52 (step 2), 70 becomes 72 (step 4), 130 becomes 128 (step 8). Layout scales the
    // quads back, so the snap affects sharpness, not text size.
    const int step = px <= 32 ? 1 : px <= 64 ? 2 : px <= 128 ? 4 : 8;
    return (px + step / 2) / step * step;
}

struct BakedGlyph {
    int w = 0, h = 0, xoff = 0, yoff = 0;  // bitmap size and offset from the pen, pixels, y down
    int x = 0, y = 0;                      // place in the atlas picture
    // Kept after packing, so a repack copies old glyphs again without rasterizing them.
    std::vector<uint8_t> alpha;
};

struct Atlas {
    float scale = 0;  // font units -> baked pixels
    std::unordered_map<uint32_t, BakedGlyph> glyphs;
    std::shared_ptr<const Image> image;
};

// Shelf packing, tallest first, one pixel of clear space around each glyph so filtering never
// picks up a neighbour.
void repack(Atlas& atlas) {
    std::vector<BakedGlyph*> order;
    long area = 0;
    int widest = 0;
    for (auto& [cp, g] : atlas.glyphs) {
        // Blank glyphs take no room; layout skips them by the same size test.
        if (g.w == 0 || g.h == 0) continue;
        order.push_back(&g);
        area += long(g.w + 1) * long(g.h + 1);
        widest = std::max(widest, g.w);
    }
    std::sort(order.begin(), order.end(), [](const BakedGlyph* a, const BakedGlyph* b) { return a->h > b->h; });
    // Doubles until a square of this width has twice the padded glyph area: an area of 3000 needs
    // 6000, so 64 (4096) grows to 128. The widest glyph must also fit with a clear pixel on both
    // sides.
    int width = 64;
    while (long(width) * long(width) < area * 2 || width < widest + 2) width *= 2;
    int x = 1, y = 1, shelf = 0;
    for (BakedGlyph* g : order) {
        if (x + g->w + 1 > width) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        g->x = x;
        g->y = y;
        x += g->w + 1;
        shelf = std::max(shelf, g->h);
    }
    // A new picture rather than a change to the old one: earlier layouts still hold the old
    // picture, and their quads fit only that.
    auto image = std::make_shared<Image>(width, y + shelf + 1);
    // Colour is white everywhere and coverage sits in alpha alone, so filtering at a glyph edge
    // blends in no other colour.
    for (size_t i = 0; i < image->rgba.size(); i += 4) image->rgba[i] = image->rgba[i + 1] = image->rgba[i + 2] = 255;
    for (const BakedGlyph* g : order)
        for (int row = 0; row < g->h; ++row)
            for (int col = 0; col < g->w; ++col) image->pixel(g->x + col, g->y + row)[3] = g->alpha[size_t(row * g->w + col)];
    atlas.image = std::move(image);
}

}  // namespace

std::vector<uint32_t> decode_utf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto c = uint8_t(s[i]);
        // 0 marks a byte that cannot start a sequence, such as a stray continuation byte.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + size_t(len) > s.size()) {
            out.push_back(replacement);
            ++i;
            continue;
        }
        // Drops the length bits of the lead byte. For E2 82 AC, E2 leaves 2, then the loop makes
        // 0x82 and 0x20AC.
        uint32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto b = uint8_t(s[i + size_t(k)]);
            ok = ok && (b & 0xC0) == 0x80;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Smallest code point each length may encode; a lower result is an overlong form, as C0 80
        // is for 0.
        static constexpr uint32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(replacement);
            // Skips one byte, not the whole length, so a good character after a bad lead byte
            // survives: C3 41 gives U+FFFD, then A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

// Fonts are shipped content: stb_truetype trusts the file it reads, so no font ever comes from
// a download.
struct Font::Impl {
    std::vector<uint8_t> bytes;  // stbtt reads the font in place
    // Points into bytes once initialized, so bytes must not be resized or replaced afterwards.
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, line_gap = 0;
    // In font units, so one cache serves all pixel sizes.
    struct Metrics {
        int glyph = 0;
        int advance = 0;
    };
    std::unordered_map<uint32_t, Metrics> metrics;
    std::map<int, Atlas> atlases;  // by pixel size
    uint64_t revision = 0;

    const Metrics& metrics_of(uint32_t cp) {
        // The returned reference stays valid when later lookups add entries; step relies on this
        // while it looks up prev. A code point the font lacks gets glyph 0, the missing-glyph
        // shape.
        auto it = metrics.find(cp);
        if (it != metrics.end()) return it->second;
        Metrics m;
        m.glyph = stbtt_FindGlyphIndex(&info, int(cp));
        int lsb = 0;
        stbtt_GetGlyphHMetrics(&info, m.glyph, &m.advance, &lsb);
        return metrics.emplace(cp, m).first->second;
    }

    // Advance from `prev` to `cp` plus the advance of `cp`, in font units.
    int step(uint32_t prev, uint32_t cp) {
        const Metrics& m = metrics_of(cp);
        return m.advance + (prev ? stbtt_GetGlyphKernAdvance(&info, metrics_of(prev).glyph, m.glyph) : 0);
    }

    Atlas& atlas_for(int px) {
        auto [it, fresh] = atlases.try_emplace(px);
        if (fresh) it->second.scale = stbtt_ScaleForMappingEmToPixels(&info, float(px));
        return it->second;
    }

    void bake(Atlas& atlas, const std::vector<uint32_t>& cps) {
        bool added = false;
        for (uint32_t cp : cps) {
            // Also catches repeats within cps, since each glyph is stored before the next check.
            if (atlas.glyphs.count(cp)) continue;
            BakedGlyph g;
            const int glyph = metrics_of(cp).glyph;
            unsigned char* bitmap = stbtt_GetGlyphBitmap(&info, atlas.scale, atlas.scale, glyph, &g.w, &g.h, &g.xoff, &g.yoff);
            // A glyph with no outline has a null bitmap; it is stored empty, so it is not tried
            // again.
            if (bitmap) g.alpha.assign(bitmap, bitmap + size_t(g.w) * size_t(g.h));
            stbtt_FreeBitmap(bitmap, nullptr);
            atlas.glyphs.emplace(cp, std::move(g));
            added = true;
        }
        // One repack covers the whole batch. The image test gives text made only of spaces a
        // picture too.
        if (added || !atlas.image) {
            repack(atlas);
            ++revision;
        }
    }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::from_bytes(std::vector<uint8_t> bytes, std::string* why) {
    auto impl = std::make_unique<Impl>();
    impl->bytes = std::move(bytes);
    // The lookup can read a 12-byte collection header, so shorter input is turned away first.
    // Index 0 takes the first font of a collection.
    const int offset = impl->bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(impl->bytes.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->bytes.data(), offset)) {
        if (why) *why = "not a TrueType font";
        return nullptr;
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->line_gap);
    return std::shared_ptr<Font>(new Font(std::move(impl)));
}

std::shared_ptr<Font> Font::load(const std::filesystem::path& path, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (why) *why = "cannot open " + path.string();
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return from_bytes(std::move(bytes), why);
}

float Font::line_height(float size) const {
    const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, size);
    // Descent is normally negative, so subtracting it adds height: ascent 800, descent -200 and
    // gap 0 in a 1000-unit em give 20 at size 20.
    return float(impl_->ascent - impl_->descent + impl_->line_gap) * scale;
}

size_t Font::atlas_count() const { return impl_->atlases.size(); }
uint64_t Font::revision() const { return impl_->revision; }

TextLayout Font::layout(std::string_view utf8, const TextStyle& style, float pixels_per_unit) {
    Impl& f = *impl_;
    TextLayout out;
    std::vector<uint32_t> cps = decode_utf8(utf8);
    for (uint32_t& cp : cps)
        if (cp == '\t') cp = ' ';
    std::erase(cps, uint32_t('\r'));

    // Layout runs in font units so wrapping does not change with the baked pixel size.
    const float unit = stbtt_ScaleForMappingEmToPixels(&f.info, style.size);  // local units per font unit
    const bool wrap = style.box.x > 0 && unit > 0;
    const float max_width = wrap ? style.box.x / unit : 0;

    // Greedy breaking: at the last space that fits, else before the glyph that overflows.
    struct Line {
        // Half-open range in cps, without the newline or space the line broke at.
        size_t begin, end;
    };
    std::vector<Line> lines;
    size_t begin = 0, last_space = SIZE_MAX;
    long x = 0;
    uint32_t prev = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        const uint32_t cp = cps[i];
        if (cp == '\n') {
            lines.push_back({begin, i});
            begin = i + 1;
            x = 0;
            prev = 0;
            last_space = SIZE_MAX;
            continue;
        }
        int adv = f.step(prev, cp);
        // Spaces never force a break, so they may hang past the box. The test on begin leaves at
        // least one glyph on a line, even when the box is narrower than that glyph.
        if (wrap && cp != ' ' && i > begin && float(x + adv) > max_width) {
            const size_t resume = last_space != SIZE_MAX ? last_space + 1 : i;
            lines.push_back({begin, last_space != SIZE_MAX ? last_space : i});
            begin = resume;
            x = 0;
            prev = 0;
            // Measures again what moves to the new line, without kerning against the old one. With
            // advances of 10, no kerning and a limit of 45, "ab cd" overflows at d: the first line
            // is "ab", c is carried over as x = 10, and d makes it 20.
            for (size_t k = begin; k < i; ++k) {
                x += f.step(prev, cps[k]);
                prev = cps[k];
            }
            adv = f.step(prev, cp);
            last_space = SIZE_MAX;
        }
        if (cp == ' ') last_space = i;
        x += adv;
        prev = cp;
    }
    // Runs for empty text too, so there is at least one line and the extent has its height.
    lines.push_back({begin, cps.size()});

    // Trailing spaces take no room when aligning.
    auto line_width = [&](const Line& line) {
        size_t end = line.end;
        while (end > line.begin && cps[end - 1] == ' ') --end;
        long w = 0;
        uint32_t p = 0;
        for (size_t k = line.begin; k < end; ++k) {
            w += f.step(p, cps[k]);
            p = cps[k];
        }
        return float(w) * unit;
    };

    const int px = bake_pixels(style.size * std::max(pixels_per_unit, 0.0f));
    Atlas& atlas = f.atlas_for(px);
    std::vector<uint32_t> needed;
    for (uint32_t cp : cps)
        if (cp != ' ' && cp != '\n') needed.push_back(cp);
    // One call with all the glyphs means at most one repack, and it must precede the copy of
    // atlas.image below.
    f.bake(atlas, needed);
    out.atlas = atlas.image;

    // Undoes the snapping: size 14 at 5 pixels per unit wants 70, bakes at 72, and each baked
    // pixel then covers 14/72 units.
    const float per_pixel = style.size / float(px);  // local units per baked pixel
    const float line_h = line_height(style.size) * style.line_spacing;
    const float block_h = float(lines.size()) * line_h;
    // Top edge of the block, y up. For a box 100 high and a block of 40: 50 for top, 20 for
    // middle, -10 for bottom, where the block ends at -50.
    const float top = style.vertical == VerticalAlignment::top      ? style.box.y * 0.5f
                      : style.vertical == VerticalAlignment::middle ? block_h * 0.5f
                                                                    : block_h - style.box.y * 0.5f;
    out.lines = int(lines.size());
    out.extent.y = block_h;
    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        const float w = line_width(line);
        out.extent.x = std::max(out.extent.x, w);
        float pen = style.alignment == TextAlignment::left     ? -style.box.x * 0.5f
                    : style.alignment == TextAlignment::center ? -w * 0.5f
                                                               : style.box.x * 0.5f - w;
        const float baseline = top - float(n) * line_h - float(f.ascent) * unit;
        uint32_t p = 0;
        for (size_t k = line.begin; k < line.end; ++k) {
            const uint32_t cp = cps[k];
            if (p) pen += float(stbtt_GetGlyphKernAdvance(&f.info, f.metrics_of(p).glyph, f.metrics_of(cp).glyph)) * unit;
            const auto found = cp == ' ' ? atlas.glyphs.end() : atlas.glyphs.find(cp);
            if (found != atlas.glyphs.end() && found->second.w > 0 && found->second.h > 0) {
                const BakedGlyph& g = found->second;
                Quad q;
                q.left = pen + float(g.xoff) * per_pixel;
                q.right = q.left + float(g.w) * per_pixel;
                // yoff counts downward from the baseline and is usually negative, so subtracting
                // it raises the quad.
                q.top = baseline - float(g.yoff) * per_pixel;
                q.bottom = q.top - float(g.h) * per_pixel;
                q.u0 = float(g.x);
                q.v0 = float(g.y);
                q.u1 = float(g.x + g.w);
                q.v1 = float(g.y + g.h);
                out.glyphs.push_back(q);
            }
            // The advance comes from font units, not the bitmap, so spacing matches the wrapping
            // pass and spaces move the pen without a quad.
            pen += float(f.metrics_of(cp).advance) * unit;
            p = cp;
        }
    }
    return out;
}

}  // namespace platform
