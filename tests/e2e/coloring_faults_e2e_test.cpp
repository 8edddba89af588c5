// Faults a new player ran into on the coloring screen, replayed by scripts in
// the real tinto program (headless): a slow swipe of the palette strip, the
// search zoom, a finished picture opened again and a finished secret picture
// played again. Each run is checked through its saved game or its
// screenshots.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/support/e2e_harness.h"

namespace tinto {
namespace {

using namespace e2e;

// The coloring screen on the canvas, y down as scripts count it: the
// picture area's middle, and the power-up row.
constexpr int kAreaMiddleY = 765;
constexpr int kZoomX = 810;
constexpr int kButtonsY = 1544;

class ColoringFaults : public ::testing::Test {
 protected:
  ColoringFaults() : folder_(std::string("faults_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

  fs::path data() const { return folder_.data(); }
  std::string Shot(const char* name) const { return folder_ / name; }

  // Runs the program on a picture (a catalog id or a file) with a script.
  void Play(const std::string& picture, const std::string& script) {
    const Outcome run = folder_.Play(script + "quit\n", {.args = {"--open", picture}, .mode = Mode::Headless}, "script");
    ASSERT_EQ(run.exitCode, 0) << run.output;
  }

  std::string Saved() const {
    const std::string saved = folder_.Read("data/save.json");
    EXPECT_FALSE(saved.empty()) << "no saved game";
    return saved;
  }

  TexturePtr Screenshot(const char* name) const { return folder_.Image(name); }

  Scratch folder_;
};

// The progress row of one cell in a saved record: "progress":[[row 0],...].
int SavedProgress(const std::string& saved, int x, int y) {
  size_t at = saved.find("\"progress\":[[");
  if (at == std::string::npos) return -99;
  at += 12;
  for (int row = 0; row < y; ++row) at = saved.find("],[", at) + 2;
  std::istringstream values(saved.substr(at + 1, saved.find(']', at) - at - 1));
  std::string value;
  for (int column = 0; std::getline(values, value, ','); ++column) {
    if (column == x) return std::stoi(value);
  }
  return -99;
}

// A 380-unit swipe of the strip used to leave it creeping for seconds: the
// swatch under the marker was not the color a tap painted with.
TEST_F(ColoringFaults, ASlowSwipeOfTheStripSelectsTheSwatchItLeavesUnderTheMarker) {
  // Swatch 6 of food_apple comes to rest under the marker; cell (3, 12) is
  // one of its cells, at x 220, y 745 in a 40-unit fit.
  Play("food_apple", "wait 1\ndrag 900 1800 300 1800 0.4\nwait 0.8\n" + Tap(220, 745) +
                         "screenshot " + Shot("swiped.png") + "\n");
  EXPECT_EQ(SavedProgress(Saved(), 3, 12), -1) << "the tap did not paint with swatch 6";
}

// The search zoom is paid when chosen and flies to a cell; the tap that
// follows colors as usual instead of paying a second time.
TEST_F(ColoringFaults, TheSearchZoomChargesOnce) {
  Play("food_apple", "wait 1\n" + Tap(kZoomX, kButtonsY) + "wait 0.7\n" + Tap(540, kAreaMiddleY));
  const std::string saved = Saved();
  EXPECT_NE(saved.find("\"bombs\":3,\"wands\":3,\"zooms\":2}"), std::string::npos) << saved;
}

// A finished picture opened again shows the finished mark in the top bar,
// not the last picture's "0%".
TEST_F(ColoringFaults, AFinishedPictureOpensWithItsFinishedMark) {
  const std::string picture = folder_ / "tiny.csv";
  folder_.Write("tiny.csv", "1\ne2e_tiny\nFalse,0\nFalse,0\n2,2\n0,0\n0,1\n0.9,0.2,0.2\n0.2,0.5,0.9");
  // Cells of 40 units around the area's middle; color 1 fills three cells,
  // color 2 the top right one, selected once color 1 is done.
  Play(picture, "wait 0.5\n" + Tap(520, 785) + Tap(560, 785) + Tap(520, 745) + "wait 0.5\n" + Tap(560, 745) +
                    "wait 2\n");
  ASSERT_NE(Saved().find("\"completed\":true"), std::string::npos);
  Play(picture, "wait 0.5\nscreenshot " + Shot("reopened.png") + "\n");
  const TexturePtr shot = Screenshot("reopened.png");
  ASSERT_NE(shot, nullptr);
  // The green disc of the mark, left of its check, in the middle of the bar
  // (the screenshot's rows count up from the bottom).
  const Color mark = shot->GetPixel(500, 1920 - 80);
  EXPECT_GT(mark.g, 0.6f);
  EXPECT_LT(mark.r, 0.5f);
  EXPECT_LT(mark.b, 0.3f);
}

// A finished secret picture played again is no longer secret and must not
// keep the faint lock of its last secret frame. The saved game holds
// food_bento (a secret picture of the catalog) with one cell left, the cell
// under the middle of the area once the secret zoom has flown in.
TEST_F(ColoringFaults, AFinishedSecretPicturePlayedAgainShowsNoLock) {
  const PictureGrid grid = ReadPictureGrid(fs::path(TINTO_SOURCE_DIR) / "content/pictures/food/food_bento.csv");
  ASSERT_GT(grid.width, 0);
  const int leftX = grid.width / 2;
  const int leftY = grid.height / 2;
  ASSERT_GE(grid.At(leftX, leftY), 0) << "the middle cell is blank";
  folder_.Write("data/save.json",
                "{\"picture_infos\":[" +
                    SavedRecord(grid, {.id = "food_bento", .uncolored = {{leftX, leftY}}, .unlocked = false,
                                       .isVideo = false}) +
                    "],\"bombs\":3,\"wands\":3,\"zooms\":3}");

  // The zoom flies in half a second after opening; the last cell then lies
  // just up and right of the area's middle, cells being 120 units.
  Play("food_bento", "wait 1.5\nscreenshot " + Shot("secret.png") + "\n" +
                         Tap(540 + 60, kAreaMiddleY - 60) + "wait 2.5\nscreenshot " +
                         Shot("popup.png") + "\n" + "tap @level_complete_popup/play_again\n" +
                         "wait 0.5\nexpect popup LevelCompletePopup\ntap @picture_choice_popup/confirm_yes\n" +
                         "wait 1.5\nscreenshot " + Shot("played_again.png") + "\n");
  const std::string saved = Saved();
  EXPECT_NE(saved.find("\"id\":\"food_bento\",\"completed\":false"), std::string::npos) << saved;
  const TexturePtr before = Screenshot("secret.png");
  const TexturePtr after = Screenshot("played_again.png");
  ASSERT_TRUE(before && after);
  // The lock is orange; the picture played again shows only its gray base
  // around the middle of the area.
  auto orangeShare = [](const Texture& shot) {
    int orange = 0;
    int all = 0;
    for (int y = 1155 - 200; y < 1155 + 200; y += 4) {
      for (int x = 340; x < 740; x += 4) {
        const Color c = shot.GetPixel(x, y);
        orange += c.r - c.b > 0.08f;
        ++all;
      }
    }
    return float(orange) / float(all);
  };
  EXPECT_GT(orangeShare(*before), 0.02f) << "the secret picture should show its lock";
  EXPECT_EQ(orangeShare(*after), 0.0f) << "the picture played again still shows the lock";
}

}  // namespace
}  // namespace tinto
