#include "app/session.hpp"

#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "ads/VantorAds.hpp"
#include "core/Global.hpp"
#include "core/state_json.hpp"
#include "runtime/draw_list.hpp"
#include "runtime/gui.hpp"
#include "runtime/json_line.hpp"
#include "runtime/log.hpp"
#include "runtime/scene_loader.hpp"

namespace app {

namespace {

// The desktop window is no phone full of ads: the rewarded videos, which pay the coins, fill as
// on a phone; interstitials and the app-open ad have no fill (each request's line says so).
void serve_rewarded_only(platform::SimulatedAdNetworks& networks) {
    networks.set_fill(platform::AdFill::empty);
    networks.admob.set_fill(platform::AdKind::rewarded, platform::AdFill::fill);
    networks.admob.set_fill(platform::AdKind::rewarded_interstitial, platform::AdFill::fill);
    networks.vantor.set_fill(ads::VantorAds::rewarded_placement, platform::AdFill::fill);
}

}  // namespace

// Members are built in the order they are declared in the class, so settings_ exists before app_
// takes it. The ad network clock reads world_, which is built last, so it must not be called
// during construction.
Session::Session(const Options& options, std::unique_ptr<platform::AudioDevice> audio,
                 std::unique_ptr<platform::UrlOpener> opener, std::ostream* events)
    : options_(options),
      audio_(std::move(audio)),
      app_(std::make_unique<platform::AppServices>(settings_, std::move(opener))),
      assets_(options.content),
      http_([this](std::string_view text) { return settings_.mask_secrets(text); }),
      host_(events),
      ad_networks_([this] { return world_.unscaled_time(); }) {}

Session::~Session() = default;

bool Session::open(std::string& error) {
    register_all_types();
    platform::log::set_min_level(options_.log_level);

    if (!settings_.load_file(options_.content / "settings.json", error)) return false;
    settings_.apply_environment();
    for (const auto& kv : options_.settings)
        if (!settings_.apply_override(kv, error)) return false;

    app_->set_platform(options_.platform);
    app_->set_package_identifier(settings_.get_string("package_identifier"));
    app_->set_screen_size({options_.screen_width, options_.screen_height});
    app_->seed(options_.seed);
    // Without a system clipboard, a copy is an outward effect that the run's output shows.
    if (!app_->copy_hook && host_.output())
        app_->copy_hook = [out = host_.output()](const std::string& text) { platform::write_json_line(out, {{"clipboard", text}}); };
    // What the game plays, opens and vibrates shows in the run's output beside the host calls.
    app_->set_effect_output(host_.output());
    audio_->set_effect_output(host_.output());
    if (!app_->capture_hook) app_->capture_hook = [this](const std::string& path) { return write_screenshot(path); };

    if (options_.save_dir) {
        data_ = std::make_unique<platform::DataFolder>(*options_.save_dir);
    } else if (auto folder = platform::DataFolder::user_folder("escape")) {
        data_ = std::make_unique<platform::DataFolder>(*folder);
    } else {
        error = "no data folder: set XDG_DATA_HOME or HOME, or pass --save-dir";
        return false;
    }

    auto& s = world_.services();
    s.audio = audio_.get();
    s.app = app_.get();
    s.settings = &settings_;
    s.http = &http_;
    s.host = page_host_ ? page_host_ : &host_;
    s.assets = &assets_;
    s.data = data_.get();
    s.push = &push_;
    s.permissions = &permissions_;
    s.screenshots = &screenshots_;
    // The app's ad networks; the web page shows its own ads.
    if (options_.platform == platform::RunningPlatform::android || options_.platform == platform::RunningPlatform::ios) {
        if (options_.ads)
            ad_networks_.set_fill(*options_.ads);
        else if (options_.headless)
            ad_networks_.set_fill(platform::AdFill::fill);
        else {
            serve_rewarded_only(ad_networks_);
            platform::log::info("ads: the window shows rewarded videos only; --ads fill serves every ad");
        }
        ad_networks_.set_output(host_.output());
        ad_networks_.attach(s);
    }
    world_.camera().screen_size = {float(options_.screen_width), float(options_.screen_height)};

    std::shared_ptr<platform::GameObject> root = load_scene(error);
    if (!root) return false;
    // Starting over deletes the save and its backup the way the game's reset does, before the game
    // manager's start-up looks for them.
    if (options_.new_game)
        if (auto* global = root->get<core::Global>()) {
            core::SaveFile save(*data_, global->save_name());
            save.remove_leftovers();
            if (save.remove()) platform::log::info("new game: " + global->save_name() + " deleted");
            std::string ignored;
            const std::string record = core::PlayRecord::file_name(global->game_name);
            if (data_->exists(record) && data_->remove(record, ignored))
                platform::log::info("new game: its play record deleted");
        }
    world_.set_root(std::move(root));
    return true;
}

std::shared_ptr<platform::GameObject> Session::load_scene(std::string& error) {
    const auto scene_path = options_.content / options_.scene;
    // The game's own checks run too: a scene that lacks what the scripts rely on does not start,
    // unless each fault is one the game plays on with (the script at fault logs its own line and
    // leaves that object inert) and the run is not strict.
    platform::LoadResult loaded = platform::validate_scene(scene_path, options_.content);
    for (const auto& w : loaded.warnings) platform::log::warning(w);
    if (!loaded.ok() && !options_.strict && loaded.playable()) {
        for (const auto& e : loaded.tolerated) platform::log::warning(e + " (played on with; --strict refuses it)");
    } else if (!loaded.ok()) {
        error.clear();
        for (const auto& e : loaded.errors) error += e + "\n";
        error += scene_path.string() + ": " + std::to_string(loaded.errors.size()) + " errors";
        return nullptr;
    }
    // The page that embeds the game in a portal says so through this setting.
    if (settings_.get_bool("package_build", false))
        if (auto* global = loaded.root->get<core::Global>()) global->package_build = true;
    return loaded.root;
}

void Session::step(float dt) {
    world_.step(dt);
    if (!app_->take_restart_request()) return;
    // As a new launch: every script's class-wide state fresh, the scene loaded again.
    reset_all_class_state();
    std::string error;
    if (std::shared_ptr<platform::GameObject> root = load_scene(error))
        world_.set_root(std::move(root));
    else
        platform::log::error("restart: " + error);
}

std::string Session::state_line() { return world_.root().get<core::Global>() ? core::state_json() : "{}"; }

platform::Image Session::render_frame() {
    platform::OffscreenRenderer* renderer = capture_with_;
    // Else a renderer of its own each time: kept, its textures would hold a second copy of the
    // last captured screen's pictures. Its textures are its own: it needs the pixels the
    // window's textures took.
    std::unique_ptr<platform::OffscreenRenderer> own;
    std::optional<platform::AssetCache::PixelsWanted> pixels;
    if (!renderer) {
        own = platform::make_offscreen_renderer(options_.screen_width, options_.screen_height);
        if (!own) return {};
        pixels.emplace(assets_);
        renderer = own.get();
    }
    platform::DrawList list;
    platform::build_draw_list(world_, list);
    platform::gui::append_overlay(world_, list);
    return renderer->render_to_image(list, options_.screen_width, options_.screen_height);
}

bool Session::write_screenshot(const std::filesystem::path& path) {
    platform::Image frame = render_frame();
    // This reason stands when the frame is empty; otherwise write_png is given the string to put
    // its own reason in.
    std::string why = "nothing was drawn";
    if (frame.width > 0 && platform::write_png(path, frame, &why)) return true;
    platform::log::error("screenshot " + path.string() + ": " + why);
    return false;
}

}  // namespace app
