// LevelCompletePopup: the finished picture's popup; see level_complete_popup.h.
#include "menus/level_complete_popup.h"

#include "popups/picture_sharing.h"
#include "popups/popup_controller.h"
#include "popups/toast.h"
#include "platform/core/log.h"
#include "platform/device/device_services.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/ui/raw_image.h"

namespace tinto {

namespace {

TexturePtr Shown(const RawImage* image) { return image ? image->texture : nullptr; }

}  // namespace

// The data (the colored texture) is not used: completedImage is set by the
// layout to the picture the completion view shows.
void LevelCompletePopup::OnShowing(const PopupData&) {}

void LevelCompletePopup::OnContinueClicked() {
  if (returnToMenus) returnToMenus();
  Hide(false);
}

void LevelCompletePopup::on_close_or_No_click() {
  if (returnToMenus) returnToMenus();
  node()->SetActive(false);
}

// Playing again erases the finished coloring, so it asks first; the
// popup stays open under the question and goes once the answer is yes.
void LevelCompletePopup::on_playAgain_click() {
  PopupController* popups = PopupController::Instance(world());
  if (!popups || !popups->GetPopupById(kConfirmPopup)) {
    PlayAgain();
    return;
  }
  NodeRef self(node());
  popups->Show(kConfirmPopup, {Shown(completedImage), std::string("restart")},
               [this, self](bool cancelled, const PopupData& outData) {
                 const std::string* choice =
                     outData.empty() ? nullptr : std::any_cast<std::string>(&outData.front());
                 if (cancelled || !self.get() || !choice || *choice != "restart") return;
                 PlayAgain();
               });
}

void LevelCompletePopup::PlayAgain() {
  node()->SetActive(false);
  if (restartLevel) restartLevel();
}

namespace {

bool Ready(const PictureSharing* sharing) {
  if (!sharing) Log::Debug("LevelCompletePopup: sharing is not set");
  return sharing != nullptr;
}

}  // namespace

void LevelCompletePopup::AndroidSharing() {
  if (Ready(sharing)) sharing->ShareAndroid(Shown(completedImage));
}

void LevelCompletePopup::OnInstagramButtonClicked() {
  // The app's answer changes nothing here: the popup stays as it is.
  if (Ready(sharing)) sharing->TryShareToInstagram(sharing->SaveImageForSharing(Shown(completedImage)));
}

void LevelCompletePopup::OnShareOtherButtonClicked() {
  if (Ready(sharing)) sharing->ShareToOther(sharing->SaveImageForSharing(Shown(completedImage)));
}

void LevelCompletePopup::OnSaveToDevice() {
  if (!Ready(sharing)) return;
  NodeRef self(node());
  sharing->SaveImageToPhotos(Shown(completedImage), [this, self](bool success) {
    if (self.get()) OnSaveToPhotosResponse(success);
  });
}

// A refused storage permission asks for it as a gallery pick does; a disk
// with no room says so, and any other failed save says the save failed.
void LevelCompletePopup::OnSaveToPhotosResponse(bool success) {
  if (success) return;
  Host* h = host();
  const Permissions* permissions = h && h->device ? h->device->permissions : nullptr;
  const bool refused = permissions && !permissions->Has(Permission::Storage);
  if (!refused && sharing && sharing->LastSaveFoundDiskFull()) {
    if (Toast* toast = Toast::Instance(world())) {
      toast->Show(diskFullText);
      return;
    }
  }
  if (PopupController* popups = PopupController::Instance(world())) {
    popups->Show(refused ? "permissions_popup_storage" : "permissions_popup", {std::string("Storage")});
  }
}

void LevelCompletePopup::RemapReferences(const CloneMap& map) {
  Popup::RemapReferences(map);
  map.Remap(completedImage);
}

std::vector<std::string> LevelCompletePopup::Validate() const {
  std::vector<std::string> missing = Popup::Validate();
  WiringCheck check("LevelCompletePopup");
  check.Required("completedImage", completedImage);
  check.Required("sharing", sharing);
  check.Required("restartLevel", restartLevel);
  // The menus it returns to come with the menu screens; until then Continue
  // only closes the popup.
  check.Optional("returnToMenus", returnToMenus);
  missing.insert(missing.end(), check.missing().begin(), check.missing().end());
  return missing;
}

}  // namespace tinto
