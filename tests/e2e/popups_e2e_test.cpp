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
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/sdl_image_codec.h"
#include "platform/store/files.h"

namespace tinto {
namespace {

namespace fs = std::filesystem;

class PopupsRun : public ::testing::Test {
 protected:
  PopupsRun() {
    folder_ = fs::temp_directory_path() /
              ("tinto_e2e_popups_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  ~PopupsRun() override {
    if (!HasFailure()) fs::remove_all(folder_);
  }

  std::string Shot(const std::string& name) const { return (folder_ / name).string(); }
  fs::path Data() const { return folder_ / "data"; }

  // Runs the script; a failed expect ends the run with status 3 and the
  // line that failed in the log.
  void Run(const std::string& script, const std::string& args = "", const std::string& env = "") {
    std::ofstream(folder_ / "script.txt") << script;
    const std::string command = env + " SDL_AUDIODRIVER=dummy " + TINTO_PROGRAM +
                                " --headless --data-dir " + Data().string() + " " + args +
                                " --script " + (folder_ / "script.txt").string() + " > " +
                                (folder_ / "run.log").string() + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadWholeFile(folder_ / "run.log").bytes;
  }

  TexturePtr Read(const std::string& path) {
    ImageDecodeResult image = codec_.DecodeFile(path);
    EXPECT_TRUE(image) << path << ": " << image.message;
    return image.texture;
  }

  // A 16 x 16 picture of one color, finished by one wand.
  std::string PictureFile() const {
    const fs::path path = folder_ / "red.csv";
    std::ostringstream text;
    text << "1\ne2e_red\nFalse,0\nFalse,0\n16,16\n";
    for (int y = 0; y < 16; ++y) text << "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n";
    text << "0.91,0.22,0.33\n";
    std::ofstream(path) << text.str();
    return path.string();
  }

  fs::path folder_;
  SdlImageCodec codec_;
};

// The saved record of a catalog picture colored but for the cell nearest
// its middle.
std::string OneCellLeft(const std::string& id, const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const int width = std::stoi(lines[4]);
  const int height = std::stoi(lines[4].substr(lines[4].find(',') + 1));
  std::vector<std::vector<int>> cells(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    std::stringstream row(lines[size_t(5 + y)]);
    for (std::string value; std::getline(row, value, ',');) cells[size_t(y)].push_back(std::stoi(value));
  }
  const size_t colors = lines.size() - 5 - size_t(height);
  int leftX = -1, leftY = -1;
  double nearest = 1e9;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double d = std::hypot(x - width / 2.0, y - height / 2.0);
      if (cells[size_t(y)][size_t(x)] >= 0 && d < nearest) {
        nearest = d;
        leftX = x;
        leftY = y;
      }
    }
  }
  std::vector<int> total(colors, 0), left(colors, 0);
  std::ostringstream progress, played;
  progress << "[";
  played << "[";
  bool first = true;
  for (int y = 0; y < height; ++y) {
    progress << (y ? ",[" : "[");
    for (int x = 0; x < width; ++x) {
      const int c = cells[size_t(y)][size_t(x)];
      const bool stays = x == leftX && y == leftY;
      progress << (x ? "," : "") << (stays ? c : -1);
      if (c < 0) continue;
      ++total[size_t(c)];
      if (stays) {
        ++left[size_t(c)];
      } else {
        played << (first ? "" : ",") << "[" << x << "," << y << "," << c << "]";
        first = false;
      }
    }
    progress << "]";
  }
  progress << "]";
  played << "]";
  auto list = [](const std::vector<int>& v) {
    std::string out = "[";
    for (size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + std::to_string(v[i]);
    return out + "]";
  };
  return "{\"has_progress\":true,\"progress\":" + progress.str() + ",\"colors_left\":" + list(left) +
         ",\"total_colors_left\":" + list(total) + ",\"player_progress\":" + played.str() +
         ",\"id\":\"" + id + "\",\"completed\":false,\"unlocked\":true,\"isvideo\":true}";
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
      "--open " + PictureFile());

  // Out of bombs, offline: the video's offer answers that the network is missing.
  std::string offline = "wait 0.5\n";
  for (const char* cell : {"tap 540 765\n", "tap 400 600\n", "tap 700 900\n"}) {
    offline += std::string("tap @bomb\n") + cell + "wait 0.3\n";
  }
  offline += "tap @bomb\nwait 0.6\nexpect popup watch_video_bombs\ntap @watch_video_bombs/watch\n"
             "wait 0.5\nexpect popup not_reachable\nscreenshot " + Shot("offline.png") + "\n"
             "tap @not_reachable/ok\nwait 0.6\nexpect popup none\nexpect screen game\n"
             "expect flag isSound\nquit\n";
  Run(offline, "--open food_apple", "TINTO_OFFLINE=1");
  for (const char* shot : {"save_failed.png", "offline.png"}) {
    const TexturePtr image = Read(Shot(shot));
    ASSERT_TRUE(image) << shot;
    EXPECT_GT(image->GetPixel(540, 960).r, 0.9f) << shot;
    EXPECT_LT(image->GetPixel(10, 960).r, 0.8f) << shot;
  }
}

}  // namespace
}  // namespace tinto
