// Plays a sequence of sprites on an image (its own node's unless set), or
// just counts frames for a callback, at framesPerSecond while enabled.
// Enabling it starts from the first frame.
#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/ui/sprite.h"

namespace tinto {

class Image;

class FrameAnimation : public Component {
  TINTO_COMPONENT(FrameAnimation)

  std::vector<SpritePtr> sprites;
  // Frames when there are no sprites (callback only).
  int frameCount = 0;
  float framesPerSecond = 12.0f;
  bool loop = true;
  Image* target = nullptr;
  // Fired with the frame index each time the frame changes.
  Event<int> onFrame;
  // Fired once when a non-looping animation has shown its last frame for a
  // frame's time.
  Event<> onFinished;

  int currentFrame() const { return frame_; }
  bool playing() const { return playing_; }
  void Restart();
  void RemapReferences(const CloneMap& map) override;

 protected:
  void OnEnable() override { Restart(); }
  void Update() override;

 private:
  int Frames() const;
  void Show(int frame);

  int frame_ = 0;
  float elapsed_ = 0.0f;
  bool playing_ = false;
};

}  // namespace tinto
