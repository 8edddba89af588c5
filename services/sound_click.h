// The tap sound of the game's buttons. Every button the screen builder makes
// calls StartSound when tapped; it plays only while sound effects are on.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/scene/singleton_component.h"

namespace tinto {

class AudioPlayer;

class Sound_Click : public SingletonComponent<Sound_Click> {
 public:
  AudioClipPtr click;
  // The effects voice of the game controller; set by the screen configuration.
  AudioPlayer* effectsVoice = nullptr;

  void StartSound();
};

}  // namespace tinto
