// The create screen's back button.
#include "menus/selfie_back_button.h"

#include "create/create_picture_controller.h"
#include "menus/navigator.h"
#include "platform/scene/node.h"

namespace tinto {

void SelfieBackButton::Back_pushed() {
  if (previewingContainer && previewingContainer->activeInHierarchy()) {
    if (auto* create = CreatePictureController::Instance(world())) {
      create->DestroyDisplayTexture();
      create->StartCapturing();
    }
    return;
  }
  // The navigator brings the bottom bar back with the menu place.
  if (auto* navigator = Navigator::Instance(world())) navigator->Take(Way::CreateBack);
}

std::vector<std::string> SelfieBackButton::Validate() const {
  WiringCheck check("SelfieBackButton");
  check.Required("previewingContainer", previewingContainer);
  return check.missing();
}

}  // namespace tinto
