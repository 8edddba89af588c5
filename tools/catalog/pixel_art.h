// Pixel art from a small RGBA drawing (an emoji image): the drawing is
// cropped to its opaque part plus a blank margin, its colors are reduced by
// the game's own photo converter, and each cell takes the color that covers
// most of it. A mode filter rather than an average keeps edges crisp and never
// invents an in-between color; transparent parts become blank cells. A few
// clean-up passes then remove stray single cells, colors too rare to find and
// colors too close to tell apart. Last, every picture is made legible: shades
// too pale to see on the coloring screen are darkened, and any two swatches
// still too close are made one.
#pragma once

#include <string>
#include <vector>

#include "model/palette_item.h"
#include "platform/core/color.h"
#include "platform/gfx/texture.h"

namespace tinto::catalog {

// Two palette colors closer than this on the CIE L*a*b* scale (CIE76, D65
// white) are hard to tell apart as swatches; every picture keeps its colors
// at least this far apart.
inline constexpr float kDistinctDeltaE = 6.0f;
// The coloring screen shows a cell that is not colored yet as the gray of
// its color lightened toward white, keeping this share of it: the palest view
// of a picture anywhere in the game (the tiles keep 0.5).
inline constexpr float kColoringScreenGrayAlpha = 0.4f;
// That shade must stand at least this far (CIE76) from the white background,
// or the shape of the subject disappears; on the tiles it is then about 6.
inline constexpr float kMinShadeContrast = 5.0f;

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
  // always merged, cell-weighted; those closer than minDeltaE are merged as
  // long as minColors remain. MakeLegible then holds every picture to
  // kDistinctDeltaE.
  float sameColorDeltaE = 4.0f;
  float minDeltaE = 5.0f;
  // A color with fewer cells is folded into its neighbours.
  int minCellsPerColor = 3;
  // Hue rotation in degrees of every saturated color (recolor variants).
  float hueShift = 0.0f;
  // When some shade is too pale, the grays above this one are pressed
  // together below the palest allowed, keeping their order; darker colors
  // stay as they are.
  float contrastKnee = 0.7f;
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

// The game's gray of a color (0.299 red + 0.587 green + 0.114 blue).
float GrayOf(Color c);
// How far the coloring screen's shade of a color stands from its white
// background (CIE76).
float ShadeContrast(Color c);
// The palest gray whose shade still stands kMinShadeContrast from white.
float PalestGray();

// Makes a finished picture legible: when a shade is too pale, the light
// colors are darkened (their order kept), then while two colors are closer
// than kDistinctDeltaE the one with fewer cells is dropped and its cells
// take the other; a palette already down to options.minColors moves one of
// the two a little instead, when that is enough. The palette order is kept,
// so a color keeps its number unless a color before it was dropped. A
// picture that is legible already is left exactly as it is.
void MakeLegible(PixelArt& art, const PixelArtOptions& options);

// The color with its hue turned by degrees; grays keep their color.
Color RotateHue(Color c, float degrees);

}  // namespace tinto::catalog
