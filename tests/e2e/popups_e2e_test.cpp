// The popups and the ways back in the real tinto program (headless),
// asserted with expect at every step. A player with a saved game (one
// picture a single cell from finished, one finished in an earlier game)
// goes from the categories to the library, finishes the picture with a
// bomb, continues from the level-complete popup to the profile and back to
// the overview, opens the earlier picture's choice popup, starts it over,
// comes back, and finds that the back key does nothing on the overview.
// Then one run for each popup that only a failure opens: a save that
// cannot be written, and a video asked for offline.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/files.h"
#include "tests/support/e2e_harness.h"

namespace tinto {
namespace {

using namespace e2e;

class PopupsRun : public ::testing::Test {
 protected:
  PopupsRun() : folder_(std::string("popups_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

  std::string Shot(const std::string& name) const { return folder_ / name; }
  fs::path Data() const { return folder_.data(); }

  // Runs the script; a failed expect ends the run with status 3 and the
  // line that failed in the log.
  void Run(const std::string& script, std::vector<std::string> args = {}, std::vector<std::string> env = {}) {
    const Outcome run = folder_.Play(script, {.args = std::move(args), .mode = Mode::Headless, .env = std::move(env)}, "script");
    EXPECT_EQ(run.exitCode, 0) << run.output;
  }

  TexturePtr Read(const std::string& path) { return folder_.Image(path); }

  // A 16 x 16 picture of one color, finished by one wand.
  std::string PictureFile() const {
    std::ostringstream text;
    text << "1\ne2e_red\nFalse,0\nFalse,0\n16,16\n";
    for (int y = 0; y < 16; ++y) text << "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n";
    text << "0.91,0.22,0.33\n";
    folder_.Write("red.csv", text.str());
    return folder_ / "red.csv";
  }

  Scratch folder_;
};

// The saved record of a catalog picture colored but for the cell nearest
// its middle.
std::string OneCellLeft(const std::string& id, const fs::path& file) {
  const PictureGrid grid = ReadPictureGrid(file);
  int leftX = -1, leftY = -1;
  double nearest = 1e9;
  for (int y = 0; y < grid.height; ++y) {
    for (int x = 0; x < grid.width; ++x) {
      const double d = std::hypot(x - grid.width / 2.0, y - grid.height / 2.0);
      if (grid.At(x, y) >= 0 && d < nearest) {
        nearest = d;
        leftX = x;
        leftY = y;
      }
    }
  }
  return SavedRecord(grid, {.id = id, .uncolored = {{leftX, leftY}}});
}

TEST_F(PopupsRun, FromTheCategoriesToAFinishedPictureAndEveryWayBack) {
  // A first start accepts the agreement; the saved game comes after it.
  Run("wait 1.5\ntap @accept\nwait 4\ntap @tutorial_skip\nwait 0.5\nexpect tutorial none\nquit\n");
  const fs::path food = fs::path(TINTO_SOURCE_DIR) / "content/pictures/food";
  std::ofstream(Data() / "save.json")
      << "{\"picture_infos\":[" << OneCellLeft("food_strawberry", food / "food_strawberry.csv")
      << ",{\"has_progress\":false,\"id\":\"food_apple\",\"completed\":true,\"unlocked\":true,"
         "\"isvideo\":true}],\"bombs\":3,\"wands\":3,\"zooms\":3}";

  const std::string script =
      "wait 4\nexpect screen categories\nexpect flag isCategory\nexpect popup none\n"
      "tap @category_FOOD/see_all\nwait 1\nexpect screen library\nexpect flag isLibrary\n"
      "tap @library_grid/food_strawberry\nwait 1\nexpect screen game\nexpect flag isSound\n"
      "# the bomb colors the last cell; the popup follows a second later\n"
      "tap @bomb\nwait 0.2\ntap 540 765\nwait 2\nexpect popup level_complete_popup\n"
      "wait 1\nscreenshot " + Shot("level_complete.png") + "\n"
      "tap @level_complete_popup/continue\nwait 1\nexpect popup none\nexpect screen profile\n"
      "expect flag isProfile\n"
      "tap @tab_library\nwait 1\nexpect screen categories\nexpect flag isCategory\n"
      "# a picture finished in an earlier game asks what to do\n"
      "tap @row_1_tiles/food_apple\nwait 0.6\nexpect popup LevelCompletePopup\n"
      "screenshot " + Shot("choice.png") + "\n"
      "tap @picture_choice_popup/choice_restart\nwait 0.2\nexpect popup LevelCompletePopup\n"
      "tap @picture_choice_popup/confirm_yes\nwait 1\nexpect popup none\nexpect screen game\n"
      "expect flag isSound\n"
      "tap @GameScreen/back\nwait 1\nexpect screen categories\nexpect flag isCategory\n"
      "key Escape\nwait 0.6\nexpect screen categories\nexpect flag isCategory\nexpect popup none\n"
      "quit\n";
  Run(script);
  const FileData saved = ReadWholeFile(Data() / "save.json");
  ASSERT_TRUE(saved.ok);
  // The strawberry is finished; the apple starts over.
  EXPECT_NE(saved.bytes.find("\"id\":\"food_strawberry\",\"completed\":true"), std::string::npos)
      << saved.bytes;
  EXPECT_NE(saved.bytes.find("\"id\":\"food_apple\",\"completed\":false"), std::string::npos)
      << saved.bytes;
  for (const char* shot : {"level_complete.png", "choice.png"}) {
    const TexturePtr image = Read(Shot(shot));
    ASSERT_TRUE(image) << shot;
    EXPECT_GT(image->GetPixel(540, 1300).r, 0.9f) << shot;  // the card
    EXPECT_LT(image->GetPixel(10, 960).r, 0.8f) << shot;    // the dimmed backdrop
  }
}

TEST_F(PopupsRun, ASaveThatCannotBeWrittenAndAVideoAskedForOfflineOpenTheirPopups) {
  // The share image goes into data/images: a file there fails every save.
  fs::create_directories(Data());
  std::ofstream(Data() / "images") << "not a folder";
  Run("wait 0.5\ntap 540 1544\ntap 540 765\nwait 2.5\nexpect popup level_complete_popup\n"
      "tap @level_complete_popup/save\nwait 0.6\nexpect popup permissions_popup\n"
      "screenshot " + Shot("save_failed.png") + "\ntap @permissions_popup/ok\nwait 0.6\n"
      "expect popup level_complete_popup\nexpect screen game\nquit\n",
      {"--open", PictureFile()});

  // Out of bombs, offline: the video's offer answers that the network is missing.
  std::string offline = "wait 0.5\n";
  for (const char* cell : {"tap 540 765\n", "tap 400 600\n", "tap 700 900\n"}) {
    offline += std::string("tap @bomb\n") + cell + "wait 0.3\n";
  }
  offline += "tap @bomb\nwait 0.6\nexpect popup watch_video_bombs\ntap @watch_video_bombs/watch\n"
             "wait 0.5\nexpect popup not_reachable\nscreenshot " + Shot("offline.png") + "\n"
             "tap @not_reachable/ok\nwait 0.6\nexpect popup none\nexpect screen game\n"
             "expect flag isSound\nquit\n";
  Run(offline, {"--open", "food_apple"}, {"TINTO_OFFLINE=1"});
  for (const char* shot : {"save_failed.png", "offline.png"}) {
    const TexturePtr image = Read(Shot(shot));
    ASSERT_TRUE(image) << shot;
    EXPECT_GT(image->GetPixel(540, 960).r, 0.9f) << shot;
    EXPECT_LT(image->GetPixel(10, 960).r, 0.8f) << shot;
  }
}

}  // namespace
}  // namespace tinto
