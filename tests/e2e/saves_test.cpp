// The saved game under the worst a desktop does to it, with the real tinto
// program: killed with SIGKILL at random moments while it colors a large
// picture and saves often, and playing on while the disk is full or the data
// folder is unusable. Nothing a finished save wrote may be lost, the game
// must go on, say once that it cannot save, and save again when it can.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/json/json.h"
#include "platform/store/files.h"
#include "tests/support/e2e_harness.h"

namespace tinto {
namespace {

using namespace e2e;

constexpr const char* kBig = "big_blocks";
constexpr int kSide = 160;

// A kSide x kSide picture whose every cell has the first color, so any tap
// on it colors a cell.
std::string BigPicture() {
  std::string text = "1\n" + std::string(kBig) + "\nFalse,0\nFalse,0\n" + std::to_string(kSide) + "," +
                     std::to_string(kSide) + "\n";
  std::string row;
  for (int x = 0; x < kSide; ++x) row += x ? ",0" : "0";
  for (int y = 0; y < kSide; ++y) text += row + "\n";
  return text + "0.2,0.5,0.9\n0.9,0.5,0.2\n";
}

// "tap X Y" (script units, y down) on the center of cell (x, y) at the first fit.
std::string TapCell(int x, int y) { return PictureFit{kSide, kSide}.Tap(x, y); }

// A script of rounds: a few taps on cells not tapped before, then a pause
// and a resume, which saves the game.
std::string ColoringScript(std::mt19937& rng, int rounds, int tapsPerRound, float waitSeconds) {
  std::uniform_int_distribution<int> cell(2, kSide - 3);
  std::string script = "wait 0.2\n";
  for (int r = 0; r < rounds; ++r) {
    for (int t = 0; t < tapsPerRound; ++t) script += TapCell(cell(rng), cell(rng)) + "wait 0.05\n";
    script += "pause\nresume\nwait " + std::to_string(waitSeconds) + "\n";
  }
  return script + "quit\n";
}

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string Read(const fs::path& path) {
  const FileData file = ReadWholeFile(path);
  return file.ok ? file.bytes : std::string();
}

// Starts tinto headless with the arguments, without its leak check;
// fileSizeLimit > 0 makes the disk "full" for it past that many bytes per
// file (writes then fail with EFBIG).
std::unique_ptr<Game> Start(const std::vector<std::string>& args, rlim_t fileSizeLimit = 0) {
  return std::make_unique<Game>(
      Launch{.args = args, .mode = Mode::Headless, .leakCheck = false, .fileSizeLimit = fileSizeLimit});
}

// The colored cells of each record in a saved game, by id; nullopt when the
// text is not a saved game.
std::optional<std::map<std::string, std::set<std::array<int, 3>>>> Records(const std::string& text) {
  const json::Document document = json::Document::Parse(text);
  if (!document.ok() || !document.Root().IsObject()) return std::nullopt;
  std::map<std::string, std::set<std::array<int, 3>>> records;
  for (const json::Node record : document.Root()["picture_infos"]) {
    auto& cells = records[std::string(record["id"].AsStringView())];
    for (const json::Node c : record["player_progress"]) cells.insert({c[0].AsInt(), c[1].AsInt(), c[2].AsInt()});
  }
  return records;
}

bool Holds(const std::set<std::array<int, 3>>& outer, const std::set<std::array<int, 3>>& inner) {
  return std::includes(outer.begin(), outer.end(), inner.begin(), inner.end());
}

// A record of a built-in picture with progress, which no run touches.
const std::string kAppleRecord =
    R"({"has_progress":false,"id":"food_apple","completed":true,"unlocked":true,"isvideo":false})";

TEST(SavedGameKills, EveryRecordAFinishedSaveWroteSurvivesSigkill) {
  const Scratch folder("kills");
  const fs::path data = folder.path() / "data";
  const fs::path picture = folder.path() / (std::string(kBig) + ".csv");
  Write(picture, BigPicture());
  Write(data / "save.json", "{\"picture_infos\":[" + kAppleRecord + "],\"bombs\":4,\"wands\":5,\"zooms\":6}");
  std::mt19937 rng(19);
  // Each kill lands at a random moment after the run's first finished save
  // (a save renames a new file into place), so it falls among the saves
  // whatever the start costs on a busy machine.
  std::uniform_int_distribution<int> killAfterMs(0, 1500);
  auto last = Records(Read(data / "save.json"));
  ASSERT_TRUE(last.has_value());
  auto inode = [&] {
    struct stat info {};
    return ::stat((data / "save.json").c_str(), &info) == 0 ? info.st_ino : ino_t(0);
  };
  int kills = 0;
  for (int run = 0; run < 25; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    Write(folder.path() / "play.txt", ColoringScript(rng, 100, 3, 0.05f));
    const ino_t before = inode();
    const std::unique_ptr<Game> game = Start({"--data-dir", data.string(), "--open", picture.string(), "--script",
                       (folder.path() / "play.txt").string()});
    ASSERT_GT(game->pid(), 0);
    bool running = true;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (running && inode() == before && std::chrono::steady_clock::now() < giveUp) running = game->Read(10);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMs(rng));
    while (running && std::chrono::steady_clock::now() < until) running = game->Read(5);
    if (running) {
      ::kill(game->pid(), SIGKILL);
      ++kills;
    }
    game->Finish(60);
    EXPECT_EQ(game->output().find("AddressSanitizer"), std::string::npos) << game->output();
    const std::string text = Read(data / "save.json");
    const auto now = Records(text);
    ASSERT_TRUE(now.has_value()) << "save.json does not parse after the kill: " << text.substr(0, 200);
    for (const auto& [id, cells] : *last) {
      ASSERT_TRUE(now->count(id)) << "the record of " << id << " is gone";
      EXPECT_TRUE(Holds(now->at(id), cells)) << "cells of " << id << " are gone";
    }
    last = now;
  }
  EXPECT_GE(kills, 12) << "most runs should have been killed, not finished";
  ASSERT_TRUE(last->count(kBig)) << "no save of the big picture ever finished";
  EXPECT_GT(last->at(kBig).size(), 20u);
}

TEST(SavedGameFullDisk, TheGameSaysOnceItCannotSaveKeepsTheLastGoodSaveAndSavesAgain) {
  const Scratch folder("full");
  const fs::path data = folder.path() / "data";
  const fs::path picture = folder.path() / (std::string(kBig) + ".csv");
  Write(picture, BigPicture());
  std::mt19937 rng(7);
  // A first run on a roomy disk leaves a good save with a few cells.
  Write(folder.path() / "first.txt", ColoringScript(rng, 2, 3, 0.1f));
  const std::unique_ptr<Game> first = Start({"--data-dir", data.string(), "--open", picture.string(), "--script",
                      (folder.path() / "first.txt").string()});
  ASSERT_EQ(first->Finish(120).exitCode, 0) << first->output();
  const std::string goodSave = Read(data / "save.json");
  const auto good = Records(goodSave);
  ASSERT_TRUE(good && good->count(kBig) && !good->at(kBig).empty()) << goodSave.substr(0, 200);

  // Now every file may hold 16 KB: the big picture's record needs more.
  Write(folder.path() / "play.txt", ColoringScript(rng, 100, 2, 0.2f));
  const std::unique_ptr<Game> game = Start({"--data-dir", data.string(), "--open", picture.string(), "--script",
                     (folder.path() / "play.txt").string()},
                    16 * 1024);
  const std::string failed = "notice: Your progress can't be saved: the disk is full";
  const std::string again = "notice: Progress saved again";
  ASSERT_TRUE(game->WaitFor(failed, 120)) << game->output();
  EXPECT_EQ(Read(data / "save.json"), goodSave) << "a failed save touched the last good one";
  // A few more failed saves go by without another notice.
  game->WaitFor("no such mark", 2);
  EXPECT_EQ(Read(data / "save.json"), goodSave);
  EXPECT_EQ(game->output().find(again), std::string::npos) << "saving cannot have worked yet";
  // Space comes back.
  rlimit roomy{};
  ASSERT_EQ(::prlimit(game->pid(), RLIMIT_FSIZE, nullptr, &roomy), 0);
  roomy.rlim_cur = roomy.rlim_max;
  ASSERT_EQ(::prlimit(game->pid(), RLIMIT_FSIZE, &roomy, nullptr), 0) << std::strerror(errno);
  EXPECT_TRUE(game->WaitFor(again, 120)) << game->output();
  // A window closed by the desktop: the game quits as usual, saving on the way.
  ::kill(game->pid(), SIGTERM);
  EXPECT_EQ(game->Finish(120).exitCode, 0) << game->output();
  size_t notices = 0;
  for (size_t at = game->output().find(failed); at != std::string::npos; at = game->output().find(failed, at + 1)) ++notices;
  EXPECT_EQ(notices, 1u) << game->output();
  const auto after = Records(Read(data / "save.json"));
  ASSERT_TRUE(after && after->count(kBig));
  EXPECT_TRUE(Holds(after->at(kBig), good->at(kBig)));
  EXPECT_GT(after->at(kBig).size(), good->at(kBig).size()) << "the cells of the full-disk run were not saved";
  // Nothing half-written is left beside the save.
  EXPECT_FALSE(fs::exists(data / "save.json.tmp"));
}

TEST(SavedGameFullDisk, AnUnusableDataFolderIsPlayedWithoutSavesAndSaidOnce) {
  const Scratch folder("unusable");
  // The data folder's name is taken by a file: nothing can be saved there.
  Write(folder.path() / "data", "a file, not a folder");
  std::mt19937 rng(3);
  Write(folder.path() / "play.txt", ColoringScript(rng, 5, 1, 0.1f));
  const std::unique_ptr<Game> game = Start({"--data-dir", (folder.path() / "data").string(), "--open", "food_apple", "--script",
                     (folder.path() / "play.txt").string()});
  EXPECT_EQ(game->Finish(120).exitCode, 0) << game->output();
  const std::string failed = "notice: Your progress can't be saved right now";
  const size_t first = game->output().find(failed);
  EXPECT_NE(first, std::string::npos) << game->output();
  EXPECT_EQ(game->output().find(failed, first + 1), std::string::npos) << game->output();
  EXPECT_EQ(Read(folder.path() / "data"), "a file, not a folder");
}

}  // namespace
}  // namespace tinto
