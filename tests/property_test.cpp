// The piece record: the rest pose captured when its object is created (or when the record is
// added to a live object), kept through later moves, and its fields bound by their scene names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "runtime/registry.hpp"
#include "runtime/scene_loader.hpp"
#include "runtime/sprite.hpp"
#include "runtime/world.hpp"
#include "core/Property.hpp"
#include "scene/register_types.hpp"

using namespace platform;
using core::Property;

namespace {

// A puzzle-like owner that fills in its piece's numbers in its own creation step, before the
// record's capture runs (it sits first on the object).
class PieceOwner : public ComponentOf<PieceOwner> {
public:
    // The record is fetched without a null check, so an object with this component must also carry
    // a Property by the time it is created.
    void on_created() override {
        auto* p = game_object().get<Property>();
        p->val = 7;
        p->pro = 2;
        p->id = "b_num";
    }
};

// Initialising this constant runs the lambda once, before main starts the tests, so the types are
// in the registry before a test creates an object or loads a scene.
const bool registered = [] {
    scene::register_types(registry());
    registry().add<PieceOwner>("PieceOwner");
    return true;
}();

// The three vectors that the record copies, kept together so that a test can place an object and
// later compare the capture with the same value.
struct Pose {
    Vec3 position, scale, euler;
};

void place(GameObject& g, const Pose& pose) {
    g.local_position = pose.position;
    g.local_scale = pose.scale;
    g.local_euler = pose.euler;
}

// Checks the whole capture at once, so a record that took the position but missed the scale, the
// rotation or the order still fails.
void expect_captured(const Property& p, const Pose& pose, int sort_order) {
    EXPECT_EQ(p.position, pose.position);
    EXPECT_EQ(p.scale, pose.scale);
    EXPECT_EQ(p.rotation, pose.euler);
    EXPECT_EQ(p.sort_order, sort_order);
}

// The two poses differ in position, scale and rotation alike, for example z angle 45 against 90,
// so a capture taken at the wrong moment shows up in each of the three vectors.
const Pose rest{{1.5f, -2, 0}, {0.8f, 0.8f, 1}, {0, 0, 45}};
const Pose moved{{9, 9, 0}, {2, 2, 1}, {0, 180, 90}};

struct PropertyTest : ::testing::Test {
    World world;
    // The root is in the world before a test adds pieces, so children made by piece() join a live
    // tree. Tests that need to finish an object before it comes to life build their own root
    // instead.
    void SetUp() override { world.set_root(std::make_shared<GameObject>("root")); }
    // The active flag is set before the pose and the sprite, so a piece requested as inactive is
    // already inactive when the test adds its record.
    GameObject& piece(const std::string& name, bool with_sprite, bool active = true) {
        GameObject& g = world.root().add_child(name);
        g.set_active(active);
        place(g, rest);
        if (with_sprite) g.add<Sprite>().sorting_order = 12;
        return g;
    }
};

TEST_F(PropertyTest, CapturesThePoseAndSpriteOrderWhenCreated) {
    struct Case {
        const char* name;
        bool sprite;
        int sort_order;
    };
    const Case cases[] = {{"with sprite", true, 12}, {"without sprite", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = std::make_shared<GameObject>("root");
        GameObject& g = root->add_child("b1");
        place(g, rest);
        if (c.sprite) g.add<Sprite>().sorting_order = 12;
        auto& p = g.add<Property>();
        EXPECT_EQ(p.sort_order, 0) << "nothing is captured before the object comes to life";
        // Handing the finished tree to the world is what brings the object to life and triggers
        // the capture. Setting the root before adding the record would test the live case instead.
        world.set_root(root);
        expect_captured(p, rest, c.sort_order);
    }
}

TEST_F(PropertyTest, ARecordAddedToALiveObjectCapturesThePoseItHasThen) {
    GameObject& g = piece("b3", true);
    // A frame passes at the rest pose before the piece is moved, so the capture must read the
    // object at the moment of adding: the moved pose and order 30, not rest and 12.
    world.step(1.0f / 60);
    place(g, moved);
    g.get<Sprite>()->sorting_order = 30;
    auto& p = g.add<Property>();  // as a puzzle does for a piece the scene left without one
    expect_captured(p, moved, 30);
}

TEST_F(PropertyTest, AnInactivePieceCapturesWhenItFirstBecomesActive) {
    GameObject& g = piece("b4", true, false);
    auto& p = g.add<Property>();
    // The piece is moved while the record is waiting, so the expected values are the moved pose
    // with the sprite order 12, which nobody changed. A capture made on add would give the rest
    // pose.
    place(g, moved);
    g.set_active(true);
    expect_captured(p, moved, 12);
}

TEST_F(PropertyTest, KeepsTheCreationPoseThroughMovesResortsAndReactivation) {
    GameObject& g = piece("b2", true);
    auto& p = g.add<Property>();
    world.step(1.0f / 60);
    place(g, moved);
    g.get<Sprite>()->sorting_order = 99;
    // The object is switched off and on, then the component alone, since each could start a second
    // capture. With the piece already at the moved pose and order 99, a second capture would
    // replace rest and 12.
    g.set_active(false);
    g.set_active(true);
    p.set_enabled(false);
    p.set_enabled(true);
    world.step(1.0f / 60);
    expect_captured(p, rest, 12);
}

TEST_F(PropertyTest, TheCaptureLeavesTheOwnersFieldsAlone) {
    auto root = std::make_shared<GameObject>("root");
    GameObject& g = root->add_child("b1");
    place(g, rest);
    // The owner has to be added before the record, so that its values are in place when the
    // capture runs. A capture that reset val, pro or id would wipe out 7, 2 and "b_num".
    g.add<PieceOwner>();
    auto& p = g.add<Property>();
    world.set_root(root);
    EXPECT_EQ(p.val, 7);
    EXPECT_EQ(p.pro, 2);
    EXPECT_EQ(p.id, "b_num");
    expect_captured(p, rest, 0);
}

TEST(PropertyFields, SceneSetsEveryFieldByItsName) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running side by side from sharing, and
    // deleting, the same folder.
    const fs::path dir = fs::temp_directory_path() / ("property_fields_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "scene.json") << R"({"name": "root", "children": [{"name": "b1", "components": [
        {"type": "Property", "val": 1, "pro": 2, "pos": 3, "row": 4, "col": 5, "have_box": 6,
         "sort_order": 8, "id": "fit", "rot_val": 0.25}]}]})";
    LoadResult r = load_scene(dir / "scene.json", dir);
    // Removed before the first assertion, so a failing test leaves no folder behind. The loaded
    // tree is already in memory.
    fs::remove_all(dir);
    // The message is built just on failure, so errors[0] is not read from an empty list when the
    // load succeeds.
    ASSERT_TRUE(r.ok()) << r.errors[0];
    const auto& p = *r.root->find("b1")->get<Property>();
    // The values differ from one another, so two fields bound to each other's names would be
    // noticed. The tree is never given to a World, so no capture runs and sort_order keeps the
    // scene's 8.
    EXPECT_EQ((std::vector<int>{p.val, p.pro, p.pos, p.row, p.col, p.have_box, p.sort_order}), (std::vector<int>{1, 2, 3, 4, 5, 6, 8}));
    EXPECT_EQ(p.id, "fit");
    EXPECT_FLOAT_EQ(p.rot_val, 0.25f);
}

}  // namespace
