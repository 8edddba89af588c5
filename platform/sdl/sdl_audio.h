// Sound through SDL2_mixer: each player owns one mixer channel; clips are
// converted to the device's format once and kept while any player holds them.
// When no audio device can be opened the game carries on silently.
#pragma once

#include <memory>

#include "platform/audio/audio_device.h"

namespace tinto {

// Opens the default audio output at 44100 Hz. Returns a silent device (and
// logs why) when the audio subsystem or the output cannot be opened.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice();

}  // namespace tinto
