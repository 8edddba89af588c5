// Rect layout: world corners and screen-to-local conversions for stretched,
// pivoted, scaled and nested rects, and the cache following its inputs.
#include "platform/scene/rect_layout.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/scene/node.h"
#include "platform/testing/test_host.h"

namespace tinto {
namespace {

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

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
         n->rect.anchoredPosition = {10, 20};
         n->rect.sizeDelta = {200, 100};
         return n;
       },
       {450, 930}, {650, 1030}},
      {"stretched with 48-unit margins",
       [](Node* root) {
         Node* n = root->CreateChild("n");
         n->rect.Stretch();
         n->rect.sizeDelta = {-96, -96};
         return n;
       },
       {48, 48}, {1032, 1872}},
      {"top-left anchor and pivot",
       [](Node* root) {
         Node* n = root->CreateChild("n");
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
         n->rect.anchoredPosition = {10, 0};
         return n;
       },
       // parent's pivot sits at (140, 260); the child spans local (30..390, 10..290)
       {155, 280}, {335, 840}},
  };

  for (const CornerCase& c : cases) {
    TestHost t;
    Node* n = c.build(t.root());
    const auto corners = n->rect.WorldCorners();
    ExpectNear(corners[0], c.lowerLeft, c.name);
    ExpectNear(corners[2], c.upperRight, c.name);
    ExpectNear(corners[1], {c.lowerLeft.x, c.upperRight.y}, c.name);
    ExpectNear(corners[3], {c.upperRight.x, c.lowerLeft.y}, c.name);
    // Screen points map back onto the rect's own corners.
    const Rect local = n->rect.rect();
    ExpectNear(n->rect.ScreenToLocal(c.lowerLeft), local.min(), c.name);
    ExpectNear(n->rect.ScreenToLocal(c.upperRight), local.max(), c.name);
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
  ExpectNear(child->rect.WorldCorners()[0], {440, 860}, "before");

  // Each change below must reach the child's cached corners.
  parent->rect.sizeDelta = {400, 200};
  ExpectNear(child->rect.WorldCorners()[0], {340, 860}, "parent resized");
  t.root()->localScale = {0.5f, 0.5f, 1};
  ExpectNear(child->rect.WorldCorners()[0], {170, 430}, "root scaled");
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
  ExpectNear(n->worldPosition().xy(), {650, 972}, "world from local");

  n->SetWorldPosition({600, 900, 0});
  ExpectNear(n->worldPosition().xy(), {600, 900}, "world");
  ExpectNear(n->localPosition().xy(), {-20, -30}, "local from world");
  ExpectNear(n->lossyScale(), {2, 2}, "scale");
}

TEST(RectLayout, ZeroScaleContainsNothing) {
  TestHost t;
  Node* n = t.root()->CreateChild("n");
  n->localScale = {0, 1, 1};
  EXPECT_FALSE(n->rect.ContainsScreenPoint({540, 960}));
}

}  // namespace
}  // namespace tinto
