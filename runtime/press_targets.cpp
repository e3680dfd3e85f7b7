/*
 * Finds what can be pressed by walking the object tree and testing real screen points. collect
 * visits active objects, press_role decides whether one matters, and place probes its collider
 * through the world's own point query. The game's rules live in one program-wide list, so they
 * should be added before the targets are asked for.
 */
#include "runtime/press_targets.hpp"

#include <algorithm>
#include <utility>

#include "runtime/collider.hpp"
#include "runtime/registry.hpp"
#include "runtime/world.hpp"

namespace platform {

namespace {
// Samples per side of the grid tried after the centre.
constexpr int grid_side = 7;

// Built on first use, so a rule can be added even while other globals are still being initialised.
std::vector<std::pair<std::string, PressRule>>& rules() {
    static std::vector<std::pair<std::string, PressRule>> list;
    return list;
}

BoxCollider* first_enabled_collider(const GameObject& obj) {
    for (auto& c : obj.components())
        if (c->kind() == Component::Kind::collider && c->enabled()) return static_cast<BoxCollider*>(c.get());
    return nullptr;
}

// The far edges are outside: on a screen 1600 wide, x = 1599.5 counts and x = 1600 does not.
bool on_screen(Vec2 px, Vec2 screen) { return px.x >= 0 && px.y >= 0 && px.x < screen.x && px.y < screen.y; }

PressTarget place(World& world, GameObject& object, BoxCollider& box, std::string role) {
    PressTarget t{&object, &box, std::move(role)};
    Vec2 c[4];
    box.world_corners(c);  // bottom-left, bottom-right, top-right, top-left
    // Walks along the box's own bottom and left edges, so samples stay inside a rotated collider
    // too.
    auto at = [&](float u, float v) {
        return Vec2{c[0].x + (c[1].x - c[0].x) * u + (c[3].x - c[0].x) * v,
                    c[0].y + (c[1].y - c[0].y) * u + (c[3].y - c[0].y) * v};
    };
    std::vector<Vec2> samples{at(0.5f, 0.5f)};
    // Samples sit at cell centres, never on the border: the first has u = 0.5 / 7 and v = 6.5 / 7,
    // near the top left.
    for (int row = grid_side - 1; row >= 0; --row)  // top row first: screen order
        for (int col = 0; col < grid_side; ++col)
            samples.push_back(at((col + 0.5f) / grid_side, (row + 0.5f) / grid_side));
    const Camera& cam = world.camera();
    bool first = true;
    for (Vec2 w : samples) {
        const Vec2 px = cam.world_to_screen(w);
        if (!on_screen(px, cam.screen_size)) continue;
        BoxCollider* hit = world.point_query(w);
        GameObject* hit_object = hit ? &hit->game_object() : nullptr;
        // Compares objects, not colliders: a hit on another collider of the same object counts,
        // and that one is then reported.
        if (hit_object == &object) {
            t.reachable = true;
            t.point = px;
            t.taken_by = nullptr;
            t.collider = hit;
            return t;
        }
        // Only the first on-screen miss is kept, as the answer should no later sample succeed.
        if (first) {
            t.point = px;
            t.taken_by = hit_object;
            first = false;
        }
    }
    // The null object tells collect to drop this target.
    if (first) t.object = nullptr;  // wholly off the screen
    return t;
}

// Parents come before their children. An inactive object cuts off its whole subtree, while one
// without a collider or role is merely skipped and its children are still visited.
void collect(World& world, GameObject& obj, std::vector<PressTarget>& out) {
    if (!obj.active_in_hierarchy()) return;
    if (BoxCollider* box = first_enabled_collider(obj)) {
        std::string role = press_role(obj);
        if (!role.empty()) {
            PressTarget t = place(world, obj, *box, std::move(role));
            if (t.object) out.push_back(std::move(t));
        }
    }
    for (size_t i = 0; i < obj.child_count(); ++i) collect(world, *obj.child(i), out);
}
}  // namespace

void add_press_rule(const std::string& name, PressRule rule) {
    auto& list = rules();
    // Replacing in place keeps the rule's turn in the order.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.first == name; });
    if (it != list.end())
        it->second = std::move(rule);
    else
        list.emplace_back(name, std::move(rule));
}

// The first enabled pointer component settles the role, then the first rule with a non-empty
// answer. That answer is the role, not the name the rule was added under.
std::string press_role(const GameObject& object) {
    for (auto& c : object.components()) {
        if (c->enabled() && c->type().takes_pointer) return std::string(c->type_name());
    }
    for (auto& [name, rule] : rules())
        if (std::string role = rule(object); !role.empty()) return role;
    return {};
}

std::vector<PressTarget> press_targets(World& world) {
    std::vector<PressTarget> out;
    collect(world, world.root(), out);
    return out;
}

}  // namespace platform
