// TextureController: the texture builders and the preview cache.
#include "model/texture_controller.h"

#include <algorithm>

namespace tinto {
namespace {

// The part of the grid that was actually read: a file that failed to parse
// may have fewer rows, or shorter ones, than its header says.
template <typename Visit>
void ForEachCell(PictureInformation& pic, Visit visit) {
  const CellGrid& numbers = pic.ColorNumbers();
  const int paletteSize = static_cast<int>(pic.colors.size());
  // A negative yCells makes rows negative, so the loop simply does not run; xCells works the same
  // way below.
  const int rows = std::min(pic.yCells, static_cast<int>(numbers.size()));
  for (int y = 0; y < rows; ++y) {
    const std::vector<int>& row = numbers[size_t(y)];
    const int columns = std::min(pic.xCells, static_cast<int>(row.size()));
    for (int x = 0; x < columns; ++x) {
      int n = row[size_t(x)];
      // A number past the palette is folded into -1, so visitors need only test n < 0 before
      // indexing a per-color list. With 3 colors, the number 3 arrives as -1.
      if (n >= paletteSize) n = -1;
      visit(x, y, n);
    }
  }
}

// Progress entry of a cell, or the cell's own number when the progress
// rows do not cover it (an unchecked record of an unreadable file).
int ProgressAt(const CellGrid& progress, int x, int y, int fallback) {
  // The fallback callers pass is the cell's own number, which they read as "not colored yet", so
  // an uncovered cell is drawn as untouched.
  if (size_t(y) >= progress.size() || size_t(x) >= progress[size_t(y)].size()) return fallback;
  return progress[size_t(y)][size_t(x)];
}

TexturePtr NewTexture(PictureInformation& pic) {
  // Negative sizes become 0. Every pixel starts clear, so cells a builder skips, or ForEachCell
  // never reaches, stay transparent.
  auto texture = MakeTexture(std::max(0, pic.xCells), std::max(0, pic.yCells), Color::Clear());
  texture->filterMode = FilterMode::Point;
  return texture;
}

}  // namespace

TexturePtr TextureController::GenerateGrayscaleTexture(PictureInformation& pic, float alpha,
                                                       bool includeProgressColors) {
  // Loading comes first because the texture size and the palette are then read straight from pic's
  // fields.
  pic.LoadPictureFile();
  TexturePtr texture = NewTexture(pic);
  const std::vector<Color>& colors = pic.colors;
  // Per-color pixels are computed once; the cell loop only copies them.
  std::vector<float> grays(colors.size());
  std::vector<uint32_t> grayPixels(colors.size());
  std::vector<uint32_t> colorPixels(colors.size());
  auto lighten = [alpha](float g) { return Lighten(g, alpha); };
  for (size_t c = 0; c < colors.size(); ++c) {
    // With alpha 0.25 a gray of 0.4 becomes 0.4 + 0.75 * 0.6 = 0.85. The float is kept beside the
    // packed pixel because wrongly colored cells blend with it below.
    grays[c] = lighten(Gray(colors[c]));
    grayPixels[c] = Color(grays[c], grays[c], grays[c], 1.0f).ToRGBA32();
    colorPixels[c] = colors[c].WithAlpha(1.0f).ToRGBA32();
  }
  // Lightening 1 gives 1 whatever the alpha, so blank cells are white with zero opacity.
  const float blankGray = lighten(1.0f);
  const uint32_t blankPixel = Color(blankGray, blankGray, blankGray, 0.0f).ToRGBA32();
  // Null, for a picture not started or when progress is not wanted, leaves every numbered cell at
  // its plain gray.
  const CellGrid* progress = includeProgressColors ? pic.ProgressIfStarted() : nullptr;
  const int paletteSize = static_cast<int>(colors.size());

  ForEachCell(pic, [&](int x, int y, int n) {
    if (n < 0) {
      texture->SetPixel32(x, y, blankPixel);
      return;
    }
    uint32_t pixel = grayPixels[size_t(n)];
    if (progress) {
      // The progress entry is -1 once the cell has its right color, the cell's own number while it
      // is uncolored, and another palette index when that wrong color was put there. Other values
      // leave the gray.
      const int p = ProgressAt(*progress, x, y, n);
      if (p == -1) {
        pixel = colorPixels[size_t(n)];
      } else if (p != n && p >= 0 && p < paletteSize) {
        const Color w = colors[size_t(p)];
        const float g = grays[size_t(n)];
        // A wrong color shows half strength over the cell's gray: red 1.0 on gray 0.6 gives 0.8.
        pixel = Color((w.r + g) * 0.5f, (w.g + g) * 0.5f, (w.b + g) * 0.5f, 1.0f).ToRGBA32();
      }
    }
    texture->SetPixel32(x, y, pixel);
  });
  texture->Apply();
  return texture;
}

TexturePtr TextureController::GenerateColoredTexture(PictureInformation& pic,
                                                     float incorrectColorAlpha) {
  pic.LoadPictureFile();
  TexturePtr texture = NewTexture(pic);
  // Without progress the texture is returned fully clear, not null, so callers still get a layer.
  if (const CellGrid* started = pic.ProgressIfStarted()) {
    const CellGrid& progress = *started;
    const std::vector<Color>& colors = pic.colors;
    const int paletteSize = static_cast<int>(colors.size());
    std::vector<uint32_t> right(colors.size());
    std::vector<uint32_t> wrong(colors.size());
    for (size_t c = 0; c < colors.size(); ++c) {
      // A right cell keeps the palette color's own alpha; a wrong one has it replaced by
      // incorrectColorAlpha.
      right[c] = colors[c].ToRGBA32();
      wrong[c] = colors[c].WithAlpha(incorrectColorAlpha).ToRGBA32();
    }
    ForEachCell(pic, [&](int x, int y, int n) {
      if (n < 0) return;
      const int p = ProgressAt(progress, x, y, n);
      if (p == n) return;
      // The right color is looked up by the cell's number n, a wrong one by the entry p, the color
      // the player actually used.
      if (p == -1) texture->SetPixel32(x, y, right[size_t(n)]);
      else if (p >= 0 && p < paletteSize) texture->SetPixel32(x, y, wrong[size_t(p)]);
    });
  }
  texture->Apply();
  return texture;
}

TexturePtr TextureController::GenerateMask(PictureInformation& pic) {
  if (!pic.HasBlankCells()) return nullptr;
  TexturePtr texture = NewTexture(pic);
  const uint32_t white = Color::White().ToRGBA32();
  ForEachCell(pic, [&](int x, int y, int n) {
    if (n >= 0) texture->SetPixel32(x, y, white);
  });
  texture->Apply();
  return texture;
}

TexturePtr TextureController::GenerateSelectionOverlay(PictureInformation& pic, int colorIndex,
                                                      float selectionAlpha) {
  pic.LoadPictureFile();
  TexturePtr overlay = NewTexture(pic);
  const uint32_t film = Color(0, 0, 0, selectionAlpha).ToRGBA32();
  ForEachCell(pic, [&](int x, int y, int n) {
    // colorIndex must be a palette index: one past the palette matches nothing, while -1 would
    // cover the blank cells.
    if (n == colorIndex) overlay->SetPixel32(x, y, film);
  });
  overlay->Apply();
  return overlay;
}

TexturePtr TextureController::GenerateCompleteTexture(PictureInformation& pic) {
  pic.LoadPictureFile();
  TexturePtr texture = NewTexture(pic);
  std::vector<uint32_t> pixels(pic.colors.size());
  for (size_t c = 0; c < pixels.size(); ++c) pixels[c] = pic.colors[c].WithAlpha(1.0f).ToRGBA32();
  ForEachCell(pic, [&](int x, int y, int n) {
    if (n >= 0) texture->SetPixel32(x, y, pixels[size_t(n)]);
  });
  texture->Apply();
  return texture;
}

TexturePtr TextureController::FindAndTouch(const std::string& key) {
  auto found = textureCache.find(key);
  if (found == textureCache.end()) return nullptr;
  auto at = std::find(cachedIds.begin(), cachedIds.end(), key);
  // Moves the key to the most recently used end and keeps the order of the rest: touching b in [a,
  // b, c, d] gives [a, c, d, b].
  if (at != cachedIds.end()) std::rotate(at, at + 1, cachedIds.end());
  return found->second;
}

TexturePtr TextureController::LoadGrayscale(PictureInformation& pictureInfo, float alpha) {
  const std::string key = pictureInfo.Id();
  // A set flag skips the lookup, so the stale entry is replaced under the same key. It is cleared
  // only once the new texture is cached.
  if (!pictureInfo.ReloadGrayscale) {
    if (TexturePtr cached = FindAndTouch(key)) return cached;
  }
  TexturePtr texture = GenerateGrayscaleTexture(pictureInfo, alpha, true);
  // The local pointer still holds the texture during this call, so the eviction it may trigger
  // cannot drop the new preview, even with a limit of 0.
  CacheTexture(key, texture);
  pictureInfo.ReloadGrayscale = false;
  return texture;
}

TexturePtr TextureController::LoadCompletedTexture(PictureInformation& pictureInfo) {
  const std::string key = pictureInfo.Id() + "_completed";
  // No reload flag is needed here, as the finished picture is built without reading progress.
  if (TexturePtr cached = FindAndTouch(key)) return cached;
  TexturePtr texture = GenerateCompleteTexture(pictureInfo);
  CacheTexture(key, texture);
  return texture;
}

std::vector<TexturePtr> TextureController::LoadGameTextures(PictureInformation& pictureInfo,
                                                            float grayscaleAlpha,
                                                            float selectionAlpha,
                                                            float incorrectColorAlpha) {
  std::vector<TexturePtr> textures;
  if (!pictureInfo.LoadPictureFile()) return textures;
  textures.reserve(3 + pictureInfo.Colors().size());
  textures.push_back(GenerateMask(pictureInfo));
  textures.push_back(GenerateGrayscaleTexture(pictureInfo, grayscaleAlpha, false));
  textures.push_back(GenerateColoredTexture(pictureInfo, incorrectColorAlpha));
  // Color 0 is selected as the picture opens; the others wait for theirs.
  textures.resize(3 + pictureInfo.Colors().size());
  // Slots not built stay null: 5 colors give 8 entries, with 4 to 7 empty. The size test covers an
  // empty palette, which has no slot 3.
  if (textures.size() > 3) textures[3] = GenerateSelectionOverlay(pictureInfo, 0, selectionAlpha);
  return textures;
}

void TextureController::CacheTexture(const std::string& id, TexturePtr texture) {
  auto found = textureCache.find(id);
  if (found != textureCache.end()) {
    // The key is already in cachedIds, so it must not be added again, and the unchanged number of
    // entries needs no eviction.
    found->second = std::move(texture);
    return;
  }
  textureCache.emplace(id, std::move(texture));
  // cachedIds and textureCache must hold the same keys, because eviction walks the list to find
  // map entries.
  cachedIds.push_back(id);
  EvictUnshown();
}

// A preview some tile still shows is held by that tile too: dropping the
// cache's copy would only make the next tile build it again, and destroying
// it would blank the tile. Only previews nobody else holds count against
// the limit, and only the cache's own reference goes.
void TextureController::EvictUnshown() {
  const int limit = std::max(0, maxCachedTextures);
  int unshown = 0;
  for (const std::string& key : cachedIds) {
    // A count of 1 means the cache is the only holder.
    if (textureCache[key].use_count() <= 1) ++unshown;
  }
  // Walks from the least recently used end. The index advances only past shown previews, since
  // erasing moves the next key into place. With limit 1 and [a, b, c, d], where only a is shown, b
  // and c go and [a, d] remains.
  for (size_t i = 0; i < cachedIds.size() && unshown > limit;) {
    auto entry = textureCache.find(cachedIds[i]);
    if (entry != textureCache.end() && entry->second.use_count() > 1) {
      ++i;
      continue;
    }
    if (entry != textureCache.end()) textureCache.erase(entry);
    cachedIds.erase(cachedIds.begin() + std::ptrdiff_t(i));
    --unshown;
  }
}

}  // namespace tinto
