// Reminders on the desktop's notification service; see
// desktop_notification_popups.h.
#include "platform/sdl/desktop_notification_popups.h"

#include <libnotify/notify.h>

#include <algorithm>

#include "platform/core/log.h"

namespace tinto {

// Shows reminders through libnotify and carries the player's clicks back to the frame loop. Show
// connects on first use and makes one heap record per popup, which the callbacks receive as user
// data. Those callbacks run while Pump iterates GLib's default context and merely note what
// happened; Pump then hands over the opened channels and frees the records of closed popups. A
// record holds a reference on its popup and points into the owner's opened_ list.
struct DesktopShownPopup {
  NotifyNotification* popup = nullptr;
  std::string channel;
  std::vector<std::string>* opened = nullptr;
  bool closed = false;
};

namespace {

constexpr const char* kAppName = "Tinto";
// The desktop entry and icon name of the game.
constexpr const char* kAppId = "io.github.tinto.Tinto";
constexpr const char* kOpenAction = "default";

void OnOpen(NotifyNotification*, char*, gpointer data) {
  auto* shown = static_cast<DesktopShownPopup*>(data);
  shown->opened->push_back(shown->channel);
}

// Sets a flag instead of freeing the record, since shown_ still points to it; Pump does the
// freeing.
void OnClosed(NotifyNotification*, gpointer data) { static_cast<DesktopShownPopup*>(data)->closed = true; }

}  // namespace

DesktopNotificationPopups::~DesktopNotificationPopups() {
  for (DesktopShownPopup* shown : shown_) {
    // The handler holds the raw record pointer, so it has to go before the record is deleted.
    g_signal_handlers_disconnect_by_data(shown->popup, shown);
    g_object_unref(shown->popup);
    delete shown;
  }
  // tried_ is also true after a failed notify_init, hence the second check.
  if (tried_ && notify_is_initted()) notify_uninit();
}

bool DesktopNotificationPopups::Connect() {
  if (tried_) return available_;
  // Set before the attempt, so a failure is remembered too and logged once.
  tried_ = true;
  if (!notify_init(kAppName)) {
    Log::Info("notifications: the desktop's notification service cannot be used; "
              "reminders stay in the schedule file and are only logged");
    return false;
  }
  char* name = nullptr;
  // notify_init can succeed with no service running; asking for the server's name needs a real
  // answer.
  if (!notify_get_server_info(&name, nullptr, nullptr, nullptr)) {
    Log::Info("notifications: no notification service answers; "
              "reminders stay in the schedule file and are only logged");
    return false;
  }
  Log::Debug("notifications: shown by ", name ? name : "the desktop");
  g_free(name);
  available_ = true;
  return true;
}

bool DesktopNotificationPopups::Show(const Notification& notification) {
  if (!enabled_ || !Connect()) return false;
  // The game's icon and its desktop entry, so the desktop shows and groups
  // the reminder as Tinto's.
  NotifyNotification* popup =
      notify_notification_new(notification.title.c_str(), notification.text.c_str(), kAppId);
  notify_notification_set_hint(popup, "desktop-entry", g_variant_new_string(kAppId));
  auto* shown = new DesktopShownPopup{popup, notification.channelId, &opened_, false};
  // Clicking the reminder (or its Open button) opens the game where it leads.
  notify_notification_add_action(popup, kOpenAction, "Open", NOTIFY_ACTION_CALLBACK(OnOpen), shown,
                                 nullptr);
  g_signal_connect(popup, "closed", G_CALLBACK(OnClosed), shown);
  GError* error = nullptr;
  // A popup that failed has not entered shown_, so its record and reference are released here.
  if (!notify_notification_show(popup, &error)) {
    Log::Warning("notifications: the reminder could not be shown: ",
                 error && error->message ? error->message : "no reason given");
    if (error) g_error_free(error);
    g_signal_handlers_disconnect_by_data(popup, shown);
    g_object_unref(popup);
    delete shown;
    return false;
  }
  shown_.push_back(shown);
  return true;
}

void DesktopNotificationPopups::Pump(std::vector<std::string>& opened) {
  if (!available_) return;
  // The service's answers (a click, a close) arrive through GLib's loop.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  // Copied after the callbacks ran, so a click is reported by the same call that received it.
  opened.insert(opened.end(), opened_.begin(), opened_.end());
  opened_.clear();
  for (DesktopShownPopup*& shown : shown_) {
    if (!shown->closed) continue;
    g_signal_handlers_disconnect_by_data(shown->popup, shown);
    g_object_unref(shown->popup);
    delete shown;
    // Nulled now and erased after the loop, which keeps the iteration valid.
    shown = nullptr;
  }
  shown_.erase(std::remove(shown_.begin(), shown_.end(), nullptr), shown_.end());
}

}  // namespace tinto
