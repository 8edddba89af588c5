// Local notifications on the desktop. Channels and pending notifications are
// kept in a schedule file in the data folder, so reminders survive a restart;
// the file is rewritten whole (atomically) at most once per frame after a
// change, and when the service goes.
//
// While the game runs (also minimized), a notification whose time has come
// is logged and handed to `onShow` (the desktop bundle shows it through the
// desktop's notification service), then dropped, or moved on by its repeat
// interval. Reminders whose time passed while the game was closed are dropped
// when the file is read (a repeating one moves on to its next time). A start
// from a reminder (--from-notification CHANNEL) sets the launch channel.
//
// The file is text: a header line, then one tab-separated line per channel
// and per notification; tabs, newlines and backslashes inside texts are
// escaped. A damaged line is skipped (and logged); a file with a wrong header
// is moved aside as "<name>.damaged" and the schedule starts empty.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/device/local_notifications.h"

namespace tinto {

class DesktopLocalNotifications final : public LocalNotifications {
 public:
  static constexpr const char* kFileName = "notifications.txt";
  using ShowCallback = std::function<void(const Notification&)>;

  // Reads the schedule file (a missing file is an empty schedule).
  DesktopLocalNotifications(const Clock& clock, std::filesystem::path scheduleFile);
  // Writes the schedule when it changed since the last write.
  ~DesktopLocalNotifications() override;
  DesktopLocalNotifications(const DesktopLocalNotifications&) = delete;
  DesktopLocalNotifications& operator=(const DesktopLocalNotifications&) = delete;

  void RegisterChannel(const NotificationChannel& channel) override;
  void Schedule(const Notification& notification) override;
  void Cancel(int id) override;
  void CancelAll() override;
  std::string LaunchChannel() const override { return launchChannel_; }
  void SetLaunchChannel(std::string channel) { launchChannel_ = std::move(channel); }

  // Shows what is due and writes the schedule if it changed. Once per frame.
  void Pump();
  // Writes the schedule now if it changed; false when writing failed.
  bool Flush();

  // Called for each notification when its time comes; may schedule or cancel.
  ShowCallback onShow;

  const std::map<int, Notification>& pending() const { return pending_; }
  const std::map<std::string, NotificationChannel>& channels() const { return channels_; }

 private:
  void Load();
  std::string Serialize() const;
  void Changed();
  int64_t NowMs() const;

  const Clock& clock_;
  std::filesystem::path file_;
  std::map<std::string, NotificationChannel> channels_;
  std::map<int, Notification> pending_;
  // The earliest fire time of the pending ones, so a frame with nothing due
  // costs one comparison.
  int64_t nextDueMs_ = INT64_MAX;
  bool dirty_ = false;
  std::vector<Notification> due_;  // reused by Pump
  std::string launchChannel_;
};

}  // namespace tinto
