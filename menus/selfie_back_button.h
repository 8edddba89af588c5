// The create screen's back button: from the preview it goes back to the
// live camera (the mosaic starts afresh); from the camera it takes the
// navigator's way back to the menus.
#pragma once

#include "platform/core/wiring_check.h"
#include "platform/scene/component.h"

namespace tinto {

class SelfieBackButton : public Component, public Wired {
  TINTO_COMPONENT(SelfieBackButton)

  Node* previewingContainer = nullptr;

  void Back_pushed();
  std::vector<std::string> Validate() const override;

 protected:
  void Start() override { Validate(); }
};

}  // namespace tinto
