#pragma once
// Decoded content shared by every component that shows it: images and fonts by their path
// inside the content folder, plus pictures made at run time (downloads, screen captures)
// registered under a name of their own. Everything lives on the frame thread.
//
// A path that cannot be loaded gives null and one error line, however often it is asked for,
// until it is unloaded.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/image.hpp"

namespace platform {

class Font;
class World;

class AssetCache {
public:
    static constexpr std::string_view default_font = "fonts/DejaVuSans.ttf";

    explicit AssetCache(std::filesystem::path content_root = {});
    ~AssetCache();
    void set_content_root(std::filesystem::path root) { root_ = std::move(root); }
    const std::filesystem::path& content_root() const { return root_; }

    // A picture registered under `path` by put_image, else the PNG at that content path.
    std::shared_ptr<const Image> image(std::string_view path);
    // Registers (or replaces, or with null removes) a run-time picture.
    void put_image(std::string name, std::shared_ptr<const Image> image);
    // The font at that content path; "" is the bundled default.
    std::shared_ptr<Font> font(std::string_view path);
    // Forgets the image or font at `path`; holders keep theirs until they look it up again.
    void unload(std::string_view path);

    // Changes whenever an entry is unloaded or replaced: components that remember a looked-up
    // asset look again when it moves.
    uint64_t generation() const { return generation_; }

private:
    template <class T>
    using Table = std::unordered_map<std::string, std::shared_ptr<T>>;
    bool resolve(std::string_view path, std::filesystem::path& full) const;

    std::filesystem::path root_;
    Table<const Image> images_;  // null entries: failed paths, logged once
    Table<Font> fonts_;
    uint64_t generation_ = 0;
};

// A component's asset field resolved through its world's cache and remembered between frames,
// so drawing does not hash a path per object per frame.
template <class T>
class AssetSlot {
public:
    const std::shared_ptr<T>& get(World* world, const std::string& path) const;

private:
    mutable std::string path_;
    mutable std::shared_ptr<T> asset_;
    mutable const AssetCache* cache_ = nullptr;
    mutable uint64_t generation_ = ~uint64_t(0);
};

}  // namespace platform
