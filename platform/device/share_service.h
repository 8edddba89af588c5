// Handing files and texts to other apps, and the device-side bridge calls of
// the sharing screens ("shareToInstagram", "shareToOther", "hasPermission",
// "saveImageToGallery"). The system share sheet does not report an outcome.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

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
  // Whether ShareToInstagram can reach an app on this device at all; where it
  // cannot, the game hides the button for it.
  virtual bool CanShareToNamedApps() const = 0;

  // Short messages the device wants the player to see after a share or a
  // save ("Saved to ..."), where the device has no notice of its own. The
  // game points this at its toast; unset, the messages are only logged.
  using NoticeHandler = std::function<void(const std::string& message)>;
  void SetNoticeHandler(NoticeHandler handler) { notice_ = std::move(handler); }

 protected:
  void Notice(const std::string& message) const {
    if (notice_) notice_(message);
  }

 private:
  NoticeHandler notice_;
};

}  // namespace tinto
