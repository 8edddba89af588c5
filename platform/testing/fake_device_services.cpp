// The fake bundle's wiring.
#include "platform/testing/fake_device_services.h"

namespace tinto {

FakeDeviceServices::FakeDeviceServices() {
  gallery.permissions = &permissions;
  share.permissions = &permissions;
}

DeviceServices FakeDeviceServices::services() {
  DeviceServices s;
  s.camera = &camera;
  s.gallery = &gallery;
  s.share = &share;
  s.notifications = &notifications;
  s.dialog = &dialog;
  s.storePage = &storePage;
  s.haptics = &haptics;
  s.permissions = &permissions;
  s.rewardedVideo = &rewardedVideo;
  s.network = &network;
  s.deviceInfo = &deviceInfo;
  return s;
}

void FakeDeviceServices::SetDeferred(bool deferred) {
  gallery.replies.deferred = deferred;
  permissions.replies.deferred = deferred;
  rewardedVideo.replies.deferred = deferred;
  network.replies.deferred = deferred;
}

int FakeDeviceServices::RunPending() {
  // Requests made by these answers wait for the next call, as they would wait
  // for a later frame on a device.
  return permissions.replies.RunPending() + gallery.replies.RunPending() +
         rewardedVideo.replies.RunPending() + network.replies.RunPending();
}

}  // namespace tinto
