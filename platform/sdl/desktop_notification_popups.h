// Reminders shown by the desktop's own notification service (the
// freedesktop notifications interface over D-Bus, through libnotify). Each
// one carries an "Open" action; the player's click is reported with the
// reminder's channel by Pump, so the game can come forward and go where the
// reminder leads.
//
// The service is looked for once, on the first reminder. Where none answers
// (no session bus, no notification daemon) that is logged once and reminders
// are only logged; so is every reminder when the popups are switched off
// (headless and scripted runs never show real notifications).
#pragma once

#include <string>
#include <vector>

#include "platform/device/local_notifications.h"

namespace tinto {

// One reminder on screen (desktop_notification_popups.cpp).
struct DesktopShownPopup;

class DesktopNotificationPopups {
 public:
  explicit DesktopNotificationPopups(bool enabled) : enabled_(enabled) {}
  ~DesktopNotificationPopups();
  DesktopNotificationPopups(const DesktopNotificationPopups&) = delete;
  DesktopNotificationPopups& operator=(const DesktopNotificationPopups&) = delete;

  // Shows the reminder; false when it could not be shown.
  bool Show(const Notification& notification);
  // Runs the service's pending callbacks and appends the channels of the
  // reminders the player opened since the last call. Once per frame.
  void Pump(std::vector<std::string>& opened);

  // Whether a service answered (false before the first reminder).
  bool available() const { return available_; }

 private:
  bool Connect();

  bool enabled_ = false;
  bool tried_ = false;
  bool available_ = false;
  std::vector<DesktopShownPopup*> shown_;
  std::vector<std::string> opened_;
};

}  // namespace tinto
