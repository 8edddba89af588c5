// A texture: width x height RGBA8 pixels on the CPU, sampled point-wise.
// SetPixel changes the CPU copy only; Apply bumps the version, and the
// renderer uploads a texture whose version changed at most once per frame,
// so filling 10 000 cells and applying once costs one upload.
// Pixel (0, 0) is the lower-left pixel, matching cell (0, 0) of a picture;
// rows are stored bottom row first.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/color.h"

namespace tinto {

enum class FilterMode { Point, Bilinear };

// Whatever a renderer keeps for its copy of a texture (a GPU texture and the
// version it holds). The texture owns it and drops it when destroyed.
class TextureBackendData {
 public:
  virtual ~TextureBackendData() = default;
};

class Texture {
 public:
  Texture(int width, int height, Color fill = Color::Clear());
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

  // Out-of-range coordinates read clear and write nothing.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  // Packed pixels (bytes R, G, B, A), the fast path for bulk work.
  uint32_t GetPixel32(int x, int y) const { return pixels_[Index(x, y)]; }
  void SetPixel32(int x, int y, uint32_t rgba) { pixels_[Index(x, y)] = rgba; }
  void Fill(Color c);
  const uint32_t* pixels() const { return pixels_.data(); }
  uint32_t* mutablePixels() { return pixels_.data(); }

  // Marks the CPU pixels as changed; the renderer uploads them before drawing.
  void Apply() { ++version_; }
  uint64_t version() const { return version_; }
  // Unique among all textures made by this process: with version(), it
  // names these exact pixels even when a new texture takes a freed one's
  // address.
  uint64_t serial() const { return serial_; }

  // Releases the pixels and the renderer's copy. A holder can still ask
  // destroyed(); width and height read 0 afterwards.
  void Destroy();
  bool destroyed() const { return destroyed_; }

  FilterMode filterMode = FilterMode::Point;

  // Slot for the renderer's copy; see TextureBackendData.
  std::unique_ptr<TextureBackendData> backendData;

 private:
  size_t Index(int x, int y) const { return size_t(y) * size_t(width_) + size_t(x); }
  bool InRange(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  int width_;
  int height_;
  std::vector<uint32_t> pixels_;
  uint64_t version_ = 1;
  bool destroyed_ = false;
  uint64_t serial_ = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

inline TexturePtr MakeTexture(int width, int height, Color fill = Color::Clear()) {
  return std::make_shared<Texture>(width, height, fill);
}

}  // namespace tinto
