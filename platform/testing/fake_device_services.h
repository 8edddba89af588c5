// One fake of every device service, owned together, wired to each other
// (the gallery and the share bridge ask the fake permissions) and handed to
// the game as a DeviceServices bundle.
#pragma once

#include "platform/device/device_services.h"
#include "platform/testing/fake_camera.h"
#include "platform/testing/fake_device_info.h"
#include "platform/testing/fake_haptics.h"
#include "platform/testing/fake_local_notifications.h"
#include "platform/testing/fake_native_dialog.h"
#include "platform/testing/fake_network.h"
#include "platform/testing/fake_permissions.h"
#include "platform/testing/fake_photo_gallery.h"
#include "platform/testing/fake_rewarded_video.h"
#include "platform/testing/fake_share_service.h"
#include "platform/testing/fake_store_page.h"

namespace tinto {

class FakeDeviceServices {
 public:
  FakeDeviceServices();
  FakeDeviceServices(const FakeDeviceServices&) = delete;
  FakeDeviceServices& operator=(const FakeDeviceServices&) = delete;

  // Pointers to the fakes below; valid while this object lives.
  DeviceServices services();

  // Holds back (true) or gives at once (false) the answers of every fake.
  void SetDeferred(bool deferred);
  // Delivers the answers held back so far by every fake; returns how many ran.
  int RunPending();

  FakeCamera camera;
  FakePhotoGallery gallery;
  FakeShareService share;
  FakeLocalNotifications notifications;
  FakeNativeDialog dialog;
  FakeStorePage storePage;
  FakeHaptics haptics;
  FakePermissions permissions;
  FakeRewardedVideo rewardedVideo;
  FakeNetwork network;
  FakeDeviceInfo deviceInfo;
};

}  // namespace tinto
