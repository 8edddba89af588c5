// The menus' costs: start-up with the built-in 750-picture catalog and with
// a generated 3 000-picture one (world, saved game, the fourteen rows filled
// with their previews, the category tiles; the wait before the first filling
// left out), start-up on 30 000 pictures with and without a saved record for
// each, Save with 3 000 records, opening the 380-picture DAILY library (placeholders, tiles,
// previews, layout), and a frame of that library scrolling: its logic
// (input, Update, layout) with the allocations it makes, and the software
// renderer's drawing of it.
#include <benchmark/benchmark.h>

#include <algorithm>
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
  const fs::path folder = fs::temp_directory_path() / ("tinto_bench_menus_" + std::to_string(::getpid()) + "_" + std::to_string(copies));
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
  // its rows; with a data folder, on the saved game in it.
  void Start(const fs::path& content, const fs::path& data = {}) {
    t = std::make_unique<TestHost>();
    t->host.fonts = &fonts;
    t->host.imageCodec = &codec;
    SceneOptions options;
    options.contentDir = content;
    options.dataFolder = data;
    scene = BuildTintoScene(t->host, options);
    scene.menus.menus->lists().SetFirstFillDelay(0.0f);
    t->Frames(2);
  }
  UIController& menus() { return *scene.menus.menus; }

  void OpenDailyLibrary() {
    const CategoryInfo& daily = scene.gameController->State().CategoryInfos().front();
    CategoryListItem::OpenLibrary(menus(), *scene.menus.navigator, daily, nullptr,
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
    pictures = long(world.scene.gameController->State().PictureInfos.size());
    state.PauseTiming();
    world.t.reset();
    state.ResumeTiming();
  }
  state.counters["pictures"] = double(pictures);
}
BENCHMARK(BM_StartUp)->ArgName("catalog")->Arg(750)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(5);

// A data folder whose saved game holds `records` pictures in progress, the
// first of the catalog in `content`: each with its grid and its first
// twenty cells colored, as a player who tried many pictures leaves them.
fs::path SavedGameWithRecords(const fs::path& content, int records) {
  const fs::path data = fs::temp_directory_path() /
                        ("tinto_bench_save_" + std::to_string(::getpid()) + "_" + std::to_string(records));
  if (fs::exists(data / "save.json")) return data;
  fs::create_directories(data);
  World world;
  world.Start(content, data);
  GameState& game = world.scene.gameController->State();
  const int count = std::min(records, int(game.PictureInfos.size()));
  for (int i = 0; i < count; ++i) {
    PictureInformation* pic = game.PictureInfos[size_t(i)];
    CellGrid& progress = pic->Progress();
    int colored = 0;
    for (int y = 0; y < pic->YCells() && colored < 20; ++y) {
      for (int x = 0; x < pic->XCells() && colored < 20; ++x) {
        if (progress[size_t(y)][size_t(x)] < 0) continue;
        const int color = progress[size_t(y)][size_t(x)];
        pic->PlayerProgress().push_back({x, y, color});
        progress[size_t(y)][size_t(x)] = -1;
        std::vector<int>& left = pic->ColorsLeft();
        if (size_t(color) < left.size() && left[size_t(color)] > 0) --left[size_t(color)];
        ++colored;
      }
    }
    game.AddPlayedPicture(pic);
  }
  game.Save();
  return data;
}

// Start-up on the 30 000-picture catalog with no saved game and with a
// record for every picture: what the records add.
void BM_StartUpWithRecords(benchmark::State& state) {
  const fs::path content = GeneratedContent(40);
  const fs::path data = state.range(0) > 0 ? SavedGameWithRecords(content, int(state.range(0))) : fs::path();
  long played = 0;
  for (auto _ : state) {
    World world;
    world.Start(content, data);
    played = long(world.scene.gameController->State().PlayedPictureInfos.size());
    state.PauseTiming();
    world.t.reset();
    state.ResumeTiming();
  }
  state.counters["records"] = double(played);
  if (!data.empty()) state.counters["save_MB"] = double(fs::file_size(data / "save.json")) / 1e6;
}
BENCHMARK(BM_StartUpWithRecords)->ArgName("records")->Arg(0)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Save with 3 000 records, right after start-up (the records as read) and
// after every one was opened (each written from its lists).
void BM_SaveWithRecords(benchmark::State& state) {
  const fs::path content = GeneratedContent(40);
  const fs::path data = SavedGameWithRecords(content, 3000);
  World world;
  world.Start(content, data);
  GameState& game = world.scene.gameController->State();
  if (state.range(0) != 0) {
    for (PictureInformation* pic : game.PlayedPictureInfos) pic->Progress();
  }
  for (auto _ : state) {
    if (!game.Save()) state.SkipWithError("save failed");
  }
  state.counters["records"] = double(game.PlayedPictureInfos.size());
  state.counters["save_MB"] = double(fs::file_size(data / "save.json")) / 1e6;
}
BENCHMARK(BM_SaveWithRecords)->ArgName("opened")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OpenDailyLibrary(benchmark::State& state) {
  long tiles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    World world;
    world.Start(kContent);
    state.ResumeTiming();
    world.OpenDailyLibrary();
    tiles = long(world.menus().lists().LibraryTiles().size());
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
