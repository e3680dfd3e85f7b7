/*
 * Loads images and fonts once per path string and hands out shared pointers to them, remembering
 * failures as null entries. AssetSlot sits on top and keeps the last result for one component,
 * asking the cache again only when the cache, its generation or the path differs. put_image and
 * unload raise the generation, which is how a change reaches the slots.
 */
#include "platform/asset_cache.hpp"

#include "platform/font.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace platform {

AssetCache::AssetCache(std::filesystem::path content_root) : root_(std::move(content_root)) {}
AssetCache::~AssetCache() = default;

bool AssetCache::resolve(std::string_view path, std::filesystem::path& full) const {
    const std::filesystem::path rel(path);
    // Paths may come from scene data and scripts; keep them inside the content folder.
    bool inside = !path.empty() && rel.is_relative();
    // Whole path components are compared, so "ui/../a.png" is refused while "ui/a..b.png" passes.
    for (const auto& part : rel)
        if (part == "..") inside = false;
    if (!inside) return false;
    full = root_ / rel;
    return true;
}

std::shared_ptr<const Image> AssetCache::image(std::string_view path) {
    std::string key(path);
    if (auto it = images_.find(key); it != images_.end()) return it->second;
    std::shared_ptr<const Image> loaded;
    std::filesystem::path full;
    std::string why;
    if (!resolve(path, full))
        why = "not a content path";
    else
        loaded = load_png(full, &why);
    if (!loaded) log::error("image " + key + ": " + why);
    // A null result is stored too, which stops the load and the log line from repeating. Adding an
    // entry here leaves the generation alone, since no earlier result has changed.
    return images_.emplace(std::move(key), std::move(loaded)).first->second;
}

void AssetCache::put_image(std::string name, std::shared_ptr<const Image> image) {
    ++generation_;
    if (image)
        images_[std::move(name)] = std::move(image);
    else
        images_.erase(name);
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
    if (!loaded) log::error("font " + key + ": " + why);
    return fonts_.emplace(std::move(key), std::move(loaded)).first->second;
}

void AssetCache::unload(std::string_view path) {
    ++generation_;
    const std::string key(path);
    images_.erase(key);
    fonts_.erase(key);
}

template <class T>
const std::shared_ptr<T>& AssetSlot<T>::get(World* world, const std::string& path) const {
    AssetCache* cache = world ? world->services().assets : nullptr;
    if (!cache) {
        // Without a cache the slot lets go of its asset, and the null cache_ forces a fresh lookup
        // once a cache is there again.
        asset_.reset();
        cache_ = nullptr;
        return asset_;
    }
    if (cache != cache_ || cache->generation() != generation_ || path != path_) {
        // An empty path means the default font for a font slot but no picture for an image slot.
        if constexpr (std::is_same_v<T, Font>)
            asset_ = cache->font(path);
        else
            asset_ = path.empty() ? nullptr : cache->image(path);
        cache_ = cache;
        generation_ = cache->generation();
        path_ = path;
    }
    return asset_;
}

// get() is defined in this source file, so each asset type used with AssetSlot needs an
// instantiation here.
template class AssetSlot<const Image>;
template class AssetSlot<Font>;

}  // namespace platform
