// The profile's header: the counts of pictures in progress and done, kept
// current on every fixed tick, and the underline of the selected tab
// (Achievements, In progress, Done).
#pragma once

#include "platform/core/wiring_check.h"
#include "platform/scene/component.h"

namespace tinto {

class Button;
class Text;

class ProfileHeaderController : public Component, public Wired {
  TINTO_COMPONENT(ProfileHeaderController)

  Text* progressed = nullptr;
  Text* done = nullptr;
  Node* down_image_achievements = nullptr;
  Node* down_image_progress = nullptr;
  Node* down_image_done = nullptr;

  // By the button's tag: "AchievesButton", "InProgrButton" or "DoneBtn".
  void submenuButtonPushed(Button* button);
  std::vector<std::string> Validate() const override;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  void Underline(Node* shown);
  int shownProgressed_ = -1;
  int shownDone_ = -1;
};

}  // namespace tinto
