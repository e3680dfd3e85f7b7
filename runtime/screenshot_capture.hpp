#pragma once
// The screenshot package: pictures of the game's current frame for scripts. A capture asked for
// during a step is taken at the start of the next one (the frame the player saw when asking),
// then every listener of the "capture ended" notification runs. Listeners may add or remove
// listeners while they run. Frame thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "formats/image.hpp"

namespace platform {

class DataFolder;

class ScreenshotCapture {
public:
    // Draws the current frame; an empty picture when nothing can be drawn.
    using FrameSource = std::function<Image()>;
    using ListenerId = std::uint64_t;

    explicit ScreenshotCapture(FrameSource grab) : grab_(std::move(grab)) {}

    ListenerId add_capture_ended(std::function<void()> listener);
    void remove_capture_ended(ListenerId id);

    void capture() { pending_ = true; }
    bool capture_pending() const { return pending_; }
    // Takes the picture asked for and notifies the listeners (the world calls it first in a step).
    void poll();

    // The latest picture, or null before the first capture (or when drawing failed).
    const std::shared_ptr<const Image>& texture() const { return texture_; }

    // Writes the latest picture as a PNG file of a new name ("screenshot_<n>.png") into the data
    // folder; the name written, or nothing (logged) when there is no picture or writing failed.
    std::optional<std::string> export_all(DataFolder& folder);

private:
    FrameSource grab_;
    bool pending_ = false;
    std::shared_ptr<const Image> texture_;
    ListenerId next_id_ = 1;
    std::vector<std::pair<ListenerId, std::function<void()>>> listeners_;
};

}  // namespace platform
