// Device facts for tests, set as needed.
#pragma once

#include "platform/device/device_info.h"

namespace tinto {

class FakeDeviceInfo final : public DeviceInfo {
 public:
  int SystemMemoryMb() const override { return systemMemoryMb; }
  int systemMemoryMb = 4096;
};

}  // namespace tinto
