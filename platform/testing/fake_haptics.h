// Vibration for tests: it records each vibration's length.
#pragma once

#include <vector>

#include "platform/device/haptics.h"

namespace tinto {

class FakeHaptics final : public Haptics {
 public:
  void Vibrate(int milliseconds) override { vibrations.push_back(milliseconds); }
  std::vector<int> vibrations;
};

}  // namespace tinto
