// V4L2 streaming with memory-mapped buffers. The capture thread waits on the
// device with a short poll so Stop never waits long; frames are converted
// into the thread's own buffer and swapped with the latest one under the
// lock, so neither side allocates per frame (Motion-JPEG decoding aside).
#include "platform/sdl/desktop_video_device.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/log.h"

namespace tinto {
namespace {

// This is only a request: the driver may grant another number, and Configure maps as many as it
// was granted.
constexpr unsigned kBufferCount = 4;
constexpr int kPollMillis = 100;

// Repeats a call that a signal interrupted; other failures return at once, with errno left for the
// caller to report.
int Xioctl(int fd, unsigned long request, void* arg) {
  int result;
  do {
    result = ::ioctl(fd, request, arg);
  } while (result < 0 && errno == EINTR);
  return result;
}

// The capabilities of the node itself (a driver's other nodes may differ).
uint32_t NodeCaps(const v4l2_capability& cap) {
  return (cap.capabilities & V4L2_CAP_DEVICE_CAPS) != 0 ? cap.device_caps : cap.capabilities;
}

uint8_t Clip(int v) { return uint8_t(std::clamp(v, 0, 255)); }

// Fixed-point conversion: the factors are scaled by 256, and 128 is added to round before the
// shift. The caller has already taken 16 off the luma c and 128 off the chroma d and e. White has
// c = 219 and d = e = 0, so 298 * 219 + 128 = 65390, which shifts down to 255. Strong colours
// leave the byte range, hence Clip. Red goes in the lowest byte and alpha is fully opaque.
uint32_t Rgba(int c, int d, int e) {
  const int r = Clip((298 * c + 409 * e + 128) >> 8);
  const int g = Clip((298 * c - 100 * d - 208 * e + 128) >> 8);
  const int b = Clip((298 * c + 516 * d + 128) >> 8);
  return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | 0xff000000u;
}

}  // namespace

std::vector<VideoDeviceInfo> ListVideoDevices() {
  std::vector<VideoDeviceInfo> devices;
  std::error_code ec;
  std::vector<std::string> paths;
  // With the error code, a /dev that cannot be opened gives an empty list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("video")) paths.push_back(entry.path().string());
  }
  // video2 before video10.
  std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  for (const std::string& path : paths) {
    // A node that cannot be opened is left out of the list. Close-on-exec keeps the camera from
    // being inherited by programs the game starts.
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    v4l2_capability cap{};
    if (Xioctl(fd, VIDIOC_QUERYCAP, &cap) == 0) {
      const uint32_t caps = NodeCaps(cap);
      // Both are required, since Capture gets its frames through streaming buffers and not through
      // read().
      if ((caps & V4L2_CAP_VIDEO_CAPTURE) != 0 && (caps & V4L2_CAP_STREAMING) != 0) {
        // The card name is a fixed-size array; strnlen keeps the read inside it even when no null
        // byte ends the name.
        devices.push_back({path, std::string(reinterpret_cast<const char*>(cap.card),
                                             strnlen(reinterpret_cast<const char*>(cap.card),
                                                     sizeof cap.card))});
      }
    }
    ::close(fd);
  }
  return devices;
}

void ConvertYuyv(const uint8_t* yuyv, int width, int height, size_t stride, uint32_t* out) {
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = yuyv + size_t(y) * stride;
    // Turns the picture upside down: at a height of 480, input row 0 goes to output row 479. Input
    // rows advance by stride, which may include padding, while output rows are packed.
    uint32_t* row = out + size_t(height - 1 - y) * size_t(width);
    // Four bytes hold two pixels: a luma for each (bytes 0 and 2) and one chroma pair (bytes 1 and
    // 3) that both share.
    for (int x = 0; x + 1 < width; x += 2, in += 4) {
      const int d = in[1] - 128;
      const int e = in[3] - 128;
      row[x] = Rgba(in[0] - 16, d, e);
      row[x + 1] = Rgba(in[2] - 16, d, e);
    }
    if (width % 2 != 0) row[width - 1] = Rgba(in[0] - 16, in[1] - 128, in[3] - 128);
  }
}

bool DesktopVideoDevice::Start(const std::string& path, int fps, std::string& error) {
  // An earlier capture must end first, because the size, the descriptor and the pixel buffers are
  // changed below without the lock. The new thread starts last, when they are all in place.
  Stop();
  fd_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  if (!Configure(fps, error)) {
    error = path + ": " + error;
    // Configure may fail with some buffers already mapped; Release undoes as much as was done.
    Release();
    return false;
  }
  stop_ = false;
  // Back to zero so that CopyLatest refuses the blank pixels until the new stream has delivered a
  // frame.
  sequence_ = 0;
  latest_.assign(size_t(width_) * size_t(height_), 0);
  // Both buffers must have the same size, since Capture swaps them and fills work_ by its size.
  work_.assign(latest_.size(), 0);
  thread_ = std::thread([this] { Capture(); });
  return true;
}

// The order matters to V4L2: the format is settled before buffers are requested, and the buffers
// are mapped and queued before streaming starts. On failure the cleanup is left to Start.
bool DesktopVideoDevice::Configure(int fps, std::string& error) {
  v4l2_format format{};
  format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  format.fmt.pix.width = kWantedWidth;
  format.fmt.pix.height = kWantedHeight;
  format.fmt.pix.field = V4L2_FIELD_ANY;
  // YUYV needs no decoder; Motion-JPEG is what some cameras offer instead.
  bool accepted = false;
  for (uint32_t pixelFormat : {uint32_t(V4L2_PIX_FMT_YUYV), uint32_t(V4L2_PIX_FMT_MJPEG)}) {
    if (pixelFormat == V4L2_PIX_FMT_MJPEG && codec_ == nullptr) continue;
    format.fmt.pix.pixelformat = pixelFormat;
    // A driver may accept the call and put in another format, so the answer is compared with what
    // was asked. The frame size can change the same way and is read back below.
    if (Xioctl(fd_, VIDIOC_S_FMT, &format) == 0 && format.fmt.pix.pixelformat == pixelFormat) {
      accepted = true;
      break;
    }
  }
  if (!accepted) {
    error = "the camera offers neither YUYV nor Motion-JPEG frames";
    return false;
  }
  mjpeg_ = format.fmt.pix.pixelformat == V4L2_PIX_FMT_MJPEG;
  width_ = int(format.fmt.pix.width);
  height_ = int(format.fmt.pix.height);
  // A driver may report no line length, as for compressed frames; a YUYV row takes at least two
  // bytes a pixel, 1280 for a width of 640.
  stride_ = std::max<size_t>(format.fmt.pix.bytesperline, size_t(width_) * 2);
  if (width_ <= 0 || height_ <= 0 || width_ > 8192 || height_ > 8192) {
    error = "the camera reports an unusable frame size";
    return false;
  }

  v4l2_streamparm parm{};
  parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  parm.parm.capture.timeperframe.numerator = 1;
  // The rate is set as the time per frame: 30 asks for 1/30 second, while 0 becomes 1 and 120
  // becomes 60.
  parm.parm.capture.timeperframe.denominator = uint32_t(std::clamp(fps, 1, 60));
  // A camera that keeps its own rate is fine.
  Xioctl(fd_, VIDIOC_S_PARM, &parm);

  v4l2_requestbuffers request{};
  request.count = kBufferCount;
  request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  request.memory = V4L2_MEMORY_MMAP;
  if (Xioctl(fd_, VIDIOC_REQBUFS, &request) != 0 || request.count == 0) {
    error = std::string("cannot get capture buffers: ") + std::strerror(errno);
    return false;
  }
  for (unsigned i = 0; i < request.count; ++i) {
    v4l2_buffer buffer{};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    buffer.index = i;
    if (Xioctl(fd_, VIDIOC_QUERYBUF, &buffer) != 0) {
      error = std::string("cannot query a capture buffer: ") + std::strerror(errno);
      return false;
    }
    void* start = ::mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buffer.m.offset);
    if (start == MAP_FAILED) {
      error = std::string("cannot map a capture buffer: ") + std::strerror(errno);
      return false;
    }
    // Recorded before queueing, so Release unmaps it even if the next call fails. The position in
    // buffers_ equals the driver's index, which Capture relies on.
    buffers_.push_back({start, buffer.length});
    if (Xioctl(fd_, VIDIOC_QBUF, &buffer) != 0) {
      error = std::string("cannot queue a capture buffer: ") + std::strerror(errno);
      return false;
    }
  }
  v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  if (Xioctl(fd_, VIDIOC_STREAMON, &type) != 0) {
    error = std::string("cannot start streaming: ") + std::strerror(errno);
    return false;
  }
  return true;
}

void DesktopVideoDevice::Capture() {
  while (!stop_) {
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, kPollMillis);
    // A signal is no reason to stop: it falls through to the next line, which also handles the
    // timeout, and stop_ is looked at again.
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    v4l2_buffer buffer{};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    if (Xioctl(fd_, VIDIOC_DQBUF, &buffer) != 0) {
      // The device is open in non-blocking mode, so this only means that no frame is ready after
      // all.
      if (errno == EAGAIN) continue;
      Log::Warning("camera: the stream stopped: ", std::strerror(errno));
      break;
    }
    const auto* bytes = static_cast<const uint8_t*>(buffers_[buffer.index].start);
    bool converted = false;
    if (mjpeg_) {
      const ImageDecodeResult decoded = codec_->DecodeMemory(bytes, buffer.bytesused);
      // The size must match because the copy takes work_.size() pixels; a smaller picture would be
      // read past its end.
      if (decoded && decoded.texture->width() == width_ && decoded.texture->height() == height_) {
        std::copy_n(decoded.texture->pixels(), work_.size(), work_.data());
        converted = true;
      }
    } else if (buffer.bytesused >= stride_ * size_t(height_ - 1) + size_t(width_) * 2) {
      // The length test counts no padding after the last row: 640 x 480 with a stride of 1280
      // needs 1280 * 479 + 1280 = 614400 bytes.
      ConvertYuyv(bytes, width_, height_, stride_, work_.data());
      converted = true;
    }
    // Requeued only after the conversion, as the driver may overwrite the buffer from here on, and
    // before the skip below, or each bad frame would cost the driver a buffer until none were
    // left.
    Xioctl(fd_, VIDIOC_QBUF, &buffer);
    // A short or undecodable frame is skipped; the previous one stays the latest.
    if (!converted) continue;
    {
      std::lock_guard lock(mutex_);
      // Only the swap needs the lock; the slow conversion is done by then. work_ now holds an
      // older frame, which the next one overwrites.
      latest_.swap(work_);
    }
    // Counted after the swap, so a sequence above zero means that latest_ holds a real frame.
    ++sequence_;
  }
}

bool DesktopVideoDevice::CopyLatest(Texture& target) {
  // The size can be read without the lock because it is set before the capture thread starts and
  // stays fixed while it runs.
  if (sequence_ == 0 || target.width() != width_ || target.height() != height_) return false;
  std::lock_guard lock(mutex_);
  std::copy(latest_.begin(), latest_.end(), target.mutablePixels());
  return true;
}

void DesktopVideoDevice::Stop() {
  if (thread_.joinable()) {
    stop_ = true;
    // The thread must be gone before Release, which unmaps the memory and closes the descriptor it
    // works with. Stop may be called again, or without a Start: both steps then find nothing to
    // do.
    thread_.join();
  }
  Release();
}

// Streaming ends first so that the driver stops writing, then the memory is unmapped, and only
// then are the buffers given back, by a request whose count stays zero. It also serves a
// half-finished Configure, and resetting fd_ and buffers_ makes a second call harmless.
void DesktopVideoDevice::Release() {
  if (fd_ >= 0) {
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    Xioctl(fd_, VIDIOC_STREAMOFF, &type);
  }
  for (const Buffer& b : buffers_) ::munmap(b.start, b.length);
  buffers_.clear();
  if (fd_ >= 0) {
    // Giving the buffers back lets another program use the camera at once.
    v4l2_requestbuffers none{};
    none.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    none.memory = V4L2_MEMORY_MMAP;
    Xioctl(fd_, VIDIOC_REQBUFS, &none);
    ::close(fd_);
    fd_ = -1;
  }
}

}  // namespace tinto
