// FrameAnimation: steps through frames at a fixed rate.
#include "platform/ui/frame_animation.h"

#include "platform/loop/time.h"
#include "platform/ui/image.h"

namespace tinto {

// Turns elapsed time into frame steps: Restart resets the state, Update decides when to advance,
// and Show sets the sprite and fires onFrame. Sprites, when present, override frameCount.
int FrameAnimation::Frames() const {
  return sprites.empty() ? frameCount : int(sprites.size());
}

void FrameAnimation::Restart() {
  frame_ = 0;
  elapsed_ = 0.0f;
  playing_ = Frames() > 0;
  if (playing_) Show(0);
}

void FrameAnimation::Show(int frame) {
  frame_ = frame;
  if (!sprites.empty()) {
    if (!target) target = GetComponent<Image>();
    if (target) target->sprite = sprites[size_t(frame)];
  }
  onFrame.Invoke(frame);
}

void FrameAnimation::Update() {
  if (!playing_ || framesPerSecond <= 0.0f) return;
  const float frameTime = 1.0f / framesPerSecond;
  elapsed_ += Time::deltaTime();
  while (playing_ && elapsed_ >= frameTime) {
    // Keeping the remainder preserves the rate: at 10 frames per second, a 0.25 s update shows two
    // frames and carries 0.05 s over.
    elapsed_ -= frameTime;
    int next = frame_ + 1;
    if (next >= Frames()) {
      if (!loop) {
        playing_ = false;
        onFinished.Invoke();
        break;
      }
      next = 0;
    }
    Show(next);
  }
}

void FrameAnimation::RemapReferences(const CloneMap& map) { map.Remap(target); }

}  // namespace tinto
