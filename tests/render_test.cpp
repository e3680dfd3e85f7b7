// Headless drawing through SDL's software renderer: pixels read back from real frames.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "runtime/particle_emitter.hpp"
#include "runtime/raw_image.hpp"
#include "runtime/scene_loader.hpp"
#include "backends/sdl/sdl_renderer.hpp"
#include "runtime/sprite.hpp"
#include "runtime/ui_image.hpp"
#include "runtime/ui_text.hpp"
#include "render_fixture.hpp"

using namespace render_test;

namespace {

// Adds to the scene a software renderer with a 1600x720 target and four plain 200x200 pictures, so
// a sprite at the centre covers -100 to 100 on both axes. Tests place objects, call frame() and
// read colours back with pixel().
class RenderTest : public Scene {
protected:
    RenderTest() {
        backend = SdlBackend::create_software(1600, 720);
        // Only the first entry spells out std::pair; the braced ones after it take its type, so it
        // has to stay first or the list no longer compiles.
        for (auto [name, colour] : {std::pair{"red", red}, {"green", green}, {"blue", blue}, {"white", white}})
            assets.put_image(name, solid(200, 200, colour));
    }

    // The picture's name in the cache also becomes the object's name, so two sprites of one
    // picture share a name. The returned reference belongs to the world and ends when the object
    // is destroyed.
    Sprite& sprite(const char* image, Vec2 pos, int order = 0) {
        auto& s = object(image, pos).add<Sprite>();
        s.image.path = image;
        s.sorting_order = order;
        return s;
    }

    // Uses the white picture, so a filled part reads as pure white and a clipped part shows the
    // black background.
    UiImage& ui_image(Vec2 pos, Vec2 rect, FillMethod method, float amount) {
        GameObject& g = object("ui", pos);
        g.rect_size = rect;
        auto& u = g.add<UiImage>();
        u.image.path = "white";
        u.fill_method = method;
        u.fill_amount = amount;
        return u;
    }

    // Rebuilds the draw list on each call, so changes made to components since the last frame show
    // up. At this output size one reference pixel is one frame pixel.
    Image frame() { return backend->render_to_image(draw(), 1600, 720); }
    // A point `offset` reference pixels from the screen centre (y up), as frame pixel coordinates.
    static Rgba pixel(const Image& image, Vec2 offset) {
        // Frame rows count downwards, so y is subtracted: the offset (-400, 95) reads pixel (400,
        // 265).
        return at(image, int(800 + offset.x), int(360 - offset.y));
    }

    // As a member of the derived class it is destroyed before the fixture's list, world and
    // assets, so a cache given to hand_pixels_to outlives the renderer.
    std::unique_ptr<SdlBackend> backend;
};

// Red covers x from -500 to -300, green 250 to 450 and blue 150 to 350. Green and blue overlap
// from 250 to 350, where tree order alone would put blue on top because it is added later.
TEST_F(RenderTest, SpritesOverlapInSortingOrder) {
    sprite("red", {-400, 0});
    sprite("green", {350, 0}, 5);  // drawn over blue, although earlier in the tree it is not
    sprite("blue", {250, 0}, 1);
    // Must come before frame(), which dereferences the backend.
    ASSERT_TRUE(backend);
    const Image img = frame();
    ASSERT_EQ(img.width, 1600);
    EXPECT_TRUE(near(pixel(img, {-400, 0}), red));
    EXPECT_TRUE(near(pixel(img, {-400, 95}), red));
    EXPECT_TRUE(near(pixel(img, {-295, 0}), black));  // just right of the red square
    EXPECT_TRUE(near(pixel(img, {200, 0}), blue));    // blue alone
    EXPECT_TRUE(near(pixel(img, {300, 0}), green));   // overlap: green on top
    EXPECT_TRUE(near(pixel(img, {420, 50}), green));
    EXPECT_TRUE(near(pixel(img, {0, 300}), black));
}

// The image covers -100 to 100 on both axes. Vertical fill grows from the bottom, horizontal from
// the left, and radial runs clockwise from straight up.
TEST_F(RenderTest, FillAmountClipsTheUiImage) {
    struct Probe {
        Vec2 offset;  // from the image's centre, reference pixels, y up
        bool lit;
    };
    struct Case {
        const char* what;
        FillMethod method;
        float amount;
        std::vector<Probe> probes;
    };
    // Probes sit close to both sides of the cut. Horizontal 0.3 fills 60 of 200 pixels, from -100
    // to -40, so -45 is lit and -35 is not. Radial 0.875 covers 315 degrees: (-80, 30) lies at
    // about 291 degrees and is lit, (-30, 80) at about 339 and is not.
    const Case cases[] = {
        {"vertical half: bottom only", FillMethod::vertical, 0.5f,
         {{{0, -50}, true}, {{-80, -5}, true}, {{80, 5}, false}, {{0, 50}, false}}},
        {"horizontal 0.3: left 30 %", FillMethod::horizontal, 0.3f,
         {{{-90, 0}, true}, {{-45, 60}, true}, {{-35, 0}, false}, {{60, 0}, false}}},
        {"radial quarter: top right only", FillMethod::radial, 0.25f,
         {{{50, 50}, true}, {{5, 90}, true}, {{90, 5}, true}, {{-50, 50}, false}, {{50, -50}, false}, {{-50, -50}, false}}},
        {"radial half: right half", FillMethod::radial, 0.5f,
         {{{50, 50}, true}, {{50, -50}, true}, {{5, -90}, true}, {{-5, -90}, false}, {{-50, 50}, false}}},
        {"radial 0.875: all but the top-left wedge", FillMethod::radial, 0.875f,
         {{{50, 50}, true}, {{-50, -50}, true}, {{-80, 30}, true}, {{-30, 80}, false}}},
        {"above 1 is full", FillMethod::radial, 3.0f, {{{-50, 50}, true}, {{-90, 90}, true}}},
        {"zero is nothing", FillMethod::vertical, 0.0f, {{{0, -90}, false}, {{0, 0}, false}}},
        {"no fill method ignores the amount", FillMethod::none, 0.0f, {{{0, 90}, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& g = ui_image({0, 0}, {200, 200}, c.method, c.amount).game_object();
        const Image img = frame();
        for (const Probe& p : c.probes)
            EXPECT_TRUE(near(pixel(img, p.offset), p.lit ? white : black)) << "at " << p.offset.x << "," << p.offset.y;
        // The object has to be gone before the next case: the full image of "above 1 is full"
        // would otherwise light the probes of "zero is nothing". The step passes no time.
        world.destroy(g);
        world.step(0);
    }
}

// The half-transparent red covers x from 0 to 200 and the white square -100 to 100, so one red
// sprite is seen over white at x = 50 and over the black background at x = 150.
TEST_F(RenderTest, OpacityAndTintBlend) {
    sprite("white", {0, 0});
    Sprite& half = sprite("red", {100, 0}, 1);
    half.color.a = 0.5f;
    Sprite& tinted = sprite("white", {-300, 0});
    // The tint multiplies the picture's channels, so white times (0, 0, 1) gives pure blue.
    tinted.color = {0, 0, 1, 1};
    // Covers y from 50 to 250 in front of the tinted square, so the probe at (-300, 80) lies under
    // both.
    Sprite& invisible = sprite("green", {-300, 150}, 2);
    invisible.color.a = 0;
    const Image img = frame();
    // Half of red (255, 0, 0) plus half of white gives 255 and 127.5 in the other two channels,
    // hence 128.
    EXPECT_TRUE(near(pixel(img, {50, 0}), {255, 128, 128, 255}));  // half red over white
    EXPECT_TRUE(near(pixel(img, {150, 0}), {128, 0, 0, 255}));     // half red over black
    EXPECT_TRUE(near(pixel(img, {-50, 0}), white));
    EXPECT_TRUE(near(pixel(img, {-300, 0}), blue));
    EXPECT_TRUE(near(pixel(img, {-300, 80}), blue));  // under the transparent green one
}

// Large pictures turned by any angle, drawn whole or spilling off the screen, mirrored, or as a
// radial fill: every pixel shows the picture's texel that the draw list puts there (red across,
// green down, blue 77 everywhere), and nothing is drawn outside the picture or the fan. SDL's
// software triangle filler read outside large pictures here (wrong colours, or a crash).
TEST_F(RenderTest, LargePicturesTurnedShowTheirOwnPixels) {
    struct Case {
        const char* what;
        int width, height;
        // A negative x mirrors the picture, which also flips the sign of the transform's
        // determinant below.
        Vec2 scale;
        float degrees;
        float radial;  // fill amount of a radial UI image; 0: a sprite
    };
    // The cases differ in how they meet the 1600x720 screen: 4096x2048 at 0.3 is about 1229x614
    // before turning, while 2048x2048 at 1:1 is larger than the screen both ways.
    const Case cases[] = {
        {"4096x2048 at 0.3, turned 30", 4096, 2048, {0.3f, 0.3f}, 30, 0},
        {"2048x2048 at 1:1, turned 17, off every side", 2048, 2048, {1, 1}, 17, 0},
        {"1600x720 turned 90", 1600, 720, {1, 1}, 90, 0},
        {"2048x1024 mirrored, turned 200", 2048, 1024, {-0.8f, 0.8f}, 200, 0},
        {"2048x2048 at 1:1, not turned", 2048, 2048, {1, 1}, 0, 0},
        {"2048x2048 radial fill 0.8, turned 45", 2048, 2048, {0.5f, 0.5f}, 45, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto picture = std::make_shared<Image>(c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                uint8_t* p = picture->pixel(x, y);
                // Dividing by the size less one makes the last column and row reach exactly 255.
                // In a 2048 wide picture, column 1024 gets 1024 * 255 / 2047 = 127, rounded down.
                // The colour thus tells which texel was drawn.
                p[0] = uint8_t(x * 255 / (c.width - 1)), p[1] = uint8_t(y * 255 / (c.height - 1)), p[2] = 77, p[3] = 255;
            }
        assets.put_image("large", picture);
        GameObject& g = object("turned", {0, 0});
        g.local_euler = {0, 0, c.degrees};
        g.local_scale = {c.scale.x, c.scale.y, 1};
        if (c.radial > 0) {
            // The rectangle has the picture's own size, so before the object's scale one texel
            // covers one unit, as with the sprites.
            g.rect_size = {float(c.width), float(c.height)};
            auto& u = g.add<UiImage>();
            u.image.path = "large";
            u.fill_method = FillMethod::radial;
            u.fill_amount = c.radial;
        } else {
            g.add<Sprite>().image.path = "large";
        }
        // This refers to the fixture's own list, and the item, quad, transform and fan below are
        // read from it. Calling draw() or frame() again before the checks end would rebuild it
        // underneath them.
        const DrawList& drawn = draw();
        ASSERT_EQ(drawn.items().size(), 1u);
        const DrawItem& item = drawn.items()[0];
        const Quad& quad = drawn.quads(item)[0];
        const Transform2& t = item.transform;
        // Used to invert the transform, which maps a local point to the screen as x = a * lx + c *
        // ly + tx and y = b * lx + d * ly + ty. It must not be zero, so a case needs a nonzero
        // scale on both axes.
        const float det = t.a * t.d - t.b * t.c;
        // Radial fill: whether a screen point lies in the fan (star-shaped around its first point).
        const auto fan = drawn.fan(item);
        // Takes the screen point back to the picture's local space and tests it against each
        // triangle made of the fan's first point and two neighbouring ones. An item without a fan,
        // such as a sprite, has no such limit.
        const auto in_fan = [&](float x, float y) {
            if (fan.empty()) return true;
            const Vec2 p{(t.d * (x - t.tx) - t.c * (y - t.ty)) / det, (-t.b * (x - t.tx) + t.a * (y - t.ty)) / det};
            // Cross product whose sign tells on which side of the line from a to b the point q
            // lies; zero means on the line.
            const auto side = [](Vec2 a, Vec2 b, Vec2 q) { return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x); };
            for (size_t k = 1; k + 1 < fan.size(); ++k) {
                const float s0 = side(fan[0], fan[k], p), s1 = side(fan[k], fan[k + 1], p), s2 = side(fan[k + 1], fan[0], p);
                // Either all three signs up or all three down counts as inside, so the winding of
                // the fan does not matter. Points on an edge count as inside.
                if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
            }
            return false;
        };
        // The picture's texel under a screen point; none off the picture or the fan (with a
        // margin of two texels, where rounding may pick either neighbour).
        const auto texel = [&](float x, float y) -> std::optional<Vec2> {
            const Vec2 local{(t.d * (x - t.tx) - t.c * (y - t.ty)) / det, (-t.b * (x - t.tx) + t.a * (y - t.ty)) / det};
            // The result is in texels rather than 0 to 1, so it can be compared with the picture's
            // width and height directly.
            const Vec2 uv = quad.uv_at(local);
            if (!in_fan(x, y) || uv.x < 2 || uv.y < 2 || uv.x > float(c.width) - 2 || uv.y > float(c.height) - 2) return std::nullopt;
            return uv;
        };
        // Renders the list already inspected above instead of going through frame(), so the
        // expected and the drawn pixels come from the same transform and fan.
        const Image img = backend->render_to_image(drawn, 1600, 720);
        int lit = 0;
        // Samples a grid of 38 rows by 70 columns, 2660 points, rather than the whole frame.
        // Starting at 3 and stopping 3 short keeps the probes 2 pixels around each point on the
        // screen.
        for (int y = 3; y < 720 - 3; y += 19)
            for (int x = 3; x < 1600 - 3; x += 23) {
                // A pixel is sampled at its centre, half a pixel in from its corner.
                const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
                const std::optional<Vec2> centre = texel(cx, cy);
                // A point counts as inside when its centre and the four points 2 pixels away
                // diagonally all hit the picture, and as outside when all five miss. Mixed points
                // lie on an edge, where filtering decides the colour, and are skipped.
                bool inside = bool(centre), outside = !centre;
                for (const Vec2 d : {Vec2{-2, -2}, Vec2{2, -2}, Vec2{2, 2}, Vec2{-2, 2}}) {
                    const bool on = bool(texel(cx + d.x, cy + d.y));
                    inside = inside && on;
                    outside = outside && !on;
                }
                const Rgba got = at(img, x, y);
                if (outside) {
                    // Exact, with no tolerance: away from the edges nothing may touch the
                    // background.
                    ASSERT_EQ(got, black) << "at " << x << "," << y;
                } else if (inside) {
                    // Repeats the formula that painted the picture, with the same rounding down.
                    // Neighbouring texels differ by less than one step (255 / 719 is about 0.35),
                    // so the tolerance of 4 allows for filtering but not for a texel from far
                    // away.
                    const Rgba want{int(centre->x) * 255 / (c.width - 1), int(centre->y) * 255 / (c.height - 1), 77, 255};
                    ASSERT_TRUE(near(got, want, 4)) << "at " << x << "," << y;
                    ++lit;
                }
            }
        // Without this, a case in which no point counted as inside would pass with no colour
        // compared.
        EXPECT_GT(lit, 100);
        // The next case expects exactly one item in the draw list.
        world.destroy(g);
        world.step(0);
    }
}

TEST_F(RenderTest, MirroredPicturesShowTheirOtherSide) {
    // Left half red, right half blue.
    auto halves = std::make_shared<Image>(*solid(200, 100, red));
    // Works on a copy, since solid() returns a picture that cannot be changed. Green and alpha
    // keep their values, so only red and blue need swapping.
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x) halves->pixel(x, y)[0] = 0, halves->pixel(x, y)[2] = 255;
    assets.put_image("halves", halves);
    struct Case {
        const char* what;
        bool flip_x;
        Vec3 euler;
        Rgba left, right;
    };
    // The half turn about y shows the picture from behind, which must still be drawn. The half
    // turn about z also swaps top and bottom, which does not show because all rows are alike.
    const Case cases[] = {
        {"as is", false, {}, red, blue},
        {"flip_x", true, {}, blue, red},
        {"half turn about y", false, {0, 180, 0}, blue, red},
        {"half turn about z", false, {0, 0, 180}, blue, red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite& s = sprite("halves", {0, 0});
        s.flip_x = c.flip_x;
        s.game_object().local_euler = c.euler;
        const Image img = frame();
        EXPECT_TRUE(near(pixel(img, {-50, 0}), c.left));
        EXPECT_TRUE(near(pixel(img, {50, 0}), c.right));
        world.destroy(s.game_object());
        world.step(0);
    }
}

TEST_F(RenderTest, PlainUiImageAndRawImage) {
    // Covers x from -450 to -350, so the black probe at -340 is 10 pixels past its edge.
    GameObject& panel = object("panel", {-400, 0});
    panel.rect_size = {100, 100};
    panel.add<UiImage>().color = {0, 1, 0, 1};  // no picture: a rectangle of its colour
    GameObject& raw = object("raw", {400, 0});
    // 60x40 around (400, 0) reaches x = 430 and y = 20. The probes at (425, 15), (435, 0) and
    // (400, 25) lie 5 pixels inside or outside those edges.
    raw.add<RawImage>().texture = solid(60, 40, blue);  // its own size without a rectangle
    const Image img = frame();
    EXPECT_TRUE(near(pixel(img, {-400, 0}), green));
    EXPECT_TRUE(near(pixel(img, {-340, 0}), black));
    EXPECT_TRUE(near(pixel(img, {425, 15}), blue));
    EXPECT_TRUE(near(pixel(img, {435, 0}), black));
    EXPECT_TRUE(near(pixel(img, {400, 25}), black));
}

// A plain panel is drawn without stretching its one white pixel: every pixel of the frame is the
// one a white picture stretched over the same rectangle gives, at its edges too, opaque or not.
TEST_F(RenderTest, PlainPanelsGiveThePixelsOfAStretchedWhitePicture) {
    assets.put_image("white 2x2", solid(2, 2, white));
    const struct {
        const char* what;
        Vec2 position, rect, scale;
        Color colour;
        int width, height;  // the output
    } cases[] = {
        {"whole pixels", {-400, 0}, {100, 100}, {1, 1}, {0, 1, 0, 1}, 1600, 720},
        {"fractional edges, tinted", {10.37f, -5.6f}, {33.3f, 17.75f}, {1, 1}, {0.2f, 0.5f, 0.9f, 1}, 1600, 720},
        {"spilling off the screen", {780.4f, 300}, {200, 150}, {1, 1}, {1, 1, 0, 1}, 1600, 720},
        {"the whole screen", {0, 0}, {1600, 720}, {1, 1}, {0.5f, 0.25f, 0, 1}, 1600, 720},
        {"mirrored", {-100.5f, 50}, {60, 40}, {-1, 1}, {1, 0, 1, 1}, 1600, 720},
        {"letterboxed", {120.2f, -33.3f}, {250.5f, 101}, {1, 1}, {0, 1, 1, 1}, 400, 400},
        {"translucent", {-400, 0}, {100, 100}, {1, 1}, {0, 0, 0, 0.63f}, 1600, 720},
        {"translucent, tinted, fractional edges", {10.37f, -5.6f}, {33.3f, 17.75f}, {1, 1}, {0.9f, 0.5f, 0.2f, 0.3f}, 1600, 720},
        {"translucent over the whole screen", {0, 0}, {1600, 720}, {1, 1}, {1, 1, 1, 0.12f}, 1600, 720},
        {"translucent, spilling off the screen", {780.4f, -300}, {200, 150}, {1, 1}, {0, 0, 0, 0.5f}, 1600, 720},
        {"translucent, mirrored", {-100.5f, 50}, {60, 40}, {-1, 1}, {1, 0, 1, 0.7f}, 1600, 720},
        {"translucent, letterboxed", {120.2f, -33.3f}, {250.5f, 101}, {1, 1}, {0, 1, 1, 0.4f}, 400, 400},
    };
    // A blue background over the whole screen gives the translucent panels something to blend
    // with: translucent black over black would look the same whether drawn or not.
    sprite("blue", {0, 0}).size = {1600, 720};
    GameObject& panel = object("panel", {0, 0});
    auto& image = panel.add<UiImage>();
    // One component draws both frames of a case and only its picture changes, so place, size and
    // colour are the same in both. Each case sets all of these again, and nothing carries over
    // from the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        panel.local_position = {c.position.x, c.position.y, 0};
        panel.local_scale = {c.scale.x, c.scale.y, 1};
        panel.rect_size = c.rect;
        image.color = c.colour;
        image.image.path = "";
        // Has to be rendered before the next draw(), which refills the same list.
        const Image filled = backend->render_to_image(draw(), c.width, c.height);
        image.image.path = "white 2x2";
        const Image stretched = backend->render_to_image(draw(), c.width, c.height);
        ASSERT_EQ(filled.rgba.size(), stretched.rgba.size());
        // Compares all bytes with no tolerance, so one edge pixel that is rounded or blended
        // differently fails the case.
        EXPECT_TRUE(filled.rgba == stretched.rgba);
    }
}

TEST_F(RenderTest, LetterboxKeepsTheShapeWithBlackBars) {
    sprite("white", {0, 0}).size = {1600, 720};
    // A square output: the game's 2.22:1 screen fills the width, with bars above and below.
    const Image img = backend->render_to_image(draw(), 400, 400);
    ASSERT_EQ(img.width, 400);
    ASSERT_EQ(img.height, 400);
    // The scale is 400 / 1600 = 0.25, so the game is 180 rows high and each bar 110. The game
    // fills rows 110 to 289; the probes read rows 108 and 112 at the top and 291 at the bottom.
    const int bar = (400 - 180) / 2;
    EXPECT_TRUE(near(at(img, 200, bar - 2), black));
    EXPECT_TRUE(near(at(img, 200, bar + 2), white));
    EXPECT_TRUE(near(at(img, 2, 200), white));
    EXPECT_TRUE(near(at(img, 200, 400 - bar + 1), black));
}

TEST(Letterbox, MapsBetweenOutputAndGamePixels) {
    struct Case {
        int w, h;
        float scale, x, y;
    };
    // The scale is the smaller of the two ratios and the rest is split evenly. For 1920x1080 they
    // are 1.2 and 1.5; at 1.2 the height is 864, which leaves (1080 - 864) / 2 = 108 above and
    // below.
    const Case cases[] = {
        {1600, 720, 1, 0, 0},
        {800, 360, 0.5f, 0, 0},
        {1920, 1080, 1.2f, 0, 108},  // taller: bars above and below
        {3200, 720, 1, 800, 0},      // wider: bars left and right
    };
    for (const Case& c : cases) {
        const Letterbox box = Letterbox::fit({1600, 720}, c.w, c.h);
        EXPECT_FLOAT_EQ(box.scale, c.scale);
        EXPECT_FLOAT_EQ(box.x, c.x);
        EXPECT_FLOAT_EQ(box.y, c.y);
        // The middle of the output must map to the middle of the game whatever the bars: for
        // 1920x1080, (540 - 108) / 1.2 = 360.
        const Vec2 centre = box.to_game({float(c.w) / 2, float(c.h) / 2});
        EXPECT_FLOAT_EQ(centre.x, 800);
        EXPECT_FLOAT_EQ(centre.y, 360);
        // The opposite direction: the game's origin lands where the bars end.
        const Vec2 corner = box.to_output({0, 0});
        EXPECT_FLOAT_EQ(corner.x, c.x);
        EXPECT_FLOAT_EQ(corner.y, c.y);
    }
}

TEST_F(RenderTest, FrameOfTheSoftwareSurfaceSavesAsPng) {
    sprite("blue", {0, 0});
    // Draws to the renderer's own surface, which save_frame_png then writes out; the other tests
    // get a separate image from render_to_image.
    backend->draw(draw());
    const auto path = test_folder() / "frame.png";
    ASSERT_TRUE(backend->save_frame_png(path));
    const auto back = load_png(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 1600);
    EXPECT_EQ(back->height, 720);
    EXPECT_TRUE(near(at(*back, 800, 360), blue));
    EXPECT_TRUE(near(at(*back, 10, 10), black));
    // Deletes the whole folder the file is in, so the file has to stay directly inside
    // test_folder().
    std::filesystem::remove_all(path.parent_path());
}

TEST_F(RenderTest, TexturesOfDroppedPicturesAreReleased) {
    Sprite& s = sprite("red", {0, 0});
    // A texture set directly is drawn instead of the named picture, so red gets no texture and the
    // count below is 1. The sprite is given the picture without the test keeping a pointer to it.
    s.texture = solid(8, 8, green);
    frame();
    EXPECT_EQ(backend->texture_count(), 1u);
    s.texture = solid(8, 8, blue);  // the green picture is gone now
    const Image img = frame();
    EXPECT_EQ(backend->texture_count(), 1u);
    EXPECT_TRUE(near(pixel(img, {0, 0}), blue));
}

TEST_F(RenderTest, TexturesOfPicturesLeftUndrawnAreReleasedAndMadeAgain) {
    sprite("red", {0, 0});
    Sprite& hidden = sprite("blue", {200, 0});
    frame();
    EXPECT_EQ(backend->texture_count(), 2u);
    hidden.set_enabled(false);
    // Small pictures: only the number of draws counts.
    for (uint64_t i = 0; i < SdlBackend::idle_frames; ++i) backend->render_to_image(draw(), 16, 8);
    EXPECT_EQ(backend->texture_count(), 2u);
    backend->render_to_image(draw(), 16, 8);
    EXPECT_EQ(backend->texture_count(), 1u);  // the picture drawn every frame stays
    // Drawing the picture again makes a new texture from the cached pixels, with no other call
    // needed.
    hidden.set_enabled(true);
    const Image img = frame();
    EXPECT_EQ(backend->texture_count(), 2u);
    EXPECT_TRUE(near(pixel(img, {200, 0}), blue));
    EXPECT_TRUE(near(pixel(img, {0, 0}), red));
}

TEST_F(RenderTest, PicturesLeftUndrawnAreReleasedAndComeBackWithTheSamePixels) {
    const char* path = "art/ui/btn_play.png";  // a shipped picture, decoded from its file
    Sprite& shown = sprite(path, {0, 0});
    const Image first = frame();
    ASSERT_TRUE(assets.holds(path));
    shown.set_enabled(false);
    // 600 steps of a sixtieth make 10 s, and the one extra step goes past it. Stepping the world
    // is what ages the picture here, as no frame is drawn in between.
    for (int i = 0; i < 601; ++i) world.step(1.0f / 60.0f);  // just past 10 s undrawn
    EXPECT_FALSE(assets.holds(path));
    frame();
    EXPECT_EQ(backend->texture_count(), 0u) << "the texture goes with the pixels";

    shown.set_enabled(true);
    // The picture decoded a second time must give exactly the same frame, byte for byte.
    EXPECT_EQ(frame().rgba, first.rgba);
    EXPECT_TRUE(assets.holds(path));

    // A component made after a release.
    shown.set_enabled(false);
    for (int i = 0; i < 601; ++i) world.step(1.0f / 60.0f);
    ASSERT_FALSE(assets.holds(path));
    // Made while the cache holds no pixels. Asking for the size must not load them; the frame
    // below does.
    Sprite& later = sprite(path, {0, 0});
    EXPECT_EQ(later.drawn_size(), (Vec2{340, 110})) << "its size needs no pixels";
    EXPECT_FALSE(assets.holds(path));
    EXPECT_EQ(frame().rgba, first.rgba);
}

// A window's textures take the content pictures' pixels from the cache: the picture stays held
// without them and draws from its texture; a renderer of its own gets the pixels decoded again;
// once the texture goes, the cache forgets the picture and decodes it on its next use.
TEST_F(RenderTest, AWindowsTexturesTakeThePixelsOfContentPictures) {
    const char* path = "art/ui/btn_play.png";
    // Has to come before the first frame, whose new textures then take the pixels.
    backend->hand_pixels_to(assets);
    Sprite& shown = sprite(path, {0, 0});
    sprite("red", {300, 0});
    const Image first = frame();
    ASSERT_TRUE(assets.holds(path));
    // The entry stays in the cache with its pixel buffer empty, and its size can still be asked
    // for.
    EXPECT_TRUE(assets.image(path)->rgba.empty());
    EXPECT_EQ(assets.image_size(path), (Vec2{340, 110}));
    EXPECT_EQ(assets.image("red")->rgba.size(), size_t(200 * 200 * 4)) << "a run-time picture has no file to come back from";
    EXPECT_EQ(frame().rgba, first.rgba) << "drawn from its texture";

    // A second renderer has no texture of the picture yet and was not given the cache, so it needs
    // real pixels.
    auto capture = SdlBackend::create_software(1600, 720);
    {
        // Pixels are supplied for as long as this object lives. The block ends it before the check
        // below that the buffer is empty again.
        const AssetCache::PixelsWanted pixels(assets);
        EXPECT_EQ(capture->render_to_image(draw(), 1600, 720).rgba, first.rgba);
    }
    EXPECT_TRUE(assets.image(path)->rgba.empty()) << "the capture's copy is not kept";

    // Kept in the cache but not drawn: the texture goes after idle_frames draws, and with it the
    // picture, which comes back from its file.
    shown.set_enabled(false);
    const std::vector<std::string> ready{path};
    // Runs idle_frames + 1 draws, one past the limit, so the texture is released on the last of
    // them. The picture goes with it even though keep_ready asks for it before each draw.
    for (uint64_t i = 0; i <= SdlBackend::idle_frames; ++i) {
        assets.keep_ready(ready);
        backend->render_to_image(draw(), 16, 8);
    }
    EXPECT_FALSE(assets.holds(path));
    shown.set_enabled(true);
    EXPECT_EQ(frame().rgba, first.rgba);
    EXPECT_TRUE(assets.image(path)->rgba.empty());
}

// Takes the whole way from a scene file through load_scene, a world and the draw list to pixels,
// with its own cache and world in place of the fixture's.
TEST(RenderScene, ComponentsAreSetUpFromSceneData) {
    const auto dir = test_folder();
    std::filesystem::create_directories(dir / "art");
    ASSERT_TRUE(write_png(dir / "art/red.png", *solid(100, 100, red)));
    ASSERT_TRUE(write_png(dir / "art/white.png", *solid(64, 64, white)));
    // The sprite's size of [200, 0] leaves the height to the picture, giving 200x100. Paths to
    // pictures are relative to the folder passed to load_scene and to the cache.
    std::ofstream(dir / "scene.json") << R"({
      "name": "root", "transform": {"scale": [0.01, 0.01]},
      "children": [
        {"name": "left", "transform": {"position": [-300, 0]},
         "components": [{"type": "Sprite", "image": "art/red.png", "sorting_order": 3,
                         "color": [1, 0, 1, 0.5], "flip_y": true, "size": [200, 0]}]},
        {"name": "ring", "transform": {"position": [300, 0], "size": [200, 200]},
         "components": [{"type": "UiImage", "image": "art/white.png", "fill_method": "radial", "fill_amount": 0.25}]},
        {"name": "label", "transform": {"position": [0, 250], "size": [300, 60]},
         "components": [{"type": "UiText", "text": "Hello", "font_size": 30, "alignment": "right",
                         "vertical_alignment": "middle", "line_spacing": 1.5}]},
        {"name": "raw", "components": [{"type": "RawImage", "image": "art/white.png", "enabled": false}]},
        {"name": "fx", "components": [{"type": "ParticleEmitter", "burst": 7, "rate": 0, "start_size": 3,
                                       "play_on_enable": true, "start_color": [1, 1, 0, 1]}]}
      ]})";
    LoadResult loaded = load_scene(dir / "scene.json", dir);
    ASSERT_TRUE(loaded.ok()) << loaded.errors.front();

    // Declared before the world, and so destroyed after it, because the world keeps a pointer to
    // it.
    AssetCache assets(dir);
    World world;
    world.services().assets = &assets;
    world.set_root(loaded.root);
    auto* text = world.find("label")->get<UiText>();
    EXPECT_EQ(text->alignment, TextAlignment::right);
    EXPECT_EQ(text->vertical_alignment, VerticalAlignment::middle);
    // The world has not been stepped or drawn yet, so the burst of 7 must have come from enabling
    // alone; the rate of 0 adds none.
    EXPECT_EQ(world.find("fx")->get<ParticleEmitter>()->particle_count(), 7u);  // played when enabled

    DrawList list;
    build_draw_list(world, list);
    auto backend = SdlBackend::create_software(1600, 720);
    const Image img = backend->render_to_image(list, 1600, 720);
    // Offsets from the screen centre with y up, like RenderTest::pixel.
    const auto px = [&](int x, int y) { return at(img, 800 + x, 360 - y); };
    // Half-transparent red, 200 wide (set) and 100 high (the picture's).
    EXPECT_TRUE(near(px(-390, 40), {128, 0, 0, 255}));
    // The sprite covers x from -400 to -200 and y from -50 to 50. Its tint (1, 0, 1) leaves the
    // red picture red, as there is no blue to keep, and alpha 0.5 over black gives 128.
    EXPECT_TRUE(near(px(-210, -40), {128, 0, 0, 255}));
    EXPECT_TRUE(near(px(-410, 0), black));
    EXPECT_TRUE(near(px(-300, 60), black));
    EXPECT_TRUE(world.find("left")->get<Sprite>()->flip_y);
    // It comes first in the tree, so only its sorting order of 3 can have moved it to the end.
    EXPECT_EQ(list.items().back().sorting_order, 3);  // the sprite draws last
    EXPECT_TRUE(near(px(350, 50), white));            // the ring's top-right quarter
    EXPECT_TRUE(near(px(250, 50), black));
    EXPECT_TRUE(near(px(350, -50), black));
    std::filesystem::remove_all(dir);
}

// Loading goes on after a bad value, so both mistakes are reported in one pass, in tree order. An
// unknown word and a number in place of a word get the same kind of message.
TEST(RenderScene, BadEnumValuesAreReportedWithTheirChoices) {
    const auto dir = test_folder();
    std::ofstream(dir / "scene.json") << R"({"name": "root", "children": [
        {"name": "bar", "components": [{"type": "UiImage", "fill_method": "spiral"}]},
        {"name": "label", "components": [{"type": "UiText", "alignment": 2}]}]})";
    const LoadResult loaded = load_scene(dir / "scene.json", dir);
    // Stops the test on any other count, since both entries are read by index below.
    ASSERT_EQ(loaded.errors.size(), 2u);
    // The message leads to the spot: the object's path below the root, then component and field,
    // then the accepted words.
    EXPECT_NE(loaded.errors[0].find("/bar: UiImage.fill_method: expected one of none, horizontal, vertical, radial"),
              std::string::npos)
        << loaded.errors[0];
    EXPECT_NE(loaded.errors[1].find("/label: UiText.alignment: expected one of left, center, right"), std::string::npos)
        << loaded.errors[1];
    std::filesystem::remove_all(dir);
}

}  // namespace
