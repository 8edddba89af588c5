// Rect layout: world corners and screen-to-local conversions for stretched,
// pivoted, scaled, turned and nested rects, and the cache following its
// inputs.
#include "platform/scene/rect_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "platform/scene/node.h"
#include "platform/testing/test_host.h"

namespace tinto {
namespace {

// Checks the rect layout by building small node trees under a TestHost's canvas, which spans 1080
// x 1920 from the world origin, and comparing world corners and point conversions with known
// answers. Plain layouts have answers worked out by hand, while nested turned ones are held
// against ReferenceToWorld, which climbs the parents step by step. Tests that change an input read
// the derived values again afterwards, so a stale cache would show. ExpectNear allows 0.001 on
// each axis, since the results are floats.
void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// One layout with two opposite world corners. No case is turned, so the other two corners follow
// by mixing the x of one with the y of the other.
struct CornerCase {
  const char* name;
  // Builds the nodes under the canvas root and returns the one to measure.
  std::function<Node*(Node* root)> build;
  Vec2 lowerLeft;
  Vec2 upperRight;
};

TEST(RectLayout, WorldCornersAndScreenToLocal) {
  const CornerCase cases[] = {
      {"fixed size at the center with an offset",
       [](Node* root) {
         Node* n = root->CreateChild("n");
         // The default anchor is the canvas center, (540, 960), so the pivot lands at (550, 980).
         // Half of 200 x 100 on each side gives (450, 930) to (650, 1030).
         n->rect.anchoredPosition = {10, 20};
         n->rect.sizeDelta = {200, 100};
         return n;
       },
       {450, 930}, {650, 1030}},
      {"stretched with 48-unit margins",
       [](Node* root) {
         Node* n = root->CreateChild("n");
         n->rect.Stretch();
         // Under stretched anchors sizeDelta is added to the parent's size: 1080 - 96 = 984 wide,
         // centered, which leaves 48 on each side.
         n->rect.sizeDelta = {-96, -96};
         return n;
       },
       {48, 48}, {1032, 1872}},
      {"top-left anchor and pivot",
       [](Node* root) {
         Node* n = root->CreateChild("n");
         // The anchor point is (0, 1920), so the pivot, here the rect's top-left corner, sits at
         // (48, 1872). The rect reaches 100 right and 50 down from there.
         n->rect.Place({0, 1}, {48, -48}, {100, 50});
         return n;
       },
       {48, 1822}, {148, 1872}},
      {"off-center pivot moves the rect, not the anchor point",
       [](Node* root) {
         Node* n = root->CreateChild("n");
         n->rect.pivot = {0, 0};
         n->rect.sizeDelta = {100, 100};
         return n;
       },
       {540, 960}, {640, 1060}},
      {"child at the corner of a parent scaled by 2",
       [](Node* root) {
         Node* parent = root->CreateChild("parent");
         parent->rect.sizeDelta = {400, 400};
         // The scale works about the center, so the parent spans (140, 560) to (940, 1360). The
         // child centers on that upper corner, and its 50 units become 100.
         parent->localScale = {2, 2, 1};
         Node* n = parent->CreateChild("n");
         n->rect.anchorMin = n->rect.anchorMax = {1, 1};
         n->rect.sizeDelta = {50, 50};
         return n;
       },
       {890, 1310}, {990, 1410}},
      {"stretched child of a stretched, scaled, pivoted parent",
       [](Node* root) {
         Node* outer = root->CreateChild("outer");
         outer->rect.Stretch();
         outer->rect.sizeDelta = {-80, -120};  // 1000 x 1800 at (40, 60)
         Node* parent = outer->CreateChild("parent");
         parent->rect.Place({0, 0}, {100, 200}, {400, 300});
         parent->localScale = {0.5f, 2, 1};
         Node* n = parent->CreateChild("n");
         n->rect.Stretch();
         n->rect.sizeDelta = {-40, -20};
         // The parent's scale applies to the child's local span, measured from the pivot: x is 140
         // + 0.5 * 30 = 155 and y is 260 + 2 * 10 = 280.
         n->rect.anchoredPosition = {10, 0};
         return n;
       },
       // parent's pivot sits at (140, 260); the child spans local (30..390, 10..290)
       {155, 280}, {335, 840}},
  };

  for (const CornerCase& c : cases) {
    TestHost t;
    Node* n = c.build(t.root());
    // Corners run lower-left, upper-left, upper-right, lower-right, so 0 and 2 are opposite.
    const auto corners = n->rect.WorldCorners();
    ExpectNear(corners[0], c.lowerLeft, c.name);
    ExpectNear(corners[2], c.upperRight, c.name);
    ExpectNear(corners[1], {c.lowerLeft.x, c.upperRight.y}, c.name);
    ExpectNear(corners[3], {c.upperRight.x, c.lowerLeft.y}, c.name);
    // Screen points map back onto the rect's own corners.
    const Rect local = n->rect.rect();
    // Local points are measured from the pivot: in the first case local.min() is (-100, -50),
    // whatever the offset.
    ExpectNear(n->rect.ScreenToLocal(c.lowerLeft), local.min(), c.name);
    ExpectNear(n->rect.ScreenToLocal(c.upperRight), local.max(), c.name);
    // The point may lie outside the rect, as it does in the first case; conversion must not clamp
    // it.
    ExpectNear(n->rect.LocalToWorld(n->rect.ScreenToLocal({333, 777})), {333, 777}, c.name);
    EXPECT_TRUE(n->rect.ContainsScreenPoint(n->rect.WorldRect().center())) << c.name;
  }
}

TEST(RectLayout, DerivedValuesFollowChangesUpTheChain) {
  TestHost t;
  Node* parent = t.root()->CreateChild("parent");
  parent->rect.sizeDelta = {200, 200};
  Node* child = parent->CreateChild("child");
  child->rect.Stretch();
  // This first read also fills the cache, so the later checks would catch a value that was kept
  // too long.
  ExpectNear(child->rect.WorldCorners()[0], {440, 860}, "before");

  // Each change below must reach the child's cached corners.
  parent->rect.sizeDelta = {400, 200};
  ExpectNear(child->rect.WorldCorners()[0], {340, 860}, "parent resized");
  t.root()->localScale = {0.5f, 0.5f, 1};
  // The root scales about the world origin, so (340, 860) is simply halved.
  ExpectNear(child->rect.WorldCorners()[0], {170, 430}, "root scaled");
  parent->localRotation = 180;
  // The parent's center is now at (270, 480) and it measures 200 x 100 in the world. Half a turn
  // puts the child's lower-left corner at the upper right, (370, 530).
  ExpectNear(child->rect.WorldCorners()[0], {370, 530}, "parent turned");
  parent->localRotation = 0;
  // With false the child keeps its layout values rather than its world place, so it stretches over
  // the root, whose upper-right corner is at (540, 960).
  child->SetParent(t.root(), false);
  ExpectNear(child->rect.WorldCorners()[2], {540, 960}, "moved to the root");
}

TEST(RectLayout, LocalAndWorldPositionSetters) {
  TestHost t;
  Node* parent = t.root()->CreateChild("parent");
  parent->rect.anchoredPosition = {100, 0};
  parent->localScale = {2, 2, 1};
  Node* n = parent->CreateChild("n");
  n->rect.anchorMin = n->rect.anchorMax = {0, 0};  // the parent's lower-left corner

  n->SetLocalPosition({5, 6, 7});
  ExpectNear(n->localPosition().xy(), {5, 6}, "local");
  EXPECT_FLOAT_EQ(n->localPosition().z, 7);
  // The local position counts from the parent's pivot at (640, 960), not from the anchor corner:
  // 640 + 2 * 5 = 650 and 960 + 2 * 6 = 972.
  ExpectNear(n->worldPosition().xy(), {650, 972}, "world from local");

  n->SetWorldPosition({600, 900, 0});
  ExpectNear(n->worldPosition().xy(), {600, 900}, "world");
  // The inverse divides by the parent's scale: (600 - 640) / 2 = -20 and (900 - 960) / 2 = -30.
  ExpectNear(n->localPosition().xy(), {-20, -30}, "local from world");
  ExpectNear(n->lossyScale(), {2, 2}, "scale");
}

// A reference written apart from the layout: a vector turned
// counter-clockwise by some degrees.
Vec2 Turned(Vec2 v, float degrees) {
  const double r = double(degrees) * std::numbers::pi / 180.0;
  const float c = float(std::cos(r));
  const float s = float(std::sin(r));
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// The world position of a local point, composed by hand from each node's
// place in its parent, scale and rotation, up to the canvas root.
Vec2 ReferenceToWorld(const Node* n, Vec2 local) {
  for (; n; n = n->parent()) {
    // The order matters: scale, then turn, then shift to the node's place in its parent. Turning
    // before an uneven scale would give a different skew. The loop includes the root, so its own
    // scale counts too.
    local = n->rect.positionInParent() + Turned(local.Scaled(n->localScale.xy()), n->localRotation);
  }
  return local;
}

TEST(RectLayout, TurnedRectsTurnAboutTheirPivot) {
  TestHost t;
  // 200 x 100 at the canvas center, a quarter turn: it stands 100 wide and
  // 200 high, and its lower-left corner went to the lower right.
  Node* n = t.root()->CreateChild("n");
  n->rect.sizeDelta = {200, 100};
  n->localRotation = 90;
  const auto corners = n->rect.WorldCorners();
  // The corner's offset from the center, (-100, -50), turns into (50, -100), which gives (590,
  // 860). Corners keep their names from the unturned rect.
  ExpectNear(corners[0], {590, 860}, "lower-left");
  ExpectNear(corners[1], {490, 860}, "upper-left");
  ExpectNear(corners[2], {490, 1060}, "upper-right");
  ExpectNear(corners[3], {590, 1060}, "lower-right");
  // WorldRect is the upright box around the turned corners, so width and height trade places.
  EXPECT_EQ(n->rect.WorldRect(), Rect(490, 860, 100, 200));

  // A pivot at the lower-left corner stays put while the rect swings round it.
  n->rect.pivot = {0, 0};
  n->localRotation = 30;
  ExpectNear(n->rect.WorldCorners()[0], {540, 960}, "pivot corner");
  ExpectNear(n->rect.WorldCorners()[3], Vec2{540, 960} + Turned({200, 0}, 30), "swung corner");
  ExpectNear(n->localPosition().xy(), {540, 960}, "the pivot's place ignores the turn");
}

// Nested turns under even and uneven scales (a turned child of an unevenly
// scaled parent is skewed), a mirrored parent, and whole turns.
TEST(RectLayout, PointsRoundTripThroughNestedTurnedParents) {
  struct Level {
    Vec2 pivot, anchoredPosition, size, scale;
    float rotation;
  };
  struct Case {
    const char* name;
    // Outermost level first; the last one is the node under test.
    std::vector<Level> chain;
  } const cases[] = {
      {"one turn", {{{0.5f, 0.5f}, {10, 20}, {300, 200}, {1, 1}, 30}}},
      {"turns add up under even scales",
       {{{0.2f, 0.7f}, {-100, 40}, {500, 400}, {2, 2}, 30},
        {{0.5f, 0.5f}, {30, -60}, {120, 80}, {0.5f, 0.5f}, -75},
        {{1, 0}, {5, 5}, {60, 40}, {1, 1}, 200}}},
      {"a turned child of an unevenly scaled parent",
       {{{0.5f, 0.5f}, {0, 0}, {400, 400}, {0.5f, 1.5f}, 10},
        {{0, 1}, {20, 30}, {100, 100}, {1.25f, 0.75f}, 45}}},
      {"under a mirrored parent",
       {{{0.5f, 0.5f}, {0, 0}, {400, 400}, {-1, 1}, 0},
        {{0.5f, 0.5f}, {50, 0}, {100, 50}, {1, 1}, 30}}},
      {"a whole turn and a quarter", {{{0.5f, 0.5f}, {0, 0}, {100, 100}, {1, 1}, 450}}},
      {"unturned under a turned parent",
       {{{0.5f, 0.5f}, {0, 0}, {400, 400}, {1, 1}, -120},
        {{0, 0}, {-200, -200}, {100, 100}, {3, 1}, 0}}},
  };
  const Vec2 points[] = {{0, 0}, {37.5f, -12.25f}, {-150, 80}, {3, 400}};
  for (const Case& c : cases) {
    TestHost t;
    Node* n = t.root();
    for (const Level& level : c.chain) {
      n = n->CreateChild("n");
      n->rect.pivot = level.pivot;
      n->rect.anchoredPosition = level.anchoredPosition;
      n->rect.sizeDelta = level.size;
      n->localScale = {level.scale.x, level.scale.y, 1};
      // Angles go in as written, so 450 has to act like 90.
      n->localRotation = level.rotation;
    }
    for (Vec2 p : points) {
      const Vec2 world = n->rect.LocalToWorld(p);
      // Comparing with the reference matters, because a round trip alone would also pass if both
      // directions shared the same mistake.
      ExpectNear(world, ReferenceToWorld(n, p), c.name);
      ExpectNear(n->rect.ScreenToLocal(world), p, c.name);
      ExpectNear(n->rect.WorldToLocal(world), p, c.name);
    }
    const Rect local = n->rect.rect();
    const auto corners = n->rect.WorldCorners();
    ExpectNear(corners[0], ReferenceToWorld(n, local.min()), c.name);
    ExpectNear(corners[2], ReferenceToWorld(n, local.max()), c.name);
    EXPECT_TRUE(n->rect.ContainsScreenPoint(n->rect.LocalToWorld(local.center()))) << c.name;
    // One unit past the local corner must be outside even where the rect is skewed or mirrored,
    // when its upright world box could still contain the point.
    EXPECT_FALSE(n->rect.ContainsScreenPoint(n->rect.LocalToWorld(local.max() + Vec2{1, 1})))
        << c.name;
  }
}

TEST(RectLayout, WorldRotationAddsUpAndMirrorsTurnTheOtherWay) {
  TestHost t;
  Node* a = t.root()->CreateChild("a");
  a->localRotation = 30;
  Node* b = a->CreateChild("b");
  b->localRotation = 45;
  EXPECT_FLOAT_EQ(b->worldRotation(), 75);
  a->localScale = {-1, 1, 1};
  // A mirrored parent reverses the child's turn: 30 - 45 = -15.
  EXPECT_FLOAT_EQ(b->worldRotation(), -15);
  // The world x axis of b points the way its world rotation says.
  const Vec2 axis = b->rect.LocalToWorld({1, 0}) - b->rect.LocalToWorld({0, 0});
  // The mirror also flips the x axis itself, so the reference starts from (-1, 0).
  ExpectNear(axis, Turned({-1, 0}, -15), "mirrored axis");
  b->SetWorldRotation(100);
  // Solving 30 - x = 100 under the mirror gives -70.
  EXPECT_FLOAT_EQ(b->localRotation, -70);
  EXPECT_FLOAT_EQ(b->worldRotation(), 100);
}

TEST(RectLayout, ZeroScaleContainsNothing) {
  TestHost t;
  Node* n = t.root()->CreateChild("n");
  n->localScale = {0, 1, 1};
  // The point is the node's own pivot, so even the one spot the flat rect still covers must not
  // count as a hit.
  EXPECT_FALSE(n->rect.ContainsScreenPoint({540, 960}));
  n->localRotation = 30;
  EXPECT_FALSE(n->rect.ContainsScreenPoint({540, 960}));
  // A zero scale has no inverse, so the conversion has to settle on a finite answer: the pivot,
  // local (0, 0).
  ExpectNear(n->rect.ScreenToLocal({600, 900}), {0, 0}, "a flat turned rect maps onto its pivot");
}

}  // namespace
}  // namespace tinto
