// Facts about the device the game adapts to.
#pragma once

namespace tinto {

class DeviceInfo {
 public:
  virtual ~DeviceInfo() = default;
  // The device's memory in megabytes.
  virtual int SystemMemoryMb() const = 0;
};

}  // namespace tinto
