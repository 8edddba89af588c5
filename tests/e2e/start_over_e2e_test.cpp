// Starting over, deleting and putting off, played by scripts in the real
// tinto program (headless) over the real catalog: a finished apple from an
// earlier game is restarted and deleted from the coloring screen's picture
// control, each behind its question; the tutorial row asks before it starts
// that apple over; Later on the daily bonus says where the bonus waits. The
// saved game and the achievements' counts are read afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/files.h"

namespace tinto {
namespace {

namespace fs = std::filesystem;

// The saved record of a picture file colored to the end, in coloring order.
std::string FinishedRecord(const std::string& id, const fs::path& file) {
  std::istringstream in(ReadWholeFile(file).bytes);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  int width = 0, height = 0;
  char comma = 0;
  std::istringstream(lines.at(4)) >> width >> comma >> height;
  std::vector<int> total;
  std::string played;
  for (int y = 0; y < height; ++y) {
    std::istringstream row(lines.at(size_t(5 + y)));
    std::string cell;
    for (int x = 0; std::getline(row, cell, ','); ++x) {
      const int n = std::stoi(cell);
      if (n < 0) continue;
      if (size_t(n) >= total.size()) total.resize(size_t(n) + 1, 0);
      ++total[size_t(n)];
      played += (played.empty() ? "[" : ",[") + std::to_string(x) + "," + std::to_string(y) + "," +
                std::to_string(n) + "]";
    }
  }
  std::string progress, left, all;
  for (int y = 0; y < height; ++y) {
    progress += y ? ",[" : "[";
    for (int x = 0; x < width; ++x) progress += x ? ",-1" : "-1";
    progress += "]";
  }
  for (size_t i = 0; i < total.size(); ++i) {
    left += i ? ",0" : "0";
    all += (i ? "," : "") + std::to_string(total[i]);
  }
  return "{\"has_progress\":true,\"progress\":[" + progress + "],\"colors_left\":[" + left +
         "],\"total_colors_left\":[" + all + "],\"player_progress\":[" + played + "],\"id\":\"" + id +
         "\",\"completed\":true,\"unlocked\":true,\"isvideo\":true}";
}

class StartOverRun : public ::testing::Test {
 protected:
  StartOverRun() {
    folder_ = fs::temp_directory_path() /
              ("tinto_e2e_start_over_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(Data());
  }
  ~StartOverRun() override {
    if (!HasFailure()) fs::remove_all(folder_);
  }

  fs::path Data() const { return folder_ / "data"; }

  // An earlier game: the tutorial skipped, the apple finished and counted,
  // the daily bonus as given (due at bonusDue).
  void EarlierGame(const std::string& bonusDue) {
    std::ofstream(Data() / "prefs.txt")
        << "# Tinto preferences\ni FirstLaunch=10\ni Agreement=1\ni Tutorial=1\ni StartTutorial=1\n"
           "i TutorialPrize=0\ni IMAGES=1\ni FOOD=1\ni checkTimerVIP=1\ns timerForVIP="
        << bonusDue << "\n";
    std::ofstream(Data() / "save.json")
        << "{\"picture_infos\":["
        << FinishedRecord("food_apple", fs::path(TINTO_SOURCE_DIR) / "content/pictures/food/food_apple.csv")
        << "],\"bombs\":3,\"wands\":3,\"zooms\":3}";
  }

  // Runs the script at a fixed clock; a failed expect ends the run with
  // status 3 and the line that failed in the log.
  void Run(const std::string& script) {
    std::ofstream(folder_ / "script.txt") << script;
    const std::string command = std::string("SDL_AUDIODRIVER=dummy ") + TINTO_PROGRAM +
                                " --headless --now \"2027-03-01 10:00:00\" --data-dir " +
                                Data().string() + " --script " + (folder_ / "script.txt").string() +
                                " > " + (folder_ / "run.log").string() + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadWholeFile(folder_ / "run.log").bytes;
  }

  std::string Saved() const { return ReadWholeFile(Data() / "save.json").bytes; }
  std::string Prefs() const { return ReadWholeFile(Data() / "prefs.txt").bytes; }

  fs::path folder_;
};

constexpr const char* kNoBonusToday = "2027-03-01T20:00:00";

TEST_F(StartOverRun, TheFinishedAppleIsRestartedAndDeletedOnlyAfterAYes) {
  EarlierGame(kNoBonusToday);
  Run("wait 4\nexpect screen categories\nexpect popup none\n"
      "tap @tab_profile\nwait 1\ntap @tab_in_progress\nwait 0.5\n"
      "expect text @in_progress_empty Pictures you have started coloring wait here. Pick one in the "
      "Library to begin.\n"
      "tap @tab_done\nwait 0.5\ntap @done_grid/food_apple\nwait 2\nexpect screen game\n"
      "expect picture food_apple\n"
      "# restart asks; keep goes back to the choices, close leaves all as it was\n"
      "tap @picture_menu\nwait 0.6\nexpect popup LevelCompletePopup\n"
      "tap @picture_choice_popup/choice_restart\nwait 0.2\n"
      "expect text @picture_choice_popup/question Start this picture over? Your coloring of it will "
      "be erased.\n"
      "tap @picture_choice_popup/confirm_keep\nwait 0.2\n"
      "tap @picture_choice_popup/close\nwait 0.6\nexpect popup none\nexpect screen game\n"
      "# delete asks; yes erases it and goes back to the list\n"
      "tap @picture_menu\nwait 0.6\ntap @picture_choice_popup/choice_delete\nwait 0.2\n"
      "expect text @picture_choice_popup/confirm_yes Delete\n"
      "tap @picture_choice_popup/confirm_yes\nwait 1\nexpect popup none\nexpect screen categories\n"
      "expect flag isCategory\nquit\n");
  const std::string saved = Saved();
  EXPECT_NE(saved.find("\"id\":\"food_apple\",\"completed\":false"), std::string::npos) << saved;
  const std::string prefs = Prefs();
  EXPECT_NE(prefs.find("i FOOD=0\n"), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("i IMAGES=0\n"), std::string::npos) << prefs;
}

TEST_F(StartOverRun, TheTutorialRowAsksBeforeStartingTheFinishedAppleOver) {
  EarlierGame(kNoBonusToday);
  Run("wait 4\nexpect screen categories\nexpect tutorial none\n"
      "tap @tab_profile\nwait 1\ntap @achievement_888\nwait 0.6\nexpect popup LevelCompletePopup\n"
      "tap @picture_choice_popup/confirm_keep\nwait 0.6\nexpect popup none\nexpect tutorial none\n"
      "expect screen profile\n"
      "tap @achievement_888\nwait 0.6\ntap @picture_choice_popup/confirm_yes\nwait 1.5\n"
      "expect popup none\nexpect screen categories\nexpect tutorial 1\nquit\n");
  const std::string saved = Saved();
  EXPECT_NE(saved.find("\"id\":\"food_apple\",\"completed\":false"), std::string::npos) << saved;
  const std::string prefs = Prefs();
  EXPECT_NE(prefs.find("i FOOD=0\n"), std::string::npos) << prefs;
}

TEST_F(StartOverRun, LaterOnTheDailyBonusSaysWhereItWaitsAndCollectWhatItAdded) {
  EarlierGame("2027-03-01T09:00:00");
  Run("wait 4\nexpect popup daily_bonus_popup\n"
      "tap @daily_bonus_popup/later\nwait 0.6\nexpect popup none\n"
      "expect text @toast Your bonus waits for you: tap the gift on the daily screen to collect it\n"
      "tap @category_DAILY/name\nwait 1\nexpect screen daily\n"
      "tap @daily_bonus_button\nwait 0.6\nexpect popup daily_bonus_popup\n"
      "tap @daily_bonus_popup/collect\nwait 0.3\n"
      "expect text @toast Added to your power-ups: 10 bombs, 10 search zooms and 10 magic wands\n"
      "quit\n");
  const std::string saved = Saved();
  EXPECT_NE(saved.find("\"bombs\":13,\"wands\":13,\"zooms\":13"), std::string::npos) << saved;
}

}  // namespace
}  // namespace tinto
