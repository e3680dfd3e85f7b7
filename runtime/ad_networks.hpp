#pragma once
// The two ad networks as the game's ad adapter uses them.
//
// AdMob: ad objects, one per request, each made for an ad unit and a kind, loaded with a request,
// shown once and destroyed; each reports its life through the handlers in its `events`.
// Vantor: placements loaded and shown by id; results go to the listeners passed in.
//
// Both deliver every callback on the frame thread: the world's step calls poll() before the
// frame's work, and poll() runs what has come in since.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class AdKind { interstitial, rewarded, rewarded_interstitial, app_open, banner };
std::string_view ad_kind_name(AdKind kind);

enum class AdOrientation { any, portrait, landscape };
std::string_view ad_orientation_name(AdOrientation orientation);

struct AdRequest {
    std::vector<std::string> keywords;
    AdOrientation orientation = AdOrientation::any;  // app-open ads are made for one
};

struct AdRequestConfiguration {
    std::optional<bool> child_directed;  // empty: unspecified
    std::vector<std::string> test_device_ids;
};

// Where a banner sits and how big it is, in density-independent pixels.
struct BannerLayout {
    int width = 320, height = 50;
    enum class Corner { top_left, top_right, bottom_left, bottom_right } corner = Corner::top_left;
};
std::string_view banner_corner_name(BannerLayout::Corner corner);

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

// What an impression earned, reported by the paid event.
struct AdValue {
    long long micros = 0;
    std::string currency_code;
};

enum class AppState { foreground, background };
std::string_view app_state_name(AppState state);

// Handlers of one AdMob ad object; unset ones are skipped.
struct AdEvents {
    std::function<void()> loaded;
    std::function<void(const AdError&)> failed_to_load;
    std::function<void()> opening;  // the ad covers the screen
    std::function<void()> closed;   // the player dismissed it
    std::function<void(const AdError&)> failed_to_show;
    std::function<void()> impression;
    std::function<void(const AdReward&)> reward_earned;
    std::function<void(const AdValue&)> paid;
};

class AdMobAd {
public:
    virtual ~AdMobAd() = default;
    virtual AdKind kind() const = 0;
    virtual void load(const AdRequest& request) = 0;
    // Loaded and not yet shown: an ad object is shown once.
    virtual bool is_loaded() const = 0;
    // Full-screen kinds; a banner shows itself once loaded.
    virtual void show() = 0;
    // No event of this ad is delivered afterwards.
    virtual void destroy() = 0;

    AdEvents events;
};

class AdMobNetwork {
public:
    virtual ~AdMobNetwork() = default;
    virtual void set_request_configuration(const AdRequestConfiguration& configuration) = 0;
    // iOS only: whether the app pauses while it is in the background.
    virtual void set_ios_app_pause_on_background(bool pause) = 0;
    virtual void initialize(std::function<void()> on_complete) = 0;
    // A new ad object; `layout` is read for banners only.
    virtual std::shared_ptr<AdMobAd> create_ad(AdKind kind, const std::string& unit_id, BannerLayout layout = {}) = 0;
    virtual void open_ad_inspector() = 0;
    // Runs the callbacks that are due, on the calling (frame) thread.
    virtual void poll() = 0;

    // The app's foreground and background notifications (one subscriber).
    std::function<void(AppState)> app_state_changed;
};

enum class VantorCompletion { completed, skipped, unknown };

class VantorInitializationListener {
public:
    virtual ~VantorInitializationListener() = default;
    virtual void on_initialization_complete() = 0;
    virtual void on_initialization_failed(const std::string& message) = 0;
};

class VantorLoadListener {
public:
    virtual ~VantorLoadListener() = default;
    virtual void on_placement_loaded(const std::string& placement) = 0;
    virtual void on_placement_failed_to_load(const std::string& placement, const std::string& message) = 0;
};

class VantorShowListener {
public:
    virtual ~VantorShowListener() = default;
    virtual void on_show_failed(const std::string& placement, const std::string& message) = 0;
    virtual void on_show_started(const std::string& placement) = 0;
    virtual void on_show_clicked(const std::string& placement) = 0;
    virtual void on_show_complete(const std::string& placement, VantorCompletion state) = 0;
};

class VantorNetwork {
public:
    virtual ~VantorNetwork() = default;
    virtual bool is_initialized() const = 0;
    virtual void initialize(const std::string& game_id, bool test_mode, VantorInitializationListener* listener) = 0;
    virtual void load(const std::string& placement, VantorLoadListener* listener) = 0;
    // A placement is shown once per load.
    virtual void show(const std::string& placement, VantorShowListener* listener) = 0;
    virtual void show_banner(const std::string& placement, BannerLayout::Corner corner) = 0;
    virtual void hide_banner() = 0;
    // Drops every undelivered callback to a listener that is going away.
    virtual void forget(const void* listener) = 0;
    // Runs the callbacks that are due, on the calling (frame) thread.
    virtual void poll() = 0;
};

}  // namespace platform
