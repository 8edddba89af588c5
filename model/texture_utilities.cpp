// TextureUtilities: the picture file writer and the color math.
#include "model/texture_utilities.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/store/files.h"

namespace tinto {
namespace {

// Decimal text of a color channel with at most 7 significant digits and a
// point whatever the locale, so 1 is "1" and 128/255 is "0.5019608".
void AppendChannel(std::string& out, float v) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 7);
  if (ec != std::errc()) {
    out += '0';
    return;
  }
  // Very small values come out in exponent form, and the exponent letter is written as a capital:
  // 0.00001 becomes "1E-05".
  for (char* p = buffer; p != end; ++p) out += (*p == 'e') ? 'E' : *p;
}

void AppendInt(std::string& out, int v) {
  // The longest int, "-2147483648", takes 11 characters, so the conversion cannot run out of room.
  char buffer[16];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  out.append(buffer, end);
}

}  // namespace

// Works in two passes: the palette's coordinate lists are first turned into a grid of color
// numbers, then the text is written as header lines, grid rows and color lines. The order of the
// color lines gives the numbers their meaning, so both passes must leave out the blank entry in
// the same way.
std::string TextureUtilities::BuildPictureFileText(const std::string& id, int xPixels, int yPixels,
                                                   const std::vector<PaletteItem>& palette,
                                                   int blankItemIndex, bool isLevelLocked,
                                                   int unlockAmount, bool awardOnCompletion,
                                                   int awardAmount) {
  const int width = std::max(0, xPixels);
  const int height = std::max(0, yPixels);
  // Cells start at 0, so one that no palette entry lists is written as color 0.
  std::vector<int> grid(size_t(width) * size_t(height), 0);
  int skipped = 0;
  for (size_t i = 0; i < palette.size(); ++i) {
    const int index = static_cast<int>(i);
    int number = index;
    if (blankItemIndex != -1) {
      // With blankItemIndex 2, entries 0 and 1 keep their numbers, entry 2 becomes -1 and entry 3
      // becomes 2.
      if (index == blankItemIndex) number = -1;
      else if (index > blankItemIndex) number = index - 1;
    }
    const PaletteItem& item = palette[i];
    // Coordinates are used in pairs; extras in the longer list are ignored.
    const size_t cells = std::min(item.xCoords.size(), item.yCoords.size());
    for (size_t c = 0; c < cells; ++c) {
      const int x = item.xCoords[c];
      const int y = item.yCoords[c];
      // Checked before the write below, which would otherwise land outside the grid or wrap into
      // another row. Skipped cells are counted and logged once for the whole picture.
      if (x < 0 || y < 0 || x >= width || y >= height) {
        ++skipped;
        continue;
      }
      // Rows lie one after another: in a grid 10 wide, cell (3, 2) is element 23. If two entries
      // list the same cell, the later one wins.
      grid[size_t(y) * size_t(width) + size_t(x)] = number;
    }
  }
  if (skipped > 0) Log::Warning("picture ", id, ": ", skipped, " palette cells outside the grid");

  std::string text;
  text.reserve(64 + id.size() + grid.size() * 3 + palette.size() * 32);
  text += "1\n";
  text += id;
  text += '\n';
  text += isLevelLocked ? "True," : "False,";
  // The amount is written as 0 when its flag is false, whatever was passed in.
  AppendInt(text, isLevelLocked ? unlockAmount : 0);
  text += '\n';
  text += awardOnCompletion ? "True," : "False,";
  AppendInt(text, awardOnCompletion ? awardAmount : 0);
  text += '\n';
  AppendInt(text, xPixels);
  text += ',';
  AppendInt(text, yPixels);
  text += '\n';
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (x > 0) text += ',';
      AppendInt(text, grid[size_t(y) * size_t(width) + size_t(x)]);
    }
    text += '\n';
  }
  bool first = true;
  for (size_t i = 0; i < palette.size(); ++i) {
    // Leaving out the blank color closes the gap in the color lines, matching the numbers moved
    // down in the grid.
    if (static_cast<int>(i) == blankItemIndex) continue;
    // The line break goes before each color but the first, so the text ends without one.
    if (!first) text += '\n';
    first = false;
    const Color c = palette[i].color;
    AppendChannel(text, c.r);
    text += ',';
    AppendChannel(text, c.g);
    text += ',';
    AppendChannel(text, c.b);
  }
  return text;
}

std::string TextureUtilities::ExportTextureToFile(const std::string& id, int xPixels, int yPixels,
                                                  const std::vector<PaletteItem>& palette,
                                                  const std::string& outputFolderPath,
                                                  const std::string& filename, int blankItemIndex,
                                                  bool isLevelLocked, int unlockAmount,
                                                  bool awardOnCompletion, int awardAmount) {
  std::string text = BuildPictureFileText(id, xPixels, yPixels, palette, blankItemIndex,
                                          isLevelLocked, unlockAmount, awardOnCompletion,
                                          awardAmount);
  const std::string name = filename.empty() ? id : filename;
  const std::filesystem::path path = std::filesystem::path(outputFolderPath) / (name + ".csv");
  FileStatus status = CreateFolders(path.parent_path());
  // Tried only once the folders are there, so status keeps the first failure for the log.
  if (status) status = WriteFileAtomic(path, text);
  if (!status) Log::Error("could not write picture file ", path.string(), ": ", status.error);
  return text;
}

void TextureUtilities::ScaleForTexture(const Texture& texture, Node* element) {
  if (!element) return;
  const float w = static_cast<float>(texture.width());
  const float h = static_cast<float>(texture.height());
  // A released texture has no size; leave the element as it is.
  if (w <= 0.0f || h <= 0.0f) return;
  // The longer side fills the square: 200 x 100 gives (1, 0.5, 1) and 100 x 200 gives (0.5, 1, 1).
  // Equal sides take the second form, which comes to 1.
  element->localScale = w > h ? Vec3(1.0f, h / w, 1.0f) : Vec3(w / h, 1.0f, 1.0f);
}

// Undoes the sRGB curve to get linear light: 0.5 becomes about 0.214. Dark values use the straight
// part, which meets the power curve near 0.04045.
float TextureUtilities::RGBToXYZHelper(float v) {
  return v > 0.04045f ? std::pow((v + 0.055f) / 1.055f, 2.4f) : v / 12.92f;
}

// The L*a*b* curve: a cube root, with a straight line near zero where the root would be too steep.
// The two meet at about 0.207, and 0.13793103 is 16/116.
float TextureUtilities::XYZToLABHelper(float t) {
  return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 0.13793103f;
}

// The matrix expects linear values, so the channels go through RGBToXYZHelper first. The weights
// of y add up to 1, which gives white a y of 1.
void TextureUtilities::RGBToXYZ(Color color, float& x, float& y, float& z) {
  const float r = RGBToXYZHelper(color.r);
  const float g = RGBToXYZHelper(color.g);
  const float b = RGBToXYZHelper(color.b);
  x = 0.412453f * r + 0.357580f * g + 0.180423f * b;
  y = 0.212671f * r + 0.715160f * g + 0.072169f * b;
  z = 0.019334f * r + 0.119193f * g + 0.950227f * b;
}

// The reference white is that of the 0-to-100 scale while x, y, z are on the
// 0-to-1 scale; the palette's thresholds are tuned to the result, so it stays.
void TextureUtilities::XYZToLAB(float x, float y, float z, float& l, float& a, float& b) {
  const float fx = XYZToLABHelper(x / 95.047f);
  // On this scale y / 100 is at most about 0.01 for channels from 0 to 1, so the cube root is
  // reached only above a y of 0.8856. Darker colors take the straight line: y 0.5 gives an l of
  // about 4.5.
  const float fy = XYZToLABHelper(y / 100.0f);
  const float fz = XYZToLABHelper(z / 108.883f);
  // Black comes out as 0, since 116 * 0.13793103 is 16.
  l = 116.0f * fy - 16.0f;
  a = 500.0f * (fx - fy);
  b = 200.0f * (fy - fz);
}

void TextureUtilities::RGBToLAB(Color color, float& l, float& a, float& b) {
  float x = 0, y = 0, z = 0;
  RGBToXYZ(color, x, y, z);
  XYZToLAB(x, y, z, l, a, b);
}

// Straight-line distance over l, a and b. Black to white is about 8.99, so a threshold must be
// chosen for that small range, not for the usual 0 to 100.
float TextureUtilities::GetColorDiff(Color color1, Color color2) {
  float l1 = 0, a1 = 0, b1 = 0, l2 = 0, a2 = 0, b2 = 0;
  RGBToLAB(color1, l1, a1, b1);
  RGBToLAB(color2, l2, a2, b2);
  const float dl = l1 - l2, da = a1 - a2, db = b1 - b2;
  return std::sqrt(dl * dl + da * da + db * db);
}

// Works on the stored channels without the sRGB step, so its results cannot be compared with those
// of GetColorDiff: pure red to pure green is about 1.41 here.
float TextureUtilities::GetColorDiff2(Color color1, Color color2) {
  const float dr = color1.r - color2.r, dg = color1.g - color2.g, db = color1.b - color2.b;
  return std::sqrt(dr * dr + dg * dg + db * db);
}

}  // namespace tinto
