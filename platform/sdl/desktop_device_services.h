// Every device service of the desktop, owned together and handed to the game
// as one DeviceServices bundle. The app makes one before its Host, points
// host.device at services() and calls Pump() once per frame before running
// the frame: that delivers the answers the services queued (web requests,
// file choices, dialogs, permissions) and shows notifications that are due.
//
// Rewarded videos are the game's own house video (desktop_house_video.h);
// the app loop runs it while it shows.
//
// Settings that help trying the game's failure paths come from the
// environment: TINTO_REFUSE_PERMISSIONS=camera,storage refuses permissions,
// TINTO_OFFLINE=1 makes the network unreachable.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <set>

#include "platform/core/clock.h"
#include "platform/device/device_services.h"
#include "platform/sdl/desktop_camera.h"
#include "platform/sdl/desktop_device_info.h"
#include "platform/sdl/desktop_haptics.h"
#include "platform/sdl/desktop_house_video.h"
#include "platform/sdl/desktop_local_notifications.h"
#include "platform/sdl/desktop_native_dialog.h"
#include "platform/sdl/desktop_notification_popups.h"
#include "platform/sdl/desktop_network.h"
#include "platform/sdl/desktop_permissions.h"
#include "platform/sdl/desktop_photo_gallery.h"
#include "platform/sdl/desktop_reply_queue.h"
#include "platform/sdl/desktop_share_service.h"
#include "platform/sdl/desktop_store_page.h"
#include "platform/sdl/sdl_image_codec.h"

namespace tinto {

struct DesktopDeviceOptions {
  // Nothing may wait for a person or open other programs: dialogs answer as
  // closed, the chooser as cancelled, the browser and viewers are only
  // logged, and the camera is always the test pattern.
  bool headless = false;
  DesktopNetworkSettings network;
  std::set<Permission> refusedPermissions;
  // Where gallery saves go; empty: the user's Pictures folder.
  std::filesystem::path picturesFolder;

  // The options with the environment's settings (see the top of this file).
  static DesktopDeviceOptions FromEnvironment(bool headless);
};

class DesktopDeviceServices {
 public:
  // The notification schedule lives in dataFolder.
  DesktopDeviceServices(const DesktopDeviceOptions& options, const Clock& clock,
                        const std::filesystem::path& dataFolder);
  DesktopDeviceServices(const DesktopDeviceServices&) = delete;
  DesktopDeviceServices& operator=(const DesktopDeviceServices&) = delete;

  // Pointers to the services below; valid while this object lives.
  DeviceServices* services() { return &bundle_; }

  // Delivers queued answers and shows due notifications. Once per frame, on
  // the main thread, outside the Host's frame.
  void Pump();

  // Brings the game's window forward when the player opens a reminder; set
  // by the app.
  std::function<void()> bringWindowForward;

 private:
  // Declared first: the services below hold references to them.
  DesktopReplyQueue replies_;
  SdlImageCodec codec_;

 public:
  DesktopPermissions permissions;
  DesktopCamera camera;
  DesktopPhotoGallery gallery;
  DesktopShareService share;
  DesktopLocalNotifications notifications;
  DesktopNativeDialog dialog;
  DesktopStorePage storePage;
  DesktopHaptics haptics;
  DesktopNetwork network;
  DesktopDeviceInfo deviceInfo;
  DesktopHouseVideo rewardedVideo;
  // The desktop's notification service, which shows the reminders that fall due.
  DesktopNotificationPopups popups;

 private:
  DeviceServices bundle_;
  std::vector<std::string> opened_;  // reused by Pump
};

}  // namespace tinto
