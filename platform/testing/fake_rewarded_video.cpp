// The fake rewarded videos' life: load, ready, show, close.
#include "platform/testing/fake_rewarded_video.h"

namespace tinto {

// Moves a video from loaded to ready to showing, and reports its end through the callbacks that
// Show keeps in current_ until FinishVideo.
void FakeRewardedVideo::Initialize(std::string_view key) {
  initialized = true;
  appKey = std::string(key);
}

void FakeRewardedVideo::Load() {
  ++loadCount;
  if (readyOnLoad) ready_ = true;
}

void FakeRewardedVideo::Show(RewardedVideoCallbacks callbacks) {
  ++showCount;
  if (!ready_ || failOnShow || showing_) {
    if (callbacks.onClosed) {
      replies.Send([onClosed = std::move(callbacks.onClosed)] { onClosed(RewardedVideoOutcome::Failed); });
    }
    return;
  }
  // Showing uses up the ready video; another Load or SetReady must come before the next Show.
  ready_ = false;
  showing_ = true;
  current_ = std::move(callbacks);
  if (current_.onShown) replies.Send(current_.onShown);
  if (closeAtOnce) FinishVideo(outcome);
}

bool FakeRewardedVideo::FinishVideo(RewardedVideoOutcome how) {
  if (!showing_) return false;
  // State is cleared before onClosed is sent, because an immediate reply may call Show again from
  // inside the callback.
  showing_ = false;
  RewardedVideoCallbacks done = std::move(current_);
  current_ = {};
  if (done.onClosed) replies.Send([onClosed = std::move(done.onClosed), how] { onClosed(how); });
  return true;
}

}  // namespace tinto
