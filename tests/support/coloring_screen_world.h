// The coloring screen as the game builds it, for tests: fake device
// services, a recording audio device with the screen's effects voice, a
// TestHost, the controller (game_world.h) and the screen made by the real
// screen configuration. Sound effects and vibration are on; nothing has run
// a frame yet.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/screens/builder.h"
#include "content/screens/game_screen.h"
#include "content/screens/tinto_scene.h"
#include "model/pref_keys.h"
#include "model/sound_settings.h"
#include "platform/audio/audio_player.h"
#include "platform/audio/virtual_audio_device.h"
#include "platform/testing/fake_device_services.h"
#include "tests/support/game_world.h"

namespace tinto {

class ColoringScreenWorld {
 public:
  explicit ColoringScreenWorld(std::vector<CategoryInfo> categories) {
    t.UseDevice(&services);
    gc = AddGameController(t, std::move(categories));
    // Set after the controller's first-launch wipe of the store.
    t.prefs().SetInt(PrefKeys::SoundEffects, kSoundEffectsOn);
    t.prefs().SetInt(PrefKeys::Vibration, kVibrationOn);
    effects = audio.CreatePlayer("effects");
    gc->screenReferences().effectsVoice = effects.get();
    ScreenBuilder ui(t.host, "");
    screen = BuildGameScreen(ui, t.root(), *gc);
  }

  // Opens the picture with this id and lets the fit happen.
  PictureInformation& Open(const std::string& id) {
    PictureInformation* picture = FindPicture(*gc, id);
    if (!picture) {
      ADD_FAILURE() << "no picture " << id;
      static PictureInformation none{std::string()};
      return none;
    }
    gc->StartLevel(*picture);
    t.Frames(1);
    return *picture;
  }

  FakeDeviceServices fakes;
  DeviceServices services = fakes.services();
  RecordingAudioDevice audio;
  TestHost t;
  std::unique_ptr<AudioPlayer> effects;
  GameController* gc = nullptr;
  GameScreen screen;
};

}  // namespace tinto
