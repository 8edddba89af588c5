// Handing files and texts to other apps, and the device-side bridge calls of
// the sharing screens ("shareToInstagram", "shareToOther", "hasPermission",
// "saveImageToGallery"). The system share sheet does not report an outcome.
#pragma once

#include <string_view>

namespace tinto {

// Permission names as the bridge's "hasPermission" call takes them.
inline constexpr std::string_view kCameraPermissionName = "android.permission.CAMERA";
inline constexpr std::string_view kWriteStoragePermissionName =
    "android.permission.WRITE_EXTERNAL_STORAGE";

class ShareService {
 public:
  virtual ~ShareService() = default;

  // Opens the system share sheet with a file, or with a text.
  virtual void ShareFile(std::string_view path) = 0;
  virtual void ShareText(std::string_view text) = 0;

  // "shareToInstagram": true when the target app took the share.
  virtual bool ShareToInstagram(std::string_view message, std::string_view imagePath) = 0;
  // "shareToOther": the image to any app the player chooses.
  virtual void ShareToOther(std::string_view imagePath) = 0;
  // "hasPermission": whether the named permission is granted.
  virtual bool HasPermission(std::string_view permissionName) const = 0;
  // "saveImageToGallery": copies the image into the gallery with a title and description.
  virtual void SaveImageToGallery(std::string_view path, std::string_view title,
                                  std::string_view description) = 0;
};

}  // namespace tinto
