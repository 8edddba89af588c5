// Reminders on the desktop's notification service where none answers (no
// session bus): nothing is shown, that is said once, and runs that wait for
// nobody never try.
#include "platform/sdl/desktop_notification_popups.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace tinto {
namespace {

Notification Reminder(int id) {
  Notification n;
  n.id = id;
  n.channelId = "daily";
  n.title = "Hey!";
  n.text = "New pictures";
  return n;
}

TEST(DesktopNotificationPopups, WithoutAServiceNothingShowsAndThatIsSaidOnce) {
  // No session bus to find a notification service on.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string saved = bus ? bus : "";
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tinto-bus", 1);
  std::vector<std::string> said;
  const Log::Sink previous = Log::SetSink([&](Log::Level, std::string_view line) {
    if (line.find("notification service") != std::string_view::npos) said.emplace_back(line);
  });
  {
    DesktopNotificationPopups popups(/*enabled=*/true);
    EXPECT_FALSE(popups.Show(Reminder(1)));
    EXPECT_FALSE(popups.Show(Reminder(2)));
    EXPECT_FALSE(popups.available());
    std::vector<std::string> opened;
    popups.Pump(opened);
    EXPECT_TRUE(opened.empty());
  }
  {
    DesktopNotificationPopups off(/*enabled=*/false);
    EXPECT_FALSE(off.Show(Reminder(3)));
  }
  Log::SetSink(previous);
  if (bus) setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
  else unsetenv("DBUS_SESSION_BUS_ADDRESS");
  EXPECT_EQ(said.size(), 1u);
}

}  // namespace
}  // namespace tinto
