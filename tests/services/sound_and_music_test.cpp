// The tap sound and the music: the sound switch silences taps but never the
// music, the track buttons' toggling, unknown names, and the buttons' look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_controller.h"
#include "model/pref_keys.h"
#include "model/sound_settings.h"
#include "platform/audio/synthesizer.h"
#include "platform/audio/virtual_audio_device.h"
#include "platform/testing/fake_device_services.h"
#include "platform/testing/test_host.h"
#include "services/change_image_music_button.h"
#include "services/music.h"
#include "services/sound_click.h"
#include "tests/support/game_world.h"

namespace tinto {
namespace {

using Strings = std::vector<std::string>;

// Both voices end up on one recording device, so a test reads back what was played by voice name,
// "effects" for taps and "music" for songs.
class SoundTest : public ::testing::Test {
 protected:
  SoundTest() {
    // The device is handed over before any component is added and before the first frame, so a
    // voice opened during set-up lands on this recorder.
    t.host.audio = &audio;
    effects = audio.CreatePlayer("effects");
    tap = t.root()->CreateChild("sound_click")->AddComponent<Sound_Click>();
    tap->click = Synthesizer::Click();
    tap->effectsVoice = effects.get();
    player = t.root()->CreateChild("music")->AddComponent<music>();
    for (const char* name : {"calm", "dream", "breeze"}) {
      // A track is a name, a clip and a function that makes the clip. These have their clip
      // already, so the function stays empty.
      player->mas.push_back({name, std::make_shared<AudioClip>(name, 1, std::vector<float>(441, 0.1f)), {}});
    }
    t.Frames(1);
  }

  // Declared first: the players must not outlive it.
  RecordingAudioDevice audio;
  TestHost t;
  // Owns the voice that tap only borrows through effects.get(), so it has to stay alive for as
  // long as a test taps.
  std::unique_ptr<AudioPlayer> effects;
  Sound_Click* tap = nullptr;
  music* player = nullptr;
};

TEST_F(SoundTest, SoundOffSilencesTapsButNotTheMusic) {
  t.prefs().SetInt(PrefKeys::SoundEffects, kSoundEffectsOff);
  tap->StartSound();
  player->PlaySong("dream");
  EXPECT_TRUE(audio.PlayedClips("effects").empty());
  EXPECT_EQ(audio.PlayedClips("music"), Strings{"dream"});

  // The switch is flipped on the same component with no frame in between, so StartSound has to
  // read the preference at each tap and not keep an earlier value.
  t.prefs().SetInt(PrefKeys::SoundEffects, kSoundEffectsOn);
  tap->StartSound();
  EXPECT_EQ(audio.PlayedClips("effects"), Strings{Synthesizer::Click()->name()});
}

TEST_F(SoundTest, AFreshInstallHasVibrationOff) {
  AddGameController(t);
  // HasKey proves that an off value was really stored, since a missing key could also read as off.
  EXPECT_TRUE(t.prefs().HasKey(PrefKeys::Vibration));
  EXPECT_FALSE(VibrationOn(&t.prefs()));
}

TEST_F(SoundTest, TheMusicLoopsAndTheLastTrackOfANameWins) {
  // The list now holds calm, dream, breeze, calm. The clip's own name differs from the track's,
  // which is how the next check tells the two calm tracks apart.
  player->mas.push_back({"calm", std::make_shared<AudioClip>("calm again", 1, std::vector<float>(441, 0.2f)), {}});
  player->PlaySong("calm");
  EXPECT_EQ(audio.PlayedClips("music"), Strings{"calm again"});
  EXPECT_TRUE(player->audio->loop());
  EXPECT_TRUE(player->audio->IsPlaying());
  // 441 samples last a small fraction of a second at usual audio rates, so only a looping clip can
  // still be playing after a minute.
  audio.Advance(60.0);
  EXPECT_TRUE(player->audio->IsPlaying());
}

TEST_F(SoundTest, ATrackWithoutASoundIsMadeOnItsFirstPlayOnly) {
  int made = 0;
  // The maker counts its calls in a local of this test, while the track stays in the fixture's
  // list, so it must not run once the test body has ended.
  player->mas.push_back({"later", nullptr, [&made] {
                           ++made;
                           return std::make_shared<AudioClip>("later", 1, std::vector<float>(441, 0.1f));
                         }});
  EXPECT_EQ(made, 0);
  player->PlaySong("later");
  player->PlaySong("later");
  EXPECT_EQ(made, 1);
  // Two entries with one clip made mean the second play reused the clip and was not skipped. The
  // extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(audio.PlayedClips("music"), (Strings{"later", "later"}));
}

TEST_F(SoundTest, AnUnknownNameKeepsTheMusicAndAaaKeepsItSilent) {
  player->PlaySong("breeze");
  player->PlaySong("no such track");
  EXPECT_EQ(audio.PlayedClips("music"), Strings{"breeze"});
  EXPECT_EQ(player->audio->clip()->name(), "breeze");
  EXPECT_TRUE(player->audio->IsPlaying());

  player->aaa = true;
  // "calm" is a known track, so the unchanged list comes from aaa and not from a failed lookup.
  player->PlaySong("calm");
  EXPECT_EQ(audio.PlayedClips("music"), Strings{"breeze"});
}

// A track button plays its song and then records its id; the second tap of
// the same button stops the music.
TEST_F(SoundTest, TappingThePlayingTracksButtonAgainStopsIt) {
  auto tapTrack = [&](const std::string& name, int id) {
    player->PlaySong(name);
    player->ReturnId(id);
  };
  tapTrack("calm", 1);
  EXPECT_EQ(player->numPlay, 1);
  EXPECT_TRUE(player->audio->IsPlaying());
  // ReturnId(2) finds numPlay at 1, a different track, so it stores 2 and lets the new song play
  // on.
  tapTrack("dream", 2);
  EXPECT_EQ(player->numPlay, 2);
  EXPECT_EQ(player->audio->clip()->name(), "dream");
  EXPECT_TRUE(player->audio->IsPlaying());
  // PlaySong starts dream again, hence its second entry below. ReturnId(2) then finds numPlay
  // already at 2, stops the voice and resets numPlay to 0.
  tapTrack("dream", 2);
  EXPECT_EQ(player->numPlay, 0);
  EXPECT_FALSE(player->audio->IsPlaying());
  EXPECT_EQ(audio.PlayedClips("music"), (Strings{"calm", "dream", "dream"}));
}

TEST(ChangeImageMusicButton, SwapsPlayAndStopAndShowsTheBorder) {
  TestHost t;
  Node* button = t.root()->CreateChild("track");
  auto* look = button->AddComponent<ChangeImageMusicButton>();
  look->PlayImage = button->CreateChild("play");
  look->StopImage = button->CreateChild("stop");
  look->Border = button->CreateChild("border");
  // Starts from the look of a stopped track: play image shown, stop image and border hidden.
  // ChangeImage flips the two images on each call, and ShowStopped takes the border away.
  look->StopImage->SetActive(false);
  look->Border->SetActive(false);

  look->ChangeImage();
  EXPECT_TRUE(look->Border->activeSelf());
  EXPECT_TRUE(look->StopImage->activeSelf());
  EXPECT_FALSE(look->PlayImage->activeSelf());
  look->ChangeImage();
  EXPECT_TRUE(look->PlayImage->activeSelf());
  EXPECT_FALSE(look->StopImage->activeSelf());
  look->ShowStopped();
  EXPECT_FALSE(look->Border->activeSelf());
}

}  // namespace
}  // namespace tinto
