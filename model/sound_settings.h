// The two switches of the settings screen, read wherever a sound plays or
// the device vibrates: sound effects ("enabletSound" 2 = on, 1 = off) and
// vibration ("Vibration" 1 = on, 0 = off). A missing store means off.
#pragma once

#include "model/pref_keys.h"
#include "platform/store/prefs.h"

namespace tinto {

inline constexpr int kSoundEffectsOn = 2;
inline constexpr int kSoundEffectsOff = 1;
inline constexpr int kVibrationOn = 1;
inline constexpr int kVibrationOff = 0;

inline bool SoundEffectsOn(const Prefs* prefs) {
  return prefs && prefs->GetInt(PrefKeys::SoundEffects) == kSoundEffectsOn;
}

// Sound effects are on until the player turns them off: a stored value that
// is neither on nor off (a fresh install) becomes on.
inline void SetSoundEffectsDefault(Prefs* prefs) {
  if (!prefs) return;
  const int stored = prefs->GetInt(PrefKeys::SoundEffects);
  if (stored != kSoundEffectsOn && stored != kSoundEffectsOff) {
    prefs->SetInt(PrefKeys::SoundEffects, kSoundEffectsOn);
  }
}

inline bool VibrationOn(const Prefs* prefs) {
  return prefs && prefs->GetInt(PrefKeys::Vibration) == kVibrationOn;
}

}  // namespace tinto
