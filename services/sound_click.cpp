// Sound_Click: the tap sound; see sound_click.h.
#include "services/sound_click.h"

#include "model/sound_settings.h"
#include "platform/audio/audio_player.h"
#include "platform/loop/host.h"

namespace tinto {

void Sound_Click::StartSound() {
  if (!effectsVoice || !click || !SoundEffectsOn(host() ? host()->prefs : nullptr)) return;
  effectsVoice->PlayClip(click);
}

}  // namespace tinto
