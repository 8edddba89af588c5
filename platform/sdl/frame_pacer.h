// How long the desktop window's loop waits before its next frame.
//
// A window keeps to the display's rate whatever vsync does: a frame that
// drew nothing presents nothing, so it would not wait for the swap either,
// and the loop would spin. A screen on which nothing has been drawn and no
// input has come for a while (kStillFrames frames) is looked at only every
// kStillSeconds, and input ends that wait at once; the first frame that
// draws again brings back the display's rate. A timer that falls due on a
// still screen is then seen up to kStillSeconds late.
//
// The pacer only decides; the loop sleeps. A loop driven by someone else's
// frame callback (a browser's) has its pace given and needs none of this.
#pragma once

namespace tinto {

class FramePacer {
 public:
  static constexpr int kStillFrames = 10;
  static constexpr double kStillSeconds = 0.1;

  // displayHz: the display's refresh rate, 0 when unknown (60 is used).
  explicit FramePacer(int displayHz);

  // What the frame just run did: whether it drew (and presented), whether it
  // had input to handle, and whether its present waited for the display
  // (vsync), which then paced it already.
  void FrameDone(bool drew, bool hadInput, bool presentWaited);

  struct Wait {
    double seconds = 0.0;      // from the start of the frame just run
    bool endsOnInput = false;  // input arriving ends the wait early
  };
  Wait NextWait() const;

  bool still() const { return stillFrames_ >= kStillFrames; }
  double framePeriod() const { return period_; }

 private:
  double period_;
  int stillFrames_ = 0;
  bool presentWaited_ = false;
};

}  // namespace tinto
