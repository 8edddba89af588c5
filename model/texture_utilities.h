// Helpers around picture textures and colors: the picture file writer, the
// fit of a picture texture into a square frame, and the two color distances
// (the L*a*b* one the palette strip uses for readable numbers, and the plain
// RGB one the photo converter merges colors by).
#pragma once

#include <string>
#include <vector>

#include "model/palette_item.h"
#include "platform/core/color.h"
#include "platform/gfx/texture.h"

namespace tinto {

class Node;

class TextureUtilities {
 public:
  // Scales the element so the texture keeps its aspect ratio inside a square:
  // (1, height/width, 1) for a wide texture, (width/height, 1, 1) otherwise.
  static void ScaleForTexture(const Texture& texture, Node* element);

  // Writes a picture file built from a palette and returns its text. The entry
  // at blankItemIndex (-1 for none) becomes the blank cells; later entries
  // move down one number. The file is "<outputFolderPath>/<filename>.csv"
  // (the id when filename is empty), replacing an older one. A failed write is
  // logged; the text is returned either way.
  static std::string ExportTextureToFile(const std::string& id, int xPixels, int yPixels,
                                         const std::vector<PaletteItem>& palette,
                                         const std::string& outputFolderPath,
                                         const std::string& filename, int blankItemIndex,
                                         bool isLevelLocked, int unlockAmount,
                                         bool awardOnCompletion, int awardAmount);
  // The picture file text alone, without touching the disk.
  static std::string BuildPictureFileText(const std::string& id, int xPixels, int yPixels,
                                          const std::vector<PaletteItem>& palette,
                                          int blankItemIndex, bool isLevelLocked,
                                          int unlockAmount, bool awardOnCompletion,
                                          int awardAmount);

  // The color on the game's L*a*b* scale (white has l of about 8.99 on it).
  static void RGBToLAB(Color color, float& l, float& a, float& b);
  static void RGBToXYZ(Color color, float& x, float& y, float& z);
  static void XYZToLAB(float x, float y, float z, float& l, float& a, float& b);
  static float RGBToXYZHelper(float v);
  static float XYZToLABHelper(float t);

  // Distance of two colors on that L*a*b* scale.
  static float GetColorDiff(Color color1, Color color2);
  // Plain distance of red, green and blue (alpha ignored), 0 to sqrt(3).
  static float GetColorDiff2(Color color1, Color color2);
};

}  // namespace tinto
