// A picture finished end to end in the real tinto program (headless): a
// script colors a small heart with taps, the magic wand and two bombs, then
// waits for the level-complete popup, closes it (which leads to the profile),
// opens the finished picture again from Done and watches the replay. The
// saved game, the finished-picture count and the screenshots are checked.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/files.h"
#include "tests/support/e2e_harness.h"

namespace tinto {
namespace {

using namespace e2e;

// Top row first: 1 the heart, 2 the background, 3 a highlight.
const char* const kHeart[] = {
    "................", "................", "...111....111...", "..11111..11111..",
    ".1133111111111..", ".1331111111111..", ".1311111111111..", ".1111111111111..",
    "..11111111111...", "...111111111....", "....1111111.....", ".....11111......",
    "......111.......", ".......1........", "................", "................",
};
constexpr int kSide = 16;
constexpr Color kRed = Color::RGBA8(232, 56, 84);

// The picture area's fit of a 16 x 16 picture: 40-unit cells in a 640-unit
// square centered in the area.
constexpr PictureFit kFit{kSide, kSide};
// The power-up buttons' centers in the script's y-down units.
constexpr int kButtonsY = 1544;
constexpr int kBombX = 270;
constexpr int kWandX = 540;
// The popup's close button, y down.
constexpr int kCloseX = 956;
constexpr int kCloseY = 471;

std::string PictureFile() {
  std::ostringstream text;
  text << "1\ne2e_heart\nFalse,0\nFalse,0\n" << kSide << "," << kSide << "\n";
  for (int y = 0; y < kSide; ++y) {
    const char* row = kHeart[kSide - 1 - y];
    for (int x = 0; x < kSide; ++x) text << (x ? "," : "") << (row[x] == '.' ? 1 : row[x] - '1');
    text << "\n";
  }
  text << kRed.r << "," << kRed.g << "," << kRed.b << "\n0.80,0.90,0.98\n1.0,0.80,0.86\n";
  return text.str();
}

std::string TapCell(int x, int y) { return kFit.Tap(x, y); }

// Share of the pixels in the middle 600 x 600 of the canvas that show the heart.
float RedShare(const Texture& shot) {
  int red = 0;
  int all = 0;
  for (int y = 660; y < 1260; y += 4) {
    for (int x = 240; x < 840; x += 4) {
      const Color c = shot.GetPixel(x, y);
      red += std::abs(c.r - kRed.r) < 0.02f && std::abs(c.g - kRed.g) < 0.02f &&
             std::abs(c.b - kRed.b) < 0.02f;
      ++all;
    }
  }
  return float(red) / float(all);
}

TEST(CompletionHeadless, HeartFinishedWithTapsWandAndBombsIsCountedReplayedAndOffered) {
  const Scratch folder("completion");
  folder.Write("heart.csv", PictureFile());
  auto shot = [&](const char* name) { return folder / name; };

  std::string script = "wait 0.5\n";
  for (auto [x, y] : {std::pair{3, 13}, {4, 13}, {2, 12}, {3, 12}}) script += TapCell(x, y);
  script += Tap(kWandX, kButtonsY) + TapCell(0, 0);   // the background
  script += Tap(kWandX, kButtonsY) + TapCell(3, 10);  // the highlight
  script += Tap(kBombX, kButtonsY) + TapCell(7, 6) + "wait 0.3\nscreenshot " + shot("bomb.png") + "\n";
  script += Tap(kBombX, kButtonsY) + TapCell(10, 10);
  // The cells the two bombs leave.
  for (auto [x, y] : {std::pair{1, 8}, {1, 9}, {1, 10}, {1, 11}, {2, 7}, {2, 8}, {2, 11}, {3, 9},
                      {4, 10}, {4, 12}, {5, 11}, {5, 12}, {5, 13}}) {
    script += TapCell(x, y);
  }
  script += "wait 1.7\nscreenshot " + shot("popup.png") + "\n";
  script += Tap(kCloseX, kCloseY) + "wait 1\nexpect screen profile\nexpect popup none\n";
  script += "tap @tab_done\nwait 0.5\ntap @done_grid/e2e_heart\nwait 4\nexpect screen game\n";
  script += "screenshot " + shot("replayed.png") + "\nquit\n";
  const Outcome play = folder.Play(script, {.args = {"--open", folder / "heart.csv"}, .mode = Mode::Headless}, "play");
  ASSERT_EQ(play.exitCode, 0) << play.output;

  const FileData saved = ReadWholeFile(folder.data() / "save.json");
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_NE(saved.bytes.find("\"completed\":true"), std::string::npos);
  EXPECT_NE(saved.bytes.find("\"bombs\":1,\"wands\":1,\"zooms\":3"), std::string::npos);
  const FileData prefs = ReadWholeFile(folder.data() / "prefs.txt");
  ASSERT_TRUE(prefs.ok) << prefs.error;
  EXPECT_NE(prefs.bytes.find("CountDonePictures=1\n"), std::string::npos) << prefs.bytes;

  const TexturePtr bomb = folder.Image("bomb.png");
  const TexturePtr popup = folder.Image("popup.png");
  const TexturePtr replayed = folder.Image("replayed.png");
  ASSERT_TRUE(bomb && popup && replayed);
  // The bomb's disc shows in the picture, the rest of the heart is still gray.
  const auto cellPixel = [&](int x, int y) {
    return bomb->GetPixel(int(kFit.CanvasX(float(x))), int(kFit.CanvasY(float(y))));
  };
  EXPECT_NEAR(cellPixel(7, 6).r, kRed.r, 0.02f);
  EXPECT_GT(std::abs(cellPixel(12, 11).r - kRed.r), 0.1f);
  // The popup shows the finished heart over a dimmed game: the top bar's
  // white is darkened.
  EXPECT_GT(RedShare(*popup), 0.2f);
  EXPECT_LT(popup->GetPixel(540, 1910).r, 0.8f);
  // Opened again from Done, the completion view's replay ends on the whole heart.
  EXPECT_GT(RedShare(*replayed), 0.2f);
  EXPECT_GT(replayed->GetPixel(540, 1910).r, 0.95f);
}

}  // namespace
}  // namespace tinto
