#include "progress_fixture.hpp"

#include "core/AndroidComplete.hpp"
#include "core/Global.hpp"
#include "core/Title.hpp"
#include "runtime/registry.hpp"
#include "runtime/sprite.hpp"
#include "scene/Custom_Script.hpp"
#include "scene/register_types.hpp"
#include "support/game_fixture.hpp"

namespace testing_support {

using platform::GameObject;

namespace {

// Before any component exists (registering again later would swap tables under live ones).
const bool registered = [] {
    // Looked up by name first, since another fixture in the same program may have registered the
    // scene types.
    if (!platform::registry().find("Custom_Script")) scene::register_types(platform::registry());
    platform::registry().add<NotingAdapter>("NotingAdapter");
    return true;
}();

}  // namespace

std::shared_ptr<GameObject> build_progress_scene() {
    auto root = build_game_scene();
    auto& global = *root->get<core::Global>();
    root->find("AndroidComplete")->add<core::AndroidComplete>();
    root->find("Title")->add<core::Title>();
    GameObject& cursors = root->add_child("Custom_Script");
    cursors.add<scene::Custom_Script>().cursor_arr = {{"cursor.png"}};
    global.Custom_Script = &cursors;
    GameObject& ads = root->add_child("VantorAds");
    ads.add<NotingAdapter>();
    global.VantorAds = &ads;
    return root;
}

}  // namespace testing_support
