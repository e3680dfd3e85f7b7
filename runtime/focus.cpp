/*
 * Lets the keyboard work a game made for a pointer: it keeps one pressable object focused, moves
 * that focus by key and turns Enter or Space into a pointer press at the object's point.
 * Focus::update() drives it: it ends an earlier press, looks for pointer use, reads the keys,
 * revalidates the target, then moves, presses and draws the ring. The choice of the next target is
 * made on plain screen rectangles by focus_move() and reading_order(), whose results are indices
 * into the target list they were built from.
 */
#include "runtime/focus.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "runtime/collider.hpp"
#include "runtime/press_targets.hpp"
#include "runtime/world.hpp"

namespace platform {

namespace {

constexpr Color ring_color{1.0f, 0.84f, 0.18f, 1};
constexpr float ring_thickness = 4;
constexpr float ring_gap = 3;  // between the object's box and the ring
// Frames between searches for a target while the focused one is gone and nothing took its
// place (a fade between rooms covers every target for a moment).
constexpr uint64_t search_interval = 6;

Vec2 centre(const gui::Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

// The upright box around the four projected corners, so a rotated collider gets its bounding
// rectangle. It is cut to the screen: x from -50 to 100 becomes 0 to 100, and a box wholly outside
// ends with zero width or height, not a negative one.
gui::Rect screen_box(World& world, const BoxCollider& box) {
    Vec2 c[4];
    box.world_corners(c);
    const Camera& cam = world.camera();
    float left = std::numeric_limits<float>::max(), top = left, right = -left, bottom = -left;
    for (Vec2 w : c) {
        const Vec2 p = cam.world_to_screen(w);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    left = std::max(left, 0.0f);
    top = std::max(top, 0.0f);
    right = std::min(right, cam.screen_size.x);
    bottom = std::min(bottom, cam.screen_size.y);
    return {left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)};
}

// The first enabled collider in component order, or null. The static_cast relies on components of
// kind collider being BoxColliders.
BoxCollider* enabled_collider(GameObject& obj) {
    for (auto& c : obj.components())
        if (c->kind() == Component::Kind::collider && c->enabled()) return static_cast<BoxCollider*>(c.get());
    return nullptr;
}

}  // namespace

std::vector<FocusTarget> focus_targets(World& world) {
    std::vector<FocusTarget> out;
    for (const PressTarget& t : press_targets(world))
        if (t.reachable) out.push_back({t.object, t.point, screen_box(world, *t.collider)});
    return out;
}

// Keeps the order of the targets, so an index returned by focus_move() can be used on the targets
// directly.
std::vector<gui::Rect> boxes_of(std::span<const FocusTarget> targets) {
    std::vector<gui::Rect> boxes;
    for (const FocusTarget& t : targets) boxes.push_back(t.box);
    return boxes;
}

// Finds a route with the fewest moves by trying them through focus_move(), so it follows the same
// wrapping as the real keys. An empty route means from and to are the same box; nullopt means a
// bad index or no way there.
std::optional<std::vector<FocusMove>> focus_route(std::span<const gui::Rect> boxes, size_t from, size_t to,
                                                  std::span<const FocusMove> moves, Vec2 screen) {
    if (from >= boxes.size() || to >= boxes.size()) return std::nullopt;
    // Breadth first from `from`; each box remembers the box and move it was first reached by.
    std::vector<std::pair<size_t, FocusMove>> came(boxes.size(), {boxes.size(), FocusMove::next});
    std::vector<size_t> queue{from};
    // boxes.size() marks a box not reached yet. The start points to itself so that no move leads
    // back into it.
    came[from].first = from;
    for (size_t head = 0; head < queue.size() && came[to].first == boxes.size(); ++head)
        for (FocusMove m : moves) {
            const size_t next = focus_move(boxes, queue[head], m, screen);
            if (next >= boxes.size() || came[next].first != boxes.size()) continue;
            came[next] = {queue[head], m};
            queue.push_back(next);
        }
    if (came[to].first == boxes.size()) return std::nullopt;
    std::vector<FocusMove> route;
    // Follows the remembered steps back from the goal, which yields the moves last to first; hence
    // the reverse.
    for (size_t at = to; at != from; at = came[at].first) route.push_back(came[at].second);
    std::reverse(route.begin(), route.end());
    return route;
}

std::vector<size_t> reading_order(std::span<const gui::Rect> boxes) {
    std::vector<size_t> by_height(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) by_height[i] = i;
    std::stable_sort(by_height.begin(), by_height.end(),
                     [&](size_t a, size_t b) { return centre(boxes[a]).y < centre(boxes[b]).y; });
    std::vector<size_t> order;
    for (size_t i = 0; i < by_height.size();) {
        const gui::Rect& first = boxes[by_height[i]];
        const float row_y = centre(first).y;
        size_t end = i + 1;
        while (end < by_height.size()) {
            const gui::Rect& b = boxes[by_height[end]];
            // Compares with the first box of the row, not the previous one, so a slanting line of
            // boxes cannot grow into one row. With heights of 40 and centres at 100, 115 and 130,
            // the first two share a row and the third, 30 away with 20 allowed, starts a new one.
            if (std::fabs(centre(b).y - row_y) > 0.5f * std::min(first.height, b.height)) break;
            ++end;
        }
        std::stable_sort(by_height.begin() + long(i), by_height.begin() + long(end),
                         [&](size_t a, size_t b) { return centre(boxes[a]).x < centre(boxes[b]).x; });
        order.insert(order.end(), by_height.begin() + long(i), by_height.begin() + long(end));
        i = end;
    }
    return order;
}

size_t focus_move(std::span<const gui::Rect> boxes, size_t from, FocusMove move, Vec2 screen) {
    const size_t none = boxes.size();
    if (boxes.empty()) return none;
    if (move == FocusMove::next || move == FocusMove::previous) {
        const std::vector<size_t> order = reading_order(boxes);
        const auto at = std::find(order.begin(), order.end(), from);
        // Without a valid start, next enters at the first box and previous at the last.
        if (at == order.end()) return move == FocusMove::next ? order.front() : order.back();
        const size_t k = size_t(at - order.begin());
        // Wraps at both ends. The size is added before subtracting 1 because k is unsigned: with
        // three boxes, previous from 0 gives 2.
        return order[move == FocusMove::next ? (k + 1) % order.size() : (k + order.size() - 1) % order.size()];
    }
    if (from >= boxes.size()) return reading_order(boxes).front();
    Vec2 way{};
    float span = 0;
    switch (move) {
        case FocusMove::left: way = {-1, 0}, span = screen.x; break;
        case FocusMove::right: way = {1, 0}, span = screen.x; break;
        case FocusMove::up: way = {0, -1}, span = screen.y; break;
        default: way = {0, 1}, span = screen.y; break;
    }
    const Vec2 here = centre(boxes[from]);
    size_t best = none;
    int best_rank = 0;
    float best_score = 0;
    for (size_t j = 0; j < boxes.size(); ++j) {
        if (j == from) continue;
        const Vec2 d = centre(boxes[j]) - here;
        // along is the distance in the direction of the move, across the distance sideways from
        // it. Moving right to a box 100 right and 30 down gives 100 and 30, so it lies in the cone
        // and scores 160.
        float along = d.x * way.x + d.y * way.y;
        float across = std::fabs(d.x * way.y - d.y * way.x);
        if (std::fabs(d.x) < 1 && std::fabs(d.y) < 1) {
            // One centre for two boxes (a part inside its holder): the later one lies right and
            // down of the earlier one, just past it.
            const bool forward = move == FocusMove::right || move == FocusMove::down;
            if (forward != (j > from)) continue;
            along = 1;
            across = 0;
        }
        // A box level with the start or behind it counts as lying one screen further on. Moving
        // right on a 1600 wide screen, a box 1500 to the left gets along 100 and so beats one 700
        // to the left, at 900.
        const bool round = along < 1;
        if (round) along += span;  // from the far side
        // Boxes that way before those round the far side; within each, the cone first.
        const int rank = (round ? 2 : 0) + (across <= along ? 0 : 1);
        const float score = along + 2 * across;
        if (best == none || rank < best_rank || (rank == best_rank && score < best_score)) {
            best = j;
            best_rank = rank;
            best_score = score;
        }
    }
    // With no other candidate the focus stays where it is.
    return best == none ? from : best;
}

void Focus::update() {
    Input& in = world_.input();
    // Ends the press sent earlier, so press and release reach the game in separate updates.
    if (release_due_) {
        in.pointer_released(pressed_at_);
        release_due_ = false;
        pointer_ = pressed_at_;
    }
    // pointer_ is the position last seen or set by this class. A difference means the pointer
    // itself was moved, which hides the ring.
    if (!(in.pointer_position() == pointer_)) {
        shown_ = false;
        pointer_ = in.pointer_position();
    }
    const bool arrows = !arrows_taken_;
    // The flag holds for one update, so whoever takes the arrow keys has to claim them again each
    // time. Tab keeps working meanwhile.
    arrows_taken_ = false;
    std::optional<FocusMove> m;
    if (in.key_down(Key::tab)) m = FocusMove::next;
    else if (in.key_down(Key::back_tab)) m = FocusMove::previous;
    else if (arrows && in.key_down(Key::left)) m = FocusMove::left;
    else if (arrows && in.key_down(Key::right)) m = FocusMove::right;
    else if (arrows && in.key_down(Key::up)) m = FocusMove::up;
    else if (arrows && in.key_down(Key::down)) m = FocusMove::down;
    const bool pressing = in.key_down(Key::enter) || in.key_down(Key::space);

    if (m || pressing) {
        // The first key after the pointer was in use only brings the ring back.
        const bool was_shown = shown();
        shown_ = true;
        keep_on_target();
        // The move comes first, so when both keys go down together the press lands on the new
        // target.
        if (was_shown && m) move(*m);
        if (was_shown && pressing && focused_) press(point_);
    } else if (shown_) {
        keep_on_target();
    }
    if (shown()) draw();
}

void Focus::keep_on_target() {
    if (GameObject* obj = focused_.get()) {
        BoxCollider* box = obj->active_in_hierarchy() ? enabled_collider(*obj) : nullptr;
        if (box && !press_role(*obj).empty()) {
            const Vec2 at = world_.camera().screen_to_world(point_);
            BoxCollider* hit = world_.point_query(at);
            // The cheap check for the usual case: the object is still active and pressable, and a
            // query at its point still hits it, so the full search is skipped.
            if (hit && &hit->game_object() == obj) return;
        }
    } else if (world_.frame_count() < next_search_) {
        return;
    }
    // After a search that finds nothing at frame 100, the next one runs at frame 106. A focused
    // object that still exists but fails the check above is searched for at once.
    next_search_ = world_.frame_count() + search_interval;
    const std::vector<FocusTarget> targets = focus_targets(world_);
    size_t pick = targets.size();
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i].object == focused_.get()) pick = i;
    // The very first target is the first in reading order. Later, a lost target is replaced by the
    // one nearest to the last point, which keeps the focus in the same area of the screen.
    if (pick == targets.size() && !targets.empty() && !placed_) {
        pick = reading_order(boxes_of(targets)).front();
    } else if (pick == targets.size() && !targets.empty()) {
        float nearest = std::numeric_limits<float>::max();
        for (size_t i = 0; i < targets.size(); ++i) {
            const Vec2 d = targets[i].point - point_;
            if (const float dist = d.x * d.x + d.y * d.y; dist < nearest) {
                nearest = dist;
                pick = i;
            }
        }
    }
    if (pick == targets.size()) {
        // point_ and placed_ are kept, so the next successful search starts from the old place.
        focused_.reset();
        return;
    }
    focused_ = targets[pick].object;
    point_ = targets[pick].point;
    placed_ = true;
}

void Focus::move(FocusMove m) {
    const std::vector<FocusTarget> targets = focus_targets(world_);
    // When the focused object is not among the targets, from stays out of range and focus_move()
    // picks an entry point itself.
    size_t from = targets.size();
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i].object == focused_.get()) from = i;
    const size_t to = focus_move(boxes_of(targets), from, m, world_.camera().screen_size);
    if (to >= targets.size()) return;
    focused_ = targets[to].object;
    point_ = targets[to].point;
}

void Focus::press(Vec2 at) {
    Input& in = world_.input();
    in.pointer_moved(at);
    in.pointer_pressed(at);
    pointer_ = at;
    // Stored apart from point_, which may change before the release; the release must go where the
    // press went.
    pressed_at_ = at;
    release_due_ = true;
}

// Presses without touching the focus or the ring. It refuses while an earlier press awaits its
// release, and for an object that is not a reachable target; the release follows in the next
// update().
bool Focus::press_object(GameObject& object) {
    if (release_due_) return false;
    for (const FocusTarget& t : focus_targets(world_))
        if (t.object == &object) {
            press(t.point);
            return true;
        }
    return false;
}

void Focus::draw() {
    // Dereferences focused_ unchecked, so a target must be set before calling.
    BoxCollider* box = enabled_collider(*focused_);
    if (!box) return;
    box_ = screen_box(world_, *box);
    // Kept inside the screen with both its bands, so a full-screen target still shows one.
    const Vec2 screen = world_.camera().screen_size;
    const float edge = 2 * ring_thickness;
    const float left = std::max(box_.x - ring_gap, edge), top = std::max(box_.y - ring_gap, edge);
    const float right = std::min(box_.x + box_.width + ring_gap, screen.x - edge);
    const float bottom = std::min(box_.y + box_.height + ring_gap, screen.y - edge);
    // For a full 1600 x 720 target the edge of 8 gives a ring at (8, 8) of 1584 x 704. The caption
    // gets that rectangle grown by 8 on each side, to clear the ring.
    const gui::Rect ring{left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)};
    gui::outline(world_, ring, ring_color, ring_thickness);
    gui::caption(world_, focused_->label(), {ring.x - edge, ring.y - edge, ring.width + 2 * edge, ring.height + 2 * edge});
}

}  // namespace platform
