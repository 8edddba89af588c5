// The popup that says a permission is missing: the camera on the way to the
// create screen, the storage when a photo is picked or a picture saved. Its
// message names the permission the opener passes as the first element of
// the data ("Camera" or "Storage").
//
// Hide (its OK) takes the player back to the menu place they were in, by the
// first place flag set: the categories, the profile, the settings, the daily
// feed or a library, with that place's tab lit. With no place flag set (the
// coloring screen) it stays open; HideNoPermissions (its close control)
// only closes it.
#pragma once

#include <string>

#include "popups/popup.h"

namespace tinto {

class Text;

class PermissionsPopup : public Popup {
  TINTO_COMPONENT(PermissionsPopup)

  static constexpr const char* kMessageTemplate =
      "The required permission has not been granted to this application.\n\n"
      "Please open your device settings and give this application the required {0} "
      "permission. Thank you!";

  Text* messageText = nullptr;

  // The message for a permission name.
  static std::string Message(const std::string& permission);

  void OnShowing(const PopupData& inData) override;
  using Popup::Hide;
  void Hide(bool cancelled) override;
  void HideNoPermissions(bool cancelled) override;

  void RemapReferences(const CloneMap& map) override;
  std::vector<std::string> Validate() const override;
};

}  // namespace tinto
