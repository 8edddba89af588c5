// Where players come from. The desktop device mixes through SDL2_mixer; the
// silent device plays nothing and never fails; the recording device keeps a
// log of what was played for tests. Players belong to their creator and must
// not outlive the device.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio_player.h"

namespace tinto {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // An effects voice. The name identifies it in logs and recordings.
  virtual std::unique_ptr<AudioPlayer> CreatePlayer(const std::string& name) = 0;
  // A voice for background music: like any player, but looping by default.
  std::unique_ptr<AudioPlayer> CreateMusicPlayer(const std::string& name) {
    auto player = CreatePlayer(name);
    player->SetLoop(true);
    return player;
  }
  // Pauses or resumes every voice together (the app going to the background).
  virtual void PauseAll(bool paused) = 0;
  // True when sound actually reaches a speaker.
  virtual bool audible() const = 0;
};

}  // namespace tinto
