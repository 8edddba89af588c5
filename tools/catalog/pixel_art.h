// Pixel art from a small RGBA drawing (an emoji image): the drawing is
// cropped to its opaque part plus a blank margin, its colors are reduced by
// the game's own photo converter, and each cell takes the color that covers
// most of it. A mode filter rather than an average keeps edges crisp and never
// invents an in-between color; transparent parts become blank cells. A few
// clean-up passes then remove stray single cells, colors too rare to find and
// colors too close to tell apart.
#pragma once

#include <string>
#include <vector>

#include "model/palette_item.h"
#include "platform/core/color.h"
#include "platform/gfx/texture.h"

namespace tinto::catalog {

struct PixelArtOptions {
  // Cells on the longer side, the margin included.
  int longSide = 40;
  // Blank cells kept around the subject on every side.
  int margin = 1;
  // A cell is colored when this share of it is covered by the drawing.
  float coverageThreshold = 0.5f;
  int minColors = 8;
  // What the conversion aims for when the drawing has the colors for it.
  int targetColors = 10;
  int maxColors = 24;
  // Colors closer than this (plain RGB distance) are merged by the converter;
  // lowered step by step while the result has fewer than targetColors.
  float minColorDiff = 0.12f;
  // Colors closer than this on the CIE L*a*b* scale look the same and are
  // always merged; those closer than minDeltaE are merged as long as
  // minColors remain.
  float sameColorDeltaE = 4.0f;
  float minDeltaE = 5.0f;
  // A color with fewer cells is folded into its neighbours.
  int minCellsPerColor = 3;
  // Hue rotation in degrees of every saturated color (recolor variants).
  float hueShift = 0.0f;
};

struct PixelArt {
  int width = 0;
  int height = 0;
  // Palette index of each cell, -1 for blank; cell (x, y) at x + y * width,
  // row 0 at the bottom.
  std::vector<int> cells;
  std::vector<Color> palette;

  int At(int x, int y) const { return cells[size_t(y) * size_t(width) + size_t(x)]; }
  int BlankCount() const;
  // The picture writer's input: entry 0 holds the blank cells when there are
  // any (pass BlankItemIndex() along), then one entry per palette color.
  std::vector<PaletteItem> ToPaletteItems() const;
  int BlankItemIndex() const { return BlankCount() > 0 ? 0 : -1; }
};

struct PixelArtResult {
  PixelArt art;
  bool ok = false;
  std::string message;  // why it failed, or empty
};

PixelArtResult MakePixelArt(const Texture& image, const PixelArtOptions& options);

// Distance of two colors on the usual CIE L*a*b* scale (D65, L from 0 to 100).
float DeltaE(Color a, Color b);

// The color with its hue turned by degrees; grays keep their color.
Color RotateHue(Color c, float degrees);

}  // namespace tinto::catalog
