// Benchmarks of the engine core on a tree the size of a busy coloring screen:
// 500 grid lines, a palette of swatch buttons and a grid of tiles, each with
// an image. One frame of the loop without drawing, one hit test, and moving
// an ancestor so every cached rect below it is recomputed. And a pooled list
// emptied and filled again, as a palette of many colors is on each picture.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/scene/object_pool.h"
#include "platform/testing/test_host.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"

namespace tinto {
namespace {

struct BusyScreen {
  TestHost t;
  Node* picture = nullptr;

  BusyScreen() {
    Node* screen = t.root()->CreateChild("screen");
    screen->rect.Stretch();
    picture = screen->CreateChild("picture");
    picture->rect.sizeDelta = {1000, 1000};
    for (int i = 0; i < 500; ++i) {
      Node* line = picture->CreateChild("line");
      line->rect.sizeDelta = i < 250 ? Vec2{2, 1000} : Vec2{1000, 2};
      line->rect.anchoredPosition = i < 250 ? Vec2{float(i * 4 - 500), 0} : Vec2{0, float((i - 250) * 4 - 500)};
      line->AddComponent<Image>()->raycastTarget = false;
    }
    Node* palette = screen->CreateChild("palette");
    palette->rect.Place({0, 0}, {0, 0}, {1080, 220});
    for (int i = 0; i < 60; ++i) {
      Node* swatch = palette->CreateChild("swatch");
      swatch->rect.sizeDelta = {150, 150};
      swatch->AddComponent<Image>();
      swatch->AddComponent<Button>();
    }
    Node* tiles = screen->CreateChild("tiles");
    tiles->rect.Place({0, 1}, {0, 0}, {1080, 100});
    auto* grid = tiles->AddComponent<GridLayout>();
    grid->cellSize = {320, 320};
    grid->constraint = GridLayout::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->fitHeight = true;
    for (int i = 0; i < 300; ++i) {
      Node* tile = tiles->CreateChild("tile");
      tile->AddComponent<Image>();
      tile->AddComponent<Button>();
      tile->CreateChild("label")->AddComponent<Image>()->raycastTarget = false;
    }
    t.Frames(2);
  }
};

void BM_FrameWithoutDrawing(benchmark::State& state) {
  BusyScreen s;
  for (auto _ : state) s.t.Frames(1);
}
BENCHMARK(BM_FrameWithoutDrawing);

void BM_HitTest(benchmark::State& state) {
  BusyScreen s;
  float x = 0;
  for (auto _ : state) {
    x = x > 1000 ? 0 : x + 7;
    benchmark::DoNotOptimize(s.t.host.input().Raycast({x, 110}));
  }
}
BENCHMARK(BM_HitTest);

void BM_MoveAncestorAndReadCorners(benchmark::State& state) {
  BusyScreen s;
  Node* last = s.picture->GetChild(499);
  float x = 0;
  for (auto _ : state) {
    s.picture->rect.anchoredPosition.x = (x += 1);
    benchmark::DoNotOptimize(last->rect.WorldCorners());
  }
}
BENCHMARK(BM_MoveAncestorAndReadCorners);

// Every item of a pool of n handed out to one list, returned, handed out
// again: the time of one refill, which should grow with n and no faster.
void BM_PoolRefill(benchmark::State& state) {
  TestHost t;
  Node* templ = t.root()->CreateChild("swatch");
  ObjectPool pool(templ, 0, ObjectPool::CreatePoolContainer(t.root()));
  Node* list = t.root()->CreateChild("palette");
  const int n = int(state.range(0));
  for (int i = 0; i < n; ++i) pool.GetObject(list);
  for (auto _ : state) {
    pool.ReturnAllObjectsToPool();
    for (int i = 0; i < n; ++i) benchmark::DoNotOptimize(pool.GetObject(list));
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_PoolRefill)->RangeMultiplier(10)->Range(1'000, 100'000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace tinto
