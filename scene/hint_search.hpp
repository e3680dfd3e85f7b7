#pragma once
// The hint's search: the rules the scene states, read from its objects (collectables, doors, use
// targets, zoom hotspots with their clues and end conditions, the puzzles' gates, inner views,
// the rooms' clues and jump spots, the show and hide lists that reveal one thing after another),
// and a search over them from a state of the flag tables and the inventory to the end of the
// game. The next action is one that can be done now and that the way to the end needs.
//
// The rules are the game's own as the scripts apply them; this file is the one place that
// states them for reasoning, so a script that changes what it needs or sets changes here too.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/GameState.hpp"
#include "runtime/game_object.hpp"
#include "formats/save_codec.hpp"

namespace scene {

// What the rules read and change.
struct HintState {
    core::ObjectFlags obj{"obj_arr"};
    core::ObjectFlags seen{"seen_arr"};
    core::ObjectFlags code{"code_arr"};
    core::ObjectFlags door{"door_arr"};
    core::ObjectFlags hit{"hit_arr"};
    std::vector<int> inv;  // the objects held, in strip order (no fillers)

    // The game's state now, and the state a save record holds.
    static HintState of_game();
    static HintState of_save(const platform::SaveRecord& record);
    bool holds(int item) const;
};

enum class HintKind {
    enter_room,  // go to a room: its first showing marks its clues
    collect,     // press a collectable object
    open_door,   // press a door (or a flip card)
    use_item,    // drag an inventory object onto a use target
    look,        // open a close-up that holds a clue
    read,        // press an inventory object that opens its inner view (a clue)
    solve,       // solve (or skip) the puzzle in a close-up
};

struct HintAction {
    HintKind kind = HintKind::collect;
    // What the player presses, or drops onto (use_item); the room itself for enter_room.
    platform::GameObject* node = nullptr;
    // The room it lies in (0 for an inventory object) and the zoom view there (0: the room).
    int room = 0;
    int zoom = 0;
    // The room's hotspot that opens zoom view `zoom`.
    platform::GameObject* spot = nullptr;
    // The inventory object used (use_item) or read (read).
    int item = 0;
    // look / read: the hotspot of the puzzle whose gate this clue opens, null when it opens none.
    platform::GameObject* clue_for = nullptr;
    // solve: where its clue is, when the gate reads one: the hotspot shown, or the inventory
    // object read (clue_item).
    platform::GameObject* clue_node = nullptr;
    int clue_item = 0;
    bool ends_game = false;

    bool operator==(const HintAction& o) const { return kind == o.kind && node == o.node && item == o.item; }
};

// Where the player is: room current_bg, zoom view current_zoom when a zoom view is open.
struct HintPlace {
    int room = 1;
    int zoom = 0;
    static HintPlace of_game();
};

class HintRules {
public:
    // Reads the rules from the scene under `root` (the scene root with its Global).
    explicit HintRules(platform::GameObject& root);

    // The next action from `state` at `place`; nothing when the game is over or no way is left.
    std::optional<HintAction> next(const HintState& state, const HintPlace& place) const;
    // Whether `action` can be done in `state` now (reached from `place`), and what it changes.
    bool available(const HintAction& action, const HintState& state, const HintPlace& place) const;
    void apply(const HintAction& action, HintState& state) const;
    // Whether the game's end is reached in `state`.
    bool finished(const HintState& state) const;
    // The rooms reachable from `from` in `state`, each with the jump or arrow count to it.
    std::map<int, int> room_steps(const HintState& state, int from) const;
    // The presses from room `from` to room `to` (arrows and jump spots), each with the room it
    // leads to; empty when `to` is `from` or cannot be reached.
    struct Hop {
        platform::GameObject* press = nullptr;
        int to = 0;
    };
    std::vector<Hop> route(const HintState& state, int from, int to) const;

    const std::vector<HintAction>& actions() const { return actions_; }

private:
    enum class Table { obj, seen, code, door, hit };
    struct Flag {
        Table table;
        int index;
        bool operator<(const Flag& o) const { return table != o.table ? table < o.table : index < o.index; }
        bool operator==(const Flag&) const = default;
    };
    using AllOf = std::vector<Flag>;
    struct Rule {
        HintAction action;
        std::vector<Flag> sets;       // what doing it sets (done when all hold)
        std::string needs;            // condition string that must hold
        bool takes_item = false;      // action.item must be held; used up unless keeps_item
        bool keeps_item = false;      // a keyhole that is not the last gives the key back
        std::vector<Flag> completes;  // a multi-hit board: the range that completes it
        int completion_seen = 0;      // seen_arr entry set on completion
        std::string removal, removal_conditions;
        int door_removal = 0;
    };
    struct Jump {
        platform::GameObject* node = nullptr;  // a jump spot, or the arrow (always there)
        int from = 0, to = 0;
        bool arrow = false;
    };
    struct Spot {
        platform::GameObject* node = nullptr;
        int room = 0;
        std::string end_conditions;
    };

    static bool holds(const HintState& state, const Flag& flag);
    static void set(HintState& state, const Flag& flag);
    static core::ObjectFlags& table(HintState& state, Table t);
    static const core::ObjectFlags& table(const HintState& state, Table t);

    void read_room(platform::GameObject& room, int number);
    void read_zoom_view(platform::GameObject& view, int number);
    void read_object(platform::GameObject& object, int room, int zoom);
    void reveal(const std::vector<platform::Ref<platform::GameObject>>& shown,
                const std::vector<platform::Ref<platform::GameObject>>& hidden, platform::GameObject& owner,
                const AllOf& done);
    void add(Rule rule);

    const Rule* rule_of(const HintAction& action) const;
    bool shown(const platform::GameObject* node, const HintState& state) const;
    bool spot_open(int zoom, const HintState& state) const;
    bool rule_available(const Rule& rule, const HintState& state, const std::map<int, int>& rooms) const;
    bool done(const Rule& rule, const HintState& state) const;
    // The flags still unset that `rule` waits for (over-approximated: every way to them).
    void wants(const Rule& rule, const HintState& state, std::vector<Flag>& out) const;
    void reveal_wants(const platform::GameObject* node, const HintState& state, std::vector<Flag>& out) const;

    platform::GameObject* root_ = nullptr;
    std::vector<Rule> rules_;
    std::vector<HintAction> actions_;  // rules_' actions, in the same order
    std::map<const platform::GameObject*, std::vector<AllOf>> shown_by_;   // any one of them shows it
    std::map<const platform::GameObject*, std::vector<AllOf>> hidden_by_;  // any one of them hides it
    std::map<int, Spot> spots_;  // zoom number -> its hotspot
    std::vector<Jump> jumps_;
};

}  // namespace scene
