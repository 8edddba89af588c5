// music: the background tracks; see music.h.
#include "services/music.h"

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_player.h"
#include "platform/core/log.h"
#include "platform/loop/host.h"

namespace tinto {

// Creates the voice on first need and plays named tracks on it, while numPlay separately remembers
// which button is on. A tap has to call PlaySong before ReturnId: a second tap then restarts the
// track and stops it at once, whereas the other order would leave it playing.
void music::Start() { Player(); }

AudioPlayer* music::Player() {
  if (audio) return audio;
  Host* h = host();
  if (!h || !h->audio) return nullptr;
  own_ = h->audio->CreateMusicPlayer("music");
  audio = own_.get();
  return audio;
}

void music::PlaySong(const std::string& name) {
  Source* found = nullptr;
  for (Source& source : mas) {
    // The search runs on after a match, so the last of several equal names wins.
    if (source.name == name) found = &source;
  }
  if (!found) {
    Log::Debug("music: no track '", name, "'");
    return;
  }
  if (aaa) return;
  AudioPlayer* player = Player();
  if (!player) return;
  // The made sound is kept in the list, so later plays skip the load.
  if (!found->sound && found->load) found->sound = found->load();
  player->SetLoop(true);
  player->PlayClip(found->sound);
}

void music::ReturnId(int id) {
  if (id == numPlay) {
    StopMusic();
    numPlay = 0;
  } else {
    numPlay = id;
  }
}

void music::StopMusic() {
  if (AudioPlayer* player = Player()) player->Stop();
}

}  // namespace tinto
