// The menus end to end: the real tinto program in a window on a private X
// server walks from the categories screen through a row and the list, FOOD's
// see-all, the library, a picture that slides in over the list and is
// colored with a bomb, back to the library where it was, the profile's works
// and the settings; every step checks the screen it is on. A second start
// finds the sound still off.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "platform/store/files.h"
#include "tests/support/e2e_harness.h"

namespace tinto {
namespace {

using namespace e2e;

// Pixels of two same-sized screenshots that differ, inside a rectangle
// (window pixels, y down).
int Differing(const Texture& a, const Texture& b, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Color p = a.GetPixel(x, a.height() - 1 - y);
      const Color q = b.GetPixel(x, b.height() - 1 - y);
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.05f) ++count;
    }
  }
  return count;
}

// Share of a screenshot's pixels inside a rectangle (window pixels, y down)
// that are the bare black behind every screen.
double BlackShare(const Texture& shot, int x0, int y0, int x1, int y1) {
  int black = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Color p = shot.GetPixel(x, shot.height() - 1 - y);
      if (p.r + p.g + p.b < 0.03f) ++black;
    }
  }
  return double(black) / double((x1 - x0) * (y1 - y0));
}

// Mid-way through each slide the screen being left still fills the part of
// the window the incoming panel has not reached.
TEST(MenusRun, AMenuSlideShowsTheScreenBeingLeftBesideTheIncomingOne) {
  const Scratch scratch("slides");
  const fs::path& folder = scratch.path();
  scratch.ReturningPlayer();
  const char* const slides[][2] = {
      {"tab_profile", "profile"}, {"tab_library", "categories"}, {"category_FOOD/see_all", "library"}};
  std::ostringstream script;
  script << "wait 4.5\nexpect screen categories\n";
  for (const auto& [control, screen] : slides) {
    script << "tap @" << control << "\nwait 0.15\nscreenshot " << (folder / (std::string(screen) + ".png")).string()
           << "\nwait 1\nexpect screen " << screen << "\n";
  }
  script << "quit\n";
  const Outcome run = scratch.Play(
      script.str(), {.args = {"--size", "540x960", "--now", "2027-01-04 12:00:00"}, .mode = Mode::Headless}, "slides");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const auto& [control, screen] : slides) {
    SCOPED_TRACE(screen);
    const TexturePtr shot = scratch.Image(std::string(screen) + ".png");
    ASSERT_TRUE(shot);
    const int w = shot->width();
    const int h = shot->height();
    EXPECT_LT(BlackShare(*shot, 0, h / 10, w, h * 9 / 10), 0.01);
  }
}

// The start panel goes about 2.7 s after start; the rows are there at once.
TEST(MenusRun, TheRowsAreFilledTheMomentTheStartPanelGoes) {
  const Scratch scratch("rows");
  scratch.ReturningPlayer();
  const Outcome run = scratch.Play("wait 2.5\nexpect text @start_panel/tagline color by number\n"
                                   "wait 0.3\nexpect text @start_panel (no such node shown)\n"
                                   "expect screen categories\ntap @food_apple\nwait 1\n"
                                   "expect screen game\nexpect picture food_apple\nquit\n",
                                   {.args = {"--size", "540x960", "--now", "2027-01-04 12:00:00"}, .mode = Mode::Headless},
                                   "rows");
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

// A picture begun from the categories, then opened again from the profile's
// In progress list: back from it, the categories show with the library tab
// lit and the profile tab no longer, even after a press on the profile tab
// that slides off it.
TEST(MenusRun, BackFromAPictureOpenedFromTheProfileLightsTheLibraryTab) {
  const Scratch scratch("profile_back");
  scratch.ReturningPlayer();
  const Outcome run = scratch.Play("wait 4.5\nexpect screen categories\ntap @row_1_tiles/food_apple\nwait 1.5\n"
                                   "expect screen game\nkey B\nwait 0.3\ntap 540 960\nwait 1\n"
                                   "tap @back\nwait 1\nexpect screen categories\n"
                                   "tap @tab_profile\nwait 1\nexpect tab profile\ntap @tab_in_progress\nwait 1\n"
                                   "tap @in_progress_grid/food_apple\nwait 1.5\nexpect screen game\n"
                                   "tap @back\nwait 1.5\nexpect screen categories\nexpect tab library\n"
                                   "expect flag isCategory\n"
                                   // A press on the profile tab slid off it is no tap.
                                   "press 900 1860\nwait 0.1\nmove 900 1300\nwait 0.1\nrelease\nwait 0.5\n"
                                   "expect screen categories\nexpect tab library\nquit\n",
                                   {.args = {"--size", "540x960", "--now", "2027-01-04 12:00:00"}, .mode = Mode::Headless},
                                   "back");
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(MenusWindow, APlayerWalksFromTheCategoriesToAPictureAndBackAndFindsTheirWork) {
  TINTO_E2E_NEEDS_WINDOWS();
  const Scratch scratch("menus");
  const fs::path& folder = scratch.path();
  const fs::path data = scratch.data();
  const fs::path before = folder / "library_before.png";
  const fs::path after = folder / "library_after.png";
  const fs::path sliding = folder / "sliding_in.png";

  std::ostringstream walk;
  walk << "# a first start: the loader, then the agreement to accept and the\n"
      << "# tutorial to skip; the rows fill a few seconds after start\n"
      << "wait 1.5\ntap @accept\nwait 3.5\ntap @tutorial_skip\nwait 0.5\nexpect screen categories\n"
      << "# a row sideways, the list up and back\n"
      << "drag 900 1200 300 1200 0.3\nwait 0.5\n"
      << "drag 540 1500 540 700 0.4\nwait 1\nexpect screen categories\n"
      << "drag 540 500 540 1700 0.2\nwait 0.3\ndrag 540 500 540 1700 0.2\nwait 1.5\n"
      << "tap @category_FOOD/see_all\nwait 1\nexpect screen library\n"
      << "# let go, the list glides to a stop before the picture\n"
      << "drag 540 1500 540 1100 0.4\nwait 5\n"
      << "screenshot " << before.string() << "\n"
      << "# the list stays under the coloring screen while it slides in\n"
      << "tap @library_grid/food_lemon\nwait 0.15\nscreenshot " << sliding.string() << "\n"
      << "wait 0.85\nexpect screen game\n"
      << "# a bomb colors a disc of cells\n"
      << "tap @bomb\nwait 0.2\ntap 540 1000\nwait 1\n"
      << "tap @back\nwait 1\nexpect screen library\n"
      << "screenshot " << after.string() << "\n"
      << "tap @tab_profile\nwait 1\nexpect screen profile\n"
      << "tap @tab_in_progress\nwait 1\n"
      << "# the picture is in the works: its tile is there to tap\n"
      << "tap @in_progress_grid/food_lemon\nwait 1\nexpect screen game\n"
      << "tap @back\nwait 1\nexpect screen categories\n"
      << "tap @tab_profile\nwait 1\ntap @settings_button\nwait 1\nexpect screen settings\n"
      << "tap @sound_switch\nwait 0.3\nquit\n";
  const Outcome run = scratch.Play(walk.str(), {.args = {"--size", "540x960"}, .mode = Mode::Window}, "walk");
  ASSERT_EQ(run.exitCode, 0) << run.output;

  // Back in the library, the list stands where it stood: only the played
  // picture's tile (the first column of the second row) has changed.
  const TexturePtr first = scratch.Image("library_before.png");
  const TexturePtr second = scratch.Image("library_after.png");
  ASSERT_TRUE(first && second);
  const Texture& a = *first;
  const Texture& b = *second;
  ASSERT_EQ(a.width(), b.width());
  const int w = a.width();
  const int h = a.height();
  EXPECT_EQ(Differing(a, b, w * 38 / 100, h * 7 / 100, w, h * 90 / 100), 0);
  EXPECT_EQ(Differing(a, b, 0, h * 35 / 100, w, h * 90 / 100), 0);
  EXPECT_GT(Differing(a, b, 0, h * 16 / 100, w * 34 / 100, h * 33 / 100), 0);

  // Half way in, the coloring screen has the list beside it, not a black
  // gap: the strip at the left edge shows the library's light page.
  const TexturePtr mid = scratch.Image("sliding_in.png");
  ASSERT_TRUE(mid);
  int black = 0;
  for (int y = h * 10 / 100; y < h * 90 / 100; ++y) {
    for (int x = 0; x < w * 12 / 100; ++x) {
      const Color p = mid->GetPixel(x, y);
      if (p.r + p.g + p.b < 0.1f) ++black;
    }
  }
  EXPECT_LT(black, (w * 12 / 100) * (h * 80 / 100) / 100);

  const FileData saved = ReadWholeFile(data / "save.json");
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_NE(saved.bytes.find("\"id\":\"food_lemon\""), std::string::npos);

  // The sound switch was turned off, and stays off after a restart.
  const FileData prefs = ReadWholeFile(data / "prefs.txt");
  ASSERT_TRUE(prefs.ok) << prefs.error;
  EXPECT_NE(prefs.bytes.find("i enabletSound=1"), std::string::npos) << prefs.bytes;
  const Outcome again = scratch.Play("wait 3\nexpect screen categories\ntap @tab_profile\nwait 1\n"
                                     "tap @settings_button\nwait 1\nexpect screen settings\n"
                                     "screenshot " + (scratch / "settings.png") + "\nquit\n",
                                     {.mode = Mode::Headless, .leakCheck = false}, "again");
  ASSERT_EQ(again.exitCode, 0) << again.output;
  const FileData prefsAgain = ReadWholeFile(data / "prefs.txt");
  EXPECT_NE(prefsAgain.bytes.find("i enabletSound=1"), std::string::npos) << prefsAgain.bytes;
  // The switch shows off: its knob at the left end, the right end bare track.
  const TexturePtr shot = scratch.Image("settings.png");
  ASSERT_TRUE(shot);
  const Color rightEnd = shot->GetPixel(962, 1920 - 255);
  const Color leftEnd = shot->GetPixel(876, 1920 - 255);
  EXPECT_LT(rightEnd.r, 0.95f);
  EXPECT_GT(leftEnd.r, 0.97f);
}

}  // namespace
}  // namespace tinto
