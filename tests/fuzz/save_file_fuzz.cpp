// The start-up reading of save.json: any bytes as the saved game of a game
// with three pictures (a real catalog picture and two small ones), through
// the quick scan, the JSON reader and the record loader, then the first use
// of every restored picture and the save on the way out. Whatever was read,
// the game must never write a saved game it cannot read back, nor drop the
// record of a picture it does not have.
#include <unistd.h>

#include <filesystem>
#include <set>

#include "tests/fuzz/fuzz_support.h"
#include "model/game_state.h"
#include "model/pref_keys.h"
#include "platform/json/json.h"
#include "platform/store/files.h"
#include "platform/store/prefs.h"

using namespace tinto;
namespace fs = std::filesystem;

namespace {

struct FuzzWorld {
  fs::path folder;
  std::vector<CategoryInfo> categories;
  Prefs prefs;
};

FuzzWorld* world = nullptr;

CategoryInfo Category(const std::string& name, std::vector<std::string> files) {
  CategoryInfo category;
  category.displayName = name;
  category.pictureFiles = std::move(files);
  return category;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  world = new FuzzWorld;
  // A folder in memory where there is one: every input is written and saved.
  const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  world->folder = base / ("tinto_fuzz_save_" + std::to_string(::getpid()));
  fs::create_directories(world->folder);
  const FileData apple = ReadWholeFile(fs::path(TINTO_SOURCE_DIR) / "content/pictures/food/food_apple.csv");
  world->categories.push_back(Category("FOOD", {apple.bytes}));
  world->categories.push_back(Category("SMALL", {"1\na1\nFalse,0\nFalse,0\n2,1\n0,1\n1,0,0\n0,0,1",
                                                 "1\na2\nTrue,5\nTrue,2\n3,2\n-1,0,0\n1,1,-1\n1,0,0\n0,0,1"}));
  world->prefs.SetInt(PrefKeys::FirstLaunch, 10);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(world->folder, ec)) fs::remove_all(entry.path(), ec);
  const fs::path save = world->folder / "save.json";
  fuzz::Require(bool(WriteFileAtomic(save, fuzz::Text(data, size))), "cannot write the input");

  GameState::Setup setup;
  setup.categoryInfos = world->categories;
  setup.dataFolder = world->folder;
  GameState game(std::move(setup));
  game.StartUp(&world->prefs);
  for (PictureInformation* picture : game.PlayedPictureInfos) {
    if (!picture->HasProgress()) continue;
    picture->Progress();
    picture->ColorsLeft();
    picture->PlayerProgress();
    picture->ProgressPercentage();
  }
  const bool saved = game.Save();

  fuzz::Require(saved, "the game could not save");
  const FileData written = ReadWholeFile(save);
  fuzz::Require(written.ok, "no saved game after a save");
  const json::Document document = json::Document::Parse(written.bytes);
  fuzz::Require(document.ok() && document.Root().IsObject(), "the game wrote a saved game it cannot read");

  // A record of a picture this game lacks goes back into the save, unless
  // the whole file was kept aside as unreadable.
  for (const auto& entry : fs::directory_iterator(world->folder, ec)) {
    if (entry.path().filename().string().starts_with("save.json.broken-")) return 0;
  }
  const json::Document input = json::Document::Parse(fuzz::Text(data, size));
  std::set<std::string> kept;
  for (const json::Node record : document.Root()["picture_infos"]) kept.insert(record["id"].AsString());
  for (const json::Node record : input.Root()["picture_infos"]) {
    if (!record.IsObject() || !record["id"].IsString()) continue;
    const std::string id = record["id"].AsString();
    if (id == "food_apple" || id == "a1" || id == "a2") continue;
    fuzz::Require(kept.count(id) > 0, "a record of a missing picture was dropped");
  }
  return 0;
}
