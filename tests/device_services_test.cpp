// Device services: the push start-up with its permission requests, the screen capture behind the
// zoom backdrop's scale, and the more-games tiles (icon downloads through the runtime's web
// client against a local server, store links through the app's address opener).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/Global.hpp"
#include "runtime/collider.hpp"
#include "formats/image.hpp"
#include "runtime/image_downloader.hpp"
#include "runtime/log.hpp"
#include "runtime/raw_image.hpp"
#include "runtime/registry.hpp"
#include "runtime/ui_image.hpp"
#include "runtime/world.hpp"
#include "scene/Zoom_Touch.hpp"
#include "scene/register_types.hpp"
#include "services/MyScreenShot.hpp"
#include "support/case_name.hpp"
#include "support/services_fixture.hpp"

namespace {

using core::Global;
using platform::GameObject;
using testing_support::case_name;
using testing_support::HttpRoute;
using testing_support::ServicesRun;

// The requested lists below are compared in order, and start-up asks for notifications before
// network access.
constexpr const char* notifications = "android.permission.POST_NOTIFICATIONS";
constexpr const char* internet = "android.permission.INTERNET";

// ---- push-notification start-up ----------------------------------------------------------------

struct PushCase {
    const char* what;
    // Granted before start-up runs; the rest of the two permissions counts as missing.
    std::set<std::string> granted;
    // Must appear among the info messages; it follows the notification permission alone.
    const char* logged;
    // The exact requests in their order, empty when nothing is missing.
    std::vector<std::string> requested;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PushCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PushCase& c, std::ostream* os) { *os << c.what; }

class PushStartUp : public ::testing::TestWithParam<PushCase> {};

TEST_P(PushStartUp, StartsTheSdkAndAsksOnlyForWhatIsMissing) {
    const PushCase& c = GetParam();
    ServicesRun r;
    r.run.settings.set("sheet_id", "");  // no sheet request in these runs
    // Grants come before start(), because the requests under test are made while the scene starts.
    for (const std::string& p : c.granted) r.permissions.grant(p);
    // Opened before start() as well, or the start-up messages checked below would be missed.
    platform::log::Capture log;
    r.start(testing_support::build_services_scene(true));

    EXPECT_EQ(r.push.log_level(), platform::PushLogLevel::info);
    EXPECT_EQ(r.push.alert_level(), platform::PushLogLevel::fatal);
    // A list of one entry also proves that the SDK was initialized only once.
    EXPECT_EQ(r.push.initialized_with(), std::vector<std::string>{"5f0c3a1e-8b2d-4c6f-9a7e-1d2b3c4d5e6f"});
    EXPECT_TRUE(log.contains(platform::log::Level::info,
                             "Initializing with appId <b>5f0c3a1e-8b2d-4c6f-9a7e-1d2b3c4d5e6f</b>"));
    EXPECT_TRUE(log.contains(platform::log::Level::info, c.logged));
    // Equality of whole lists catches a request too many as well as a missing one.
    EXPECT_EQ(r.permissions.requests(), c.requested);
}

// The four cases are every combination of the two permissions. "network granted" still logs
// permission_enabledFalse, which shows that the network permission has no part in that line.
INSTANTIATE_TEST_SUITE_P(
    DeviceServices, PushStartUp,
    ::testing::Values(PushCase{"nothing granted", {}, "permission_enabledFalse", {notifications, internet}},
                      PushCase{"notifications granted", {notifications}, "permission_enabledTrue", {internet}},
                      PushCase{"network granted", {internet}, "permission_enabledFalse", {notifications}},
                      PushCase{"both granted", {notifications, internet}, "permission_enabledTrue", {}}),
    case_name<PushCase>);

// ---- screen capture ----------------------------------------------------------------------------

class ScreenCapture : public ::testing::Test {
protected:
    // The setting has to be cleared before start(), since the running scene would otherwise act on
    // it.
    void SetUp() override {
        r.run.settings.set("sheet_id", "");
        r.start();
    }
    // Looked up again on each call and dereferenced unchecked, so the scene must hold this object
    // with its component.
    services::MyScreenShot& shooter() { return *r.run.at("ScreenShot").get<services::MyScreenShot>(); }
    platform::RawImage& picture() { return *r.run.at("ScreenShot/picture").get<platform::RawImage>(); }

    // The height of 180 is what makes the expected scale 360 / 180 = 2. As a member it is built
    // anew for each test, before SetUp runs.
    ServicesRun r{{.screen = {400, 180}}};
};

TEST_F(ScreenCapture, EndsOnTheNextFrameWithTheFramesPictureAndItsScale) {
    // This only asks for a capture; the picture and the scale arrive during the next step.
    shooter().Capture();
    EXPECT_EQ(Global::ss_scale, 1.0f) << "the capture ends on a later frame";
    r.run.step();

    const std::shared_ptr<const platform::Image>& shot = picture().texture;
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 400);
    EXPECT_EQ(shot->height, 180);
    // The red container fills the middle of the screen; the corner shows the clear colour.
    const uint8_t* middle = shot->pixel(200, 90);
    // Limits instead of exact values: the middle has to be clearly red, with strong red and hardly
    // any green or blue.
    EXPECT_GT(middle[0], 200);
    EXPECT_LT(middle[1], 50);
    EXPECT_LT(middle[2], 50);
    // A corner that is not strongly red rules out a picture filled with one colour.
    EXPECT_LT(shot->pixel(2, 2)[0], 200);
    EXPECT_FLOAT_EQ(Global::ss_scale, 360.0f / 180.0f);
    // The picture object is enlarged by the same factor as ss_scale, on all three axes.
    EXPECT_EQ(r.run.at("ScreenShot/picture").local_scale, (platform::Vec3{2, 2, 2}));
}

TEST_F(ScreenCapture, EachCaptureEndsOnceAndLaterFramesLeaveTheScale) {
    shooter().Capture();
    // A second request within the same frame must not leave a capture over for a later one.
    shooter().Capture();
    r.run.step();
    // A copy of the pointer, not a reference: it keeps the first picture alive, so a later picture
    // cannot get the same address and the comparison at the end stays meaningful.
    const std::shared_ptr<const platform::Image> first = picture().texture;
    Global::ss_scale = 7;  // a later capture-ended notification would put it back
    r.run.step(3);
    EXPECT_EQ(Global::ss_scale, 7.0f);
    EXPECT_EQ(picture().texture, first);

    shooter().Capture();
    r.run.step();
    // The marker value 7 is replaced by 360 / 180 = 2, so this capture did report its end.
    EXPECT_FLOAT_EQ(Global::ss_scale, 2.0f);
    EXPECT_NE(picture().texture, first) << "every capture takes a new picture";
}

TEST_F(ScreenCapture, SaveExportsThePictureToTheDataFolderAndDiscardDoesNothing) {
    // Called while no picture has been taken yet; the two saves further down must still come out
    // as numbers 1 and 2.
    shooter().OnDiscardCallback();
    shooter().Capture();
    r.run.step();
    shooter().OnSaveCallback();
    // Saving the same picture again has to make a second file instead of overwriting the first.
    shooter().OnSaveCallback();
    for (const char* name : {"screenshot_1.png", "screenshot_2.png"}) {
        const auto written = platform::load_png(r.dir.path() / name);
        ASSERT_TRUE(written) << name;
        EXPECT_EQ(written->width, 400);
        EXPECT_EQ(written->height, 180);
    }
}

TEST(ScreenCaptureFromZoom, PressingAZoomHotspotCapturesTheScreen) {
    // The registry is shared by the whole process and another test may have filled it already, so
    // the types are registered only when Zoom_Touch is absent.
    if (!platform::registry().find("Zoom_Touch")) scene::register_types(platform::registry());
    ServicesRun r{{.screen = {400, 180}}};
    r.run.settings.set("sheet_id", "");
    auto scene = testing_support::build_services_scene();
    // The hotspot is built through this reference before the scene is moved into start();
    // afterwards objects are reached through r.run.at.
    GameObject& room = *scene->find("Bg1");
    room.set_active(true);
    GameObject& spot = room.add_child("zoom1");
    spot.add<platform::BoxCollider>().size = {100, 100};
    spot.add<scene::Zoom_Touch>();
    r.start(std::move(scene));
    r.run.step();

    platform::Input& input = r.run.world.input();
    // Pointer events take screen positions, so the hotspot's world position goes through the
    // camera first.
    const platform::Vec2 at = r.run.world.camera().world_to_screen(r.run.at("Bg1/zoom1").world_position().xy());
    input.pointer_moved(at);
    input.pointer_pressed(at);
    // This frame handles the press and requests the capture, which is why the scale is still 1
    // after it. The capture ends in the following step and sets 2.
    r.run.step();
    EXPECT_EQ(Global::ss_scale, 1.0f);
    r.run.step();
    EXPECT_FLOAT_EQ(Global::ss_scale, 2.0f);
}

// ---- more-games icons --------------------------------------------------------------------------

class MoreGamesIcons : public ::testing::Test {
protected:
    void SetUp() override {
        r.run.settings.set("sheet_id", "");
        r.start();
        // All six tiles share one picture object, so comparing pointers is enough to tell whether
        // a tile was changed.
        for (int i = 1; i <= 6; ++i) icon(i).texture = scene_icon;
        // At 3x2 the served picture cannot be confused with the 1x1 one from the scene.
        r.server.set_route("/icon.png", HttpRoute::ok(testing_support::png_bytes(r.dir.path(), 3, 2), "image/png"));
    }
    // Tiles count from 1 while the Global arrays count from 0: game_icon_arr[1] belongs to
    // icon(2).
    platform::UiImage& icon(int tile) {
        return *r.run.at("More_Games/tile" + std::to_string(tile) + "/Icon").get<platform::UiImage>();
    }
    // Settling is part of the refresh, so that callers can check the pictures and the server's
    // counts right after it.
    void refresh() {
        r.run.global().more_game_refresh();
        r.settle();
    }

    ServicesRun r;
    const std::shared_ptr<const platform::Image> scene_icon = std::make_shared<platform::Image>(1, 1);
};

TEST_F(MoreGamesIcons, BuiltInListDownloadsNothing) {
    refresh();
    EXPECT_EQ(r.server.paths_seen(), std::vector<std::string>{});
    // No request alone would not show that the tiles kept their pictures, so each one is compared
    // too.
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(icon(i).texture, scene_icon) << "tile " << i;
}

TEST_F(MoreGamesIcons, AnAddressDownloadsOnEveryRefresh) {
    Global::game_icon_arr[1] = r.server.url("/icon.png");
    Global::game_icon_arr[4] = "https://cdn.example.com/Icon_Link/five.png";  // contains the marker: kept
    for (int round = 1; round <= 3; ++round) {
        refresh();
        // The count equals the round, so a picture fetched earlier is not reused in place of a new
        // request.
        EXPECT_EQ(r.server.request_count("/icon.png"), round);
    }
    ASSERT_TRUE(icon(2).texture);
    EXPECT_EQ(icon(2).texture->width, 3);
    EXPECT_EQ(icon(2).texture->height, 2);
    // Tile 5 is entry 4, the address with the marker; it keeps its picture like the tiles whose
    // entries were not touched.
    for (int i : {1, 3, 4, 5, 6}) EXPECT_EQ(icon(i).texture, scene_icon) << "tile " << i;
    // Three rounds with one request each, and no other path was asked for.
    EXPECT_EQ(r.server.paths_seen().size(), 3u);
}

// The signature and header chunk of a PNG of that size, and nothing more.
std::string png_header(uint32_t width, uint32_t height) {
    // The length is given because the text contains zero bytes, where a plain C string would end.
    // The 16 bytes are the signature (8), the chunk length 13 (4) and the chunk name (4).
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores numbers with the highest byte first: 8192 is 0x2000 and becomes 00 00 20 00.
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b += char(v >> shift & 0xff);
    b += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');  // 8-bit RGBA; the checksum is not read
    return b;
}

// The parameter cases have no fixture whose folder they could use, so this brings its own. The
// bytes are returned by value and do not depend on the folder.
std::string small_png(int width, int height) {
    testing_support::TempDir dir;
    return testing_support::png_bytes(dir.path(), width, height);
}

// The largest picture the budget allows is shown.
TEST_F(MoreGamesIcons, APictureOfTheBudgetIsShown) {
    // 1024 x 1024 is 1048576 pixels, exactly at both the side limit and the total limit, so both
    // limits are inclusive.
    r.server.set_route("/edge.png", HttpRoute::ok(small_png(1024, 1024), "image/png"));
    Global::game_icon_arr[0] = r.server.url("/edge.png");
    platform::log::Capture log;
    refresh();
    ASSERT_TRUE(icon(1).texture);
    EXPECT_EQ(icon(1).texture->width, 1024);
    EXPECT_FALSE(log.contains(platform::log::Level::warning, "image download"));
}

// An address whose download has to fail, with the traces it leaves on the server and in the log.
struct FailedIcon {
    const char* what;
    // A function, so the answer is built when the case runs. Left empty, no route is set up.
    std::function<HttpRoute()> route;  // served at /bad.png
    std::string address;               // "" for the server's /bad.png
    // Two tiles use the address, hence 2 when the server is asked and 0 when the address is
    // refused beforehand.
    int requests;
    const char* reason = "image download";  // in the warning
};

void PrintTo(const FailedIcon& c, std::ostream* os) { *os << c.what; }

// MoreGamesIcons already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MoreGamesFailedIcon : public MoreGamesIcons, public ::testing::WithParamInterface<FailedIcon> {};

TEST_P(MoreGamesFailedIcon, KeepsTheTilesPicture) {
    const FailedIcon& c = GetParam();
    Global::game_icon_arr[0] = r.server.url("/icon.png");
    // A good download first, so that the failing round meets one tile with a downloaded picture
    // and one with the scene's.
    refresh();
    const std::shared_ptr<const platform::Image> downloaded = icon(1).texture;
    ASSERT_NE(downloaded, scene_icon);

    // Calling an empty std::function would throw, so it is tested first.
    if (c.route) r.server.set_route("/bad.png", c.route());
    const std::string address = c.address.empty() ? r.server.url("/bad.png") : c.address;
    Global::game_icon_arr[0] = address;
    // Entry 2 is tile 3, which still shows the scene's picture.
    Global::game_icon_arr[2] = address;
    // Begun after the good download, so the warnings found can only come from the failing refresh.
    platform::log::Capture log;
    refresh();
    EXPECT_EQ(icon(1).texture, downloaded) << "a downloaded picture stays";
    EXPECT_EQ(icon(3).texture, scene_icon) << "the scene's picture stays";
    EXPECT_EQ(r.server.request_count("/bad.png"), c.requests);
    EXPECT_TRUE(log.contains(platform::log::Level::warning, "image download"));
    EXPECT_TRUE(log.contains(platform::log::Level::warning, c.reason));
}

// The 1025x1 and 1x1025 pictures have just 1025 pixels, far below the total limit, so they fail on
// the side limit alone. The oversized answer is one byte beyond max_image_bytes.
INSTANTIATE_TEST_SUITE_P(
    DeviceServices, MoreGamesFailedIcon,
    ::testing::Values(
        FailedIcon{"server error", [] { return HttpRoute::error(500, "oops"); }, "", 2},
        FailedIcon{"not a picture", [] { return HttpRoute::ok("<html></html>", "image/png"); }, "", 2},
        FailedIcon{"over the size cap",
                   [] { return HttpRoute::ok(std::string(platform::ImageDownloader::max_image_bytes + 1, 'x')); }, "",
                   2},
        FailedIcon{"not found", {}, "", 2},
        // A plain picture of 8192x8192 compresses to a few hundred kilobytes; its header is enough.
        FailedIcon{"huge picture", [] { return HttpRoute::ok(png_header(8192, 8192), "image/png"); }, "", 2,
                   "8192x8192 pixels, over the budget of 1024 a side and 1048576 in all"},
        FailedIcon{"one pixel too wide", [] { return HttpRoute::ok(small_png(1025, 1), "image/png"); }, "", 2,
                   "1025x1 pixels, over the budget"},
        FailedIcon{"one row too tall", [] { return HttpRoute::ok(small_png(1, 1025), "image/png"); }, "", 2,
                   "1x1025 pixels, over the budget"},
        FailedIcon{"file address", {}, "file:///etc/hostname", 0},
        FailedIcon{"ftp address", {}, "ftp://127.0.0.1/bad.png", 0}),
    case_name<FailedIcon>);

// ---- more-games store links --------------------------------------------------------------------

TEST(MoreGamesLinks, TilesOpenTheirEntriesAndEmptyOnesTheFirstStoreLink) {
    ServicesRun r;
    r.run.settings.set("sheet_id", "");
    r.start();
    Global::game_link_arr[4] = "";
    // 0 and 7 lie just outside the six tiles, and 5 is the entry emptied above; all three fall
    // back to link(1).
    for (int num : {1, 2, 3, 4, 5, 6, 0, 7}) r.run.global().moregames_link(num);
    const auto link = ServicesRun::store_link;
    EXPECT_EQ(r.run.urls->opened(), (std::vector<std::string>{link(1), link(2), link(3), link(4), link(1), link(3),
                                                              link(1), link(1)}));
}

TEST(MoreGamesLinks, RefusedAddressesAreNotOpened) {
    ServicesRun r;
    r.run.settings.set("sheet_id", "");
    r.start();
    Global::game_link_arr[0] = "javascript:alert(1)";
    platform::log::Capture log;
    // The method is called by name, and that call has to succeed: the refusal shows only in the
    // empty list of opened addresses and the single error message.
    ASSERT_TRUE(platform::call_method(r.run.global(), "moregames_link", 1));
    EXPECT_EQ(r.run.urls->opened(), std::vector<std::string>{});
    EXPECT_EQ(log.count(platform::log::Level::error), 1u);
}

}  // namespace
