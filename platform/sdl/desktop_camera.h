// The camera on the desktop: the machine's webcams through Video4Linux2 when
// there are any, else a generated test pattern, so the create screen works on
// any machine. The pattern is one back camera that, while playing, makes a
// 640 x 480 frame of color bars sliding sideways over a gray ramp, a new one
// every 1/30 s (or at the requested rate when that is lower). A webcam that
// cannot be started plays the pattern instead (and says so in the log).
// Webcams are listed as back cameras and are never mirrored.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/device/camera.h"
#include "platform/sdl/desktop_video_device.h"

namespace tinto {

class DesktopCamera final : public Camera {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  static constexpr int kMaxFps = 30;
  static constexpr const char* kPatternName = "Test pattern";

  // Seconds on a counter that never goes backwards; the steady clock when empty.
  using TimeSource = std::function<double()>;
  // With no webcams the test pattern is the only camera. codec decodes
  // Motion-JPEG webcams.
  explicit DesktopCamera(TimeSource now = {}, std::vector<VideoDeviceInfo> webcams = {},
                         ImageCodec* codec = nullptr);

  std::vector<CameraDevice> Devices() const override;
  void SelectDevice(std::string_view name) override;
  std::string SelectedDevice() const override;
  void SetRequestedFps(int fps) override { requestedFps_ = fps; }
  void Play() override;
  void Stop() override;
  bool IsPlaying() const override { return playing_; }
  bool HasNewFrame() const override;
  int Width() const override;
  int Height() const override;
  int RotationAngle() const override { return 0; }
  bool Mirrored() const override { return false; }
  bool ReadPixels(Texture& target) override;

  // The pattern's color at (x, y) of frame number frame (row 0 at the bottom).
  static uint32_t PatternPixel(int x, int y, int64_t frame);

 private:
  int64_t PatternFrame() const;
  bool FromWebcam() const { return streaming_; }

  TimeSource now_;
  std::vector<VideoDeviceInfo> webcams_;
  DesktopVideoDevice webcam_;
  size_t selected_ = 0;
  int requestedFps_ = kMaxFps;
  bool playing_ = false;
  bool streaming_ = false;  // the current play comes from the webcam
  bool patternStarted_ = false;
  double playStart_ = 0.0;
  int64_t lastRead_ = -1;  // pattern frame or webcam sequence last read
};

}  // namespace tinto
