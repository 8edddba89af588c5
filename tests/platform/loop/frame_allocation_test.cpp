// A warm frame of a busy screen allocates nothing: the loop, the layout
// pass, hit tests and a running scroll view reuse their storage.
#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/allocation_counter.h"
#include "platform/testing/test_host.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"

namespace tinto {
namespace {

TEST(FrameAllocations, AWarmFrameAllocatesNothing) {
  const long start = AllocationCount().load();
  TestHost t;
  ASSERT_GT(AllocationCount().load(), start);  // the counter sees this program's allocations
  Node* view = t.root()->CreateChild("list");
  view->rect.Stretch();
  view->AddComponent<Image>();
  auto* scroll = view->AddComponent<ScrollView>();
  scroll->horizontal = false;
  Node* content = view->CreateChild("content");
  content->rect.anchorMin = content->rect.anchorMax = content->rect.pivot = {0.5f, 1};
  content->rect.sizeDelta = {1080, 100};
  scroll->content = content;
  auto* grid = content->AddComponent<GridLayout>();
  grid->cellSize = {320, 320};
  grid->constraint = GridLayout::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  grid->fitHeight = true;
  for (int i = 0; i < 300; ++i) {
    Node* tile = content->CreateChild("tile");
    tile->AddComponent<Image>();
    tile->AddComponent<Button>();
  }
  // A fling in progress, so the scroll view moves on every frame measured.
  t.Drag({540, 600}, {540, 1400}, 0.1);
  t.Frames(2);
  ASSERT_GT(scroll->velocity.y, 0.0f);

  const long before = AllocationCount().load();
  t.Frames(20);
  for (int i = 0; i < 20; ++i) t.host.input().Raycast({float(i * 50), 900});
  EXPECT_EQ(AllocationCount().load() - before, 0);
}

// Frames that destroy a node or a component reuse the destruction lists;
// only the destroyed objects' own memory goes back.
TEST(FrameAllocations, FramesThatDestroyAllocateNothingOfTheirOwn) {
  TestHost t;
  constexpr int kFrames = 20;
  std::vector<Node*> nodes;
  std::vector<Image*> images;
  for (int i = 0; i < 2 * kFrames + 4; ++i) {
    Node* node = t.root()->CreateChild("doomed");
    node->CreateChild("child")->AddComponent<Image>();
    nodes.push_back(node);
    images.push_back(t.root()->CreateChild("keeps")->AddComponent<Image>());
  }
  t.Frames(1);
  // Warm: the lists have held as many as a frame below queues.
  for (int i = 0; i < 2; ++i) {
    nodes[size_t(i)]->Destroy();
    images[size_t(i)]->Destroy();
    t.Frames(1);
  }
  const size_t before = t.root()->childCount();

  const long start = AllocationCount().load();
  for (int i = 2; i < 2 + kFrames; ++i) {
    nodes[size_t(i)]->Destroy();
    images[size_t(i)]->Destroy();
    t.Frames(1);
  }
  EXPECT_EQ(AllocationCount().load() - start, 0);
  EXPECT_EQ(t.root()->childCount(), before - size_t(kFrames));
}

}  // namespace
}  // namespace tinto
