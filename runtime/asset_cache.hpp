#pragma once
// Decoded content shared by every component that shows it: images and fonts by their path
// inside the content folder, plus pictures made at run time (downloads, screen captures)
// registered under a name of their own. Everything lives on the frame thread, except the
// optional decoding worker, which only reads files and hands finished pictures back.
//
// Content pictures are decoded when first asked for and released again once nothing has asked
// for them for release_seconds of the world's time (advance() tells the cache the time); the
// next look-up decodes them again. Components keep an ImageHandle (the path and the cache's
// place for it), never the pixels, so a picture not on show costs only its entry. Run-time
// pictures have no file to come back from: they stay until replaced or removed.
//
// A path that cannot be loaded gives null and one error line, however often it is asked for,
// until it is unloaded.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "formats/image.hpp"
#include "runtime/math.hpp"

namespace platform {

class Font;
class World;

class AssetCache {
public:
    static constexpr std::string_view default_font = "fonts/DejaVuSans.ttf";
    // How long a decoded content picture stays without being asked for.
    static constexpr double release_seconds = 10;

    explicit AssetCache(std::filesystem::path content_root = {});
    // A cache over no content folder: content paths give nothing, unreported (no picture, no
    // font); run-time pictures are kept as ever.
    struct NoContent {};
    static constexpr NoContent no_content{};
    explicit AssetCache(NoContent);
    bool has_content() const { return has_content_; }
    ~AssetCache();
    AssetCache(const AssetCache&) = delete;
    AssetCache& operator=(const AssetCache&) = delete;
    void set_content_root(std::filesystem::path root) { root_ = std::move(root); }
    const std::filesystem::path& content_root() const { return root_; }

    // A picture registered under `path` by put_image, else the PNG at that content path,
    // decoded now when it is not held; counts as a use at the current time.
    std::shared_ptr<const Image> image(std::string_view path);
    // The picture's size in pixels without decoding it (its file's header); 0 x 0 when it
    // cannot be read.
    Vec2 image_size(std::string_view path);
    // Registers (or replaces, or with null removes) a run-time picture.
    void put_image(std::string name, std::shared_ptr<const Image> image);
    // The font at that content path; "" is the bundled default.
    std::shared_ptr<Font> font(std::string_view path);
    // Forgets the image or font at `path`; holders keep theirs until they look it up again.
    void unload(std::string_view path);

    // The world's time, once a step: installs what the worker finished and releases content
    // pictures unused for release_seconds.
    void advance(double now);
    // Keeps these pictures decoded as if asked for now; the ones not held are decoded on the
    // worker (when started) and installed by a later advance(), else left for their first use.
    void keep_ready(std::span<const std::string> paths);
    // Starts the decoding worker thread; it stops with the cache.
    void start_worker();
    // Content still on its way (the web page streams it in packs): while this answers true for a
    // picture, its file is a stand-in; it shows nothing, unreported, and is looked for again on
    // its next use.
    void set_pending(std::function<bool(std::string_view path)> pending) { pending_ = std::move(pending); }
    // The desktop window keeps a content picture in a texture once uploaded, so its pixels need
    // not stay here as well: the entry keeps the picture without them (its size and identity,
    // which the texture goes by), until the texture goes (then the entry forgets the picture and
    // the next use decodes it again) or the picture is released. Run-time pictures keep theirs.
    void pixels_uploaded(const Image& image);
    void texture_dropped(const Image& image);
    // While one lives, image() gives every content picture with its pixels: one whose pixels
    // went to a texture is decoded again for the caller, not kept (a renderer of its own, a
    // cursor).
    class PixelsWanted {
    public:
        explicit PixelsWanted(AssetCache& cache) : cache_(cache) { ++cache_.pixels_wanted_; }
        ~PixelsWanted() { --cache_.pixels_wanted_; }
        PixelsWanted(const PixelsWanted&) = delete;
        PixelsWanted& operator=(const PixelsWanted&) = delete;

    private:
        AssetCache& cache_;
    };
    // Whether the content picture at `path` is decoded and held now.
    bool holds(std::string_view path) const;
    // Decoded pictures held now and their pixel bytes.
    size_t held_count() const;
    size_t held_bytes() const;

    // Changes whenever an entry is unloaded or replaced: handles that remember an entry look
    // again when it moves.
    uint64_t generation() const { return generation_; }

    struct Entry {
        std::shared_ptr<const Image> image;
        Vec2 size{-1, -1};   // pixel size; -1: not read yet
        double last_used = 0;
        bool failed = false;   // logged once; stays null until unloaded
        bool run_time = false; // put_image's: never released
        bool queued = false;   // handed to the worker, not installed yet
    };
    // The entry of `path`, made when missing; stable until unload or put_image changes the
    // generation.
    Entry& entry(std::string_view path);
    // The picture of an entry, decoded now when not held; counts as a use.
    std::shared_ptr<const Image> image(Entry& entry, std::string_view path);
    Vec2 image_size(Entry& entry, std::string_view path);

private:
    struct Worker;
    bool resolve(std::string_view path, std::filesystem::path& full) const;
    // The content entry that holds `image`, or null.
    Entry* holder_of(const Image& image);
    void install_finished();

    std::filesystem::path root_;
    bool has_content_ = true;
    std::unordered_map<std::string, Entry> images_;
    std::unordered_map<std::string, std::shared_ptr<Font>> fonts_;  // null: failed, logged once
    uint64_t generation_ = 0;
    double now_ = 0;
    std::unique_ptr<Worker> worker_;
    std::function<bool(std::string_view)> pending_;
    int pixels_wanted_ = 0;
};

// What a component keeps of its picture: the path and the cache's entry for it, never the
// pixels. Looking up goes through the entry, so drawing does not hash a path per object per
// frame, and a released picture is decoded again on its next use.
class ImageHandle {
public:
    // The picture at `path` in the world's cache (decoded now when released), or null.
    std::shared_ptr<const Image> get(World* world, const std::string& path) const;
    // Its size in pixels without decoding it; 0 x 0 without a picture.
    Vec2 size(World* world, const std::string& path) const;

private:
    AssetCache::Entry* find(World* world, const std::string& path) const;

    mutable std::string path_;
    mutable AssetCache* cache_ = nullptr;
    mutable AssetCache::Entry* entry_ = nullptr;
    mutable uint64_t generation_ = ~uint64_t(0);
};

// A component's font resolved through its world's cache and remembered between frames.
class FontSlot {
public:
    const std::shared_ptr<Font>& get(World* world, const std::string& path) const;

private:
    mutable std::string path_;
    mutable std::shared_ptr<Font> font_;
    mutable const AssetCache* cache_ = nullptr;
    mutable uint64_t generation_ = ~uint64_t(0);
};

}  // namespace platform
