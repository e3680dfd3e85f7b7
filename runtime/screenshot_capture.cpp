/*
 * Turns a script's request for a picture into a frame grabbed at the next poll, shared in memory
 * and exported as PNG on demand. A request just sets a flag; poll clears it, replaces the texture
 * and runs the listeners, and export_all writes whatever texture is held at that moment.
 */
#include "runtime/screenshot_capture.hpp"

#include <algorithm>
#include <string>

#include "runtime/data_folder.hpp"
#include "runtime/log.hpp"

namespace platform {

ScreenshotCapture::ListenerId ScreenshotCapture::add_capture_ended(std::function<void()> listener) {
    listeners_.emplace_back(next_id_, std::move(listener));
    return next_id_++;
}

void ScreenshotCapture::remove_capture_ended(ListenerId id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void ScreenshotCapture::poll() {
    if (!pending_) return;
    // Cleared before the listeners run, so a listener that asks for another capture gets it at the
    // next poll.
    pending_ = false;
    Image frame = grab_ ? grab_() : Image{};
    if (frame.width > 0 && frame.height > 0)
        texture_ = std::make_shared<const Image>(std::move(frame));
    else
        log::warning("screen capture: nothing was drawn; the last picture stays");
    // A listener usually removes itself: run the ones present now from a copy.
    const auto listeners = listeners_;
    // Each id is looked up again in the live list, so a listener removed by an earlier one is
    // skipped, and one added meanwhile waits for the next capture.
    for (const auto& [id, listener] : listeners)
        if (std::any_of(listeners_.begin(), listeners_.end(), [id = id](const auto& e) { return e.first == id; }))
            listener();
}

std::optional<std::string> ScreenshotCapture::export_all(DataFolder& folder) {
    if (!texture_) {
        log::warning("screen capture: nothing captured to export");
        return std::nullopt;
    }
    // The lowest free number wins: with 1 and 3 taken, the picture becomes screenshot_2.png.
    for (int n = 1; n < 100000; ++n) {
        const std::string name = "screenshot_" + std::to_string(n) + ".png";
        if (folder.exists(name)) continue;
        std::filesystem::path path;
        std::string why;
        if (folder.path_of(name, path, why) && write_png(path, *texture_, &why)) {
            log::info("screen capture exported to " + path.string());
            return name;
        }
        log::error("screen capture: cannot export " + name + ": " + why);
        return std::nullopt;
    }
    log::error("screen capture: no free file name to export to");
    return std::nullopt;
}

}  // namespace platform
