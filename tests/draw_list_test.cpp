// The draw list: which renderers draw, in which order, through which transform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/log.hpp"
#include "runtime/sprite.hpp"
#include "runtime/ui_image.hpp"
#include "render_fixture.hpp"

using namespace render_test;

namespace {

class DrawListTest : public Scene {
protected:
    // All sprites made by sprite() share this 100 x 50 picture, which is where the corner
    // positions in the tests below come from.
    DrawListTest() { assets.put_image("px", solid(100, 50, white)); }

    // A sprite whose tint's red channel names it, so the drawn order can be read back.
    Sprite& sprite(GameObject& g, int id, int order = 0) {
        // The id is stored as id / 100 in the red channel, so ids from 1 to 100 stay distinct and
        // inside the normal colour range.
        auto& s = g.add<Sprite>();
        s.image.path = "px";
        s.sorting_order = order;
        s.color = {float(id) / 100.0f, 1, 1, 1};
        return s;
    }

    // Rebuilds the list and turns each red value back into an id. Rounding is needed because a
    // value such as 0.07 is not exact as a float, and plain truncation could turn 7 into 6.
    std::vector<int> drawn_ids() {
        std::vector<int> ids;
        for (const DrawItem& item : draw().items()) ids.push_back(int(std::lround(item.color.r * 100)));
        return ids;
    }
};

// The sorting order outranks nesting. With orders 1, 0, 1, 0, 1 the nested sprites 2 and 4 are
// drawn before their own parents 1 and 3.
TEST_F(DrawListTest, OrdersBySortingOrderAndKeepsTreeOrderForTies) {
    struct Case {
        const char* what;
        std::vector<int> orders;  // of sprites 1..n, in tree order (every other one nested)
        std::vector<int> expected;
    };
    // The last row uses the ends of the integer range: a comparison made by subtracting one order
    // from the other would overflow there.
    const Case cases[] = {
        {"all equal: tree order", {0, 0, 0, 0, 0}, {1, 2, 3, 4, 5}},
        {"ascending already", {-2, 0, 3, 3, 9}, {1, 2, 3, 4, 5}},
        {"reversed", {5, 4, 3, 2, 1}, {5, 4, 3, 2, 1}},
        {"ties among unsorted", {1, 0, 1, 0, 1}, {2, 4, 1, 3, 5}},
        {"negative before zero", {0, -1, 0, -1, 10}, {2, 4, 1, 3, 5}},
        {"extremes", {INT32_MAX, INT32_MIN, 0, INT32_MIN, INT32_MAX}, {2, 4, 3, 1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case. Going from the last child down keeps the remaining indices
        // valid even if a child leaves the list at once, and with no children the loop does not
        // run.
        for (size_t i = world.root().child_count(); i-- > 0;) world.destroy(*world.root().child(i));
        // A step of zero length lets the world deal with the destroyed objects before new ones are
        // made, without any time passing.
        world.step(0);
        GameObject* parent = nullptr;
        for (size_t i = 0; i < c.orders.size(); ++i) {
            // Every second object goes under the one made just before it: s2 under s1, s4 under
            // s3. Parents come before their children in tree order, so the numbering still follows
            // the tree.
            GameObject& g = object(("s" + std::to_string(i + 1)).c_str(), {}, i % 2 ? parent : nullptr);
            sprite(g, int(i + 1), c.orders[i]);
            if (i % 2 == 0) parent = &g;
        }
        EXPECT_EQ(drawn_ids(), c.expected);
    }
}

TEST_F(DrawListTest, ManyTiesStayInTreeOrder) {
    // Enough items that an unstable sort would reorder ties: 60 sprites over three orders.
    std::vector<int> expected[3];
    for (int i = 0; i < 60; ++i) {
        // Gives 0, 1, 2, 0, 1, 2 and so on, so equal orders are never next to each other and each
        // of the three groups gets 20 sprites.
        const int order = (i * 7) % 3;
        // Shifted down by one, so the orders are -1, 0 and 1, while the unshifted value serves as
        // the index of the group.
        sprite(object(("s" + std::to_string(i)).c_str(), {}), i + 1, order - 1);
        expected[order].push_back(i + 1);
    }
    // The groups joined from lowest to highest order; inside each one the ids rise, as in the
    // tree.
    std::vector<int> want = expected[0];
    want.insert(want.end(), expected[1].begin(), expected[1].end());
    want.insert(want.end(), expected[2].begin(), expected[2].end());
    EXPECT_EQ(drawn_ids(), want);
}

// Two different switches: an inactive object hides itself and everything below it, while a
// disabled renderer hides just its own picture. Child 5 therefore draws although renderer 4 on its
// parent is off, and 7 draws beside the disabled 6.
TEST_F(DrawListTest, SkipsInactiveObjectsAndDisabledRenderers) {
    GameObject& a = object("a", {});
    sprite(a, 1);
    GameObject& hidden_parent = object("hidden", {});
    sprite(hidden_parent, 2);
    sprite(object("child_of_hidden", {}, &hidden_parent), 3);
    GameObject& off = object("off", {});
    sprite(off, 4).set_enabled(false);
    sprite(object("child_of_disabled", {}, &off), 5);
    GameObject& both = object("both", {});
    sprite(both, 6).set_enabled(false);
    sprite(both, 7);

    hidden_parent.set_active(false);
    EXPECT_EQ(drawn_ids(), (std::vector<int>{1, 5, 7}));
    // Objects 2 and 3 return to their old place between 1 and 5. Renderers 4 and 6 stay away,
    // since activating an object does not enable a renderer.
    hidden_parent.set_active(true);
    EXPECT_EQ(drawn_ids(), (std::vector<int>{1, 2, 3, 5, 7}));
}

TEST_F(DrawListTest, TransformsMapTheQuadToScreenPixels) {
    // Corners of a 100 x 50 sprite, checked in game screen pixels (1600 x 720, y down).
    struct Case {
        const char* what;
        Vec3 parent_pos, parent_euler, pos, euler, scale;
        bool flip_x;
        Vec2 left_top, right_bottom;  // where the quad's (left, top) and (right, bottom) land
    };
    // The world origin lands at pixel (800, 360). A sprite at (100, 50) has its centre at (900,
    // 310), so its corners are (850, 285) and (950, 335). At 60 degrees about y the width shrinks
    // by cos 60 = 0.5, from 100 to 50 pixels, giving 775 to 825.
    const Case cases[] = {
        {"at the centre", {}, {}, {}, {}, {1, 1, 1}, false, {750, 335}, {850, 385}},
        {"moved right and up", {}, {}, {100, 50, 0}, {}, {1, 1, 1}, false, {850, 285}, {950, 335}},
        {"scaled", {}, {}, {}, {}, {2, 3, 1}, false, {700, 285}, {900, 435}},
        {"flip_x mirrors", {}, {}, {}, {}, {1, 1, 1}, true, {850, 335}, {750, 385}},
        {"negative scale mirrors", {}, {}, {}, {}, {-1, 1, 1}, false, {850, 335}, {750, 385}},
        // Turned 90 degrees counter-clockwise: the top-left corner goes to the bottom-left.
        {"rotated child", {}, {}, {}, {0, 0, 90}, {1, 1, 1}, false, {775, 410}, {825, 310}},
        // The parent's rotation carries the child's offset round with it.
        {"child of a rotated parent", {200, 0, 0}, {0, 0, 90}, {100, 0, 0}, {}, {1, 1, 1}, false, {975, 310}, {1025, 210}},
        {"half turn about y mirrors", {}, {}, {}, {0, 180, 0}, {1, 1, 1}, false, {850, 335}, {750, 385}},
        {"60 degrees about y foreshortens", {}, {}, {}, {0, 60, 0}, {1, 1, 1}, false, {775, 335}, {825, 385}},
        {"half turn about x flips vertically", {}, {}, {}, {180, 0, 0}, {1, 1, 1}, false, {750, 385}, {850, 335}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t i = world.root().child_count(); i-- > 0;) world.destroy(*world.root().child(i));
        world.step(0);
        // The parent is made for every row, and where its values are zero it changes nothing. In
        // the row with a turned parent, the child's offset (100, 0) becomes (0, 100), so its
        // centre is at (200, 100), which is pixel (1000, 260).
        GameObject& parent = object("parent", {c.parent_pos.x, c.parent_pos.y});
        parent.local_euler = c.parent_euler;
        GameObject& g = object("g", {c.pos.x, c.pos.y}, &parent);
        g.local_euler = c.euler;
        g.local_scale = c.scale;
        sprite(g, 1).flip_x = c.flip_x;

        const DrawList& l = draw();
        // Stops here on a wrong count, because the first item is read next.
        ASSERT_EQ(l.size(), 1u);
        const DrawItem& item = l.items()[0];
        const Quad& q = l.quads(item)[0];
        // Quad corners are in the sprite's own space and the item's transform takes them to the
        // screen. Two opposite corners are enough to show mirroring: the left one then lands to
        // the right of the other.
        const Vec2 lt = item.transform.apply({q.left, q.top});
        const Vec2 rb = item.transform.apply({q.right, q.bottom});
        EXPECT_NEAR(lt.x, c.left_top.x, 0.01);
        EXPECT_NEAR(lt.y, c.left_top.y, 0.01);
        EXPECT_NEAR(rb.x, c.right_bottom.x, 0.01);
        EXPECT_NEAR(rb.y, c.right_bottom.y, 0.01);
        // The source rectangle always starts at the picture's top-left.
        EXPECT_EQ(q.u0, 0);
        EXPECT_EQ(q.v0, 0);
    }
}

TEST_F(DrawListTest, WorldMatricesAgreeWithTheObjectModel) {
    // A deep, rotated, scaled chain: the top-down matrices must match GameObject::world_matrix.
    GameObject* parent = nullptr;
    std::vector<GameObject*> chain;
    for (int i = 0; i < 6; ++i) {
        GameObject& g = object(("n" + std::to_string(i)).c_str(), {10.0f * float(i), -5.0f}, parent);
        // Links 0 and 3 are also turned about y, and z grows by 15 degrees per link. With the
        // uneven scale this makes the order of multiplication matter, so a wrongly composed chain
        // gives different numbers.
        g.local_euler = {0, i % 3 == 0 ? 20.0f : 0.0f, 15.0f * float(i)};
        g.local_scale = {1.1f, 0.9f, 1};
        sprite(g, i + 1);
        chain.push_back(&g);
        parent = &g;
    }
    // All orders are equal and each object is the child of the one before, so item i of the list
    // belongs to chain[i].
    const DrawList& l = draw();
    ASSERT_EQ(l.size(), chain.size());
    for (size_t i = 0; i < chain.size(); ++i) {
        // The expected value takes the long way, from the object's own world matrix, and so checks
        // the matrices built up while the list is made.
        const Transform2 want = l.to_screen(chain[i]->world_matrix());
        const Transform2& got = l.items()[i].transform;
        EXPECT_NEAR(got.a, want.a, 1e-4);
        EXPECT_NEAR(got.b, want.b, 1e-4);
        EXPECT_NEAR(got.c, want.c, 1e-4);
        EXPECT_NEAR(got.d, want.d, 1e-4);
        // The offsets are in pixels and much larger than the other four factors, so they get a
        // wider tolerance.
        EXPECT_NEAR(got.tx, want.tx, 1e-2);
        EXPECT_NEAR(got.ty, want.ty, 1e-2);
    }
}

TEST_F(DrawListTest, CameraCentreShiftsTheView) {
    sprite(object("s", {100, 0}), 1);
    // The sprite also stands one unit to the right, so camera and sprite cancel out and it appears
    // in the middle of the 1600 x 720 screen.
    world.camera().center = {1, 0};  // one world unit = 100 reference pixels to the right
    const DrawList& l = draw();
    const Vec2 centre = l.items()[0].transform.apply({0, 0});
    EXPECT_NEAR(centre.x, 800, 0.01);
    EXPECT_NEAR(centre.y, 360, 0.01);
}

// Bounds are in world units, so the 100 x 50 picture measures 1 x 0.5. In the size override (40,
// 0) the zero keeps the picture's own height: 0.4 wide and still 0.5 high.
TEST_F(DrawListTest, SpriteBoundsAreTheWorldRectangleOfTheDrawnPicture) {
    struct Case {
        const char* what;
        Vec3 pos, euler, scale;
        Vec2 size;
        Vec2 min, max;  // world units
    };
    const Case cases[] = {
        {"natural size", {100, 0, 0}, {}, {1, 1, 1}, {}, {0.5f, -0.25f}, {1.5f, 0.25f}},
        {"size override", {}, {}, {1, 1, 1}, {40, 0}, {-0.2f, -0.25f}, {0.2f, 0.25f}},
        {"scaled", {}, {}, {2, 2, 1}, {}, {-1, -0.5f}, {1, 0.5f}},
        {"quarter turn swaps the sides", {}, {0, 0, 90}, {1, 1, 1}, {}, {-0.25f, -0.5f}, {0.25f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& g = object("b", {c.pos.x, c.pos.y});
        g.local_euler = c.euler;
        g.local_scale = c.scale;
        Sprite& s = sprite(g, 1);
        s.size = c.size;
        const Bounds b = s.bounds();
        EXPECT_NEAR(b.min.x, c.min.x, 1e-4);
        EXPECT_NEAR(b.min.y, c.min.y, 1e-4);
        EXPECT_NEAR(b.max.x, c.max.x, 1e-4);
        EXPECT_NEAR(b.max.y, c.max.y, 1e-4);
    }
    // Without a picture the bounds shrink to a point, but that point is still at the object's
    // position: 50 units is 0.5 in the world.
    Sprite& empty = object("none", {50, 0}).add<Sprite>();
    EXPECT_EQ(empty.bounds().size(), (Vec2{0, 0}));
    EXPECT_NEAR(empty.bounds().center().x, 0.5f, 1e-6);
}

TEST_F(DrawListTest, MissingPicturesDrawNothingAndAreReportedOnce) {
    // Has to exist before the first draw, which is the one that reports the error.
    log::Capture capture;
    Sprite& s = object("s", {}).add<Sprite>();
    s.image.path = "no/such.png";
    EXPECT_EQ(draw().size(), 0u);
    // Drawn a second time on purpose: the picture is still missing, but the error count below must
    // stay at one.
    EXPECT_EQ(draw().size(), 0u);
    EXPECT_EQ(capture.count(log::Level::error), 1u);
    EXPECT_TRUE(capture.contains(log::Level::error, "no/such.png"));
}

TEST_F(DrawListTest, ARuntimePictureReplacesTheOneDrawn) {
    Sprite& s = sprite(object("s", {}), 1);
    // Copied out of the list, so that it can still be compared after the next draw has rebuilt it.
    const auto first = draw().items()[0].image;
    // The new picture goes under the same name. The sprite is not touched, so the next draw has to
    // look the name up again.
    assets.put_image("px", solid(10, 10, red));
    const auto second = draw().items()[0].image;
    EXPECT_NE(first, second);
    EXPECT_EQ(second->width, 10);
    // A texture set on the sprite itself wins over its image path, which still names a valid
    // picture.
    s.texture = solid(3, 3, blue);
    EXPECT_EQ(draw().items()[0].image, s.texture);
}

}  // namespace
