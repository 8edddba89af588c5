// Fonts rasterized with SDL2_ttf into a growing glyph atlas per font. Glyphs
// are drawn once per raster size, white with coverage in alpha so the text
// color is a vertex color. There are three raster sizes (the largest, half
// and a quarter of it); a layout uses the smallest one at least about as big
// as the text on screen, so glyphs are never shrunk much more than twice
// (which filtering cannot do cleanly). Metrics come from the font at a large
// size, so advances stay exact at every size. Works without a window. Not
// thread-safe: lay out text on the main thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text/font.h"

namespace tinto {

class SdlFontLibrary final : public FontLibrary {
 public:
  // Fonts are read from <contentDir>/assets/fonts/<name>.ttf; an empty
  // contentDir means FindContentDir(). rasterSize is the largest atlas pixel
  // size of one em.
  explicit SdlFontLibrary(std::string contentDir = {}, int rasterSize = 96);
  ~SdlFontLibrary() override;

  Font* Get(std::string_view name) override;
  // The folder fonts are read from.
  const std::string& fontDir() const { return fontDir_; }

  static constexpr const char* kDefaultFont = "NotoSans-Regular";

 private:
  class SdlFont;
  std::string fontDir_;
  int rasterSize_;
  std::vector<std::unique_ptr<Font>> fonts_;
  // Every name asked for, with the font it resolved to (unknown names included).
  std::vector<std::pair<std::string, Font*>> byName_;
  std::unique_ptr<Font> fallback_;  // used when no font file can be read
};

}  // namespace tinto
