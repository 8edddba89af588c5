// The SDL2_mixer device on SDL's dummy output (no sound card needed), and
// the silent fallback when no output can be opened.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/synthesizer.h"
#include "platform/sdl/sdl_audio.h"

namespace tinto {
namespace {

// Waits (bounded) for a condition that the audio thread makes true.
template <typename F>
bool Eventually(F condition) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(SdlAudio, PlaysCutsAndEndsClipsPerPlayer) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::unique_ptr<AudioDevice> device = OpenSdlAudioDevice();
  ASSERT_TRUE(device->audible());
  auto effects = device->CreatePlayer("effects");
  auto music = device->CreateMusicPlayer("music");
  AudioClipPtr chime = Synthesizer::Chime();
  AudioClipPtr click = Synthesizer::Click();

  music->PlayClip(Synthesizer::MusicTrack(0));
  effects->PlayClip(chime);
  EXPECT_TRUE(effects->IsPlaying());
  EXPECT_TRUE(music->IsPlaying());

  // Another clip cuts the chime; the short click then ends by itself while
  // the looping music carries on.
  effects->SetClip(nullptr);
  EXPECT_FALSE(effects->IsPlaying());
  effects->PlayClip(click);
  EXPECT_TRUE(Eventually([&] { return !effects->IsPlaying(); }));
  EXPECT_TRUE(music->IsPlaying());

  music->Pause();
  EXPECT_TRUE(music->IsPaused());
  device->PauseAll(true);
  device->PauseAll(false);
  EXPECT_TRUE(music->IsPaused());  // the player's own pause outlasts the app's
  music->Resume();
  EXPECT_FALSE(music->IsPaused());
  music->SetMute(true);
  EXPECT_TRUE(music->IsPlaying());
  music->Stop();
  EXPECT_FALSE(music->IsPlaying());

  effects.reset();
  music.reset();
  device.reset();
  unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlAudio, FallsBackToSilenceWithoutAnOutput) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::unique_ptr<AudioDevice> device = OpenSdlAudioDevice();
  ASSERT_NE(device, nullptr);
  EXPECT_FALSE(device->audible());
  auto player = device->CreatePlayer("effects");
  player->PlayClip(Synthesizer::Chime());
  EXPECT_TRUE(player->IsPlaying());
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace tinto
