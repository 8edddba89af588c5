// SDL queries behind DesktopDeviceInfo.
#include "platform/sdl/desktop_device_info.h"

#include <SDL.h>

namespace tinto {

// Asks SDL for the machine's memory and the first display's desktop mode; the size is zero without
// video or when the query fails.
int DesktopDeviceInfo::SystemMemoryMb() const { return SDL_GetSystemRAM(); }

Vec2 DesktopDeviceInfo::DisplaySize() const {
  SDL_DisplayMode mode{};
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDesktopDisplayMode(0, &mode) != 0) return {};
  return {float(mode.w), float(mode.h)};
}

}  // namespace tinto
