/*
 * Lays out the sliding puzzle on a chosen zoom view and plays it by clicking its buttons. A game
 * object builds the scene, lets the caller alter it and starts it; the view must then be opened
 * before buttons are pressed. Piece positions are read from the records on the pieces, not from
 * where they are drawn.
 */
#include "support/move_puzzle_fixture.hpp"

#include <stdexcept>

#include "runtime/collider.hpp"
#include "support/rooms_fixture.hpp"

namespace testing_support {

using platform::GameObject;

// Cell 4 is the middle at x = 0, so cell 1 lies at -450 and cell 7 at 450.
platform::Vec3 slide_cell(int cell) { return {float(cell - 4) * 150, 150, 0}; }

std::shared_ptr<GameObject> build_slide_scene(int zoom, bool skip) {
    auto root = build_puzzle_scene();
    GameObject& view = *root->find("zoom_container/zoom" + std::to_string(zoom));
    for (int c = 1; c <= puzzles::move_puzzle1::total_objects; ++c)
        view.add_child("b" + std::to_string(c)).local_position = slide_cell(c);
    GameObject& first = view.add_child("btn1");
    first.local_position = {-150, -250, 0};
    first.add<platform::BoxCollider>().size = {100, 100};
    GameObject& second = view.add_child("btn2");
    second.local_position = {150, -250, 0};
    // At this scale a 1 x 1 collider covers 100 x 100, the same area as btn1's.
    second.local_scale = {100, 100, 1};
    view.add<puzzles::move_puzzle1>().Skip = skip;
    return root;
}

// Members are initialised in declaration order, so dir must stay declared before run, which needs
// its path; run is also destroyed first, while the folder still exists.
SlideGame::SlideGame(int zoom_number, bool skip, const std::function<void(GameObject&)>& edit)
    : zoom(zoom_number), run(dir.path()) {
    auto scene = build_slide_scene(zoom, skip);
    // The edit has to come before the start, so that the scripts start on the changed scene. An
    // empty function is skipped.
    if (edit) edit(*scene);
    start_puzzle_game(run, std::move(scene));
}

void SlideGame::press(int button) { click_on(run, view_path() + "/btn" + std::to_string(button)); }

void SlideGame::press_and_settle(int button) {
    press(button);
    run.wait(slide_check_seconds);
}

std::vector<int> SlideGame::cells() {
    std::vector<int> out;
    for (int i = 1; i <= puzzles::move_puzzle1::total_objects; ++i) out.push_back(record_at(run, piece_path(i)).val);
    return out;
}

std::string SlideGame::view_path() const { return "zoom_container/zoom" + std::to_string(zoom); }

std::string SlideGame::piece_path(int number) const { return view_path() + "/b" + std::to_string(number); }

puzzles::move_puzzle1& SlideGame::puzzle() {
    auto* p = run.at(view_path()).get<puzzles::move_puzzle1>();
    if (!p) throw std::runtime_error("no move_puzzle1 on " + view_path());
    return *p;
}

}  // namespace testing_support
