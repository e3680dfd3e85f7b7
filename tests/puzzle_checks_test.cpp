// What `escape validate` reports about the puzzle frame's and the code lock's scene data: one
// well-formed lock passes, and each fault is one error line naming its object and field.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/ui_image.hpp"
#include "puzzles/NumberLock.hpp"
#include "puzzles/puzzle_checks.hpp"
#include "support/puzzle_fixture.hpp"

namespace {

using platform::GameObject;
using puzzles::NumberLock;
using namespace testing_support;

// One row of the table: a change to an otherwise faultless scene, and the text that the resulting
// error must contain.
struct CheckCase {
    const char* name;
    std::function<void(GameObject& root, NumberLock& lock)> spoil;
    std::string fault;  // part of the one error line; "" for none
};

// A counting lock of three buttons on zoom6 with answer "1,0,2,".
std::shared_ptr<GameObject> checked_scene(const CheckCase& c) {
    // The scene is complete and faultless before spoil runs, so a case changes just what it is
    // about and may override anything set here, including the answer and the kind of lock.
    auto root = build_puzzle_scene();
    GameObject& view = puzzle_view(*root);
    auto& lock = view.add<NumberLock>();
    lock.click_count = true;
    lock.answer = "1,0,2,";
    // Pieces are numbered from 1 and stand at x = 100, 200 and 300. The cases refer to them as b1,
    // b2 and b3.
    for (int i = 1; i <= 3; ++i) add_piece(view, i, {100.0f * float(i), 0, 0});
    // The WellFormed case passes {} and so has an empty function; calling that would throw, hence
    // the test first.
    if (c.spoil) c.spoil(*root, lock);
    return root;
}

class PuzzleChecksTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(PuzzleChecksTest, ReportsEachFaultOnce) {
    const CheckCase& c = GetParam();
    auto root = checked_scene(c);
    platform::ValidationReport report;
    // Both checks write into the same report, so a fault noticed by the two of them would count as
    // two errors and fail the test.
    puzzles::check_frame_scene(*root, report);
    puzzles::check_lock_scene(*root, report);
    // A case without a fault text expects a clean pass, and returns here because there is no error
    // line to look at.
    if (c.fault.empty()) {
        EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors.front());
        return;
    }
    // Exactly one error: none means that the fault was missed, two or more that it was repeated or
    // set off others. Stopping here also keeps front() below from reading an empty list.
    ASSERT_EQ(report.errors.size(), 1u) << (report.errors.empty() ? "none" : report.errors.front());
    EXPECT_NE(report.errors.front().find(c.fault), std::string::npos) << report.errors.front();
}

// Switches from counting to ordered clicks. The answer then lists button numbers in the order of
// pressing instead of one count per button: "3,1,2,1," is fine with three buttons although it has
// four entries and names button 1 twice, while "2,5," fails because there is no b5.
void order_lock(NumberLock& lock, const char* answer) {
    lock.click_count = false;
    lock.order_click = true;
    lock.answer = answer;
}

// Every case starts from a newly built scene, so the cases do not affect one another. The function
// at the end turns the case's name into the test's name, which is why names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, PuzzleChecksTest,
    ::testing::Values(
        CheckCase{"WellFormed", {}, ""},
        CheckCase{"AnswerWithoutFinalComma", [](GameObject&, NumberLock& l) { l.answer = "1,0,2"; }, "answer"},
        CheckCase{"EmptyAnswer", [](GameObject&, NumberLock& l) { l.answer = ""; }, "answer"},
        CheckCase{"AnswerNotNumbers", [](GameObject&, NumberLock& l) { l.answer = "1,x,2,"; }, "not a whole number"},
        // The lock writes a count as "3": "03" or " 3" never matches what it spells.
        CheckCase{"AnswerWithALeadingZero", [](GameObject&, NumberLock& l) { l.answer = "1,03,2,"; }, "not a whole number"},
        CheckCase{"AnswerWithASpace", [](GameObject&, NumberLock& l) { l.answer = "1, 3,2,"; }, "not a whole number"},
        CheckCase{"AnswerWithNegativeAndLongValues",
                  [](GameObject&, NumberLock& l) { l.answer = "-1,1234567,0,"; }, ""},
        CheckCase{"AnswerShorterThanTheButtons", [](GameObject&, NumberLock& l) { l.answer = "1,0,"; }, "2 values for 3 buttons"},
        CheckCase{"OrderNamesAMissingButton", [](GameObject&, NumberLock& l) { order_lock(l, "2,5,"); }, "b5"},
        CheckCase{"OrderWellFormed", [](GameObject&, NumberLock& l) { order_lock(l, "3,1,2,1,"); }, ""},
        CheckCase{"LoaderMissing",
                  [](GameObject&, NumberLock& l) {
                      // The answer "1," is valid for an ordered lock and names an existing button,
                      // so the missing loader object remains as the single fault.
                      order_lock(l, "1,");
                      l.loader = true;
                  },
                  "bg/loader"},
        CheckCase{"LoaderWithoutImage",
                  [](GameObject&, NumberLock& l) {
                      // Differs from the case before it in that the bg/loader object exists; what
                      // it lacks is the image component, so the search by path succeeds and the
                      // next requirement fails.
                      order_lock(l, "1,");
                      l.loader = true;
                      l.game_object().add_child("bg").add_child("loader");
                  },
                  "UiImage"},
        CheckCase{"FaceButtonWithoutFaces",
                  [](GameObject&, NumberLock& l) {
                      // With counting off and ordered clicks not switched on, the buttons need
                      // face children. b1 and b3 get f0, f1 and f2 and b2 gets none, so the error
                      // must name b2. The answer has three values for three buttons and adds no
                      // fault of its own.
                      l.click_count = false;
                      l.answer = "0,0,0,";
                      for (int f = 0; f < 3; ++f) l.game_object().find_child("b1")->add_child("f" + std::to_string(f));
                      for (int f = 0; f < 3; ++f) l.game_object().find_child("b3")->add_child("f" + std::to_string(f));
                  },
                  "b2"},
        CheckCase{"BadCondition", [](GameObject&, NumberLock& l) { l.need_conditions = "obj4,hit3"; }, "need_conditions"},
        // The same grammar as every other condition: nothing but the number after the keyword.
        CheckCase{"ConditionWithASpace", [](GameObject&, NumberLock& l) { l.need_conditions = "seen 4"; },
                  "need_conditions: term \"seen 4\" is not obj, seen, code or door followed by a number"},
        CheckCase{"ConditionBeyondTheTables", [](GameObject&, NumberLock& l) { l.need_conditions = "seen315"; },
                  "need_conditions: term \"seen315\" is outside the flag tables (0 to 314)"},
        CheckCase{"BadRemoval", [](GameObject&, NumberLock& l) { l.iobj_remove = "3,x"; },
                  "iobj_remove: \"3,x\": \"x\" is not an inventory object number (1 to 314)"},
        // Read as every removal is: object 0 is none of the inventory's.
        CheckCase{"RemovalOfObjectZero", [](GameObject&, NumberLock& l) { l.iobj_remove = "0,4"; }, "iobj_remove"},
        CheckCase{"SecondHintOutOfRange", [](GameObject&, NumberLock& l) { l.saw_another_hint = 315; }, "saw_another_hint"},
        CheckCase{"NoSkipButton",
                  [](GameObject& root, NumberLock&) { root.find(skip_path)->set_name("skip_old"); },
                  "skip"},
        CheckCase{"NotOnAZoomView",
                  [](GameObject&, NumberLock& l) { l.game_object().set_name("panel6"); },
                  "zoom view"}),
    [](const auto& info) { return std::string(info.param.name); });

// The game removes the first two objects and ignores the rest: a warning, not a fault.
TEST(PuzzleChecks, ARemovalOfThreeObjectsIsWarned) {
    // Borrows the table's case type to build the scene; the fault text stays empty because this
    // test reads the report itself.
    const CheckCase three{"ThreeObjects", [](GameObject&, NumberLock& l) { l.iobj_remove = "3,4,5"; }, ""};
    auto root = checked_scene(three);
    platform::ValidationReport report;
    puzzles::check_frame_scene(*root, report);
    // Comparing with an empty list, and not just its size, makes a failure print the unexpected
    // errors.
    EXPECT_EQ(report.errors, std::vector<std::string>{});
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_NE(report.warnings.front().find("iobj_remove: \"3,4,5\": only the first two objects are removed"),
              std::string::npos)
        << report.warnings.front();
}

// The scene is built by hand without the puzzle fixture, so the checks have no game manager to
// start from.
TEST(PuzzleChecksScope, SceneWithoutAGameManagerPassesUntouched) {
    auto root = std::make_shared<GameObject>("root");
    auto& lock = root->add_child("zoom1").add<NumberLock>();
    // The same empty answer is an error in the EmptyAnswer case above. A passing report here
    // therefore shows that the lock was not examined, not that it was found correct.
    lock.answer = "";
    platform::ValidationReport report;
    puzzles::check_frame_scene(*root, report);
    puzzles::check_lock_scene(*root, report);
    EXPECT_TRUE(report.ok());
}

}  // namespace
