// CreatePictureWorker: turns a small square photo into a numbered picture's
// palette. Every pixel is quantized to 16 levels per channel; then the two
// closest colors (plain RGB distance) are merged, weighted by their cells,
// until at most MaxPaletteSize colors remain and no two are closer than
// MinPaletteDiff. The result lists each palette color with its cells, ready
// for TextureUtilities::ExportTextureToFile.
//
// Float semantics, shared by every implementation that must agree with this
// one: channels, distances and merges are single precision; a distance is
// sqrt(dr*dr + dg*dg + db*db) summed left to right; a merge weighs with
// m/(m+k) and k/(m+k) as PaletteItem::Merge does. The library is compiled
// without floating-point contraction, so no step is fused.
//
// Use it on a thread (fill the inputs, Start(), poll Stopped(), then read
// OutPaletteItems) or synchronously through Convert().
#pragma once

#include <vector>

#include "create/worker.h"
#include "model/palette_item.h"
#include "platform/core/color.h"

namespace tinto {

class CreatePictureWorker : public Worker {
 public:
  CreatePictureWorker() = default;
  ~CreatePictureWorker() override;

  // The conversion that DoWork() runs, on the calling thread. pixels holds
  // size x size colors, row by row from the bottom row.
  static std::vector<PaletteItem> Convert(const std::vector<Color>& pixels, int size,
                                          int maxPaletteSize, float minPaletteDiff);

  // The color a pixel counts as: each channel cut to 8 bits, its 4 low bits
  // cleared (so 1.0 and 0.95 both become 240/255), alpha 1. Channels outside
  // 0..1 (or not numbers) are clamped first.
  static Color Quantize(Color pixel);

  void Begin() override;
  // Runs the whole conversion once and then stops the worker.
  void DoWork() override;

  // Inputs, set before the thread starts. Pixel (x, y) is at x + y * InTextureHeight.
  std::vector<Color> InTexture;
  int InTextureWidth = 0;
  int InTextureHeight = 0;
  int MaxPaletteSize = 50;
  float MinPaletteDiff = 0.1f;

  // The palette in map order, valid once Stopped() is true.
  std::vector<PaletteItem> OutPaletteItems;

 private:
  // Scans the input into a palette and reduces it; returns it in map order.
  std::vector<PaletteItem> Process();
};

}  // namespace tinto
