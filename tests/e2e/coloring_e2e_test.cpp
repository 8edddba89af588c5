// The coloring screen end to end: the real tinto program opens a picture in a
// window on a private X server, a script colors cells by tap and by drag,
// pinch-zooms, switches the theme and quits; the next start (headless) shows
// the same cells colored, from the saved game, in the light look.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/picture_information.h"
#include "platform/sdl/sdl_image_codec.h"
#include "platform/store/files.h"

namespace tinto {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPicture = "animals_bear";
// The coloring screen's picture area on the canvas (y up), as the screen
// configuration lays it out, and the tuning the fit uses.
constexpr float kAreaLeft = 0.0f;
constexpr float kAreaBottom = 550.0f;
constexpr float kAreaWidth = 1080.0f;
constexpr float kAreaHeight = 1210.0f;
constexpr float kCell = 120.0f;
constexpr float kPadding = 25.0f;
constexpr float kStartingCell = 40.0f;
// The theme button's center, in the script's y-down units.
constexpr int kThemeX = 844;
constexpr int kThemeY = 80;

struct Cell {
  int x = 0;
  int y = 0;
};

// Where a cell's center is on the canvas at zoom 1 (y up).
struct Fit {
  float scale = 1.0f;
  int xCells = 0;
  int yCells = 0;

  float CanvasX(int x) const {
    return kAreaLeft + kAreaWidth / 2 +
           ((float(x) + 0.5f) * kCell - float(xCells) * kCell / 2) * scale;
  }
  float CanvasY(int y) const {
    return kAreaBottom + kAreaHeight / 2 +
           ((float(y) + 0.5f) * kCell - float(yCells) * kCell / 2) * scale;
  }
  std::string Script(const char* verb, Cell c) const {
    return std::string(verb) + " " + std::to_string(int(std::lround(CanvasX(c.x)))) + " " +
           std::to_string(int(std::lround(1920.0f - CanvasY(c.y)))) + "\n";
  }
};

int Shell(const std::string& command) { return std::system(command.c_str()); }

bool Near(Color a, Color b) {
  return std::abs(a.r - b.r) < 3.0f / 255 && std::abs(a.g - b.g) < 3.0f / 255 &&
         std::abs(a.b - b.b) < 3.0f / 255;
}

TEST(ColoringWindow, CellsColoredByTapAndDragAreThereAtTheNextStart) {
  if (Shell("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path folder =
      fs::temp_directory_path() / ("tinto_e2e_coloring_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path data = folder / "data";

  const FileData file =
      ReadWholeFile(std::string(TINTO_SOURCE_DIR) + "/content/pictures/animals/animals_bear.csv");
  ASSERT_TRUE(file.ok) << file.error;
  PictureInformation picture(file.bytes);
  ASSERT_TRUE(picture.LoadPictureFile());
  Fit fit;
  fit.xCells = picture.XCells();
  fit.yCells = picture.YCells();
  fit.scale =
      std::min({(kAreaWidth - 2 * kPadding) / (kCell * float(fit.xCells)),
                (kAreaHeight - 2 * kPadding) / (kCell * float(fit.yCells)), kStartingCell / kCell});

  // Two cells of the first color to tap, and a row pair of it to drag over.
  std::vector<Cell> taps;
  Cell dragFrom, dragTo;
  bool haveDrag = false;
  for (int y = 0; y < fit.yCells; ++y) {
    for (int x = 0; x + 1 < fit.xCells; ++x) {
      if (picture.ColorNumbers()[y][x] != 0) continue;
      if (!haveDrag && picture.ColorNumbers()[y][x + 1] == 0 && y > fit.yCells / 2) {
        dragFrom = {x, y};
        dragTo = {x + 1, y};
        haveDrag = true;
      } else if (taps.size() < 2 && y < fit.yCells / 2) {
        taps.push_back({x, y});
      }
    }
  }
  ASSERT_EQ(taps.size(), 2u);
  ASSERT_TRUE(haveDrag);

  const fs::path windowShot = folder / "window.png";
  std::ofstream(folder / "play.txt")
      << "wait 0.3\n"
      << fit.Script("tap", taps[0]) << "wait 0.1\n"
      << fit.Script("tap", taps[1]) << "wait 0.1\n"
      << "# a long press turns into a drag that colors under the finger\n"
      << fit.Script("press", dragFrom) << "wait 1.2\n"
      << fit.Script("move", dragTo) << "wait 0.1\nrelease\nwait 0.1\n"
      << "# the theme first: zoomed in, the top menu fades away\n"
      << "tap " << kThemeX << " " << kThemeY << "\nwait 0.2\n"
      << "pinch 540 765 200 500 0.3\nwait 0.2\n"
      << "screenshot " << windowShot.string() << "\nquit\n";
  const std::string program = TINTO_PROGRAM;
  // The window run's leak check is off, as in the other window runs: a
  // loaded machine now and then makes it report a block no suppression can
  // name (its code is in no library loaded at exit).
  const std::string env = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ";
  const std::string log = " > " + (folder / "run.log").string() + " 2>&1";
  ASSERT_EQ(Shell(env + "xvfb-run -a -s '-screen 0 1280x1024x24' " + program +
                  " --size 540x960 --data-dir " + data.string() + " --open " + kPicture +
                  " --script " + (folder / "play.txt").string() + log),
            0);
  SdlImageCodec codec;
  const ImageDecodeResult window = codec.DecodeFile(windowShot.string());
  ASSERT_TRUE(window) << window.message;
  // The window ends in the dark look: the top bar at half the canvas' scale.
  EXPECT_TRUE(Near(window.texture->GetPixel(270, 955), Color::RGBA8(29, 26, 26)));

  // The saved game holds the picture's progress.
  const FileData saved = ReadWholeFile(data / "save.json");
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_NE(saved.bytes.find(std::string("\"id\":\"") + kPicture + "\""), std::string::npos);
  EXPECT_NE(saved.bytes.find("\"has_progress\":true"), std::string::npos) << saved.bytes;

  // The next start shows the same cells in their color, and the light look.
  const fs::path nextShot = folder / "next.png";
  ASSERT_EQ(Shell(env + program + " --data-dir " + data.string() + " --open " + kPicture +
                  " --screenshot " + nextShot.string() + " --frames 3" + log),
            0);
  const ImageDecodeResult next = codec.DecodeFile(nextShot.string());
  ASSERT_TRUE(next) << next.message;
  const Color first = picture.Colors()[0];
  auto shown = [&](Cell c) {
    return next.texture->GetPixel(int(fit.CanvasX(c.x)), int(fit.CanvasY(c.y)));
  };
  for (Cell c : {taps[0], taps[1], dragFrom, dragTo}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_TRUE(Near(shown(c), first));
  }
  const Color background = next.texture->GetPixel(10, 1500);
  EXPECT_TRUE(Near(background, Color::White()));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tinto
