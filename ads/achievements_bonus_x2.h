// The double control of the achievement prize popups: a rewarded video, and
// the prize a second time (the achievements give it; the same control calls
// them). The loading overlay covers the wait for the video; once it starts,
// the overlay and the prize popups go.
//
// The screen configuration sets the three prize popups.
#pragma once

#include <functional>

#include "platform/scene/singleton_component.h"

namespace tinto {

class AchievementsBonusX2 : public SingletonComponent<AchievementsBonusX2> {
 public:
  Node* bombPrizePopup = nullptr;
  Node* zoomPrizePopup = nullptr;
  Node* wandPrizePopup = nullptr;
  // Told once the video is over and the popups are gone (at once when no
  // video can play): the screen configuration says there what was added.
  std::function<void()> afterVideo;

  void onClick();
  void Hide();

 private:
  Routine WaitForVideo();
};

}  // namespace tinto
