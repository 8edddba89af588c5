// Facts about the desktop machine: its memory, and the size of the display
// the window is on.
#pragma once

#include "platform/core/vec.h"
#include "platform/device/device_info.h"

namespace tinto {

class DesktopDeviceInfo final : public DeviceInfo {
 public:
  // SDL's figure for the machine's memory, in megabytes.
  int SystemMemoryMb() const override;
  // The first display's size in pixels; zero when no video is running.
  Vec2 DisplaySize() const;
};

}  // namespace tinto
