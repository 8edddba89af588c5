// The SDL haptic rumble behind DesktopHaptics.
#include "platform/sdl/desktop_haptics.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/log.h"

namespace tinto {
namespace {

// Opens the first haptic device that can play a simple rumble, keeps it until destruction and
// plays fixed-strength pulses on it. In headless runs, or when no such device is found, haptic_
// stays null and Vibrate does nothing.
constexpr float kRumbleStrength = 0.6f;

}  // namespace

DesktopHaptics::DesktopHaptics(bool headless) {
  if (headless) {
    Log::Debug("vibration: none in a headless run");
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    Log::Info("vibration: off, no haptic support (", SDL_GetError(), ")");
    return;
  }
  subsystemStarted_ = true;
  // The search ends as soon as haptic_ is set. A device that opens but cannot rumble is closed
  // again at once.
  for (int i = 0; i < SDL_NumHaptics() && haptic_ == nullptr; ++i) {
    SDL_Haptic* haptic = SDL_HapticOpen(i);
    if (haptic == nullptr) continue;
    if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
      haptic_ = haptic;
      Log::Info("vibration: through ", SDL_HapticName(i));
    } else {
      SDL_HapticClose(haptic);
    }
  }
  if (haptic_ == nullptr) Log::Info("vibration: off, no device that can rumble");
}

DesktopHaptics::~DesktopHaptics() {
  if (haptic_ != nullptr) SDL_HapticClose(haptic_);
  // Quits the subsystem only if its start succeeded, and after the device is closed, because the
  // open handle depends on it.
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void DesktopHaptics::Vibrate(int milliseconds) {
  if (haptic_ == nullptr || milliseconds <= 0) return;
  // A request for 1 ms plays for 40 and one for 100 stays 100.
  const Uint32 length = Uint32(std::max(milliseconds, kShortestRumbleMs));
  // A device unplugged since the start fails here; that is no reason to log every tap.
  SDL_HapticRumblePlay(haptic_, kRumbleStrength, length);
}

}  // namespace tinto
