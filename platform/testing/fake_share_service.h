// A share service for tests: it records every share and gallery save, the
// Instagram share answers as configured, and "hasPermission" follows a
// FakePermissions when one is attached (camera and storage by their names).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/device/share_service.h"
#include "platform/testing/fake_permissions.h"

namespace tinto {

class FakeShareService final : public ShareService {
 public:
  struct InstagramShare {
    std::string message;
    std::string imagePath;
  };
  struct GallerySave {
    std::string path;
    std::string title;
    std::string description;
  };

  void ShareFile(std::string_view path) override { sharedFiles.emplace_back(path); }
  void ShareText(std::string_view text) override { sharedTexts.emplace_back(text); }
  bool ShareToInstagram(std::string_view message, std::string_view imagePath) override;
  void ShareToOther(std::string_view imagePath) override { sharedToOther.emplace_back(imagePath); }
  bool HasPermission(std::string_view permissionName) const override;
  void SaveImageToGallery(std::string_view path, std::string_view title,
                          std::string_view description) override;
  bool CanShareToNamedApps() const override { return namedApps; }
  // Sends a notice to the game, as a device would after a save.
  void SendNotice(const std::string& message) const { Notice(message); }

  // Configuration.
  FakePermissions* permissions = nullptr;
  std::set<std::string, std::less<>> refusedPermissions;  // used without `permissions`
  bool instagramAccepts = true;
  bool namedApps = true;

  // What the game did.
  std::vector<std::string> sharedFiles;
  std::vector<std::string> sharedTexts;
  std::vector<InstagramShare> instagramShares;
  std::vector<std::string> sharedToOther;
  std::vector<GallerySave> gallerySaves;
  mutable std::vector<std::string> permissionChecks;
};

}  // namespace tinto
