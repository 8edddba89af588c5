// The device camera stream: which cameras there are, starting and stopping
// one, and reading its latest image. The stream runs in the background; its
// state is read on the main thread once per frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/texture.h"

namespace tinto {

struct CameraDevice {
  std::string name;
  bool frontFacing = false;
  // A stand-in the platform makes up when the machine has no camera (a
  // generated test pattern): the screen says so and offers the gallery.
  bool generated = false;
};

class Camera {
 public:
  virtual ~Camera() = default;

  // The cameras of the device, in the device's order.
  virtual std::vector<CameraDevice> Devices() const = 0;
  // Chooses the camera by name for the next Play; an unknown name keeps the current one.
  virtual void SelectDevice(std::string_view name) = 0;
  // The name of the chosen camera; empty when the device has none.
  virtual std::string SelectedDevice() const = 0;
  // The frame rate to ask the camera for; it may deliver fewer.
  virtual void SetRequestedFps(int fps) = 0;

  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual bool IsPlaying() const = 0;

  // True when a frame arrived that ReadPixels has not read yet.
  virtual bool HasNewFrame() const = 0;
  // Size of the frames in pixels; 0 before the first frame.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Clockwise angle in degrees by which the image must be turned to appear upright.
  virtual int RotationAngle() const = 0;
  // Whether the image is mirrored (a front camera).
  virtual bool Mirrored() const = 0;

  // Copies the latest frame into target, whose size must be Width() x Height();
  // row 0 is the bottom row, as in every texture. Returns false (and leaves
  // target alone) when there is no frame or the sizes differ.
  virtual bool ReadPixels(Texture& target) = 0;
};

}  // namespace tinto
