// Rewarded video ads: the player chooses to watch one for a reward. Loading
// happens in the background; the game polls IsReady() each frame while it
// waits. While a video plays the game is paused, as when it goes to the
// background, and resumed afterwards.
#pragma once

#include <functional>
#include <string_view>

namespace tinto {

enum class RewardedVideoOutcome {
  Finished,  // watched to the end: the reward is earned
  Skipped,   // closed early: no reward
  Failed,    // could not be shown
};

struct RewardedVideoCallbacks {
  std::function<void()> onShown;
  std::function<void(RewardedVideoOutcome)> onClosed;
};

class RewardedVideo {
 public:
  virtual ~RewardedVideo() = default;

  virtual void Initialize(std::string_view appKey) = 0;
  // Starts loading a video unless one is loading or ready.
  virtual void Load() = 0;
  virtual bool IsReady() const = 0;
  // Shows the ready video. Without one, onClosed gets Failed.
  virtual void Show(RewardedVideoCallbacks callbacks) = 0;
};

}  // namespace tinto
