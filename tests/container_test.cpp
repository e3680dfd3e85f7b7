// The zoom container: inner lists and the inner views they open, and the clue book with the
// side menu's book button.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/Global.hpp"
#include "runtime/collider.hpp"
#include "runtime/registry.hpp"
#include "runtime/renderer.hpp"
#include "scene/Container_Zoom.hpp"
#include "support/case_name.hpp"
#include "support/game_fixture.hpp"
#include "support/menu_fixture.hpp"
#include "support/rooms_fixture.hpp"
#include "support/zoom_fixture.hpp"

using core::Global;
using platform::GameObject;
using namespace testing_support;

namespace {

// What a puzzle sees when its view goes away: covered views keep their pieces.
class CoverProbe : public platform::ComponentOf<CoverProbe> {
public:
    // The two flags are copied at the moment the view is switched off, so the test sees whether
    // they were set before or after that. A container that hid the view first and set the flag
    // later would record false here.
    void on_disabled() override { seen.push_back({Global::inner_open, Global::book_open}); }
    struct Cover {
        bool inner_open, book_open;
    };
    // Gets one entry per switch-off, in order, so its size also shows that nothing else disabled
    // the view in between.
    std::vector<Cover> seen;
};

// Runs during static initialization, so the type is in the registry before any test builds a
// scene. The returned true only gives the constant a value.
const bool registered = [] {
    platform::registry().add<CoverProbe>("CoverProbe");
    return true;
}();

// A started game on the zoom scene, with its own save folder. The edit gets the object tree before
// the game starts, because the container's list texts must be in place when they are read into
// Global.
struct ContainerGame {
    explicit ContainerGame(const std::function<void(GameObject&)>& edit = {}) : run(dir.path()) {
        auto scene = build_zoom_scene();
        if (edit) edit(*scene);
        start_zoom_game(run, std::move(scene));
    }
    scene::Container_Zoom& container() { return *run.at("zoom_container").get<scene::Container_Zoom>(); }
    // Reads the file anew on each call, so a test sees what the game has written so far and not
    // only what Global holds in memory.
    platform::SaveRecord saved() { return read_save(dir.path() / "Escape.txt").value(); }

    // Must stay declared before run: members are constructed in this order and run takes its path
    // from dir. Destruction goes the other way, so the folder outlasts the game that saves into
    // it.
    TempDir dir;
    GameRun run;
};

// ---- inner lists and inner views ---------------------------------------------------------------------

TEST(InnerView, ListsComeFromTheContainerAsText) {
    // The text is split at the comma and nothing is trimmed, so "7, 8" gives "7" and " 8" with its
    // space. Code that reads the entries as numbers has to accept that space.
    ContainerGame game([](GameObject& root) { root.find("zoom_container")->get<scene::Container_Zoom>()->inner10 = "7, 8"; });
    EXPECT_EQ(Global::inner3, (std::vector<std::string>{"12", "40", "41"}));
    EXPECT_EQ(Global::inner_arr[10], (std::vector<std::string>{"7", " 8"}));
    for (int k : {1, 2, 4, 5, 6, 7, 8, 9}) EXPECT_TRUE(Global::inner_arr[size_t(k)].empty()) << k;
}

// The first entry of a list is the object number that opens the view and the rest are its clues:
// from "12,40,41" the press marks 40 and 41. The marks must reach the save file without a separate
// save call.
TEST(InnerView, PressMarksItsCluesAndOpensAgainAfterClosing) {
    ContainerGame game;
    click_on(game.run, note_object);
    EXPECT_TRUE(Global::inner_open);
    EXPECT_EQ(Global::current_inner_num, 3);
    EXPECT_EQ(Global::current_inner_box.get(), &game.run.at(note_object));
    EXPECT_TRUE(Global::seen_arr[40] && Global::seen_arr[41]);
    EXPECT_EQ(game.saved().seen_arr[40], 1);
    EXPECT_EQ(game.saved().seen_arr[41], 1);

    click_on(game.run, close_button);
    EXPECT_FALSE(Global::inner_open);
    // The object has to be back after closing, otherwise the second press would have nothing to
    // hit.
    ASSERT_TRUE(game.run.active(note_object));
    click_on(game.run, note_object);
    EXPECT_TRUE(Global::inner_open);
    EXPECT_TRUE(game.run.active("zoom_container/inner3"));
}

// While one inner view is open, pressing another inventory object is an ordinary press (the
// drag's), even when that object starts an inner list of its own.
TEST(InnerView, OnlyOneOpensAtATime) {
    // A second inner view needs both parts: the list text starting with 13 and a child named
    // inner5. The child starts inactive, so finding it active later could only mean that it was
    // opened.
    ContainerGame game([](GameObject& root) {
        root.find("zoom_container")->get<scene::Container_Zoom>()->inner5 = "13,50";
        root.find("zoom_container")->add_child("inner5").set_active(false);
    });
    click_on(game.run, note_object);
    ASSERT_EQ(Global::current_inner_num, 3);
    GameObject& other = game.run.at(plain_object);
    // The refusal has to leave everything as it was: the object stays, the current number stays 3
    // and clue 50 stays unmarked.
    EXPECT_FALSE(game.container().open_inner_view(other, 13));
    EXPECT_TRUE(other.active_self());
    EXPECT_EQ(Global::current_inner_num, 3);
    EXPECT_FALSE(Global::seen_arr[50]);
    EXPECT_FALSE(game.run.active("zoom_container/inner5"));

    click_on(game.run, close_button);
    // The same call succeeds once the first view is closed, which proves that the open view was
    // the cause of the refusal and not the object or its list.
    EXPECT_TRUE(game.container().open_inner_view(other, 13));
    EXPECT_EQ(Global::current_inner_num, 5);
    EXPECT_TRUE(Global::seen_arr[50]);
}

// No list in the unedited scene starts with 13, so the call returns false and the object and the
// room stay as they are.
TEST(InnerView, ObjectWithoutAListIsNoInnerView) {
    ContainerGame game;
    GameObject& object = game.run.at(plain_object);
    EXPECT_FALSE(game.container().open_inner_view(object, 13));
    EXPECT_TRUE(object.active_self());
    EXPECT_FALSE(Global::inner_open);
    EXPECT_TRUE(game.run.active("Bg1"));
}

// The zoom view under an inner view or the book is only covered: when it goes away, the view
// state already says so, and the puzzle in it keeps its pieces.
TEST(InnerView, CoveredZoomViewSeesItIsCovered) {
    // The probe sits on the zoom view itself. Opening the note covers it once, closing the note
    // gives it back, and the book covers it again, which makes two entries: the first with
    // inner_open set, the second with book_open set.
    ContainerGame game([](GameObject& root) { root.find("zoom_container/zoom1")->add<CoverProbe>(); });
    Global::book_activated = true;
    click_on(game.run, hotspot_path(1));
    click_on(game.run, note_object);
    click_on(game.run, close_button);
    press_menu(game.run, book_button);
    const auto& seen = game.run.at("zoom_container/zoom1").get<CoverProbe>()->seen;
    // An assertion that stops the test, because the lines below index both entries.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].inner_open);
    EXPECT_FALSE(seen[0].book_open);
    EXPECT_FALSE(seen[1].inner_open);
    EXPECT_TRUE(seen[1].book_open);
}

// ---- the book button ------------------------------------------------------------------------------------

struct ButtonCase {
    const char* what;
    // Lets the test library print the description in place of the raw bytes of the case.
    friend void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.what; }
    int zoom;
    // Sets up Global for the case; null means the state of a fresh game.
    std::function<void()> before;
    bool icon, coin, no_hint, enabled;
    float icon_alpha;  // checked where a page exists
};

class BookButton : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(BookButton, ShowsWhatTheOpenViewOffers) {
    const ButtonCase& c = GetParam();
    ContainerGame game;
    // Has to run after the game has started and before the view opens, because the button is set
    // when a view opens and would not pick up a later change by itself.
    if (c.before) c.before();
    click_on(game.run, hotspot_path(c.zoom));
    ASSERT_TRUE(Global::zoom);
    const std::string button = book_button;
    EXPECT_EQ(game.run.active(button + "/i_con"), c.icon);
    EXPECT_EQ(game.run.active(button + "/coin"), c.coin);
    EXPECT_EQ(game.run.active(button + "/no_hint"), c.no_hint);
    // The collider decides whether the button takes a press, apart from what it shows. In the
    // "condition false" row the icon is visible, yet the button is off.
    EXPECT_EQ(game.run.at(button).get<platform::BoxCollider>()->enabled(), c.enabled);
    // Rows without a page carry 1 as a filler alpha, which is not compared.
    if (!c.no_hint) {
        EXPECT_FLOAT_EQ(game.run.at(button + "/i_con").get<platform::Renderer>()->color.a, c.icon_alpha);
    }
    EXPECT_FALSE(game.run.active(book_overlay));
}

// View 3 offers its page only once object flag 9 is set. Without it the icon is dimmed and the
// button is off, even when the whole book is bought; with it the coin appears. View 1 has no such
// condition, so buying page 1 or the whole book both give a full icon.
const ButtonCase button_cases[] = {
    {"no page", 6, nullptr, false, false, true, false, 1},
    {"a page without content is none", 2, nullptr, false, false, true, false, 1},
    {"condition false", 3, nullptr, true, false, false, false, scene::Container_Zoom::icon_locked_alpha},
    {"buyable", 3, [] { Global::obj_arr.set(9, true); }, false, true, false, true, 1},
    {"page bought", 1, [] { Global::book_arr.set(1, true); }, true, false, false, true, 1},
    {"book bought", 1, [] { Global::book_activated = true; }, true, false, false, true, 1},
    {"bought but not offered yet", 3, [] { Global::book_activated = true; }, true, false, false, false,
     scene::Container_Zoom::icon_locked_alpha},
};

INSTANTIATE_TEST_SUITE_P(Book, BookButton, ::testing::ValuesIn(button_cases), case_name<ButtonCase>);

// The button follows each view: it changes with every opened zoom view and inner view.
TEST(BookButtonFollows, EveryOpenedView) {
    // Three views in a row on one game show that each opening clears what the last one left: view
    // 6 shows no_hint, view 1 the coin, and the note's view the icon. The note's view also leads
    // to page 1, so entry 1 of book_arr decides there too.
    ContainerGame game;
    const std::string button = book_button;
    click_on(game.run, hotspot_path(6));
    EXPECT_TRUE(game.run.active(button + "/no_hint"));
    click_on(game.run, close_button);
    click_on(game.run, hotspot_path(1));
    EXPECT_FALSE(game.run.active(button + "/no_hint"));
    EXPECT_TRUE(game.run.active(button + "/coin"));
    click_on(game.run, close_button);
    Global::book_arr.set(1, true);  // bought meanwhile: the inner view over the room shows it
    click_on(game.run, note_object);
    EXPECT_TRUE(game.run.active(button + "/i_con"));
    EXPECT_FALSE(game.run.active(button + "/coin"));
}

// ---- the book -------------------------------------------------------------------------------------------

struct BookCase {
    const char* what;
    friend void PrintTo(const BookCase& c, std::ostream* os) { *os << c.what; }
    // Which views are opened before the book. With both set, the zoom view is opened first and the
    // inner view lies over it.
    bool zoom_view, inner_view;
    const char* covered;  // the view the book hides and gives back
};

class Book : public ::testing::TestWithParam<BookCase> {};

TEST_P(Book, OpensOverTheViewAndGivesItBack) {
    const BookCase& c = GetParam();
    ContainerGame game;
    Global::book_activated = true;  // no payment in the way
    if (c.zoom_view) click_on(game.run, hotspot_path(1));
    if (c.inner_view) click_on(game.run, note_object);
    // Taken after the views are open. The book must leave this flag alone, whether or not a zoom
    // view is underneath.
    const bool zoom_before = Global::zoom;

    press_menu(game.run, book_button);
    game.run.step();
    EXPECT_TRUE(Global::book_open);
    EXPECT_TRUE(game.run.active(book_overlay));
    EXPECT_TRUE(game.run.active(std::string(book_overlay) + "/book1"));
    EXPECT_TRUE(game.run.active(std::string(book_overlay) + "/Book_close"));
    EXPECT_FALSE(game.run.active(c.covered));
    EXPECT_FALSE(game.run.active(close_button));  // the book must be closed first
    EXPECT_EQ(Global::zoom, zoom_before);

    // Goes through the lookup by name, so the method must stay callable under exactly this text; a
    // false result ends the test.
    ASSERT_TRUE(platform::call_method(game.container(), "zoom_book_close", {}));
    game.run.step();
    EXPECT_FALSE(Global::book_open);
    EXPECT_FALSE(game.run.active(book_overlay));
    EXPECT_FALSE(game.run.active(std::string(book_overlay) + "/book1"));
    EXPECT_FALSE(game.run.active(std::string(book_overlay) + "/Book_close"));
    EXPECT_TRUE(game.run.active(c.covered));
    EXPECT_TRUE(game.run.active(close_button));
    // Closing the book gives back one layer only. Here the zoom view was already hidden by the
    // inner view and has to stay hidden until that one closes.
    if (c.inner_view && c.zoom_view) {
        EXPECT_FALSE(game.run.active("zoom_container/zoom1"));  // still under the inner view
    }
}

const BookCase book_cases[] = {
    {"over a zoom view", true, false, "zoom_container/zoom1"},
    {"over an inner view over a zoom view", true, true, "zoom_container/inner3"},
    {"over an inner view over the room", false, true, "zoom_container/inner3"},
};

INSTANTIATE_TEST_SUITE_P(Book, Book, ::testing::ValuesIn(book_cases), case_name<BookCase>);

// The method is called directly because the button's collider is off in view 6, so a press would
// not get there. It has to refuse by itself, and the activated book rules out payment as the
// reason.
TEST(BookWithoutPage, OpensNothing) {
    ContainerGame game;
    Global::book_activated = true;
    click_on(game.run, hotspot_path(6));
    game.container().zoom_book_open();
    game.run.step();
    EXPECT_FALSE(Global::book_open);
    EXPECT_FALSE(game.run.active(book_overlay));
    EXPECT_TRUE(game.run.active("zoom_container/zoom6"));
    EXPECT_TRUE(game.run.active(close_button));
}

}  // namespace
