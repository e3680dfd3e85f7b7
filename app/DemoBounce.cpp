/*
 * Prepares the sound on creation, then answers each pointer release with a bounce, a full turn and
 * the sound; with no usable sound the animation still runs.
 */
#include "app/DemoBounce.hpp"

#include "platform/asset_cache.hpp"
#include "platform/log.hpp"
#include "platform/tween.hpp"
#include "platform/world.hpp"

namespace app {

void DemoBounce::on_created() {
    auto& services = world()->services();
    if (!services.audio || !services.assets || sound.path.empty()) return;
    try {
        player_ = services.audio->create_player(sound.path);
        player_->clip = platform::load_wav((services.assets->content_root() / sound.path).string());
    } catch (const std::exception& e) {
        // The player may already exist when load_wav throws, so it is dropped to leave the null
        // that on_pointer_up tests.
        platform::log::warning(e.what());
        player_.reset();
    }
}

void DemoBounce::on_pointer_up() {
    ++clicks;
    platform::log::info("demo: clicked " + game_object().name() + " " + std::to_string(clicks) + " times");
    auto& tw = world()->tweens();
    platform::GameObject& obj = game_object();
    // Earlier tweens end before the scale is read, because the new bounce settles at whatever
    // scale is read here.
    tw.kill(obj, true);
    const platform::Vec3 rest = obj.local_scale;
    tw.sequence()
        .append(tw.scale(obj, rest * punch, 0.12f))
        .append(tw.scale(obj, rest, 0.35f).ease(platform::Ease::out_back))
        .target(obj);
    tw.rotate_local(obj, {0, 0, obj.local_euler.z + 360}, 0.6f, platform::RotateMode::full).target(obj);
    if (player_) player_->play();
}

}  // namespace app
