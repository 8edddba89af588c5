// Rewarded videos on the desktop: a "house" video of the game itself, served
// the way an ad network serves one. Loading takes a moment, then the video
// is ready; showing it takes the whole window for a video of its own scene
// (what it shows is the game's to build, through buildReel), with a
// countdown in the corner that turns into a close control once the video
// has played for five seconds. No network is needed.
//
// The video runs in a world of its own, on its own Host, so the game's
// world stays exactly as it was: the app loop pauses the game while the
// video shows (the game hears the pause notice), hands the input and the
// frames to the video instead, and resumes the game when it closes (the
// resume notice). onShown and onClosed arrive through the reply queue, from
// the next frame of the game, like any device answer.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/vec.h"
#include "platform/device/rewarded_video.h"
#include "platform/sdl/desktop_reply_queue.h"

namespace tinto {

class Host;
class FontLibrary;
class ImageCodec;
class Text;
class Node;

class DesktopHouseVideo final : public RewardedVideo {
 public:
  static constexpr double kLoadSeconds = 0.8;
  static constexpr double kCloseAfterSeconds = 5.0;
  // Builds the video's picture into the root of the video's own Host; the
  // close control is laid over it. Unset, the video shows the title only.
  using ReelBuilder = std::function<void(Host& videoHost)>;

  DesktopHouseVideo(DesktopReplyQueue& replies, const Clock& clock);
  ~DesktopHouseVideo() override;
  DesktopHouseVideo(const DesktopHouseVideo&) = delete;
  DesktopHouseVideo& operator=(const DesktopHouseVideo&) = delete;

  void Initialize(std::string_view appKey) override;
  void Load() override;
  bool IsReady() const override;
  void Show(RewardedVideoCallbacks callbacks) override;

  ReelBuilder buildReel;
  // The video fills the game's canvas, whatever its shape.
  Vec2 canvasSize{1080.0f, 1920.0f};
  FontLibrary* fonts = nullptr;
  ImageCodec* imageCodec = nullptr;

  // ---- for the app loop

  bool showing() const { return host_ != nullptr; }
  // The video's own Host while it shows (input goes here); null otherwise.
  Host* videoHost() { return host_.get(); }
  // One frame of the video, seconds long; the video ends here when its
  // close control was tapped.
  void RunFrame(double seconds);
  double playedSeconds() const { return played_; }
  // The close control: shown once the video has played long enough.
  bool closable() const { return played_ >= kCloseAfterSeconds; }
  // Ends the video now: watched to the end once closable, else skipped.
  void Close();

 private:
  void BuildChrome();

  DesktopReplyQueue& replies_;
  const Clock& clock_;
  std::string appKey_;
  bool initialized_ = false;
  double readyAt_ = -1.0;  // monotonic seconds; < 0 while nothing loads
  ManualClock videoClock_;
  std::unique_ptr<Host> host_;
  RewardedVideoCallbacks callbacks_;
  double played_ = 0.0;
  int shownSeconds_ = -1;
  bool closeRequested_ = false;
  Node* closeControl_ = nullptr;
  Text* countdown_ = nullptr;
};

}  // namespace tinto
