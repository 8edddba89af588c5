// How a photo becomes the converter's input, as the create screen does it:
// the centered square of the image, then point samples on an S x S grid
// taken from the middle of each of its S x S blocks.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/color.h"
#include "platform/gfx/texture.h"

namespace tinto {

// The centered T x T square of a texture, T the smaller side, taken from
// column (width - T) / 2 and row (height - T) / 2; pixel (x, y) of the square
// is at x + y * T, row 0 at the bottom. Sets side to T.
std::vector<Color> CenteredSquareColors(const Texture& texture, int& side);

// Samples a T x T square down (or up) to S x S converter input. A live frame
// of the mirrored camera keeps the camera's mirror image; any other image
// comes out the right way round. pixel(x, y) reads the square.
template <typename Pixel>
std::vector<Color> SamplePictureInput(const Pixel& pixel, int textureSize, int pictureSize,
                                      bool mirroredLiveFrame) {
  const int t = textureSize, s = pictureSize;
  if (t <= 0 || s <= 0) return {};
  const float a = float(t) / float(s);
  // The sample of block i sits at its middle; the clamp keeps the last block
  // inside the square whatever sizes a caller passes.
  auto at = [&](int i) { return std::min(t - 1, int(std::floor(a / 2 + a * float(i)))); };
  std::vector<Color> input(size_t(s) * size_t(s));
  for (int i = 0; i < s; ++i) {
    const int sx = at(i);
    for (int j = 0; j < s; ++j) {
      const Color c = pixel(t - 1 - sx, at(j));
      const size_t column = mirroredLiveFrame ? size_t(i) : size_t(s - 1 - i);
      input[column + size_t(j) * size_t(s)] = c;
    }
  }
  return input;
}

// The same on the square kept as an array of T x T colors (x + y * T).
std::vector<Color> SamplePictureInput(const std::vector<Color>& textureColors, int textureSize,
                                      int pictureSize, bool mirroredLiveFrame);

// Converter input straight from a decoded photo: its centered square sampled
// to S x S, without copying the square first (photos can be large).
std::vector<Color> SampleCenteredSquare(const Texture& texture, int pictureSize);

}  // namespace tinto
