// Text: UTF-8, layout (wrapping, alignment, lines) and glyphs drawn from the baked atlas.
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/font.hpp"
#include "backends/sdl/sdl_renderer.hpp"
#include "runtime/sprite.hpp"
#include "runtime/ui_text.hpp"
#include "render_fixture.hpp"

using namespace render_test;

namespace {

TEST(Utf8, DecodesAndReplacesInvalidSequences) {
    const struct {
        const char* what;
        std::string text;
        std::vector<uint32_t> want;
    } cases[] = {
        {"ascii", "Hi!", {'H', 'i', '!'}},
        {"two to four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {0xE9, 0x20AC, 0x1F600}},
        {"lone continuation", "a\x80" "b", {'a', 0xFFFD, 'b'}},
        {"truncated at the end", "a\xE2\x82", {'a', 0xFFFD, 0xFFFD}},
        {"overlong slash", "\xC0\xAF", {0xFFFD, 0xFFFD}},
        {"surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decode_utf8(c.text), c.want);
    }
}

class FontTest : public ::testing::Test {
protected:
    FontTest() : font(Font::load(std::filesystem::path(ESCAPE_CONTENT_DIR) / AssetCache::default_font)) {}
    std::shared_ptr<Font> font;

    // Horizontal span of the glyphs of a layout.
    static std::pair<float, float> span_x(const TextLayout& l) {
        float lo = INFINITY, hi = -INFINITY;
        for (const Quad& q : l.glyphs) lo = std::min(lo, q.left), hi = std::max(hi, q.right);
        return {lo, hi};
    }
};

TEST_F(FontTest, WrapsAtSpacesWithinTheBoxWidth) {
    ASSERT_TRUE(font);
    TextStyle style;
    style.size = 20;
    const TextLayout one = font->layout("open the red door", style, 1);
    EXPECT_EQ(one.lines, 1);
    const float full = one.extent.x;

    const struct {
        const char* what;
        std::string text;
        float width;
        int lines;  // 0: more than two, however the letters fall
    } cases[] = {
        {"fits", "open the red door", full + 1, 1},
        {"no box: never wraps", "open the red door", 0, 1},
        {"two words a line", "open the red door", full * 0.6f, 2},
        {"a word a line", "open the red door", full * 0.3f, 4},
        {"a word longer than the box breaks inside", "abcdefghijklmnop", full * 0.3f, 0},
        {"newlines always break", "a\nb\n\nc", 0, 4},
        {"trailing spaces do not wrap", "open   ", full * 0.3f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        style.box = {c.width, 0};
        const TextLayout l = font->layout(c.text, style, 1);
        if (c.lines) {
            EXPECT_EQ(l.lines, c.lines);
        } else {
            EXPECT_GT(l.lines, 2);
        }
        if (c.width > 0) {
            EXPECT_LE(l.extent.x, c.width + 0.01f);
        }
        EXPECT_NEAR(l.extent.y, float(l.lines) * font->line_height(20), 0.01);
        // Breaking never loses or repeats a letter.
        EXPECT_EQ(l.glyphs.size(), size_t(std::count_if(c.text.begin(), c.text.end(), [](char ch) { return ch != ' ' && ch != '\n'; })));
    }
}

TEST_F(FontTest, AlignsInsideTheBox) {
    ASSERT_TRUE(font);
    TextStyle style;
    style.size = 30;
    style.box = {400, 200};
    const struct {
        TextAlignment h;
        VerticalAlignment v;
        float want_left, want_right;  // -1: not checked
        float want_top_or_bottom;     // top of the first line (top/middle) or bottom of the block
    } cases[] = {
        {TextAlignment::left, VerticalAlignment::top, -200, -1, 100},
        {TextAlignment::right, VerticalAlignment::top, -1, 200, 100},
        {TextAlignment::center, VerticalAlignment::middle, -1, -1, 0},
        {TextAlignment::left, VerticalAlignment::bottom, -200, -1, -100},
    };
    for (const auto& c : cases) {
        style.alignment = c.h;
        style.vertical = c.v;
        const TextLayout l = font->layout("Mm", style, 1);
        const auto [lo, hi] = span_x(l);
        // Glyph bitmaps sit within a few units of the pen's start and end.
        if (c.want_left != -1) {
            EXPECT_NEAR(lo, c.want_left, 4);
        }
        if (c.want_right != -1) {
            EXPECT_NEAR(hi, c.want_right, 4);
        }
        float top = -INFINITY, bottom = INFINITY;
        for (const Quad& q : l.glyphs) top = std::max(top, q.top), bottom = std::min(bottom, q.bottom);
        switch (c.v) {
            case VerticalAlignment::top:
                EXPECT_LE(top, c.want_top_or_bottom);
                EXPECT_GT(top, c.want_top_or_bottom - l.extent.y);
                break;
            case VerticalAlignment::middle:
                EXPECT_NEAR(lo + hi, 0, 4);  // centred across as well
                EXPECT_NEAR(top + bottom, 0, 12);
                break;
            case VerticalAlignment::bottom:
                EXPECT_GE(bottom, c.want_top_or_bottom);
                EXPECT_LT(bottom, c.want_top_or_bottom + l.extent.y);
                break;
        }
    }
}

TEST_F(FontTest, BakesAtTheShownSizeWithoutChangingTheLayout) {
    ASSERT_TRUE(font);
    TextStyle style;
    style.size = 16;
    style.box = {120, 0};
    const TextLayout small = font->layout("the quick brown fox", style, 1);
    const TextLayout large = font->layout("the quick brown fox", style, 3);
    EXPECT_EQ(small.lines, large.lines);
    EXPECT_NEAR(small.extent.x, large.extent.x, 0.01);
    EXPECT_GT(large.atlas->height * large.atlas->width, 4 * small.atlas->height * small.atlas->width);
    EXPECT_EQ(font->atlas_count(), 2u);
    // A scale that lands on the same snapped size reuses that atlas.
    font->layout("the quick brown fox", style, 3.01f);
    EXPECT_EQ(font->atlas_count(), 2u);
}

TEST_F(FontTest, NewGlyphsRepackTheAtlasIntoANewPicture) {
    ASSERT_TRUE(font);
    TextStyle style;
    const TextLayout first = font->layout("abc", style, 1);
    const auto revision = font->revision();
    EXPECT_EQ(font->layout("cab", style, 1).atlas, first.atlas);  // nothing new
    EXPECT_EQ(font->revision(), revision);
    const TextLayout second = font->layout("xyz", style, 1);
    EXPECT_NE(second.atlas, first.atlas);
    EXPECT_NE(font->revision(), revision);
    EXPECT_EQ(first.atlas->width > 0, true);  // the old picture stays valid for its holders
}

TEST(FontLoading, RejectsWhatIsNotAFont) {
    std::string why;
    EXPECT_EQ(Font::from_bytes({}, &why), nullptr);
    EXPECT_EQ(Font::from_bytes(std::vector<uint8_t>(64, 0x41), &why), nullptr);
    EXPECT_EQ(why, "not a TrueType font");
    EXPECT_EQ(Font::load("/no/such/font.ttf", &why), nullptr);
}

class TextRender : public Scene {};

TEST_F(TextRender, DrawsDarkGlyphsInsideItsRectangle) {
    assets.put_image("white", solid(8, 8, white));
    auto& bg = object("bg", {}).add<Sprite>();
    bg.image.path = "white";
    bg.size = {1600, 720};
    GameObject& label = object("label", {-200, 100});
    label.rect_size = {300, 120};
    auto& text = label.add<UiText>();
    text.text = "Escape the room before the lamp goes out";
    text.font_size = 28;
    text.color = {0, 0, 0, 1};
    text.sorting_order = 1;

    auto backend = SdlBackend::create_software(1600, 720);
    ASSERT_TRUE(backend);
    const Image img = backend->render_to_image(draw(), 1600, 720);
    // The rectangle spans x 450..750, y 200..320 in screen pixels.
    int dark_inside = 0, dark_outside = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1600; ++x) {
            const bool dark = img.pixel(x, y)[0] < 128;
            const bool inside = x >= 450 && x < 750 && y >= 200 && y < 320;
            (inside ? dark_inside : dark_outside) += dark;
        }
    EXPECT_GT(dark_inside, 1500);
    EXPECT_EQ(dark_outside, 0);
    // Wrapped into several lines, each of them inked.
    const TextLayout* laid = text.layout(1);
    ASSERT_TRUE(laid);
    EXPECT_GE(laid->lines, 3);
    const float line_h = laid->extent.y / float(laid->lines);
    for (int line = 0; line < laid->lines; ++line) {
        const int y0 = 200 + int((float(line) + 0.4f) * line_h);
        int dark = 0;
        for (int y = y0; y < y0 + 10; ++y)
            for (int x = 450; x < 750; ++x) dark += img.pixel(x, y)[0] < 128;
        EXPECT_GT(dark, 0) << "line " << line;
    }

    // Changing the text lays it out again; an empty text draws nothing.
    text.text = "";
    EXPECT_EQ(draw().size(), 1u);
}

TEST_F(TextRender, BakesForTheOutputScale) {
    GameObject& g = object("label", {});
    g.local_scale = {2, 2, 1};
    g.add<UiText>().text = "Hint";
    build_draw_list(world, list);
    const auto normal = list.items()[0].image;
    const Quad normal_glyph = list.quads(list.items()[0])[0];
    build_draw_list(world, list, 1.5f);  // a window 1.5 times the game's screen
    const auto large = list.items()[0].image;
    const Quad large_glyph = list.quads(list.items()[0])[0];
    // Glyphs baked at 14 x 2 and 14 x 2 x 1.5 pixels, in an atlas of their own...
    EXPECT_NE(large, normal);
    EXPECT_NEAR(large_glyph.u1 - large_glyph.u0, 1.5f * (normal_glyph.u1 - normal_glyph.u0), 2);
    // ...while the text keeps its place and size in the scene.
    EXPECT_NEAR(large_glyph.left, normal_glyph.left, 0.5f);
    EXPECT_NEAR(large_glyph.right, normal_glyph.right, 0.5f);
    EXPECT_NEAR(large_glyph.top, normal_glyph.top, 0.5f);
}

TEST_F(TextRender, ATextKeepsDrawingWhenAnotherAddsGlyphs) {
    object("a", {0, 100}).add<UiText>().text = "abc";
    const auto old_atlas = draw().items()[0].image;
    object("b", {0, -100}).add<UiText>().text = "QRS";
    // Every frame, each item's glyph rectangles lie inside the picture it draws from: in the
    // frame where "b" repacks the atlas, "a" still draws from the old one.
    for (int frame = 0; frame < 2; ++frame) {
        const DrawList& l = draw();
        ASSERT_EQ(l.size(), 2u);
        for (const DrawItem& item : l.items()) {
            EXPECT_EQ(item.quad_count, 3u);
            for (const Quad& q : l.quads(item)) {
                EXPECT_LE(q.u1, float(item.image->width));
                EXPECT_LE(q.v1, float(item.image->height));
            }
        }
    }
    // From the next frame on both share the repacked atlas.
    EXPECT_NE(list.items()[0].image, old_atlas);
    EXPECT_EQ(list.items()[0].image, list.items()[1].image);
}

}  // namespace
