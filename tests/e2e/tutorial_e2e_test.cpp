// The first-run tutorial end to end: the real tinto program in a window on a
// private X server. A first start walks through all twelve steps, each one
// checked where the player is, from the tutorial picture on the first DAILY
// tile to the library tab after the prize; the next start shows no tutorial.
// Another first start skips it on the coloring screen.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/support/e2e_harness.h"

namespace tinto {
namespace {

using namespace e2e;

// The steps that color are played with TapEveryZoomedCell: wherever the
// zoom lands on the apple's body (color 5), at least 24 of its cells are
// among its taps, more than a step needs.

struct GameRun {
  Scratch folder;

  explicit GameRun(const std::string& name) : folder(name) {
    // The agreement was accepted before; nothing else is known of the player.
    folder.Write("data/prefs.txt", "# Tinto preferences\ni FirstLaunch=10\ni Agreement=1\n");
  }

  // Plays the script in a window; the program's output when it fails.
  std::string Play(const std::string& name, const std::string& script) const {
    return folder.Play(script, {.args = {"--size", "540x960"}, .mode = Mode::Window}, name).Failure();
  }
  std::string Prefs() const { return folder.Read("data/prefs.txt"); }
  std::string Saved() const { return folder.Read("data/save.json"); }
};

TEST(TutorialWindow, AFirstStartPlaysAllTwelveStepsAndTheNextStartHasNone) {
  TINTO_E2E_NEEDS_WINDOWS();
  const GameRun run("tutorial");
  std::ostringstream s;
  s << "# the first step over the first DAILY tile once the rows are filled\n"
    << "wait 4\nexpect screen categories\nexpect tutorial 1\n"
    << "tap @tutorial_picture\nwait 1.5\nexpect screen game\nexpect tutorial 2\n"
    << "# not zoomed in yet: a tap colors nothing and the step waits\n"
    << "tap 540 800\nwait 0.3\nexpect tutorial 2\n"
    << "pinch 540 800 100 1000 0.5\nwait 0.3\npinch 540 800 100 1000 0.5\nwait 0.3\n"
    << "pinch 540 800 100 1000 0.5\nwait 1\nexpect tutorial 3\n"
    << "# the strip dragged four swatches along, held still, let go: color 5,\n"
    << "# the apple's body; the search zoom jumps to one of its cells\n"
    << "press 1000 1800\nmove 900 1800\nmove 800 1800\nmove 700 1800\nmove 600 1800\n"
    << "move 500 1800\nmove 400 1800\nmove 300 1800\nmove 240 1800\nwait 0.3\nrelease\n"
    << "wait 1.5\nexpect tutorial 4\n"
    << TapEveryZoomedCell() << "wait 0.5\nexpect tutorial 5\n"
    << "tap @tutorial_wand\nwait 0.5\nexpect tutorial 6\n"
    << TapEveryZoomedCell() << "wait 0.5\nexpect tutorial 7\n"
    << "tap @tutorial_bomb\nwait 0.5\nexpect tutorial 8\n"
    << TapEveryZoomedCell() << "wait 0.5\n"
    << "# the finished picture shows itself, then the way to more pictures\n"
    << "expect tutorial none\nwait 4\nexpect tutorial 9\nwait 0.5\nexpect popup none\n"
    << "tap @tutorial_more_pictures\nwait 1\nexpect screen categories\nexpect tutorial 10\n"
    << "tap @tutorial_profile\nwait 1.5\nexpect screen profile\nexpect tutorial 11\n"
    << "tap @tutorial_achievement\nwait 1\nexpect popup tutorial_popup\nexpect tutorial none\n"
    << "tap @get_prize\nwait 1\nexpect popup none\nexpect tutorial 12\n"
    << "tap @tutorial_library\nwait 1\nexpect screen categories\nexpect tutorial none\nquit\n";
  const std::string failed = run.Play("play", s.str());
  ASSERT_EQ(failed, "");
  const std::string prefs = run.Prefs();
  EXPECT_NE(prefs.find("i TutorialPrize=1\n"), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("i StartTutorial=1\n"), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("i Tutorial=0\n"), std::string::npos) << prefs;
  // A new game's 3 of each were not topped up; a zoom was given and used,
  // a wand given and used, the bomb's gift came and went; then the prize.
  const std::string saved = run.Saved();
  EXPECT_NE(saved.find("\"bombs\":6,\"wands\":6,\"zooms\":6"), std::string::npos)
      << saved.substr(saved.size() > 80 ? saved.size() - 80 : 0);

  EXPECT_EQ(run.Play("again", "wait 4\nexpect screen categories\nexpect tutorial none\n"
                              "tap @tab_profile\nwait 1\nexpect screen profile\nquit\n"),
            "");
}

TEST(TutorialWindow, ARunClosedHalfWayStartsAgainOnAnAppleWithoutItsCells) {
  TINTO_E2E_NEEDS_WINDOWS();
  const GameRun run("tutorial_closed");
  std::ostringstream s;
  s << "wait 4\nexpect tutorial 1\ntap @tutorial_picture\nwait 1.5\nexpect tutorial 2\n"
    << "pinch 540 800 100 1000 0.5\nwait 0.3\npinch 540 800 100 1000 0.5\nwait 0.3\n"
    << "pinch 540 800 100 1000 0.5\nwait 1\nexpect tutorial 3\n"
    << "press 1000 1800\nmove 900 1800\nmove 800 1800\nmove 700 1800\nmove 600 1800\n"
    << "move 500 1800\nmove 400 1800\nmove 300 1800\nmove 240 1800\nwait 0.3\nrelease\n"
    << "wait 1.5\nexpect tutorial 4\n"
    << TapEveryZoomedCell() << "wait 0.5\nexpect tutorial 5\n# the game is closed here\nquit\n";
  ASSERT_EQ(run.Play("half", s.str()), "");
  // The cells the run colored are gone: step 1 again, the FOOD row's apple
  // shows no progress.
  EXPECT_EQ(run.Play("again", "wait 4\nexpect screen categories\nexpect tutorial 1\n"
                              "expect text @food_apple/progress (no such node shown)\nquit\n"),
            "");
}

TEST(TutorialWindow, SkippingOnTheColoringScreenLandsOnTheCategoriesForGood) {
  TINTO_E2E_NEEDS_WINDOWS();
  const GameRun run("tutorial_skip");
  EXPECT_EQ(run.Play("skip", "wait 4\nexpect tutorial 1\ntap @tutorial_picture\nwait 1.5\n"
                             "expect screen game\nexpect tutorial 2\n"
                             "tap @tutorial_skip\nwait 1\nexpect tutorial none\n"
                             "expect screen categories\nquit\n"),
            "");
  const std::string prefs = run.Prefs();
  EXPECT_NE(prefs.find("i Tutorial=1\n"), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("i StartTutorial=1\n"), std::string::npos) << prefs;
  EXPECT_EQ(run.Play("after", "wait 4\nexpect screen categories\nexpect tutorial none\nquit\n"), "");
}

}  // namespace
}  // namespace tinto
