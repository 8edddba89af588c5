// The fake share service's answers.
#include "platform/testing/fake_share_service.h"

namespace tinto {

// Records the arguments of each call and answers from the configured fields, without sharing or
// saving anything itself.
bool FakeShareService::ShareToInstagram(std::string_view message, std::string_view imagePath) {
  instagramShares.push_back({std::string(message), std::string(imagePath)});
  return instagramAccepts;
}

bool FakeShareService::HasPermission(std::string_view permissionName) const {
  permissionChecks.emplace_back(permissionName);
  // Only the camera and storage names are passed to the attached permissions. Other names fall
  // through to refusedPermissions even then, and a name not listed there counts as granted.
  if (permissions) {
    if (permissionName == kCameraPermissionName) return permissions->Has(Permission::Camera);
    if (permissionName == kWriteStoragePermissionName) return permissions->Has(Permission::Storage);
  }
  return refusedPermissions.find(permissionName) == refusedPermissions.end();
}

void FakeShareService::SaveImageToGallery(std::string_view path, std::string_view title,
                                          std::string_view description) {
  gallerySaves.push_back({std::string(path), std::string(title), std::string(description)});
}

}  // namespace tinto
