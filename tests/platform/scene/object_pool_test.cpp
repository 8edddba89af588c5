// ObjectPool: creation order, growth, returning through any pool, and items
// that vanish from outside.
#include "platform/scene/object_pool.h"

#include <gtest/gtest.h>

#include "platform/testing/test_host.h"

namespace tinto {
namespace {

// Exercises ObjectPool in a live test scene: items are copied from one template node, lent out
// under other nodes and taken back into a container. The fixture gives each test a fresh host, a
// template tile and two containers, the second for an item that comes back through another pool.
// Tests compare pointers with instantiatedObjects() to see which item came out, and read size() to
// see whether the pool grew, reused an item or lost one.
struct PoolTest : ::testing::Test {
  TestHost t;
  Node* templ = nullptr;
  Node* containerA = nullptr;
  Node* containerB = nullptr;
  void SetUp() override {
    templ = t.root()->CreateChild("tile");
    containerA = ObjectPool::CreatePoolContainer(t.root());
    containerB = ObjectPool::CreatePoolContainer(t.root());
  }
};

TEST_F(PoolTest, GrowsWhenEveryItemIsOutAndHandsOutInCreationOrder) {
  ObjectPool pool(templ, 1, containerA);
  EXPECT_EQ(containerA->name, "pool_container");
  ASSERT_EQ(pool.size(), 1u);
  EXPECT_FALSE(pool.instantiatedObjects()[0]->activeSelf());

  Node* list = t.root()->CreateChild("list");
  Node* a = pool.GetObject(list);
  Node* b = pool.GetObject(list);
  Node* c = pool.GetObject();
  EXPECT_EQ(pool.size(), 3u);
  EXPECT_EQ(a, pool.instantiatedObjects()[0]);
  EXPECT_TRUE(a->activeSelf() && b->activeSelf() && c->activeSelf());
  EXPECT_EQ(a->parent(), list);
  // Without a parent argument the item stays under the pool's container, though it is switched on
  // and counts as out.
  EXPECT_EQ(c->parent(), containerA);

  pool.ReturnObjectToPool(c);
  pool.ReturnObjectToPool(a);
  pool.ReturnObjectToPool(b);
  // The items came back as c, a, b, yet a is first out: creation order decides, not the order of
  // return.
  EXPECT_EQ(pool.GetObject(), a);
  EXPECT_EQ(pool.GetObject(), b);
  EXPECT_EQ(pool.size(), 3u);
}

TEST_F(PoolTest, TheTypedFormHandsOutTheItemsComponent) {
  struct Tile : Component {
    TINTO_COMPONENT(Tile)
  };
  templ->AddComponent<Tile>();
  ObjectPool pool(templ, 0, containerA);
  Node* list = t.root()->CreateChild("list");
  Tile* tile = pool.GetObject<Tile>(list);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->node()->parent(), list);
  // The component belongs to the copy, so it must differ from the one on the template.
  EXPECT_NE(tile, templ->GetComponent<Tile>());
  EXPECT_NE(pool.GetObject<Tile>(), tile);
}

TEST_F(PoolTest, ItemsReturnedThroughAnotherPoolStayWithTheirMaker) {
  ObjectPool mine(templ, 1, containerA);
  ObjectPool other(templ, 0, containerB);
  Node* item = mine.GetObject(t.root());
  other.ReturnObjectToPool(item);
  // The item moves to the container of the pool that took it back, but other.size() stays 0,
  // because only its maker counts it.
  EXPECT_EQ(item->parent(), containerB);
  EXPECT_FALSE(item->activeSelf());
  EXPECT_EQ(other.size(), 0u);
  Node* again = other.GetObject();
  EXPECT_NE(again, item);  // the other pool makes its own
  EXPECT_EQ(mine.GetObject(), item);
}

TEST_F(PoolTest, ReturnAllBringsItemsBackFromPlaceholders) {
  ObjectPool pool(templ, 0, containerA);
  std::vector<Node*> holders;
  for (int i = 0; i < 4; ++i) {
    holders.push_back(t.root()->CreateChild("placeholder"));
    pool.GetObject(holders.back());
  }
  pool.ReturnAllObjectsToPool();
  EXPECT_EQ(containerA->childCount(), 4u);
  for (Node* item : pool.instantiatedObjects()) {
    EXPECT_EQ(item->parent(), containerA);
    EXPECT_FALSE(item->activeSelf());
  }
  for (Node* h : holders) EXPECT_EQ(h->childCount(), 0u);
}

TEST_F(PoolTest, DestroyAllEmptiesThePoolAndOutsideDestructionIsSurvived) {
  ObjectPool pool(templ, 3, containerA);
  Node* placeholder = t.root()->CreateChild("placeholder");
  pool.GetObject(placeholder);
  placeholder->Destroy();  // takes the handed-out item with it
  // The lost item leaves the count at once, before a frame has run.
  EXPECT_EQ(pool.size(), 2u);
  t.Frames(1);
  Node* next = pool.GetObject();
  EXPECT_NE(next, nullptr);
  EXPECT_NE(next->parent(), nullptr);
  EXPECT_EQ(pool.size(), 2u);

  pool.DestroyAllObjects();
  EXPECT_EQ(pool.size(), 0u);
  t.Frames(1);
  EXPECT_EQ(containerA->childCount(), 0u);
  EXPECT_NE(pool.GetObject(), nullptr);  // and it can grow again
}

TEST_F(PoolTest, ItemsSwitchedOffByOthersWaitAgainAndSwitchedOnOnesAreNotHandedOut) {
  ObjectPool pool(templ, 3, containerA);
  // A copy of the list, so the indexes below keep their meaning while the pool grows and loses
  // items.
  const std::vector<Node*> items = pool.instantiatedObjects();
  items[0]->SetActive(true);  // taken into use without asking the pool
  EXPECT_EQ(pool.GetObject(), items[1]);
  items[1]->SetActive(false);  // a burst that hides itself when it is done
  EXPECT_EQ(pool.GetObject(), items[1]);
  EXPECT_EQ(pool.GetObject(), items[2]);
  // Items 0, 1 and 2 are all on by now, so a fourth has to be made.
  Node* made = pool.GetObject();
  EXPECT_EQ(pool.size(), 4u);
  items[2]->Destroy();
  made->SetActive(false);
  items[0]->SetActive(false);
  // Items 0 and made both wait, and the older one goes first. With item 2 destroyed, three of the
  // four remain.
  EXPECT_EQ(pool.GetObject(), items[0]);
  EXPECT_EQ(pool.GetObject(), made);
  EXPECT_EQ(pool.size(), 3u);
}

// A palette of 100 000 colors takes 100 000 swatches from a pool that starts
// with one, and takes them all again after returning them. Each hand-out
// looks at one item; a pool that searched its list for the first waiting one
// would look at five billion.
TEST_F(PoolTest, HandingOutLooksAtOneItemWhateverThePoolsSize) {
  constexpr int kSwatches = 100'000;
  ObjectPool pool(templ, 1, containerA);
  Node* palette = t.root()->CreateChild("palette");
  // ASSERT stops at the first failure instead of printing up to 100,000 of them.
  for (int i = 0; i < kSwatches; ++i) ASSERT_NE(pool.GetObject(palette), nullptr);
  pool.ReturnAllObjectsToPool();
  EXPECT_EQ(palette->childCount(), 0u);
  const std::vector<Node*> items = pool.instantiatedObjects();
  for (int i = 0; i < kSwatches; ++i) ASSERT_EQ(pool.GetObject(palette), items[size_t(i)]);
  // The bound allows one look for each of the 200,000 hand-outs over both rounds.
  EXPECT_LE(pool.itemsLookedAt(), uint64_t(2 * kSwatches));
}

TEST_F(PoolTest, ItemsKeepCreationOrderAcrossTheGapsDestroyedItemsLeave) {
  ObjectPool pool(templ, 0, containerA);
  Node* list = t.root()->CreateChild("list");
  std::vector<Node*> kept;
  for (int i = 0; i < 200; ++i) {
    Node* item = pool.GetObject(list);
    // Keeps 0, 3, ... 198, which is 67 items, and destroys the other 133. The kept ones stay out,
    // so each pass has to make a new item.
    if (i % 3 == 0) {
      kept.push_back(item);
    } else {
      item->Destroy();
    }
  }
  t.Frames(1);
  for (int i = 0; i < 100; ++i) pool.GetObject(list);  // grows, closing the gaps
  for (Node* item : kept) pool.ReturnObjectToPool(item);
  for (Node* item : kept) EXPECT_EQ(pool.GetObject(), item);
  // The 67 kept items were still out during the second loop, so it made 100 new ones: 167 in all.
  EXPECT_EQ(pool.size(), kept.size() + 100);
}

}  // namespace
}  // namespace tinto
