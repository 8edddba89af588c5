// The create screen's back button: from the preview it goes back to the
// live camera (the mosaic starts afresh); from the camera it leaves the
// screen the way the place flags say and brings the bottom bar back.
#pragma once

#include "platform/core/wiring_check.h"
#include "platform/scene/component.h"

namespace tinto {

class SelfieBackButton : public Component, public Wired {
  TINTO_COMPONENT(SelfieBackButton)

  Node* previewingContainer = nullptr;
  Node* bottomNavigation = nullptr;
  Node* bottomNavigationFade = nullptr;

  void Back_pushed();
  std::vector<std::string> Validate() const override;

 protected:
  void Start() override { Validate(); }
};

}  // namespace tinto
