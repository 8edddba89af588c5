// The create screen's back button.
#include "menus/selfie_back_button.h"

#include "create/create_picture_controller.h"
#include "menus/ui_controller.h"
#include "platform/scene/node.h"

namespace tinto {

// Handles one button with two meanings, chosen by whether the preview container is active: either
// the picture texture is dropped and capturing starts again, or UIController picks the screen to
// return to.
void SelfieBackButton::Back_pushed() {
  if (previewingContainer && previewingContainer->activeInHierarchy()) {
    if (auto* create = CreatePictureController::Instance(world())) {
      create->DestroyDisplayTexture();
      create->StartCapturing();
    }
    return;
  }
  if (auto* menus = UIController::Instance(world())) menus->SelfieBackButton_pushed();
  // Not tied to the call above: the bar nodes wired here come back even when there is no
  // UIController.
  if (bottomNavigation) bottomNavigation->SetActive(true);
  if (bottomNavigationFade) bottomNavigationFade->SetActive(true);
}

std::vector<std::string> SelfieBackButton::Validate() const {
  WiringCheck check("SelfieBackButton");
  check.Required("previewingContainer", previewingContainer);
  check.Optional("bottomNavigation", bottomNavigation);
  check.Optional("bottomNavigationFade", bottomNavigationFade);
  return check.missing();
}

}  // namespace tinto
