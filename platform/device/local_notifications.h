// Local notifications: channels, notifications scheduled for a local date
// and time under an integer id, cancelling, and which channel's notification
// opened the app.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/clock.h"

namespace tinto {

enum class NotificationImportance { Low, Default, High };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  NotificationImportance importance = NotificationImportance::High;
};

struct Notification {
  int id = 0;
  std::string channelId;
  std::string title;
  std::string text;
  LocalDateTime fireTime;
  // Seconds between repeats; 0 fires once.
  int repeatSeconds = 0;
};

class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;

  // Registering a channel again updates it.
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // Scheduling an id that is already pending replaces the pending notification.
  virtual void Schedule(const Notification& notification) = 0;
  // Cancels a pending or shown notification; an unknown id is ignored.
  virtual void Cancel(int id) = 0;
  virtual void CancelAll() = 0;
  // The channel of the notification the player tapped to open the app;
  // empty when the app was opened otherwise.
  virtual std::string LaunchChannel() const = 0;

  // Called with its channel when the player opens a notification while the
  // game already runs (a launch into the running game); set by the game.
  std::function<void(const std::string& channel)> onOpened;

  // What the player should know about reminders on this device, for the
  // settings screen; empty when there is nothing to say.
  std::string note;
};

}  // namespace tinto
