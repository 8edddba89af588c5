// The reminders end to end: the real tinto program started as if from a
// reminder (--from-notification), the schedule it leaves in the data folder,
// and where each launch lands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/store/files.h"

namespace tinto {
namespace {

namespace fs = std::filesystem;

int Shell(const std::string& command) { return std::system(command.c_str()); }

struct Launch {
  fs::path folder;
  fs::path data;

  explicit Launch(const std::string& name) {
    folder = fs::temp_directory_path() / ("tinto_e2e_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    data = folder / "data";
    fs::create_directories(data);
    // A player who has been here before: agreement accepted, tutorial skipped.
    std::ofstream(data / "prefs.txt")
        << "# Tinto preferences\ni FirstLaunch=10\ni Agreement=1\ni Tutorial=1\n";
  }
  // Plays the script headless from the given start; the output when it fails.
  std::string Play(const std::string& script, const std::string& options) const {
    const fs::path file = folder / "script.txt";
    std::ofstream(file) << script;
    const fs::path log = folder / "run.log";
    const int status =
        Shell("SDL_AUDIODRIVER=dummy " + std::string(TINTO_PROGRAM) + " --headless --data-dir " +
              data.string() + " " + options + " --script " + file.string() + " > " + log.string() + " 2>&1");
    return status == 0 ? std::string() : "status " + std::to_string(status) + "\n" + ReadWholeFile(log).bytes;
  }
};

TEST(RemindersRun, AStartFromADailyReminderLandsOnTheDailyScreenAndLeavesTheSchedule) {
  const Launch run("reminders_daily");
  EXPECT_EQ(run.Play("wait 1.5\nexpect screen categories\nwait 1\nexpect screen daily\nquit\n",
                     "--now '2027-01-31 17:59:00' --from-notification daily"),
            "");
  const std::string schedule = ReadWholeFile(run.data / "notifications.txt").bytes;
  // Today at 18:00 and the next 29 days, and the bonus series.
  EXPECT_NE(schedule.find("notification\t60\t0\t2027-01-31 18:00:00\tdaily\t"), std::string::npos) << schedule;
  EXPECT_NE(schedule.find("notification\t29\t0\t2027-03-01 18:00:00\tdaily\t"), std::string::npos);
  EXPECT_NE(schedule.find("\tvip\t"), std::string::npos);
  EXPECT_NE(schedule.find("channel\tnot\t"), std::string::npos);
  if (!HasFailure() && !std::getenv("TINTO_KEEP_E2E")) fs::remove_all(run.folder);
}

TEST(RemindersRun, AStartFromAnUnfinishedPictureReminderOpensTheLatestPictureInProgress) {
  const Launch run("reminders_not");
  // A picture begun with a bomb and left: going to the background schedules
  // the reminders.
  ASSERT_EQ(run.Play("wait 5.5\ntap @food_apple\nwait 1.5\nexpect screen game\n"
                     "tap @bomb\nwait 0.2\ntap 540 1000\nwait 1\n"
                     "tap @back\nwait 1\nexpect screen categories\npause\nquit\n",
                     "--now '2027-01-31 08:30:00'"),
            "");
  const std::string schedule = ReadWholeFile(run.data / "notifications.txt").bytes;
  EXPECT_NE(schedule.find("notification\t199\t0\t2027-01-31 09:00:00\tnot\t"), std::string::npos) << schedule;
  EXPECT_NE(schedule.find("notification\t229\t0\t2027-03-02 09:00:00\tnot\t"), std::string::npos);
  EXPECT_EQ(run.Play("wait 3.5\nexpect screen categories\nwait 1\nexpect screen game\nquit\n",
                     "--now '2027-01-31 12:00:00' --from-notification not"),
            "");
  if (!HasFailure() && !std::getenv("TINTO_KEEP_E2E")) fs::remove_all(run.folder);
}

}  // namespace
}  // namespace tinto
