// PermissionsPopup: the missing permission's popup; see permissions_popup.h.
#include "menus/permissions_popup.h"

#include "game/game_controller.h"
#include "menus/ui_controller.h"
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
    message.erase(slot, 4);
  } else {
    message.replace(slot, 3, permission);
  }
  return message;
}

void PermissionsPopup::OnShowing(const PopupData& inData) {
  if (!messageText) return;
  const std::string* name = inData.empty() ? nullptr : std::any_cast<std::string>(&inData.front());
  messageText->text = Message(name ? *name : std::string());
}

void PermissionsPopup::Hide(bool cancelled) {
  GameController* gc = GameController::Instance(world());
  UIController* menus = UIController::Instance(world());
  if (!gc || !menus) {
    Log::Debug("PermissionsPopup: no game or menus to return to");
    return;
  }
  struct Return {
    bool set;
    const char* log;  // null: no log line
    const char* screen;
    bool profileTab;
  };
  const Return returns[] = {
      {gc->isCategory(), "isCategory", UIController::CategoriesMenuScreenId, false},
      {gc->isProfile(), "isProfile", UIController::ProfileMenuScreenId, true},
      {gc->isSetting(), "isSetting", UIController::SettingsMenuScreenId, true},
      {gc->isDaily(), nullptr, UIController::DailyMenuScreenId, false},
      {gc->isLibrary(), nullptr, UIController::LibraryMenuScreenId, false},
  };
  for (const Return& r : returns) {
    if (!r.set) continue;
    if (r.log) Log::Debug(r.log);
    Popup::Hide(cancelled, {});
    menus->ChangeScreen(r.screen);
    r.profileTab ? menus->ProfileButtonOnHover() : menus->LibraryButtonOnHover();
    return;
  }
}

void PermissionsPopup::HideNoPermissions(bool cancelled) {
  Popup::Hide(cancelled, {});
  // The tab pressed to get here (Create) must not stay lit over the screen
  // that stays.
  if (UIController* menus = UIController::Instance(world())) menus->LightTabOfShownScreen();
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
