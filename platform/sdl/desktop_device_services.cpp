// Building the desktop bundle and its per-frame pump.
#include "platform/sdl/desktop_device_services.h"

#include <cstdlib>
#include <cstring>

#include "platform/sdl/desktop_pictures_folder.h"

namespace tinto {
namespace {

// Turns environment settings into options, builds the desktop services from them, and pumps them.
// The constructor wires the services into one bundle and routes due notifications to the popups;
// Pump then carries opened popups back to the game.
std::filesystem::path PicturesFolderFor(const DesktopDeviceOptions& options) {
  return options.picturesFolder.empty() ? UserPicturesFolder() : options.picturesFolder;
}

}  // namespace

DesktopDeviceOptions DesktopDeviceOptions::FromEnvironment(bool headless) {
  DesktopDeviceOptions options;
  options.headless = headless;
  if (const char* refused = std::getenv(kRefusePermissionsVariable)) {
    options.refusedPermissions = ParsePermissionList(refused);
  }
  if (const char* check = std::getenv(kCheckUrlVariable); check != nullptr && check[0] != '\0') {
    options.network.checkUrl = check;
  }
  if (const char* offline = std::getenv(kOfflineVariable)) {
    // Unset, empty and "0" mean online; other text, even "false", means offline.
    options.network.offline = offline[0] != '\0' && std::strcmp(offline, "0") != 0;
  }
  return options;
}

// Members are built in the order the class declares them, not the order listed here, so replies_,
// codec_ and permissions exist before the services that take them.
DesktopDeviceServices::DesktopDeviceServices(const DesktopDeviceOptions& options, const Clock& clock,
                                             const std::filesystem::path& dataFolder)
    : permissions(replies_, options.refusedPermissions),
      // Webcams are left alone in headless runs, so every run sees the same pattern.
      camera({}, options.headless ? std::vector<VideoDeviceInfo>() : ListVideoDevices(), &codec_),
      gallery(replies_, permissions, codec_, options.headless, PicturesFolderFor(options)),
      share(permissions, options.headless, PicturesFolderFor(options)),
      notifications(clock, dataFolder / DesktopLocalNotifications::kFileName),
      dialog(replies_, options.headless),
      storePage(options.headless),
      haptics(options.headless),
      network(replies_, options.network),
      rewardedVideo(replies_, clock),
      // Runs that wait for nobody show no real notifications.
      popups(!options.headless) {
  bundle_.camera = &camera;
  bundle_.gallery = &gallery;
  bundle_.share = &share;
  bundle_.notifications = &notifications;
  bundle_.dialog = &dialog;
  bundle_.storePage = &storePage;
  bundle_.haptics = &haptics;
  bundle_.permissions = &permissions;
  bundle_.network = &network;
  bundle_.rewardedVideo = &rewardedVideo;
  bundle_.deviceInfo = &deviceInfo;
  // Captures this, which stays valid because the class cannot be copied.
  notifications.onShow = [this](const Notification& n) { popups.Show(n); };
}

void DesktopDeviceServices::Pump() {
  replies_.Drain();
  notifications.Pump();
  // Cleared first because the vector is a member kept between calls; leftovers would report last
  // frame's channels again.
  opened_.clear();
  popups.Pump(opened_);
  for (const std::string& channel : opened_) {
    // The window comes forward before the game hears of the channel, once per opened entry; either
    // callback may be unset. Neither may call Pump, which would clear the list being walked.
    if (bringWindowForward) bringWindowForward();
    if (notifications.onOpened) notifications.onOpened(channel);
  }
}

}  // namespace tinto
