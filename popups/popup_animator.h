// The stars of a popup: eight star animations that start two by two, the
// pairs half a second, 0.9 s and 1.2 s apart, so the stars light up around
// the card one after another. Each star is a frame animation on its own
// node (the screen configuration gives it its twinkle and turn); a star
// that is not playing is hidden.
//
// The sequence starts before the first frame and again each time the popup
// opens, so a reopened popup's stars start over.
#pragma once

#include <array>

#include "platform/core/wiring_check.h"
#include "platform/scene/component.h"

namespace tinto {

class FrameAnimation;

class PopupAnimator : public Component, public Wired {
  TINTO_COMPONENT(PopupAnimator)

  FrameAnimation* star1 = nullptr;
  FrameAnimation* star2 = nullptr;
  FrameAnimation* star3 = nullptr;
  FrameAnimation* star4 = nullptr;
  FrameAnimation* star5 = nullptr;
  FrameAnimation* star6 = nullptr;
  FrameAnimation* star7 = nullptr;
  FrameAnimation* star8 = nullptr;
  // Set once the sequence has been started.
  bool restart = false;

  static constexpr double kSecondPairSeconds = 0.5;
  static constexpr double kThirdPairSeconds = 0.9;
  static constexpr double kLastPairSeconds = 1.2;

  // Stops the eight stars and plays the sequence from its start.
  void RestartStar();

  void RemapReferences(const CloneMap& map) override;
  std::vector<std::string> Validate() const override;

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  std::array<FrameAnimation*, 8> Stars() const;
  Routine Sequence();
  bool started_ = false;
};

}  // namespace tinto
