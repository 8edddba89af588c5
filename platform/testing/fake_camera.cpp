// The fake camera's frames and state.
#include "platform/testing/fake_camera.h"

#include <algorithm>

namespace tinto {

// Generates or copies frames into frame_ while the camera is playing and hands them out through
// ReadPixels. A size set with SetFrameSize waits for the next generated frame, so the reported
// width and height keep matching the frame held. Stop leaves that frame in place, and it can still
// be read.
FakeCamera::FakeCamera()
    : devices{{"Fake back camera", false}, {"Fake front camera", true}},
      selected_("Fake back camera") {}

void FakeCamera::SelectDevice(std::string_view name) {
  auto it = std::find_if(devices.begin(), devices.end(),
                         [&](const CameraDevice& d) { return d.name == name; });
  // An unknown name keeps the current selection.
  if (it != devices.end()) selected_ = it->name;
}

void FakeCamera::Play() {
  ++playCount;
  if (devices.empty()) return;
  if (selected_.empty()) selected_ = devices.front().name;
  playing_ = true;
  if (deliverFrameOnPlay) DeliverFrame();
}

void FakeCamera::Stop() {
  ++stopCount;
  playing_ = false;
}

bool FakeCamera::Mirrored() const {
  for (const CameraDevice& d : devices) {
    if (d.name == selected_) return d.frontFacing;
  }
  return false;
}

// A side of one pixel gives 0 instead of dividing by zero. With width 5, x = 2 gives red 2 * 255 /
// 4 = 127. Blue wraps after 16 frames: frame 15 gives 240, frame 16 gives 0 again.
Color FakeCamera::PatternColor(int x, int y, int width, int height, int frame) {
  return Color::RGBA8(width > 1 ? x * 255 / (width - 1) : 0, height > 1 ? y * 255 / (height - 1) : 0,
                      (frame * 16) & 255, 255);
}

void FakeCamera::SetFrameSize(int width, int height) {
  nextWidth_ = std::max(0, width);
  nextHeight_ = std::max(0, height);
}

void FakeCamera::DeliverFrame() {
  if (!playing_) return;
  frameWidth_ = nextWidth_;
  frameHeight_ = nextHeight_;
  frame_.resize(size_t(frameWidth_) * size_t(frameHeight_));
  for (int y = 0; y < frameHeight_; ++y) {
    for (int x = 0; x < frameWidth_; ++x) {
      frame_[size_t(y) * size_t(frameWidth_) + size_t(x)] =
          PatternColor(x, y, frameWidth_, frameHeight_, framesDelivered).ToRGBA32();
    }
  }
  // Raised after drawing, so the first frame delivered has number 0.
  ++framesDelivered;
  newFrame_ = true;
}

void FakeCamera::DeliverFrame(const Texture& image) {
  if (!playing_ || image.destroyed()) return;
  frameWidth_ = image.width();
  frameHeight_ = image.height();
  frame_.assign(image.pixels(), image.pixels() + size_t(frameWidth_) * size_t(frameHeight_));
  ++framesDelivered;
  newFrame_ = true;
}

bool FakeCamera::ReadPixels(Texture& target) {
  // The target must already have the frame's size. A refusal leaves newFrame_ set, so the caller
  // can retry with a matching texture.
  if (frame_.empty() || target.width() != frameWidth_ || target.height() != frameHeight_) {
    return false;
  }
  std::copy(frame_.begin(), frame_.end(), target.mutablePixels());
  ++readCount;
  newFrame_ = false;
  return true;
}

}  // namespace tinto
