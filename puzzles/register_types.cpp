/*
 * Connects the puzzle scripts to the runtime: the classes go into the registry passed in, and the
 * scene checks and the press rule are registered beside them. The types are added on each call,
 * the checks and the rule on the first call only.
 */
#include "puzzles/register_types.hpp"

#include "runtime/press_targets.hpp"
#include "puzzles/PuzzleFrame.hpp"

#include "puzzles/move_puzzle1.hpp"
#include "puzzles/move_puzzle1_checks.hpp"
#include "puzzles/NumberLock.hpp"
#include "puzzles/puzzle_checks.hpp"
#include "puzzles/Sukoban_Auto1.hpp"
#include "puzzles/sukoban_checks.hpp"
#include "puzzles/Swap_All_in_One.hpp"
#include "puzzles/Swap_All_in_One_checks.hpp"
#include "puzzles/Swap_Move.hpp"
#include "puzzles/swap_move_checks.hpp"
#include "puzzles/Swap_Puzzle2.hpp"
#include "puzzles/Swap_Puzzle2_checks.hpp"
#include "runtime/registry.hpp"

namespace puzzles {

void register_types(platform::Registry& r) {
    // One line per puzzle script, under its scene name.
    r.add<Sukoban_Auto1>("Sukoban_Auto1");
    r.add<NumberLock>("NumberLock");
    r.add<Swap_Move>("Swap_Move");
    r.add<move_puzzle1>("move_puzzle1");
    r.add<Swap_Puzzle2>("Swap_Puzzle2");
    r.add<Swap_All_in_One>("Swap_All_in_One");
    // What the puzzles need goes to `escape validate` with the types (once per process).
    static const bool checks = [] {
        // These calls sit in the initializer of a function-local static, so a second call with
        // another registry does not register the checks twice.
        platform::register_scene_check(check_frame_scene);
        platform::register_scene_check(check_lock_scene);
        platform::register_scene_check(check_swap_move_scene);
        platform::register_scene_check(check_move_puzzle1_scene);
        platform::register_scene_check(check_sukoban_scene);
        platform::register_scene_check(check_swap_puzzle2_scene);
        platform::register_scene_check(check_swap_all_in_one_scene);
        platform::add_press_rule("puzzle piece", PuzzleFrame::press_role);
        // The value only gives the static something to hold; the registrations above are the point
        // of the initializer.
        return true;
    }();
    (void)checks;
}

}  // namespace puzzles
