// The loading overlay, shown while the game waits for something that takes
// seconds (a rewarded video to be ready). It appears half a second after it
// is asked for, so a quick answer never flashes it, and it cannot be tapped
// away for its first five seconds. It never covers the coloring screen:
// asked for while that screen shows, it stays hidden.
//
// The screen configuration sets Loading (the overlay, whose tap calls
// onClick) and gameScreen.
#pragma once

#include "platform/scene/singleton_component.h"

namespace tinto {

class LoadingManager : public SingletonComponent<LoadingManager> {
 public:
  Node* Loading = nullptr;
  Node* gameScreen = nullptr;
  // Seconds counted since the overlay was shown; 0 while not counting.
  double startTime = 0.0;
  double waitTime = 5.0;
  static constexpr double kShowDelay = 0.5;

  void activeLoadingPopup();
  void Hide();
  // A tap on the overlay: hides it once it has been up long enough.
  void onClick();

 protected:
  void FixedUpdate() override;

 private:
  Routine ShowAfterDelay();
};

}  // namespace tinto
