#pragma once
// The code lock of a zoom view: buttons "b1".."bN", direct children of the lock, pressed until
// their state spells `answer`. One script, four kinds, the first that applies:
//   order lock    (order_click)   presses must follow the answer's order; "top"/"bot" looks,
//                                 an optional loader ring "bg/loader" filling per right press
//   counting lock (click_count)   each button counts its presses, shown on its "count" label;
//                                 a wrong answer once all its presses are made starts over
//   dial lock     (rot_angle != 0) each press turns the button; Property pos caps the angle
//   face lock     (otherwise)      each press shows the button's next child
// Answers list one value per button (or per press, in order), each followed by a comma:
// "2,1,3,". An answer that is empty or lacks the final comma can never match; the lock stays
// unsolved (the scene fault is logged when the lock is created), though a paid skip still opens it.
//
// Presses come from the buttons' Click_fun on release; each press schedules check_fun 0.2 s later.
#include <array>
#include <string>
#include <vector>

#include "puzzles/PuzzleFrame.hpp"

namespace puzzles {

class NumberLock : public platform::ComponentOf<NumberLock, PuzzleFrame> {
public:
    enum class Kind { order, counting, dial, face };

    static constexpr int max_buttons = 96;
    static constexpr float press_check_delay = 0.2f;
    static constexpr float blink_seconds = 0.1f;
    static constexpr float squash_seconds = 0.1f;
    static constexpr float squash_scale = 0.8f;
    static constexpr float dial_seconds = 0.2f;
    static constexpr float loader_seconds = 0.5f;
    // Zoom view 101 opens on seven sums of its twelve values instead of its answer.
    static constexpr int sums_zoom = 101;

    // ---- scene fields ------------------------------------------------------------------------
    std::string answer;
    bool order_click = false;
    bool click_count = false;
    int rot_angle = 0;
    bool loader = false;
    bool order_click_blink_effect = false;
    bool click_eff = true;

    // ---- state -------------------------------------------------------------------------------
    int total_buttons = 0;
    // Value of button n at index n: press count, angle or face index. Index 0 is unused.
    std::array<int, max_buttons + 1> val_arr{};
    // Order lock: the numbers of the buttons pressed so far, in order.
    std::vector<std::string> val_get_arr;

    NumberLock();

    Kind kind() const;
    // Whether `answer` can ever match a pressed state (not empty, ends with a comma).
    bool answer_well_formed() const;
    // Why `answer` can never be met by the lock's buttons (b1.. among its children), or "": not
    // well formed, a value that is not a whole number, an order naming a button the lock lacks,
    // or as many values as buttons for the other kinds. One rule for the lock, which logs it
    // and cannot be solved, and for the scene checks.
    std::string answer_fault() const;
    // The loader ring's record ("bg/loader"), or null.
    core::Property* loader_record() const;

    void click_fun(platform::GameObject* button);
    void check_fun() override;

    static void describe(platform::TypeBuilder<NumberLock>& t);

protected:
    void prepare() override;
    void reset_puzzle() override;

private:
    // The value slot of button n; null (logged) outside 1..max_buttons.
    int* slot(int n);
    void press_order(platform::GameObject& button);
    void press_dial(platform::GameObject& button);
    void press_face(platform::GameObject& button);
    void squash(platform::GameObject& button);
    // Counting lock: the count on the button's "count" label, where it has one.
    static void show_count(platform::GameObject& button, int count);
    // Counting lock: at least as many presses as the answer's counts add up to.
    bool counts_full() const;
    // Counting lock: every count back to 0, labels too.
    void clear_counts();
    // Wrong order (or hint unseen): sequence cleared, buttons raised, loader emptied.
    void wrong_order();
    void raise_buttons();
    void fill_loader(float progress, float seconds);
    // A dial's value at rest: its angle, else its cap, else 0.
    static int dial_rest_value(const core::Property& rec);
    // Whether the twelve values meet zoom 101's seven sums.
    bool sums_hold() const;

    std::vector<platform::Ref<platform::GameObject>> buttons_;
    platform::Ref<platform::GameObject> loader_;
};

}  // namespace puzzles
