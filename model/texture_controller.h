// Builds the textures of a picture, one pixel per cell (pixel (x, y) is cell
// (x, y), row 0 at the bottom), and keeps the previews the menus show in a
// small cache keyed by picture id.
//
// Previews: the grayscale one with the player's progress colored in (key:
// the id) and the finished picture (key: id + "_completed"). Previews that
// nobody else holds are kept up to maxCachedTextures, the least recently
// used dropped first; a preview a tile still shows stays cached as long as
// it is shown (dropping it would only build it twice). Dropping releases
// the cache's reference; the texture goes with its last holder. The coloring
// screen's layers are built fresh and belong to the caller.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "model/picture_information.h"
#include "platform/gfx/texture.h"
#include "platform/scene/singleton_component.h"

namespace tinto {

class TextureController : public SingletonComponent<TextureController> {
 public:
  // The grayscale preview with progress colors, cached under the id and
  // rebuilt when the picture's ReloadGrayscale is set.
  TexturePtr LoadGrayscale(PictureInformation& pictureInfo, float alpha);
  // The finished picture, cached under id + "_completed".
  TexturePtr LoadCompletedTexture(PictureInformation& pictureInfo);
  // The coloring screen's layers, never cached: [0] the mask (null when the
  // picture has no blank cells), [1] the grayscale base, [2] the colored
  // cells, [3 + c] a slot for the selection overlay of palette color c.
  // Only color 0's slot (selected as the picture opens) comes filled: the
  // screen builds another overlay when its color is first selected
  // (GenerateSelectionOverlay), because building all of them costs a texture
  // of the picture's size per color, 400 MB for 400 colors at 500 x 500.
  // None for a picture file that cannot be read.
  std::vector<TexturePtr> LoadGameTextures(PictureInformation& pictureInfo, float grayscaleAlpha,
                                           float selectionAlpha, float incorrectColorAlpha);

  // Adds or replaces a cache entry. A new key may drop the least recently
  // used previews nobody shows; a replaced texture is left to its holders.
  void CacheTexture(const std::string& id, TexturePtr texture);

  static TexturePtr GenerateGrayscaleTexture(PictureInformation& pictureInfo, float alpha,
                                             bool includeProgressColors);
  static TexturePtr GenerateColoredTexture(PictureInformation& pictureInfo,
                                           float incorrectColorAlpha);
  static TexturePtr GenerateMask(PictureInformation& pictureInfo);
  // The film that darkens exactly the cells of one palette color.
  static TexturePtr GenerateSelectionOverlay(PictureInformation& pictureInfo, int colorIndex,
                                             float selectionAlpha);
  static TexturePtr GenerateCompleteTexture(PictureInformation& pictureInfo);

  // Gray of a palette color (BT.601 luma weights).
  static float Gray(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
  // A gray lightened toward white for the grayscale picture: alpha 1 keeps
  // it, alpha 0 makes it white.
  static float Lighten(float gray, float alpha) { return gray + (1.0f - alpha) * (1.0f - gray); }
  // What an uncolored cell of color c shows: its lightened gray, under the
  // selection's dark film of selectionAlpha when its color is selected.
  static Color ShownGray(Color c, float grayscaleAlpha, float selectionAlpha = 0.0f) {
    const float g = Lighten(Gray(c), grayscaleAlpha) * (1.0f - selectionAlpha);
    return Color(g, g, g, 1.0f);
  }

  int maxCachedTextures = 50;
  std::unordered_map<std::string, TexturePtr> textureCache;
  std::vector<std::string> cachedIds;  // least recently used first

 private:
  TexturePtr FindAndTouch(const std::string& key);
  void EvictUnshown();
};

}  // namespace tinto
