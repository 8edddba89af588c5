// A drawn frame of every screen, the whole frame (input, Update, layout and
// the software renderer's drawing into 1080 x 1920), as the player reaches
// it: the first start's agreement and tutorial, the categories and a
// library scrolling, the daily feed, the profile, the settings, the create
// tab, the level-complete popup and the replay of a finished picture. Only
// frames that draw are counted: a still screen is told before each frame
// that its output was lost, so the frame draws it whole, and a scrolling
// one moves every frame. The time is the frame's wall time; "cpu_ms" its
// main thread's CPU time (what a loaded machine disturbs less), "draw_ms"
// the drawing's share and "allocs" the allocations a frame makes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "content/screens/tinto_scene.h"
#include "game/game_controller.h"
#include "menus/ui_controller.h"
#include "model/picture_information.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/sdl/sdl_font.h"
#include "platform/sdl/sdl_image_codec.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "platform/testing/allocation_counter.h"
#include "platform/testing/test_host.h"

namespace tinto {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = TINTO_SOURCE_DIR "/content";

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

class Game {
 public:
  // The game on a fresh data folder; startUp shows the first start's screens.
  bool Open(bool startUp) {
    WindowOptions options;
    options.headless = true;
    options.width = 1080;
    options.height = 1920;
    std::string error;
    if (!window_.Open(options, error)) return false;
    renderer_ = std::make_unique<SdlRenderer>(window_.renderer(), window_.surface());
    folder_ = fs::temp_directory_path() / ("tinto_bench_screens_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    t = std::make_unique<TestHost>();
    t->host.fonts = &fonts_;
    t->host.imageCodec = &codec_;
    SceneOptions scene;
    scene.contentDir = kContent;
    scene.dataFolder = folder_;
    scene.startUp = startUp;
    this->scene = BuildTintoScene(t->host, scene);
    this->scene.menus.menus->lists().SetFirstFillDelay(0.0f);
    t->host.drawHook = [this](Host& host) {
      const auto start = std::chrono::steady_clock::now();
      drew_ = renderer_->DrawFrame(*host.root(), Letterbox::Fit(1080, 1920));
      drawSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    t->Frames(2);
    return true;
  }
  ~Game() {
    t.reset();
    fs::remove_all(folder_);
  }

  // "a/b": the active node b inside the active node a.
  Node* Find(std::string_view path) {
    Node* node = nullptr;
    size_t start = 0;
    while (start <= path.size()) {
      const size_t slash = std::min(path.find('/', start), path.size());
      const std::string_view name = path.substr(start, slash - start);
      node = node ? node->Find(name, false) : t->world().Find(name, false);
      if (!node) return nullptr;
      start = slash + 1;
    }
    return node && node->activeInHierarchy() ? node : nullptr;
  }
  bool Tap(std::string_view path, double wait) {
    Node* node = Find(path);
    if (!node) return false;
    t->Tap(TestHost::CenterOf(node));
    t->Step(wait);
    return true;
  }

  // One frame that draws, after move (a scroll step) or nothing: its wall
  // and thread CPU seconds. A frame that draws nothing is run again, its
  // time left out; false when the screen never draws.
  template <typename Move>
  bool DrawnFrame(Move&& move, double& wall, double& cpu) {
    for (int tries = 0; tries < 10; ++tries) {
      if (still_) renderer_->Invalidate();
      drawSeconds_ = 0.0;
      const double cpuStart = ThreadCpuSeconds();
      const auto start = std::chrono::steady_clock::now();
      move();
      t->Frames(1);
      wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      cpu = ThreadCpuSeconds() - cpuStart;
      if (drew_) return true;
    }
    return false;
  }

  // Runs the benchmark's frames and reports allocations, CPU and drawing time.
  template <typename Move>
  void Measure(benchmark::State& state, bool still, Move&& move) {
    still_ = still;
    double wall = 0.0;
    double cpu = 0.0;
    for (int i = 0; i < 30; ++i) {
      if (!DrawnFrame(move, wall, cpu)) {
        state.SkipWithError("the screen does not draw");
        return;
      }
    }
    const long before = AllocationCount().load();
    double cpuTotal = 0.0;
    double drawTotal = 0.0;
    long frames = 0;
    for (auto _ : state) {
      if (!DrawnFrame(move, wall, cpu)) {
        state.SkipWithError("the screen stopped drawing");
        return;
      }
      state.SetIterationTime(wall);
      cpuTotal += cpu;
      drawTotal += drawSeconds_;
      ++frames;
    }
    state.counters["allocs"] = double(AllocationCount().load() - before) / double(frames);
    state.counters["cpu_ms"] = cpuTotal * 1000.0 / double(frames);
    state.counters["draw_ms"] = drawTotal * 1000.0 / double(frames);
  }
  void MeasureStill(benchmark::State& state) {
    Measure(state, true, [] {});
  }
  // A finger dragging up and back over 1200 units, 40 a frame.
  void MeasureScroll(benchmark::State& state, Vec2 from) {
    t->host.PointerDown(0, from);
    long frame = 0;
    Measure(state, false, [&] {
      const long f = frame++ % 60;
      t->host.PointerMove(0, from + Vec2{0.0f, float(f < 30 ? f : 60 - f) * 40.0f});
    });
    t->host.PointerUp(0, from);
  }

  // Past the agreement and the tutorial, on the categories screen.
  bool ToCategories() {
    t->Step(1.5);
    if (!Tap("accept", 3.5) || !Tap("tutorial_skip", 1.0)) return false;
    return true;
  }

  // Colors every cell of the open picture right, then waits for the popup.
  void FinishOpenPicture() {
    GameController& gc = *scene.gameController;
    PictureInformation& picture = *gc.State().ActivePictureInfo;
    const CellGrid& numbers = picture.ColorNumbers();
    for (int y = 0; y < picture.YCells(); ++y) {
      for (int x = 0; x < picture.XCells(); ++x) gc.ColorCell(x, y, numbers[size_t(y)][size_t(x)]);
    }
    gc.AfterColoring();
    t->Step(4.0);
  }

  std::unique_ptr<TestHost> t;
  TintoScene scene;

 private:
  SdlWindow window_;
  std::unique_ptr<SdlRenderer> renderer_;
  SdlFontLibrary fonts_{kContent.string()};
  SdlImageCodec codec_;
  fs::path folder_;
  bool drew_ = false;
  bool still_ = false;
  double drawSeconds_ = 0.0;
};

#define OPEN_OR_SKIP(game, startUp)                 \
  Game game;                                        \
  if (!game.Open(startUp)) {                        \
    state.SkipWithError("no headless renderer");    \
    return;                                         \
  }
#define STEP_OR_SKIP(step, what)          \
  if (!(step)) {                          \
    state.SkipWithError("cannot " what);  \
    return;                               \
  }

void BM_AgreementFrame(benchmark::State& state) {
  OPEN_OR_SKIP(game, true);
  // The agreement is up 1.5 s in; the tutorial beneath it builds the
  // profile's achievements list once at 3 s (thousands of allocations in
  // one frame). The frames measured are the agreement's steady ones.
  game.t->Step(3.5);
  STEP_OR_SKIP(game.Find("accept"), "see the agreement");
  game.MeasureStill(state);
}

void BM_TutorialFrame(benchmark::State& state) {
  OPEN_OR_SKIP(game, true);
  game.t->Step(1.5);
  STEP_OR_SKIP(game.Tap("accept", 3.5), "accept the agreement");
  STEP_OR_SKIP(game.Find("tutorial_skip"), "see the tutorial");
  game.MeasureStill(state);
}

void BM_CategoriesScrollFrame(benchmark::State& state) {
  OPEN_OR_SKIP(game, true);
  STEP_OR_SKIP(game.ToCategories(), "reach the categories");
  game.MeasureScroll(state, {540.0f, 700.0f});
}

void BM_LibraryScrollFrame(benchmark::State& state) {
  OPEN_OR_SKIP(game, true);
  STEP_OR_SKIP(game.ToCategories(), "reach the categories");
  STEP_OR_SKIP(game.Tap("category_FOOD/see_all", 1.0), "open FOOD");
  game.MeasureScroll(state, {540.0f, 700.0f});
}

void BM_DailyFeedScrollFrame(benchmark::State& state) {
  OPEN_OR_SKIP(game, true);
  STEP_OR_SKIP(game.ToCategories(), "reach the categories");
  STEP_OR_SKIP(game.Tap("category_DAILY/name", 1.5), "open the daily feed");
  STEP_OR_SKIP(game.Find("daily_back"), "see the daily feed");
  game.MeasureScroll(state, {540.0f, 700.0f});
}

void BM_ProfileFrame(benchmark::State& state) {
  OPEN_OR_SKIP(game, true);
  STEP_OR_SKIP(game.ToCategories(), "reach the categories");
  STEP_OR_SKIP(game.Tap("tab_profile", 1.0), "open the profile");
  game.MeasureStill(state);
}

void BM_SettingsFrame(benchmark::State& state) {
  OPEN_OR_SKIP(game, true);
  STEP_OR_SKIP(game.ToCategories(), "reach the categories");
  STEP_OR_SKIP(game.Tap("tab_profile", 1.0), "open the profile");
  STEP_OR_SKIP(game.Tap("settings_button", 1.0), "open the settings");
  game.MeasureStill(state);
}

void BM_CreateFrame(benchmark::State& state) {
  OPEN_OR_SKIP(game, true);
  STEP_OR_SKIP(game.ToCategories(), "reach the categories");
  STEP_OR_SKIP(game.Tap("tab_create", 1.0), "open the create tab");
  game.MeasureStill(state);
}

void BM_LevelCompletePopupFrame(benchmark::State& state) {
  OPEN_OR_SKIP(game, true);
  STEP_OR_SKIP(game.ToCategories(), "reach the categories");
  STEP_OR_SKIP(game.Tap("category_FOOD/see_all", 1.0), "open FOOD");
  STEP_OR_SKIP(game.Tap("library_grid/food_lemon", 1.5), "open the lemon");
  game.FinishOpenPicture();
  STEP_OR_SKIP(game.Find("level_complete_popup/close"), "see the level-complete popup");
  game.MeasureStill(state);
}

void BM_ReplayFrame(benchmark::State& state) {
  OPEN_OR_SKIP(game, true);
  STEP_OR_SKIP(game.ToCategories(), "reach the categories");
  STEP_OR_SKIP(game.Tap("category_FOOD/see_all", 1.0), "open FOOD");
  STEP_OR_SKIP(game.Tap("library_grid/food_lemon", 1.5), "open the lemon");
  game.FinishOpenPicture();
  STEP_OR_SKIP(game.Tap("level_complete_popup/close", 2.0), "close the popup");
  STEP_OR_SKIP(game.Tap("tab_done", 1.0), "show the finished pictures");
  STEP_OR_SKIP(game.Tap("done_grid/food_lemon", 0.5), "open the finished lemon");
  game.MeasureStill(state);
}

BENCHMARK(BM_AgreementFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_TutorialFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_CategoriesScrollFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_LibraryScrollFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_DailyFeedScrollFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_ProfileFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_SettingsFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_CreateFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_LevelCompletePopupFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_ReplayFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
}  // namespace tinto
