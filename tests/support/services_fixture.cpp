#include "support/services_fixture.hpp"

#include <chrono>
#include <stdexcept>

#include "core/Global.hpp"
#include "runtime/button.hpp"
#include "runtime/draw_list.hpp"
#include "runtime/raw_image.hpp"
#include "runtime/registry.hpp"
#include "runtime/ui_image.hpp"
#include "services/MyOne.hpp"
#include "services/MyScreenShot.hpp"
#include "services/register_types.hpp"

namespace testing_support {

using platform::GameObject;

namespace {

void register_once() {
    if (!platform::registry().find("MyScreenShot")) services::register_types(platform::registry());
}

}  // namespace

std::shared_ptr<GameObject> build_services_scene(bool with_push) {
    register_once();
    auto root = build_game_scene();
    auto& global = *root->get<core::Global>();
    GameObject& popup = *root->find("More_Games");
    for (int i = 1; i <= 6; ++i) {
        GameObject& tile = popup.add_child("tile" + std::to_string(i));
        auto& button = tile.add<platform::Button>();
        button.target = root.get();
        button.method = "moregames_link";
        button.argument = std::to_string(i);
        GameObject& icon = tile.add_child("Icon");
        icon.rect_size = {2, 2};
        icon.add<platform::UiImage>();
        global.android_promotion_arr.push_back(&tile);
    }

    GameObject& shot = root->add_child("ScreenShot");
    auto& shooter = shot.add<services::MyScreenShot>();
    GameObject& picture = shot.add_child("picture");
    picture.set_active(false);  // shown only when a scene wants it
    shooter.m_Texture = &picture.add<platform::RawImage>();
    GameObject& frame = shot.add_child("frame");
    frame.rect_size = {800, 360};
    frame.add<platform::UiImage>().color = {1, 0, 0, 1};
    shooter.m_ImageContainer = &frame;
    global.MyScreenShot = &shot;

    GameObject& ads = root->add_child("VantorAds");
    ads.add<NotingAdapter>();
    global.VantorAds = &ads;

    if (with_push) root->add_child("Push").add<services::MyOne>();
    return root;
}

std::string png_bytes(const std::filesystem::path& folder, int w, int h) {
    platform::Image image(w, h);
    for (auto& b : image.rgba) b = 200;
    const auto file = folder / "served.png";
    if (!platform::write_png(file, image)) throw std::runtime_error("cannot write " + file.string());
    return read_bytes(file);
}

std::string ServicesRun::store_link(int n) {
    return "https://play.google.com/store/apps/details?id=com.example.promoted" + std::to_string(n);
}

std::string ServicesRun::sheet_path() {
    return std::string("/v4/spreadsheets/") + sheet_id;
}

ServicesRun::ServicesRun(GameSetup setup)
    : screenshots([this] {
          if (!renderer) renderer = platform::make_offscreen_renderer(run.setup.screen.width, run.setup.screen.height);
          if (!renderer) return platform::Image{};
          platform::DrawList list;
          platform::build_draw_list(run.world, list);
          return renderer->render_to_image(list, run.setup.screen.width, run.setup.screen.height);
      }),
      run(dir.path(), setup),
      http([this](std::string_view text) { return run.settings.mask_secrets(text); }) {
    platform::Settings& s = run.settings;
    s.set("sheet_base_url", server.url("/v4/spreadsheets/"));
    s.set("sheet_id", sheet_id);
    s.set("sheet_api_key", api_key);
    s.set("package_identifier", app_identifier);
    s.set("push_app_id", "5f0c3a1e-8b2d-4c6f-9a7e-1d2b3c4d5e6f");
    s.set("portal_domain", "portal.example.com");
    for (int n = 1; n <= 4; ++n) s.set("store_link_" + std::to_string(n), store_link(n));
    auto& services = run.world.services();
    services.http = &http;
    services.push = &push;
    services.permissions = &permissions;
    services.screenshots = &screenshots;
}

ServicesRun::~ServicesRun() = default;

void ServicesRun::start(std::shared_ptr<GameObject> scene) { run.start(std::move(scene)); }

void ServicesRun::settle() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (http.busy() && std::chrono::steady_clock::now() < limit) {
        http.wait_idle(std::chrono::milliseconds(20));
        run.step();
    }
    run.step();
}

}  // namespace testing_support
