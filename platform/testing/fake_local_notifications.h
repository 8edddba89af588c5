// Local notifications for tests: what is registered, pending and cancelled,
// and a settable channel the app was "opened from".
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/local_notifications.h"

namespace tinto {

class FakeLocalNotifications final : public LocalNotifications {
 public:
  void RegisterChannel(const NotificationChannel& channel) override { channels[channel.id] = channel; }
  void Schedule(const Notification& notification) override {
    pending[notification.id] = notification;
    ++scheduleCount;
  }
  void Cancel(int id) override {
    cancelled.push_back(id);
    pending.erase(id);
  }
  void CancelAll() override {
    ++cancelAllCount;
    pending.clear();
  }
  std::string LaunchChannel() const override { return launchChannel; }

  // The pending notification with this id, if any.
  std::optional<Notification> Pending(int id) const {
    auto it = pending.find(id);
    return it == pending.end() ? std::nullopt : std::optional<Notification>(it->second);
  }

  // Configuration.
  std::string launchChannel;

  // State and what the game did.
  std::map<std::string, NotificationChannel> channels;
  std::map<int, Notification> pending;
  std::vector<int> cancelled;
  int scheduleCount = 0;
  int cancelAllCount = 0;
};

}  // namespace tinto
