// The menus' costs: start-up with the built-in 750-picture catalog and with
// a generated 3 000-picture one (world, saved game, the fourteen rows filled
// with their previews, the category tiles; the wait before the first filling
// left out), opening the 380-picture DAILY library (placeholders, tiles,
// previews, layout), and a frame of that library scrolling: its logic
// (input, Update, layout) with the allocations it makes, and the software
// renderer's drawing of it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "content/screens/tinto_scene.h"
#include "menus/category_list_item.h"
#include "menus/ui_controller.h"
#include "model/catalog.h"
#include "game/game_controller.h"
#include "platform/sdl/sdl_font.h"
#include "platform/sdl/sdl_image_codec.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "platform/testing/allocation_counter.h"
#include "platform/testing/test_host.h"
#include "platform/ui/scroll_view.h"

namespace tinto {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = TINTO_SOURCE_DIR "/content";

// A content folder whose catalog lists every built-in picture `copies`
// times over, each copy with an id of its own; the fonts and icons are the
// real ones.
fs::path GeneratedContent(int copies) {
  const fs::path folder = fs::temp_directory_path() / ("tinto_bench_menus_" + std::to_string(::getpid()));
  if (fs::exists(folder / "pictures/catalog.txt")) return folder;
  fs::create_directories(folder / "pictures/copies");
  fs::create_symlink(kContent / "assets", folder / "assets");
  const Catalog real = LoadCatalog(CatalogPathIn(kContent));
  std::ofstream list(folder / "pictures/catalog.txt");
  for (size_t c = 0; c < real.categories.size(); ++c) {
    list << "[" << real.categories[c].displayName << "]\n";
    for (int k = 0; k < copies; ++k) {
      for (size_t i = 0; i < real.categories[c].pictureFiles.size(); ++i) {
        std::string text = real.categories[c].pictureFiles[i];
        // The id is the file's second line.
        const size_t start = text.find('\n') + 1;
        const size_t end = text.find('\n', start);
        const std::string id = text.substr(start, end - start) + "_" + std::to_string(k);
        text.replace(start, end - start, id);
        const std::string name = "copies/" + id + ".csv";
        std::ofstream(folder / "pictures" / name) << text;
        list << name << "\n";
      }
    }
  }
  return folder;
}

struct World {
  SdlFontLibrary fonts{kContent.string()};
  SdlImageCodec codec;
  std::unique_ptr<TestHost> t;
  TintoScene scene;

  // Builds the game on the categories screen and runs the frames that fill
  // its rows.
  void Start(const fs::path& content) {
    t = std::make_unique<TestHost>();
    t->host.fonts = &fonts;
    t->host.imageCodec = &codec;
    SceneOptions options;
    options.contentDir = content;
    scene = BuildTintoScene(t->host, options);
    scene.menus.menus->firstFillDelaySeconds = 0.0f;
    t->Frames(2);
  }
  UIController& menus() { return *scene.menus.menus; }

  void OpenDailyLibrary() {
    const CategoryInfo& daily = scene.gameController->CategoryInfos().front();
    CategoryListItem::OpenLibrary(menus(), *scene.gameController, daily, nullptr,
                                  [this](const CategoryInfo& c) { menus().OnCategoryListItemClicked(c); });
    t->Frames(2);
  }
};

void BM_StartUp(benchmark::State& state) {
  const fs::path content = state.range(0) == 750 ? kContent : GeneratedContent(4);
  long pictures = 0;
  for (auto _ : state) {
    World world;
    world.Start(content);
    pictures = long(world.scene.gameController->PictureInfos.size());
    state.PauseTiming();
    world.t.reset();
    state.ResumeTiming();
  }
  state.counters["pictures"] = double(pictures);
}
BENCHMARK(BM_StartUp)->ArgName("catalog")->Arg(750)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenDailyLibrary(benchmark::State& state) {
  long tiles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    World world;
    world.Start(kContent);
    state.ResumeTiming();
    world.OpenDailyLibrary();
    tiles = long(world.menus().libraryListItems.size());
    state.PauseTiming();
    world.t.reset();
    state.ResumeTiming();
  }
  state.counters["tiles"] = double(tiles);
}
BENCHMARK(BM_OpenDailyLibrary)->Unit(benchmark::kMillisecond)->Iterations(5);

// A finger dragging the library up and down, one move a frame; with
// draw = 1 the software renderer draws every frame into a 1080 x 1920 target.
void BM_LibraryScrollFrame(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  SdlWindow window;
  std::unique_ptr<SdlRenderer> renderer;
  World world;
  double drawSeconds = 0.0;
  if (draw) {
    WindowOptions options;
    options.headless = true;
    options.width = 1080;
    options.height = 1920;
    std::string error;
    if (!window.Open(options, error)) {
      state.SkipWithError("no headless renderer");
      return;
    }
    renderer = std::make_unique<SdlRenderer>(window.renderer(), window.surface());
  }
  world.Start(kContent);
  if (renderer) {
    world.t->host.drawHook = [&](Host& host) {
      const auto start = std::chrono::steady_clock::now();
      renderer->DrawFrame(*host.root(), Letterbox::Fit(1080, 1920));
      drawSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
  }
  world.OpenDailyLibrary();
  TestHost& t = *world.t;
  const Vec2 middle{540.0f, 1000.0f};
  t.host.PointerDown(0, middle);
  long frame = 0;
  auto step = [&] {
    // Up and back over 1200 units, 40 a frame.
    const long f = frame % 60;
    const float dy = float(f < 30 ? f : 60 - f) * 40.0f;
    t.host.PointerMove(0, middle + Vec2{0.0f, dy});
    t.Frames(1);
    ++frame;
  };
  for (int i = 0; i < 120; ++i) step();  // warm: every list has met its size
  drawSeconds = 0.0;
  const long before = AllocationCount().load();
  long frames = 0;
  for (auto _ : state) {
    step();
    ++frames;
  }
  state.counters["allocs"] = double(AllocationCount().load() - before) / double(frames);
  if (draw) state.counters["draw_ms"] = drawSeconds * 1000.0 / double(frames);
}
BENCHMARK(BM_LibraryScrollFrame)->ArgName("draw")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tinto
