// Players without sound output: each one keeps the clock-based state a
// mixer channel would have, and the device reports every change.
#include "platform/audio/virtual_audio_device.h"

#include <algorithm>
#include <chrono>

#include "platform/core/log.h"

namespace tinto {

// Playback is simulated by arithmetic on a clock: a player stores the seconds already played and
// the moment its current stretch began, and whether it still plays is worked out when asked.
// Players enter themselves in the device's list so that PauseAll can reach them, and report
// playback changes through Record, which one device logs and the other stores. They hold a bare
// pointer to the device, so it must outlive them.
class VirtualAudioDevice::Player final : public AudioPlayer {
 public:
  Player(VirtualAudioDevice* device, std::string name) : device_(device), name_(std::move(name)) {
    device_->players_.push_back(this);
  }
  ~Player() override {
    auto& list = device_->players_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }

  void SetClip(AudioClipPtr clip) override {
    if (clip == clip_) return;
    // Reported before the clip is replaced, so the event names the clip being cut.
    if (IsPlaying()) Emit(EventKind::Cut);
    Halt();
    clip_ = std::move(clip);
  }
  const AudioClipPtr& clip() const override { return clip_; }

  void Play() override {
    if (!clip_) return;
    if (IsPlaying()) Emit(EventKind::Cut);
    playing_ = true;
    paused_ = false;
    // Fixed for this run: a later SetLoop takes effect at the next Play.
    playingLoop_ = loop_;
    elapsed_ = 0.0;
    runningSince_ = device_->Now();
    Emit(EventKind::Play);
  }
  void Stop() override {
    // A clip that ran out by itself is no longer playing, so it yields no Stop event.
    if (IsPlaying()) Emit(EventKind::Stop);
    Halt();
  }
  void Pause() override {
    if (!IsPlaying() || paused_) return;
    // Must come before paused_ is set, because Elapsed counts the current stretch only while
    // Running is true.
    Fold();
    paused_ = true;
    Emit(EventKind::Pause);
  }
  void Resume() override {
    if (!IsPlaying() || !paused_) return;
    paused_ = false;
    runningSince_ = device_->Now();
    Emit(EventKind::Resume);
  }
  bool IsPlaying() const override {
    if (!playing_ || !clip_) return false;
    return playingLoop_ || Elapsed() < clip_->durationSeconds();
  }
  bool IsPaused() const override { return paused_ && IsPlaying(); }

  void SetVolume(float volume) override { volume_ = std::clamp(volume, 0.0f, 1.0f); }
  float volume() const override { return volume_; }
  void SetLoop(bool loop) override { loop_ = loop; }
  bool loop() const override { return loop_; }
  void SetMute(bool mute) override { mute_ = mute; }
  bool mute() const override { return mute_; }

  // The device pausing or resuming: time stops or starts counting again.
  void DevicePaused(bool paused) {
    if (paused) Fold();
    else runningSince_ = device_->Now();
  }

 private:
  bool Running() const { return playing_ && !paused_ && !device_->allPaused_; }
  double Elapsed() const { return elapsed_ + (Running() ? device_->Now() - runningSince_ : 0.0); }
  // Adds the running stretch to the elapsed time before the clock stops.
  void Fold() {
    // With 1 second stored and a stretch running from 5 to 7.5, this stores 3.5; restarting the
    // stretch then keeps those 2.5 seconds from counting twice.
    elapsed_ = Elapsed();
    runningSince_ = device_->Now();
  }
  void Halt() {
    playing_ = false;
    paused_ = false;
    elapsed_ = 0.0;
  }
  void Emit(EventKind kind) {
    device_->Record(Event{kind, name_, clip_ ? clip_->name() : std::string(), playingLoop_});
  }

  VirtualAudioDevice* device_;
  std::string name_;
  AudioClipPtr clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool playing_ = false;
  bool paused_ = false;
  bool playingLoop_ = false;
  double elapsed_ = 0.0;
  double runningSince_ = 0.0;
};

VirtualAudioDevice::VirtualAudioDevice(std::function<double()> now) : now_(std::move(now)) {}

VirtualAudioDevice::~VirtualAudioDevice() = default;

std::unique_ptr<AudioPlayer> VirtualAudioDevice::CreatePlayer(const std::string& name) {
  return std::make_unique<Player>(this, name);
}

void VirtualAudioDevice::PauseAll(bool paused) {
  // A repeated resume would otherwise reset each player's stretch and lose the time played since
  // the first one.
  if (paused == allPaused_) return;
  if (paused) {
    // The players fold while allPaused_ is still false; set earlier, it would make Running false
    // and drop the current stretch.
    for (Player* p : players_) p->DevicePaused(true);
    allPaused_ = true;
  } else {
    allPaused_ = false;
    for (Player* p : players_) p->DevicePaused(false);
  }
}

SilentAudioDevice::SilentAudioDevice()
    : VirtualAudioDevice([] {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
      }) {}

void SilentAudioDevice::Record(const Event& e) {
  if (e.kind == EventKind::Play) {
    Log::Debug("audio: ", e.player, " plays ", e.clip, e.loop ? ", looping" : "");
  } else if (e.kind == EventKind::Stop) {
    Log::Debug("audio: ", e.player, " stops ", e.clip);
  }
}

// The base class only stores the function while being built, so time_ is not read before it is
// initialized.
RecordingAudioDevice::RecordingAudioDevice() : VirtualAudioDevice([this] { return time_; }) {}

std::vector<std::string> RecordingAudioDevice::PlayedClips(const std::string& player) const {
  std::vector<std::string> names;
  for (const Event& e : events_) {
    if (e.kind == EventKind::Play && e.player == player) names.push_back(e.clip);
  }
  return names;
}

}  // namespace tinto
