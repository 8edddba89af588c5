// The menus end to end: the real tinto program in a window on a private X
// server walks from the categories screen through a row and the list, FOOD's
// see-all, the library, a picture that slides in over the list and is
// colored with a bomb, back to the library where it was, the profile's works
// and the settings; every step checks the screen it is on. A second start
// finds the sound still off.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdl/sdl_image_codec.h"
#include "platform/store/files.h"

namespace tinto {
namespace {

namespace fs = std::filesystem;

int Shell(const std::string& command) { return std::system(command.c_str()); }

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
  const fs::path folder = fs::temp_directory_path() / ("tinto_e2e_slides_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  const fs::path data = folder / "data";
  fs::create_directories(data);
  std::ofstream(data / "prefs.txt") << "# Tinto preferences\ni FirstLaunch=10\ni Agreement=1\ni Tutorial=1\n";
  const char* const slides[][2] = {
      {"tab_profile", "profile"}, {"tab_library", "categories"}, {"category_FOOD/see_all", "library"}};
  std::ofstream script(folder / "slides.txt");
  script << "wait 4.5\nexpect screen categories\n";
  for (const auto& [control, screen] : slides) {
    script << "tap @" << control << "\nwait 0.15\nscreenshot " << (folder / (std::string(screen) + ".png")).string()
           << "\nwait 1\nexpect screen " << screen << "\n";
  }
  script << "quit\n";
  script.close();
  ASSERT_EQ(Shell("SDL_AUDIODRIVER=dummy " + std::string(TINTO_PROGRAM) +
                  " --headless --size 540x960 --now '2027-01-04 12:00:00' --data-dir " + data.string() +
                  " --script " + (folder / "slides.txt").string() + " > " + (folder / "run.log").string() + " 2>&1"),
            0)
      << ReadWholeFile(folder / "run.log").bytes;
  SdlImageCodec codec;
  for (const auto& [control, screen] : slides) {
    SCOPED_TRACE(screen);
    const ImageDecodeResult shot = codec.DecodeFile((folder / (std::string(screen) + ".png")).string());
    ASSERT_TRUE(shot) << shot.message;
    const int w = shot.texture->width();
    const int h = shot.texture->height();
    EXPECT_LT(BlackShare(*shot.texture, 0, h / 10, w, h * 9 / 10), 0.01);
  }
  if (!HasFailure() && !std::getenv("TINTO_KEEP_E2E")) fs::remove_all(folder);
}

// The start panel goes about 2.7 s after start; the rows are there at once.
TEST(MenusRun, TheRowsAreFilledTheMomentTheStartPanelGoes) {
  const fs::path folder = fs::temp_directory_path() / ("tinto_e2e_rows_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  const fs::path data = folder / "data";
  fs::create_directories(data);
  std::ofstream(data / "prefs.txt") << "# Tinto preferences\ni FirstLaunch=10\ni Agreement=1\ni Tutorial=1\n";
  std::ofstream(folder / "rows.txt") << "wait 2.5\nexpect text @start_panel/tagline color by number\n"
                                     << "wait 0.3\nexpect text @start_panel (no such node shown)\n"
                                     << "expect screen categories\ntap @food_apple\nwait 1\n"
                                     << "expect screen game\nexpect picture food_apple\nquit\n";
  EXPECT_EQ(Shell("SDL_AUDIODRIVER=dummy " + std::string(TINTO_PROGRAM) +
                  " --headless --size 540x960 --now '2027-01-04 12:00:00' --data-dir " + data.string() +
                  " --script " + (folder / "rows.txt").string() + " > " + (folder / "run.log").string() + " 2>&1"),
            0)
      << ReadWholeFile(folder / "run.log").bytes;
  if (!HasFailure() && !std::getenv("TINTO_KEEP_E2E")) fs::remove_all(folder);
}

// A picture begun from the categories, then opened again from the profile's
// In progress list: back from it, the categories show with the library tab
// lit and the profile tab no longer.
TEST(MenusRun, BackFromAPictureOpenedFromTheProfileLightsTheLibraryTab) {
  const fs::path folder = fs::temp_directory_path() / ("tinto_e2e_profile_back_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  const fs::path data = folder / "data";
  fs::create_directories(data);
  std::ofstream(data / "prefs.txt") << "# Tinto preferences\ni FirstLaunch=10\ni Agreement=1\ni Tutorial=1\n";
  std::ofstream(folder / "back.txt") << "wait 4.5\nexpect screen categories\ntap @row_1_tiles/food_apple\nwait 1.5\n"
                                     << "expect screen game\nkey B\nwait 0.3\ntap 540 960\nwait 1\n"
                                     << "tap @back\nwait 1\nexpect screen categories\n"
                                     << "tap @tab_profile\nwait 1\nexpect tab profile\ntap @tab_in_progress\nwait 1\n"
                                     << "tap @in_progress_grid/food_apple\nwait 1.5\nexpect screen game\n"
                                     << "tap @back\nwait 1.5\nexpect screen categories\nexpect tab library\n"
                                     << "expect flag isCategory\nquit\n";
  EXPECT_EQ(Shell("SDL_AUDIODRIVER=dummy " + std::string(TINTO_PROGRAM) +
                  " --headless --size 540x960 --now '2027-01-04 12:00:00' --data-dir " + data.string() +
                  " --script " + (folder / "back.txt").string() + " > " + (folder / "run.log").string() + " 2>&1"),
            0)
      << ReadWholeFile(folder / "run.log").bytes;
  if (!HasFailure() && !std::getenv("TINTO_KEEP_E2E")) fs::remove_all(folder);
}

TEST(MenusWindow, APlayerWalksFromTheCategoriesToAPictureAndBackAndFindsTheirWork) {
  if (Shell("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path folder =
      fs::temp_directory_path() / ("tinto_e2e_menus_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path data = folder / "data";
  const fs::path before = folder / "library_before.png";
  const fs::path after = folder / "library_after.png";
  const fs::path sliding = folder / "sliding_in.png";

  std::ofstream(folder / "walk.txt")
      << "# a first start: the loader, then the agreement to accept and the\n"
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
  const std::string program = TINTO_PROGRAM;
  // The X and D-Bus client libraries keep a few allocations until exit.
  const std::string env = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ";
  const std::string log = " > " + (folder / "run.log").string() + " 2>&1";
  const std::string xvfb = "xvfb-run -a -s '-screen 0 1280x1024x24' ";
  ASSERT_EQ(Shell(env + xvfb + program + " --size 540x960 --data-dir " + data.string() +
                  " --script " + (folder / "walk.txt").string() + log),
            0)
      << ReadWholeFile((folder / "run.log").string()).bytes;

  // Back in the library, the list stands where it stood: only the played
  // picture's tile (the first column of the second row) has changed.
  SdlImageCodec codec;
  const ImageDecodeResult first = codec.DecodeFile(before.string());
  const ImageDecodeResult second = codec.DecodeFile(after.string());
  ASSERT_TRUE(first) << first.message;
  ASSERT_TRUE(second) << second.message;
  const Texture& a = *first.texture;
  const Texture& b = *second.texture;
  ASSERT_EQ(a.width(), b.width());
  const int w = a.width();
  const int h = a.height();
  EXPECT_EQ(Differing(a, b, w * 38 / 100, h * 7 / 100, w, h * 90 / 100), 0);
  EXPECT_EQ(Differing(a, b, 0, h * 35 / 100, w, h * 90 / 100), 0);
  EXPECT_GT(Differing(a, b, 0, h * 16 / 100, w * 34 / 100, h * 33 / 100), 0);

  // Half way in, the coloring screen has the list beside it, not a black
  // gap: the strip at the left edge shows the library's light page.
  const ImageDecodeResult mid = codec.DecodeFile(sliding.string());
  ASSERT_TRUE(mid) << mid.message;
  int black = 0;
  for (int y = h * 10 / 100; y < h * 90 / 100; ++y) {
    for (int x = 0; x < w * 12 / 100; ++x) {
      const Color p = mid.texture->GetPixel(x, y);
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
  const fs::path settings = folder / "settings.png";
  std::ofstream(folder / "again.txt")
      << "wait 3\nexpect screen categories\ntap @tab_profile\nwait 1\n"
      << "tap @settings_button\nwait 1\nexpect screen settings\n"
      << "screenshot " << settings.string() << "\nquit\n";
  ASSERT_EQ(Shell(env + program + " --headless --data-dir " + data.string() + " --script " +
                  (folder / "again.txt").string() + log),
            0)
      << ReadWholeFile((folder / "run.log").string()).bytes;
  const FileData again = ReadWholeFile(data / "prefs.txt");
  EXPECT_NE(again.bytes.find("i enabletSound=1"), std::string::npos) << again.bytes;
  // The switch shows off: its knob at the left end, the right end bare track.
  const ImageDecodeResult shot = codec.DecodeFile(settings.string());
  ASSERT_TRUE(shot) << shot.message;
  const Color rightEnd = shot.texture->GetPixel(962, 1920 - 255);
  const Color leftEnd = shot.texture->GetPixel(876, 1920 - 255);
  EXPECT_LT(rightEnd.r, 0.95f);
  EXPECT_GT(leftEnd.r, 0.97f);
  // A failed run keeps its screenshots and log to look at.
  if (!HasFailure()) fs::remove_all(folder);
}

}  // namespace
}  // namespace tinto
