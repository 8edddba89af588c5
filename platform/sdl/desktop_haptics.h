// Vibration on the desktop: a rumble on the first SDL haptic device (a game
// pad, a force-feedback wheel) when one is present, otherwise nothing. Which
// of the two it is gets logged once, when the service starts.
#pragma once

#include "platform/device/haptics.h"

struct _SDL_Haptic;

namespace tinto {

class DesktopHaptics final : public Haptics {
 public:
  // The game asks for 1 ms pulses, which a phone's vibrator turns into a tick
  // but a rumble motor does not even start for; shorter pulses are stretched
  // to this.
  static constexpr int kShortestRumbleMs = 40;

  // Looks for a haptic device unless headless (no devices are used then).
  explicit DesktopHaptics(bool headless);
  ~DesktopHaptics() override;
  DesktopHaptics(const DesktopHaptics&) = delete;
  DesktopHaptics& operator=(const DesktopHaptics&) = delete;

  void Vibrate(int milliseconds) override;
  bool hasDevice() const { return haptic_ != nullptr; }

 private:
  _SDL_Haptic* haptic_ = nullptr;
  bool subsystemStarted_ = false;
};

}  // namespace tinto
