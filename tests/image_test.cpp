// PNG files and the asset cache.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "runtime/asset_cache.hpp"
#include "runtime/font.hpp"
#include "formats/image.hpp"
#include "runtime/log.hpp"
#include "render_fixture.hpp"

using namespace render_test;

namespace {

// These tests check that PNG pictures survive a trip to disk and back, that bad PNG data is
// refused with a reason, and that the asset cache loads, releases and reports as it should. Most
// of them write small generated pictures into a test folder and remove it at the end, while a few
// read the shipped content. Errors are counted through a log capture. The cache's clock moves when
// a test calls advance, so ageing is tested without waiting; the worker test alone sleeps, for a
// bounded time.
std::vector<uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it closes at the end of the statement and the bytes are in the
// file before a caller reads it back.
void write_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A picture whose every pixel differs, with varied alpha, so a swapped channel or row shows.
std::shared_ptr<Image> gradient(int w, int h) {
    auto image = std::make_shared<Image>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image->pixel(x, y);
            // At 37 by 19 the largest values are 36 * 7 = 252 and 18 * 13 = 234, so no channel
            // wraps, and alpha runs from 255 down to 147. Larger pictures may wrap in the casts.
            p[0] = uint8_t(x * 7), p[1] = uint8_t(y * 13), p[2] = uint8_t(x + y), p[3] = uint8_t(255 - x * 3);
        }
    return image;
}

TEST(Png, WriteThenReadGivesTheSamePixels) {
    const auto dir = test_folder();
    // The sides differ, so a mix-up of width and height cannot pass.
    const auto original = gradient(37, 19);
    ASSERT_TRUE(write_png(dir / "g.png", *original));
    const auto back = load_png(dir / "g.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 37);
    EXPECT_EQ(back->height, 19);
    EXPECT_EQ(back->rgba, original->rgba);
    // The same file is decoded from memory too, since loading by path and decoding bytes are
    // separate entry points.
    const auto decoded = decode_png(read_bytes(dir / "g.png"));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->rgba, original->rgba);
    std::filesystem::remove_all(dir);
}

TEST(Png, BadInputGivesNullWithAReason) {
    const auto dir = test_folder();
    ASSERT_TRUE(write_png(dir / "ok.png", *gradient(16, 16)));
    const std::vector<uint8_t> good = read_bytes(dir / "ok.png");

    std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 2));
    std::vector<uint8_t> flipped = good;
    // A PNG has 8 signature bytes, a 25-byte header chunk and 8 bytes of length and type before
    // the next chunk's data, hence 8 + 25 + 8 = 41. The last 12 bytes are the end chunk. Both ends
    // stay intact, so the damage lies between them.
    for (size_t i = 41; i < flipped.size() - 12; ++i) flipped[i] ^= 0x5A;  // the compressed pixels
    std::vector<uint8_t> huge = good;  // the header claims 100000 x 100000 pixels
    // Width and height are big-endian at offsets 16 and 20: 00 01 86 A0 is 65536 + 34304 + 160 =
    // 100000.
    for (int i : {16, 20}) huge[size_t(i)] = 0, huge[size_t(i) + 1] = 0x01, huge[size_t(i) + 2] = 0x86, huge[size_t(i) + 3] = 0xA0;
    const std::string text = "not a picture at all";

    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {text.begin(), text.end()}},
        {"only the signature", {good.begin(), good.begin() + 8}},
        {"truncated", truncated},
        {"corrupt pixel data", flipped},
        {"oversized", huge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh string for each case keeps an earlier reason from satisfying the check below.
        std::string why;
        EXPECT_EQ(decode_png(c.bytes, &why), nullptr);
        EXPECT_FALSE(why.empty());
        // The same bytes go through a file, so loading by path must refuse whatever decoding from
        // memory refuses.
        write_bytes(dir / "bad.png", c.bytes);
        EXPECT_EQ(load_png(dir / "bad.png"), nullptr);
    }
    std::string why;
    EXPECT_EQ(load_png(dir / "missing.png", &why), nullptr);
    EXPECT_NE(why.find("cannot open"), std::string::npos);
    EXPECT_FALSE(write_png(dir / "empty.png", Image{}, &why));
    // The writer must fail when the parent folder is absent, not create it.
    EXPECT_FALSE(write_png(dir / "no_such_folder" / "x.png", *gradient(2, 2), &why));
    std::filesystem::remove_all(dir);
}

TEST(AssetCache, LoadsOnceAndReportsEachBadPathOnce) {
    const auto dir = test_folder();
    std::filesystem::create_directories(dir / "art");
    ASSERT_TRUE(write_png(dir / "art/a.png", *gradient(4, 4)));
    write_bytes(dir / "art/broken.png", {1, 2, 3});
    // This is a valid picture just outside the cache's folder, so a null for it must come from the
    // path leaving the folder and not from a missing or broken file.
    ASSERT_TRUE(write_png(dir.parent_path() / "outside.png", *gradient(2, 2)));

    AssetCache cache(dir);
    log::Capture capture;
    const auto a = cache.image("art/a.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(cache.image("art/a.png"), a);  // the same decoded picture
    for (const char* bad : {"art/broken.png", "art/missing.png", "../outside.png", "/etc/hostname", ""}) {
        SCOPED_TRACE(bad);
        // Clearing for each path makes the count cover just the two look-ups below: both give
        // null, but one error is logged.
        capture.clear();
        EXPECT_EQ(cache.image(bad), nullptr);
        EXPECT_EQ(cache.image(bad), nullptr);
        EXPECT_EQ(capture.count(log::Level::error), 1u);
    }

    // Unloading forgets: the next look-up decodes a fresh picture (and reports again if bad).
    cache.unload("art/a.png");
    const auto again = cache.image("art/a.png");
    ASSERT_TRUE(again);
    // The first picture is still held by a, so the new one cannot reuse its address and comparing
    // pointers is reliable.
    EXPECT_NE(again, a);
    EXPECT_EQ(again->rgba, a->rgba);
    // Unloading also works on a path that never loaded: it drops the remembered failure, so the
    // next look-up logs again.
    cache.unload("art/missing.png");
    capture.clear();
    EXPECT_EQ(cache.image("art/missing.png"), nullptr);
    EXPECT_EQ(capture.count(log::Level::error), 1u);
    std::filesystem::remove_all(dir);
    // This file sits beside the test folder, so removing the folder does not reach it.
    std::filesystem::remove(dir.parent_path() / "outside.png");
}

TEST(AssetCache, RuntimePicturesAreLookedUpByName) {
    AssetCache cache(ESCAPE_CONTENT_DIR);
    const auto before = cache.generation();
    const auto shot = solid(3, 2, red);
    cache.put_image("capture/SomeLevel", shot);
    // Putting a picture must change the generation, the sign that what a name stands for may have
    // changed.
    EXPECT_NE(cache.generation(), before);
    EXPECT_EQ(cache.image("capture/SomeLevel"), shot);
    const auto replaced = solid(1, 1, blue);
    cache.put_image("capture/SomeLevel", replaced);
    EXPECT_EQ(cache.image("capture/SomeLevel"), replaced);
    // Putting null takes the name away, after which the look-up falls back to a content file.
    cache.put_image("capture/SomeLevel", nullptr);
    log::Capture capture;
    EXPECT_EQ(cache.image("capture/SomeLevel"), nullptr);  // no such content file either
}

TEST(AssetCache, BundledFontsLoad) {
    AssetCache cache(ESCAPE_CONTENT_DIR);
    EXPECT_TRUE(cache.font(""));
    EXPECT_EQ(cache.font(""), cache.font(AssetCache::default_font));
    EXPECT_TRUE(cache.font("fonts/DejaVuSans-Bold.ttf"));
    log::Capture capture;
    EXPECT_EQ(cache.font("fonts/none.ttf"), nullptr);
    EXPECT_EQ(capture.count(log::Level::error), 1u);
}

TEST(AssetCache, PicturesNotAskedForAreReleasedAndDecodedAgain) {
    const auto dir = test_folder();
    std::filesystem::create_directories(dir / "art");
    const auto original = gradient(6, 5);
    ASSERT_TRUE(write_png(dir / "art/a.png", *original));
    ASSERT_TRUE(write_png(dir / "art/b.png", *gradient(3, 9)));
    AssetCache cache(dir);
    cache.put_image("capture/shot", solid(2, 2, red));

    // Sizes come from the file's header, without decoding.
    EXPECT_EQ(cache.image_size("art/b.png"), (Vec2{3, 9}));
    // Asking for a size must not leave the picture in memory.
    EXPECT_FALSE(cache.holds("art/b.png"));
    EXPECT_EQ(cache.image_size("art/missing.png"), (Vec2{0, 0}));

    // The clock is set before the first use, so the picture's age counts from 1.0.
    cache.advance(1.0);
    const auto first = cache.image("art/a.png");
    ASSERT_TRUE(first);
    // The 6 by 5 picture takes 120 bytes and the 2 by 2 one 16, together 136. The picture that was
    // only measured adds nothing.
    EXPECT_EQ(cache.held_bytes(), size_t(6 * 5 * 4 + 2 * 2 * 4));
    cache.advance(10.9);
    EXPECT_TRUE(cache.holds("art/a.png")) << "9.9 s unused";
    // 11.0 - 1.0 is exactly 10, so the limit itself already releases. The holds call at 10.9 did
    // not count as a use, or the picture would still be here.
    cache.advance(11.0);
    EXPECT_FALSE(cache.holds("art/a.png")) << "10 s unused";
    EXPECT_TRUE(cache.holds("capture/shot")) << "a run-time picture has no file to come back from";

    const auto again = cache.image("art/a.png");
    ASSERT_TRUE(again);
    EXPECT_NE(again, first);
    EXPECT_EQ(again->rgba, original->rgba);

    // Kept ready: held however long it goes undrawn.
    const std::vector<std::string> ready{"art/a.png"};
    // The last use was at 11, so without keep_ready the picture would go at 21. The loop runs the
    // clock to 39, renewing the request before each advance.
    for (double t = 12; t < 40; t += 1) {
        cache.keep_ready(ready);
        cache.advance(t);
    }
    EXPECT_TRUE(cache.holds("art/a.png"));
    std::filesystem::remove_all(dir);
}

TEST(AssetCache, APictureStillOnItsWayShowsWhenItLands) {
    const auto dir = test_folder();
    std::filesystem::create_directories(dir / "art");
    AssetCache cache(dir);
    std::set<std::string, std::less<>> coming{"art/late.png", "art/lost.png"};
    // The set is captured by reference, so erasing from it later changes the cache's answer
    // without another call to set_pending.
    cache.set_pending([&](std::string_view path) { return coming.count(path) > 0; });
    // The file on disk is readable, so the null below shows that the pending answer is asked
    // before the file is used.
    ASSERT_TRUE(write_png(dir / "art/late.png", *gradient(1, 1)));  // the page's stand-in until the pack lands
    log::Capture capture;
    EXPECT_EQ(cache.image("art/late.png"), nullptr);
    EXPECT_EQ(cache.image_size("art/late.png"), (Vec2{0, 0}));
    EXPECT_EQ(capture.count(log::Level::error), 0u) << "not a fault while it is coming";

    const auto picture = gradient(4, 3);
    ASSERT_TRUE(write_png(dir / "art/late.png", *picture));
    coming.erase("art/late.png");
    // The size is now that of the new file: neither the earlier 0 by 0 nor the 1 by 1 file may be
    // remembered.
    EXPECT_EQ(cache.image_size("art/late.png"), (Vec2{4, 3}));
    ASSERT_TRUE(cache.image("art/late.png"));
    EXPECT_EQ(cache.image("art/late.png")->rgba, picture->rgba);

    // Arrived without its file: a fault, reported once.
    EXPECT_EQ(cache.image("art/lost.png"), nullptr);
    coming.clear();
    EXPECT_EQ(cache.image("art/lost.png"), nullptr);
    EXPECT_EQ(cache.image("art/lost.png"), nullptr);
    // The capture has run since before the first look-up, so this one error covers the whole test:
    // none while pending, one for the two look-ups after.
    EXPECT_EQ(capture.count(log::Level::error), 1u);
    std::filesystem::remove_all(dir);
}

TEST(AssetCache, TheWorkerDecodesWhatIsKeptReady) {
    AssetCache cache(ESCAPE_CONTENT_DIR);
    cache.start_worker();
    const std::vector<std::string> ready{"art/rooms/room2.png", "art/ui/btn_play.png", "art/none.png"};
    cache.keep_ready(ready);
    EXPECT_FALSE(cache.holds("art/rooms/room2.png")) << "installed by a later advance, on the frame thread";
    // The worker's pace is the machine's: wait for it, boundedly.
    for (int i = 0; i < 1000 && !(cache.holds(ready[0]) && cache.holds(ready[1])); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Finished pictures are installed by advance. Passing 0 keeps the clock still, so nothing
        // ages during the wait, which ends after 1000 steps of 10 ms, about 10 seconds.
        cache.advance(0);
    }
    ASSERT_TRUE(cache.holds(ready[0]));
    ASSERT_TRUE(cache.holds(ready[1]));
    const auto decoded = load_png(std::filesystem::path(ESCAPE_CONTENT_DIR) / ready[0]);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(cache.image(ready[0])->rgba, decoded->rgba);
    // A file the worker could not read is reported on its first use, once.
    log::Capture capture;
    // The capture starts after the wait, so the counted error must come from this use and not from
    // the worker's attempt.
    EXPECT_EQ(cache.image(ready[2]), nullptr);
    EXPECT_EQ(capture.count(log::Level::error), 1u);
}

}  // namespace
