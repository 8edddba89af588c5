// Benchmarks of the picture model: restoring and writing the saved game of a
// well-played catalog, and building the coloring screen's layers of the
// largest picture.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>

#include "model/game_state.h"
#include "model/pref_keys.h"
#include "model/texture_controller.h"
#include "model/utilities.h"
#include "platform/json/json.h"
#include "platform/store/prefs.h"
#include "platform/testing/test_host.h"

namespace tinto {
namespace {

// A side x side picture with the given number of colors and no blank cells.
std::string MakePicture(const std::string& id, int side, int colors, uint32_t seed) {
  // Builds the text in the order the parser reads it: header lines, size, rows of cells, then
  // colors. The generator's sequence is fixed by the standard, so one seed gives the same picture
  // on every run and platform; a plain remainder is used because the library distributions may
  // differ between implementations.
  std::mt19937 random(seed);
  std::string text = "1\n";
  text += id;
  text += "\nFalse,0\nFalse,0\n";
  text += std::to_string(side);
  text += ',';
  text += std::to_string(side);
  text += '\n';
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      if (x > 0) text += ',';
      text += std::to_string(int(random() % uint32_t(colors)));
    }
    text += '\n';
  }
  // The line break goes before each color but the first, so the text ends without an empty line.
  for (int c = 0; c < colors; ++c) {
    if (c > 0) text += '\n';
    // Red steps by 37 and wraps at 255: color 6 gives 222/255, color 7 gives 259 % 255 = 4, so
    // 4/255. As 37 and 255 share no factor, no red repeats within 255 colors.
    text += std::to_string((c * 37 % 255) / 255.0);
    text += ",0.5019608,";
    text += std::to_string(c / double(colors));
  }
  return text;
}

// Used both to write the ids and to look them up in PlayedCatalog, so the two always agree.
std::string PictureId(int i) {
  std::string id = "pic_";
  id += std::to_string(i);
  return id;
}

// 1 500 pictures in 14 categories; the first 300 are 100 x 100 and played to
// the end, with full replay records, so the saved game holds 3 million cells.
struct PlayedCatalog {
  std::filesystem::path folder;
  Prefs prefs;
  std::unique_ptr<GameState> game;

  PlayedCatalog() {
    // The process id keeps two runs at the same time out of each other's folder.
    folder = std::filesystem::temp_directory_path() / ("tinto_bench_model_" + std::to_string(int(getpid())));
    std::filesystem::remove_all(folder);
    prefs.SetInt(PrefKeys::FirstLaunch, 10);
    GameState::Setup setup;
    setup.dataFolder = folder;
    // The categories must exist before the next loop, which indexes them by i % 14.
    for (int k = 0; k < 14; ++k) setup.categoryInfos.emplace_back().displayName = std::to_string(k);
    for (int i = 0; i < 1500; ++i) {
      const int side = i < 300 ? 100 : 64;
      // Pictures are dealt out in turn, so picture 15 lands in category 1. The index is also the
      // seed, which makes the cells differ from picture to picture.
      setup.categoryInfos[size_t(i % 14)].pictureFiles.push_back(
          MakePicture(PictureId(i), side, 20, uint32_t(i)));
    }
    game = std::make_unique<GameState>(std::move(setup));
    game->StartUp(&prefs);
    // Found by id, because dealing the pictures out over categories means that PictureInfos need
    // not follow the numbering. at() throws if an id is absent.
    std::unordered_map<std::string, PictureInformation*> byId;
    for (PictureInformation* pic : game->PictureInfos) byId[pic->Id()] = pic;
    for (int i = 0; i < 300; ++i) {
      PictureInformation* pic = byId.at(PictureId(i));
      CellGrid& progress = pic->Progress();
      for (int y = 0; y < pic->YCells(); ++y) {
        for (int x = 0; x < pic->XCells(); ++x) {
          // The cell's color is recorded before the next line overwrites it with -1; the other way
          // round every record would hold -1. Records are x first, the grid is indexed y first.
          pic->PlayerProgress().push_back({x, y, progress[size_t(y)][size_t(x)]});
          progress[size_t(y)][size_t(x)] = -1;
        }
      }
      // The counts of cells left have to match the grid, which now has none.
      for (int& left : pic->ColorsLeft()) left = 0;
      pic->SetCompleted(true);
      game->AddPlayedPicture(pic);
    }
    // Writes the save.json that the load and parse benchmarks read.
    game->Save();
  }
  ~PlayedCatalog() { std::filesystem::remove_all(folder); }
};

// Built on the first call and shared by the benchmarks that use it, which call it before their
// timed loop so the long set-up is not measured. Changes one benchmark makes are seen by the next;
// the folder goes at program exit.
PlayedCatalog& Catalog() {
  static PlayedCatalog catalog;
  return catalog;
}

void BM_LoadPlayedCatalog(benchmark::State& state) {
  PlayedCatalog& catalog = Catalog();
  state.counters["save_MB"] = double(std::filesystem::file_size(catalog.folder / "save.json")) / 1e6;
  for (auto _ : state) {
    catalog.game->Load();
    benchmark::DoNotOptimize(catalog.game->PlayedPictureInfos.data());
  }
  // A load that dropped records would look fast, and one that piled them up over iterations would
  // look slow; both end with a count other than 300.
  if (catalog.game->PlayedPictureInfos.size() != 300) state.SkipWithError("records were lost");
}
BENCHMARK(BM_LoadPlayedCatalog)->Unit(benchmark::kMillisecond);

void BM_SavePlayedCatalog(benchmark::State& state) {
  PlayedCatalog& catalog = Catalog();
  for (auto _ : state) {
    if (!catalog.game->Save()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SavePlayedCatalog)->Unit(benchmark::kMillisecond);

// The same after every played picture was opened once, so each record is
// written from its lists rather than from the text read at start.
void BM_SavePlayedCatalogOpened(benchmark::State& state) {
  PlayedCatalog& catalog = Catalog();
  // Done outside the timed loop, so only the writing is measured. The pictures stay opened in the
  // shared catalog.
  for (PictureInformation* pic : catalog.game->PlayedPictureInfos) pic->Progress();
  for (auto _ : state) {
    if (!catalog.game->Save()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SavePlayedCatalogOpened)->Unit(benchmark::kMillisecond);

void BM_LoadGameTextures500(benchmark::State& state) {
  PictureInformation pic(MakePicture("big", 500, 50, 7));
  // Parsed once beforehand, so the loop times the layers alone.
  pic.LoadPictureFile();
  TextureController builder;
  for (auto _ : state) {
    auto layers = builder.LoadGameTextures(pic, 0.4f, 0.5f, 0.3f);
    benchmark::DoNotOptimize(layers.data());
  }
}
BENCHMARK(BM_LoadGameTextures500)->Unit(benchmark::kMillisecond);

void BM_ParsePicture500(benchmark::State& state) {
  const std::string text = MakePicture("big", 500, 50, 7);
  for (auto _ : state) {
    // A new object each time, so no iteration can reuse cells parsed by an earlier one.
    PictureInformation pic(text);
    benchmark::DoNotOptimize(pic.LoadPictureFile());
  }
}
BENCHMARK(BM_ParsePicture500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tinto

namespace tinto {
namespace {

// The part of a save that makes the text: the records are gathered and converted, but no file is
// written. Set against the save benchmarks, it shows how much of their time is text.
void BM_SaveTextOnly(benchmark::State& state) {
  PlayedCatalog& catalog = Catalog();
  for (auto _ : state) {
    JsonValue root = JsonValue::Object();
    JsonValue& records = root.Add("picture_infos", JsonValue::Array());
    for (PictureInformation* pic : catalog.game->PlayedPictureInfos) records.Push(pic->GetSaveData());
    auto text = Utilities::ConvertToJsonString(root, false);
    benchmark::DoNotOptimize(text->data());
  }
}
BENCHMARK(BM_SaveTextOnly)->Unit(benchmark::kMillisecond);

void BM_JsonParseOnly(benchmark::State& state) {
  PlayedCatalog& catalog = Catalog();
  std::ifstream in(catalog.folder / "save.json", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration. The file is read before the loop, so disk time stays out and no GameState is
  // rebuilt.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (auto _ : state) {
    auto doc = json::Document::Parse(text);
    benchmark::DoNotOptimize(doc.ok());
  }
}
BENCHMARK(BM_JsonParseOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tinto
