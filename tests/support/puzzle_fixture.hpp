#pragma once
// A zoom view ready to hold a puzzle, on top of the zoom scene, and the pointer work the puzzle
// tests share. The puzzle script goes on the view object itself (zoom_container/zoom6), its
// pieces b1.. are children of it; everything is pressed through real pointer events at the
// centre of the object's collider, on the virtual clock.
#include <memory>
#include <string>
#include <string_view>

#include "runtime/game_object.hpp"
#include "core/Property.hpp"
#include "support/game_fixture.hpp"
#include "support/rooms_fixture.hpp"  // press_on, release_pointer, click_on
#include "support/zoom_fixture.hpp"

namespace testing_support {

inline constexpr int puzzle_zoom = 6;
inline constexpr const char* puzzle_view_path = "zoom_container/zoom6";
inline constexpr const char* skip_path = "zoom_container/skip";
inline constexpr const char* view_button_path = "zoom_container/zoom6/view";

struct PieceSpec {
    platform::Vec2 side{80, 80};  // collider size, local units
    int sort_order = 10;          // the sprite's sorting order (a sprite without a picture)
    bool record = true;           // give the piece its Property record now
};

// build_zoom_scene() plus: the skip button (zoom_container/skip, inactive) at (-700, 300) with a
// 100 x 100 collider and the button script Click_fun, and the clue book page book6 of the
// puzzle's view; puzzle types registered.
std::shared_ptr<platform::GameObject> build_puzzle_scene();
// The zoom view that holds the puzzle (zoom6) in a scene not yet started.
platform::GameObject& puzzle_view(platform::GameObject& root);
// Piece "b" + number under `parent` at `at` (local units), with a collider and a sprite.
platform::GameObject& add_piece(platform::GameObject& parent, int number, platform::Vec3 at, PieceSpec setup = {});
// A child "view" (the neighbour preview button) with a collider, at `at` under the puzzle's view.
platform::GameObject& add_view_button(platform::GameObject& root, platform::Vec3 at = {-700, -300, 0});

// Starts the game over `scene` and shows room 1; input is open.
void start_puzzle_game(GameRun& run, std::shared_ptr<platform::GameObject> scene);
// Opens zoom view `number` through its hotspot in room 1 (press and release); settles 0.3 s.
void open_puzzle(GameRun& run, int number = puzzle_zoom);
// Closes the open view with the zoom close button; settles 0.3 s.
void close_puzzle(GameRun& run);
// Covers the open view with inner view 3 (the inventory object 12); settles 0.3 s.
void cover_with_inner(GameRun& run);
// Covers the open view with its clue book page (the book's own open step; the button's coin
// flow is not under test here) and closes it again; one frame each.
void open_book(GameRun& run);
void close_book(GameRun& run);

// "zoom_container/zoom6/b" + n.
std::string piece_path(int number);
// The Property of the object at `path`.
core::Property& record_at(GameRun& run, std::string_view path);
// Press, then release, at the centre of the object's collider: two frames.
void tap(GameRun& run, std::string_view path);
// tap() on piece b<number> of the puzzle's view.
void tap_piece(GameRun& run, int number);

}  // namespace testing_support
