// The reminders: three series of local notifications kept scheduled with
// the device's notification service, each on a channel of its own and in a
// fixed block of ids, so a series is cancelled and scheduled again whole.
//
//   new pictures     "daily"  ids 1 ... 29 and 60: 18:00 on each of the next
//                    29 days, and today when it is not yet 18:00 (id 60),
//                    as long as the catalog has a picture for the release
//   unfinished       "not"    id 100 an hour from now; ids 199 ... 229 at
//   picture                   09:00 today (199, before 09:00) and on each of
//                             the next 30 days
//   daily bonus      "vip"    ids 30 ... 59: the first run's time of day plus
//                             15 minutes, today (30) and the next 29 days
//
// Every start renews the new-picture and bonus series; the unfinished-picture
// series is renewed whenever the game goes to the background with a picture
// in progress. A launch from a reminder goes to its place: the daily screen
// 2 s after start, or the latest picture in progress 4 s after start.
//
// The class keeps the name the game has always had on phones; on the desktop
// the same calls reach the desktop's notification service.
#pragma once

#include <functional>
#include <string>

#include "platform/core/clock.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace tinto {

class LocalNotifications;
class PictureInformation;
class Prefs;

class Reminders : public Component {
  TINTO_COMPONENT(Reminders)

 public:
  static constexpr const char* kDailyChannel = "daily";
  static constexpr const char* kNotFinishedChannel = "not";
  static constexpr const char* kVipChannel = "vip";
  static constexpr const char* kChannelDescription = "Generic notifications";

  // The id blocks.
  static constexpr int kDailyFirst = 1;
  static constexpr int kDailyDays = 29;
  // Today's new-picture reminder: outside every other block.
  static constexpr int kDailyToday = 60;
  static constexpr int kVipToday = 30;
  static constexpr int kVipDays = 29;
  static constexpr int kUnfinishedHourId = 100;
  static constexpr int kUnfinishedTodayId = 199;
  static constexpr int kUnfinishedDays = 30;

  static constexpr int kDailyHour = 18;
  static constexpr int kUnfinishedHourOfDay = 9;
  static constexpr int kVipDelayMinutes = 15;
  static constexpr double kStartDailySeconds = 2.0;
  static constexpr double kStartLastPictureSeconds = 4.0;

  // ---- what the menus do for it, set by the screen configuration

  // Refreshes the in-progress list; how many pictures it holds.
  std::function<void()> UpdateMyWorksPictureInfos;
  std::function<int()> GetProgressQuantity;
  // Rebuilds the in-progress list's tiles; its pictures, oldest played first.
  std::function<void()> SetupInProgressItemList;
  std::function<PictureInformation*()> lastProgressedPicture;
  // Opens a picture on the coloring screen (the menus' StartLevel).
  std::function<void(PictureInformation&)> StartLevel;
  // Shows the daily screen and fills its feed.
  std::function<void()> showDaily;
  // Whether the 18:00 release at this moment brings a new daily picture
  // (unset: every release does). No reminder promises a picture the
  // catalog does not have.
  std::function<bool(const LocalDateTime& release)> releaseBringsPicture;

  // ---- channels

  void NotificationsChannelDaily();
  void NotificationsChannelUnfinishedPicture();
  void NotificationsChannelVip();

  // ---- cancelling a series

  void CancelDailyReminders();
  void CancelUnfinishedPictureHourReminder();
  void CancelUnfinishedPictureReminders();
  void CancelVipReminders();

  // ---- scheduling a series

  void NotificationDaily();
  void NotificationUnfinishedPictureHour();
  void NotificationUnfinishedPicture();
  void NotificationVip();

  // ---- the launch routines

  Routine StartDaily();
  Routine StartLastPicture();

  // The unfinished-picture series, renewed when a picture is in progress;
  // run when the game goes to the background, loses focus or quits.
  void ScheduleUnfinishedPicture();

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnPause(bool paused) override;
  void OnFocus(bool focused) override;
  void OnQuit() override;
  void OnDestroy() override;

 private:
  // Where a launch from a reminder of this channel goes.
  void OnLaunch(const std::string& channel);
  LocalNotifications* service() const;
  Prefs* prefs() const;
  LocalDateTime Now() const;
  void Send(int id, const char* channel, const char* title, const char* text, const LocalDateTime& at);
  // Today at hh:mm:00 plus days whole days.
  static LocalDateTime At(const LocalDateTime& now, int days, int hour, int minute);
  bool warnedNoService_ = false;
};

}  // namespace tinto
