// A scriptable camera for tests. It lists two cameras (a back one, then a
// mirrored front one) unless told otherwise, and produces a generated test
// pattern of the configured size whenever the test delivers a frame (and
// once when it starts playing). A test can also hand it a frame of its own.
#pragma once

#include <string>
#include <vector>

#include "platform/device/camera.h"

namespace tinto {

class FakeCamera final : public Camera {
 public:
  FakeCamera();

  std::vector<CameraDevice> Devices() const override { return devices; }
  void SelectDevice(std::string_view name) override;
  std::string SelectedDevice() const override { return selected_; }
  void SetRequestedFps(int fps) override { requestedFps = fps; }
  void Play() override;
  void Stop() override;
  bool IsPlaying() const override { return playing_; }
  bool HasNewFrame() const override { return newFrame_; }
  int Width() const override { return frameWidth_; }
  int Height() const override { return frameHeight_; }
  int RotationAngle() const override { return rotationAngle; }
  bool Mirrored() const override;
  bool ReadPixels(Texture& target) override;

  // The color of pattern pixel (x, y) in frame number frame (counted from 0):
  // red grows to the right, green upwards, blue with the frame number.
  static Color PatternColor(int x, int y, int width, int height, int frame);

  // Size of the generated frames, from the next frame on.
  void SetFrameSize(int width, int height);
  // Makes a new pattern frame available (only while playing).
  void DeliverFrame();
  // Makes a copy of the given image the next frame (only while playing).
  void DeliverFrame(const Texture& image);

  // Configuration.
  std::vector<CameraDevice> devices;
  int rotationAngle = 0;
  bool deliverFrameOnPlay = true;

  // What the game did.
  int requestedFps = 0;
  int playCount = 0;
  int stopCount = 0;
  int readCount = 0;
  int framesDelivered = 0;

 private:
  std::string selected_;
  bool playing_ = false;
  bool newFrame_ = false;
  int nextWidth_ = 640;
  int nextHeight_ = 480;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  std::vector<uint32_t> frame_;  // rows bottom first, packed as in Texture
};

}  // namespace tinto
