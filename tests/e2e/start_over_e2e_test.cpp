// Starting over, deleting and putting off, played by scripts in the real
// tinto program (headless) over the real catalog: a finished apple from an
// earlier game is restarted and deleted from the coloring screen's picture
// control, each behind its question; the tutorial row asks before it starts
// that apple over; Later on the daily bonus says where the bonus waits. The
// saved game and the achievements' counts are read afterwards.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/e2e_harness.h"

namespace tinto {
namespace {

using namespace e2e;

class StartOverRun : public ::testing::Test {
 protected:
  StartOverRun() : folder_(std::string("start_over_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

  // An earlier game: the tutorial skipped, the apple finished and counted,
  // the daily bonus as given (due at bonusDue).
  void EarlierGame(const std::string& bonusDue) {
    folder_.ReturningPlayer(
        "i StartTutorial=1\ni TutorialPrize=0\ni IMAGES=1\ni FOOD=1\ni checkTimerVIP=1\ns timerForVIP=" + bonusDue +
        "\n");
    // The apple colored to the end, in coloring order.
    const PictureGrid apple = ReadPictureGrid(fs::path(TINTO_SOURCE_DIR) / "content/pictures/food/food_apple.csv");
    folder_.Write("data/save.json", "{\"picture_infos\":[" + SavedRecord(apple, {.id = "food_apple", .completed = true}) +
                                        "],\"bombs\":3,\"wands\":3,\"zooms\":3}");
  }

  // Runs the script at a fixed clock; a failed expect ends the run with
  // status 3 and the line that failed in the log.
  void Run(const std::string& script) {
    const Outcome run = folder_.Play(script, {.args = {"--now", "2027-03-01 10:00:00"}, .mode = Mode::Headless}, "script");
    EXPECT_EQ(run.exitCode, 0) << run.output;
  }

  std::string Saved() const { return folder_.Read("data/save.json"); }
  std::string Prefs() const { return folder_.Read("data/prefs.txt"); }

  Scratch folder_;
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
