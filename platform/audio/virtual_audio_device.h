// Audio devices without a sound card. Both keep each player's state exactly
// as a real voice would (playing until the clip's length has passed unless it
// loops, paused time not counting), so game code behaves the same.
// SilentAudioDevice runs on the real clock and is the fallback when no audio
// device can be opened. RecordingAudioDevice runs on a clock the test moves
// and records every play, cut and stop.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"

namespace tinto {

// The shared engine of both devices; time is in seconds from the given source.
class VirtualAudioDevice : public AudioDevice {
 public:
  enum class EventKind { Play, Cut, Stop, Pause, Resume };
  struct Event {
    EventKind kind;
    std::string player;
    std::string clip;  // the clip concerned (for Cut: the clip that was cut)
    bool loop = false;
    bool operator==(const Event&) const = default;
  };

  explicit VirtualAudioDevice(std::function<double()> now);
  ~VirtualAudioDevice() override;

  std::unique_ptr<AudioPlayer> CreatePlayer(const std::string& name) override;
  void PauseAll(bool paused) override;
  bool audible() const override { return false; }

 protected:
  // Called for every event; the silent device ignores them.
  virtual void Record(const Event&) {}
  double Now() const { return now_(); }

 private:
  class Player;
  friend class Player;
  std::function<double()> now_;
  std::vector<Player*> players_;
  bool allPaused_ = false;
};

// Plays nothing; with TINTO_LOG=debug it writes what would play as debug
// lines ("audio: music plays calm, looping"), so a headless run can be checked.
class SilentAudioDevice final : public VirtualAudioDevice {
 public:
  SilentAudioDevice();

 protected:
  void Record(const Event& e) override;
};

class RecordingAudioDevice final : public VirtualAudioDevice {
 public:
  RecordingAudioDevice();
  // Moves the device's clock forward; clips that reach their end stop.
  void Advance(double seconds) { time_ += seconds; }
  const std::vector<Event>& events() const { return events_; }
  // Names of the clips played by one player, in order.
  std::vector<std::string> PlayedClips(const std::string& player) const;
  void ClearEvents() { events_.clear(); }

 protected:
  void Record(const Event& e) override { events_.push_back(e); }

 private:
  double time_ = 0.0;
  std::vector<Event> events_;
};

}  // namespace tinto
