// The camera on the desktop: a generated test pattern, so the create screen
// works on any machine. It lists one back camera; while playing it makes a
// 640 x 480 frame of color bars that slide sideways over a gray ramp, a new
// one every 1/30 s (or at the requested rate when that is lower).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/device/camera.h"

namespace tinto {

class DesktopCamera final : public Camera {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  static constexpr int kMaxFps = 30;
  static constexpr const char* kDeviceName = "Test pattern";

  // Seconds on a counter that never goes backwards; the steady clock when empty.
  using TimeSource = std::function<double()>;
  explicit DesktopCamera(TimeSource now = {});

  std::vector<CameraDevice> Devices() const override { return {{kDeviceName, false}}; }
  void SelectDevice(std::string_view name) override;
  std::string SelectedDevice() const override { return kDeviceName; }
  void SetRequestedFps(int fps) override { requestedFps_ = fps; }
  void Play() override;
  void Stop() override { playing_ = false; }
  bool IsPlaying() const override { return playing_; }
  bool HasNewFrame() const override;
  int Width() const override { return started_ ? kWidth : 0; }
  int Height() const override { return started_ ? kHeight : 0; }
  int RotationAngle() const override { return 0; }
  bool Mirrored() const override { return false; }
  bool ReadPixels(Texture& target) override;

  // The pattern's color at (x, y) of frame number frame (row 0 at the bottom).
  static uint32_t PatternPixel(int x, int y, int64_t frame);

 private:
  int64_t FrameIndex() const;

  TimeSource now_;
  int requestedFps_ = kMaxFps;
  bool playing_ = false;
  bool started_ = false;
  double playStart_ = 0.0;
  int64_t lastRead_ = -1;
};

}  // namespace tinto
