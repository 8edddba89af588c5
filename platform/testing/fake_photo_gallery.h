// A photo gallery for tests: images are registered by path, the picker
// answers with a configured path (or a cancel), saves succeed unless told to
// fail, and the permission follows a FakePermissions when one is attached.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/photo_gallery.h"
#include "platform/testing/fake_permissions.h"
#include "platform/testing/fake_replies.h"

namespace tinto {

class FakePhotoGallery final : public PhotoGallery {
 public:
  struct Pick {
    std::string title;
    std::string mimeType;
    int maxSize = 0;
  };
  struct Save {
    std::string path;
    std::string album;
    std::string fileName;
  };

  bool HasPermission() const override;
  void RequestPermission(ResultCallback onAnswer) override;
  void PickImage(std::string_view title, std::string_view mimeType, int maxSize,
                 PickCallback onPicked) override;
  TexturePtr LoadImage(std::string_view path, int maxSize) override;
  void SaveImageToAlbum(std::string_view path, std::string_view album, std::string_view fileName,
                        ResultCallback onDone) override;
  void OpenAppSettings() override { ++settingsOpened; }

  // Makes LoadImage of this path answer with (a scaled copy of) the image.
  void AddImage(const std::string& path, TexturePtr image) { images_[path] = std::move(image); }

  // Configuration. With permissions set, the storage permission decides;
  // otherwise `granted` does.
  FakePermissions* permissions = nullptr;
  bool granted = true;
  std::optional<std::string> pickAnswer;  // nothing: the player cancels
  bool saveSucceeds = true;
  FakeReplies replies;

  // What the game did.
  std::vector<Pick> picks;
  std::vector<Save> saves;
  std::vector<std::string> loads;
  int permissionRequests = 0;
  int settingsOpened = 0;

 private:
  std::map<std::string, TexturePtr> images_;
};

}  // namespace tinto
