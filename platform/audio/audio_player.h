// A voice that plays one clip at a time. Setting another clip or playing
// again cuts what was playing, so rapid effects never pile up. Volume, loop
// and mute apply at once, also to a clip already playing.
#pragma once

#include "platform/audio/audio_clip.h"

namespace tinto {

class AudioPlayer {
 public:
  virtual ~AudioPlayer() = default;

  // A different clip (null included) stops the current one.
  virtual void SetClip(AudioClipPtr clip) = 0;
  virtual const AudioClipPtr& clip() const = 0;
  // Plays the current clip from the start; nothing happens without a clip.
  virtual void Play() = 0;
  // Sets the clip and plays it from the start.
  void PlayClip(AudioClipPtr c) {
    SetClip(std::move(c));
    Play();
  }
  virtual void Stop() = 0;
  // Pausing keeps the position; Resume continues from it.
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  // True from Play until the clip ends or is stopped; also while paused.
  virtual bool IsPlaying() const = 0;
  virtual bool IsPaused() const = 0;

  virtual void SetVolume(float volume) = 0;  // clamped to 0..1
  virtual float volume() const = 0;
  virtual void SetLoop(bool loop) = 0;       // read when Play starts the clip
  virtual bool loop() const = 0;
  virtual void SetMute(bool mute) = 0;       // silences without stopping
  virtual bool mute() const = 0;
};

}  // namespace tinto
