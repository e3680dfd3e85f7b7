/*
 * Finds pictures and fonts by content path, decodes them on first use and keeps them for later
 * calls. A picture's entry can outlive its pixels: they are emptied after upload to a texture, or
 * the whole picture is released after a spell without use, while its size stays known. An optional
 * worker thread decodes files queued by keep_ready, and advance collects the results; the two
 * threads share a queue, a finished list and a stop flag under one mutex. Handles cache entry
 * addresses and rely on them while the generation count is unchanged.
 */
#include "runtime/asset_cache.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "formats/invariant.hpp"
#include "runtime/font.hpp"
#include "runtime/log.hpp"
#include "runtime/world.hpp"

namespace platform {

namespace {

// A content picture whose pixels went to a texture: its size stays, its pixels are gone.
bool without_pixels(const Image& image) { return image.rgba.size() != size_t(image.width) * size_t(image.height) * 4; }

}  // namespace

// Decodes queued files one after the other; the frame thread collects what it finished.
struct AssetCache::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::pair<std::string, std::filesystem::path>> queue;
    std::vector<std::pair<std::string, std::shared_ptr<const Image>>> finished;
    bool stopping = false;
    // Declared last because members are constructed in order: run() starts at once and needs the
    // mutex, queue and flag above to exist.
    std::thread thread{[this] { run(); }};

    ~Worker() {
        {
            std::lock_guard lock(mutex);
            // Set under the mutex so the worker cannot miss it between testing its condition and
            // going to sleep. A decode under way finishes before join returns; files still queued
            // are dropped.
            stopping = true;
        }
        wake.notify_one();
        thread.join();
    }

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping) return;
            auto [key, full] = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            // A file that fails here is decoded again on its first use, which reports why.
            std::shared_ptr<const Image> image = load_png(full);
            lock.lock();
            finished.emplace_back(std::move(key), std::move(image));
        }
    }
};

AssetCache::AssetCache(std::filesystem::path content_root) : root_(std::move(content_root)) {}
AssetCache::AssetCache(NoContent) : has_content_(false) {}
AssetCache::~AssetCache() = default;

bool AssetCache::resolve(std::string_view path, std::filesystem::path& full) const {
    const std::filesystem::path rel(path);
    // Paths may come from scene data and scripts; keep them inside the content folder.
    bool inside = has_content_ && !path.empty() && rel.is_relative();
    // Whole components are compared: "a/../b" is refused although it stays inside, while "..a/b"
    // passes. Absolute paths are refused above because root_ / rel would discard root_.
    for (const auto& part : rel)
        if (part == "..") inside = false;
    if (!inside) return false;
    full = root_ / rel;
    return true;
}

// Creates an empty entry for a new path, even one that later fails to load. ImageHandle keeps the
// returned address across later insertions, so images_ must be a container that does not move its
// elements.
AssetCache::Entry& AssetCache::entry(std::string_view path) {
    std::string key(path);
    if (auto it = images_.find(key); it != images_.end()) return it->second;
    return images_.emplace(std::move(key), Entry{}).first->second;
}

std::shared_ptr<const Image> AssetCache::image(std::string_view path) { return image(entry(path), path); }

std::shared_ptr<const Image> AssetCache::image(Entry& e, std::string_view path) {
    // Nothing releases a run-time picture: it has no file to come back from.
    ESCAPE_ASSERT(!e.run_time || e.image);
    e.last_used = now_;
    // While pixels are wanted, an emptied picture is decoded afresh for this caller and not
    // stored, so e.image stays the object that holder_of matches by address. If decoding fails,
    // the caller gets the picture without pixels.
    if (e.image && pixels_wanted_ > 0 && without_pixels(*e.image)) {
        std::filesystem::path full;
        std::shared_ptr<const Image> again = resolve(path, full) ? load_png(full) : nullptr;
        return again ? again : e.image;
    }
    // A failure is remembered, so the file is not tried or reported again until unload or
    // put_image replaces the entry.
    if (e.image || e.failed) return e.image;
    // Its file may be a stand-in until its pack lands.
    if (pending_ && pending_(path)) return nullptr;
    std::filesystem::path full;
    std::string why;
    if (!resolve(path, full))
        why = "not a content path";
    else
        e.image = load_png(full, &why);
    if (!e.image) {
        if (has_content_) log::error("image " + std::string(path) + ": " + why);
        e.failed = true;
        e.size = {};
        return nullptr;
    }
    e.size = {float(e.image->width), float(e.image->height)};
    return e.image;
}

Vec2 AssetCache::image_size(std::string_view path) { return image_size(entry(path), path); }

Vec2 AssetCache::image_size(Entry& e, std::string_view path) {
    // Zero or more means known, including 0 x 0 for a failed file, and stays valid after the
    // picture itself is released.
    if (e.size.x >= 0) return e.size;
    if (e.image) return e.size = {float(e.image->width), float(e.image->height)};
    if (pending_ && pending_(path)) return {};
    std::filesystem::path full;
    int w = 0, h = 0;
    // An unreadable header gives 0 x 0; the picture's first use reports the fault.
    if (resolve(path, full) && png_size(full, w, h))
        e.size = {float(w), float(h)};
    else
        e.size = {};
    return e.size;
}

void AssetCache::put_image(std::string name, std::shared_ptr<const Image> image) {
    // Handles compare this count before using a cached entry address; it must change when an entry
    // is erased, or they would follow a dangling pointer.
    ++generation_;
    if (!image) {
        images_.erase(name);
        return;
    }
    Entry& e = images_[std::move(name)];
    e = Entry{};
    e.size = {float(image->width), float(image->height)};
    e.image = std::move(image);
    e.run_time = true;
}

std::shared_ptr<Font> AssetCache::font(std::string_view path) {
    if (path.empty()) path = default_font;
    std::string key(path);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    std::shared_ptr<Font> loaded;
    std::filesystem::path full;
    std::string why;
    if (!resolve(path, full))
        why = "not a content path";
    else
        loaded = Font::load(full, &why);
    if (!loaded && has_content_) log::error("font " + key + ": " + why);
    // A null font is stored as well, so a bad file is read and reported once until unload erases
    // it.
    return fonts_.emplace(std::move(key), std::move(loaded)).first->second;
}

void AssetCache::unload(std::string_view path) {
    ++generation_;
    const std::string key(path);
    images_.erase(key);
    fonts_.erase(key);
}

void AssetCache::install_finished() {
    if (!worker_) return;
    std::vector<std::pair<std::string, std::shared_ptr<const Image>>> finished;
    {
        std::lock_guard lock(worker_->mutex);
        finished.swap(worker_->finished);
    }
    for (auto& [key, image] : finished) {
        auto it = images_.find(key);
        if (it == images_.end()) continue;  // unloaded meanwhile
        Entry& e = it->second;
        e.queued = false;
        // Drawn before the worker was done: the frame thread decoded its own copy.
        if (e.image || e.run_time || !image) continue;
        e.size = {float(image->width), float(image->height)};
        e.image = std::move(image);
        e.last_used = now_;
    }
}

void AssetCache::advance(double now) {
    // Set before install_finished so that newly installed pictures carry the current time and the
    // loop below does not release them as long unused.
    now_ = now;
    install_finished();
    for (auto& [key, e] : images_)
        if (e.image && !e.run_time && now_ - e.last_used >= release_seconds) e.image.reset();
}

void AssetCache::keep_ready(std::span<const std::string> paths) {
    std::vector<std::pair<std::string, std::filesystem::path>> wanted;
    for (const std::string& path : paths) {
        Entry& e = entry(path);
        if (e.failed || e.run_time) continue;
        // Refreshed before the checks below, so a listed picture that is already held is not
        // released, even without a worker.
        e.last_used = now_;
        std::filesystem::path full;
        if (e.image || e.queued || !worker_ || !resolve(path, full)) continue;
        e.queued = true;
        wanted.emplace_back(path, std::move(full));
    }
    if (wanted.empty()) return;
    {
        std::lock_guard lock(worker_->mutex);
        for (auto& w : wanted) worker_->queue.push_back(std::move(w));
    }
    worker_->wake.notify_one();
}

AssetCache::Entry* AssetCache::holder_of(const Image& image) {
    for (auto& [key, e] : images_)
        if (e.image.get() == &image) return e.run_time ? nullptr : &e;
    return nullptr;
}

// Swapping with an empty vector frees the memory, which clear() would not: a 64 x 64 picture gives
// back 16384 bytes. Whoever shares the picture loses its pixels too.
void AssetCache::pixels_uploaded(const Image& image) {
    // The entry made this picture (decode_png makes it non-const), so it may empty it.
    if (Entry* e = holder_of(image)) std::vector<uint8_t>().swap(const_cast<Image&>(*e->image).rgba);
}

void AssetCache::texture_dropped(const Image& image) {
    // With both texture and pixels gone the picture cannot be drawn, so it is released and the
    // next image() call decodes the file again; one that still has pixels is kept for another
    // upload.
    if (Entry* e = holder_of(image); e && without_pixels(*e->image)) e->image.reset();
}

void AssetCache::start_worker() {
    if (!worker_) worker_ = std::make_unique<Worker>();
}

bool AssetCache::holds(std::string_view path) const {
    auto it = images_.find(std::string(path));
    return it != images_.end() && it->second.image;
}

size_t AssetCache::held_count() const {
    size_t n = 0;
    for (const auto& [key, e] : images_) n += e.image ? 1 : 0;
    return n;
}

size_t AssetCache::held_bytes() const {
    size_t n = 0;
    for (const auto& [key, e] : images_) n += e.image ? e.image->rgba.size() : 0;
    return n;
}

AssetCache::Entry* ImageHandle::find(World* world, const std::string& path) const {
    if (!world || path.empty()) return nullptr;
    AssetCache* cache = world->services().assets;
    // An entry found at generation 4 is reused until unload or put_image makes the count 5; then
    // it is looked up anew, since the old address may be gone.
    if (cache != cache_ || cache->generation() != generation_ || path != path_) {
        entry_ = &cache->entry(path);
        cache_ = cache;
        generation_ = cache->generation();
        path_ = path;
    }
    return entry_;
}

std::shared_ptr<const Image> ImageHandle::get(World* world, const std::string& path) const {
    AssetCache::Entry* e = find(world, path);
    return e ? cache_->image(*e, path) : nullptr;
}

Vec2 ImageHandle::size(World* world, const std::string& path) const {
    AssetCache::Entry* e = find(world, path);
    return e ? cache_->image_size(*e, path) : Vec2{};
}

const std::shared_ptr<Font>& FontSlot::get(World* world, const std::string& path) const {
    if (!world) {
        font_.reset();
        // Forgetting the cache makes the next call with a world look the font up again.
        cache_ = nullptr;
        return font_;
    }
    AssetCache* cache = world->services().assets;
    if (cache != cache_ || cache->generation() != generation_ || path != path_) {
        font_ = cache->font(path);
        cache_ = cache;
        generation_ = cache->generation();
        path_ = path;
    }
    return font_;
}

}  // namespace platform
