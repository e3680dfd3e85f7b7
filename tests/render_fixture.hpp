#pragma once
// A small scene for drawing tests: a world whose root is scaled by 0.01 (scenes are authored in
// reference pixels), an asset cache holding pictures made in code, and helpers to read pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "runtime/asset_cache.hpp"
#include "runtime/draw_list.hpp"
#include "formats/image.hpp"
#include "runtime/world.hpp"

namespace render_test {

using namespace platform;

struct Rgba {
    int r, g, b, a;
    friend bool operator==(Rgba, Rgba) = default;
    friend std::ostream& operator<<(std::ostream& os, Rgba c) {
        return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
    }
};

inline std::shared_ptr<const Image> solid(int w, int h, Rgba c) {
    auto image = std::make_shared<Image>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image->pixel(x, y);
            p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = uint8_t(c.a);
        }
    return image;
}

inline Rgba at(const Image& image, int x, int y) {
    const uint8_t* p = image.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// Channels within `tolerance` of the expected colour (filtering and rounding blur edges).
inline ::testing::AssertionResult near(Rgba got, Rgba want, int tolerance = 3) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

inline constexpr Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255},
    black{0, 0, 0, 255};

// A folder of its own for each test and process (tests run in parallel processes, and two builds'
// suites may run at once on one machine).
inline std::filesystem::path test_folder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("render_") + info->test_suite_name() + "_" + info->name() + "_" +
                       std::to_string(::getpid());
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class Scene : public ::testing::Test {
protected:
    Scene() : assets(ESCAPE_CONTENT_DIR) {
        auto root = std::make_shared<GameObject>("root");
        root->local_scale = {0.01f, 0.01f, 1};
        world.services().assets = &assets;
        world.set_root(root);
    }

    // A child of `parent` (the root by default) at `pos` reference pixels from the centre.
    GameObject& object(const char* name, Vec2 pos, GameObject* parent = nullptr) {
        GameObject& g = (parent ? *parent : world.root()).add_child(name);
        g.local_position = {pos.x, pos.y, 0};
        return g;
    }

    DrawList& draw() {
        build_draw_list(world, list);
        return list;
    }

    AssetCache assets;
    World world;
    DrawList list;
};

}  // namespace render_test
