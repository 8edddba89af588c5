// The reminders: the ids and fire times of each series with the clock at
// 17:59, 18:00 and 08:30, the first run's bonus time, a pause with nothing
// in progress keeping the earlier reminders, and the launches from a
// reminder after 2 s and 4 s.
#include "progression/reminders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/picture_information.h"
#include "model/pref_keys.h"
#include "platform/device/device_services.h"
#include "platform/scene/node.h"
#include "platform/store/prefs.h"
#include "platform/testing/fake_local_notifications.h"
#include "platform/testing/test_host.h"

namespace tinto {
namespace {


// Checks which reminders are pending, and when they fire, after a start, a pause, a loss of focus
// or a quit. RemindersWorld sets the clock and the store and installs a fake notification service
// before the Reminders component starts, because the start already cancels and schedules. The fake
// records what was scheduled and cancelled by id, and each series has its own ids. Launches run
// the other way: the fake supplies the channel a reminder was opened from, and the world's
// callbacks record where the player was taken.
LocalDateTime Local(int year, int month, int day, int hour, int minute) {
  LocalDateTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  return LocalDateTime::FromEpochMilliseconds(t.ToEpochMilliseconds());
}

std::string Text(const LocalDateTime& t) { return t.ToIsoString(); }

// One run of the app with the device and the game faked. The callbacks read inProgress when they
// are called, so a test can change it after the start.
struct RemindersWorld {
  TestHost t;
  FakeLocalNotifications fake;
  DeviceServices services;
  Reminders* reminders = nullptr;
  int inProgress = 0;
  PictureInformation picture{"1\nlast\nFalse,0\nFalse,0\n1,1\n0\n200,40,40\n"};
  std::vector<std::string> opened;
  int dailyShown = 0;

  // The store holds the bonus time of day; before runs on the store first.
  explicit RemindersWorld(const LocalDateTime& now, const std::string& launch = "",
                          int vipFirst = 1, int vipHour = 12, int vipMinute = 0) {
    t.clock.SetLocal(now);
    services.notifications = &fake;
    // An empty channel stands for a launch that did not come from a reminder.
    fake.launchChannel = launch;
    t.UseDevice(&services);
    // 1 means a bonus time is already stored; 0 makes this a first run, which sets the time
    // itself.
    t.prefs().SetInt(PrefKeys::VipReminderFirst, vipFirst);
    t.prefs().SetInt(PrefKeys::vipHour, vipHour);
    t.prefs().SetInt(PrefKeys::vipMinute, vipMinute);
    reminders = t.root()->CreateChild("reminders")->AddComponent<Reminders>();
    reminders->GetProgressQuantity = [this] { return inProgress; };
    reminders->lastProgressedPicture = [this]() -> PictureInformation* {
      return inProgress > 0 ? &picture : nullptr;
    };
    reminders->StartLevel = [this](PictureInformation& p) { opened.push_back(p.Id()); };
    reminders->showDaily = [this] { ++dailyShown; };
    // The start happens in this frame, so clock, store and service must be set above it.
    t.Frames(1);
  }

  // Gives "none" when nothing is pending under the id, so one string comparison covers both the
  // time and its absence.
  std::string FireTime(int id) const {
    auto n = fake.Pending(id);
    return n ? Text(n->fireTime) : "none";
  }
  std::string Channel(int id) const {
    auto n = fake.Pending(id);
    return n ? n->channelId : "none";
  }
};

TEST(Reminders, TheNewPictureSeriesIsTheNextTwentyNineDaysAndTodayUntilSix) {
  const struct {
    const char* name;
    LocalDateTime now;
    bool today;
  } cases[] = {
      {"17:59", Local(2027, 1, 31, 17, 59), true},
      {"18:00", Local(2027, 1, 31, 18, 0), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RemindersWorld w(c.now);
    EXPECT_EQ(w.FireTime(1), "2027-02-01T18:00:00");
    // Id n fires n days ahead: 28 days reach 28 February, so 29 reach 1 March.
    EXPECT_EQ(w.FireTime(29), "2027-03-01T18:00:00");
    // Exactly 18:00 counts as too late for today.
    EXPECT_EQ(w.FireTime(Reminders::kDailyToday), c.today ? "2027-01-31T18:00:00" : "none");
    for (int id = 1; id <= 29; ++id) EXPECT_EQ(w.Channel(id), "daily") << id;
    const Notification first = *w.fake.Pending(1);
    EXPECT_EQ(first.title, "Hey! \u2764\uFE0F");
    EXPECT_EQ(first.text, "How are you? New pictures are available. Tap to check!\U0001F448");
    // Nothing else of the series, and nothing of the unfinished picture at start.
    EXPECT_EQ(w.FireTime(0), "none");
    EXPECT_EQ(w.FireTime(Reminders::kUnfinishedHourId), "none");
    // Every start cancels the whole series first, today's reminder too.
    for (int id : {1, 29, Reminders::kDailyToday, 30, 59}) {
      EXPECT_NE(std::find(w.fake.cancelled.begin(), w.fake.cancelled.end(), id), w.fake.cancelled.end()) << id;
    }
    // Counted before the lookups by name, since operator[] on a map adds a missing key.
    EXPECT_EQ(w.fake.channels.size(), 3u);
    EXPECT_EQ(w.fake.channels["vip"].name, "vipChannel");
    EXPECT_EQ(w.fake.channels["not"].description, "Generic notifications");
    EXPECT_EQ(w.fake.channels["daily"].importance, NotificationImportance::High);
  }
}

TEST(Reminders, TheBonusSeriesFollowsTheStoredTimePlusAQuarterOfAnHour) {
  const struct {
    const char* name;
    int hour, minute;
    const char* today;
    const char* firstDay;
  } cases[] = {
      // 17:59 is before 18:50's hour: today too, at 19:05.
      {"later hour", 18, 50, "2027-01-31T19:05:00", "2027-02-01T19:05:00"},
      // The same hour is not before it.
      {"same hour", 17, 10, "none", "2027-02-01T17:25:00"},
      {"earlier hour", 8, 30, "none", "2027-02-01T08:45:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RemindersWorld w(Local(2027, 1, 31, 17, 59), "", 1, c.hour, c.minute);
    // Id 30 is today's reminder and 31 tomorrow's. Only hours are compared for today, while the
    // added quarter may carry over: 18:50 becomes 19:05.
    EXPECT_EQ(w.FireTime(30), c.today);
    EXPECT_EQ(w.FireTime(31), c.firstDay);
    EXPECT_EQ(w.Channel(59), "vip");
    EXPECT_EQ(w.fake.Pending(31)->title, "Wow! \U0001F525");
  }
}

TEST(Reminders, TheFirstRunsTimeOfDayBecomesTheBonusTimeOnce) {
  RemindersWorld w(Local(2027, 1, 31, 10, 20), "", /*vipFirst=*/0, 0, 0);
  // The first fixed tick.
  w.t.Frames(2);
  EXPECT_EQ(w.t.prefs().GetInt(PrefKeys::vipHour), 10);
  EXPECT_EQ(w.t.prefs().GetInt(PrefKeys::vipMinute), 20);
  EXPECT_EQ(w.t.prefs().GetInt(PrefKeys::VipReminderFirst), 1);
  // The 10:20 of the start plus 15 minutes, from tomorrow on, since hour 10 is not later than
  // itself.
  EXPECT_EQ(w.FireTime(31), "2027-02-01T10:35:00");
  EXPECT_EQ(w.FireTime(30), "none");
  const int scheduled = w.fake.scheduleCount;
  w.t.Step(1.0);
  EXPECT_EQ(w.fake.scheduleCount, scheduled);
}

TEST(Reminders, GoingToTheBackgroundWithAPictureInProgressSchedulesTheUnfinishedSeries) {
  const struct {
    const char* name;
    LocalDateTime now;
    const char* hour;
    const char* today;
  } cases[] = {
      {"08:30", Local(2027, 1, 31, 8, 30), "2027-01-31T09:30:00", "2027-01-31T09:00:00"},
      {"09:00", Local(2027, 1, 31, 9, 0), "2027-01-31T10:00:00", "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RemindersWorld w(c.now);
    w.inProgress = 1;
    w.t.host.SetPaused(true);
    // Id 100 is an hour after the pause, 199 is today at nine if that is still ahead, and 200 to
    // 229 are the next 30 days at nine. 30 days after 31 January is 2 March.
    EXPECT_EQ(w.FireTime(100), c.hour);
    EXPECT_EQ(w.FireTime(199), c.today);
    EXPECT_EQ(w.FireTime(200), "2027-02-01T09:00:00");
    EXPECT_EQ(w.FireTime(229), "2027-03-02T09:00:00");
    EXPECT_EQ(w.FireTime(230), "none");
    EXPECT_EQ(w.Channel(229), "not");
    EXPECT_EQ(w.fake.Pending(100)->text, "You didn't finish this image. Tap to continue!");
  }
}

TEST(Reminders, FocusLossAndQuitScheduleTooAndNothingInProgressKeepsTheEarlierOnes) {
  RemindersWorld w(Local(2027, 1, 31, 8, 30));
  w.inProgress = 1;
  w.t.host.SetFocus(false);
  EXPECT_EQ(w.FireTime(100), "2027-01-31T09:30:00");
  w.t.host.SetFocus(true);
  // An hour later the picture is done: the reminders of the earlier pause stay.
  w.t.clock.Advance(3600.0);
  w.inProgress = 0;
  // The start has cancelled ids already; clearing the record leaves only what the pause and the
  // quit do.
  w.fake.cancelled.clear();
  w.t.host.SetPaused(true);
  w.t.host.SetPaused(false);
  w.t.host.Quit();
  // The clock now reads 09:30, so a renewed reminder would say 10:30.
  EXPECT_EQ(w.FireTime(100), "2027-01-31T09:30:00");
  EXPECT_EQ(w.FireTime(200), "2027-02-01T09:00:00");
  EXPECT_TRUE(w.fake.cancelled.empty());
  // A quit with a picture in progress renews them.
  RemindersWorld again(Local(2027, 1, 31, 12, 0));
  again.inProgress = 2;
  again.t.host.Quit();
  EXPECT_EQ(again.FireTime(100), "2027-01-31T13:00:00");
}

TEST(Reminders, ALaunchFromAReminderGoesToItsPlace) {
  const struct {
    const char* channel;
    int inProgress;
    // The wait is cut in two around the delay: 1.9 + 0.2 passes 2 s for the daily channel, 3.9 +
    // 0.2 passes 4 s for the unfinished picture.
    double before, after;
    int daily;
    std::vector<std::string> opened;
  } cases[] = {
      {"daily", 1, 1.9, 0.2, 1, {}},
      {"not", 1, 3.9, 0.2, 0, {"last"}},
      {"not", 0, 3.9, 0.2, 0, {}},
      {"vip", 1, 3.9, 0.2, 0, {}},
      {"", 1, 3.9, 0.2, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.channel) + " " + std::to_string(c.inProgress));
    RemindersWorld w(Local(2027, 1, 31, 12, 0), c.channel);
    // Set after the start frame and still obeyed, since whether a picture is in progress is asked
    // later than that.
    w.inProgress = c.inProgress;
    w.t.Step(c.before);
    EXPECT_EQ(w.dailyShown, 0);
    EXPECT_TRUE(w.opened.empty());
    w.t.Step(c.after);
    EXPECT_EQ(w.dailyShown, c.daily);
    EXPECT_EQ(w.opened, c.opened);
  }
}

TEST(Reminders, AReminderOpenedWhileTheGameRunsLeadsTheSameWay) {
  RemindersWorld w(Local(2027, 1, 31, 12, 0));
  w.inProgress = 1;
  // The component hooks itself in when it starts. Calling an empty std::function would throw, so
  // the test stops here if the hook is absent.
  ASSERT_TRUE(w.fake.onOpened);
  w.fake.onOpened("not");
  w.t.Step(3.9);
  EXPECT_TRUE(w.opened.empty());
  w.t.Step(0.2);
  EXPECT_EQ(w.opened, std::vector<std::string>{"last"});
  w.fake.onOpened("daily");
  w.t.Step(2.1);
  EXPECT_EQ(w.dailyShown, 1);
  // The world goes before the service: it leaves no call into itself behind.
  w.reminders->node()->Destroy();
  // Gives the destruction a frame to finish before the hook is checked.
  w.t.Frames(1);
  EXPECT_FALSE(w.fake.onOpened);
}

}  // namespace
}  // namespace tinto
