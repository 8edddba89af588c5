// Rewarded videos for tests. By default a video becomes ready as soon as one
// is loaded and is watched to the end at once; a test can keep videos from
// ever becoming ready, make showing fail, or hold a video "on screen" until
// it calls FinishVideo.
#pragma once

#include <string>

#include "platform/device/rewarded_video.h"
#include "platform/testing/fake_replies.h"

namespace tinto {

class FakeRewardedVideo final : public RewardedVideo {
 public:
  void Initialize(std::string_view appKey) override;
  void Load() override;
  bool IsReady() const override { return ready_; }
  void Show(RewardedVideoCallbacks callbacks) override;

  // Makes a video ready (or not) right now, as the ad network would.
  void SetReady(bool ready) { ready_ = ready; }
  // Ends the video on screen with the given outcome; false when none is showing.
  bool FinishVideo(RewardedVideoOutcome outcome = RewardedVideoOutcome::Finished);
  bool showing() const { return showing_; }

  // Configuration.
  bool readyOnLoad = true;
  bool failOnShow = false;
  bool closeAtOnce = true;
  RewardedVideoOutcome outcome = RewardedVideoOutcome::Finished;
  FakeReplies replies;

  // What the game did.
  bool initialized = false;
  std::string appKey;
  int loadCount = 0;
  int showCount = 0;

 private:
  bool ready_ = false;
  bool showing_ = false;
  RewardedVideoCallbacks current_;
};

}  // namespace tinto
