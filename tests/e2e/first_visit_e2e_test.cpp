// A first visit end to end, in a window on a private X server, from an empty
// data folder: the loader, the agreement and the logo; the whole first-run
// tutorial with its achievement collected; the categories, a row
// swiped, FOOD's see-all and the library; the daily feed, whose newest
// picture is finished with the magic wand, the bomb, a painting drag and
// taps; the level-complete popup's Save, Share and Save timelapse, and its
// close to the profile's lists, where the finished picture opens again on
// its replay; the create screen, where a dropped photo
// becomes a picture; the settings (sound off, vibration on); quit. A second start goes straight to the categories without the
// agreement or tutorial and finds the progress, the power-up stock and the settings as
// they were, the created picture among them. Every step checks the screen (or popup) it is on; a screenshot
// of each screen is kept with the run (TINTO_E2E_SHOTS=DIR copies them).
//
// The coloring is worked out from the picture file, so a rebuilt catalog
// still gets the whole picture colored: the wand on the three largest areas,
// the bomb where it colors most, then every cell color by color (the strip
// keeps the first unfinished color selected, so no swatch is ever tapped).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/sdl_image_codec.h"
#include "platform/store/files.h"
#include "tests/support/e2e_harness.h"

namespace tinto {
namespace {

using namespace e2e;

// The game's clock for a run in which the DAILY picture of this file is the
// newest released one: an hour after 18:00 on its day.
std::string ReleaseEvening(const fs::path& catalog, const std::string& file) {
  std::istringstream lines(ReadWholeFile(catalog).bytes);
  std::string line;
  int y = 0, m = 0, d = 0, index = -1, count = 0;
  bool daily = false;
  while (std::getline(lines, line)) {
    if (line.rfind("daily-start:", 0) == 0) std::sscanf(line.c_str(), "daily-start: %d-%d-%d", &y, &m, &d);
    if (line.rfind("[", 0) == 0) daily = line == "[DAILY]";
    if (!daily || line.empty() || line[0] == '#' || line[0] == '[') continue;
    if (line == file) index = count;
    ++count;
  }
  if (index < 0 || y == 0) return {};
  namespace chrono = std::chrono;
  const chrono::sys_days start{chrono::year{y} / chrono::month{unsigned(m)} / chrono::day{unsigned(d)}};
  const chrono::year_month_day released{start + chrono::days{index}};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u 19:00:00", int(released.year()),
                unsigned(released.month()), unsigned(released.day()));
  return text;
}

// The script that colors the whole picture; midway runs after the power-ups.
// First color 1 (selected when the picture opens) is painted along its
// longest row with a held drag; then the wand colors the three largest areas
// of one color and the bomb three discs where the most cells are left; then
// every cell not yet sure to be colored is tapped, color by color (the strip
// keeps the first unfinished color selected, so no swatch is ever tapped,
// and a tap on a colored cell does nothing).
std::string ColorAll(const PictureGrid& grid, const std::string& midway) {
  const PictureFit fit = grid.Fit();
  const size_t n = grid.cells.size();
  auto index = [&](int x, int y) { return size_t(y) * size_t(grid.width) + size_t(x); };
  std::vector<bool> done(n, false);  // colored, as far as the script can tell
  for (size_t i = 0; i < n; ++i) done[i] = grid.cells[i] < 0;
  std::string script;

  int runLength = 0, runX = 0, runY = 0;
  for (int y = 0; y < grid.height; ++y) {
    for (int x = 0, length = 0; x < grid.width; ++x) {
      length = grid.At(x, y) == 0 ? length + 1 : 0;
      if (length > runLength) runLength = length, runX = x - length + 1, runY = y;
    }
  }
  if (runLength > 0) {
    script += "# a press held still paints where the finger goes\n";
    script += "press " + std::to_string(fit.ScriptX(runX)) + " " + std::to_string(fit.ScriptY(runY)) + "\nwait 1.2\n";
    for (int x = runX; x < runX + runLength; ++x) {
      script += "move " + std::to_string(fit.ScriptX(x)) + " " + std::to_string(fit.ScriptY(runY)) + "\nwait 0.05\n";
      done[index(x, runY)] = true;
    }
    script += "release\nwait 0.3\n";
  }

  // Areas of one color, four-connected, largest first.
  std::vector<std::vector<size_t>> areas;
  std::vector<bool> seen(n, false);
  for (size_t first = 0; first < n; ++first) {
    if (grid.cells[first] < 0 || seen[first]) continue;
    std::vector<size_t> members{first}, stack{first};
    seen[first] = true;
    while (!stack.empty()) {
      const size_t at = stack.back();
      stack.pop_back();
      const int x = int(at % size_t(grid.width)), y = int(at / size_t(grid.width));
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= grid.width || ny >= grid.height) continue;
        const size_t next = index(nx, ny);
        if (seen[next] || grid.cells[next] != grid.cells[first]) continue;
        seen[next] = true;
        members.push_back(next);
        stack.push_back(next);
      }
    }
    areas.push_back(members);
  }
  std::sort(areas.begin(), areas.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  script += "# the magic wand colors an area of one color\n";
  for (size_t a = 0; a < std::min<size_t>(3, areas.size()); ++a) {
    const size_t cell = areas[a].front();
    script += "tap @wand\nwait 0.2\n" + fit.Tap(int(cell % size_t(grid.width)), int(cell / size_t(grid.width))) +
              "wait 0.4\n";
    for (size_t member : areas[a]) done[member] = true;
  }

  // The disc's exact edge is the game's: the cells it may have missed stay
  // "not done" and are tapped later.
  script += "# the bomb colors a disc of cells\n";
  auto inner = [&](int x, int y, auto&& visit) {
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (dx * dx + dy * dy <= 9 && nx >= 0 && ny >= 0 && nx < grid.width && ny < grid.height) visit(index(nx, ny));
      }
  };
  for (int b = 0; b < 3; ++b) {
    int best = -1, bestX = 0, bestY = 0;
    for (int y = 0; y < grid.height; ++y) {
      for (int x = 0; x < grid.width; ++x) {
        if (grid.At(x, y) < 0) continue;
        int left = 0;
        inner(x, y, [&](size_t at) { left += !done[at]; });
        if (left > best) best = left, bestX = x, bestY = y;
      }
    }
    script += "tap @bomb\nwait 0.2\n" + fit.Tap(bestX, bestY) + "wait 0.4\n";
    inner(bestX, bestY, [&](size_t at) { done[at] = true; });
  }
  script += midway;

  for (int c = 0; c < grid.colors; ++c) {
    for (int y = 0; y < grid.height; ++y) {
      for (int x = 0; x < grid.width; ++x) {
        if (grid.At(x, y) == c && !done[index(x, y)]) script += fit.Tap(x, y);
      }
    }
  }
  return script;
}

TEST(FirstVisitWindow, ANewPlayerWalksThroughTheGameAndFindsItAgainOnTheSecondStart) {
  TINTO_E2E_NEEDS_WINDOWS();
  const Scratch scratch("first_visit");
  const fs::path& folder = scratch.path();
  const fs::path data = scratch.data();
  // The Pictures folder the desktop's gallery saves into.
  const std::string pictureFolder = scratch.PicturesFolder();
  auto shot = [&](const char* name) { return "screenshot " + (folder / name).string() + "\n"; };
  const fs::path pictures = fs::path(TINTO_SOURCE_DIR) / "content" / "pictures";
  const PictureGrid axe = ReadPictureGrid(pictures / "daily" / "daily_axe.csv");
  ASSERT_GT(axe.width, 0);
  ASSERT_EQ(axe.cells.size(), size_t(axe.width) * size_t(axe.height));
  const std::string evening = ReleaseEvening(pictures / "catalog.txt", "daily/daily_axe.csv");
  ASSERT_FALSE(evening.empty());

  // A 300 x 200 photo: a warm sky over a green field, a dark sun.
  TexturePtr photo = MakeTexture(300, 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 300; ++x) {
      const bool sun = (x - 210) * (x - 210) + (y - 140) * (y - 140) < 900;
      photo->SetPixel(x, y, sun ? Color::RGBA8(120, 40, 30)
                          : y < 80 ? Color::RGBA8(60, 150 + y / 2, 70)
                                   : Color::RGBA8(240, 170 - (y - 80) / 2, 90));
    }
  }
  SdlImageCodec codec;
  ASSERT_TRUE(codec.EncodePngFile(*photo, (folder / "photo.png").string()));

  std::ostringstream walk;
  walk << "# a first start: the loader, the agreement, the logo\n"
       << "wait 0.5\n" << shot("01_loader.png")
       << "wait 1.0\n" << shot("02_agreement.png") << "tap @accept\n"
       << "wait 1.4\n" << shot("03_logo.png")
       << "# the whole first-run tutorial: the picture on the first DAILY tile\n"
       << "wait 2.3\nexpect screen categories\nexpect tutorial 1\n" << shot("04_tutorial_start.png")
       << "tap @tutorial_picture\nwait 1.5\nexpect screen game\nexpect tutorial 2\n"
       << "# zoomed in with a pinch\n"
       << "pinch 540 800 100 1000 0.5\nwait 0.3\npinch 540 800 100 1000 0.5\nwait 0.3\n"
       << "pinch 540 800 100 1000 0.5\nwait 1\nexpect tutorial 3\n"
       << "# the strip dragged along and let go on a color; the search zoom jumps to it\n"
       << "press 1000 1800\nmove 900 1800\nmove 800 1800\nmove 700 1800\nmove 600 1800\n"
       << "move 500 1800\nmove 400 1800\nmove 300 1800\nmove 240 1800\nwait 0.3\nrelease\n"
       << "wait 1.5\nexpect tutorial 4\n" << shot("05_tutorial_color.png")
       << TapEveryZoomedCell() << "wait 0.5\nexpect tutorial 5\n"
       << "tap @tutorial_wand\nwait 0.5\nexpect tutorial 6\n"
       << TapEveryZoomedCell() << "wait 0.5\nexpect tutorial 7\n"
       << "tap @tutorial_bomb\nwait 0.5\nexpect tutorial 8\n"
       << TapEveryZoomedCell() << "wait 0.5\n"
       << "# the finished picture shows itself, then the way to more pictures\n"
       << "expect tutorial none\nwait 4\nexpect tutorial 9\nwait 0.5\nexpect popup none\n"
       << "tap @tutorial_more_pictures\nwait 1\nexpect screen categories\nexpect tutorial 10\n"
       << "tap @tutorial_profile\nwait 1.5\nexpect screen profile\nexpect tutorial 11\n"
       << "# the tutorial's achievement collected\n"
       << "tap @tutorial_achievement\nwait 1\nexpect popup tutorial_popup\nexpect tutorial none\n"
       << shot("06_tutorial_prize.png")
       << "tap @get_prize\nwait 1\nexpect popup none\nexpect tutorial 12\n"
       << "tap @tutorial_library\nwait 1\nexpect screen categories\nexpect tutorial none\n"
       << "expect popup none\n" << shot("07_categories.png")
       << "# a row sideways, then FOOD's whole list\n"
       << "drag 900 1200 300 1200 0.3\nwait 0.5\nexpect screen categories\n"
       << "tap @category_FOOD/see_all\nwait 1\nexpect screen library\nexpect flag isLibrary\n"
       << shot("08_library.png")
       << "tap @library_back\nwait 1\nexpect screen categories\n"
       << "# the daily feed: its newest picture, colored to the end\n"
       << "tap @category_DAILY/name\nwait 1.5\nexpect screen daily\nexpect flag isdailysccreen\n" << shot("09_daily.png")
       << "tap @daily_grid/daily_axe\nwait 1.5\nexpect screen game\n" << shot("10_coloring.png")
       << ColorAll(axe, "# the dark look, for the rest of the coloring and the popup\n"
                        "tap @theme\nwait 0.5\n" + shot("11_coloring_dark.png"))
       << "wait 0.5\n" << shot("12_finishing.png")
       << "wait 2\nexpect popup level_complete_popup\n" << shot("13_level_complete_dark.png")
       << "tap @level_complete_popup/save\nwait 0.3\n"
       << "tap @level_complete_popup/share\nwait 0.3\n"
       << "tap @level_complete_popup/save_timelapse\nwait 0.3\n"
       << "# closing the popup leads to the profile's lists\n"
       << "tap @level_complete_popup/close\nwait 0.5\nexpect popup none\nexpect screen profile\n"
       << "expect flag isProfile\n" << shot("14_profile.png")
       << "tap @tab_done\nwait 1\nexpect screen profile\n" << shot("15_done.png")
       << "# the finished axe is in the done list, and opens on its completion view:\n"
       << "# the replay, back in the light look\n"
       << "tap @done_grid/daily_axe\nwait 1.5\nexpect screen game\n"
       << "tap @theme\nwait 4\n" << shot("16_replayed.png")
       << "tap @back\nwait 1\nexpect screen categories\n"
       << "tap @tab_profile\nwait 1\nexpect screen profile\n"
       << "# a photo dropped on the create screen becomes a picture\n"
       << "tap @tab_create\nwait 1\nexpect screen create\n"
       << "drop " << (folder / "photo.png").string() << "\nwait 0.5\n" << shot("17_create_preview.png")
       << "tap @create_button\nwait 2\nexpect screen game\n" << shot("18_created.png")
       << "tap @back\nwait 1\nexpect screen create\n"
       << "tap @create_back\nwait 1\nexpect screen categories\n"
       << "tap @tab_profile\nwait 1\nexpect screen profile\n"
       << "tap @settings_button\nwait 1\nexpect screen settings\n"
       << "tap @sound_switch\nwait 0.3\ntap @vibration_switch\nwait 0.3\n" << shot("19_settings.png")
       << "quit\n";
  const std::vector<std::string> env = {"TINTO_LOG=info", pictureFolder};
  const Outcome walked =
      scratch.Play(walk.str(),
                   {.args = {"--size", "1080x1920", "--now", evening}, .mode = Mode::Window, .env = env, .screen = "1280x2000x24"},
                   "walk");
  ASSERT_EQ(walked.exitCode, 0) << walked.output;
  const std::string runLog = walked.output;

  // Saved, shared and the timelapse saved beside the picture.
  EXPECT_TRUE(fs::exists(folder / "pictures" / "Tinto" / "Tinto.png")) << runLog;
  EXPECT_EQ(ReadWholeFile(folder / "pictures" / "Tinto" / "Tinto timelapse.gif").bytes.substr(0, 6), "GIF89a");
  EXPECT_NE(runLog.find("share: would open "), std::string::npos) << runLog;

  const std::string prefs = ReadWholeFile(data / "prefs.txt").bytes;
  EXPECT_NE(prefs.find("i Agreement=1\n"), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("i CountDonePictures=1\n"), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("i enabletSound=1\n"), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("i Vibration=1\n"), std::string::npos) << prefs;
  const std::string saved = ReadWholeFile(data / "save.json").bytes;
  EXPECT_NE(saved.find("\"id\":\"daily_axe\",\"completed\":true"), std::string::npos) << saved;
  // The stock as the walk left it (the tutorial's gifts in it), for the second start.
  const size_t stockAt = saved.rfind("\"bombs\":");
  ASSERT_NE(stockAt, std::string::npos) << saved;
  const std::string stock = saved.substr(stockAt);

  // The second start: no agreement; the axe finished, the settings kept.
  std::ostringstream again;
  again << "wait 4.5\nexpect screen categories\nexpect popup none\nexpect tutorial none\n" << shot("20_second_start.png")
      << "tap @category_DAILY/name\nwait 1.5\nexpect screen daily\n"
      << "tap @daily_grid/daily_axe\nwait 1.5\nexpect screen game\n" << shot("21_finished_again.png")
      << "tap @back\nwait 1\ntap @daily_back\nwait 1\nexpect screen categories\n"
      << "tap @tab_profile\nwait 1\ntap @tab_in_progress\nwait 1\n"
      << "tap @in_progress_grid/custom_1\nwait 1.5\nexpect screen game\n"
      << "# back from a picture made from a photo leads through the create screen\n"
      << "tap @back\nwait 1\nexpect screen create\n"
      << "tap @create_back\nwait 1\nexpect screen categories\n"
      << "tap @tab_profile\nwait 1\ntap @settings_button\nwait 1\nexpect screen settings\n"
      << "quit\n";
  const Outcome second =
      scratch.Play(again.str(), {.args = {"--now", evening}, .mode = Mode::Headless, .env = env, .leakCheck = false}, "again");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  const std::string prefsAgain = ReadWholeFile(data / "prefs.txt").bytes;
  EXPECT_NE(prefsAgain.find("i enabletSound=1\n"), std::string::npos) << prefsAgain;
  EXPECT_NE(prefsAgain.find("i Vibration=1\n"), std::string::npos) << prefsAgain;
  EXPECT_NE(prefsAgain.find("i CountDonePictures=1\n"), std::string::npos) << prefsAgain;
  EXPECT_TRUE(fs::exists(data / "CustomPictures" / "custom_1.csv"));
  const std::string savedAgain = ReadWholeFile(data / "save.json").bytes;
  EXPECT_NE(savedAgain.find("\"id\":\"custom_1\""), std::string::npos);
  EXPECT_NE(savedAgain.find("\"id\":\"daily_axe\",\"completed\":true"), std::string::npos);
  const size_t stockAgain = savedAgain.rfind("\"bombs\":");
  ASSERT_NE(stockAgain, std::string::npos);
  EXPECT_EQ(savedAgain.substr(stockAgain), stock);

  if (const char* keep = std::getenv("TINTO_E2E_SHOTS")) {
    fs::create_directories(keep);
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (entry.path().extension() == ".png" && std::isdigit(static_cast<unsigned char>(name[0]))) {
        fs::copy_file(entry.path(), fs::path(keep) / entry.path().filename(), fs::copy_options::overwrite_existing);
      }
    }
  }
}

}  // namespace
}  // namespace tinto
