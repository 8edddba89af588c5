// The phone's own features in the browser, through the page's device layer
// (tinto_devices.js): the camera from getUserMedia and the camera permission
// asked the browser's way, the photo picker of an <input type=file>, files
// handed to the share sheet (or downloaded) and reminders shown by the
// game's service worker. Answers come back from the page through the
// tinto_web_* functions below and reach the game from the reply queue, on
// the main thread, in a later frame.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/camera.h"
#include "platform/device/local_notifications.h"
#include "platform/device/permissions.h"
#include "platform/device/photo_gallery.h"
#include "platform/sdl/desktop_reply_queue.h"

namespace tinto {

// The browser's cameras. Their names and facing come from the browser once
// the camera may be used (before that it names none); frames are drawn from
// the page's video element straight into the texture's pixels.
class WebCamera final : public Camera {
 public:
  std::vector<CameraDevice> Devices() const override;
  void SelectDevice(std::string_view name) override;
  std::string SelectedDevice() const override;
  void SetRequestedFps(int fps) override { fps_ = fps; }
  void Play() override;
  void Stop() override;
  bool IsPlaying() const override { return playing_; }
  bool HasNewFrame() const override;
  int Width() const override;
  int Height() const override;
  int RotationAngle() const override { return 0; }
  bool Mirrored() const override;
  bool ReadPixels(Texture& target) override;

 private:
  std::string selected_;
  int fps_ = 30;
  bool playing_ = false;
  int lastFrame_ = 0;
};

// The camera permission is the browser's: asking opens the camera once (the
// browser asks the player), and a refusal stays until the player changes it
// in the browser. Storage needs no permission in a page.
class WebPermissions final : public Permissions {
 public:
  explicit WebPermissions(DesktopReplyQueue& replies) : replies_(replies) {}
  ~WebPermissions() override;
  bool Has(Permission permission) const override;
  void Request(Permission permission, AnswerCallback onAnswer) override;
  // Called from the page when the browser answered.
  void Answered(int id, bool granted);

 private:
  DesktopReplyQueue& replies_;
  int nextId_ = 1;
  std::map<int, AnswerCallback> pending_;
};

// The page's photo picker: the chosen file is copied into the game's
// temporary folder and its path handed on; cancelling answers nothing.
class WebPhotoPicker {
 public:
  explicit WebPhotoPicker(DesktopReplyQueue& replies) : replies_(replies) {}
  ~WebPhotoPicker();
  void Pick(std::string_view mimeType, PhotoGallery::PickCallback onPicked);
  // Called from the page: a path, or nothing when the player cancelled.
  void Picked(int id, std::optional<std::string> path);

 private:
  DesktopReplyQueue& replies_;
  int nextId_ = 1;
  std::map<int, PhotoGallery::PickCallback> pending_;
};

// Hands a file of the game's storage to the browser's share sheet with the
// given name, or downloads it where the browser cannot share files.
void WebShareFile(std::string_view path, std::string_view fileName);
// A text to the share sheet, or to the clipboard; true when it went to the
// clipboard (the player is told so).
bool WebShareText(std::string_view text);
// Downloads a file under a name of its own.
void WebDownloadFile(std::string_view path, std::string_view fileName);

// A reminder shown by the service worker, where the player allowed
// notifications; a tap on it comes back as a launch into the game.
void WebShowReminder(const Notification& notification);
// The channels of reminders tapped since the last call.
std::vector<std::string> WebTakeOpenedReminders();

}  // namespace tinto
