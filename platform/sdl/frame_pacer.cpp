// FramePacer; see frame_pacer.h.
#include "platform/sdl/frame_pacer.h"

#include <algorithm>

namespace tinto {

FramePacer::FramePacer(int displayHz) {
  // Odd reports (0, or a virtual display's 1 or 1000) fall back to 60.
  const int hz = displayHz >= 24 && displayHz <= 360 ? displayHz : 60;
  period_ = 1.0 / double(hz);
}

void FramePacer::FrameDone(bool drew, bool hadInput, bool presentWaited) {
  if (drew || hadInput) {
    stillFrames_ = 0;
  } else if (stillFrames_ < kStillFrames) {
    ++stillFrames_;
  }
  presentWaited_ = drew && presentWaited;
}

FramePacer::Wait FramePacer::NextWait() const {
  if (still()) return {kStillSeconds, true};
  if (presentWaited_) return {0.0, false};
  return {period_, false};
}

}  // namespace tinto
