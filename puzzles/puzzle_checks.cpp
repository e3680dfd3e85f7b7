/*
 * Checks the scene wiring shared by the puzzles built on PuzzleFrame, and the buttons and answer
 * of each NumberLock. Both entry functions return at once when the root has no Global. The frame
 * check settles the zoom container first, because the skip button and the views are judged against
 * it, and then takes the puzzles one by one. A finding on a puzzle does not end its check, so one
 * run can list several faults of the same view.
 */
#include "puzzles/puzzle_checks.hpp"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Global.hpp"
#include "core/scene_paths.hpp"
#include "runtime/collider.hpp"
#include "runtime/decimal_number.hpp"
#include "runtime/tree_search.hpp"
#include "runtime/ui_image.hpp"
#include "puzzles/NumberLock.hpp"
#include "puzzles/PuzzleFrame.hpp"
#include "puzzles/Sukoban_Auto1.hpp"
#include "scene/interaction_checks.hpp"
#include "scene/zoom_views.hpp"

namespace puzzles {

using core::Global;
using platform::GameObject;
using platform::ValidationReport;

namespace {

// Exclusive upper bound for both the zoom view numbers and saw_another_hint.
constexpr int flag_count = core::ObjectFlags::size();

const char* type_name(const PuzzleFrame& p) { return p.type_name().data(); }

}  // namespace

void check_frame_scene(GameObject& root, ValidationReport& report) {
    Global* global = root.get<Global>();
    if (!global) return;
    const std::vector<PuzzleFrame*> puzzles = platform::components_in<PuzzleFrame>(root);
    if (puzzles.empty()) return;

    GameObject* container = global->zoom_container.get();
    // Returns after this error because the code below looks up the skip button in the container
    // and compares each view's parent with it.
    if (!container) {
        report.error(root.path(), "zoom_container", "not set; the puzzles' zoom views and skip button live under it");
        return;
    }
    GameObject* skip = container->find_child(core::views::skip_button);
    if (!skip)
        report.error(container->path() + "/skip", {}, "missing (the skip button of the puzzles)");
    else
        report.require_component<platform::BoxCollider>(*skip, "the puzzles' skip button");

    for (PuzzleFrame* p : puzzles) {
        GameObject& view = p->game_object();
        const std::string& name = view.name();
        const auto number = platform::number_of_name(name, scene::view_prefix);
        // The test for a missing number comes before the number is read. View 0 is refused, and so
        // is a number equal to flag_count.
        if (view.parent() != container || !number || *number < 1 || *number >= flag_count)
            report.error(view.path(), type_name(*p), "a puzzle sits on a zoom view \"zoom\" + number under the zoom container");
        // The box-pushing puzzle copies its cells from its templates when it is created.
        if (!dynamic_cast<const Sukoban_Auto1*>(p) && !view.find_child("b1"))
            report.error(view.path(), type_name(*p), "no pieces: b1 is missing");
        // Pairs each text with its field name, so that both go through the same test and the
        // report names the right field.
        for (const auto& [field, text] : {std::pair<const char*, const std::string*>{"need_conditions", &p->need_conditions},
                                          {"iobj_conditions", &p->iobj_conditions}})
            if (std::string fault = scene::condition_fault(*text); !fault.empty())
                report.error(view.path(), field, fault);
        // Fault and warning are tested separately, so a reading that holds both reports both.
        const scene::RemovalReading removal = scene::read_removal(p->iobj_remove);
        if (!removal.fault.empty()) report.error(view.path(), "iobj_remove", removal.fault);
        if (!removal.warning.empty()) report.warning(view.path(), "iobj_remove", removal.warning);
        if (p->saw_another_hint < 0 || p->saw_another_hint >= flag_count)
            report.error(view.path(), "saw_another_hint", "outside 0 to " + std::to_string(flag_count - 1));
    }
}

void check_lock_scene(GameObject& root, ValidationReport& report) {
    if (!root.get<Global>()) return;
    const std::vector<NumberLock*> locks = platform::components_in<NumberLock>(root);
    for (NumberLock* lock : locks) {
        GameObject& obj = lock->game_object();
        const std::string at = obj.path();
        // Buttons as the lock finds them: b1.. up to its child count, gaps skipped.
        std::set<int> buttons;
        // The child count limits the numbers tried: with five children, b4 is found even if b3 is
        // absent, but b6 is not looked for.
        for (size_t n = 1; n <= obj.child_count(); ++n)
            if (GameObject* b = obj.find_child(PuzzleFrame::piece_name(n))) {
                buttons.insert(int(n));
                if (n > size_t(NumberLock::max_buttons))
                    report.error(b->path(), {}, "a lock has at most " + std::to_string(NumberLock::max_buttons) + " buttons");
                else if (lock->kind() == NumberLock::Kind::face && b->child_count() == 0)
                    report.error(b->path(), {}, "a face button needs at least one child face");
            }
        // The set is ordered, so its last entry is the highest number. For b1, b2 and b4 the size
        // is 3 and the highest is 4, which reveals the gap; b1 to b3 give 3 and 3.
        if (!buttons.empty() && int(buttons.size()) != *buttons.rbegin())
            report.warning(at, {}, "buttons are not numbered from b1 without gaps");

        // The lock logs the same fault when it is created and plays on unsolvable.
        if (const std::string fault = lock->answer_fault(); !fault.empty()) report.tolerable_error(at, "answer", fault);
        // The ring is asked for only when both settings are on, and its image is tested only once
        // the ring itself was found.
        if (lock->loader && lock->order_click) {
            if (GameObject* ring = report.require(obj, "bg/loader", "NumberLock.loader"))
                report.require_component<platform::UiImage>(*ring, "NumberLock.loader");
        }
    }
}

}  // namespace puzzles
