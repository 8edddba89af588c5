/*
 * Keeps a texture's pixels in one array, bottom row first, and gives each texture a process-wide
 * serial. Pixel writes leave the version alone; it moves on in Apply and in Destroy.
 */
#include "platform/gfx/texture.h"

#include <algorithm>
#include <atomic>

namespace tinto {

namespace {

// Textures are made on the camera's and the converter's threads too.
std::atomic<uint64_t> nextSerial{1};

}  // namespace

// Negative sizes become 0 and give an empty array. Relaxed order is enough, as serials only need
// to differ.
Texture::Texture(int width, int height, Color fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(size_t(width_) * size_t(height_), fill.ToRGBA32()),
      serial_(nextSerial.fetch_add(1, std::memory_order_relaxed)) {}

Color Texture::GetPixel(int x, int y) const {
  if (!InRange(x, y)) return Color::Clear();
  return Color::FromRGBA32(pixels_[Index(x, y)]);
}

void Texture::SetPixel(int x, int y, Color c) {
  if (!InRange(x, y)) return;
  pixels_[Index(x, y)] = c.ToRGBA32();
}

void Texture::Fill(Color c) { std::fill(pixels_.begin(), pixels_.end(), c.ToRGBA32()); }

void Texture::Destroy() {
  destroyed_ = true;
  backendData.reset();
  pixels_.clear();
  pixels_.shrink_to_fit();
  width_ = 0;
  height_ = 0;
  ++version_;
}

}  // namespace tinto
