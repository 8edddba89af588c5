// PermissionsPopup: the missing permission's popup; see permissions_popup.h.
#include "menus/permissions_popup.h"

#include "menus/navigator.h"
#include "platform/core/log.h"
#include "platform/core/wiring_check.h"
#include "platform/ui/text.h"

namespace tinto {

// Without a name the sentence reads "the required permission" rather than
// showing the template's slot.
std::string PermissionsPopup::Message(const std::string& permission) {
  std::string message = kMessageTemplate;
  const size_t slot = message.find("{0}");
  if (slot == std::string::npos) return message;
  if (permission.empty()) {
    // Four characters: the slot and the space after it, so "required {0} permission" becomes
    // "required permission" with one space. The replacement below takes three and keeps that
    // space: "required Storage permission".
    message.erase(slot, 4);
  } else {
    message.replace(slot, 3, permission);
  }
  return message;
}

void PermissionsPopup::OnShowing(const PopupData& inData) {
  if (!messageText) return;
  // The pointer form of any_cast gives null for another type, so the opener must pass a
  // std::string; a bare literal would show the sentence without a name.
  const std::string* name = inData.empty() ? nullptr : std::any_cast<std::string>(&inData.front());
  messageText->text = Message(name ? *name : std::string());
}

// Closed with the camera still refused: the screen of the menu place comes
// on again with its tab (the navigator's table); without a menu place the
// popup stays.
void PermissionsPopup::Hide(bool cancelled) {
  Navigator* navigator = Navigator::Instance(world());
  if (!navigator) {
    Log::Debug("PermissionsPopup: no menus to return to");
    return;
  }
  const Places& p = navigator->place();
  if (!(p.isCategory() || p.isProfile() || p.isSetting() || p.isDaily() || p.isLibrary())) return;
  Popup::Hide(cancelled, {});
  navigator->Take(Way::CameraPopupClosed);
}

void PermissionsPopup::HideNoPermissions(bool cancelled) {
  Popup::Hide(cancelled, {});
  // The tab pressed to get here (Create) must not stay lit over the screen
  // that stays.
  if (Navigator* navigator = Navigator::Instance(world())) navigator->LightTabOfShownScreen();
}

void PermissionsPopup::RemapReferences(const CloneMap& map) {
  Popup::RemapReferences(map);
  map.Remap(messageText);
}

std::vector<std::string> PermissionsPopup::Validate() const {
  std::vector<std::string> missing = Popup::Validate();
  WiringCheck check("PermissionsPopup");
  check.Required("messageText", messageText);
  missing.insert(missing.end(), check.missing().begin(), check.missing().end());
  return missing;
}

}  // namespace tinto
