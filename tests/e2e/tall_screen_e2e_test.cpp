// Phones taller than 9:16, end to end: the real tinto program on a canvas
// whose height follows the window's shape. The bars stay at the top and the
// bottom, the lists and the picture area take the height between them,
// popups sit in the middle and the tutorial's cut-outs follow their
// controls. Every place is asserted with "expect rect" (canvas units, y down).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/e2e_harness.h"

namespace tinto {
namespace {

using namespace e2e;

class TallScreen : public ::testing::Test {
 protected:
  TallScreen() : folder_(std::string("tall_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

  // Plays the script on a fresh data folder, of a player past the agreement
  // and the tutorial unless firstStart; a failed expect ends the run with
  // status 3 and names what it found.
  void Play(const std::string& script, std::vector<std::string> options, bool firstStart = false,
            bool window = false) {
    const std::string name = "run" + std::to_string(++runs_);
    const fs::path data = folder_.path() / name;
    fs::create_directories(data);
    if (!firstStart) folder_.Write(data / "prefs.txt", kReturningPlayerPrefs);
    options.insert(options.end(), {"--now", "2027-01-04 10:00:00", "--data-dir", data.string()});
    const Outcome run = folder_.Play(
        script, {.args = options, .mode = window ? Mode::Window : Mode::Headless, .screen = "1200x2600x24"}, name);
    EXPECT_EQ(run.exitCode, 0) << run.output;
  }

  Scratch folder_;
  int runs_ = 0;
};

// The canvas is 1080 across and as tall as the output's shape, from 9:16 to
// 9:21; a wider output keeps the 9:16 canvas, a taller one the 9:21 canvas.
// The bottom bar tells which: it sits on the canvas's bottom edge.
TEST_F(TallScreen, TheCanvasHeightFollowsTheShapeBetweenNineBySixteenAndNineByTwentyOne) {
  const struct {
    const char* size;
    int bottom;
  } cases[] = {
      {"1080x1920", 1920}, {"540x1170", 2340}, {"1080x2520", 2520},
      {"1080x3000", 2520}, {"1600x1920", 1920}, {"412x915", 2399},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string bar = std::to_string(c.bottom - 180) + " 1080 " + std::to_string(c.bottom);
    Play("wait 5\nexpect screen categories\nexpect rect @bottom_bar 0 " + bar +
             "\nexpect rect @tab_profile 720 " + bar + "\nexpect rect @CategoriesScreen/header 0 0 1080 160\n",
         {"--size", c.size});
  }
}

// At 9:21 each screen keeps its bars at the edges and grows what lies
// between them.
TEST_F(TallScreen, NineByTwentyOneScreensUseTheWholeHeight) {
  const std::vector<std::string> size = {"--size", "1080x2520"};
  // The menus: the lists run from under the header down to the bottom bar.
  Play("wait 5\nexpect rect @category_scroll 0 160 1080 2340\n"
       "tap @category_DAILY/name\nwait 1.5\nexpect screen daily\n"
       "expect rect @DailyScreen/header 0 0 1080 160\nexpect rect @daily_scroll 0 160 1080 2340\n"
       "tap @daily_back\nwait 1.5\ntap @tab_profile\nwait 1.5\nexpect screen profile\n"
       "expect rect @ProfileScreen/header 0 0 1080 160\nexpect rect @achievements_scroll 0 570 1080 2340\n"
       // The create screen's frame and controls keep together in the middle
       // of the room under its header.
       "tap @tab_create\nwait 2\nexpect screen create\nexpect rect @CreateScreen/header 0 0 1080 160\n"
       "expect rect @camera_frame 48 500 1032 1484\nexpect rect @capture 425 1564 655 1794\n",
       size);
  // The coloring screen: the top bar at the top, the palette and the
  // power-ups at the bottom, the picture area between; a popup centered.
  Play("wait 2\nexpect screen game\nexpect rect @top_menu 0 0 1080 160\n"
       "expect rect @picture_area 0 160 1080 1970\nexpect rect @power_ups 0 1980 1080 2280\n"
       "expect rect @color_palette_list 0 2280 1080 2520\n"
       "tap @music\nwait 1\nexpect popup music_popup\nexpect rect @music_popup/container 48 725 1032 1795\n",
       {"--size", "1080x2520", "--open", "food_apple"});
}

// The first start at 9:21: the agreement, then the tutorial, whose first
// overlay lies on the first DAILY tile and whose second cut-out is the tall
// picture area (16 units of room around it).
TEST_F(TallScreen, TheTutorialCutOutsFollowTheirControls) {
  Play("wait 1.5\nexpect popup agreement\ntap @accept\nwait 3.7\nexpect tutorial 1\n"
       "expect rect @tutorial_picture 48 818 328 1098\n"
       "tap @tutorial_picture\nwait 1.5\nexpect tutorial 2\nexpect rect @picture_area 0 160 1080 1970\n"
       "expect rect @tutorial_step2/dim_above 0 0 1080 144\n"
       "expect rect @tutorial_step2/dim_below 0 1986 1080 2520\n",
       {"--size", "1080x2520"}, /*firstStart=*/true);
}

// A real window of the 9:21 shape (half size) on a private X server: the
// canvas takes the window's shape there too.
TEST_F(TallScreen, ATallWindowGetsATallCanvas) {
  TINTO_E2E_NEEDS_WINDOWS();
  Play("wait 5\nexpect screen categories\nexpect rect @bottom_bar 0 2340 1080 2520\n"
       "expect rect @category_scroll 0 160 1080 2340\nquit\n",
       {"--size", "540x1260"}, /*firstStart=*/false, /*window=*/true);
}

}  // namespace
}  // namespace tinto
