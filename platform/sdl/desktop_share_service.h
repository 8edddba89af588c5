// Sharing on the desktop. There is no share sheet: an image is "shared" by
// opening it with the desktop's default program for it (xdg-open, without a
// shell), which is also what "shareToOther" does, and by putting it on the
// clipboard where an X11 clipboard tool (xclip) is there to hold it, so it
// can be pasted into a chat. A text goes to the clipboard. There is no photo
// app to hand an image to by name, so "shareToInstagram" answers false.
// "saveImageToGallery" copies the image into the user's Pictures folder, in
// the "Tinto" album, under a name not yet taken, and tells the player where
// through the notice handler. "hasPermission" follows the desktop
// permissions (granted unless refused by setting). A headless run logs what
// it would open instead of opening it.
#pragma once

#include <filesystem>

#include "platform/device/permissions.h"
#include "platform/device/share_service.h"

namespace tinto {

class DesktopShareService final : public ShareService {
 public:
  DesktopShareService(const Permissions& permissions, bool headless,
                      std::filesystem::path picturesFolder);

  void ShareFile(std::string_view path) override;
  void ShareText(std::string_view text) override;
  // Always false: the desktop has no such app.
  bool ShareToInstagram(std::string_view message, std::string_view imagePath) override;
  void ShareToOther(std::string_view imagePath) override;
  bool HasPermission(std::string_view permissionName) const override;
  void SaveImageToGallery(std::string_view path, std::string_view title,
                          std::string_view description) override;
  bool CanShareToNamedApps() const override { return false; }

  // Where the last gallery save went; empty before the first or after a failure.
  const std::filesystem::path& lastSaved() const { return lastSaved_; }

 private:
  bool OpenWithDefaultProgram(std::string_view path);
  void CopyImageToClipboard(const std::filesystem::path& file);

  const Permissions& permissions_;
  bool headless_;
  std::filesystem::path album_;
  std::filesystem::path lastSaved_;
};

}  // namespace tinto
