// Every device service the game uses, handed to the game as one bundle of
// non-owning pointers. The backend (or a test's fakes) owns the services and
// keeps them alive as long as the game runs.
//
// Threading: every call is made on the main thread, and every callback runs
// on the main thread too. A backend that hears from the device on another
// thread queues the answer and delivers it from a later frame of the Host.
// An answer that is known at once (a granted permission, a fake) may be
// given from inside the call, so callers must cope with both orders.
#pragma once

#include "platform/device/camera.h"
#include "platform/device/device_info.h"
#include "platform/device/haptics.h"
#include "platform/device/local_notifications.h"
#include "platform/device/native_dialog.h"
#include "platform/device/network.h"
#include "platform/device/permissions.h"
#include "platform/device/photo_gallery.h"
#include "platform/device/rewarded_video.h"
#include "platform/device/saved_storage.h"
#include "platform/device/share_service.h"
#include "platform/device/store_page.h"

namespace tinto {

struct DeviceServices {
  Camera* camera = nullptr;
  PhotoGallery* gallery = nullptr;
  ShareService* share = nullptr;
  LocalNotifications* notifications = nullptr;
  NativeDialog* dialog = nullptr;
  StorePage* storePage = nullptr;
  Haptics* haptics = nullptr;
  Permissions* permissions = nullptr;
  RewardedVideo* rewardedVideo = nullptr;
  Network* network = nullptr;
  DeviceInfo* deviceInfo = nullptr;
  // Only where the saves are copied elsewhere after their files (a browser).
  SavedStorage* storage = nullptr;
};

}  // namespace tinto
