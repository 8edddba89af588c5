// Benchmarks of the coloring screen on the real screen configuration:
// opening a 500 x 500 picture (textures, palette, grid lines and the fit one
// frame later), and one drag step over a cell not yet touched (the cell under
// the finger, its color or the faint wrong one, the texture pixel and the
// click burst). The counter "uploads" is the colored texture's version steps
// per drag step: one Apply per step, so the renderer uploads at most once per
// frame however many steps a frame holds.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/block_picture.h"
#include "content/screens/builder.h"
#include "content/screens/game_screen.h"
#include "content/screens/tinto_scene.h"
#include "game/game_controller.h"
#include "model/texture_controller.h"
#include "platform/testing/test_host.h"
#include "tests/support/game_world.h"

namespace tinto {
namespace {

constexpr int kSide = 500;

struct World {
  TestHost t;
  GameController* gc = nullptr;
  PictureInformation* picture = nullptr;

  World() {
    gc = AddGameController(t, {TestCategory({MakeBlockPicture("big", kSide)})});
    ScreenBuilder ui(t.host, "");
    BuildGameScreen(ui, t.root(), *gc);
    picture = FindPicture(*gc, "big");
    picture->LoadPictureFile();
    t.Frames(1);
  }

  Vec2 CellCenter(int x, int y) const { return gc->CellCenter(x, y); }
};

void BM_OpenPicture500(benchmark::State& state) {
  World w;
  for (auto _ : state) {
    w.gc->StartLevel(*w.picture);
    w.t.Frames(1);  // the fit and the grid lines happen at the end of this frame
    benchmark::DoNotOptimize(w.gc->PictureContent()->localScale.x);
  }
}
BENCHMARK(BM_OpenPicture500)->Unit(benchmark::kMillisecond);

// range(0) = 1: the whole screen; 0: the palette's rebuild and the completion
// test left out, which shows what the cell itself costs.
void BM_DragStep(benchmark::State& state) {
  World w;
  w.gc->StartLevel(*w.picture);
  w.t.Frames(1);
  if (state.range(0) == 0) {
    w.gc->screenReferences().colorPaletteList = nullptr;
    w.gc->SetCompletion(nullptr);
  }
  int x = 0;
  int y = 0;
  uint64_t uploads = 0;
  uint64_t steps = 0;
  for (auto _ : state) {
    // Only cells of the selected color get colored; the others are marked
    // wrong, which costs the same lookups and one pixel too.
    const uint64_t before = w.gc->ColoredTexture()->version();
    w.gc->OnPictureAreaDragged(w.CellCenter(x, y));
    uploads += w.gc->ColoredTexture()->version() - before;
    ++steps;
    if (++x == kSide) {
      x = 0;
      if (++y == kSide) y = 0;
    }
    if ((steps & 255) == 0) {
      // Let the click bursts play out, as frames would between drag steps.
      state.PauseTiming();
      w.t.Step(0.4);
      state.ResumeTiming();
    }
  }
  state.counters["uploads"] = benchmark::Counter(double(uploads) / double(steps));
}
// Fewer steps than cells, so every step lands on a cell not yet touched.
BENCHMARK(BM_DragStep)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(200000);

}  // namespace
}  // namespace tinto
