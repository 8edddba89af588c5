// LevelCompletePopup: the finished picture's popup; see level_complete_popup.h.
#include "menus/level_complete_popup.h"

#include "popups/popup_controller.h"
#include "platform/scene/node.h"
#include "platform/ui/raw_image.h"

namespace tinto {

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

void LevelCompletePopup::on_playAgain_click() {
  node()->SetActive(false);
  if (restartLevel) restartLevel();
}

void LevelCompletePopup::OnSaveToPhotosResponse(bool success) {
  if (success) return;
  if (PopupController* popups = PopupController::Instance(world())) {
    popups->Show("permissions_popup", {std::string("Storage")});
  }
}

void LevelCompletePopup::RemapReferences(const CloneMap& map) {
  Popup::RemapReferences(map);
  map.Remap(completedImage);
}

}  // namespace tinto
