// The reminders end to end: the real tinto program started as if from a
// reminder (--from-notification), the schedule it leaves in the data folder,
// and where each launch lands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/e2e_harness.h"

namespace tinto {
namespace {

using namespace e2e;

// Plays the script headless from the given start; the output when it fails.
std::string Play(const Scratch& run, const std::string& script, std::vector<std::string> options) {
  return run.Play(script, {.args = std::move(options), .mode = Mode::Headless}).Failure();
}

TEST(RemindersRun, AStartFromADailyReminderLandsOnTheDailyScreenAndLeavesTheSchedule) {
  const Scratch run("reminders_daily");
  run.ReturningPlayer();
  EXPECT_EQ(Play(run, "wait 1.5\nexpect screen categories\nwait 1\nexpect screen daily\nquit\n",
                     {"--now", "2027-01-31 17:59:00", "--from-notification", "daily"}),
            "");
  const std::string schedule = run.Read("data/notifications.txt");
  // Today at 18:00 and the next 29 days, and the bonus series.
  EXPECT_NE(schedule.find("notification\t60\t0\t2027-01-31 18:00:00\tdaily\t"), std::string::npos) << schedule;
  EXPECT_NE(schedule.find("notification\t29\t0\t2027-03-01 18:00:00\tdaily\t"), std::string::npos);
  EXPECT_NE(schedule.find("\tvip\t"), std::string::npos);
  EXPECT_NE(schedule.find("channel\tnot\t"), std::string::npos);
}

TEST(RemindersRun, AStartFromAnUnfinishedPictureReminderOpensTheLatestPictureInProgress) {
  const Scratch run("reminders_not");
  run.ReturningPlayer();
  // A picture begun with a bomb and left: going to the background schedules
  // the reminders.
  ASSERT_EQ(Play(run, "wait 5.5\ntap @food_apple\nwait 1.5\nexpect screen game\n"
                     "tap @bomb\nwait 0.2\ntap 540 1000\nwait 1\n"
                     "tap @back\nwait 1\nexpect screen categories\npause\nquit\n",
                     {"--now", "2027-01-31 08:30:00"}),
            "");
  const std::string schedule = run.Read("data/notifications.txt");
  EXPECT_NE(schedule.find("notification\t199\t0\t2027-01-31 09:00:00\tnot\t"), std::string::npos) << schedule;
  EXPECT_NE(schedule.find("notification\t229\t0\t2027-03-02 09:00:00\tnot\t"), std::string::npos);
  EXPECT_EQ(Play(run, "wait 3.5\nexpect screen categories\nwait 1\nexpect screen game\nquit\n",
                     {"--now", "2027-01-31 12:00:00", "--from-notification", "not"}),
            "");
}

}  // namespace
}  // namespace tinto
