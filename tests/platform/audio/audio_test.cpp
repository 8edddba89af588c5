// Synthesized sounds and the device-free players: clip shapes, loop seams,
// and the play, cut, stop and pause behaviour recorded per player.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/audio/synthesizer.h"
#include "platform/audio/virtual_audio_device.h"

namespace tinto {
namespace {

using Kind = VirtualAudioDevice::EventKind;
using Event = VirtualAudioDevice::Event;

TEST(AudioClip, NormalizesChannelsAndConvertsInt16) {
  AudioClipPtr clip = AudioClip::FromInt16("x", 2, {-32768, 16384, 0, 32767, 5});
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frames(), 2);  // the odd sample is no whole frame
  EXPECT_FLOAT_EQ(clip->samples()[0], -1.0f);
  EXPECT_FLOAT_EQ(clip->samples()[1], 0.5f);
  AudioClip odd("y", 5, std::vector<float>(10, 0.0f));
  EXPECT_EQ(odd.channels(), 1);
  EXPECT_DOUBLE_EQ(AudioClip("z", 1, std::vector<float>(44100)).durationSeconds(), 1.0);
}

TEST(Synthesizer, EffectsAreShortCleanAndStartAndEndInSilence) {
  struct Case {
    std::function<AudioClipPtr()> make;
    const char* name;
    double seconds;
  };
  const Case cases[] = {
      {Synthesizer::PaintClick, "paint", 0.04}, {Synthesizer::Click, "click", 0.03},
      {Synthesizer::Pop, "pop", 0.25},          {Synthesizer::Whoosh, "whoosh", 0.5},
      {Synthesizer::Blip, "blip", 0.26},        {Synthesizer::Chime, "chime", 1.2},
  };
  for (const Case& c : cases) {
    AudioClipPtr clip = c.make();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), c.name);
    EXPECT_EQ(clip->channels(), 1) << c.name;
    EXPECT_EQ(clip->frames(), std::lround(c.seconds * AudioClip::kSampleRate)) << c.name;
    const std::vector<float>& s = clip->samples();
    float peak = 0.0f;
    for (float v : s) {
      ASSERT_TRUE(std::isfinite(v)) << c.name;
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LE(peak, 1.0f) << c.name;
    EXPECT_GT(peak, 0.2f) << c.name;
    // The first and last millisecond fade in and out rather than jump.
    for (size_t i = 0; i < 8; ++i) {
      EXPECT_LT(std::fabs(s[i]), 0.02f) << c.name << " start " << i;
      EXPECT_LT(std::fabs(s[s.size() - 1 - i]), 0.02f) << c.name << " end " << i;
    }
    // The same call gives the same sound.
    EXPECT_EQ(c.make()->samples(), s) << c.name;
  }
}

TEST(Synthesizer, MusicLoopsWithoutASeam) {
  std::vector<std::string> names = Synthesizer::MusicTrackNames();
  ASSERT_GE(names.size(), 4u);
  for (int i = 0; i < int(names.size()); ++i) {
    AudioClipPtr track = Synthesizer::MusicTrack(i);
    EXPECT_EQ(track->name(), names[size_t(i)]);
    EXPECT_EQ(track->channels(), 2);
    EXPECT_GE(track->durationSeconds(), 4.0);
    const std::vector<float>& s = track->samples();
    float peak = 0.0f, largestStep = 0.0f;
    for (size_t k = 0; k < s.size(); ++k) {
      ASSERT_TRUE(std::isfinite(s[k]));
      peak = std::max(peak, std::fabs(s[k]));
      if (k >= 2) largestStep = std::max(largestStep, std::fabs(s[k] - s[k - 2]));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.1f);
    // From the last frame back to the first is no bigger a step than any inside the track.
    for (size_t ch = 0; ch < 2; ++ch) {
      EXPECT_LE(std::fabs(s[ch] - s[s.size() - 2 + ch]), largestStep) << names[size_t(i)] << " channel " << ch;
    }
  }
  EXPECT_NE(Synthesizer::MusicTrack(0)->samples(), Synthesizer::MusicTrack(1)->samples());
  EXPECT_EQ(Synthesizer::MusicTrack(-1)->name(), names.back());
}

class RecordingAudioTest : public ::testing::Test {
 protected:
  static AudioClipPtr Clip(const char* name, double seconds) {
    return std::make_shared<AudioClip>(name, 1, std::vector<float>(size_t(seconds * AudioClip::kSampleRate)));
  }
  RecordingAudioDevice device_;
  AudioClipPtr paint_ = Clip("paint", 0.5);
  AudioClipPtr bomb_ = Clip("bomb", 1.0);
};

TEST_F(RecordingAudioTest, ANewClipCutsTheOldOne) {
  auto effects = device_.CreatePlayer("effects");
  auto music = device_.CreateMusicPlayer("music");
  effects->PlayClip(paint_);
  effects->PlayClip(paint_);  // the same clip again restarts it
  // As the game does it: clear the clip, set the next one, play.
  effects->SetClip(nullptr);
  effects->SetClip(bomb_);
  effects->Play();
  music->PlayClip(bomb_);
  effects->Stop();
  effects->Stop();  // stopping a silent player changes nothing
  const std::vector<Event> expected = {
      {Kind::Play, "effects", "paint", false}, {Kind::Cut, "effects", "paint", false},
      {Kind::Play, "effects", "paint", false}, {Kind::Cut, "effects", "paint", false},
      {Kind::Play, "effects", "bomb", false},  {Kind::Play, "music", "bomb", true},
      {Kind::Stop, "effects", "bomb", false},
  };
  EXPECT_EQ(device_.events(), expected);
  EXPECT_EQ(device_.PlayedClips("effects"), (std::vector<std::string>{"paint", "paint", "bomb"}));
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_FALSE(effects->IsPlaying());
}

TEST_F(RecordingAudioTest, ClipsEndUnlessLoopingAndPausesStopTheClock) {
  auto player = device_.CreatePlayer("effects");
  player->Play();  // no clip: nothing happens
  EXPECT_TRUE(device_.events().empty());

  player->PlayClip(paint_);
  device_.Advance(0.4);
  EXPECT_TRUE(player->IsPlaying());
  player->Pause();
  device_.Advance(10.0);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_TRUE(player->IsPaused());
  player->Resume();
  device_.Advance(0.05);
  EXPECT_TRUE(player->IsPlaying());
  device_.PauseAll(true);  // the app in the background
  device_.Advance(10.0);
  EXPECT_TRUE(player->IsPlaying());
  device_.PauseAll(false);
  device_.Advance(0.06);
  EXPECT_FALSE(player->IsPlaying());
  // Ended clips are not cut: the next play is a plain play.
  player->Play();
  EXPECT_EQ(device_.events().back().kind, Kind::Play);
  EXPECT_EQ(device_.events()[device_.events().size() - 2].kind, Kind::Resume);

  auto music = device_.CreateMusicPlayer("music");
  EXPECT_TRUE(music->loop());
  music->PlayClip(bomb_);
  device_.Advance(100.0);
  EXPECT_TRUE(music->IsPlaying());
  music->SetVolume(3.0f);
  EXPECT_EQ(music->volume(), 1.0f);
  music->SetMute(true);
  EXPECT_TRUE(music->IsPlaying());  // muting silences without stopping
}

TEST(SilentAudioDevice, BehavesLikeARealDeviceWithoutSound) {
  SilentAudioDevice device;
  EXPECT_FALSE(device.audible());
  auto music = device.CreateMusicPlayer("music");
  music->PlayClip(Synthesizer::MusicTrack(0));
  EXPECT_TRUE(music->IsPlaying());
  music->Pause();
  EXPECT_TRUE(music->IsPaused());
  music->Stop();
  EXPECT_FALSE(music->IsPlaying());
}

}  // namespace
}  // namespace tinto
