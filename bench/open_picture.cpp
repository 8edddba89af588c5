// Opening a 500 x 500 picture on the real coloring screen (textures, the
// palette strip, grid lines, the fit one frame later) with 50 and with 400
// palette colors: the time of one opening, and the process's peak resident
// memory ("maxRSS_MB") once the picture is open. A program of its own, so
// the peak is this opening's and not another benchmark's.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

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

double MaxRssMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_OpenManyColors500(benchmark::State& state) {
  const int colors = int(state.range(0));
  TestHost t;
  GameController* gc =
      AddGameController(t, {TestCategory({MakeBlockPicture("big", kSide, colors)})});
  ScreenBuilder ui(t.host, "");
  BuildGameScreen(ui, t.root(), *gc);
  PictureInformation* picture = FindPicture(*gc, "big");
  picture->LoadPictureFile();
  t.Frames(1);
  for (auto _ : state) {
    gc->StartLevel(*picture);
    t.Frames(1);  // the fit and the grid lines happen at the end of this frame
    benchmark::DoNotOptimize(gc->PictureContent()->localScale.x);
  }
  state.counters["maxRSS_MB"] = MaxRssMegabytes();
}
// 50 first: the peak only grows, so each figure is that opening's own.
BENCHMARK(BM_OpenManyColors500)->Arg(50)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tinto
