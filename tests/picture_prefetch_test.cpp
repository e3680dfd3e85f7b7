// The desktop's decoding ahead on the shipped game: the pictures of the rooms one press away are
// decoded and held before the player walks into them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

#include "app/picture_prefetch.hpp"
#include "app/script_runner.hpp"
#include "app/session.hpp"
#include "runtime/scene_pictures.hpp"
#include "support/game_fixture.hpp"
#include "support/shipped_session.hpp"

namespace {

TEST(PicturePrefetch, TheNextRoomIsDecodedBeforeItIsEntered) {
    testing_support::TempDir dir;
    const std::unique_ptr<app::Session> shipped = testing_support::open_shipped_session(dir.path() / "save");
    ASSERT_TRUE(shipped);
    app::Session& session = *shipped;
    app::PicturePrefetch prefetch(session.assets());
    app::ScriptHooks hooks;
    hooks.step = [&] {
        session.step(app::ScriptRunner::frame);
        prefetch.after_step(session.world());
    };
    std::ostringstream out;
    app::ScriptRunner runner(session.world(), hooks, out);
    hooks.step();
    ASSERT_TRUE(runner.run({"click /Title/Play_Page/Play", "wait 0.5", "click /Title/inst/start", "wait 1.0",
                            "expect /Bg1 active", "expect /Bg2 inactive"},
                           "walk in"))
        << runner.error();

    // The room the right arrow leads to, and the first zoom view of this room.
    std::vector<std::string> ahead;
    platform::GameObject& root = session.world().root();
    platform::collect_pictures(*root.find_child("Bg2"), ahead);
    platform::collect_pictures(*root.find_child("zoom_container")->find_child("zoom1"), ahead);
    ASSERT_GT(ahead.size(), 2u);
    ASSERT_NE(std::find(ahead.begin(), ahead.end(), "art/zooms/zoom1.png"), ahead.end());
    const auto all_held = [&] {
        for (const auto& path : ahead)
            if (!session.assets().holds(path)) return false;
        return true;
    };
    // The worker goes at the machine's pace: wait for it, boundedly, stepping frames meanwhile.
    for (int i = 0; i < 1000 && !all_held(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        hooks.step();
    }
    for (const auto& path : ahead) EXPECT_TRUE(session.assets().holds(path)) << path << " before it is shown";

    ASSERT_TRUE(runner.run({"click /inventory/right_arw", "wait 0.5", "expect /Bg2 active"}, "next room")) << runner.error();
    // From the next room on, the room behind and the one ahead are the neighbours.
    for (int i = 0; i < 1000 && !session.assets().holds("art/rooms/room3.png"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        hooks.step();
    }
    EXPECT_TRUE(session.assets().holds("art/rooms/room3.png"));
    EXPECT_TRUE(session.assets().holds("art/rooms/room1.png"));
}

}  // namespace
