// A sound in memory: interleaved PCM samples at 44100 Hz, mono or stereo,
// with a name (the recording device reports plays by it). Samples are kept
// as floats from -1 to 1; 16-bit samples are converted when the clip is made.
// Clips are shared and immutable once built.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tinto {

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  // channels is 1 or 2 (anything else is taken as 1); a trailing partial
  // frame is dropped.
  AudioClip(std::string name, int channels, std::vector<float> interleaved);
  static std::shared_ptr<const AudioClip> FromInt16(std::string name, int channels,
                                                    const std::vector<int16_t>& interleaved);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  // Number of sample frames (one sample per channel each).
  int64_t frames() const { return int64_t(samples_.size()) / channels_; }
  double durationSeconds() const { return double(frames()) / kSampleRate; }
  const std::vector<float>& samples() const { return samples_; }

 private:
  std::string name_;
  int channels_;
  std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace tinto
