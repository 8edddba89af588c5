// The moving test pattern of DesktopCamera. A frame is written straight into
// the caller's texture: one row of bars, copied up the upper part, and a gray
// ramp below, so reading a frame allocates nothing.
#include "platform/sdl/desktop_camera.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/log.h"

namespace tinto {
namespace {

// The classic bars: white, yellow, cyan, green, magenta, red, blue, black.
constexpr uint32_t kBars[8] = {0xffc0c0c0, 0xff00c0c0, 0xffc0c000, 0xff00c000,
                               0xffc000c0, 0xff0000c0, 0xffc00000, 0xff101010};
constexpr int kBarWidth = DesktopCamera::kWidth / 8;
// Pixels the bars slide per frame.
constexpr int kSlide = 4;
// The bottom quarter is a ramp, so a photo of the pattern has more than eight colors.
constexpr int kRampHeight = DesktopCamera::kHeight / 4;

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

DesktopCamera::DesktopCamera(TimeSource now) : now_(now ? std::move(now) : TimeSource(SteadySeconds)) {}

void DesktopCamera::SelectDevice(std::string_view name) {
  if (name != kDeviceName) Log::Debug("camera: no camera \"", name, "\"; keeping the test pattern");
}

void DesktopCamera::Play() {
  if (playing_) return;
  playing_ = true;
  started_ = true;
  playStart_ = now_();
  lastRead_ = -1;
}

int64_t DesktopCamera::FrameIndex() const {
  const int fps = std::clamp(requestedFps_ > 0 ? requestedFps_ : kMaxFps, 1, kMaxFps);
  return int64_t(std::floor(std::max(0.0, now_() - playStart_) * fps));
}

bool DesktopCamera::HasNewFrame() const { return playing_ && FrameIndex() != lastRead_; }

uint32_t DesktopCamera::PatternPixel(int x, int y, int64_t frame) {
  if (y < kRampHeight) {
    const uint32_t level = uint32_t((x * 255) / (kWidth - 1));
    return 0xff000000u | level | (level << 8) | (level << 16);
  }
  const int64_t shifted = (int64_t(x) + frame * kSlide) % kWidth;
  return kBars[shifted / kBarWidth];
}

bool DesktopCamera::ReadPixels(Texture& target) {
  if (!started_ || target.width() != kWidth || target.height() != kHeight) return false;
  const int64_t frame = playing_ ? FrameIndex() : std::max<int64_t>(lastRead_, 0);
  uint32_t* pixels = target.mutablePixels();
  for (int x = 0; x < kWidth; ++x) {
    pixels[x] = PatternPixel(x, 0, frame);
    pixels[size_t(kRampHeight) * kWidth + size_t(x)] = PatternPixel(x, kRampHeight, frame);
  }
  for (int y = 1; y < kHeight; ++y) {
    if (y == kRampHeight) continue;
    const uint32_t* source = pixels + size_t(y < kRampHeight ? 0 : kRampHeight) * kWidth;
    std::copy_n(source, kWidth, pixels + size_t(y) * kWidth);
  }
  lastRead_ = frame;
  return true;
}

}  // namespace tinto
