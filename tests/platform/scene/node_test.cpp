// The node tree: sibling order, parenting, activation, lookup and copies.
#include "platform/scene/node.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/scene/world.h"
#include "platform/testing/test_host.h"

namespace tinto {
namespace {

// Builds small trees under a TestHost's root, changes them, and checks the links, places and
// copies that result. This helper writes the children's names in sibling order as one string, so
// an order can be compared at a glance. Moving, activating and copying take effect at once.
// Destroying has two steps: the node is marked immediately and refuses moves and lookups, but it
// stays in its parent's list until a frame ends, so tests run one frame before they expect it
// gone.
std::string Order(const Node* parent) {
  std::string s;
  for (const auto& c : parent->children()) s += c->name;
  return s;
}

// The index is the place the node has after the move: b moved to 2 in "abcd" gives "acbd". Indexes
// past the end give the last place and negative ones the first.
TEST(Node, SiblingIndexClamps) {
  struct Case {
    int index;
    const char* expected;
  } const cases[] = {{0, "bacd"}, {2, "acbd"}, {3, "acdb"}, {100, "acdb"}, {-5, "bacd"}, {1, "abcd"}};
  for (const Case& c : cases) {
    TestHost t;
    for (const char* name : {"a", "b", "c", "d"}) t.root()->CreateChild(name);
    Node* b = t.root()->GetChild(1);
    b->SetSiblingIndex(c.index);
    EXPECT_EQ(Order(t.root()), c.expected) << "index " << c.index;
    // The letter's place in the expected string is the clamped index, so 100 must read back as 3.
    EXPECT_EQ(b->GetSiblingIndex(), int(std::string(c.expected).find('b')));
  }
}

TEST(Node, SetParentKeepsWorldPlaceOnlyWhenAsked) {
  TestHost t;
  Node* a = t.root()->CreateChild("a");
  a->rect.anchoredPosition = {-200, 0};
  Node* b = t.root()->CreateChild("b");
  b->rect.anchoredPosition = {200, 0};
  b->localScale = {2, 2, 1};
  Node* n = a->CreateChild("n");
  n->rect.anchoredPosition = {10, 10};

  // n stands at x = 340 + 10 = 350 and b at 740 with scale 2. To stay in place, n gets the
  // position (350 - 740) / 2 = -195 and the scale 0.5.
  n->SetParent(b, true);
  EXPECT_EQ(n->parent(), b);
  EXPECT_EQ(b->GetChild(0), n);
  EXPECT_NEAR(n->worldPosition().x, 350, 1e-3);
  EXPECT_NEAR(n->lossyScale().x, 1, 1e-4);

  // Without keeping the place, the local values stay as they are and n jumps: its scale remains
  // 0.5, and its position is now measured from a, at 340.
  n->SetParent(a, false);
  EXPECT_NEAR(n->worldPosition().x, 340 + n->rect.anchoredPosition.x, 1e-3);
  EXPECT_NEAR(n->localScale.x, 0.5f, 1e-4);
}

// Moving or copying a turned node under another turned parent keeps its
// corners where they were.
TEST(Node, KeepingTheWorldPlaceKeepsTheWorldTurn) {
  TestHost t;
  Node* a = t.root()->CreateChild("a");
  a->rect.anchoredPosition = {-200, 100};
  a->localRotation = 30;
  Node* b = t.root()->CreateChild("b");
  b->rect.anchoredPosition = {250, -50};
  b->localRotation = -45;
  b->localScale = {2, 2, 1};
  Node* n = a->CreateChild("n");
  n->rect.anchoredPosition = {40, 10};
  n->rect.sizeDelta = {80, 30};
  n->localRotation = 20;
  // Compares corners because they show position, size, scale and turn together; a wrong turn about
  // the pivot would leave the position alone unchanged.
  auto expectSameCorners = [](const Node* x, const std::array<Vec2, 4>& expected, const char* what) {
    const auto corners = x->rect.WorldCorners();
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(corners[i].x, expected[i].x, 1e-3) << what << " corner " << i;
      EXPECT_NEAR(corners[i].y, expected[i].y, 1e-3) << what << " corner " << i;
    }
  };
  // Taken before the copy and the move, since both must match the place n had under a.
  const auto before = n->rect.WorldCorners();

  Node* copy = Instantiate(n, b, /*keepWorld=*/true);
  expectSameCorners(copy, before, "copy");
  n->SetParent(b, true);
  expectSameCorners(n, before, "moved");
  // n was turned 30 + 20 = 50 degrees in the world. Under a parent turned by -45 that takes 50 +
  // 45 = 95.
  EXPECT_NEAR(n->localRotation, 95, 1e-4);
  EXPECT_NEAR(n->worldRotation(), 50, 1e-4);
  n->SetParent(a, false);
  // The local turn is kept this time, so the world turn is free to change.
  EXPECT_NEAR(n->localRotation, 95, 1e-4);
}

TEST(Node, SetParentRefusesCyclesAndDyingNodes) {
  TestHost t;
  Node* a = t.root()->CreateChild("a");
  Node* b = a->CreateChild("b");
  // Putting a node under its own child, or under itself, would cut a loop off from the root. Both
  // calls leave the tree as it was.
  a->SetParent(b);
  a->SetParent(a);
  EXPECT_EQ(a->parent(), t.root());
  EXPECT_EQ(b->parent(), a);
  // A node going away with its parent cannot be rescued by moving it out.
  a->Destroy();
  b->SetParent(t.root());
  EXPECT_EQ(b->parent(), a);
  t.Frames(1);
  EXPECT_EQ(t.root()->childCount(), 0u);
}

TEST(Node, ActiveInHierarchyFollowsParents) {
  TestHost t;
  Node* a = t.root()->CreateChild("a");
  Node* b = a->CreateChild("b");
  Node* c = b->CreateChild("c");
  b->SetActive(false);
  // Switching b off leaves c's own flag alone; only the value derived from the parents changes.
  EXPECT_TRUE(c->activeSelf());
  EXPECT_FALSE(c->activeInHierarchy());
  a->SetActive(false);
  b->SetActive(true);
  // b is on again but a is still off, and one inactive ancestor is enough.
  EXPECT_FALSE(c->activeInHierarchy());
  a->SetActive(true);
  EXPECT_TRUE(c->activeInHierarchy());
  // Moving under an inactive parent deactivates too.
  Node* hidden = t.root()->CreateChild("hidden");
  hidden->SetActive(false);
  b->SetParent(hidden);
  EXPECT_FALSE(c->activeInHierarchy());
}

TEST(Node, LookupByNameTagAndType) {
  struct Marker : Component {
    TINTO_COMPONENT(Marker)
    int id = 0;
  };
  TestHost t;
  Node* a = t.root()->CreateChild("a");
  Node* deep = a->CreateChild("x");
  Node* shallow = t.root()->CreateChild("x");
  Node* hidden = t.root()->CreateChild("hidden");
  hidden->SetActive(false);
  Node* inner = hidden->CreateChild("inner");
  // Three nodes share the tag, one of them below an inactive parent, to show which searches
  // include it.
  deep->tag = shallow->tag = inner->tag = "Tile";
  deep->AddComponent<Marker>()->id = 1;
  inner->AddComponent<Marker>()->id = 2;

  // Tree order: a's subtree comes before the root's later children.
  EXPECT_EQ(t.world().Find("x"), deep);
  EXPECT_EQ(t.world().Find("inner"), inner);
  // With false, nodes that are inactive through a parent are left out, although inner itself was
  // never switched off.
  EXPECT_EQ(t.world().Find("inner", false), nullptr);
  EXPECT_EQ(t.world().FindAllWithTag("Tile"), (std::vector<Node*>{deep, shallow, inner}));
  EXPECT_EQ(t.world().FindAllWithTag("Tile", false), (std::vector<Node*>{deep, shallow}));
  EXPECT_EQ(t.root()->GetComponentsInChildren<Marker>(false).size(), 1u);
  const auto all = t.root()->GetComponentsInChildren<Marker>(true);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1]->id, 2);
  // The search upward begins with the node itself.
  EXPECT_EQ(inner->GetComponentInParent<Marker>(), inner->GetComponent<Marker>());

  // A node marked for destruction is not found any more.
  deep->Destroy();
  // The mark alone hides deep from the search, so the second "x" is found while a still lists its
  // dying child.
  EXPECT_EQ(t.world().Find("x"), shallow);
  EXPECT_EQ(a->childCount(), 1u);
  t.Frames(1);
  EXPECT_EQ(a->childCount(), 0u);
}

// A component that points at a node of its own subtree and at one outside.
struct Holder : Component {
  TINTO_COMPONENT(Holder)
  Node* inside = nullptr;
  Node* outside = nullptr;
  Holder* peer = nullptr;
  std::vector<int> values;
  int awakes = 0;
  // Called for a copy, whose pointers still lead to the template's objects. Those copied along
  // with it are replaced by their counterparts; a pointer to anything else, such as outside, is
  // left as it is. Every new pointer into the tree needs its own Remap here, or copies would share
  // the template's node.
  void RemapReferences(const CloneMap& map) override {
    map.Remap(inside);
    map.Remap(outside);
    map.Remap(peer);
  }

 protected:
  void Awake() override { ++awakes; }
};

TEST(Node, InstantiateMakesAnIndependentDeepCopy) {
  TestHost t;
  Node* outside = t.root()->CreateChild("outside");
  Node* templ = t.root()->CreateChild("template");
  templ->tag = "T";
  templ->rect.sizeDelta = {30, 40};
  templ->localScale = {2, 3, 1};
  Node* label = templ->CreateChild("label");
  Node* off = templ->CreateChild("off");
  off->SetActive(false);
  auto* holder = templ->AddComponent<Holder>();
  holder->inside = label;
  holder->outside = outside;
  holder->values = {1, 2};
  auto* labelHolder = label->AddComponent<Holder>();
  // Points at a component and not a node, on a child, so the copy must find the matching component
  // in its own subtree.
  holder->peer = labelHolder;

  // The new parent is the same node that holder->outside points at. It is not part of what is
  // copied, so that pointer must come through unchanged.
  Node* copy = Instantiate(templ, outside);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), outside);
  EXPECT_EQ(copy->name, "template");
  EXPECT_EQ(copy->tag, "T");
  EXPECT_EQ(copy->rect.sizeDelta, (Vec2{30, 40}));
  EXPECT_EQ(copy->localScale, (Vec3{2, 3, 1}));
  ASSERT_EQ(copy->childCount(), 2u);
  // The inactive child is copied too, and stays inactive in its second place.
  EXPECT_FALSE(copy->GetChild(1)->activeSelf());

  auto* copied = copy->GetComponent<Holder>();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, holder);
  EXPECT_EQ(copied->inside, copy->GetChild(0));
  EXPECT_EQ(copied->outside, outside);
  EXPECT_EQ(copied->peer, copy->GetChild(0)->GetComponent<Holder>());
  EXPECT_EQ(copied->awakes, holder->awakes + 1);  // the copied count, then its own Awake at once

  // Changing the copy leaves the template alone.
  copied->values.push_back(3);
  copy->GetChild(0)->name = "renamed";
  copy->rect.sizeDelta = {1, 1};
  EXPECT_EQ(holder->values.size(), 2u);
  EXPECT_EQ(label->name, "label");
  EXPECT_EQ(templ->rect.sizeDelta, (Vec2{30, 40}));

  // Destroying the template later leaves the copy whole.
  templ->Destroy();
  t.Frames(1);
  // A pointer missed by the remapping would lead to the destroyed label here.
  EXPECT_EQ(copy->GetComponent<Holder>()->inside, copy->GetChild(0));
  EXPECT_EQ(t.world().Find("template"), copy);
}

TEST(Node, NodeRefReadsNullAfterDestruction) {
  TestHost t;
  Node* n = t.root()->CreateChild("n");
  // The ref is what may be asked after the frame; the raw pointer n is not usable by then and
  // cannot tell.
  NodeRef ref = n->Ref();
  n->Destroy();
  EXPECT_EQ(ref.get(), n);  // still there until the end of the frame
  t.Frames(1);
  EXPECT_EQ(ref.get(), nullptr);
}

}  // namespace
}  // namespace tinto
