#include "support/sokoban_fixture.hpp"

#include <stdexcept>

#include "core/Global.hpp"
#include "runtime/collider.hpp"
#include "runtime/registry.hpp"
#include "runtime/sprite.hpp"
#include "core/register_types.hpp"
#include "puzzles/register_types.hpp"
#include "scene/register_types.hpp"

namespace testing_support {

using platform::GameObject;
using puzzles::Sukoban_Auto1;

namespace {

constexpr float cell_scale = 60;

void register_layers() {
    auto& r = platform::registry();
    if (!r.find("Global")) core::register_types(r);
    if (!r.find("Property")) scene::register_types(r);
    if (!r.find("Sukoban_Auto1")) puzzles::register_types(r);
}

GameObject& child(GameObject& parent, const std::string& name, platform::Vec3 at = {}, bool active = true) {
    GameObject& g = parent.add_child(name);
    g.local_position = at;
    g.set_active(active);
    return g;
}

void add_glow(GameObject& parent, bool active) {
    child(parent, "glow", {}, active).add<platform::Sprite>().color.a = 0;
}

}  // namespace

SokobanLevel sokoban_level(std::initializer_list<std::string_view> rows) {
    SokobanLevel level{};
    size_t k = 0;
    for (std::string_view row : rows)
        for (char c : row) {
            if (k >= level.size() || c < '0' || c > '9') throw std::invalid_argument("a level is 90 code digits");
            level[k++] = c - '0';
        }
    if (k != level.size()) throw std::invalid_argument("a level is 90 code digits");
    return level;
}

std::shared_ptr<GameObject> build_sokoban_scene(const SokobanSetup& setup) {
    register_layers();
    auto root = build_game_scene();
    GameObject& container = *root->find("zoom_container");
    GameObject& skip = *container.find_child("skip");
    skip.local_position = {600, -300, 0};
    skip.add<platform::BoxCollider>().size = {100, 100};

    GameObject& view = child(container, "zoom7", {-500, 300, 0}, false);
    view.local_scale = {cell_scale, cell_scale, 1};
    auto& puzzle = view.add<Sukoban_Auto1>();
    puzzle.level_arr = setup.level;
    puzzle.row_count = setup.row_count;
    puzzle.seen_val = setup.seen_val;

    const platform::Vec3 away{-50, 50, 0};
    child(view, "b_mc", away).add<platform::Sprite>();
    child(view, "block_mc", away).add<platform::Sprite>();
    GameObject& box = child(view, "box_mc", away);
    box.add<platform::Sprite>();
    add_glow(box, false);
    child(view, "ans_mc", away).add<platform::Sprite>();
    child(view, "man_mc").add<platform::Sprite>();
    child(view, "arrow_alert", {12, -4, 0}, false);
    GameObject& pad = child(view, "arrow_mc", {12, -4, 0});
    const platform::Vec3 offsets[4] = {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (int i = 0; i < 4; ++i) add_glow(child(pad, "btn" + std::to_string(i + 1), offsets[i]), true);
    return root;
}

void start_sokoban(GameRun& run, const SokobanSetup& setup) {
    run.start(build_sokoban_scene(setup));
    open_sokoban(run);
}

void open_sokoban(GameRun& run) {
    core::Global::current_zoom = sokoban_zoom;
    core::Global::zoom = true;
    core::Global::inner_open = false;
    run.at(sokoban_path).set_active(true);
    run.step();
}

void close_sokoban(GameRun& run, bool covered) {
    core::Global::inner_open = covered;
    if (!covered) core::Global::zoom = false;
    run.at(sokoban_path).set_active(false);
    run.step();
}

Sukoban_Auto1& sokoban(GameRun& run) {
    auto* p = run.at(sokoban_path).get<Sukoban_Auto1>();
    if (!p) throw std::runtime_error("no Sukoban_Auto1 on zoom7");
    return *p;
}

core::Property& sokoban_record(GameRun& run, std::string_view name) {
    auto* rec = run.at(std::string(sokoban_path) + "/" + std::string(name)).get<core::Property>();
    if (!rec) throw std::runtime_error("no Property on " + std::string(name));
    return *rec;
}

int walker_cell(GameRun& run) { return sokoban_record(run, "man_mc").pos; }

std::vector<int> box_cells(GameRun& run) {
    std::vector<int> out;
    for (int n = 1; n <= sokoban(run).box_cnt; ++n) out.push_back(sokoban_record(run, "box" + std::to_string(n)).pos);
    return out;
}

bool glow_on(GameRun& run, int box) {
    return run.at(std::string(sokoban_path) + "/box" + std::to_string(box) + "/glow").active_self();
}

void click(GameRun& run, std::string_view path) {
    const platform::Vec2 at = run.world.camera().world_to_screen(run.at(path).world_position().xy());
    run.world.input().pointer_moved(at);
    run.world.input().pointer_pressed(at);
    run.step();
    run.world.input().pointer_released(at);
    run.step();
}

int wait_for_move(GameRun& run, double limit) {
    int frames = 0;
    while (!sokoban(run).move && frames < int(limit / GameRun::frame)) {
        run.step();
        ++frames;
    }
    return frames;
}

void press_arrow(GameRun& run, int button) {
    click(run, std::string(sokoban_path) + "/arrow_mc/btn" + std::to_string(button));
    wait_for_move(run);
}

}  // namespace testing_support
