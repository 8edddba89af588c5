// Device vibration.
#pragma once

namespace tinto {

class Haptics {
 public:
  virtual ~Haptics() = default;
  // Vibrates for the given milliseconds; a device without a vibrator does nothing.
  virtual void Vibrate(int milliseconds) = 0;
};

}  // namespace tinto
