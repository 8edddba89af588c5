// The background music: a list of named tracks, one voice that plays them
// looping, and the track buttons' handlers. A track starts from its
// beginning; tapping the button of the track that plays stops it. The music
// does not follow the sound-effects switch: effects off leaves the music on.
//
// The screen configuration fills mas and binds every track button to
// PlaySong(name) and ReturnId(id), ids counting from 1. The voice is made
// from the Host's audio device before the first frame unless audio is set.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"

namespace tinto {

class AudioPlayer;

class music : public Component {
  TINTO_COMPONENT(music)

  struct Source {
    std::string name;
    AudioClipPtr sound;
    // Makes the sound on the track's first play when it is not set: a
    // synthesized track costs tens of milliseconds, too much for start-up.
    std::function<AudioClipPtr()> load;
  };

  std::vector<Source> mas;
  AudioPlayer* audio = nullptr;
  // Set, no track starts (a build without music).
  bool aaa = false;
  // The id of the track that plays; 0 when none does.
  int numPlay = 0;

  // Plays the last track of that name from its start; an unknown name
  // leaves whatever plays alone.
  void PlaySong(const std::string& name);
  // A second tap on the playing track's button stops the music.
  void ReturnId(int id);
  void StopMusic();

 protected:
  void Start() override;

 private:
  AudioPlayer* Player();

  // The voice made here, shared with copies so it outlives none of them.
  std::shared_ptr<AudioPlayer> own_;
};

}  // namespace tinto
