// Pixel-art import: an image that already is pixel art becomes a picture
// exactly as it is, one cell per pixel, its own colors as the palette,
// instead of being sampled and reduced like a photo. Fully transparent
// pixels (alpha 0) become blank cells; every other pixel keeps its red,
// green and blue, opaque.
//
// The create screen offers this for a picked image that looks like pixel
// art (small, few colors: LooksLikePixelArt); `tinto convert --pixel-art`
// does it for any image within the picture limits.
#pragma once

#include <string>
#include <vector>

#include "model/palette_item.h"
#include "platform/gfx/texture.h"

namespace tinto {

struct PixelArt {
  bool ok = false;
  std::string error;  // why the image was refused
  int width = 0;
  int height = 0;
  // One entry per color, in the order the colors first appear reading the
  // image from its top row, left to right; blank cells are in none.
  std::vector<PaletteItem> palette;
};

class PixelArtImport {
 public:
  // An image the create screen offers to keep as it is: no side above this,
  // no more colors than this.
  static constexpr int kOfferSide = 128;
  static constexpr int kOfferColors = 64;
  // The largest pixel art a picture can hold.
  static constexpr int kMaxSide = 500;
  static constexpr int kMaxColors = 4096;

  // Whether a picked image is small pixel art worth keeping as it is.
  static bool LooksLikePixelArt(const Texture& image);

  // The image cell for cell, or why it cannot be: a side above kMaxSide,
  // more than kMaxColors colors, or no pixel that is not transparent.
  static PixelArt Convert(const Texture& image);

  // The palette for the picture file writer: first an entry holding the
  // blank cells (pass blank index 0 to the writer), then the colors.
  static std::vector<PaletteItem> PaletteWithBlank(const PixelArt& art);

  // The picture file text of a converted image.
  static std::string PictureFileText(const std::string& id, const PixelArt& art);
};

}  // namespace tinto
