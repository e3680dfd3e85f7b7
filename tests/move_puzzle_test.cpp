// The sliding move puzzle: what each button press does to the pieces, the gate while they slide,
// the win test and its refusals, the paid skip, the reset on closing versus covering the view,
// the scene check, and its start arrangement's shortest solution found over its own rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "core/Global.hpp"
#include "runtime/collider.hpp"
#include "runtime/log.hpp"
#include "puzzles/move_puzzle1.hpp"
#include "puzzles/move_puzzle1_checks.hpp"
#include "support/case_name.hpp"
#include "support/expect_near.hpp"
#include "support/menu_fixture.hpp"
#include "support/move_puzzle_fixture.hpp"
#include "support/move_puzzle_solver.hpp"
#include "support/rooms_fixture.hpp"

using core::Global;
using platform::GameObject;
using platform::Vec3;
using puzzles::move_puzzle1;
using namespace testing_support;

namespace {

// Turns seconds into a whole number of frames. It rounds to nearest because the division can land
// just under a whole number, and truncating would then lose a frame in the tests that check the
// exact frame of an event.
int frames(double seconds) { return int(std::lround(seconds / GameRun::frame)); }

// Counts log entries equal to "play " plus the sound's name. The whole entry must match, so an
// entry with anything further in it is not counted.
int plays(const GameRun& run, const std::string& sound) {
    const std::vector<std::string> log = run.audio_log();
    return int(std::count(log.begin(), log.end(), "play " + sound));
}

// Every piece stands where its cell lies.
void expect_on_cells(SlideGame& game) {
    // Entry i - 1 is the cell of piece b<i>: {6, 2, 3, 1, 7, 5, 4} puts b1 in cell 6 and b7 in
    // cell 4. Comparing this with the objects' positions catches a piece whose recorded cell and
    // place on screen disagree.
    const std::vector<int> cells = game.cells();
    for (int i = 1; i <= move_puzzle1::total_objects; ++i)
        expect_near(game.run.at(game.piece_path(i)).local_position, slide_cell(cells[size_t(i - 1)]),
                    "b" + std::to_string(i));
}

// The press sequence that solves the rest arrangement.
const std::vector<int> winning_presses{1, 1, 2, 2, 2, 2, 1, 1, 1, 2, 1, 1, 2};
// The target cells of b1..b7, copied to a vector so they compare directly with cells(). Following
// b1 through winning_presses: two of btn1 take it 1, 6, 5; four of btn2 leave it there; three of
// btn1 take it 7, 4, 1; btn2 moves it to 2; two of btn1 leave it; the last btn2 puts it in 3.
const std::vector<int> solved_cells(move_puzzle1::ans_arr.begin(), move_puzzle1::ans_arr.end());

// ---- presses -------------------------------------------------------------------------------------

struct PressCase {
    const char* what;
    // Defined as a friend inside the struct so that googletest finds it by argument-dependent
    // lookup and prints the case's description instead of its raw bytes.
    friend void PrintTo(const PressCase& c, std::ostream* os) { *os << c.what; }
    std::vector<int> presses;
    std::vector<int> cells;   // of b1..b7 afterwards
    // 2 marks a piece the last press moved and 1 a piece it left alone. After btn1 then btn2, b1
    // lies in cell 6 and b6 in cell 5, both outside btn2's cycle, so those two show 1.
    std::vector<int> marked;  // pro of b1..b7 after the last press
};

class SlidePress : public ::testing::TestWithParam<PressCase> {};

TEST_P(SlidePress, PiecesMoveOneCellAlongTheButtonsCycle) {
    const PressCase& c = GetParam();
    SlideGame game;
    game.open();
    for (int button : c.presses) {
        game.press_and_settle(button);
        // Checked after every press of the sequence, because a gate left shut would swallow the
        // next press and the final cells would not say which press went wrong.
        EXPECT_TRUE(game.puzzle().move);
        EXPECT_FALSE(game.puzzle().press);
    }
    EXPECT_EQ(game.cells(), c.cells);
    expect_on_cells(game);
    std::vector<int> marked;
    for (int i = 1; i <= move_puzzle1::total_objects; ++i) marked.push_back(record_at(game.run, game.piece_path(i)).pro);
    EXPECT_EQ(marked, c.marked);
    EXPECT_EQ(plays(game.run, "clk_snd"), int(c.presses.size()));
    EXPECT_EQ(game.puzzle().st, c.presses.back());
    // None of the listed sequences ends on the target arrangement, so the puzzle must still count
    // as unsolved.
    EXPECT_FALSE(Global::code_arr[game.zoom]);
}

const PressCase press_cases[] = {
    {"btn1 turns 1 6 5 7 4", {1}, {6, 2, 3, 1, 7, 5, 4}, {2, 1, 1, 2, 2, 2, 2}},
    {"btn2 turns 1 2 3 7 4", {2}, {2, 3, 7, 1, 5, 6, 4}, {2, 2, 2, 2, 1, 1, 2}},
    {"btn1 then btn2", {1, 2}, {6, 3, 7, 2, 4, 5, 1}, {1, 2, 2, 2, 2, 1, 2}},
    {"btn2 then btn1", {2, 1}, {2, 3, 4, 6, 7, 5, 1}, {1, 1, 2, 2, 2, 2, 2}},
    {"btn1 five times is back at rest", {1, 1, 1, 1, 1}, {1, 2, 3, 4, 5, 6, 7}, {2, 1, 1, 2, 2, 2, 2}},
    {"btn2 five times is back at rest", {2, 2, 2, 2, 2}, {1, 2, 3, 4, 5, 6, 7}, {2, 2, 2, 2, 1, 1, 2}},
};

// The instantiated tests register as SlidePress/SlidePress, apart from the plain SlidePress tests
// below. That separation lets both use the name although their fixture classes differ.
INSTANTIATE_TEST_SUITE_P(SlidePress, SlidePress, ::testing::ValuesIn(press_cases), case_name<PressCase>);

TEST(SlidePress, PreparesPiecesAndButtonsWhenTheViewFirstOpens) {
    SlideGame game;
    game.open();
    for (int i = 1; i <= move_puzzle1::total_objects; ++i) {
        const core::Property& rec = record_at(game.run, game.piece_path(i));
        EXPECT_EQ(rec.id, "b_num");
        EXPECT_EQ(rec.val, i);
        // On first opening pro is the piece's own number. Presses later overwrite it with 1 or 2,
        // and closing the view sets it to 1.
        EXPECT_EQ(rec.pro, i);
        EXPECT_EQ(game.run.at(game.piece_path(i)).get<platform::BoxCollider>(), nullptr) << "pieces are not pressed";
    }
    for (int b = 1; b <= move_puzzle1::total_buttons; ++b) {
        const std::string path = game.view_path() + "/btn" + std::to_string(b);
        EXPECT_EQ(record_at(game.run, path).val, b);
        EXPECT_EQ(record_at(game.run, path).pro, 1);
        EXPECT_NE(game.run.at(path).get<platform::BoxCollider>(), nullptr);
    }
}

// The slides run together for 0.5 s; the button swells to 120 % of its rest scale and back in
// 0.2 s each way.
TEST(SlidePress, SlidesAndPulseTakeTheirTime) {
    SlideGame game;
    game.open();
    game.press(2);  // the press frame and the release frame
    // The release already used one frame after the press frame, so one fewer step lands exactly
    // 0.2 s after the press, at the top of the pulse.
    game.run.step(frames(0.2) - 1);
    expect_near(game.run.at(game.view_path() + "/btn2").local_scale, {120, 120, 1}, "pulse top");
    const Vec3 halfway = game.run.at(game.piece_path(1)).local_position;
    // btn2 sends b1 from cell 1 to cell 2. At 0.2 s of the 0.5 s slide it must be clear of both
    // ends by more than one unit, which rules out a piece that jumps at once or starts late.
    EXPECT_GT(halfway.x, slide_cell(1).x + 1);
    EXPECT_LT(halfway.x, slide_cell(2).x - 1);
    game.run.step(frames(0.2));
    expect_near(game.run.at(game.view_path() + "/btn2").local_scale, {100, 100, 1}, "pulse end");
    // 0.2 + 0.2 + 0.1 s makes the full 0.5 s of the slide, so the pieces have arrived by now.
    game.run.step(frames(0.1));
    expect_on_cells(game);
}

// ---- the gate while moving -------------------------------------------------------------------------

TEST(SlideGate, PressesWhileSlidingAreIgnoredUntilTheCheck) {
    SlideGame game;
    game.open();
    game.press(1);
    int since = 1;  // frames after the press's own: its release took one
    // Steps to a frame counted from the press frame, whatever was already spent. Targets must not
    // go backwards, and any frames used outside this helper have to be added to since by hand.
    const auto advance_to = [&](int frame) {
        game.run.step(frame - since);
        since = frame;
    };
    EXPECT_FALSE(game.puzzle().move);
    EXPECT_TRUE(game.puzzle().press);
    for (double at : {0.1, 0.3}) {
        advance_to(frames(at));
        game.press(2);
        // A press takes two frames, one down and one up; leaving them out would shift the exact
        // check frame tested below.
        since += 2;
    }
    advance_to(frames(slide_check_seconds) - 1);
    EXPECT_FALSE(game.puzzle().move) << "one frame before the check";
    advance_to(frames(slide_check_seconds));
    // The gate reopens on this very frame, having been shut one frame earlier. The cells then show
    // btn1's turn alone and a single click sound, so the two btn2 presses were dropped, not
    // queued.
    EXPECT_TRUE(game.puzzle().move);
    EXPECT_FALSE(game.puzzle().press);
    EXPECT_EQ(game.cells(), (std::vector<int>{6, 2, 3, 1, 7, 5, 4}));
    EXPECT_EQ(plays(game.run, "clk_snd"), 1);
    // The same button now works, which shows that the earlier presses were refused for their
    // timing and not for their target.
    game.press_and_settle(2);
    EXPECT_EQ(game.cells(), (std::vector<int>{6, 3, 7, 2, 4, 5, 1}));
}

struct RefusedCase {
    const char* what;
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }
    const char* target;  // under the view
    bool mouse_enabled;
};

class SlideRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(SlideRefused, DoesNothing) {
    const RefusedCase& c = GetParam();
    // Pieces normally carry no collider, so a click on b3 would hit nothing and the case would
    // pass without testing the refusal. The added colliders let the clicks land, and the plate's
    // Property gives it a record without making it a button.
    SlideGame game(puzzle_zoom, true, [](GameObject& root) {
        GameObject& view = *root.find(puzzle_view_path);
        view.find_child("b3")->add<platform::BoxCollider>().size = {100, 100};  // a pressable piece
        GameObject& plate = view.add_child("plate");  // a record that is neither piece nor button
        plate.local_position = {0, -100, 0};
        plate.add<platform::BoxCollider>().size = {100, 100};
        plate.add<core::Property>();
    });
    game.open();
    Global::mouse_enabled = c.mouse_enabled;
    click_on(game.run, game.view_path() + "/" + c.target);
    // Waits as long as an accepted press needs to reach its check, so a slide started by mistake
    // would show in the cells.
    game.run.wait(slide_check_seconds);
    EXPECT_TRUE(game.puzzle().move);
    EXPECT_EQ(game.cells(), slide_rest());
    EXPECT_EQ(plays(game.run, "clk_snd"), 0);
}

const RefusedCase refused_cases[] = {
    {"a piece", "b3", true},
    {"a record that is no button", "plate", true},
    {"a button while input is off", "btn1", false},
};

INSTANTIATE_TEST_SUITE_P(SlideRefused, SlideRefused, ::testing::ValuesIn(refused_cases), case_name<RefusedCase>);

// ---- the win test ----------------------------------------------------------------------------------

TEST(SlideWin, ThePartsSequenceSolvesAndClosesTheView) {
    SlideGame game;
    game.open();
    for (size_t i = 0; i + 1 < winning_presses.size(); ++i) {
        game.press_and_settle(winning_presses[i]);
        ASSERT_TRUE(game.puzzle().move) << "not solved after press " << i + 1;
        ASSERT_TRUE(Global::mouse_enabled);
    }
    // The final press is followed by explicit steps instead of press_and_settle, since the state
    // on the check frame itself, before the view closes, is what matters here. Solving keeps move
    // false, whereas an unsolved check sets it back to true.
    game.press(winning_presses.back());
    game.run.step(frames(slide_check_seconds) - 1);
    EXPECT_EQ(game.cells(), solved_cells);
    EXPECT_TRUE(Global::code_arr[game.zoom]);
    EXPECT_FALSE(Global::mouse_enabled);
    EXPECT_FALSE(game.puzzle().move);
    // The solved flag must already be in the save file while the view is still open, so progress
    // does not depend on the closing that follows.
    const auto saved = read_save(game.dir.path() / "Escape.txt");
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->code_arr[size_t(game.zoom)]);

    // Until the view closes the pieces stay and no press is taken.
    Global::mouse_enabled = true;
    // With input turned back on by the test, the puzzle's own gate is what has to refuse this
    // press.
    game.press(1);
    EXPECT_EQ(game.cells(), solved_cells);
    // The refused press took two frames since the check, so this stops one frame short of the
    // opening: 2 + (n - 3) = n - 1. The single step after it reaches frame n, where the door
    // sounds and the view closes.
    game.run.step(frames(slide_open_seconds) - 3);
    EXPECT_TRUE(game.run.active(game.view_path()));
    EXPECT_EQ(plays(game.run, "Dooropen_snd"), 0);
    game.run.step();
    EXPECT_EQ(plays(game.run, "Dooropen_snd"), 1);
    EXPECT_FALSE(Global::zoom);
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_FALSE(game.run.active(game.view_path()));
}

struct CheckCase {
    const char* what;
    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.what; }
    bool code_set_before;  // code_arr[zoom] already true at the check
    bool hint_needed;      // seen_val 1 with the hint unseen
    const char* error;     // the line logged, or ""
};

class SlideRefusedWin : public ::testing::TestWithParam<CheckCase> {};

// A solving press whose success is refused takes the "not solved" ending.
TEST_P(SlideRefusedWin, TakesTheNotSolvedEnding) {
    const CheckCase& c = GetParam();
    SlideGame game;
    game.open();
    for (size_t i = 0; i + 1 < winning_presses.size(); ++i) game.press_and_settle(winning_presses[i]);
    // Set just before the last press, so the earlier presses run on an ordinary unsolved puzzle
    // and only the final check meets the refusal.
    if (c.code_set_before) Global::code_arr.set(game.zoom, true);
    if (c.hint_needed) game.puzzle().seen_val = 1;
    // Capturing starts after the set-up presses, so the error count below covers the solving press
    // alone.
    platform::log::Capture log;
    game.press_and_settle(winning_presses.back());
    EXPECT_EQ(game.cells(), solved_cells);
    EXPECT_TRUE(game.puzzle().move);
    EXPECT_FALSE(game.puzzle().press);
    EXPECT_TRUE(Global::mouse_enabled);
    // A refused win must leave the flag as it was: still true when already solved, still false
    // when the hint was not seen.
    EXPECT_EQ(Global::code_arr[game.zoom], c.code_set_before);
    if (*c.error) {
        EXPECT_TRUE(log.contains(platform::log::Level::error, c.error));
    }
    EXPECT_EQ(log.count(platform::log::Level::error), *c.error ? 1u : 0u);
    game.run.wait(1);
    EXPECT_TRUE(Global::zoom) << "the view stays open";
    EXPECT_EQ(plays(game.run, "Dooropen_snd"), 0);
}

const CheckCase check_cases[] = {
    {"already solved", true, false, ""},
    {"hint not seen", false, true, "Please Watch Hint....6"},
};

INSTANTIATE_TEST_SUITE_P(SlideRefusedWin, SlideRefusedWin, ::testing::ValuesIn(check_cases), case_name<CheckCase>);

// ---- skip ------------------------------------------------------------------------------------------

TEST(SlideSkip, ShownOnOpeningOnlyWhenAllowed) {
    for (bool skip : {true, false}) {
        SlideGame game(puzzle_zoom, skip);
        game.open();
        EXPECT_EQ(game.run.active(skip_path), skip);
        close_puzzle(game.run);
        EXPECT_FALSE(game.run.active(skip_path));
    }
}

struct SkipCase {
    const char* what;
    friend void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.what; }
    int coins_short;  // below Skip_need_coins
    bool solves;
};

class SlideSkipPay : public ::testing::TestWithParam<SkipCase> {};

TEST_P(SlideSkipPay, SolvesWhateverThePiecesShow) {
    const SkipCase& c = GetParam();
    SlideGame game;
    game.open();
    // One btn2 press leaves {2, 3, 7, 1, 5, 6, 4}, which is not the target, so a solve that
    // follows can come only from the skip.
    game.press_and_settle(2);
    // With coins_short 0 the player holds exactly the price and ends with 0 coins; with 1 the
    // purchase is refused and the coins stay untouched.
    Global::Coins = Global::Skip_need_coins - c.coins_short;
    const int coins_before = Global::Coins;
    tap(game.run, skip_path);
    EXPECT_EQ(Global::Coins, c.solves ? 0 : coins_before);
    EXPECT_EQ(game.puzzle().skip_val, c.solves);
    // The skip has a check of its own, far quicker than a press's. It falls frames(0.1) - 1 steps
    // after the tap returns, and this stops one step before it.
    game.run.step(frames(0.1) - 2);
    EXPECT_FALSE(Global::code_arr[game.zoom]) << "one frame before the check";
    game.run.step();
    EXPECT_EQ(Global::code_arr[game.zoom], c.solves);
    game.run.step(frames(slide_open_seconds));
    EXPECT_EQ(Global::zoom, !c.solves);
    EXPECT_EQ(plays(game.run, "Dooropen_snd"), c.solves ? 1 : 0);
    if (!c.solves) {
        // A refused skip must not leave the gate shut or disturb the pieces.
        EXPECT_TRUE(game.puzzle().move);
        EXPECT_EQ(game.cells(), (std::vector<int>{2, 3, 7, 1, 5, 6, 4}));
    }
}

const SkipCase skip_cases[] = {
    {"exactly the price", 0, true},
    {"one coin short", 1, false},
};

INSTANTIATE_TEST_SUITE_P(SlideSkipPay, SlideSkipPay, ::testing::ValuesIn(skip_cases), case_name<SkipCase>);

// ---- reset -----------------------------------------------------------------------------------------

enum class Leave { close_button, inner_view, book };

struct ResetCase {
    const char* what;
    friend void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.what; }
    Leave leave;
    // Whether the pieces keep their places: true when another view covers the puzzle, false when
    // it is closed.
    bool kept;
};

class SlideReset : public ::testing::TestWithParam<ResetCase> {};

TEST_P(SlideReset, ClosingResetsCoveringKeeps) {
    const ResetCase& c = GetParam();
    // The clue book has a page for zoom view 1 only.
    SlideGame game(c.leave == Leave::book ? 1 : puzzle_zoom);
    Global::book_activated = true;
    game.open();
    game.press_and_settle(1);
    game.press_and_settle(2);
    // btn1 then btn2 gives {6, 3, 7, 2, 4, 5, 1}, where no piece is on its rest cell, so a reset
    // that missed even one piece would be noticed.
    const std::vector<int> moved = game.cells();
    switch (c.leave) {
        case Leave::close_button: close_puzzle(game.run); break;
        case Leave::inner_view: cover_with_inner(game.run); break;
        case Leave::book: press_menu(game.run, book_button); game.run.step(); break;
    }
    EXPECT_FALSE(game.run.active(game.view_path()));
    EXPECT_FALSE(game.run.active(skip_path));
    EXPECT_EQ(game.cells(), c.kept ? moved : slide_rest());
    expect_on_cells(game);
    for (int i = 1; i <= move_puzzle1::total_objects; ++i) {
        if (c.kept) continue;
        // A reset clears the marks to 1, not to the piece numbers they held when the view first
        // opened.
        EXPECT_EQ(record_at(game.run, game.piece_path(i)).pro, 1);
        expect_near(game.run.at(game.piece_path(i)).local_scale, {1, 1, 1}, "rest scale");
    }
    // The rotation's own state is left as the last press made it.
    EXPECT_EQ(game.puzzle().st, 2);
    EXPECT_EQ(game.puzzle().count1, 6);
}

const ResetCase reset_cases[] = {
    {"close button", Leave::close_button, false},
    {"inner view over it", Leave::inner_view, true},
    {"clue book over it", Leave::book, true},
};

INSTANTIATE_TEST_SUITE_P(SlideReset, SlideReset, ::testing::ValuesIn(reset_cases), case_name<ResetCase>);

// Closing mid-slide: the slides in flight must not carry the pieces off their rest cells.
TEST(SlideReset, ClosingWhileSlidingLeavesPiecesAtRest) {
    SlideGame game;
    game.open();
    game.press(1);
    game.run.step(frames(0.2));
    click_on(game.run, close_button);
    game.run.wait(slide_check_seconds);
    EXPECT_EQ(game.cells(), slide_rest());
    expect_on_cells(game);
    EXPECT_TRUE(game.puzzle().move) << "the check that followed gave input back";
    EXPECT_FALSE(game.puzzle().press);
    game.open();
    game.press_and_settle(1);
    EXPECT_EQ(game.cells(), (std::vector<int>{6, 2, 3, 1, 7, 5, 4}));
}

// ---- scene check -----------------------------------------------------------------------------------

struct SceneCase {
    const char* what;
    friend void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.what; }
    // A plain function pointer, so the edits below cannot capture anything and work from the view
    // alone.
    void (*edit)(GameObject& view);
    const char* fault;  // part of the one error expected, or "" for none
};

class SlideScene : public ::testing::TestWithParam<SceneCase> {};

TEST_P(SlideScene, ReportsWhatThePuzzleNeeds) {
    const SceneCase& c = GetParam();
    auto root = build_slide_scene();
    c.edit(*root->find(puzzle_view_path));
    platform::ValidationReport report;
    puzzles::check_move_puzzle1_scene(*root, report);
    if (!*c.fault) {
        // The streamed message is evaluated only when the expectation fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(report.errors.empty()) << report.errors.front();
        return;
    }
    // An ASSERT, because the next line indexes the first error and must not run on an empty list.
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find(c.fault), std::string::npos) << report.errors[0];
}

// Renaming a piece or button is enough to make it missing, as the check goes by names. Each faulty
// edit must yield a single error that contains the given text.
const SceneCase scene_cases[] = {
    {"complete", [](GameObject&) {}, ""},
    {"a piece missing", [](GameObject& v) { v.find_child("b4")->set_name("piece4"); }, "b4"},
    {"a button missing", [](GameObject& v) { v.find_child("btn2")->set_name("knob2"); }, "btn2"},
    {"a third button", [](GameObject& v) { v.add_child("btn3").add<core::Property>(); }, "btn3"},
    {"not on a zoom view", [](GameObject& v) { v.set_name("slide_view"); }, "zoom view"},
};

INSTANTIATE_TEST_SUITE_P(SlideScene, SlideScene, ::testing::ValuesIn(scene_cases), case_name<SceneCase>);

// ---- the start arrangement's solution ----------------------------------------------------------------

TEST(SlideSolution, ShortestFromRestHasThirteenPresses) {
    // The search confirms that winning_presses, also 13 long, cannot be shortened. The rest
    // arrangement being unsolved rules out an answer of zero presses.
    const auto shortest = shortest_slide_solution(slide_rest());
    ASSERT_TRUE(shortest);
    EXPECT_EQ(shortest->size(), 13u);
    EXPECT_FALSE(slide_solved(slide_rest()));
}

TEST(SlideSolution, ThePartsSequenceSolvesOnlyAtItsEnd) {
    SlideCells cells = slide_rest();
    for (size_t i = 0; i < winning_presses.size(); ++i) {
        // Tests the arrangement before each press, starting with rest itself, so the one reached
        // by the last press is left for the check after the loop.
        EXPECT_FALSE(slide_solved(cells)) << "solved after " << i << " presses";
        cells = slide_press(cells, winning_presses[i]);
    }
    EXPECT_TRUE(slide_solved(cells));
    EXPECT_EQ(cells, solved_cells);
}

// The rest arrangement has no piece on its target, and the buttons' rows are closed cycles over
// the seven cells only.
TEST(SlideSolution, RestMatchesNoTargetAndButtonsTurnOnlyPieces) {
    // Sized up front and not grown afterwards, so the pointers taken into it stay valid. With val
    // set to the piece's own number, the records describe the rest arrangement without needing a
    // scene.
    std::vector<core::Property> records(move_puzzle1::total_objects);
    std::vector<core::Property*> pointers;
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].val = int(i) + 1;
        pointers.push_back(&records[i]);
    }
    EXPECT_EQ(move_puzzle1::right_pieces(pointers), 0);
    for (int b = 1; b <= move_puzzle1::total_buttons; ++b) {
        const move_puzzle1::Row& row = move_puzzle1::main_arr[size_t(b)];
        // With two entries row[1] would be row.back() itself, and the closing test below would
        // hold for any row.
        ASSERT_GE(row.size(), 3u);
        // The cycle starts at index 1 and repeats its first cell at the end, which gives the piece
        // in the last cell somewhere to go. Index 0 is left out of the checks.
        EXPECT_EQ(row[1], row.back());
        for (size_t k = 1; k < row.size(); ++k) {
            EXPECT_GE(row[k], 1);
            EXPECT_LE(row[k], move_puzzle1::total_objects);
        }
    }
}

}  // namespace
