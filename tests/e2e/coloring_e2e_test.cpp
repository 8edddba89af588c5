// The coloring screen end to end: the real tinto program opens a picture in a
// window on a private X server, a script colors cells by tap and by drag,
// pinch-zooms, switches the theme and quits; the next start (headless) shows
// the same cells colored, from the saved game, in the light look.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/picture_information.h"
#include "platform/store/files.h"
#include "tests/support/e2e_harness.h"

namespace tinto {
namespace {

using namespace e2e;

constexpr const char* kPicture = "animals_bear";
// The theme button's center, in the script's y-down units.
constexpr int kThemeX = 844;
constexpr int kThemeY = 80;

struct Cell {
  int x = 0;
  int y = 0;
};

bool Near(Color a, Color b) {
  return std::abs(a.r - b.r) < 3.0f / 255 && std::abs(a.g - b.g) < 3.0f / 255 &&
         std::abs(a.b - b.b) < 3.0f / 255;
}

TEST(ColoringWindow, CellsColoredByTapAndDragAreThereAtTheNextStart) {
  TINTO_E2E_NEEDS_WINDOWS();
  const Scratch folder("coloring");

  const FileData file =
      ReadWholeFile(std::string(TINTO_SOURCE_DIR) + "/content/pictures/animals/animals_bear.csv");
  ASSERT_TRUE(file.ok) << file.error;
  PictureInformation picture(file.bytes);
  ASSERT_TRUE(picture.LoadPictureFile());
  const PictureFit fit{picture.XCells(), picture.YCells()};

  // Two cells of the first color to tap, and a row pair of it to drag over.
  std::vector<Cell> taps;
  Cell dragFrom, dragTo;
  bool haveDrag = false;
  for (int y = 0; y < fit.height; ++y) {
    for (int x = 0; x + 1 < fit.width; ++x) {
      if (picture.ColorNumbers()[y][x] != 0) continue;
      if (!haveDrag && picture.ColorNumbers()[y][x + 1] == 0 && y > fit.height / 2) {
        dragFrom = {x, y};
        dragTo = {x + 1, y};
        haveDrag = true;
      } else if (taps.size() < 2 && y < fit.height / 2) {
        taps.push_back({x, y});
      }
    }
  }
  ASSERT_EQ(taps.size(), 2u);
  ASSERT_TRUE(haveDrag);

  const std::string script = "wait 0.3\n" + fit.Line("tap", taps[0].x, taps[0].y) + "wait 0.1\n" +
                             fit.Line("tap", taps[1].x, taps[1].y) + "wait 0.1\n" +
                             "# a long press turns into a drag that colors under the finger\n" +
                             fit.Line("press", dragFrom.x, dragFrom.y) + "wait 1.2\n" +
                             fit.Line("move", dragTo.x, dragTo.y) + "wait 0.1\nrelease\nwait 0.1\n" +
                             "# the theme first: zoomed in, the top menu fades away\n" + Tap(kThemeX, kThemeY) +
                             "wait 0.2\npinch 540 765 200 500 0.3\nwait 0.2\n" + "screenshot " +
                             (folder / "window.png") + "\nquit\n";
  const Outcome play =
      folder.Play(script, {.args = {"--size", "540x960", "--open", kPicture}, .mode = Mode::Window}, "play");
  ASSERT_EQ(play.exitCode, 0) << play.output;
  const TexturePtr window = folder.Image("window.png");
  ASSERT_TRUE(window);
  // The window ends in the dark look: the top bar at half the canvas' scale.
  EXPECT_TRUE(Near(window->GetPixel(270, 955), Color::RGBA8(29, 26, 26)));

  // The saved game holds the picture's progress.
  const FileData saved = ReadWholeFile(folder.data() / "save.json");
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_NE(saved.bytes.find(std::string("\"id\":\"") + kPicture + "\""), std::string::npos);
  EXPECT_NE(saved.bytes.find("\"has_progress\":true"), std::string::npos) << saved.bytes;

  // The next start shows the same cells in their color, and the light look.
  const Outcome again = RunGame({.args = {"--data-dir", folder.data().string(), "--open", kPicture, "--screenshot",
                                      folder / "next.png", "--frames", "3"},
                             .leakCheck = false});
  ASSERT_EQ(again.exitCode, 0) << again.output;
  const TexturePtr next = folder.Image("next.png");
  ASSERT_TRUE(next);
  const Color first = picture.Colors()[0];
  auto shown = [&](Cell c) {
    return next->GetPixel(int(fit.CanvasX(float(c.x))), int(fit.CanvasY(float(c.y))));
  };
  for (Cell c : {taps[0], taps[1], dragFrom, dragTo}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_TRUE(Near(shown(c), first));
  }
  const Color background = next->GetPixel(10, 1500);
  EXPECT_TRUE(Near(background, Color::White()));
}

}  // namespace
}  // namespace tinto
