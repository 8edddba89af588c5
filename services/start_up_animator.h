// The start panel: the "Tinto" logo builds itself letter by letter and then
// its circle, one step every `second`, and the panel goes. On the very first
// start the agreement panel covers it, and nothing moves until the player
// accepts; every later start skips the agreement.
//
// The screen configuration sets the four letter animations and the circle
// animation (disabled: enabling one plays it), startPanel, AgreePanel and second,
// and binds the agreement's accept button to ButtonOnPopUp.
#pragma once

#include <array>
#include <functional>

#include "platform/scene/component.h"

namespace tinto {

class FrameAnimation;

class StartUpAnimator : public Component {
  TINTO_COMPONENT(StartUpAnimator)

  std::array<FrameAnimation*, 4> letters{};
  FrameAnimation* circle = nullptr;
  Node* startPanel = nullptr;
  Node* AgreePanel = nullptr;
  float second = 0.35f;
  // Told once the panel has gone and the screen below shows.
  std::function<void()> onFinished;

  // The agreement's accept button.
  void ButtonOnPopUp();
  Routine DoMessageFull();

  void RemapReferences(const CloneMap& map) override;

 protected:
  void Start() override;

 private:
  bool started_ = false;
};

}  // namespace tinto
