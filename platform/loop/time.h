// Frame time as components read it: Time::deltaTime() is the duration of
// the current frame (during FixedUpdate, the tick's 0.02 s), Time::time()
// the frame time since the Host started. They read the Host whose frame is
// running, or the most recently created Host between frames.
#pragma once

#include <cstdint>

namespace tinto {

class Host;

class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;

  static float deltaTime();
  static float fixedDeltaTime() { return kFixedDeltaTime; }
  // Seconds of frame time since the Host was created.
  static double time();
  static uint64_t frameCount();

 private:
  friend class Host;
  static Host*& Current();
};

}  // namespace tinto
