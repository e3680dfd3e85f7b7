/*
 * Extends the skeleton game scene with the coin and offer parts that the CoinsParts flags select,
 * then hands the root to the caller. The component types are registered during static
 * initialisation, so they are known before a test builds a scene.
 */
#include "coins_fixture.hpp"

#include "runtime/animation.hpp"
#include "runtime/registry.hpp"
#include "runtime/ui_image.hpp"
#include "core/Property.hpp"
#include "scene/register_types.hpp"
#include "support/game_fixture.hpp"

namespace testing_support {

namespace {

// Before any component exists (registering again later would swap tables under live ones).
const bool registered = [] {
    // Other fixtures may register the same types, and initialisers in different source files run
    // in no fixed order, so whichever comes first does it.
    if (!platform::registry().find("Property")) scene::register_types(platform::registry());
    return true;
}();

}  // namespace

std::shared_ptr<platform::GameObject> build_coins_scene(CoinsParts parts) {
    auto root = build_game_scene();
    platform::GameObject& purchase = *root->find("Left_Menu/Purchase");
    if (parts.offer_record) purchase.add<core::Property>().pro = 1;
    if (parts.offer_icon) purchase.find("i_con")->add<platform::UiImage>();
    if (parts.counter_pulse) {
        auto& pulse = root->find("Left_Menu/Coins")->add<platform::Animation>();
        pulse.clip.path = ESCAPE_TEST_DATA "/coins/coin_alert.clip.json";
        // The clip stays still until the code under test plays it.
        pulse.play_automatically = false;
    }
    if (parts.ad_adapter) add_ad_adapter(*root);
    return root;
}

}  // namespace testing_support
