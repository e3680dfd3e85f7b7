#include "support/puzzle_fixture.hpp"

#include <stdexcept>

#include "runtime/collider.hpp"
#include "runtime/registry.hpp"
#include "runtime/sprite.hpp"
#include "puzzles/NumberLock.hpp"
#include "puzzles/register_types.hpp"
#include "scene/Click_fun.hpp"
#include "scene/Container_Zoom.hpp"
#include "scene/register_types.hpp"
#include "support/rooms_fixture.hpp"

namespace testing_support {

using platform::GameObject;

namespace {

// Before any component exists (registering again later would swap tables under live ones).
const bool registered = [] {
    auto& r = platform::registry();
    if (!r.find("Property")) scene::register_types(r);
    // Checked apart from the scene types, as a program may have registered those without the
    // puzzle types; NumberLock stands for the whole puzzle set.
    if (!r.find(std::type_index(typeid(puzzles::NumberLock)))) puzzles::register_types(r);
    return true;
}();

constexpr float settle = 0.3f;

}  // namespace

std::shared_ptr<GameObject> build_puzzle_scene() {
    (void)registered;
    auto root = build_zoom_scene();
    GameObject& skip = *root->find(skip_path);
    skip.local_position = {-700, 300, 0};
    skip.add<platform::BoxCollider>().size = {100, 100};
    skip.add<scene::Click_fun>();
    // The page name is built from puzzle_zoom, while puzzle_view_path spells out the 6, so the two
    // must change together.
    GameObject& page = root->find(book_overlay)->add_child("book" + std::to_string(puzzle_zoom));
    // Inactive, so that the page does not show before the book is opened.
    page.set_active(false);
    page.add_child("hint");
    return root;
}

GameObject& puzzle_view(GameObject& root) {
    GameObject* view = root.find(puzzle_view_path);
    if (!view) throw std::runtime_error("no puzzle view");
    return *view;
}

GameObject& add_piece(GameObject& parent, int number, platform::Vec3 at, PieceSpec setup) {
    GameObject& piece = parent.add_child("b" + std::to_string(number));
    piece.local_position = at;
    piece.add<platform::BoxCollider>().size = setup.side;
    piece.add<platform::Sprite>().sorting_order = setup.sort_order;
    if (setup.record) piece.add<core::Property>();
    return piece;
}

GameObject& add_view_button(GameObject& root, platform::Vec3 at) {
    GameObject& view = puzzle_view(root).add_child("view");
    view.local_position = at;
    view.add<platform::BoxCollider>().size = {100, 100};
    return view;
}

void start_puzzle_game(GameRun& run, std::shared_ptr<GameObject> scene) {
    start_zoom_game(run, std::move(scene));
}

void open_puzzle(GameRun& run, int number) {
    click_on(run, hotspot_path(number));
    run.wait(settle);
}

void close_puzzle(GameRun& run) {
    click_on(run, close_button);
    run.wait(settle);
}

void cover_with_inner(GameRun& run) {
    // The press and the release are sent separately, and the wait starts only after the release.
    press_on(run, note_object);
    release_pointer(run);
    run.wait(settle);
}

void open_book(GameRun& run) {
    scene::Container_Zoom* book = scene::Container_Zoom::of(run.global());
    if (!book) throw std::runtime_error("no Container_Zoom");
    // Called directly on the component, so no pointer event or button is involved; the step lets
    // one frame run.
    book->zoom_book_open();
    run.step();
}

void close_book(GameRun& run) {
    scene::Container_Zoom* book = scene::Container_Zoom::of(run.global());
    if (!book) throw std::runtime_error("no Container_Zoom");
    book->zoom_book_close();
    run.step();
}

// Fixed to the default puzzle view; pieces on another zoom view need a path of their own.
std::string piece_path(int number) { return std::string(puzzle_view_path) + "/b" + std::to_string(number); }

core::Property& record_at(GameRun& run, std::string_view path) {
    auto* rec = run.at(path).get<core::Property>();
    if (!rec) throw std::runtime_error("no Property at " + std::string(path));
    return *rec;
}

void tap(GameRun& run, std::string_view path) { click_on(run, path); }

void tap_piece(GameRun& run, int number) { tap(run, piece_path(number)); }

}  // namespace testing_support
