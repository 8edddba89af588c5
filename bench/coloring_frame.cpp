// A whole frame of the coloring screen: the real screen configuration with a
// 100 x 100 or a 500 x 500 picture at full zoom (numbers on every cell on
// screen), run through the Host's frame (ticks, input, Update, routines,
// layout) and drawn by the software renderer into a 1080 x 1920 target, the
// headless path. Three kinds of frame: nothing happening, a pan drag moving
// the picture every frame, and a coloring drag reaching a new cell every
// frame. Every allocation of the program is counted; "allocs" is per frame,
// "uploads" the textures the renderer uploaded per frame, "drawn" the share
// of frames drawn at all (an unchanged frame is not drawn again).
//
// TINTO_BENCH_WINDOW=1 draws into a real window instead, with the renderer
// SDL picks for it (OpenGL on a desktop; SDL_RENDER_DRIVER chooses another),
// for example under xvfb-run -s "-screen 0 1200x2000x24".
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/block_picture.h"
#include "content/screens/builder.h"
#include "content/screens/game_screen.h"
#include "content/screens/tinto_scene.h"
#include "game/game_controller.h"
#include "game/picture_scroll_area.h"
#include "model/texture_controller.h"
#include "platform/sdl/sdl_font.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "platform/testing/allocation_counter.h"
#include "platform/testing/test_host.h"
#include "tests/support/game_world.h"

namespace tinto {
namespace {


enum class Gesture { Idle = 0, Pan = 1, Stroke = 2 };

struct Screen {
  SdlWindow window;
  std::unique_ptr<SdlRenderer> renderer;
  SdlFontLibrary fonts{TINTO_SOURCE_DIR "/content"};
  Letterbox box = Letterbox::Fit(1080, 1920);
  TestHost t;
  GameController* gc = nullptr;
  PictureInformation* picture = nullptr;
  int uploads = 0;
  int drawCalls = 0;
  long drawnFrames = 0;
  long frames = 0;
  double drawSeconds = 0.0;

  explicit Screen(int side) {
    WindowOptions options;
    const char* inWindow = std::getenv("TINTO_BENCH_WINDOW");
    options.headless = inWindow == nullptr || std::string(inWindow) != "1";
    options.vsync = false;
    options.width = 1080;
    options.height = 1920;
    std::string error;
    if (!window.Open(options, error)) return;
    renderer = std::make_unique<SdlRenderer>(window.renderer(), window.surface());
    t.host.fonts = &fonts;
    t.host.drawHook = [this](Host& host) {
      const auto start = std::chrono::steady_clock::now();
      if (renderer->DrawFrame(*host.root(), box)) {
        ++drawnFrames;
        window.Present();
      }
      ++frames;
      drawSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      uploads += renderer->stats().uploads;
      drawCalls = renderer->stats().drawCalls;
    };

    gc = AddGameController(t, {TestCategory({MakeBlockPicture("bench", side)})});
    ScreenBuilder ui(t.host, TINTO_SOURCE_DIR "/content");
    BuildGameScreen(ui, t.root(), *gc);
    picture = FindPicture(*gc, "bench");
    t.Frames(1);
    Open();
  }

  // The picture opened blank and zoomed all the way in, with the block a
  // coloring drag walks in the middle of the area.
  void Open() {
    picture->ClearProgress();
    gc->StartLevel(*picture);
    t.Frames(2);
    FindBlock(gc->SelectedColorIndex());
    area()->SetCurrentZoom(area()->MaxZoom());
    area()->content->rect.anchoredPosition = {};
    area()->content->rect.anchoredPosition +=
        Middle() - CellCenter(blockX + kBlock / 2, blockY + kBlock / 2);
    gc->numbers().UpdateNumbers();
    t.Frames(2);
  }

  // The block of the selected color nearest the picture's middle; the
  // colors come in blocks of 7 x 9 cells.
  void FindBlock(int color) {
    const int side = picture->XCells();
    long best = -1;
    for (int y = 0; y + kBlock <= side; y += 9) {
      for (int x = 0; x + kBlock <= side; x += 7) {
        if (picture->ColorNumbers()[size_t(y)][size_t(x)] != color) continue;
        const long dx = x - side / 2, dy = y - side / 2;
        if (best >= 0 && dx * dx + dy * dy >= best) continue;
        best = dx * dx + dy * dy;
        blockX = x;
        blockY = y;
      }
    }
  }

  PictureScrollArea* area() const { return gc->screenReferences().pictureScrollArea; }
  Vec2 Middle() const { return TestHost::CenterOf(area()->node()); }
  Vec2 CellCenter(int x, int y) const { return gc->CellCenter(x, y); }

  // The block of kBlock x kBlock cells of one color a coloring drag walks.
  static constexpr int kBlock = 6;
  int blockX = 0;
  int blockY = 0;
};

// One gesture held down across frames.
class GestureRun {
 public:
  GestureRun(Screen& s, Gesture gesture) : s_(s), gesture_(gesture) {}

  void Start() {
    cell_ = 0;
    if (gesture_ == Gesture::Pan) {
      s_.t.host.PointerDown(0, s_.Middle());
      s_.t.Frames(1);
    } else if (gesture_ == Gesture::Stroke) {
      s_.t.host.PointerDown(0, s_.CellCenter(s_.blockX, s_.blockY));
      s_.t.Step(1.1);  // held still until it becomes a coloring drag
    }
  }

  // Whether the stroke has colored every cell of its block.
  bool used() const { return gesture_ == Gesture::Stroke && cell_ == Screen::kBlock * Screen::kBlock; }

  // Lifts the finger and starts again on the blank picture.
  void Restart() {
    if (gesture_ != Gesture::Idle) s_.t.host.PointerUp(0, s_.t.host.touches().front().position);
    s_.t.Step(1.0);  // the click bursts play out
    s_.Open();
    Start();
  }

  // One frame of the gesture.
  void Frame() {
    if (gesture_ == Gesture::Pan) {
      // Back and forth across 120 units, a cell, 8 units a frame.
      const long f = frame_ % 30;
      const float dx = float(f < 15 ? f : 30 - f) * 8.0f;
      s_.t.host.PointerMove(0, s_.Middle() + Vec2{20.0f + dx, 0.0f});
    } else if (gesture_ == Gesture::Stroke) {
      s_.t.host.PointerMove(0, s_.CellCenter(s_.blockX + cell_ % Screen::kBlock,
                                             s_.blockY + cell_ / Screen::kBlock));
      ++cell_;
    }
    s_.t.Frames(1);
    ++frame_;
  }

 private:
  Screen& s_;
  Gesture gesture_;
  int cell_ = 0;
  long frame_ = 0;
};

void BM_ColoringFrame(benchmark::State& state) {
  Screen s(int(state.range(0)));
  if (!s.renderer) {
    state.SkipWithError("no headless renderer");
    return;
  }
  GestureRun run(s, Gesture(state.range(1)));
  run.Start();
  // Warm: every list, pool and glyph has met its size before counting.
  for (int i = 0; i < 60; ++i) {
    if (run.used()) run.Restart();
    run.Frame();
  }
  long frames = 0;
  long pausedAllocations = 0;
  const long allocationsBefore = AllocationCount().load();
  s.uploads = 0;
  s.drawSeconds = 0.0;
  s.drawnFrames = 0;
  s.frames = 0;
  for (auto _ : state) {
    if (run.used()) {
      state.PauseTiming();
      const long pauseStart = AllocationCount().load();
      const int uploads = s.uploads;
      const double drawSeconds = s.drawSeconds;
      const long drawnFrames = s.drawnFrames;
      const long allFrames = s.frames;
      run.Restart();
      s.drawnFrames = drawnFrames;
      s.frames = allFrames;
      pausedAllocations += AllocationCount().load() - pauseStart;
      s.uploads = uploads;
      s.drawSeconds = drawSeconds;
      state.ResumeTiming();
    }
    run.Frame();
    ++frames;
  }
  const long counted = AllocationCount().load() - allocationsBefore - pausedAllocations;
  state.counters["allocs"] = double(counted) / double(frames);
  state.counters["uploads"] = double(s.uploads) / double(frames);
  state.counters["draw_ms"] = s.drawSeconds * 1000.0 / double(frames);
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["drawn"] = s.frames ? double(s.drawnFrames) / double(s.frames) : 0.0;
  state.counters["vertices"] = double(s.renderer->stats().vertices);
}
BENCHMARK(BM_ColoringFrame)
    ->ArgNames({"side", "gesture"})
    ->ArgsProduct({{100, 500}, {int(Gesture::Idle), int(Gesture::Pan), int(Gesture::Stroke)}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tinto
