// The desktop notification schedule: it survives a restart, shows what comes
// due while the game runs, forgets what came due while it was closed, and a
// damaged schedule file costs nothing but the damaged part.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/sdl/desktop_local_notifications.h"
#include "platform/store/files.h"
#include "tests/platform/store/temp_folder.h"

namespace tinto {
namespace {

using testing::TempFolder;

// Tests the desktop notification schedule with a clock set by hand and a file in a temporary
// folder. A restart is played by building a second DesktopLocalNotifications on the same file,
// usually after a block has destroyed the first. Pump shows what is due and passes it to onShow,
// while pending() and channels() reveal what is still held. The helpers below build dates in
// January 2026 and reminders with awkward text.
LocalDateTime At(int day, int hour, int minute = 0) {
  LocalDateTime t;
  t.year = 2026;
  t.month = 1;
  // The day is not checked here, so a test can pass 32 on purpose.
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  return t;
}

// The default text holds a tab, which is also the field separator in the schedule file, so it
// comes back whole only if it is escaped when saved.
Notification Reminder(int id, LocalDateTime when, std::string text = "New pictures\tare out!") {
  Notification n;
  n.id = id;
  n.channelId = "daily";
  n.title = "Hey! \xe2\x9d\xa4\xef\xb8\x8f";
  n.text = std::move(text);
  n.fireTime = when;
  return n;
}

TEST(DesktopLocalNotifications, ScheduleSurvivesARestart) {
  TempFolder dir;
  const auto file = dir / DesktopLocalNotifications::kFileName;
  ManualClock clock;
  clock.SetLocal(At(1, 12));
  {
    DesktopLocalNotifications notifications(clock, file);
    notifications.RegisterChannel({"daily", "dailyChannel", "Generic notifications",
                                   NotificationImportance::High});
    notifications.Schedule(Reminder(1, At(1, 18)));
    notifications.Schedule(Reminder(2, At(2, 18), "two\nlines \\ and a backslash"));
    notifications.Schedule(Reminder(3, At(3, 18)));
    // Reuses id 2 with a new time and text. After the restart only this later version may remain.
    notifications.Schedule(Reminder(2, At(2, 19), "replaced"));  // same id replaces
    notifications.Cancel(3);
    notifications.Cancel(77);  // unknown: ignored
    notifications.Pump();
  }
  DesktopLocalNotifications again(clock, file);
  // Ids 1 and 2 are left: 3 was canceled, and the second entry for 2 took the place of the first.
  ASSERT_EQ(again.pending().size(), 2u);
  EXPECT_EQ(again.pending().at(1).fireTime.hour, 18);
  EXPECT_EQ(again.pending().at(1).text, "New pictures\tare out!");
  EXPECT_EQ(again.pending().at(1).title, "Hey! \xe2\x9d\xa4\xef\xb8\x8f");
  EXPECT_EQ(again.pending().at(2).fireTime.hour, 19);
  EXPECT_EQ(again.pending().at(2).text, "replaced");
  ASSERT_EQ(again.channels().count("daily"), 1u);
  EXPECT_EQ(again.channels().at("daily").description, "Generic notifications");
  EXPECT_EQ(again.LaunchChannel(), "");

  again.CancelAll();
  again.Pump();
  // The earlier object is still alive here, so the empty schedule must have reached the file
  // through the calls above, not through its destructor.
  EXPECT_TRUE(DesktopLocalNotifications(clock, file).pending().empty());
}

TEST(DesktopLocalNotifications, ShowsWhatComesDueOnceOldestFirstAndRepeatsMoveOn) {
  TempFolder dir;
  ManualClock clock;
  clock.SetLocal(At(1, 17, 59));
  DesktopLocalNotifications notifications(clock, dir / DesktopLocalNotifications::kFileName);
  std::vector<int> shown;
  notifications.onShow = [&](const Notification& n) {
    shown.push_back(n.id);
    // A callback may schedule; the new one waits for its own time.
    if (n.id == 1) notifications.Schedule(Reminder(5, At(2, 18)));
  };
  notifications.Schedule(Reminder(1, At(1, 18)));
  Notification hourly = Reminder(100, At(1, 18));
  hourly.repeatSeconds = 3600;
  notifications.Schedule(hourly);
  LocalDateTime earlier = At(1, 17, 59);
  // Due at 17:59:30, half a minute before ids 1 and 100, though it is scheduled after them.
  earlier.second = 30;
  notifications.Schedule(Reminder(7, earlier));
  // A fire time past the end of the month is read as the right calendar day.
  notifications.Schedule(Reminder(29, At(31 + 1, 18)));

  notifications.Pump();
  EXPECT_TRUE(shown.empty());
  clock.Advance(60);
  notifications.Pump();
  // A second Pump at the same moment must show nothing again.
  notifications.Pump();
  // Ids 1 and 100 are both due at 18:00. Id 1 comes first, being both the lower id and the one
  // scheduled earlier.
  EXPECT_EQ(shown, (std::vector<int>{7, 1, 100})) << "oldest first";
  EXPECT_FALSE(notifications.pending().contains(1));
  // The repeat moved on by its 3600 seconds, from 18:00 to 19:00, and stays pending under the same
  // id.
  EXPECT_EQ(notifications.pending().at(100).fireTime.hour, 19);
  EXPECT_TRUE(notifications.pending().contains(5));
  // January 32 is carried over into February 1.
  EXPECT_EQ(notifications.pending().at(29).fireTime.month, 2);
  EXPECT_EQ(notifications.pending().at(29).fireTime.day, 1);
}

TEST(DesktopLocalNotifications, DropsWhatCameDueWhileTheGameWasClosed) {
  TempFolder dir;
  const auto file = dir / DesktopLocalNotifications::kFileName;
  ManualClock clock;
  clock.SetLocal(At(1, 12));
  {
    DesktopLocalNotifications notifications(clock, file);
    notifications.Schedule(Reminder(1, At(1, 18)));
    notifications.Schedule(Reminder(2, At(5, 18)));
    Notification daily = Reminder(3, At(1, 9, 30));
    daily.repeatSeconds = 24 * 3600;
    notifications.Schedule(daily);
  }
  // Jumps to January 3, 08:00: id 1 is long past, id 2 is still ahead, and the daily one has
  // missed its times.
  clock.SetLocal(At(3, 8));
  std::vector<int> shown;
  DesktopLocalNotifications later(clock, file);
  later.onShow = [&](const Notification& n) { shown.push_back(n.id); };
  later.Pump();
  EXPECT_TRUE(shown.empty()) << "a stale reminder must not pop up at start";
  EXPECT_FALSE(later.pending().contains(1));
  EXPECT_TRUE(later.pending().contains(2));
  ASSERT_TRUE(later.pending().contains(3));
  // Whole days are added to January 1, 09:30 until the time lies ahead: January 2, 09:30 is past,
  // January 3, 09:30 is not.
  EXPECT_EQ(later.pending().at(3).fireTime.day, 3);
  EXPECT_EQ(later.pending().at(3).fireTime.hour, 9);
}

TEST(DesktopLocalNotifications, DamagedFileLosesOnlyTheDamagedPart) {
  TempFolder dir;
  const auto file = dir / DesktopLocalNotifications::kFileName;
  ManualClock clock;
  clock.SetLocal(At(1, 12));

  // Good lines around bad ones, and a last line cut off mid-write.
  std::ofstream(file) << "tinto notifications 1\n"
                         "notification\t1\t0\t2026-01-01 18:00:00\tdaily\tHey\tgood one\n"
                         "notification\tx\t0\t2026-01-01 18:00:00\tdaily\tHey\tbad id\n"
                         "notification\t2\t0\t2026-02-30 18:00:00\tdaily\tHey\tno such day\n"
                         "notification\t3\t0\t2026-01-02 18:00:00\tdaily\tHey\tbad \\q escape\n"
                         "something else entirely\n"
                         "channel\tnot\t2\tnotChannel\tGeneric notifications\n"
                         "notification\t4\t0\t2026-01-02 18:00:00\tdai";
  {
    DesktopLocalNotifications notifications(clock, file);
    // Only id 1 survives. The bad id, February 30, the unknown escape, the stray line and the
    // cut-off line each cost just themselves. A date read from the file must exist, unlike one
    // given to Schedule, which is carried over.
    ASSERT_EQ(notifications.pending().size(), 1u);
    EXPECT_EQ(notifications.pending().at(1).text, "good one");
    // The channel line comes after the bad ones, so reading must go on past them.
    EXPECT_TRUE(notifications.channels().contains("not"));
    notifications.Pump();
  }
  // The cleaned file holds the good part only.
  DesktopLocalNotifications cleaned(clock, file);
  EXPECT_EQ(cleaned.pending().size(), 1u);

  // Not a schedule at all: set aside, not overwritten, and the schedule starts empty.
  std::ofstream(file, std::ios::trunc) << "\x89PNG garbage";
  DesktopLocalNotifications fresh(clock, file);
  EXPECT_TRUE(fresh.pending().empty());
  std::filesystem::path aside = file;
  // += appends to the file name itself, where /= would add a folder level.
  aside += ".damaged";
  ASSERT_TRUE(FileExists(aside));
  // The bytes must match exactly, so the old content can still be recovered.
  EXPECT_EQ(ReadWholeFile(aside).bytes, "\x89PNG garbage");
}

}  // namespace
}  // namespace tinto
