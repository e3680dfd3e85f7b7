// The hint: its search over a small scene's rules (table cases), and on the shipped game, played
// headless by pixel presses: every state along the walkthroughs gets an action that can be done
// (doing it changes what the search says it changes), following only the hints from a new game
// reaches the completion page, and the side-menu button gives its three steps at their prices.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Global.hpp"
#include "formats/image.hpp"
#include "runtime/registry.hpp"
#include "runtime/scene_loader.hpp"
#include "puzzles/register_types.hpp"
#include "puzzles/NumberLock.hpp"
#include "scene/Bg_Enter.hpp"
#include "scene/Door_script.hpp"
#include "scene/Hint_Guide.hpp"
#include "scene/HitScript.hpp"
#include "scene/Object_Collect.hpp"
#include "scene/Zoom_Touch.hpp"
#include "scene/hint_search.hpp"
#include "support/case_name.hpp"
#include "support/escape_process.hpp"
#include "support/game_fixture.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using platform::GameObject;
using scene::HintAction;
using scene::HintKind;
using scene::HintPlace;
using scene::HintRules;
using scene::HintState;
using testing_support::TempDir;

namespace {

const fs::path content = ESCAPE_CONTENT_DIR;

void register_layers() {
    testing_support::register_scene_layers();
    auto& r = platform::registry();
    if (!r.find("NumberLock")) puzzles::register_types(r);
}

// ---- the search on a small scene ----------------------------------------------------------------
//
// Room 1: the key (obj1) on the floor, a clue board (zoom5, marks seen4) and a lock (zoom4, a
// number lock whose gate reads seen4 and needs the key collected). Room 2: a keyhole board
// (board2) that takes the key and reveals the exit door (door3), which reveals the final board
// (board6) that takes the lock's prize (obj7, shown when zoom4 is solved) and ends the game.
struct SmallScene {
    std::shared_ptr<GameObject> root = std::make_shared<GameObject>("root");
    GameObject* obj1 = nullptr;
    GameObject* zoom5 = nullptr;
    GameObject* zoom4 = nullptr;
    GameObject* obj7 = nullptr;
    GameObject* board2 = nullptr;
    GameObject* door3 = nullptr;
    GameObject* board6 = nullptr;

    SmallScene() {
        register_layers();
        auto& global = root->add<core::Global>();
        GameObject& container = root->add_child("zoom_container");
        global.zoom_container = &container;
        GameObject& view = container.add_child("zoom4");
        auto& lock = view.add<puzzles::NumberLock>();
        lock.need_conditions = "obj1";

        GameObject& bg1 = room(1, 0, 2);
        obj1 = &bg1.add_child("obj1");
        obj1->add<scene::Object_Collect>();
        zoom5 = &bg1.add_child("zoom5");
        zoom5->add<scene::Zoom_Touch>().seen_true = "4";
        zoom4 = &bg1.add_child("zoom4");
        obj7 = &bg1.add_child("obj7");
        obj7->add<scene::Object_Collect>();
        zoom4->add<scene::Zoom_Touch>().show_arr.push_back(obj7);

        GameObject& bg2 = room(2, 1, 0);
        board2 = &bg2.add_child("board2");
        door3 = &bg2.add_child("door3");
        board6 = &bg2.add_child("board6");
        auto& keyhole = board2->add<scene::HitScript>();
        keyhole.hit_arr = {1};
        keyhole.show_arr.push_back(door3);
        door3->add<scene::Door_script>().show_arr.push_back(board6);
        auto& exit = board6->add<scene::HitScript>();
        exit.hit_arr = {7};
        exit.char_scale = 1;
    }

    GameObject& room(int n, int left, int right) {
        GameObject& bg = root->add_child("Bg" + std::to_string(n));
        auto& enter = bg.add<scene::Bg_Enter>();
        enter.left_bg_num = left;
        enter.right_bg_num = right;
        return bg;
    }
};

struct SearchCase {
    const char* name;
    std::vector<int> obj, seen, code, door, hit, inv;
    HintPlace place;
    // What comes next: the object (by name, "" for none) and its kind.
    const char* next;
    HintKind kind;
    bool finished = false;
};

HintState state_of(const SearchCase& c) {
    HintState s;
    for (int n : c.obj) s.obj.set(n, true);
    for (int n : c.seen) s.seen.set(n, true);
    for (int n : c.code) s.code.set(n, true);
    for (int n : c.door) s.door.set(n, true);
    for (int n : c.hit) s.hit.set(n, true);
    s.inv = c.inv;
    return s;
}

const SearchCase search_cases[] = {
    // Near things first: the key in this room, not the clue across it (scene order breaks ties).
    {"new_game_takes_the_key", {}, {}, {}, {}, {}, {}, {1, 0}, "obj1", HintKind::collect},
    // The lock's gate reads its clue: the clue comes before the lock.
    {"the_clue_before_the_lock", {1}, {}, {}, {}, {}, {1}, {1, 0}, "zoom5", HintKind::look},
    // In the other room the keyhole is nearer than the lock back in room 1.
    {"the_keyhole_in_the_room_shown", {1}, {}, {}, {}, {}, {1}, {2, 0}, "board2", HintKind::use_item},
    // The gate open: the lock (room 1, nearer than the keyhole in room 2).
    {"the_lock_once_its_clue_is_seen", {1}, {4}, {}, {}, {}, {1}, {1, 0}, "zoom4", HintKind::solve},
    // The gate reads "collected", so a key used up since still opens it.
    {"a_used_key_still_opens_the_gate", {1}, {4}, {}, {}, {1}, {}, {1, 0}, "zoom4", HintKind::solve},
    // The door is shown by the keyhole, the final board by the door.
    {"the_door_the_keyhole_shows", {1, 7}, {4}, {4}, {}, {1}, {7}, {2, 0}, "door3", HintKind::open_door},
    {"the_final_board", {1, 7}, {4}, {4}, {3}, {1}, {7}, {1, 0}, "board6", HintKind::use_item},
    // The prize used up somewhere else: no way is left.
    {"no_way_without_the_prize", {1, 7}, {4}, {4}, {3}, {1}, {}, {2, 0}, "", HintKind::collect},
    {"the_end", {1, 7}, {4}, {4}, {3}, {1, 7}, {}, {2, 0}, "", HintKind::collect, true},
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class HintSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(HintSearch, FindsTheNextUsefulAction) {
    const SearchCase& c = GetParam();
    SmallScene scene;
    const HintRules rules(*scene.root);
    const HintState state = state_of(c);
    const std::optional<HintAction> next = rules.next(state, c.place);
    EXPECT_EQ(rules.finished(state), c.finished);
    if (std::string(c.next).empty()) {
        EXPECT_FALSE(next) << next->node->path();
        return;
    }
    ASSERT_TRUE(next);
    EXPECT_EQ(next->node->name(), c.next);
    EXPECT_EQ(int(next->kind), int(c.kind));
    EXPECT_TRUE(rules.available(*next, state, c.place));
}

INSTANTIATE_TEST_SUITE_P(Cases, HintSearch, ::testing::ValuesIn(search_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HintSearch, ApplyingTheHintsReachesTheEnd) {
    SmallScene scene;
    const HintRules rules(*scene.root);
    HintState state;
    HintPlace place{1, 0};
    std::vector<std::string> done;
    for (int i = 0; i < 20 && !rules.finished(state); ++i) {
        const std::optional<HintAction> next = rules.next(state, place);
        ASSERT_TRUE(next) << "stuck after " << done.size() << " steps";
        done.push_back(next->node->name());
        rules.apply(*next, state);
        place = {next->room, next->zoom};
    }
    EXPECT_EQ(done, (std::vector<std::string>{"obj1", "zoom5", "zoom4", "obj7", "board2", "door3", "board6"}));
    EXPECT_FALSE(state.holds(1)) << "the key is used up";
    EXPECT_FALSE(state.holds(7));
}

// ---- the shipped game ----------------------------------------------------------------------------

// The shipped scene's rules, read from its file once.
const HintRules& shipped_rules() {
    static const platform::LoadResult loaded = [] {
        register_layers();
        return platform::load_scene(content / "scene.json", content);
    }();
    static const HintRules rules(*loaded.root);
    return rules;
}

std::string path_of(const GameObject* object) { return object ? object->path() : std::string("(none)"); }

// How the strip shows slot `k` of `n`: the column holds five slots and starts on the newest, so
// older slots need that many scroll steps down (and the same back up afterwards).
int scroll_steps(size_t k, size_t n) { return n > 5 + k ? int(n - 5 - k) : 0; }

void add_lines(std::vector<std::string>& script, std::initializer_list<std::string> lines) {
    script.insert(script.end(), lines);
}

// Presses that carry out `a` from room 1 right after the title: the way to its room, its
// close-up, then the action itself (a puzzle by its own solution script).
std::vector<std::string> action_script(const HintRules& rules, const HintAction& a, const HintState& state,
                                       const std::vector<int>& inv_arr, bool new_game) {
    std::vector<std::string> s;
    if (new_game)
        add_lines(s, {"click /Title/Play_Page/Play", "wait 0.5", "click /Title/inst/start", "wait 1.0"});
    else
        add_lines(s, {"click /Title/Play_Page/Resume", "wait 1.0"});
    if (a.kind != HintKind::read)
        for (const HintRules::Hop& hop : rules.route(state, 1, a.room))
            add_lines(s, {"click " + hop.press->path(), "wait 1.3"});
    if (a.spot && a.kind != HintKind::solve) add_lines(s, {"click " + a.spot->path(), "wait 0.6"});
    // The strip's slot of the object, scrolled into view (the steps back are for afterwards).
    int scrolled = 0;
    auto slot_shown = [&](int item) {
        size_t k = 0;
        while (k < inv_arr.size() && inv_arr[k] != item) ++k;
        scrolled = scroll_steps(k, inv_arr.size());
        for (int i = 0; i < scrolled; ++i) add_lines(s, {"click /inventory/i_btn/ipanel_down", "wait 0.8"});
        return "/inventory/Boxes/#" + std::to_string(k) + "/" + std::to_string(item);
    };
    switch (a.kind) {
        case HintKind::enter_room: add_lines(s, {"wait 0.5"}); break;
        case HintKind::collect:
        case HintKind::open_door: add_lines(s, {"click " + a.node->path(), "wait 3.2"}); break;
        case HintKind::look:
            add_lines(s, {"click " + a.node->path(), "wait 0.6", "click /zoom_container/zoom_close", "wait 0.6"});
            break;
        case HintKind::read:
            add_lines(s, {"press " + slot_shown(a.item), "release", "wait 0.6", "click /zoom_container/zoom_close",
                          "wait 0.6"});
            break;
        case HintKind::use_item:
            add_lines(s, {"drag " + slot_shown(a.item) + " " + a.node->path(), "wait 3.0"});
            for (int i = 0; i < scrolled; ++i) add_lines(s, {"click /inventory/i_btn/ipanel_up", "wait 0.8"});
            break;
        case HintKind::solve: {
            add_lines(s, {"click " + a.node->path(), "wait 0.6"});
            std::ifstream solution(content / "walkthrough" / "solve" / ("zoom" + std::to_string(a.zoom) + ".txt"));
            for (std::string line; std::getline(solution, line);) s.push_back(line);
            add_lines(s, {"wait 3.0"});
            break;
        }
    }
    if (a.ends_game) add_lines(s, {"wait 6", "expect /AndroidComplete active"});
    return s;
}

}  // namespace

namespace {

std::vector<int> set_indices(const core::ObjectFlags& t) { return t.set_indices(); }

std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// What the search says doing `a` in `before` comes to, against what the game made of it.
void expect_done_as_said(const HintRules& rules, const HintAction& a, const HintState& before, const HintState& after,
                         const std::string& where) {
    HintState said = before;
    rules.apply(a, said);
    auto includes = [](const core::ObjectFlags& big, const core::ObjectFlags& small) {
        for (int n : small.set_indices())
            if (!big[n]) return false;
        return true;
    };
    EXPECT_TRUE(includes(after.obj, said.obj)) << where;
    EXPECT_TRUE(includes(after.seen, said.seen)) << where;
    EXPECT_TRUE(includes(after.code, said.code)) << where;
    EXPECT_TRUE(includes(after.door, said.door)) << where;
    EXPECT_TRUE(includes(after.hit, said.hit)) << where;
    // The final drop ends the game before the strip lets the object go.
    if (!a.ends_game) EXPECT_EQ(sorted(after.inv), sorted(said.inv)) << where;
    // Something the action was for happened.
    const bool changed = set_indices(after.obj) != set_indices(before.obj) ||
                         set_indices(after.seen) != set_indices(before.seen) ||
                         set_indices(after.code) != set_indices(before.code) ||
                         set_indices(after.door) != set_indices(before.door) ||
                         set_indices(after.hit) != set_indices(before.hit);
    EXPECT_TRUE(changed) << where << ": the action changed nothing";
}

std::string describe(const HintAction& a) {
    static const char* kinds[] = {"enter_room", "collect", "open_door", "use_item", "look", "read", "solve"};
    return std::string(kinds[int(a.kind)]) + " " + path_of(a.node) + " (object " + std::to_string(a.item) + ")";
}

// One process of the shipped game on the save in `save_dir`, playing `lines`.
struct Played {
    testing_support::ProcessResult result;
    std::string log;
};

Played play(const fs::path& dir, const fs::path& save_dir, const std::vector<std::string>& lines) {
    const fs::path script = dir / "step.txt";
    {
        std::ofstream out(script);
        for (const std::string& l : lines) out << l << "\n";
    }
    Played p;
    p.result = testing_support::run_headless("scene.json", save_dir, script, "", (dir / "step.log").string());
    p.log = testing_support::read_bytes(dir / "step.log");
    return p;
}

std::string game_save(const fs::path& save_dir) { return (save_dir / "Clockmaker.txt").string(); }

TEST(ShippedHints, FollowingOnlyTheHintsFromANewGameReachesTheCompletionPage) {
    const HintRules& rules = shipped_rules();
    TempDir dir;
    const fs::path save_dir = dir.path() / "save";
    HintState state;
    std::vector<int> inv_arr(5, 0);
    bool new_game = true;
    std::vector<std::string> road;
    for (int step = 0; step < 120 && !rules.finished(state); ++step) {
        const std::optional<HintAction> next = rules.next(state, {1, 0});
        ASSERT_TRUE(next) << "no hint after " << road.size() << " actions";
        road.push_back(describe(*next));
        const Played p = play(dir.path(), save_dir, action_script(rules, *next, state, inv_arr, new_game));
        ASSERT_EQ(p.result.code, 0) << road.back() << "\n" << p.log;
        const std::optional<platform::SaveRecord> saved = testing_support::read_save(game_save(save_dir));
        ASSERT_TRUE(saved);
        const HintState after = HintState::of_save(*saved);
        expect_done_as_said(rules, *next, state, after, road.back());
        if (::testing::Test::HasFailure()) return;
        state = after;
        inv_arr.assign(saved->inv_arr.begin(), saved->inv_arr.end());
        new_game = false;
    }
    std::string walked;
    for (const std::string& r : road) walked += r + "\n";
    EXPECT_TRUE(rules.finished(state)) << "after " << road.size() << " actions:\n" << walked;
    // The last step's script expected the completion page.
    EXPECT_GT(road.size(), 30u);
}

// The states a walkthrough passes through, one after each of its lines.
std::vector<json> walkthrough_states(const fs::path& dir, const std::vector<std::string>& scripts) {
    std::vector<json> states;
    const fs::path save_dir = dir / "walk_save";
    for (const std::string& name : scripts) {
        std::ifstream in(content / "walkthrough" / name);
        const fs::path script = dir / ("walk_" + name);
        {
            std::ofstream out(script);
            for (std::string line; std::getline(in, line);) {
                out << line << "\n";
                if (line.rfind("wait", 0) == 0 || line.rfind("release", 0) == 0 || line.rfind("drag", 0) == 0)
                    out << "state\n";
            }
        }
        const auto r = testing_support::run_headless("scene.json", save_dir, script);
        EXPECT_EQ(r.code, 0) << name;
        for (const json& s : testing_support::state_lines(r.out)) states.push_back(s);
    }
    return states;
}

HintState state_of(const json& s) {
    HintState h;
    for (int n : s.at("obj_arr")) h.obj.set(n, true);
    for (int n : s.at("seen_arr")) h.seen.set(n, true);
    for (int n : s.at("code_arr")) h.code.set(n, true);
    for (int n : s.at("door_arr")) h.door.set(n, true);
    for (int n : s.at("hit_arr")) h.hit.set(n, true);
    for (int n : s.at("inv_arr"))
        if (n != 0) h.inv.push_back(n);
    return h;
}

platform::SaveRecord record_of(const json& s) {
    platform::SaveRecord r = platform::SaveRecord::fresh();
    auto table = [&](std::vector<uint8_t>& t, const char* name) {
        for (int n : s.at(name)) t[size_t(n)] = 1;
    };
    table(r.hit_arr, "hit_arr");
    table(r.obj_eff_arr1, "obj_eff_arr1");
    table(r.obj_arr, "obj_arr");
    table(r.seen_arr, "seen_arr");
    table(r.code_arr, "code_arr");
    table(r.door_arr, "door_arr");
    table(r.book_arr, "book_arr");
    r.inv_arr = s.at("inv_arr").get<std::vector<int32_t>>();
    r.resume = true;
    r.Coins = s.at("Coins");
    r.progress_count = s.at("progress_count");
    r.video_activated = s.at("video_activated");
    r.area_activated = s.at("area_activated");
    r.book_activated = s.at("book_activated");
    return r;
}

struct Walk {
    const char* name;
    std::vector<std::string> scripts;
};

void PrintTo(const Walk& w, std::ostream* os) { *os << w.name; }

const Walk walks[] = {
    {"solving", {"play.txt"}},
    {"skipping", {"skip.txt"}},
    {"resumed", {"resume_a.txt", "resume_b.txt"}},
};

class WalkthroughHints : public ::testing::TestWithParam<Walk> {};

TEST_P(WalkthroughHints, EveryStateGetsAnActionThatCanBeDone) {
    const HintRules& rules = shipped_rules();
    TempDir dir;
    const std::vector<json> states = walkthrough_states(dir.path(), GetParam().scripts);
    ASSERT_GT(states.size(), 50u);
    std::set<std::string> tried;
    for (size_t i = 0; i < states.size(); ++i) {
        const json& s = states[i];
        const HintState state = state_of(s);
        if (rules.finished(state)) continue;
        const HintPlace place{s.at("current_bg"), s.at("zoom").get<bool>() ? s.at("current_zoom").get<int>() : 0};
        const std::optional<HintAction> next = rules.next(state, place);
        const std::string where = "state " + std::to_string(i) + " " + s.dump();
        ASSERT_TRUE(next) << where;
        ASSERT_TRUE(rules.available(*next, state, place)) << where;
        // Done for real, once per distinct state and action: resumed from that state's save.
        const std::string key = json{s.at("obj_arr"), s.at("seen_arr"), s.at("code_arr"), s.at("door_arr"),
                                     s.at("hit_arr"), s.at("inv_arr"), describe(*next)}.dump();
        if (!tried.insert(key).second) continue;
        const fs::path save_dir = dir.path() / "perform";
        fs::remove_all(save_dir);
        fs::create_directories(save_dir);
        testing_support::write_save(game_save(save_dir), record_of(s));
        const std::vector<int> inv_arr = s.at("inv_arr").get<std::vector<int>>();
        const Played p = play(dir.path(), save_dir, action_script(rules, *next, state, inv_arr, false));
        ASSERT_EQ(p.result.code, 0) << describe(*next) << " at " << where << "\n" << p.log;
        const std::optional<platform::SaveRecord> saved = testing_support::read_save(game_save(save_dir));
        ASSERT_TRUE(saved);
        expect_done_as_said(rules, *next, state, HintState::of_save(*saved), describe(*next) + " at " + where);
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(tried.size(), 20u);
}

INSTANTIATE_TEST_SUITE_P(Walkthroughs, WalkthroughHints, ::testing::ValuesIn(walks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// An object goes by its label, or the nearest labelled object's above it, lowered for the middle
// of a sentence; an object without any by its name.
struct WordsCase {
    const char* what;
    HintKind kind;
    const char* node;
    const char* action;
};

const WordsCase words_cases[] = {
    {"own label", HintKind::collect, "/shelf/jar", "Pick up the jar of screws"},
    {"label above", HintKind::open_door, "/cupboard/handle", "Open the cupboard"},
    {"short form kept", HintKind::look, "/tv", "Look closely at the TV set"},
    {"no label anywhere", HintKind::collect, "/mirror", "Pick up the mirror"},
    {"one capital letter", HintKind::open_door, "/x", "Open the x"},
};

void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.what; }

class HintWords : public ::testing::TestWithParam<WordsCase> {};

TEST_P(HintWords, AnObjectGoesByItsLabel) {
    auto root = std::make_shared<GameObject>("Canvas");
    root->add_child("shelf").add_child("jar").set_label("Jar of screws");
    GameObject& cupboard = root->add_child("cupboard");
    cupboard.set_label("Cupboard");
    cupboard.add_child("handle");
    root->add_child("tv").set_label("TV set");
    root->add_child("mirror");
    root->add_child("x").set_label("X");
    auto& guide = root->add_child("Hint").add<scene::Hint_Guide>();  // words need no started game
    HintAction action;
    action.kind = GetParam().kind;
    action.node = root->find(GetParam().node);
    action.room = 1;
    ASSERT_TRUE(action.node);
    EXPECT_EQ(guide.steps(action)[2], GetParam().action);
}

INSTANTIATE_TEST_SUITE_P(Cases, HintWords, ::testing::ValuesIn(words_cases), testing_support::case_name<WordsCase>);

// The side menu's button on the shipped game, by pixel presses: the three steps, their prices,
// the refusal when coins are short, and the pulse that ends where it started.
TEST(ShippedHints, TheButtonGivesThreeStepsAtTheirPrices) {
    TempDir dir;
    const fs::path script = dir.path() / "hint.txt";
    std::ofstream(script) << "click /Title/Play_Page/Play\nwait 0.5\nclick /Title/inst/start\nwait 1.5\n"
                             "screenshot before\nstate\n"
                             "click /Left_Menu/Hint\nwait 0.4\nscreenshot step1\nstate\ntexts\n"  // free
                             "click /Left_Menu/Hint\nwait 0.4\nstate\ntexts\n"  // no coins: refused
                             "wait 2\nclick /Left_Menu/Purchase\nwait 0.5\nclick /RV_Popup/watch\nwait 8\nstate\n"
                             "click /Left_Menu/Hint\nwait 0.4\nscreenshot pulsing\nstate\ntexts\n"  // 5 coins
                             "wait 4.5\nscreenshot after\n"
                             "click /Left_Menu/Hint\nwait 0.4\nstate\ntexts\n"  // 5 coins
                             "click /Left_Menu/Hint\nwait 0.4\nstate\ntexts\n";  // bought already
    const fs::path log = dir.path() / "log";
    const auto r = testing_support::run_headless("scene.json", dir.path() / "save", script,
                                                 "--screenshots " + dir.path().string(), log.string());
    ASSERT_EQ(r.code, 0) << testing_support::read_bytes(log);

    std::vector<int> coins;
    for (const json& s : testing_support::state_lines(r.out)) coins.push_back(s.at("Coins"));
    EXPECT_EQ(coins, (std::vector<int>{0, 0, 0, 10, 5, 0, 0}));

    // What the message panel shows after each press, among the texts drawn.
    const std::set<std::string> steps = {"Something in the Workshop can help you now", "Look at the blackboard",
                                         "The clue for the cabinet lock is on the blackboard", "Not enough coins"};
    std::vector<std::string> shown;
    std::istringstream out(r.out);
    for (std::string line; std::getline(out, line);) {
        const json j = json::parse(line, nullptr, false);
        if (!j.is_object() || !j.contains("texts")) continue;
        std::string seen;
        for (const std::string t : j.at("texts"))
            if (steps.count(t)) seen = t;
        shown.push_back(seen);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Something in the Workshop can help you now",
                         "Not enough coins",
                         "Look at the blackboard",
                         "The clue for the cabinet lock is on the blackboard",
                         "The clue for the cabinet lock is on the blackboard",
                     }));

    // The pictures: the blackboard (at 380, 200 on the screen) bigger while it pulses and its
    // own size again afterwards, when the message has gone too.
    const auto shot = [&](const char* name) { return platform::load_png(dir.path() / (std::string(name) + ".png")); };
    const auto before = shot("before"), step1 = shot("step1"), pulsing = shot("pulsing"), after = shot("after");
    ASSERT_TRUE(before && step1 && pulsing && after);
    auto same = [](const platform::Image& a, const platform::Image& b, int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!std::equal(a.pixel(x, y), a.pixel(x, y) + 3, b.pixel(x, y))) return false;
        return true;
    };
    EXPECT_TRUE(same(*before, *step1, 240, 90, 520, 310)) << "no pulse at the first step";
    EXPECT_FALSE(same(*before, *pulsing, 240, 90, 520, 310)) << "the blackboard pulses";
    EXPECT_TRUE(same(*before, *after, 240, 90, 520, 310)) << "and ends at its own size";
    EXPECT_TRUE(same(*before, *after, 300, 480, 1300, 640)) << "the message has gone";
}

TEST(ShippedHints, TheHintCommandReadsASavedGame) {
    TempDir dir;
    platform::SaveRecord record = platform::SaveRecord::fresh();
    record.resume = true;
    // The workshop done up to the note (object 2) in the strip and the blackboard seen.
    for (int n : {1, 2, 4}) record.obj_arr[size_t(n)] = 1;
    record.seen_arr[11] = 1;
    record.door_arr[1] = record.door_arr[2] = 1;
    record.code_arr[11] = 1;
    record.obj_arr[8] = 1;
    record.inv_arr = {0, 0, 0, 0, 0, 1, 2, 4, 8};
    const fs::path file = dir.path() / "game.txt";
    testing_support::write_save(file, record);
    const auto r = testing_support::run_escape("hint --save " + file.string() + " --content " + content.string());
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "room: Something you carry can help you now\n"
                     "object: Look at the note\n"
                     "action: The clue for the clock is in the note: press it in your inventory\n");

    platform::SaveRecord done = record;
    for (int n : {3, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15}) done.obj_arr[size_t(n)] = 1;
    done.hit_arr[14] = 1;
    testing_support::write_save(file, done);
    const auto end = testing_support::run_escape("hint --save " + file.string());
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(end.out, "done: the way out is open\n");

    const auto missing = testing_support::run_escape("hint --save " + (dir.path() / "none.txt").string());
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(testing_support::run_escape("hint").code, 2) << "no --save";
}

}  // namespace
