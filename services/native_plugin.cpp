// NativePlugin: the bridge calls; see native_plugin.h.
#include "services/native_plugin.h"

#include "platform/core/log.h"
#include "platform/device/device_services.h"

namespace tinto {
namespace {

// Forwards each request to the device's share service after one common check for it. Bridge
// returns the service or logs the name of the call that found none, and the callers turn that null
// into false or into doing nothing. No state is kept, so the calls need no order.
ShareService* Bridge(DeviceServices* device, const char* call) {
  if (device && device->share) return device->share;
  Log::Debug("NativePlugin: no share service for ", call);
  return nullptr;
}

}  // namespace

bool NativePlugin::TryShareToInstagram(DeviceServices* device, const std::string& imagePath) {
  ShareService* share = Bridge(device, "shareToInstagram");
  // The checks run left to right, so an empty path answers false without reaching the service.
  return share && !imagePath.empty() && share->ShareToInstagram("", imagePath);
}

void NativePlugin::ShareToOther(DeviceServices* device, const std::string& imagePath) {
  // The service is looked up first, so its absence is logged even when the path is empty.
  if (ShareService* share = Bridge(device, "shareToOther"); share && !imagePath.empty()) {
    share->ShareToOther(imagePath);
  }
}

bool NativePlugin::HasPhotosPermission(DeviceServices* device) {
  ShareService* share = Bridge(device, "hasPermission");
  return share && share->HasPermission(kWriteStoragePermissionName);
}

bool NativePlugin::HasCameraPermission(DeviceServices* device) {
  ShareService* share = Bridge(device, "hasPermission");
  return share && share->HasPermission(kCameraPermissionName);
}

void NativePlugin::SaveImageToPhotos(DeviceServices* device, const std::string& imagePath,
                                     const std::string& imageName,
                                     const std::string& imageDescription) {
  if (ShareService* share = Bridge(device, "saveImageToGallery")) {
    share->SaveImageToGallery(imagePath, imageName, imageDescription);
  }
}

}  // namespace tinto
