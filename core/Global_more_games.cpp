// The more-games tiles: icons downloaded from the remote sheet's addresses, store links opened.
#include <string>

#include "core/Global.hpp"
#include "runtime/image_downloader.hpp"
#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "runtime/world.hpp"

namespace core {

namespace {

// A tile whose icon entry contains this keeps the scene's own picture.
constexpr const char* no_icon = "Icon_Link";
// The built-in store link opened for an empty entry.
constexpr const char* fallback_link_setting = "store_link_1";

}  // namespace

void Global::more_game_refresh() {
    platform::HttpClient& http = *world()->services().http;
    for (size_t i = 0; i < game_icon_arr.size(); ++i) {
        const std::string& address = game_icon_arr[i];
        if (address.find(no_icon) != std::string::npos) continue;
        const std::string tile_name = "Global.android_promotion_arr[" + std::to_string(i) + "]";
        GameObject* tile = i < android_promotion_arr.size() ? android_promotion_arr[i].get() : nullptr;
        GameObject* icon_object = tile ? tile->find_child("Icon") : nullptr;
        platform::UiImage* icon = icon_object ? icon_object->get<platform::UiImage>() : nullptr;
        if (!icon) {
            platform::log::error(tile_name + ": no child Icon with a UiImage for the icon " + address);
            continue;
        }
        platform::log::trace(address);
        // The tile keeps its picture while loading and for good when the download fails.
        const std::shared_ptr<const platform::Image> current = icon->shown();
        platform::ImageDownloader(http).load(address, *icon, {current, current});
    }
}

void Global::moregames_link(int num) {
    std::string link = num >= 1 && size_t(num) <= game_link_arr.size() ? game_link_arr[size_t(num - 1)] : "";
    if (link.empty()) link = address_setting(fallback_link_setting);
    if (link.empty()) return;
    world()->services().app->open_url(link);
}

void Global::describe_more_games(platform::TypeBuilder<Global>& t) {
    t.method("more_game_refresh", &Global::more_game_refresh).method("moregames_link", &Global::moregames_link);
}

}  // namespace core
