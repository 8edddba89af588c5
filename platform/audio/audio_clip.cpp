// Audio clips: channel count normalized, 16-bit input scaled to floats.
#include "platform/audio/audio_clip.h"

namespace tinto {

// Both ways of making a clip end here, where the channel count is settled before the samples are
// cut to whole frames.
AudioClip::AudioClip(std::string name, int channels, std::vector<float> interleaved)
    : name_(std::move(name)), channels_(channels == 2 ? 2 : 1), samples_(std::move(interleaved)) {
  // Five stereo samples become four, so no frame lacks its right side.
  samples_.resize(samples_.size() - samples_.size() % size_t(channels_));
}

std::shared_ptr<const AudioClip> AudioClip::FromInt16(std::string name, int channels,
                                                      const std::vector<int16_t>& interleaved) {
  std::vector<float> samples(interleaved.size());
  // -32768 maps to exactly -1 and 32767 to just under 1.
  for (size_t i = 0; i < interleaved.size(); ++i) samples[i] = float(interleaved[i]) / 32768.0f;
  return std::make_shared<AudioClip>(std::move(name), channels, std::move(samples));
}

}  // namespace tinto
