// The daily pictures and the achievements end to end: the real tinto program
// in a window on a private X server, its clock started fifteen seconds before
// the 18:00 release. The daily feed's header changes to the new picture at
// the release, the feed scrolls under its month panel, the daily bonus comes
// after five minutes and is collected, the tenth FOOD picture is finished with
// bombs from the saved game, and its row in the profile gives two magic wands.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/files.h"
#include "tests/support/e2e_harness.h"

namespace tinto {
namespace {

using namespace e2e;

// Where the bombs go on food_apple (23 x 24 cells) to color every cell: a
// disc of radius 5 around each, found once from the picture's grid.
constexpr const char* kBombTaps[] = {"460 1024", "740 784", "340 704", "620 504", "780 1104",
                                     "220 984",  "860 704", "460 664", "740 504", "140 864",
                                     "820 1064", "380 544", "420 1184"};

// Share of pixels that differ between two same-sized screenshots inside a
// rectangle (fractions of the width and height, y down).
double Changed(const Texture& a, const Texture& b, double x0, double y0, double x1, double y1) {
  int changed = 0;
  int all = 0;
  for (int y = int(y0 * a.height()); y < int(y1 * a.height()); ++y) {
    for (int x = int(x0 * a.width()); x < int(x1 * a.width()); ++x) {
      const Color p = a.GetPixel(x, a.height() - 1 - y);
      const Color q = b.GetPixel(x, b.height() - 1 - y);
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.05f) ++changed;
      ++all;
    }
  }
  return all ? double(changed) / all : 0.0;
}

TEST(DailyWindow, TheReleaseTheBonusAndAnAchievementSeenByAPlayer) {
  TINTO_E2E_NEEDS_WINDOWS();
  const Scratch scratch("daily");
  const fs::path& folder = scratch.path();
  const fs::path data = scratch.data();
  // Nine FOOD pictures finished before, the agreement accepted, the tutorial
  // skipped, and 99 bombs.
  scratch.ReturningPlayer("i FOOD=9\ni IMAGES=9\n");
  scratch.Write("data/save.json", R"({"picture_infos":[],"bombs":99,"wands":3,"zooms":3})");
  const fs::path before = folder / "daily_before.png";
  const fs::path after = folder / "daily_after.png";

  std::ostringstream script;
  script << "# the rows fill a few seconds after start\n"
         << "wait 4.5\nexpect screen categories\n"
         << "tap @category_DAILY/name\nwait 1.5\nexpect screen daily\n"
         << "screenshot " << before.string() << "\n"
         << "# 18:00 comes during the run\n"
         << "wait 12\nscreenshot " << after.string() << "\n"
         << "drag 540 1500 540 700 0.4\nwait 1.5\nscreenshot " << (folder / "sticky_jan.png").string() << "\n"
         << "drag 540 1700 540 200 0.2\nwait 0.3\ndrag 540 1700 540 200 0.2\nwait 0.3\n"
         << "drag 540 1700 540 200 0.2\nwait 0.3\ndrag 540 1700 540 200 0.2\nwait 2\n"
         << "screenshot " << (folder / "sticky_dec.png").string() << "\n"
         << "# the first daily bonus, five minutes after the first start\n"
         << "advance 300\nwait 1\nscreenshot " << (folder / "bonus.png").string() << "\n"
         << "tap @collect\nwait 0.5\n"
         << "screenshot " << (folder / "bonus_countdown.png").string() << "\n"
         << "tap @daily_bonus_popup/close\nwait 0.5\n"
         << "tap @daily_back\nwait 1\nexpect screen categories\n"
         << "tap @food_apple\nwait 1.5\nexpect screen game\n";
  for (const char* at : kBombTaps) script << "tap @bomb\nwait 0.2\ntap " << at << "\nwait 0.3\n";
  // Closing the level-complete popup leads to the profile.
  script << "wait 2.5\ntap @level_complete_popup/close\nwait 2\nexpect popup none\n"
         << "expect screen profile\nexpect flag isProfile\n"
         << "screenshot " << (folder / "achievements.png").string() << "\n"
         << "tap @achievement_2\nwait 1\n"
         << "screenshot " << (folder / "prize.png").string() << "\n"
         << "quit\n";

  const Outcome run = scratch.Play(
      script.str(), {.args = {"--size", "540x960", "--now", "2027-01-31 17:59:45"}, .mode = Mode::Window}, "daily");
  ASSERT_EQ(run.exitCode, 0) << run.output;

  // The header picture changed at the release; the bar above it did not.
  const TexturePtr first = scratch.Image("daily_before.png");
  const TexturePtr second = scratch.Image("daily_after.png");
  ASSERT_TRUE(first && second);
  EXPECT_GT(Changed(*first, *second, 0.08, 0.12, 0.58, 0.42), 0.05);
  EXPECT_EQ(Changed(*first, *second, 0.0, 0.0, 0.5, 0.06), 0.0);

  const FileData prefs = ReadWholeFile(data / "prefs.txt");
  ASSERT_TRUE(prefs.ok) << prefs.error;
  EXPECT_NE(prefs.bytes.find("i FOOD=10\n"), std::string::npos) << prefs.bytes;
  EXPECT_NE(prefs.bytes.find("i 2=1\n"), std::string::npos);
  EXPECT_NE(prefs.bytes.find("i NumPopupAchivements=3\n"), std::string::npos);
  EXPECT_NE(prefs.bytes.find("s timerForVIP=2027-02-01T18:0"), std::string::npos);
  // 99 bombs, 13 used and 10 from the bonus; the bonus's 10 wands and the
  // achievement's 2.
  const FileData saved = ReadWholeFile(data / "save.json");
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_NE(saved.bytes.find("\"bombs\":96"), std::string::npos) << saved.bytes.substr(saved.bytes.size() - 80);
  EXPECT_NE(saved.bytes.find("\"wands\":15"), std::string::npos);
}

// A headless run of the real program from a clock, for a player who has
// been here before; the log when it fails.
std::string PlayAt(const Scratch& run, const std::string& script, const std::string& now,
                   std::vector<std::string> env = {}) {
  return run.Play(script, {.args = {"--size", "540x960", "--now", now}, .mode = Mode::Headless, .env = std::move(env)})
      .Failure();
}

// The DAILY pictures of January 2027: the 2nd, 3rd, 4th and 5th.
TEST(DailyRun, TheRowAndTheCarouselFollowTheReleaseInARunningGame) {
  const Scratch run("daily_release_row");
  run.ReturningPlayer();
  EXPECT_EQ(PlayAt(run, "wait 4.5\nexpect screen categories\n"
                     "expect text @daily_page/date DAILY \xC2\xB7 JAN 4\n"
                     "expect text @daily_page/name Today's picture\n"
                     "expect text @daily_iphone/day 3\nexpect text @daily_saxophone/day 2\n"
                     "# 18:00 comes during the run: the 4th joins the row, each tile keeps its date\n"
                     "wait 12\n"
                     "expect text @daily_computer/day 4\nexpect text @daily_iphone/day 3\n"
                     "expect text @daily_page/date DAILY \xC2\xB7 JAN 5\n"
                     "expect text @daily_page/name Tomorrow's picture\n"
                     "# the carousel's Play opens the picture it names, the feed's header\n"
                     "tap @daily_page/play\nwait 1.5\nexpect screen game\n"
                     "expect picture daily_notebook_with_decorative_cover\nquit\n",
                     "2027-01-04 17:59:50"),
            "");
}

TEST(DailyRun, AFailedPlayShowsTheNoConnectionNoticeForAFewSeconds) {
  const Scratch run("daily_offline");
  run.ReturningPlayer();
  EXPECT_EQ(PlayAt(run, "wait 4.5\ntap @category_DAILY/name\nwait 1.5\nexpect screen daily\n"
                     "tap @daily_play\nwait 0.5\nexpect screen daily\n"
                     "expect text @no_connection No connection. Check your network and try again.\n"
                     "wait 4\nexpect text @no_connection (no such node shown)\n"
                     "# a second try shows it again\n"
                     "tap @daily_play\nwait 0.5\nexpect text @no_connection No connection. Check your network and try again.\n"
                     "tap @daily_back\nwait 4\nexpect screen categories\n"
                     "expect text @no_connection (no such node shown)\nquit\n",
                     "2027-01-04 12:00:00", {"TINTO_OFFLINE=1"}),
            "");
}

// The catalog's last daily picture belongs to 18 January 2029.
TEST(DailyRun, OnceTheCatalogHasRunOutNothingPromisesANewPicture) {
  const Scratch last("daily_last_release");
  last.ReturningPlayer();
  ASSERT_EQ(PlayAt(last, "wait 2\nexpect screen categories\nquit\n", "2029-01-17 10:00:00"), "");
  // The evening of the 17th still brings the 18th's picture; the 18th brings none.
  std::string schedule = last.Read("data/notifications.txt");
  EXPECT_NE(schedule.find("notification\t60\t0\t2029-01-17 18:00:00\tdaily\t"), std::string::npos) << schedule;
  EXPECT_EQ(schedule.find("2029-01-18 18:00:00\tdaily"), std::string::npos) << schedule;

  const Scratch run("daily_run_out");
  run.ReturningPlayer();
  EXPECT_EQ(PlayAt(run, "wait 4.5\nexpect screen categories\n"
                     "expect text @daily_page/date DAILY \xC2\xB7 JAN 18\n"
                     "expect text @daily_page/name Latest picture\n"
                     "expect text @daily_page/countdown (no such node shown)\n"
                     "expect text @daily_fingerprint/day 18\nexpect text @daily_identification_card/day 17\n"
                     "tap @category_DAILY/name\nwait 1.5\nexpect screen daily\n"
                     "expect text @daily_countdown (no such node shown)\nquit\n",
                     "2029-03-01 10:00:00"),
            "");
  schedule = run.Read("data/notifications.txt");
  EXPECT_EQ(schedule.find(":00\tdaily\t"), std::string::npos) << schedule;
  EXPECT_NE(schedule.find("\tvip\t"), std::string::npos) << schedule;
}

// The catalog's first daily picture belongs to 1 December 2026 and comes
// out at 18:00 on 30 November. Before that, the carousel's Play opens
// nothing (it used to open the first daily picture, not out yet); once it
// is out, Play opens it.
TEST(DailyRun, BeforeTheFirstReleaseTheCarouselsPlayOpensNothing) {
  const Scratch early("daily_not_out_yet");
  early.ReturningPlayer();
  EXPECT_EQ(PlayAt(early, "wait 4.5\nexpect screen categories\n"
                       "tap @daily_page/play\nwait 1.5\nexpect screen categories\nquit\n",
                       "2026-11-30 17:59:00"),
            "");
  const Scratch out("daily_first_out");
  out.ReturningPlayer();
  EXPECT_EQ(PlayAt(out, "wait 4.5\nexpect screen categories\n"
                     "tap @daily_page/play\nwait 1.5\nexpect screen game\nquit\n",
                     "2026-11-30 18:00:30"),
            "");
}

}  // namespace
}  // namespace tinto
