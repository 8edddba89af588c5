// The calls into the device-side bridge the sharing screens use, one line
// each over the device's share service. Without a share service (a run with
// no device) every call is a logged no-op that answers "no".
#pragma once

#include <string>

namespace tinto {

struct DeviceServices;

class NativePlugin {
 public:
  // "shareToInstagram" with an empty message: true when the app took the image.
  static bool TryShareToInstagram(DeviceServices* device, const std::string& imagePath);
  // "shareToOther": any app the player picks.
  static void ShareToOther(DeviceServices* device, const std::string& imagePath);
  // "hasPermission" for writing the shared storage (the gallery).
  static bool HasPhotosPermission(DeviceServices* device);
  // "hasPermission" for the camera.
  static bool HasCameraPermission(DeviceServices* device);
  // "saveImageToGallery" with a title and a description.
  static void SaveImageToPhotos(DeviceServices* device, const std::string& imagePath,
                                const std::string& imageName, const std::string& imageDescription);
};

}  // namespace tinto
