// The centered square of a photo and the point sampling onto the picture grid.
#include "create/photo_sampling.h"

namespace tinto {
namespace {

// Cuts the largest centered square out of a texture and reduces it to converter input through the
// header's block-middle sampler. The samples come either from an array of the square's colors or
// straight from the texture, and both routes count pixels from the square's bottom left corner.
// The direct route samples with the live-frame flag off.
struct Square {
  int side = 0, left = 0, bottom = 0;
};

Square CenteredSquare(const Texture& texture) {
  Square square;
  square.side = std::max(0, std::min(texture.width(), texture.height()));
  // An odd remainder rounds down: a 641 x 480 texture gives side 480 and left 161 / 2 = 80, with
  // 81 columns left over on the right.
  square.left = (texture.width() - square.side) / 2;
  square.bottom = (texture.height() - square.side) / 2;
  return square;
}

}  // namespace

std::vector<Color> CenteredSquareColors(const Texture& texture, int& side) {
  const Square square = CenteredSquare(texture);
  side = square.side;
  std::vector<Color> colors(size_t(side) * size_t(side));
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      colors[size_t(x) + size_t(y) * size_t(side)] = texture.GetPixel(square.left + x, square.bottom + y);
    }
  }
  return colors;
}

std::vector<Color> SamplePictureInput(const std::vector<Color>& textureColors, int textureSize,
                                      int pictureSize, bool mirroredLiveFrame) {
  // A textureSize of 4 needs at least 16 colors; a shorter array gives an empty result, because
  // the lambda below indexes without a check.
  if (textureSize <= 0 || textureColors.size() < size_t(textureSize) * size_t(textureSize)) return {};
  return SamplePictureInput(
      [&](int x, int y) { return textureColors[size_t(x) + size_t(y) * size_t(textureSize)]; },
      textureSize, pictureSize, mirroredLiveFrame);
}

std::vector<Color> SampleCenteredSquare(const Texture& texture, int pictureSize) {
  const Square square = CenteredSquare(texture);
  return SamplePictureInput(
      [&](int x, int y) { return texture.GetPixel(square.left + x, square.bottom + y); },
      square.side, pictureSize, false);
}

}  // namespace tinto
