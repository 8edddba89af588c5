// Permissions on the desktop: the camera and the storage permission exist
// and are granted. For trying the game's refusal paths (the permission
// popups) a permission can be refused by setting; a refused permission stays
// refused when the game asks, as when a player keeps saying no. The setting
// comes from the environment as TINTO_REFUSE_PERMISSIONS=camera,storage.
#pragma once

#include <set>
#include <string_view>

#include "platform/device/permissions.h"
#include "platform/sdl/desktop_reply_queue.h"

namespace tinto {

inline constexpr const char* kRefusePermissionsVariable = "TINTO_REFUSE_PERMISSIONS";

// The permissions named in a comma-separated list ("camera", "storage",
// case and blanks ignored); unknown names are logged and skipped.
std::set<Permission> ParsePermissionList(std::string_view list);

class DesktopPermissions final : public Permissions {
 public:
  DesktopPermissions(DesktopReplyQueue& replies, std::set<Permission> refused)
      : replies_(replies), refused_(std::move(refused)) {}

  bool Has(Permission permission) const override { return !refused_.contains(permission); }
  // Answers from the next frame, like a device that asked the player.
  void Request(Permission permission, AnswerCallback onAnswer) override;

 private:
  DesktopReplyQueue& replies_;
  std::set<Permission> refused_;
};

}  // namespace tinto
