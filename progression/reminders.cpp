// The reminders; see reminders.h.
#include "progression/reminders.h"

#include "model/picture_information.h"
#include "model/pref_keys.h"
#include "platform/core/log.h"
#include "platform/device/device_services.h"
#include "platform/device/local_notifications.h"
#include "platform/loop/host.h"
#include "platform/store/prefs.h"

namespace tinto {

namespace {

// Keeps local notifications planned ahead, so the device can show them while the game is closed.
// Start clears and plans the new-picture and bonus series, then passes the channel that launched
// the game to OnLaunch, which starts a delayed routine toward the matching screen. Pause, focus
// loss and quit all lead to ScheduleUnfinishedPicture. Each scheduling method reckons its times
// from Now and At and passes them to Send. The bonus time lives in the preferences, where
// FixedUpdate writes it once and NotificationVip reads it back.
constexpr int64_t kDayMs = 86'400'000;

constexpr const char* kDailyTitle = "Hey! \u2764\uFE0F";
constexpr const char* kDailyText = "How are you? New pictures are available. Tap to check!\U0001F448";
constexpr const char* kNotTitle = "Oh...\U0001F62E";
constexpr const char* kNotText = "You didn't finish this image. Tap to continue!";
constexpr const char* kVipTitle = "Wow! \U0001F525";
constexpr const char* kVipText = "Get your SUPER BONUS now! Tap-tap-tap!\U0001F448";

void Register(LocalNotifications* service, const char* id, const char* name) {
  if (!service) return;
  service->RegisterChannel({id, name, Reminders::kChannelDescription,
                            NotificationImportance::High});
}

// Both ends are included: the new-picture call passes 1 and 1 + 29 - 1 = 29, which stops just
// short of the bonus block at 30.
void CancelRange(LocalNotifications* service, int first, int last) {
  if (!service) return;
  for (int id = first; id <= last; ++id) service->Cancel(id);
}

}  // namespace

// Looked up afresh on each call and null without a host, device or service, so callers check the
// result. The flag keeps the log line to one per component.
LocalNotifications* Reminders::service() const {
  const Host* h = host();
  LocalNotifications* notifications = h && h->device ? h->device->notifications : nullptr;
  if (!notifications && !warnedNoService_) {
    const_cast<Reminders*>(this)->warnedNoService_ = true;
    Log::Debug("NotificationControllerAndroid: no notification service; no reminders");
  }
  return notifications;
}

Prefs* Reminders::prefs() const { return host() ? host()->prefs : nullptr; }

LocalDateTime Reminders::Now() const {
  return host() ? host()->clock().LocalNow() : LocalDateTime{};
}

// The days are added as milliseconds, so month and year ends carry over: 18:00 on 31 January plus
// one day gives 18:00 on 1 February. With days = 0 the result may already lie in the past; callers
// check the hour first.
LocalDateTime Reminders::At(const LocalDateTime& now, int days, int hour,
                                                int minute) {
  LocalDateTime t = now;
  t.hour = hour;
  t.minute = minute;
  t.second = 0;
  t.millisecond = 0;
  return LocalDateTime::FromEpochMilliseconds(t.ToEpochMilliseconds() + int64_t(days) * kDayMs);
}

// Does nothing without a service, so the scheduling loops need no check of their own.
void Reminders::Send(int id, const char* channel, const char* title,
                                         const char* text, const LocalDateTime& at) {
  LocalNotifications* notifications = service();
  if (!notifications) return;
  Notification n;
  n.id = id;
  n.channelId = channel;
  n.title = title;
  n.text = text;
  n.fireTime = at;
  notifications->Schedule(n);
}

// ---- engine hooks

void Reminders::Awake() {
  Prefs* store = prefs();
  if (!store) return;
  // Written only when missing, so a later start keeps the flag and the time saved by the first
  // run.
  if (!store->HasKey(PrefKeys::VipReminderFirst)) store->SetInt(PrefKeys::VipReminderFirst, 0);
  if (!store->HasKey(PrefKeys::vipHour)) {
    store->SetInt(PrefKeys::vipHour, 0);
    store->SetInt(PrefKeys::vipMinute, 0);
  }
}

void Reminders::Start() {
  Awake();  // the store may have been wiped since the component was made
  NotificationsChannelVip();
  // Cancelling comes before scheduling because the new plan may leave out an id the old one used,
  // such as today's reminder once its hour has passed.
  CancelVipReminders();
  NotificationsChannelDaily();
  CancelDailyReminders();
  NotificationsChannelUnfinishedPicture();
  NotificationDaily();
  NotificationVip();
  LocalNotifications* notifications = service();
  if (!notifications) return;
  OnLaunch(notifications->LaunchChannel());
  // A reminder opened while the game already runs leads the same way.
  notifications->onOpened = [this](const std::string& channel) { OnLaunch(channel); };
}

// Any other channel, the bonus one included, starts no routine.
void Reminders::OnLaunch(const std::string& channel) {
  if (channel == kDailyChannel) {
    StartRoutine(StartDaily());
  } else if (channel == kNotFinishedChannel) {
    StartRoutine(StartLastPicture());
  }
}

// The handler set in Start captures this component, so it must not stay behind once the component
// is gone.
void Reminders::OnDestroy() {
  // The service outlives the world.
  if (LocalNotifications* notifications = service()) notifications->onOpened = nullptr;
}

// The first run's time of day becomes the bonus reminders' time, once.
void Reminders::FixedUpdate() {
  Prefs* store = prefs();
  if (!store || store->GetInt(PrefKeys::VipReminderFirst) != 0) return;
  const LocalDateTime now = Now();
  store->SetInt(PrefKeys::vipHour, now.hour);
  store->SetInt(PrefKeys::vipMinute, now.minute);
  // Must follow the two writes above, since it reads the hour and minute back from the store. It
  // uses the same ids that Start used with the initial 0:00.
  NotificationVip();
  store->SetInt(PrefKeys::VipReminderFirst, 1);
}

void Reminders::OnPause(bool paused) {
  if (paused) ScheduleUnfinishedPicture();
}

void Reminders::OnFocus(bool focused) {
  if (!focused) ScheduleUnfinishedPicture();
}

void Reminders::OnQuit() { ScheduleUnfinishedPicture(); }

// With nothing in progress the earlier reminders stay: the player may still
// have a picture from an earlier pause to come back to.
void Reminders::ScheduleUnfinishedPicture() {
  // Refreshed first so that the count below is current.
  if (UpdateMyWorksPictureInfos) UpdateMyWorksPictureInfos();
  if (!GetProgressQuantity || GetProgressQuantity() < 1) return;
  // Pause, focus loss and quit may follow one another; clearing first leaves one series, timed
  // from the latest of them.
  CancelUnfinishedPictureHourReminder();
  CancelUnfinishedPictureReminders();
  NotificationUnfinishedPictureHour();
  NotificationUnfinishedPicture();
}

// ---- channels

void Reminders::NotificationsChannelDaily() {
  Register(service(), kDailyChannel, "dailyChannel");
}

void Reminders::NotificationsChannelUnfinishedPicture() {
  Register(service(), kNotFinishedChannel, "notChannel");
}

void Reminders::NotificationsChannelVip() {
  Register(service(), kVipChannel, "vipChannel");
}

// ---- cancelling

void Reminders::CancelDailyReminders() {
  CancelRange(service(), kDailyFirst, kDailyFirst + kDailyDays - 1);
  if (LocalNotifications* notifications = service()) notifications->Cancel(kDailyToday);
}

void Reminders::CancelUnfinishedPictureHourReminder() {
  if (LocalNotifications* notifications = service()) notifications->Cancel(kUnfinishedHourId);
}

void Reminders::CancelUnfinishedPictureReminders() {
  // Today's id plus 30 more, 199 to 229, both ends included.
  CancelRange(service(), kUnfinishedTodayId, kUnfinishedTodayId + kUnfinishedDays);
}

void Reminders::CancelVipReminders() {
  CancelRange(service(), kVipToday, kVipToday + kVipDays);
}

// ---- scheduling

void Reminders::NotificationDaily() {
  const LocalDateTime now = Now();
  // An unset hook counts as yes for every release.
  const auto brings = [this](const LocalDateTime& at) { return !releaseBringsPicture || releaseBringsPicture(at); };
  for (int k = 1; k <= kDailyDays; ++k) {
    const LocalDateTime at = At(now, k, kDailyHour, 0);
    if (brings(at)) Send(kDailyFirst + k - 1, kDailyChannel, kDailyTitle, kDailyText, at);
  }
  // At 17:59 today's 18:00 reminder is still planned; from 18:00 on the series begins tomorrow.
  if (now.hour < kDailyHour && brings(At(now, 0, kDailyHour, 0))) {
    Send(kDailyToday, kDailyChannel, kDailyTitle, kDailyText, At(now, 0, kDailyHour, 0));
  }
}

void Reminders::NotificationUnfinishedPictureHour() {
  Send(kUnfinishedHourId, kNotFinishedChannel, kNotTitle, kNotText, Now().PlusSeconds(3600.0));
}

void Reminders::NotificationUnfinishedPicture() {
  const LocalDateTime now = Now();
  for (int k = 1; k <= kUnfinishedDays; ++k) {
    Send(kUnfinishedTodayId + k, kNotFinishedChannel, kNotTitle, kNotText, At(now, k, kUnfinishedHourOfDay, 0));
  }
  // True up to 08:59, so today's 09:00 always lies ahead when it is planned.
  if (now.hour <= kUnfinishedHourOfDay - 1) {
    Send(kUnfinishedTodayId, kNotFinishedChannel, kNotTitle, kNotText, At(now, 0, kUnfinishedHourOfDay, 0));
  }
}

void Reminders::NotificationVip() {
  Prefs* store = prefs();
  const int hour = store ? store->GetInt(PrefKeys::vipHour) : 0;
  const int minute = store ? store->GetInt(PrefKeys::vipMinute) : 0;
  const LocalDateTime now = Now();
  // The delay is added after the date is built, so it may cross midnight: a stored 23:50 gives
  // 00:05 on the following day.
  auto at = [&](int days) { return At(now, days, hour, minute).PlusSeconds(kVipDelayMinutes * 60.0); };
  for (int k = 1; k <= kVipDays; ++k) Send(kVipToday + k, kVipChannel, kVipTitle, kVipText, at(k));
  // With 14:20 stored, a start at 10:00 also plans id 30 for 14:35 today; from 14:00 on only the
  // later days are planned.
  if (now.hour < hour) Send(kVipToday, kVipChannel, kVipTitle, kVipText, at(0));
}

// ---- launches from a reminder

Routine Reminders::StartDaily() {
  co_await Seconds(kStartDailySeconds);
  if (showDaily) showDaily();
}

// Whatever is missing (no list, no picture in progress) ends it quietly.
Routine Reminders::StartLastPicture() {
  co_await Seconds(kStartLastPictureSeconds);
  // The list is refreshed and rebuilt before the picture is asked for, and no wait comes between
  // getting the pointer and using it.
  if (UpdateMyWorksPictureInfos) UpdateMyWorksPictureInfos();
  if (SetupInProgressItemList) SetupInProgressItemList();
  PictureInformation* picture = lastProgressedPicture ? lastProgressedPicture() : nullptr;
  if (picture && StartLevel) StartLevel(*picture);
}

}  // namespace tinto
