#pragma once
// The world: one scene tree, one clock advanced only by the frame loop, and the per-frame work.
//
// One step (World::step), in this order:
//  1. completions of finished web requests, the ad networks' callbacks and screen captures
//     asked for in the last step (on this thread)
//  2. input: events queued since the last step are latched ("down this frame", held)
//  3. pointer events: press goes to the object under the pointer; drag (every step while held)
//     and release go to the object that got the press, wherever the pointer is; enter and exit
//     follow the hovered object
//  4. the clock advances by dt x time_scale; the asset cache releases pictures unused for a while
//  5. on_started() of components created since the last step
//  6. on_update() of active, enabled components (tree order)
//  7. delayed calls that are due, earliest first (ties in the order they were made)
//  8. delayed removals that are due (World::destroy with a delay)
//  9. tweens
// 10. trigger overlaps between the pressed object's colliders and trigger colliders (begin/end);
//     when the press ends, every overlap it had ends too, after the release was delivered
// 11. on_gui()
// 12. keyboard focus (focus.hpp): keys latched in this step move it, a press it makes lands in
//     the next step; its ring joins the GUI overlay
// 13. removal of objects destroyed during the step
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/game_object.hpp"
#include "runtime/input.hpp"

namespace platform {

class TweenEngine;
class Focus;
class AudioDevice;
class AppServices;
class Settings;
class HttpClient;
class HostBridge;
class AssetCache;
class DataFolder;
class BoxCollider;
class AdMobNetwork;
class VantorNetwork;
class PushNotifications;
class RuntimePermissions;
class ScreenshotCapture;
class DefaultServices;
namespace gui {
struct Pass;
}

// Orthographic camera: world (0, 0) at the centre of the screen, y up, `view_height` world
// units from the bottom of the screen to the top.
struct Camera {
    float view_height = 7.2f;
    Vec2 center{};
    Vec2 screen_size{1600, 720};  // pixels of the game's screen (letterboxed on the desktop)

    Vec2 screen_to_world(Vec2 px) const;
    Vec2 world_to_screen(Vec2 w) const;
    float pixels_per_unit() const { return screen_size.y / view_height; }
};

// Platform services the scripts reach through their world. Every slot starts at the world's own
// default (default_services.hpp), so none is ever null; a front-end points slots at its devices.
struct Services {
    AudioDevice* audio = nullptr;
    AppServices* app = nullptr;
    Settings* settings = nullptr;
    HttpClient* http = nullptr;
    HostBridge* host = nullptr;
    AssetCache* assets = nullptr;
    DataFolder* data = nullptr;
    AdMobNetwork* admob = nullptr;    // the ad networks; their callbacks run at the start of a step
    VantorNetwork* vantor = nullptr;
    PushNotifications* push = nullptr;
    RuntimePermissions* permissions = nullptr;
    ScreenshotCapture* screenshots = nullptr;  // asked-for captures are taken at the start of a step
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Takes the scene tree and brings its active objects to life (created, enabled).
    void set_root(std::shared_ptr<GameObject> root);
    GameObject& root() { return *root_; }
    GameObject* find(std::string_view path) { return root_->find(path); }

    void step(float dt);

    // Clock.
    double time() const { return time_; }            // scaled game time
    double unscaled_time() const { return unscaled_time_; }
    float delta_time() const { return delta_; }      // scaled, of the current step
    float unscaled_delta_time() const { return unscaled_delta_; }
    float time_scale = 1.0f;
    uint64_t frame_count() const { return frames_; }

    // Copies `original` with its subtree, components and field values under `parent` (at the end
    // of its children). References inside the copied subtree point to the copies.
    GameObject& instantiate(const GameObject& original, GameObject& parent);
    // Removes at the end of the current step, or `delay` seconds of game time later.
    void destroy(GameObject& object, float delay = 0);

    // Delayed calls (see Component::invoke).
    void invoke(Component& target, std::string_view method, float seconds);
    void cancel_invoke(const Component& target, std::string_view method);  // empty: all of target's
    bool is_invoking(const Component& target, std::string_view method) const;
    size_t pending_invokes() const { return timers_.size(); }

    // Physics: the first enabled collider under a world point (topmost drawn: highest sorting
    // order, then later in drawing order), or null. With `accept`, the first of those it accepts.
    BoxCollider* point_query(Vec2 world_point, const std::function<bool(const BoxCollider&)>& accept = {});
    // Asked at each press before it is delivered, with the object under the pointer (or null)
    // and the pointer's world point; true takes the press, and nothing under the pointer gets
    // it. The game fills it while the player holds an item to use on a press.
    std::function<bool(GameObject* over, Vec2 world_point)> press_hook;
    GameObject* pressed_object() const { return pressed_.get(); }
    GameObject* hovered_object() const { return hovered_.get(); }

    Input& input() { return input_; }
    Camera& camera() { return camera_; }
    TweenEngine& tweens() { return *tweens_; }
    Focus& focus() { return *focus_; }
    Services& services() { return services_; }
    gui::Pass& gui_pass() { return *gui_pass_; }

    // Lifecycle plumbing used by GameObject and Component.
    void notify_created(Component& c);

private:
    // First: the scene's scripts hold players and listeners of these until the very end.
    std::unique_ptr<DefaultServices> defaults_;

    struct Timer {
        std::weak_ptr<GameObject> object;
        Component* target;
        std::string method;
        double due;
        uint64_t seq;
    };
    struct Overlap {
        Ref<BoxCollider> mine;
        Ref<BoxCollider> other;
    };

    void dispatch_pointer();
    void run_starts();
    void run_updates();
    void run_timers();
    void track_overlaps(bool press_ended);
    void run_gui();
    void run_removals();
    void flush_destroyed();
    static void run_destroy_hooks(GameObject& obj);
    void collect_active(GameObject& obj);

    std::shared_ptr<GameObject> root_;
    double time_ = 0, unscaled_time_ = 0;
    float delta_ = 0, unscaled_delta_ = 0;
    uint64_t frames_ = 0;
    uint64_t timer_seq_ = 0;
    bool stepping_ = false;
    std::vector<Timer> timers_;
    struct PendingStart {
        std::weak_ptr<GameObject> object;
        Component* component;
    };
    std::vector<PendingStart> pending_start_;
    std::vector<std::weak_ptr<GameObject>> doomed_;
    struct Removal {
        std::weak_ptr<GameObject> object;
        double due;
    };
    std::vector<Removal> removals_;
    Ref<GameObject> pressed_;
    Ref<GameObject> hovered_;
    std::vector<Overlap> overlaps_;
    Input input_;
    Camera camera_;
    std::unique_ptr<TweenEngine> tweens_;
    std::unique_ptr<gui::Pass> gui_pass_;
    std::unique_ptr<Focus> focus_;
    Services services_;
    std::vector<Component*> update_list_, gui_list_;
};

}  // namespace platform
