// Every device service of the browser build, owned together and handed to
// the game as one DeviceServices bundle, as the desktop's are. What the
// browser offers goes through its own interfaces (vibration, the network
// state and requests to the game's own address, opening a page, downloads,
// the clipboard); the pieces that need no device (permissions, the reminder
// schedule, the house video) are the desktop's.
//
// The camera, its permission, the photo picker, the share sheet and the
// reminders go through the page (web_browser_devices.h).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/device/device_services.h"
#include "platform/sdl/desktop_device_info.h"
#include "platform/sdl/desktop_house_video.h"
#include "platform/sdl/desktop_local_notifications.h"
#include "platform/sdl/desktop_reply_queue.h"
#include "platform/sdl/sdl_image_codec.h"
#include "platform/web/web_browser_devices.h"

namespace tinto {

// Picking is the browser's file chooser; saving an image is a download of
// the file.
class WebPhotoGallery final : public PhotoGallery {
 public:
  WebPhotoGallery(DesktopReplyQueue& replies, ImageCodec& codec) : replies_(replies), codec_(codec) {}
  bool HasPermission() const override { return true; }
  void RequestPermission(ResultCallback onAnswer) override;
  void PickImage(std::string_view title, std::string_view mimeType, int maxSize,
                 PickCallback onPicked) override;
  TexturePtr LoadImage(std::string_view path, int maxSize) override;
  void SaveImageToAlbum(std::string_view path, std::string_view album, std::string_view fileName,
                        ResultCallback onDone) override;
  void OpenAppSettings() override {}

 private:
  DesktopReplyQueue& replies_;
  ImageCodec& codec_;
  WebPhotoPicker picker_{replies_};
};

// Files go to the browser's share sheet, or are downloads where it cannot
// share files; saved ones are downloads. A text goes to the share sheet or
// the clipboard.
class WebShareService final : public ShareService {
 public:
  void ShareFile(std::string_view path) override;
  void ShareText(std::string_view text) override;
  bool ShareToInstagram(std::string_view, std::string_view) override { return false; }
  void ShareToOther(std::string_view imagePath) override { ShareFile(imagePath); }
  bool HasPermission(std::string_view) const override { return true; }
  void SaveImageToGallery(std::string_view path, std::string_view title,
                          std::string_view description) override;
  bool CanShareToNamedApps() const override { return false; }
};

// The page's own dialog: the first button is OK, the second Cancel.
class WebNativeDialog final : public NativeDialog {
 public:
  WebNativeDialog(DesktopReplyQueue& replies, bool unattended)
      : replies_(replies), unattended_(unattended) {}
  void Show(std::string_view title, std::string_view message, const std::array<std::string, 3>& buttons,
            ChoiceCallback onChoice) override;

 private:
  DesktopReplyQueue& replies_;
  bool unattended_;
};

// A new browser tab, cut off from the game's page.
class WebStorePage final : public StorePage {
 public:
  explicit WebStorePage(bool unattended) : unattended_(unattended) {}
  void OpenUrl(std::string_view url) override;

 private:
  bool unattended_;
};

class WebHaptics final : public Haptics {
 public:
  void Vibrate(int milliseconds) override;
};

// The browser's idea of being online, and requests through fetch. Only
// addresses of the page's own origin are asked (the browser refuses others
// without the host's consent anyway); others fail at once.
class WebNetwork final : public Network {
 public:
  explicit WebNetwork(DesktopReplyQueue& replies) : replies_(replies) {}
  ~WebNetwork() override;
  bool IsReachable() const override;
  void Get(std::string_view url, ResponseCallback onResponse) override;
  // Called from the page when a request ends.
  void Finish(int id, int status, std::string body, std::string error);

 private:
  DesktopReplyQueue& replies_;
  int nextId_ = 1;
  std::map<int, ResponseCallback> pending_;
};

class WebDeviceServices {
 public:
  WebDeviceServices(bool unattended, const Clock& clock, const std::filesystem::path& dataFolder);
  WebDeviceServices(const WebDeviceServices&) = delete;
  WebDeviceServices& operator=(const WebDeviceServices&) = delete;

  DeviceServices* services() { return &bundle_; }
  void Pump();

 private:
  DesktopReplyQueue replies_;
  SdlImageCodec codec_;

 public:
  WebPermissions permissions;
  WebCamera camera;
  WebPhotoGallery gallery;
  WebShareService share;
  DesktopLocalNotifications notifications;
  WebNativeDialog dialog;
  WebStorePage storePage;
  WebHaptics haptics;
  WebNetwork network;
  DesktopDeviceInfo deviceInfo;
  DesktopHouseVideo rewardedVideo;
  SavedStorage storage;

 private:
  DeviceServices bundle_;
};

}  // namespace tinto
