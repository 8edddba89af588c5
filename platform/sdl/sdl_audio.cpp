// SDL2_mixer output. One mixer channel per player; each clip is converted
// once to the device's sample format and kept while a player still holds
// the clip. All calls come from the main thread.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/audio/virtual_audio_device.h"
#include "platform/core/log.h"
#include "platform/sdl/sdl_init.h"

namespace tinto {
namespace {

// Turns float clips into mixer chunks and plays them through players that each hold one channel
// number for life. Play asks the device for the clip's chunk, which is converted on a cache miss,
// then starts it on the player's channel. Device-wide pause and a player's own pause are separate
// flags, and a channel runs only when neither is set. Players keep a raw pointer to the device and
// use it in their destructors, so the device must outlive them.
class SdlAudioDevice final : public AudioDevice {
 public:
  explicit SdlAudioDevice(std::unique_ptr<SdlSubsystem> subsystem) : subsystem_(std::move(subsystem)) {
    // The opened rate and channel count may differ from those requested, so ChunkFor converts to
    // what is read back here.
    Mix_QuerySpec(&rate_, &format_, &channels_);
  }

  ~SdlAudioDevice() override {
    // Channels stop first because they read from the chunks freed next. subsystem_ is released
    // after this body, hence after the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [key, entry] : cache_) Mix_FreeChunk(entry.chunk);
    cache_.clear();
    Mix_CloseAudio();
  }

  std::unique_ptr<AudioPlayer> CreatePlayer(const std::string& name) override;
  void PauseAll(bool paused) override;
  bool audible() const override { return true; }

  // Takes the lowest free channel, or grows the mixer by one. With channels 0 to 2 and only 1 free
  // it returns 1; with all three taken it allocates a fourth and returns 3. The list never
  // shrinks, so numbers already handed out stay valid.
  int AcquireChannel() {
    auto it = std::find(channelFree_.begin(), channelFree_.end(), true);
    if (it != channelFree_.end()) {
      *it = false;
      return int(it - channelFree_.begin());
    }
    channelFree_.push_back(false);
    Mix_AllocateChannels(int(channelFree_.size()));
    return int(channelFree_.size() - 1);
  }
  void ReleaseChannel(int channel) {
    Mix_HaltChannel(channel);
    channelFree_[size_t(channel)] = true;
  }

  // The mixer chunk for a clip, converting it on first use.
  Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
  bool allPaused() const { return allPaused_; }

 private:
  // The weak pointer lets a clip die while cached. The chunk points into data without owning it,
  // so data must live as long as the chunk and not reallocate.
  struct Entry {
    std::weak_ptr<const AudioClip> clip;
    std::vector<uint8_t> data;
    Mix_Chunk* chunk = nullptr;
  };
  class Player;

  std::unique_ptr<SdlSubsystem> subsystem_;
  int rate_ = AudioClip::kSampleRate;
  Uint16 format_ = AUDIO_S16SYS;
  int channels_ = 2;
  std::vector<bool> channelFree_;
  std::vector<Player*> players_;
  // Keyed by address, which a new clip may reuse after the old one dies; ChunkFor removes expired
  // entries before its lookup so such a clip can't get the old sound.
  std::unordered_map<const AudioClip*, Entry> cache_;
  bool allPaused_ = false;
};

class SdlAudioDevice::Player final : public AudioPlayer {
 public:
  Player(SdlAudioDevice* device, std::string name)
      : device_(device), name_(std::move(name)), channel_(device->AcquireChannel()) {
    device_->players_.push_back(this);
  }
  ~Player() override {
    auto& list = device_->players_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    device_->ReleaseChannel(channel_);
  }

  void SetClip(AudioClipPtr clip) override {
    if (clip == clip_) return;
    // Stop before letting go of the old clip: once its last holder is gone, the next ChunkFor may
    // free the chunk.
    Stop();
    clip_ = std::move(clip);
  }
  const AudioClipPtr& clip() const override { return clip_; }

  void Play() override {
    if (!clip_) return;
    Mix_Chunk* chunk = device_->ChunkFor(clip_);
    if (!chunk) return;
    paused_ = false;
    // While the app is in the background a new sound starts silent and paused.
    Mix_Volume(channel_, device_->allPaused() ? 0 : MixVolume());
    // The loop flag is read only here, so SetLoop affects the next Play, not a sound already
    // running.
    if (Mix_PlayChannel(channel_, chunk, loop_ ? -1 : 0) < 0) {
      Log::Warning("audio: ", name_, " cannot play ", clip_->name(), ": ", Mix_GetError());
      return;
    }
    // Pausing has to follow the start, since starting a channel clears its pause. paused_ stays
    // false, so DevicePaused(false) will resume the sound.
    if (device_->allPaused()) Mix_Pause(channel_);
  }
  void Stop() override {
    Mix_HaltChannel(channel_);
    paused_ = false;
  }
  void Pause() override {
    if (!IsPlaying() || paused_) return;
    paused_ = true;
    Mix_Pause(channel_);
  }
  void Resume() override {
    if (!paused_) return;
    paused_ = false;
    // During a device-wide pause only the flag changes; DevicePaused(false) later restarts the
    // channel.
    if (!device_->allPaused()) Mix_Resume(channel_);
  }
  // The mixer counts a paused channel as playing, as we do.
  bool IsPlaying() const override { return Mix_Playing(channel_) != 0; }
  bool IsPaused() const override { return paused_ && IsPlaying(); }

  void SetVolume(float volume) override {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
  }
  float volume() const override { return volume_; }
  void SetLoop(bool loop) override { loop_ = loop; }
  bool loop() const override { return loop_; }
  void SetMute(bool mute) override {
    mute_ = mute;
    ApplyVolume();
  }
  bool mute() const override { return mute_; }

  void DevicePaused(bool paused) {
    if (!IsPlaying()) return;
    if (paused) {
      Mix_Pause(channel_);
    } else {
      // Volume changes were held back during the pause, and a sound started then has volume 0, so
      // the current value is set before resuming.
      Mix_Volume(channel_, MixVolume());
      if (!paused_) Mix_Resume(channel_);
    }
  }

 private:
  // Maps 0..1 to the mixer's 0..128; 0.3 gives 38.4, rounded to 38.
  int MixVolume() const { return mute_ ? 0 : int(std::lround(volume_ * MIX_MAX_VOLUME)); }
  void ApplyVolume() {
    if (!device_->allPaused()) Mix_Volume(channel_, MixVolume());
  }

  SdlAudioDevice* device_;
  std::string name_;
  int channel_;
  AudioClipPtr clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool paused_ = false;
};

std::unique_ptr<AudioPlayer> SdlAudioDevice::CreatePlayer(const std::string& name) {
  return std::make_unique<Player>(this, name);
}

void SdlAudioDevice::PauseAll(bool paused) {
  if (paused == allPaused_) return;
  allPaused_ = paused;
  for (Player* p : players_) p->DevicePaused(paused);
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClipPtr& clip) {
  // Drop conversions of clips nobody holds any more; a player holds its clip
  // for as long as it may play, so none of these is playing.
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->second.clip.expired()) {
      Mix_FreeChunk(it->second.chunk);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
  auto found = cache_.find(clip.get());
  if (found != cache_.end()) return found->second.chunk;

  const std::vector<float>& samples = clip->samples();
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, Uint8(clip->channels()), AudioClip::kSampleRate, format_,
                        Uint8(channels_), rate_) < 0) {
    Log::Warning("audio: cannot convert ", clip->name(), ": ", SDL_GetError());
    return nullptr;
  }
  const size_t bytes = samples.size() * sizeof(float);
  // Keeps bytes times len_mult within a signed 32-bit int, as SDL's lengths are ints. With
  // len_mult 2 the limit is 1073741823 bytes.
  if (bytes == 0 || bytes > size_t(INT32_MAX) / size_t(std::max(1, cvt.len_mult))) {
    Log::Warning("audio: clip ", clip->name(), " is empty or too long");
    return nullptr;
  }
  Entry entry;
  entry.clip = clip;
  // SDL converts in place, and intermediate steps may need len_mult times the input size.
  entry.data.resize(bytes * size_t(cvt.len_mult));
  std::memcpy(entry.data.data(), samples.data(), bytes);
  cvt.buf = entry.data.data();
  cvt.len = int(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    Log::Warning("audio: cannot convert ", clip->name(), ": ", SDL_GetError());
    return nullptr;
  }
  // Trim to the real result before the chunk records pointer and length. 1000 mono floats take
  // 4000 bytes; as 16-bit stereo at the same rate they become 2000 two-byte samples, again 4000.
  entry.data.resize(size_t(cvt.needed ? cvt.len_cvt : cvt.len));
  entry.chunk = Mix_QuickLoad_RAW(entry.data.data(), Uint32(entry.data.size()));
  if (!entry.chunk) {
    Log::Warning("audio: cannot load ", clip->name(), ": ", Mix_GetError());
    return nullptr;
  }
  Mix_Chunk* chunk = entry.chunk;
  // Moving the entry keeps the vector's buffer address, so the chunk's pointer stays valid.
  // Failures above are not cached, so a later Play tries again.
  cache_.emplace(clip.get(), std::move(entry));
  return chunk;
}

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice() {
  auto subsystem = std::make_unique<SdlSubsystem>(SdlSubsystem::Audio);
  if (!subsystem->ok()) {
    Log::Warning("audio: no audio subsystem (", SdlSubsystem::LastError(), "); the game stays silent");
    return std::make_unique<SilentAudioDevice>();
  }
  // Rate and channel count may follow the hardware, but the sample format may not. 1024 frames at
  // 44100 Hz is about 23 ms per buffer.
  if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
    Log::Warning("audio: cannot open an audio device (", Mix_GetError(), "); the game stays silent");
    return std::make_unique<SilentAudioDevice>();
  }
  Log::Debug("audio: output opened");
  return std::make_unique<SdlAudioDevice>(std::move(subsystem));
}

}  // namespace tinto
