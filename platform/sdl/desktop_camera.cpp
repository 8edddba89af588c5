// The webcam choice and the moving test pattern of DesktopCamera. A pattern
// frame is written straight into the caller's texture: one row of bars,
// copied up the upper part, and a gray ramp below, so reading a frame
// allocates nothing.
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
// Serves camera frames from one of two sources: Play tries the selected webcam and, without one or
// when it fails to start, starts the pattern's clock instead. While a webcam streams, FromWebcam
// sends the size, new-frame and read calls to it; otherwise they use the pattern. lastRead_ holds
// the number of the last frame read from either source, and HasNewFrame compares it with the
// current number. Pattern frames are not stored: the elapsed time gives the frame number, and the
// number gives the pixels.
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

DesktopCamera::DesktopCamera(TimeSource now, std::vector<VideoDeviceInfo> webcams, ImageCodec* codec)
    : now_(now ? std::move(now) : TimeSource(SteadySeconds)),
      webcams_(std::move(webcams)),
      webcam_(codec) {
  for (const VideoDeviceInfo& w : webcams_) Log::Info("camera: ", w.name, " at ", w.path);
  if (webcams_.empty()) Log::Debug("camera: no webcam; the test pattern stands in");
}

std::vector<CameraDevice> DesktopCamera::Devices() const {
  if (webcams_.empty()) return {{kPatternName, false, /*generated=*/true}};
  std::vector<CameraDevice> devices;
  for (const VideoDeviceInfo& w : webcams_) devices.push_back({w.name, false});
  return devices;
}

std::string DesktopCamera::SelectedDevice() const {
  return webcams_.empty() ? kPatternName : webcams_[selected_].name;
}

// Of several webcams with the same name the first is taken. The choice only moves selected_, which
// Play reads, so a stream already running is not switched.
void DesktopCamera::SelectDevice(std::string_view name) {
  for (size_t i = 0; i < webcams_.size(); ++i) {
    if (webcams_[i].name == name) {
      selected_ = i;
      return;
    }
  }
  if (name != SelectedDevice()) Log::Debug("camera: no camera \"", name, "\"; keeping the current one");
}

void DesktopCamera::Play() {
  if (playing_) return;
  playing_ = true;
  // No frame has number -1, so the very first pattern frame, number 0, counts as new.
  lastRead_ = -1;
  if (!webcams_.empty()) {
    // Zero or a negative request means the full rate, and higher ones are capped: 0 and 60 both
    // give 30, while 15 stays 15.
    const int fps = std::clamp(requestedFps_ > 0 ? requestedFps_ : kMaxFps, 1, kMaxFps);
    std::string error;
    streaming_ = webcam_.Start(webcams_[selected_].path, fps, error);
    if (streaming_) return;
    Log::Warning("camera: ", error, "; showing the test pattern instead");
  }
  // Stop leaves this set, so the pattern's size and last picture can still be read afterwards.
  patternStarted_ = true;
  playStart_ = now_();
}

void DesktopCamera::Stop() {
  if (streaming_) webcam_.Stop();
  streaming_ = false;
  playing_ = false;
}

int64_t DesktopCamera::PatternFrame() const {
  const int fps = std::clamp(requestedFps_ > 0 ? requestedFps_ : kMaxFps, 1, kMaxFps);
  // Half a second in at 15 frames per second, 7.5 rounds down to frame 7. A time before playStart_
  // counts as frame 0.
  return int64_t(std::floor(std::max(0.0, now_() - playStart_) * fps));
}

bool DesktopCamera::HasNewFrame() const {
  if (!playing_) return false;
  if (FromWebcam()) return webcam_.sequence() > 0 && int64_t(webcam_.sequence()) != lastRead_;
  return PatternFrame() != lastRead_;
}

int DesktopCamera::Width() const {
  if (FromWebcam()) return webcam_.sequence() > 0 ? webcam_.width() : 0;
  return patternStarted_ ? kWidth : 0;
}

int DesktopCamera::Height() const {
  if (FromWebcam()) return webcam_.sequence() > 0 ? webcam_.height() : 0;
  return patternStarted_ ? kHeight : 0;
}

uint32_t DesktopCamera::PatternPixel(int x, int y, int64_t frame) {
  if (y < kRampHeight) {
    // Dividing by kWidth - 1 makes the ramp reach both ends: x = 0 gives 0 and x = 639 gives 255.
    const uint32_t level = uint32_t((x * 255) / (kWidth - 1));
    return 0xff000000u | level | (level << 8) | (level << 16);
  }
  // Bars are 80 pixels wide, so by frame 20 the shift is 80 and x = 0 shows the second bar. After
  // 160 frames the shift is 640 and the pattern repeats.
  const int64_t shifted = (int64_t(x) + frame * kSlide) % kWidth;
  return kBars[shifted / kBarWidth];
}

bool DesktopCamera::ReadPixels(Texture& target) {
  if (FromWebcam()) {
    // Taken before the copy: should the webcam advance in between, lastRead_ keeps the older
    // number and the newer frame still counts as unread.
    const uint64_t sequence = webcam_.sequence();
    if (!webcam_.CopyLatest(target)) return false;
    lastRead_ = int64_t(sequence);
    return true;
  }
  if (!patternStarted_ || target.width() != kWidth || target.height() != kHeight) return false;
  // When stopped, the last frame read is drawn again, or frame 0 if none was read since Play.
  const int64_t frame = playing_ ? PatternFrame() : std::max<int64_t>(lastRead_, 0);
  uint32_t* pixels = target.mutablePixels();
  for (int x = 0; x < kWidth; ++x) {
    pixels[x] = PatternPixel(x, 0, frame);
    pixels[size_t(kRampHeight) * kWidth + size_t(x)] = PatternPixel(x, kRampHeight, frame);
  }
  for (int y = 1; y < kHeight; ++y) {
    // Row 120 is the source for the bars above it and is already filled; copying it would make
    // source and target the same row.
    if (y == kRampHeight) continue;
    const uint32_t* source = pixels + size_t(y < kRampHeight ? 0 : kRampHeight) * kWidth;
    std::copy_n(source, kWidth, pixels + size_t(y) * kWidth);
  }
  lastRead_ = frame;
  return true;
}

}  // namespace tinto
