// A webcam through Video4Linux2: finding the capture devices, and streaming
// one on a thread of its own. The thread turns each frame into RGBA (YUYV
// converted directly, Motion-JPEG through the image codec) and swaps it in
// as the latest frame; the main thread copies the latest frame out when it
// wants one. Frames are 640 x 480 unless the camera insists on another size.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/image_codec.h"
#include "platform/gfx/texture.h"

namespace tinto {

struct VideoDeviceInfo {
  std::string path;  // "/dev/video0"
  std::string name;  // what the driver calls it
};

// The /dev/video* nodes that can stream video frames (metadata nodes skipped).
std::vector<VideoDeviceInfo> ListVideoDevices();

// YUYV 4:2:2 (BT.601, studio range) rows, top row first and stride bytes
// apart, into packed RGBA rows stored bottom row first as in a texture.
void ConvertYuyv(const uint8_t* yuyv, int width, int height, size_t stride, uint32_t* out);

class DesktopVideoDevice {
 public:
  static constexpr int kWantedWidth = 640;
  static constexpr int kWantedHeight = 480;

  // codec decodes Motion-JPEG frames; without one only YUYV cameras work.
  explicit DesktopVideoDevice(ImageCodec* codec) : codec_(codec) {}
  ~DesktopVideoDevice() { Stop(); }
  DesktopVideoDevice(const DesktopVideoDevice&) = delete;
  DesktopVideoDevice& operator=(const DesktopVideoDevice&) = delete;

  // Opens the device and starts streaming; false and why when it cannot.
  bool Start(const std::string& path, int fps, std::string& error);
  void Stop();
  bool running() const { return thread_.joinable(); }

  // Counts the frames that arrived; 0 before the first.
  uint64_t sequence() const { return sequence_.load(); }
  // The size of the frames; valid once a frame arrived.
  int width() const { return width_; }
  int height() const { return height_; }
  // Copies the latest frame into target (of the frame size); false when
  // there is none yet or the sizes differ.
  bool CopyLatest(Texture& target);

 private:
  struct Buffer {
    void* start = nullptr;
    size_t length = 0;
  };

  bool Configure(int fps, std::string& error);
  void Capture();
  void Release();

  ImageCodec* codec_;
  int fd_ = -1;
  bool mjpeg_ = false;
  int width_ = 0;
  int height_ = 0;
  size_t stride_ = 0;
  std::vector<Buffer> buffers_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> sequence_{0};
  std::mutex mutex_;
  std::vector<uint32_t> latest_;  // guarded by mutex_
  std::vector<uint32_t> work_;    // the capture thread's own
};

}  // namespace tinto
