#pragma once
// What the six puzzle scripts share: the hint gate, the paid skip, the check with its success
// sequence, the opening of a solved view, the reset when a view closes unsolved, and for the
// swap puzzles the selection pulse, the swap step, the refused move and the neighbour preview.
//
// A puzzle derives through ComponentOf<Puzzle, PuzzleFrame>, hands its differences to the
// constructor as FrameRules, and supplies its mechanic through the hooks below:
//
//   class Swap_Move : public platform::ComponentOf<Swap_Move, PuzzleFrame> {
//   public:
//       Swap_Move() : ComponentOf(rules()) { saw_another_hint = 2; iobj_remove = "0"; ... }
//       static void describe(platform::TypeBuilder<Swap_Move>& t) {
//           describe_frame(t, {"Skip"});
//           t.method("click_fun", &Swap_Move::click_fun);
//       }
//   protected:
//       void on_target_pressed(platform::GameObject& target) override;  // a piece or "view"
//       bool commit_and_test() override;                                 // the win test
//   };
//
// Lifecycle as the frame runs it:
//   created:  global found; the puzzle prepares its pieces (prepare_pieces or its own)
//   enabled:  global refreshed, test_fun, skip decided (at once or through skip_visible)
//   open:     each frame a press that passes the query gate and lands on the puzzle's own
//             object (owns_press) is dispatched: "skip" -> skip_fun, else on_target_pressed; moves end by scheduling check_fun
//   check:    win test (or skip_val) + hint gate -> success sequence -> open_fun later;
//             otherwise the "not solved" ending
//   disabled: skip button hidden; unless the view is only covered, reset_puzzle()
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameState.hpp"
#include "runtime/registry_fwd.hpp"
#include "runtime/tween.hpp"
#include "core/Property.hpp"
#include "scene/puzzle_gate.hpp"

namespace core {
class Global;
}

namespace puzzles {

// When a closing view keeps its pieces: it is only covered.
enum class CoverRule {
    zoom,           // Global::zoom still true (the code lock)
    inner,          // an inner view is open over it
    inner_or_book,  // an inner view or the clue book is open over it
};

// Who may solve or skip.
enum class HintRule {
    conditions,          // seen_arr[current_zoom] and need_conditions hold
    self_or_conditions,  // self_puzzle, or else as `conditions`
    seen_val,            // seen_val is 0, or else seen_arr[current_zoom]
};

// How a closed hint gate at a check is logged.
enum class RefusalLog {
    with_conditions,  // error: "True"/"False" (need_conditions), "Please Watch Hint....", zoom
    plain,            // error: "Please Watch Hint....", zoom
    hint_false,       // trace: "hint_false"
};

// The per-puzzle differences the frame applies.
struct FrameRules {
    HintRule hint = HintRule::seen_val;
    RefusalLog refusal = RefusalLog::plain;
    CoverRule cover = CoverRule::inner;
    // The skip button is decided on enabling without a delayed call (the code lock).
    bool skip_at_once = false;
    // skip_visible needs the zoom view "zoom" + current_zoom active instead of the script's own
    // object (move_puzzle1).
    bool skip_needs_zoom_view = false;
    // skip_visible also calls Global.skip_ad_alert_show().
    bool skip_alert_on_show = false;
    bool test_fun_on_enable = true;
    // Puzzles without the `move` gate (the code lock) leave it alone.
    bool has_move = true;
    // Per-frame pointer query; the code lock takes its presses through Click_fun instead.
    bool pointer_query = true;
    // The query also needs Global::mouse_enabled.
    bool query_needs_mouse = false;
    // Objects the query hands on: a Property record, "skip", and "view" when this is set.
    bool accepts_view = true;
    // Further filter on accepted Property objects: a non-empty tag must match Property::id.
    std::string property_id;
    // Success also needs code_arr[current_zoom] still false.
    bool success_needs_code_unset = false;
    // The "not solved" ending also sets Global::mouse_enabled.
    bool not_solved_opens_mouse = false;
    // move_enab_fun also sets Global::mouse_enabled.
    bool move_enab_opens_mouse = false;
    // The swap puzzles' reset also restores sorting orders, kills the pulse, clears mclip1/2.
    bool swap_reset = false;
    float skip_check_delay = 0.1f;
    float open_delay = 0.3f;
};

// The selection state the frame works on: the instance's own fields, or (Swap_Puzzle2)
// class-wide ones that every instance shares.
struct SelectionRefs {
    bool& move;
    bool& skip_val;
    platform::Ref<platform::GameObject>& current_target;
    platform::Ref<platform::GameObject>& mclip1;
    platform::Ref<platform::GameObject>& mclip2;
    platform::Vec2& temp_pos1;
    platform::Vec2& temp_pos2;
};

class PuzzleFrame : public platform::Component, public scene::PuzzleGate {
public:
    using GameObject = platform::GameObject;

    // ---- frame fields (scene names) ----------------------------------------------------------
    bool Skip = true;
    bool skip_val = false;
    int seen_val = 0;
    std::string need_conditions;
    bool self_puzzle = false;
    int saw_another_hint = 0;
    std::string iobj_remove;
    std::string iobj_conditions;
    bool move = true;
    platform::Ref<GameObject> current_target;
    platform::Ref<GameObject> mclip1;
    platform::Ref<GameObject> mclip2;
    platform::SequenceHandle scale_Sequence;
    platform::Vec2 temp_pos1{};
    platform::Vec2 temp_pos2{};

    // The game manager, class-wide for every puzzle; refreshed on creation and enabling.
    static inline platform::Ref<core::Global> global;

    // Piece n is the puzzle's child "b" + n, button k its child "btn" + k; a row button's name
    // holds its row after as many free characters as "btn" has ("btn2" turns row 2).
    static constexpr std::string_view piece_prefix = "b";
    static constexpr std::string_view button_prefix = "btn";
    static std::string piece_name(int number) { return std::string(piece_prefix) + std::to_string(number); }
    static std::string button_name(int number) { return std::string(button_prefix) + std::to_string(number); }

    // Tunables of the shared effects.
    static constexpr int raised_order = 5;             // selected / moving piece over the rest
    static constexpr float pulse_scale = 1.15f;        // selection pulse, of the rest scale
    static constexpr float pulse_seconds = 0.5f;       // each way
    static constexpr float swap_seconds = 0.2f;
    static constexpr float swap_check_delay = 0.3f;
    static constexpr float preview_turn_seconds = 0.2f;  // first half of the preview turn
    static constexpr float preview_back_seconds = 0.5f;  // second half
    static constexpr const char* closed_gate_message = "Something is missing. Look around the house first.";

    explicit PuzzleFrame(FrameRules rules) : rules_(std::move(rules)) {}

    // ---- operations bound by name ------------------------------------------------------------
    // Pays for and starts a skip (or the low-coin alert when Coins < Skip_need_coins).
    void skip_fun();
    // Shows the skip button if the view is still open.
    void skip_visible();
    // Something in the open view set what the hint gate reads (a use target there was
    // completed): the skip button is decided again, as when the view opened.
    void gate_changed();
    // Win test (unless skip_val) + hint gate, then the success sequence or "not solved".
    // The code lock replaces it with its own check and reuses the pieces below.
    virtual void check_fun();
    // Closes the zoom view as solved.
    void open_fun();
    // move = true (and mouse_enabled with move_enab_opens_mouse).
    void move_enab_fun();

    // ---- lifecycle ---------------------------------------------------------------------------
    void on_created() override;
    void on_enabled() override;
    void on_disabled() override;
    void on_update() override;

    // Whether the hint gate is open now, by the puzzle's HintRule.
    bool hint_gate() const;
    // The gate as a condition string, with what solving sets and uses up.
    scene::PuzzleTerms puzzle_terms(int zoom_number) const override;
    // Whether a closing view is only covered, by the puzzle's CoverRule.
    bool covered() const;
    const FrameRules& rules() const { return rules_; }
    // Whether a press on `target` is this puzzle's: the skip button, or a piece (or "view")
    // inside the puzzle's own object that the puzzle accepts.
    bool owns_press(const GameObject& target) const;
    // "puzzle piece" for an object that the open puzzle around it takes presses on, else "" (the
    // press rule of runtime/press_targets.hpp).
    static std::string press_role(const GameObject& object);
    // The pieces prepared at creation, b1..bN in order (empty entries for freed ones).
    const std::vector<platform::Ref<GameObject>>& pieces() const { return pieces_; }

    // Back to the values a new run starts with.
    static void reset_class_state();

    // Registers the frame methods every puzzle binds (check_fun, open_fun, skip_fun, and
    // skip_visible unless skip_at_once is the puzzle's rule) and the named frame fields the
    // scene sets for this puzzle ("Skip", "need_conditions", ...). An unknown name is a
    // programming fault and throws.
    template <class T>
    static void describe_frame(platform::TypeBuilder<T>& t, std::initializer_list<std::string_view> scene_fields,
                               bool with_skip_visible = true);

protected:
    // ---- hooks for the puzzle ----------------------------------------------------------------
    // The state every frame step reads and writes; the default is this instance's fields.
    virtual SelectionRefs selection() {
        return {move, skip_val, current_target, mclip1, mclip2, temp_pos1, temp_pos2};
    }
    // After the frame found the game manager: prepare the pieces.
    virtual void prepare() {}
    // An accepted press that is not the skip button: a piece (with Property) or "view".
    virtual void on_target_pressed(GameObject& /*target*/) {}
    // Commits the last move and answers whether the puzzle is solved (not called after a skip).
    virtual bool commit_and_test() { return false; }
    // Full reset to the start; the default puts every piece back to its rest layout (and, with
    // swap_reset, ends the selection). Puzzles extend it and call it.
    virtual void reset_puzzle();
    // The gate of the per-frame query: selection().move and Global::zoom, plus mouse_enabled
    // with query_needs_mouse.
    virtual bool query_gate();
    // Whether `target` (hit by the query) goes to the handler.
    virtual bool accepts(const GameObject& target) const;

    // ---- shared steps ------------------------------------------------------------------------
    // The success sequence: trace, mouse off, code_arr set, save, second hint, removal, and
    // open_fun after open_delay.
    void success_sequence();
    // A solution or press the closed hint gate refuses: the line by the puzzle's RefusalLog, and
    // the player reads closed_gate_message with the refusal sound.
    void refuse_closed_gate() const;
    // A wrong full answer: the scene shakes and the refusal sound plays.
    void refuse_wrong_answer() const;
    // move = true (has_move), and mouse_enabled = true with not_solved_opens_mouse.
    void not_solved();

    // b1, b2, ... while they exist: each gets a Property (val = its number) and, with
    // `collider`, a box collider of `collider_size` when it has none. Kept in pieces().
    void prepare_pieces(bool collider, platform::Vec2 collider_size = {1, 1});
    // Child "b" + number of the puzzle's object, or null.
    GameObject* piece(int number) const;
    // The piece whose Property val equals `val`, or null.
    GameObject* piece_with_val(int val) const;
    // The piece's number read from its name after "b"; 0 when it is not a number from 1 on.
    static int piece_number(const GameObject& piece);
    // Its Property record; a missing one is logged as a scene fault.
    static core::Property* record(const GameObject& piece);
    // Every piece back to its rest position and scale from its Property, val = its number;
    // with `orders`, its sprite sorting order too.
    void restore_rest_layout(bool orders);

    // The skip button ("skip" under zoom_container), or null (fault logged once).
    GameObject* skip_button() const;
    void set_skip_active(bool on) const;

    // Selection pulse: "clk_snd", mclip1 = piece, raised order, endless yoyo scale to 115 %;
    // current_target cleared.
    void select_piece(GameObject& piece);
    // Kills the pulse and puts mclip1's scale back to its rest scale.
    void end_pulse();
    // Swap step between mclip1 and mclip2 (the puzzle has ended the selection's pulse and
    // allowed the move): "move_btn_snd", move = false, positions into temp_pos1/2, both tweened
    // over `seconds` with `ease`, mclip2 raised, check_fun after `check_delay`.
    void swap_step(float seconds = swap_seconds, platform::Ease ease = platform::Ease::out_quad,
                   float check_delay = swap_check_delay);
    // Commit of a swap (inside commit_and_test): exchange the two pieces' val, restore both
    // sorting orders; clears mclip1 and mclip2 unless told to keep one.
    void commit_swap(bool keep_first = false, bool keep_second = false);
    // Refused move: "wrong_clk_snd", shake, both sorting orders restored, selection cleared.
    void refuse_move();
    // Neighbour preview: for every entry v, the piece whose val is v turns (world z) to R over
    // `first_seconds` and then to R - 180 over preview_back_seconds, R = its world z + 180.
    void neighbour_preview(const std::vector<int>& neighbour_vals, float first_seconds = preview_turn_seconds);
    // Sets a piece's sprite sorting order (no sprite: nothing).
    static void set_order(GameObject* piece, int order);

    // The game manager's shortcuts.
    core::Global* manager() const { return global.get(); }
    static int zoom_number() { return core::GameState::current_zoom; }
    void play(const std::string& sound) const;

    FrameRules rules_;
    std::vector<platform::Ref<GameObject>> pieces_;

private:
    // The skip button by the hint gate: shown (at once or through skip_visible) or hidden.
    void decide_skip();
    mutable bool skip_fault_logged_ = false;
};

template <class T>
void PuzzleFrame::describe_frame(platform::TypeBuilder<T>& t, std::initializer_list<std::string_view> scene_fields,
                                 bool with_skip_visible) {
    t.method("check_fun", &PuzzleFrame::check_fun)
        .method("open_fun", &PuzzleFrame::open_fun)
        .method("skip_fun", &PuzzleFrame::skip_fun)
        .method("gate_changed", &PuzzleFrame::gate_changed);
    if (with_skip_visible) t.method("skip_visible", &PuzzleFrame::skip_visible);
    for (std::string_view name : scene_fields) {
        if (name == "Skip") t.field("Skip", &PuzzleFrame::Skip);
        else if (name == "skip_val") t.field("skip_val", &PuzzleFrame::skip_val);
        else if (name == "seen_val") t.field("seen_val", &PuzzleFrame::seen_val);
        else if (name == "need_conditions") t.field("need_conditions", &PuzzleFrame::need_conditions);
        else if (name == "self_puzzle") t.field("self_puzzle", &PuzzleFrame::self_puzzle);
        else if (name == "saw_another_hint") t.field("saw_another_hint", &PuzzleFrame::saw_another_hint);
        else if (name == "iobj_remove") t.field("iobj_remove", &PuzzleFrame::iobj_remove);
        else if (name == "iobj_conditions") t.field("iobj_conditions", &PuzzleFrame::iobj_conditions);
        else throw std::logic_error("puzzle frame has no scene field " + std::string(name));
    }
}

}  // namespace puzzles
