// A fill that colors many cells at once (the bomb, the wand, finishing a
// picture) goes through ColorCell for each of them. While a FillBatch lives,
// the numbers are not refreshed and the paint click does not sound per cell;
// when it ends the numbers are refreshed once and, if a cell was colored,
// the click sounds once (a fill's last click is all that is heard anyway,
// each cutting the one before). A large region would otherwise lay the
// numbers out and start a sound thousands of times.
#pragma once

#include <cstddef>
#include <utility>

#include "game/game_controller.h"
#include "model/sound_settings.h"
#include "platform/audio/audio_player.h"
#include "platform/loop/host.h"

namespace tinto {

class FillBatch {
 public:
  explicit FillBatch(GameController& game)
      : game_(game),
        voice_(std::exchange(game.screenReferences().effectsVoice, nullptr)),
        records_(game.State().ActivePictureInfo ? game.State().ActivePictureInfo->PlayerProgress().size() : 0) {
    game.numbers().HoldUpdates();
  }

  ~FillBatch() {
    game_.screenReferences().effectsVoice = voice_;
    game_.numbers().ReleaseUpdates();
    const bool colored =
        game_.State().ActivePictureInfo && game_.State().ActivePictureInfo->PlayerProgress().size() > records_;
    const Host* h = game_.host();
    const bool soundOn = h && SoundEffectsOn(h->prefs);
    const AudioClipPtr& click = game_.screenReferences().ClickOnPaint;
    if (colored && soundOn && voice_ && click) voice_->PlayClip(click);
  }

  FillBatch(const FillBatch&) = delete;
  FillBatch& operator=(const FillBatch&) = delete;

 private:
  GameController& game_;
  AudioPlayer* voice_;
  size_t records_;
};

}  // namespace tinto
